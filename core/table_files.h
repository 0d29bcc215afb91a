#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A grid's cells saved as files that other programs open: rows of cells, the
// first row being the header. Texts and CSV are Windows-1250 with CR LF.
namespace qel {

using TableRows = QList<QStringList>;

enum class TableFormat { Text, Tabbed, Csv, Html, Rtf, Xlsx };

// Columns padded with blanks to their widest cell, two blanks apart.
QByteArray TableText(const TableRows& rows);
// Cells separated by TAB, each on one line.
QByteArray TableTabbed(const TableRows& rows);
// Every cell quoted, separated by commas.
QByteArray TableCsv(const TableRows& rows);
// A page with its charset declared (UTF-8), the title lines as a heading and
// the first row as the table's header.
QString TableHtml(const TableRows& rows, const QStringList& titleLines);
// A word-processor document: one table, landscape, the header row bold;
// letters beyond ASCII as Unicode escapes.
QByteArray TableRtf(const TableRows& rows);

// Writes the rows in the format as one whole file (the old file stays when the
// writing fails); false with a short Polish reason in error.
bool WriteTableFile(const QString& path, TableFormat format, const TableRows& rows, const QString& title,
                    QString* error);

// "Pliki tekstowe|*.txt|Wszystkie pliki|*.*" as the file dialog's filters
// ("Pliki tekstowe (*.txt)", "Wszystkie pliki (*)").
QStringList FileDialogFilters(const QString& pairs);

// Raises the message of a table file that could not be written.
[[noreturn]] void RaiseTableFileError(const QString& path, const QString& reason);

}  // namespace qel
