/*
 * Paints a push button by hand: the parent's background, a black frame, a fill from color_ that
 * shifts on hover and press, and a caption drawn either as plain text with mnemonics or through
 * the mark-up layer. setKind turns a button kind into the default flag, the cancel flag, a modal
 * result and a stock caption. Every click passes through onClicked, which closes the window for
 * Close or ends a QDialog with the modal result. Setters that change the size call updateGeometry
 * before update, so layouts ask sizeHint again.
 */
#include "controls/color_button.h"

#include "controls/control_colors.h"
#include "core/interaction.h"
#include "widgets/markup_caption.h"

#include <QDialog>
#include <QPainter>
#include <QStyleOptionFocusRect>

TqelColorButton::TqelColorButton(QWidget* parent) : QPushButton(parent)
{
    init();
}

TqelColorButton::TqelColorButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent)
{
    init();
}

void TqelColorButton::init()
{
    // Keeps the button from becoming the dialog default just by taking focus, so only setKind's
    // setDefault makes a button default.
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &TqelColorButton::onClicked);
}

void TqelColorButton::setSingleLine(bool v)
{
    singleLine_ = v;
    updateGeometry();
    update();
}

void TqelColorButton::setBoldWhenDefault(bool v)
{
    boldWhenDefault_ = v;
    update();
}

void TqelColorButton::setHtmlAware(bool v)
{
    htmlAware_ = v;
    updateGeometry();
    update();
}

void TqelColorButton::setHtmlCenterText(bool v)
{
    htmlCenterText_ = v;
    update();
}

void TqelColorButton::setInnerBorder(int v)
{
    // Negative values are clamped to 0, so the frame and the padding never reach outside the
    // widget.
    innerBorder_ = std::max(0, v);
    updateGeometry();
    update();
}

void TqelColorButton::setColor(const QColor& c)
{
    color_ = c;
    update();
}

void TqelColorButton::setKind(Kind kind)
{
    kind_ = kind;
    // OK and Yes become the default button, which Enter triggers in a QDialog.
    setDefault(kind == Kind::OK || kind == Kind::Yes);
    cancel_ = kind == Kind::Cancel || kind == Kind::No;
    switch (kind) {
    case Kind::OK: modalResult_ = qel::mrOk; break;
    case Kind::Cancel: modalResult_ = qel::mrCancel; break;
    case Kind::Yes: modalResult_ = qel::mrYes; break;
    case Kind::No: modalResult_ = qel::mrNo; break;
    case Kind::Abort: modalResult_ = qel::mrAbort; break;
    case Kind::Retry: modalResult_ = qel::mrRetry; break;
    case Kind::Ignore: modalResult_ = qel::mrIgnore; break;
    case Kind::All: modalResult_ = 8; break;
    default: modalResult_ = qel::mrNone; break;
    }
    // Kinds missing from this table keep their current caption; Retry, for example, gets
    // "Powtó&rz" with Alt+R as its accelerator.
    static const QHash<Kind, QString> captions = {
        {Kind::OK, QStringLiteral("OK")},           {Kind::Cancel, QStringLiteral("Anuluj")},
        {Kind::Help, QStringLiteral("Pomo&c")},     {Kind::Yes, QStringLiteral("&Tak")},
        {Kind::No, QStringLiteral("&Nie")},         {Kind::Close, QStringLiteral("&Zamknij")},
        {Kind::Abort, QStringLiteral("&Przerwij")}, {Kind::Retry, QStringLiteral("Powtó&rz")},
        {Kind::Ignore, QStringLiteral("&Ignoruj")},
    };
    if (const auto it = captions.constFind(kind); it != captions.constEnd())
        setText(*it);
}

void TqelColorButton::onClicked()
{
    // Close shuts the top-level window whatever modal result is set.
    if (kind_ == Kind::Close) {
        window()->close();
        return;
    }
    // The kind's (or the set) modal result closes a modal window.
    if (modalResult_ != qel::mrNone) {
        // A window that is not a QDialog ignores the modal result.
        if (auto* dialog = qobject_cast<QDialog*>(window()))
            dialog->done(modalResult_);
    }
}

