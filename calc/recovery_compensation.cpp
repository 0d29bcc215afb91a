/*
 * Works out the flat compensation for recovering a commercial debt: the euro count from claim and
 * due day, then its złoty value at the EUR rate for the month before the due month. The rate comes
 * either from the local rate store through StoredEuroRate or from NBP through DownloadEuroRate,
 * both keyed by the month end that CompensationRateMonthEnd gives. The stored rate is taken only
 * from a table of the month's last business day or later in that month; the downloaded one only
 * from a table of that month once it is the last. CompensationFor joins count and rate, which may
 * still be missing, and CompensationLabel and CompensationLetterLine build its texts.
 */
#include "calc/recovery_compensation.h"

#include "core/messages.h"
#include "platform/clock.h"
#include "platform/profile.h"
#include "rates/rate_download.h"
#include "rates/rate_store.h"
#include "text/dates.h"
#include "text/format.h"

#include <QRegularExpression>

#include <cmath>

namespace {

constexpr int kActInForce = 20130428;
constexpr int kTiersFrom = 20200101;

TDateTime Day(int yyyymmdd) { return DateFromNumber(yyyymmdd); }

QString IsoDay(TDateTime day) { return qel::DateOf(day).toString(Qt::ISODate); }

// «043/A/NBP/2024» and the table's date out of a stored or downloaded name
// («Tabela nr 043/A/NBP/2024 z dnia 2024-02-29»); the whole name and no date
// when it has no number.
struct TableName {
    QString number;
    TDateTime date = 0;
};

// Only the first match of each pattern is used; a name without a date leaves date at 0, which
// StoredEuroRate treats as unknown.
TableName ReadTableName(const QString& name)
{
    static const QRegularExpression number(QStringLiteral("\\d+/[A-Z]/NBP/\\d{4}"));
    static const QRegularExpression date(QStringLiteral("\\d{4}-\\d{2}-\\d{2}"));
    TableName t;
    const QRegularExpressionMatch n = number.match(name);
    t.number = n.hasMatch() ? n.captured() : name.trimmed();
    const QRegularExpressionMatch d = date.match(name);
    if (d.hasMatch())
        t.date = qel::ToDateTime(QDate::fromString(d.captured(), Qt::ISODate));
    return t;
}

// Inclusive at both ends: from the first day of monthEnd's month through monthEnd.
bool InMonth(TDateTime day, TDateTime monthEnd) { return day >= FirstDayOfMonth(monthEnd) && day <= monthEnd; }

}  // namespace

// The time of day is dropped first. Due 2021-06-10: 5 000 zł gives 40, 5 000,01 zł gives 70 and 50
// 000 zł gives 100; due 2019-06-10, any positive claim gives 40.
int CompensationEuro(Money claim, TDateTime due)
{
    due = std::floor(due);
    if (claim <= Money() || due < Day(kActInForce))
        return 0;
    if (due < Day(kTiersFrom) || claim <= Money::FromZloty(5000))
        return 40;
    return claim < Money::FromZloty(50000) ? 70 : 100;
}

// Due 2024-03-15 gives 2024-02-29, the day before the first of the due month.
TDateTime CompensationRateMonthEnd(TDateTime due) { return FirstDayOfMonth(std::floor(due)) - 1; }

TDateTime LastBusinessDayOfMonth(TDateTime monthEnd)
{
    TDateTime day = std::floor(monthEnd);
    for (;;) {
        // Qt numbers Monday 1 to Sunday 7, so below Saturday means Monday to Friday.
        const int weekday = qel::DateOf(day).dayOfWeek();
        if (weekday < Qt::Saturday && !IsHoliday(day))
            return day;
        day -= 1;
    }
}

std::optional<EuroRate> StoredEuroRate(TDateTime monthEnd)
{
    monthEnd = std::floor(monthEnd);
    const QString file = RateStorePath();
    // A table downloaded as the current one is kept under the day it was
    // fetched, a table for a given day under its own date: the name tells.
    for (TDateTime day = monthEnd; day >= LastBusinessDayOfMonth(monthEnd); day -= 1) {
        const QString section = TableSection(day);
        const QString name = qel::ReadProfileString(file, section, QStringLiteral("Nazwa"));
        if (name.trimmed().isEmpty())
            continue;
        const TableName t = ReadTableName(name);
        // A name dated outside that window is another table, even though its section lies in the
        // window; a name without a date is taken at its section's day.
        if (t.date != 0 && (t.date < LastBusinessDayOfMonth(monthEnd) || t.date > monthEnd))
            continue;
        CurrencyTable table = BuiltInCurrencies();
        // The euro rate is cleared first, so a section that lacks it reads as zero and is skipped
        // rather than keeping the built-in table's value.
        table[kEuroIndex].rate = Money();
        ReadTableRates(table, 0, day);
        if (table[kEuroIndex].rate <= Money())
            continue;
        return EuroRate{table[kEuroIndex].rate, t.number, t.date != 0 ? t.date : day};
    }
    return std::nullopt;
}

