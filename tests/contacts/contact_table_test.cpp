/*
 * Drives a ContactTable over the two-record contractors fixture. It checks how records map to grid
 * rows, and how cell edits, inserts, deletes and reverts reach the records and the database. It
 * also checks how the export and tab-line writers lay out each file format, and how the import
 * reads text files. Cell edits change the records at once, but database items are added and
 * removed only on Apply; Revert, or destruction without Apply, puts the records back. File names
 * and answers come from a qel::ScriptedPrompts queue, used in the order the code asks.
 */
#include "contacts/contact_table.h"
#include "contractors_fixture.h"
#include "core/messages.h"
#include "platform/cp1250.h"
#include "zip_entry.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

using ContactTableTest = ContractorsFixture;

TEST_F(ContactTableTest, RowsShowTheRecordsAndOneEmptyRow)
{
    ContactTable table(database);
    ASSERT_EQ(ContactTableTitles().size(), 21);
    EXPECT_EQ(ContactTable::ColumnCount(), 21);
    EXPECT_EQ(ContactTableTitles()[7], U("adres wysyłki"));
    EXPECT_EQ(ContactTableField(7), F::AdresWysylki);
    EXPECT_EQ(ContactTableField(20), F::komorka);
    // Two records plus one empty row kept at the end for typing a new one; that row has no item
    // and shows empty cells.
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.Cell(0, 0), U("ŻUK"));
    EXPECT_EQ(table.Cell(1, 6), U("Gdańsk"));
    EXPECT_EQ(table.ItemAt(2), nullptr);
    EXPECT_EQ(table.Cell(2, 0), QString());
    EXPECT_EQ(table.title(), U("Kontrahenci"));
    const qel::TableRows rows = table.Rows();
    ASSERT_EQ(rows.size(), 3);  // header and two records; the empty row is not written
    // The first written row holds the column titles, so record k sits at rows[k + 1]; the second
    // record's column 1 is at rows[2][1].
    EXPECT_EQ(rows[0], ContactTableTitles());
    EXPECT_EQ(rows[2][1], U("Kowalski"));
}

TEST_F(ContactTableTest, ACellEditChangesTheRecordAtOnceAndTheShippingHalfFollows)
{
    auto* zuk = static_cast<tQelItem*>(database.ItemAt(0));
    zuk->dane.Set(F::KodWysylki, U("90-001"));  // a code of its own for shipping
    ContactTable table(database);
    // SetCell returns the columns to repaint. The record's city and its shipping city were equal,
    // so the shipping city follows and column 9 is listed with column 6.
    EXPECT_EQ(table.SetCell(0, 6, U("Kraków")), QList<int>({6, 9}));
    EXPECT_EQ(zuk->dane[F::Miasto], U("Kraków"));
    EXPECT_EQ(zuk->dane[F::MiastoWysylki], U("Kraków"));
    EXPECT_EQ(table.SetCell(0, 5, U("30-001")), QList<int>({5}));  // the shipping code differed
    EXPECT_EQ(zuk->dane[F::KodWysylki], U("90-001"));
    // Each TAB, CR and LF becomes a space, so the three control characters give the inner space
    // and the two trailing spaces expected below.
    EXPECT_EQ(table.SetCell(0, 1, U("Żuk\tS.A.\r\n")), QList<int>({1}));
    EXPECT_EQ(zuk->dane[F::Nazwa], U("Żuk S.A.  "));  // one line: no TAB breaks its tab line
    // Writing the value a cell already holds changes nothing and names no column.
    EXPECT_TRUE(table.SetCell(0, 1, U("Żuk S.A.  ")).isEmpty());
    EXPECT_TRUE(table.Changed());
    table.Apply();
    EXPECT_EQ(zuk->dane[F::Miasto], U("Kraków"));
    // Edits to existing records add no items, so Apply leaves the count at 2.
    EXPECT_EQ(database.Count(), 2);
}

