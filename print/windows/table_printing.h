#pragma once

#include "print/page_geometry.h"

#include <QFont>
#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>

// Tables on the print job. A table is a list of rows whose cells are separated
// by "|", each cell a piece of document mark-up ("<right>" at its start aligns
// it right). Columns are sized to their content, measured with the job's own
// fonts, within the area (FitColumns: none narrower than its widest word, a
// table too wide drawn smaller before it is refused), grid lines drawn, every
// text kept inside its cell, pages broken between rows. Lengths of the options are tenths of a
// millimetre; positions are device units of the job's surface.
namespace qel {

inline constexpr int kTableMaxColumns = 256;
inline constexpr int kTableMaxRows = 2556;

struct TableOptions {
    bool headerRowSmall = false;     // the first row in the description font
    bool lastRowSmall = false;       // the last row in the description font
    QString heading;                 // top of the area on the first page; the table starts 2 mm below it
    bool headingOnFirstPage = true;  // whether the heading is drawn at all
    QString footer;                  // bottom of the area on every page
    QString tableTitle;              // above the table, in the title font
    QString note;                    // below the table, in the description font
    QString topLeft, topRight;       // a two-part line above the table
    QString bottomLeft, bottomRight; // a two-part line below it
    int topSplit = 50;               // per cent of the width where the two parts meet
    int bottomSplit = 50;
    bool ruleBelowTitle = false;
    bool ruleAboveNote = false;
    bool innerVertical = true;
    bool outerVertical = true;
    bool innerHorizontal = true;
    bool bottomLine = true;
    QList<int> columnPercents;       // a value > 0 at index c fixes column c to that share of the width
    QList<QPoint> noBorderCells;     // (column, row) cells without their inner grid lines
    int stretchColumn = -1;          // takes up spare or missing width; -1 none
    QSet<int> fixedColumns;          // keep their width when the table must shrink
    int padX = 0;                    // inner cell margins
    int padY = 0;
};

// Draws a table into the open job, starting at *y (or the top of the table
// area), and gives back in *y the position below everything drawn. The rows
// are expanded in place. A table that cannot fit raises "Tabela nie daje się
// wydrukować!" before anything of it is drawn; more than 256 columns or 2 556
// rows raise their own message, likewise.
void LayoutTable(int* y, const PageRect& area, QStringList& rows, const TableOptions& options);

// A table in its own print job (punch marks, margins from the settings): true
// when it went to paper. A table that cannot fit leaves no job open.
bool PrintTable(const QString& title, QStringList rows, const TableOptions& options);

// Two tables on one sheet in invoice style, as a letter and its tear-off reply:
// the second starts at the middle of the text area below an optional cut line
// across the sheet, or on a new page when the first reaches below the middle.
bool PrintTableTwoParts(const QString& title, QStringList rows1, const TableOptions& options1, QStringList rows2,
                        const TableOptions& options2, bool cutLine);

// A rule at lineY from x1 to x2, penWidth device pixels wide; *y moves down by
// before + after (tenths of a millimetre).
void DrawRule(int* y, int x1, int before, int lineY, int after, int x2, int penWidth);

// Two blocks on one line: the left one up to 5 mm before the split (splitPercent
// of the area's width, kept within 20..80), the right one from the split; *y
// moves down by the taller (or by the left one when rightAlign is not 0).
void DrawLabelValueLine(int* y, const QString& left, const QString& right, const PageRect& area, int splitPercent,
                        const QFont* font, int fontSize, int leftAlign, int rightAlign, bool rightPrefixed);

}  // namespace qel
