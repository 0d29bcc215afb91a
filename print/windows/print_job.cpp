/*
 * Runs one print job per session: the printer or PDF target, the drawing surface, and the pages of
 * a preview. BeginPrint shows the printer dialog and opens either a QPainter on the QPrinter or
 * the first PagePicture. NextPage breaks to the next page, and EndPrint finishes the job or, in
 * preview mode, shows TeDPrinter over the recorded pictures and then drops them. AbortPrint
 * discards whatever is open; BeginPrint and DrawAndEndPrint call it after a failure. All state
 * lives in one JobState held by the current session, and the Last* functions report on the job
 * that ended most recently.
 */
#include "print/windows/print_job.h"

#include "core/cursors.h"
#include "core/interaction.h"
#include "dialogs/window_prompts.h"
#include "core/messages.h"
#include "core/session.h"
#include "print/print_settings.h"
#include "print/windows/preview_window.h"
#include "print/windows/printer_dialog_window.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>

namespace qel {
namespace {

// A snapshot of the painter's drawing attributes, taken by KeepDrawingState and put back by
// RestoreDrawingState.
struct DrawingState {
    QFont font;
    QPen pen;
    QBrush brush;
    QBrush background;
    Qt::BGMode backgroundMode = Qt::TransparentMode;
};

// open is true only between a successful BeginPrint and EndPrint or AbortPrint. painter is the
// surface of the current page: the printer's painter, or the one drawing into the last picture in
// pages.
struct JobState {
    std::unique_ptr<QPrinter> printer;
    bool pdfEntry = false;
    QString pdfFile;
    bool open = false;
    PrintMode mode = PrintMode::Printer;
    bool printed = false;
    bool invoiceStyle = false;
    bool marginsFromSettings = true;
    bool punchMarks = false;
    QString title;
    PageGeometry page;
    QList<std::shared_ptr<PagePicture>> pages;
    int pagesDrawn = 0;
    std::unique_ptr<QPainter> painter;
    DrawingState kept;
};

JobState& Job()
{
    // One JobState per session, so every function here works on the same job.
    return CurrentSession().part<JobState>();
}

MarginRequest JobMargins()
{
    const JobState& job = Job();
    MarginRequest m;
    m.fromSettings = job.marginsFromSettings;
    m.punchMarks = job.punchMarks;
    // Invoice-style jobs take their margins from the invoice set, and all other jobs from the
    // print settings.
    if (job.invoiceStyle) {
        const InvoiceSet& inv = CurrentInvoiceSet();
        m.top = inv.topMargin;
        m.bottom = inv.bottomMargin;
        m.left = inv.leftMargin;
        m.right = inv.rightMargin;
    } else {
        const PrintSettings& s = CurrentPrintSettings();
        m.top = s.topMargin;
        m.bottom = s.bottomMargin;
        m.left = s.leftMargin;
        m.right = s.rightMargin;
    }
    return m;
}

void FillPageWhite()
{
    JobState& job = Job();
    job.painter->fillRect(job.page.paperRect.toQRect(), Qt::white);
}

void StartPreviewPage()
{
    JobState& job = Job();
    // Each preview page is a new picture of the full sheet size. The previous painter must already
    // be ended, because the new one replaces it; NextPage calls EndPainter first.
    auto picture = std::make_shared<PagePicture>(job.page.printer.sheetWidth, job.page.printer.sheetHeight);
    job.pages.append(picture);
    // In preview mode pagesDrawn mirrors the number of pictures, which is the current page number.
    job.pagesDrawn = static_cast<int>(job.pages.size());
    job.painter = std::make_unique<QPainter>(picture.get());
    FillPageWhite();
}

void DrawPunchMarks()
{
    JobState& job = Job();
    // Needs both the job's request and the punch-mark setting in the print settings.
    if (!job.punchMarks || !CurrentPrintSettings().punchMarks)
        return;
    const PageGeometry& g = job.page;
    QPainter& p = *job.painter;
    // ym is the paper's vertical middle. With lengths in tenths of a millimetre, the two circles
    // sit 40 mm above and 41 mm below it, each 5 mm across, running from 2 mm before to 3 mm past
    // the anchor point. Three short dashes mark the middle and 49.5 mm above and below it.
    const int ym = (g.paperRect.top + g.paperRect.bottom) / 2;
    const int x0 = g.PaperX(120);
    const int y1 = ym - g.MmToPixY(400);
    const int y2 = y1 + g.MmToPixY(810);
    for (int y : {y1, y2}) {
        const QPoint topLeft(x0 - g.MmToPixX(20), y - g.MmToPixY(20));
        const QPoint bottomRight(x0 + g.MmToPixX(30), y + g.MmToPixY(30));
        p.drawEllipse(QRect(topLeft, QSize(bottomRight.x() - topLeft.x(), bottomRight.y() - topLeft.y())));
    }
    for (int y : {ym, ym - g.MmToPixY(495), ym + g.MmToPixY(495)})
        p.drawLine(g.PaperX(40), y, g.PaperX(50), y);
}

void EndPainter()
{
    JobState& job = Job();
    if (job.painter) {
        job.painter->end();
        job.painter.reset();
    }
}

}  // namespace

void AbortPrint()
{
    JobState& job = Job();
    if (!job.open)
        return;
    // The printer is aborted only when a painter is actually open on it.
    if (job.mode == PrintMode::Printer && job.painter)
        ProgramPrinter().abort();
    EndPainter();
    // Preview pages are dropped too, so after an abort PreviewPages() is empty.
    job.pages.clear();
    job.open = false;
    job.invoiceStyle = false;
}

namespace {

QString AskPdfFile(const QString& title)
{
    JobState& job = Job();
    Prompt p;
    p.kind = Prompt::Kind::SaveFile;
    p.title = QStringLiteral("Zapisz wydruk do pliku PDF");
    // The previous PDF file is offered again. Otherwise the trimmed title, with '/' turned into
    // '-', is placed in the Documents folder; for example, "A/B" becomes "A-B.pdf", and an empty
    // title gives "Wydruk.pdf".
    QString name = job.pdfFile;
    if (name.isEmpty()) {
        QString base = title.trimmed();
        base.replace(u'/', u'-');
        if (base.isEmpty())
            base = QStringLiteral("Wydruk");
        name = QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(base + QStringLiteral(".pdf"));
    }
    p.value = name;
    p.items = {QStringLiteral("Dokumenty PDF (*.pdf)")};
    const Reply r = Ask(p);
    if (!r.accepted() || r.text.isEmpty())
        return {};
    // ".pdf" is appended unless the name already ends with it, in any case.
    return r.text.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive) ? r.text : r.text + QStringLiteral(".pdf");
}

}  // namespace

