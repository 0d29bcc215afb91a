#include "platform/atomic_file.h"
#include "platform/instance_mark.h"
#include "platform/paths.h"
#include "scratch_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Returns the permission bits, setuid, setgid and sticky included, through stat. 0xFFFF lies
// outside that range, so a missing path never equals an expected mode.
unsigned ModeOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0xFFFF;
    return st.st_mode & 07777;
}

// A permissive umask for one test, put back afterwards.
class OpenUmask {
public:
    // umask installs the new mask and returns the old one, which the destructor puts back. The
    // mask is process-wide, so it holds for everything the test creates.
    OpenUmask() : old_(::umask(0)) {}
    ~OpenUmask() { ::umask(old_); }

private:
    mode_t old_;
};

}  // namespace

// Whatever the umask, what the program makes in its home is its owner's alone;
// elsewhere (a place the user chose) the umask decides.
TEST(HomeFiles, PrivateInTheHomeUmaskElsewhere)
{
    ScratchHome scratch;
    OpenUmask umask;
    const QString home = scratch.file(QStringLiteral("nowy/dom"));
    qputenv("QEL_HOME", QFile::encodeName(home));

    // After QelHome, the home folder is 0700 while its new parent nowy is 0777, the zero umask
    // untouched.
    EXPECT_EQ(qel::QelHome(), home);
    EXPECT_EQ(ModeOf(home), 0700u);
    EXPECT_EQ(ModeOf(scratch.file(QStringLiteral("nowy"))), 0777u);  // above the home
    EXPECT_EQ(ModeOf(qel::ProgramFolder()), 0700u);

    const QString data = home + QStringLiteral("/Mirtal/dane/Kontrahenci.dat");
    ASSERT_TRUE(qel::WriteFileAtomically(data, "abc"));
    EXPECT_EQ(ModeOf(data), 0600u);
    EXPECT_EQ(ModeOf(home + QStringLiteral("/Mirtal/dane")), 0700u);
    // KeepDamagedCopy returns the copy's path. The copy follows the rule of its source's place:
    // 0600 inside the home here, 0666 for the file outside it below.
    EXPECT_EQ(ModeOf(qel::KeepDamagedCopy(data)), 0600u);

    // A file replaced by a save keeps its own mode.
    ASSERT_TRUE(QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    // The save replaces the file, yet the mode 0640 is carried over instead of being reset to
    // 0600.
    ASSERT_TRUE(qel::WriteFileAtomically(data, "abcd"));
    EXPECT_EQ(ModeOf(data), 0640u);

    const QString exe = scratch.file(QStringLiteral("bin/mirtal"));
    // Exactly one mark file appears under run. Only its mode and that of run are checked, not its
    // name.
    ASSERT_TRUE(qel::CreateInstanceMark(exe).created);
    const QStringList marks = QDir(home + QStringLiteral("/run")).entryList(QDir::Files);
    ASSERT_EQ(marks.size(), 1);
    EXPECT_EQ(ModeOf(home + QStringLiteral("/run/") + marks[0]), 0600u);
    EXPECT_EQ(ModeOf(home + QStringLiteral("/run")), 0700u);
    qel::DeleteInstanceMark(exe);

    const QString elsewhere = scratch.file(QStringLiteral("eksport/lista.txt"));
    ASSERT_TRUE(qel::WriteFileAtomically(elsewhere, "abc"));
    EXPECT_EQ(ModeOf(elsewhere), 0666u);
    EXPECT_EQ(ModeOf(scratch.file(QStringLiteral("eksport"))), 0777u);
    EXPECT_EQ(ModeOf(qel::KeepDamagedCopy(elsewhere)), 0666u);
}

TEST(HomeFiles, PathsInTheHomeAreStoredAsDrivePaths)
{
    ScratchHome home;
    struct Case {
        QString real;
        QString stored;
    };
    const Case cases[] = {
        {home.file(QStringLiteral("Mirtal/Kontrahenci.dat")), QStringLiteral("C:\\Mirtal\\Kontrahenci.dat")},
        {home.file(QStringLiteral("odsetki.dat")), QStringLiteral("C:\\odsetki.dat")},
        {home.file(QStringLiteral("Mirtal/./x/../Łódź.dat")), QStringLiteral("C:\\Mirtal\\Łódź.dat")},
        {home.file(QStringLiteral("qel/")), QStringLiteral("C:\\qel\\")},
        {home.path(), QStringLiteral("C:\\")},
        {home.path() + QStringLiteral("-inny/Kontrahenci.dat"), home.path() + QStringLiteral("-inny/Kontrahenci.dat")},
        {QStringLiteral("/media/pendrive/Kontrahenci.dat"), QStringLiteral("/media/pendrive/Kontrahenci.dat")},
        {QStringLiteral("C:\\Mirtal\\a.dat"), QStringLiteral("C:\\Mirtal\\a.dat")},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qel::StoredPath(c.real), c.stored) << c.real.toStdString();
        // Only absolute real paths are mapped back. cleanPath on both sides absorbs the . and ..
        // segments and the trailing slash.
        if (c.real.startsWith(u'/')) {
            EXPECT_EQ(QDir::cleanPath(qel::MapWindowsPath(c.stored)), QDir::cleanPath(c.real));
        }
    }
}
