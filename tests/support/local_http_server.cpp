/*
 * Serves canned HTTP answers from localhost on a free port. Tests register answers per path and
 * build URLs with url(). Each request is recorded and then answered once, with the connection
 * closed afterwards.
 */
#include "local_http_server.h"

#include <QTcpSocket>

LocalHttpServer::LocalHttpServer()
{
    // Port 0 lets the system pick a free port, which url() reads back.
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Parenting to the server frees every socket with it.
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
        }
    });
}

LocalHttpServer::~LocalHttpServer() = default;

void LocalHttpServer::answer(const QString& path, Answer a)
{
    answers_.insert(path, std::move(a));
}

QString LocalHttpServer::url(const QString& path) const
{
    return QStringLiteral("http://127.0.0.1:%1%2").arg(server_.serverPort()).arg(path);
}

void LocalHttpServer::serve(QTcpSocket* socket)
{
    // Partial requests are kept on the socket until the blank line that ends the headers arrives.
    // Any request body is ignored.
    QByteArray pending = socket->property("pending").toByteArray() + socket->readAll();
    const qsizetype end = pending.indexOf("\r\n\r\n");
    if (end < 0) {
        socket->setProperty("pending", pending);
        return;
    }
    socket->setProperty("pending", QByteArray());
    Request request;
    const QList<QByteArray> lines = pending.left(end).split('\n');
    request.line = lines.value(0).trimmed();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    requests_.append(request);
    // The path is the second word of the request line. For "GET /a HTTP/1.1" it is "/a".
    const QString path = QString::fromLatin1(request.line.split(' ').value(1));
    const auto it = answers_.constFind(path);
    Answer a;
    if (it != answers_.constEnd()) {
        a = *it;
    } else {
        a.status = 404;
        a.reason = "Not Found";
        a.body = "Brak danych";
        a.contentType = "text/plain";
    }
    // A hanging answer sends nothing and leaves the connection open.
    if (a.hang)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + a.reason + "\r\n";
    head += "Content-Type: " + a.contentType + "\r\n";
    if (!a.location.isEmpty())
        head += "Location: " + a.location + "\r\n";
    for (const QByteArray& line : a.headers)
        head += line + "\r\n";
    if (a.announceLength)
        head += "Content-Length: " + QByteArray::number(a.announcedLength >= 0 ? a.announcedLength : a.body.size()) +
                "\r\n";
    head += "Connection: close\r\n\r\n";
    // A HEAD request gets only the headers.
    socket->write(request.line.startsWith("HEAD ") ? head : head + a.body);
    socket->flush();
    socket->disconnectFromHost();
}