TEST_F(ContactTableTest, TypingIntoTheEmptyRowMakesANewRecordAndANewEmptyRow)
{
    ContactTable table(database);
    EXPECT_TRUE(table.SetCell(2, 0, QString()).isEmpty());  // nothing typed: no record
    EXPECT_EQ(table.ItemAt(2), nullptr);
    // Typing into the empty row makes a record for it and appends a fresh empty row, so the count
    // grows from 3 to 4.
    table.SetCell(2, 0, U("NOW"));
    ASSERT_NE(table.ItemAt(2), nullptr);
    EXPECT_EQ(table.RowCount(), 4);
    EXPECT_EQ(table.ItemAt(3), nullptr);
    EXPECT_EQ(table.ItemAt(2)->dane[F::Id], U("NOW"));
    EXPECT_EQ(database.Count(), 2);  // the database takes it when the table is applied
    table.SetCell(3, 0, U("X"));
    table.SetCell(3, 0, QString());  // typed and wiped: an empty record is dropped
    table.Apply();
    // Only the record with text was added, 2 + 1 = 3, and it lands after the existing ones.
    ASSERT_EQ(database.Count(), 3);
    EXPECT_EQ(IdAt(2), U("NOW"));
}

TEST_F(ContactTableTest, InsertedAndDeletedRowsReachTheDatabaseInTheirOrder)
{
    // Making the first record current lets the test see that deleting it on Apply clears the
    // current contractor.
    SetCurrentContractor(static_cast<tQelItem*>(database.ItemAt(0)));
    ContactTable table(database);
    // The inserted row sits between the two records, before KOW.
    table.InsertRow(1);
    table.SetCell(1, 0, U("NOW"));
    EXPECT_EQ(table.RowCount(), 4);  // the inserted row was not the last: no new empty row
    table.DeleteRow(0);
    table.DeleteRow(table.RowCount() - 1);  // the empty row stays
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_EQ(database.Count(), 2);
    EXPECT_EQ(IdAt(0), U("ŻUK"));
    // Until Apply the database still holds both originals; Apply then drops ŻUK and adds NOW at
    // the inserted row's place, giving NOW, KOW.
    table.Apply();
    ASSERT_EQ(database.Count(), 2);
    EXPECT_EQ(IdAt(0), U("NOW"));
    EXPECT_EQ(IdAt(1), U("KOW"));
    EXPECT_EQ(CurrentContractor(), nullptr);  // the deleted record was the current one
}

TEST_F(ContactTableTest, RevertingPutsEditedRecordsBackAndDropsNewRows)
{
    auto* kow = static_cast<tQelItem*>(database.ItemAt(1));
    {
        ContactTable table(database);
        // Two edits of one cell: Revert must restore the value from before the first edit, not the
        // one between them.
        table.SetCell(1, 2, U("Jan Kowalski"));
        table.SetCell(1, 2, U("Jan Kowalski-Nowak"));
        table.SetCell(2, 0, U("NOW"));
        table.DeleteRow(0);
        EXPECT_EQ(kow->dane[F::ImieNazwisko], U("Jan Kowalski-Nowak"));
        table.Revert();
    }
    // The name was empty before the table opened, and the new row and the deleted first row never
    // reached the database.
    EXPECT_EQ(kow->dane[F::ImieNazwisko], QString());
    EXPECT_EQ(database.Count(), 2);
    {
        ContactTable table(database);  // closed without applying: the same
        table.SetCell(0, 0, U("ZMIANA"));
    }
    EXPECT_EQ(IdAt(0), U("ŻUK"));
}

struct ExportCase {
    int entry;
    const char* fileName;
    const char* title;
    const char* filter;
};

// Runs once per ExportCase: entry indexes ContactTableExports, and title and filter are what the
// save dialog must show.
class ContactTableExportTest : public ContactTableTest, public ::testing::WithParamInterface<ExportCase> {};

