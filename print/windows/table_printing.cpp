/*
 * Lays out and prints tables of rows whose cells are separated by "|", on the open print job.
 * LayoutTable expands markup, measures each column's one-line width and, when needed, its widest
 * word, then lets FitColumns pick widths and a scale. It measures row heights at full size and
 * draws each row scaled. When a row does not fit it starts a new page and redraws the page
 * furniture: imprint, page number, heading and footer. DrawRule and DrawLabelValueLine draw the
 * lines and label–value rows around the table. PrintTable and PrintTableTwoParts open a job, draw
 * through DrawAndEndPrint and return whether it reached paper.
 */
#include "print/windows/table_printing.h"

#include "core/messages.h"
#include "markup/markup_layout.h"
#include "print/print_settings.h"
#include "print/table_columns.h"
#include "print/windows/markup_printing.h"
#include "print/windows/print_job.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

// The least inner margin of a cell, tenths of a millimetre.
constexpr int kLeastCellPad = 10;
// Wide enough for any cell on one line.
constexpr int kUnboundedWidth = 1 << 24;

// The surface is asked for every time: a page break of the preview replaces it.
int Measure(const QString& text, const PageRect& box, MarkupMode mode = MarkupMode::Measure)
{
    return RenderMarkup(PrintSurface(), text, box.toQRect(), mode).height;
}

struct TableFonts {
    QFont body;
    QFont small;
    QFont title;
};

TableFonts FontsOfJob()
{
    // Body, small and title fonts come from the text, description and title fonts of the invoice
    // set for invoice-style jobs, and of the print settings otherwise.
    if (JobInvoiceStyle()) {
        const InvoiceSet& inv = CurrentInvoiceSet();
        return {ToQFont(inv.textFont), ToQFont(inv.opisFont), ToQFont(inv.titleFont)};
    }
    const PrintSettings& s = CurrentPrintSettings();
    return {ToQFont(s.textFont), ToQFont(s.opisFont), ToQFont(s.titleFont)};
}

QString Cell(const QString& row, int column)
{
    // Fields between "|"; a row with fewer has empty cells at its end.
    int start = 0;
    for (int c = 0; c < column; ++c) {
        // Each pass skips one separator. For example, with row "a|b|c" and column 2, start becomes
        // 2 and then 4; end is -1, so "c" is returned.
        start = static_cast<int>(row.indexOf(u'|', start));
        if (start < 0)
            return {};
        ++start;
    }
    const qsizetype end = row.indexOf(u'|', start);
    return row.mid(start, end < 0 ? -1 : end - start);
}

}  // namespace

void DrawRule(int* y, int x1, int before, int lineY, int after, int x2, int penWidth)
{
    QPainter& p = PrintSurface();
    const PageGeometry& g = PrintPage();
    // before and after are gaps in the same tenths-of-millimetre units as kLeastCellPad. lineY is
    // taken by value, so a caller passing its own *y gets the line at the old position, and *y
    // then advances by before plus after.
    QPen pen = p.pen();
    const qreal oldWidth = pen.widthF();
    // setWidth takes whole units, so the old width is restored with setWidthF to keep a fractional
    // pen.
    pen.setWidth(penWidth);
    p.setPen(pen);
    if (y)
        *y += g.MmToPixY(before);
    p.drawLine(x1, lineY, x2, lineY);
    if (y)
        *y += g.MmToPixY(after);
    pen.setWidthF(oldWidth);
    p.setPen(pen);
}

void DrawLabelValueLine(int* y, const QString& left, const QString& right, const PageRect& area, int splitPercent,
                        const QFont* font, int fontSize, int leftAlign, int rightAlign, bool rightPrefixed)
{
    const PageGeometry& g = PrintPage();
    // The split sits at the clamped percentage of the area width. For example, width 1000 at 35
    // puts it at left+350. The left text ends 5 mm short of the split.
    const int p = std::clamp(splitPercent, 20, 80);
    const int split = area.left + DivideRoundEven(static_cast<long long>(area.width()) * p, 100);
    const int top = y ? *y : area.top;
    const int h1 = DrawMarkupBox(left, {area.left, top, split - g.MmToPixX(50), area.bottom}, font, leftAlign, fontSize);
    PageRect rightBox{split, top, area.right, area.bottom};
    // With a non-zero right alignment, the right box is cut to the left text's height and y
    // advances by that height. Otherwise y advances by the taller of the two texts.
    if (rightAlign != 0)
        rightBox.bottom = top + h1;
    const int h2 = DrawMarkupBox(rightPrefixed ? QStringLiteral("<right>") + right : right, rightBox, font, rightAlign,
                                 fontSize);
    if (y)
        *y += (rightAlign != 0 || h1 > h2) ? h1 : h2;
}

