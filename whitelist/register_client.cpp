/*
 * Queries the VAT register over HTTP, either for a NIP's listing or for a NIP-and-account pair,
 * and turns the reply into an answer or a failure text for the user. search and check first reduce
 * the typed NIP and account to digits and validate them. They then build the URL from the
 * configured server, fetch it with get and parse it with the register_answer parsers. get blocks
 * in a local event loop until the request ends, is redirected to another server or grows too
 * large. A 400 reply is read by refusalText, whose message names the input the register rejected.
 */
#include "whitelist/register_client.h"

#include "core/settings.h"
#include "platform/http_client.h"
#include "reference/account_numbers.h"
#include "text/identifiers.h"
#include "text/strings.h"

#include <QEventLoop>
#include <QUrl>

namespace {

// Appended to failures suggesting that the configured address does not lead to the register,
// followed by the address in use.
const QString kSettingHint = QStringLiteral("Sprawdź adres serwera (ustawienie AdresSerwera w sekcji BialaLista pliku qel.ini): ");

QString DayText(QDate day)
{
    return day.toString(QStringLiteral("dd-MM-yyyy"));
}

QString ServerRoot(const QString& server)
{
    QString root = server.trimmed();
    while (root.endsWith(u'/'))
        root.chop(1);
    return root;
}

bool SameServer(const QUrl& a, const QUrl& b)
{
    const int port = a.scheme() == QStringLiteral("https") ? 443 : 80;
    return a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && a.port(port) == b.port(port);
}

int CodeNumber(const QString& code)
{
    // Callers pass codes already checked as "WL-" plus three digits, so "WL-113" gives 113.
    return code.mid(3).toInt();
}

}  // namespace

QString DefaultVatRegisterAddress()
{
    return QStringLiteral("https://wl-api.mf.gov.pl");
}

QString VatRegisterAddress()
{
    // A blank setting falls back to the default address.
    const QString address = qel::IniReadString(qel::QelIniPath(), QStringLiteral("BialaLista"), QStringLiteral("AdresSerwera")).trimmed();
    return address.isEmpty() ? DefaultVatRegisterAddress() : address;
}

QString VatSearchUrl(const QString& server, const QString& nip, QDate day)
{
    return ServerRoot(server) + QStringLiteral("/api/search/nip/") + nip + QStringLiteral("?date=") + day.toString(Qt::ISODate);
}

QString VatCheckUrl(const QString& server, const QString& nip, const QString& account, QDate day)
{
    return ServerRoot(server) + QStringLiteral("/api/check/nip/") + nip + QStringLiteral("/bank-account/") + account +
           QStringLiteral("?date=") + day.toString(Qt::ISODate);
}

QString RegisterNip(const QString& typed)
{
    const QString digits = DigitsOnly(typed);
    // Returns the digits only when there are ten and IsValidNip accepts them. Otherwise it returns
    // empty, which search and check treat as bad input.
    return digits.size() == 10 && IsValidNip(digits) ? digits : QString();
}

QString RegisterAccount(const QString& typed)
{
    const QString digits = DigitsOnly(typed);
    // The IBAN check receives the text as typed, while the 26 digits returned are what goes into
    // the URL.
    return digits.size() == 26 && IsValidIban(typed) ? digits : QString();
}

QString NotInRegisterText(const QString& nip, QDate day)
{
    return QStringLiteral("NIP ") + nip + QStringLiteral(" nie figuruje w wykazie podatników VAT na dzień ") + DayText(day) + u'.';
}

// The address is read once, at construction, so a changed setting takes effect only in a new
// client.
VatRegisterClient::VatRegisterClient() : server_(VatRegisterAddress()) {}

