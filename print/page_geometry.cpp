/*
 * Turns a printer's reported page metrics and a job's margin request into device-unit positions,
 * and rescales a printer's metrics to the 96 dpi preview. The millimetre, punch-mark and preview
 * conversions all go through DivideRoundEven, so they round half to even. ComputePageGeometry
 * settles the four margins first, then derives the text area, the paper and sheet rectangles and
 * the centre from them; its MmToPixX/Y calls read the printer copy it has just stored.
 */
#include "print/page_geometry.h"

#include <algorithm>

namespace qel {

// Truncating division is first turned into floor division: a negative remainder is moved into
// 0..denominator-1 and the quotient is lowered by one. A remainder over half then rounds up, and
// exactly half rounds to the even quotient: 5/2 gives 2, 7/2 gives 4, and -5/2 (floor -3,
// remainder 1) gives -2.
int DivideRoundEven(long long numerator, long long denominator)
{
    long long q = numerator / denominator;
    long long r = numerator % denominator;
    if (r < 0) {
        r += denominator;
        --q;
    }
    if (2 * r > denominator || (2 * r == denominator && (q & 1) != 0))
        ++q;
    return static_cast<int>(q);
}

// 254 tenths of a millimetre make an inch, so 250 (25 mm) at 600 dpi is 150000 / 254 = 590.55,
// which gives 591. The product is taken in long long so that a large resolution can't overflow
// int.
int PageGeometry::MmToPixX(int tenthsOfMm) const
{
    return DivideRoundEven(static_cast<long long>(tenthsOfMm) * printer.resolutionX, 254);
}

int PageGeometry::MmToPixY(int tenthsOfMm) const
{
    return DivideRoundEven(static_cast<long long>(tenthsOfMm) * printer.resolutionY, 254);
}

PageGeometry ComputePageGeometry(const PrinterMetrics& printer, const MarginRequest& request)
{
    PageGeometry g;
    g.printer = printer;
    // The sheet's unprintable strips are the floor for every margin, so a request can only widen
    // them.
    g.marginLeft = printer.offsetX;
    g.marginTop = printer.offsetY;
    g.marginRight = printer.sheetWidth - printer.printableWidth - printer.offsetX;
    g.marginBottom = printer.sheetHeight - printer.printableHeight - printer.offsetY;

    int top, bottom, left, right;
    if (request.fromSettings) {
        top = g.MmToPixY(request.top * 10);
        bottom = g.MmToPixY(request.bottom * 10);
        left = g.MmToPixX(request.left * 10);
        right = g.MmToPixX(request.right * 10);
    } else {
        top = bottom = printer.resolutionY / 2;
        left = right = printer.resolutionX / 2;
    }
    // Room for the punch holes: 0.8 inch, about 20 mm.
    if (request.punchMarks)
        left = std::max(left, DivideRoundEven(8LL * printer.resolutionX, 10));
    g.marginTop = std::max(g.marginTop, top);
    g.marginBottom = std::max(g.marginBottom, bottom);
    g.marginLeft = std::max(g.marginLeft, left);
    g.marginRight = std::max(g.marginRight, right);

    // The surface origin is the printable area's corner, so margins measured from the sheet edge
    // shift by the printer offset. With offset 100 and margin 591, the left edge is 491; the width
    // is the sheet less both margins.
    g.textArea.left = g.marginLeft - printer.offsetX;
    g.textArea.top = g.marginTop - printer.offsetY;
    g.textArea.right = g.textArea.left + printer.sheetWidth - g.marginLeft - g.marginRight;
    g.textArea.bottom = g.textArea.top + printer.sheetHeight - g.marginTop - g.marginBottom;
    g.paperRect = {-printer.offsetX, -printer.offsetY, printer.sheetWidth - printer.offsetX,
                   printer.sheetHeight - printer.offsetY};
    g.sheetRect = {0, 0, printer.sheetWidth, printer.sheetHeight};
    g.centreX = (g.textArea.left + g.textArea.right) / 2;
    g.centreY = (g.textArea.top + g.textArea.bottom) / 2;
    return g;
}

int PreviewScale(int resolution)
{
    // Ten-thousandths of 96/resolution, so 960000 / 600 gives 1600. A non-positive resolution gets
    // 10000, which is a scale of one.
    return resolution > 0 ? DivideRoundEven(96LL * 10000, resolution) : 10000;
}

PrinterMetrics PreviewMetrics(const PrinterMetrics& printer)
{
    const int fx = PreviewScale(printer.resolutionX);
    const int fy = PreviewScale(printer.resolutionY);
    // A 4960-unit sheet width at 600 dpi becomes 4960 * 1600 / 10000 = 793.6, which gives 794.
    auto scale = [](int value, int factor) { return DivideRoundEven(static_cast<long long>(value) * factor, 10000); };
    PrinterMetrics p;
    p.resolutionX = p.resolutionY = 96;
    p.offsetX = scale(printer.offsetX, fx);
    p.offsetY = scale(printer.offsetY, fy);
    p.sheetWidth = scale(printer.sheetWidth, fx);
    p.sheetHeight = scale(printer.sheetHeight, fy);
    p.printableWidth = scale(printer.printableWidth, fx);
    p.printableHeight = scale(printer.printableHeight, fy);
    return p;
}

}  // namespace qel