void LayoutTable(int* y, const PageRect& area, QStringList& rows, const TableOptions& o)
{
    const PageGeometry& g = PrintPage();
    const TableFonts fonts = FontsOfJob();
    PrintSurface().setFont(fonts.body);

    QString heading;
    QString footer;
    if (!o.heading.isEmpty()) {
        heading = QStringLiteral("<textfont>") + o.heading;
        ExpandMarkup(heading, true);
    }
    if (!o.footer.isEmpty()) {
        footer = QStringLiteral("<opisfont>") + o.footer;
        ExpandMarkup(footer, true);
    }
    auto withTextFont = [](const QString& t) { return t.isEmpty() ? t : QStringLiteral("<textfont>") + t; };
    PageRect tableArea = area;
    PageRect footerBox = area;
    if (!heading.isEmpty())
        tableArea.top = area.top + Measure(heading, area) + g.MmToPixY(20);
    if (!footer.isEmpty())
        footerBox.top = tableArea.bottom = area.bottom - Measure(footer, area) - g.MmToPixY(20);

    int columns = 1;
    for (const QString& row : std::as_const(rows))
        columns = std::max(columns, 1 + static_cast<int>(row.count(u'|')));
    // The limits are checked on the raw rows, before markup is expanded and before anything is
    // drawn. The cells are split from the expanded rows.
    if (columns > kTableMaxColumns)
        RaiseError(QStringLiteral("Tabela ma za dużo kolumn do wydrukowania: %1, a najwyżej może mieć %2.")
                       .arg(columns).arg(kTableMaxColumns));
    if (rows.size() > kTableMaxRows)
        RaiseError(QStringLiteral("Tabela ma za dużo wierszy do wydrukowania: %1, a najwyżej może mieć %2.\r\n"
                                  "Podziel ją na kilka wydruków.")
                       .arg(rows.size()).arg(kTableMaxRows));
    for (QString& row : rows)
        ExpandMarkup(row, true);
    const int rowCount = static_cast<int>(rows.size());
    auto rowFont = [&](int r) -> const QFont& {
        // The first row can be a small header and the last a small summary. A single row that
        // matches either flag is small.
        if ((r == 0 && o.headerRowSmall) || (r == rowCount - 1 && o.lastRowSmall))
            return fonts.small;
        return fonts.body;
    };
    QList<QStringList> cells(rowCount);
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columns; ++c)
            cells[r].append(Cell(rows[r], c));
    }

    // Each column gets its widest cell on one line, and no less than its
    // widest word, plus four pads, so that the cell's text box keeps two to
    // spare. Gaps narrower than a millimetre run neighbouring cells together.
    const int padX = g.MmToPixX(std::max(o.padX, kLeastCellPad));
    const int padY = g.MmToPixY(o.padY);
    QList<ColumnNeed> needs(columns);
    for (ColumnNeed& need : needs)
        need.empty = true;
    // measureColumns fills natural or minimum through a member pointer. empty stays true only
    // while every non-empty cell of the column measures zero width.
    auto measureColumns = [&](const QRect& box, int ColumnNeed::*need) {
        for (int r = 0; r < rowCount; ++r) {
            PrintSurface().setFont(rowFont(r));
            for (int c = 0; c < columns; ++c) {
                if (cells[r][c].isEmpty())
                    continue;
                const int width = RenderMarkup(PrintSurface(), cells[r][c], box, MarkupMode::Measure).width;
                needs[c].*need = std::max(needs[c].*need, width);
                needs[c].empty = needs[c].empty && width == 0;
            }
        }
    };
    // A huge box keeps each cell on one line. The box one unit wide used for the minima forces
    // every word onto its own line, which gives the widest word.
    measureColumns(QRect(0, 0, kUnboundedWidth, kUnboundedWidth), &ColumnNeed::natural);
    // Words are measured only for a table that may have to narrow: most fit as they are.
    long long natural = 0;
    for (const ColumnNeed& need : std::as_const(needs))
        natural += need.empty ? 0 : need.natural + 4 * padX;
    // For example, two columns of 300 and 200 with padX 12 need 548 in total. In an area 500 wide
    // the minima are measured; otherwise the minima equal the naturals. Percent rules always
    // measure them.
    if (natural > area.width() || !o.columnPercents.isEmpty()) {
        measureColumns(QRect(0, 0, 1, kUnboundedWidth), &ColumnNeed::minimum);
    } else {
        for (ColumnNeed& need : needs)
            need.minimum = need.natural;
    }
    for (ColumnNeed& need : needs) {
        if (!need.empty) {
            // Empty columns get no pads and keep zero needs.
            need.natural += 4 * padX;
            need.minimum += 4 * padX;
        }
    }
    ColumnRules rules;
    rules.stretchColumn = o.stretchColumn;
    rules.fixed = o.fixedColumns;
    rules.percents = o.columnPercents;
    const std::optional<ColumnFit> fitted = FitColumns(needs, area.width(), rules);
    // An unfittable table with no rows goes on with zero widths and draws no rows.
    if (!fitted && rowCount > 0)
        RaiseError(QStringLiteral("Tabela nie daje się wydrukować!\r\nZmniejsz czcionkę albo wydrukuj w poziomie."));
    const QList<int> widths = fitted ? fitted->widths : QList<int>(columns, 0);
    const double scale = fitted ? fitted->scale : 1.0;

    // Heights as drawn at full size; on the page they take scale times that.
    QList<int> heights(rowCount, 0);
    for (int r = 0; r < rowCount; ++r) {
        PrintSurface().setFont(rowFont(r));
        for (int c = 0; c < columns; ++c) {
            const PageRect box{0, 0, widths[c] - 2 * padX, 1};
            // Heights are measured at the fitted width less the two side pads, and padY is then
            // added at the top and bottom.
            heights[r] = std::max(heights[r], Measure(cells[r][c], box) + 2 * padY);
        }
    }
    // For example, a row 101 high at scale 0.5 takes 51 on the page. Rounding up keeps scaled rows
    // from overlapping.
    auto pageHeight = [scale](int height) { return static_cast<int>(std::ceil(height * scale)); };

    int cy = y ? *y : tableArea.top;
    const bool anyTop = !o.topLeft.isEmpty() || !o.topRight.isEmpty();
    const bool anyBottom = !o.bottomLeft.isEmpty() || !o.bottomRight.isEmpty();
    if (!o.tableTitle.isEmpty())
        DrawMarkupAt(&cy, withTextFont(o.tableTitle), area, 0, -1, &fonts.title);
    if (!o.tableTitle.isEmpty() && anyTop && o.ruleBelowTitle)
        DrawRule(&cy, area.left, 5, cy, 5, area.right, 1);
    if (anyTop)
        DrawLabelValueLine(&cy, withTextFont(o.topLeft), withTextFont(o.topRight), area, o.topSplit, &fonts.title, -1,
                           0, 0, false);
    cy += g.MmToPixY(15);

    bool firstPage = true;
    // The furniture is drawn on the first page and after each break. The page number appears only
    // from page 2, and the heading only on the first page when headingOnFirstPage is set.
    auto furniture = [&] {
        DrawImprint();
        PrintSurface().setFont(fonts.body);
        if (PageNumber() > 1)
            DrawPageNumberText(QString::number(PageNumber()));
        if (!heading.isEmpty() && firstPage && o.headingOnFirstPage)
            Measure(heading, area, MarkupMode::Draw);
        if (!footer.isEmpty())
            Measure(footer, footerBox, MarkupMode::Draw);
    };
    furniture();

    auto noBorder = [&](int c, int r) { return o.noBorderCells.contains(QPoint(c, r)); };
    for (int r = 0; r < rowCount; ++r) {
        const int rowHeight = pageHeight(heights[r]);
        // A row that does not fit moves to a new page unless the cursor is already at the table
        // top. A row taller than the page is therefore drawn where it is instead of breaking pages
        // endlessly. Only the first page is marked ">>".
        if (cy + rowHeight > tableArea.bottom && cy > tableArea.top) {
            if (firstPage)
                DrawPageNumberText(QStringLiteral(">>"));
            // Font, pen, brush and background are carried across the page change.
            KeepDrawingState();
            NextPage();
            RestoreDrawingState();
            firstPage = false;
            cy = tableArea.top;
            if (y)
                *y = cy;
            furniture();
        }
        QPainter& p = PrintSurface();
        p.save();
        // Cells are drawn in full-size coordinates from the row's top-left corner and scaled here,
        // matching the widths and heights that were measured at full size.
        p.translate(area.left, cy);
        p.scale(scale, scale);
        QPen pen = p.pen();
        // A width of 0 gives a cosmetic pen, one device pixel thick at any scale.
        pen.setWidth(0);
        int x = 0;
        for (int c = 0; c < columns; ++c) {
            const int right = x + widths[c];
            const int bottom = heights[r];
            // Whatever the measuring missed stays inside the cell.
            p.setClipRect(QRect(x, 0, widths[c], bottom));
            p.setFont(rowFont(r));
            Measure(cells[r][c], {x + padX, padY, right - padX, bottom}, MarkupMode::Draw);
            p.setClipping(false);
            p.setPen(pen);
            const bool inner = !noBorder(c, r);
            // The first and last columns get outer verticals. Inner lines are skipped for cells in
            // noBorderCells. The last row's bottom line follows bottomLine.
            if ((inner && o.innerVertical && c > 0) || (o.outerVertical && c == 0))
                p.drawLine(x, 0, x, bottom);
            if ((inner && o.innerVertical && c < columns - 1) || (o.outerVertical && c == columns - 1))
                p.drawLine(right, 0, right, bottom);
            if (inner && o.innerHorizontal)
                p.drawLine(x, 0, right, 0);
            if ((inner && o.innerHorizontal && r < rowCount - 1) || (o.bottomLine && r == rowCount - 1))
                p.drawLine(x, bottom, right, bottom);
            x = right;
        }
        p.restore();
        cy += rowHeight;
    }

    if (anyBottom)
        DrawLabelValueLine(&cy, withTextFont(o.bottomLeft), withTextFont(o.bottomRight), area, o.bottomSplit,
                           &fonts.body, -1, 0, 0, false);
    if (!o.note.isEmpty() && anyBottom && o.ruleAboveNote)
        DrawRule(&cy, area.left, 5, cy, 5, area.right, 1);
    if (!o.note.isEmpty())
        DrawMarkupAt(&cy, withTextFont(o.note), area, 0, -1, &fonts.small);
    // *y leaves below the note, or below the last row when nothing follows it.
    if (y)
        *y = cy;
}

