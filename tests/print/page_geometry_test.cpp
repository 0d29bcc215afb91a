/*
 * Tests how printer metrics and a margin request become a PageGeometry, the round-half-to-even
 * division behind the conversions, and scaling the metrics down to a 96 dpi preview. Geometry
 * lengths are given in tenths of a millimetre. The text area and paper rectangle are measured from
 * the printable area's corner, so the printer offset is subtracted; the sheet rectangle keeps
 * sheet coordinates.
 */
#include "print/page_geometry.h"

#include <gtest/gtest.h>

namespace {

// An A4 sheet on a 600 dpi laser printer with a 4 mm unprintable edge all round.
qel::PrinterMetrics Laser600()
{
    // 94 units at 600 dpi is about 4 mm.
    qel::PrinterMetrics p;
    p.resolutionX = p.resolutionY = 600;
    p.sheetWidth = 4960;
    p.sheetHeight = 7016;
    p.offsetX = p.offsetY = 94;
    p.printableWidth = 4960 - 2 * 94;
    p.printableHeight = 7016 - 2 * 94;
    return p;
}

TEST(PageGeometry, MillimetresToDevice)
{
    const qel::PageGeometry g = qel::ComputePageGeometry(Laser600(), {});
    // Traced: 25 mm is 250 * 600 / 254 = 590.55, giving 591. 15 mm is 354.33, giving 354, and 1 mm
    // is 23.6, giving 24. PaperX subtracts the 94-unit offset from 12 mm, which is 283 units.
    EXPECT_EQ(g.MmToPixX(250), 591);
    EXPECT_EQ(g.MmToPixX(150), 354);
    EXPECT_EQ(g.MmToPixY(10), 24);
    EXPECT_EQ(g.PaperX(120), 283 - 94);
}

struct RoundCase {
    long long numerator;
    long long denominator;
    int expected;
};

class RoundEven : public testing::TestWithParam<RoundCase> {};

TEST_P(RoundEven, TiesGoToTheEvenNeighbour)
{
    // 127/254 is exactly 0.5, giving 0, and 635/254 is 2.5, giving 2. Negative values mirror this,
    // so -381/254 = -1.5 gives -2. Values off a tie, such as 128/254, round to the nearest.
    EXPECT_EQ(qel::DivideRoundEven(GetParam().numerator, GetParam().denominator), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RoundEven,
                         testing::Values(RoundCase{127, 254, 0}, RoundCase{381, 254, 2}, RoundCase{635, 254, 2},
                                         RoundCase{889, 254, 4}, RoundCase{128, 254, 1}, RoundCase{126, 254, 0},
                                         RoundCase{-127, 254, 0}, RoundCase{-381, 254, -2},
                                         RoundCase{-383, 254, -2}, RoundCase{0, 254, 0}));

TEST(PageGeometry, TextAreaOfA4WithSettingsMargins)
{
    const qel::PageGeometry g = qel::ComputePageGeometry(Laser600(), {});
    // Without a request, the margins are 25 mm on the left and top and 15 mm on the right and
    // bottom, so the text width is 4960 - 591 - 354 = 4015.
    EXPECT_EQ(g.marginLeft, 591);
    EXPECT_EQ(g.marginRight, 354);
    EXPECT_EQ(g.textArea.width(), 4015);
    EXPECT_EQ(g.textArea.left, 591 - 94);
    EXPECT_EQ(g.textArea.top, 591 - 94);
    EXPECT_EQ(g.textArea.bottom, g.textArea.top + 7016 - 591 - 354);
    // The paper rectangle is the whole sheet seen from the printable corner, so it starts at -94.
    EXPECT_EQ(g.paperRect, (qel::PageRect{-94, -94, 4960 - 94, 7016 - 94}));
    EXPECT_EQ(g.sheetRect, (qel::PageRect{0, 0, 4960, 7016}));
    EXPECT_EQ(g.centreX, (g.textArea.left + g.textArea.right) / 2);
}

TEST(PageGeometry, ZeroMarginsKeepTheUnprintableEdge)
{
    qel::PrinterMetrics p = Laser600();
    p.printableHeight -= 300;  // an ink-jet's wide bottom edge
    qel::MarginRequest m;
    m.top = m.bottom = m.left = m.right = 0;
    const qel::PageGeometry g = qel::ComputePageGeometry(p, m);
    // Zero margins are raised to the unprintable edge: 94 units on three sides and 94 + 300 = 394
    // at the bottom. The text area then equals the printable area.
    EXPECT_EQ(g.marginLeft, 94);
    EXPECT_EQ(g.marginTop, 94);
    EXPECT_EQ(g.marginRight, 94);
    EXPECT_EQ(g.marginBottom, 394);
    EXPECT_EQ(g.textArea, (qel::PageRect{0, 0, p.printableWidth, p.printableHeight}));
}

TEST(PageGeometry, PunchMarksKeepTheLeftMarginAtLeastEightTenthsOfAnInch)
{
    qel::MarginRequest m;
    m.left = 5;
    m.punchMarks = true;
    // With punch marks, the left margin is at least 0.8 inch, 480 units at 600 dpi. A 5 mm request
    // (about 118 units) is raised to 480, and 30 mm (709) is kept, whether or not settings are
    // used.
    EXPECT_EQ(qel::ComputePageGeometry(Laser600(), m).marginLeft, 480);
    m.left = 30;  // 709 units: more than the minimum
    EXPECT_EQ(qel::ComputePageGeometry(Laser600(), m).marginLeft, 709);
    m.left = 5;
    m.fromSettings = false;
    EXPECT_EQ(qel::ComputePageGeometry(Laser600(), m).marginLeft, 480);
}

TEST(PageGeometry, WithoutSettingsHalfAnInchEverySide)
{
    qel::MarginRequest m;
    m.fromSettings = false;
    const qel::PageGeometry g = qel::ComputePageGeometry(Laser600(), m);
    // Half an inch is 300 units at 600 dpi.
    EXPECT_EQ(g.marginLeft, 300);
    EXPECT_EQ(g.marginTop, 300);
    EXPECT_EQ(g.marginRight, 300);
    EXPECT_EQ(g.marginBottom, 300);
}

TEST(PageGeometry, PreviewIsThePrintedPageAtNinetySixDpi)
{
    // Traced: each value equals 960000 divided by the resolution and rounded, so 360 gives 2666.67
    // and therefore 2667. 1600 means a factor of 0.16.
    EXPECT_EQ(qel::PreviewScale(600), 1600);
    EXPECT_EQ(qel::PreviewScale(360), 2667);
    EXPECT_EQ(qel::PreviewScale(1200), 800);
    const qel::PrinterMetrics p = qel::PreviewMetrics(Laser600());
    EXPECT_EQ(p.resolutionX, 96);
    EXPECT_EQ(p.resolutionY, 96);
    EXPECT_EQ(p.sheetWidth, 794);   // 4960 * 0.16 = 793.6
    EXPECT_EQ(p.sheetHeight, 1123);  // 7016 * 0.16 = 1122.56
    EXPECT_EQ(p.offsetX, 15);        // 94 * 0.16 = 15.04
    EXPECT_EQ(p.printableWidth, 764);  // 4772 * 0.16 = 763.52
    const qel::PageGeometry g = qel::ComputePageGeometry(p, {});
    // 25 mm and 15 mm at 96 dpi.
    EXPECT_EQ(g.marginLeft, 94);
    EXPECT_EQ(g.marginRight, 57);
    EXPECT_EQ(g.textArea.left, 94 - 15);
    EXPECT_EQ(g.textArea.width(), 794 - 94 - 57);
}

TEST(PageGeometry, PreviewScaleRoundsTiesToEven)
{
    // 96 / 1920 = 0.05 exactly; 50 * 0.05 = 2.5 -> 2, 70 * 0.05 = 3.5 -> 4.
    qel::PrinterMetrics p;
    p.resolutionX = p.resolutionY = 1920;
    p.offsetX = 50;
    p.offsetY = 70;
    const qel::PrinterMetrics q = qel::PreviewMetrics(p);
    // The ties go to the even neighbour, not always up, so the two offsets round in opposite
    // directions.
    EXPECT_EQ(q.offsetX, 2);
    EXPECT_EQ(q.offsetY, 4);
}

}  // namespace
