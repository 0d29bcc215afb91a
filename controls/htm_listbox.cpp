/*
 * Provides list boxes whose items are texts in the inline mark-up. A private delegate passes each
 * row's size and painting to the list's virtual measureItemHeight and drawItem, so items wrap to
 * the viewport width and each gets its own height. The base class re-runs adaptHeight whenever
 * model rows change or the widget resizes, and applyHeight fixes the widget height only for top or
 * bottom alignment. TqelHTMSimplelistbox splits items at "|" into text and right-aligned amount,
 * and adds bullets, section shading and link hover and click; TqelHTMListbox keeps an object
 * pointer for each item, selects by object and searches the shown text.
 */
#include "controls/htm_listbox.h"

#include "core/desktop_address.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "text/strings.h"
#include "widgets/markup_caption.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>
#include <QToolTip>

namespace {

// Measuring boxes are as high as any item can be.
constexpr int kMeasureHeight = 100000;
// Room on the left for the bullet or number when dotLeft_ is set.
constexpr int kDotIndent = 16;
constexpr int kRightPadding = 4;

class HtmItemDelegate : public QStyledItemDelegate {
public:
    explicit HtmItemDelegate(TqelHTMListBase* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        // The width is the viewport's, so mark-up wraps to the visible area; the height is
        // whatever the list measures for that row.
        return QSize(list_->viewport()->width(), list_->measureItemHeight(index.row()));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        list_->drawItem(*painter, option.rect, index.row(), option.state & QStyle::State_Selected,
                        option.state & QStyle::State_HasFocus);
    }

private:
    TqelHTMListBase* list_;
};

QFont SmallerByOnePoint(QFont f)
{
    // Point-sized fonts lose one point (9pt becomes 8pt); pixel-sized fonts lose one pixel but
    // never go below 1.
    if (f.pointSizeF() > 0)
        f.setPointSizeF(f.pointSizeF() - 1);
    else
        f.setPixelSize(std::max(1, f.pixelSize() - 1));
    return f;
}

void DrawFocus(QPainter& painter, const QRect& rect, QWidget* widget)
{
    QStyleOptionFocusRect focus;
    focus.initFrom(widget);
    focus.rect = rect;
    widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, widget);
}

bool OpensOutside(const QString& link)
{
    // Any scheme with "://" and "mailto:" in any case go to the desktop; every other link becomes
    // anchorClick.
    return link.contains(QStringLiteral("://")) || link.contains(QStringLiteral("mailto:"), Qt::CaseInsensitive);
}

}  // namespace

// ---- TqelHTMListBase ----

TqelHTMListBase::TqelHTMListBase(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new HtmItemDelegate(this));
    // Non-uniform sizes make the view ask the delegate for every row's height, and with no
    // horizontal bar items wrap instead of scrolling.
    setUniformItemSizes(false);
    setResizeMode(QListView::Adjust);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(this, &QListWidget::itemClicked, this, &TqelHTMListBase::clicked);
    // The height follows the items as they are added, inserted and deleted.
    QAbstractItemModel* m = model();
    connect(m, &QAbstractItemModel::rowsInserted, this, [this] { adaptHeight(); });
    connect(m, &QAbstractItemModel::rowsRemoved, this, [this] { adaptHeight(); });
    connect(m, &QAbstractItemModel::modelReset, this, [this] { adaptHeight(); });
    // dataChanged is included because editing an item's text can change its height.
    connect(m, &QAbstractItemModel::dataChanged, this, [this] { adaptHeight(); });
}

// The items go after this (and the derived part) is gone: no height to adapt then.
TqelHTMListBase::~TqelHTMListBase()
{
    model()->disconnect(this);
}

void TqelHTMListBase::setAlign(TqelAlign align)
{
    align_ = align;
    adaptHeight();
}

QString TqelHTMListBase::visibleText() const
{
    QStringList lines;
    for (int i = 0; i < count(); ++i)
        lines << qel::MarkupPlainText(item(i)->text());
    return lines.join(u'\n');
}

void TqelHTMListBase::resizeEvent(QResizeEvent* event)
{
    QListWidget::resizeEvent(event);
    // Re-lays the items so their heights are measured at the new width before the total is taken.
    doItemsLayout();
    adaptHeight();
}

