#pragma once

#include "rates/rate_store.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The official table of average rates (NBP table A) read from the bank's
// answer, the JSON of its API or a web page of table rows, and put into a
// currency table. Reading only: no file, setting or window is touched.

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

// The last table on or before `last` of those given; nullopt when none.
std::optional<ParsedRateTable> TableOnOrBefore(const QList<ParsedRateTable>& tables, QDate last);
