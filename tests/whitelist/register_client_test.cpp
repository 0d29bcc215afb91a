/*
 * Tests for VatRegisterClient against a LocalHttpServer that replays recorded register answers
 * from tests/whitelist/data. The fixture maps the search path of each of three taxpayers to its
 * recording and points the client at the local server with a short timeout. A test can replace the
 * answer for a path before calling search or check. The tests cover where the server address comes
 * from, how answers are read into VatSubject and the assigned flag, check-digit refusals made
 * before any request, the register's own error codes, and unusable replies: wrong content, a hang,
 * redirects, an oversize body, an HTTP error and a refused connection.
 */
#include "whitelist/register_client.h"

#include "core/settings.h"
#include "local_http_server.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

namespace {

// Every expected path carries this day in ISO form in its query, so the client must send the date
// that way.
const QDate kDay(2026, 12, 12);
// Three NIPs, each with its own recording: an active, an exempt and a removed taxpayer.
const QString kActive = QStringLiteral("5260001246");
const QString kExempt = QStringLiteral("1234563218");
const QString kRemoved = QStringLiteral("9990000014");
// Both accounts are written with blanks, and one with a country prefix. RegisterAccount reduces
// them to the form the check path carries.
const QString kOwnAccount = QStringLiteral("PL63 1090 1014 1090 1014 0000 0002");
const QString kOtherAccount = QStringLiteral("09 1090 1014 1090 1014 0000 0004");

QByteArray Recorded(const char* name)
{
    return ReadFileBytes(SourceFile(QStringLiteral("tests/whitelist/data/") + QString::fromLatin1(name)));
}

// Register error bodies are served with status 400, as the register's refusals come.
LocalHttpServer::Answer Refusal(const char* name)
{
    return LocalHttpServer::Make(400, "Bad Request", Recorded(name));
}

// The exact path a search is expected to request, query included. Answers are registered under
// this string, and the request-line assertion checks it byte for byte.
QString SearchPath(const QString& nip)
{
    return QStringLiteral("/api/search/nip/") + nip + QStringLiteral("?date=2026-12-12");
}

QString CheckPath(const QString& nip, const QString& account)
{
    return QStringLiteral("/api/check/nip/") + nip + QStringLiteral("/bank-account/") + account +
           QStringLiteral("?date=2026-12-12");
}

// The register's recorded answers on a server of 127.0.0.1.
class RegisterTest : public ::testing::Test {
protected:
    // All three searches are mapped before any test body runs; a test that wants another answer
    // overwrites one path. The short timeout bounds how long the hang case waits.
    RegisterTest()
    {
        server.answer(SearchPath(kActive), LocalHttpServer::Make(200, "OK", Recorded("search_active.json")));
        server.answer(SearchPath(kExempt), LocalHttpServer::Make(200, "OK", Recorded("search_exempt.json")));
        server.answer(SearchPath(kRemoved), LocalHttpServer::Make(200, "OK", Recorded("search_removed.json")));
        client.setServer(server.url(QStringLiteral("/")));
        client.setTimeout(300);
    }

