/*
 * Tests the updater end to end against a local HTTP server: reading the update index, checking
 * mirror hosts and file names, downloading files with size and SHA-256 checks, and refusing
 * runnable files over plain http. It also covers the two ways the program file is replaced,
 * keeping the current version, and the last-update day. Each fixture test gets its own scratch
 * home, scripted prompts that record what the user was asked and what they answer, and a server
 * that records every request. Tests read the update log back through the CP1250 decoder, since it
 * is written in that encoding.
 */
#include "care/auto_update.h"
#include "core/file_transfer.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "core/settings.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "platform/registry.h"
#include "platform/shortcuts.h"
#include "local_http_server.h"
#include "scratch_home.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The index of a small update server; {SEKCJA} is the program's section.
QByteArray Index(const QByteArray& section, const QByteArray& announcement = "Nowa   wersja  programu")
{
    // Builds an index with three mirrors. Only the first is a plain host ending in ".pl"; the
    // second is outside ".pl", and the third only ends in ".pl" because of its path. The default
    // announcement has runs of spaces so that the announcement splitting is exercised.
    return "[Informacja]\r\nInformacja=" + announcement +
           "\r\n[-Serwery]\r\nWarszawa=lustro.waw.pl\r\nZagranica=mirror.example.com\r\n"
           "Zly=zly.com/x.pl\r\n" +
           section;
}

// Three file lines. The second one has an empty note field, so the index keeps only two files. The
// "<info>" key fills the index's info text rather than naming a file.
const QByteArray kTwoFiles = "[Mirtal]\r\n<info>=Poprawki formularzy\r\n"
                             "dane.dat=nowe dane;Tabele na 2003 rok;/pliki/dane.dat\r\n"
                             "pusty.dat=;bez notki;/pliki/pusty.dat\r\n"
                             "mirtal=program;Nowa wersja programu;/pliki/mirtal\r\n";

// A 200 answer with a binary content type. A Last-Modified header is added only when a value is
// given, so the same helper serves both the dated and the undated HEAD cases.
LocalHttpServer::Answer Body(const QByteArray& body, const QByteArray& lastModified = {})
{
    LocalHttpServer::Answer a = LocalHttpServer::Make(200, "OK", body);
    a.contentType = "application/octet-stream";
    if (!lastModified.isEmpty())
        a.headers << "Last-Modified: " + lastModified;
    return a;
}

// Fixture shared by the download tests. Members are built in declaration order, so the scratch
// home exists before the working folder is looked up.
class AutoUpdate : public ::testing::Test {
protected:
    ScratchHome home;
    qel::ScriptedPrompts script;
    LocalHttpServer server;
    // Stored with a trailing slash because the tests build paths as folder + name.
    QString folder = qel::WithTrailingSlash(UpdateWorkingFolder());

    // Index and file paths on the local server sit under "/akt/".
    QString serverFolder() const { return server.url(QStringLiteral("/akt/")); }
    // The program file is bin/mirtal inside the scratch home. Passing true for fast turns on the
    // mode that offers to replace the running program at once.
    UpdateSetup setup(bool fast = false) const
    {
        return {QStringLiteral("Mirtal"), home.file(QStringLiteral("bin/mirtal")), folder, fast};
    }
    QString log() const { return qel::DecodeCp1250(ReadFileBytes(UpdateLogFile(folder))); }
    // Joins each prompt's text and detail, so a test can search both with one string.
    QStringList askedTexts() const
    {
        QStringList texts;
        for (const qel::Prompt& p : script.asked())
            texts << p.text + u'\n' + p.detail;
        return texts;
    }
};

