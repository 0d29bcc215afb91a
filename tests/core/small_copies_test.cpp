/*
 * Checks the backup copies made around saving a data file, and the stored settings that steer
 * them. Each test runs in a scratch home with a fixed date and a data folder that holds
 * Faktury.dat. Age backdates a file so that deleting copies by age can be tried. The tests expect
 * SaveToFile, when its second argument is true, to keep the previous file under SmallCopyName
 * before writing. They also expect it to go on when no copy can be made and to succeed on a nearly
 * full disk. MakeSmallCopy is also called directly, both to copy a file and to move it.
 */
#include "core/small_copies.h"
#include "core/generic_items.h"
#include "core/interaction.h"
#include "core/settings.h"
#include "platform/atomic_file.h"
#include "platform/paths.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace {

// SetUp registers the persistent classes before any list of generic items is saved or loaded.
class SmallCopies : public ::testing::Test {
protected:
    void SetUp() override { qel::RegisterPersistentClasses(); }

    ScratchHome home{"2002-12-21T15:30:00"};
    QString folder = home.file(QStringLiteral("dane"));
    QString file = folder + QStringLiteral("/Faktury.dat");

    // Sets the modification time to 15:00 on 21 December 2002 minus the given days, so 21 gives 30
    // November 2002 at 15:00. If the file cannot be opened for writing, a failure is recorded and
    // only this helper returns.
    void Age(const QString& path, int days)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2002, 12, 21), QTime(15, 0)).addDays(-days),
                                  QFileDevice::FileModificationTime));
    }
};

TEST_F(SmallCopies, NameFollowsTheWeekOfTheYear)
{
    // In the fixture's December home the copy sits beside the file, with a number between "Kopia"
    // and the file name.
    EXPECT_EQ(SmallCopyName(file), folder + QStringLiteral("/Kopia 287 Faktury.dat"));
    // A second scratch home with an August date gives a different number, and the folder need not
    // exist for the name to be built.
    ScratchHome august("2002-08-21T10:00:00");
    EXPECT_EQ(SmallCopyName(QStringLiteral("/x/Faktury.dat")), QStringLiteral("/x/Kopia 259 Faktury.dat"));
}

TEST_F(SmallCopies, SettingsDefaultsAndStoredForm)
{
    // With nothing stored, Load gives these defaults: copies are made, old copies are not deleted,
    // and the age limit is 21 days.
    const SmallCopySettings defaults = SmallCopySettings::Load();
    EXPECT_TRUE(defaults.make);
    EXPECT_FALSE(defaults.deleteOld);
    EXPECT_EQ(defaults.deleteAfterDays, 21);
    SmallCopySettings changed{false, true, 5};
    changed.Save();
    // A false value is stored as the word NIE.
    EXPECT_EQ(qel::ReadSetting(QStringLiteral("Kopie zapasowe"), QStringLiteral("Wykonuj małe kopie")), QStringLiteral("NIE"));
    const SmallCopySettings back = SmallCopySettings::Load();
    EXPECT_FALSE(back.make);
    EXPECT_TRUE(back.deleteOld);
    EXPECT_EQ(back.deleteAfterDays, 5);
    // Load reads each of these spellings as true, so it accepts more than the form that Save
    // writes.
    for (const char* yes : {"Prawda", "ok", "1", "YES", "tak"}) {
        qel::WriteSetting(QStringLiteral("Kopie zapasowe"), QStringLiteral("Wykonuj małe kopie"), QString::fromUtf8(yes));
        EXPECT_TRUE(SmallCopySettings::Load().make) << yes;
    }
}

