/*
 * Checks the export of a table of text rows to text, CSV, tab-separated, HTML, RTF and XLSX files,
 * and to the file writer and dialog filter helpers. Sample gives a header row and two rows with
 * Polish letters, a comma, quotes, a line break and digits with leading zeros, so each format's
 * escaping and encoding can be seen. Byte formats are decoded from Windows-1250 before they are
 * compared, and the XLSX workbook is read back with ZipEntry.
 */
#include "core/table_files.h"
#include "platform/cp1250.h"
#include "scratch_home.h"
#include "zip_entry.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// Turns a UTF-8 literal into a QString so the Polish letters in the source come through as
// written.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// A header and two rows with Polish letters, a comma, a quote, a line end and
// digits that must stay text.
qel::TableRows Sample()
{
    // The first row is the header.
    return {
        {U("nazwa"), U("kod"), U("miejscowość")},
        {U("Żuk, \"Łąka\" sp."), U("00-950"), U("Łódź")},
        {U("Nowak"), U("0012"), U("Gdańsk\r\nWrzeszcz")},
    };
}

class TableFiles : public ::testing::Test {
protected:
    ScratchHome home{"2002-12-21T15:30:00"};
};

TEST_F(TableFiles, TextHasAlignedColumnsInWindows1250WithCrLf)
{
    const QByteArray bytes = qel::TableText(Sample());
    EXPECT_TRUE(bytes.contains(qel::EncodeCp1250(U("Łódź"))));  // one byte a letter
    EXPECT_FALSE(bytes.contains(QByteArray("\xC5\x81")));        // no UTF-8
    const QStringList lines = qel::DecodeCp1250(bytes).split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[3].isEmpty());  // the last line ends too
    // Each column is as wide as its widest cell plus two spaces. The widest cell in the first
    // column has 15 characters, so "nazwa" is followed by 12 spaces, and "kod" by 5 to fill the 8
    // characters that "00-950" needs.
    EXPECT_EQ(lines[0], U("nazwa            kod     miejscowość"));
    EXPECT_EQ(lines[1], U("Żuk, \"Łąka\" sp.  00-950  Łódź"));
    // A line break inside a cell becomes a space, and the last column gets no trailing padding.
    EXPECT_EQ(lines[2], U("Nowak            0012    Gdańsk Wrzeszcz"));
    // Every LF belongs to a CRLF pair, so no bare line end is left.
    EXPECT_EQ(qel::DecodeCp1250(bytes).count(u'\n'), qel::DecodeCp1250(bytes).count(QStringLiteral("\r\n")));
}

TEST_F(TableFiles, CsvQuotesEveryCellInWindows1250WithCrLf)
{
    // Every cell is quoted, quotes inside a cell are doubled, and a line break becomes a space.
    const QByteArray bytes = qel::TableCsv(Sample());
    EXPECT_EQ(qel::DecodeCp1250(bytes), U("\"nazwa\",\"kod\",\"miejscowość\"\r\n"
                                           "\"Żuk, \"\"Łąka\"\" sp.\",\"00-950\",\"Łódź\"\r\n"
                                           "\"Nowak\",\"0012\",\"Gdańsk Wrzeszcz\"\r\n"));
    EXPECT_EQ(bytes.count('\xA3'), 2);  // "Ł" of Windows-1250, in "Łąka" and "Łódź"
}

TEST_F(TableFiles, TabbedSeparatesCellsByTabOnOneLineEach)
{
    qel::TableRows rows = Sample();
    // A tab inside a cell becomes a space so it cannot split the cell in two.
    rows[2][0] = U("No\twak");
    EXPECT_EQ(qel::DecodeCp1250(qel::TableTabbed(rows)), U("nazwa\tkod\tmiejscowość\r\n"
                                                          "Żuk, \"Łąka\" sp.\t00-950\tŁódź\r\n"
                                                          "No wak\t0012\tGdańsk Wrzeszcz\r\n"));
}

