/*
 * Prints tables from rows of '|'-separated cells, where a cell may start with <right> to
 * right-align it. Some tests read the result back from a captured preview and one from a PDF. They
 * cover rows carried to the next page with a continuation mark, and refusals before drawing when
 * columns or sizes exceed limits. They also cover two tables on one sheet with an optional cut
 * line, shrinking of a table wider than the area, and a loan schedule whose PDF words are checked
 * cell by cell.
 */
#include "print/windows/table_printing.h"

#include "print/windows/markup_printing.h"

#include "core/messages.h"
#include "core/session.h"
#include "pdf_text.h"
#include "preview_capture.h"
#include "print/print_settings.h"
#include "scratch_home.h"
#include "text/money.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

class TablePrintingTest : public testing::Test {
protected:
    void SetUp() override
    {
        qel::InitPrintSettings();
        qel::CurrentPrintSettings().punchMarks = false;
    }

    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
};

// This builds a header row plus count - 1 data rows; Rows(3) gives the header,
// "1|pozycja1|<right>1,00" and "2|pozycja2|<right>2,00".
QStringList Rows(int count)
{
    QStringList rows{QStringLiteral("Nr|Opis|<right>Kwota")};
    for (int i = 1; i < count; ++i)
        rows.append(QStringLiteral("%1|pozycja%1|<right>%1,00").arg(i));
    return rows;
}

TEST_F(TablePrintingTest, RowsMoveToTheNextPageWithTheirMarks)
{
    qel::TableOptions o;
    o.headerRowSmall = true;
    o.padX = o.padY = 2;
    // 120 rows with small-header and padding options need at least two pages.
    const PreviewCapture c = CapturePreview([&] { return qel::PrintTable(QStringLiteral("tabela"), Rows(120), o); });
    ASSERT_GE(c.pages.size(), 2);
    const qel::PageRect& area = c.page.textArea;
    // Unlike FindText, this matches the text exactly, without trimming, and only at the page
    // number place to the right of and below the text area.
    auto atNumberPlace = [&](const RecordedPage& page, const QString& text) {
        for (const auto& t : page.texts) {
            if (t.text == text && t.at.x() >= area.right && t.at.y() > area.bottom)
                return true;
        }
        return false;
    };
    // A continued page carries ">>" where the number would go, and the next page carries its
    // number and no ">>".
    EXPECT_TRUE(atNumberPlace(c.pages[0], QStringLiteral(">>")));
    EXPECT_TRUE(atNumberPlace(c.pages[1], QStringLiteral("2")));
    EXPECT_FALSE(atNumberPlace(c.pages[1], QStringLiteral(">>")));
    // The header row is small and stays on the first page.
    const auto* header = FindText(c.pages[0], QStringLiteral("Opis"));
    const auto* cell = FindText(c.pages[0], QStringLiteral("pozycja1"));
    ASSERT_TRUE(header && cell);
    // With headerRowSmall, the header text is smaller than the cell text, and it is not repeated
    // on the following page.
    EXPECT_LT(header->pixelSize, cell->pixelSize);
    EXPECT_FALSE(FindText(c.pages[1], QStringLiteral("Opis")));
    // Every row whole on some page, none cut below the table area; the imprint on every page.
    for (int i = 1; i < 120; ++i) {
        int found = 0;
        for (const RecordedPage& page : c.pages) {
            if (const auto* t = FindText(page, QStringLiteral("pozycja%1").arg(i))) {
                ++found;
                EXPECT_LE(t->at.y(), area.bottom);
            }
        }
        // Each row must appear on exactly one page, so none is duplicated or lost at a page break.
        EXPECT_EQ(found, 1) << i;
    }
    for (const RecordedPage& page : c.pages)
        EXPECT_TRUE(FindText(page, qel::ImprintText()));
}

TEST_F(TablePrintingTest, FixedColumnsTooWideAreRefusedBeforeDrawing)
{
    qel::TableOptions o;
    // The two fixed columns ask for 70 and 60 percent, 130 in all, which cannot fit the width.
    o.columnPercents = {70, 60, 0};
    o.fixedColumns = {0, 1};
    qel::ScriptedPrompts script;
    script.answer(qel::kPrinterDialogPreview);
    try {
        qel::PrintTable(QStringLiteral("tabela"), Rows(3), o);
        FAIL() << "printed";
    } catch (const EQelError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("%Tabela nie daje się wydrukować!\r\nZmniejsz czcionkę albo wydrukuj w poziomie."));
    }
    EXPECT_FALSE(qel::PrintJobOpen());
    // No preview window was shown.
    EXPECT_EQ(script.asked().size(), 1);
}