bool PrintTable(const QString& title, QStringList rows, const TableOptions& options)
{
    BeginPrint(title, true, false, true);
    TableOptions o = options;
    // PrintTable turns every border on, whatever the options ask.
    o.innerVertical = o.outerVertical = o.innerHorizontal = o.bottomLine = true;
    return DrawAndEndPrint([&] { LayoutTable(nullptr, PrintPage().textArea, rows, o); });
}

bool PrintTableTwoParts(const QString& title, QStringList rows1, const TableOptions& options1, QStringList rows2,
                        const TableOptions& options2, bool cutLine)
{
    // Two tables on one invoice-style job. The first is drawn without heading or footer. If it
    // ends past mid-page, the second starts on a new page; otherwise it starts below the middle,
    // with an optional cut line across the whole sheet.
    BeginPrint(title, true, true, true);
    return DrawAndEndPrint([&] {
        const PageGeometry& g = PrintPage();
        const PageRect area = g.textArea;
        TableOptions first = options1;
        first.heading.clear();
        first.footer.clear();
        int y = area.top;
        LayoutTable(&y, area, rows1, first);
        const int mid = area.top + (area.bottom - area.top) / 2;
        if (mid < y) {
            NextPage();
            y = area.top;
        } else {
            y = (area.top + area.bottom) / 2;
            if (cutLine)
                DrawRule(&y, g.sheetRect.left, 0, y, 0, g.sheetRect.right, 1);
            // The second table starts area.top below the middle, the same offset the first table
            // had from the top.
            y += area.top;
        }
        LayoutTable(&y, area, rows2, options2);
    });
}

}  // namespace qel
