/*
 * Exercises print jobs opened with BeginPrint, advanced with NextPage and closed with EndPrint,
 * both into the preview and into a PDF. ScriptedPrompts queues answers that are consumed in the
 * order the dialogs ask. A Reply with an act runs code on the open dialog, such as reading the
 * preview window, before giving its result. The tests also cover cancelling, the PDF entry's file
 * prompt, and punch marks that depend on both the job flag and the settings. A last test covers
 * keeping the painter's font and pen across a page change.
 */
#include "print/windows/print_job.h"

#include "core/interaction.h"
#include "core/messages.h"
#include "core/session.h"
#include "pdf_text.h"
#include "print/print_settings.h"
#include "print/windows/preview_window.h"
#include "recording_device.h"
#include "scratch_home.h"

#include <QPainter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

class PrintJobTest : public testing::Test {
protected:
    void SetUp() override { qel::InitPrintSettings(); }

    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
};

// Both the preview recording and the PDF are turned into words placed in points from the sheet's
// top-left corner, so the two can be compared directly.
struct Word {
    QString text;
    double x = 0;  // points from the sheet's left edge
    double y = 0;  // points from the sheet's top edge (baseline, or the top of the box in a PDF)
};
using Pages = QList<QList<Word>>;

// Three pages, three words a page, at fixed places of the text area.
void DrawThreePages()
{
    // Each page gets three words, S<page>W<line>, at left + 0, 10 and 20 mm and top + 20, 40 and
    // 60 mm (MmToPixX/Y take tenths of a millimetre). ASSERT_TRUE in this void helper only returns
    // from the helper.
    ASSERT_TRUE(qel::BeginPrint(QStringLiteral("Próba trzech stron"), false));
    for (int page = 1; page <= 3; ++page) {
        // BeginPrint opens the first page, so NextPage is called only before pages 2 and 3.
        if (page > 1)
            qel::NextPage();
        const qel::PageGeometry& g = qel::PrintPage();
        QPainter& p = qel::PrintSurface();
        for (int line = 1; line <= 3; ++line) {
            p.drawText(QPoint(g.textArea.left + g.MmToPixX(100 * (line - 1)), g.textArea.top + g.MmToPixY(200 * line)),
                       QStringLiteral("S%1W%2").arg(page).arg(line));
        }
    }
    qel::EndPrint();
}

// Replays each page picture onto a recording device and turns every text position into points from
// the sheet edge. The printer offset is added, and one preview unit is treated as 1/96 inch.
Pages PreviewWords(const QList<std::shared_ptr<qel::PagePicture>>& pages, const qel::PageGeometry& g)
{
    Pages result;
    for (const auto& page : pages) {
        RecordingDevice device;
        QPainter p(&device);
        p.drawPicture(0, 0, *page);
        p.end();
        QList<Word> words;
        for (const auto& t : device.engine.texts)
            words.append({t.text, (t.at.x() + g.printer.offsetX) * 72 / 96, (t.at.y() + g.printer.offsetY) * 72 / 96});
        result.append(words);
    }
    return result;
}

// Words of a PDF at the top left corners of their boxes.
Pages PdfWordPlaces(const QString& path)
{
    // The result holds one list per PDF page, even when a page has no words.
    Pages pages;
    for (const QList<PdfWord>& page : PdfWords(path)) {
        pages.append(QList<Word>());
        for (const PdfWord& w : page)
            pages.last().append({w.text, w.xMin, w.yMin});
    }
    return pages;
}

