/*
 * Tests the launcher window and how it is wired: captions, menu order, keyboard order, which
 * window or message each entry brings up, colour handling and the data-set caption. ScratchHome
 * gives each test a fresh home and, where one is passed, a fixed current time. SessionScope closes
 * the databases opened during a test, and ScriptedPrompts records each window or message asked for
 * and hands out queued replies. The Probe tests run the separate snapshot tool on the same home,
 * drive it with --set, --click and --answer, and read its tab-separated dump. Any data they need
 * is saved to files first, because the tool runs in another process.
 */
#include "app/application.h"
#include "app/launcher_actions.h"
#include "app/low_colour.h"
#include "app/window_catalog.h"
#include "app/windows/about_window.h"
#include "app/windows/launcher_window.h"
#include "cab_tools.h"
#include "care/data_sets.h"
#include "care/technical_contact.h"
#include "contacts/contact_databases.h"
#include "contacts/contact_item.h"
#include "core/file_transfer.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "core/qel_object.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/small_copies.h"
#include "dialogs/warning_dialog.h"
#include "dialogs/window_placement.h"
#include "journal/journal_databases.h"
#include "journal/journal_item.h"
#include "local_http_server.h"
#include "pdf_text.h"
#include "platform/app_identity.h"
#include "platform/desktop_open.h"
#include "platform/paths.h"
#include "rates/rate_store.h"
#include "rates/windows/file_transfer_window.h"
#include "scratch_home.h"
#include "widgets/component_access.h"
#include "widgets/markup_label.h"

#include <QAction>
#include <QImage>
#include <QStyle>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QDialog>
#include <QEventLoop>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QContextMenuEvent>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

TEST(Launcher, HeaderLinksGoToTheDesktop)
{
    ScratchHome home("2002-12-21T10:00:00");
    TeMain w;
    auto* header = w.findChild<qel::MarkupLabel*>(QStringLiteral("lbNaglowek"));
    ASSERT_NE(header, nullptr);
    // RecordedDesktop records the URLs that the launcher hands to the desktop; the result set on
    // it decides whether the next open succeeds.
    qel::RecordedDesktop desktop;
    // The first link goes out while the recorded desktop still reports success.
    header->linkClicked(QStringLiteral("https://www.qel.pl"));
    // From here on the desktop reports that no program is available, and the mail link must turn
    // this into an EQelError carrying the user's text.
    desktop.setResult(qel::desktopNoProgram);
    try {
        header->linkClicked(QStringLiteral("mailto:qel@qel.pl"));
        FAIL() << "no error";
    } catch (const EQelError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("%Nie mogę napisać listu: w systemie nie ma programu pocztowego."));
    }
    // Both URLs are recorded, so the failing mail link still reached the desktop before the error
    // was raised.
    EXPECT_EQ(desktop.urls(), (QStringList{QStringLiteral("https://www.qel.pl"), QStringLiteral("mailto:qel@qel.pl")}));
}

TEST(Launcher, LabelsMenuAndDate)
{
    ScratchHome home("2002-12-21T10:00:00");
    TeMain w;
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Mirtal"));
    // The launcher has a fixed size of 251 by 350 pixels. The date label spells out the scratch
    // home's day in Polish.
    EXPECT_EQ(w.size(), QSize(251, 350));
    EXPECT_EQ(ComponentText(&w, QStringLiteral("lbData")), QStringLiteral("sobota, 21 grudnia 2002"));

    struct Label {
        const char* name;
        const char* caption;
        bool enabled;
    };
    // Each entry is found by its object name and must carry its caption and its enabled state; two
    // of the entries are present but disabled.
    const Label labels[] = {
        {"qelClickableLabel7", "Kalkulator", true},
        {"qelClickableLabel4", "Odsetki za zwłokę", true},
        {"qelClickableLabel2", "Kredyt", true},
        {"bNowaDelegacjia", "Lokata", false},
        {"qelClickableLabel8", "Podatek dochodowy", true},
        {"qelClickableLabel6", "Tabela wynagrodzeń", false},
        {"qelClickableLabel10", "Wezwanie do potwierdzenia salda", true},
        {"qelClickableLabel9", "Wezwanie do zapłaty...", true},
        {"qelClickableLabel12", "Pobierz kursy walut z NBP", true},
        {"bInne", "Inne funkcje", true},
    };
    for (const Label& l : labels) {
        auto* widget = qobject_cast<QWidget*>(FindComponent(&w, QString::fromUtf8(l.name)));
        ASSERT_TRUE(widget) << l.name;
        EXPECT_EQ(ComponentText(widget), QString::fromUtf8(l.caption)) << l.name;
        EXPECT_EQ(widget->isEnabled(), l.enabled) << l.name;
    }

    QStringList names;
    for (QAction* a : w.mainMenu()->actions())
        names << a->objectName();
    // The object names of the main menu's actions, in order, so any added or reordered menu item
    // shows up here.
    EXPECT_EQ(names.join(u' '),
              QStringLiteral("Edycjabazdanych1 k1 kontrahenci1 N7 Dziennik1 Umowy1 N1 Opcjekopiizapasowych1 "
                             "Opcjedrukowania1 N2 Automatycznaaktualizacja1 Kontakttechniczny1 N5 Oprogramie1 "
                             "Zamwnaszeprogramy1 N3 Zamknij1"));
}

TEST(Launcher, FunctionsOpenTheirWindowsOrTheNotice)
{
    ScratchHome home("2002-12-21T10:00:00");
    TeMain w;
    qel::ScriptedPrompts script;
    // Each click should raise exactly one prompt: a window prompt naming the class of the window
    // opened, or a message prompt for an entry that is not yet active.
    ASSERT_TRUE(ClickComponent(&w, QStringLiteral("qelClickableLabel8")));
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].kind, qel::Prompt::Kind::Window);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("TeKalkulatorPodatkowy"));

    // clear() empties the record, so each click is counted on its own.
    script.clear();
    ASSERT_TRUE(ClickComponent(&w, QStringLiteral("Opcjekopiizapasowych1")));
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].kind, qel::Prompt::Kind::Window);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("TeOpcjeKopiiZapasowych"));

    script.clear();
    ASSERT_TRUE(ClickComponent(&w, QStringLiteral("Zamwnaszeprogramy1")));
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].kind, qel::Prompt::Kind::Message);
    EXPECT_TRUE(script.asked()[0].text.startsWith(QStringLiteral("*Ten moduł nie jest jeszcze w pełni aktywny")));
}

