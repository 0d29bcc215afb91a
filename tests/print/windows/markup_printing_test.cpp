/*
 * Prints markup through a captured preview and checks what was recorded on each page against the
 * page's text area. Each test passes markup to PrintMarkup, or to the render functions inside a
 * capture. It then inspects the positions, fonts, lines and rects found on the recorded pages. The
 * fixture turns punch marks off, so no circles or strokes mix with the document's own drawing.
 * Each test also gets its own ScratchHome and SessionScope.
 */
#include "print/windows/markup_printing.h"

#include "core/session.h"
#include "markup/markup_layout.h"
#include "preview_capture.h"
#include "print/print_settings.h"
#include "scratch_home.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

class MarkupPrintingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Settings must be initialised before a field of them is changed, or the change would be
        // overwritten.
        qel::InitPrintSettings();
        // With punch marks on, every preview page would also carry circles and strokes, and the
        // line and rect counts below would be off.
        qel::CurrentPrintSettings().punchMarks = false;
    }

    PreviewCapture Print(const QString& text)
    {
        // CapturePreview answers the printer dialog with "preview", records the pages while the
        // preview is open, and then closes the preview with cancel.
        return CapturePreview([&] { return qel::PrintMarkup(QStringLiteral("Próba"), text); });
    }

    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
};

