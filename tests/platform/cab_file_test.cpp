/*
 * Exercises TCABFile, which writes cabinet archives from a list of files and lists, finds and
 * extracts entries. Archives written here are cross-checked with external tools from cab_tools,
 * and archives made by another writer are read back. The WrittenCabinet fixture writes one
 * three-file archive in SetUp, recording every compress progress callback; most tests then open
 * that archive with a fresh TCABFile. Failure paths check the Polish and English error texts, that
 * the previous archive survives a failed Write, and that nothing lands in the target folder when
 * an entry is refused or damaged.
 */
#include "platform/atomic_file.h"
#include "platform/cab_file.h"
#include "cab_tools.h"
#include "scratch_home.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>

using qel::ECABFileError;
using qel::TCABFile;

namespace {

// Reads a little-endian 16-bit value. For example, bytes 0x39 then 0x30 give 0x3039, which is
// 12345.
quint16 Word(const QByteArray& bytes, int offset)
{
    return quint16(quint8(bytes[offset]) | quint8(bytes[offset + 1]) << 8);
}

qel::TCABFileEntry EntryOf(const QString& path)
{
    qel::TCABFileEntry entry;
    entry.path = path;
    return entry;
}

QStringList FilesIn(const QString& folder)
{
    // Hidden entries are included, so a leftover scratch file starting with a dot would also be
    // counted.
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
}

// A cabinet of three files written by the program, one big enough for two
// compression folders.
class WrittenCabinet : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 1 200 000 incompressible bytes force a second compression folder. The 300 000 repeated
        // bytes compress well.
        contents_ = {{QStringLiteral("Kontrahenci.dat"), IncompressibleBytes(1200000, 1)},
                     {QStringLiteral("qel.ini"), QByteArray("[Ogólne]\r\nA=1\r\n")},
                     {QStringLiteral("Dziennik.dat"), QByteArray(300000, 'x')}};
        TCABFile cab;
        cab.CABFile = home_.file(QStringLiteral("kopie/qelKopiaZapasowa_1.qel"));
        // Each file is written under dane/ and added to the cabinet by its full path.
        for (const auto& [name, bytes] : contents_) {
            const QString path = home_.file(QStringLiteral("dane/") + name);
            ASSERT_TRUE(WriteFileBytes(path, bytes));
            cab.CABFileContents.append(EntryOf(path));
        }
        // Every (position, total) pair is kept so ProgressClimbsToTheTotal can check the sequence.
        cab.OnCompressProgress = [this](qint64 position, qint64 total) { progress_.append({position, total}); };
        cab.Write();
        archive_ = cab.CABFile;
    }

    ScratchHome home_;
    QList<std::pair<QString, QByteArray>> contents_;
    QList<std::pair<qint64, qint64>> progress_;
    QString archive_;
};

}  // namespace

TEST_F(WrittenCabinet, CabextractReadsBareNamesAndTheSameBytes)
{
    // Entries come out without the dane/ folder and in the order they were added.
    EXPECT_EQ(CabextractNames(archive_),
              (QStringList{QStringLiteral("Kontrahenci.dat"), QStringLiteral("qel.ini"), QStringLiteral("Dziennik.dat")}));
    for (const auto& [name, bytes] : contents_)
        EXPECT_EQ(CabextractEntry(archive_, name), bytes) << qPrintable(name);

    const QByteArray header = ReadFileBytes(archive_);
    EXPECT_EQ(Word(header, 32), 12345);  // the set identifier
    EXPECT_EQ(Word(header, 26), 2);      // a new folder after 900 000 bytes
    // No scratch file stays beside the archive.
    EXPECT_EQ(FilesIn(QFileInfo(archive_).absolutePath()), QStringList{QFileInfo(archive_).fileName()});
}

TEST_F(WrittenCabinet, ProgressClimbsToTheTotal)
{
    // The total is the sum of the three input sizes, not the size of the archive.
    const qint64 total = 1200000 + contents_[1].second.size() + 300000;
    ASSERT_FALSE(progress_.isEmpty());
    qint64 last = -1;
    // Each callback must report the same total, and positions must never go back.
    for (const auto& [position, all] : progress_) {
        EXPECT_EQ(all, total);
        EXPECT_GE(position, last);
        last = position;
    }
    EXPECT_EQ(progress_.back().first, total);
}