QString TqelColorButton::shownCaption() const
{
    QString t = text();
    // The two-character sequence backslash-n becomes a line break, or a space in single-line mode:
    // "Zapisz\\nwszystko" reads "Zapisz wszystko".
    t.replace(QStringLiteral("\\n"), singleLine_ ? QStringLiteral(" ") : QStringLiteral("\n"));
    return t;
}

QString TqelColorButton::visibleText() const
{
    if (htmlAware_)
        return qel::MarkupPlainText(text());
    QString t = shownCaption();
    // Escaped ampersands survive while the mnemonic markers go: "A&&B &Cd" becomes "A\x01B &Cd",
    // then "A\x01B Cd", then "A&B Cd".
    t.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    t.remove(u'&');
    return t.replace(u'\x01', u'&');
}

QSize TqelColorButton::sizeHint() const
{
    QFont f = font();
    // Measures in bold when boldWhenDefault_ is set, so the caption still fits once it is painted
    // bold.
    f.setBold(boldWhenDefault_);
    const QFontMetrics fm(f);
    // Matches paintEvent's text rectangle, inset by innerBorder_ + 4 on each side. With a border
    // of 2 and a 40x15 caption: pad 12, width max(75, 60) = 75, height max(25, 27) = 27.
    const int pad = 2 * (innerBorder_ + 4);
    QSize used;
    if (htmlAware_) {
        used = qel::MeasureCaption(text(), f, const_cast<TqelColorButton*>(this));
    } else {
        used = fm.boundingRect(QRect(0, 0, 1 << 20, 1 << 20), Qt::TextShowMnemonic, shownCaption()).size();
    }
    return QSize(std::max(75, used.width() + pad + 8), std::max(25, used.height() + pad));
}

void TqelColorButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QWidget* parent = parentWidget();
    // The whole widget takes the parent's window colour first, so the inner border area blends
    // into the parent.
    p.fillRect(rect(), (parent ? parent->palette() : palette()).color(QPalette::Window));
    QRect r = rect().adjusted(innerBorder_, innerBorder_, -innerBorder_, -innerBorder_);
    p.setPen(Qt::black);
    p.drawRect(r.adjusted(0, 0, -1, -1));
    const bool focused = hasFocus();
    // A second frame line marks focus or press, unless bold text already marks that state.
    if ((focused || isDown()) && !boldWhenDefault_)
        p.drawRect(r.adjusted(1, 1, -2, -2));

    // White cannot get any lighter, so hovering darkens it once and pressing darkens it twice.
    const bool white = color_ == QColor(Qt::white);
    QColor face = color_;
    if (isDown())
        face = white ? qel::Darker(qel::Darker(color_)) : qel::Darker(color_);
    else if (mouseOver_)
        face = white ? qel::Darker(color_) : qel::Lighter(color_);
    // An inset of 2 keeps the fill inside the double frame.
    const int inset = (focused || isDown()) && !boldWhenDefault_ ? 2 : 1;
    p.fillRect(r.adjusted(inset, inset, -inset, -inset), face);

    QFont f = font();
    f.setBold(boldWhenDefault_ && (focused || isDefault()));
    p.setFont(f);
    p.setPen(isEnabled() ? palette().color(QPalette::ButtonText) : QColor(0x80, 0x80, 0x80));
    const QRect tr = rect().adjusted(innerBorder_ + 4, innerBorder_ + 4, -innerBorder_ - 4, -innerBorder_ - 4);
    if (htmlAware_) {
        qel::DrawCaption(p, qel::CaptionMarkup(text(), htmlCenterText_), tr, true);
    } else {
        const int flags = Qt::AlignHCenter | Qt::TextShowMnemonic |
                          (singleLine_ ? Qt::AlignVCenter | Qt::TextSingleLine : Qt::AlignVCenter | Qt::TextWordWrap);
        p.drawText(tr, flags, shownCaption());
    }
    if (focused) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        // The focus rectangle sits 2 px outside the text rectangle.
        option.rect = tr.adjusted(-2, -2, 2, 2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}

void TqelColorButton::enterEvent(QEnterEvent* event)
{
    // mouseOver_ selects the hover face in paintEvent.
    mouseOver_ = true;
    update();
    emit mouseEnter();
    QPushButton::enterEvent(event);
}

void TqelColorButton::leaveEvent(QEvent* event)
{
    mouseOver_ = false;
    update();
    emit mouseLeave();
    QPushButton::leaveEvent(event);
}