TEST(Launcher, AutomaticUpdateOpensItsWizardForThisProgram)
{
    ScratchHome home("2002-12-21T10:00:00");
    TeMain w;
    qel::ScriptedPrompts script;
    ASSERT_TRUE(ClickComponent(&w, QStringLiteral("Automatycznaaktualizacja1")));
    ASSERT_EQ(script.asked().size(), 1);  // closed without an update: nothing more is said
    EXPECT_EQ(script.asked()[0].kind, qel::Prompt::Kind::Window);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("TeAutoAktualizacja"));
    // The wizard's title joins the program's name with the purpose of the wizard.
    EXPECT_EQ(script.asked()[0].title, QStringLiteral("Mirtal: Automatyczna aktualizacja programu"));
}

// "Wezwanie do zapłaty..." needs a user, then has the contractor picked, and
// only then opens the letter.
TEST(Launcher, DemandLetterHasItsPartiesChosenFirst)
{
    ScratchHome home("2002-12-21T10:00:00");
    qel::SessionScope session;
    TeMain w;
    qel::ScriptedPrompts script;
    // With no user in the database, the launcher first opens the data window for one and then
    // gives up with a message.
    ASSERT_TRUE(ClickComponent(&w, QStringLiteral("qelClickableLabel9")));
    QStringList asked;
    for (const qel::Prompt& p : script.asked())
        asked << p.text;
    // The first click stops at the user, so no contractor picker is shown.
    EXPECT_EQ(asked, (QStringList{QStringLiteral("TeDane"), QString::fromUtf8("%Musisz wybrać użytkownika!")}));

    // One record in the users list and one in the contractors list let the second click get
    // through; both pickers then run and the letter opens.
    for (tQelList* list : {&Uzytkownicy(), &Kontrahenci()}) {
        auto* item = new tQelItem;
        item->dane.Set(TDane::Nazwa, QStringLiteral("Nowak"));
        list->Add(item);
    }
    script.clear();
    ASSERT_TRUE(ClickComponent(&w, QStringLiteral("qelClickableLabel9")));
    asked.clear();
    for (const qel::Prompt& p : script.asked())
        asked << p.text;
    EXPECT_EQ(asked, (QStringList{QStringLiteral("TeWybierzKontrahenta"), QStringLiteral("TeWybierzKontrahenta"),
                                  QStringLiteral("TeNoweWezwanieDozaplaty")}));
    // The single records picked become the current user and the current contractor.
    EXPECT_EQ(CurrentUser(), Uzytkownicy().ItemAt(0));
    EXPECT_EQ(CurrentContractor(), Kontrahenci().ItemAt(0));
}

TEST(Launcher, DziennikOpensTheJournalWindow)
{
    ScratchHome home("2002-12-21T10:00:00");
    qel::SessionScope session;  // the databases it opens close with the test
    TeMain w;
    qel::ScriptedPrompts script;
    // Only the last prompt is checked, because other prompts may come before the window.
    ASSERT_TRUE(ClickComponent(&w, QStringLiteral("Dziennik1")));
    ASSERT_FALSE(script.asked().isEmpty());
    const qel::Prompt& opened = script.asked().last();
    EXPECT_EQ(opened.kind, qel::Prompt::Kind::Window);
    EXPECT_EQ(opened.text, QStringLiteral("TeDziennikWertala"));
    EXPECT_EQ(opened.title, QStringLiteral("Dziennik Wertala"));
}

TEST(Launcher, TheMenuOpensTheContractRegister)
{
    ScratchHome home("2002-12-21T10:00:00");
    qel::SessionScope session;
    TeMain w;
    qel::ScriptedPrompts script;
    ASSERT_TRUE(ClickComponent(&w, QStringLiteral("Umowy1")));
    ASSERT_FALSE(script.asked().isEmpty());
    const qel::Prompt& opened = script.asked().last();
    EXPECT_EQ(opened.kind, qel::Prompt::Kind::Window);
    EXPECT_EQ(opened.text, QStringLiteral("TeModulUmowy"));
    EXPECT_EQ(opened.title, QStringLiteral("Umowy zlecenia i o dzieło"));
}

namespace {

tQelItem* LetterParty(const char* nazwa, const char* osoba, const char* miasto)
{
    // Builds a contact record with only the name, the person and the town filled.
    auto* item = new tQelItem;
    item->dane.Set(TDane::Nazwa, QString::fromUtf8(nazwa));
    item->dane.Set(TDane::ImieNazwisko, QString::fromUtf8(osoba));
    item->dane.Set(TDane::Miasto, QString::fromUtf8(miasto));
    return item;
}

// The files of a home after some work: a user, a contractor and an empty
// journal, in the session the caller opened.
void MakeLetterFiles(const ScratchHome& home)
{
    QDir().mkpath(home.file(QStringLiteral("Mirtal")));
    qel::RegisterPersistentClasses();
    qel::ScriptedPrompts script;  // the files are made when asked
    OpenContactDatabases();
    OpenJournalDatabases();
    Uzytkownicy().Add(LetterParty("Żuk sp. z o.o.", "Anna Żuk", "Łódź"));
    Kontrahenci().Add(LetterParty("Kowalski i Syn", "Jan Kowalski", "Gdańsk"));
    // Saving writes the records to their files, so a later session or a probe process sees them.
    ASSERT_TRUE(Uzytkownicy().Save());
    ASSERT_TRUE(Kontrahenci().Save());
}

}  // namespace

TEST(Launcher, TheBalanceLetterAsksForItsPartiesFirst)
{
    ScratchHome home("2026-12-21T10:00:00");
    qel::SessionScope session;
    MakeLetterFiles(home);
    TeMain w;
    qel::ScriptedPrompts script;
    // The entry is clicked by its caption here and by its object name below; the label table in
    // LabelsMenuAndDate gives both to the same entry.
    ASSERT_TRUE(ClickComponent(&w, QStringLiteral("Wezwanie do potwierdzenia salda")));
    QStringList windows;
    for (const qel::Prompt& p : script.asked())
        windows.append(p.text);
    EXPECT_EQ(windows, (QStringList{QStringLiteral("TeWybierzKontrahenta"), QStringLiteral("TeWybierzKontrahenta"),
                                    QStringLiteral("TeNoweWezwanieDopotwierdzeniaSalda")}));
    EXPECT_EQ(CurrentUser(), Uzytkownicy().ItemAt(0));
    EXPECT_EQ(CurrentContractor(), Kontrahenci().ItemAt(0));
    // The user is kept; the contractor is asked for every time, and nothing picked opens nothing.
    script.clear();
    // Cancelling the contractor picker must throw the nothing-chosen error out of the click
    // instead of opening the letter. A single prompt shows that the user was not asked for again.
    script.answer(qel::mrCancel);
    try {
        ClickComponent(&w, QStringLiteral("qelClickableLabel10"));
        ADD_FAILURE() << "opened";
    } catch (const EQelError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8("%Kontrahenci: Nic nie wybrano!"));
    }
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("TeWybierzKontrahenta"));
}

