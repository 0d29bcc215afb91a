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

#include <algorithm>
#include <exception>

namespace qel {

namespace {

// The width the page's table takes with no cell broken: laid out unbounded,
// without its full-width attribute.
double NaturalWidth(const QString& html, QPaintDevice* device, const QFont& font)
{
    QTextDocument natural;
    natural.documentLayout()->setPaintDevice(device);
    natural.setDefaultFont(font);
    natural.setDocumentMargin(0);
    natural.setHtml(QString(html).replace(QStringLiteral(" width=\"100%\""), QString()));
    return natural.idealWidth();
}

// Lays the page out across the job's text area and draws it page by page. A
// grid of many columns is drawn smaller, down to half size, so that its cells
// break between words rather than inside them.
void DrawHtml(const QString& html)
{
    constexpr double kSmallest = 0.5;
    QPainter& painter = PrintSurface();
    QTextDocument document;
    // Font metrics of the surface itself, so the 96 dpi preview breaks lines
    // and pages where the printer does.
    document.documentLayout()->setPaintDevice(painter.device());
    document.setDefaultFont(painter.font());
    document.setDocumentMargin(0);
    const PageRect area = PrintPage().textArea;
    const QSizeF paper(area.right - area.left, area.bottom - area.top);
    const double natural = NaturalWidth(html, painter.device(), painter.font());
    const double scale = natural > paper.width() ? std::max(kSmallest, paper.width() / natural) : 1.0;
    const QSizeF size = paper / scale;
    document.setPageSize(size);
    document.setHtml(html);
    const int pages = document.pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            NextPage();
        QPainter& p = PrintSurface();
        p.save();
        p.translate(area.left, area.top);
        p.scale(scale, scale);
        p.translate(0, -page * size.height());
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
