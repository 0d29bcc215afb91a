/*
 * Checks the payment demand letter. ComputeDemand turns a DemandInput into DemandAmounts
 * (principal, interest, total, compensation), CheckDemandAmounts throws EQelError when nothing
 * would be demanded, and DemandLetterText renders the letter markup. The renderer takes the two
 * parties, the input, the amounts, an optional letter number and an address-page flag. A fixture
 * loads rate tables and fills a fixed example, and each test changes only the fields it is about
 * before rendering again. A parameterised suite checks that the interest matches
 * ComputeLatePayment for each interest kind and that the letter names the same period.
 */
#include "calc/demand_letter.h"

#include "contacts/contact_item.h"
#include "core/messages.h"
#include "scratch_home.h"
#include "text/dates.h"
#include "text/format.h"
#include "text/words.h"

#include <gtest/gtest.h>

namespace {

using F = TDane::Field;

// D turns a calendar date into the TDateTime the inputs use.
TDateTime D(int y, int m, int d) { return qel::ToDateTime(QDate(y, m, d)); }
QString U(const char* text) { return QString::fromUtf8(text); }

class DemandLetter : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables are loaded before any test computes interest. home is a member, so it already
        // exists when SetUp runs.
        LoadRateTablesFrom(home.file(QStringLiteral("brak.dat")));
        issuer.Set(F::Nazwa, U("Żuk sp. z o.o."));
        issuer.Set(F::ImieNazwisko, U("Anna Żuk"));
        issuer.Set(F::Miasto, U("Łódź"));
        // Konto, Bank and faks each drive a line of the letter, and the test that depends on the
        // data removes them. The recipient's ImieNazwisko drives the "osoba odpowiedzialna" line.
        issuer.Set(F::Konto, U("12 1020 3040 0000 1111 2222 3333"));
        issuer.Set(F::Bank, U("PKO BP"));
        issuer.Set(F::faks, U("42 123 45 67"));
        recipient.Set(F::Nazwa, U("Kowalski i s-ka"));
        recipient.Set(F::ImieNazwisko, U("Jan Kowalski"));
        recipient.Set(F::Miasto, U("Gdańsk"));
        // The example: 1 000 zł due on 1 October 2002 at 24 %, demanded on the 31st.
        in.subject = U("faktura 12/2002 z 15 września 2002");
        // 1 October to 31 October is 30 days, and 1 000 × 24 % × 30 / 365 = 19.726, which rounds
        // to the 19,73 zł checked below. The rate is passed as a Money of 24 zł and printed as
        // "24%".
        in.principal = Money::FromZloty(1000);
        in.due = D(2002, 10, 1);
        in.issued = D(2002, 10, 31);
        in.annualRate = Money::FromZloty(24);
        in.addInterest = true;
        in.finalTone = true;
    }
    // Amounts are recomputed on every call, so changes to in made before rendering are always
    // reflected. No letter number is passed.
    QString letter(bool onAddressPage = false)
    {
        return DemandLetterText(issuer, recipient, in, ComputeDemand(in), QString(), onAddressPage);
    }

    ScratchHome home{"2002-12-21T10:00:00"};
    TDane issuer;
    TDane recipient;
    DemandInput in;
};

