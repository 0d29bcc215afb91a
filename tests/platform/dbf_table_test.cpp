/*
 * Tests DbfTable, a reader for dBASE table files. The fixture writes a three-field, three-record
 * file with WriteDbfFile and keeps its bytes. Tests then read fields and records from it, open
 * copies under other names, and patch header bytes to make other header kinds and damaged files. A
 * successful Open makes Fields, RecordCount, ReadRecord, Value and IsDeleted usable. The
 * parameterised BadDbfFile suite checks that every rejected file leaves the table closed and
 * empty, with a Polish reason naming the file in LastError.
 */
#include "platform/dbf_table.h"
#include "dbf_files.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

#include <functional>

using qel::DbfTable;

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// Writes a 16-bit value low byte first, matching how Word reads it back.
void PutWord(QByteArray& bytes, int offset, quint16 value)
{
    bytes[offset] = char(value & 0xFF);
    bytes[offset + 1] = char(value >> 8);
}

quint16 Word(const QByteArray& bytes, int offset)
{
    return quint16(quint8(bytes[offset]) | quint8(bytes[offset + 1]) << 8);
}

// Two text fields and a number, three records, the second marked deleted.
class DbfTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each field is a name, a type and a width. The last list holds the indexes of the records
        // marked deleted.
        ASSERT_TRUE(WriteDbfFile(path, {{"NAZWA", 'C', 12}, {"ULICA", 'C', 9}, {"NR", 'N', 5}},
                                 {{"  Kowalski ", "Długa", "12"}, {"Usunięty", "", "0"}, {"Nowak", "Krótka 3", "7"}},
                                 {1}));
        bytes = ReadFileBytes(path);
    }

    ScratchHome home;
    // home is declared before path, so it is built first and path can use it.
    const QString path = home.file(QStringLiteral("osoby.dbf"));
    QByteArray bytes;
};

TEST_F(DbfTableTest, FieldsAndRecordsAreReadAsTheFileHoldsThem)
{
    DbfTable table;
    ASSERT_TRUE(table.Open(path)) << table.LastError().toStdString();
    ASSERT_EQ(table.Fields().size(), 3);
    EXPECT_EQ(table.Fields()[0].name, QStringLiteral("NAZWA"));
    EXPECT_EQ(table.Fields()[0].type, 'C');
    EXPECT_EQ(table.Fields()[0].width, 12);
    EXPECT_EQ(table.Fields()[2].name, QStringLiteral("NR"));
    EXPECT_EQ(table.Fields()[2].type, 'N');
    ASSERT_EQ(table.RecordCount(), 3);

    ASSERT_TRUE(table.ReadRecord(0));
    EXPECT_FALSE(table.IsDeleted());
    // "  Kowalski " comes back with blanks trimmed on both sides.
    EXPECT_EQ(table.Value(0), QByteArray("Kowalski"));  // the padding blanks go
    EXPECT_EQ(table.Value(1), U("Długa").toUtf8());   // bytes as written, no code page applied
    EXPECT_EQ(table.Value(2), QByteArray("12"));
    // A field index past the last field gives an empty value rather than failing.
    EXPECT_EQ(table.Value(3), QByteArray());
    ASSERT_TRUE(table.ReadRecord(1));
    EXPECT_TRUE(table.IsDeleted());
    ASSERT_TRUE(table.ReadRecord(2));
    EXPECT_EQ(table.Value(1), QByteArray("Krótka 3"));  // exactly as wide as its field
    EXPECT_FALSE(table.ReadRecord(3));
    // Indexes below zero or at the record count return false. Afterwards Value gives nothing,
    // because no current record is kept.
    EXPECT_FALSE(table.ReadRecord(-1));
    EXPECT_EQ(table.Value(0), QByteArray());
}

TEST_F(DbfTableTest, AnyFileNameIsTheTableItself)
{
    // shapelib alone would look for "osoby.dbf" beside a name of another extension.
    for (const char* name : {"OSOBY.DBF", "osoby.txt", "osoby", "katalog.z.kropką/osoby"}) {
        // Covers an upper-case name, another extension, no extension, and a folder with dots in
        // its name.
        const QString other = home.file(U(name));
        ASSERT_TRUE(WriteFileBytes(other, bytes)) << name;
        DbfTable table;
        ASSERT_TRUE(table.Open(other)) << name << ": " << table.LastError().toStdString();
        EXPECT_EQ(table.RecordCount(), 3) << name;
    }
}

TEST_F(DbfTableTest, AVisualFoxProHeaderEndsItsFieldsAtTheTerminator)
{
    // 263 bytes of the database container's path follow the field descriptors.
    const int header = Word(bytes, 8);
    QByteArray fox = bytes;
    fox[0] = char(0x30);
    // The zeros go after the terminator and the length becomes 392. Counting descriptors from that
    // length would give (392 − 33) / 32 = 11 fields instead of 3, so the reader must stop at the
    // terminator.
    fox.insert(header, QByteArray(263, '\0'));
    PutWord(fox, 8, quint16(header + 263));
    const QString foxPath = home.file(QStringLiteral("fox.dbf"));
    ASSERT_TRUE(WriteFileBytes(foxPath, fox));
    DbfTable table;
    ASSERT_TRUE(table.Open(foxPath)) << table.LastError().toStdString();
    EXPECT_EQ(table.Fields().size(), 3);
    ASSERT_TRUE(table.ReadRecord(2));
    EXPECT_EQ(table.Value(0), QByteArray("Nowak"));
}

