/*
 * Checks reading and writing of Windows-style profile files. Before each test the fixture writes
 * kSample, a Windows-1250 byte string with deliberate quirks, into a scratch file. read() wraps
 * ReadProfileString with a default that matches none of the stored values. Writes must change only
 * the lines they concern, keep every other byte and end every line with CR LF. Names that could
 * not be read back are refused, and the file is left untouched.
 */
#include "platform/cp1250.h"
#include "platform/profile.h"
#include "scratch_home.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

// The quirks, in order: a comment before any section and a value with trailing blanks. Then an
// indented key with a quoted value that has inner blanks, an apostrophe-quoted value, an empty
// value and a value that is one quote. Then decimal, hex and negative numbers, one number with
// trailing letters, a second plik in lower case and a blank line. Last come a section name padded
// with blanks, a line ended by LF alone, one ended by CR alone, and the Odsetki section repeated
// in lower case.
const QByteArray kSample =
    "; uwagi na g\xf3rze\r\n"
    "[Odsetki]\r\n"
    "Plik = c:\\odsetki.dat  \r\n"
    "  Cytat=\"  w cudzys\xb3owie  \"\r\n"
    "Apostrof='raz'\r\n"
    "Pusty=\r\n"
    "P\xf3\xbf" "ny=\"\r\n"
    "Liczba=12abc\r\n"
    "Hex=0x1F\r\n"
    "Ujemna=-3\r\n"
    "Slowo=abc\r\n"
    "plik=drugi\r\n"
    "\r\n"
    "[  \xa3\xb9" "czka  ]\n"
    "K=1\r"
    "[odsetki]\r\n"
    "Plik=powt\xf3rzona sekcja\r\n";

class Profile : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = home.file(QStringLiteral("qel.ini"));
        ASSERT_TRUE(WriteFileBytes(path, kSample));
    }
    // The default "brak" matches no stored value, so getting "brak" back means the key or section
    // was not found.
    QString read(const char* section, const char* key, const char* def = "brak")
    {
        return qel::ReadProfileString(path, QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(def));
    }

    ScratchHome home;
    QString path;
};

}  // namespace

// Section and key names match without regard to case or surrounding blanks, non-ASCII letters
// included. The padded Windows-1250 section therefore answers to both spellings. When a name
// repeats, the first section and the first key win.
TEST_F(Profile, ReadsWithWindowsRules)
{
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Odsetki", "Plik", "c:\\odsetki.dat"},     // trimmed, first of the duplicates
        {"ODSETKI", " plik ", "c:\\odsetki.dat"},   // names without regard to case and blanks
        {"Odsetki", "Cytat", "  w cudzysłowie  "},  // one pair of quotes off, inside kept
        {"Odsetki", "Apostrof", "raz"},
        {"Odsetki", "Pusty", ""},                    // present but empty is not the default
        {"Odsetki", "PÓŻNY", "\""},                   // a lone quote stays
        {"Odsetki", "Brak", "brak"},
        {"łączka", "k", "1"},                         // Windows-1250 names, lone CR and LF ends
        {"ŁĄCZKA", "K", "1"},
        {"Brak", "Plik", "brak"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.section, c.key), QString::fromUtf8(c.expected)) << c.section << "/" << c.key;

    // Each section name is listed once, trimmed and in the spelling of its first appearance, so
    // the repeated lower-case section adds nothing. The first Odsetki section has ten key lines;
    // counting the duplicated plik once gives nine keys.
    EXPECT_EQ(qel::ProfileSections(path), (QStringList{QStringLiteral("Odsetki"), QStringLiteral("Łączka")}));
    EXPECT_EQ(qel::ProfileKeys(path, QStringLiteral("odsetki")).size(), 9);
    EXPECT_TRUE(qel::ProfileHasKey(path, QStringLiteral("Odsetki"), QStringLiteral("pusty")));
}

// An integer is taken from the leading number: 12abc gives 12, 0x1F is read as hex 31 and -3 keeps
// its sign. A word gives 0 rather than the default; only an empty or missing value gives 77.
TEST_F(Profile, Integers)
{
    const struct {
        const char* key;
        int expected;
    } cases[] = {{"Liczba", 12}, {"Hex", 31}, {"Ujemna", -3}, {"Slowo", 0}, {"Pusty", 77}, {"Brak", 77}};
    for (const auto& c : cases)
        EXPECT_EQ(qel::ReadProfileInt(path, QStringLiteral("Odsetki"), QString::fromUtf8(c.key), 77), c.expected) << c.key;
}

