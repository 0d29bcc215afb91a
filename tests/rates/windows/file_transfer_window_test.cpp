/*
 * Runs the exchange-rate download end to end through the TeAkt transfer dialog, with a
 * LocalHttpServer answering each request. TransferTest switches the file fetcher to
 * FetchFileWithDialog for each test and puts it back afterwards, and it points the AdresTabeli
 * setting at the local server. It also scripts the dialog through prompts, so that a button is
 * pressed as soon as the window opens. Each test then checks what DownloadRates returned or threw,
 * the messages shown, the page file and its replacement copy, the requests the server saw and the
 * stored rate units. The last tests build TeAkt directly to check progress, captions and proxy
 * settings.
 */
#include "rates/windows/file_transfer_window.h"

#include "core/database.h"
#include "core/file_transfer.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/small_copies.h"
#include "local_http_server.h"
#include "rates/rate_download.h"
#include "rates_fixture.h"
#include "widgets/component_access.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace {

// Index of the currency entry read with Units(). A successful JSON download sets it to 37011, and
// 40543 is the value a failed or cancelled download must leave in place.
constexpr int kUsd = 16;

// The download as the launcher runs it, through the transfer dialog, against a
// server on 127.0.0.1.
class TransferTest : public RatesTest {
protected:
    // The fetcher is swapped only after the base fixture is set up, and the old one is kept in
    // previous_ for TearDown. Every test starts pointed at kTable, and a test that needs another
    // path calls setAddress again.
    void SetUp() override
    {
        RatesTest::SetUp();
        previous_ = SetFileFetcher(FetchFileWithDialog);
        setAddress(kTable);
    }
    // Puts back the fetcher saved in SetUp. Without this, later tests would keep fetching through
    // the dialog.
    void TearDown() override { SetFileFetcher(std::move(previous_)); }

    // Writes the full server URL for the given path into the NBP/AdresTabeli key of the program's
    // ini file, and the download fetches from there.
    void setAddress(const QString& path)
    {
        qel::IniWriteString(qel::QelIniPath(), QStringLiteral("NBP"), QStringLiteral("AdresTabeli"), server.url(path));
    }
    // The dialog's answer: "Pobierz plik" pressed, and optionally cancel soon after.
    void pressDownload(bool thenCancel = false)
    {
        // The act callback runs with the dialog once it opens. The cancel timer has to be queued
        // before the click, because clicking bPobierz only returns after the transfer has ended.
        // The timer is bound to the dialog, so it is dropped if the dialog goes first. counter and
        // received are read after the click, once the transfer has finished.
        qel::Reply r;
        r.act = [this, thenCancel](QDialog& d) {
            if (thenCancel)
                QTimer::singleShot(100, &d, [&d] { ClickComponent(&d, QStringLiteral("bAnuluj")); });
            ClickComponent(&d, QStringLiteral("bPobierz"));
            // Assumes the window handed to the reply is a TeAkt. Its counter is compared with
            // kTransferStored or kTransferCancelled.
            counter = static_cast<TeAkt&>(d).counter();
            received = ComponentText(&d, QStringLiteral("lbSciagnieto"));
        };
        // Queues the reply for the next window the code under test opens.
        prompts.answer(r);
    }
    // Runs the download; the error it raised, empty when none.
    QString download()
    {
        // The result of DownloadRates goes into downloaded. An EQelError becomes its message, and
        // any other exception escapes and fails the test. An empty string means both success and a
        // cancel by the user, so tests also check downloaded.
        try {
            downloaded = DownloadRates();
            return QString();
        } catch (const EQelError& e) {
            return e.message();
        }
    }
    // The one message of a failed download, as the launcher shows it.
    QString failure(const QString& why) const
    {
        // The expected error starts with '%' and always names the kTable address. It fits only
        // tests that keep the default address, which is why the no-server test builds its own
        // text.
        return QStringLiteral("%Nie udało się pobrać kursów walut.\r\n") + why +
               QStringLiteral("\r\nKursy walut pozostały bez zmian. Adres: ") + server.url(kTable);
    }
    // Keeps only Message prompts, so the transfer window itself is not counted. When a prompt has
    // a detail, it is joined to the text with '|'.
    QStringList messages() const
    {
        QStringList m;
        for (const qel::Prompt& p : prompts.asked()) {
            if (p.kind == qel::Prompt::Kind::Message)
                m << (p.detail.isEmpty() ? p.text : p.text + u'|' + p.detail);
        }
        return m;
    }
    // File the downloaded page is written to. ReplacementCopyName of it holds the previous
    // contents after a successful download.
    QString page() const { return qel::DefaultDatabaseFolder() + QStringLiteral("kursy.asp"); }
    void givePath(const QString& path, LocalHttpServer::Answer a) { server.answer(path, std::move(a)); }

