#pragma once

#include "rates/rate_parse.h"

#include <cstdlib>

// What the two rate-table targets check alike.

// The same rates, bit for bit, in the same order.
inline bool SameRates(const ParsedRateTable& a, const ParsedRateTable& b)
{
    if (a.rates.size() != b.rates.size())
        return false;
    for (qsizetype k = 0; k < a.rates.size(); ++k) {
        const ParsedRate& x = a.rates[k];
        const ParsedRate& y = b.rates[k];
        if (x.code != y.code || x.perUnit != y.perUnit || !(x.value == y.value || (x.value != x.value && y.value != y.value)))
            return false;
    }
    return true;
}

// Put into a currency table, the rates change entries 1-25 only, each to a
// rate from 0 to 200 000 zł, and the count returned is of the entries changed
// or set again.
inline void CheckApplyRates(const ParsedRateTable& parsed)
{
    static const char16_t* const symbols[kCurrencyCount] = {
        u"zł",  u"EUR", u"ATS", u"BEF", u"USD", u"CHF", u"GBP", u"JPY", u"HUF", u"CZK", u"DKK", u"NOK", u"SEK",
        u"CAD", u"AUD", u"XDR", u"RUB", u"EUR", u"THB", u"HKD", u"UAH", u"EUR", u"EUR", u"LTL", u"CNY", u"eur"};
    constexpr std::int64_t kUnset = -1;
    CurrencyTable table;
    for (int i = 0; i < kCurrencyCount; ++i) {
        table[i].symbol = QString::fromUtf16(symbols[i]);
        table[i].unit = i % 7 == 3 ? 100 : 1;
        table[i].rate = Money::FromUnits(kUnset);
    }
    const int set = ApplyRates(table, parsed);
    int changed = 0;
    for (int i = 0; i < kCurrencyCount; ++i) {
        const std::int64_t units = table[i].rate.units();
        if (units == kUnset)
            continue;
        if (i == kZlotyIndex || units < 0 || units > 200000LL * Money::kUnitsPerZloty)
            std::abort();
        ++changed;
    }
    if (set != changed)
        std::abort();
}
