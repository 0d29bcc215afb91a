/*
 * Checks how the desktop opener turns typed phone text into tel: URLs and hands URLs to xdg-open.
 * TelephoneUrlTest runs fixed strings through TelephoneUrl. FakeXdgOpen puts shell scripts named
 * xdg-open and xdg-mime first on PATH and steers their answers through environment variables, so
 * OpenWithXdg starts real child processes whose argument and exit status the test controls.
 * RecordedDesktop is checked as a scoped opener that stacks: the inner one records while it lives,
 * then the outer one answers with its chosen result.
 */
#include "platform/desktop_open.h"

#include "scratch_home.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// One table row holds the free text as typed and the URL expected from it, both UTF-8. An empty
// url means that no number was found.
struct TelCase {
    const char* number;
    const char* url;
};

class TelephoneUrlTest : public ::testing::TestWithParam<TelCase> {};

// The rows show the rule. Spaces, brackets, dashes, slashes and dots inside a number are dropped,
// and a leading plus is kept. Text after a later word or comma is not joined on, so "601 234 567,
// 602 000 111" gives tel:601234567.
TEST_P(TelephoneUrlTest, KeepsThePlusAndTheDigitsOfTheFirstNumber)
{
    EXPECT_EQ(qel::TelephoneUrl(QString::fromUtf8(GetParam().number)), QString::fromUtf8(GetParam().url));
}

// Input with no digit 0-9 maps to an empty string rather than to a bare "tel:". This covers the
// empty text, a word and a lone plus.
INSTANTIATE_TEST_SUITE_P(Numbers, TelephoneUrlTest, ::testing::Values(
    TelCase{"(22) 123-45-67", "tel:221234567"},
    TelCase{"+48 22 123 45 67", "tel:+48221234567"},
    TelCase{"tel. 22/123.45.67 wew. 12", "tel:221234567"},
    TelCase{"601 234 567, 602 000 111", "tel:601234567"},
    TelCase{"٣٤٥ 12", "tel:12"},  // only the digits 0-9 are dialled
    TelCase{"", ""},
    TelCase{"brak", ""},
    TelCase{"+", ""}));

// Stand-ins for xdg-open and xdg-mime on a PATH of their own: xdg-open writes
// its argument and ends with the status the test asks for; xdg-mime names a
// program for "x-scheme-handler/tel" only when the test says so.
class FakeXdgOpen : public ::testing::Test {
protected:
    // The scripts get owner read, write and execute so the shell can run them. PATH keeps /bin and
    // /usr/bin after the fake folder so the scripts' own sh is found. FAKE_OPEN_EXIT starts at 0,
    // so each test begins with an xdg-open that succeeds.
    void SetUp() override
    {
        const QString open = home.file(QStringLiteral("bin/xdg-open"));
        // The fake xdg-open writes only its first argument and a newline, which is why Handed() is
        // compared with the URL plus "\n".
        ASSERT_TRUE(WriteFileBytes(open, "#!/bin/sh\nprintf '%s\\n' \"$1\" >\"$FAKE_OPEN_ARGS\"\nexit $FAKE_OPEN_EXIT\n"));
        // The third argument of xdg-mime is the type being queried. The script prints
        // FAKE_TEL_HANDLER only for the tel scheme handler and always exits 0.
        const QString mime = home.file(QStringLiteral("bin/xdg-mime"));
        ASSERT_TRUE(WriteFileBytes(mime, "#!/bin/sh\n[ \"$3\" = x-scheme-handler/tel ] && printf '%s\\n' \"$FAKE_TEL_HANDLER\"\n"
                                         "exit 0\n"));
        for (const QString& script : {open, mime})
            QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", home.file(QStringLiteral("bin")).toLocal8Bit() + ":/bin:/usr/bin");
        qputenv("FAKE_OPEN_ARGS", home.file(QStringLiteral("args.txt")).toLocal8Bit());
        qputenv("FAKE_OPEN_EXIT", "0");
    }
    // TearDown restores PATH from the copy taken when the fixture was built and clears every
    // variable the fixture or tests set, so later tests in the process see none of them.
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        qunsetenv("FAKE_OPEN_ARGS");
        qunsetenv("FAKE_OPEN_EXIT");
        qunsetenv("FAKE_TEL_HANDLER");
    }
    QString Handed() const { return QString::fromUtf8(ReadFileBytes(home.file(QStringLiteral("args.txt")))); }

    ScratchHome home;
    // This is initialised at construction, before SetUp changes PATH, so it holds the real value.
    QByteArray oldPath = qgetenv("PATH");
};

// With no tel handler named, OpenWithXdg reports desktopNoProgram without running xdg-open at all,
// as the missing args file shows. Once xdg-mime names a handler, the same URL goes through.
TEST_F(FakeXdgOpen, ATelephoneNumberNeedsADialler)
{
    EXPECT_EQ(qel::OpenWithXdg(QStringLiteral("tel:221234567")), qel::desktopNoProgram);
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("args.txt"))));
    qputenv("FAKE_TEL_HANDLER", "dialler.desktop");
    EXPECT_EQ(qel::OpenWithXdg(QStringLiteral("tel:221234567")), qel::desktopOpened);
    EXPECT_EQ(Handed(), QStringLiteral("tel:221234567\n"));
}

// Web URLs need no handler lookup. Exit status 0 maps to desktopOpened, 3 to desktopNoProgram and
// 4 to desktopFailure.
TEST_F(FakeXdgOpen, AWebPageGoesStraightToXdgOpenAndItsStatusIsMapped)
{
    EXPECT_EQ(qel::OpenWithXdg(QStringLiteral("http://www.qel.pl")), qel::desktopOpened);
    EXPECT_EQ(Handed(), QStringLiteral("http://www.qel.pl\n"));
    qputenv("FAKE_OPEN_EXIT", "3");
    EXPECT_EQ(qel::OpenWithXdg(QStringLiteral("https://www.qel.pl")), qel::desktopNoProgram);
    qputenv("FAKE_OPEN_EXIT", "4");
    EXPECT_EQ(qel::OpenWithXdg(QStringLiteral("https://www.qel.pl")), qel::desktopFailure);
}

// PATH names a folder that does not exist, so xdg-open cannot be started, and that counts the same
// as exit status 3.
TEST_F(FakeXdgOpen, NoXdgOpenIsNoProgram)
{
    qputenv("PATH", home.file(QStringLiteral("nowhere")).toLocal8Bit());
    EXPECT_EQ(qel::OpenWithXdg(QStringLiteral("http://www.qel.pl")), qel::desktopNoProgram);
}

// A default RecordedDesktop answers desktopOpened, and outer is set to answer desktopFailure.
// While inner lives it hides outer, so tel:1 lands only in inner's list and outer records just
// tel:2.
TEST(RecordedDesktopTest, RecordsInsteadOfOpeningAndPutsTheOpenerBack)
{
    {
        qel::RecordedDesktop outer(qel::desktopFailure);
        {
            qel::RecordedDesktop inner;
            EXPECT_EQ(qel::OpenOnDesktop(QStringLiteral("tel:1")), qel::desktopOpened);
            EXPECT_EQ(inner.urls(), QStringList{QStringLiteral("tel:1")});
        }
        EXPECT_EQ(qel::OpenOnDesktop(QStringLiteral("tel:2")), qel::desktopFailure);
        EXPECT_EQ(outer.urls(), QStringList{QStringLiteral("tel:2")});
    }
    EXPECT_FALSE(qel::SetDesktopOpener({}));
}

}  // namespace
