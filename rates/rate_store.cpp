/*
 * Holds the program's currency table and the store of downloaded tables, a profile file with one
 * section per table. Each section is named by the table's whole-day number and holds a name plus
 * one integer rate per unit-and-symbol key. The live table, the latest and previous dates and the
 * latest name sit in a per-session StoreState. LoadRateStore resets that state and fills it, the
 * accessors read or change it, and SaveRateStore writes it back. ReadTableRates and
 * WriteTableSection move rates between a table and a section, StoredTables lists the sections, and
 * ConvertCurrency converts amounts through the złoty.
 */
#include "rates/rate_store.h"

#include "core/database.h"
#include "core/messages.h"
#include "core/progress_note.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/profile.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <cmath>

namespace {

struct BuiltInRow {
    const char16_t* name;
    int unit;
    const char16_t* symbol;
    std::int64_t units;  // the rate in 1/10 000 zł
};

// A row's position is its entry's permanent index. Many rows repeat the EUR entry and so share the
// key "1EUR".
constexpr BuiltInRow kBuiltIn[kCurrencyCount] = {
    {u"złoty polski (PLN)", 1, u"zł", 10000},
    {u"EURO", 1, u"EUR", 35977},
    {u"korona czeska", 1, u"CZK", 1188},
    {u"korona duńska", 1, u"DKK", 4839},
    {u"EURO", 1, u"EUR", 35977},
    {u"EURO", 1, u"EUR", 35977},
    {u"EURO", 1, u"EUR", 35977},
    {u"EURO", 1, u"EUR", 35977},
    {u"EURO", 1, u"EUR", 35977},
    {u"EURO", 1, u"EUR", 35977},
    {u"jen japoński", 100, u"JPY", 30989},
    {u"dolar kanadyjski", 1, u"CAD", 25660},
    {u"EURO", 1, u"EUR", 35977},
    {u"korona norweska", 1, u"NOK", 4714},
    {u"EURO", 1, u"EUR", 35977},
    {u"EURO", 1, u"EUR", 35977},
    {u"dolar amerykański", 1, u"USD", 40543},
    {u"frank szwajcarski", 1, u"CHF", 24464},
    {u"korona szwedzka", 1, u"SEK", 3933},
    {u"forint węgierski", 100, u"HUF", 14839},
    {u"funt brytyjski", 1, u"GBP", 58547},
    {u"EURO", 1, u"EUR", 35977},
    {u"euro europejskie", 1, u"EUR", 35977},
    {u"SDR rozliczeniowy", 1, u"XDR", 51203},
    {u"dolar australijski", 1, u"AUD", 21723},
    {u"EURO", 1, u"EUR", 35977},
};

// Section and key names inside the store file. The "Aktualizacja" section holds the latest and
// previous day numbers, and each table section holds its name under "Nazwa".
const QString kUpdateSection = QStringLiteral("Aktualizacja");
const QString kLatestKey = QStringLiteral("Ostatnia");
const QString kPreviousKey = QStringLiteral("Przedostatnia");
const QString kNameKey = QStringLiteral("Nazwa");

// Defaults mean the built-in rates, no tables (dates 0) and "-" as the name.
struct StoreState {
    CurrencyTable live = BuiltInCurrencies();
    TDateTime latest = 0;
    TDateTime previous = 0;
    QString latestName = QStringLiteral("-");
};

// The session's part: the tables read at start-up and fetched since.
StoreState& State()
{
    return qel::CurrentSession().part<StoreState>();
}

int WholeDay(TDateTime date)
{
    // The whole part of the date is its day. floor rounds negative dates downward, e.g. -0.5 gives
    // -1.
    return static_cast<int>(std::floor(date));
}

// A table's section read at once: the store keeps thousands of them.
class SectionValues {
public:
    // Reads all pairs of one section in a single pass. Keys are upper-cased so that lookups ignore
    // case.
    SectionValues(const QString& file, int day)
    {
        for (const auto& [key, value] : qel::ProfileSectionValues(file, QString::number(day)))
            values_.insert(key.toUpper(), value);
    }
    // A missing key gives the fallback. A present value is parsed as an integer, with the
    // fallback's units as its default.
    Money rate(const QString& key, Money fallback) const
    {
        const auto it = values_.constFind(key.toUpper());
        return it == values_.constEnd() ? fallback
                                        : Money::FromUnits(qel::ProfileIntOf(*it, static_cast<int>(fallback.units())));
    }

private:
    QHash<QString, QString> values_;
};

// A text as the store keeps it: a double quote would be lost, "~" stands for it.
QString StoredText(QString text)
{
    // StoredTables reverses this, reading every "~" back as a double quote.
    return text.replace(u'"', u'~');
}

}  // namespace

