#pragma once

#include "print/print_settings.h"

#include <QString>

// The document tags of the program's mark-up ("<titlefont>", "<right>",
// "<newpage>" ...) rewritten into the inline tags that the layout engine draws.
// Document tags are matched without regard to case; each step is one
// replace-all with the stop rule of ReplaceAllNoCase (a replacement that holds
// its own search text is made once only).
namespace qel {

// What the expansion needs of the print job it is for.
struct MarkupContext {
    bool invoiceStyle = false;  // style tags select the invoice fonts
    int resolutionX = 96;       // device units of an inch, for screen-pixel indents
    int textAreaWidth = 0;      // device units, for percentage indents
};

// Rewrites the document tags in place. With joinLines false the line ends stay
// (a document printed line by line); with joinLines true every line end becomes
// "<br>" (one block: boxes, table cells). Uses the run's print settings fonts.
void ExpandMarkup(QString& text, bool joinLines, const MarkupContext& context);

// Turns `<ind x="50%">`, `<PROC="65%">` and `<ind x="96">` (screen pixels, 96 an
// inch) into `<ind x="N">` in device units; empty, zero or non-numeric values
// stay as they are.
void ResolveIndentTags(int resolutionX, int textAreaWidth, QString& text);

// `<font face="F" size="S">` then <i> or </i>, <b> or </b>, <u> or </u> by the
// font's styles.
QString FontStyleTag(const StyleFont& font);

}  // namespace qel