TEST_F(PrintJobTest, PreviewAndPdfAgreeOnPagesTextsAndPlaces)
{
    Pages preview;
    QString pageButton, previousButton, nextButton;
    {
        qel::ScriptedPrompts script;
        qel::Reply previewAnswer;
        previewAnswer.result = qel::kPrinterDialogPreview;
        qel::Reply close;
        close.result = qel::mrCancel;
        // This runs while the preview window is open, before the cancel closes it; a reference
        // dynamic_cast throws std::bad_cast if the dialog is of another type.
        close.act = [&](QDialog& d) {
            auto& window = dynamic_cast<TeDPrinter&>(d);
            pageButton = window.findChild<QPushButton*>(QStringLiteral("bStrona"))->text();
            previousButton = window.findChild<QPushButton*>(QStringLiteral("bPoprzednia"))->text();
            nextButton = window.findChild<QPushButton*>(QStringLiteral("bNastepna"))->text();
            preview = PreviewWords(qel::PreviewPages(), qel::PrintPage());
        };
        script.answer(previewAnswer).answer(close);
        DrawThreePages();
        // A count of zero shows that both the preview answer and the close answer were consumed.
        EXPECT_EQ(script.pending(), 0);
    }
    // On page 1 of 3, the previous button is blank and the next button points to page 2.
    EXPECT_EQ(pageButton, QStringLiteral("  strona 1 z 3  "));
    EXPECT_EQ(previousButton.trimmed(), QString());
    EXPECT_EQ(nextButton, QStringLiteral(" > 2    "));
    // A preview never reaches paper, and the job records that it ran in preview mode.
    EXPECT_FALSE(qel::LastJobReachedPaper());
    EXPECT_EQ(qel::LastPrintMode(), qel::PrintMode::Preview);

    const QString pdf = home.file(QStringLiteral("trzy strony.pdf"));
    {
        qel::ScriptedPrompts script;
        qel::Reply print;
        print.result = qel::kPrinterDialogPrint;
        // The print reply carries the PDF path as its text, and the output goes to that file.
        print.text = pdf;
        script.answer(print);
        DrawThreePages();
    }
    EXPECT_TRUE(qel::LastJobReachedPaper());
    const Pages printed = PdfWordPlaces(pdf);

    ASSERT_EQ(preview.size(), 3);
    ASSERT_EQ(printed.size(), 3);
    for (int page = 0; page < 3; ++page) {
        ASSERT_EQ(preview[page].size(), 3) << page;
        ASSERT_EQ(printed[page].size(), 3) << page;
        // The PDF gives the top of a word's box, the recording its baseline: the
        // distance between them is the font's ascent, the same for every word.
        const double ascent = preview[0][0].y - printed[0][0].y;
        EXPECT_GT(ascent, 3);
        EXPECT_LT(ascent, 20);
        for (int w = 0; w < 3; ++w) {
            EXPECT_EQ(preview[page][w].text, printed[page][w].text);
            // Preview and PDF must agree within one point on each word's horizontal place.
            EXPECT_NEAR(preview[page][w].x, printed[page][w].x, 1.0) << preview[page][w].text.toStdString();
            EXPECT_NEAR(preview[page][w].y - ascent, printed[page][w].y, 1.0) << preview[page][w].text.toStdString();
        }
    }
}

// Cancelling the printer dialog makes BeginPrint throw an EQelError with this message and leaves
// no job open. Exactly one Printer prompt is asked, showing the job title, and the PDF entry is
// last in its list.
TEST_F(PrintJobTest, CancelledDialogOpensNoJob)
{
    qel::ScriptedPrompts script;
    script.answer(qel::mrCancel);
    try {
        qel::BeginPrint(QStringLiteral("Wezwanie"), true);
        FAIL() << "no exception";
    } catch (const EQelError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("%Przerwano drukowanie."));
    }
    EXPECT_FALSE(qel::PrintJobOpen());
    EXPECT_FALSE(qel::LastJobPrinted());
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].kind, qel::Prompt::Kind::Printer);
    EXPECT_EQ(script.asked()[0].title, QStringLiteral("Drukowanie"));
    EXPECT_EQ(script.asked()[0].text, QStringLiteral("Wezwanie"));
    EXPECT_EQ(script.asked()[0].items.last(), qel::PdfEntryName());
}

// With the PDF entry selected, a print answer is followed by a SaveFile prompt for the file. A
// path given without an extension gets ".pdf" appended, which is where the file is read back.
// Cancelling that file prompt makes BeginPrint throw with no job open.
TEST_F(PrintJobTest, PdfEntryAsksForItsFile)
{
    ASSERT_TRUE(qel::SelectPrinterEntry(qel::PdfEntryName()));
    const QString pdf = home.file(QStringLiteral("wezwanie"));
    {
        qel::ScriptedPrompts script;
        qel::Reply file;
        file.text = pdf;
        script.answer(qel::kPrinterDialogPrint).answer(file);
        ASSERT_TRUE(qel::BeginPrint(QStringLiteral("Wezwanie"), false));
        qel::PrintSurface().drawText(QPoint(100, 100), QStringLiteral("treść"));
        qel::EndPrint();
        ASSERT_EQ(script.asked().size(), 2);
        EXPECT_EQ(script.asked()[1].kind, qel::Prompt::Kind::SaveFile);
    }
    EXPECT_TRUE(ReadFileBytes(pdf + QStringLiteral(".pdf")).startsWith("%PDF"));
    {
        qel::ScriptedPrompts script;
        script.answer(qel::kPrinterDialogPrint).answer(qel::mrCancel);
        EXPECT_THROW(qel::BeginPrint(QStringLiteral("Wezwanie"), false), EQelError);
        EXPECT_FALSE(qel::PrintJobOpen());
    }
}