// Reports the picture as a device of fixed size at 96 dpi, so drawing code gets stable pixel and
// millimetre figures. Millimetres use integer division: a width of 794 gives 794 × 254 / 960 =
// 210.
int PagePicture::metric(PaintDeviceMetric m) const
{
    switch (m) {
    case PdmWidth:
        return width_;
    case PdmHeight:
        return height_;
    case PdmWidthMM:
        return width_ * 254 / 960;
    case PdmHeightMM:
        return height_ * 254 / 960;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    default:
        return QPicture::metric(m);
    }
}

QPrinter& ProgramPrinter()
{
    JobState& job = Job();
    if (!job.printer) {
        // Created on first use at high resolution. If no printer is installed or no printer name
        // is set, the PDF entry is chosen. SelectPrinterEntry does not come back here, because
        // job.printer is already set.
        job.printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (QPrinterInfo::availablePrinterNames().isEmpty() || job.printer->printerName().isEmpty())
            SelectPrinterEntry(PdfEntryName());
    }
    return *job.printer;
}

QString PdfEntryName() { return QStringLiteral("Plik PDF (zapis wydruku do pliku)"); }

QStringList PrinterEntries()
{
    QStringList entries = QPrinterInfo::availablePrinterNames();
    entries.append(PdfEntryName());
    return entries;
}

