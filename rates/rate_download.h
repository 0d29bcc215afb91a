#pragma once

#include "rates/rate_store.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

// The official table of average rates (NBP table A): where it is fetched
// from, how the answer is read (the bank's JSON, or a web page of table rows)
// and how it becomes the current table of the store.

// "AdresTabeli" of section "NBP" in c:\qel.ini, the full address of table A;
// the bank's public address when not set.
QString RateTableAddress();
QString DefaultRateTableAddress();

struct ParsedRate {
    QString code;        // as the source writes it: «USD», or «1usd» from a page
    long double value = 0;
    bool perUnit = false;  // true: per one unit (JSON), multiplied by the entry's unit
};

struct ParsedRateTable {
    QString name;        // empty when the source named no table
    QDate effective;     // the table's own date, when the source gives it
    QList<ParsedRate> rates;
};

// The bank's JSON: an array of tables (the last one, by date, is taken).
// «Tabela nr 238/A/NBP/2020 z dnia 2020-12-07». nullopt when it is not such JSON.
std::optional<ParsedRateTable> ParseRateJson(const QByteArray& json);
// All tables of such JSON, in date order.
QList<ParsedRateTable> ParseRateJsonTables(const QByteArray& json);

// A web page of table rows: each row becomes a line of "*"-separated fields,
// field 4 the unit and code, field 5 the rate; a line with "tabela nr" names
// the table. plainText, when given, receives the lines (for "kursy.txt").
ParsedRateTable ParseRatePage(const QString& page, QString* plainText = nullptr);

// The answer of the table's address, JSON or a page, whichever it is.
ParsedRateTable ParseRateAnswer(const QByteArray& body, QString* plainText = nullptr);

// Puts the rates into every entry 1-25 whose symbol the code ends with (case
// ignored); previous rates stay. Returns how many entries got a rate.
int ApplyRates(CurrencyTable& table, const ParsedRateTable& parsed);

// The launcher's "Pobierz kursy walut z NBP": asks when today's table is
// already there, fetches the table into "kursy.asp" of the default folder,
// reads it and stores it as the current table. True when a new table was
// stored; a failed fetch or an answer without rates raises an error and leaves
// the store as it was.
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

// The last table on or before `last` of those given; nullopt when none.
std::optional<ParsedRateTable> TableOnOrBefore(const QList<ParsedRateTable>& tables, QDate last);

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
// raises an error when it could not be fetched or read.
DayTable DownloadDayTable(QDate date);
