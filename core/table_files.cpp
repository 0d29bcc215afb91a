/*
 * Turns a grid of cells, whose first row is the header, into padded text, tab-separated text, CSV,
 * HTML, RTF or xlsx, and writes the result as one file. Each text writer builds the whole content
 * in memory, and WriteTableFile hands those bytes to WriteFileAtomically. The workbook is instead
 * built by libxlsxwriter in a temporary folder, and its finished bytes are then written the same
 * way. ColumnWidths serves the padded text, the RTF column layout and the workbook's column
 * widths, each with its own cap.
 */
#include "core/table_files.h"

#include "core/messages.h"
#include "platform/atomic_file.h"
#include "platform/cp1250.h"
#include "text/strings.h"

#include <QFile>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <algorithm>

namespace qel {

namespace {

// Every text format ends each row with CR LF. OneLine and HtmlCell look for this pair first, so a
// two-character line end becomes one blank or one <br>.
const QString kLineEnd = QStringLiteral("\r\n");
// What a cell of a workbook holds at most.
constexpr int kMaxCellLength = 32767;

// A cell on one line: its line ends become blanks.
QString OneLine(const QString& cell)
{
    QString text = cell;
    // The pair is replaced before the single characters, so "a\r\nb" becomes "a b" with one blank,
    // not two.
    text.replace(kLineEnd, QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// Rows may be ragged: the count is the longest row's size, and a shorter row just has no cells in
// its last columns.
int ColumnCount(const TableRows& rows)
{
    qsizetype columns = 0;
    for (const QStringList& row : rows)
        columns = std::max(columns, row.size());
    return static_cast<int>(columns);
}

// The widest cell of each column, in characters, at most `cap`.
QList<int> ColumnWidths(const TableRows& rows, int cap)
{
    // No row has more cells than there are columns, so widths[c] below is always in range. Widths
    // count UTF-16 units, cut at cap: with cap 60, a 200-character note counts as 60.
    QList<int> widths(ColumnCount(rows), 0);
    for (const QStringList& row : rows)
        for (int c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], static_cast<int>(std::min<qsizetype>(row[c].size(), cap)));
    return widths;
}

QString HtmlCell(const QString& cell)
{
    // Escaping comes first so the inserted tags stay tags. CR LF is replaced before a lone LF, so
    // the pair gives one break; a lone CR is left as it is.
    return cell.toHtmlEscaped().replace(kLineEnd, QStringLiteral("<br>")).replace(u'\n', QStringLiteral("<br>"));
}

// RTF text: the syntax characters escaped, each UTF-16 unit beyond ASCII as
// \uN with "?" for readers that know no Unicode.
QByteArray RtfText(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype k = 0; k < text.size(); ++k) {
        const char16_t c = text[k].unicode();
        // In a CR LF pair the CR is skipped, and the LF that follows writes the single \line.
        if (c == u'\r' && k + 1 < text.size() && text[k + 1] == u'\n')
            continue;
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == u'\n' || c == u'\r') {
            out += "\\line ";
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c < 0x20) {
            // Other control characters have no RTF form here and are dropped.
            continue;
        } else if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += "\\u" + QByteArray::number(static_cast<qint16>(c)) + '?';
        }
    }
    return out;
}

// A sheet name Excel takes: none of []:*?/\ and at most 31 characters.
QByteArray SheetName(const QString& title)
{
    QString name = title;
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        name.replace(c, u' ');
    // Trimming before and after the cut keeps a blank from ending the name: "Dane/2" becomes "Dane
    // 2", and "[]" falls back to "Arkusz1".
    name = name.trimmed().left(31).trimmed();
    return (name.isEmpty() ? QStringLiteral("Arkusz1") : name).toUtf8();
}