// A matching key line is rewritten in place as key=value, keeping the stored spelling Plik and
// dropping the old padding. A new key goes after the last line of the first section, before its
// blank line. A new section is appended after one blank line. Values are stored in Windows-1250,
// and a CR LF inside a value becomes a single space, as "a b" shows. Lines that ended in LF or CR
// alone now end in CR LF.
TEST_F(Profile, WritesKeepTheRestOfTheFile)
{
    ASSERT_TRUE(qel::WriteProfileString(path, QStringLiteral("odsetki"), QStringLiteral("PLIK"), QStringLiteral("/x/ódsetki.dat")));
    ASSERT_TRUE(qel::WriteProfileString(path, QStringLiteral("Odsetki"), QStringLiteral("Nowy"), QStringLiteral("a\r\nb")));
    ASSERT_TRUE(qel::WriteProfileString(path, QStringLiteral("Plik Pomocy"), QStringLiteral("Plik"), QStringLiteral("ż")));
    const QByteArray after = ReadFileBytes(path);
    EXPECT_TRUE(after.startsWith("; uwagi na g\xf3rze\r\n[Odsetki]\r\nPlik=/x/\xf3" "dsetki.dat\r\n"));
    EXPECT_TRUE(after.contains("plik=drugi\r\nNowy=a b\r\n\r\n[  \xa3\xb9" "czka  ]\r\nK=1\r\n"));
    EXPECT_TRUE(after.endsWith("Plik=powt\xf3rzona sekcja\r\n\r\n[Plik Pomocy]\r\nPlik=\xbf\r\n"));
    EXPECT_FALSE(after.contains("\n\n"));  // every line end is CR LF
    EXPECT_EQ(read("plik pomocy", "plik"), QStringLiteral("ż"));
    EXPECT_EQ(read("Odsetki", "Cytat"), QStringLiteral("  w cudzysłowie  "));
}