// Fields are numbered from 1: field 1 is the key before '=', and the rest are split on ';'. Asking
// past the last field gives an empty string. An '=' inside a field cuts off what comes before it,
// so "op=is" reads as field 3 "is" and field 4 is still the path.
TEST(AutoUpdateIndex, FieldsFollowTheSeparatorRule)
{
    struct Case {
        const char* line;
        int n;
        const char* field;
    } cases[] = {
        {"a.dat=nota;opis;/p/a.dat", 1, "a.dat"},   {"a.dat=nota;opis;/p/a.dat", 2, "nota"},
        {"a.dat=nota;opis;/p/a.dat", 3, "opis"},    {"a.dat=nota;opis;/p/a.dat", 4, "/p/a.dat"},
        {"a.dat=nota;opis;/p/a.dat", 5, ""},        {"a.dat=nota;opis;/p/a.dat;ABC", 5, "ABC"},
        {"a.dat=nota;op=is;/p/a.dat", 3, "is"},     {"a.dat=nota;op=is;/p/a.dat", 4, "/p/a.dat"},
        {"a.dat=;opis;/p", 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IndexField(QString::fromUtf8(c.line), c.n), QString::fromUtf8(c.field)) << c.line << " " << c.n;
    // Each run of spaces becomes one CRLF: "Nowa   wersja  programu" becomes three lines. A blank
    // line between CRLFs collapses into a single CRLF.
    EXPECT_EQ(AnnouncementText(QStringLiteral("Nowa   wersja  programu")), QStringLiteral("Nowa\r\nwersja\r\nprogramu"));
    EXPECT_EQ(AnnouncementText(QStringLiteral("Koniec.\r\n\r\nDalej")), QStringLiteral("Koniec.\r\nDalej"));
}

// Matching on ".pl" ignores case ("qel.PL"). Anything carrying a path, port or user part is
// rejected, and so is a bare ".pl" or "pl" with no label before it.
TEST(AutoUpdateIndex, OnlyPlainHostsEndingInPlAreMirrors)
{
    for (const char* host : {"lustro.waw.pl", "qel.PL", "a-b.c.pl"})
        EXPECT_TRUE(IsUsableMirrorHost(QString::fromLatin1(host))) << host;
    for (const char* host : {"mirror.example.com", "zly.com/x.pl", "x.pl:8080", "user@x.pl", "", ".pl", "pl"})
        EXPECT_FALSE(IsUsableMirrorHost(QString::fromLatin1(host))) << host;
}

// Names with spaces and names without an extension are plain. Dot names, either slash, a drive
// prefix and the empty string are rejected.
TEST(AutoUpdateIndex, FileNamesWithFoldersAreNotPlain)
{
    for (const char* name : {"dane.dat", "Kopia dane.dat", "mirtal"})
        EXPECT_TRUE(IsPlainFileName(QString::fromUtf8(name))) << name;
    for (const char* name : {"../dane.dat", "..", ".", "a/b.dat", "/etc/passwd", "C:dane.dat", "a\\b", ""})
        EXPECT_FALSE(IsPlainFileName(QString::fromUtf8(name))) << name;
}

// The index is saved as a.qel in the working folder, then parsed. Only one request is made, and it
// carries both the agent and the program name.
TEST_F(AutoUpdate, IndexIsSavedReadAndAskedForWithTheProgramsName)
{
    server.answer(QStringLiteral("/akt/a.qel"), Body(Index(kTwoFiles)));
    UpdateTransfer transfer(QStringLiteral("Mirtal"));
    const UpdateIndex index = transfer.fetchIndex(serverFolder(), folder);
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("a.qel")));
    EXPECT_EQ(index.announcement, QStringLiteral("Nowa\r\nwersja\r\nprogramu"));
    EXPECT_EQ(index.info, QStringLiteral("Poprawki formularzy"));
    // pusty.dat has an empty note field, which is why three file lines give two files.
    ASSERT_EQ(index.files.size(), 2);  // the line without a note is left out
    EXPECT_EQ(index.files[0].name, QStringLiteral("dane.dat"));
    EXPECT_EQ(index.files[0].path, QStringLiteral("/pliki/dane.dat"));
    EXPECT_EQ(index.files[1].name, QStringLiteral("mirtal"));
    // The mirror outside ".pl" and the one that only looks like it are left out.
    ASSERT_EQ(index.mirrors.size(), 1);
    EXPECT_EQ(index.mirrors[0].host, QStringLiteral("lustro.waw.pl"));
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests()[0].headers.value("user-agent"), "AA2002 Mirtal");
    EXPECT_EQ(server.requests()[0].headers.value("from"), "Mirtal");
}