    // The server matches the path including its query, as the request-line check below shows.
    static inline const QString kTable = QStringLiteral("/api/exchangerates/tables/A/?format=json");
    LocalHttpServer server;
    bool downloaded = false;
    // Counter of the dialog after the click, one of the kTransfer states.
    qint64 counter = 0;
    QString received;
    FileFetcher previous_;
};

TEST_F(TransferTest, JsonTableIsFetchedStoredAndAnnounced)
{
    givePath(kTable, LocalHttpServer::Make(200, "OK", Fixture("tabela_a.json")));
    // The old bytes are written first, so the test can see that they move to the replacement copy
    // while the page gets the new bytes.
    WriteFileBytes(page(), "poprzednia");
    pressDownload();
    EXPECT_EQ(download(), QString());
    EXPECT_TRUE(downloaded);
    EXPECT_EQ(counter, kTransferStored);
    // 37011 units come from the USD entry of the JSON fixture.
    EXPECT_EQ(Units(kUsd), 37011);
    EXPECT_EQ(LatestTableName(), QStringLiteral("Tabela nr 238/A/NBP/2020 z dnia 2020-12-07"));
    // Exactly one message: the source address as text and the table's name as detail.
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Pobrałem kursy walut z ") + server.url(kTable) +
                                      QStringLiteral(".|Tabela nr 238/A/NBP/2020 z dnia 2020-12-07")});
    EXPECT_EQ(ReadFileBytes(page()), Fixture("tabela_a.json"));
    EXPECT_EQ(ReadFileBytes(ReplacementCopyName(page())), "poprzednia");
    // A single request: no retry and no second fetch.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].line, "GET /api/exchangerates/tables/A/?format=json HTTP/1.1");
    // The first prompt is the transfer window, opened before the message.
    EXPECT_EQ(prompts.asked()[0].kind, qel::Prompt::Kind::Window);
    EXPECT_EQ(prompts.asked()[0].title, QStringLiteral("Aktualizacja danych"));
}

TEST_F(TransferTest, PageInTheOldFormatAndARedirectToIt)
{
    // The first path answers 302 with a Location pointing to the HTML page. The fetcher follows
    // it, which is why the server counts two requests.
    LocalHttpServer::Answer moved = LocalHttpServer::Make(302, "Found", "");
    moved.location = server.url(QStringLiteral("/Kursy/KursyA.html")).toLatin1();
    givePath(QStringLiteral("/kursy"), moved);
    LocalHttpServer::Answer html = LocalHttpServer::Make(200, "OK", Fixture("kursy_a.html"));
    html.contentType = "text/html; charset=utf-8";
    givePath(QStringLiteral("/Kursy/KursyA.html"), html);
    setAddress(QStringLiteral("/kursy"));
    pressDownload();
    EXPECT_EQ(download(), QString());
    // 41234 units and the table name are read from the HTML fixture, served as text/html.
    EXPECT_EQ(Units(kUsd), 41234);
    EXPECT_EQ(LatestTableName(), QStringLiteral("Tabela Nr 163/A/NBP/2002 z Dnia 2002-08-21"));
    EXPECT_EQ(server.requests().size(), 2);
}

// name becomes the gtest case suffix, status, reason and body build the reply, and why is the
// middle part of the expected error.
struct FailureCase {
    const char* name;
    int status;
    const char* reason;
    const char* body;
    const char* why;
};

class TransferFailureTest : public TransferTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(TransferFailureTest, ReplacesNothingAndSaysWhy)
{
    const FailureCase c = GetParam();
    givePath(kTable, LocalHttpServer::Make(c.status, c.reason, c.body));
    WriteFileBytes(page(), "poprzednia");
    pressDownload();
    // One message, raised once the transfer window is gone; none on the way.
    EXPECT_EQ(download(), failure(QString::fromUtf8(c.why)));
    // A transfer that failed ends in the cancelled state, just as a user cancel does.
    EXPECT_EQ(counter, kTransferCancelled);
    EXPECT_EQ(messages(), QStringList());
    // Nothing is replaced. The page keeps its old bytes, no replacement copy is made, the units
    // stay at 40543, there is no latest table date and no rate store file is created.
    EXPECT_EQ(ReadFileBytes(page()), "poprzednia");
    EXPECT_FALSE(QFileInfo::exists(ReplacementCopyName(page())));
    EXPECT_EQ(Units(kUsd), 40543);
    EXPECT_EQ(LatestTableDate(), 0);
    EXPECT_FALSE(QFileInfo::exists(RateStorePath()));
}

