/*
 * Checks and splits Polish account numbers: the 8-digit sorting number by its weighted check
 * digit, and full numbers by the IBAN remainder modulo 97. Mod97 reads one digit at a time, so
 * numbers of any length fit in an int. IsValidAccountNumber and SplitAccountNumber combine both
 * checks to tell a 26-digit IBAN-style number from an old-style one led by a sorting number.
 */
#include "reference/account_numbers.h"

#include "core/messages.h"
#include "text/strings.h"

#include <algorithm>

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The remainder modulo 97 of a decimal digit string of any length.
int Mod97(const QString& digits)
{
    // The remainder stays below 97, so remainder * 10 + 9 is at most 969. For "1234" the steps are
    // 1, 12, 123 % 97 = 26, and 264 % 97 = 70.
    int remainder = 0;
    for (const QChar c : digits)
        remainder = (remainder * 10 + (c.unicode() - u'0')) % 97;
    return remainder;
}

// Letters A-Z as 10-35, digits kept, everything else dropped.
QString IbanDigits(const QString& text)
{
    // Letters turn into two digits each, for example "PL00" becomes "252100".
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (c >= u'A' && c <= u'Z')
            out += QString::number(c.unicode() - u'A' + 10);
        else if (IsAsciiDigit(c))
            out += c;
    }
    return out;
}

// The country code and check digits moved behind the number.
int IbanRemainder(const QString& text)
{
    // For example, "PL12 3456" becomes "3456PL12" and then the digits "3456252112". A number is
    // valid when the remainder is 1.
    const QString digits = IbanDigits(text.mid(4) + text.left(4));
    // Text with no letters or digits gives 0, which never passes.
    return digits.isEmpty() ? 0 : Mod97(digits);
}

// Blanks at character positions 5, 10 and 15: four groups of four digits.
QString GroupedByFour(QString account)
{
    // Inserting at indexes 4, 9 and 14 takes account of the blanks already added.
    // "1234567890123456" becomes "1234 5678 9012 3456". For a shorter text, min appends the blank
    // at the end.
    for (const int position : {5, 10, 15})
        account.insert(std::min<qsizetype>(position - 1, account.size()), u' ');
    return account;
}

}  // namespace

bool IsValidSortingNumber(const QString& text)
{
    static constexpr int kWeights[] = {7, 1, 3, 9, 7, 11, 3};
    const QString digits = DigitsOnly(text);
    // Only the first eight digits count; any digits after them are ignored.
    if (digits.size() < 8)
        return false;
    int sum = 0;
    for (int k = 0; k < 7; ++k)
        sum += kWeights[k] * (digits[k].unicode() - u'0');
    // The eighth digit must equal the weighted sum of the first seven, modulo 10.
    return digits[7].unicode() - u'0' == sum % 10;
}

bool IsValidIban(const QString& text)
{
    // Read with its country code when it has one, else as a Polish number. Trying
    // the other reading too would let about one mistyped number in fifty pass.
    QString compact;
    compact.reserve(text.size() + 2);
    for (const QChar c : text.toUpper())
        if ((c >= u'A' && c <= u'Z') || IsAsciiDigit(c))
            compact += c;
    // Two leading letters are read as a country code.
    const bool countryCode = compact.size() >= 2 && !IsAsciiDigit(compact[0]) && !IsAsciiDigit(compact[1]);
    return IbanRemainder(countryCode ? compact : QStringLiteral("PL") + compact) == 1;
}

bool IsValidAccountNumber(const QString& text)
{
    if (IsValidIban(text))
        return true;
    const bool letters = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetter(); });
    const QString digits = DigitsOnly(text);
    // Letters, or exactly 26 digits, rule out the old-style reading; such numbers must pass the
    // IBAN rule.
    return !letters && digits.size() != 26 && IsValidSortingNumber(digits);
}

QString PolishIbanCheckDigits(const QString& sortingNumber, const QString& accountPart)
{
    // A full number gives 8 + 16 + 6 = 30 digits. 98 minus the remainder (1 to 98) is zero-padded
    // to two digits.
    const QString digits = (DigitsOnly(sortingNumber) + DigitsOnly(accountPart) + IbanDigits(QStringLiteral("PL00"))).left(30);
    return QStringLiteral("%1").arg(98 - Mod97(digits), 2, 10, QLatin1Char('0'));
}

TBankSkladnikiNumeruKonta SplitAccountNumber(const QString& text, const AccountSplitOptions& options)
{
    TBankSkladnikiNumeruKonta parts;
    const QString d = DigitsOnly(text);
    const auto iban = [&] {
        parts.cyfryKontrolne = d.left(2);
        parts.numerRozliczeniowy = d.mid(2, 8);
        parts.numerRachunku = d.mid(10);
    };
    const auto oldStyle = [&] {
        parts.numerRozliczeniowy = d.left(8);
        parts.numerRachunku = d.mid(8);
    };
    // When digits 3 to 10 and digits 1 to 8 both form valid sorting numbers, the IBAN reading is
    // used only if the number passes and has no dash. When only digits 3 to 10 are valid, a failed
    // IBAN check marks all three parts "?". When neither is valid, the parts stay empty.
    if (IsValidSortingNumber(d.mid(2, 8))) {
        if (IsValidSortingNumber(d.left(8))) {
            if (IsValidIban(d) && !text.contains(u'-'))
                iban();
            else
                oldStyle();
        } else if (IsValidIban(d)) {
            iban();
        } else {
            parts.cyfryKontrolne = parts.numerRozliczeniowy = parts.numerRachunku = QStringLiteral("?");
        }
    } else if (IsValidSortingNumber(d.left(8))) {
        oldStyle();
    }

    // Old-style numbers keep the account part as typed, dashes included.
    if (parts.cyfryKontrolne.isEmpty() && !parts.numerRozliczeniowy.isEmpty() &&
        text.section(u'-', 0, 0) == parts.numerRozliczeniowy && text.count(u'-') >= 2 && text.size() >= 9 &&
        text[8] == u'-') {
        parts.numerRozliczeniowy = text.left(8);
        parts.numerRachunku = text.mid(9);
    }

    // IBAN parts are reduced to digits before any grouping.
    if (!parts.cyfryKontrolne.isEmpty()) {
        parts.numerRozliczeniowy = DigitsOnly(parts.numerRozliczeniowy);
        parts.numerRachunku = DigitsOnly(parts.numerRachunku);
        if (!options.continuous)
            parts.numerRachunku = GroupedByFour(parts.numerRachunku);
    }

    // ShowMessage returning true means stop, and RaiseError then ends the printing. Otherwise the
    // text is split at its first dash.
    if (options.askWhenUnusable && !text.isEmpty() && parts.numerRozliczeniowy.isEmpty() &&
        parts.numerRachunku.isEmpty()) {
        const bool stop = ShowMessage(
            QStringLiteral("Podany numer konta nie jest prawidłowy, nie może zostać użyty. Przerwać?"),
            text + QStringLiteral("\r\nMożesz kontynuować na własną odpowiedzialność, ale takie zlecenie płatnicze i "
                                  "tak zostanie odrzucone."));
        if (stop)
            RaiseError(QStringLiteral("Przerwano."));
        parts.numerRozliczeniowy = text.section(u'-', 0, 0);
        const qsizetype dash = text.indexOf(u'-');
        parts.numerRachunku = dash < 0 ? QString() : text.mid(dash + 1);
    }
    return parts;
}
