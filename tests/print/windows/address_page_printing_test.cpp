/*
 * Checks the envelope address page. PrintAddressPage is driven through a scripted printer dialog
 * into a PDF; the PDF's words are read back, converted to millimetres from the corner of the
 * printable area, and compared with the window of the chosen envelope layout. Further tests cover
 * paging of a long body, the caption rule and frame (drawn only when asked, checked on a captured
 * preview), and the prompt that picks a layout. The fixture loads print settings and fills one
 * recipient before each test. PrintLayout also records the job name the dialog was asked with and
 * the page geometry it used for the conversion.
 */
#include "print/windows/address_page_printing.h"

#include "contacts/contact_item.h"
#include "core/session.h"
#include "pdf_text.h"
#include "preview_capture.h"
#include "print/address_page.h"
#include "print/print_settings.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

namespace {

class AddressPagePrintingTest : public testing::Test {
protected:
    // Every test prints the same recipient; its name, firm, street, postcode and town split into
    // the eight kAddressWords.
    void SetUp() override
    {
        qel::InitPrintSettings();
        recipient.Set(TDane::ImieNazwisko, QStringLiteral("Jan Kowalski"));
        recipient.Set(TDane::Firma, QStringLiteral("Zakład Remontowy"));
        recipient.Set(TDane::Adres, QStringLiteral("ul. Długa 5"));
        recipient.Set(TDane::Kod, QStringLiteral("00-950"));
        recipient.Set(TDane::Miasto, QStringLiteral("Warszawa"));
    }

    // Prints layout n to a PDF and reads its words back, positions in
    // millimetres from the corner of the printable area.
    QList<QList<PdfWord>> PrintLayout(int n, const QString& body, const QString& heading, const QString& caption)
    {
        const QString pdf = home.file(QStringLiteral("strona.pdf"));
        // The scripted reply presses Print and gives the PDF path, so the job goes to a file
        // without waiting for a user.
        qel::ScriptedPrompts script;
        qel::Reply print;
        print.result = qel::kPrinterDialogPrint;
        print.text = pdf;
        script.answer(print);
        EXPECT_TRUE(qel::PrintAddressPage(qel::EnvelopeFormatOf(n), qel::WindowPositionOf(n), &recipient, body, heading,
                                          caption, false));
        // The first prompt's text is the job name; value(0) gives an empty reply if nothing was
        // asked.
        jobName = script.asked().value(0).text;
        // This is the geometry of the same printer setup, whose offsets and resolution convert
        // device units to points.
        page = qel::SetupPrinterPage();
        // 72 points per inch over 25.4 mm per inch gives about 2.835 points per millimetre.
        const double pointsPerMm = 72.0 / 25.4;
        // The printer offset is in device pixels. Multiplying by 72 over the resolution gives
        // points: an offset of 100 at 600 dpi is 12 pt, about 4.23 mm.
        const double ox = page.printer.offsetX * 72.0 / page.printer.resolutionX;
        const double oy = page.printer.offsetY * 72.0 / page.printer.resolutionY;
        QList<QList<PdfWord>> pages = PdfWords(pdf);
        for (QList<PdfWord>& words : pages) {
            for (PdfWord& w : words) {
                // Subtracting the offset before dividing moves the origin from the sheet's corner
                // to the printable area's corner, the same frame the layout uses.
                w.xMin = (w.xMin - ox) / pointsPerMm;
                w.xMax = (w.xMax - ox) / pointsPerMm;
                w.yMin = (w.yMin - oy) / pointsPerMm;
                w.yMax = (w.yMax - oy) / pointsPerMm;
            }
        }
        return pages;
    }

