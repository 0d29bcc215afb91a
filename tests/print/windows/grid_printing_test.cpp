/*
 * Checks PrintGridViaBrowser, which prints a table model through an HTML page. A captured preview
 * and a PDF of the same 120-row grid must give the same number of pages, with the column header
 * repeated on each and the cells escaped in the saved wydruk.html. A null grid or a cancelled
 * dialog gives false and leaves no job open. A wide contacts table must fill the text area's width
 * without breaking its short words. The fixture loads print settings and builds the grid before
 * each test; one cell holds markup so that the escaping can be checked.
 */
#include "print/windows/grid_printing.h"

#include "contacts/contact_table.h"
#include "core/interaction.h"
#include "core/session.h"
#include "pdf_text.h"
#include "platform/paths.h"
#include "preview_capture.h"
#include "print/print_settings.h"
#include "scratch_home.h"

#include <QStandardItemModel>

#include <vector>

#include <gtest/gtest.h>

namespace {

class GridPrintingTest : public testing::Test {
protected:
    void SetUp() override
    {
        qel::InitPrintSettings();
        grid.setHorizontalHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Opis"), QStringLiteral("Kwota")});
        // 120 rows need at least three pages.
        for (int i = 1; i <= 120; ++i) {
            grid.appendRow({new QStandardItem(QString::number(i)), new QStandardItem(QStringLiteral("pozycja%1").arg(i)),
                            new QStandardItem(QStringLiteral("%1,00 zł").arg(i))});
        }
        // Row 0's description holds tags and an ampersand, which must print as text and not as
        // markup.
        grid.setItem(0, 1, new QStandardItem(QStringLiteral("<b>ąę & źż</b>")));
    }

    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
    QStandardItemModel grid;
    const QStringList title{QStringLiteral("Dziennik"), QStringLiteral("grudzień 2002")};
};

TEST_F(GridPrintingTest, PreviewAndPdfGiveTheSamePagesWithTheHeaderOnEach)
{
    // The preview runs first; no printer dialog is asked.
    const PreviewCapture c = CapturePreview([&] { return qel::PrintGridViaBrowser(&grid, title); });
    EXPECT_TRUE(c.result);
    // Once the preview is closed, no print job is left open.
    EXPECT_FALSE(qel::PrintJobOpen());
    ASSERT_GE(c.pages.size(), 3);
    EXPECT_TRUE(FindText(c.pages[0], QStringLiteral("Dziennik")));
    for (const RecordedPage& page : c.pages) {
        ASSERT_TRUE(FindText(page, QStringLiteral("Opis")));
        for (const auto& t : page.texts)
            EXPECT_LE(t.at.y(), c.page.textArea.bottom) << t.text.toStdString();
    }
    EXPECT_TRUE(FindText(c.pages.last(), QStringLiteral("pozycja120")));
    // The page is saved as it goes out, the cells escaped.
    const QByteArray saved = ReadFileBytes(qel::ProgramFolder() + QStringLiteral("/wydruk.html"));
    EXPECT_TRUE(saved.contains("&lt;b&gt;ąę &amp; źż&lt;/b&gt;")) << saved.left(400).constData();

    const QString pdf = home.file(QStringLiteral("dziennik.pdf"));
    qel::ScriptedPrompts script;
    qel::Reply print;
    print.result = qel::kPrinterDialogPrint;
    print.text = pdf;
    script.answer(print);
    // The second run prints to the PDF through the scripted printer dialog.
    ASSERT_TRUE(qel::PrintGridViaBrowser(&grid, title));
    EXPECT_TRUE(qel::LastJobReachedPaper());
    // The job name is the title lines joined by a space.
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("Dziennik grudzień 2002"));
    const QStringList pages = PdfPages(pdf);
    // Equal page counts show that the preview and the paper break the rows in the same places.
    ASSERT_EQ(pages.size(), c.pages.size());
    EXPECT_TRUE(pages[0].contains(QStringLiteral("<b>ąę & źż</b>")));
    EXPECT_TRUE(pages.last().contains(QStringLiteral("pozycja120")));
    for (const QString& page : pages)
        EXPECT_TRUE(page.contains(QStringLiteral("Opis")));
}