// Each export read back: the Polish letters of the records in the file's own encoding.
TEST_P(ContactTableExportTest, WritesTheTableAndReadsBack)
{
    const ExportCase c = GetParam();
    ContactTable table(database);
    // The answered path lies in an out/ subfolder of the scratch home, away from the folder the
    // dialog proposes.
    const QString path = home.file(QStringLiteral("out/") + U(c.fileName));
    qel::ScriptedPrompts script;
    script.answer(File(path));
    ASSERT_TRUE(SaveContactTable(table, ContactTableExports()[c.entry]));
    // Exactly one prompt is asked: the save dialog, proposing the file name in a fixed folder of
    // the home, with the format's filter list.
    ASSERT_EQ(script.asked().size(), 1);
    const qel::Prompt& asked = script.asked()[0];
    EXPECT_EQ(asked.kind, qel::Prompt::Kind::SaveFile);
    EXPECT_EQ(asked.title, U(c.title));
    EXPECT_EQ(asked.value, QDir(home.file(QStringLiteral("Mirtal"))).filePath(U(c.fileName)));
    EXPECT_EQ(asked.items, qel::FileDialogFilters(U(c.filter)));

    const QByteArray bytes = ReadFileBytes(path);
    // Each format is checked in its own encoding: the text kinds in Windows-1250, HTML as UTF-8,
    // RTF through escapes, XLSX inside its zip.
    switch (ContactTableExports()[c.entry].format) {
    case qel::TableFormat::Text:
    case qel::TableFormat::Tabbed:
    case qel::TableFormat::Csv: {
        EXPECT_TRUE(bytes.contains(qel::EncodeCp1250(U("Łódź"))));
        EXPECT_TRUE(bytes.contains(qel::EncodeCp1250(U("miejscowość"))));
        // Three lines, the header and two records, each ended by CR LF; equal counts of CR LF and
        // LF mean no bare LF is written.
        EXPECT_EQ(bytes.count("\r\n"), 3);
        EXPECT_EQ(bytes.count('\n'), 3);
        // Decoding and re-encoding gives the same bytes, so every byte of the file is a
        // Windows-1250 character.
        EXPECT_EQ(qel::EncodeCp1250(qel::DecodeCp1250(bytes)), bytes);
        break;
    }
    case qel::TableFormat::Html:
        EXPECT_TRUE(bytes.contains("<meta charset=\"utf-8\">"));
        EXPECT_TRUE(QString::fromUtf8(bytes).contains(U("<td>Łódź</td>")));
        EXPECT_TRUE(QString::fromUtf8(bytes).contains(U("<th>komórka</th>")));
        break;
    case qel::TableFormat::Rtf:
        EXPECT_TRUE(bytes.startsWith("{\\rtf1"));
        EXPECT_TRUE(bytes.contains("\\u321?\\u243?d\\u378?\\cell"));  // Łódź
        // Three \row markers: the header and two records, as with the text lines.
        EXPECT_EQ(bytes.count("\\row"), 3);
        break;
    case qel::TableFormat::Xlsx: {
        const QString sheet = QString::fromUtf8(ZipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
        EXPECT_TRUE(sheet.contains(U("<t>Łódź</t>")));
        EXPECT_TRUE(sheet.contains(U("<t>komórka</t>")));
        // The sheet has one row element for the header and one per record; the empty grid row is
        // left out.
        EXPECT_EQ(sheet.count(QStringLiteral("<row ")), 3);
        break;
    }
    }
}

// Entries 0 to 4 are text, CSV, RTF, XLSX and HTML; the CSV dialog also offers .txt files.
INSTANTIATE_TEST_SUITE_P(
    Formats, ContactTableExportTest,
    ::testing::Values(
        ExportCase{0, "eksport.txt", "Zapisz bazę do pliku", "Pliki tekstowe|*.txt|Wszystkie pliki|*.*"},
        ExportCase{1, "eksport.csv", "Zapisz bazę do pliku CSV", "Pliki tekstowe|*.txt|Pliki CSV|*.csv|Wszystkie pliki|*.*"},
        ExportCase{2, "eksport.rtf", "Zapisz bazę do pliku Worda", "Pliki Worda|*.rtf|Wszystkie pliki|*.*"},
        ExportCase{3, "eksport.xlsx", "Zapisz bazę do pliku Excela", "Pliki Excela|*.xlsx|Wszystkie pliki|*.*"},
        ExportCase{4, "eksport.htm", "Zapisz bazę do pliku Html", "Pliki Html|*.htm|Wszystkie pliki|*.*"}));

TEST_F(ContactTableTest, ANameWithoutExtensionGetsTheFormatsAndAFailedWriteSaysWhere)
{
    ContactTable table(database);
    qel::ScriptedPrompts script;
    // The first answer is a name without extension; the second cancels the next save dialog.
    script.answer(File(home.file(QStringLiteral("lista")))).answer(qel::mrCancel);
    EXPECT_TRUE(SaveContactTable(table, ContactTableExports()[3]));
    // The extension came from the XLSX format, giving lista.xlsx.
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("lista.xlsx"))));
    EXPECT_FALSE(SaveContactTable(table, ContactTableExports()[0]));  // cancelled

    // A plain file named plik makes plik/eksport.txt impossible to create, so the write fails.
    ASSERT_TRUE(WriteFileBytes(home.file(QStringLiteral("plik")), "x"));
    const QString blocked = home.file(QStringLiteral("plik/eksport.txt"));
    script.answer(File(blocked));
    try {
        SaveContactTable(table, ContactTableExports()[0]);
        FAIL() << "no error";
    } catch (const EQelError& e) {
        // The error starts with the % marker, a fixed line and the failed path, each ended by CR
        // LF.
        EXPECT_TRUE(e.message().startsWith(U("%Nie udało się zapisać pliku!\r\n") + blocked + U("\r\n")));
    }
}

