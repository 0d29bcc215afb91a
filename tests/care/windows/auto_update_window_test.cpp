/*
 * Drives the automatic update wizard against a local HTTP server whose address is written into the
 * settings before any window opens. The index "a.qel" is served under "/akt" with an information
 * section, a server list and the program's own section of files, each given as kind, description
 * and path. The fixture swaps the server draw for one returning drawn and restores it on
 * destruction; tests step the pages with the forward button, then check list rows, prompts, stored
 * files, the log and the stored last update day. RunAutoUpdate shows the wizard modally, so that
 * test drives it from a scripted reply's act.
 */
#include "care/windows/auto_update_window.h"

#include "core/interaction.h"
#include "core/session.h"
#include "core/settings.h"
#include "local_http_server.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "scratch_home.h"
#include "tab_walk.h"
#include "widgets/component_access.h"

#include <QDialog>
#include <QListWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The information value's double space splits the announcement: "Nowe" becomes the prompt text and
// "tabele" its detail. Of the two mirrors, only the one under ".pl" is listed.
const QByteArray kIndexHead = "[Informacja]\r\nInformacja=Nowe  tabele\r\n"
                              "[-Serwery]\r\nWarszawa=lustro.waw.pl\r\nZagranica=mirror.example.com\r\n";

// Last-Modified is sent only when given; the wizard reads dates from it, so a file without it
// shows no date.
LocalHttpServer::Answer File(const QByteArray& body, const QByteArray& lastModified = {})
{
    LocalHttpServer::Answer a = LocalHttpServer::Make(200, "OK", body);
    a.contentType = "application/octet-stream";
    if (!lastModified.isEmpty())
        a.headers << "Last-Modified: " + lastModified;
    return a;
}

class AutoUpdateWindowTest : public ::testing::Test {
protected:
    AutoUpdateWindowTest()
    {
        // Set in the constructor, before any test opens the window that reads it.
        qel::IniWriteString(qel::QelIniPath(), QStringLiteral("Aktualizacja"), QStringLiteral("AdresSerwera"),
                            server.url(QStringLiteral("/akt")));
        // The lambda reads drawn at call time, so a test sets drawn before opening the window.
        previousDraw_ = SetServerDraw([this](int) { return drawn; });
    }
    // Restores the previous draw so later tests see the original behaviour.
    ~AutoUpdateWindowTest() override { SetServerDraw(previousDraw_); }

    void serve(const QByteArray& section) { server.answer(QStringLiteral("/akt/a.qel"), File(kIndexHead + section)); }
    // The program file lives in the scratch home, and the family check returns false so the wizard
    // goes on; tests change it after opening when needed.
    std::unique_ptr<TeAutoAktualizacja> open()
    {
        auto w = std::make_unique<TeAutoAktualizacja>(QStringLiteral("Mirtal"));
        w->setProgramFile(home.file(QStringLiteral("bin/mirtal")));
        w->setFamilyCheck([] { return false; });
        w->show();
        return w;
    }
    static void next(QWidget* w) { ClickComponent(w, QStringLiteral("qelDalejWsteczButton2")); }
    // Returns the text of every row of the named list widget, in order.
    static QStringList rows(QWidget* w, const char* list)
    {
        QStringList texts;
        auto* l = w->findChild<QListWidget*>(QString::fromLatin1(list));
        for (int row = 0; row < l->count(); ++row)
            texts << l->item(row)->text();
        return texts;
    }
    QStringList heads() const
    {
        QStringList texts;
        for (const qel::Prompt& p : script.asked())
            texts << p.text;
        return texts;
    }

    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
    qel::ScriptedPrompts script;
    LocalHttpServer server;
    int drawn = 0;
    // Built after home and session, being declared after them; the trailing slash lets file names
    // be appended directly.
    QString folder = qel::WithTrailingSlash(UpdateWorkingFolder());

private:
    ServerDraw previousDraw_;
};

