/*
 * A line edit for dates typed day-month-year, with a drop-down calendar. ParseTypedDate turns the
 * text into a QDate, and the validator refuses characters that cannot belong to a date while
 * letting incomplete dates through. DateEdit keeps date_ and invalid_ in step with the text:
 * typing, setText, simulateInput, the calendar and focus loss all pass through takeText or
 * setQDate. Both emit changed only when the date, or whether the text is invalid, has changed.
 * Invalid text keeps its typed form and gets a pink background and a tooltip, while a tidied valid
 * date is rewritten as day, month and four-digit year.
 */
#include "widgets/date_edit.h"

#include "platform/clock.h"
#include "text/regional.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLocale>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace qel {

namespace {

constexpr int kMaxLength = 10;
const QColor kInvalidColor(0xFF, 0xD0, 0xD0);

// A two-digit year pivots at 50: «49» gives 2049 and «50» gives 1950. Four digits stand as typed,
// and any other length gives -1, which ParseTypedDate rejects.
int ExpandYear(const QString& digits)
{
    const int year = digits.toInt();
    if (digits.size() == 2)
        return year < 50 ? 2000 + year : 1900 + year;
    return digits.size() == 4 ? year : -1;
}

bool IsSeparator(QChar c)
{
    return c == u'-' || c == u'.' || c == u'/';
}

}  // namespace

QDate ParseTypedDate(const QString& text)
{
    const QString t = text.trimmed();
    int day = 0;
    int month = 0;
    int year = -1;
    // compact takes «ddMMyyyy» with no separators, so «12122026» is 12 December 2026. parts
    // accepts any of «-», «.» and «/» between the fields.
    static const QRegularExpression compact(QStringLiteral("^(\\d{2})(\\d{2})(\\d{4})$"));
    static const QRegularExpression parts(QStringLiteral("^(\\d{1,4})[-./](\\d{1,2})[-./](\\d{1,4})$"));
    if (const auto m = compact.match(t); m.hasMatch()) {
        day = m.captured(1).toInt();
        month = m.captured(2).toInt();
        year = m.captured(3).toInt();
    } else if (const auto p = parts.match(t); p.hasMatch()) {
        month = p.captured(2).toInt();
        // A four-digit first field with a one- or two-digit last field is read year first, so
        // «2026-12-5» is 5 December 2026. A one- or two-digit first field is read day first. Any
        // other shape leaves year at -1.
        if (p.captured(1).size() == 4 && p.captured(3).size() <= 2) {
            year = p.captured(1).toInt();
            day = p.captured(3).toInt();
        } else if (p.captured(1).size() <= 2) {
            day = p.captured(1).toInt();
            year = ExpandYear(p.captured(3));
        }
    }
    // Years before 1900 are refused, the same floor setQDate applies.
    if (year < 1900)
        return QDate();
    return QDate(year, month, day);  // invalid for 31-02 and the like
}

QString DateEditText(const QDate& date)
{
    if (!date.isValid())
        return QString();
    const QChar sep = Regional().dateSeparator;
    return date.toString(QStringLiteral("dd")) + sep + date.toString(QStringLiteral("MM")) + sep
           + date.toString(QStringLiteral("yyyy"));
}

QValidator::State DateEditValidator::validate(QString& input, int& pos) const
{
    Q_UNUSED(pos);
    // Up to ten ASCII digits, separators and spaces may be typed, and anything else is refused as
    // Invalid. Text that parses is Acceptable; the rest is Intermediate, so half-typed dates are
    // allowed.
    if (input.size() > kMaxLength)
        return Invalid;
    for (QChar c : input) {
        if (!(c.isDigit() && c.unicode() < 128) && !IsSeparator(c) && c != u' ')
            return Invalid;
    }
    return ParseTypedDate(input).isValid() ? Acceptable : Intermediate;
}

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new DateEditValidator(this));
    button_ = new QToolButton(this);
    button_->setArrowType(Qt::DownArrow);
    button_->setCursor(Qt::ArrowCursor);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setToolTip(QStringLiteral("Kalendarz"));
    connect(button_, &QToolButton::clicked, this, &DateEdit::showCalendar);
    // Only the user's typing reaches takeText untidied, so the text stays as typed while editing.
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) { takeText(text, false); });
}

TDateTime DateEdit::date() const
{
    // An empty or invalid date is reported as 0, and setDate takes 0 as clearing the field.
    return date_.isValid() ? ToDateTime(date_) : 0;
}

void DateEdit::setDate(TDateTime date)
{
    setQDate(date == 0 ? QDate() : DateOf(date));
}

