/*
 * Checks Polish identification numbers and formats bank account numbers. Each validator keeps only
 * the digits of the text, requires a minimum length, and compares a weighted sum of the leading
 * digits with the check digit that follows them. GroupedAccountNumber accepts 26 digits with an
 * optional "PL" prefix and splits them into groups of four after the first two.
 */
#include "text/identifiers.h"

#include "text/strings.h"

#include <span>

namespace {

int DigitAt(const QString& digits, std::size_t index)
{
    // The callers check the length first, so index is always inside digits and the character is a
    // digit.
    return digits.at(static_cast<qsizetype>(index)).unicode() - u'0';
}

int WeightedSum(const QString& digits, std::span<const int> weights)
{
    int sum = 0;
    for (std::size_t i = 0; i < weights.size(); ++i)
        sum += weights[i] * DigitAt(digits, i);
    return sum;
}

// The check digit is (sum mod 11) mod 10, the official rule of REGON.
bool RegonCheck(const QString& digits, std::span<const int> weights)
{
    // The check digit sits right after the weighted digits: index 8 for the eight weights, 13 for
    // the thirteen.
    return WeightedSum(digits, weights) % 11 % 10 == DigitAt(digits, weights.size());
}

}  // namespace

bool IsValidNip(const QString& text)
{
    static constexpr int kWeights[] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    const QString digits = DigitsOnly(text);
    // Only the first ten digits are used; longer inputs are not rejected.
    if (digits.size() < 10)
        return false;
    const int control = WeightedSum(digits, kWeights) % 11;
    // A remainder of 10 can match no digit and is rejected explicitly.
    return control != 10 && control == DigitAt(digits, 9);
}

bool IsValidRegon(const QString& text)
{
    static constexpr int kWeights9[] = {8, 9, 2, 3, 4, 5, 6, 7};
    static constexpr int kWeights14[] = {2, 4, 8, 5, 0, 9, 7, 3, 6, 1, 2, 4, 8};
    const QString digits = DigitsOnly(text);
    if (digits.size() < 9 || !RegonCheck(digits, kWeights9))
        return false;
    // The nine-digit check always runs on the first nine digits; the fourteen-digit check runs
    // only at exactly 14 digits.
    return digits.size() != 14 || RegonCheck(digits, kWeights14);
}

bool IsValidPesel(const QString& text)
{
    static constexpr int kWeights[] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    const QString digits = DigitsOnly(text);
    if (digits.size() < 11)
        return false;
    // The outer modulo turns 10 into 0: a weighted sum of 40 gives check digit 0.
    return (10 - WeightedSum(digits, kWeights) % 10) % 10 == DigitAt(digits, 10);
}

QString GroupedAccountNumber(const QString& text)
{
    QString compact = text.trimmed().toUpper();
    compact.remove(u' ').remove(u'-');
    const bool country = compact.startsWith(QStringLiteral("PL"));
    const QString digits = country ? compact.mid(2) : compact;
    if (digits.size() != 26 || DigitsOnly(digits).size() != 26)
        return text;
    // "12345678901234567890123456" becomes "12 3456 7890 1234 5678 9012 3456"; with the prefix,
    // "PL" is written directly before the first two digits.
    QString grouped = (country ? QStringLiteral("PL") : QString()) + digits.left(2);
    for (qsizetype at = 2; at < digits.size(); at += 4)
        grouped += u' ' + digits.mid(at, 4);
    return grouped;
}