TEST(Launcher, WindowsOpenOverTheLauncherAlsoFromItsMenu)
{
    ScratchHome home("2002-12-21T10:00:00");
    TeMain w;
    // Moved off the screen's centre, so that "over the launcher" tells.
    w.move(w.screen()->availableGeometry().topLeft() + QPoint(20, 30));
    w.show();
    QApplication::processEvents();
    struct Opened {
        QString window;
        QWidget* owner = nullptr;
        QRect frame;
    };
    QList<Opened> opened;
    qel::ScriptedPrompts script;
    qel::Reply look;
    // The reply records each dialog's name, owner and frame while it is shown. It is queued twice,
    // once for each window opened.
    look.act = [&](QDialog& d) { opened.append({d.objectName(), d.parentWidget(), d.frameGeometry()}); };
    script.answer(look).answer(look);
    ASSERT_TRUE(ClickComponent(&w, QStringLiteral("qelClickableLabel4")));
    // From the menu, as a user picks it: the menu is open when the item fires.
    w.mainMenu()->popup(w.mapToGlobal(QPoint(0, 0)));
    QApplication::processEvents();
    // The menu's item is clicked while the menu is open, the way a user reaches it.
    ASSERT_TRUE(ClickComponent(&w, QStringLiteral("Opcjedrukowania1")));
    // Hiding the menu afterwards keeps it from outliving the test.
    w.mainMenu()->hide();
    ASSERT_EQ(opened.size(), 2);
    for (const Opened& o : opened) {
        EXPECT_EQ(o.owner, &w) << o.window.toStdString();
        // Over the launcher, as far as the screen's edge lets it.
        const QRect area = w.screen()->availableGeometry();
        // The expected frame is centred on the launcher's frame and moved back inside the
        // available area wherever it would cross an edge.
        EXPECT_EQ(o.frame, qel::CentredRect(o.frame.size(), w.frameGeometry(), area)) << o.window.toStdString();
        EXPECT_TRUE(area.contains(o.frame)) << o.window.toStdString();
    }
}

TEST(ExceptionHandler, ShowsTheMessageAndGoesOn)
{
    qel::ScriptedPrompts script;
    // The first line, marker included, becomes the message, and what follows the CRLF becomes its
    // detail.
    AppEvents1Exception(EQelError(QStringLiteral("%Nie można zapisać pliku\r\nDysk jest pełny.")));
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("%Nie można zapisać pliku"));
    EXPECT_EQ(script.asked()[0].detail, QStringLiteral("Dysk jest pełny."));
}

TEST(LowColour, PanelsTakeTheButtonFace)
{
    TeMain w;
    ApplySystemColours(&w);
    auto* panel = qobject_cast<QWidget*>(FindComponent(&w, QStringLiteral("qelPanel2")));
    ASSERT_TRUE(panel);
    // Once the system colours are applied, the panel must no longer have its own fixed colour.
    EXPECT_NE(panel->palette().color(QPalette::Window), QColor(0xF0, 0xF2, 0xE3));
}

TEST(LowColour, ColourButtonsTakeTheShadowWithAReadableCaption)
{
    ScratchHome home;
    for (const char* name : {"TeKalkulatorOdsetkowy", "TeKalkulatorPodatkowy"}) {
        std::unique_ptr<QWidget> w(CreateWindowByName(QString::fromLatin1(name)));
        ASSERT_TRUE(w) << name;
        ApplySystemColours(w.get());
        auto* button = qobject_cast<QWidget*>(FindComponent(w.get(), QStringLiteral("bZamknij")));
        ASSERT_TRUE(button) << name;
        const QColor face = button->property("Color").value<QColor>();
        const QColor caption = button->palette().color(QPalette::ButtonText);
        // The face must not stay white, and on Qt's lightness scale of 0 to 255 the caption must
        // differ from the face by more than 60.
        EXPECT_NE(face, QColor(Qt::white)) << name;
        // Readable: the caption and the face differ clearly in lightness.
        EXPECT_GT(std::abs(face.lightness() - caption.lightness()), 60) << name;
    }
}

TEST(Launcher, TitleDateAndOtherFunctionsDropTheMainMenu)
{
    TeMain w;
    w.show();
    // The menu is hidden before each click, so its visibility afterwards shows that the click
    // itself dropped it down.
    for (const char* name : {"bInne", "qelClickableLabel1", "lbData"}) {
        w.mainMenu()->hide();
        ASSERT_TRUE(ClickComponent(&w, QString::fromLatin1(name)));
        EXPECT_TRUE(w.mainMenu()->isVisible()) << name;
    }
    w.mainMenu()->hide();
}

TEST(Launcher, KeyboardReachesAndOpensTheEntries)
{
    ScratchHome home("2002-12-21T10:00:00");
    TeMain w;
    w.show();
    // Activating the window gives it keyboard focus, which must start on qelClickableLabel4.
    QApplication::setActiveWindow(&w);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("qelClickableLabel4"));

    // Tab goes down the entries, past the headings and the disabled ones, to
    // the date and round to the title.
    QStringList order;
    // Eleven presses go once round the cycle and one step past its start, ending on
    // qelClickableLabel2 again, which shows the cycle closes.
    for (int i = 0; i < 11; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order.join(u' '),
              QStringLiteral("qelClickableLabel2 qelClickableLabel8 qelClickableLabel10 qelClickableLabel9 "
                             "qelClickableLabel13 qelClickableLabel12 bInne lbData qelClickableLabel1 "
                             "qelClickableLabel4 qelClickableLabel2"));
    // Two steps back from qelClickableLabel2 pass qelClickableLabel4 and land on the title,
    // qelClickableLabel1.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("qelClickableLabel1"));

    // Enter opens the entry, Space drops the title's menu.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(w.mainMenu()->isVisible());
    w.mainMenu()->hide();
    // Tab from the title moves to qelClickableLabel4, the entry whose menu key and Return are
    // tested next.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The menu key on an entry (the platform turns it into this event) opens
    // the launcher area's menu.
    QWidget* entry = QApplication::focusWidget();
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(5, 5), entry->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(entry, &menuKey);
    EXPECT_TRUE(w.mainMenu()->isVisible());
    w.mainMenu()->hide();
    qel::ScriptedPrompts script;
    // Return on that entry opens its window, the interest calculator, as a single window prompt.
    QTest::keyClick(entry, Qt::Key_Return);
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].kind, qel::Prompt::Kind::Window);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("TeKalkulatorOdsetkowy"));
    w.hide();
}

