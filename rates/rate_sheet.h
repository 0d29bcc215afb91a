#pragma once

#include "rates/rate_store.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the rates window shows, as plain data: the rows of the rate grid, the
// currency lists of the calculator and its information text.

// The grid's columns, in order.
enum RateColumn : int { rcUnit, rcSymbol, rcRate, rcInverse, rcChange, rcPercent, rcName, rcCount };
const QStringList& RateColumnTitles();  // "jednostka", "symbol", "kurs", ...

struct RateRow {
    int index = 0;       // the table entry the row shows
    QStringList cells;   // rcCount texts
};

// One row a symbol (the entry with the highest index wins), sorted by symbol.
// Change and percentage only when showChanges and the entry has a previous
// rate other than its rate.
QList<RateRow> RateSheetRows(const CurrencyTable& table, bool showChanges);

QString RateText(Money rate);          // «4,0543»
QString InverseRateText(Money rate);   // 1 ÷ rate, 4 significant digits; «-» for 0
QString RateChangeText(Money rate, Money previous);   // «0,1», «-0,1»
QString RateChangePercent(Money rate, Money previous);  // «+2,50%», «-2,50%»

// A typed rate: «4,1234» or «4.1234»; nullopt for text that is no number.
std::optional<Money> ParseRateText(const QString& text);

// An item of the calculator's currency lists: «USD: dolar amerykański».
struct CurrencyChoice {
    QString text;
    int index = 0;
};
// «PLN: złoty polski» (entry 0) first, then one item a symbol, from entry 25 down.
QList<CurrencyChoice> CurrencyChoices(const CurrencyTable& table);
QString ChoiceSymbol(const QString& choiceText);  // the part before the first ":"

// The calculator: the amount converted with the live table both ways, and the
// mark-up of the information panel.
struct CalculatorInput {
    Money amount;
    QString amountText;   // as the input shows it
    CurrencyChoice source;
    CurrencyChoice target;
    TDateTime latest = 0;
    TDateTime previous = 0;
};
struct CalculatorResult {
    Money result;
    QString resultText;   // «4,0543»; empty when the conversion failed
    QString info;         // mark-up
};
CalculatorResult Calculate(const CalculatorInput& in, const CurrencyTable& table);

// 4 decimals with thousands grouped, as the calculator's edits show amounts.
QString CalculatorAmountText(Money amount);