TEST_F(AutoUpdateWindowTest, TheFileChoiceMarksFilesByTheLastUpdate)
{
    serve("[Mirtal]\r\n<info>=Poprawki na 2003 rok\r\n"
          "nowy.dat=dane;Nowe tabele;/pliki/nowy.dat\r\n"
          "stary.dat=dane;Stare tabele;/pliki/stary.dat\r\n"
          "bez.dat=dane;Bez daty;/pliki/bez.dat\r\n");
    server.answer(QStringLiteral("/akt/pliki/nowy.dat"), File("n", "Fri, 20 Dec 2002 08:00:00 GMT"));
    server.answer(QStringLiteral("/akt/pliki/stary.dat"), File("s", "Tue, 10 Dec 2002 08:00:00 GMT"));
    server.answer(QStringLiteral("/akt/pliki/bez.dat"), File("b"));
    // The stored day is the date both the announcement and the marks are compared with.
    StoreLastUpdateDay(QStringLiteral("Mirtal"), static_cast<int>(qel::ToDateTime(QDate(2002, 12, 10))));
    // Selects the second server row.
    drawn = 1;
    auto w = open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Mirtal: Automatyczna aktualizacja programu"));
    // The introduction starts differently once a last update day is stored.
    EXPECT_TRUE(ComponentText(w.get(), QStringLiteral("lbWstep")).startsWith(QStringLiteral("Ostatni raz")));
    next(w.get());
    EXPECT_EQ(w->page(), TeAutoAktualizacja::pgWyborPlikow);
    // A file dated after the stored day is marked new, one dated on that day as already
    // downloaded, and one without a date gets no date line.
    EXPECT_EQ(rows(w.get(), "clPliki"),
              QStringList({QStringLiteral("NOWE!\npiątek, 20 grudnia 2002\nnowy.dat (dane)\nNowe tabele"),
                           QStringLiteral("(już było ściągnięte)\nwtorek, 10 grudnia 2002\nstary.dat (dane)\nStare tabele"),
                           QStringLiteral("bez.dat (dane)\nBez daty")}));
    // Only the new file is ticked at first.
    EXPECT_TRUE(ComponentText(w.get(), QStringLiteral("clPliki")).startsWith(QStringLiteral("[x] NOWE!")));
    EXPECT_EQ(ComponentText(w.get(), QStringLiteral("mInformacja")), QStringLiteral("Poprawki na 2003 rok"));
    EXPECT_EQ(heads(), QStringList{QStringLiteral("Nowe")});  // the announcement
    ASSERT_EQ(script.asked()[0].detail, QStringLiteral("tabele"));
    // The mirror outside ".pl" is not offered; the drawn one is chosen.
    EXPECT_EQ(rows(w.get(), "lbSerwery"),
              QStringList({QStringLiteral("- zapasowy serwer w Szczecinie"), QStringLiteral("Warszawa         lustro.waw.pl")}));
    EXPECT_EQ(w->findChild<QListWidget*>(QStringLiteral("lbSerwery"))->currentRow(), 1);
    // The index is kept beside the log of the dates.
    EXPECT_TRUE(ReadFileBytes(folder + QStringLiteral("a.qel")).contains("nowy.dat"));
    const QString log = qel::DecodeCp1250(ReadFileBytes(UpdateLogFile(folder)));
    // Two HEAD lines, one for each file that sent Last-Modified.
    EXPECT_EQ(log.count(QStringLiteral(" - HEAD: Last-Modified: ")), 2);

    // As the probe ticks and picks: with every box cleared nothing can go on.
    QString error;
    ASSERT_TRUE(SetComponent(w.get(), QStringLiteral("clPliki[0]"), QStringLiteral("0"), &error)) << error.toStdString();
    ASSERT_TRUE(ClickComponent(w.get(), QStringLiteral("clPliki:1"), &error)) << error.toStdString();
    ASSERT_TRUE(SetComponent(w.get(), QStringLiteral("clPliki[2]"), QStringLiteral("0"), &error)) << error.toStdString();
    // Index 3 is past the last row, so setting it fails.
    EXPECT_FALSE(SetComponent(w.get(), QStringLiteral("clPliki[3]"), QStringLiteral("1"), &error));
    EXPECT_TRUE(ComponentText(w.get(), QStringLiteral("clPliki")).startsWith(QStringLiteral("[ ] NOWE!")));
    ASSERT_TRUE(SetComponent(w.get(), QStringLiteral("lbSerwery"), QStringLiteral("0"), &error)) << error.toStdString();
    EXPECT_EQ(w->findChild<QListWidget*>(QStringLiteral("lbSerwery"))->currentRow(), 0);
    script.clear();
    next(w.get());
    // With nothing ticked, the forward button leaves the page unchanged and shows one message.
    EXPECT_EQ(w->page(), TeAutoAktualizacja::pgWyborPlikow);
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("Nie wybrałeś żadnych plików!"));
}