// The style opened by TITLEFONT covers only the line it starts on; after the <br> the body font
// comes back.
TEST_F(MarkupPrintingTest, StyleEndsWithItsLine)
{
    const PreviewCapture c = Print(QStringLiteral("<TITLEFONT>Wezwanie<br>treść"));
    ASSERT_EQ(c.pages.size(), 1);
    const auto* title = FindText(c.pages[0], QStringLiteral("Wezwanie"));
    const auto* body = FindText(c.pages[0], QStringLiteral("treść"));
    ASSERT_TRUE(title && body);
    EXPECT_EQ(title->family, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(body->family, QStringLiteral("Liberation Serif"));
    // Larger y means further down the page, so the body line is printed below the title.
    EXPECT_GT(body->at.y(), title->at.y());
}

// By what this test expects, <right> leaves the centring alone: ccc and ddd still count as
// centred, and only <left> ends it.
TEST_F(MarkupPrintingTest, CentreCarriesOverUntilALeftLine)
{
    const PreviewCapture c =
        Print(QStringLiteral("<center>aaa<br>bbb<br><right>ccc<br>ddd<br><left>eee<br>fff"));
    ASSERT_EQ(c.pages.size(), 1);
    const qel::PageRect& area = c.page.textArea;
    // For a centred three-letter word, the start lies within 40 units left of the middle; with an
    // area of 100..900, the middle is 500 and the start must fall in (460, 500).
    const int middle = (area.left + area.right) / 2;
    for (const char* centred : {"aaa", "bbb", "ccc", "ddd"}) {
        const auto* t = FindText(c.pages[0], QString::fromLatin1(centred));
        ASSERT_TRUE(t) << centred;
        EXPECT_GT(t->at.x(), middle - 40) << centred;
        EXPECT_LT(t->at.x(), middle) << centred;
    }
    for (const char* left : {"eee", "fff"}) {
        const auto* t = FindText(c.pages[0], QString::fromLatin1(left));
        ASSERT_TRUE(t) << left;
        // Left-aligned text starts exactly on the area's left edge, with no indent.
        EXPECT_EQ(t->at.x(), area.left) << left;
    }
}

TEST_F(MarkupPrintingTest, MarkerLinesStartWithThreeBlanks)
{
    // One marker line follows a <br> and the other a CRLF, so both kinds of line break are
    // covered.
    const PreviewCapture c = Print(QStringLiteral("x<br>_Ala\r\n.Ola"));
    ASSERT_EQ(c.pages.size(), 1);
    // The metrics come from the same text font the settings give the printout, so the three-blank
    // indent is measured in its space width.
    const QFontMetrics fm(qel::ToQFont(qel::CurrentPrintSettings().textFont), nullptr);
    const qel::PageRect& area = c.page.textArea;
    for (const char* name : {"Ala", "Ola"}) {
        const auto* t = FindText(c.pages[0], QString::fromLatin1(name));
        ASSERT_TRUE(t) << name;
        // The word must start three space widths in, with one unit of tolerance for rounding.
        EXPECT_NEAR(t->at.x(), area.left + 3 * fm.horizontalAdvance(u' '), 1) << name;
    }
    // The marker character itself is not printed; only the word after it is.
    EXPECT_FALSE(FindText(c.pages[0], QStringLiteral("_Ala")));
}

TEST_F(MarkupPrintingTest, ThreeRulesAcrossTheText)
{
    // Three <hr> between four lines should give three thin rects, each as wide as the text area.
    const PreviewCapture c = Print(QStringLiteral("a<hr>b<hr>c<hr>d"));
    ASSERT_EQ(c.pages.size(), 1);
    int rules = 0;
    for (const QRectF& r : c.pages[0].rects)
        rules += qRound(r.width()) == c.page.textArea.width() && r.height() < 5;
    EXPECT_EQ(rules, 3);
}

// A hundred lines, each ending in a bold word, fill more than one page. The test checks that the
// page number appears only from page 2 on, and that no line is split across pages.
TEST_F(MarkupPrintingTest, LinesMoveWholeAndPagesAreNumberedFromTheSecond)
{
    QStringList lines;
    for (int i = 1; i <= 100; ++i)
        lines.append(QStringLiteral("wiersz%1 <b>pogrubiony%1</b>").arg(i));
    const PreviewCapture c = Print(lines.join(QStringLiteral("\r\n")));
    ASSERT_GE(c.pages.size(), 2);
    const qel::PageRect& area = c.page.textArea;
    for (int p = 0; p < c.pages.size(); ++p) {
        bool numbered = false;
        for (const auto& t : c.pages[p].texts) {
            // The page number is looked for to the right of the text area and below it, and it
            // must equal the page's 1-based index.
            if (t.at.x() >= area.right && t.at.y() > area.bottom && t.text == QString::number(p + 1))
                numbered = true;
            if (t.text.startsWith(QStringLiteral("wiersz"))) {
                // No body line may have its baseline below the text area's bottom.
                EXPECT_LE(t.at.y(), area.bottom);
            }
        }
        EXPECT_EQ(numbered, p > 0) << p;
    }
    // Each line whole on one page: its two words on the same page.
    for (int i = 1; i <= 100; ++i) {
        // A value of -1 means the word was not found on any page.
        int pageOfFirst = -1, pageOfSecond = -1;
        for (int p = 0; p < c.pages.size(); ++p) {
            if (FindText(c.pages[p], QStringLiteral("wiersz%1").arg(i)))
                pageOfFirst = p;
            if (FindText(c.pages[p], QStringLiteral("pogrubiony%1").arg(i)))
                pageOfSecond = p;
        }
        EXPECT_NE(pageOfFirst, -1);
        // Both words on one page shows the line was moved to the next page whole and not split.
        EXPECT_EQ(pageOfFirst, pageOfSecond) << i;
    }
}

TEST_F(MarkupPrintingTest, HalfPageGoesToTheMiddleEvenFromBelowIt)
{
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines.append(QStringLiteral("w%1").arg(i));
    lines.append(QStringLiteral("<halfpage>"));
    lines.append(QStringLiteral("dalej"));
    const PreviewCapture c = Print(lines.join(QStringLiteral("\r\n")));
    // Forty short lines already reach below the middle, yet <halfpage> must not start a new page.
    ASSERT_EQ(c.pages.size(), 1);
    const qel::PageRect& area = c.page.textArea;
    const int middle = (area.top + area.bottom) / 2;
    // This is a precondition: the content has to be below the middle already for the test to mean
    // anything.
    ASSERT_GT(FindText(c.pages[0], QStringLiteral("w40"))->at.y(), middle);
    bool dashed = false;
    for (const QLineF& l : c.pages[0].lines)
        dashed = dashed || (qRound(l.y1()) == middle && qRound(l.x1()) == area.left && qRound(l.x2()) == area.right);
    EXPECT_TRUE(dashed);
}

TEST_F(MarkupPrintingTest, OneLineDocumentWithItsImprintIsNotPrintedByAPreview)
{
    const PreviewCapture c = Print(QStringLiteral("Jedna linia"));
    // The capture closes the preview with cancel, so PrintMarkup reports that nothing was printed.
    EXPECT_FALSE(c.result);
    ASSERT_EQ(c.pages.size(), 1);
    const auto* imprint = FindText(c.pages[0], qel::ImprintText());
    ASSERT_TRUE(imprint);
    // The imprint is expected just under a point 5 mm below the text area's bottom; MmToPixY takes
    // tenths of a millimetre, so 50 means 5 mm.
    const int top = c.page.textArea.bottom + c.page.MmToPixY(50);
    EXPECT_GT(imprint->at.y(), top);
    EXPECT_LT(imprint->at.y(), top + 10);
}

TEST_F(MarkupPrintingTest, CancelledDialogDrawsNothing)
{
    // The only scripted answer cancels the printer dialog, so no preview is ever opened.
    qel::ScriptedPrompts script;
    script.answer(qel::mrCancel);
    EXPECT_THROW(qel::PrintMarkup(QStringLiteral("x"), QStringLiteral("tekst")), std::exception);
    // After the throw, no print job may be left open.
    EXPECT_FALSE(qel::PrintJobOpen());
}

// Bold, wrapping, a font size change, sub and sup in a narrow box must give the same height
// whether measured or drawn. DrawMarkupBox, given the unexpanded text, must return that same
// height.
TEST_F(MarkupPrintingTest, MeasureAndDrawAgreeInABox)
{
    const QString text = QStringLiteral("<b>Tytuł</b> i długi tekst, który się zawija w wąskim pudełku<br>"
                                        "<font size=\"16\">duży</font> <sub>pod</sub><sup>nad</sup>");
    int drawn = 0;
    int measured = 0;
    CapturePreview([&] {
        qel::BeginPrint(QStringLiteral("pudełko"), false);
        const qel::PageRect box{100, 100, 300, 10000};
        QString expanded = text;
        // RenderMarkup works on expanded markup, so the text is expanded in place first;
        // DrawMarkupBox is handed the raw text and must do the same itself.
        qel::ExpandMarkup(expanded, true);
        measured = RenderMarkup(qel::PrintSurface(), expanded, box.toQRect(), qel::MarkupMode::Measure).height;
        drawn = RenderMarkup(qel::PrintSurface(), expanded, box.toQRect(), qel::MarkupMode::Draw).height;
        EXPECT_EQ(qel::DrawMarkupBox(text, box), measured);
        qel::EndPrint();
        // The lambda stands in for a print call, and its result becomes the capture's result.
        return true;
    });
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(drawn, measured);
}

}  // namespace
