#pragma once

#include "print/page_geometry.h"

#include <QList>
#include <QPicture>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QPainter;
class QPrinter;

// The print job: one at a time, opened by BeginPrint and closed by EndPrint.
// It draws either on the program's printer (a system printer or a PDF file) or,
// for the preview, on one page picture per page at 96 dots per inch. Both use
// the same coordinates: the origin is the corner of the printable area
// (PrintPage().textArea and the rest of the page geometry). Documents draw on
// PrintSurface() and know nothing of the mode.
namespace qel {

enum class PrintMode { Printer, Preview };

// What the printer dialog answers through the interaction seam (Prompt::Kind::Printer):
// mrOk prints, mrYes previews, anything else cancels. A reply with a text
// prints to that PDF file.
inline constexpr int kPrinterDialogPrint = 1;    // mrOk
inline constexpr int kPrinterDialogPreview = 6;  // mrYes

// A page of the preview: a vector picture that reports the sheet's size at
// 96 dots per inch, whatever screen it was made on.
class PagePicture : public QPicture {
public:
    PagePicture(int width, int height) : width_(width), height_(height) {}

protected:
    int metric(PaintDeviceMetric m) const override;

private:
    int width_;
    int height_;
};

// Opens a print job: asks the printer dialog (cancel raises "Przerwano
// drukowanie."), sets up the surface with the base font (invoice TextFont in
// invoice style, else TextFont), a white solid brush and a black pen, and
// draws the punch marks of the first page. A printer still busy with a job
// has that job ended and raises its message. Returns true.
bool BeginPrint(const QString& title, bool punchMarks, bool invoiceStyle = false, bool marginsFromSettings = true);
// Ends the current page and starts the next one, with its punch marks.
void NextPage();
// Closes the job; in preview mode the preview window is shown first (modally).
void EndPrint();
// Drops an open job without printing or showing anything (a document that
// failed midway); nothing else happens when no job is open.
void AbortPrint();

// Draws a document on the open job and closes it with EndPrint: true when it
// went to paper. A document that raises midway drops the job (AbortPrint).
bool DrawAndEndPrint(const std::function<void()>& draw);

bool PrintJobOpen();
// The job's painter; only while a job is open.
QPainter& PrintSurface();
// The page geometry of the job's surface (the preview's at 96 dpi).
const PageGeometry& PrintPage();
int PageNumber();
// The pages the last job drew, also after EndPrint.
int LastJobPageCount();
bool JobInvoiceStyle();

// Mode and Printed of the last job: they keep their values after EndPrint
// until the next BeginPrint. A document reached paper when the mode is
// Printer and Printed is set.
PrintMode LastPrintMode();
bool LastJobPrinted();
bool LastJobReachedPaper();

// Copies font, pen, brush and background of the surface aside and back (one
// level), across a page change.
void KeepDrawingState();
void RestoreDrawingState();

// The program's printer, shared by every job (created on first use; a PDF file
// when the system has no printer).
QPrinter& ProgramPrinter();
// The entry of the printer list that writes a PDF file.
QString PdfEntryName();
// The system's printers and, last, the PDF entry.
QStringList PrinterEntries();
// Makes the entry the program's printer; false for an unknown name.
bool SelectPrinterEntry(const QString& entry);
// The entry the program's printer stands for now.
QString CurrentPrinterEntry();
// The metrics of a printer as the page arithmetic reads them.
PrinterMetrics MetricsOf(QPrinter& printer);
// "może drukować w kolorze,  papier 210x297 mm" for the current printer.
QString PrinterDescription();

// The geometry of the program's printer with the margins of the job being
// prepared (or of a normal document when no job is open).
PageGeometry SetupPrinterPage();
PageGeometry SetupPreviewPage();

// The printer dialog: true for print or preview (the job's mode set
// accordingly), false for cancel. Printing to the PDF entry asks for the file
// through the seam. Without offerPreview the dialog only prints.
bool ShowPrinterDialog(const QString& title, bool offerPreview = true);

// The pages of the preview while it is shown (inside EndPrint).
const QList<std::shared_ptr<PagePicture>>& PreviewPages();
// The preview page drawn on an image of the sheet at the zoom (1.0: 96 dpi), white behind.
QImage RenderPreviewPage(int index, double zoom);
// Prints the preview pages on a printer chosen through the printer dialog;
// true when they went to paper.
bool PrintPreviewPages();

}  // namespace qel
