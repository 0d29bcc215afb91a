/*
 * Builds Polish date texts and does calendar arithmetic on TDateTime values, converting to Qt
 * dates through qel::DateOf, DateTimeOf and ToDateTime. PolishFormatDateTime first swaps its own
 * markers (genitive month, Roman month) for quoted text, then passes the pattern to the local
 * FormatDate, which reads runs of format letters. The named text functions go through DateOrDash,
 * which shows 0 as "-" and lowercases the result. Month stepping clamps the day to each month.
 * Holidays combine fixed month-day codes with offsets from a computed Easter Sunday, and the
 * working-day functions scan forward past them.
 */
#include "text/dates.h"

#include "platform/clock.h"
#include "text/format.h"
#include "text/money.h"
#include "text/regional.h"
#include "text/strings.h"
#include "text/words.h"

#include <cmath>

namespace {

// All three month tables are indexed by month - 1.
const char* const kGenitiveMonths[12] = {"stycznia", "lutego", "marca", "kwietnia", "maja", "czerwca",
                                         "lipca", "sierpnia", "września", "października", "listopada", "grudnia"};
const char* const kMonths[12] = {"styczeń", "luty", "marzec", "kwiecień", "maj", "czerwiec",
                                 "lipiec", "sierpień", "wrzesień", "październik", "listopad", "grudzień"};
const char* const kShortMonths[12] = {"sty", "lut", "mar", "kwi", "maj", "cze",
                                      "lip", "sie", "wrz", "paź", "lis", "gru"};
// Monday first, as QDate::dayOfWeek counts.
const char* const kDays[7] = {"poniedziałek", "wtorek", "środa", "czwartek", "piątek", "sobota", "niedziela"};
const char* const kShortDays[7] = {"pon.", "wt.", "śr.", "czw.", "pt.", "sob.", "niedz."};

QString Text(const char* utf8) { return QString::fromUtf8(utf8); }

// Pads to at least two digits without truncating: 7 gives "07" and 2025 stays "2025".
QString Two(int n) { return QString::number(n).rightJustified(2, u'0'); }

// One letter: the plain number; two: two digits.
QString Field(qsizetype letters, int value) { return letters == 1 ? QString::number(value) : Two(value); }

// Replaces the first occurrence of marker by a quoted text, so the date
// formatter copies it as it stands.
void ReplaceFirstQuoted(QString& format, const QString& marker, const QString& value)
{
    // Only the first occurrence is replaced; a second "mmmmm" reaches FormatDate as a run of five
    // m and comes out as the nominative month name.
    const qsizetype at = format.indexOf(marker);
    if (at >= 0)
        format.replace(at, marker.size(), u'"' + value + u'"');
}

// Walks the format once. Quoted parts are copied, "/" becomes the regional date separator, each
// run of one letter from "dmyhnszt" (in either case) becomes a field, and any other character is
// copied as it stands.
QString FormatDate(const QString& format, const QDateTime& when)
{
    const QDate date = when.date();
    const QTime time = when.time();
    QString out;
    bool afterHour = false;
    qsizetype i = 0;
    // Counts how many following characters equal letter, ignoring case, and moves i past them: at
    // the start of "dddd, d" it returns 4.
    const auto run = [&](QChar letter) {
        qsizetype n = 0;
        while (i + n < format.size() && format.at(i + n).toLower() == letter)
            ++n;
        i += n;
        return n;
    };
    while (i < format.size()) {
        const QChar c = format.at(i);
        const QChar lower = c.toLower();
        if (c == u'"' || c == u'\'') {
            const qsizetype end = format.indexOf(c, i + 1);
            // An unclosed quote copies the rest of the format; i then passes the end and the loop
            // stops.
            const qsizetype stop = end < 0 ? format.size() : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == u'/') {
            out += qel::Regional().dateSeparator;
            ++i;
            continue;
        }
        const QString letters = QStringLiteral("dmyhnszt");
        if (!letters.contains(lower)) {
            out += c;
            ++i;
            continue;
        }
        const qsizetype n = run(lower);
        switch (lower.unicode()) {
        case u'd':
            // One or two d give the day number, three the short weekday, four the full weekday,
            // five the short date, and six or more "21 grudnia 2002" style text. dayOfWeek counts
            // Monday as 1, so it indexes kDays from 0.
            if (n <= 2)
                out += Field(n, date.day());
            else if (n <= 4)
                out += Text((n == 3 ? kShortDays : kDays)[date.dayOfWeek() - 1]);
            else if (n == 5)
                out += FormatDate(QStringLiteral("dd/mm/yyyy"), when);
            else
                out += QString::number(date.day()) + u' ' + Text(kGenitiveMonths[date.month() - 1]) + u' '
                       + QString::number(date.year());
            break;
        case u'm':
            if (n <= 2)
                out += Field(n, afterHour ? time.minute() : date.month());
            else
                out += Text((n == 3 ? kShortMonths : kMonths)[date.month() - 1]);
            break;
        case u'y':
            // Up to two letters give the year modulo 100, so 2025 prints "25"; more letters give
            // four digits.
            out += n <= 2 ? Two(date.year() % 100) : QString::number(date.year()).rightJustified(4, u'0');
            break;
        case u'h':
            out += Field(n, time.hour());
            break;
        case u'n':
            out += Field(n, time.minute());
            break;
        case u's':
            out += Field(n, time.second());
            break;
        case u'z':
            out += n < 3 ? QString::number(time.msec()) : QString::number(time.msec()).rightJustified(3, u'0');
            break;
        default:  // t
            // One t gives "h:nn", two or more "h:nn:ss", formatted by the same function.
            out += FormatDate(n == 1 ? QStringLiteral("h:nn") : QStringLiteral("h:nn:ss"), when);
            break;
        }
        // "m" right after an hour means minutes.
        afterHour = lower == u'h';
    }
    return out;
}

QString DateOrDash(const QString& format, TDateTime date)
{
    // PolishFormatDateTime also returns "-" for 0; the check here only skips formatting, and
    // lowercasing "-" changes nothing.
    return date == 0 ? QStringLiteral("-") : PolishFormatDateTime(format, date).toLower();
}

}  // namespace