// Both 404 and 500 are reported with their status line. A 200 with an empty body also counts as a
// failure, with its own text. The name lambda makes cases such as
// ReplacesNothingAndSaysWhy/EmptyBody.
INSTANTIATE_TEST_SUITE_P(
    Answers, TransferFailureTest,
    ::testing::Values(FailureCase{"NotFound", 404, "Not Found", "Brak danych",
                                  "Serwer odpowiedział: 404 Not Found.\r\nSpróbuj ponownie później; jeśli to się "
                                  "powtarza, sprawdź adres."},
                      FailureCase{"ServerError", 500, "Internal Server Error", "<html>awaria</html>",
                                  "Serwer odpowiedział: 500 Internal Server Error.\r\nSpróbuj ponownie później; "
                                  "jeśli to się powtarza, sprawdź adres."},
                      FailureCase{"EmptyBody", 200, "OK", "",
                                  "Serwer nie przysłał żadnych danych. Spróbuj ponownie później."}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(TransferTest, SlowServerIsCancelled)
{
    // A hanging answer never replies. pressDownload(true) presses bAnuluj 100 ms after the
    // download starts, so the test ends through the cancel path.
    LocalHttpServer::Answer hang;
    hang.hang = true;
    givePath(kTable, hang);
    pressDownload(true);
    // Stopped by the user: nothing to tell.
    EXPECT_EQ(download(), QString());
    EXPECT_FALSE(downloaded);
    EXPECT_EQ(counter, kTransferCancelled);
    EXPECT_EQ(messages(), QStringList());
    // The cancelled transfer leaves no page file behind.
    EXPECT_FALSE(QFileInfo::exists(page()));
    EXPECT_EQ(Units(kUsd), 40543);
}

TEST_F(TransferTest, NoServerGivesOneMessageWithTheReasonAndWhatToDo)
{
    // Nothing accepts connections at this address, so the connection is refused. The expected text
    // is written out in full because failure() assumes kTable.
    const QString address = QStringLiteral("http://127.0.0.1:1/tabela");
    qel::IniWriteString(qel::QelIniPath(), QStringLiteral("NBP"), QStringLiteral("AdresTabeli"), address);
    pressDownload();
    EXPECT_EQ(download(), QStringLiteral("%Nie udało się pobrać kursów walut.\r\nSerwer odmówił połączenia. Sprawdź, "
                                         "czy komputer jest połączony z internetem, i spróbuj ponownie za chwilę.\r\n"
                                         "Kursy walut pozostały bez zmian. Adres: ") +
                              address);
    // The refusal comes back only as the thrown error, with no message on the way.
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(TransferTest, CancelBeforeTheTransferFetchesNothing)
{
    // bAnuluj is pressed without bPobierz, so the server must not see a single request.
    qel::Reply r;
    r.act = [](QDialog& d) { ClickComponent(&d, QStringLiteral("bAnuluj")); };
    prompts.answer(r);
    EXPECT_EQ(download(), QString());
    EXPECT_FALSE(downloaded);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(TransferTest, ProgressWithAndWithoutALength)
{
    // The same size is sent twice: once with a Content-Length, and once without it when
    // announceLength is false.
    givePath(QStringLiteral("/z"), LocalHttpServer::Make(200, "OK", QByteArray(1500, 'x')));
    LocalHttpServer::Answer unknown = LocalHttpServer::Make(200, "OK", QByteArray(2500, 'y'));
    unknown.announceLength = false;
    givePath(QStringLiteral("/bez"), unknown);
    {
        // Each dialog lives in its own scope, so it is destroyed before the next one is built.
        TeAkt d;
        d.setTransfer(server.url(QStringLiteral("/z")), qel::DefaultDatabaseFolder() + QStringLiteral("z.txt"));
        ClickComponent(&d, QStringLiteral("bPobierz"));
        EXPECT_TRUE(d.succeeded());
        EXPECT_EQ(ComponentText(&d, QStringLiteral("lbStatus")), QStringLiteral("Zakończono pomyślnie."));
        // With a length known, the bar's maximum and value both reach 1500 bytes. Shown in kB with
        // three decimals and a comma, 1500 bytes reads as "1,500 kB".
        EXPECT_EQ(d.findChild<QProgressBar*>(QStringLiteral("pbPostep"))->maximum(), 1500);
        EXPECT_EQ(d.findChild<QProgressBar*>(QStringLiteral("pbPostep"))->value(), 1500);
        EXPECT_EQ(ComponentText(&d, QStringLiteral("lbSciagnieto")), QStringLiteral("1,500 kB"));
        EXPECT_EQ(ComponentText(&d, QStringLiteral("lbURL")), server.url(QStringLiteral("/z")));
    }
    {
        TeAkt d;
        d.setTransfer(server.url(QStringLiteral("/bez")), qel::DefaultDatabaseFolder() + QStringLiteral("bez.txt"));
        ClickComponent(&d, QStringLiteral("bPobierz"));
        EXPECT_TRUE(d.succeeded());
        // Without a length, only the received amount is shown.
        EXPECT_EQ(d.findChild<QProgressBar*>(QStringLiteral("pbPostep"))->value(), 0);  // the bar does not move
        EXPECT_EQ(ComponentText(&d, QStringLiteral("lbSciagnieto")), QStringLiteral("2,500 kB"));
    }
    // With a total, " z " and the total follow the received part. A total of -1 leaves it out.
    EXPECT_EQ(ReceivedText(1500, 40000), QStringLiteral("1,500 kB z 40,000 kB"));
    EXPECT_EQ(ReceivedText(2500, -1), QStringLiteral("2,500 kB"));
}

TEST_F(TransferTest, ProxyFieldsHavePolishCaptions)
{
    TeAkt d;
    EXPECT_EQ(ComponentText(&d, QStringLiteral("lbProxy")), QStringLiteral("Adres serwera proxy:"));
    EXPECT_EQ(ComponentText(&d, QStringLiteral("lbProxyPort")), QStringLiteral("Port:"));
    EXPECT_EQ(ComponentText(&d, QStringLiteral("lbProxyUsername")), QStringLiteral("Nazwa użytkownika:"));
    EXPECT_EQ(ComponentText(&d, QStringLiteral("lbProxyPassword")), QStringLiteral("Hasło:"));
}

TEST_F(TransferTest, ProxySettingsPersistAndReachTheRequest)
{
    // The proxy server answers for the absolute URL, which is the form an HTTP proxy receives in
    // its request line.
    LocalHttpServer proxy;
    proxy.answer(QStringLiteral("http://kursy.example/tabela"), LocalHttpServer::Make(200, "OK", "przez proxy"));
    {
        TeAkt d;
        ASSERT_TRUE(SetComponent(&d, QStringLiteral("cbPRoxy"), QStringLiteral("1")));
        ASSERT_TRUE(SetComponent(&d, QStringLiteral("eProxy"), QStringLiteral("127.0.0.1")));
        // The port is the part of the proxy's URL after its last ':'.
        ASSERT_TRUE(SetComponent(&d, QStringLiteral("eProxyPort"), proxy.url(QString()).section(u':', -1)));
    }
    // A new dialog shows the values the first one set, so the proxy settings outlive the dialog.
    TeAkt d;
    EXPECT_EQ(ComponentText(&d, QStringLiteral("eProxy")), QStringLiteral("127.0.0.1"));
    ASSERT_TRUE(SetComponent(&d, QStringLiteral("eProxyPassword"), QStringLiteral("tajne")));
    EXPECT_NE(ComponentText(&d, QStringLiteral("eProxyPassword")), QStringLiteral("tajne"));  // the dump never shows it
    // eProxyPort is enabled because cbPRoxy is checked.
    EXPECT_TRUE(d.findChild<QWidget*>(QStringLiteral("eProxyPort"))->isEnabled());
    d.setTransfer(QStringLiteral("http://kursy.example/tabela"), qel::DefaultDatabaseFolder() + QStringLiteral("p.txt"));
    ClickComponent(&d, QStringLiteral("bPobierz"));
    EXPECT_TRUE(d.succeeded());
    ASSERT_EQ(proxy.requests().size(), 1);
    EXPECT_EQ(proxy.requests()[0].line, "GET http://kursy.example/tabela HTTP/1.1");
    // The checkbox is stored as "True" under the AutoRejestracja section.
    EXPECT_EQ(qel::ReadSetting(QStringLiteral("AutoRejestracja"), QStringLiteral("cbPRoxy_Checked")), QStringLiteral("True"));
}

}  // namespace