bool WriteXlsx(const QString& path, const TableRows& rows, const QString& title, QString* error)
{
    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    // The workbook and libxlsxwriter's own temporary files go into this folder, which is removed
    // with its contents when the function returns.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        return fail(QStringLiteral("nie można utworzyć pliku tymczasowego"));
    const QByteArray workFile = QFile::encodeName(scratch.filePath(QStringLiteral("arkusz.xlsx")));
    // This stays alive for the whole function because options.tmpdir points into its data until
    // workbook_close.
    QByteArray scratchDir = QFile::encodeName(scratch.path());
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;  // rows go to disk as written: a large database needs no large memory
    options.tmpdir = scratchDir.data();
    lxw_workbook* workbook = workbook_new_opt(workFile.constData(), &options);
    if (!workbook)
        return fail(QStringLiteral("nie można utworzyć skoroszytu"));
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, SheetName(title).constData());
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    // Widths are capped at 60 and padded by 2, so a column of 5-character codes gets width 7.
    const QList<int> widths = ColumnWidths(rows, 60);
    for (int c = 0; c < widths.size(); ++c)
        worksheet_set_column(sheet, static_cast<lxw_col_t>(c), static_cast<lxw_col_t>(c), widths[c] + 2.0, nullptr);
    worksheet_freeze_panes(sheet, 1, 0);
    lxw_error failed = LXW_NO_ERROR;
    const int rowCount = static_cast<int>(std::min<qsizetype>(rows.size(), LXW_ROW_MAX));
    // In constant-memory mode, libxlsxwriter takes rows only in ascending order, which this loop
    // keeps. Rows past LXW_ROW_MAX and columns past LXW_COL_MAX are left out, and the first failed
    // write stops both loops.
    for (int r = 0; r < rowCount && failed == LXW_NO_ERROR; ++r) {
        for (int c = 0; c < rows[r].size() && c < LXW_COL_MAX; ++c) {
            if (rows[r][c].isEmpty())
                continue;
            // Everything stays text: postal codes, NIPs and telephones keep their zeros.
            const QByteArray cell = rows[r][c].left(kMaxCellLength).toUtf8();
            failed = worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c),
                                            cell.constData(), r == 0 ? bold : nullptr);
            if (failed != LXW_NO_ERROR)
                break;
        }
    }
    // The workbook is closed even after a failed write. The write error, when there was one, is
    // the one reported.
    const lxw_error closed = workbook_close(workbook);
    if (failed != LXW_NO_ERROR || closed != LXW_NO_ERROR)
        return fail(QStringLiteral("błąd zapisu skoroszytu (%1)")
                        .arg(QString::fromUtf8(lxw_strerror(failed != LXW_NO_ERROR ? failed : closed))));
    QFile made(scratch.filePath(QStringLiteral("arkusz.xlsx")));
    if (!made.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("nie można odczytać skoroszytu tymczasowego"));
    // The finished bytes are read back and handed to WriteFileAtomically, so only a workbook that
    // closed without error reaches the target path.
    return WriteFileAtomically(path, made.readAll(), error);
}

}  // namespace

QByteArray TableText(const TableRows& rows)
{
    // A cap of 1 << 20 leaves each column as wide as its widest cell. Rows {"Nr","Nazwa"} and
    // {"1","Ala"} give widths 2 and 5, and the lines "Nr  Nazwa" and "1   Ala".
    const QList<int> widths = ColumnWidths(rows, 1 << 20);
    QString text;
    for (const QStringList& row : rows) {
        QString line;
        for (int c = 0; c < row.size(); ++c) {
            if (c > 0)
                line += QStringLiteral("  ");
            // The width is measured on the raw cell, and OneLine can only shorten it, so padding
            // never exceeds the column. leftJustified pads but does not cut.
            line += OneLine(row[c]).leftJustified(widths[c]);
        }
        while (line.endsWith(u' '))
            line.chop(1);
        text += line + kLineEnd;
    }
    return EncodeCp1250(text);
}

namespace {

// One line a row, the cells made by cellText and joined by the separator.
QByteArray JoinedRows(const TableRows& rows, QChar separator, QString (*cellText)(const QString&))
{
    QString text;
    for (const QStringList& row : rows) {
        QStringList cells;
        cells.reserve(row.size());
        for (const QString& cell : row)
            cells.append(cellText(cell));
        text += cells.join(separator) + kLineEnd;
    }
    return EncodeCp1250(text);
}

QString TabbedCell(const QString& cell)
{
    // A TAB inside a cell would start a new column, so it becomes a blank, as the line ends do.
    return OneLine(cell).replace(u'\t', u' ');
}

}  // namespace

QByteArray TableTabbed(const TableRows& rows)
{
    return JoinedRows(rows, u'\t', TabbedCell);
}

QByteArray TableCsv(const TableRows& rows)
{
    return JoinedRows(rows, u',', CsvQuote);
}