bool SelectPrinterEntry(const QString& entry)
{
    JobState& job = Job();
    QPrinter& printer = job.printer ? *job.printer : ProgramPrinter();
    // The PDF entry always succeeds and sets A4. An entry that is neither the PDF entry nor an
    // installed printer returns false and leaves the printer unchanged.
    if (entry == PdfEntryName()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setPageSize(QPageSize(QPageSize::A4));
        job.pdfEntry = true;
        return true;
    }
    if (!QPrinterInfo::availablePrinterNames().contains(entry))
        return false;
    printer.setOutputFormat(QPrinter::NativeFormat);
    // The output file is cleared so that output from an earlier PDF choice does not redirect the
    // native printer.
    printer.setOutputFileName(QString());
    printer.setPrinterName(entry);
    job.pdfEntry = false;
    return true;
}

QString CurrentPrinterEntry()
{
    // Calling ProgramPrinter first makes sure pdfEntry has been set for a newly created printer.
    QPrinter& printer = ProgramPrinter();
    return Job().pdfEntry ? PdfEntryName() : printer.printerName();
}

PrinterMetrics MetricsOf(QPrinter& printer)
{
    PrinterMetrics m;
    const int res = printer.resolution();
    m.resolutionX = m.resolutionY = res;
    const QPageLayout layout = printer.pageLayout();
    const QRect full = layout.fullRectPixels(res);
    const QRect paint = layout.paintRectPixels(res);
    // The offsets are the printable area's position inside the full sheet, which is how the
    // pictures are placed in paintEvent and RenderPreviewPage.
    m.offsetX = paint.left() - full.left();
    m.offsetY = paint.top() - full.top();
    m.sheetWidth = full.width();
    m.sheetHeight = full.height();
    m.printableWidth = paint.width();
    m.printableHeight = paint.height();
    return m;
}

QString PrinterDescription()
{
    QPrinter& printer = ProgramPrinter();
    bool colour = true;
    if (!Job().pdfEntry)
        colour = QPrinterInfo::printerInfo(printer.printerName()).supportedColorModes().contains(QPrinter::Color);
    // For example, a 600-dpi A4 sheet of 4960 units gives 4960 × 254 / 6000 ≈ 209.97, which rounds
    // to 210.
    const PrinterMetrics m = MetricsOf(printer);
    // Whole millimetres to the nearest: the device units of a sheet are cut
    // down, and A4 would read 209 mm if truncated again.
    return QStringLiteral("%1,  papier %2x%3 mm")
        .arg(colour ? QStringLiteral("może drukować w kolorze") : QStringLiteral("drukarka czarno-biała!"))
        .arg(DivideRoundEven(m.sheetWidth * 254LL, std::max(1, m.resolutionX) * 10LL))
        .arg(DivideRoundEven(m.sheetHeight * 254LL, std::max(1, m.resolutionY) * 10LL));
}

PageGeometry SetupPrinterPage()
{
    return ComputePageGeometry(MetricsOf(ProgramPrinter()), JobMargins());
}

PageGeometry SetupPreviewPage()
{
    return ComputePageGeometry(PreviewMetrics(MetricsOf(ProgramPrinter())), JobMargins());
}

bool ShowPrinterDialog(const QString& title, bool offerPreview)
{
    JobState& job = Job();
    TeQelPrinterDialog dialog(title, offerPreview);
    Prompt p;
    p.kind = Prompt::Kind::Printer;
    p.title = dialog.windowTitle();
    p.text = title;
    p.items = PrinterEntries();
    // p.index is -1 when the current entry is not in the list, so any valid index the user picks
    // counts as a change.
    p.index = static_cast<int>(p.items.indexOf(CurrentPrinterEntry()));
    p.dialog = &dialog;
    const Reply r = Ask(p);
    if (r.result != kPrinterDialogPrint && r.result != kPrinterDialogPreview)
        return false;
    // A file name in the reply means PDF output to that file, and it overrides the chosen index.
    if (!r.text.isEmpty()) {
        SelectPrinterEntry(PdfEntryName());
        job.pdfFile = r.text;
        ProgramPrinter().setOutputFileName(r.text);
    } else if (r.index >= 0 && r.index < p.items.size() && r.index != p.index) {
        SelectPrinterEntry(p.items[r.index]);
    }
    // Preview mode needs both a preview reply and offerPreview; otherwise the job prints.
    job.mode = r.result == kPrinterDialogPreview && offerPreview ? PrintMode::Preview : PrintMode::Printer;
    // Printing to the PDF entry with no file from the dialog asks for one here, and cancelling
    // that prompt cancels the whole dialog.
    if (job.mode == PrintMode::Printer && job.pdfEntry && r.text.isEmpty()) {
        const QString file = AskPdfFile(title);
        if (file.isEmpty())
            return false;
        job.pdfFile = file;
        ProgramPrinter().setOutputFileName(file);
    }
    return true;
}

