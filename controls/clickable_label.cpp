/*
 * Provides a QLabel that acts as a link or button and draws everything itself: parent-coloured
 * background, optional frame, leading dot, side or inline arrows, a triangle for a menu or panel,
 * hover underline and a dotted focus mark. The size hints are computed from the same pieces as the
 * painting. A click can come from a left press and release, from Return, Enter or Space, or from
 * the caption's mnemonic shortcut. With a drop-down menu the click opens the menu; otherwise
 * doClick toggles a TqelPanel focus control and emits clicked. Menu entries that have no handler
 * of their own are routed to menuEntryChosen, which fills a line edit or combo box or shows the
 * entry's status tip as a message. The focus policy follows whether anything acts on a click.
 * TQelInfoLabel is a small framed label that shows its InfoText or a fixed message.
 */
#include "controls/clickable_label.h"

#include "controls/control_colors.h"
#include "controls/qel_panel.h"
#include "core/messages.h"
#include "widgets/markup_caption.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShortcutEvent>

namespace {

// Room for the dot, the side arrow or the triangle. textRect, sizeHint and heightForWidth all
// subtract or add this same width, so measuring and drawing agree.
constexpr int kDecorationWidth = 16;

// Whether a menu entry has a handler of its own. Every menu holding the action
// listens to its triggered signal; any further receiver is the entry's handler.
// QObject keeps the receiver count to subclasses, this one only lends it.
struct SignalPeek : QObject {
    // For example, an action in one menu with one slot connected has two receivers; minus the menu
    // that leaves one, so the result is true. An action connected only to its menu gives zero, so
    // the result is false.
    static bool hasOwnHandler(const QAction* action)
    {
        // receivers() takes the old-style signal string, which is why the SIGNAL macro is used
        // here.
        int n = (action->*(&SignalPeek::receivers))(SIGNAL(triggered(bool)));
        for (const QObject* o : action->associatedObjects()) {
            if (qobject_cast<const QMenu*>(o))
                --n;
        }
        return n > 0;
    }
};

QString ArrowText(bool dbl)
{
    return dbl ? QStringLiteral("»") : QStringLiteral("›");
}

}  // namespace

TqelClickableLabel::TqelClickableLabel(QWidget* parent) : QLabel(parent)
{
    init();
}

TqelClickableLabel::TqelClickableLabel(const QString& caption, QWidget* parent) : QLabel(parent)
{
    init();
    setText(caption);
}

