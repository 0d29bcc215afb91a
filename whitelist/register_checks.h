#pragma once

#include "whitelist/register_answer.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <optional>

// The last check of each NIP against the VAT register, kept beside the
// databases in "BialaLista.ini" (one section a NIP) so that the contact records'
// byte layout stays as it is. Written atomically; in the home, private to its
// owner like the databases.

struct VatCheckRecord {
    QString nip;              // 10 digits
    QDate day;                // the day the register was asked about
    QString statusVat;        // "Czynny", "Zwolniony", "Niezarejestrowany"; empty: not in the register
    QString account;          // the contact's account checked, 26 digits; empty: none
    QString accountResult;    // "TAK" or "NIE" with an account
    QString requestId;
    QString requestDateTime;
};

// Beside the contractors' database (its folder, else the default one).
QString VatChecksPath();

std::optional<VatCheckRecord> LastVatCheck(const QString& nip);
// Replaces the NIP's last check; false when the file could not be written.
bool RememberVatCheck(const VatCheckRecord& record);

// The record of a search's answer; with an account, whether the register lists it.
VatCheckRecord VatCheckOf(const QString& nip, QDate day, const VatSearchAnswer& answer, const QString& account);

// «VAT: czynny, 12-12-2026», «VAT: brak w wykazie, 12-12-2026»; «VAT: sprawdź» when never checked.
QString VatCheckSummary(const std::optional<VatCheckRecord>& record);

// Every remembered NIP's summary, read in one go for a list: NIP (10 digits) -> «VAT: czynny, 12-12-2026».
QHash<QString, QString> VatCheckSummaries();
// The summary shown beside a contact's NIP: empty without a NIP, «VAT: sprawdź» when never checked.
QString VatSummaryOfNip(const QHash<QString, QString>& summaries, const QString& nip);

// The account was the one last checked for this NIP and the register did not list it.
bool AccountLastFoundMissing(const QString& nip, const QString& account);