TEST_F(SmallCopies, BigCopySettingsDefaultsAndStoredForm)
{
    // Big copies default to one every 14 days, deletion after 21 days, asking before deletion, and
    // no folder.
    const BigCopySettings defaults = BigCopySettings::Load();
    EXPECT_TRUE(defaults.make);
    EXPECT_FALSE(defaults.deleteOld);
    EXPECT_TRUE(defaults.askBeforeDelete);
    EXPECT_EQ(defaults.everyDays, 14);
    EXPECT_EQ(defaults.deleteAfterDays, 21);
    EXPECT_TRUE(defaults.folder.isEmpty());
    const BigCopySettings changed{false, false, false, 7, 30, QStringLiteral("C:\\Kopie\\")};
    changed.Save();
    const QString section = QStringLiteral("Kopie zapasowe");
    // Each false flag goes under a key of its own, again as NIE.
    EXPECT_EQ(qel::ReadSetting(section, QStringLiteral("Kasuj duże kopie automatycznie")), QStringLiteral("NIE"));
    EXPECT_EQ(qel::ReadSetting(section, QStringLiteral("Kasuj duże kopie zapytaj")), QStringLiteral("NIE"));
    const BigCopySettings back = BigCopySettings::Load();
    EXPECT_FALSE(back.make);
    EXPECT_FALSE(back.askBeforeDelete);
    EXPECT_EQ(back.everyDays, 7);
    EXPECT_EQ(back.deleteAfterDays, 30);
    EXPECT_EQ(back.folder, QStringLiteral("C:\\Kopie\\"));
}

TEST_F(SmallCopies, ReplacementCopyBesideTheFile)
{
    // With no file to copy, an empty path is returned.
    EXPECT_TRUE(MakeReplacementCopy(file).isEmpty());  // nothing to copy yet
    ASSERT_TRUE(WriteFileBytes(file, "nowe"));
    ASSERT_TRUE(WriteFileBytes(folder + QStringLiteral("/Kopia Faktury.dat"), "starsza kopia"));
    // The copy with no number is overwritten with the current bytes, and its path is returned.
    EXPECT_EQ(MakeReplacementCopy(file), folder + QStringLiteral("/Kopia Faktury.dat"));
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("/Kopia Faktury.dat")), "nowe");

    // A simulated full disk makes the copy fail with an empty path and a Polish reason, while the
    // earlier copy keeps its bytes. The failure is switched off before the checks so no later
    // write in the process fails.
    qel::SimulateWriteFailure(ENOSPC);
    QString error;
    EXPECT_TRUE(MakeReplacementCopy(file, &error).isEmpty());
    qel::SimulateWriteFailure(0);
    EXPECT_EQ(error, QStringLiteral("brak miejsca na dysku"));
    EXPECT_EQ(ReadFileBytes(folder + QStringLiteral("/Kopia Faktury.dat")), "nowe");
}

TEST_F(SmallCopies, SaveMakesTheCopyOfThePreviousFileFirst)
{
    tQelList list;
    list.Add(new TqelGenericItem);
    qel::ScriptedPrompts script;
    // The first save finds no earlier file, so no small copy appears.
    ASSERT_TRUE(list.SaveToFile(file, true));  // no file yet: no copy
    EXPECT_FALSE(QFileInfo::exists(SmallCopyName(file)));
    const QByteArray first = ReadFileBytes(file);
    list.Add(new TqelGenericItem);
    // The second save first keeps the bytes of the first save under the copy name.
    ASSERT_TRUE(list.SaveToFile(file, true));
    EXPECT_EQ(ReadFileBytes(SmallCopyName(file)), first);
    EXPECT_NE(ReadFileBytes(file), first);

    // With copies switched off, MakeSmallCopy returns false, and it does the same for a file that
    // does not exist.
    SmallCopySettings{false, false, 21}.Save();
    EXPECT_FALSE(MakeSmallCopy(file, false, true));
    EXPECT_FALSE(MakeSmallCopy(folder + QStringLiteral("/brak.dat"), false, true));
}

// On a nearly full disk the copy must not take the space the save needs: it is
// a second name for the old bytes, not a second set of them.
TEST_F(SmallCopies, CopyTakesNoSpaceFromTheSave)
{
    tQelList list;
    // 300 long records make the file large enough for the space limit below to matter.
    for (int k = 0; k < 300; ++k) {
        auto* item = new TqelGenericItem;
        item->g.s[0] = QStringLiteral("Pozycja numer %1 z dłuższym opisem").arg(k);
        list.Add(item);
    }
    qel::ScriptedPrompts script;
    ASSERT_TRUE(list.SaveToFile(file, false));
    const QByteArray first = ReadFileBytes(file);
    script.clear();
    list.Add(new TqelGenericItem);
    // Room for the new file, not for it and a copy of the old one besides.
    qel::SimulateWriteFailure(ENOSPC, first.size() + first.size() / 2);
    const bool saved = list.SaveToFile(file, true);
    qel::SimulateWriteFailure(0);
    EXPECT_TRUE(saved);
    // No prompt means the copy did not fail.
    EXPECT_TRUE(script.asked().isEmpty());
    EXPECT_EQ(ReadFileBytes(SmallCopyName(file)), first);
    EXPECT_GT(ReadFileBytes(file).size(), first.size());
}

