/*
 * Tests the address page: ten numbered layouts, each mapped to an envelope format and a window
 * position; internal errors for unknown numbers; the boxes AddressPageGeometry computes from a
 * PageGeometry; and the text helpers for the body and the window. MmToPixX and MmToPixY take
 * tenths of a millimetre, so 990 is 99 mm. Boxes are compared with sums of separately rounded
 * conversions, because each conversion rounds on its own.
 */
#include "print/address_page.h"

#include "core/messages.h"

#include <gtest/gtest.h>

namespace {

// An A4 sheet on a 600 dpi printer whose printable area starts at the sheet's corner.
qel::PageGeometry Corner600()
{
    // At 600 dpi, 4960 by 7016 units is an A4 sheet, and the printable area is the whole sheet.
    qel::PrinterMetrics p;
    p.resolutionX = p.resolutionY = 600;
    p.sheetWidth = p.printableWidth = 4960;
    p.sheetHeight = p.printableHeight = 7016;
    return qel::ComputePageGeometry(p, {});
}

// Returns the message of an EQelError thrown by f, or an empty string if f returns normally; other
// exceptions propagate to the test.
QString ErrorOf(int (*f)(int), int layout)
{
    try {
        f(layout);
    } catch (const EQelError& e) {
        return e.message();
    }
    return {};
}

TEST(AddressPage, TenLayoutsWithTheirFormatsAndWindows)
{
    // The list starts with one stale entry, and the size check of 10 shows AddressPageLayouts does
    // not keep it.
    QList<qel::AddressPageLayout> list{{QStringLiteral("stara"), 42}};
    qel::AddressPageLayouts(list);
    ASSERT_EQ(list.size(), 10);
    EXPECT_EQ(list[0].name, QStringLiteral("koperta <b>DL</b>, okienko <b>lewe"));
    EXPECT_EQ(list[4].name, QStringLiteral("koperta <b>C5/B5</b>, okienko <b>lewe dolne"));
    EXPECT_EQ(list[9].name, QStringLiteral("koperta <b>C4/B4</b>, okienko <b>prawe górne"));
    // From these tables, layouts 0 and 1 use format 4 (DL), 2 to 7 use format 1 (C5/B5), and 8 and
    // 9 use format 0 (C4/B4). Window 0 is left, 1 left middle, 2 left bottom, 3 right top and 5
    // right bottom.
    const int formats[] = {4, 4, 1, 1, 1, 1, 1, 1, 0, 0};
    const int windows[] = {0, 3, 0, 1, 2, 3, 4, 5, 0, 3};
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(list[k].number, k);
        EXPECT_EQ(qel::EnvelopeFormatOf(k), formats[k]) << k;
        EXPECT_EQ(qel::WindowPositionOf(k), windows[k]) << k;
    }
}

TEST(AddressPage, UnknownLayoutNumbersAreInternalErrors)
{
    EXPECT_EQ(ErrorOf(qel::EnvelopeFormatOf, 10), QStringLiteral("%Błąd wewnętrzny: Nieokreślony typ koperty: 10"));
    EXPECT_EQ(ErrorOf(qel::WindowPositionOf, -1), QStringLiteral("%Błąd wewnętrzny: Nieokreślony typ okienka: -1"));
    // Format 5 and window 6 are one past the largest values in the tables above, and geometry
    // rejects both.
    EXPECT_THROW(qel::AddressPageGeometry(Corner600(), 5, 0), EQelError);
    EXPECT_THROW(qel::AddressPageGeometry(Corner600(), 0, 6), EQelError);
}

TEST(AddressPage, DlLeftWindowWithTheHeadingBesideIt)
{
    const qel::PageGeometry g = Corner600();
    const qel::AddressPageBoxes b = qel::AddressPageGeometry(g, qel::EnvelopeFormatOf(0), qel::WindowPositionOf(0));
    // 210 mm is 4 961 units, a unit more than the sheet the printable area ends with.
    EXPECT_EQ(b.part, (qel::PageRect{0, 0, 4960, g.MmToPixY(990)}));
    // The address box runs from 10 mm to 100 mm across and from 10 mm to 56 mm down. The heading
    // fills the space right of it, from the text area's top down to 53 mm.
    EXPECT_EQ(b.address, (qel::PageRect{g.MmToPixX(100), g.MmToPixY(100), g.MmToPixX(1000), g.MmToPixY(560)}));
    EXPECT_EQ(b.heading, (qel::PageRect{g.MmToPixX(1000), g.textArea.top, g.textArea.right, g.MmToPixY(530)}));
    // The body starts 5 mm below the heading. The two distances are rounded separately, so this is
    // not MmToPixY(580).
    EXPECT_EQ(b.bodyTop, g.MmToPixY(530) + g.MmToPixY(50));
}

