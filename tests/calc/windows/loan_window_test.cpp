/*
 * Exercises the consumer-loan window, which computes a real rate, costs and an instalment schedule
 * shown as a grid and a chart. It also mails, saves and prints the results. The fixture fixes
 * today at 15-01-2002 and keeps the window in a unique_ptr, so one test can destroy and rebuild
 * it. Prompts, mail, the desktop and the printer are replaced by recording objects from core and
 * platform. Tests script their answers and read back what was asked or sent.
 */
#include "calc/windows/loan_window.h"

#include "controls/chart_control.h"

#include "core/interaction.h"
#include "core/messages.h"
#include "core/session.h"
#include "dialogs/window_placement.h"
#include "platform/cp1250.h"
#include "platform/desktop_open.h"
#include "pdf_text.h"
#include "platform/mail_program.h"
#include "print/print_settings.h"
#include "print/windows/print_job.h"
#include "scratch_home.h"
#include "widgets/component_access.h"
#include "tab_walk.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QApplication>
#include <QScreen>
#include <QTableWidget>

#include <functional>

#include <memory>

namespace {

class LoanWindowTest : public ::testing::Test {
protected:
    // The displayed text of a named component, as std::string.
    std::string shown(const char* name) { return ComponentText(w.get(), QString::fromLatin1(name)).toStdString(); }
    void set(const char* name, const char* value)
    {
        QString error;
        // On failure only this helper returns, with SetComponent's reason attached.
        ASSERT_TRUE(SetComponent(w.get(), QString::fromLatin1(name), QString::fromUtf8(value), &error))
            << error.toStdString();
    }
    void click(const char* name)
    {
        QString error;
        ASSERT_TRUE(ClickComponent(w.get(), QString::fromLatin1(name), &error)) << error.toStdString();
    }
    QTableWidget* grid() { return w->findChild<QTableWidget*>(QStringLiteral("sgRaty")); }
    // Joins one grid row's cells with '|'. It needs every cell of that row to hold an item.
    std::string row(int r)
    {
        QStringList cells;
        for (int c = 0; c < grid()->columnCount(); ++c)
            cells << grid()->item(r, c)->text();
        return cells.join(u'|').toStdString();
    }
    // The example loan: 1 000 zł in 12 equal instalments at 18,5 %, no costs.
    void enterExample()
    {
        set("rbRatyStale", "1");
        set("ceProwizja", "0");
        set("ceOplata", "0");
    }

    // Members are built in order and destroyed in reverse, so the window is built after and
    // destroyed before the scratch home and the session.
    ScratchHome home{"2002-01-15T10:00:00"};
    qel::SessionScope session;
    std::unique_ptr<TeKalkulatorStopyRzeczywistej> w = std::make_unique<TeKalkulatorStopyRzeczywistej>();
};

TEST_F(LoanWindowTest, OpensWithItsDefaults)
{
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Kalkulator stopy rzeczywistej kredytu konsumenckiego"));
    EXPECT_EQ(shown("ceKredytIloscRat"), "12");
    EXPECT_EQ(shown("ceKredytProcent"), "18,50 % p.a.");
    EXPECT_EQ(shown("ceProwizja"), "2 %");
    EXPECT_EQ(shown("ceOplata"), "18 zł");
    EXPECT_EQ(shown("deKredytData"), "15-01-2002");
    // Decreasing instalments are the default, and `enterExample` switches away from them.
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("rbRatyMalejace"))->property("checked").toBool());
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("ceCoIleMcy"))->isEnabled());
    // The information panel and the grid stay hidden until something is computed.
    EXPECT_FALSE(w->findChild<QWidget*>(QStringLiteral("pInfo"))->isVisibleTo(w.get()));
    EXPECT_FALSE(grid()->isVisibleTo(w.get()));
}

