/*
 * Drives HttpClient against LocalHttpServer on the loopback address and checks what it sends and
 * what it reports. Fetch wires the client's command, headerLine, data and done signals into an
 * Outcome inside a local event loop, so each test reads one finished transfer as plain values. The
 * done signal ends the loop, and an optional action fired after 50 ms can abort the transfer
 * first. The tests cover request lines and identity headers, HEAD, error statuses, redirects
 * followed or refused, a missing length, a refused connection, a stall, abort and a proxy.
 */
#include "platform/http_client.h"

#include "local_http_server.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The fields start at values the client does not report for a finished transfer: -1 for error and
// status, -2 for length. A done signal that never came can therefore be told from one that carried
// zero or -1.
struct Outcome {
    QStringList commands;
    QStringList headers;
    QByteArray body;
    // This counts data signals, not bytes; body is the blocks joined in order.
    int blocks = 0;
    int error = -1;
    int status = -1;
    QString reason;
    qint64 announced = -2;
};

// Runs one GET to its end (or until `act` has aborted it) in a local event loop.
Outcome Fetch(qel::HttpClient& client, const QString& url, const std::function<void(qel::HttpClient&)>& act = {},
              bool head = false)
{
    Outcome o;
    QEventLoop loop;
    // Each connection uses the loop as its context, so it goes when the loop is destroyed at the
    // end of Fetch. That lets the same client be fetched again without handlers from the earlier
    // call writing into a dead Outcome.
    QObject::connect(&client, &qel::HttpClient::command, &loop, [&](const QString& line) { o.commands << line; });
    QObject::connect(&client, &qel::HttpClient::headerLine, &loop, [&](const QString& line) { o.headers << line; });
    QObject::connect(&client, &qel::HttpClient::data, &loop, [&](const QByteArray& block) {
        o.body += block;
        ++o.blocks;
    });
    QObject::connect(&client, &qel::HttpClient::done, &loop, [&](int error, int status, const QString& reason) {
        o.error = error;
        o.status = status;
        o.reason = reason;
        // announcedLength is read inside the done handler, while the client still holds the
        // finished transfer's value.
        o.announced = client.announcedLength();
        loop.quit();
    });
    if (head)
        client.head(url);
    else
        client.get(url);
    // The action quits the loop whether or not it led to done. An aborted transfer therefore
    // returns with the Outcome fields still at their start values.
    if (act)
        QTimer::singleShot(50, &loop, [&] {
            act(client);
            loop.quit();
        });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // a safety net, never a measure
    loop.exec();
    return o;
}

// The request line is reported through command exactly as sent, query string included. The
// announced 7 is the byte count of "[1,2,3]". The server's record is looked up by lower-case
// header names, and without setIdentity the defaults are sent.
TEST(HttpClient, GetsTheBodyWithTheProgramsHeaders)
{
    LocalHttpServer server;
    server.answer(QStringLiteral("/tabela?format=json"), LocalHttpServer::Make(200, "OK", "[1,2,3]"));
    qel::HttpClient client;
    const Outcome o = Fetch(client, server.url(QStringLiteral("/tabela?format=json")));
    EXPECT_EQ(o.error, qel::kHttpNoError);
    EXPECT_EQ(o.status, 200);
    EXPECT_EQ(o.body, "[1,2,3]");
    EXPECT_EQ(o.announced, 7);
    EXPECT_EQ(o.commands, QStringList{QStringLiteral("GET /tabela?format=json HTTP/1.1")});
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].headers.value("user-agent"), "Dorvin 2000");
    EXPECT_TRUE(server.requests()[0].headers.value("from").contains("Mirtal"));
    EXPECT_FALSE(server.requests()[0].headers.contains("cache-control"));
}