// Plain text keeps the & mnemonics under this class's own drawing. Mouse tracking lets moves
// without a pressed button reach mouseMoveEvent, which lights the label.
void TqelClickableLabel::init()
{
    setTextFormat(Qt::PlainText);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

// The size hint and the mnemonic both depend on the caption, so the shortcut is grabbed again and
// the geometry refreshed.
void TqelClickableLabel::setText(const QString& caption)
{
    QLabel::setText(caption);
    updateShortcut();
    updateGeometry();
    update();
}

// The old grab is released first, so a caption change does not leave the previous mnemonic active;
// an id of 0 means no shortcut is held. A caption such as "&Save" gives Alt+S, while a caption
// without a single & gives an empty key and grabs nothing.
void TqelClickableLabel::updateShortcut()
{
    if (shortcutId_ != 0)
        releaseShortcut(shortcutId_);
    shortcutId_ = 0;
    const QKeySequence key = QKeySequence::mnemonic(text());
    if (!key.isEmpty())
        shortcutId_ = grabShortcut(key);
}

// Every flag can change the space the decorations take, so each setter refreshes both the geometry
// and the picture.
#define QEL_SETTER(name, member)        \
    void TqelClickableLabel::name(bool v) \
    {                                   \
        member = v;                     \
        updateGeometry();               \
        update();                       \
    }
QEL_SETTER(setBorder, border_)
QEL_SETTER(setDotLeft, dotLeft_)
QEL_SETTER(setArrowRight, arrowRight_)
QEL_SETTER(setArrowRightDouble, arrowRightDouble_)
QEL_SETTER(setDropArrowRight, dropArrowRight_)
QEL_SETTER(setDownLine, downLine_)
QEL_SETTER(setHover, hover_)
QEL_SETTER(setHtmlAware, htmlAware_)
QEL_SETTER(setHtmlCenterText, htmlCenterText_)
#undef QEL_SETTER

void TqelClickableLabel::setInnerBorder(int v)
{
    // Negative values are clamped, e.g. -3 becomes 0.
    innerBorder_ = std::max(0, v);
    updateGeometry();
    update();
}

void TqelClickableLabel::setColor(const QColor& c)
{
    color_ = c;
    update();
}

// A menu makes the label act on a click, so its entries are adopted and the focus policy is
// re-evaluated.
void TqelClickableLabel::setDropDownMenu(QMenu* menu)
{
    menu_ = menu;
    adoptMenuEntries(menu_);
    updateFocusPolicy();
    updateGeometry();
    update();
}

// Walks submenus recursively. The property marks entries that are already connected, so later
// calls from dropDown connect each entry at most once. Separators and entries with their own
// handler are left alone.
void TqelClickableLabel::adoptMenuEntries(QMenu* menu)
{
    if (!menu)
        return;
    static const char* const kAdopted = "qelLabelEntry";
    for (QAction* action : menu->actions()) {
        if (action->menu()) {
            adoptMenuEntries(action->menu());
            continue;
        }
        if (action->isSeparator() || action->property(kAdopted).toBool() ||
            SignalPeek::hasOwnHandler(action))
            continue;
        action->setProperty(kAdopted, true);
        // The label is the connection's context, so the connection ends when the label is
        // destroyed.
        connect(action, &QAction::triggered, this, [this, action] { menuEntryChosen(action); });
    }
}

void TqelClickableLabel::setFocusControl(QWidget* control)
{
    focusControl_ = control;
    updateFocusPolicy();
    update();
}

// A doubled && stays as a literal & by passing through a \x01 placeholder while single mnemonic
// marks are removed, and the bar becomes a space. For example, "Save && &Load|x" gives "Save &
// Load x".
QString TqelClickableLabel::visibleText() const
{
    QString t = text();
    if (htmlAware_)
        return qel::MarkupPlainText(t);
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(u'&');
    t.replace(u'\x01', u'&');
    return t.replace(u'|', u' ');
}

// The label blends into its parent's background; without a parent it uses its own palette.
QColor TqelClickableLabel::parentColor() const
{
    const QWidget* p = parentWidget();
    return (p ? p->palette() : palette()).color(QPalette::Window);
}

// The keyboard's focus looks like the mouse over the label.
bool TqelClickableLabel::isLit() const
{
    return mouseOver_ || hasFocus();
}

// In hover or dot style, only lighting changes the fill. Otherwise a press darkens it, and the
// press takes precedence over being lit.
QColor TqelClickableLabel::fillColor() const
{
    const QColor base = color_.isValid() ? color_ : parentColor();
    if (hover_ || dotLeft_)
        return isLit() ? qel::Lighter(base) : base;
    if (pressed_)
        return qel::Darker(base);
    return isLit() ? qel::Lighter(base) : base;
}

// The space left for the caption: 5 pixels a side inside a border (1 at top and bottom), plus room
// for the dot and the side arrow. The side arrow needs no room when dropArrowRight puts it into
// the text instead.
QRect TqelClickableLabel::textRect() const
{
    QRect r = rect().adjusted(innerBorder_, innerBorder_, -innerBorder_, -innerBorder_);
    if (border_)
        r.adjust(5, 1, -5, -1);
    if (dotLeft_)
        r.setLeft(r.left() + kDecorationWidth);
    if ((arrowRight_ || arrowRightDouble_) && !dropArrowRight_)
        r.setRight(r.right() - kDecorationWidth);
    return r;
}

QString TqelClickableLabel::markupCaption() const
{
    return qel::CaptionMarkup(text(), htmlCenterText_);
}

// A height of 1 << 20 acts as an unbounded box, so only the width limits wrapping; the width is
// kept at least 1.
int TqelClickableLabel::textHeightFor(int width) const
{
    if (htmlAware_) {
        return qel::MeasureCaption(markupCaption(), font(), const_cast<TqelClickableLabel*>(this),
                                   QRect(0, 0, std::max(1, width), 1 << 20))
            .height();
    }
    const int flags = Qt::TextShowMnemonic | (wordWrap() ? Qt::TextWordWrap : 0);
    return fontMetrics().boundingRect(QRect(0, 0, std::max(1, width), 1 << 20), flags, visibleCaption()).height();
}

// With dropArrowRight set, the arrow follows the caption after two spaces, so it is measured and
// wrapped as part of the text.
QString TqelClickableLabel::visibleCaption() const
{
    QString t = text();
    if (dropArrowRight_ && (arrowRight_ || arrowRightDouble_))
        t += QStringLiteral("  ") + ArrowText(arrowRightDouble_);
    return t;
}

// The extra width mirrors textRect, plus room for the triangle when a menu or panel is attached.
// For example, with a border, an inner border of 2 and nothing else: extraW = 4 + 10 = 14 and
// extraH = 4 + 4 + 0 = 8, since focusRoom is 0 with a border.
QSize TqelClickableLabel::sizeHint() const
{
    const int extraW = 2 * innerBorder_ + (border_ ? 10 : 0) + (dotLeft_ ? kDecorationWidth : 0) +
                       ((arrowRight_ || arrowRightDouble_) && !dropArrowRight_ ? kDecorationWidth : 0) +
                       ((menu_ || qobject_cast<TqelPanel*>(focusControl_)) ? kDecorationWidth : 0);
    const int extraH = 2 * innerBorder_ + (border_ ? 4 : 0) + focusRoom();
    int w = 0;
    int h = 0;
    if (htmlAware_) {
        const QSize size = qel::MeasureCaption(markupCaption(), font(), const_cast<TqelClickableLabel*>(this));
        w = size.width();
        h = size.height();
    } else {
        QString caption = visibleCaption();
        if (menu_)
            caption += QStringLiteral("      ");
        // An unbounded box keeps the caption on one line. Measuring with the mnemonic flag means
        // single & marks take no width.
        const QRect b = fontMetrics().boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::TextShowMnemonic, caption);
        w = b.width();
        h = b.height();
    }
    return {w + extraW, h + extraH};
}