QString PolishFormatDateTime(const QString& format, TDateTime date)
{
    const QDateTime when = qel::DateTimeOf(date);
    // A date that does not convert to a valid date-time also shows as "-".
    if (date == 0 || !when.isValid())
        return QStringLiteral("-");
    QString pattern = format;
    const int month = when.date().month();
    // The markers become quoted text, so FormatDate copies words like "marca" instead of reading
    // their letters as fields; "%r" yields lowercase, so December gives "xii".
    ReplaceFirstQuoted(pattern, QStringLiteral("mmmmm"), Text(kGenitiveMonths[month - 1]));
    ReplaceFirstQuoted(pattern, QStringLiteral("%r"), RomanNumeral(month).toLower());
    ReplaceFirstQuoted(pattern, QStringLiteral("%R"), RomanNumeral(month));
    QString out = FormatDate(pattern, when);
    // These swaps run after formatting, so '#' and '`' let a pattern put quote characters into the
    // output without FormatDate taking them as quote delimiters.
    out.replace(u'#', u'"');
    out.replace(u'`', u'\'');
    return out;
}

QString LongDateText(TDateTime date) { return DateOrDash(QStringLiteral("dddd, d mmmmm yyyy"), date); }

QString DateText(TDateTime date) { return DateOrDash(QStringLiteral("d mmmmm yyyy"), date); }

QString DateTimeText(TDateTime date) { return DateOrDash(QStringLiteral("dddd, d mmmmm yyyy, h:mm"), date); }

// Not lowercased, and "/" becomes the regional date separator; 0 still shows as "-" through
// PolishFormatDateTime.
QString ShortDateText(TDateTime date) { return PolishFormatDateTime(QStringLiteral("d/mm/yyyy"), date); }

QString ShortDateTextOrEmpty(TDateTime date) { return date == 0 ? QString() : ShortDateText(date); }