TEST_F(ContactTableTest, TabLineExportWritesEveryRecordAsTwentyTwoFields)
{
    ContactTable table(database);
    // Typing into the empty row makes a third record, which the export includes although the table
    // was not applied.
    table.SetCell(2, 0, U("NOW"));
    const QString path = home.file(QStringLiteral("dane.txt"));
    qel::ScriptedPrompts script;
    script.answer(File(path));
    ASSERT_TRUE(ExportContactTabLines(table));
    EXPECT_EQ(script.asked()[0].title, U("Wybierz format zapisu..."));
    const QByteArray bytes = ReadFileBytes(path);
    const QStringList lines = qel::DecodeCp1250(bytes).split(QStringLiteral("\r\n"));
    // Three records, then the empty piece after the final CR LF.
    ASSERT_EQ(lines.size(), 4);
    // ŻUK's record is 22 fields joined by 21 TABs; the city and the shipping city both hold Łódź,
    // and every other field is empty.
    EXPECT_EQ(lines[0], U("ŻUK\tŻuk sp. z o.o.\t\t\t\t\tŁódź\t\t\t\t\t\t\t\t\t\t\t\t\t\tŁódź\t"));
    EXPECT_EQ(lines[2].count(u'\t'), 21);
    EXPECT_TRUE(lines[2].startsWith(U("NOW\t")));
    EXPECT_TRUE(lines[3].isEmpty());
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
}

