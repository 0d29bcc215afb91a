/*
 * Checks how executables are identified by the company, product and version they carry. It also
 * checks how running processes are listed. The test binary links the same identity as the program,
 * so reading its own file must give back what OwnApplicationIdentity reports. Files without an
 * identity must still yield a display name taken from the file name. RunningExecutables is checked
 * against a child process started with QProcess, both unfiltered and filtered by a home folder
 * passed through the QEL_HOME environment variable.
 */
#include "platform/app_identity.h"
#include "scratch_home.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

TEST(AppIdentity, OurExecutablesCarryIt)
{
    const TNazwaAplikacji own = qel::OwnApplicationIdentity();
    EXPECT_EQ(own.companyName, QStringLiteral("QEL"));
    EXPECT_EQ(own.productName, QStringLiteral("Mirtal"));
    // Three dots means the version has four dot-separated parts.
    EXPECT_EQ(own.version.count(u'.'), 3);
    // The display name is built as product, company in brackets, then version.
    EXPECT_EQ(own.displayName, QStringLiteral("Mirtal (QEL) ") + own.version);

    // This test program links the same identity, so its file shows it to others.
    const TNazwaAplikacji read = qel::ReadApplicationIdentity(QCoreApplication::applicationFilePath());
    EXPECT_EQ(read.companyName, own.companyName);
    EXPECT_EQ(read.productName, own.productName);
    EXPECT_EQ(read.version, own.version);
    EXPECT_EQ(read.comments, own.comments);
    EXPECT_EQ(read.fileDescription, own.fileDescription);
    EXPECT_EQ(read.displayName, own.displayName);
}

TEST(AppIdentity, FilesWithoutItGiveTheFileName)
{
    ScratchHome home;
    const QByteArray self = ReadFileBytes(QCoreApplication::applicationFilePath());
    ASSERT_GT(self.size(), 4096);
    QByteArray hugeCount = self.left(64);
    // The two bytes at 0x3c hold the section header count in a 64-bit ELF header. Setting both to
    // 0xff makes the count 65535, far beyond the 64 bytes kept.
    hugeCount[0x3c] = '\xff';
    hugeCount[0x3d] = '\xff';
    const struct {
        const char* name;
        QByteArray bytes;
        const char* display;
    } cases[] = {
        {"kalkulator.v2.exe", "MZ not an ELF file", "kalkulator"},
        {"pusty", QByteArray(), "pusty"},
        {"ucięty.bin", self.left(self.size() / 2), "ucięty"},   // section table cut off
        {"nagłówek", self.left(40), "nagłówek"},
        {"licznik", hugeCount, "licznik"},
        {".ukryty", "\x7f" "ELF\x02\x01", ""},
    };
    // The display name is the file name up to its first dot. So "kalkulator.v2.exe" gives
    // "kalkulator", and ".ukryty" gives an empty name even though it starts like an ELF file.
    for (const auto& c : cases) {
        const QString path = home.file(QString::fromUtf8(c.name));
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        const TNazwaAplikacji identity = qel::ReadApplicationIdentity(path);
        EXPECT_TRUE(identity.companyName.isEmpty() && identity.productName.isEmpty() && identity.version.isEmpty()) << c.name;
        EXPECT_EQ(identity.displayName, QString::fromUtf8(c.display)) << c.name;
    }
    // A path that does not exist still gets a display name from its file name.
    EXPECT_EQ(qel::ReadApplicationIdentity(home.file(QStringLiteral("brak.exe"))).displayName, QStringLiteral("brak"));
    // A system shell carries no identity, so its company is empty.
    EXPECT_EQ(qel::ReadApplicationIdentity(QStandardPaths::findExecutable(QStringLiteral("sh"))).companyName, QString());
}

TEST(AppIdentity, RunningExecutables)
{
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted());
    const QStringList running = qel::RunningExecutables();
    // The list is taken before the child is killed, so sleep is running while it is gathered.
    other.kill();
    other.waitForFinished();

    // Entries are canonical paths, so both sides are canonicalised before comparing.
    EXPECT_TRUE(running.contains(QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath()));
    EXPECT_TRUE(running.contains(QFileInfo(QStandardPaths::findExecutable(QStringLiteral("sleep"))).canonicalFilePath()));
    // Equal sizes of the list and its set mean no path appears twice.
    EXPECT_EQ(running.size(), QSet<QString>(running.cbegin(), running.cend()).size());
}

// Only the processes working in a home share its data.
TEST(AppIdentity, RunningExecutablesOnAHome)
{
    ScratchHome home;
    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QEL_HOME"), home.file(QStringLiteral("wspólny")));
    other.setProcessEnvironment(env);
    other.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(other.waitForStarted());
    const QString sleep = QFileInfo(QStandardPaths::findExecutable(QStringLiteral("sleep"))).canonicalFilePath();
    // Only a process whose QEL_HOME names this folder is counted. The same sleep binary must
    // appear here and be absent for a different folder.
    const QStringList shared = qel::RunningExecutables(home.file(QStringLiteral("wspólny")));
    const QStringList elsewhere = qel::RunningExecutables(home.file(QStringLiteral("inny")));
    other.kill();
    other.waitForFinished();
    EXPECT_TRUE(shared.contains(sleep));
    EXPECT_FALSE(elsewhere.contains(sleep));
}