QString RelativeDayPhrase(TDateTime date)
{
    const QDate day = qel::DateOf(date);
    if (date == 0 || !day.isValid())
        return QStringLiteral("-");
    // Positive d lies in the future, negative d in the past, counted in whole days from today.
    const qint64 d = qel::Today().daysTo(day);
    struct Phrase {
        int from;
        int to;
        const char* text;
    };
    // The table is searched in order and the first range that holds d wins; values in the gaps,
    // such as d = 3, fall through to the generic phrases below and give "za 3 dni".
    static const Phrase kPhrases[] = {
        {0, 0, "dzisiaj"}, {1, 1, "jutro"}, {2, 2, "pojutrze"}, {7, 7, "za tydzień"},
        {14, 14, "za dwa tygodnie"}, {21, 21, "za trzy tygodnie"}, {28, 28, "za cztery tygodnie"},
        {30, 31, "za miesiąc"}, {-1, -1, "wczoraj"}, {-2, -2, "przedwczoraj"},
        {-6, -5, "prawie tydzień temu"}, {-7, -7, "tydzień temu"}, {-10, -8, "ponad tydzień temu"},
        {-13, -11, "prawie dwa tygodnie temu"}, {-14, -14, "dwa tygodnie temu"},
        {-17, -15, "ponad dwa tygodnie temu"}, {-20, -18, "prawie trzy tygodnie temu"},
        {-21, -21, "trzy tygodnie temu"}, {-28, -28, "cztery tygodnie temu"},
        {-29, -29, "ponad cztery tygodnie temu"}, {-31, -30, "miesiąc temu"},
    };
    for (const Phrase& p : kPhrases) {
        if (d >= p.from && d <= p.to)
            return Text(p.text);
    }
    const qint64 days = d < 0 ? -d : d;
    const QString months[3] = {QStringLiteral("miesiąc"), QStringLiteral("miesiące"), QStringLiteral("miesięcy")};
    if (d > 0) {
        // Months are used only from day 60 on (days / 30 > 1) and counted as days / 31: d = 65
        // gives the count 2 with the three forms passed to FormatCount, while d = 45 gives "za 45
        // dni".
        return days / 30 > 1 ? FormatCount(QStringLiteral("za %d %s"), static_cast<int>(days / 31), months[0], months[1], months[2])
                             : SafeFormat(QStringLiteral("za %d dni"), days);
    }
    return days / 30 > 1 ? FormatCount(QStringLiteral("%d %s temu"), static_cast<int>(days / 31), months[0], months[1], months[2])
                         : SafeFormat(QStringLiteral("%d dni temu"), days);
}