QSize TqelClickableLabel::minimumSizeHint() const
{
    // A wrapping label may shrink to zero width and reports the height it needs at its current
    // width.
    return wordWrap() ? QSize(0, heightForWidth(width())) : sizeHint();
}

bool TqelClickableLabel::hasHeightForWidth() const
{
    return wordWrap();
}

// For example, a width of 100 with a border and an inner border of 0 leaves 90 for the text,
// before the border's 4 and the focus room are added back.
int TqelClickableLabel::heightForWidth(int width) const
{
    const int inner = width - 2 * innerBorder_ - (border_ ? 10 : 0) - (dotLeft_ ? kDecorationWidth : 0) -
                      ((arrowRight_ || arrowRightDouble_) && !dropArrowRight_ ? kDecorationWidth : 0);
    return textHeightFor(inner) + 2 * innerBorder_ + (border_ ? 4 : 0) + focusRoom();
}

// A line above and below the caption for the focus mark of a Tab stop.
int TqelClickableLabel::focusRoom() const
{
    // A bordered label draws its focus mark inside the border instead, so it needs no extra lines.
    return (focusPolicy() & Qt::TabFocus) && !border_ ? 2 : 0;
}

void TqelClickableLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Filling the whole rect first makes the inner-border margin show the parent's colour.
    p.fillRect(rect(), parentColor());
    QRect r = rect().adjusted(innerBorder_, innerBorder_, -innerBorder_, -innerBorder_);
    // A black frame appears when there is a border, or when a label that is not in hover style is
    // lit by the mouse or by focus.
    const bool framed = border_ || (!hover_ && isLit());
    // The focus mark goes round the label, or inside its border.
    const QRect focusRect = border_ ? r.adjusted(2, 2, -3, -3) : r.adjusted(0, 0, -1, -1);
    if (framed) {
        p.setPen(Qt::black);
        p.drawRect(r.adjusted(0, 0, -1, -1));
    }
    if (border_)
        r.adjust(1, 1, -1, -1);
    p.fillRect(r, fillColor());

    const QColor textColor = isEnabled() ? palette().color(QPalette::WindowText) : QColor(0x80, 0x80, 0x80);
    auto* panel = qobject_cast<TqelPanel*>(focusControl_.data());
    if (menu_ || panel) {
        // A small triangle at the right: down for a menu or an open panel.
        const int s = std::max(3, fontMetrics().height() / 4);
        const QPoint c(r.right() - 2 * s, r.center().y());
        QPainterPath tri;
        // A collapsed panel gets a triangle pointing right; a menu or an expanded panel gets one
        // pointing down.
        if (!panel || panel->isExpanded()) {
            tri.moveTo(c.x() - s, c.y() - s / 2);
            tri.lineTo(c.x() + s, c.y() - s / 2);
            tri.lineTo(c.x(), c.y() + s / 2 + 1);
        } else {
            tri.moveTo(c.x() - s / 2, c.y() - s);
            tri.lineTo(c.x() - s / 2, c.y() + s);
            tri.lineTo(c.x() + s / 2 + 1, c.y());
        }
        tri.closeSubpath();
        // Antialiasing is on only for the triangle, so the rectangles and lines drawn later stay
        // unsmoothed.
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(tri, textColor);
        p.setRenderHint(QPainter::Antialiasing, false);
    }

    QFont f = font();
    if ((hover_ || dotLeft_) && isEnabled() && isLit())
        f.setUnderline(true);
    p.setFont(f);
    p.setPen(textColor);
    const QRect tr = textRect();
    if (htmlAware_) {
        qel::DrawCaption(p, markupCaption(), tr);
    } else {
        // When no vertical alignment is set, the caption is centred vertically.
        const int vAlign = alignment() & Qt::AlignVertical_Mask ? alignment() & Qt::AlignVertical_Mask
                                                                 : Qt::AlignVCenter;
        if (dotLeft_)
            p.drawText(QRect(tr.left() - 10 - kDecorationWidth, tr.top(), kDecorationWidth, tr.height()),
                       Qt::AlignRight | vAlign, QStringLiteral("·"));
        if ((arrowRight_ || arrowRightDouble_) && !dropArrowRight_)
            p.drawText(QRect(tr.right() + 9 - kDecorationWidth, tr.top(), kDecorationWidth, tr.height()),
                       Qt::AlignRight | vAlign, ArrowText(arrowRightDouble_));
        const QString caption = text();
        // A bar splits the caption: the left part is drawn with its mnemonic, and the right part
        // is drawn right-aligned in a non-bold font. The arrow and the menu's spaces are appended
        // here by hand because visibleCaption is not used on this path.
        const qsizetype bar = caption.indexOf(u'|');
        if (bar >= 0) {
            p.drawText(tr, Qt::AlignLeft | vAlign | Qt::TextSingleLine | Qt::TextShowMnemonic, caption.left(bar));
            QString right = caption.mid(bar + 1);
            if (dropArrowRight_ && (arrowRight_ || arrowRightDouble_))
                right += QStringLiteral("  ") + ArrowText(arrowRightDouble_);
            if (menu_)
                right += QStringLiteral("      ");
            QFont plain = f;
            plain.setBold(false);
            p.setFont(plain);
            p.drawText(tr, Qt::AlignRight | vAlign | Qt::TextSingleLine, right);
        } else {
            const int hAlign = alignment() & Qt::AlignHorizontal_Mask;
            const int wrap = wordWrap() ? Qt::TextWordWrap : Qt::TextSingleLine;
            p.drawText(tr, hAlign | vAlign | wrap | Qt::TextShowMnemonic, visibleCaption());
        }
    }
    // The one-pixel underline spans the whole width and is left out when there is a border.
    if (downLine_ && !border_)
        p.fillRect(QRect(0, height() - 1, width(), 1), textColor);
    if (hasFocus()) {
        // Dotted in the caption's colour, so that it reads on any fill.
        p.setPen(QPen(textColor, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(focusRect);
    }
}

// The menu opens on the press itself; mouseOver_ is set so that the press shows lit even if no
// enter event came first.
void TqelClickableLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !isEnabled())
        return;
    pressed_ = true;
    mouseOver_ = true;
    update();
    if (menu_)
        dropDown();
}

void TqelClickableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // A release counts only if the press started on this label, and it clicks only inside the
    // rect, so dragging off cancels the click. With a menu, the press already acted.
    if (event->button() != Qt::LeftButton || !pressed_)
        return;
    pressed_ = false;
    update();
    if (!menu_ && rect().contains(event->position().toPoint()))
        doClick();
}

void TqelClickableLabel::mouseMoveEvent(QMouseEvent* event)
{
    // Also covers entering while disabled: enterEvent skipped lighting then, and the first move
    // after enabling lights the label.
    if (isEnabled() && !mouseOver_) {
        mouseOver_ = true;
        update();
    }
    QLabel::mouseMoveEvent(event);
}

void TqelClickableLabel::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // Only the keypad modifier is tolerated, so keypad Enter activates but Shift+Space is passed
    // on.
    const bool activates = (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
                           (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (!activates) {
        QLabel::keyPressEvent(event);
        return;
    }
    // Taken even when held down, so that the dialog's default button does not fire.
    event->accept();
    if (!event->isAutoRepeat())
        clickFromKeyboard();
}

void TqelClickableLabel::focusInEvent(QFocusEvent* event)
{
    update();
    QLabel::focusInEvent(event);
}

void TqelClickableLabel::focusOutEvent(QFocusEvent* event)
{
    update();
    QLabel::focusOutEvent(event);
}

void TqelClickableLabel::connectNotify(const QMetaMethod& signal)
{
    // Whether the label takes Tab focus depends on clicked having receivers, so each connect or
    // disconnect re-evaluates the policy.
    if (signal == QMetaMethod::fromSignal(&TqelClickableLabel::clicked))
        updateFocusPolicy();
    QLabel::connectNotify(signal);
}

void TqelClickableLabel::disconnectNotify(const QMetaMethod& signal)
{
    if (signal == QMetaMethod::fromSignal(&TqelClickableLabel::clicked))
        updateFocusPolicy();
    QLabel::disconnectNotify(signal);
}

void TqelClickableLabel::updateFocusPolicy()
{
    // When the current policy differs from the one this method last set, someone else set it, and
    // it is kept.
    if (focusPolicy() != ownFocusPolicy_)
        return;  // the window chose its own
    const bool acts = menu_ || qobject_cast<TqelPanel*>(focusControl_.data()) || hasClickReceivers();
    ownFocusPolicy_ = acts ? Qt::TabFocus : Qt::NoFocus;
    setFocusPolicy(ownFocusPolicy_);
    updateGeometry();
}

void TqelClickableLabel::clickFromKeyboard()
{
    // The menu may fail to show, so the first entry is selected only when the menu is visible.
    click();
    // A menu opened from the keyboard starts on its first entry, as a menu bar's does.
    if (!menu_ || !menu_->isVisible())
        return;
    for (QAction* action : menu_->actions()) {
        if (action->isVisible() && action->isEnabled() && !action->isSeparator()) {
            menu_->setActiveAction(action);
            return;
        }
    }
}

void TqelClickableLabel::enterEvent(QEnterEvent* event)
{
    if (isEnabled()) {
        mouseOver_ = true;
        update();
    }
    QLabel::enterEvent(event);
}

void TqelClickableLabel::leaveEvent(QEvent* event)
{
    mouseOver_ = false;
    // Clearing pressed_ on leave means a release after leaving never clicks.
    pressed_ = false;
    update();
    QLabel::leaveEvent(event);
}

bool TqelClickableLabel::event(QEvent* event)
{
    // Only this label's own mnemonic is taken here; other shortcut events go on to QLabel.
    if (event->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(event)->shortcutId() == shortcutId_) {
        clickFromKeyboard();
        return true;
    }
    return QLabel::event(event);
}

void TqelClickableLabel::changeEvent(QEvent* event)
{
    // Disabling drops the lit and pressed states, so the label does not stay drawn as active.
    if (event->type() == QEvent::EnabledChange && !isEnabled()) {
        mouseOver_ = false;
        pressed_ = false;
    }
    QLabel::changeEvent(event);
}

// Public entry point, shared with the keyboard and the shortcut; it does nothing while disabled.
void TqelClickableLabel::click()
{
    if (!isEnabled())
        return;
    if (menu_)
        dropDown();
    else
        doClick();
}

void TqelClickableLabel::dropDown()
{
    if (!menu_)
        return;
    adoptMenuEntries(menu_);  // entries added since the menu was set
    // The menu opens just below the label's lower left corner, offset by 2 pixels.
    menu_->popup(mapToGlobal(rect().bottomLeft() + QPoint(2, 2)));
}

bool TqelClickableLabel::hasClickReceivers() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&TqelClickableLabel::clicked));
}

