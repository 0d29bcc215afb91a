#pragma once

#include "text/money.h"

#include <QList>

// The personal income tax of the years after 2002 the calculator knows, one
// set a year. Percentages are money values holding per cent.
struct TaxYear {
    int year = 0;
    // The scale: the lower rate up to the threshold, the higher above it; the
    // tax-free amount taken off at the lower rate.
    Money lowerRate, higherRate, threshold, taxFree;
    // Employees' annual costs of earning: one employer in the same town, in
    // another town, several employers, several and another town.
    Money employeeCosts[4];
    // The pension and disability base of a year is capped here.
    Money contributionCap;
    // A sole trader's monthly social contributions are on this base.
    Money minimumBase;
    // The monthly least health contribution of a sole trader: in January (the
    // previous contribution year's) and from February.
    Money healthMinimumJanuary, healthMinimum;
    // The flat-tax payer's health taken off the income at most this much a year.
    Money flatHealthDeductionCap;
    // The flat-rate (ryczałt) payer's monthly health by the year's revenue:
    // up to 60 000 zł, up to 300 000 zł, above.
    Money ryczaltHealth[3];
};

// The years of the table, oldest first; the year's set, or null.
QList<int> TaxTableYears();
const TaxYear* FindTaxYear(int year);