TEST_F(GridPrintingTest, NoGridOrCancelGivesFalseAndNoJob)
{
    // A null grid is refused before any prompt is asked.
    EXPECT_FALSE(qel::PrintGridViaBrowser(nullptr, title));
    qel::ScriptedPrompts script;
    script.answer(qel::mrCancel);
    EXPECT_FALSE(qel::PrintGridViaBrowser(&grid, title));
    // The cancel reply was used up, so the dialog was shown before false was returned.
    EXPECT_EQ(script.pending(), 0);
    EXPECT_FALSE(qel::PrintJobOpen());
}

TEST(GridPrinting, ContactsTableFillsTheWidthAndKeepsItsShortWordsWhole)
{
    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
    qel::InitPrintSettings();
    QStandardItemModel grid;
    grid.setHorizontalHeaderLabels(ContactTableTitles());
    // Two rows of 21 fields: one with long texts in every column, one with empty fields, which
    // together test the column fitting.
    const std::vector<std::vector<const char*>> contacts = {
        {"1", "Kowalski", "Jan Kowalski", "Przedsiębiorstwo Handlowo-Usługowe KOWALSKI i Wspólnicy Spółka Jawna",
         "ul. Marszałkowska 140 m. 12", "00-061", "Warszawa", "ul. Długa 5", "00-950", "Warszawa",
         "Powszechna Kasa Oszczędności Bank Polski SA", "61 1090 1014 0000 0712 1981 2874", "526-000-12-46",
         "012345678", "80010112345", "AB1234567", "ABC123456", "jan.kowalski@przyklad.com.pl", "+48 22 123 45 67",
         "22 765 43 21", "601 234 567"},
        {"2", "Nowak", "Anna Nowak-Wiśniewska", "", "Aleje Jerozolimskie 123a", "02-017", "Konstancin-Jeziorna", "",
         "", "", "mBank", "12 1140 2004 0000 3002 0135 5387", "", "", "75052298765", "", "DEF654321", "anna@nowak.pl",
         "12 345 67 89", "", "501 999 888"},
    };
    for (const auto& contact : contacts) {
        QList<QStandardItem*> cells;
        for (const char* text : contact)
            cells.append(new QStandardItem(QString::fromUtf8(text)));
        grid.appendRow(cells);
    }
    const PreviewCapture c = CapturePreview([&] { return qel::PrintGridViaBrowser(&grid, {QStringLiteral("Kontrahenci")}); });
    ASSERT_EQ(c.pages.size(), 1);
    // The grid's rules reach from one edge of the text area to the other (the
    // sheet's white ground aside).
    double leftmost = c.page.textArea.right, rightmost = c.page.textArea.left;
    for (const QRectF& r : c.pages[0].rects) {
        // Rectangles more than 10 px wider than the text area are the sheet's ground and are
        // skipped.
        if (r.width() > c.page.textArea.width() + 10)
            continue;
        leftmost = std::min(leftmost, r.left());
        rightmost = std::max(rightmost, r.right());
    }
    for (const QLineF& l : c.pages[0].lines) {
        leftmost = std::min({leftmost, l.x1(), l.x2()});
        rightmost = std::max({rightmost, l.x1(), l.x2()});
    }
    EXPECT_NEAR(leftmost, c.page.textArea.left, 2);
    EXPECT_NEAR(rightmost, c.page.textArea.right, 4);

    const QString pdf = home.file(QStringLiteral("kontrahenci.pdf"));
    ASSERT_TRUE(PrintToPdf(pdf, [&] { return qel::PrintGridViaBrowser(&grid, {QStringLiteral("Kontrahenci")}); }));
    const QList<QList<PdfWord>> pages = PdfWords(pdf);
    ASSERT_EQ(pages.size(), 1);
    // TouchingWords finds nothing on the page.
    EXPECT_EQ(TouchingWords(pages[0]), QStringList());
    QStringList words;
    for (const PdfWord& w : pages[0])
        words.append(w.text);
    // Columns of short words are given room for them; at half size only the
    // longest words give way.
    for (const char* whole : {"kod", "NIP", "00-061", "00-950", "02-017", "mBank", "Nowak", "Jan"})
        EXPECT_TRUE(words.contains(QString::fromUtf8(whole))) << whole;
}

}  // namespace
