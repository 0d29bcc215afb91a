/*
 * Looks up the town name for a postal code in a towns list. An exact-code pass gathers every
 * matching town. Only when that gives nothing does a backward pass take the last record whose
 * code, compared ordinally, does not exceed the one asked for.
 */
#include "reference/towns.h"

#include "core/database.h"
#include "reference/reference_records.h"
#include "text/strings.h"

QString TownOfPostalCode(const QString& code)
{
    return TownOfPostalCode(qel::FindOpenDatabase(qel::dbTowns), code);
}

QString TownOfPostalCode(tQelList* towns, const QString& code)
{
    if (!towns || code.size() != 6)
        return {};
    QString result;
    const int n = towns->Count();
    for (int k = 0; k < n; ++k) {
        const auto* town = dynamic_cast<const TMiasto*>(towns->ItemAt(k));
        if (!town || town->kod != code)
            continue;
        if (result.isEmpty())
            result = town->miasto;
        else if (!town->miasto.isEmpty() && !ContainsNoCase(town->miasto, result) &&
                 !ContainsNoCase(result, town->miasto))
            result += QStringLiteral(", ") + town->miasto;
    }
    if (!result.isEmpty())
        return result;
    // In a database sorted by code this is the nearest code below.
    for (int k = n - 1; k >= 0; --k) {
        const auto* town = dynamic_cast<const TMiasto*>(towns->ItemAt(k));
        if (town && town->kod.compare(code) <= 0)
            return town->miasto;
    }
    return {};
}