void TqelHTMListBase::applyHeight(int itemsHeight)
{
    // Lists with any other alignment leave their height to the parent layout.
    if (align_ != TqelAlign::alTop && align_ != TqelAlign::alBottom)
        return;
    const int h = 2 * frameWidth() + itemsHeight;
    // setFixedHeight causes a resize that comes back here through resizeEvent; the equality check
    // ends that round.
    if (h != height())
        setFixedHeight(h);
}

// ---- TqelHTMSimplelistbox ----

TqelHTMSimplelistbox::TqelHTMSimplelistbox(QWidget* parent) : TqelHTMListBase(parent)
{
    // Tracking sends mouseMoveEvent without a button held, which link hovering needs.
    viewport()->setMouseTracking(true);
    // adaptHeight is pure in the base class, so each derived constructor makes the first call
    // itself.
    adaptHeight();
}

void TqelHTMSimplelistbox::setSectionTitle(bool on)
{
    sectionTitle_ = on;
    // The first row's font changes with this flag, so the row heights are measured again.
    doItemsLayout();
    adaptHeight();
}

void TqelHTMSimplelistbox::setDotLeft(bool on)
{
    dotLeft_ = on;
    doItemsLayout();
    adaptHeight();
}

void TqelHTMSimplelistbox::setDolnyOdstep(int px)
{
    dolnyOdstep_ = px;
    adaptHeight();
}

QFont TqelHTMSimplelistbox::itemFont(int index) const
{
    return sectionTitle_ && index == 0 ? SmallerByOnePoint(font()) : font();
}

QRect TqelHTMSimplelistbox::textBox(const QRect& itemRect) const
{
    // Amounts aligned right keep clear of the scroll bar.
    return itemRect.adjusted(dotLeft_ ? kDotIndent : 0, 0, -kRightPadding, 0);
}

// Takes the taller of the two parts plus a margin: a 30 px left part and a 15 px right part give
// 32, or 34 if the text has an image tag.
int TqelHTMSimplelistbox::measureItemHeight(int index) const
{
    const QListWidgetItem* it = item(index);
    if (!it)
        return 0;
    const QString text = it->text();
    const QRect box = textBox(QRect(0, 0, viewport()->width(), kMeasureHeight));
    const QFont f = itemFont(index);
    int h = 0;
    // The split is at the first "|", so the right part may contain further bars.
    const qsizetype bar = text.indexOf(u'|');
    if (bar >= 0) {
        const int right = qel::MeasureCaption(text.mid(bar + 1), f, viewport(), box).height();
        const int left = qel::MeasureCaption(text.left(bar), f, viewport(), box).height();
        h = std::max({right, left, 0});
    } else {
        h = std::max(0, qel::MeasureCaption(text, f, viewport(), box).height());
    }
    // toUpper makes the image check ignore case.
    return h + (text.toUpper().contains(QStringLiteral("<IMG")) ? 4 : 2);
}

void TqelHTMSimplelistbox::adaptHeight()
{
    // dolnyOdstep_ adds its pixels once, below all the items.
    int sum = dolnyOdstep_;
    for (int i = 0; i < count(); ++i)
        sum += measureItemHeight(i);
    applyHeight(sum);
}

TqelHTMSimplelistbox::ItemLayout TqelHTMSimplelistbox::itemLayout(int index, const QRect& itemRect) const
{
    ItemLayout layout;
    const QString text = item(index) ? item(index)->text() : QString();
    const QRect box = textBox(itemRect);
    const qsizetype bar = text.indexOf(u'|');
    layout.leftBox = box;
    if (bar < 0) {
        layout.left = text;
        return layout;
    }
    layout.left = text.left(bar);
    const QString right = text.mid(bar + 1);
    const int rightWidth = qel::MeasureCaption(right, itemFont(index), viewport(), box).width();
    layout.right = right;
    // Only an amount that starts with "-" is coloured, using the uppercase hex name such as
    // "#CC0000".
    if (minusRed_ && right.startsWith(u'-'))
        layout.right.prepend(QStringLiteral("<font color=\"%1\">").arg(minusRedColor_.name(QColor::HexRgb).toUpper()));
    layout.right.prepend(QStringLiteral("<p align=\"alRight\">"));
    layout.rightBox = box;
    // Right edges exclusive, as the original's: the amount, 4 pixels, the text.
    const int leftEdge = std::max(box.x() + box.width() - rightWidth - 4, viewport()->width() / 3);
    layout.leftBox.setWidth(std::max(0, leftEdge - box.x()));
    return layout;
}