void TqelClickableLabel::doClick()
{
    // The panel is toggled before clicked is emitted, so receivers already see its new state.
    if (auto* panel = qobject_cast<TqelPanel*>(focusControl_.data())) {
        panel->toggle();
        update();
    }
    emit clicked();
}

void TqelClickableLabel::menuEntryChosen(QAction* action)
{
    // In combo-to-edit mode the status tip is the value; without one, the entry's text minus its &
    // marks is used. On a non-editable combo, findText returns -1 for a missing value, and
    // setCurrentIndex(-1) clears the selection. If the focus control is neither a line edit nor a
    // combo box, the code falls through to showing the hint.
    const QString hint = action->statusTip();
    if (actAsComboToEdit_) {
        QString value = hint;
        if (value.isEmpty())
            value = action->text().remove(u'&');
        if (auto* edit = qobject_cast<QLineEdit*>(focusControl_.data())) {
            edit->setText(value);
            return;
        }
        if (auto* combo = qobject_cast<QComboBox*>(focusControl_.data())) {
            if (combo->isEditable())
                combo->setEditText(value);
            else
                combo->setCurrentIndex(combo->findText(value));
            return;
        }
    }
    if (!hint.isEmpty()) {
        // A hint is "short|long", as the menu shows it and as the message's
        // head line and detail.
        const qsizetype bar = hint.indexOf(u'|');
        // For example, "Open|Opens a file" is shown as "Open", a CRLF, then "Opens a file".
        ShowMessage(bar < 0 ? hint : hint.left(bar) + QStringLiteral("\r\n") + hint.mid(bar + 1));
    }
}

