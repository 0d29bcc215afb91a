/*
 * Checks the account-number rules: IBAN validation, the wider check the editor uses, and the check
 * digit of a sorting number. It also covers splitting a number into check digits, sorting number
 * and account part, the prompt shown when printing meets an unusable number, and computing Polish
 * IBAN check digits. Most checks are parameterised tables in which each row is one input and its
 * expected answer.
 */
#include "core/interaction.h"
#include "core/messages.h"
#include "reference/account_numbers.h"

#include <gtest/gtest.h>

namespace {

// The literals hold UTF-8 text, so they are converted explicitly rather than through the Latin-1
// default.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// A valid 26-digit number without its country letters. It is the base for the single-digit test
// and the check-digit test.
const char* const kIban = "61109010140000071219812874";

struct IbanCase {
    const char* text;
    bool valid;
};

class IbanRule : public ::testing::TestWithParam<IbanCase> {};

TEST_P(IbanRule, JudgesTheNumber)
{
    EXPECT_EQ(IsValidIban(U(GetParam().text)), GetParam().valid) << GetParam().text;
}

// A bare 26-digit number is judged as a Polish one, with the same result as with "PL" in front.
// The same digits after "DE" fail, while a valid 22-character German number passes. Changing the
// last digit, an empty text, "PL" alone and letters all fail.
INSTANTIATE_TEST_SUITE_P(
    Numbers, IbanRule,
    ::testing::Values(IbanCase{"61109010140000071219812874", true}, IbanCase{"PL61109010140000071219812874", true},
                      IbanCase{"PL61 1090 1014 0000 0712 1981 2874", true},
                      IbanCase{"61 1090 1014 0000 0712 1981 2874", true},
                      // Small letters, blanks and dashes anywhere.
                      IbanCase{"pl61 1090 1014 0000 0712 1981 2874", true},
                      IbanCase{"PL 61-1090-1014-0000-0712-1981-2874", true},
                      IbanCase{"DE61109010140000071219812874", false},
                      IbanCase{"DE89370400440532013000", true}, IbanCase{"DE89370400440532013001", false},
                      IbanCase{"61109010140000071219812875", false}, IbanCase{"", false}, IbanCase{"PL", false},
                      IbanCase{"abc", false}));

// The editor marks an account number a transfer could not go to.
TEST(AccountNumberCheck, IbanOrOldStyleWithAValidSortingNumber)
{
    // The second and third rows show that a bare 26-digit number is judged only as an IBAN. The
    // old style with dashes passes when the check digit of its sorting number is right.
    const struct { const char* text; bool valid; } cases[] = {
        {"PL61 1090 1014 0000 0712 1981 2874", true},
        {"61109010140000071219812875", false},     // a wrong check digit
        {"62109010140000071219812874", false},     // also with a valid sorting number after it
        {"10201026-0000110201234567-1", true},     // old style
        {"10201027-0000110201234567-1", false},    // its sorting number's check digit is wrong
        {"DE89370400440532013000", true},
        {"DE89370400440532013001", false},
        {"xx10201026", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsValidAccountNumber(U(c.text)), c.valid) << c.text;
}

TEST(IbanRuleDigits, AnyOneDigitChangedFails)
{
    const QString number = U(kIban);
    // The mod-97 IBAN check catches every single-digit substitution. The loop tries each of the 26
    // positions with each of the other nine digits, 234 numbers, each with and without "PL".
    for (int position = 0; position < number.size(); ++position)
        for (char digit = '0'; digit <= '9'; ++digit) {
            if (number[position] == QLatin1Char(digit))
                continue;
            QString changed = number;
            changed[position] = QLatin1Char(digit);
            EXPECT_FALSE(IsValidIban(changed)) << qPrintable(changed);
            EXPECT_FALSE(IsValidIban(QStringLiteral("PL") + changed)) << qPrintable(changed);
        }
}

struct SortingCase {
    const char* text;
    bool valid;
};

class SortingNumber : public ::testing::TestWithParam<SortingCase> {};

TEST_P(SortingNumber, ChecksItsLastDigit)
{
    EXPECT_EQ(IsValidSortingNumber(U(GetParam().text)), GetParam().valid) << GetParam().text;
}

// Dashes are ignored, and digits after the first eight do not matter. Seven digits, an empty text
// and letters all fail.
INSTANTIATE_TEST_SUITE_P(Numbers, SortingNumber,
                         ::testing::Values(SortingCase{"10901014", true}, SortingCase{"10201026", true},
                                           SortingCase{"1090-1014", true}, SortingCase{"109010149999", true},
                                           SortingCase{"10901015", false}, SortingCase{"1090101", false},
                                           SortingCase{"", false}, SortingCase{"abcdefgh", false}));

// continuous selects the account part as one run of digits instead of groups of four. check,
// sorting and account are the three expected parts.
struct SplitCase {
    const char* text;
    bool continuous;
    const char* check;
    const char* sorting;
    const char* account;
};

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, GivesTheParts)
{
    const SplitCase& c = GetParam();
    AccountSplitOptions options;
    options.continuous = c.continuous;
    // The returned struct holds the check digits, the sorting number and the account part.
    const TBankSkladnikiNumeruKonta parts = SplitAccountNumber(U(c.text), options);
    EXPECT_EQ(parts.cyfryKontrolne, U(c.check)) << c.text;
    EXPECT_EQ(parts.numerRozliczeniowy, U(c.sorting)) << c.text;
    EXPECT_EQ(parts.numerRachunku, U(c.account)) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, Split,
    ::testing::Values(
        // IBAN: digits 3-10 a sorting number, digits 1-8 not; four groups of four.
        SplitCase{"61109010140000071219812874", false, "61", "10901014", "0000 0712 1981 2874"},
        SplitCase{"PL61 1090 1014 0000 0712 1981 2874", false, "61", "10901014", "0000 0712 1981 2874"},
        SplitCase{"61109010140000071219812874", true, "61", "10901014", "0000071219812874"},
        // Both digits 1-8 and 3-10 are sorting numbers: the IBAN reading wins
        // unless the number is written with dashes.
        SplitCase{"75105015170000071219812874", false, "75", "10501517", "0000 0712 1981 2874"},
        SplitCase{"75105015-1700000712-19812874", false, "", "75105015", "1700000712-19812874"},
        // Digits 3-10 a sorting number but no valid IBAN: unusable.
        SplitCase{"62109010140000071219812874", false, "?", "", "   "},
        // Old style: sorting number, dash, account, dash, final digit - kept as typed.
        SplitCase{"10201026-0000110201234567-1", false, "", "10201026", "0000110201234567-1"},
        SplitCase{"10201026-123456", false, "", "10201026", "123456"},
        SplitCase{"10201026 1234 5678", false, "", "10201026", "12345678"},
        SplitCase{"12345678", false, "", "", ""}, SplitCase{"", false, "", "", ""},
        SplitCase{"brak", false, "", "", ""}));

TEST(SplitWhilePrinting, UnusableNumberAsksAndStopsOnYes)
{
    AccountSplitOptions printing;
    printing.askWhenUnusable = true;
    qel::ScriptedPrompts script;
    script.answer(qel::mrOk);
    // mrOk is the answer that stops the split: it throws EQelError with "%Przerwano.". FAIL()
    // catches the case where nothing is thrown.
    try {
        SplitAccountNumber(QStringLiteral("12345678-999"), printing);
        FAIL() << "no error";
    } catch (const EQelError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("%Przerwano."));
    }
    // One prompt, whose detail starts with the number as typed.
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, U("Podany numer konta nie jest prawidłowy, nie może zostać użyty. Przerwać?"));
    EXPECT_EQ(script.asked()[0].detail,
              U("12345678-999\r\nMożesz kontynuować na własną odpowiedzialność, ale takie zlecenie płatnicze i "
                "tak zostanie odrzucone."));
}

