/*
 * Checks the conversion of the 18 Polish letters to plain letters in text and between single-byte
 * code pages. Every page is checked against the Windows-1250 bytes of the same letters, and back
 * again except for the plain page: Ź and Ż both become Z there, so it cannot be mapped back.
 */
#include "text/polish_letters.h"

#include "platform/cp1250.h"

#include <gtest/gtest.h>

namespace {

const QString kAllLetters = QStringLiteral("ĄąĆćĘęŁłŃńÓóŚśŹźŻż");

TEST(PolishLettersTest, TextToPlainLetters)
{
    // Other accented letters such as "é" are kept; only the 18 Polish letters lose their marks.
    EXPECT_EQ(ConvertPolishLetters(kAllLetters), QStringLiteral("AaCcEeLlNnOoSsZzZz"));
    EXPECT_EQ(ConvertPolishLetters(QStringLiteral("Zażółć gęślą jaźń, café 100 zł")),
              QStringLiteral("Zazolc gesla jazn, café 100 zl"));
}

struct PageCase {
    PolishCodePage page;
    const char* bytes;  // the 18 letters in the order Ą ą Ć ć ... Ż ż
};

class PolishCodePageTest : public ::testing::TestWithParam<PageCase> {};

TEST_P(PolishCodePageTest, RoundTripsThroughWindows1250)
{
    // Windows-1250 is the common side: each page must come from it byte for byte and, except the
    // plain page, go back to it.
    const QByteArray windows = qel::EncodeCp1250(kAllLetters);
    const QByteArray page(GetParam().bytes);
    EXPECT_EQ(ConvertPolishLetters(windows, PolishCodePage::Windows1250, GetParam().page), page);
    if (GetParam().page != PolishCodePage::Plain) {
        EXPECT_EQ(ConvertPolishLetters(page, GetParam().page, PolishCodePage::Windows1250), windows);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, PolishCodePageTest, ::testing::Values(
    PageCase{PolishCodePage::Windows1250,
             "\xA5\xB9\xC6\xE6\xCA\xEA\xA3\xB3\xD1\xF1\xD3\xF3\x8C\x9C\x8F\x9F\xAF\xBF"},
    PageCase{PolishCodePage::Cp852,
             "\xA4\xA5\x8F\x86\xA8\xA9\x9D\x88\xE3\xE4\xE0\xA2\x97\x98\x8D\xAB\xBD\xBE"},
    PageCase{PolishCodePage::Mazovia,
             "\x8F\x86\x95\x8D\x90\x91\x9C\x92\xA5\xA4\xA3\xA2\x98\x9E\xA0\xA6\xA1\xA7"},
    PageCase{PolishCodePage::Plain, "AaCcEeLlNnOoSsZzZz"}));

// Bytes outside the letter table, control bytes included, pass through unchanged, and each input
// byte is mapped at most once.
TEST(PolishLettersTest, OtherBytesStayAndNoLetterIsConvertedTwice)
{
    // CP 852 "ą" (A5) is Windows-1250 "Ą": converted once it must stay "ą".
    EXPECT_EQ(ConvertPolishLetters(QByteArray("x\xA5y\x86z\x01", 6), PolishCodePage::Cp852,
                                   PolishCodePage::Windows1250),
              QByteArray("x\xB9y\xE6z\x01", 6));
}

}  // namespace