bool BeginPrint(const QString& title, bool punchMarks, bool invoiceStyle, bool marginsFromSettings)
{
    JobState& job = Job();
    // Whatever an earlier job left open (a document that raised midway) goes.
    AbortPrint();
    job.printed = false;
    QPrinter& printer = ProgramPrinter();
    if (printer.printerState() == QPrinter::Active) {
        printer.abort();
        RaiseError(QStringLiteral("Drukarka twierdzi, że już drukuje.\r\nPrawdopodobnie jest jakiś problem ze "
                                  "sterownikiem drukarki. Gdy uruchomisz program ponownie, powinno być wszystko ok."));
    }
    job.invoiceStyle = invoiceStyle;
    job.marginsFromSettings = marginsFromSettings;
    job.punchMarks = punchMarks;
    job.title = title;
    ShowHourglass();
    // A cancelled dialog raises, so after this point a job always opens or the function raises;
    // true is the only value returned.
    if (!ShowPrinterDialog(title)) {
        job.invoiceStyle = false;
        RaiseError(QStringLiteral("Przerwano drukowanie."));
    }
    job.pages.clear();
    if (job.mode == PrintMode::Preview) {
        job.page = SetupPreviewPage();
        StartPreviewPage();
    } else {
        printer.setDocName(title);
        job.painter = std::make_unique<QPainter>();
        if (!job.painter->begin(&printer)) {
            job.painter.reset();
            job.invoiceStyle = false;
            RaiseError(QStringLiteral("Nie udało się rozpocząć drukowania na drukarce %1.")
                           .arg(CurrentPrinterEntry() == PdfEntryName() ? job.pdfFile : CurrentPrinterEntry()));
        }
        job.page = SetupPrinterPage();
    }
    job.open = true;
    // pagesDrawn starts at 1 in both modes, since StartPreviewPage also sets it to 1.
    job.pagesDrawn = 1;
    QPainter& p = *job.painter;
    p.setBackgroundMode(Qt::TransparentMode);
    // The surface starts with the text font of the invoice set or of the print settings, a white
    // solid brush, a black cosmetic pen and a transparent background.
    p.setFont(ToQFont(invoiceStyle ? CurrentInvoiceSet().textFont : CurrentPrintSettings().textFont));
    p.setBrush(QBrush(Qt::white, Qt::SolidPattern));
    p.setPen(QPen(Qt::black, 0, Qt::SolidLine));
    DrawPunchMarks();
    RestoreNormalCursor();
    return true;
}

void NextPage()
{
    JobState& job = Job();
    if (!job.open)
        return;
    if (job.mode == PrintMode::Preview) {
        EndPainter();
        StartPreviewPage();
    } else {
        // In printer mode pages are counted here, because PageNumber reads pagesDrawn.
        ProgramPrinter().newPage();
        ++job.pagesDrawn;
    }
    DrawPunchMarks();
}

void EndPrint()
{
    JobState& job = Job();
    if (!job.open)
        return;
    // The last page's painter is ended before the preview reads the pictures.
    EndPainter();
    job.open = false;
    if (job.mode == PrintMode::Preview) {
        try {
            TeDPrinter preview(job.title);
            ExecModal(preview);
        } catch (const std::exception& e) {
            ShowMessage(ErrorMessageOf(e));
        }
        job.pages.clear();
    } else {
        // printed stays false after a preview unless PrintPreviewPages printed it.
        job.printed = true;
    }
    job.invoiceStyle = false;
    RestoreNormalCursor();
}