TEST_F(LoanWindowTest, TheBankMarkOpensItsSiteOnTheDesktopOrSaysWhyNot)
{
    qel::RecordedDesktop desktop;
    click("imgLogo");
    // The desktop stub records the requested address instead of opening it.
    EXPECT_EQ(desktop.urls(), QStringList{QStringLiteral("https://www.duduru.example.invalid/")});
    // From here the stub reports that no program can open the address.
    desktop.setResult(qel::desktopNoProgram);
    try {
        click("imgLogo");
        FAIL() << "no error";
    } catch (const EQelError& e) {
        // When opening fails, the click throws EQelError with this exact message text.
        EXPECT_EQ(e.message(), QString::fromUtf8("%Nie mogę otworzyć strony: w systemie nie ma przeglądarki internetowej."));
    }
}

TEST_F(LoanWindowTest, ComputesTheExample)
{
    enterExample();
    click("bPrzelicz");
    // The monthly rate is 18,5 / 12 = 1,54 %. Compounding it twelve times gives 20,15 % a year.
    EXPECT_EQ(shown("lbKredytProcent"), "efektywne: 20,15%, miesięczne 1,54%");
    EXPECT_EQ(shown("lbStopaRzeczywista"), "20,25 %");
    EXPECT_EQ(shown("lbDoWziecia"), "suma do wypłaty: 1 000,00 zł");
    EXPECT_EQ(shown("lbKosztCalkowity"), "103,02 zł");
    EXPECT_EQ(shown("lbKosztCalkProc"), "10,3 %");
    EXPECT_TRUE(grid()->isVisibleTo(w.get()));
    // One header row, 12 instalments and one totals row.
    ASSERT_EQ(grid()->rowCount(), 14);
    EXPECT_EQ(row(0), "nr|data|dzień|kapitał|odsetki|suma wpłaty|suma spłat|suma odsetek");
    // The interest is 1 000 × 18,5 % / 12 = 15,42, not counted from the 31 days. Capital 76,50 +
    // 15,42 = 91,92.
    EXPECT_EQ(row(1), "1|15-02-2002|31|76,50 zł|15,42 zł|91,92 zł|76,50 zł|15,42 zł");
    // The totals row leaves the first five cells empty, and its paid capital adds up to the whole
    // 1 000.
    EXPECT_EQ(row(13), "|||||1 103,02 zł|1 000,00 zł|103,02 zł");
    // Amount cells are right-aligned and vertically centred.
    EXPECT_EQ(grid()->item(1, 3)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
}

// The schedule shows every column whole, and the window grows about its centre.
TEST_F(LoanWindowTest, TheScheduleFitsAndTheWindowStaysCentred)
{
    w->show();
    QApplication::processEvents();
    // The frame before computing, which is the centre the grown window must keep.
    const QRect before = w->frameGeometry();
    set("ceKredytKwota", "10000");
    set("ceKredytIloscRat", "24");
    set("ceKredytProcent", "12");
    click("bPrzelicz");
    QApplication::processEvents();
    // Centred over where it stood, as far as the screen allows.
    const QRect area = w->screen()->availableGeometry();
    // CentredRect places the new size over the old frame, limited to the screen's available area.
    EXPECT_EQ(w->frameGeometry(), qel::CentredRect(w->frameGeometry().size(), before, area));
    EXPECT_GT(w->width(), 700);
    int columns = 0;
    for (int c = 0; c < grid()->columnCount(); ++c) {
        columns += grid()->columnWidth(c);
        // Columns 5 and on are measured against row 13's text and the rest against the header
        // text.
        const QString widest = grid()->item(13, c) && c >= 5 ? grid()->item(13, c)->text() : grid()->item(0, c)->text();
        EXPECT_GE(grid()->columnWidth(c), grid()->fontMetrics().horizontalAdvance(widest)) << c;
    }
    // The summed column widths fit the viewport, so no column is cut off.
    EXPECT_LE(columns, grid()->viewport()->width());
    w->hide();
}

TEST_F(LoanWindowTest, ChartShowsCapitalAndInterestOfEachInstalment)
{
    enterExample();
    click("bPrzelicz");
    auto* chart = w->findChild<TSChart*>(QStringLiteral("chRaty"));
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->isVisibleTo(w.get()));
    // Points and series are 1-based: series 1 is capital and series 2 interest, one point per
    // instalment.
    ASSERT_EQ(chart->nPoint(), 12);
    EXPECT_DOUBLE_EQ(chart->value(1, 1), 76.50);
    EXPECT_DOUBLE_EQ(chart->value(2, 1), 15.42);
    // The last instalment's rounded parts may differ from 91,92 by about one grosz, hence the
    // tolerance.
    EXPECT_NEAR(chart->value(1, 12) + chart->value(2, 12), 91.92, 0.011);
    click("bPrzeliczBezHarmonogramu");
    EXPECT_FALSE(chart->isVisibleTo(w.get()));
}