namespace {

// A single table with two rates and no EUR; the probe test below expects the success message to
// name the missing EUR.
const QByteArray kTableA =
    "[{\"table\":\"A\",\"no\":\"238/A/NBP/2020\",\"effectiveDate\":\"2020-12-07\","
    "\"rates\":[{\"code\":\"USD\",\"mid\":3.7011},{\"code\":\"JPY\",\"mid\":0.035598}]}]";

void PointRatesAt(const LocalHttpServer& server)
{
    // The rates download reads its address from this INI key, so pointing the key at the local
    // server keeps the tests off the network.
    qel::IniWriteString(qel::QelIniPath(), QStringLiteral("NBP"), QStringLiteral("AdresTabeli"),
                        server.url(QStringLiteral("/tabela")));
}

}  // namespace

TEST(Launcher, RatesWindowAndTheDownloadThroughItsDialog)
{
    ScratchHome home("2020-12-08T10:00:00");
    qel::SessionScope session;
    LocalHttpServer server;
    server.answer(QStringLiteral("/tabela"), LocalHttpServer::Make(200, "OK", kTableA));
    PointRatesAt(server);
    // The dialog-based fetcher is installed so the download goes through its transfer window; the
    // previous fetcher is put back after the clicks.
    const FileFetcher previous = SetFileFetcher(FetchFileWithDialog);
    TeMain w;
    qel::ScriptedPrompts script;
    // The rates entry, found by its caption, opens the rates window.
    ASSERT_TRUE(ClickComponent(&w, QStringLiteral("Kursy walut")));
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("TeWaluty"));

    script.clear();
    qel::Reply press;
    // When the transfer window is shown, this reply presses its download button, so the fetch runs
    // inside that dialog.
    press.act = [](QDialog& d) { ClickComponent(&d, QStringLiteral("bPobierz")); };
    script.answer(press);
    ASSERT_TRUE(ClickComponent(&w, QStringLiteral("Pobierz kursy walut z NBP")));
    SetFileFetcher(previous);
    // There are two prompts: the transfer window, then the success message naming the address
    // used.
    ASSERT_EQ(script.asked().size(), 2);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("TeAkt"));
    EXPECT_EQ(script.asked()[1].text, QStringLiteral("Pobrałem kursy walut z ") + server.url(QStringLiteral("/tabela")) + u'.');
    // The table's 3.7011 must arrive in a live entry as 37011 units, that is, with four decimal
    // places kept.
    EXPECT_EQ(LiveCurrencies()[16].rate.units(), 37011);
}

TEST(Launcher, AboutShowsTheVersionTheDataFolderTheLicencesAndTheMaker)
{
    ScratchHome home("2002-12-21T10:00:00");
    TeMain w;
    qel::ScriptedPrompts script;
    // The handler is called directly, without going through the menu.
    w.Oprogramie1Click();
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].kind, qel::Prompt::Kind::Window);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("TeOProgramie"));
    EXPECT_EQ(script.asked()[0].title, QStringLiteral("O programie"));
    const QString text = AboutText();
    const QString version = qel::OwnApplicationIdentity().version;
    ASSERT_FALSE(version.isEmpty());
    // The about text must carry the version, the home folder, the libraries with their licences
    // and the maker's postal address.
    for (const QString& part : {QStringLiteral("<b>Mirtal</b><br>wersja ") + version, qel::QelHome(),
                                QStringLiteral("Qt 6"), QStringLiteral("GNU LGPL v3"), QStringLiteral("libgcab"),
                                QStringLiteral("GNU LGPL v2.1 lub nowsza"), QStringLiteral("libxlsxwriter"),
                                QStringLiteral("BSD-2-Clause"), MakerPostalAddress(), QStringLiteral("www.qel.pl")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString();
    // This rules out the inactive-module notice being shown in place of the about text.
    EXPECT_FALSE(text.contains(QStringLiteral("nie jest jeszcze")));
}

// The caption names the data set in use; once the databases were read from a
// set, the persons chosen before are no longer current.
TEST(Launcher, FollowsTheDataSet)
{
    ScratchHome home("2002-12-21T10:00:00");
    qel::SessionScope session;
    TeMain w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Mirtal"));
    const QString set = home.file(QStringLiteral("Firma.qel"));
    ASSERT_TRUE(WriteFileBytes(set, "MSCF"));
    // The caption shows only the set's file name, in brackets after four blanks; clearing the set
    // restores the bare title.
    SetActiveDataSet(set);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Mirtal    [Firma.qel]"));
    SetActiveDataSet(QString());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Mirtal"));

    tQelItem contractor;
    SetCurrentContractor(&contractor);
    // The notifier's signal drops the current contractor, so a choice made against the replaced
    // databases is not kept.
    emit DataSetNotifier().databasesReplaced();
    EXPECT_EQ(CurrentContractor(), nullptr);
}

TEST(Launcher, AboutChangesTheDataSet)
{
    ScratchHome home("2002-12-21T10:00:00");
    qel::SessionScope session;
    EXPECT_TRUE(AboutText().contains(QStringLiteral("zestaw danych: nie jest używany <a href=\"zestaw:\">Zmień zestaw "
                                                    "danych »</a>")));
    TeOProgramie about;
    // The label is found by its object name, so that its link can be triggered directly.
    auto* text = about.findChild<qel::MarkupLabel*>(QStringLiteral("lbOpis"));
    ASSERT_NE(text, nullptr);
    qel::ScriptedPrompts script;
    // Cancelling the confirmation must leave no data set in use.
    script.answer(qel::mrCancel);
    // The "zestaw:" link in the about text asks before it changes the set.
    text->linkClicked(QStringLiteral("zestaw:"));
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("?Czy chcesz zmienić zestaw danych?"));
    EXPECT_EQ(ActiveDataSet(), QString());
}