// The total is 1 000,00 + 19,73 = 1 019,73 zł (101973 grosze). It appears in the demand sentence,
// in the sum line with the amount in words, and in the bank transfer line.
TEST_F(DemandLetter, TheExampleDemandsPrincipalAndLinearInterest)
{
    const DemandAmounts a = ComputeDemand(in);
    EXPECT_EQ(a.principal, Money::FromZloty(1000));
    EXPECT_EQ(a.interest.interest, Money::FromGrosze(1973));
    EXPECT_EQ(a.total, Money::FromGrosze(101973));
    EXPECT_FALSE(a.compensation.owed());
    EXPECT_EQ(DemandLetterTitle(in), U("Wezwanie do zapłaty"));
    const QString text = letter();
    EXPECT_TRUE(text.startsWith(U("<right>data wystawienia:<br>31 października 2002<br><left><br>"
                                  "<opisfont>wystawca:<br><textfont>")));
    EXPECT_TRUE(text.contains(U("<br><titlefont>Wezwanie do zapłaty</b><hr><br><left><textfont><opisfont>odbiorca:<br>")));
    EXPECT_TRUE(text.contains(U("Należne odsetki wg stopy 24% rocznie - <b>19,73 zł</b><br>")));
    EXPECT_TRUE(text.contains(U("Niniejszym wzywamy do uiszczenia należnej nam kwoty <b>1 019,73 zł</b> - w terminie 7 dni")));
    EXPECT_TRUE(text.contains(U("<br>Wezwanie dotyczy: <b>faktura 12/2002 z 15 września 2002</b><br>"
                                "Termin płatności upłynął w dniu: <b>1 października 2002</b> (")));
    EXPECT_TRUE(text.contains(U("– Suma wezwania ogółem: <b>1 019,73 zł</b> (") + AmountInWords(Money::FromGrosze(101973)) +
                              U(")<br><br>")));
    EXPECT_TRUE(text.contains(U("Wpłaty w kwocie 1 019,73 zł prosimy dokonać na nasz rachunek bankowy<br>"
                                "<b>12 1020 3040 0000 1111 2222 3333</b> (PKO BP).<br>")));
    EXPECT_TRUE(text.contains(U("na nasz numer faksu 42 123 45 67.<br>")));
    EXPECT_TRUE(text.endsWith(U("<br><center>Podpis i pieczęć wystawcy:<br>Anna Żuk<br><left>")));
    EXPECT_TRUE(text.contains(U("<opisfont>osoba odpowiedzialna:<br><textfont>Jan Kowalski<br><BR>")));
    EXPECT_FALSE(text.contains(U("z czego dotychczas zapłacono")));
}

// Clearing a field removes its whole line rather than leaving an empty label. A partial payment of
// 400 zł adds its own line.
TEST_F(DemandLetter, PartsThatDependOnTheData)
{
    // Without a person, a bank account or a fax their lines go; a payment shows.
    recipient.Set(F::ImieNazwisko, QString());
    issuer.Set(F::Konto, QString());
    issuer.Set(F::faks, QString());
    in.paid = Money::FromZloty(400);
    QString text = letter();
    EXPECT_FALSE(text.contains(U("osoba odpowiedzialna")));
    EXPECT_FALSE(text.contains(U("Wpłaty w kwocie")));
    EXPECT_FALSE(text.contains(U("faksu")));
    EXPECT_TRUE(text.contains(U("– z czego dotychczas zapłacono <b>400,00 zł</b><br>")));
    // On an address page the title and the recipient stand beside the window instead.
    text = letter(true);
    EXPECT_FALSE(text.contains(U("<titlefont>")));
    EXPECT_FALSE(text.contains(U("odbiorca:")));
    // A letter's number follows its title.
    EXPECT_TRUE(DemandLetterText(issuer, recipient, in, ComputeDemand(in), U("12"), false)
                    .contains(U("<titlefont>Wezwanie do zapłaty</b> nr 12</b><hr>")));
}

// With finalTone set, both clauses appear in order before "Wezwanie dotyczy". The polite reminder
// quotes only the principal in its opening sentence and omits both clauses even though their flags
// stay set, but its sum line still includes the interest.
TEST_F(DemandLetter, TheToneAndTheClauses)
{
    in.registerClause = true;
    in.prosecutionClause = true;
    QString text = letter();
    EXPECT_TRUE(text.contains(U("   Zgodnie z obowiązującym prawem, w razie braku zapłaty, po 30 dniach")));
    EXPECT_TRUE(text.contains(U("kredytu bankowego czy zleceń publicznych.<br>   W razie dalszego uchylania się")));
    EXPECT_TRUE(text.contains(U("o ściganie karne. <br><br>Wezwanie dotyczy:")));
    // The polite reminder quotes the principal, with interest added too, and no clause.
    in.finalTone = false;
    text = letter();
    EXPECT_TRUE(text.contains(U("<BR>Z przykrością informujemy, że do dnia dzisiejszego nie stwierdziliśmy wpływu na nasz "
                                "rachunek bankowy należnej nam kwoty <b>1 000,00 zł</b>. Prosimy o sprawdzenie")));
    EXPECT_TRUE(text.contains(U("   Prosimy o uiszczenie należności w terminie 7 dni od dnia otrzymania niniejszego "
                                "wezwania. Uchroni to Państwa przed dokuczliwymi działaniami windykacyjnymi.<br>")));
    EXPECT_FALSE(text.contains(U("rejestrze")));
    EXPECT_FALSE(text.contains(U("ściganie")));
    EXPECT_TRUE(text.contains(U("– Suma wezwania ogółem: <b>1 019,73 zł</b>")));
}