TEST_F(ContactTableTest, ElevenSemicolonsImportAfterTheUserAgrees)
{
    const QString path = home.file(QStringLiteral("import.txt"));
    // One data line of twelve fields, a blank line, and a third line with a control character that
    // is reported rather than imported.
    ASSERT_TRUE(WriteFileBytes(path, qel::EncodeCp1250(U("NOW;Nowak;Jan Nowak;;ul. Długa 1;00-950;Warszawa;;;;;\r\n"
                                                          "\r\n"
                                                          "zły\x01wiersz\r\n"))));
    qel::ScriptedPrompts script;
    // Answers in asking order: the file, OK on the list of rows found, and No on the final
    // question.
    script.answer(File(path)).answer(qel::mrOk).answer(qel::mrNo);
    EXPECT_TRUE(ImportContactFile(database).isEmpty());  // "no": nothing added
    EXPECT_EQ(database.Count(), 2);
    ASSERT_EQ(script.asked().size(), 3);
    EXPECT_EQ(script.asked()[1].title, U("Import z pliku"));
    ASSERT_EQ(script.asked()[1].items.size(), 1);
    // The list shows only the one valid row.
    EXPECT_TRUE(script.asked()[1].items[0].contains(U("Nowak")));
    EXPECT_EQ(script.asked()[2].text, U("Czy dodać wszystkie wybrane elementy do listy?"));
    EXPECT_TRUE(script.asked()[2].detail.contains(U("wiersz 3: to nie jest tekst")));

    script.clear();
    // Same file, this time agreeing to add.
    script.answer(File(path)).answer(qel::mrOk).answer(qel::mrOk);
    const QList<tQelItem*> added = ImportContactFile(database);
    ASSERT_EQ(added.size(), 1);
    ASSERT_EQ(database.Count(), 3);
    // Imported records are appended after the existing two, and the returned pointers are the
    // items the database now holds.
    EXPECT_EQ(database.ItemAt(2), added[0]);
    EXPECT_EQ(added[0]->dane[F::Miasto], U("Warszawa"));
    EXPECT_EQ(added[0]->dane[F::Kod], U("00-950"));
    EXPECT_EQ(SavedIds().value(2), U("NOW"));  // saved with the database
}

TEST_F(ContactTableTest, ImportReadsUtf8FilesOfTodaysPrograms)
{
    const QString path = home.file(QStringLiteral("utf8.csv"));
    // A UTF-8 byte order mark and TAB-separated lines; the letters come back right only if the
    // file is read as UTF-8 rather than Windows-1250.
    ASSERT_TRUE(WriteFileBytes(path, U("\xEF\xBB\xBFŻUK\tŻuk\r\nŁĄK\tŁąka\r\n").toUtf8()));
    qel::ScriptedPrompts script;
    script.answer(File(path)).answer(qel::mrOk).answer(qel::mrOk);
    ASSERT_EQ(ImportContactFile(database).size(), 2);
    EXPECT_EQ(IdAt(2), U("ŻUK"));
    EXPECT_EQ(IdAt(3), U("ŁĄK"));
}

TEST_F(ContactTableTest, BinaryGarbageAddsNothingAndSaysWhy)
{
    const QString path = home.file(QStringLiteral("obraz.txt"));
    // Binary bytes with embedded NULs; the length is passed because the literal would otherwise
    // end at the first NUL.
    QByteArray garbage("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    ASSERT_TRUE(WriteFileBytes(path, garbage));
    qel::ScriptedPrompts script;
    script.answer(File(path));
    try {
        ImportContactFile(database);
        FAIL() << "no error";
    } catch (const EQelError& e) {
        EXPECT_TRUE(e.message().startsWith(U("%Nie dodałem żadnych danych.\r\n") + path));
        EXPECT_TRUE(e.message().contains(U("to nie jest plik tekstowy")));
    }
    EXPECT_EQ(script.asked().size(), 1);  // no list, no question
    EXPECT_EQ(database.Count(), 2);

    // Plain text with no data row gives a different error and the same outcome.
    ASSERT_TRUE(WriteFileBytes(path, "12345\r\n---\r\n"));
    script.answer(File(path));
    try {
        ImportContactFile(database);
        FAIL() << "no error";
    } catch (const EQelError& e) {
        EXPECT_TRUE(e.message().endsWith(U("W pliku nie ma żadnego wiersza z danymi.")));
    }
    // A file that does not exist also throws, and the database keeps its two records.
    script.answer(File(home.file(QStringLiteral("brak.txt"))));
    EXPECT_THROW(ImportContactFile(database), EQelError);
    EXPECT_EQ(database.Count(), 2);
}

}  // namespace