TEST(Launcher, ADownloadWithoutAConnectionSaysOnceWhyAfterItsWindowClosed)
{
    ScratchHome home("2020-12-08T10:00:00");
    qel::SessionScope session;
    // Nothing listens on port 1 of this machine: the connection is refused.
    qel::IniWriteString(qel::QelIniPath(), QStringLiteral("NBP"), QStringLiteral("AdresTabeli"),
                        QStringLiteral("http://127.0.0.1:1/tabela"));
    const FileFetcher previous = SetFileFetcher(FetchFileWithDialog);
    TeMain w;
    QList<qel::Prompt> messages;
    int transferWindowsMeanwhile = 0;
    // For this test the handler answers every prompt. A window prompt with a dialog gets its
    // download button pressed and returns the dialog's result. Each message is kept, together with
    // a count of the transfer windows still alive at that moment.
    const qel::PromptHandler before = qel::SetPromptHandler([&](const qel::Prompt& p) {
        qel::Reply reply;
        if (p.kind == qel::Prompt::Kind::Window && p.dialog) {
            ClickComponent(p.dialog, QStringLiteral("bPobierz"));
            reply.result = p.dialog->result();
        } else if (p.kind == qel::Prompt::Kind::Message) {
            messages << p;
            for (QWidget* widget : QApplication::allWidgets())
                transferWindowsMeanwhile += qobject_cast<TeAkt*>(widget) ? 1 : 0;
        }
        return reply;
    });
    ClickComponent(&w, QStringLiteral("Pobierz kursy walut z NBP"));
    // The previous handler and fetcher are put back before any assertion can end the test early.
    qel::SetPromptHandler(before);
    SetFileFetcher(previous);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(transferWindowsMeanwhile, 0) << "the progress window closes first";
    // The text is the failure summary; the detail explains the refused connection.
    EXPECT_EQ(messages[0].text, QStringLiteral("%Nie udało się pobrać kursów walut."));
    EXPECT_TRUE(messages[0].detail.startsWith(QStringLiteral("Serwer odmówił połączenia. Sprawdź")))
        << messages[0].detail.toStdString();
    // The detail may contain no number followed by a colon, whether at its start or after a blank.
    EXPECT_FALSE(messages[0].detail.contains(QRegularExpression(QStringLiteral("(^|\\s)\\d+:"))))
        << "no internal code";
    // It only informs: OK alone.
    TeQelWarningDialog dialog;
    // Set up from that message, the warning dialog must keep its cancel button hidden.
    dialog.Setup(messages[0]);
    EXPECT_TRUE(dialog.findChild<QWidget*>(QStringLiteral("bAnuluj"))->isHidden());
}

TEST(Probe, DownloadsFromTheLauncherWithTheAddressOnALocalServer)
{
    ScratchHome home("2020-12-08T10:00:00");
    LocalHttpServer server;
    server.answer(QStringLiteral("/tabela"), LocalHttpServer::Make(200, "OK", kTableA));
    PointRatesAt(server);
    // MIRTAL_BINARY_DIR says where to find the tool; without it, the tool is looked for one folder
    // above the test binary.
    QString bin = qEnvironmentVariable("MIRTAL_BINARY_DIR");
    if (bin.isEmpty())
        bin = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    QProcess probe;
    probe.setProgram(bin + QStringLiteral("/tools/snapshot"));
    // Start-up asks first (a fresh home's databases, other programs of the family
    // running meanwhile): every question is answered OK, the transfer dialog too.
    QStringList arguments{QStringLiteral("TeMain"), QStringLiteral("--click"), QStringLiteral("Pobierz kursy walut z NBP"),
                          QStringLiteral("--dump")};
    for (int i = 0; i < 8; ++i)
        arguments << QStringLiteral("--answer") << QStringLiteral("ok");
    probe.setArguments(arguments);
    // An event loop is used rather than waitForFinished, so this process keeps handling events
    // while the probe waits for the local server.
    QEventLoop loop;  // the server answers while the probe runs
    QObject::connect(&probe, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);  // a safety net, never a measure
    probe.start();
    loop.exec();
    // If the safety timer ended the loop, the probe is still running and this assertion fails.
    ASSERT_EQ(probe.state(), QProcess::NotRunning);
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("WINDOW\tTeAkt\tAktualizacja danych\n"))) << out.toStdString();
    // The dump writes line breaks inside a message as backslash-n. The message names the address,
    // the table's number and date, and the currency the table lacks.
    EXPECT_TRUE(out.contains(QStringLiteral("DIALOG\tMirtal\tPobrałem kursy walut z ") + server.url(QStringLiteral("/tabela")) +
                             QStringLiteral(".\\nTabela nr 238/A/NBP/2020 z dnia 2020-12-07\\nTa tabela nie podaje kursów: EUR")))
        << out.toStdString();
    ASSERT_EQ(server.requests().size(), 1);
    // There must be exactly one request, and it must carry the program's fixed user-agent header.
    EXPECT_EQ(server.requests()[0].headers.value("user-agent"), "Dorvin 2000");
}

namespace {

// The probe run to its end on a scratch home; its standard output.
QString RunProbe(const QStringList& arguments)
{
    QString bin = qEnvironmentVariable("MIRTAL_BINARY_DIR");
    if (bin.isEmpty())
        bin = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    QProcess probe;
    probe.start(bin + QStringLiteral("/tools/snapshot"), arguments);
    // Waiting blocks this process, which is enough here because none of this helper's callers runs
    // a local server.
    probe.waitForFinished(120000);  // a safety net, never a measure
    // A non-zero exit prints the tool's standard error along with the failure.
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    return QString::fromUtf8(probe.readAllStandardOutput());
}

QRect DumpedGeometry(const QString& dump)
{
    for (const QString& line : dump.split(u'\n')) {
        if (line.startsWith(QStringLiteral("GEOMETRY\t"))) {
            // "GEOMETRY\t" is nine characters long, so mid(9) leaves four blank-separated numbers:
            // x, y, width and height. Any missing number reads as 0.
            const QStringList v = line.mid(9).split(u' ');
            return QRect(v.value(0).toInt(), v.value(1).toInt(), v.value(2).toInt(), v.value(3).toInt());
        }
    }
    // Without a GEOMETRY line the result is a null rectangle, which the centring test rejects as
    // empty.
    return QRect();
}

}  // namespace