TEST_F(LoanWindowTest, WithoutScheduleKeepsTheGridOutOfSight)
{
    click("bPrzeliczBezHarmonogramu");
    EXPECT_TRUE(w->findChild<QWidget*>(QStringLiteral("pInfo"))->isVisibleTo(w.get()));
    EXPECT_FALSE(grid()->isVisibleTo(w.get()));
    EXPECT_FALSE(shown("lbStopaRzeczywista").empty());
    // Without the grid the schedule text is still built, with CRLF lines and tab-separated cells.
    // Its day cell counts from the loan date, 365 for the twelfth instalment.
    EXPECT_TRUE(w->scheduleText().contains(QStringLiteral("\r\n12\t15-01-2003\t365\t")));
    click("bPrzelicz");
    EXPECT_TRUE(grid()->isVisibleTo(w.get()));
}

TEST_F(LoanWindowTest, ErrorsAreShownAndEarlierResultsStay)
{
    qel::ScriptedPrompts prompts;
    click("bPrzelicz");
    const std::string rate = shown("lbStopaRzeczywista");
    set("ceProwizja", "50");
    set("ceOplata", "600");
    click("bPrzelicz");
    // A click on compute with the fixture's defaults asks nothing. The cost check below is the
    // first prompt.
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked()[0].text, QStringLiteral("Opłaty przekroczyły sumę kredytu!"));
    // 50 % of 1 000 is 500, which with the 600 fee exceeds the loan. The commission figure still
    // updates, yet the earlier rate stays.
    EXPECT_EQ(shown("lbProwizja"), "500,00 zł");
    EXPECT_EQ(shown("lbStopaRzeczywista"), rate);
    set("ceKredytIloscRat", "501");  // the field stops at 500
    EXPECT_EQ(shown("ceKredytIloscRat"), "500");
    // No instalment stays 0 and is named, not made 1.
    set("ceKredytIloscRat", "0");
    // The field accepts 0, and computing then refuses it with a prompt.
    EXPECT_EQ(shown("ceKredytIloscRat"), "0");
    click("bPrzelicz");
    ASSERT_EQ(prompts.asked().size(), 2);
    EXPECT_EQ(prompts.asked()[1].text, QStringLiteral("Ilość rat musi wynosić co najmniej 1!"));
}

TEST_F(LoanWindowTest, MailsTheResults)
{
    qel::RecordedMail mail;
    qel::ScriptedPrompts prompts;
    enterExample();
    click("bPrzelicz");
    // The scripted reply supplies the address with spaces around it and confirms with OK.
    prompts.answerText(QStringLiteral(" Łucja.Źrebię@example.com ")).answer(qel::mrOk);
    click("bWyslijMailem");
    ASSERT_EQ(mail.messages().size(), 1);
    const qel::MailMessage& m = mail.messages()[0];
    EXPECT_EQ(m.subject, QStringLiteral("Kredyt"));
    // The address is stored trimmed.
    EXPECT_EQ(m.address, QStringLiteral("Łucja.Źrebię@example.com"));
    // The name is the part before '@', with its Polish letters replaced by plain ones.
    EXPECT_EQ(m.name, QStringLiteral("Lucja.Zrebie"));
    EXPECT_TRUE(m.body.startsWith(QStringLiteral("Suma kredytu: 1 000 zł\r\n")));
    EXPECT_TRUE(m.body.contains(QStringLiteral("- Raty stałe.\r\n \r\nObliczona stopa rzeczywista: 20,25 %\r\n \r\n")));
    EXPECT_TRUE(m.body.contains(QStringLiteral("\r\nHarmonogram spłat kredytu:\r\nnr\tdata\t")));
    ASSERT_EQ(prompts.asked().size(), 2);
    EXPECT_EQ(prompts.asked()[0].title, QStringLiteral("Komu wysłać mailem?"));
    // The first prompt asks for the address and the second reports success.
    EXPECT_EQ(prompts.asked()[1].text, QStringLiteral("*Mail wysłano pomyślnie."));

    // The next mail proposes the address; "only the information" leaves the schedule out.
    prompts.clear();
    click("bMailemInformacja");
    // The address prompt proposes the last address used.
    EXPECT_EQ(prompts.asked()[0].value, QStringLiteral("Łucja.Źrebię@example.com"));
    ASSERT_EQ(mail.messages().size(), 2);
    // The information-only mail leaves out the schedule.
    EXPECT_FALSE(mail.messages()[1].body.contains(QStringLiteral("Harmonogram")));
}

