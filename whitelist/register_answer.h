#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// The answers of the VAT taxpayers' register (the "white list") read strictly:
// a body that is not exactly the register's JSON is rejected as a whole, never
// read into a half-filled record. Only Qt Core here, so the fuzz target links it
// alone.

// A taxpayer as the register lists it on the day asked.
struct VatSubject {
    QString name;
    QString nip;        // 10 digits
    QString statusVat;  // "Czynny", "Zwolniony" or "Niezarejestrowany"
    QString regon;
    QString krs;
    QString residenceAddress;
    QString workingAddress;
    QString registrationLegalDate;  // "YYYY-MM-DD" or empty, as the other dates
    QString removalDate;
    QString removalBasis;
    QStringList accountNumbers;  // each 26 digits
    // Virtual (collection) accounts exist: they are not listed, so an account
    // missing from the list may still be the taxpayer's.
    bool hasVirtualAccounts = false;
};

// What a search by NIP came to; subject empty when the NIP is not in the register.
struct VatSearchAnswer {
    std::optional<VatSubject> subject;
    QString requestId;
    QString requestDateTime;  // as the register wrote it
};

// What a check of a NIP with an account came to.
struct VatCheckAnswer {
    bool assigned = false;  // "TAK"
    QString requestId;
    QString requestDateTime;
};

// The register's refusal: HTTP 400 with {"code": "WL-1xx", "message": …}.
struct VatRegisterRefusal {
    QString code;
    QString message;
};

// Nullopt for any body that is not the register's answer of that kind.
// nip: the NIP asked for; a subject listed under another NIP is no answer.
std::optional<VatSearchAnswer> ParseVatSearchAnswer(const QByteArray& body, const QString& nip);
std::optional<VatCheckAnswer> ParseVatCheckAnswer(const QByteArray& body);
std::optional<VatRegisterRefusal> ParseVatRegisterRefusal(const QByteArray& body);

// 26 digits and nothing else: the form the register lists accounts in.
bool IsRegisterAccountNumber(const QString& text);
