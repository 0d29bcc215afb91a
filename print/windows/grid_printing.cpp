#include "print/windows/grid_printing.h"

#include "core/cursors.h"
#include "core/table_files.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "print/table_columns.h"
#include "print/windows/print_job.h"

#include <QAbstractItemModel>
#include <QAbstractTextDocumentLayout>
#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <exception>

namespace qel {

namespace {

// What a column needs beyond its text, in pixels of 96 an inch: the page's
// cellpadding on both sides, which a fixed column width includes, a border on
// both sides, which the layout adds to it, and a little to spare for rounding.
constexpr int kCellBorderPixels = 2 * 1;
constexpr int kCellExtraPixels = 2 * 3 + kCellBorderPixels + 2;

TableRows GridRows(const QAbstractItemModel& grid)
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
    return rows;
}

// The pieces of a line between the places where the page's layout may break it.
QStringList Unbreakable(const QString& line)
{
    QStringList pieces;
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, line);
    qsizetype start = 0;
    while (breaks.toNextBoundary() >= 0) {
        const qsizetype end = breaks.position();
        pieces.append(line.mid(start, end - start).trimmed());
        start = end;
    }
    return pieces;
}

// Each column's widest cell on one line and widest word, measured with the
// surface's own font (bold for the header row, as the page sets it).
QList<ColumnNeed> ColumnNeeds(const TableRows& rows, QPaintDevice* device, const QFont& font)
{
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics plain(font, device);
    const QFontMetrics header(bold, device);
    const int extra = DivideRoundEven(static_cast<long long>(kCellExtraPixels) * device->logicalDpiX(), 96);
    QList<ColumnNeed> needs;
    for (int r = 0; r < rows.size(); ++r) {
        const QFontMetrics& fm = r == 0 ? header : plain;
        for (int c = 0; c < rows[r].size(); ++c) {
            if (needs.size() <= c)
                needs.append({extra, extra, true});
            ColumnNeed& need = needs[c];
            static const QRegularExpression lineEnd(QStringLiteral("\\r?\\n"));
            for (const QString& line : rows[r][c].split(lineEnd)) {
                need.natural = std::max(need.natural, fm.horizontalAdvance(line) + extra);
                for (const QString& word : Unbreakable(line))
                    need.minimum = std::max(need.minimum, fm.horizontalAdvance(word) + extra);
            }
            need.empty = need.empty && rows[r][c].trimmed().isEmpty();
        }
    }
    return needs;
}

// Lays the page out across the job's text area and draws it page by page. The
// columns get the widths the table printer would give them, filling the area:
// each at least its widest word, so that cells break between words; a grid
// whose words alone are too wide for the page is drawn smaller, and at half
// size only its longest words are broken.
void DrawHtml(const QString& html, const TableRows& rows)
{
    QPainter& painter = PrintSurface();
    QTextDocument document;
    // Font metrics of the surface itself, so the 96 dpi preview breaks lines
    // and pages where the printer does.
    QPaintDevice* device = painter.device();
    document.documentLayout()->setPaintDevice(device);
    document.setDefaultFont(painter.font());
    document.setDocumentMargin(0);
    document.setHtml(html);
    const PageRect area = PrintPage().textArea;
    const QSizeF paper(area.right - area.left, area.bottom - area.top);
    const QList<ColumnNeed> needs = ColumnNeeds(rows, device, painter.font());
    ColumnRules rules;
    rules.fillRoom = true;
    rules.breakLongestWords = true;
    // The outer border of the table stands beside the columns.
    const int border = DivideRoundEven(2LL * device->logicalDpiX(), 96);
    // Without fixed shares the columns always fit, at half size at the least.
    const ColumnFit fit = FitColumns(needs, area.width() - border, rules).value_or(ColumnFit{});
    const double scale = fit.scale;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table || fit.widths.isEmpty())
            continue;
        QList<QTextLength> widths;
        for (const int w : fit.widths)
            widths.append(QTextLength(QTextLength::FixedLength, w * 96.0 / device->logicalDpiX() - kCellBorderPixels));
        QTextTableFormat format = table->format();
        format.setColumnWidthConstraints(widths);
        format.setWidth(QTextLength());
        table->setFormat(format);
    }
    const QSizeF size = paper / scale;
    document.setPageSize(size);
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
    return TableHtml(GridRows(grid), titleLines);
}

bool PrintGridViaBrowser(const QAbstractItemModel* grid, const QStringList& titleLines)
{
    if (!grid)
        return false;
    bool printed = false;
    try {
        const TableRows rows = GridRows(*grid);
        const QString html = TableHtml(rows, titleLines);
        if (WriteFileAtomically(ProgramFolder() + QStringLiteral("/wydruk.html"), html.toUtf8())) {
            BeginPrint(titleLines.join(u' '), false);
            try {
                DrawHtml(html, rows);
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