QString TableHtml(const TableRows& rows, const QStringList& titleLines)
{
    // The <title> holds all title lines joined by blanks, while the body repeats each one as a
    // bold paragraph.
    QString html = QStringLiteral("<html><head><meta charset=\"utf-8\"><title>%1</title></head><body>")
                       .arg(titleLines.join(u' ').toHtmlEscaped());
    for (const QString& line : titleLines)
        html += QStringLiteral("<p><b>%1</b></p>").arg(line.toHtmlEscaped());
    html += QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"3\" width=\"100%\">");
    for (int r = 0; r < rows.size(); ++r) {
        const QString cell = r == 0 ? QStringLiteral("<th>%1</th>") : QStringLiteral("<td>%1</td>");
        html += r == 0 ? QStringLiteral("<thead><tr>") : QStringLiteral("<tr>");
        for (const QString& text : rows[r])
            html += cell.arg(HtmlCell(text));
        html += r == 0 ? QStringLiteral("</tr></thead>") : QStringLiteral("</tr>");
    }
    return html + QStringLiteral("</table></body></html>");
}

QByteArray TableRtf(const TableRows& rows)
{
    // A4 landscape with 1.27 cm margins; the columns share the width by their
    // widest cells, none narrower than four characters.
    constexpr int kPageWidth = 16838, kMargin = 720, kMinChars = 4;
    // The cap of 40 keeps one long cell from taking most of the page width.
    const QList<int> widths = ColumnWidths(rows, 40);
    int chars = 0;
    for (const int w : widths)
        chars += std::max(w, kMinChars);
    QByteArray rowStart = "\\trowd\\trgaph57\\trleft0";
    int right = 0;
    for (const int w : widths) {
        // \cellx takes each cell's right edge in twips, so the positions accumulate. The usable
        // width is 16838 - 1440 = 15398. For columns of 10 and 30 characters, the edges are 3849
        // and 15397, and integer division keeps the last edge inside the margin.
        right += (kPageWidth - 2 * kMargin) * std::max(w, kMinChars) / std::max(chars, 1);
        rowStart += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                    "\\clbrdrr\\brdrs\\brdrw10\\cellx" +
                    QByteArray::number(right);
    }
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\r\n"
                     "{\\fonttbl{\\f0\\fswiss\\fcharset238 Arial;}}\r\n"
                     "\\paperw16838\\paperh11906\\margl720\\margr720\\margt720\\margb720\\landscape\r\n";
    for (int r = 0; r < rows.size(); ++r) {
        rtf += rowStart;
        if (r == 0)
            rtf += "\\trhdr";
        rtf += "\r\n";
        // Each row writes one cell per column of the row definition. value(c) gives an empty text
        // where a short row has no cell.
        for (int c = 0; c < widths.size(); ++c) {
            // \fs16 is in half-points, so the cells are 8-point, and the header row adds \b.
            rtf += "\\pard\\intbl\\plain\\f0\\fs16";
            rtf += r == 0 ? "\\b " : " ";
            rtf += RtfText(rows[r].value(c)) + "\\cell\r\n";
        }
        rtf += "\\row\r\n";
    }
    return rtf + "\\pard\\par}\r\n";
}

bool WriteTableFile(const QString& path, TableFormat format, const TableRows& rows, const QString& title,
                    QString* error)
{
    switch (format) {
    case TableFormat::Text:
        return WriteFileAtomically(path, TableText(rows), error);
    case TableFormat::Tabbed:
        return WriteFileAtomically(path, TableTabbed(rows), error);
    case TableFormat::Csv:
        return WriteFileAtomically(path, TableCsv(rows), error);
    case TableFormat::Html:
        // Only HTML and xlsx use the title, and an empty title gives the page no heading lines.
        // The HTML is encoded as UTF-8, matching its declared charset.
        return WriteFileAtomically(path, TableHtml(rows, title.isEmpty() ? QStringList() : QStringList{title}).toUtf8(),
                                   error);
    case TableFormat::Rtf:
        return WriteFileAtomically(path, TableRtf(rows), error);
    case TableFormat::Xlsx:
        return WriteXlsx(path, rows, title, error);
    }
    return false;
}

QStringList FileDialogFilters(const QString& pairs)
{
    const QStringList parts = pairs.split(u'|');
    QStringList filters;
    for (int k = 0; k + 1 < parts.size(); k += 2) {
        QString patterns = parts[k + 1];
        // Qt separates patterns with blanks and matches all files with "*". So
        // "Arkusze|*.xlsx;*.xls" becomes "Arkusze (*.xlsx *.xls)"; a trailing description without
        // patterns is ignored.
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        patterns.replace(u';', u' ');
        filters.append(QStringLiteral("%1 (%2)").arg(parts[k], patterns));
    }
    return filters;
}

void RaiseTableFileError(const QString& path, const QString& reason)
{
    RaiseError(QStringLiteral("Nie udało się zapisać pliku!\r\n") + path + QStringLiteral("\r\n") + reason);
}

}  // namespace qel
