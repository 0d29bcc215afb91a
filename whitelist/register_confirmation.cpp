/*
 * Builds the plain-text confirmation of a register check and prepares the contractor data taken
 * from the register. The register's one-line address is split into street, postal code and town.
 * ContractorFills lists each contact field the subject's data would change and marks the ones that
 * would overwrite text already there. ReplaceFieldsQuestion turns those marked fills into the
 * question put to the user before anything is replaced.
 */
#include "whitelist/register_confirmation.h"

#include "text/identifiers.h"

#include <QRegularExpression>

using F = TDane::Field;

// When there is no subject, one «not in the register» status line takes the place of name and
// status. The account line appears only when an account was checked. Lines are joined with CRLF,
// with no line end after the last one.
QString VatConfirmationText(const VatCheckRecord& check, const std::optional<VatSubject>& subject)
{
    QStringList lines;
    lines << QStringLiteral("Sprawdzenie w wykazie podatników VAT (biała lista)");
    lines << QStringLiteral("NIP: ") + check.nip;
    if (subject) {
        lines << QStringLiteral("Nazwa: ") + subject->name;
        lines << QStringLiteral("Status VAT: ") + subject->statusVat;
    } else {
        lines << QStringLiteral("Status VAT: nie figuruje w wykazie");
    }
    if (!check.account.isEmpty())
        lines << QStringLiteral("Rachunek: ") + GroupedAccountNumber(check.account) + QStringLiteral(" – w wykazie: ") +
                     check.accountResult;
    lines << QStringLiteral("Na dzień: ") + check.day.toString(QStringLiteral("dd-MM-yyyy"));
    lines << QStringLiteral("Identyfikator zapytania: ") + check.requestId;
    lines << QStringLiteral("Czas zapytania: ") + check.requestDateTime;
    return lines.join(QStringLiteral("\r\n"));
}

SplitAddress SplitRegisterAddress(const QString& address)
{
    // The lazy first group and the optional comma split «UL. DŁUGA 5/7, 00-950 WARSZAWA» into «UL.
    // DŁUGA 5/7», «00-950» and «WARSZAWA». The code must be followed by whitespace and a town;
    // simplified() has already collapsed runs of spaces.
    static const QRegularExpression kCodeAndTown(QStringLiteral("^(.*?),?\\s*(\\d\\d-\\d\\d\\d)\\s+(.+)$"));
    const QString text = address.simplified();
    const QRegularExpressionMatch m = kCodeAndTown.match(text);
    if (!m.hasMatch())
        return {text, QString(), QString()};
    return {m.captured(1).trimmed(), m.captured(2), m.captured(3).trimmed()};
}

QList<ContractorFill> ContractorFills(const TDane& now, const VatSubject& subject)
{
    QList<ContractorFill> fills;
    // Empty register values and fields that already hold the same text are skipped. replaces is
    // set only when the field now holds non-blank text.
    const auto take = [&](F field, const char* caption, const QString& value) {
        if (value.isEmpty() || now[field] == value)
            return;
        fills.append({field, QString::fromUtf8(caption), value, !now[field].trimmed().isEmpty()});
    };
    take(F::Firma, "nazwa", subject.name);
    take(F::Nazwa, "nazwa do przelewów i faktur", subject.name);
    const SplitAddress a =
        SplitRegisterAddress(subject.residenceAddress.isEmpty() ? subject.workingAddress : subject.residenceAddress);
    take(F::Adres, "adres", a.street);
    take(F::Kod, "kod pocztowy", a.code);
    take(F::Miasto, "miejscowość", a.town);
    take(F::Regon, "REGON", subject.regon);
    // An account is proposed only for a blank account field, so such a fill never counts as
    // replacing anything.
    if (now[F::Konto].trimmed().isEmpty() && !subject.accountNumbers.isEmpty())
        take(F::Konto, "numer konta", GroupedAccountNumber(subject.accountNumbers.first()));
    return fills;
}

// Names only the fills that overwrite something, in ContractorFills' order. An empty result means
// there is nothing to ask.
QString ReplaceFieldsQuestion(const QList<ContractorFill>& fills)
{
    QStringList names;
    for (const ContractorFill& f : fills) {
        if (f.replaces)
            names << f.caption;
    }
    if (names.isEmpty())
        return QString();
    return QStringLiteral("Zastąpić to, co jest wpisane w polach: ") + names.join(QStringLiteral(", ")) + u'?';
}