TEST_F(WrittenCabinet, ListsContainsAndExtractsReplacingTheTarget)
{
    TCABFile cab;
    cab.CABFile = archive_;
    ASSERT_TRUE(cab.List());
    ASSERT_EQ(cab.CABFileContents.size(), 3);
    EXPECT_EQ(cab.CABFileContents[0].path, QStringLiteral("Kontrahenci.dat"));
    EXPECT_EQ(cab.CABFileContents[0].size, 1200000);
    EXPECT_TRUE(cab.CABFileContents[0].date.isValid());
    // Contains matches regardless of letter case.
    EXPECT_TRUE(cab.Contains(QStringLiteral("KONTRAHENCI.DAT")));
    EXPECT_FALSE(cab.Contains(QStringLiteral("Faktury.dat")));

    cab.TargetPath = home_.file(QStringLiteral("odtworzone"));
    // A file already at the target, with no OnOverwrite handler set, must be replaced by the
    // archived bytes.
    ASSERT_TRUE(WriteFileBytes(cab.TargetPath + QStringLiteral("/Dziennik.dat"), "stare"));
    QStringList progressNames;
    cab.OnDecompressProgress = [&](const QString& name, qint64, qint64) { progressNames << name; };
    for (const auto& [name, bytes] : contents_) {
        // Asking by the lower-cased name still finds the entry, and the file is written under its
        // stored name.
        ASSERT_TRUE(cab.Extract(name.toLower())) << qPrintable(name) << qPrintable(cab.LastError());
        EXPECT_EQ(ReadFileBytes(cab.TargetPath + u'/' + name), bytes) << qPrintable(name);
    }
    EXPECT_TRUE(progressNames.contains(QStringLiteral("qel.ini")));
    // Exactly the three extracted files remain; no scratch file stays behind.
    EXPECT_EQ(FilesIn(cab.TargetPath).size(), 3);

    EXPECT_FALSE(cab.Extract(QStringLiteral("Faktury.dat")));
    EXPECT_TRUE(cab.LastError().contains(QStringLiteral("Nie znalazłem pliku Faktury.dat")));
}

TEST_F(WrittenCabinet, ADeclinedOverwriteKeepsTheFile)
{
    TCABFile cab;
    cab.CABFile = archive_;
    cab.TargetPath = home_.file(QStringLiteral("odtworzone"));
    const QString kept = cab.TargetPath + QStringLiteral("/qel.ini");
    ASSERT_TRUE(WriteFileBytes(kept, "moje"));
    // A handler that declines makes Extract fail and leaves the existing file untouched.
    cab.OnOverwrite = [](const QString&) { return false; };
    EXPECT_FALSE(cab.Extract(QStringLiteral("qel.ini")));
    EXPECT_EQ(ReadFileBytes(kept), "moje");
}

// A failed write names the file and the reason, and the previous archive stays whole.
TEST_F(WrittenCabinet, AFailedWriteKeepsThePreviousArchive)
{
    const QByteArray before = ReadFileBytes(archive_);
    TCABFile cab;
    cab.CABFile = archive_;
    cab.CABFileContents.append(EntryOf(home_.file(QStringLiteral("dane/Kontrahenci.dat"))));
    // Injects an ENOSPC failure into later writes. The call with 0 after the catch turns it off
    // again, so the following checks read the disk normally.
    qel::SimulateWriteFailure(ENOSPC, 1000);
    try {
        cab.Write();
        ADD_FAILURE() << "written on a full disk";
    } catch (const ECABFileError& error) {
        // Code 6 maps to "Could not create cabinet file". The message is that text, a newline, the
        // archive path and the Polish reason for ENOSPC.
        EXPECT_EQ(error.code(), 6);
        EXPECT_EQ(error.message(),
                  QStringLiteral("Could not create cabinet file\n%1: brak miejsca na dysku").arg(archive_));
    }
    qel::SimulateWriteFailure(0);
    EXPECT_EQ(ReadFileBytes(archive_), before);
    // Only the archive remains in its folder, so no scratch file was left by the failed write.
    EXPECT_EQ(FilesIn(QFileInfo(archive_).absolutePath()).size(), 1);

    // A missing input file fails with code 1 before the archive is touched.
    cab.CABFileContents = {EntryOf(home_.file(QStringLiteral("dane/brak.dat")))};
    try {
        cab.Write();
        ADD_FAILURE() << "written without its file";
    } catch (const ECABFileError& error) {
        EXPECT_EQ(error.code(), 1);
        EXPECT_TRUE(error.message().startsWith(QStringLiteral("Failure opening file to be stored in cabinet\n")));
    }
    EXPECT_EQ(ReadFileBytes(archive_), before);
}