bool DrawAndEndPrint(const std::function<void()>& draw)
{
    // Any exception from draw aborts the job and is rethrown; on success the result is whether the
    // job went to paper.
    try {
        draw();
    } catch (...) {
        AbortPrint();
        throw;
    }
    EndPrint();
    return LastJobReachedPaper();
}

bool PrintJobOpen() { return Job().open; }

QPainter& PrintSurface()
{
    JobState& job = Job();
    if (!job.painter)
        InternalError(QStringLiteral("PRN101"));
    return *job.painter;
}

const PageGeometry& PrintPage() { return Job().page; }

int PageNumber()
{
    const JobState& job = Job();
    if (job.mode == PrintMode::Preview)
        return static_cast<int>(job.pages.size());
    // QPrinter does not count pages; the pages are counted as they are started.
    return job.open ? job.pagesDrawn : 0;
}

int LastJobPageCount() { return Job().pagesDrawn; }

bool JobInvoiceStyle() { return Job().invoiceStyle; }
PrintMode LastPrintMode() { return Job().mode; }
bool LastJobPrinted() { return Job().printed; }
bool LastJobReachedPaper() { return Job().printed && Job().mode == PrintMode::Printer; }

void KeepDrawingState()
{
    JobState& job = Job();
    if (!job.painter)
        return;
    const QPainter& p = *job.painter;
    // KeepDrawingState and RestoreDrawingState do nothing without a painter. Restoring before any
    // keep applies default-constructed attributes.
    job.kept = {p.font(), p.pen(), p.brush(), p.background(), p.backgroundMode()};
}

void RestoreDrawingState()
{
    JobState& job = Job();
    if (!job.painter)
        return;
    QPainter& p = *job.painter;
    p.setFont(job.kept.font);
    p.setPen(job.kept.pen);
    p.setBrush(job.kept.brush);
    p.setBackground(job.kept.background);
    p.setBackgroundMode(job.kept.backgroundMode);
}

const QList<std::shared_ptr<PagePicture>>& PreviewPages() { return Job().pages; }

QImage RenderPreviewPage(int index, double zoom)
{
    const JobState& job = Job();
    if (index < 0 || index >= job.pages.size())
        InternalError(QStringLiteral("EMF315"));
    const PrinterMetrics& m = job.page.printer;
    // The image covers the full sheet, at least 1 × 1 pixel. Its resolution is 96 dpi times the
    // zoom; for example, zoom 1 gives qRound(3779.5) = 3780 dots per metre.
    QImage image(std::max(1, qRound(m.sheetWidth * zoom)), std::max(1, qRound(m.sheetHeight * zoom)),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(96 * zoom / 0.0254));
    image.setDotsPerMeterY(qRound(96 * zoom / 0.0254));
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(zoom, zoom);
    p.translate(m.offsetX, m.offsetY);
    p.drawPicture(0, 0, *job.pages[index]);
    return image;
}

bool PrintPreviewPages()
{
    JobState& job = Job();
    if (job.pages.isEmpty())
        return false;
    const QString title = job.title;
    // The preview was made for a page in this geometry; the chosen printer keeps
    // its origin at the printable corner as well.
    if (!ShowPrinterDialog(title, false)) {
        job.mode = PrintMode::Preview;
        return false;
    }
    QPrinter& printer = ProgramPrinter();
    printer.setDocName(QStringLiteral("PW-") + title);
    QPainter p;
    if (!p.begin(&printer))
        RaiseError(QStringLiteral("Nie udało się rozpocząć drukowania na drukarce %1.").arg(CurrentPrinterEntry()));
    // Scales 96-dpi picture units to the printer resolution; for example, 600 dpi gives 6.25.
    // There is no offset translation, because both origins sit at the printable corner.
    const double sx = printer.resolution() / 96.0;
    for (qsizetype i = 0; i < job.pages.size(); ++i) {
        if (i > 0)
            printer.newPage();
        p.save();
        p.scale(sx, sx);
        p.drawPicture(0, 0, *job.pages[i]);
        p.restore();
    }
    p.end();
    // After a successful print from the preview the job counts as printed to paper, so
    // LastJobReachedPaper becomes true.
    job.mode = PrintMode::Printer;
    job.printed = true;
    return true;
}

}  // namespace qel