// Three distinct failures: a section for another program gives no files, an empty announcement
// marks the data as invalid, and a 404 means nothing was fetched. Each message starts with '%' and
// ends with the advice to try again later.
TEST_F(AutoUpdate, IndexFailuresSayWhatWentWrong)
{
    server.answer(QStringLiteral("/bez/a.qel"), Body(Index("[Inny]\r\na=b;c;d\r\n")));
    server.answer(QStringLiteral("/puste/a.qel"), Body(Index(kTwoFiles, "")));
    struct Case {
        const char* folder;
        const char* head;
    } cases[] = {
        {"/bez/", "Nie ma żadnych plików do zaktualizowania!"},
        {"/puste/", "Nie udało się pobrać prawidłowych danych!"},
        {"/brak/", "Nie udało się pobrać danych!"},
    };
    // A fresh transfer per case, so one failed fetch cannot affect the next.
    for (const Case& c : cases) {
        UpdateTransfer transfer(QStringLiteral("Mirtal"));
        try {
            transfer.fetchIndex(server.url(QString::fromLatin1(c.folder)), folder);
            ADD_FAILURE() << c.folder;
        } catch (const EQelError& error) {
            EXPECT_TRUE(error.message().startsWith(u'%' + QString::fromUtf8(c.head))) << error.message().toStdString();
            EXPECT_TRUE(error.message().contains(QStringLiteral("Spróbuj jeszcze raz za jakiś czas ")));
        }
    }
}

// The fixed backup server is always item 0, and mirrors follow in index order.
TEST_F(AutoUpdate, ServerListBeginsWithTheMainServer)
{
    const QStringList items = ServerListItems({{QStringLiteral("Warszawa"), QStringLiteral("lustro.waw.pl")}});
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0], QStringLiteral("- zapasowy serwer w Szczecinie"));
    EXPECT_EQ(ServerItemHost(items[1]), QStringLiteral("lustro.waw.pl"));
    EXPECT_EQ(ServerItemCaption(items[1]), QStringLiteral("Warszawa         lustro.waw.pl"));
    EXPECT_EQ(DownloadAddress(serverFolder(), items, 0, QStringLiteral("/pliki/a.dat")),
              server.url(QStringLiteral("/akt/pliki/a.dat")));
    EXPECT_EQ(DownloadAddress(serverFolder(), items, 1, QStringLiteral("/pliki/a.dat")),
              QStringLiteral("https://lustro.waw.pl/pliki/a.dat"));
    // Swaps the item-choosing function for one that picks the last item, so 3 items give index 2.
    // The previous function is put back so that later tests choose as before.
    const ServerDraw previous = SetServerDraw([](int count) { return count - 1; });
    EXPECT_EQ(DrawServerItem(3), 2);
    SetServerDraw(previous);
}

// Last-Modified arrives through a HEAD request, using a different agent string from the index
// fetch. The value is kept as a day number whose integer part is compared with the day of the last
// update.
TEST_F(AutoUpdate, LastModifiedMarksTheItems)
{
    server.answer(QStringLiteral("/akt/nowy.dat"), Body("x", "Sat, 21 Dec 2002 10:00:00 GMT"));
    server.answer(QStringLiteral("/akt/bez.dat"), Body("x"));
    UpdateTransfer transfer(QStringLiteral("Mirtal"));
    UpdateFile file{QStringLiteral("nowy.dat"), QStringLiteral("dane"), QStringLiteral("Tabele"), QString(), {}, 0};
    file.modified = transfer.lastModified(server.url(QStringLiteral("/akt/nowy.dat")), folder);
    ASSERT_GT(file.modified, 0);
    EXPECT_EQ(server.requests().last().line, "HEAD /akt/nowy.dat HTTP/1.1");
    EXPECT_EQ(server.requests().last().headers.value("user-agent"), "AA/2002/09");
    // With a last update one day before the file's date, the file is marked new with its weekday
    // and date. With the same day or any later day, it is marked as already downloaded.
    const int day = static_cast<int>(file.modified);
    EXPECT_TRUE(UpdateFileItem(file, day - 1).startsWith(QStringLiteral("<b><u>NOWE!</u></b><br>sobota, 21 grudnia 2002")));
    EXPECT_TRUE(UpdateFileItem(file, day).startsWith(QStringLiteral("(już było ściągnięte)<br>")));
    EXPECT_TRUE(UpdateFileItem(file, day + 5).startsWith(QStringLiteral("(już było ściągnięte)<br>")));
    EXPECT_TRUE(log().contains(QStringLiteral(" - HEAD: Last-Modified: Sat, 21 Dec 2002 10:00:00 GMT\r\n")));

    // Without the header the date is 0, and the item shows only the name, note and description.
    UpdateFile plain = file;
    plain.modified = transfer.lastModified(server.url(QStringLiteral("/akt/bez.dat")), folder);
    EXPECT_EQ(plain.modified, 0);
    EXPECT_EQ(UpdateFileItem(plain, 0), QStringLiteral("<b>nowy.dat</b> (dane)<br>Tabele"));

    // A missing file also gives 0, but the 404 goes into the log together with the address.
    EXPECT_EQ(transfer.lastModified(server.url(QStringLiteral("/akt/brak.dat")), folder), 0);
    EXPECT_TRUE(log().contains(QStringLiteral("ERROR: ") + server.url(QStringLiteral("/akt/brak.dat")) +
                               QStringLiteral(": 404 Not Found")));
}

