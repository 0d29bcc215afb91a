/*
 * Tests for turning register data into contractor-form content and a confirmation text.
 * SplitRegisterAddress cuts a register address into street, postal code and town. ContractorFills
 * lists which TDane fields a VatSubject would fill or replace. ReplaceFieldsQuestion asks only
 * about the replacements. VatConfirmationText writes a check record up as a proof.
 */
#include "whitelist/register_confirmation.h"

#include <gtest/gtest.h>

namespace {

using F = TDane::Field;

struct AddressCase {
    const char* address;
    const char* street;
    const char* code;
    const char* town;
};

class RegisterAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(RegisterAddress, SplitsIntoStreetCodeAndTown)
{
    const SplitAddress a = SplitRegisterAddress(QString::fromUtf8(GetParam().address));
    EXPECT_EQ(a.street, QString::fromUtf8(GetParam().street));
    EXPECT_EQ(a.code, QString::fromUtf8(GetParam().code));
    EXPECT_EQ(a.town, QString::fromUtf8(GetParam().town));
}

// The comma before the code is optional, and blank runs around the NN-NNN code are dropped. A town
// may hold a hyphen. Without a code, the whole text stays in street and code and town are empty,
// as they are for an empty address.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegisterAddress,
    ::testing::Values(AddressCase{"UL. DŁUGA 5/7, 00-950 WARSZAWA", "UL. DŁUGA 5/7", "00-950", "WARSZAWA"},
                      AddressCase{"KOZIA WÓLKA 12  05-820   PIASTÓW", "KOZIA WÓLKA 12", "05-820", "PIASTÓW"},
                      AddressCase{"AL. JANA PAWŁA II 1, 31-001 KRAKÓW-NOWA HUTA", "AL. JANA PAWŁA II 1", "31-001",
                                  "KRAKÓW-NOWA HUTA"},
                      AddressCase{"UL. BEZ KODU 3 WARSZAWA", "UL. BEZ KODU 3 WARSZAWA", "", ""},
                      AddressCase{"", "", "", ""}));

// Subject with a working address, a REGON and one account, used as the register side in both tests
// below.
VatSubject Zorza()
{
    VatSubject s;
    s.name = QStringLiteral("ZORZA SP. Z O.O.");
    s.nip = QStringLiteral("5260001246");
    s.statusVat = QStringLiteral("Czynny");
    s.regon = QStringLiteral("012345675");
    s.workingAddress = QStringLiteral("UL. DŁUGA 5/7, 00-950 WARSZAWA");
    s.accountNumbers = {QStringLiteral("90109010141090101400000001")};
    return s;
}

// On an empty form, every field the subject can supply is a plain fill, in a fixed caption order,
// and no question is asked. On a filled form, a field with the same value is left out. A differing
// field becomes a replacement. A non-empty account is kept even though it differs, so five fills
// remain and the question names only the two replacements, in fill order.
TEST(ContractorFill, EmptyFieldsAreFilledOthersReplacedOnlyWhenDifferent)
{
    TDane empty;
    QList<ContractorFill> fills = ContractorFills(empty, Zorza());
    QStringList captions;
    for (const ContractorFill& f : fills) {
        captions << f.caption;
        EXPECT_FALSE(f.replaces);
    }
    EXPECT_EQ(captions, QStringList({QStringLiteral("nazwa"), QStringLiteral("nazwa do przelewów i faktur"),
                                     QStringLiteral("adres"), QStringLiteral("kod pocztowy"),
                                     QStringLiteral("miejscowość"), QStringLiteral("REGON"), QStringLiteral("numer konta")}));
    EXPECT_TRUE(ReplaceFieldsQuestion(fills).isEmpty());

    TDane filled;
    filled.Set(F::Firma, QStringLiteral("ZORZA SP. Z O.O."));  // the same: left out
    filled.Set(F::Nazwa, QStringLiteral("Zorza"));
    filled.Set(F::Regon, QStringLiteral("123456785"));
    filled.Set(F::Konto, QStringLiteral("09 1090 1014 1090 1014 0000 0004"));  // kept: the form has an account
    fills = ContractorFills(filled, Zorza());
    EXPECT_EQ(fills.size(), 5);
    EXPECT_EQ(ReplaceFieldsQuestion(fills),
              QStringLiteral("Zastąpić to, co jest wpisane w polach: nazwa do przelewów i faktur, REGON?"));
}

// Lines are joined with CRLF. The account is grouped 2+4×6 and followed by its result. The day is
// written day-month-year.
TEST(VatConfirmation, NamesEverythingTheProofNeeds)
{
    VatCheckRecord check;
    check.nip = QStringLiteral("5260001246");
    check.day = QDate(2026, 12, 12);
    check.statusVat = QStringLiteral("Czynny");
    check.account = QStringLiteral("90109010141090101400000001");
    check.accountResult = QStringLiteral("TAK");
    check.requestId = QStringLiteral("Xk4p2-8a7d9f1");
    check.requestDateTime = QStringLiteral("12-12-2026 10:15:42");
    EXPECT_EQ(VatConfirmationText(check, Zorza()),
              QStringLiteral("Sprawdzenie w wykazie podatników VAT (biała lista)\r\nNIP: 5260001246\r\n"
                             "Nazwa: ZORZA SP. Z O.O.\r\nStatus VAT: Czynny\r\n"
                             "Rachunek: 90 1090 1014 1090 1014 0000 0001 – w wykazie: TAK\r\nNa dzień: 12-12-2026\r\n"
                             "Identyfikator zapytania: Xk4p2-8a7d9f1\r\nCzas zapytania: 12-12-2026 10:15:42"));
    check.account.clear();
    // Without a subject, the name line is dropped and the status line says the NIP is not in the
    // register, even though the record holds a status. An empty account drops the account line.
    EXPECT_EQ(VatConfirmationText(check, std::nullopt),
              QStringLiteral("Sprawdzenie w wykazie podatników VAT (biała lista)\r\nNIP: 5260001246\r\n"
                             "Status VAT: nie figuruje w wykazie\r\nNa dzień: 12-12-2026\r\n"
                             "Identyfikator zapytania: Xk4p2-8a7d9f1\r\nCzas zapytania: 12-12-2026 10:15:42"));
}

}  // namespace