void DateEdit::setQDate(const QDate& date)
{
    const QDate d = date.isValid() && date.year() >= 1900 ? date : QDate();
    // A pending invalid text counts as a difference, so clearing a wrongly typed date emits
    // changed even when date_ was already empty.
    const bool differs = d != date_ || invalid_;
    date_ = d;
    invalid_ = false;
    QLineEdit::setText(DateEditText(d));
    showMark();
    if (differs)
        emit changed();
}

void DateEdit::setText(const QString& text)
{
    takeText(text, true);
}

void DateEdit::simulateInput(const QString& value)
{
    // What the keyboard could not type (letters) is refused as typing is.
    QString text = value;
    // The validator only screens out Invalid text. Intermediate text such as «12.13» is still
    // taken and then marked invalid.
    int pos = 0;
    if (validator()->validate(text, pos) != QValidator::Invalid)
        takeText(value, true);
}

void DateEdit::takeText(const QString& text, bool tidy)
{
    const QDate d = ParseTypedDate(text);
    const bool invalid = !d.isValid() && !text.trimmed().isEmpty();
    // A new invalid text given through setText or simulateInput also counts as a change. Typing
    // does not, because the line edit already holds the typed text.
    const bool differs = d != date_ || invalid != invalid_ || (invalid && text != QLineEdit::text());
    date_ = d;
    invalid_ = invalid;
    // When tidying, a valid date is rewritten with the regional separator, so «5.1.26» becomes day
    // 05, month 01, year 2026. Invalid text stays as given.
    if (tidy || text != QLineEdit::text())
        QLineEdit::setText(d.isValid() && tidy ? DateEditText(d) : text);
    // While the user is still typing an incomplete date, no mark yet.
    if (tidy || !hasFocus() || d.isValid() || text.size() >= kMaxLength)
        showMark();
    if (differs)
        emit changed();
}

void DateEdit::showMark()
{
    QPalette p = palette();
    // The base colour comes back from the application palette, so a base colour set on this widget
    // from elsewhere is overwritten.
    p.setColor(QPalette::Base, invalid_ ? kInvalidColor : QApplication::palette(this).color(QPalette::Base));
    setPalette(p);
    setToolTip(invalid_ ? QStringLiteral("Nieprawidłowa data: %1").arg(QLineEdit::text()) : QString());
}

void DateEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // While the calendar popup is open the text is left alone, and pick takes over.
    if (isCalendarShown())
        return;
    // Put a valid date in its four-digit form; leave anything else as typed.
    takeText(QLineEdit::text(), date_.isValid());
    showMark();
}

void DateEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F4 || (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void DateEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // The button is as wide as a scroll bar plus 2 px and sits inset by 1 px. The right text
    // margin keeps typed text clear of it.
    const int w = style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2;
    button_->setGeometry(width() - w - 1, 1, w, height() - 2);
    setTextMargins(0, 0, w, 0);
}

QCalendarWidget* DateEdit::calendar()
{
    if (!calendar_) {
        // The popup is created on first use as a Qt::Popup child of the edit, so it closes when
        // the user clicks outside it.
        popup_ = new QWidget(this, Qt::Popup);
        auto* layout = new QVBoxLayout(popup_);
        layout->setContentsMargins(1, 1, 1, 1);
        calendar_ = new QCalendarWidget(popup_);
        // Polish month and weekday names, Monday first, no week numbers.
        calendar_->setLocale(QLocale(QLocale::Polish, QLocale::Poland));
        calendar_->setFirstDayOfWeek(Qt::Monday);
        calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
        calendar_->setGridVisible(true);
        layout->addWidget(calendar_);
        // Both a single click and activation (Enter or a double-click) pick the date.
        connect(calendar_, &QCalendarWidget::clicked, this, &DateEdit::pick);
        connect(calendar_, &QCalendarWidget::activated, this, &DateEdit::pick);
    }
    return calendar_;
}

bool DateEdit::isCalendarShown() const
{
    return popup_ && popup_->isVisible();
}

void DateEdit::showCalendar()
{
    QCalendarWidget* cal = calendar();
    // An empty edit opens the calendar on today's date.
    cal->setSelectedDate(date_.isValid() ? date_ : Today());
    popup_->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // A popup that would run past the bottom of the screen opens above the edit instead.
        // Horizontally it is kept within the available area.
        if (at.y() + popup_->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - popup_->height());
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - popup_->width())));
    }
    popup_->move(at);
    popup_->show();
    cal->setFocus();
}

void DateEdit::pick(const QDate& date)
{
    // The popup is hidden before the date is set, and focus then returns to the edit.
    if (popup_)
        popup_->hide();
    setQDate(date);
    setFocus();
}

}  // namespace qel