struct BadFile {
    const char* name;
    // Takes the fixture's good bytes and returns the damaged file's bytes.
    std::function<QByteArray(const QByteArray&)> make;  // from the good file's bytes
    const char* message;  // how the reason starts
};

// Lets gtest print a case by its name instead of dumping the struct's bytes.
void PrintTo(const BadFile& file, std::ostream* out)
{
    *out << file.name;
}

// Combines the fixture's good file with one BadFile case per test instance.
class BadDbfFile : public DbfTableTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BadDbfFile, IsRefusedWithAPolishReasonAndNothingOpen)
{
    const QString bad = home.file(QStringLiteral("zly.dbf"));
    ASSERT_TRUE(WriteFileBytes(bad, GetParam().make(bytes)));
    DbfTable table;
    // A good table is opened first, so the failing Open must also close it.
    ASSERT_TRUE(table.Open(path));
    EXPECT_FALSE(table.Open(bad));  // the table open before goes too
    EXPECT_TRUE(table.LastError().startsWith(U(GetParam().message))) << table.LastError().toStdString();
    EXPECT_TRUE(table.LastError().contains(bad));
    EXPECT_FALSE(table.IsOpen());
    EXPECT_TRUE(table.Fields().isEmpty());
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_FALSE(table.ReadRecord(0));
}

// Overwrites bytes in place without changing the file's length.
QByteArray Patched(QByteArray bytes, int offset, QByteArray with)
{
    return bytes.replace(offset, with.size(), with);
}

const char* const kNotDbf = "To nie jest plik bazy danych DBF:";
const char* const kDamaged = "Plik bazy danych DBF jest uszkodzony:";

INSTANTIATE_TEST_SUITE_P(
    DamagedEmptyOrOther, BadDbfFile,
    ::testing::Values(
        BadFile{"empty", [](const QByteArray&) { return QByteArray(); }, "Plik jest pusty!"},
        BadFile{"text", [](const QByteArray&) { return QByteArray("Imię;Nazwisko\r\nJan;Kowalski\r\n" + QByteArray(40, ' ')); }, kNotDbf},
        BadFile{"shortHeader", [](const QByteArray& b) { return b.left(20); }, kNotDbf},
        BadFile{"headerCutInFields", [](const QByteArray& b) { return b.left(50); }, kDamaged},
        BadFile{"headerLengthBelow32", [](const QByteArray& b) { return Patched(b, 8, QByteArray("\x10\x00", 2)); }, kDamaged},
        BadFile{"truncatedRecords", [](const QByteArray& b) { return b.left(b.size() - 12); }, kDamaged},
        BadFile{"countBeyondTheFile", [](const QByteArray& b) { return Patched(b, 4, QByteArray("\xFF\xFF\xFF\x7F", 4)); }, kDamaged},
        BadFile{"negativeCount", [](const QByteArray& b) { return Patched(b, 4, QByteArray("\xFF\xFF\xFF\xFF", 4)); }, kDamaged},
        BadFile{"recordShorterThanFields", [](const QByteArray& b) { return Patched(b, 10, QByteArray("\x05\x00", 2)); }, kDamaged},
        BadFile{"fieldOfNoWidth", [](const QByteArray& b) { return Patched(b, 32 + 16, QByteArray("\x00", 1)); }, kDamaged},
        BadFile{"controlCharacterInName", [](const QByteArray& b) { return Patched(b, 33, QByteArray("\x01", 1)); }, kDamaged}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST(DbfTable, AMissingFileSaysItCannotBeRead)
{
    ScratchHome home;
    DbfTable table;
    EXPECT_FALSE(table.Open(home.file(QStringLiteral("brak.dbf"))));
    EXPECT_TRUE(table.LastError().startsWith(U("Nie mogę odczytać pliku:"))) << table.LastError().toStdString();
    // A folder cannot be opened as a table either.
    EXPECT_FALSE(table.Open(home.path()));  // a folder
    EXPECT_FALSE(table.IsOpen());
}

TEST(DbfTable, ATableWithoutRecordsOpensEmpty)
{
    ScratchHome home;
    const QString path = home.file(QStringLiteral("pusta.dbf"));
    ASSERT_TRUE(WriteDbfFile(path, {{"NAZWA"}}, {}));
    DbfTable table;
    ASSERT_TRUE(table.Open(path)) << table.LastError().toStdString();
    EXPECT_EQ(table.Fields().size(), 1);
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_FALSE(table.ReadRecord(0));
}

}  // namespace