// HEAD gives no body but still announces the length a GET would carry. That is the byte size of
// the text, larger than its letter count because of the non-ASCII letters. setIdentity replaces
// the User-Agent and From values, and response header lines come through headerLine unchanged.
TEST(HttpClient, HeadTellsTheHeaderLinesWithTheCallersIdentity)
{
    LocalHttpServer server;
    LocalHttpServer::Answer file = LocalHttpServer::Make(200, "OK", "zawartość pliku");
    file.headers << "Last-Modified: Sat, 21 Dec 2002 10:00:00 GMT";
    server.answer(QStringLiteral("/pliki/a.exe"), file);
    qel::HttpClient client;
    client.setIdentity(QStringLiteral("AA/2002/09"), QStringLiteral("aktualizacja"));
    const Outcome o = Fetch(client, server.url(QStringLiteral("/pliki/a.exe")), {}, true);
    EXPECT_EQ(o.status, 200);
    EXPECT_TRUE(o.body.isEmpty());
    EXPECT_EQ(o.announced, QByteArray("zawartość pliku").size());
    EXPECT_EQ(o.commands, QStringList{QStringLiteral("HEAD /pliki/a.exe HTTP/1.1")});
    EXPECT_TRUE(o.headers.contains(QStringLiteral("Last-Modified: Sat, 21 Dec 2002 10:00:00 GMT"))) << o.headers.join(u'|').toStdString();
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].line, "HEAD /pliki/a.exe HTTP/1.1");
    EXPECT_EQ(server.requests()[0].headers.value("user-agent"), "AA/2002/09");
    EXPECT_EQ(server.requests()[0].headers.value("from"), "aktualizacja");
    EXPECT_EQ(server.requests()[0].headers.value("accept"), "image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, */*");
}

// Both 404 for an unknown path and 500 arrive with kHttpNoError. The error code is kept for
// transport failures, while the status, the reason and the body of the error page are passed on.
TEST(HttpClient, StatusesAboveFourHundredAreTheServersAnswer)
{
    LocalHttpServer server;
    server.answer(QStringLiteral("/500"), LocalHttpServer::Make(500, "Internal Server Error", "awaria"));
    qel::HttpClient client;
    Outcome o = Fetch(client, server.url(QStringLiteral("/brak")));
    EXPECT_EQ(o.error, qel::kHttpNoError);
    EXPECT_EQ(o.status, 404);
    EXPECT_EQ(o.reason, QStringLiteral("Not Found"));
    o = Fetch(client, server.url(QStringLiteral("/500")));
    EXPECT_EQ(o.status, 500);
    EXPECT_EQ(o.body, "awaria");
}

// The client issues the second GET itself for the Location target. Both request lines are reported
// through command, in order, and only the final answer reaches done.
TEST(HttpClient, RedirectIsFollowedAndAnnounced)
{
    LocalHttpServer server;
    LocalHttpServer::Answer moved = LocalHttpServer::Make(301, "Moved Permanently", "");
    moved.location = server.url(QStringLiteral("/nowy")).toLatin1();
    server.answer(QStringLiteral("/stary"), moved);
    server.answer(QStringLiteral("/nowy"), LocalHttpServer::Make(200, "OK", "tu"));
    qel::HttpClient client;
    const Outcome o = Fetch(client, server.url(QStringLiteral("/stary")));
    EXPECT_EQ(o.status, 200);
    EXPECT_EQ(o.body, "tu");
    EXPECT_EQ(o.commands, QStringList({QStringLiteral("GET /stary HTTP/1.1"), QStringLiteral("GET /nowy HTTP/1.1")}));
}