void TqelHTMSimplelistbox::drawItem(QPainter& painter, const QRect& rect, int index, bool selected, bool focused)
{
    // With selectionInvisible_ set, selected rows paint like any other row.
    const bool shown = selected && !selectionInvisible_;
    QColor background = palette().color(QPalette::Base);
    QColor text = palette().color(QPalette::Text);
    if (shown) {
        background = selectionColor_;
        text = selectionFontColor_;
    } else if (sectionTitle_ && index == 0) {
        background = parentWidget() ? parentWidget()->palette().color(QPalette::Window) : background;
    } else if (sections_ && index % 2 == 0) {
        background = sectionColor_;
    }
    painter.save();
    painter.fillRect(rect, background);
    painter.setFont(itemFont(index));
    painter.setPen(text);
    qel::MarkupStyle style;
    style.linkColor = shown ? selectionFontColor_ : urlColor_;
    const ItemLayout layout = itemLayout(index, rect);
    // The right part spans the whole box and aligns itself right; the left part is drawn over it
    // in its narrower box.
    if (!layout.right.isEmpty())
        qel::DrawCaption(painter, layout.right, layout.rightBox, false, style);
    qel::DrawCaption(painter, layout.left, layout.leftBox, false, style);
    // Row 0 gets no bullet, and a number equals the row index, so row 1 shows "1".
    if (dotLeft_ && index > 0) {
        const int boxLeft = textBox(rect).x();
        if (dotNumber_) {
            painter.setFont(SmallerByOnePoint(itemFont(index)));
            painter.drawText(QRect(rect.x(), rect.y() + 2, boxLeft - 2 - rect.x(), rect.height() - 2),
                             Qt::AlignRight | Qt::AlignTop, QString::number(index));
        } else {
            painter.drawText(QRect(rect.x(), rect.y(), boxLeft - 10 - rect.x(), rect.height()),
                             Qt::AlignRight | Qt::AlignTop, QStringLiteral("·"));
        }
    }
    if (focused)
        DrawFocus(painter, rect, this);
    painter.restore();
}

QString TqelHTMSimplelistbox::linkAt(const QPoint& point, int* index) const
{
    const int row = indexAt(point).row();
    // The caller gets -1 when no row is under the point.
    if (index)
        *index = row;
    if (row < 0)
        return QString();
    // Uses the row's visual rectangle, so hit boxes match what drawItem painted.
    const ItemLayout layout = itemLayout(row, visualRect(model()->index(row, 0)));
    const QFont f = itemFont(row);
    // The amount is tested first because its box overlaps the left part's box.
    if (!layout.right.isEmpty()) {
        const QString link = qel::MeasureMarkup(layout.right, layout.rightBox, f, viewport()).linkAt(point);
        if (!link.isEmpty())
            return link;
    }
    return qel::MeasureMarkup(layout.left, layout.leftBox, f, viewport()).linkAt(point);
}

void TqelHTMSimplelistbox::mousePressEvent(QMouseEvent* event)
{
    int row = -1;
    const QString link = linkAt(event->position().toPoint(), &row);
    if (link.isEmpty()) {
        // Only clicks that miss a link reach the base class; a link click leaves the selection
        // alone and fires no itemClicked.
        TqelHTMListBase::mousePressEvent(event);
        return;
    }
    if (OpensOutside(link))
        qel::OpenAddressOrRaise(link);
    else
        emit anchorClick(row, link);
}

void TqelHTMSimplelistbox::setHoveredLink(int index, const QString& link)
{
    // Returns early when nothing changed, so moving across one link does not repeat its signals.
    if (link == hoveredLink_ && index == hoveredItem_)
        return;
    QToolTip::hideText();
    // The old link's exit fires before the new link's enter.
    if (!hoveredLink_.isEmpty())
        emit anchorExit(hoveredItem_, hoveredLink_);
    hoveredItem_ = index;
    hoveredLink_ = link;
    if (link.isEmpty()) {
        viewport()->unsetCursor();
    } else {
        viewport()->setCursor(Qt::PointingHandCursor);
        emit anchorEnter(index, link);
    }
}