// The expected hash is uppercase hex SHA-256 of the body. The old file is renamed to "Kopia
// <name>" before the new bytes take its place.
TEST_F(AutoUpdate, AFileIsStoredAfterItsOldOneBecameItsCopy)
{
    ASSERT_TRUE(WriteFileBytes(folder + QStringLiteral("dane.dat"), "stare"));
    const QByteArray body = "nowe dane";
    server.answer(QStringLiteral("/akt/pliki/dane.dat"), Body(body));
    UpdateTransfer transfer(QStringLiteral("Mirtal"));
    UpdateFile file{QStringLiteral("dane.dat"), QStringLiteral("n"), QStringLiteral("o"), QStringLiteral("/pliki/dane.dat"),
                    QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex().toUpper()),
                    0};
    const DownloadOutcome out =
        DownloadUpdateFile(transfer, setup(), file, server.url(QStringLiteral("/akt/pliki/dane.dat")));
    EXPECT_TRUE(out.stored);
    EXPECT_EQ(transfer.counter(), kTransferStored);
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("dane.dat")), body);
    EXPECT_EQ(out.copy, folder + QStringLiteral("Kopia dane.dat"));
    EXPECT_EQ(ReadFileBytes(out.copy), "stare");
    ASSERT_EQ(script.asked().size(), 1);
    // The size is shown in kB to three decimals with a comma: 9 bytes / 1024 = 0.0088, shown as
    // "0,009".
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("Pobrałem plik OK: ") + folder + QStringLiteral("dane.dat, 0,009 kB"));
    EXPECT_TRUE(script.asked()[0].detail.endsWith(QStringLiteral("W razie błędu masz na dysku kopię zapasową w pliku ") +
                                                  out.copy));
    EXPECT_TRUE(log().contains(QStringLiteral(" - OK: ") + folder + QStringLiteral("dane.dat, 0,009 kB")));
    EXPECT_EQ(server.requests()[0].headers.value("user-agent"), "AA/2002/09");
}