    // The text area's right edge, converted from device pixels to millimetres in the same frame as
    // the converted words.
    double TextAreaRightMm() const { return page.textArea.right * 25.4 / page.printer.resolutionX; }

    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
    TDane recipient;
    QString jobName;
    qel::PageGeometry page;
};

// Device units and the PDF's points round positions by a few hundredths of a millimetre.
constexpr double kRounding = 0.05;

// Returns the first word with exactly this text, or nullptr; when a text repeats, only its first
// occurrence is checked.
const PdfWord* Word(const QList<PdfWord>& words, const QString& text)
{
    for (const PdfWord& w : words) {
        if (w.text == text)
            return &w;
    }
    return nullptr;
}

const QStringList kAddressWords = {QStringLiteral("Jan"), QStringLiteral("Kowalski"), QStringLiteral("Zakład"),
                                   QStringLiteral("Remontowy"), QStringLiteral("ul."), QStringLiteral("Długa"),
                                   QStringLiteral("00-950"), QStringLiteral("Warszawa")};

TEST_F(AddressPagePrintingTest, DlLeftWindowHeadingAndBodyWhereTheEnvelopeWantsThem)
{
    const auto pages = PrintLayout(0, QStringLiteral("Treść listu"), QStringLiteral("<titlefont>Wezwanie do zapłaty"),
                                   QStringLiteral("Pismo 12/2002"));
    ASSERT_EQ(pages.size(), 1);
    const QList<PdfWord>& words = pages[0];
    // The job name is "Strona adresowa " followed by the caption.
    EXPECT_EQ(jobName, QStringLiteral("Strona adresowa Pismo 12/2002"));
    // The caption at the window's top left corner, the address inside the window.
    const PdfWord* caption = Word(words, QStringLiteral("Pismo"));
    ASSERT_TRUE(caption);
    // In layout 0 the window starts 10 mm across, so 10.5 lies just inside its left edge; the
    // tolerances absorb glyph bearings.
    EXPECT_NEAR(caption->xMin, 10.5, 0.6);
    EXPECT_NEAR(caption->yMin, 10.8, 0.9);
    for (const QString& text : kAddressWords) {
        const PdfWord* w = Word(words, text);
        ASSERT_TRUE(w) << text.toStdString();
        // For layout 0 the window spans 10 to 100 mm across and ends 56 mm down.
        EXPECT_GE(w->xMin, 10.0 - kRounding) << text.toStdString();
        EXPECT_LE(w->xMax, 100.0 + kRounding) << text.toStdString();
        // Every address word lies below the caption, so the caption takes the window's first line.
        EXPECT_GT(w->yMin, caption->yMax) << text.toStdString();
        EXPECT_LE(w->yMax, 56.0 + kRounding) << text.toStdString();
    }
    // The heading against the text area's right edge, ending 3 mm above the window's bottom.
    const PdfWord* heading = Word(words, QStringLiteral("zapłaty"));
    ASSERT_TRUE(heading);
    // 53 mm is 3 mm above the window's bottom at 56 mm.
    EXPECT_LE(heading->yMax, 53.0 + kRounding);
    EXPECT_NEAR(heading->xMax, TextAreaRightMm(), 1.0);
    // The heading begins right of the window's right edge at 100 mm, so it does not overlap the
    // address.
    EXPECT_GE(Word(words, QStringLiteral("Wezwanie"))->xMin, 100.0 - kRounding);
    // The text 5 mm below the heading box.
    const PdfWord* body = Word(words, QStringLiteral("Treść"));
    ASSERT_TRUE(body);
    EXPECT_NEAR(body->yMin, 58.8, 0.9);
}

TEST_F(AddressPagePrintingTest, MiddleAndRightWindows)
{
    // C5/B5, left middle: the window's top 46 mm down.
    const auto middle = PrintLayout(3, QStringLiteral("Treść"), QString(), QString());
    ASSERT_EQ(middle.size(), 1);
    const PdfWord* first = Word(middle[0], QStringLiteral("Jan"));
    ASSERT_TRUE(first);
    // With no caption, the first address word sits just below the window's top at 46 mm.
    EXPECT_NEAR(first->yMin, 46.8, 0.9);
    EXPECT_NEAR(first->xMin, 10.5, 0.6);
    // An empty caption leaves the trailing space of the job-name prefix in place.
    EXPECT_EQ(jobName, QStringLiteral("Strona adresowa "));

    // C4/B4, right top: the window from 110 mm, the heading right-aligned against it.
    const auto right = PrintLayout(9, QStringLiteral("Treść"), QStringLiteral("Potwierdzenie salda"), QString());
    ASSERT_EQ(right.size(), 1);
    for (const QString& text : kAddressWords) {
        const PdfWord* w = Word(right[0], text);
        ASSERT_TRUE(w) << text.toStdString();
        EXPECT_GE(w->xMin, 110.0 - kRounding) << text.toStdString();
    }
    EXPECT_NEAR(Word(right[0], QStringLiteral("Jan"))->xMin, 110.5, 0.6);
    const PdfWord* heading = Word(right[0], QStringLiteral("salda"));
    ASSERT_TRUE(heading);
    // The heading ends at most 1.5 mm left of the window's left edge at 110 mm, so it is
    // right-aligned against the window.
    EXPECT_LE(heading->xMax, 110.0 + kRounding);
    EXPECT_GE(heading->xMax, 108.5);
}

TEST_F(AddressPagePrintingTest, ALongTextGoesOnToNumberedPages)
{
    // Eighty lines are more than the first page holds, which splits the body over two pages.
    QStringList lines;
    for (int i = 1; i <= 80; ++i)
        lines.append(QStringLiteral("Wiersz%1 treści listu").arg(i));
    // Joining with CR LF puts each numbered line in a paragraph of its own, so whole words can be
    // found per page.
    const auto pages = PrintLayout(0, lines.join(QStringLiteral("\r\n")), QString(), QString());
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(Word(pages[0], QStringLiteral("Wiersz1")));
    EXPECT_TRUE(Word(pages[1], QStringLiteral("Wiersz80")));
    // Only continuation pages carry a number, placed right of the text area; the first page has
    // none.
    const PdfWord* number = Word(pages[1], QStringLiteral("2"));
    ASSERT_TRUE(number);
    EXPECT_GE(number->xMin, TextAreaRightMm());
    EXPECT_FALSE(Word(pages[0], QStringLiteral("2")));
}

TEST_F(AddressPagePrintingTest, CaptionRuleAndFrameOnlyWhenAsked)
{
    struct Case {
        QString caption;
        bool frame;
    };
    // One case has no caption and no frame, the other has both, so each feature is checked on and
    // off.
    for (const Case& k : {Case{QString(), false}, Case{QStringLiteral("Wezwanie"), true}}) {
        const PreviewCapture c = CapturePreview([&] {
            // Format 4 and window 0 are passed as numbers directly. The body's <hr> is drawn
            // outside the address box, so the rule count below does not see it.
            return qel::PrintAddressPage(4, 0, &recipient, QStringLiteral("Treść<hr>dalej"), QString(), k.caption,
                                         k.frame);
        });
        // Closed without printing: nothing went to paper.
        EXPECT_FALSE(c.result);
        ASSERT_EQ(c.pages.size(), 1);
        // The boxes are in device pixels for the captured page, matching the recorded rectangles.
        const qel::AddressPageBoxes boxes = qel::AddressPageGeometry(c.page, 4, 0);
        int rules = 0;
        int frames = 0;
        const double mx = c.page.MmToPixX(30), my = c.page.MmToPixY(30);
        for (const QRectF& r : c.pages[0].rects) {
            const QRect at = r.toRect();
            // A rectangle at most 2 px tall that lies strictly inside the address box counts as
            // the caption rule.
            rules += at.height() <= 2 && at.top() > boxes.address.top && at.bottom() < boxes.address.bottom;
            // A frame is a rectangle whose left, top and right each lie 30 mm outside the address
            // box, give or take 1 px.
            frames += std::abs(r.left() - (boxes.address.left - mx)) <= 1 && std::abs(r.top() - (boxes.address.top - my)) <= 1
                      && std::abs(r.right() - (boxes.address.right + mx)) <= 1;
        }
        EXPECT_EQ(rules, k.caption.isEmpty() ? 0 : 1) << k.caption.toStdString();
        EXPECT_EQ(frames, k.frame ? 1 : 0);
        // The caption, when there is none, takes no line: the address starts at the window's top.
        const auto* first = FindText(c.pages[0], QStringLiteral("Jan"));
        ASSERT_TRUE(first);
        if (k.caption.isEmpty())
            EXPECT_LT(first->at.y(), boxes.address.top + c.page.MmToPixY(60));
        else
            EXPECT_TRUE(FindText(c.pages[0], k.caption));
    }
}

TEST(PickAddressPageLayout, ThePickedLayoutOrNoneWhenCancelled)
{
    qel::ScriptedPrompts script;
    // The scripted reply picks item index 2, which is returned as the layout number.
    script.answerIndex(2);
    EXPECT_EQ(qel::PickAddressPageLayout(), 2);
    ASSERT_EQ(script.asked().size(), 1);
    const qel::Prompt& asked = script.asked()[0];
    EXPECT_EQ(asked.kind, qel::Prompt::Kind::Pick);
    EXPECT_EQ(asked.title, QStringLiteral("Wybierz rodzaj strony adresowej"));
    EXPECT_EQ(asked.text, QStringLiteral("Okienko"));
    // Ten items match layout numbers 0 to 9 as used by PrintLayout.
    ASSERT_EQ(asked.items.size(), 10);
    EXPECT_EQ(asked.items[2], QStringLiteral("koperta <b>C5/B5</b>, okienko <b>lewe górne"));
    // Cancelling the picker gives -1 rather than a layout number.
    script.answer(qel::mrCancel);
    EXPECT_EQ(qel::PickAddressPageLayout(), -1);
}

}  // namespace
