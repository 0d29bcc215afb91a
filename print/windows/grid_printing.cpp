#include "print/windows/grid_printing.h"

#include "core/cursors.h"
#include "core/table_files.h"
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
    const int columns = grid.columnCount();
    TableRows rows;
    rows.reserve(grid.rowCount() + 1);
    QStringList header;
    for (int c = 0; c < columns; ++c)
        header.append(grid.headerData(c, Qt::Horizontal).toString());
    rows.append(header);
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < columns; ++c)
            cells.append(grid.data(grid.index(r, c)).toString());
        rows.append(cells);
    }
    return TableHtml(rows, titleLines);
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