const CurrencyTable& BuiltInCurrencies()
{
    // Built once, on first use, from kBuiltIn. Every previous rate starts at 0.
    static const CurrencyTable table = [] {
        CurrencyTable t;
        for (int i = 0; i < kCurrencyCount; ++i) {
            const BuiltInRow& row = kBuiltIn[i];
            t[i] = {QString::fromUtf16(row.name), row.unit, QString::fromUtf16(row.symbol), Money::FromUnits(row.units),
                    Money()};
        }
        return t;
    }();
    return table;
}

CurrencyTable& LiveCurrencies()
{
    return State().live;
}

TDateTime LatestTableDate()
{
    return State().latest;
}

TDateTime PreviousTableDate()
{
    return State().previous;
}

QString LatestTableName()
{
    return State().latestName;
}

void SetStoreState(TDateTime latest, TDateTime previous, const QString& latestName)
{
    // Only changes memory; SaveRateStore is what writes these values.
    State().latest = latest;
    State().previous = previous;
    State().latestName = latestName;
}

QString RateStorePath()
{
    return qel::ResolveDatabaseLocation(qel::dbOldRates, QString(), false);
}

QString RateKey(const TStaraWaluta& entry)
{
    // Unit then symbol, e.g. unit 100 and "JPY" give "100JPY".
    return QString::number(entry.unit) + entry.symbol;
}

QString TableSection(TDateTime date)
{
    // E.g. 45000.75 gives "45000".
    return QString::number(WholeDay(date));
}

void ReadTableRates(CurrencyTable& table, TDateTime previousDate, TDateTime tableDate)
{
    const QString file = RateStorePath();
    const SectionValues current(file, WholeDay(tableDate));
    const SectionValues previous(file, WholeDay(previousDate));
    // Entry 0, the złoty, is never read and keeps its built-in rate.
    for (int i = 1; i < kCurrencyCount; ++i) {
        TStaraWaluta& entry = table[i];
        const QString key = RateKey(entry);
        // A key missing from the section keeps whatever rate the entry already had.
        entry.rate = current.rate(key, entry.rate);
        // Day 0 means there is no previous table, so the previous rate is cleared rather than read
        // from section "0".
        entry.previous = WholeDay(previousDate) != 0 ? previous.rate(key, Money()) : Money();
    }
}

void LoadRateStore()
{
    qel::ShowProgressNote(QStringLiteral("Odczytuję kursy walut..."));
    StoreState& s = State();
    // Resetting first means any early return below leaves the built-in table.
    s = StoreState();
    const QString file = qel::ResolveDatabaseLocation(qel::dbOldRates, QString(), true);
    const QFileInfo info(file);
    // Only an existing path that is not a readable file is reported. A path that does not exist
    // goes on to be read.
    if (info.exists() && (!info.isFile() || !info.isReadable())) {
        ShowMessage(QStringLiteral("Nie udało się odczytać kursów walut!"),
                    QStringLiteral("Nie można czytać pliku ") + file);
        return;
    }
    s.latest = qel::ReadProfileInt(file, kUpdateSection, kLatestKey, 0);
    s.previous = qel::ReadProfileInt(file, kUpdateSection, kPreviousKey, 0);
    // Equal dates would compare a table with itself, so the previous date is dropped.
    if (s.latest == s.previous)
        s.previous = 0;
    s.latestName = qel::IniReadString(file, TableSection(s.latest), kNameKey, QStringLiteral("-"));
    // Current rates come from the latest date's section, previous rates from the previous date's
    // section.
    ReadTableRates(s.live, s.previous, s.latest);
}