// The page, then the buttons; the tabs only show the steps.
TEST_F(AutoUpdateWindowTest, TabFollowsTheReadingOrder)
{
    serve("[Mirtal]\r\n<info>=x\r\nplik.dat=a;b;/c\r\n");
    auto w = open();
    // On the first page, Tab goes from the page's button to the forward button, then Close.
    EXPECT_TRUE(TabFollows(w.get(), {QStringLiteral("qelColorButton1"), QStringLiteral("qelDalejWsteczButton2"),
                                     QStringLiteral("bZamknij")}));
    // Two steps reach the options page, which lists servers, the two boxes, the fast mode choice,
    // then the buttons.
    next(w.get());
    next(w.get());
    ASSERT_EQ(w->page(), TeAutoAktualizacja::pgWyborOpcji);
    EXPECT_TRUE(TabFollows(w.get(), {QStringLiteral("lbSerwery"), QStringLiteral("cbWykonajKopieZapasowa"),
                                     QStringLiteral("cbZostawDostepny"), QStringLiteral("rbSzybka"),
                                     QStringLiteral("qelDalejWsteczButton2"), QStringLiteral("bZamknij")}));
}

TEST_F(AutoUpdateWindowTest, OnlyTheInfoLineLeavesNothingToChoose)
{
    serve("[Mirtal]\r\n<info>=Brak nowych plików\r\n");
    auto w = open();
    next(w.get());
    ASSERT_EQ(w->page(), TeAutoAktualizacja::pgWyborPlikow);
    // A section holding only the information line gives an empty list, and going on is refused as
    // when nothing is ticked.
    EXPECT_TRUE(rows(w.get(), "clPliki").isEmpty());
    script.clear();
    next(w.get());
    EXPECT_EQ(w->page(), TeAutoAktualizacja::pgWyborPlikow);
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("Nie wybrałeś żadnych plików!"));
}

TEST_F(AutoUpdateWindowTest, AMissingSectionReturnsToTheFirstPage)
{
    serve("[Inny program]\r\nplik.dat=a;b;/c\r\n");
    auto w = open();
    next(w.get());
    // A program section missing from the index sends the wizard back to the first page with an
    // error, and the window stays open.
    EXPECT_EQ(w->page(), TeAutoAktualizacja::pgAktualizacja);
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("%Nie ma żadnych plików do zaktualizowania!"));
    EXPECT_TRUE(script.asked()[0].detail.startsWith(QStringLiteral("Spróbuj jeszcze raz za jakiś czas ")));
    EXPECT_TRUE(w->isVisible());
}