// With interestOnly the total is the interest alone (1973 grosze), whether or not addInterest is
// set.
TEST_F(DemandLetter, InterestAloneIsANoteThatNeedsInterest)
{
    in.interestOnly = true;
    EXPECT_EQ(DemandLetterTitle(in), U("Nota odsetkowa"));
    DemandAmounts a = ComputeDemand(in);
    EXPECT_EQ(a.total, Money::FromGrosze(1973));
    EXPECT_NO_THROW(CheckDemandAmounts(in, a));
    const QString text = DemandLetterText(issuer, recipient, in, a, QString(), false);
    EXPECT_TRUE(text.contains(U("Należne odsetki wg stopy 24% rocznie - <b>19,73 zł</b><br>"
                                "Niniejsze wezwanie dotyczy tylko odsetek, należność główną zapłacono.<br>")));
    // Without "dolicz odsetki" the interest alone is still what the note demands.
    in.addInterest = false;
    EXPECT_EQ(ComputeDemand(in).total, Money::FromGrosze(1973));

    // Demanded on the due day there is no interest: the error names the period.
    in.issued = in.due;
    a = ComputeDemand(in);
    EXPECT_TRUE(a.interest.interest.isZero());
    try {
        CheckDemandAmounts(in, a);
        FAIL() << "no error";
    } catch (const EQelError& e) {
        EXPECT_EQ(e.message(), U("%Nie naliczono żadnych odsetek albo zerowa suma wezwania!\r\nKwota należności "
                                 "1 000,00 zł, okres od ") +
                                   LongDateText(in.due) + U(" do ") + LongDateText(in.issued));
    }
    // A sum of nothing is refused as well.
    in.interestOnly = false;
    // Paying the whole principal without interestOnly leaves a zero sum, which is also refused.
    in.paid = in.principal;
    EXPECT_THROW(CheckDemandAmounts(in, ComputeDemand(in)), EQelError);
}

// The letter demands the interest the late-payment calculator computes for the
// same debt and days, naming the kind and the period.
struct KindCase {
    int item;
    int principal;  // zł
    TDateTime due;
    TDateTime issued;
    std::int64_t grosze;     // the interest
    const char* firstDay;    // the first day that bears interest
    const char* line;        // what the interest line begins with
};

// Combines the fixture with parameters, so each case starts from the SetUp example and overrides
// only the kind, principal and dates.
class DemandInterestKinds : public DemandLetter, public ::testing::WithParamInterface<KindCase> {};

TEST_P(DemandInterestKinds, LetterCalculatorAndDisplayAgree)
{
    const KindCase& c = GetParam();
    in.interestItem = c.item;
    in.principal = Money::FromZloty(c.principal);
    in.due = c.due;
    in.issued = c.issued;
    const DemandAmounts a = ComputeDemand(in);
    EXPECT_EQ(a.interest.interest, Money::FromGrosze(c.grosze));
    EXPECT_EQ(a.total, in.principal + a.interest.interest);

    LatePaymentInput lp;
    // Maps the demand item to the matching late-payment table, and anything other than tax arrears
    // or statutory is treated as commercial. Both calculators get the same start and end, with the
    // fixture's default deadline handling left unchanged.
    lp.tab = c.item == diTaxArrears ? lpTaxArrears : c.item == diStatutory ? lpStatutory : lpCommercial;
    lp.principal = in.principal;
    lp.start = c.due;
    lp.end = c.issued;
    EXPECT_EQ(ComputeLatePayment(lp).interest, a.interest.interest);

    // The expected line is the kind's text, then the first interest day, the issue date and the
    // bold amount, in that order.
    const QString expected = SafeFormat(U("%s od %s do %s - <b>%s</b><br>"), U(c.line), U(c.firstDay),
                                        DateText(c.issued), FormatMoney(a.interest.interest));
    EXPECT_TRUE(letter().contains(expected)) << expected.toStdString();
}