TEST_F(LoanWindowTest, RefusesABadAddressAndReportsAFailedMail)
{
    // The mail stub is built to fail as if no mail program were present.
    qel::RecordedMail mail(qel::mailNoMailProgram);
    qel::ScriptedPrompts prompts;
    click("bPrzelicz");
    prompts.answerText(QStringLiteral("jan@example.com."));
    click("miWyslijMailem");
    ASSERT_EQ(prompts.asked().size(), 2);
    EXPECT_EQ(prompts.asked()[1].text, QStringLiteral("Nie podano poprawnego adresu e-mail!"));
    // An address ending in a dot is refused before any mail is attempted, and the prompt's detail
    // repeats it.
    EXPECT_EQ(prompts.asked()[1].detail, QStringLiteral("jan@example.com."));
    EXPECT_TRUE(mail.messages().isEmpty());

    prompts.clear();
    prompts.answerText(QStringLiteral("jan@example.com"));
    click("miWyslijMailem");
    ASSERT_EQ(prompts.asked().size(), 3);
    // A failed send gives two prompts after the address: one naming Simple MAPI, then the failure
    // message.
    EXPECT_TRUE(prompts.asked()[1].text.endsWith(QStringLiteral("Simple Mapi")));
    EXPECT_EQ(prompts.asked()[2].text, QStringLiteral("Nie udało się wysłać maila!"));
}

TEST_F(LoanWindowTest, SavesTheTextInWindows1250)
{
    qel::ScriptedPrompts prompts;
    enterExample();
    click("bPrzelicz");
    const QString path = home.file(QStringLiteral("wyniki/kredyt.txt"));
    prompts.answerText(path);
    click("miZachowaj");
    ASSERT_GE(prompts.asked().size(), 1);
    EXPECT_EQ(prompts.asked()[0].title, QStringLiteral("Gdzie zapisać informacje?"));
    // The proposed path ends in a fixed folder and file name. The scripted answer replaces it.
    EXPECT_TRUE(prompts.asked()[0].value.endsWith(QStringLiteral("/Mirtal/kredyt.txt")));
    const QByteArray bytes = ReadFileBytes(path);
    // The file holds the information, a CRLF, then the schedule, and it decodes as cp1250.
    EXPECT_EQ(qel::DecodeCp1250(bytes), w->loanInfoText() + QStringLiteral("\r\n") + w->scheduleText());
    // These raw bytes are single-byte cp1250 codes, which UTF-8 would write differently, so the
    // file is not UTF-8.
    EXPECT_TRUE(bytes.contains("Ilo\x9C\xE6 rat: 12\r\n"));
}

// Answers the printer dialog with a PDF file and gives back its pages.
QStringList PrintToPdf(const QString& pdf, const std::function<void()>& print)
{
    qel::ScriptedPrompts prompts;
    qel::Reply reply;
    reply.result = qel::kPrinterDialogPrint;
    reply.text = pdf;
    prompts.answer(reply);
    print();
    EXPECT_EQ(prompts.asked().size(), 1);
    EXPECT_TRUE(qel::LastJobReachedPaper());
    return PdfPages(pdf);
}