// Three ways a download is refused: a body shorter than its announced length of 400, a hash that
// does not match, and a name with a folder in it. In every case the old file stays and no copy is
// made.
TEST_F(AutoUpdate, RejectedBodiesLeaveTheOldFile)
{
    LocalHttpServer::Answer shortBody = Body("ucięte");
    shortBody.announcedLength = 400;
    server.answer(QStringLiteral("/akt/krotki.dat"), shortBody);
    server.answer(QStringLiteral("/akt/inny.dat"), Body("podmieniony"));
    struct Case {
        const char* path;
        const char* name;
        const char* sha;
        const char* message;
    } cases[] = {
        {"/akt/krotki.dat", "dane.dat", "", "Pobrano plik mniejszy niż oczekiwano."},
        {"/akt/inny.dat", "dane.dat", "00ff", "Pobrany plik różni się od opublikowanego na serwerze"},
        {"/akt/inny.dat", "../dane.dat", "", "Plik „../dane.dat” ma w nazwie folder."},
    };
    ASSERT_TRUE(WriteFileBytes(folder + QStringLiteral("dane.dat"), "stare"));
    // The prompts are cleared and the request count is taken before each case, so each case's own
    // prompt and requests can be checked.
    for (const Case& c : cases) {
        script.clear();
        const int requests = server.requests().size();
        UpdateTransfer transfer(QStringLiteral("Mirtal"));
        const UpdateFile file{QString::fromUtf8(c.name), QStringLiteral("n"), QStringLiteral("o"),
                              QString::fromLatin1(c.path), QString::fromLatin1(c.sha), 0};
        const DownloadOutcome out =
            DownloadUpdateFile(transfer, setup(), file, server.url(QString::fromLatin1(c.path)));
        EXPECT_FALSE(out.stored) << c.path;
        EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("dane.dat")), "stare");
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("Kopia dane.dat")));
        ASSERT_EQ(script.asked().size(), 1);
        EXPECT_TRUE(script.asked()[0].text.contains(QString::fromUtf8(c.message))) << script.asked()[0].text.toStdString();
        EXPECT_TRUE(log().contains(QStringLiteral(" - ERROR: ") + QString::fromUtf8(c.name)));
        // A name with a folder is turned away before any request reaches the server.
        if (QString::fromUtf8(c.name).contains(u'/')) {
            EXPECT_EQ(server.requests().size(), requests);  // not even asked for
        }
    }
    // Nothing was written to the scratch home itself either.
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("dane.dat"))));
}

// An empty refusal means the transfer is allowed. A runnable file may come over https or from the
// local machine, and a data file may also come over plain http. Other schemes are refused for
// both.
TEST_F(AutoUpdate, FilesThatRunComeOnlyOverHttpsOrFromThisMachine)
{
    EXPECT_TRUE(TransferRefusal(QStringLiteral("http://127.0.0.1:8000/mirtal"), true).isEmpty());
    EXPECT_TRUE(TransferRefusal(QStringLiteral("https://lustro.waw.pl/mirtal"), true).isEmpty());
    EXPECT_TRUE(TransferRefusal(QStringLiteral("http://lustro.waw.pl/dane.dat"), false).isEmpty());
    EXPECT_FALSE(TransferRefusal(QStringLiteral("http://lustro.waw.pl/mirtal"), true).isEmpty());
    EXPECT_FALSE(TransferRefusal(QStringLiteral("ftp://127.0.0.1/dane.dat"), false).isEmpty());

    // A file with the executable bit counts as one that runs.
    const QString script_ = folder + QStringLiteral("narzedzie.sh");
    ASSERT_TRUE(WriteFileBytes(script_, "#!/bin/sh\n"));
    // Only the owner's executable bit is added, and that is enough for the existing file to be
    // treated as runnable.
    QFile::setPermissions(script_, QFile::permissions(script_) | QFileDevice::ExeOwner);
    UpdateTransfer transfer(QStringLiteral("Mirtal"));
    const UpdateFile file{QStringLiteral("narzedzie.sh"), QStringLiteral("n"), QStringLiteral("o"),
                          QStringLiteral("/n.sh"), QString(), 0};
    EXPECT_FALSE(DownloadUpdateFile(transfer, setup(), file, QStringLiteral("http://lustro.waw.pl/n.sh")).stored);
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_TRUE(script.asked()[0].text.contains(QStringLiteral("tylko połączeniem szyfrowanym (https)")));
    EXPECT_EQ(ReadFileBytes(script_), "#!/bin/sh\n");

    // Nor does a redirect from this machine lead elsewhere over plain http.
    LocalHttpServer::Answer moved = LocalHttpServer::Make(302, "Found", "");
    moved.location = "http://lustro.waw.pl/n.sh";
    server.answer(QStringLiteral("/n.sh"), moved);
    script.clear();
    EXPECT_FALSE(DownloadUpdateFile(transfer, setup(), file, server.url(QStringLiteral("/n.sh"))).stored);
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_TRUE(script.asked()[0].text.contains(QStringLiteral("http://lustro.waw.pl/n.sh")));
}

