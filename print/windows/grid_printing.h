#pragma once

#include <QString>
#include <QStringList>

class QAbstractItemModel;

// A grid's contents printed as an HTML table, laid out by Qt's rich-text
// engine on the print job, so the preview and the printer get the same pages.
namespace qel {

// The grid as an HTML page: the title lines as a heading, then the header row
// and every cell, escaped.
QString GridHtml(const QAbstractItemModel& grid, const QStringList& titleLines);

// Asks the printer dialog (job name: the title lines joined), saves the grid as
// "wydruk.html" in the program's folder and prints that page or shows it in the
// preview. False without a grid, on cancel and on any error.
bool PrintGridViaBrowser(const QAbstractItemModel* grid, const QStringList& titleLines);

}  // namespace qel