// WriteProfileSection replaces the body of the first section of that name. It keeps that section's
// header spelling and leaves the later lower-case duplicate untouched.
TEST_F(Profile, SectionWrittenWholeInOneGo)
{
    const QList<std::pair<QString, QString>> entries{{QStringLiteral("1"), QStringLiteral("2100;20020101")},
                                                     {QStringLiteral("2"), QStringLiteral("a\r\nb")}};
    ASSERT_TRUE(qel::WriteProfileSection(path, QStringLiteral("ODSETKI"), entries));
    const QByteArray after = ReadFileBytes(path);
    // The first section of the name is replaced, the blank line after it and the rest stay.
    EXPECT_TRUE(after.startsWith("; uwagi na g\xf3rze\r\n[Odsetki]\r\n1=2100;20020101\r\n2=a b\r\n\r\n[  \xa3"));
    EXPECT_TRUE(after.endsWith("[odsetki]\r\nPlik=powt\xf3rzona sekcja\r\n"));
    EXPECT_EQ(qel::ProfileKeys(path, QStringLiteral("Odsetki")), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    // The same entries again: the file is not replaced (a rewrite would give it a new inode).
    const auto inode = [this] {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
    };
    const auto before = inode();
    EXPECT_TRUE(qel::WriteProfileSection(path, QStringLiteral("Odsetki"), entries));
    EXPECT_EQ(inode(), before);

    ASSERT_TRUE(qel::WriteProfileSection(path, QStringLiteral("Nowa"), {{QStringLiteral("k"), QStringLiteral("v")}}));
    EXPECT_TRUE(ReadFileBytes(path).endsWith("sekcja\r\n\r\n[Nowa]\r\nk=v\r\n"));
    // A key that holds = could not be told from its value on reading. The whole write fails, and
    // the section keeps k=v.
    EXPECT_FALSE(qel::WriteProfileSection(path, QStringLiteral("Nowa"), {{QStringLiteral("a=b"), QStringLiteral("v")}}));
    EXPECT_EQ(read("Nowa", "k"), QStringLiteral("v"));
}

// Refused section names are the empty one and those holding ] or a line break. Refused key names
// are the empty one and those holding = or starting with [ or ;. The file stays byte for byte
// equal to kSample.
TEST_F(Profile, UnwritableNamesAreRefused)
{
    for (const char* name : {"", "a]b", "a\nb"})
        EXPECT_FALSE(qel::WriteProfileString(path, QString::fromUtf8(name), QStringLiteral("k"), QStringLiteral("v")));
    for (const char* name : {"", "a=b", "[x", ";x"})
        EXPECT_FALSE(qel::WriteProfileString(path, QStringLiteral("s"), QString::fromUtf8(name), QStringLiteral("v")));
    EXPECT_EQ(ReadFileBytes(path), kSample);
}

// DeleteProfileKey returns false once no copy is left. DeleteProfileSection removes every section
// of the name, the repeated one too, keeps the comment before them and returns false when nothing
// matched.
TEST_F(Profile, Deleting)
{
    EXPECT_TRUE(qel::DeleteProfileKey(path, QStringLiteral("ODSETKI"), QStringLiteral("plik")));
    // Every copy goes, also those in the repeated section.
    EXPECT_EQ(read("Odsetki", "Plik"), QStringLiteral("brak"));
    EXPECT_FALSE(qel::DeleteProfileKey(path, QStringLiteral("Odsetki"), QStringLiteral("Plik")));
    EXPECT_TRUE(qel::DeleteProfileSection(path, QStringLiteral("odsetki")));
    EXPECT_EQ(qel::ProfileSections(path), QStringList{QStringLiteral("Łączka")});
    EXPECT_TRUE(ReadFileBytes(path).startsWith("; uwagi"));
    EXPECT_FALSE(qel::DeleteProfileSection(path, QStringLiteral("odsetki")));
}

// Reading a missing file gives the default or an empty list. Once the folder exists, the first
// write produces only the section header and the key, each ending in CR LF.
TEST(ProfileFiles, MissingOrUnreadableFilesGiveDefaults)
{
    ScratchHome home;
    const QString missing = home.file(QStringLiteral("brak/qel.ini"));
    EXPECT_EQ(qel::ReadProfileString(missing, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("d")), QStringLiteral("d"));
    EXPECT_TRUE(qel::ProfileSections(missing).isEmpty());
    // A folder that is not there is not created: a mistyped path fails.
    EXPECT_FALSE(qel::WriteProfileString(missing, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    EXPECT_FALSE(qel::WriteProfileSection(missing, QStringLiteral("a"), {{QStringLiteral("b"), QStringLiteral("c")}}));
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("brak"))));
    ASSERT_TRUE(QDir().mkpath(home.file(QStringLiteral("brak"))));
    EXPECT_TRUE(qel::WriteProfileString(missing, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    EXPECT_EQ(ReadFileBytes(missing), QByteArray("[a]\r\nb=c\r\n"));

    // A folder where the file should be: cannot be read, and is not replaced.
    const QString folder = home.file(QStringLiteral("qel.ini"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // A folder at the file's path reads like a missing file and gives the default 5.
    EXPECT_EQ(qel::ReadProfileInt(folder, QStringLiteral("a"), QStringLiteral("b"), 5), 5);
    EXPECT_FALSE(qel::WriteProfileString(folder, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")));
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // Binary rubbish still reads without a crash.
    const QString rubbish = home.file(QStringLiteral("rubbish.ini"));
    QByteArray bytes;
    // Multiplying by an odd number and keeping the low byte runs through all 256 byte values in
    // each block of 256. The 4096 bytes therefore hold NULs, brackets, = and line ends in odd
    // places.
    for (int i = 0; i < 4096; ++i)
        bytes.append(static_cast<char>((i * 7919) & 0xff));
    ASSERT_TRUE(WriteFileBytes(rubbish, bytes));
    EXPECT_EQ(qel::ReadProfileString(rubbish, QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("d")), QStringLiteral("d"));
    // The result is not checked; the call only has to return.
    qel::ProfileSections(rubbish);
}

namespace {

// ProfileSectionValues gives key-value pairs in file order, with quotes removed as in single reads
// and the duplicated plik left out. ProfileValueInEverySection asks each section name for one key.
// ProfileIntOf applies the integer rule to text already read.
TEST_F(Profile, WholeSectionsAndOneKeyOfEverySectionInOnePass)
{
    using Values = QList<std::pair<QString, QString>>;
    const Values odsetki = qel::ProfileSectionValues(path, QStringLiteral("ODSETKI"));
    ASSERT_EQ(odsetki.size(), 9);  // "plik=drugi" is the duplicated "Plik"
    EXPECT_EQ(odsetki[0], std::pair(QStringLiteral("Plik"), QStringLiteral("c:\\odsetki.dat")));
    EXPECT_EQ(odsetki[1], std::pair(QStringLiteral("Cytat"), QStringLiteral("  w cudzysłowie  ")));
    EXPECT_TRUE(qel::ProfileSectionValues(path, QStringLiteral("brak")).isEmpty());

    // The first section of a name answers; sections without the key are left out.
    EXPECT_EQ(qel::ProfileValueInEverySection(path, QStringLiteral("plik")),
              Values({{QStringLiteral("Odsetki"), QStringLiteral("c:\\odsetki.dat")}}));
    EXPECT_EQ(qel::ProfileValueInEverySection(path, QStringLiteral("k")),
              Values({{QStringLiteral("Łączka"), QStringLiteral("1")}}));
    EXPECT_EQ(qel::ProfileIntOf(QStringLiteral("12abc"), 7), 12);
    EXPECT_EQ(qel::ProfileIntOf(QString(), 7), 7);
}

}  // namespace
