#include "print/document_numbering.h"

#include "platform/datetime.h"
#include "text/regional.h"

#include <gtest/gtest.h>

namespace {

TDateTime D(int y, int m, int d) { return qel::ToDateTime(QDate(y, m, d)); }

struct NumberCase {
    const char* prefix;
    const char* number;
    const char* suffix;
    TDateTime date;
    const char* want;
};

class NumberTextCases : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextCases, BuildsTheNumber)
{
    const NumberCase& c = GetParam();
    EXPECT_EQ(NumberText(QString::fromUtf8(c.prefix), QString::fromUtf8(c.number), QString::fromUtf8(c.suffix), c.date),
              QString::fromUtf8(c.want));
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberTextCases,
    ::testing::Values(
        NumberCase{"\"UM/\"", "12", "\"/\"yyyy", D(2002, 3, 5), "UM/12/2002"},
        NumberCase{"\"UM/\"", "5", "\"/\"yyyy", D(2002, 11, 30), "UM/5/2002"},
        // A month code outside quotes is the month of the date.
        NumberCase{"mm\"/\"", "7", "", D(2002, 3, 5), "03/7"},
        // A bare "/" is a slash, not the program's "-".
        NumberCase{"FV/", "1", "/yy", D(2002, 3, 5), "FV/1/02"},
        // The listed letters stay letters outside quotes; d, m and y are parts of the date.
        NumberCase{"Rach", "3", "", D(2002, 3, 5), "Rach3"},
        NumberCase{"KP-Sc", "3", "-NAT", D(2002, 3, 5), "KP-Sc3-NAT"},
        NumberCase{"Kor/P/", "9", "/d/m/y", D(2002, 3, 5), "Kor/P/9/5/3/02"},
        // Letters the user typed that the placeholders must not disturb.
        NumberCase{"\"ČÉÍŔ\"", "4", "", D(2002, 3, 5), "ČÉÍŔ4"},
        NumberCase{"", "42", "", D(2002, 3, 5), "42"},
        NumberCase{"", "", "", D(2002, 3, 5), ""},
        // No date: each non-empty pattern becomes "-".
        NumberCase{"\"UM/\"", "12", "\"/\"yyyy", 0, "-12-"},
        NumberCase{"", "12", "\"/\"yyyy", 0, "12-"}));

TEST(NumberText, PutsTheDateSeparatorBack)
{
    qel::SetDateSeparator(u'.');
    const QString number = NumberText(QStringLiteral("d/m/"), QStringLiteral("1"), QString(), D(2002, 3, 5));
    const QChar after = qel::Regional().dateSeparator;
    qel::SetDateSeparator(u'-');
    EXPECT_EQ(number, QStringLiteral("5/3/1"));
    EXPECT_EQ(after, u'.');
}

}  // namespace