TEST_F(LoanWindowTest, PrintsTheInformation)
{
    qel::InitPrintSettings();
    enterExample();
    click("bPrzelicz");
    const QStringList pages =
        PrintToPdf(home.file(QStringLiteral("informacja.pdf")), [&] { click("miDrukujInformacje"); });
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Suma kredytu: 1 000 zł"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Obliczona stopa rzeczywista: 20,25 %")));
}

// The schedule is one table row per instalment between the header and the
// totals, below the information, continued over as many pages as it needs.
struct ScheduleCase {
    const char* instalments;
    int rows;
    bool severalPages;
};

class LoanSchedulePrintTest : public LoanWindowTest, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(LoanSchedulePrintTest, PrintsEveryInstalment)
{
    qel::InitPrintSettings();
    enterExample();
    set("ceKredytIloscRat", GetParam().instalments);
    click("bPrzelicz");
    const QStringList pages =
        PrintToPdf(home.file(QStringLiteral("harmonogram.pdf")), [&] { click("bDrukujHarmonogram"); });
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_EQ(pages.size() > 1, GetParam().severalPages) << pages.size();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Obliczona stopa rzeczywista:")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("suma odsetek")));
    // Every instalment row holds its date; the information above holds the loan's.
    static const QRegularExpression date(QStringLiteral("\\d\\d-\\d\\d-\\d{4}"));
    int dates = 0;
    for (const QString& page : pages)
        dates += static_cast<int>(page.count(date));
    // Each instalment row has one date and the information above has the loan's date, hence rows +
    // 1.
    EXPECT_EQ(dates, GetParam().rows + 1);
    // The totals row with the repaid 1 000,00 zł closes the last page.
    EXPECT_TRUE(pages.last().contains(QStringLiteral("1 000,00 zł")));
}

INSTANTIATE_TEST_SUITE_P(Instalments, LoanSchedulePrintTest,
                         ::testing::Values(ScheduleCase{"12", 12, false}, ScheduleCase{"500", 500, true}));

TEST_F(LoanWindowTest, RemembersItsInputs)
{
    set("ceKredytKwota", "25000");
    set("ceKredytIloscRat", "36");
    set("ceKredytProcent", "9,9");
    set("ceOplata", "50");
    set("ceProwizja", "1,5");
    set("ceIleLatPrzestepnych", "1");
    // Destroying the window first lets it store its inputs before the new one reads them.
    w.reset();
    w = std::make_unique<TeKalkulatorStopyRzeczywistej>();
    EXPECT_EQ(shown("ceKredytKwota"), "25 000 zł");
    EXPECT_EQ(shown("ceKredytIloscRat"), "36");
    EXPECT_EQ(shown("ceKredytProcent"), "9,90 % p.a.");
    EXPECT_EQ(shown("ceOplata"), "50 zł");
    EXPECT_EQ(shown("ceProwizja"), "1,5 %");
    // The leap-year count is not among the stored inputs, so it reopens at 0.
    EXPECT_EQ(shown("ceIleLatPrzestepnych"), "0 szt.");  // not among the stored inputs
}

// The form from top to bottom, the side column, then the schedule.
TEST_F(LoanWindowTest, TabFollowsTheReadingOrder)
{
    // Computing first makes the grid visible, so it joins the tab chain between bKopiuj and
    // bZamknij.
    click("bPrzelicz");
    EXPECT_TRUE(TabFollows(w.get(), {QStringLiteral("ceKredytKwota"), QStringLiteral("ceKredytIloscRat"),
                                     QStringLiteral("ceKredytProcent"), QStringLiteral("deKredytData"),
                                     QStringLiteral("rbRatyMalejace"), QStringLiteral("ceProwizja"),
                                     QStringLiteral("ceOplata"), QStringLiteral("ceIleLatPrzestepnych"),
                                     QStringLiteral("bPrzelicz"), QStringLiteral("bPrzeliczBezHarmonogramu"),
                                     QStringLiteral("lbOpcje"), QStringLiteral("imgLogo"),
                                     QStringLiteral("bWyslijMailem"), QStringLiteral("bKopiuj"),
                                     QStringLiteral("sgRaty"), QStringLiteral("bZamknij")}));
    w->hide();
}

}  // namespace