TEST_F(TablePrintingTest, BeyondTheLimitsAClearMessage)
{
    qel::ScriptedPrompts script;
    script.answer(qel::kPrinterDialogPreview);
    // A row of 300 '|' makes 301 empty cells, and 3000 rows are too many; both throw EQelError
    // with no job left open.
    EXPECT_THROW(qel::PrintTable(QStringLiteral("tabela"), {QString(300, u'|')}, {}), EQelError);
    EXPECT_FALSE(qel::PrintJobOpen());
    // Each call consumes its own printer dialog answer, so a second one is queued.
    script.answer(qel::kPrinterDialogPreview);
    EXPECT_THROW(qel::PrintTable(QStringLiteral("tabela"), Rows(3000), {}), EQelError);
    EXPECT_FALSE(qel::PrintJobOpen());
}

TEST_F(TablePrintingTest, TwoPartsWithAndWithoutTheCutLine)
{
    for (const bool cut : {true, false}) {
        const PreviewCapture c = CapturePreview([&] {
            // Two short tables share one page: the first above the middle of the text area, the
            // second starting below it.
            return qel::PrintTableTwoParts(QStringLiteral("potwierdzenie"), Rows(4), {}, Rows(3), {}, cut);
        });
        ASSERT_EQ(c.pages.size(), 1);
        const int middle = (c.page.textArea.top + c.page.textArea.bottom) / 2;
        bool cutLine = false;
        for (const QLineF& l : c.pages[0].lines)
            cutLine = cutLine || (qRound(l.y1()) == middle && qRound(l.x1()) == 0 &&
                                  qRound(l.x2()) == c.page.sheetRect.right);
        EXPECT_EQ(cutLine, cut);
        // The second table starts below the middle.
        int below = 0;
        for (const auto& t : c.pages[0].texts)
            below += t.text == QStringLiteral("pozycja1") && t.at.y() > middle;
        EXPECT_EQ(below, 1);
    }
    // A first table reaching below the middle sends the second to a new page, without the line.
    const PreviewCapture c = CapturePreview([&] {
        // A first table of 40 rows reaches past the middle, so the second table goes onto page 2.
        return qel::PrintTableTwoParts(QStringLiteral("potwierdzenie"), Rows(40), {}, Rows(3), {}, true);
    });
    ASSERT_EQ(c.pages.size(), 2);
    EXPECT_TRUE(FindText(c.pages[1], QStringLiteral("pozycja2")));
}

// Fourteen columns do not fit at normal size, so the table is drawn smaller: every header word
// stays whole, in order from left to right inside the area. The grid ends on the area's right
// edge.
TEST_F(TablePrintingTest, ATableTooWideIsDrawnSmallerWithItsWordsWholeAcrossTheArea)
{
    QStringList header, values;
    for (int c = 0; c < 14; ++c) {
        header.append(QStringLiteral("Nagłówek%1").arg(c));
        values.append(QStringLiteral("<right>%1,00").arg(1000 + c));
    }
    const QStringList rows{header.join(u'|'), values.join(u'|')};
    const PreviewCapture c = CapturePreview([&] { return qel::PrintTable(QStringLiteral("tabela"), rows, {}); });
    ASSERT_EQ(c.pages.size(), 1);
    const qel::PageRect& area = c.page.textArea;
    double previous = area.left;
    for (int col = 0; col < 14; ++col) {
        const auto* word = FindText(c.pages[0], QStringLiteral("Nagłówek%1").arg(col));
        ASSERT_TRUE(word) << col;
        EXPECT_GT(word->at.x(), previous) << col;
        previous = word->at.x();
    }
    EXPECT_LT(previous, area.right);
    double rightmost = area.left;
    for (const QLineF& l : c.pages[0].lines)
        rightmost = std::max({rightmost, l.x1(), l.x2()});
    // The grid's rightmost line endpoint must lie within one unit of the text area's right edge.
    EXPECT_NEAR(rightmost, area.right, 1);
}