// A copy that cannot be made does not cost the save, and the user hears of it.
TEST_F(SmallCopies, SaveGoesOnWithoutACopyAndSaysSo)
{
    tQelList list;
    list.Add(new TqelGenericItem);
    qel::ScriptedPrompts script;
    ASSERT_TRUE(list.SaveToFile(file, false));
    script.clear();
    // Something that is no file already holds the copy's name.
    ASSERT_TRUE(QDir().mkpath(SmallCopyName(file) + QStringLiteral("/zajęte")));
    list.Add(new TqelGenericItem);
    tQelStream expected;
    // The expected bytes come from the list before the save, for comparison afterwards.
    list.SaveToStream(expected);
    EXPECT_TRUE(list.SaveToFile(file, true));
    EXPECT_EQ(ReadFileBytes(file), expected.Data());
    // Exactly one message, which names the saved file.
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_TRUE(script.asked()[0].text.startsWith(
        QStringLiteral("Zapisałem plik %1, ale bez kopii zapasowej poprzedniej wersji: ").arg(file)))
        << script.asked()[0].text.toStdString();
}

TEST_F(SmallCopies, OldCopiesAreDeletedByAgeWhenAsked)
{
    // The copies below are 1500 bytes each. The three deleted ones add up to 4500 bytes, which the
    // message shows as 4 kB.
    ASSERT_TRUE(WriteFileBytes(file, QByteArray(3000, 'x')));
    struct Copy {
        const char* name;
        int days;
        bool deleted;
    } copies[] = {
        {"Kopia 280 Faktury.dat", 30, true},
        {"kopia 281 FAKTURY.DAT", 21, true},
        {"Kopia 285 Faktury.dat", 20, false},
        {"Kopia 270 Inne Faktury.dat", 40, true},  // matches "Kopia * Faktury.dat"
        {"Kopia Faktury.dat", 40, false},
        {"Kopia 270 Towary.dat", 40, false},
    };
    // Every pass writes the copies again, because the pass with deletion removes some of them.
    for (const bool deleteOld : {false, true}) {
        SCOPED_TRACE(deleteOld);
        for (const auto& c : copies) {
            ASSERT_TRUE(WriteFileBytes(folder + u'/' + QString::fromUtf8(c.name), QByteArray(1500, 'k')));
            // Age is counted from 15:00, half an hour before the scratch home's time. So 21 days
            // falls just past the 21-day limit and is deleted, while 20 days is kept.
            Age(folder + u'/' + QString::fromUtf8(c.name), c.days);
        }
        SmallCopySettings{true, deleteOld, 21}.Save();
        qel::ScriptedPrompts script;
        ASSERT_TRUE(MakeSmallCopy(file, false, true));
        // Name matching ignores case, and the numberless replacement copy and copies of other
        // files are left alone.
        for (const auto& c : copies)
            EXPECT_EQ(QFileInfo::exists(folder + u'/' + QString::fromUtf8(c.name)), !(deleteOld && c.deleted)) << c.name;
        // The new copy for today is made whether or not old copies are deleted.
        EXPECT_TRUE(QFileInfo::exists(SmallCopyName(file)));
        // Deletion is reported once, with a count and the space saved. Without deletion nothing is
        // said.
        if (deleteOld) {
            ASSERT_EQ(script.asked().size(), 1);
            EXPECT_EQ(script.asked()[0].text, QStringLiteral("Usunąłem stare, niepotrzebne kopie zapasowe."));
            EXPECT_EQ(script.asked()[0].detail, QStringLiteral("Liczba usuniętych plików: 3\r\nZaoszczędziłem ogółem: 4 kB"));
        } else {
            EXPECT_TRUE(script.asked().isEmpty());
        }
    }
}

TEST_F(SmallCopies, MoveRenamesTheFile)
{
    ASSERT_TRUE(WriteFileBytes(file, "abc"));
    // A true second argument moves the file: the original name is gone and its bytes sit under the
    // copy name.
    ASSERT_TRUE(MakeSmallCopy(file, true, false));
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_EQ(ReadFileBytes(SmallCopyName(file)), QByteArray("abc"));
}

}  // namespace