TEST(Probe, BackupCopiesAndTheirEntriesAreListed)
{
    ScratchHome home("2002-12-21T15:30:00");
    // The file sits in the program folder, which is the path the unpack window must show as the
    // file's destination.
    const QString file = QDir(qel::ProgramFolder()).filePath(QStringLiteral("Kontrahenci.dat"));
    ASSERT_TRUE(WriteFileBytes(file, "dane"));
    const QString folder = home.file(QStringLiteral("kopie"));
    const QString archive = folder + QStringLiteral("/qelKopiaZapasowa_20021220_100000.qel");
    ASSERT_TRUE(qel::MakeFolder(folder));
    ASSERT_TRUE(GcabCreate(archive, {file}));
    BigCopySettings settings;
    // Saving the settings with the folder lets the separate probe process find the archive.
    settings.folder = qel::StoredPath(folder);
    settings.Save();

    const QString options = RunProbe({QStringLiteral("TeOpcjeKopiiZapasowych"), QStringLiteral("--arg"), QStringLiteral("2"),
                                      QStringLiteral("--dump")});
    // The options window's list shows the archive's full path followed by an escaped line break.
    EXPECT_TRUE(options.contains(QStringLiteral("\nlbKopie\t") + archive + QStringLiteral("\\n"))) << options.toStdString();
    const QString entries = RunProbe({QStringLiteral("TeQelCabRozpakuj"), QStringLiteral("--arg"), archive, QStringLiteral("--dump")});
    // The unpack window lists the entry as checked, with its name in brackets, and then the path
    // it would be written to.
    EXPECT_TRUE(entries.contains(QStringLiteral("\nclPliki\t[x] Kontrahenci.dat (tts_Kontrahenci) ")))
        << entries.toStdString();
    EXPECT_TRUE(entries.contains(QStringLiteral("\\njako: ") + file + u'\n')) << entries.toStdString();
}

TEST(Probe, WalksTheUpdateWizardAgainstALocalServer)
{
    ScratchHome home("2002-12-21T15:30:00");
    LocalHttpServer server;
    // The index is in INI form: an information text shown first, and one entry under the program's
    // section naming the file to fetch and its path relative to the server address.
    LocalHttpServer::Answer index = LocalHttpServer::Make(
        200, "OK",
        "[Informacja]\r\nInformacja=Nowe tabele\r\n[Mirtal]\r\ndane.dat=dane;Tabele 2003;/pliki/dane.dat\r\n");
    server.answer(QStringLiteral("/akt/a.qel"), index);
    LocalHttpServer::Answer file = LocalHttpServer::Make(200, "OK", "nowe dane");
    // A Last-Modified header is served along with the file.
    file.headers << "Last-Modified: Fri, 20 Dec 2002 08:00:00 GMT";
    server.answer(QStringLiteral("/akt/pliki/dane.dat"), file);
    qel::IniWriteString(qel::QelIniPath(), QStringLiteral("Aktualizacja"), QStringLiteral("AdresSerwera"),
                        server.url(QStringLiteral("/akt/")));
    QString bin = qEnvironmentVariable("MIRTAL_BINARY_DIR");
    if (bin.isEmpty())
        bin = QCoreApplication::applicationDirPath() + QStringLiteral("/..");
    // The wizard's next button is clicked three times, and the backup and keep-available boxes are
    // cleared before the last step.
    const QString next = QStringLiteral("qelDalejWsteczButton2");
    QStringList arguments{QStringLiteral("TeAutoAktualizacja"), QStringLiteral("--click"), next, QStringLiteral("--click"), next,
                          QStringLiteral("--set"), QStringLiteral("cbWykonajKopieZapasowa=0"), QStringLiteral("--set"),
                          QStringLiteral("cbZostawDostepny=0"), QStringLiteral("--click"), next, QStringLiteral("--dump")};
    // Every question is answered OK, also one about other programs of the family running meanwhile.
    for (int i = 0; i < 4; ++i)
        arguments << QStringLiteral("--answer") << QStringLiteral("ok");
    QProcess probe;
    probe.setProgram(bin + QStringLiteral("/tools/snapshot"));
    probe.setArguments(arguments);
    QEventLoop loop;  // the server answers while the probe runs
    QObject::connect(&probe, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(120000, &loop, &QEventLoop::quit);  // a safety net, never a measure
    probe.start();
    loop.exec();
    ASSERT_EQ(probe.state(), QProcess::NotRunning);
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("DIALOG\tMirtal\tNowe tabele\n"))) << out.toStdString();
    // Nine bytes reported in kB give 9 / 1000 = "0,009 kB", with a decimal comma, followed by the
    // request to restart.
    EXPECT_TRUE(out.contains(QStringLiteral("DIALOG\tMirtal\tPobrałem plik OK: ") + qel::ProgramFolder() +
                             QStringLiteral("/dane.dat, 0,009 kB\\nUruchom program ponownie, aby zobaczyć zmiany.\n")))
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("\nlbSerwer\t- zapasowy serwer w Szczecinie - /pliki/dane.dat\n")));
    // The file arrives in the program folder with exactly the bytes served.
    EXPECT_EQ(ReadFileBytes(QDir(qel::ProgramFolder()).filePath(QStringLiteral("dane.dat"))), "nowe dane");
}

// "Edycja baz danych..." opens the databases tool.
TEST(Launcher, DatabasesEditingOpensTheTool)
{
    ScratchHome home("2002-12-21T10:00:00");
    qel::SessionScope session;
    TeMain w;
    qel::ScriptedPrompts script;
    ASSERT_TRUE(ClickComponent(&w, QStringLiteral("Edycjabazdanych1")));
    ASSERT_FALSE(script.asked().isEmpty());
    EXPECT_EQ(script.asked().last().kind, qel::Prompt::Kind::Window);
    EXPECT_EQ(script.asked().last().text, QStringLiteral("TeModulBazyDanych"));
}

// Any tab of the tool is shown by the probe with its statistics.
TEST(Probe, DatabasesToolShowsAnyTab)
{
    ScratchHome home("2002-12-21T15:30:00");
    const struct {
        const char* index;
        const char* tab;
        const char* statistics;  // how they begin, line ends as the dump writes them
    } cases[] = {{"0", "Użytkownicy", "baza zawiera 0 pozycji\\nplik "},
                 {"4", "Umowy", "baza zawiera 0 pozycji\\nplik "},
                 {"3", "Faktury", "brak pliku bazy danych\\n("}};
    // Each case selects a tab by its index through the ts control and checks the tab's name and
    // how its statistics begin. The Faktury tab has no database file in a fresh home.
    for (const auto& c : cases) {
        const QString dump = RunProbe({QStringLiteral("TeModulBazyDanych"), QStringLiteral("--set"),
                                       QStringLiteral("ts=") + QString::fromLatin1(c.index), QStringLiteral("--dump")});
        EXPECT_TRUE(dump.contains(QStringLiteral("\nts\t") + QString::fromUtf8(c.tab) + u'\n')) << dump.toStdString();
        EXPECT_TRUE(dump.contains(QStringLiteral("\nlbStatystyka\t") + QString::fromUtf8(c.statistics)))
            << dump.toStdString();
    }
}

