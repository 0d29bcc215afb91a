/*
 * Tests the backup options window and the archive restore window against a scratch home. The
 * fixture writes known bytes into the users database file and creates a copies folder, which it
 * stores in the big-copy settings. It also swaps the end-after-restore hook for a counter, so a
 * restore bumps `ended` instead of ending the test process, and TearDown puts the old hook back.
 * The restore tests make one big copy, overwrite the users file, then restore it and check that
 * the original bytes are back and that `ended` is 1.
 */
#include "care/windows/backups_window.h"

#include "controls/htm_listbox.h"
#include "core/database.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/paths.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

namespace {

class BackupWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The known content lets the restore tests tell the backed-up bytes from the "zmienione"
        // bytes written after the copy.
        ASSERT_TRUE(WriteFileBytes(QDir(qel::ProgramFolder()).filePath(qel::DatabaseDefaultFileName(qel::dbUsers)), "dane"));
        ASSERT_TRUE(qel::MakeFolder(folder));
        BigCopySettings settings = BigCopySettings::Load();
        // The folder goes in through StoredPath, so reading it back needs MapWindowsPath, as
        // ClosingStoresTheFields does.
        settings.folder = qel::StoredPath(folder);
        settings.Save();
        // The old hook is kept for TearDown, because the lambda below captures this fixture and
        // must not outlive it.
        previousEnd_ = EndProgramAfterRestore();
        EndProgramAfterRestore() = [this] { ++ended; };
    }
    void TearDown() override { EndProgramAfterRestore() = previousEnd_; }

    // Members are built in declaration order, so home must exist before folder calls home.file.
    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
    QString folder = home.file(QStringLiteral("kopie"));
    int ended = 0;

private:
    std::function<void()> previousEnd_;
};

}  // namespace

// "nie usuwaj starych kopii" stores both deletion flags false; the folder is
// stored with its separator.
TEST_F(BackupWindows, ClosingStoresTheFields)
{
    TeOpcjeKopiiZapasowych w;
    // A fresh window starts with the big-copy deletion set to ask first.
    EXPECT_TRUE(w.findChild<QRadioButton*>(QStringLiteral("rbDuzeZapytaj"))->isChecked());
    w.findChild<QRadioButton*>(QStringLiteral("rbDuzeNieUsuwaj"))->setChecked(true);
    w.findChild<QRadioButton*>(QStringLiteral("rbMaleAutomatycznie"))->setChecked(true);
    w.findChild<QLineEdit*>(QStringLiteral("eFolder"))->setText(home.file(QStringLiteral("inne")));
    // The fields are checked after reject, so closing without accepting still saves the settings.
    w.reject();
    const BigCopySettings big = BigCopySettings::Load();
    EXPECT_FALSE(big.deleteOld);
    EXPECT_FALSE(big.askBeforeDelete);
    // The folder was typed without a trailing separator and is read back with one.
    EXPECT_EQ(qel::MapWindowsPath(big.folder), home.file(QStringLiteral("inne/")));
    // The small-copy choice was set to automatic, so its deleteOld reads true.
    EXPECT_TRUE(SmallCopySettings::Load().deleteOld);
}

TEST_F(BackupWindows, RestoreTabListsTheCopies)
{
    ASSERT_TRUE(MakeBigCopy(QString(), QString(), false, false, false));
    TeOpcjeKopiiZapasowych w(TeOpcjeKopiiZapasowych::pgOdtwarzanie);
    auto* list = w.findChild<TqelHTMSimplelistbox*>(QStringLiteral("lbKopie"));
    ASSERT_EQ(list->count(), 1);
    // The list entry is HTML whose link target is the archive's path.
    EXPECT_TRUE(list->item(0)->text().contains(QStringLiteral("<a href=\"%1\">").arg(LastBigCopy())));
}

// Ticked entries are restored, the count is told and the program ends.
TEST_F(BackupWindows, RestoringTickedFilesEndsTheProgram)
{
    const QString users = QDir(qel::ProgramFolder()).filePath(qel::DatabaseDefaultFileName(qel::dbUsers));
    ASSERT_TRUE(MakeBigCopy(QString(), QString(), false, false, false));
    ASSERT_TRUE(WriteFileBytes(users, "zmienione"));
    TeQelCabRozpakuj w(LastBigCopy());
    auto* list = w.findChild<QListWidget*>(QStringLiteral("clPliki"));
    ASSERT_GE(list->count(), 1);
    // Only the users database row is ticked, so the reported count below is 1.
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(list->item(row)->text().contains(qel::DatabaseDefaultFileName(qel::dbUsers))
                                           ? Qt::Checked
                                           : Qt::Unchecked);
    qel::ScriptedPrompts script;  // every question answered yes
    w.restoreTicked();
    EXPECT_EQ(ReadFileBytes(users), "dane");
    EXPECT_EQ(ended, 1);
    ASSERT_FALSE(script.asked().isEmpty());
    // The first question is the warning about running programs and the last reports the number of
    // files restored.
    EXPECT_TRUE(script.asked().front().text.startsWith(QStringLiteral("Jeśli aktualnie są uruchomione")));
    EXPECT_EQ(script.asked().back().text, QStringLiteral("!Liczba odtworzonych plików: 1"));

    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(Qt::Unchecked);
    // With nothing ticked, restoreTicked throws EQelError instead of restoring nothing and ending.
    EXPECT_THROW(w.restoreTicked(), EQelError);
}

// "Odtwórz z tej kopii": the present data are copied first, the chosen file
// restored in the restore window, and the program ends.
TEST_F(BackupWindows, RestoreFromTheListCopiesFirst)
{
    const QString users = QDir(qel::ProgramFolder()).filePath(qel::DatabaseDefaultFileName(qel::dbUsers));
    ASSERT_TRUE(MakeBigCopy(QString(), QString(), false, false, false));
    const QString archive = LastBigCopy();
    ASSERT_TRUE(WriteFileBytes(users, "zmienione"));
    TeOpcjeKopiiZapasowych w(TeOpcjeKopiiZapasowych::pgOdtwarzanie);
    qel::ScriptedPrompts script;
    // Replies are used in order: two OKs for the questions before the restore window, then the
    // Reply that works inside it.
    script.answer(qel::mrOk).answer(qel::mrOk);
    qel::Reply restore;
    restore.act = [](QDialog& dialog) {
        // The act runs when the restore window opens as a dialog; dynamic_cast to a reference
        // throws std::bad_cast if a different dialog comes.
        auto& window = dynamic_cast<TeQelCabRozpakuj&>(dialog);
        auto* list = window.findChild<QListWidget*>(QStringLiteral("clPliki"));
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->text().startsWith(qel::DatabaseDefaultFileName(qel::dbUsers)))
                window.restoreOne(row);
    };
    script.answer(restore);
    w.restoreFrom(archive);
    EXPECT_EQ(ReadFileBytes(users), "dane");
    EXPECT_EQ(ended, 1);
    // Two archives are expected: the one made above and the copy of the present data taken before
    // restoring.
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.qel")}, QDir::Files).size(), 2);  // the copy made first
    // The last message announces that the program will now close.
    EXPECT_EQ(script.asked().back().text, QStringLiteral("?Aby zachować integralność danych, zamknę teraz program."));
}