TEST(SplitWhilePrinting, NoTakesTheTextAroundTheFirstDash)
{
    AccountSplitOptions printing;
    printing.askWhenUnusable = true;
    qel::ScriptedPrompts script;
    // With mrCancel the split goes on. The text before the first dash becomes the sorting number
    // and the rest the account part, without check digits.
    script.answer(qel::mrCancel);
    const TBankSkladnikiNumeruKonta parts = SplitAccountNumber(QStringLiteral("12345678-999-1"), printing);
    EXPECT_EQ(parts.numerRozliczeniowy, QStringLiteral("12345678"));
    EXPECT_EQ(parts.numerRachunku, QStringLiteral("999-1"));
    EXPECT_TRUE(parts.cyfryKontrolne.isEmpty());
}

TEST(SplitWhilePrinting, UsableOrEmptyNumbersAskNothing)
{
    AccountSplitOptions printing;
    printing.askWhenUnusable = true;
    qel::ScriptedPrompts script;
    // A valid number and an empty one ask nothing. The third call uses the default options, under
    // which the unusable "12345678" asks nothing either.
    SplitAccountNumber(U(kIban), printing);
    SplitAccountNumber(QString(), printing);
    SplitAccountNumber(QStringLiteral("12345678"));
    EXPECT_TRUE(script.asked().isEmpty());
}

TEST(PolishCheckDigits, MakeAValidNumber)
{
    // With the check digits in front, sorting number and account form the valid kIban.
    EXPECT_EQ(PolishIbanCheckDigits(QStringLiteral("10901014"), QStringLiteral("0000071219812874")),
              QStringLiteral("61"));
    // Small results keep their leading zero.
    for (const char* account : {"0000000000000001", "1234567890123456", "0000000000000000"}) {
        // A result below ten keeps its leading zero, so it always has two characters. The digits
        // are checked by building the bare IBAN they complete.
        const QString check = PolishIbanCheckDigits(QStringLiteral("10201026"), U(account));
        ASSERT_EQ(check.size(), 2);
        EXPECT_TRUE(IsValidIban(check + QStringLiteral("10201026") + U(account))) << account;
    }
}

}  // namespace