struct PunchCase {
    bool job;
    bool setting;
    // This is the expected number of circles on each page.
    int circles;  // a page
};

class PunchMarks : public PrintJobTest, public testing::WithParamInterface<PunchCase> {};

// Punch marks are drawn only when both the job argument and the setting ask for them: two circles
// and three strokes on every page, and nothing otherwise.
TEST_P(PunchMarks, OnEveryPageWhenJobAndSettingAskForThem)
{
    qel::CurrentPrintSettings().punchMarks = GetParam().setting;
    QList<int> circles, strokes;
    QList<QRectF> firstCircles;
    qel::ScriptedPrompts script;
    qel::Reply close;
    close.result = qel::mrCancel;
    close.act = [&](QDialog&) {
        for (const auto& page : qel::PreviewPages()) {
            RecordingDevice device;
            QPainter p(&device);
            p.drawPicture(0, 0, *page);
            p.end();
            circles.append(static_cast<int>(device.engine.ellipses.size()));
            strokes.append(static_cast<int>(device.engine.lines.size()));
            // Only the first page's circles are kept, for the geometry checks below.
            if (firstCircles.isEmpty())
                firstCircles = device.engine.ellipses;
        }
    };
    script.answer(qel::kPrinterDialogPreview).answer(close);
    ASSERT_TRUE(qel::BeginPrint(QStringLiteral("Dziurki"), GetParam().job));
    // A second page checks that the marks repeat on each page and are not limited to the first.
    qel::NextPage();
    qel::EndPrint();
    ASSERT_EQ(circles.size(), 2);
    for (int page = 0; page < 2; ++page) {
        EXPECT_EQ(circles[page], GetParam().circles);
        EXPECT_EQ(strokes[page], GetParam().circles ? 3 : 0);
    }
    if (GetParam().circles) {
        const qel::PageGeometry& g = qel::PrintPage();
        // 81 mm between the circles, 5 mm across each, 12 mm from the sheet's edge.
        EXPECT_EQ(firstCircles[1].top() - firstCircles[0].top(), g.MmToPixY(810));
        EXPECT_EQ(firstCircles[0].width(), g.MmToPixX(50));
        // The first circle's left edge plus 2 mm must equal PaperX(120), a position 12 mm from the
        // sheet's edge.
        EXPECT_EQ(firstCircles[0].left() + g.MmToPixX(20), g.PaperX(120));
    }
}

// Of the four flag combinations, only job and setting both true gives circles.
INSTANTIATE_TEST_SUITE_P(Cases, PunchMarks,
                         testing::Values(PunchCase{true, true, 2}, PunchCase{true, false, 0},
                                         PunchCase{false, true, 0}, PunchCase{false, false, 0}));

TEST_F(PrintJobTest, DrawingStateCrossesAPageChange)
{
    qel::ScriptedPrompts script;
    script.answer(qel::kPrinterDialogPreview).answer(qel::mrCancel);
    ASSERT_TRUE(qel::BeginPrint(QStringLiteral("Stan"), false));
    EXPECT_EQ(qel::PageNumber(), 1);
    QFont f(QStringLiteral("Liberation Sans"), 17);
    qel::PrintSurface().setFont(f);
    qel::PrintSurface().setPen(QPen(Qt::red, 3));
    // The font and pen are kept before NextPage and restored after it; the test expects them to
    // survive onto page 2 this way.
    qel::KeepDrawingState();
    qel::NextPage();
    qel::RestoreDrawingState();
    EXPECT_EQ(qel::PageNumber(), 2);
    EXPECT_EQ(qel::PrintSurface().font().pointSize(), 17);
    EXPECT_EQ(qel::PrintSurface().pen().color(), QColor(Qt::red));
    qel::EndPrint();
    // The scripted cancel closes the preview, and EndPrint leaves no job open.
    EXPECT_FALSE(qel::PrintJobOpen());
}

}  // namespace