// The repayment schedule of 10 000 zł in 24 decreasing instalments at 12 %,
// as the loan calculator hands it over: every cell but the first right-aligned,
// an empty last cell on every row.
QStringList LoanSchedule()
{
    // For example, {"a", "b"} becomes "a|<right>b|<right>": the cells "a" and "<right>b", then an
    // empty right-aligned last cell.
    auto row = [](const QStringList& cells) { return cells.join(QStringLiteral("|<right>")) + QStringLiteral("|<right>"); };
    QStringList rows{row({QStringLiteral("nr"), QStringLiteral("data"), QStringLiteral("dzień"), QStringLiteral("kapitał"),
                          QStringLiteral("odsetki"), QStringLiteral("suma wpłaty"), QStringLiteral("suma spłat"),
                          QStringLiteral("suma odsetek")})};
    // The capital part is the same each month, 41667 grosze, and interest falls by 417 grosze a
    // row: 10000 on row 1 and 10000 - 417 * 23 = 409 on row 24.
    const Money capital = Money::FromGrosze(41667);
    Money paid, interestSum, total;
    for (int k = 1; k <= 24; ++k) {
        const Money interest = Money::FromGrosze(10000 - 417 * (k - 1));
        paid += capital;
        interestSum += interest;
        total += capital + interest;
        // The month field is k % 12 + 1, padded to two digits, and the year goes up every 12 rows;
        // the day column is k * 30 + 1.
        rows.append(row({QString::number(k), QStringLiteral("21-%1-%2").arg(k % 12 + 1, 2, 10, QChar(u'0')).arg(2003 + k / 12),
                         QString::number(k * 30 + 1), FormatMoney(capital), FormatMoney(interest),
                         FormatMoney(capital + interest), FormatMoney(paid), FormatMoney(interestSum)}));
    }
    // The totals row leaves its first five cells empty and then gives the sums.
    rows.append(row({QString(), QString(), QString(), QString(), QString(), FormatMoney(total),
                     FormatMoney(paid), FormatMoney(interestSum)}));
    return rows;
}

TEST_F(TablePrintingTest, LoanScheduleReadsCellByCellAcrossTheWidth)
{
    const QStringList rows = LoanSchedule();
    qel::TableOptions o;
    o.headerRowSmall = o.lastRowSmall = true;
    o.tableTitle = QStringLiteral("Suma kredytu: 10 000 zł");
    // Index 8 is the empty ninth cell every row ends with, so any spare width goes there.
    o.stretchColumn = 8;
    o.fixedColumns = {0};
    o.padX = o.padY = 2;
    const QString pdf = home.file(QStringLiteral("harmonogram.pdf"));
    ASSERT_TRUE(PrintToPdf(pdf, [&] { return qel::PrintTable(QStringLiteral("Harmonogram spłat"), rows, o); }));
    const qel::PageGeometry g = qel::SetupPrinterPage();
    const QList<QList<PdfWord>> pages = PdfWords(pdf);
    ASSERT_EQ(pages.size(), 1);

    // Every word of the PDF is a word of some cell: none ran into its neighbour.
    QSet<QString> cellWords;
    for (const QString& r : rows) {
        // The word list strips <right>, then splits on '|' and spaces, dropping empty pieces.
        for (const QString& word : QString(r).remove(QStringLiteral("<right>")).split(QRegularExpression(QStringLiteral("[| ]")),
                                                                                       Qt::SkipEmptyParts))
            cellWords.insert(word);
    }
    // Printer units are turned into points from the sheet edge: the offset is added, then the sum
    // is multiplied by 72 / resolution, so at 600 dpi one unit is 0.12 point.
    const double pointsPerUnit = 72.0 / g.printer.resolutionX;
    const double left = (g.textArea.left + g.printer.offsetX) * pointsPerUnit;
    const double right = (g.textArea.right + g.printer.offsetX) * pointsPerUnit;
    const double mm = 72.0 / 25.4;
    QList<PdfWord> table;
    for (const PdfWord& w : pages[0]) {
        // The check keeps only words more than 5 points below the page's first word that also end
        // above the text area's bottom.
        if (w.yMin > pages[0][0].yMin + 5 && w.yMax < (g.textArea.bottom + g.printer.offsetY) * pointsPerUnit)
            table.append(w);
    }
    // The 24 instalment rows of 8 cells alone give 192 words, so fewer means rows went missing.
    ASSERT_GT(table.size(), 24 * 8);
    for (const PdfWord& w : table)
        EXPECT_TRUE(cellWords.contains(w.text)) << w.text.toStdString();
    // No two words of a line touch, and each stays inside the text area.
    EXPECT_EQ(TouchingWords(table), QStringList());
    for (const PdfWord& w : table) {
        EXPECT_GE(w.xMin, left);
        EXPECT_LE(w.xMax, right);
    }
    // The table spans the text area: its first column starts at the left edge,
    // the right-aligned last one ends by the right edge, a cell margin inside.
    double first = right, last = left;
    for (const PdfWord& w : table) {
        first = std::min(first, w.xMin);
        last = std::max(last, w.xMax);
    }
    // One millimetre of tolerance around a cell margin of about 1 mm, at each side of the area.
    EXPECT_NEAR(first, left + 1 * mm, 1 * mm);
    EXPECT_NEAR(last, right - 1 * mm, 1 * mm);
}

}  // namespace