// Without fast mode the new program is written next to the old one, at the pending path. A value
// under the RunOnce key then records it, and it is moved in at the next start.
TEST_F(AutoUpdate, TraditionalModeMovesTheProgramFileAtTheNextStart)
{
    const UpdateSetup s = setup();
    ASSERT_TRUE(WriteFileBytes(s.programFile, "stary program"));
    QFile::setPermissions(s.programFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    server.answer(QStringLiteral("/akt/pliki/mirtal"), Body("nowy program"));
    UpdateTransfer transfer(QStringLiteral("Mirtal"));
    const UpdateFile file{QStringLiteral("mirtal"), QStringLiteral("p"), QStringLiteral("o"),
                          QStringLiteral("/pliki/mirtal"), QString(), 0};
    const DownloadOutcome out = DownloadUpdateFile(transfer, s, file, server.url(QStringLiteral("/akt/pliki/mirtal")));
    ASSERT_TRUE(out.stored);
    EXPECT_FALSE(out.restart);
    EXPECT_EQ(out.target, PendingProgramPath(s.programFile));
    EXPECT_EQ(ReadFileBytes(s.programFile), "stary program");  // the running program stays as it is
    EXPECT_EQ(ReadFileBytes(out.target), "nowy program");
    // The executable bit carries over to the pending file, so it can run once it is moved in.
    EXPECT_TRUE(QFileInfo(out.target).isExecutable());
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_EQ(script.asked()[1].text, s.programFile);
    EXPECT_TRUE(script.asked()[1].detail.startsWith(
        QStringLiteral("Ten plik programu zostanie zaktualizowany przy następnym uruchomieniu programu.")));
    EXPECT_FALSE(qel::RegReadValue(qel::kHiveCurrentUser, RunOnceKey(), QStringLiteral("mirtal")).isEmpty());

    // The next start.
    EXPECT_TRUE(ApplyPendingProgramUpdate(s.programFile));
    EXPECT_EQ(ReadFileBytes(s.programFile), "nowy program");
    EXPECT_TRUE(QFileInfo(s.programFile).isExecutable());
    EXPECT_EQ(ReadFileBytes(home.file(QStringLiteral("bin/Kopia mirtal"))), "stary program");
    EXPECT_FALSE(QFileInfo::exists(out.target));
    EXPECT_TRUE(qel::RegReadValue(qel::kHiveCurrentUser, RunOnceKey(), QStringLiteral("mirtal")).isEmpty());
    EXPECT_FALSE(ApplyPendingProgramUpdate(s.programFile));  // once
    EXPECT_TRUE(log().contains(QStringLiteral(" - OK: nowa wersja pliku ") + s.programFile));
}

// The RunOnce value is keyed by file name, so another program named mirtal in another folder
// writes the same value. Applying for this program must not take that file or clear the value.
TEST_F(AutoUpdate, AValueForAnotherProgramOfTheSameNameIsLeftAlone)
{
    const UpdateSetup s = setup();
    const QString other = home.file(QStringLiteral("inny/mirtal"));
    ASSERT_TRUE(WriteFileBytes(other, "inny"));
    ASSERT_TRUE(WriteFileBytes(PendingProgramPath(other), "nowy inny"));
    ASSERT_TRUE(RecordPendingProgram(other));
    ASSERT_TRUE(WriteFileBytes(s.programFile, "stary program"));
    EXPECT_FALSE(ApplyPendingProgramUpdate(s.programFile));
    EXPECT_EQ(ReadFileBytes(s.programFile), "stary program");
    EXPECT_FALSE(qel::RegReadValue(qel::kHiveCurrentUser, RunOnceKey(), QStringLiteral("mirtal")).isEmpty());
    // Removed by hand so that later tests start with no pending value.
    qel::RegDeleteValue(qel::kHiveCurrentUser, RunOnceKey(), QStringLiteral("mirtal"));
}

// The first round cancels and the second accepts. Cancelling falls back to the pending path;
// accepting replaces the program and asks for a restart. The file name differs from the program's
// only in case and is still treated as the program.
TEST_F(AutoUpdate, FastModeReplacesTheProgramAfterAsking)
{
    const UpdateSetup s = setup(true);
    ASSERT_TRUE(WriteFileBytes(s.programFile, "stary program"));
    QFile::setPermissions(s.programFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    server.answer(QStringLiteral("/mirtal"), Body("nowy program"));
    const UpdateFile file{QStringLiteral("Mirtal"), QStringLiteral("p"), QStringLiteral("o"), QStringLiteral("/mirtal"),
                          QString(), 0};
    for (const bool yes : {false, true}) {
        script.clear();
        script.answer(yes ? qel::mrOk : qel::mrCancel);
        UpdateTransfer transfer(QStringLiteral("Mirtal"));
        const DownloadOutcome out = DownloadUpdateFile(transfer, s, file, server.url(QStringLiteral("/mirtal")));
        ASSERT_TRUE(out.stored);
        EXPECT_EQ(script.asked()[0].text, QStringLiteral("?Czy zamknąć program i zainstalować nową aktualizację?"));
        EXPECT_EQ(out.restart, yes);
        EXPECT_EQ(out.target, yes ? s.programFile : PendingProgramPath(s.programFile));
        EXPECT_EQ(ReadFileBytes(s.programFile), yes ? "nowy program" : "stary program");
    }
    // The only replacement happened in the accepting round, so the kept copy holds the original
    // bytes.
    EXPECT_TRUE(QFileInfo(s.programFile).isExecutable());
    EXPECT_EQ(ReadFileBytes(home.file(QStringLiteral("bin/Kopia mirtal"))), "stary program");
    qel::RegDeleteValue(qel::kHiveCurrentUser, RunOnceKey(), QStringLiteral("mirtal"));
}

TEST_F(AutoUpdate, TheCurrentVersionIsKeptWithAShortcut)
{
    const UpdateSetup s = setup();
    ASSERT_TRUE(WriteFileBytes(s.programFile, "program 1.0"));
    QFile::setPermissions(s.programFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString copy = KeepCurrentVersion(s.programFile, QStringLiteral("1.0.0.0"), QStringLiteral("Mirtal"));
    EXPECT_EQ(copy, home.file(QStringLiteral("bin/_AA_1.0.0.0_mirtal")));
    EXPECT_EQ(ReadFileBytes(copy), "program 1.0");
    EXPECT_TRUE(QFileInfo(copy).isExecutable());
    const QString shortcut = QDir(qel::StartMenuFolder())
                                 .filePath(QStringLiteral("Morvanta/Zachowane/Mirtal (sprzed aktualizacji 21 grudnia "
                                                          "2002).desktop"));
    EXPECT_EQ(qel::ShortcutTarget(shortcut), copy);
    // The shortcut folder lies outside the scratch home, so it is removed here.
    QDir(qel::StartMenuFolder() + QStringLiteral("/Morvanta")).removeRecursively();
    // A program file that does not exist makes this throw instead of returning an empty path.
    EXPECT_THROW(KeepCurrentVersion(home.file(QStringLiteral("brak")), QStringLiteral("1"), QStringLiteral("Mirtal")),
                 EQelError);
}

// Day 0 means no update was ever made, and the intro text says so. A stored day is read back
// exactly and shown with its weekday.
TEST_F(AutoUpdate, TheLastUpdateDayAndTheIntro)
{
    EXPECT_EQ(LastUpdateDay(QStringLiteral("Mirtal")), 0);
    EXPECT_EQ(UpdateIntroText(0), QStringLiteral("<b>Jeszcze nigdy nie aktualizowałeś programu.</b> Zrób to teraz."));
    const int day = static_cast<int>(qel::ToDateTime(QDate(2002, 12, 14)));
    StoreLastUpdateDay(QStringLiteral("Mirtal"), day);
    EXPECT_EQ(LastUpdateDay(QStringLiteral("Mirtal")), day);
    EXPECT_TRUE(UpdateIntroText(day).startsWith(
        QStringLiteral("Ostatni raz <b>aktualizowałeś program </b> - 14 grudnia 2002 (sobota), czyli <b>")));
    EXPECT_EQ(UpdateServerAddress(), DefaultUpdateServerAddress());
    // The setting is written without its trailing slash (chopped(1) removes it), and the address
    // comes back with it.
    qel::IniWriteString(qel::QelIniPath(), QStringLiteral("Aktualizacja"), QStringLiteral("AdresSerwera"),
                        serverFolder().chopped(1));
    EXPECT_EQ(UpdateServerAddress(), serverFolder());
}

}  // namespace
