/*
 * Tests mail sending through the recorded mail program: how SendMailMapi builds the address, name,
 * subject and body it hands over, the prompt shown on failure, the text for MAPI result codes, and
 * the strict and loose e-mail address checks. RecordedMail collects the messages and can be given
 * a failure code, and ScriptedPrompts records any prompt.
 */
#include "care/mail.h"

#include "core/interaction.h"
#include "platform/mail_program.h"

#include <gtest/gtest.h>

namespace {

TEST(SendMailMapiTest, HandsOverTheMessageAsBuilt)
{
    qel::RecordedMail mail;
    qel::ScriptedPrompts prompts;
    // The body text and the second text are joined with CRLF, and each empty line becomes a single
    // space, so "Zażółć", "", "gęślą", "jaźń", "" ends as "Zazolc\r\n \r\ngesla\r\njazn\r\n ".
    // With the flag set, Polish letters in the body lose their marks.
    EXPECT_TRUE(SendMailMapi(QStringLiteral("Zażółć\r\n\r\ngęślą"), QStringLiteral("jaźń\r\n"),
                             QStringLiteral("Kredyt – żółty"), true, QStringLiteral("jan@example.com"),
                             QStringLiteral("Łukasz <Źdźbło>, \"Ś.\"")));
    ASSERT_EQ(mail.messages().size(), 1);
    const qel::MailMessage& m = mail.messages()[0];
    EXPECT_EQ(m.address, QStringLiteral("jan@example.com"));
    // The name loses its Polish letters whatever the flag, along with angle brackets, quotes and
    // the comma.
    EXPECT_EQ(m.name, QStringLiteral("Lukasz Zdzblo S."));
    EXPECT_EQ(m.subject, QStringLiteral("Kredyt – żółty"));  // the subject keeps its letters
    EXPECT_EQ(m.body, QStringLiteral("Zazolc\r\n \r\ngesla\r\njazn\r\n "));
    EXPECT_TRUE(prompts.asked().isEmpty());
}

TEST(SendMailMapiTest, KeepsPolishLettersWithoutTheFlag)
{
    qel::RecordedMail mail;
    EXPECT_TRUE(SendMailMapi(QStringLiteral("żółw"), QString(), QStringLiteral("s"), false,
                             QStringLiteral("a@b.pl"), QStringLiteral("Żaneta")));
    // An empty second text still adds CRLF and the space for the empty last line.
    EXPECT_EQ(mail.messages()[0].body, QStringLiteral("żółw\r\n "));
    EXPECT_EQ(mail.messages()[0].name, QStringLiteral("Zaneta"));
}

TEST(SendMailMapiTest, FailureShowsTheResultUnderSimpleMapi)
{
    qel::RecordedMail mail(qel::mailNoMailProgram);
    qel::ScriptedPrompts prompts;
    EXPECT_FALSE(SendMailMapi(QStringLiteral("b"), QString(), QStringLiteral("s"), false, QStringLiteral("a@b.pl"),
                              QString()));
    ASSERT_EQ(prompts.asked().size(), 1);
    EXPECT_TRUE(prompts.asked()[0].text.endsWith(QStringLiteral("Simple Mapi")));
    // The detail is the result code followed by its text.
    EXPECT_EQ(prompts.asked()[0].detail, QStringLiteral("1: The user canceled the process; no message was sent."));
}

TEST(MailResultTextTest, KnownAndUnknownCodes)
{
    EXPECT_EQ(MailResultText(0), QStringLiteral("MAPISendMail successfully sent the message."));
    EXPECT_EQ(MailResultText(18),
              QStringLiteral("The text in the message was too large to sent; the message was not sent."));
    // Codes outside the known table, negative ones included, fall back to the general text.
    EXPECT_EQ(MailResultText(4), QStringLiteral("nieznany błąd MAPI"));
    EXPECT_EQ(MailResultText(-1), QStringLiteral("nieznany błąd MAPI"));
}

struct AddressCase {
    const char* text;
    // Expected results of the strict check and of the loose one.
    bool email;
    bool loose;
};

class IsValidEmailTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(IsValidEmailTest, Checks)
{
    const QString text = QString::fromUtf8(GetParam().text);
    EXPECT_EQ(IsValidEmail(text), GetParam().email) << GetParam().text;
    EXPECT_EQ(IsValidEmail(text, AddressCheck::Loose), GetParam().loose) << GetParam().text;
}

// Surrounding spaces and upper case pass both checks; a trailing dot, a missing "@" or a missing
// dot fail only the strict one; spaces inside, a comma, "a@." and empty text fail both.
INSTANTIATE_TEST_SUITE_P(Addresses, IsValidEmailTest, ::testing::Values(
    AddressCase{"jan@example.com", true, true},
    AddressCase{"  Jan.Kowalski@Poczta.Example.PL  ", true, true},
    AddressCase{"a@b.", false, true},
    AddressCase{"jan@example.com.", false, true},
    AddressCase{"jan kowalski@example.com", false, false},
    AddressCase{"jan@example,com", false, false},
    AddressCase{"jan.example.com", false, true},
    AddressCase{"jan@examplecom", false, true},
    AddressCase{"a@.", false, false},
    AddressCase{"a@b.c", true, true},
    AddressCase{"ktos@QEL.example.invalid", false, true},
    AddressCase{"www.qel.pl", false, true},
    AddressCase{"", false, false}));

}  // namespace
