#pragma once

#include <QRect>

// Where things go on a printed page. Every value is in device units of the
// print job's drawing surface, whose origin is the top left corner of the
// printable area of the sheet; lengths handed in by callers are tenths of a
// millimetre. Rounding is to the nearest integer, ties to the even one.
namespace qel {

// A rectangle with an exclusive right and bottom edge, as the page arithmetic
// counts them (QRect's right() is one less).
struct PageRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int width() const { return right - left; }
    int height() const { return bottom - top; }
    QRect toQRect() const { return QRect(left, top, right - left, bottom - top); }
    bool operator==(const PageRect&) const = default;
};

// What a printer (or the preview) reports about its page.
struct PrinterMetrics {
    int resolutionX = 96;     // logical dots per inch
    int resolutionY = 96;
    int offsetX = 0;          // printable area from the sheet's left and top edge
    int offsetY = 0;
    int sheetWidth = 0;       // physical sheet
    int sheetHeight = 0;
    int printableWidth = 0;   // printable area
    int printableHeight = 0;
};

// Which margins a job asks for. Margins are whole millimetres.
struct MarginRequest {
    bool fromSettings = true;  // false: half an inch on every side
    bool punchMarks = false;   // left margin at least 0.8 inch
    int top = 25;
    int bottom = 15;
    int left = 25;
    int right = 15;
};

struct PageGeometry {
    PrinterMetrics printer;
    // Unprintable margins raised to what the job asks for, from the sheet's edges.
    int marginLeft = 0;
    int marginTop = 0;
    int marginRight = 0;
    int marginBottom = 0;
    PageRect textArea;
    PageRect paperRect;  // the sheet's edges in surface coordinates
    PageRect sheetRect;  // (0, 0, sheet width, sheet height)
    int centreX = 0;
    int centreY = 0;

    int MmToPixX(int tenthsOfMm) const;
    int MmToPixY(int tenthsOfMm) const;
    // A horizontal position measured from the sheet's left edge.
    int PaperX(int tenthsOfMm) const { return MmToPixX(tenthsOfMm) - printer.offsetX; }
};

// numerator / denominator to the nearest integer, ties to the even one
// (denominator > 0).
int DivideRoundEven(long long numerator, long long denominator);

// The page of a job on a printer with these metrics.
PageGeometry ComputePageGeometry(const PrinterMetrics& printer, const MarginRequest& margins);

// The preview's 96 dpi scale of a printer resolution, as a count of
// ten-thousandths (96 / 600 -> 1600).
int PreviewScale(int resolution);

// The printer's page at 96 dots per inch, with the same margins in millimetres.
PrinterMetrics PreviewMetrics(const PrinterMetrics& printer);

}  // namespace qel