QString RomanNumeral(int n)
{
    // Above 3998 the largest group would need more numerals than this scheme writes, so such
    // values and anything below 1 print as decimal digits.
    if (n < 1 || n > 3998)
        return QString::number(n);
    struct Step {
        int value;
        const char* text;
    };
    static const Step kHundreds[] = {{900, "CM"}, {800, "DCCC"}, {700, "DCC"}, {600, "DC"}, {500, "D"}, {400, "CD"}};
    static const Step kTens[] = {{90, "XC"}, {80, "LXXX"}, {70, "LXX"}, {60, "LX"}, {50, "L"}, {40, "XL"}};
    static const char* const kUnits[10] = {"", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX"};
    QString out;
    int rest = n;
    // At most one numeral of a group (the largest that fits), then the repeated one.
    const auto group = [&](const auto& steps, int unit, const char* repeated) {
        for (const Step& step : steps) {
            if (rest >= step.value) {
                out += QLatin1StringView(step.text);
                rest -= step.value;
                break;
            }
        }
        while (rest >= unit) {
            out += QLatin1StringView(repeated);
            rest -= unit;
        }
    };
    while (rest >= 1000) {
        out += u'M';
        rest -= 1000;
    }
    group(kHundreds, 100, "C");
    group(kTens, 10, "X");
    // After the tens, rest is 0 to 9, which indexes kUnits directly.
    return out + QLatin1StringView(kUnits[rest]);
}

int DaysInMonth(int month, int year)
{
    static const int kDaysIn[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12)
        return 0;
    // The Gregorian leap rule: 2024 and 2000 give 29, 1900 gives 28.
    if (month == 2 && year % 4 == 0 && (year % 100 != 0 || year % 400 == 0))
        return 29;
    return kDaysIn[month - 1];
}

// Steps one month at a time, clamping the day each time, so a clamped day carries on: 31 January
// plus two months is 28 or 29 February, then 28 or 29 March, never 31 March. The result is built
// from the date alone, which drops the time.
TDateTime AddMonths(int n, TDateTime date)
{
    if (n == 0)
        return date;
    QDate day = qel::DateOf(date);
    if (!day.isValid())
        return date;
    // With step -1 the loop counts k down to a negative n, so one loop serves both directions.
    const int step = n > 0 ? 1 : -1;
    for (int k = 0; k != n; k += step) {
        int month = day.month() + step;
        int year = day.year();
        if (month > 12) {
            month = 1;
            ++year;
        } else if (month < 1) {
            month = 12;
            --year;
        }
        const QDate next(year, month, qMin(day.day(), DaysInMonth(month, year)));
        // Years 1-9999 are what the stored date-time can carry.
        if (next.isValid() && year >= 1 && year <= 9999 && next != qel::EpochDate())
            day = next;
    }
    return qel::ToDateTime(day);
}

TDateTime FirstDayOfMonth(TDateTime date)
{
    const QDate day = qel::DateOf(date);
    // An invalid date gives 0, the "no date" value.
    return day.isValid() ? qel::ToDateTime(QDate(day.year(), day.month(), 1)) : 0;
}

TDateTime LastDayOfMonth(TDateTime date)
{
    const TDateTime first = FirstDayOfMonth(date);
    // One day less than the first of the next month: 10 February 2024 gives 1 February, then 1
    // March, then 29 February.
    return first == 0 ? 0 : AddMonths(1, first) - 1;
}

TDateTime DateFromNumber(int yyyymmdd) { return qel::ToDateTime(qel::DateFromYmd(yyyymmdd)); }

QString DurationText(TDateTime duration)
{
    // The duration is clamped to 0 through 1.0, one day, and rounded to whole milliseconds; 1.5
    // seconds gives 1500.
    const long long totalMs = std::llround(qBound(0.0, duration, 1.0) * 86'400'000.0);
    const long long h = totalMs / 3'600'000;
    const long long m = totalMs / 60'000 % 60;
    long long s = totalMs / 1000 % 60;
    const long long ms = totalMs % 1000;
    QString out;
    if (h > 0)
        out += QString::number(h) + QStringLiteral(" godz. ");
    if (m > 0)
        out += QString::number(m) + QStringLiteral(" min. ");
    // From two seconds on, or with hours or minutes, whole seconds are shown and milliseconds are
    // dropped; below two seconds, hundredths are shown, so 1500 ms gives "1,50 sek.".
    if (h > 0 || m > 0 || s > 1) {
        out += QString::number(s) + QStringLiteral(" sek. ");
    } else if (ms > 0) {
        long long hundredths = RoundHalfUp(ms / 10.0L);
        // 995 to 999 ms round half up to 100 hundredths, so 0.996 s reads "1,00 sek." instead of
        // "0,100".
        if (hundredths == 100) {  // 1,995 s and more read as the next second
            ++s;
            hundredths = 0;
        }
        out = SafeFormat(QStringLiteral("%d,%.02d sek. "), s, hundredths);
    } else {
        // Exactly zero milliseconds gives "0 sek.".
        out = QString::number(s) + QStringLiteral(" sek. ");
    }
    // Every branch leaves a trailing space, which is trimmed here.
    return out.trimmed();
}

// Reads the words of a line such as "Last-Modified: Wed, 21 Oct 2015 07:28:00 GMT": "oct" gives
// month 10, 21 the day, 2015 the year and "07:28:00" the time. A later number from 1 to 31
// overwrites the day, and numbers below 1999 are never taken as a year.
TDateTime ParseLastModified(const QString& line)
{
    QString text = line.toLower();
    // The form with the colon is removed first, so the colon goes with the name.
    text = ReplaceAllNoCase(QStringLiteral("last-modified:"), QString(), text);
    text = ReplaceAllNoCase(QStringLiteral("last-modified"), QString(), text);
    text = ReplaceAllNoCase(QStringLiteral("GMT"), QStringLiteral(" "), text);
    text = ReplaceAllNoCase(QStringLiteral(","), QStringLiteral(" "), text);
    // One pass may leave runs of spaces, but the split below skips empty parts anyway.
    text = ReplaceAllNoCase(QStringLiteral("  "), QStringLiteral(" "), text);
    static const char* const kMonthWords[12] = {"jan", "feb", "mar", "apr", "may", "jun",
                                                "jul", "aug", "sep", "oct", "nov", "dec"};
    int year = 0;
    int month = 0;
    int day = 0;
    QTime time(0, 0);
    for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
        for (int i = 0; i < 12; ++i) {
            if (word == QLatin1StringView(kMonthWords[i]))
                month = i + 1;
        }
        bool isNumber = false;
        const int number = word.toInt(&isNumber);
        if (isNumber && number >= 1 && number <= 31)
            day = number;
        else if (isNumber && number >= 1999)
            year = number;
        if (word.count(u':') == 2) {
            const QStringList parts = word.split(u':');
            // Two colons always give three parts; parts that are not numbers read as 0, and an
            // invalid time such as 25:00:00 keeps midnight.
            const QTime t(parts.at(0).toInt(), parts.at(1).toInt(), parts.at(2).toInt());
            if (t.isValid())
                time = t;
        }
    }
    const QDate date(year, month, day);
    // A missing part or an impossible date, such as 31 Feb, gives 0.
    if (year == 0 || month == 0 || day == 0 || !date.isValid())
        return 0;
    return qel::ToDateTime(QDateTime(date, time));
}

