#pragma once

#include "print/document_markup.h"
#include "print/page_geometry.h"

#include <QFont>
#include <QString>

// Documents in mark-up on the print job: PrintMarkup prints a whole document
// (its own job, or lines added to the caller's open job); DrawMarkupBox and
// DrawMarkupAt draw single blocks on the current page. Positions are device
// units of the job's surface (PrintPage()); lengths in tenths of a millimetre
// go through PrintPage().MmToPixX/Y.
namespace qel {

// The expansion context of the open job (invoice style, resolution, text area).
MarkupContext JobMarkupContext();
// ExpandMarkup for the open job.
void ExpandMarkup(QString& text, bool joinLines);

struct MarkupPrintOptions {
    const QFont* baseFont = nullptr;  // replaces the job's base font when given
    int fontSize = -1;                // points, when > 0
    int lineSpacing = 1;              // tenths of a millimetre after each line
    int startY = 0;                   // 0: own job; > 0: continue the open job at this height
    bool punchMarks = true;
};

// Prints a document: lines flow down the text area, a line that does not fit
// goes whole to the next page, "<newpage>" and "<halfpage>" lines break the
// page or move to its middle, pages from the second carry their number beyond
// the text area's bottom right corner, and the imprint stands 5 mm under the
// text area after the last line. With startY 0: true when the document went to
// paper (false after a preview closed without printing); a cancelled printer
// dialog raises "Przerwano drukowanie.". With startY > 0: true.
bool PrintMarkup(const QString& title, const QString& text, const MarkupPrintOptions& options = {});

// Draws one block (expanded with joined lines) in box; align 0 left, 1 centre,
// 2 right. Font and fontSize (> 0) are set on the surface first when given.
// Returns the height used.
int DrawMarkupBox(const QString& text, const PageRect& box, const QFont* font = nullptr, int align = 0,
                  int fontSize = -1);
// DrawMarkupBox with the box's top at *y when y is given; *y then moves below the block.
int DrawMarkupAt(int* y, const QString& text, PageRect box, int align = 0, int fontSize = -1,
                 const QFont* font = nullptr);

// The page furniture of documents: the number of the current page (or any
// text, such as ">>") just beyond the bottom right corner of the text area,
// and the program's imprint 5 mm under the text area.
void DrawPageNumberText(const QString& text);
void DrawImprint();
QString ImprintText();

}  // namespace qel