TEST(AddressPage, MiddleAndRightWindows)
{
    const qel::PageGeometry g = Corner600();
    // C5/B5, left middle: (148 - 10 - 46) div 2 = 46 mm, 5 mm above the true middle.
    const qel::AddressPageBoxes middle = qel::AddressPageGeometry(g, 1, qel::WindowPositionOf(3));
    // Traced: (3496 - 236 - 1087) / 2 = 1086, while MmToPixY(460) is 1087. That is why the next
    // check allows one unit.
    EXPECT_EQ(middle.window.top, (g.MmToPixY(1480) - g.MmToPixY(100) - g.MmToPixY(460)) / 2);
    EXPECT_NEAR(middle.window.top, g.MmToPixY(460), 1);
    // C4/B4, right top: the window at 210 - 90 - 10 = 110 mm, the heading left of it.
    const qel::AddressPageBoxes right = qel::AddressPageGeometry(g, 0, qel::WindowPositionOf(9));
    // Traced: 4961 - 2126 - 236 = 2599 against MmToPixX(1100) = 2598.
    EXPECT_EQ(right.window.left, g.MmToPixX(2100) - g.MmToPixX(900) - g.MmToPixX(100));
    EXPECT_NEAR(right.window.left, g.MmToPixX(1100), 1);
    // With the window on the right, the heading runs from the text area's left edge to the window
    // and ends 3 mm above the window's bottom.
    EXPECT_EQ(right.heading, (qel::PageRect{g.textArea.left, g.textArea.top, right.window.left,
                                            right.window.bottom - g.MmToPixY(30)}));
    // C5/B5, right bottom: 10 mm above the fold.
    const qel::AddressPageBoxes bottom = qel::AddressPageGeometry(g, 1, 5);
    // The fold of a C5/B5 sheet is at 148 mm.
    EXPECT_EQ(bottom.window.bottom, g.MmToPixY(1480) - g.MmToPixY(100));
}

TEST(AddressPage, ThePartEndsWithThePrintableArea)
{
    // A sheet that is not folded reaches below a printable area 280 mm high.
    qel::PrinterMetrics p;
    p.resolutionX = p.resolutionY = 600;
    p.sheetWidth = 4960;
    p.sheetHeight = 7016;
    p.offsetX = p.offsetY = 94;
    p.printableWidth = 4700;
    p.printableHeight = 6614;
    const qel::PageGeometry g = qel::ComputePageGeometry(p, {});
    const qel::AddressPageBoxes b = qel::AddressPageGeometry(g, 0, 0);
    // The part is clipped to the printable area's size rather than the sheet's 4960 by 7016. The
    // address still starts 10 mm down, not moved by the 94-unit offset.
    EXPECT_EQ(b.part, (qel::PageRect{0, 0, 4700, 6614}));
    EXPECT_EQ(b.address.top, g.MmToPixY(100));
}

TEST(AddressPage, BodyAndWindowTexts)
{
    // Traced: <BR> is lowercased and absorbs the line end after it, and a bare line end becomes
    // <br>. An underscore after a break becomes three spaces, and the line end after <hr> is
    // dropped.
    EXPECT_EQ(qel::AddressPageBody(QStringLiteral("Pan<BR>\r\nJan\r\n_wcięty\r\n<hr>\r\nkoniec")),
              QStringLiteral("Pan<br>Jan<br>   wcięty<br><hr>koniec"));
    // With no description, the address gets only the window font prefix. A description is set in
    // its own font, closed, and followed by a rule even when the address is empty.
    EXPECT_EQ(qel::AddressPageWindowText(QString(), QString()), QString());
    EXPECT_EQ(qel::AddressPageWindowText(QString(), QStringLiteral("Jan<br><b>00-001 W</b>")),
              QStringLiteral("<okienkofont>Jan<br><b>00-001 W</b>"));
    EXPECT_EQ(qel::AddressPageWindowText(QStringLiteral("Wezwanie"), QStringLiteral("Jan")),
              QStringLiteral("<opisfont>Wezwanie</font><hr><okienkofont>Jan"));
    EXPECT_EQ(qel::AddressPageWindowText(QStringLiteral("Wezwanie"), QString()),
              QStringLiteral("<opisfont>Wezwanie</font><hr>"));
}

}  // namespace