namespace {

QDate EasterSunday(int year)
{
    // The Gregorian computus (the anonymous algorithm of Meeus).
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // For 2024 h is 4 and l is 5, so both expressions work on 123: month 123 / 31 = 3 and day 123
    // % 31 + 1 = 31, giving 31 March 2024.
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

}  // namespace

bool IsHoliday(TDateTime date)
{
    const QDate day = qel::DateOf(date);
    if (!day.isValid())
        return false;
    const int y = day.year();
    // Packs month and day into one number, so 3 May becomes 503 for the switch below.
    const int md = day.month() * 100 + day.day();
    switch (md) {
    case 101: case 501: case 503: case 815: case 1101: case 1111: case 1225: case 1226:
        return true;
    case 106:
        return y >= 2011;
    case 1224:
        return y >= 2025;
    default:
        break;
    }
    const qint64 fromEaster = EasterSunday(y).daysTo(day);
    // Easter Sunday and Monday, Pentecost Sunday, Corpus Christi.
    return fromEaster == 0 || fromEaster == 1 || fromEaster == 49 || fromEaster == 60;
}

// Tries the date and the 31 days after it and returns the first that is no holiday and no Sunday
// (dayOfWeek 7), and no Saturday (6) unless saturdayWorks. Adding whole days keeps any time of
// day. If no day qualifies it returns date + 31; 0 stays 0.
TDateTime NextWorkingDay(bool saturdayWorks, TDateTime date)
{
    if (date == 0)
        return 0;
    for (int i = 0; i <= 31; ++i) {
        const TDateTime candidate = date + i;
        const QDate day = qel::DateOf(candidate);
        if (!day.isValid())
            continue;
        const int weekday = day.dayOfWeek();
        if (!IsHoliday(candidate) && weekday != 7 && (saturdayWorks || weekday != 6))
            return candidate;
    }
    return date + 31;
}

TDateTime DeadlineOnWorkingDay(TDateTime deadline)
{
    // Saturdays count as days off for deadlines since the law changed on this day.
    static const TDateTime saturdaysOff = qel::ToDateTime(QDate(2017, 1, 1));
    if (deadline >= saturdaysOff)
        return NextWorkingDay(false, deadline);
    // A deadline before the cutoff is first moved with Saturdays working; if that lands on or
    // after the cutoff, it is moved again with Saturdays off.
    const TDateTime moved = NextWorkingDay(true, deadline);
    return moved >= saturdaysOff ? NextWorkingDay(false, moved) : moved;
}
