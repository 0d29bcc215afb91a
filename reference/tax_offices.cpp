/*
 * Finds the tax office responsible for a NIP, names it, builds its payment accounts and records
 * the NIPs it takes by exception. Lookup first reads the NIP exceptions INI section, whose
 * "name|town" entries RememberNipExceptions writes for each NIP an office lists. Only when that
 * gives no office does it scan the offices' NIP prefixes in list order. The overloads without a
 * list use the open tax-offices database; the others take any list and give null or an empty
 * string when it is missing.
 */
#include "reference/tax_offices.h"

#include "core/database.h"
#include "core/messages.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/datetime.h"
#include "reference/account_numbers.h"
#include "reference/reference_records.h"
#include "text/identifiers.h"
#include "text/strings.h"

namespace {

const QString kExceptionsSection = QStringLiteral("Wyjątki");

// An empty prefix never matches, so an office with only one prefix filled cannot be chosen through
// its blank one.
bool Matches(const QString& prefix, const QString& digits)
{
    return !prefix.isEmpty() && StartsWithNoCase(prefix, digits);
}

TUrzadSkarbowy* OfficeAt(tQelList& offices, int k)
{
    return dynamic_cast<TUrzadSkarbowy*>(offices.ItemAt(k));
}

// Returns null without a warning when the NIP has no entry; it warns only when an entry names an
// office that the list lacks.
TUrzadSkarbowy* ExceptionOffice(tQelList& offices, const QString& digits)
{
    const QString value = qel::IniReadString(qel::NipExceptionsFile(), kExceptionsSection, digits);
    const QString name = value.section(u'|', 0, 0);
    // A value without a bar gives the whole value as both name and town. "A|B" gives name "A" and
    // town "B"; a second bar stays in the town.
    const QString town = value.contains(u'|') ? value.section(u'|', 1) : value;
    if (name.isEmpty() && town.isEmpty())
        return nullptr;
    const int n = offices.Count();
    for (int k = 0; k < n; ++k) {
        TUrzadSkarbowy* office = OfficeAt(offices, k);
        if (office && SameTextNoCase(office->nazwa, name) && SameTextNoCase(office->miejscowosc, town))
            return office;
    }
    // The key carries today's day number, so a suppression made under it covers only that day's
    // key and the warning comes back on a later day.
    const QString key = QStringLiteral("BrakUrzeduDlaNIPuListaWyjatkow") +
                        QString::number(static_cast<int>(qel::ToDateTime(qel::Today())));
    ShowSuppressibleMessage(QStringLiteral("NIP jest na liście wyjątków, ale nie znalazłem dla niego pasującego urzędu "
                                           "skarbowego!\r\nUstaw powiązanie jeszcze raz.") +
                                digits,
                            key, true);
    return nullptr;
}

}  // namespace

TUrzadSkarbowy* TaxOfficeOfNip(const QString& nip)
{
    return TaxOfficeOfNip(qel::FindOpenDatabase(qel::dbTaxOffices), nip);
}

TUrzadSkarbowy* TaxOfficeOfNip(tQelList* offices, const QString& nip)
{
    const QString digits = DigitsOnly(nip);
    // Two digits or fewer give null before any lookup. An invalid NIP with more digits skips the
    // exceptions but still goes through the prefix scan.
    if (!offices || digits.size() <= 2)
        return nullptr;
    if (IsValidNip(digits))
        if (TUrzadSkarbowy* office = ExceptionOffice(*offices, digits))
            return office;
    // The first office in list order wins, so where prefixes overlap the list's order decides.
    const int n = offices->Count();
    for (int k = 0; k < n; ++k) {
        TUrzadSkarbowy* office = OfficeAt(*offices, k);
        if (office && (Matches(office->nipPrefiks1, digits) || Matches(office->nipPrefiks2, digits)))
            return office;
    }
    return nullptr;
}

QString TaxOfficeName(const QString& nip)
{
    return TaxOfficeName(qel::FindOpenDatabase(qel::dbTaxOffices), nip);
}

QString TaxOfficeName(tQelList* offices, const QString& nip)
{
    // Validity is checked on the NIP as given, before TaxOfficeOfNip strips it to digits; a valid
    // NIP that no office claims gives an empty string.
    if (!IsValidNip(nip))
        return QStringLiteral("BŁĘDNY NIP");
    const TUrzadSkarbowy* office = TaxOfficeOfNip(offices, nip);
    return office ? office->nazwa + u' ' + office->miejscowosc : QString();
}

QString TaxOfficeAccount(const TUrzadSkarbowy& office, const QString& kind)
{
    if (!office.iban) {
        QString k = kind;
        // A kind made only of digits and longer than four gets a dash after its third digit:
        // "22233" becomes "222-33", while "2223" is left as it is. The join then collapses a
        // doubled dash where the account already ends in one.
        if (k.size() > 4 && DigitsOnly(k) == k)
            k.insert(3, u'-');
        return ReplaceAllNoCase(QStringLiteral("--"), QStringLiteral("-"), office.konto + k);
    }
    const TBankSkladnikiNumeruKonta parts = SplitAccountNumber(office.konto);
    // The account part is the split number's account digits padded to six, then the kind's digits,
    // then six zeros, padded to sixteen. For example, account digits "1234" and kind "222-3" give
    // "001234" + "2223" + "000000" = "0012342223000000". Check digits and the sorting number go in
    // front of it.
    const QString account =
        PadWith(u'0', true, 16, PadWith(u'0', true, 6, DigitsOnly(parts.numerRachunku)) + DigitsOnly(kind) +
                                    QStringLiteral("000000"));
    return PolishIbanCheckDigits(parts.numerRozliczeniowy, account) + parts.numerRozliczeniowy + account;
}

void RememberNipExceptions(const TUrzadSkarbowy& office)
{
    // Repeated blanks give no empty entries, and an office that lists no other NIPs writes
    // nothing.
    const QStringList nips = office.inneNipy.split(u' ', Qt::SkipEmptyParts);
    if (nips.isEmpty())
        return;
    const QString file = qel::NipExceptionsFile();
    const QString value = office.nazwa + u'|' + office.miejscowosc;
    // Saving the database stores every office; a file rewrite for each of them
    // only when something changed.
    for (const QString& nip : nips)
        if (qel::IniReadString(file, kExceptionsSection, nip) != value)
            qel::IniWriteString(file, kExceptionsSection, nip, value);
}
