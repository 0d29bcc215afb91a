/*
 * Table tests for the NIP, REGON and PESEL check-digit validators and for the grouping of account
 * numbers for display. Each row carries its expected answer and a label, so a failure prints which
 * validator and which text failed.
 */
#include "text/identifiers.h"


#include <gtest/gtest.h>

namespace {

TEST(IdentifierChecks, Cases)
{
    using Check = bool (*)(const QString&);
    // Dashes, spaces and a leading "PL" are skipped, so only the digits count, and too few digits
    // fail. REGON needs at least nine digits, and fourteen must pass both their own check and that
    // of the first nine. PESEL needs eleven digits with a matching last one.
    const struct { Check check; const char* name; const char* text; bool valid; } cases[] = {
        {IsValidNip, "NIP", "123-456-32-18", true},
        {IsValidNip, "NIP", "526-000-12-46", true},
        {IsValidNip, "NIP", "PL 526-000-12-46", true},
        {IsValidNip, "NIP", "526 000 12 46", true},
        {IsValidNip, "NIP", "52600012460", true},       // an eleventh digit is ignored
        {IsValidNip, "NIP", "526-000-12-47", false},
        {IsValidNip, "NIP", "526-000-12-4", false},
        {IsValidNip, "NIP", "", false},
        {IsValidNip, "NIP", "PL", false},
        {IsValidNip, "NIP", "100-000-01-60", false},     // sum leaves 10 mod 11: never issued
        {IsValidNip, "NIP", "100-000-01-61", false},
        {IsValidRegon, "REGON", "123 456 785", true},
        {IsValidRegon, "REGON", "123 456 786", false},
        {IsValidRegon, "REGON", "12345678", false},
        {IsValidRegon, "REGON", "", false},
        {IsValidRegon, "REGON", "1234567856", true},      // ten digits: the nine-digit rule
        {IsValidRegon, "REGON", "12345678512347", true},  // 14 digits, both checks hold
        {IsValidRegon, "REGON", "123-456-78-5-1234-7", true},
        {IsValidRegon, "REGON", "12345678512348", false}, // the 14-digit check fails
        {IsValidRegon, "REGON", "12345678612347", false}, // the check of the first nine fails
        {IsValidPesel, "PESEL", "800 101 123 40", true},
        {IsValidPesel, "PESEL", "80010112341", false},
        {IsValidPesel, "PESEL", "44051401359", true},
        {IsValidPesel, "PESEL", "44051401358", false},
        {IsValidPesel, "PESEL", "8001011234", false},
        {IsValidPesel, "PESEL", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.check(QString::fromUtf8(c.text)), c.valid) << c.name << " " << c.text;
}

TEST(GroupedAccountNumber, Cases)
{
    // Twenty-six digits, with or without a country prefix and separators, are regrouped in fours
    // after the first two, with the prefix upper-cased. Any other length, or a foreign number,
    // comes back unchanged, and empty stays empty.
    const struct { const char* text; const char* shown; } cases[] = {
        {"61109010140000071219812874", "61 1090 1014 0000 0712 1981 2874"},
        {"pl 61-1090-1014-0000-0712-1981-2874", "PL61 1090 1014 0000 0712 1981 2874"},
        {"61 1090 1014 0000 0712 1981 2874", "61 1090 1014 0000 0712 1981 2874"},
        {"10201026-0000110201234567-1", "10201026-0000110201234567-1"},  // old style: as written
        {"6110901014000007121981287", "6110901014000007121981287"},     // 25 digits
        {"DE89370400440532013000", "DE89370400440532013000"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GroupedAccountNumber(QString::fromUtf8(c.text)), QString::fromUtf8(c.shown)) << c.text;
}

}  // namespace
