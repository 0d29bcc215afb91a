#pragma once

#include "rates/rate_parse.h"

#include <QDate>
#include <QString>

#include <optional>

// The official table of average rates (NBP table A): where it is fetched
// from and how it becomes the current table of the store (reading the
// answer is rates/rate_parse.h).

// "AdresTabeli" of section "NBP" in c:\qel.ini, the full address of table A;
// the bank's public address when not set.
QString RateTableAddress();
QString DefaultRateTableAddress();

// The launcher's "Pobierz kursy walut z NBP": asks when today's table is
// already there, fetches the table into "kursy.asp" of the default folder,
// reads it and stores it as the current table. True when a new table was
// stored; false when the user declined or stopped the transfer. A failed fetch
// or an answer without rates raises one error and leaves the store as it was.
// A currency the new table lacks has no rate (0) until a table brings one.
bool DownloadRates();

// ---- The table for a given day ----

// The address of table A over the days from..to, made from the table's
// address («…/tables/A/2020-12-01/2020-12-07/?format=json»); empty when the
// address is not the bank's API.
QString RateTableRangeAddress(const QString& tableAddress, QDate from, QDate to);

// Invoices and tax settlements in a foreign currency take the table of the
// last working day before their date: the last table published on or before
// the day before `date`, looked up over the two weeks before it.
QDate DayTableSearchEnd(QDate date);
QDate DayTableSearchStart(QDate date);

struct DayTable {
    QString name;
    int day = 0;          // the table's own date as a day number
    CurrencyTable table;  // the live table with the day's rates, no previous rates
    bool stored = false;  // false: the store holds another table under that day
};

// Keeps the table in the store under its own date, unless that section holds
// a different table (the latest or the previous one, say): then it is shown
// without being stored.
DayTable StoreDayTable(const ParsedRateTable& parsed);

// Fetches the table for `date` (through the transfer dialog) and stores it;
// nullopt when the user stopped the transfer; raises an error when it could
// not be fetched or read.
std::optional<DayTable> DownloadDayTable(QDate date);
