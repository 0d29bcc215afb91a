/*
 * Prints text in the program's markup onto the current print job. PrintMarkup splits the expanded
 * text into lines and carries right and centre alignment from line to line. It measures each line
 * before drawing it and starts a new page when the line will not fit or a "<newpage>" line asks
 * for one. DrawMarkupBox and DrawMarkupAt draw one block into a given box, left-aligned, centred
 * or right-aligned.
 */
#include "print/windows/markup_printing.h"

#include "markup/markup_layout.h"
#include "print/windows/print_job.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPen>

namespace qel {
namespace {

MarkupResult Layout(const QString& text, const PageRect& box, MarkupMode mode)
{
    MarkupStyle style;
    style.linkColor = Qt::black;
    // Links come out black on paper, and the mode decides whether the text is only measured or
    // also drawn.
    return RenderMarkup(PrintSurface(), text, box.toQRect(), mode, style);
}

bool IsLineTag(const QString& line, const char* tag)
{
    // Only a line holding the tag alone, apart from spaces and case, counts; "<newpage> more" does
    // not.
    return line.trimmed().compare(QLatin1String(tag), Qt::CaseInsensitive) == 0;
}

}  // namespace

MarkupContext JobMarkupContext()
{
    const PageGeometry& g = PrintPage();
    return {JobInvoiceStyle(), g.printer.resolutionX, g.textArea.width()};
}

void ExpandMarkup(QString& text, bool joinLines)
{
    ExpandMarkup(text, joinLines, JobMarkupContext());
}

QString ImprintText()
{
    const QString title = QGuiApplication::applicationDisplayName().isEmpty()
                              ? QStringLiteral("Mirtal")
                              : QGuiApplication::applicationDisplayName();
    return title + QStringLiteral(" - program firmy QEL, www.qel.pl");
}

void DrawImprint()
{
    const PageGeometry& g = PrintPage();
    QPainter& p = PrintSurface();
    KeepDrawingState();
    QFont f(DrawingFace(QStringLiteral("Verdana")));
    f.setPointSize(4);
    p.setFont(f);
    const int top = g.textArea.bottom + g.MmToPixY(50);
    p.drawText(QRect(g.textArea.left, top, g.textArea.width(), 2 * g.printer.resolutionY),
               Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, ImprintText());
    RestoreDrawingState();
}

void DrawPageNumberText(const QString& text)
{
    const PageGeometry& g = PrintPage();
    // The box starts at the text area's bottom right corner and runs to the paper's right edge, at
    // least one pixel wide, and MmToPixY(100) down.
    const PageRect box{g.textArea.right, g.textArea.bottom, std::max(g.paperRect.right, g.textArea.right + 1),
                       g.textArea.bottom + g.MmToPixY(100)};
    Layout(text, box, MarkupMode::Draw);
}

bool PrintMarkup(const QString& title, const QString& text, const MarkupPrintOptions& options)
{
    // Any nonzero startY means the caller has begun the job, as the address page does, and will
    // end it; only a positive startY moves the first line down.
    if (options.startY == 0)
        BeginPrint(title, options.punchMarks, false, true);
    // Not kept across lines: a page break of the preview replaces the surface.
    QPainter& p = PrintSurface();
    if (options.baseFont)
        p.setFont(*options.baseFont);
    if (options.fontSize > 0) {
        QFont f = p.font();
        f.setPointSize(options.fontSize);
        p.setFont(f);
    }
    const PageGeometry& g = PrintPage();
    PageRect cursor = g.textArea;
    if (options.startY > 0)
        cursor.top = options.startY;

    QString body = text;
    ExpandMarkup(body, false);
    // Every "<br>" at once (the replacement cannot hold the tag, so this is
    // ReplaceAllNoCase's result in one pass).
    body.replace(QStringLiteral("<br>"), QStringLiteral("\r\n"), Qt::CaseInsensitive);
    // Because this split comes after the replacement, each "<br>" ends a line here.
    const QStringList lines = body.split(QStringLiteral("\r\n"));

    bool right = false;
    bool centre = false;
    for (QString line : lines) {
        // The line tags are recognised before the carried alignment is appended,
        // so a page break inside a centred passage still breaks the page.
        const bool newPage = IsLineTag(line, "<newpage>");
        const bool halfPage = IsLineTag(line, "<halfpage>");
        if (IsLineTag(line, "<half>") || IsLineTag(line, "</half>"))
            continue;
        const bool hasP = line.contains(QStringLiteral("<p"), Qt::CaseInsensitive);
        // A "<left>" line ends a passage before anything is carried onto it, so
        // that it is itself left-aligned.
        if (hasP && line.contains(QStringLiteral("\"alLeft\""), Qt::CaseInsensitive))
            right = centre = false;
        if (hasP && line.contains(QStringLiteral("\"alRight\""), Qt::CaseInsensitive))
            right = true;
        else if (right)
            line += QStringLiteral("<p align=\"alRight\">");
        if (hasP && line.contains(QStringLiteral("\"alCenter\""), Qt::CaseInsensitive))
            centre = true;
        else if (centre)
            line += QStringLiteral("<p align=\"alCenter\">");
        // Page and half-page tag lines are laid out as empty text, so they draw nothing
        // themselves.
        const QString drawn = newPage || halfPage ? QString() : line;

        const int h = Layout(drawn, cursor, MarkupMode::Measure).height;
        // A line taller than the whole text area already standing at the top
        // of a page is cut there rather than leaving a blank page behind.
        const bool overflows = cursor.top + h > g.textArea.bottom && cursor.top > g.textArea.top;
        if (overflows || newPage) {
            KeepDrawingState();
            NextPage();
            RestoreDrawingState();
            cursor = g.textArea;
        } else if (halfPage) {
            // The half-page line goes to the middle of the text area wherever the cursor stood,
            // and the text resumes MmToPixY(10) below it.
            cursor.top = (g.textArea.top + g.textArea.bottom) / 2;
            KeepDrawingState();
            PrintSurface().setPen(QPen(Qt::black, 0, Qt::DashLine));
            PrintSurface().drawLine(cursor.left, cursor.top, cursor.right, cursor.top);
            cursor.top += g.MmToPixY(10);
            RestoreDrawingState();
        }
        Layout(drawn, cursor, MarkupMode::Draw);
        cursor.top += h + g.MmToPixY(options.lineSpacing);
        // This is drawn after each line, so every page past the first carries its number.
        if (PageNumber() > 1)
            DrawPageNumberText(QString::number(PageNumber()));
    }
    // Only the last page gets the imprint.
    DrawImprint();
    if (options.startY != 0)
        return true;
    EndPrint();
    return LastJobReachedPaper();
}

int DrawMarkupBox(const QString& text, const PageRect& box, const QFont* font, int align, int fontSize)
{
    QPainter& p = PrintSurface();
    // The font and size set here stay on the surface after the call.
    if (font)
        p.setFont(*font);
    if (fontSize > 0) {
        QFont f = p.font();
        f.setPointSize(fontSize);
        p.setFont(f);
    }
    QString block = text;
    ExpandMarkup(block, true);
    const MarkupResult measured = Layout(block, box, MarkupMode::Measure);
    PageRect at = box;
    // Example: in a box from 100 to 500, text 120 wide starts at 240 when centred and at 380 when
    // right-aligned; any other align keeps the left edge.
    if (align == 1)
        at.left = (box.left + box.right) / 2 - measured.width / 2;
    else if (align == 2)
        at.left = box.right - measured.width;
    Layout(block, at, MarkupMode::Draw);
    return measured.height;
}

int DrawMarkupAt(int* y, const QString& text, PageRect box, int align, int fontSize, const QFont* font)
{
    if (y)
        box.top = *y;
    const int h = DrawMarkupBox(text, box, font, align, fontSize);
    if (y)
        *y += h;
    return h;
}

}  // namespace qel
