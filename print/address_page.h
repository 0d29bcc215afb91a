#pragma once

#include "print/page_geometry.h"

#include <QList>
#include <QString>

// Address pages for window envelopes: the first page of a letter laid out so
// that the recipient's address lies under the envelope's window once the A4
// sheet is folded, a heading beside the window and the text below it. A
// layout is an envelope format (how the sheet is folded) and a window position.
namespace qel {

struct AddressPageLayout {
    QString name;  // mark-up, as the pick dialog shows it
    int number = 0;
};

// Clears the list and fills it with the ten layouts in their order.
void AddressPageLayouts(QList<AddressPageLayout>& list);

// The envelope format of a layout: 4 (DL, folded in three), 1 (C5/B5, folded
// once) or 0 (C4/B4, not folded). Another number raises
// "Błąd wewnętrzny: Nieokreślony typ koperty: N".
int EnvelopeFormatOf(int layout);
// The window position of a layout: 0 left top, 1 left middle, 2 left bottom,
// 3 right top, 4 right middle, 5 right bottom. Another number raises
// "Błąd wewnętrzny: Nieokreślony typ okienka: N".
int WindowPositionOf(int layout);

// Where the parts of an address page go, in device units from the drawing
// origin (the corner of the printable area).
struct AddressPageBoxes {
    PageRect part;     // the part of the sheet that faces the envelope's front, within the printable area
    PageRect window;   // 90 x 46 mm, 10 mm from the part's edges
    PageRect address;  // the window within the part
    PageRect heading;  // beside the window, from the text area's top to 3 mm above the window's bottom
    int bodyTop = 0;   // 5 mm below the heading
};

// The boxes for format 0..4 and window position 0..5 on a page. A format or
// position beyond these raises the message of an unknown envelope or window type.
AddressPageBoxes AddressPageGeometry(const PageGeometry& page, int format, int window);

// The letter's text as one block of lines separated by "<br>": every line end
// becomes "<br>" (a rule that ends its line keeps its rule and loses only the
// line end, as everywhere in documents), a "_" opening a line three blanks.
QString AddressPageBody(const QString& body);

// The text in the window: the caption over a rule (none when empty), then the
// recipient's envelope address (none when empty).
QString AddressPageWindowText(const QString& caption, const QString& envelopeAddress);

}  // namespace qel
