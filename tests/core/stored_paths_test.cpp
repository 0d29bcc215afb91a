#include "core/database.h"
#include "core/generic_items.h"
#include "core/interaction.h"
#include "core/session.h"
#include "core/settings.h"
#include "core/stored_paths.h"
#include "platform/paths.h"
#include "scratch_home.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Every file below a folder with its bytes, to show that nothing there changed.
QMap<QString, QByteArray> Contents(const QString& folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(path.mid(folder.size()), ReadFileBytes(path));
    }
    return files;
}

// Two homes side by side in one scratch folder; QEL_HOME names the one in use.
class CopiedHome : public ::testing::Test {
protected:
    void SetUp() override { qel::RegisterPersistentClasses(); }

    void Use(const QString& home) { qputenv("QEL_HOME", QFile::encodeName(home)); }
    void CopyHome() { ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), original, copy}), 0); }

    // The contractors database of the home in use, one record added and saved.
    static void AddContractorAndSave()
    {
        qel::SessionScope session;
        qel::ScriptedPrompts script;
        tQelList contractors;
        QString path;
        qel::ConstructDatabase(contractors, qel::dbContractors, path);
        EXPECT_EQ(path, qel::ProgramFolder() + QStringLiteral("/Kontrahenci.dat"));
        auto* item = new TqelGenericItem;
        item->g.s[0] = QStringLiteral("Nowy kontrahent");
        contractors.Add(item);
        EXPECT_TRUE(contractors.Save());
    }

    ScratchHome scratch{"2002-12-21T15:30:00"};
    const QString original = scratch.file(QStringLiteral("dom"));
    const QString copy = scratch.file(QStringLiteral("kopia"));
};

// A home of this build stores drive paths: its copy saves into its own files.
TEST_F(CopiedHome, SavesIntoItsOwnFiles)
{
    Use(original);
    AddContractorAndSave();
    qel::InterestTableFile();
    CopyHome();
    const QMap<QString, QByteArray> before = Contents(original);

    Use(copy);
    EXPECT_EQ(qel::RebaseStoredPaths(), QString());
    AddContractorAndSave();
    EXPECT_EQ(Contents(original), before);
    EXPECT_NE(Contents(copy), before);
}

// A home of an earlier build held real paths into itself: at the first start in
// its copy they are rebased onto the copy, once; a real path elsewhere stays.
TEST_F(CopiedHome, RealPathsOfAnEarlierBuildAreRebasedOnce)
{
    Use(original);
    const QString key = qel::DatabaseLocationsKey();
    const QString contractors = original + QStringLiteral("/Mirtal/Kontrahenci.dat");
    const QString elsewhere = scratch.file(QStringLiteral("pendrive/Banki.dat"));
    for (const int hive : {qel::kHiveCurrentUser, qel::kHiveLocalMachine}) {
        ASSERT_TRUE(qel::RegWriteString(hive, key, QStringLiteral("tts_Kontrahenci"), contractors));
        ASSERT_TRUE(qel::RegWriteString(hive, key, QStringLiteral("tts_Banki"), elsewhere));
    }
    ASSERT_TRUE(qel::IniWriteString(qel::QelIniPath(), QStringLiteral("Odsetki"), QStringLiteral("Plik"),
                                    original + QStringLiteral("/odsetki.dat")));
    ASSERT_TRUE(WriteFileBytes(contractors, QByteArray::fromHex("000000000000")));
    CopyHome();
    const QMap<QString, QByteArray> before = Contents(original);

    Use(copy);
    EXPECT_EQ(qel::RebaseStoredPaths(), original);
    for (const int hive : {qel::kHiveCurrentUser, qel::kHiveLocalMachine}) {
        EXPECT_EQ(qel::RegReadValue(hive, key, QStringLiteral("tts_Kontrahenci")),
                  QStringLiteral("C:\\Mirtal\\Kontrahenci.dat"));
        EXPECT_EQ(qel::RegReadValue(hive, key, QStringLiteral("tts_Banki")), elsewhere);
    }
    EXPECT_EQ(qel::IniReadString(qel::QelIniPath(), QStringLiteral("Odsetki"), QStringLiteral("Plik")),
              QStringLiteral("C:\\odsetki.dat"));
    AddContractorAndSave();
    EXPECT_EQ(Contents(original), before);

    // Marked: a path the user points at the other home afterwards is kept.
    ASSERT_TRUE(qel::RegWriteString(qel::kHiveCurrentUser, key, QStringLiteral("tts_Kontrahenci"), contractors));
    EXPECT_EQ(qel::RebaseStoredPaths(), QString());
    EXPECT_EQ(qel::RegReadValue(qel::kHiveCurrentUser, key, QStringLiteral("tts_Kontrahenci")), contractors);
}

}  // namespace
