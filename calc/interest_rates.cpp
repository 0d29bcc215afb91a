/*
 * Keeps the three late-payment rate tables for the session and turns a principal and a period into
 * interest. LoadRateTablesFrom starts from a fresh Tables, whose members begin as the built-in
 * rows. It merges each table with the rows read from its section of the file and then replaces the
 * session's part, which StatutoryTable, TaxArrearsTable and CommercialTable read. SaveRateTablesTo
 * writes the session's tables back as numbered keys. TableStretches splits the days into runs of
 * one rate, StretchInterest prices each run exactly in 128-bit integers, and ComputeInterest picks
 * the table by kind, or a fixed rate, and sums the runs.
 */
#include "calc/interest_rates.h"

#include "core/progress_note.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/profile.h"
#include "text/dates.h"
#include "text/strings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

// Rates in hundredths of a percent, as odsetki.dat keeps them.
struct BuiltInRow {
    // Start of the rate as a yyyymmdd number.
    int startDate;
    // For example 1150 means 11,50 %.
    int rateHundredths;
};

// Money keeps four decimals, so hundredths are multiplied by 100: 1150 becomes 115000 units, shown
// as 11,5000. The widening to 64 bits keeps a large file value from overflowing int.
RateTableEntry Entry(int startDate, int rateHundredths)
{
    return {startDate, Money::FromUnits(static_cast<std::int64_t>(rateHundredths) * 100)};
}

// The rows are kept in the order given and are not sorted. The lists must therefore run in
// ascending date order, which the binary search in MergeRows relies on.
RateTable MakeTable(const QString& section, std::initializer_list<BuiltInRow> rows)
{
    RateTable table{section, {}};
    table.rows.reserve(rows.size());
    for (const BuiltInRow& row : rows)
        table.rows.push_back(Entry(row.startDate, row.rateHundredths));
    return table;
}

// A default-constructed Tables is the state with no file read: each member is its built-in table.
struct Tables {
    RateTable statutory = BuiltInStatutoryTable();
    RateTable taxArrears = BuiltInTaxArrearsTable();
    RateTable commercial = BuiltInCommercialTable();
};

// The session's part: tables read at start-up and changed by the user live as long as it does.
Tables& Current()
{
    // Every accessor and LoadRateTablesFrom go through this one object, so replacing it changes
    // every later lookup in the session.
    return qel::CurrentSession().part<Tables>();
}