TEST(Probe, WindowsOpenCentredOnTheProbesScreen)
{
    ScratchHome home("2026-12-12T10:00:00");
    // The launcher and the two calculators are each opened on their own, dumped and checked for
    // centring.
    for (const char* window : {"TeKalkulatorOdsetkowy", "TeKalkulatorPodatkowy", "TeMain"}) {
        const QRect g = DumpedGeometry(RunProbe({QString::fromLatin1(window), QStringLiteral("--dump")}));
        ASSERT_FALSE(g.isEmpty()) << window;
        // The probe's screen is taken to be 1280 by 1024. With integer halving, a 251×350 launcher
        // lands at (514, 337).
        EXPECT_EQ(g.topLeft(), QPoint((1280 - g.width()) / 2, (1024 - g.height()) / 2)) << window;
    }
}

TEST(Probe, PrintsTheBalanceLetterAndJournalsIt)
{
    ScratchHome home("2026-12-21T10:00:00");
    {
        // The files are made in a session that closes before the probe starts, so the probe reads
        // their saved state.
        qel::SessionScope session;
        MakeLetterFiles(home);
    }
    const QString pdf = home.file(QStringLiteral("saldo.pdf"));
    const QString dump = RunProbe({QStringLiteral("TeNoweWezwanieDopotwierdzeniaSalda"), QStringLiteral("--set"),
                                   QStringLiteral("eTytulem=Faktury 2026"), QStringLiteral("--set"),
                                   QStringLiteral("rbJestSaldo=1"), QStringLiteral("--set"),
                                   QStringLiteral("ceNaleznosc=1500"), QStringLiteral("--set"),
                                   QStringLiteral("ceWplynelo=500"), QStringLiteral("--click"), QStringLiteral("bDrukuj"),
                                   QStringLiteral("--answer"), QStringLiteral("print:") + pdf, QStringLiteral("--dump")});
    // A balance of 1500 due minus 500 received shows as "1 000,00 zł", with thousands grouped by a
    // blank.
    EXPECT_TRUE(dump.contains(QString::fromUtf8("lbSaldo\t1 000,00 zł\n"))) << dump.toStdString();
    const QStringList pages = PdfPages(pdf);
    ASSERT_EQ(pages.size(), 1) << dump.toStdString();
    // simplified() joins the page's words with single blanks, so line breaks in the PDF cannot
    // split the phrases looked for.
    const QString sheet = pages[0].simplified();
    for (const char* expected : {"Wezwanie do potwierdzenia salda", "Zwrotne potwierdzenie salda", "Żuk sp. z o.o.",
                                 "Kowalski i Syn", "SALDO: - 1 000,00 zł"})
        EXPECT_TRUE(sheet.contains(QString::fromUtf8(expected))) << expected;
    // The balance date must appear exactly twice on the single page that holds both the letter and
    // its return confirmation.
    EXPECT_EQ(sheet.count(QString::fromUtf8("Saldo na dzień 30 listopada 2026")), 2);
    // The probe's run wrote its entry to the journal's file.
    qel::SessionScope session;
    qel::ScriptedPrompts script;
    // The journal is opened again in this process to read the entry the probe wrote.
    OpenJournalDatabases();
    ASSERT_EQ(Dziennik().Count(), 1);
    const auto* entry = static_cast<const TDziennikItem*>(Dziennik().ItemAt(0));
    EXPECT_EQ(entry->Kind(), 17);
    // The entry stores the title typed into eTytulem as its content.
    EXPECT_EQ(entry->g.s[TDziennikItem::sTresc], QStringLiteral("Faktury 2026"));
}

TEST(Probe, LowColourSwitchAndTheOpenDateDropDown)
{
    ScratchHome home("2026-12-12T10:00:00");
    const QString plain = home.file(QStringLiteral("plain.png"));
    const QString low = home.file(QStringLiteral("low.png"));
    const QString open = home.file(QStringLiteral("open.png"));
    const QString window = QStringLiteral("TeKalkulatorOdsetkowy");
    // The same window is captured three ways: plain, with the low-colour switch, and with the date
    // drop-down open.
    RunProbe({window, QStringLiteral("--png"), plain});
    RunProbe({window, QStringLiteral("--arg"), QStringLiteral("/kolorystandardowe"), QStringLiteral("--png"), low});
    const QString dump = RunProbe({window, QStringLiteral("--click"), QStringLiteral("deTErminPlatnosci"),
                                   QStringLiteral("--dump"), QStringLiteral("--png"), open});
    const QImage plainImage(plain), lowImage(low), openImage(open);
    ASSERT_FALSE(plainImage.isNull());
    ASSERT_EQ(lowImage.size(), plainImage.size());
    // Low colour: the window's own background is the system's button face.
    const QPoint corner(2, plainImage.height() - 2);
    // The pixel two in from the bottom-left corner shows the window's own background.
    EXPECT_EQ(QColor(lowImage.pixel(corner)), QApplication::style()->standardPalette().color(QPalette::Button));
    // The "Zamknij" colour button takes the button shadow: a face of that colour appears.
    const QRgb shadow = QApplication::style()->standardPalette().color(QPalette::Dark).rgb();
    auto shadowPixels = [&](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == shadow ? 1 : 0;
        return n;
    };
    // More than 500 additional pixels in the shadow colour show that a button face in that colour
    // appeared.
    EXPECT_GT(shadowPixels(lowImage), shadowPixels(plainImage) + 500);
    // The calendar dropped down under the date edit, drawn over the window.
    EXPECT_TRUE(dump.contains(QStringLiteral("FOCUS\tqt_calendar_calendarview\n"))) << dump.toStdString();
    ASSERT_GE(openImage.height(), plainImage.height());
    // The open image is at least as tall as the plain one, and its window-sized top part differs
    // from it, so the calendar is drawn over the window.
    EXPECT_NE(openImage.copy(QRect(QPoint(0, 0), plainImage.size())), plainImage);
}

