/*
 * Lays out the first page of a letter for window envelopes. Fixed tables map each of the ten
 * layouts to an envelope format and a window position. AddressPageGeometry turns a format and a
 * position into page boxes, with every table length in tenths of a millimetre and converted by
 * MmToPixX and MmToPixY. Two text helpers build the body and window mark-up.
 */
#include "print/address_page.h"

#include "core/messages.h"
#include "text/strings.h"

#include <algorithm>

namespace qel {
namespace {

constexpr int kFormatCount = 5;
constexpr int kWindowCount = 6;
// The layouts' formats and windows, in list order.
constexpr int kLayoutFormat[] = {4, 4, 1, 1, 1, 1, 1, 1, 0, 0};
constexpr int kLayoutWindow[] = {0, 3, 0, 1, 2, 3, 4, 5, 0, 3};
// Height of the part facing the envelope's front, tenths of a millimetre.
constexpr int kPartHeight[kFormatCount] = {2970, 1480, 2970, 1480, 990};
constexpr int kPartWidth = 2100;
constexpr int kWindowWidth = 900;
constexpr int kWindowHeight = 460;
constexpr int kWindowMargin = 100;
constexpr int kHeadingAboveWindowBottom = 30;
constexpr int kBodyBelowHeading = 50;

[[noreturn]] void UnknownEnvelope(int number)
{
    RaiseError(QStringLiteral("Błąd wewnętrzny: Nieokreślony typ koperty: %1").arg(number));
}

[[noreturn]] void UnknownWindow(int number)
{
    RaiseError(QStringLiteral("Błąd wewnętrzny: Nieokreślony typ okienka: %1").arg(number));
}

PageRect Intersected(const PageRect& a, const PageRect& b)
{
    // When the rectangles don't overlap, right and bottom are raised to left and top, so the
    // result is empty and never has a negative size.
    PageRect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
    r.right = std::max(r.right, r.left);
    r.bottom = std::max(r.bottom, r.top);
    return r;
}

}  // namespace

void AddressPageLayouts(QList<AddressPageLayout>& list)
{
    static const char* const names[] = {
        "koperta <b>DL</b>, okienko <b>lewe",
        "koperta <b>DL</b>, okienko <b>prawe",
        "koperta <b>C5/B5</b>, okienko <b>lewe górne",
        "koperta <b>C5/B5</b>, okienko <b>lewe środek",
        "koperta <b>C5/B5</b>, okienko <b>lewe dolne",
        "koperta <b>C5/B5</b>, okienko <b>prawe górne",
        "koperta <b>C5/B5</b>, okienko <b>prawe środek",
        "koperta <b>C5/B5</b>, okienko <b>prawe dolne",
        "koperta <b>C4/B4</b>, okienko <b>lewe górne",
        "koperta <b>C4/B4</b>, okienko <b>prawe górne",
    };
    list.clear();
    for (int k = 0; k < static_cast<int>(std::size(names)); ++k)
        list.append({QString::fromUtf8(names[k]), k});
}

int EnvelopeFormatOf(int layout)
{
    if (layout < 0 || layout >= static_cast<int>(std::size(kLayoutFormat)))
        UnknownEnvelope(layout);
    return kLayoutFormat[layout];
}

int WindowPositionOf(int layout)
{
    if (layout < 0 || layout >= static_cast<int>(std::size(kLayoutWindow)))
        UnknownWindow(layout);
    return kLayoutWindow[layout];
}

AddressPageBoxes AddressPageGeometry(const PageGeometry& page, int format, int window)
{
    if (format < 0 || format >= kFormatCount)
        UnknownEnvelope(format);
    if (window < 0 || window >= kWindowCount)
        UnknownWindow(window);
    const PrinterMetrics& m = page.printer;
    const int x = page.MmToPixX(kPartWidth);
    const int y = page.MmToPixY(kPartHeight[format]);
    // Everything is measured from the drawing origin, the printable area's
    // corner, where that area is (0, 0, printable width, printable height).
    const PageRect printable{0, 0, m.printableWidth, m.printableHeight};
    AddressPageBoxes boxes;
    boxes.part = Intersected({0, 0, x, y}, printable);

    const int w = page.MmToPixX(kWindowWidth);
    const int h = page.MmToPixY(kWindowHeight);
    const int mx = page.MmToPixX(kWindowMargin);
    const int my = page.MmToPixY(kWindowMargin);
    // Positions 3 to 5 put the window's right edge 10 mm inside the part's right edge.
    const bool right = window >= 3;
    const int dx = right ? x - w - mx : mx;
    int dy = my;
    // For C5 (1480 tenths), the middle window's top is (1480 - 100 - 460) / 2 = 460, against 510
    // for a truly centred window. The bottom window's top is 1480 - 460 - 100 = 920.
    if (window % 3 == 1)
        dy = (y - my - h) / 2;  // 5 mm above the true middle
    else if (window % 3 == 2)
        dy = y - h - my;
    // The window box itself is not clipped; only the address box is cut to the part.
    boxes.window = {dx, dy, dx + w, dy + h};
    boxes.address = Intersected(boxes.window, boxes.part);

    const PageRect& text = page.textArea;
    const int headingBottom = boxes.window.bottom - page.MmToPixY(kHeadingAboveWindowBottom);
    // The heading takes the side of the text area away from the window. bodyTop follows the bottom
    // of the clipped heading.
    const PageRect heading = right ? PageRect{text.left, text.top, boxes.window.left, headingBottom}
                                   : PageRect{boxes.window.right, text.top, text.right, headingBottom};
    boxes.heading = Intersected(heading, boxes.part);
    boxes.bodyTop = boxes.heading.bottom + page.MmToPixY(kBodyBelowHeading);
    return boxes;
}

QString AddressPageBody(const QString& body)
{
    const QString crlf = QStringLiteral("\r\n");
    const QString br = QStringLiteral("<br>");
    // A line end after <br> or <hr> is dropped first, so such a line gets no second break; only
    // then do the other line ends become <br>. For example, A<br>\r\nB\r\n_C gives A<br>B<br>   C.
    QString text = ReplaceAllNoCase(br + crlf, br, body);
    text = ReplaceAllNoCase(QStringLiteral("<hr>") + crlf, QStringLiteral("<hr>"), text);
    text = ReplaceAllNoCase(crlf, br, text);
    return ReplaceAllNoCase(br + u'_', br + QStringLiteral("   "), text);
}

QString AddressPageWindowText(const QString& caption, const QString& envelopeAddress)
{
    QString text;
    // Caption Do and address X give <opisfont>Do</font><hr><okienkofont>X. When both are empty,
    // the result is empty.
    if (!envelopeAddress.isEmpty())
        text = QStringLiteral("<okienkofont>") + envelopeAddress;
    if (!caption.isEmpty())
        text = QStringLiteral("<opisfont>") + caption + QStringLiteral("</font><hr>") + text;
    return text;
}

}  // namespace qel