QString MissingEuroRateMessage(TDateTime monthEnd)
{
    const TDateTime last = LastBusinessDayOfMonth(monthEnd);
    return SafeFormat(QStringLiteral("Brak kursu EUR z ostatniego dnia roboczego miesiąca %s!\r\n"
                                     "Rekompensatę przelicza się po średnim kursie euro NBP (tabela A) z dnia %s. "
                                     "Tego kursu nie ma w zapisanych tabelach i nie udało się go pobrać. "
                                     "Połącz się z internetem i spróbuj jeszcze raz albo pobierz tabelę z tego dnia "
                                     "w oknie kursów walut; możesz też nie doliczać rekompensaty. "
                                     "Wezwanie nie zostało wydrukowane."),
                      PolishFormatDateTime(QStringLiteral("mmmm yyyy"), monthEnd), ShortDateText(last));
}

EuroRate DownloadEuroRate(TDateTime monthEnd)
{
    monthEnd = std::floor(monthEnd);
    std::optional<DayTable> d;
    try {
        // The table for the next month's first day is the last one published
        // on or before the month's end.
        d = DownloadDayTable(qel::DateOf(monthEnd + 1));
    } catch (const EQelError& e) {
        QString cause = e.message();
        // A leading % is removed from the cause before it is appended to the message.
        if (cause.startsWith(u'%'))
            cause.remove(0, 1);
        RaiseError(MissingEuroRateMessage(monthEnd) + QStringLiteral("\r\n") + cause);
    }
    // A day's table leaves a currency it lacks without a rate. Before the
    // month is over its last table may be still to come.
    const bool last = d && (d->day >= LastBusinessDayOfMonth(monthEnd) || qel::ToDateTime(qel::Today()) > monthEnd);
    // Also refused: no table, no positive EUR rate, or a table dated outside the month.
    if (!d || d->table[kEuroIndex].rate <= Money() || !InMonth(d->day, monthEnd) || !last)
        RaiseError(MissingEuroRateMessage(monthEnd));
    return EuroRate{d->table[kEuroIndex].rate, ReadTableName(d->name).number, static_cast<TDateTime>(d->day)};
}

RecoveryCompensation CompensationFor(Money claim, TDateTime due, const std::optional<EuroRate>& rate)
{
    RecoveryCompensation c;
    c.euro = CompensationEuro(claim, due);
    if (!c.owed())
        return c;
    c.rateMonthEnd = CompensationRateMonthEnd(due);
    c.rate = rate;
    // Without a rate the amount stays zero while euro and rateMonthEnd are set, so the label can
    // say the rate will be fetched later.
    if (rate)
        c.amount = RoundToGrosz(rate->rate * c.euro);
    return c;
}

QString CompensationLabel(const RecoveryCompensation& c)
{
    if (!c.owed())
        return QString();
    // Shows the last business day whose table will be looked for.
    if (!c.rate)
        return SafeFormat(QStringLiteral("%d EUR × kurs z %s (zostanie pobrany z NBP przy drukowaniu)"), c.euro,
                          IsoDay(LastBusinessDayOfMonth(c.rateMonthEnd)));
    return SafeFormat(QStringLiteral("%d EUR × %s zł (tabela %s z %s) = %s"), c.euro,
                      FormatMoneyNumber(c.rate->rate, 4), c.rate->table, IsoDay(c.rate->date), FormatMoney(c.amount));
}

QString CompensationLetterLine(const RecoveryCompensation& c, TDateTime issued)
{
    // An issue day of 0 takes the later act's name, as does any day from 2020-01-01 on.
    const QString act = issued != 0 && std::floor(issued) < Day(kTiersFrom)
                            ? QStringLiteral("o terminach zapłaty w transakcjach handlowych")
                            : QStringLiteral("o przeciwdziałaniu nadmiernym opóźnieniom w transakcjach handlowych");
    return SafeFormat(QStringLiteral("Rekompensata za koszty odzyskiwania należności (art. 10 ustawy %s): "
                                     "<b>%d EUR = %s</b><br>"),
                      act, c.euro, FormatMoney(c.amount));
}
