/*
 * Stores and reads the last VAT register check of each NIP as one INI section named by its ten
 * digits, and builds the short summaries shown beside contacts. VatCheckOf turns a search answer
 * into a record, RememberVatCheck writes it and LastVatCheck reads it back. An empty status
 * travels through the file as kAbsent and is turned back into empty on reading. VatCheckSummaries
 * scans the file once for lists, and VatSummaryOfNip looks a contact's NIP up in that map.
 */
#include "whitelist/register_checks.h"

#include "core/database.h"
#include "platform/profile.h"
#include "text/strings.h"

#include <QDir>
#include <QFileInfo>

namespace {

// These are the key names inside each NIP's section. Reading and writing must use the same ones.
const QString kDay = QStringLiteral("Dzien");
const QString kStatus = QStringLiteral("Status");
const QString kAccount = QStringLiteral("Konto");
const QString kResult = QStringLiteral("Wynik");
const QString kRequestId = QStringLiteral("Identyfikator");
const QString kRequestTime = QStringLiteral("Czas");
// What an INI value cannot hold for a NIP missing from the register.
const QString kAbsent = QStringLiteral("Brak");

}  // namespace

QString VatChecksPath()
{
    const QString contractors = qel::CachedDatabasePath(qel::dbContractors);
    // When no contractors' path is cached, the file goes in the default database folder.
    const QString folder = contractors.isEmpty() ? qel::DefaultDatabaseFolder() : QFileInfo(contractors).absolutePath();
    return QDir(folder).filePath(QStringLiteral("BialaLista.ini"));
}

std::optional<VatCheckRecord> LastVatCheck(const QString& nip)
{
    const QString digits = DigitsOnly(nip);
    // Punctuation is dropped first, so "123-456-78-90" looks up section "1234567890". Anything
    // that is not ten digits has no section.
    if (digits.size() != 10)
        return std::nullopt;
    const QString file = VatChecksPath();
    VatCheckRecord r;
    r.nip = digits;
    r.day = QDate::fromString(qel::ReadProfileString(file, digits, kDay), Qt::ISODate);
    // A section without a valid day counts as never checked, whatever else it holds.
    if (!r.day.isValid())
        return std::nullopt;
    r.statusVat = qel::ReadProfileString(file, digits, kStatus);
    // Turns the stored placeholder back into the empty status that means the NIP is not in the
    // register.
    if (r.statusVat == kAbsent)
        r.statusVat.clear();
    r.account = qel::ReadProfileString(file, digits, kAccount);
    r.accountResult = qel::ReadProfileString(file, digits, kResult);
    r.requestId = qel::ReadProfileString(file, digits, kRequestId);
    r.requestDateTime = qel::ReadProfileString(file, digits, kRequestTime);
    return r;
}

bool RememberVatCheck(const VatCheckRecord& r)
{
    // All six keys are written in one call. An empty account is therefore written too, replacing
    // an older account and its result.
    return qel::WriteProfileSection(VatChecksPath(), r.nip,
                                    {{kDay, r.day.toString(Qt::ISODate)},
                                     {kStatus, r.statusVat.isEmpty() ? kAbsent : r.statusVat},
                                     {kAccount, r.account},
                                     {kResult, r.accountResult},
                                     {kRequestId, r.requestId},
                                     {kRequestTime, r.requestDateTime}});
}

VatCheckRecord VatCheckOf(const QString& nip, QDate day, const VatSearchAnswer& answer, const QString& account)
{
    VatCheckRecord r;
    r.nip = DigitsOnly(nip);
    r.day = day;
    r.requestId = answer.requestId;
    r.requestDateTime = answer.requestDateTime;
    // Without a subject the status stays empty, meaning the NIP is not listed.
    if (answer.subject)
        r.statusVat = answer.subject->statusVat;
    r.account = DigitsOnly(account);
    // With an account, the result is "TAK" only when the listed subject names exactly these
    // digits; an unlisted NIP gives "NIE". Without an account the result stays empty.
    if (!r.account.isEmpty())
        r.accountResult = answer.subject && answer.subject->accountNumbers.contains(r.account) ? QStringLiteral("TAK")
                                                                                               : QStringLiteral("NIE");
    return r;
}

QString VatCheckSummary(const std::optional<VatCheckRecord>& record)
{
    if (!record)
        return QStringLiteral("VAT: sprawdź");
    // For example, status "Czynny" checked on 2026-03-05 gives "VAT: czynny, 05-03-2026".
    const QString status = record->statusVat.isEmpty() ? QStringLiteral("brak w wykazie") : record->statusVat.toLower();
    return QStringLiteral("VAT: ") + status + QStringLiteral(", ") + record->day.toString(QStringLiteral("dd-MM-yyyy"));
}

QHash<QString, QString> VatCheckSummaries()
{
    const QString file = VatChecksPath();
    QHash<QString, QString> statuses;
    // Two whole-file reads replace a lookup per NIP. Statuses are indexed first so that each day
    // can be joined with its own section's status.
    for (const auto& [nip, status] : qel::ProfileValueInEverySection(file, kStatus))
        statuses.insert(nip, status);
    QHash<QString, QString> summaries;
    for (const auto& [nip, day] : qel::ProfileValueInEverySection(file, kDay)) {
        VatCheckRecord r;
        r.day = QDate::fromString(day, Qt::ISODate);
        // A section with a day but no status key gets an empty status here, which is summarised as
        // not in the register.
        r.statusVat = statuses.value(nip);
        if (r.statusVat == kAbsent)
            r.statusVat.clear();
        // Sections whose day does not parse are left out, so their NIPs show as never checked.
        if (r.day.isValid())
            summaries.insert(nip, VatCheckSummary(r));
    }
    return summaries;
}

QString VatSummaryOfNip(const QHash<QString, QString>& summaries, const QString& nip)
{
    if (nip.trimmed().isEmpty())
        return QString();
    // A non-blank NIP that is not in the map gets the never-checked summary.
    return summaries.value(DigitsOnly(nip), VatCheckSummary(std::nullopt));
}

bool AccountLastFoundMissing(const QString& nip, const QString& account)
{
    const std::optional<VatCheckRecord> last = LastVatCheck(nip);
    const QString digits = DigitsOnly(account);
    // True only with a stored record, a non-empty account whose digits equal the one last checked,
    // and a "NIE" result. A different account or a "TAK" result gives false.
    return last && !digits.isEmpty() && last->account == digits && last->accountResult == QStringLiteral("NIE");
}
