#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTcpServer>

// A tiny HTTP/1.1 server on 127.0.0.1 for the download tests: each path gets a
// canned answer (HEAD the same without its body); the connection closes after
// it. Nothing leaves the machine.
class LocalHttpServer : public QObject {
    Q_OBJECT

public:
    struct Answer {
        int status = 200;
        QByteArray reason = "OK";
        QByteArray body;
        QByteArray contentType = "application/json; charset=utf-8";
        QByteArray location;      // sent as Location (redirects)
        QList<QByteArray> headers; // further header lines ("Last-Modified: ...")
        bool announceLength = true;
        qint64 announcedLength = -1;  // announced instead of the body's size (a short body)
        bool hang = false;        // read the request and never answer
    };
    struct Request {
        QByteArray line;          // "GET /path HTTP/1.1"
        QHash<QByteArray, QByteArray> headers;  // names lower-cased
    };

    static Answer Make(int status, const QByteArray& reason, const QByteArray& body)
    {
        Answer a;
        a.status = status;
        a.reason = reason;
        a.body = body;
        return a;
    }

    LocalHttpServer();
    ~LocalHttpServer() override;

    void answer(const QString& path, Answer a);  // path with its query
    QString url(const QString& path) const;     // "http://127.0.0.1:PORT" + path
    const QList<Request>& requests() const { return requests_; }

private:
    void serve(QTcpSocket* socket);

    QTcpServer server_;
    QHash<QString, Answer> answers_;
    QList<Request> requests_;
};
