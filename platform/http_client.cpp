/*
 * Drives one QNetworkReply at a time. start() aborts any running transfer, builds the request and
 * connects the reply's signals to lambdas that report request lines, header lines and blocks, and
 * finally to finish(). reply_ marks the transfer in progress: abort() and finish() clear it first,
 * and the lambdas check it, so a listener that aborts from inside a signal stops the rest.
 * finish() reads the status and error, adjusts the error number and emits done().
 */
#include "platform/http_client.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

namespace qel {

namespace {

QString RequestLine(const QByteArray& verb, const QUrl& url)
{
    QString path = url.path(QUrl::FullyEncoded);
    if (path.isEmpty())
        path = QStringLiteral("/");
    if (url.hasQuery())
        path += u'?' + url.query(QUrl::FullyEncoded);
    return QString::fromLatin1(verb) + u' ' + path + QStringLiteral(" HTTP/1.1");
}

}  // namespace

QString HttpErrorDescription(int errorCode)
{
    switch (errorCode) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Serwer odmówił połączenia. Sprawdź, czy komputer jest połączony z internetem, "
                              "i spróbuj ponownie za chwilę.");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("Serwer przerwał połączenie. Spróbuj ponownie za chwilę.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Nie znaleziono serwera. Sprawdź połączenie z internetem i adres.");
    // A reply cancelled by the transfer timeout ends with the cancel code, so both share the
    // timeout text.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("Serwer zbyt długo nie odpowiadał. Sprawdź połączenie z internetem i spróbuj "
                              "ponownie za chwilę.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Nie udało się nawiązać bezpiecznego połączenia z serwerem. Sprawdź, czy data "
                              "i godzina komputera są prawidłowe, i spróbuj ponownie.");
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("Serwer przekierowuje w niedozwolony sposób. Sprawdź adres.");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
        return QStringLiteral("Nie udało się połączyć przez serwer proxy. Sprawdź ustawienia proxy.");
    case QNetworkReply::ProtocolUnknownError:
    case QNetworkReply::ProtocolInvalidOperationError:
        return QStringLiteral("Adres nie jest prawidłowym adresem strony internetowej. Sprawdź adres.");
    default:
        return QStringLiteral("Nie udało się połączyć z serwerem. Sprawdź, czy komputer jest połączony "
                              "z internetem, i spróbuj ponownie za chwilę.");
    }
}

HttpClient::HttpClient(QObject* parent) : QObject(parent), manager_(new QNetworkAccessManager(this))
{
    manager_->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    // An empty host, so a new client connects directly, bypassing any system proxy, until setProxy
    // is called again.
    setProxy({});
}

HttpClient::~HttpClient()
{
    abort();
}

void HttpClient::setProxy(const HttpProxy& proxy)
{
    proxy_ = proxy;
    if (proxy.host.trimmed().isEmpty()) {
        manager_->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        return;
    }
    bool ok = false;
    // A port that is not a number or lies outside 1..65535 falls back to 80: "8080" stays 8080,
    // while "" and "70000" become 80.
    const int port = proxy.port.trimmed().toInt(&ok);
    manager_->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy.host.trimmed(),
                                     static_cast<quint16>(ok && port > 0 && port < 65536 ? port : 80), proxy.user,
                                     proxy.password));
}

void HttpClient::setIdentity(const QString& userAgent, const QString& from)
{
    userAgent_ = userAgent;
    from_ = from;
}

void HttpClient::get(const QString& url)
{
    start("GET", url);
}

void HttpClient::head(const QString& url)
{
    start("HEAD", url);
}

void HttpClient::start(const QByteArray& verb, const QString& url)
{
    abort();
    announced_ = -1;
    const QUrl address = QUrl::fromUserInput(url.trimmed());
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent_);
    request.setRawHeader("Accept", "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
    request.setRawHeader("From", from_.toUtf8());
    // When no data moves for this long, Qt cancels the reply with OperationCanceledError, which
    // finish() turns into kHttpTimeout.
    request.setTransferTimeout(stallTimeout_);
    emit command(RequestLine(verb, address));
    QNetworkReply* reply = verb == "HEAD" ? manager_->head(request) : manager_->get(request);
    reply_ = reply;
    // A listener of redirected() may call abort(), which clears reply_; the new request line is
    // then not reported.
    connect(reply, &QNetworkReply::redirected, this, [this, verb](const QUrl& to) {
        emit redirected(to);
        if (reply_)
            emit command(RequestLine(verb, to));
    });
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        announced_ = length.isValid() ? length.toLongLong() : -1;
        for (const QNetworkReply::RawHeaderPair& pair : reply->rawHeaderPairs()) {
            if (reply_ != reply)
                return;  // aborted by a listener
            emit headerLine(QString::fromLatin1(pair.first) + QStringLiteral(": ") + QString::fromLatin1(pair.second));
        }
    });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        const QByteArray block = reply->readAll();
        if (!block.isEmpty())
            emit data(block);
    });
    connect(reply, &QNetworkReply::finished, this, &HttpClient::finish);
}

void HttpClient::abort()
{
    if (!reply_)
        return;
    // reply_ is cleared before the abort so finish() and the lambdas that check it ignore this
    // reply. disconnect keeps the reply's finished signal away from finish(), and deleteLater lets
    // abort() run from inside one of the reply's own signals.
    QNetworkReply* reply = reply_;
    reply_ = nullptr;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void HttpClient::finish()
{
    QNetworkReply* reply = reply_;
    if (!reply)
        return;
    reply_ = nullptr;
    // Data still buffered when finished fires is emitted before done(), so listeners receive every
    // block first.
    const QByteArray rest = reply->isOpen() ? reply->readAll() : QByteArray();
    if (!rest.isEmpty())
        emit data(rest);
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    int error = reply->error();
    // A response with a status is the server's answer. A 404, which Qt reports as an error,
    // reaches done() as kHttpNoError with status 404. A 200 followed by a network error keeps that
    // error.
    if (status > 0 && (status >= 400 || error == QNetworkReply::NoError))
        error = kHttpNoError;
    else if (error == QNetworkReply::OperationCanceledError)
        error = kHttpTimeout;  // our own aborts never get here: only the stall timer cancels
    reply->deleteLater();
    emit done(error, status, reason);
}

}  // namespace qel