void TqelHTMSimplelistbox::mouseMoveEvent(QMouseEvent* event)
{
    TqelHTMListBase::mouseMoveEvent(event);
    int row = -1;
    const QString link = linkAt(event->position().toPoint(), &row);
    // The row counts only when a link is under the pointer, so hoveredItem_ is -1 between links.
    setHoveredLink(link.isEmpty() ? -1 : row, link);
}

void TqelHTMSimplelistbox::leaveEvent(QEvent* event)
{
    TqelHTMListBase::leaveEvent(event);
    // Leaving the widget clears the hover, which fires anchorExit and resets the cursor.
    setHoveredLink(-1, QString());
}

// ---- TqelHTMListbox ----

TqelHTMListbox::TqelHTMListbox(QWidget* parent) : TqelHTMListBase(parent)
{
    adaptHeight();
}

void TqelHTMListbox::addItem(const QString& markup, tQelObject* object)
{
    auto* it = new QListWidgetItem(markup);
    // Only the address is stored; the list neither owns nor tracks the object.
    it->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
    QListWidget::addItem(it);
}

tQelObject* TqelHTMListbox::objectAt(int index) const
{
    const QListWidgetItem* it = item(index);
    return it ? reinterpret_cast<tQelObject*>(it->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

tQelObject* TqelHTMListbox::SelectedObject() const
{
    const QListWidgetItem* it = currentItem();
    // A current item that is not selected counts as no selection.
    return it && it->isSelected() ? objectAt(row(it)) : nullptr;
}

void TqelHTMListbox::SelectObject(const tQelObject* object)
{
    for (int i = 0; i < count(); ++i) {
        // A null object matches nothing, so it ends up clearing the selection.
        if (object && objectAt(i) == object) {
            setCurrentRow(i);
            return;
        }
    }
    clearSelection();
    setCurrentRow(-1);
}

bool TqelHTMListbox::SearchItem()
{
    qel::Prompt prompt;
    prompt.kind = qel::Prompt::Kind::Input;
    prompt.title = QStringLiteral("Wyszukaj");
    prompt.text = QStringLiteral("Podaj szukany ciąg znaków");
    prompt.value = lastSearch_;
    const qel::Reply reply = qel::Ask(prompt);
    // A cancelled prompt or an empty answer returns false and leaves lastSearch_ unchanged.
    if (!reply.accepted() || reply.text.isEmpty())
        return false;
    // Remembered as the prompt's starting value next time.
    lastSearch_ = reply.text;
    // The texts as shown: a search for "font" must not find every item that has
    // a font tag.
    QStringList shown;
    for (int i = 0; i < count(); ++i)
        shown << qel::MarkupPlainText(item(i)->text());
    // shown follows the rows one to one, so found is a row index or -1.
    const int found = IndexContaining(shown, reply.text);
    if (found < 0)
        RaiseError(QStringLiteral("Nic nie znalazłem!"));
    setCurrentRow(found);
    emit clicked();
    return true;
}

int TqelHTMListbox::measureItemHeight(int index) const
{
    const QListWidgetItem* it = item(index);
    if (!it)
        return 0;
    const QRect box(0, 0, viewport()->width(), kMeasureHeight);
    // Every row is measured in the list font, with 2 px of margin.
    return std::max(0, qel::MeasureCaption(it->text(), font(), viewport(), box).height()) + 2;
}

void TqelHTMListbox::adaptHeight()
{
    int sum = 0;
    for (int i = 0; i < count(); ++i)
        sum += measureItemHeight(i);
    applyHeight(sum);
}

void TqelHTMListbox::drawItem(QPainter& painter, const QRect& rect, int index, bool selected, bool focused)
{
    const bool shown = selected && !selectionInvisible_;
    painter.save();
    painter.fillRect(rect, shown ? selectionColor_ : palette().color(QPalette::Base));
    painter.setPen(shown ? selectionFontColor_ : palette().color(QPalette::Text));
    qel::MarkupStyle style;
    style.linkColor = shown ? selectionFontColor_ : urlColor_;
    // A 1 px inset keeps the text clear of the focus frame.
    qel::DrawCaption(painter, item(index)->text(), rect.adjusted(1, 1, -1, -1), false, style);
    if (focused)
        DrawFocus(painter, rect, this);
    painter.restore();
}
