#pragma once

#include <QByteArray>
#include <QObject>
#include <QNetworkReply>
#include <QPointer>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;

// The HTTP client of the program's downloads: one GET or HEAD at a time, driven
// by the event loop, reporting each request line, the answer's header lines,
// each block received and the end.
// Redirects are followed unless they lead from https to http. A status of 400
// or more is reported as the server's answer, not as a network error.
namespace qel {

struct HttpProxy {
    QString host;      // empty: a direct connection
    QString port;      // "80" when empty or not a number
    QString user;
    QString password;
};

// Qt's network error numbers, a few named for the callers.
inline constexpr int kHttpNoError = 0;
inline constexpr int kHttpTimeout = 4;

// What a network error number means and what to do, in Polish.
QString HttpErrorDescription(int errorCode);

class HttpClient : public QObject {
    Q_OBJECT

public:
    explicit HttpClient(QObject* parent = nullptr);
    ~HttpClient() override;

    void setProxy(const HttpProxy& proxy);
    HttpProxy proxy() const { return proxy_; }
    // Without data for this long a transfer ends with kHttpTimeout.
    void setStallTimeout(int milliseconds) { stallTimeout_ = milliseconds; }
    // The User-Agent and From headers of the next requests; the rate
    // download's own unless set.
    void setIdentity(const QString& userAgent, const QString& from);

    // Starts a GET; a transfer still running is aborted first.
    void get(const QString& url);
    // Starts a HEAD, as get() does.
    void head(const QString& url);
    // Ends the running transfer; done() is not emitted for it.
    void abort();
    bool busy() const { return reply_ != nullptr; }

    // What the last response announced as its length; -1 when nothing.
    qint64 announcedLength() const { return announced_; }

signals:
    // "GET /path HTTP/1.1", at the start and after each redirect.
    void command(const QString& requestLine);
    // Each header line of an answer, "Last-Modified: Sat, 21 Dec 2002 10:00:00 GMT";
    // abort() here ends the transfer.
    void headerLine(const QString& line);
    // Where a redirect leads, before it is followed; abort() here refuses it.
    void redirected(const QUrl& to);
    void data(const QByteArray& block);
    // errorCode 0 when a response arrived (whatever its status); status 0 when none did.
    void done(int errorCode, int status, const QString& reason);

private:
    void start(const QByteArray& verb, const QString& url);
    void finish();

    QNetworkAccessManager* manager_;
    QPointer<QNetworkReply> reply_;
    HttpProxy proxy_;
    int stallTimeout_ = 60000;
    QString userAgent_ = QStringLiteral("Dorvin 2000");
    QString from_ = QStringLiteral("Mirtal (QEL) - aktualizacja danych programu");
    qint64 announced_ = -1;
};

}  // namespace qel