// The letter through the probe: the parties typed into the contact tables, then
// the letter printed on the address page picked, and mailed.
TEST(Probe, DemandLetterPrintsOnTheAddressPagePickedAndMails)
{
    ScratchHome home("2002-12-21T10:00:00");
    // U turns UTF-8 literals into QString for the Polish text in the arguments.
    const auto U = [](const char* text) { return QString::fromUtf8(text); };
    // Each run types one row into a contact table and confirms with OK, which leaves the record
    // saved for the letter's runs.
    RunProbe({U("TeDaneTabela"), U("--arg"), U("uzytkownicy"), U("--set"), U("sgDane[1,0]=ZUK"), U("--set"),
              U("sgDane[1,1]=Żuk sp. z o.o."), U("--click"), U("bOK")});
    RunProbe({U("TeDaneTabela"), U("--arg"), U("kontrahenci"), U("--set"), U("sgDane[1,0]=KOW"), U("--set"),
              U("sgDane[1,1]=Kowalski"), U("--set"), U("sgDane[1,6]=Gdańsk"), U("--set"), U("sgDane[1,17]=jan@kowalski.pl"),
              U("--click"), U("bOK")});
    // The arguments shared by both letter runs: a principal of 1000 with interest added, due 30
    // days before the issue date.
    const QStringList example = {U("TeNoweWezwanieDozaplaty"), U("--set"), U("ceKwotaGlowna=1000"), U("--set"),
                                 U("deTErminPlatnosci=2002-10-01"), U("--set"), U("deDataWystawienia=2002-10-31"),
                                 U("--set"), U("cbDoliczOdsetki=1")};
    const QString pdf = home.file(U("wezwanie.pdf"));
    // The first three answers make the journal's files.
    const QString dump = RunProbe(example + QStringList{U("--answer"), U("ok"), U("--answer"), U("ok"), U("--answer"), U("ok"),
                                                       U("--set"), U("cbNaStronieAdresowej=1"), U("--click"), U("bDrukuj"),
                                                       U("--answer"), U("pick:9"), U("--answer"), U("print:") + pdf,
                                                       U("--dump")});
    // The interest is 1000 × 24% × 30 / 365 ≈ 19,726, shown as 19,73; the sum, 1 019,73, is also
    // written out in words.
    EXPECT_TRUE(dump.contains(U("\nceKwotaOdsetek\t19,73 zł\n"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(U("\nceSuma\t1 019,73 zł\n")));
    EXPECT_TRUE(dump.contains(U("\nlbSumaSlownie\tjeden tysiąc dziewiętnaście 73/100\n")));
    // The dump records the title of the address-page dialog that the pick answer went to.
    EXPECT_TRUE(dump.contains(U("\nDIALOG\tWybierz rodzaj strony adresowej\tOkienko\n")));
    const QString text = PdfText(pdf).simplified();
    EXPECT_TRUE(text.contains(U("Należne odsetki wg stopy 24% rocznie - 19,73 zł"))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("Gdańsk")));

    // The second run mails instead of printing; its dump shows a MAIL line to the contractor's
    // e-mail address, with the letter's subject.
    const QString mailed = RunProbe(example + QStringList{U("--set"), U("cbMailem=1"), U("--click"), U("bDrukuj"),
                                                         U("--dump")});
    EXPECT_TRUE(mailed.contains(U("\nMAIL\tjan@kowalski.pl\t\tWezwanie do zapłaty\t"))) << mailed.toStdString();
}

// The settlement and the tax calculator of 2026 through the probe, as a user
// types them; the figures are the published rules' worked examples.
TEST(Probe, AContractAndTheTaxCalculatorTakeTheRulesOfTheirYear)
{
    ScratchHome home("2026-12-13T10:00:00");
    const auto U = [](const char* text) { return QString::fromUtf8(text); };
    // settle opens a new contract, applies the extra settings, moves to the page tab, types the
    // gross amount and takes the dump.
    const auto settle = [&](const QStringList& before, const char* gross) {
        return RunProbe(QStringList{U("TeNowaUmowa")} + before +
                        QStringList{U("--click"), U("tsStrony:4"), U("--set"), U("ceBrutto=") + U(gross), U("--dump")});
    };
    // For a gross of 5000, income is 5000 − 488 − 75 − 122,50 − 862,90 = 3451,60, rounded to 3
    // 452. Net is 5000 − 685,50 − 388,31 − 414 = 3 512,19.
    const QString zlecenie = settle({}, "5000");
    for (const char* line : {"ceEmerytalneW\t488,00 zł", "ceRentoweW\t75,00 zł", "ceChorobowe\t122,50 zł",
                             "ceZdrowotne\t388,31 zł", "ceKoszty\t862,90 zł", "ceDochod\t3 452,00 zł",
                             "ceZaliczka\t414,00 zł", "ceNetto\t3 512,19 zł", "ceEmerytalneZ\t488,00 zł",
                             "ceRentoweZ\t325,00 zł", "ceWypadkowe\t83,50 zł"})
        EXPECT_TRUE(zlecenie.contains(u'\n' + U(line) + u'\n')) << line << zlecenie.toStdString();

    // A gross of 150 is taxed at a flat 18, which is 12% of it, and has no advance.
    const QString small = settle({}, "150");
    for (const char* line : {"ceRyczalt\t18,00 zł", "ceUS\t18,00 zł", "ceDochod\t0,00 zł", "ceZaliczka\t0,00 zł",
                             "ceNetto\t99,78 zł"})
        EXPECT_TRUE(small.contains(u'\n' + U(line) + u'\n')) << line << small.toStdString();

    // With the second contract kind the social and health boxes are cleared, so net is 5000 minus
    // the 480 advance alone.
    const QString dzielo = settle({U("--set"), U("rbODzielo=1")}, "5000");
    for (const char* line : {"cbEmerytalneRentowe\temerytalne i rentowe [ ]", "cbZdrowotne\tzdrowotne [ ]",
                             "ceZUSW\t0,00 zł", "ceZUS\t0,00 zł", "ceZaliczka\t480,00 zł", "ceNetto\t4 520,00 zł"})
        EXPECT_TRUE(dzielo.contains(u'\n' + U(line) + u'\n')) << line << dzielo.toStdString();

    struct Tax {
        const char* year;
        const char* method;
        const char* gross;
        const char* health;
        const char* tax;
    } taxes[] = {{"3", "6", "120000", "9 021,81 zł", "8 429,00 zł"},
                 {"3", "7", "120000", "4 911,88 zł", "18 113,00 zł"},
                 {"3", "6", "30000", "3 846,34 zł", "0,00 zł"},
                 {"4", "7", "240000", "10 708,49 zł", "39 488,00 zł"},
                 {"4", "6", "240000", "19 668,65 zł", "42 333,00 zł"}};
    // Each tax year and method, selected by its combo index, must give the expected health
    // contribution and tax.
    for (const Tax& t : taxes) {
        const QString dump = RunProbe({U("TeKalkulatorPodatkowy"), U("--set"), U("cbRokPodatkowy=") + U(t.year),
                                       U("--set"), U("cbFormula=") + U(t.method), U("--set"),
                                       U("eBrutto=") + U(t.gross), U("--dump")});
        // Amounts are matched as whole dump lines: a line break, the label, a tab, the text and a
        // line end.
        EXPECT_TRUE(dump.contains(U("\nlbZdrowotna\t") + U(t.health) + u'\n')) << dump.toStdString();
        EXPECT_TRUE(dump.contains(U("\nlbPodatek\t") + U(t.tax) + u'\n')) << dump.toStdString();
    }
}