VatRegisterClient::Reply VatRegisterClient::get(const QString& url) const
{
    Reply reply;
    const QUrl asked(url);
    qel::HttpClient client;
    client.setStallTimeout(timeout_);
    QEventLoop loop;
    // ended is set by end. If the request finishes inside client.get, the loop is never entered,
    // because quit on a loop not yet running would not stop a later exec.
    bool ended = false;
    auto end = [&](const QString& failure) {
        reply.failure = failure;
        ended = true;
        loop.quit();
    };
    QObject::connect(&client, &qel::HttpClient::redirected, &loop, [&](const QUrl& to) {
        // Redirects that stay on the same host and port are followed. Any other target aborts the
        // request with a failure naming its host.
        if (SameServer(asked, to))
            return;
        client.abort();
        end(QStringLiteral("Wykaz podatników VAT nie odpowiada: serwer odsyła pod inny adres (") + to.host() +
            QStringLiteral(").\r\n") + kSettingHint + server_);
    });
    QObject::connect(&client, &qel::HttpClient::data, &loop, [&](const QByteArray& block) {
        reply.body += block;
        // The request is abandoned as soon as either the received bytes or the announced length
        // pass kVatRegisterBodyLimit.
        if (reply.body.size() <= kVatRegisterBodyLimit && client.announcedLength() <= kVatRegisterBodyLimit)
            return;
        client.abort();
        end(QStringLiteral("Odpowiedź serwera jest większa niż 1 MB, więc nie jest odpowiedzią wykazu podatników VAT.\r\n") +
            kSettingHint + server_);
    });
    QObject::connect(&client, &qel::HttpClient::done, &loop, [&](int error, int status, const QString& reason) {
        // The status is kept even on failure. Both 200 and 400 end without a failure, since a 400
        // carries the register's refusal for refusalText.
        reply.status = status;
        if (error != qel::kHttpNoError)
            end(QStringLiteral("Wykaz podatników VAT nie odpowiada.\r\n") + qel::HttpErrorDescription(error));
        else if (status != 200 && status != 400)
            end(QStringLiteral("Wykaz podatników VAT nie odpowiada. Serwer odpowiedział: ") + QString::number(status) +
                (reason.isEmpty() ? QString() : u' ' + reason) + QStringLiteral(".\r\nSpróbuj ponownie za chwilę."));
        else
            end(QString());
    });
    client.get(url);
    if (!ended)
        loop.exec();
    return reply;
}

QString VatRegisterClient::refusalText(const Reply& reply, const QString& nip, QDate day) const
{
    // Only a 400 body is read as a refusal. A 200 that failed to parse, or an unreadable 400, is
    // reported as not being the register's answer.
    const std::optional<VatRegisterRefusal> refusal = reply.status == 400 ? ParseVatRegisterRefusal(reply.body) : std::nullopt;
    if (!refusal)
        return QStringLiteral("Odpowiedź serwera nie jest odpowiedzią wykazu podatników VAT.\r\n") + kSettingHint + server_;
    const int code = CodeNumber(refusal->code);
    QString what;
    // The code ranges decide which input is blamed: 101–103 and 118 the date, 108–111 the account,
    // and 112–115 the NIP. For example, WL-113 names the NIP; any other code asks the user to
    // retry later.
    if ((code >= 101 && code <= 103) || code == 118)
        what = QStringLiteral("Wykaz podatników VAT nie przyjął daty ") + DayText(day) + u'.';
    else if (code >= 108 && code <= 111)
        what = QStringLiteral("Wykaz podatników VAT nie przyjął numeru konta.");
    else if (code >= 112 && code <= 115)
        what = QStringLiteral("Wykaz podatników VAT nie przyjął NIP ") + nip + u'.';
    else
        what = QStringLiteral("Wykaz podatników VAT odmówił odpowiedzi. Spróbuj ponownie później.");
    return what + QStringLiteral("\r\nOdpowiedź wykazu (") + refusal->code + QStringLiteral("): ") +
           (refusal->message.isEmpty() ? QStringLiteral("bez opisu") : refusal->message);
}

VatSearchResult VatRegisterClient::search(const QString& nip, QDate day)
{
    VatSearchResult result;
    const QString digits = RegisterNip(nip);
    // A bad NIP fails here, without sending any request.
    if (digits.isEmpty()) {
        result.failure = QString::fromUtf16(kBadNipText);
        return result;
    }
    const Reply reply = get(VatSearchUrl(server_, digits, day));
    if (!reply.failure.isEmpty()) {
        result.failure = reply.failure;
        return result;
    }
    // The reply is parsed against the validated digits, so a subject listed under another NIP
    // turns it into a failure.
    const std::optional<VatSearchAnswer> answer = reply.status == 200 ? ParseVatSearchAnswer(reply.body, digits) : std::nullopt;
    if (!answer)
        result.failure = refusalText(reply, digits, day);
    else
        result.answer = *answer;
    return result;
}

VatCheckResult VatRegisterClient::check(const QString& nip, const QString& account, QDate day)
{
    VatCheckResult result;
    const QString digits = RegisterNip(nip);
    const QString number = RegisterAccount(account);
    if (digits.isEmpty() || number.isEmpty()) {
        // When both the NIP and the account are invalid, the NIP message is shown.
        result.failure = QString::fromUtf16(digits.isEmpty() ? kBadNipText : kBadAccountText);
        return result;
    }
    const Reply reply = get(VatCheckUrl(server_, digits, number, day));
    if (!reply.failure.isEmpty()) {
        result.failure = reply.failure;
        return result;
    }
    const std::optional<VatCheckAnswer> answer = reply.status == 200 ? ParseVatCheckAnswer(reply.body) : std::nullopt;
    if (!answer)
        result.failure = refusalText(reply, digits, day);
    else
        result.answer = *answer;
    return result;
}
