#pragma once

#include "platform/datetime.h"
#include "text/money.h"

#include <QList>
#include <QString>

#include <array>

// The currency table of the program with its current and previous official
// rates against the złoty, and the store of downloaded tables
// ("Kursy_walut.dat", a profile file: one section a table, named by the day
// number of its date).

// One currency. The index of an entry in the table is a permanent identifier
// that other records keep (0 the złoty, 22 the euro of price conversions).
struct TStaraWaluta {
    QString name;
    int unit = 1;      // how many units the rate is quoted for (1 or 100)
    QString symbol;    // ISO code; "zł" for entry 0
    Money rate;        // złoty per `unit` units, current table
    Money previous;    // the same in the previous table; 0 = none
};

inline constexpr int kCurrencyCount = 26;
inline constexpr int kZlotyIndex = 0;
inline constexpr int kEuroIndex = 22;

using CurrencyTable = std::array<TStaraWaluta, kCurrencyCount>;

const CurrencyTable& BuiltInCurrencies();

// The live table and the store's state, one for the whole run.
CurrencyTable& LiveCurrencies();
TDateTime LatestTableDate();
TDateTime PreviousTableDate();
QString LatestTableName();
void SetStoreState(TDateTime latest, TDateTime previous, const QString& latestName);

// The store file, found as every database file is.
QString RateStorePath();

// The key of an entry in a table's section: «1USD», «100JPY».
QString RateKey(const TStaraWaluta& entry);
// The section of a table: its whole-day number in decimal.
QString TableSection(TDateTime date);

// Fills the state from the store; entries the store lacks keep their built-in
// rates. An unreadable store says so and leaves the built-in table.
void LoadRateStore();
// Writes the dates, the latest table's name and the rates of entries 1-25 to
// the latest table's section. False (after saying so) when the file could not
// be written.
bool SaveRateStore();

// Rates of entries 1-25 from the section of tableDate (an entry missing there
// keeps its rate), previous rates from the section of previousDate (0 when
// that date is 0 or the key is missing).
void ReadTableRates(CurrencyTable& table, TDateTime previousDate, TDateTime tableDate);

// Replaces a table's section with its name and the rates of entries 1-25 (the
// last rate of a key where entries share it), in one rewrite of the file.
bool WriteTableSection(const QString& file, int day, const QString& name, const CurrencyTable& table);

// A table kept in the store, as the rates window lists it.
struct StoredTable {
    QString name;
    int day = 0;  // 0: the live table
};
// "- bieżąca: " + the latest name first, then every section with a non-zero
// day number and a name, in file order.
QList<StoredTable> StoredTables();

// The amount in the source currency converted to the target one through the
// złoty, rounded to 1/10 000 after each step; an index of -1 leaves the amount
// as it is. A target whose rate is 0 (or an index outside the table) raises a
// user-level error instead of dividing by zero.
Money ConvertCurrency(int source, int target, Money amount, const CurrencyTable& table);
Money ConvertCurrency(int source, int target, Money amount);
