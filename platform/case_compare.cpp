/*
 * Compares texts ignoring case by upper-casing each QChar on its own, which keeps the length, so
 * texts of different lengths never match.
 */
#include "platform/case_compare.h"

QString UpperEachChar(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        c = c.toUpper();
    return out;
}

bool SameTextNoCase(const QString& a, const QString& b)
{
    return a == b || (a.size() == b.size() && UpperEachChar(a) == UpperEachChar(b));
}
