#pragma once

#include <QString>

struct TDane;

// An address page for a window envelope ahead of a letter's text, in its own
// print job (see print/address_page.h for the layouts and their geometry).
namespace qel {

// Prints body after an address page for envelope format 0..4 and window
// position 0..5: the caption over a rule and the recipient's envelope address
// in the window, with a dashed frame around it when asked, the heading beside
// the window, right-aligned, and the text from 5 mm below
// the heading on, continuing on ordinary pages. The job is named "Strona
// adresowa " and the caption. True when the document went to paper, directly
// or from the preview; a cancelled printer dialog raises "Przerwano drukowanie.".
bool PrintAddressPage(int format, int window, const TDane* recipient, const QString& body, const QString& heading,
                      const QString& caption, bool dashedFrame);

// The layout (AddressPageLayouts) on which the user wants a letter printed,
// picked from "Wybierz rodzaj strony adresowej"; -1 when the choice was cancelled.
int PickAddressPageLayout();

}  // namespace qel
