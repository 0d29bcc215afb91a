/*
 * Checks that RunningFamilyPrograms, given this program's path and the executables running, keeps
 * only the one other program of the family and reports it by display name rather than by path.
 */
#include "core/family_check.h"

#include "scratch_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(FamilyCheck, KeepsOnlyOtherProgramsOfTheFamily)
{
    ScratchHome home;
    const QString self = QCoreApplication::applicationFilePath();
    // Copies the test binary under a new name into the scratch home, so the entries are real files
    // differing only by name.
    auto copy = [&](const QString& name) {
        const QString path = QDir(home.path()).filePath(name);
        QFile::copy(self, path);
        return path;
    };
    const QString other = copy(QStringLiteral("mirtal2"));
    const QStringList running = {self, QStringLiteral("/bin/sh"), other, copy(QStringLiteral("qelstart")),
                                 copy(QStringLiteral("instaluj"))};
    const QStringList names = RunningFamilyPrograms(self, running);
    ASSERT_EQ(names.size(), 1);
    // Of the three copies only "mirtal2" is kept, and it is named by its title, not its path.
    EXPECT_TRUE(names[0].startsWith(QStringLiteral("Mirtal (QEL) "))) << names[0].toStdString();
}

}  // namespace