// Names in the archive that would lead out of the target folder are refused;
// the bytes of a name are not covered by any checksum, so they are changed here.
TEST_F(WrittenCabinet, NamesWithFoldersExtractNothing)
{
    const QStringList homeBefore = FilesIn(home_.path());
    // The names cover parent-folder steps with either separator, a subfolder, an absolute path and
    // a drive-relative path.
    for (const char* name : {"..\\i.xy", "../i.xy", "..\\..\\x", "sub\\i.x", "/tmp/ix", "c:i.xyz"}) {
        QByteArray bytes = ReadFileBytes(archive_);
        // The trailing NUL ties the match to the stored, NUL-terminated entry name rather than to
        // any other occurrence of the text.
        const qsizetype at = bytes.indexOf(QByteArray("qel.ini\0", 8));
        ASSERT_GT(at, 0);
        bytes.replace(at, 7, QByteArray(name));  // as long as "qel.ini"
        const QString damaged = home_.file(QStringLiteral("zle/a.cab"));
        ASSERT_TRUE(WriteFileBytes(damaged, bytes));

        TCABFile cab;
        cab.CABFile = damaged;
        cab.TargetPath = home_.file(QStringLiteral("zle/cel"));
        ASSERT_TRUE(cab.List()) << name;
        // The renamed entry is the second one, because qel.ini was added second.
        const QString stored = cab.CABFileContents[1].path;
        EXPECT_FALSE(cab.Extract(stored)) << name;
        EXPECT_FALSE(cab.LastError().isEmpty()) << name;
        // Not even the target folder cel may be created inside zle.
        EXPECT_EQ(FilesIn(home_.file(QStringLiteral("zle"))), QStringList{QStringLiteral("a.cab")}) << name;
        // Nothing may appear anywhere else under the home folder either.
        EXPECT_EQ(FilesIn(home_.path()), homeBefore + QStringList{QStringLiteral("zle")}) << name;
        ASSERT_TRUE(QDir(home_.file(QStringLiteral("zle"))).removeRecursively());
    }
}

// Whatever is wrong with the archive, reading it ends in a Polish reason and
// the target folder gets nothing.
TEST_F(WrittenCabinet, DamagedOrForeignFilesSayWhy)
{
    const QByteArray whole = ReadFileBytes(archive_);
    QByteArray flipped = whole;
    // An odd count: the checksum is a XOR of words, blind to whole words inverted twice.
    for (qsizetype i = whole.size() / 2; i < whole.size() / 2 + 61; ++i)
        flipped[i] = char(~flipped[i]);
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"text", QByteArray("To nie jest archiwum.\r\n")},
        {"header only", whole.left(40)},
        {"truncated", whole.left(whole.size() / 2)},
        {"damaged data", flipped},
    };
    for (const auto& c : cases) {
        const QString path = home_.file(QStringLiteral("zle/a.cab"));
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        TCABFile cab;
        cab.CABFile = path;
        cab.TargetPath = home_.file(QStringLiteral("zle/cel"));
        // The && chain stops calling Extract after the first failure. The last one that failed
        // leaves its reason in LastError.
        bool extractedAll = cab.List();
        for (const auto& [name, bytes] : contents_)
            extractedAll = extractedAll && cab.Extract(name) && ReadFileBytes(cab.TargetPath + u'/' + name) == bytes;
        EXPECT_FALSE(extractedAll) << c.what;
        EXPECT_FALSE(cab.LastError().isEmpty()) << c.what;
        // What did come out whole is there; nothing else is.
        for (const QString& name : FilesIn(cab.TargetPath))
            EXPECT_TRUE(ReadFileBytes(cab.TargetPath + u'/' + name) == CabextractEntry(archive_, name))
                << c.what << " " << qPrintable(name);
        ASSERT_TRUE(QDir(home_.file(QStringLiteral("zle"))).removeRecursively());
    }
    TCABFile missing;
    missing.CABFile = home_.file(QStringLiteral("brak.cab"));
    EXPECT_FALSE(missing.List());
    // A missing archive makes List fail, with the Polish "file does not exist" text followed by
    // the path.
    EXPECT_EQ(missing.LastError(), QStringLiteral("Plik nie istnieje!\n") + missing.CABFile);
}

