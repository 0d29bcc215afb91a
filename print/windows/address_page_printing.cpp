/*
 * Prints a letter behind an address page in one print job and lets the user pick the address
 * page's layout. The window address and the heading are drawn first inside DrawAndEndPrint's
 * drawing. PrintMarkup then continues from the body top of that same page, because its nonzero
 * start row keeps it from opening or ending a job of its own.
 */
#include "print/windows/address_page_printing.h"

#include "contacts/contact_item.h"
#include "core/pick_and_input.h"
#include "print/address_page.h"
#include "print/print_settings.h"
#include "print/windows/markup_printing.h"
#include "print/windows/print_job.h"
#include "text/markup_text.h"

#include <QPainter>
#include <QPrinter>

namespace qel {
namespace {

void DrawDashedFrame(const PageRect& around)
{
    const PageGeometry& g = PrintPage();
    QPainter& p = PrintSurface();
    const int mx = g.MmToPixX(30);
    const int my = g.MmToPixY(30);
    // The frame stands MmToPixX(30) and MmToPixY(30) outside the address box on every side, with
    // corner radii of half MmToPixX(20) and half MmToPixY(20).
    const QRect frame(QPoint(around.left - mx, around.top - my), QPoint(around.right + mx, around.bottom + my));
    p.save();
    p.setPen(QPen(Qt::black, 0, Qt::DashLine));
    // Nothing under the frame is painted over (the punch marks stand close by).
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, g.MmToPixX(20) / 2.0, g.MmToPixY(20) / 2.0, Qt::AbsoluteSize);
    p.restore();
}

}  // namespace

bool PrintAddressPage(int format, int window, const TDane* recipient, const QString& body, const QString& heading,
                      const QString& caption, bool dashedFrame)
{
    ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
    const QString text = AddressPageBody(body);
    // Without a recipient, the window text is built with an empty address.
    const QString address = AddressPageWindowText(caption, recipient ? EnvelopeAddress(*recipient) : QString());
    BeginPrint(QStringLiteral("Strona adresowa ") + MarkupToPlain(caption, false), true, false, true);
    return DrawAndEndPrint([&] {
        const AddressPageBoxes boxes = AddressPageGeometry(PrintPage(), format, window);
        // The window and the heading leave the job's base font and its solid
        // pen to the text, so that its rules come out solid.
        KeepDrawingState();
        if (dashedFrame)
            DrawDashedFrame(boxes.address);
        const PrintSettings& s = CurrentPrintSettings();
        const QFont okienko = ToQFont(s.okienkoFont);
        // Align 0 keeps the address at its box's left edge, while align 2 below sets the heading
        // against the right edge of its box.
        DrawMarkupBox(address, boxes.address, &okienko, 0);
        if (!heading.isEmpty()) {
            const QFont textFont = ToQFont(s.textFont);
            DrawMarkupBox(heading, boxes.heading, &textFont, 2);
        }
        RestoreDrawingState();
        MarkupPrintOptions options;
        options.lineSpacing = 0;
        options.startY = boxes.bodyTop;
        options.punchMarks = false;
        PrintMarkup(QStringLiteral("Strona adresowa cd."), text, options);
    });
}

int PickAddressPageLayout()
{
    QList<AddressPageLayout> layouts;
    AddressPageLayouts(layouts);
    QStringList names;
    for (const AddressPageLayout& layout : std::as_const(layouts))
        names.append(layout.name);
    const int index = Pick(names, QStringLiteral("Okienko"), QStringLiteral("Wybierz rodzaj strony adresowej"), -1);
    // This returns the layout's own number, not its place in the list.
    return index < 0 ? -1 : layouts[index].number;
}

}  // namespace qel
