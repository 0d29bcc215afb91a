#include "print/windows/grid_printing.h"

#include "core/cursors.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "print/windows/print_job.h"

#include <QAbstractItemModel>
#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <exception>

namespace qel {

namespace {

QString Cell(const QVariant& value)
{
    return value.toString().toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"));
}

// Lays the page out across the job's text area and draws it page by page.
void DrawHtml(const QString& html)
{
    QPainter& painter = PrintSurface();
    QTextDocument document;
    // Font metrics of the surface itself, so the 96 dpi preview breaks lines
    // and pages where the printer does.
    document.documentLayout()->setPaintDevice(painter.device());
    document.setDefaultFont(painter.font());
    document.setDocumentMargin(0);
    const PageRect area = PrintPage().textArea;
    const QSizeF size(area.right - area.left, area.bottom - area.top);
    document.setPageSize(size);
    document.setHtml(html);
    const int pages = document.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            NextPage();
        QPainter& p = PrintSurface();
        p.save();
        p.translate(area.left, area.top - page * size.height());
        const QRectF visible(0, page * size.height(), size.width(), size.height());
        document.drawContents(&p, visible);
        p.restore();
    }
}

}  // namespace

QString GridHtml(const QAbstractItemModel& grid, const QStringList& titleLines)
{
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>")
                       .arg(titleLines.join(u' ').toHtmlEscaped());
    for (const QString& line : titleLines)
        html += QStringLiteral("<p><b>%1</b></p>").arg(line.toHtmlEscaped());
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">");
    const int columns = grid.columnCount();
    html += QStringLiteral("<thead><tr>");
    for (int c = 0; c < columns; ++c)
        html += QStringLiteral("<th>%1</th>").arg(Cell(grid.headerData(c, Qt::Horizontal)));
    html += QStringLiteral("</tr></thead>");
    for (int r = 0; r < grid.rowCount(); ++r) {
        html += QStringLiteral("<tr>");
        for (int c = 0; c < columns; ++c)
            html += QStringLiteral("<td>%1</td>").arg(Cell(grid.data(grid.index(r, c))));
        html += QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table></body></html>");
}

bool PrintGridViaBrowser(const QAbstractItemModel* grid, const QStringList& titleLines)
{
    if (!grid)
        return false;
    bool printed = false;
    try {
        const QString html = GridHtml(*grid, titleLines);
        if (WriteFileAtomically(ProgramFolder() + QStringLiteral("/wydruk.html"), html.toUtf8())) {
            BeginPrint(titleLines.join(u' '), false);
            try {
                DrawHtml(html);
            } catch (...) {
                AbortPrint();
                throw;
            }
            EndPrint();
            printed = LastJobPrinted() || LastPrintMode() == PrintMode::Preview;
        }
    } catch (const std::exception&) {
        printed = false;
    }
    RestoreNormalCursor();
    return printed;
}

}  // namespace qel
