/*
 * Tests the markup expansion for printed documents and the conversion of indent tags to device
 * units. ExpandMarkup rewrites the text in place; its join flag chooses between <br> and line ends
 * around page tags and rules, and its invoice flag switches the style fonts. The fixture loads the
 * print settings before each test and holds a scratch home with a fixed clock plus a session
 * scope.
 */
#include "print/document_markup.h"

#include "core/session.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

namespace {

class DocumentMarkupTest : public testing::Test {
protected:
    void SetUp() override { qel::InitPrintSettings(); }

    // Expands a copy with 600 and 1600 as the unit values, the same pair the indent tests pass to
    // ResolveIndentTags.
    QString Expand(QString text, bool join, bool invoice = false)
    {
        qel::ExpandMarkup(text, join, {invoice, 600, 1600});
        return text;
    }

    // Declared before the session, so the session is destroyed first, while the scratch home still
    // exists.
    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
};

TEST_F(DocumentMarkupTest, OnlyTheFirstRuleGetsItsOwnLineEnd)
{
    // Without joining, only the first rule gets a line end after it, and later rules keep their
    // case. With joining, the line end after a rule is removed.
    EXPECT_EQ(Expand(QStringLiteral("a<hr>b<hr>c<HR>d"), false), QStringLiteral("a<hr>\r\nb<hr>c<HR>d"));
    EXPECT_EQ(Expand(QStringLiteral("a<hr>\r\nb"), true), QStringLiteral("a<hr>b"));
}

TEST_F(DocumentMarkupTest, MarkersAfterALineBreakBecomeThreeBlanks)
{
    // An underscore or a dot right after <br>, <BR> or a line end becomes three spaces, and the
    // break itself becomes <br>.
    EXPECT_EQ(Expand(QStringLiteral("x<br>_Ala"), false), QStringLiteral("x<br>   Ala"));
    EXPECT_EQ(Expand(QStringLiteral("x\r\n.Ala"), false), QStringLiteral("x<br>   Ala"));
    EXPECT_EQ(Expand(QStringLiteral("x<BR>.Ala"), true), QStringLiteral("x<br>   Ala"));
}

TEST_F(DocumentMarkupTest, AlignmentAndPageTags)
{
    // Alignment tags match in any case. Page tags are surrounded by line ends, or by <br> when
    // joining. <lefthalf> becomes a separate <half> line and <righthalf> becomes "|".
    EXPECT_EQ(Expand(QStringLiteral("<CENTER>a<right>b<left>c"), false),
              QStringLiteral("<p align=\"alCenter\">a<p align=\"alRight\">b<p align=\"alLeft\">c"));
    EXPECT_EQ(Expand(QStringLiteral("a<newpage>b"), false), QStringLiteral("a\r\n<newpage>\r\nb"));
    EXPECT_EQ(Expand(QStringLiteral("a<halfpage>b"), true), QStringLiteral("a<br><halfpage><br>b"));
    EXPECT_EQ(Expand(QStringLiteral("<lefthalf>a<righthalf>b"), false), QStringLiteral("\r\n<half>\r\na|b"));
}

TEST_F(DocumentMarkupTest, StyleTagsSelectTheStyleFonts)
{
    const qel::PrintSettings& s = qel::CurrentPrintSettings();
    // A style tag names the face and size, then opens or closes italic, bold and underline
    // according to the style.
    EXPECT_EQ(qel::FontStyleTag(s.titleFont),
              QStringLiteral("<font face=\"Liberation Sans\" size=\"12\"></i><b></u>"));
    EXPECT_EQ(Expand(QStringLiteral("<TITLEFONT>Wezwanie"), false), qel::FontStyleTag(s.titleFont) + QStringLiteral("Wezwanie"));
    EXPECT_EQ(Expand(QStringLiteral("<opisfont>x"), false),
              QStringLiteral("<font face=\"Liberation Serif\" size=\"8\"><i></b></u>x"));
    // In invoice style the plain style tags take the invoice fonts.
    EXPECT_EQ(Expand(QStringLiteral("<textfont>x"), false, true), qel::FontStyleTag(qel::CurrentInvoiceSet().textFont) + QStringLiteral("x"));
}

struct IndentCase {
    const char* in;
    const char* out;
};

class Indents : public DocumentMarkupTest, public testing::WithParamInterface<IndentCase> {};

TEST_P(Indents, BecomeDeviceUnits)
{
    QString text = QString::fromUtf8(GetParam().in);
    qel::ResolveIndentTags(600, 1600, text);
    EXPECT_EQ(text, QString::fromUtf8(GetParam().out));
}

// Traced: a percentage is a share of 1600 (50% gives 800, 65% gives 1040), and a plain number
// scales by 600/96 (96 gives 600). Zero, empty and non-numeric values stay as they are, the
// <PROC=...> form becomes an <ind> tag, and every tag in the text is converted.
INSTANTIATE_TEST_SUITE_P(Cases, Indents,
                         testing::Values(IndentCase{"<ind x=\"50%\">a", "<ind x=\"800\">a"},
                                         IndentCase{"<ind x=\"96\">a", "<ind x=\"600\">a"},
                                         IndentCase{"<PROC=\"65%\">a", "<ind x=\"1040\">a"},
                                         IndentCase{"<ind x=\"0\">a", "<ind x=\"0\">a"},
                                         IndentCase{"<ind x=\"\">a", "<ind x=\"\">a"},
                                         IndentCase{"<ind x=\"abc\">a", "<ind x=\"abc\">a"},
                                         IndentCase{"<b><ind x=\"10%\">a<ind x=\"20%\">", "<b><ind x=\"160\">a<ind x=\"320\">"}));

}  // namespace
