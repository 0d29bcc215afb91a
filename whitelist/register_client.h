#pragma once

#include "whitelist/register_answer.h"

#include <QDate>
#include <QString>

// Asking the VAT taxpayers' register over the network: one request for one
// action of the user (the register limits searches a day, so nothing here ever
// loops over contacts). Every failure comes back as one Polish message saying
// what to do; nothing is half-read.

// "AdresSerwera" of section "BialaLista" in qel.ini; the register's own address when not set.
QString VatRegisterAddress();
QString DefaultVatRegisterAddress();

// «…/api/search/nip/5260001246?date=2026-12-12» and
// «…/api/check/nip/5260001246/bank-account/<26 digits>?date=…».
QString VatSearchUrl(const QString& server, const QString& nip, QDate day);
QString VatCheckUrl(const QString& server, const QString& nip, const QString& account, QDate day);

// The NIP's 10 digits or the account's 26 as the register takes them; empty
// when the check digits are wrong (nothing is then asked).
QString RegisterNip(const QString& typed);
QString RegisterAccount(const QString& typed);
inline constexpr auto kBadNipText = u"NIP ma błędne cyfry kontrolne.";
inline constexpr auto kBadAccountText = u"Numer konta ma błędne cyfry kontrolne.";

// «NIP 526-000-12-46 nie figuruje w wykazie podatników VAT na dzień 12-12-2026.»
QString NotInRegisterText(const QString& nip, QDate day);

// The largest answer taken; the register's answers are a few kilobytes.
inline constexpr qint64 kVatRegisterBodyLimit = 1024 * 1024;

struct VatSearchResult {
    QString failure;  // empty: the answer holds what the register said
    VatSearchAnswer answer;
};

struct VatCheckResult {
    QString failure;
    VatCheckAnswer answer;
};

class VatRegisterClient {
public:
    VatRegisterClient();  // the server from qel.ini, a 30-second stall limit

    void setServer(const QString& server) { server_ = server; }
    const QString& server() const { return server_; }
    void setTimeout(int milliseconds) { timeout_ = milliseconds; }

    // Runs the event loop until the answer is in.
    VatSearchResult search(const QString& nip, QDate day);
    VatCheckResult check(const QString& nip, const QString& account, QDate day);

private:
    struct Reply {
        QString failure;
        int status = 0;
        QByteArray body;
    };
    Reply get(const QString& url) const;
    // The failure for a body that is not the answer looked for.
    QString refusalText(const Reply& reply, const QString& nip, QDate day) const;

    QString server_;
    int timeout_ = 30000;
};