TEST_F(TableFiles, HtmlDeclaresUtf8AndEscapesCells)
{
    // The second argument gives the title.
    const QString html = qel::TableHtml(Sample(), {U("Kontrahenci")});
    EXPECT_TRUE(html.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    EXPECT_TRUE(html.contains(U("<title>Kontrahenci</title>")));
    EXPECT_TRUE(html.contains(U("<th>miejscowość</th>")));
    EXPECT_TRUE(html.contains(U("<td>Żuk, &quot;Łąka&quot; sp.</td>")));
    // Quotes become &quot;, a line break becomes <br>, and the header row uses th cells.
    EXPECT_TRUE(html.contains(U("<td>Gdańsk<br>Wrzeszcz</td>")));
    EXPECT_EQ(html.count(QStringLiteral("<tr>")), 3);
}

TEST_F(TableFiles, RtfWritesPolishLettersAsUnicodeEscapes)
{
    // The cells hold braces, a backslash, a tab and a line break so that each RTF escape can be
    // checked.
    const QByteArray rtf = qel::TableRtf({{U("a{b}\\c"), U("Łódź")}, {U("x\ty"), U("1\r\n2")}});
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1250"));
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
    for (const char c : rtf)
        EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "only ASCII in an RTF file";
    // The header cells are bold, and braces and the backslash are escaped with a backslash.
    EXPECT_TRUE(rtf.contains("\\b a\\{b\\}\\\\c\\cell"));
    EXPECT_TRUE(rtf.contains("\\u321?\\u243?d\\u378?\\cell"));  // Ł ó d ź
    EXPECT_TRUE(rtf.contains(" x\\tab y\\cell"));
    // A tab becomes \tab and a line break becomes \line.
    EXPECT_TRUE(rtf.contains(" 1\\line 2\\cell"));
    EXPECT_EQ(rtf.count("\\row"), 2);
    EXPECT_EQ(rtf.count("\\trhdr"), 1);  // the header repeats on every page
    // Escaped backslashes are removed before escaped braces, so a brace after an escaped backslash
    // is still counted. What is left must balance.
    QByteArray groups = rtf;
    groups.replace("\\\\", "").replace("\\{", "").replace("\\}", "");
    EXPECT_EQ(groups.count('{'), groups.count('}'));
}

TEST_F(TableFiles, XlsxIsAWorkbookWithEveryCellAsText)
{
    const QString path = home.file(QStringLiteral("eksport.xlsx"));
    QString error;
    ASSERT_TRUE(qel::WriteTableFile(path, qel::TableFormat::Xlsx, Sample(), U("Kontrahenci"), &error)) << error.toStdString();
    // ZipEntry returns empty when the entry cannot be read.
    const QString sheet = QString::fromUtf8(ZipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    ASSERT_FALSE(sheet.isEmpty()) << "unzip could not read the sheet";
    EXPECT_EQ(sheet.count(QStringLiteral("<row ")), 3);
    EXPECT_TRUE(sheet.contains(U("<t>Łódź</t>")));
    EXPECT_TRUE(sheet.contains(U("<t>0012</t>")));  // text, zeros kept
    // Both the escaped and the raw quote are accepted, since either is valid XML text.
    EXPECT_TRUE(sheet.contains(U("<t>Żuk, &quot;Łąka&quot; sp.</t>")) || sheet.contains(U("<t>Żuk, \"Łąka\" sp.</t>")));
    // No <v> element means no cell was stored as a number.
    EXPECT_FALSE(sheet.contains(QStringLiteral("<v>")));  // no cell became a number
    // The first row is frozen as a pane.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<pane ySplit=\"1\"")));
    const QString book = QString::fromUtf8(ZipEntry(path, QStringLiteral("xl/workbook.xml")));
    EXPECT_TRUE(book.contains(QStringLiteral("<sheet name=\"Kontrahenci\"")));
}

TEST_F(TableFiles, AFailedWriteKeepsTheOldFileAndSaysWhy)
{
    // A plain file serves as the parent, so no path below it can be created.
    const QString blocked = home.file(QStringLiteral("plik"));
    ASSERT_TRUE(WriteFileBytes(blocked, "stare"));
    // Both a text format and the zip format must fail with a reason, and the old file must keep
    // its bytes.
    for (const qel::TableFormat format : {qel::TableFormat::Text, qel::TableFormat::Xlsx}) {
        QString error;
        // A folder in place of the file's parent: nothing can be written there.
        EXPECT_FALSE(qel::WriteTableFile(blocked + QStringLiteral("/eksport"), format, Sample(), {}, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    EXPECT_EQ(ReadFileBytes(blocked), QByteArray("stare"));
}

TEST_F(TableFiles, WindowsFiltersBecomeFileDialogFilters)
{
    // Label and pattern pairs are split at "|", and *.* becomes *.
    EXPECT_EQ(qel::FileDialogFilters(U("Pliki tekstowe|*.txt|Pliki CSV|*.csv|Wszystkie pliki|*.*")),
              QStringList({U("Pliki tekstowe (*.txt)"), U("Pliki CSV (*.csv)"), U("Wszystkie pliki (*)")}));
    // Patterns separated by ";" are joined with spaces.
    EXPECT_EQ(qel::FileDialogFilters(U("Obrazy|*.bmp;*.emf")), QStringList({U("Obrazy (*.bmp *.emf)")}));
    EXPECT_TRUE(qel::FileDialogFilters(QString()).isEmpty());
}

}  // namespace