TEST_F(AutoUpdateWindowTest, AnotherProgramOfTheFamilyClosesTheWizard)
{
    serve("[Mirtal]\r\n<info>=x\r\n");
    auto w = open();
    w->setFamilyCheck([] { return true; });
    next(w.get());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), QDialog::Rejected);
    // When another program of the family runs, the wizard closes rejected before sending any
    // request, not even for the index.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(AutoUpdateWindowTest, TheUpdateStoresTheFilesFromTheMainServerAndTheDate)
{
    serve("[Mirtal]\r\n<info>=x\r\ndane.dat=dane;Tabele;/pliki/dane.dat\r\nkrotki.dat=dane;Ucięty;/pliki/krotki.dat\r\n");
    server.answer(QStringLiteral("/akt/pliki/dane.dat"), File("nowe dane"));
    LocalHttpServer::Answer cut = File("ucię");
    // The answer announces 100 bytes but sends fewer, so this download must be rejected.
    cut.announcedLength = 100;
    server.answer(QStringLiteral("/akt/pliki/krotki.dat"), cut);
    ASSERT_TRUE(WriteFileBytes(folder + QStringLiteral("krotki.dat"), "stary"));
    // Row 0 is the main server, so every request below goes to "/akt/".
    drawn = 0;  // the first item: the main server
    qel::Reply run;
    run.act = [](QDialog& d) {
        next(&d);
        next(&d);
        // Backup and keeping the program available are switched off so that the run only
        // downloads.
        SetComponent(&d, QStringLiteral("cbWykonajKopieZapasowa"), QStringLiteral("0"));
        SetComponent(&d, QStringLiteral("cbZostawDostepny"), QStringLiteral("0"));
        next(&d);
    };
    script.answer(run);
    EXPECT_TRUE(RunAutoUpdate(QStringLiteral("Mirtal")));
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("dane.dat")), "nowe dane");
    // The short download leaves the old file in place.
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("krotki.dat")), "stary");
    for (const LocalHttpServer::Request& r : server.requests())
        EXPECT_TRUE(r.line.contains(" /akt/")) << r.line.constData();
    // A run that stored a file saves today as the last update day.
    EXPECT_EQ(LastUpdateDay(QStringLiteral("Mirtal")), static_cast<int>(qel::ToDateTime(qel::Today())));
    const QStringList asked = heads();
    // The size is bytes over 1000 with three decimals: "nowe dane" is 9 bytes, shown as "0,009
    // kB".
    EXPECT_TRUE(asked.contains(QStringLiteral("Pobrałem plik OK: ") + folder + QStringLiteral("dane.dat, 0,009 kB")));
    EXPECT_TRUE(asked.contains(QStringLiteral("!Pobrano plik mniejszy niż oczekiwano. Zapewne coś po drodze uszkodziło "
                                              "plik. Powtórz jeszcze raz procedurę aktualizacji o innej porze albo "
                                              "zamów aktualizację na CD-ROM.")));
    EXPECT_EQ(asked.last(), QStringLiteral("Jak najszybciej zamknij program i uruchom go ponownie, aby zobaczyć efekty "
                                           "wprowadzonych zmian."));
    const QString log = qel::DecodeCp1250(ReadFileBytes(UpdateLogFile(folder)));
    EXPECT_TRUE(log.contains(QStringLiteral(" - OK: ") + folder + QStringLiteral("dane.dat, 0,009 kB")));
    EXPECT_TRUE(log.contains(QStringLiteral(" - ERROR: krotki.dat: Pobrano plik mniejszy niż oczekiwano.")));
}

TEST_F(AutoUpdateWindowTest, NothingStoredMeansNoDateAndTheFirstPage)
{
    serve("[Mirtal]\r\n<info>=x\r\nbrak.dat=dane;Brak;/pliki/brak.dat\r\n");
    auto w = open();
    next(w.get());
    next(w.get());
    SetComponent(w.get(), QStringLiteral("cbWykonajKopieZapasowa"), QStringLiteral("0"));
    SetComponent(w.get(), QStringLiteral("cbZostawDostepny"), QStringLiteral("0"));
    next(w.get());
    // When no file could be stored, the wizard goes back to the first page, ends rejected and
    // stores no date.
    EXPECT_EQ(w->page(), TeAutoAktualizacja::pgAktualizacja);
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(LastUpdateDay(QStringLiteral("Mirtal")), 0);
    EXPECT_TRUE(heads().last().startsWith(QStringLiteral("!Nie udało się pobrać danych!")));
}

TEST_F(AutoUpdateWindowTest, FastModeRestartsAfterReplacingTheProgram)
{
    serve("[Mirtal]\r\n<info>=x\r\nmirtal=program;Nowa wersja;/pliki/mirtal\r\n");
    server.answer(QStringLiteral("/akt/pliki/mirtal"), File("nowy program"));
    ASSERT_TRUE(WriteFileBytes(home.file(QStringLiteral("bin/mirtal")), "stary program"));
    auto w = open();
    next(w.get());
    next(w.get());
    SetComponent(w.get(), QStringLiteral("cbWykonajKopieZapasowa"), QStringLiteral("0"));
    SetComponent(w.get(), QStringLiteral("cbZostawDostepny"), QStringLiteral("0"));
    // Selects fast mode, which restarts the program once it has been replaced.
    SetComponent(w.get(), QStringLiteral("rbSzybka"), QStringLiteral("1"));
    next(w.get());
    EXPECT_TRUE(w->restarting());
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(ReadFileBytes(home.file(QStringLiteral("bin/mirtal"))), "nowy program");
    // The old program is kept beside the new one under the "Kopia " prefix.
    EXPECT_EQ(ReadFileBytes(home.file(QStringLiteral("bin/Kopia mirtal"))), "stary program");
}

}  // namespace