TQelInfoLabel::TQelInfoLabel(QWidget* parent) : TqelClickableLabel(QStringLiteral("?"), parent)
{
    setFixedSize(17, 15);
    setAlignment(Qt::AlignCenter);
    setColor(QColor(0xE1, 0xEA, 0xF2));
    setBorder(true);
    setHover(true);
    setHoverUnderline(true);
    setHoverFontColor(Qt::black);
    setToolTip(QStringLiteral("naciśnij, aby zobaczyć dodatkowe informacje"));
    // Always has something to show: its text, or that there is no help.
    setFocusPolicy(Qt::TabFocus);
}

// InfoText takes precedence over connected receivers, its lines joined with CRLF behind a leading
// '*'. The fixed message appears only when nothing is connected; otherwise the base class toggles
// the panel and emits clicked.
void TQelInfoLabel::doClick()
{
    if (!InfoText.isEmpty()) {
        ShowMessage(u'*' + InfoText.join(QStringLiteral("\r\n")));
        return;
    }
    if (!hasClickReceivers()) {
        ShowMessage(QStringLiteral("*Pomoc do tego miejsca nie jest dostępna.\r\n"
                                   "Nowsze wersje programu, także z uzupełnioną pomocą, pobierzesz przez "
                                   "automatyczną aktualizację lub ze strony www.qel.pl."));
        return;
    }
    TqelClickableLabel::doClick();
}