// A whole number, or nothing when the text is not one.
std::optional<int> WholeNumber(const QString& text)
{
    bool ok = false;
    // Trimming lets padded keys and fields still parse. Empty or non-numeric text fails toInt and
    // yields nothing.
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

// The file's rows of the table's section, by key number; a later key wins
// over an earlier one of the same date.
std::vector<RateTableEntry> FileRows(const QString& file, const QString& section)
{
    // Pairs of key number and raw value; keys that are not positive whole numbers are skipped.
    std::vector<std::pair<int, QString>> keyed;
    for (const QString& key : qel::ProfileKeys(file, section)) {
        const auto number = WholeNumber(key);
        if (number && *number > 0)
            keyed.emplace_back(*number, qel::IniReadString(file, section, key));
    }
    // Sorting by number rather than by text puts key 10 after key 9. This order decides which row
    // wins when MergeRows meets two rows of one date.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<RateTableEntry> rows;
    for (const auto& [number, value] : keyed) {
        // The value has the fields RowValue writes: first the rate in hundredths, then the start
        // number.
        const auto rate = WholeNumber(NthEntryField(1, value));
        const auto start = WholeNumber(NthEntryField(2, value));
        // Empty ("0;0") and damaged rows put no rate in force.
        if (rate && start && *start != 0)
            rows.push_back(Entry(*start, *rate));
    }
    return rows;
}

// The built-in rows and the file's, sorted by date; the file's rate wins on a
// date that both have.
void MergeRows(RateTable& table, const std::vector<RateTableEntry>& fileRows)
{
    for (const RateTableEntry& row : fileRows) {
        // Each insert at the lower bound keeps the rows sorted, so the search stays valid for the
        // next file row. A file row on an existing date overwrites only that row's rate. Because
        // file rows arrive in key order, a later key of the same date overwrites an earlier one.
        const auto at = std::lower_bound(table.rows.begin(), table.rows.end(), row.startDate,
                                         [](const RateTableEntry& e, int date) { return e.startDate < date; });
        if (at != table.rows.end() && at->startDate == row.startDate)
            at->rate = row.rate;
        else
            table.rows.insert(at, row);
    }
}

// The stored form of a row: rate × 100, ";" and the start date.
QString RowValue(const RateTableEntry& row)
{
    int hundredths = 0;
    try {
        // For example 11,5000 becomes 1150. A rate too large for RoundHalfUp is stored as 0.
        hundredths = RoundHalfUp(row.rate.toReal() * 100);
    } catch (const std::overflow_error&) {
        hundredths = 0;
    }
    // The result is the rate in hundredths, then ";", then the eight-digit start number, for
    // example "1150;" followed by the date.
    return QString::number(hundredths) + u';' + QString::number(row.startDate);
}

bool SaveTable(const QString& file, const RateTable& table)
{
    QList<std::pair<QString, QString>> entries;
    // Keys run from 1 in row order. For a merged table that is date order, so the oldest row is
    // always key 1.
    for (std::size_t r = 0; r < table.rows.size(); ++r)
        entries.append({QString::number(r + 1), RowValue(table.rows[r])});
    return qel::WriteProfileSection(file, table.section, entries);
}

// The valid start days of the rows in row order (0 for a row that counts for nothing).
std::vector<TDateTime> StartDays(const RateTable& table)
{
    std::vector<TDateTime> days;
    days.reserve(table.rows.size());
    for (const RateTableEntry& row : table.rows)
        days.push_back(row.startDate == 0 ? 0 : DateFromNumber(row.startDate));
    return days;
}

// Clamps a 128-bit amount to the int64 range, so Money::FromUnits never receives a wrapped value.
std::int64_t Saturated(__int128 value)
{
    if (value > std::numeric_limits<std::int64_t>::max())
        return std::numeric_limits<std::int64_t>::max();
    if (value < std::numeric_limits<std::int64_t>::min())
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

}  // namespace

// Rows in ascending date order, rates in hundredths of a percent.
RateTable BuiltInStatutoryTable()
{
    return MakeTable(QStringLiteral("Ustawowe"),
                     {{19930501, 5400}, {19951215, 4600}, {19970101, 3500}, {19980415, 3300}, {19990201, 2400},
                      {19990515, 2100}, {20001101, 3000}, {20011215, 2000}, {20020725, 1600}, {20030201, 1300},
                      {20030925, 1225}, {20050110, 1350}, {20051015, 1150}, {20081215, 1300}, {20141223, 800},
                      // From here the rate for delay: the reference rate + 5,5 points.
                      {20160101, 700},  {20200318, 650},  {20200409, 600},  {20200529, 560},  {20211007, 600},
                      {20211104, 675},  {20211209, 725},  {20220105, 775},  {20220209, 825},  {20220309, 900},
                      {20220407, 1000}, {20220506, 1075}, {20220609, 1150}, {20220708, 1200}, {20220908, 1225},
                      {20230907, 1150}, {20231005, 1125}, {20250508, 1075}, {20250703, 1050}, {20250904, 1025},
                      {20251009, 1000}, {20251106, 975},  {20251204, 950},  {20260305, 925}});
}

// Same layout as the statutory table: ascending dates, hundredths of a percent.
RateTable BuiltInTaxArrearsTable()
{
    return MakeTable(QStringLiteral("Podatkowe"),
                     {{19900601, 9150},  {19900701, 6588},  {19901016, 8418},  {19901126, 10980}, {19910201, 14274},
                      {19910501, 11712}, {19910708, 9882},  {19910802, 8784},  {19910915, 7320},  {19930301, 6954},
                      {19940513, 6588},  {19950221, 6954},  {19950529, 5856},  {19950918, 5490},  {19960108, 5124},
                      {19980101, 5400},  {19980521, 5200},  {19980717, 4800},  {19981029, 4400},  {19981210, 4000},
                      {19990121, 3400},  {19991118, 4100},  {20000224, 4300},  {20000831, 4600},  {20010301, 4400},
                      {20010329, 4200},  {20010628, 3900},  {20010823, 3700},  {20011026, 3400},  {20011129, 3100},
                      {20020131, 2700},  {20020426, 2500},  {20020530, 2400},  {20020627, 2300},  {20020829, 2100},
                      {20020926, 2000},  {20021024, 1800},  {20021128, 1750},  {20030130, 1700},  {20030227, 1600},
                      {20030327, 1550},  {20030425, 1450},  {20030529, 1400},  {20030626, 1350},  {20040701, 1450},
                      {20040729, 1500},  {20040826, 1600},  {20050331, 1500},  {20050428, 1400},  {20050630, 1300},
                      {20050728, 1250},  {20050901, 1200},  {20060201, 1150},  {20060301, 1100},  {20070426, 1150},
                      {20070628, 1200},  {20070830, 1250},  {20071129, 1300},  {20080131, 1350},  {20080228, 1400},
                      {20080327, 1450},  {20080626, 1500},  {20081127, 1450},  {20081224, 1300},  {20090128, 1150},
                      {20090226, 1100},  {20090326, 1050},  {20090625, 1000},  {20101109, 1200},  {20110120, 1250},
                      {20110406, 1300},  {20110512, 1350},  {20110609, 1400},  {20120510, 1450},  {20121108, 1400},
                      {20121206, 1350},  {20130110, 1300},  {20130207, 1250},  {20130307, 1150},  {20130509, 1100},
                      {20130606, 1050},  {20130704, 1000},  {20141009, 800},   {20220209, 850},   {20220309, 1000},
                      {20220407, 1200},  {20220506, 1350},  {20220609, 1500},  {20220708, 1600},  {20220908, 1650},
                      {20230907, 1500},  {20231005, 1450},  {20250508, 1350},  {20250703, 1300},  {20250904, 1250},
                      {20251009, 1200},  {20251106, 1150},  {20251204, 1100},  {20260305, 1050}});
}

RateTable BuiltInCommercialTable()
{
    // Until 2013-04-27 commercial debts bore the statutory rate, then until the
    // end of 2015 the tax-arrears rate.
    constexpr int kTaxArrearsFrom = 20130428;
    constexpr int kOwnRateFrom = 20160101;
    RateTable table{QStringLiteral("Handlowe"), {}};
    // Only the statutory rows that start before the switch to the tax-arrears rate are taken.
    for (const RateTableEntry& row : BuiltInStatutoryTable().rows) {
        if (row.startDate < kTaxArrearsFrom)
            table.rows.push_back(row);
    }
    const RateTable tax = BuiltInTaxArrearsTable();
    // A row on the switch day itself carries the tax-arrears rate in force that day. The switch
    // therefore takes effect even when the tax table changed earlier.
    table.rows.push_back({kTaxArrearsFrom, RateAt(tax, DateFromNumber(kTaxArrearsFrom))});
    // The strict > avoids a second row on kTaxArrearsFrom, which was just added.
    for (const RateTableEntry& row : tax.rows) {
        if (row.startDate > kTaxArrearsFrom && row.startDate < kOwnRateFrom)
            table.rows.push_back(row);
    }
    // The reference rate of 1 January or 1 July + 8 points, from 2020 + 10.
    for (const BuiltInRow row : {BuiltInRow{20160101, 950}, {20200101, 1150}, {20200701, 1010}, {20220101, 1175},
                                 {20220701, 1600}, {20230101, 1675}, {20240101, 1575}, {20250701, 1525},
                                 {20260101, 1400}, {20260701, 1375}})
        table.rows.push_back(Entry(row.startDate, row.rateHundredths));
    // The fixed rows are appended last and are later than every copied row, so the table stays in
    // date order.
    return table;
}

RateTable HealthCareDebtorRates(const RateTable& commercial)
{
    constexpr int kReducedFrom = 20200101;
    const Money reduction = Money::FromZloty(2);
    // The copy leaves the session's commercial table unchanged. Rows before kReducedFrom keep
    // their rate; later ones drop two points, for example 11,5000 to 9,5000, floored at 0.
    RateTable table = commercial;
    for (RateTableEntry& row : table.rows) {
        if (row.startDate >= kReducedFrom)
            row.rate = std::max(row.rate - reduction, Money());
    }
    return table;
}

// Callers holding this reference see the new rows after a reload, because the same object is
// assigned to.
const RateTable& StatutoryTable() { return Current().statutory; }

const RateTable& TaxArrearsTable() { return Current().taxArrears; }

const RateTable& CommercialTable() { return Current().commercial; }

void LoadRateTables()
{
    // The note is shown before the file is read.
    qel::ShowProgressNote(QStringLiteral("Odczytuję stawki odsetek..."));
    LoadRateTablesFrom(qel::InterestTableFile());
}

void LoadRateTablesFrom(const QString& file)
{
    // Starting from built-in rows means a reload drops earlier in-session changes. The session's
    // tables change only at the final assignment.
    Tables fresh;
    for (RateTable* table : {&fresh.statutory, &fresh.taxArrears, &fresh.commercial})
        MergeRows(*table, FileRows(file, table->section));
    Current() = std::move(fresh);
}

bool SaveRateTables() { return SaveRateTablesTo(qel::InterestTableFile()); }

bool SaveRateTablesTo(const QString& file)
{
    bool ok = true;
    // SaveTable comes before && so every table is written even after one fails; with the order
    // swapped, the first failure would skip the rest.
    for (const RateTable* table : {&Current().statutory, &Current().taxArrears, &Current().commercial})
        ok = SaveTable(file, *table) && ok;
    return ok;
}

Money RateAt(const RateTable& table, TDateTime day)
{
    Money rate;
    // Every row is scanned and the last started one is kept, so with unsorted rows the row order,
    // not the dates, decides. Before the first valid row the result is a zero rate.
    for (const RateTableEntry& row : table.rows) {
        if (row.startDate == 0)
            continue;
        const TDateTime start = DateFromNumber(row.startDate);
        if (start != 0 && start <= day)
            rate = row.rate;
    }
    return rate;
}

std::vector<InterestStretch> TableStretches(const RateTable& table, Money principal, TDateTime start, TDateTime end)
{
    std::vector<InterestStretch> stretches;
    // The start day bears no interest. With start 10.0 and end 20.7, the days are 11 through 20.
    // The negated test also returns nothing when either value is NaN.
    const double first = std::floor(start) + 1;
    const double last = std::floor(end);
    if (!(last >= first))
        return stretches;

    const std::vector<TDateTime> starts = StartDays(table);
    // The rate of a day: that of the last row in row order already started.
    const auto rateOn = [&](TDateTime day) {
        Money rate;
        for (std::size_t i = 0; i < starts.size(); ++i) {
            if (starts[i] != 0 && starts[i] <= day)
                rate = table.rows[i].rate;
        }
        return rate;
    };
    const auto nextStartAfter = [&](TDateTime day) {
        // Infinity when no row starts later, so the stretch runs to the last day.
        TDateTime next = std::numeric_limits<TDateTime>::infinity();
        for (const TDateTime s : starts) {
            if (s > day && s < next)
                next = s;
        }
        return next;
    };

    double day = first;
    while (day <= last) {
        const Money rate = rateOn(day);
        // A row that repeats the rate does not end the stretch.
        TDateTime change = nextStartAfter(day);
        // Change points that keep the same rate are skipped, so consecutive rows of one rate merge
        // into one stretch.
        while (change <= last && rateOn(change) == rate)
            change = nextStartAfter(change);
        // For example, day 11, a change on day 15 and last day 20 give days 11 through 14, that is
        // 4 days. The next stretch starts on day 15.
        const double to = std::min(last, change - 1);
        const auto days = static_cast<long long>(to - day) + 1;
        stretches.push_back({day, to, static_cast<int>(days), rate, StretchInterest(principal, rate, days)});
        day = to + 1;
    }
    return stretches;
}

Money StretchInterest(Money principal, Money annualRate, long long days)
{
    // In ten-thousandths of a złoty and of a percent, exactly: units × rate
    // units × days / (100 % × 10 000 × 365 days) units, then to whole grosze.
    const __int128 numerator = static_cast<__int128>(principal.units()) * annualRate.units() * days;
    const __int128 denominator = static_cast<__int128>(100) * Money::kUnitsPerZloty * 365 * Money::kUnitsPerGrosz;
    __int128 grosze = numerator / denominator;
    const __int128 rest = numerator % denominator;
    // Integer division truncates toward zero. Comparing twice the remainder's size with the
    // denominator rounds halves away from zero for negative amounts too.
    if (2 * (rest < 0 ? -rest : rest) >= denominator)
        grosze += numerator < 0 ? -1 : 1;
    return Money::FromUnits(Saturated(grosze * Money::kUnitsPerGrosz));
}

Money InterestByTable(const RateTable& table, Money principal, TDateTime start, TDateTime end)
{
    Money total;
    for (const InterestStretch& s : TableStretches(table, principal, start, end))
        total += s.interest;
    return total;
}

Money LinearInterest(Money principal, Money annualRate, TDateTime start, TDateTime end)
{
    // Whole days between the two days, with no table. The count is negative when end precedes
    // start.
    return StretchInterest(principal, annualRate, static_cast<long long>(std::floor(end) - std::floor(start)));
}

InterestStatement ComputeInterest(int kind, Money principal, Money annualRate, TDateTime start, TDateTime end,
                                  InterestOptions options)
{
    InterestStatement statement;
    statement.deadline = std::floor(start);
    // The moved start comes from DeadlineOnWorkingDay. The deadline is kept so moved() can report
    // the shift.
    statement.start = options.moveDeadline ? DeadlineOnWorkingDay(statement.deadline) : statement.deadline;
    const TDateTime last = std::floor(end);
    switch (kind) {
    case ikTaxArrears:
        statement.stretches = TableStretches(TaxArrearsTable(), principal, statement.start, last);
        break;
    case ikStatutory:
        statement.stretches = TableStretches(StatutoryTable(), principal, statement.start, last);
        break;
    case ikCommercial:
        statement.stretches = TableStretches(
            options.healthCareDebtor ? HealthCareDebtorRates(CommercialTable()) : CommercialTable(), principal,
            statement.start, last);
        break;
    default:
        // Any kind other than the three tables gives one stretch at annualRate, from the day after
        // start through the last day. There is no stretch when last is not after start.
        if (last > statement.start) {
            const auto days = static_cast<long long>(last - statement.start);
            statement.stretches.push_back({statement.start + 1, last, static_cast<int>(days), annualRate,
                                           StretchInterest(principal, annualRate, days)});
        }
        break;
    }
    // The total is the sum of each stretch's rounded interest, not the whole period rounded once.
    for (const InterestStretch& s : statement.stretches)
        statement.total += s.interest;
    return statement;
}

Money InterestForKind(int kind, bool enabled, Money principal, Money annualRate, TDateTime end, TDateTime start,
                      InterestOptions options)
{
    // This function takes end before start, unlike ComputeInterest; the call below passes them in
    // ComputeInterest's order.
    if (!enabled || end <= start)
        return {};
    const Money interest = ComputeInterest(kind, principal, annualRate, start, end, options).total;
    return interest < Money() ? Money() : interest;
}