// July 2002 check: the 10 days from the 21st to the 30th give 1 000 × (4 × 20 % + 6 × 16 %) / 365
// = 1760 / 365 = 4.82 zł, matching 482 grosze.
INSTANTIATE_TEST_SUITE_P(
    TablesTo2026, DemandInterestKinds,
    ::testing::Values(
        // The published statutory examples: 10 000 zł paid on 10 January 2021; the
        // first deadline a holiday, moved to the next day.
        KindCase{diStatutory, 10000, D(2015, 1, 1), D(2021, 1, 10), 421485, "3 stycznia 2015",
                 "Należne odsetki ustawowe za opóźnienie"},
        KindCase{diStatutory, 10000, D(2015, 12, 31), D(2021, 1, 10), 341923, "1 stycznia 2016",
                 "Należne odsetki ustawowe za opóźnienie"},
        KindCase{diStatutory, 10000, D(2020, 3, 17), D(2021, 1, 10), 46964, "18 marca 2020",
                 "Należne odsetki ustawowe za opóźnienie"},
        KindCase{diStatutory, 10000, D(2022, 3, 1), D(2022, 9, 20), 60576, "2 marca 2022",
                 "Należne odsetki ustawowe za opóźnienie"},
        // July 2002: 4 days at 20 %, 6 at 16 %.
        KindCase{diStatutory, 1000, D(2002, 7, 20), D(2002, 7, 30), 482, "21 lipca 2002",
                 "Należne odsetki ustawowe za opóźnienie"},
        // Tax arrears across the 2002 and 2025-2026 changes; a Sunday deadline moves to Monday.
        KindCase{diTaxArrears, 1000, D(2002, 10, 1), D(2002, 10, 31), 1600, "2 października 2002",
                 "Należne odsetki za zwłokę"},
        KindCase{diTaxArrears, 5000, D(2025, 11, 30), D(2026, 3, 31), 17911, "2 grudnia 2025",
                 "Należne odsetki za zwłokę"},
        // Commercial: the half-years of 2020 (general rate) and 2026.
        KindCase{diCommercial, 10000, D(2019, 12, 20), D(2020, 7, 10), 62972, "21 grudnia 2019",
                 "Należne odsetki ustawowe za opóźnienie w transakcjach handlowych"},
        KindCase{diCommercial, 20000, D(2026, 5, 31), D(2026, 8, 31), 68959, "2 czerwca 2026",
                 "Należne odsetki ustawowe za opóźnienie w transakcjach handlowych"}));

// With moveDeadline false the holiday due date is not moved, so interest starts on 2 January
// instead of the 3rd and comes out larger. For the same commercial debt, setting healthCareDebtor
// must give less interest than the general case.
TEST_F(DemandLetter, TheDeadlineStaysWhenNotToBeMovedAndAHealthCareDebtorPaysLess)
{
    in.interestItem = diStatutory;
    in.due = D(2015, 1, 1);
    in.issued = D(2021, 1, 10);
    in.principal = Money::FromZloty(10000);
    const Money moved = ComputeDemand(in).interest.interest;
    in.moveDeadline = false;
    EXPECT_GT(ComputeDemand(in).interest.interest, moved);
    EXPECT_TRUE(letter().contains(U("od 2 stycznia 2015 do 10 stycznia 2021")));

    in.interestItem = diCommercial;
    in.due = D(2023, 1, 31);
    in.issued = D(2023, 3, 2);
    const Money general = ComputeDemand(in).interest.interest;
    in.healthCareDebtor = true;
    EXPECT_LT(ComputeDemand(in).interest.interest, general);
}

}  // namespace