    // home is declared first, so the scratch settings exist before server and client are
    // constructed, and are removed only after both are destroyed.
    ScratchHome home{"2026-12-12T10:00:00"};
    LocalHttpServer server;
    VatRegisterClient client;
};

// With no setting, the client and the helpers use the default register address. A value written
// under BialaLista/AdresSerwera in the qel ini takes over, with its surrounding blanks trimmed.
// Although that value ends in a slash, the built URL has a single slash before "api".
TEST(RegisterAddress, FromQelIniElseTheRegistersOwn)
{
    ScratchHome home("2026-12-12T10:00:00");
    EXPECT_EQ(VatRegisterAddress(), QStringLiteral("https://wl-api.mf.gov.pl"));
    // A client constructed after the ini write picks up the new address, so it reads the address
    // when it is built.
    EXPECT_EQ(VatRegisterClient().server(), QStringLiteral("https://wl-api.mf.gov.pl"));
    qel::IniWriteString(qel::QelIniPath(), QStringLiteral("BialaLista"), QStringLiteral("AdresSerwera"),
                        QStringLiteral(" http://127.0.0.1:8080/ "));
    EXPECT_EQ(VatRegisterClient().server(), QStringLiteral("http://127.0.0.1:8080/"));
    EXPECT_EQ(VatSearchUrl(VatRegisterAddress(), kActive, kDay),
              QStringLiteral("http://127.0.0.1:8080/api/search/nip/5260001246?date=2026-12-12"));
    EXPECT_EQ(VatCheckUrl(DefaultVatRegisterAddress(), kActive, QStringLiteral("63109010141090101400000002"), kDay),
              QStringLiteral("https://wl-api.mf.gov.pl/api/check/nip/5260001246/bank-account/"
                             "63109010141090101400000002?date=2026-12-12"));
}

// The NIP may carry a country prefix, blanks and dashes; the request line shows that only its
// digits are sent. Three searches must cost exactly three requests.
TEST_F(RegisterTest, ActiveExemptAndRemovedTaxpayers)
{
    VatSearchResult r = client.search(QStringLiteral("PL 526-000-12-46"), kDay);
    ASSERT_TRUE(r.failure.isEmpty()) << r.failure.toStdString();
    ASSERT_TRUE(r.answer.subject.has_value());
    const VatSubject& active = *r.answer.subject;
    EXPECT_EQ(active.name, QStringLiteral("PRZEDSIĘBIORSTWO HANDLOWE \"ZORZA\" SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ"));
    EXPECT_EQ(active.statusVat, QStringLiteral("Czynny"));
    EXPECT_EQ(active.regon, QStringLiteral("012345675"));
    EXPECT_EQ(active.krs, QStringLiteral("0000123456"));
    EXPECT_EQ(active.residenceAddress, QStringLiteral("UL. DŁUGA 5/7, 00-950 WARSZAWA"));
    EXPECT_TRUE(active.workingAddress.isEmpty());
    EXPECT_EQ(active.accountNumbers.size(), 3);
    // Accounts in the subject are compared in RegisterAccount form.
    EXPECT_TRUE(active.accountNumbers.contains(RegisterAccount(kOwnAccount)));
    EXPECT_EQ(r.answer.requestId, QStringLiteral("Xk4p2-8a7d9f1"));
    EXPECT_EQ(r.answer.requestDateTime, QStringLiteral("12-12-2026 10:15:42"));

    r = client.search(kExempt, kDay);
    ASSERT_TRUE(r.answer.subject.has_value()) << r.failure.toStdString();
    EXPECT_EQ(r.answer.subject->statusVat, QStringLiteral("Zwolniony"));
    EXPECT_EQ(r.answer.subject->workingAddress, QStringLiteral("UL. POLNA 3, 05-820 PIASTÓW"));

    r = client.search(kRemoved, kDay);
    ASSERT_TRUE(r.answer.subject.has_value()) << r.failure.toStdString();
    EXPECT_EQ(r.answer.subject->statusVat, QStringLiteral("Niezarejestrowany"));
    EXPECT_EQ(r.answer.subject->removalDate, QStringLiteral("2024-06-30"));
    EXPECT_TRUE(r.answer.subject->accountNumbers.isEmpty());
    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_EQ(server.requests()[0].line, QByteArray("GET /api/search/nip/5260001246?date=2026-12-12 HTTP/1.1"));
}

// An NIP that the register does not know is an answer, not a failure. The subject is empty, the
// failure text stays empty, and the request id is still filled so the check can be proved.
TEST_F(RegisterTest, NipNotInTheRegister)
{
    server.answer(SearchPath(kActive), LocalHttpServer::Make(200, "OK", Recorded("search_absent.json")));
    const VatSearchResult r = client.search(kActive, kDay);
    EXPECT_TRUE(r.failure.isEmpty()) << r.failure.toStdString();
    EXPECT_FALSE(r.answer.subject.has_value());
    EXPECT_EQ(r.answer.requestId, QStringLiteral("Xk4p5-aa11bb2"));
    EXPECT_EQ(NotInRegisterText(kActive, kDay),
              QStringLiteral("NIP 5260001246 nie figuruje w wykazie podatników VAT na dzień 12-12-2026."));
}

// Each account is served its own recording. The assigned flag comes from the answer, with no
// failure in either case.
TEST_F(RegisterTest, AccountCheckedTakAndNie)
{
    const QString own = RegisterAccount(kOwnAccount);
    const QString other = RegisterAccount(kOtherAccount);
    server.answer(CheckPath(kActive, own), LocalHttpServer::Make(200, "OK", Recorded("check_tak.json")));
    server.answer(CheckPath(kActive, other), LocalHttpServer::Make(200, "OK", Recorded("check_nie.json")));
    VatCheckResult r = client.check(kActive, kOwnAccount, kDay);
    ASSERT_TRUE(r.failure.isEmpty()) << r.failure.toStdString();
    EXPECT_TRUE(r.answer.assigned);
    EXPECT_EQ(r.answer.requestId, QStringLiteral("Xk4p6-c0ffee1"));
    r = client.check(kActive, kOtherAccount, kDay);
    ASSERT_TRUE(r.failure.isEmpty()) << r.failure.toStdString();
    EXPECT_FALSE(r.answer.assigned);
}

// NIP and account check digits are verified locally. An empty NIP, changed check digits or a
// too-short account each give a fixed message. The empty request log proves that nothing reached
// the server.
TEST_F(RegisterTest, WrongCheckDigitsAreRefusedBeforeAnyRequest)
{
    EXPECT_EQ(client.search(QStringLiteral("7250001235"), kDay).failure, QStringLiteral("NIP ma błędne cyfry kontrolne."));
    EXPECT_EQ(client.search(QString(), kDay).failure, QStringLiteral("NIP ma błędne cyfry kontrolne."));
    EXPECT_EQ(client.check(kActive, QStringLiteral("64109010141090101400000002"), kDay).failure,
              QStringLiteral("Numer konta ma błędne cyfry kontrolne."));
    EXPECT_EQ(client.check(kActive, QStringLiteral("10901014"), kDay).failure,
              QStringLiteral("Numer konta ma błędne cyfry kontrolne."));
    EXPECT_EQ(client.check(QStringLiteral("7250001235"), kOwnAccount, kDay).failure,
              QStringLiteral("NIP ma błędne cyfry kontrolne."));
    EXPECT_TRUE(server.requests().isEmpty());
}

// A 400 carrying a known register code becomes a message naming the rejected NIP or date. After a
// CRLF, it adds the register's code and text.
TEST_F(RegisterTest, RegistersErrorCodesBecomePolishMessages)
{
    server.answer(SearchPath(kActive), Refusal("error_nip.json"));
    server.answer(SearchPath(kExempt), Refusal("error_date.json"));
    VatSearchResult r = client.search(kActive, kDay);
    EXPECT_FALSE(r.answer.subject.has_value());
    EXPECT_EQ(r.failure, QStringLiteral("Wykaz podatników VAT nie przyjął NIP 5260001246.\r\nOdpowiedź wykazu (WL-113): "
                                        "Pole 'NIP' ma nieprawidłową długość. Wymagane 10 znaków (3)."));
    r = client.search(kExempt, kDay);
    EXPECT_EQ(r.failure, QStringLiteral("Wykaz podatników VAT nie przyjął daty 12-12-2026.\r\nOdpowiedź wykazu (WL-118): "
                                        "Data sprzed zakresu rejestru wykazu."));
}

// Whatever is not the register's answer of that kind is one message, never a half-read subject.
TEST_F(RegisterTest, AnythingButTheRegistersJsonIsRefused)
{
    const QByteArray active = Recorded("search_active.json");
    const QList<LocalHttpServer::Answer> answers = {
        LocalHttpServer::Make(200, "OK", "<html><body>Przerwa techniczna</body></html>"),
        LocalHttpServer::Make(200, "OK", QByteArray(active).replace("\"nip\":\"5260001246\",", "")),
        LocalHttpServer::Make(200, "OK", QByteArray(active).replace("\"nip\":\"5260001246\"", "\"nip\":\"1234563218\"")),
        LocalHttpServer::Make(200, "OK", QByteArray(active).replace("90109010141090101400000001", "9010901014109010140000000")),
        LocalHttpServer::Make(200, "OK", QByteArray(active).replace("\"Czynny\"", "\"Aktywny\"")),
        LocalHttpServer::Make(200, "OK", QByteArray(active).replace("\"requestId\":\"Xk4p2-8a7d9f1\"", "\"requestId\":null")),
        LocalHttpServer::Make(200, "OK", QByteArray(active).replace("\"hasVirtualAccounts\":false", "\"hasVirtualAccounts\":\"nie\"")),
        LocalHttpServer::Make(200, "OK", Recorded("check_tak.json")),
        LocalHttpServer::Make(400, "Bad Request", "{\"code\":\"XX-1\",\"message\":\"?\"}"),
    };
    for (const LocalHttpServer::Answer& a : answers) {
        server.answer(SearchPath(kActive), a);
        const VatSearchResult r = client.search(kActive, kDay);
        EXPECT_FALSE(r.answer.subject.has_value()) << a.body.toStdString();
        EXPECT_TRUE(r.failure.startsWith(QStringLiteral("Odpowiedź serwera nie jest odpowiedzią wykazu podatników VAT.")))
            << r.failure.toStdString();
    }
    // A check answer whose accountAssigned is a string instead of a boolean is refused the same
    // way.
    server.answer(CheckPath(kActive, RegisterAccount(kOwnAccount)),
                  LocalHttpServer::Make(200, "OK", "{\"result\":{\"accountAssigned\":\"tak\",\"requestId\":\"a\","
                                                   "\"requestDateTime\":\"b\"}}"));
    EXPECT_TRUE(client.check(kActive, kOwnAccount, kDay).failure.startsWith(QStringLiteral("Odpowiedź serwera nie jest")));
}

// Covers five replies in turn. A server that never answers gives the no-response message. A
// redirect to another server is refused without contacting it. A body one byte over
// kVatRegisterBodyLimit is refused. An HTTP 503 names its status and asks to retry. A refused
// connection is reported as such.
TEST_F(RegisterTest, NoConnectionTimeoutRedirectAndHugeBody)
{
    LocalHttpServer::Answer hang;
    hang.hang = true;
    server.answer(SearchPath(kActive), hang);
    VatSearchResult r = client.search(kActive, kDay);
    EXPECT_TRUE(r.failure.startsWith(QStringLiteral("Wykaz podatników VAT nie odpowiada.\r\n"))) << r.failure.toStdString();

    LocalHttpServer elsewhere;
    elsewhere.answer(SearchPath(kExempt), LocalHttpServer::Make(200, "OK", Recorded("search_exempt.json")));
    // The redirect points at a second local server that holds a valid answer. Its empty request
    // log shows the client never followed the redirect there.
    LocalHttpServer::Answer moved = LocalHttpServer::Make(302, "Found", "");
    moved.location = elsewhere.url(SearchPath(kExempt)).toLatin1();
    server.answer(SearchPath(kExempt), moved);
    r = client.search(kExempt, kDay);
    EXPECT_TRUE(r.failure.startsWith(QStringLiteral("Wykaz podatników VAT nie odpowiada: serwer odsyła pod inny adres")))
        << r.failure.toStdString();
    EXPECT_FALSE(r.answer.subject.has_value());
    EXPECT_TRUE(elsewhere.requests().isEmpty());

    server.answer(SearchPath(kRemoved), LocalHttpServer::Make(200, "OK", QByteArray(kVatRegisterBodyLimit + 1, ' ')));
    r = client.search(kRemoved, kDay);
    EXPECT_TRUE(r.failure.startsWith(QStringLiteral("Odpowiedź serwera jest większa niż 1 MB"))) << r.failure.toStdString();

    server.answer(SearchPath(kActive), LocalHttpServer::Make(503, "Service Unavailable", "przerwa"));
    EXPECT_EQ(client.search(kActive, kDay).failure,
              QStringLiteral("Wykaz podatników VAT nie odpowiada. Serwer odpowiedział: 503 Service Unavailable.\r\n"
                             "Spróbuj ponownie za chwilę."));

    // The test expects nothing to listen on port 1 of the local host, so the connection is
    // refused.
    client.setServer(QStringLiteral("http://127.0.0.1:1"));
    r = client.search(kActive, kDay);
    EXPECT_TRUE(r.failure.startsWith(QStringLiteral("Wykaz podatników VAT nie odpowiada.\r\nSerwer odmówił połączenia")))
        << r.failure.toStdString();
}

// A redirect within the register's own server is followed.
TEST_F(RegisterTest, RedirectOnTheSameServerIsFollowed)
{
    LocalHttpServer::Answer moved = LocalHttpServer::Make(301, "Moved Permanently", "");
    moved.location = server.url(QStringLiteral("/v2") + SearchPath(kActive)).toLatin1();
    server.answer(SearchPath(kActive), moved);
    server.answer(QStringLiteral("/v2") + SearchPath(kActive), LocalHttpServer::Make(200, "OK", Recorded("search_active.json")));
    const VatSearchResult r = client.search(kActive, kDay);
    EXPECT_TRUE(r.answer.subject.has_value()) << r.failure.toStdString();
    EXPECT_EQ(server.requests().size(), 2);
}

}  // namespace