TEST(CabFile, ReadsACabinetOfGcab)
{
    ScratchHome home;
    // One million incompressible bytes give the other writer's archive real compressed data to
    // decode.
    const QByteArray big = IncompressibleBytes(1000000, 7);
    ASSERT_TRUE(WriteFileBytes(home.file(QStringLiteral("we/Faktury.dat")), big));
    ASSERT_TRUE(WriteFileBytes(home.file(QStringLiteral("we/qel.ini")), "[A]\r\n"));
    const QString archive = home.file(QStringLiteral("gcab.cab"));
    ASSERT_TRUE(GcabCreate(archive, {home.file(QStringLiteral("we/Faktury.dat")), home.file(QStringLiteral("we/qel.ini"))}));

    TCABFile cab;
    cab.CABFile = archive;
    cab.TargetPath = home.file(QStringLiteral("wy"));
    ASSERT_TRUE(cab.List());
    ASSERT_EQ(cab.CABFileContents.size(), 2);
    // The second entry is qel.ini, whose "[A]\r\n" is 5 bytes.
    EXPECT_EQ(cab.CABFileContents[1].path, QStringLiteral("qel.ini"));
    EXPECT_EQ(cab.CABFileContents[1].size, 5);
    ASSERT_TRUE(cab.Extract(QStringLiteral("Faktury.dat"))) << qPrintable(cab.LastError());
    ASSERT_TRUE(cab.Extract(QStringLiteral("qel.ini"))) << qPrintable(cab.LastError());
    EXPECT_EQ(ReadFileBytes(home.file(QStringLiteral("wy/Faktury.dat"))), big);
    EXPECT_EQ(ReadFileBytes(home.file(QStringLiteral("wy/qel.ini"))), "[A]\r\n");
}

// Names are matched as Windows matches them: of two entries differing only in
// letter case, either name gives the first, written under its own name.
TEST(CabFile, NamesDifferingInCaseGiveTheFirstUnderItsOwnName)
{
    ScratchHome home;
    ASSERT_TRUE(WriteFileBytes(home.file(QStringLiteral("a/Dane.dat")), "pierwszy"));
    ASSERT_TRUE(WriteFileBytes(home.file(QStringLiteral("b/DANE.DAT")), "drugi"));
    const QString archive = home.file(QStringLiteral("gcab.cab"));
    ASSERT_TRUE(GcabCreate(archive, {home.file(QStringLiteral("a/Dane.dat")), home.file(QStringLiteral("b/DANE.DAT"))}));

    TCABFile cab;
    cab.CABFile = archive;
    cab.TargetPath = home.file(QStringLiteral("wy"));
    ASSERT_TRUE(cab.List());
    ASSERT_EQ(cab.CABFileContents.size(), 2);
    ASSERT_TRUE(cab.Extract(QStringLiteral("DANE.DAT"))) << qPrintable(cab.LastError());
    EXPECT_EQ(ReadFileBytes(home.file(QStringLiteral("wy/Dane.dat"))), "pierwszy");
    // No second file is written under the other entry's name.
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("wy/DANE.DAT"))));
}

TEST(CabFile, ErrorTextsOfTheWriter)
{
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0, "No error"},
        {1, "Failure opening file to be stored in cabinet"},
        {2, "Failure reading file to be stored in cabinet"},
        {3, "Insufficient memory in FCI"},
        {4, "Could not create a temporary file"},
        {5, "Unknown compression type"},
        {6, "Could not create cabinet file"},
        {7, "Client requested abort"},
        {8, "Failure compressing data"},
        {9, "Unknown error"},
        {-1, "Unknown error"},
    };
    // Codes 0 to 8 have their own texts. 9 and -1 both fall through to "Unknown error".
    for (const auto& c : cases)
        EXPECT_EQ(qel::CabErrorText(c.code), QString::fromLatin1(c.text)) << c.code;
    // Without a file detail, the exception message is just the text for its code.
    EXPECT_EQ(ECABFileError(5).message(), QStringLiteral("Unknown compression type"));
}

TEST(CabFile, StoredUncompressedAndLzxRefused)
{
    ScratchHome home;
    ASSERT_TRUE(WriteFileBytes(home.file(QStringLiteral("a.dat")), "abc"));
    TCABFile cab;
    cab.CABFile = home.file(QStringLiteral("a.cab"));
    cab.CABFileContents = {EntryOf(home.file(QStringLiteral("a.dat")))};
    // typNone stores the bytes uncompressed, and the external extractor still reads them.
    cab.CompressionType = qel::TCompressionType::typNone;
    cab.Write();
    EXPECT_EQ(CabextractEntry(cab.CABFile, QStringLiteral("a.dat")), "abc");
    cab.CompressionType = qel::TCompressionType::typLZX;
    // LZX is not supported, so Write throws instead of writing.
    EXPECT_THROW(cab.Write(), ECABFileError);
}
