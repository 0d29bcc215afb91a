/*
 * Tests NumberText, which builds a document number from a prefix pattern, the number and a suffix
 * pattern, taking date parts from a date. It also tests the invoice numbering settings: their
 * defaults, the keys they are stored under in the "-Faktury" section, and saving followed by a
 * fresh read. In a pattern, quoted text is copied as it is, while d, m and y outside quotes are
 * date parts. A zero date turns each non-empty pattern into "-".
 */
#include "print/document_numbering.h"

#include "core/session.h"
#include "core/settings.h"
#include "platform/datetime.h"
#include "print/print_settings.h"
#include "scratch_home.h"
#include "text/regional.h"

#include <gtest/gtest.h>

namespace {

// Builds a TDateTime for the cases; 0 stands for no date.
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

// Traced from the cases for 5 March 2002: mm gives 03, m gives 3, d gives 5, yy and a lone y give
// 02, and yyyy gives 2002. Each pattern is expanded on its own and then joined around the number.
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
    // The regional date separator is "." here, yet the pattern's "/" stays a slash.
    const QString number = NumberText(QStringLiteral("d/m/"), QStringLiteral("1"), QString(), D(2002, 3, 5));
    const QChar after = qel::Regional().dateSeparator;
    // The value read before this reset shows that NumberText left the "." separator in place. The
    // reset returns "-" for later tests.
    qel::SetDateSeparator(u'-');
    EXPECT_EQ(number, QStringLiteral("5/3/1"));
    EXPECT_EQ(after, u'.');
}

class NumberingSettings : public ::testing::Test {
protected:
    ScratchHome home{"2002-03-05T10:00:00"};
    qel::SessionScope session;
    const QString section = QStringLiteral("-Faktury");
};

TEST_F(NumberingSettings, MissingKeysGiveTheDefaults)
{
    qel::InitPrintSettings();
    const qel::InvoiceSet& set = qel::CurrentInvoiceSet();
    // Default prefixes in the order of the numbering kinds. Every kind gets the suffix "/" and the
    // year, and starts at zero.
    const char* const prefixes[] = {"\"FV/\"", "\"FVE/\"", "\"Rk/\"", "\"DD/\"", "\"WZ/\"", "\"PZ/\"",
                                    "\"KP/\"", "\"KW/\"", "\"UM/\"", "\"Kor/P/\"", "\"Kor/W/\""};
    for (int kind = 0; kind < qel::kNumberingKindCount; ++kind) {
        EXPECT_EQ(set.numbering[kind].prefix, QString::fromUtf8(prefixes[kind])) << kind;
        EXPECT_EQ(set.numbering[kind].suffix, QStringLiteral("\"/\"yyyy")) << kind;
        EXPECT_EQ(set.numbering[kind].lastNumber, 0) << kind;
    }
    EXPECT_TRUE(set.zeroNumberingAtYearEnd);
    const qel::DocumentNumbering& um = set.numbering[qel::nkWorkContract];
    EXPECT_EQ(NumberText(um.prefix, QStringLiteral("5"), um.suffix, D(2002, 3, 5)), QStringLiteral("UM/5/2002"));
}

TEST_F(NumberingSettings, StoredUnderTheFamilysKeys)
{
    // The key names show the scheme: "Przed" stores the prefix, "po" the suffix, and
    // "OstatniNumer" the last number. Here they set the bill's suffix, the outgoing mail's last
    // number and the VAT invoice's prefix.
    qel::WriteSetting(section, QStringLiteral("NumerRkupo"), QStringLiteral("/mm"));
    qel::WriteSettingInt(section, QStringLiteral("OstatniNumerKorOut"), 17);
    // An empty stored prefix is kept as empty rather than replaced by the default.
    qel::WriteSetting(section, QStringLiteral("NumerFaPrzed"), QString());  // empty on purpose
    qel::WriteSettingBool(section, QStringLiteral("ZerujNumeracjeNaPrzelomieRoku"), false);
    qel::InitPrintSettings();
    qel::InvoiceSet& set = qel::CurrentInvoiceSet();
    EXPECT_EQ(set.numbering[qel::nkBill].suffix, QStringLiteral("/mm"));
    EXPECT_EQ(set.numbering[qel::nkOutgoingMail].lastNumber, 17);
    EXPECT_EQ(set.numbering[qel::nkVatInvoice].prefix, QString());
    EXPECT_FALSE(set.zeroNumberingAtYearEnd);

    set.numbering[qel::nkExportInvoice] = {QStringLiteral("\"E\"yy"), QStringLiteral("-x"), 41};
    set.numbering[qel::nkWorkContract].lastNumber = 12;
    set.zeroNumberingAtYearEnd = true;
    ASSERT_TRUE(qel::SaveInvoiceSet());
    EXPECT_EQ(qel::ReadSetting(section, QStringLiteral("NumerFaEksportPrzed")), QStringLiteral("\"E\"yy"));
    EXPECT_EQ(qel::ReadSetting(section, QStringLiteral("NumerFaEksportPo")), QStringLiteral("-x"));
    EXPECT_EQ(qel::ReadSettingInt(section, QStringLiteral("OstatniNumerFaEksport"), 0), 41);
    EXPECT_EQ(qel::ReadSettingInt(section, QStringLiteral("OstatniNumerUM"), 0), 12);
    // SaveInvoiceSet also writes kinds that were not changed, here with their default suffix.
    EXPECT_EQ(qel::ReadSetting(section, QStringLiteral("NumerKorInpo")), QStringLiteral("\"/\"yyyy"));

    // A new run reads back what was written.
    qel::SessionScope restart;
    qel::InitPrintSettings();
    const qel::InvoiceSet& again = qel::CurrentInvoiceSet();
    EXPECT_EQ(again.numbering[qel::nkExportInvoice], (qel::DocumentNumbering{QStringLiteral("\"E\"yy"), QStringLiteral("-x"), 41}));
    EXPECT_EQ(again.numbering[qel::nkBill].suffix, QStringLiteral("/mm"));
    EXPECT_EQ(again.numbering[qel::nkVatInvoice].prefix, QString());
    EXPECT_TRUE(again.zeroNumberingAtYearEnd);
}

}  // namespace
