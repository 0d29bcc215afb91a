/*
 * Checks how a mail message is handed to xdg-email and how the outcome is reported. FakeXdgEmail
 * puts a script named xdg-email alone on PATH; the script writes each argument on its own line to
 * FAKE_MAIL_ARGS and exits with FAKE_MAIL_EXIT. Tests therefore see both the argument list
 * HandToXdgEmail builds and how each exit status is mapped. RecordedMail is checked as a scoped
 * replacement whose inner instance hides the outer one until it is destroyed.
 */
#include "platform/mail_program.h"

#include "scratch_home.h"

#include <gtest/gtest.h>

#include <QFile>

namespace {

// A stand-in xdg-email on a PATH of its own: it writes its arguments, one a
// line, and ends with the status the test asks for.
class FakeXdgEmail : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString script = home.file(QStringLiteral("bin/xdg-email"));
        ASSERT_TRUE(WriteFileBytes(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >\"$FAKE_MAIL_ARGS\"\n"
                                           "exit $FAKE_MAIL_EXIT\n"));
        QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // PATH holds only the fake folder, so no other xdg-email can be reached.
        qputenv("PATH", home.file(QStringLiteral("bin")).toLocal8Bit());
        qputenv("FAKE_MAIL_ARGS", home.file(QStringLiteral("args.txt")).toLocal8Bit());
    }
    void TearDown() override
    {
        qputenv("PATH", oldPath);
        qunsetenv("FAKE_MAIL_ARGS");
        qunsetenv("FAKE_MAIL_EXIT");
    }

    ScratchHome home;
    QByteArray oldPath = qgetenv("PATH");
};

// The arguments come in this order: --utf8, --subject with its text, --body with its text, then
// the recipient as name and address in angle brackets. The CR LF line ends and the line holding
// only a space pass through unchanged.
TEST_F(FakeXdgEmail, HandsSubjectBodyAndRecipientOver)
{
    qputenv("FAKE_MAIL_EXIT", "0");
    qel::MailMessage m{QStringLiteral("jan@example.com"), QStringLiteral("Jan Zolc"), QStringLiteral("Kredyt – żółw"),
                       QStringLiteral("a\r\n \r\nb")};
    EXPECT_EQ(qel::HandToXdgEmail(m), qel::mailAccepted);
    EXPECT_EQ(QString::fromUtf8(ReadFileBytes(home.file(QStringLiteral("args.txt")))),
              QStringLiteral("--utf8\n--subject\nKredyt – żółw\n--body\na\r\n \r\nb\nJan Zolc <jan@example.com>\n"));
}

struct StatusCase {
    const char* exit;
    int result;
};

// Joins the fixture and a parameter so that each exit status runs with the fake script in place.
class XdgStatusTest : public FakeXdgEmail, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(XdgStatusTest, MapsTheExitStatus)
{
    qputenv("FAKE_MAIL_EXIT", GetParam().exit);
    EXPECT_EQ(qel::HandToXdgEmail({QStringLiteral("a@b.pl"), QString(), QStringLiteral("s"), QStringLiteral("b")}),
              GetParam().result);
}

// Only 0 means mailAccepted and only 3 means mailNoMailProgram; 1 and 4 both become mailFailure.
INSTANTIATE_TEST_SUITE_P(Statuses, XdgStatusTest, ::testing::Values(
    StatusCase{"0", qel::mailAccepted},
    StatusCase{"1", qel::mailFailure},
    StatusCase{"3", qel::mailNoMailProgram},   // no mail program configured
    StatusCase{"4", qel::mailFailure}));

// An xdg-email that cannot be found on PATH is reported the same as exit status 3.
TEST_F(FakeXdgEmail, MissingXdgEmailIsNoMailProgram)
{
    qputenv("PATH", home.file(QStringLiteral("nowhere")).toLocal8Bit());
    EXPECT_EQ(qel::HandToXdgEmail({QStringLiteral("a@b.pl"), QString(), QStringLiteral("s"), QStringLiteral("b")}),
              qel::mailNoMailProgram);
}

// A body of 200000 characters is refused before the script is started, as the missing args file
// shows.
TEST_F(FakeXdgEmail, TooLongABodyIsNotStarted)
{
    qputenv("FAKE_MAIL_EXIT", "0");
    EXPECT_EQ(qel::HandToXdgEmail({QStringLiteral("a@b.pl"), QString(), QStringLiteral("s"), QString(200000, u'x')}),
              qel::mailTextTooLarge);
    EXPECT_FALSE(QFile::exists(home.file(QStringLiteral("args.txt"))));
}

// While inner lives, HandToMailProgram goes to it and returns its chosen mailFailure. After inner
// is gone, calls reach outer, which answers mailAccepted by default and records only the second
// message.
TEST(RecordedMailTest, RecordsInsteadOfHandingOver)
{
    qel::RecordedMail outer;
    {
        qel::RecordedMail inner(qel::mailFailure);
        EXPECT_EQ(qel::HandToMailProgram({QStringLiteral("a@b.pl"), QString(), QStringLiteral("s"), QString()}),
                  qel::mailFailure);
        EXPECT_EQ(inner.messages().size(), 1);
    }
    EXPECT_EQ(qel::HandToMailProgram({QStringLiteral("c@d.pl"), QString(), QStringLiteral("t"), QString()}),
              qel::mailAccepted);
    ASSERT_EQ(outer.messages().size(), 1);
    EXPECT_EQ(outer.messages()[0].address, QStringLiteral("c@d.pl"));
}

}  // namespace