bool SaveRateStore()
{
    const StoreState& s = State();
    const QString file = RateStorePath();
    const QString section = TableSection(s.latest);
    // The update section goes first. Because of &&, the table section is written only if that
    // write succeeded.
    const bool ok = qel::WriteProfileSection(file, kUpdateSection,
                                             {{kPreviousKey, TableSection(s.previous)}, {kLatestKey, section}}) &&
                    WriteTableSection(file, WholeDay(s.latest), s.latestName, s.live);
    if (!ok)
        ShowMessage(QStringLiteral("Nie udało się zapisać kursów walut!"),
                    QStringLiteral("Nie można zapisać pliku ") + file);
    return ok;
}

bool WriteTableSection(const QString& file, int day, const QString& name, const CurrencyTable& table)
{
    // The name comes first, and the whole section is replaced by these pairs.
    QList<std::pair<QString, QString>> entries{{kNameKey, StoredText(name)}};
    for (int i = 1; i < kCurrencyCount; ++i) {
        const QString key = RateKey(table[i]);
        const QString rate = QString::number(table[i].rate.units());
        // The euro rows share one key: the last of them stands, as when each
        // entry was written in turn (the rates grid edits entry 25).
        const auto same = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.first == key; });
        // A repeated key keeps the place where it first appeared; only its value changes.
        if (same != entries.end())
            same->second = rate;
        else
            entries.append({key, rate});
    }
    return qel::WriteProfileSection(file, QString::number(day), entries);
}

QList<StoredTable> StoredTables()
{
    // The live table comes first, marked by day 0.
    QList<StoredTable> tables{{QStringLiteral("- bieżąca: ") + LatestTableName(), 0}};
    for (const auto& [section, value] : qel::ProfileValueInEverySection(RateStorePath(), kNameKey)) {
        bool number = false;
        const int day = section.toInt(&number);
        // The name is cut to the profile value limit, and "~" is read back as a double quote.
        const QString name = QString(value.left(qel::kIniValueLimit)).replace(u'~', u'"');
        // Sections whose name is not a number, day 0, and sections with an empty name are skipped.
        if (number && day != 0 && !name.isEmpty())
            tables.append({name, day});
    }
    return tables;
}

Money ConvertCurrency(int source, int target, Money amount, const CurrencyTable& table)
{
    // An index of -1 on either side returns the amount unchanged, before any range check.
    if (source == -1 || target == -1)
        return amount;
    for (int index : {source, target}) {
        if (index < 0 || index >= kCurrencyCount)
            RaiseError(QStringLiteral("Nie ma waluty o numerze %1.").arg(index));
    }
    // Into złoty: amount × rate ÷ unit. For example, 100 JPY at 3.0989 per 100 gives 3.0989 zł. A
    // unit of 0 is treated as 1.
    if (source != kZlotyIndex) {
        const TStaraWaluta& from = table[source];
        const long double perUnit = from.unit != 0 ? from.rate.toReal() / from.unit : from.rate.toReal();
        amount = Money::FromReal(amount.toReal() * perUnit);
    }
    if (target != kZlotyIndex) {
        const TStaraWaluta& to = table[target];
        // The zero check comes before the division below.
        if (to.rate.isZero())
            RaiseError(QStringLiteral("Nie mogę przeliczyć kwoty na walutę ") + to.symbol +
                       QStringLiteral(".\r\nJej kurs wynosi 0. Wpisz kurs w tabeli kursów walut."));
        const long double perUnit = to.unit != 0 ? to.rate.toReal() / to.unit : to.rate.toReal();
        // Out of złoty: e.g. 405.43 zł ÷ 4.0543 per USD gives 100 USD.
        amount = Money::FromReal(amount.toReal() / perUnit);
    }
    return amount;
}

Money ConvertCurrency(int source, int target, Money amount)
{
    // Converts with the live table.
    return ConvertCurrency(source, target, amount, LiveCurrencies());
}