// The redirected signal comes before any request to the new place. Aborting inside the handler
// stops the follow-up: no second command, no request on the other server, no done, and the client
// is idle again.
TEST(HttpClient, ARedirectIsToldBeforeItIsFollowedAndCanBeRefused)
{
    LocalHttpServer server;
    LocalHttpServer elsewhere;
    LocalHttpServer::Answer moved = LocalHttpServer::Make(302, "Found", "");
    moved.location = elsewhere.url(QStringLiteral("/obcy")).toLatin1();
    server.answer(QStringLiteral("/stary"), moved);
    qel::HttpClient client;
    QList<QUrl> told;
    QStringList commands;
    bool done = false;
    QEventLoop loop;
    QObject::connect(&client, &qel::HttpClient::command, &loop, [&](const QString& line) { commands << line; });
    QObject::connect(&client, &qel::HttpClient::done, &loop, [&] {
        done = true;
        loop.quit();
    });
    QObject::connect(&client, &qel::HttpClient::redirected, &loop, [&](const QUrl& to) {
        told << to;
        client.abort();
        loop.quit();
    });
    client.get(server.url(QStringLiteral("/stary")));
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);  // a safety net, never a measure
    loop.exec();
    EXPECT_EQ(told, QList<QUrl>{QUrl(elsewhere.url(QStringLiteral("/obcy")))});
    EXPECT_FALSE(done);  // no done after the refusal
    EXPECT_EQ(commands, QStringList{QStringLiteral("GET /stary HTTP/1.1")});
    EXPECT_TRUE(elsewhere.requests().isEmpty());
    EXPECT_FALSE(client.busy());
}

TEST(HttpClient, NoLengthNoServerAndStalledServer)
{
    LocalHttpServer server;
    LocalHttpServer::Answer unknown = LocalHttpServer::Make(200, "OK", "bez dlugosci");
    unknown.announceLength = false;
    server.answer(QStringLiteral("/x"), unknown);
    LocalHttpServer::Answer hang;
    hang.hang = true;
    server.answer(QStringLiteral("/wolny"), hang);
    qel::HttpClient client;
    // Without a Content-Length, announcedLength is -1 and the whole body still arrives.
    Outcome o = Fetch(client, server.url(QStringLiteral("/x")));
    EXPECT_EQ(o.body, "bez dlugosci");
    EXPECT_EQ(o.announced, -1);

    // Port 1 on the loopback address has no server here, so the connection fails. The result is a
    // non-zero error with status 0, and HttpErrorDescription has text for that code.
    o = Fetch(client, QStringLiteral("http://127.0.0.1:1/"));
    EXPECT_NE(o.error, qel::kHttpNoError);
    EXPECT_EQ(o.status, 0);
    EXPECT_FALSE(qel::HttpErrorDescription(o.error).isEmpty());

    // With a 200 ms stall timeout, the server that never answers ends in kHttpTimeout long before
    // Fetch's safety net.
    client.setStallTimeout(200);
    o = Fetch(client, server.url(QStringLiteral("/wolny")));
    EXPECT_EQ(o.error, qel::kHttpTimeout);
}

// The hung transfer is aborted after 50 ms and never emits done, so error stays at its -1 start
// value. busy is false as soon as abort returns.
TEST(HttpClient, AbortEndsTheTransferWithoutDone)
{
    LocalHttpServer server;
    LocalHttpServer::Answer hang;
    hang.hang = true;
    server.answer(QStringLiteral("/wolny"), hang);
    qel::HttpClient client;
    const Outcome o = Fetch(client, server.url(QStringLiteral("/wolny")), [](qel::HttpClient& c) { c.abort(); });
    EXPECT_EQ(o.error, -1);
    EXPECT_FALSE(client.busy());
}

// The proxy setting holds host, port, user and password; the port here is the text after the last
// colon of the server's URL. Through a proxy the request line carries the absolute URL, which is
// why the proxy's answer is keyed by the full URL.
TEST(HttpClient, ProxySettingsAreApplied)
{
    LocalHttpServer proxy;
    proxy.answer(QStringLiteral("http://kursy.example/tabela"), LocalHttpServer::Make(200, "OK", "przez proxy"));
    qel::HttpClient client;
    const QString port = proxy.url(QString()).section(u':', -1);
    client.setProxy({QStringLiteral("127.0.0.1"), port, QStringLiteral("jan"), QStringLiteral("tajne")});
    const Outcome o = Fetch(client, QStringLiteral("http://kursy.example/tabela"));
    EXPECT_EQ(o.body, "przez proxy");
    ASSERT_EQ(proxy.requests().size(), 1);
    EXPECT_EQ(proxy.requests()[0].line, "GET http://kursy.example/tabela HTTP/1.1");
}

}  // namespace
