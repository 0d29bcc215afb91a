/*
 * Checks the balance-confirmation letter that ComposeBalanceLetter builds from a BalanceInput and
 * two TDane parties: an upper part sent by the issuer and a lower reply slip for the contractor.
 * Each part has a title, two party blocks, a signature note and table rows whose cells are
 * separated by '|', with alignment tags such as <right> or <center> at the start of a cell.
 * Parameterised cases cover the sign of the balance and the optional "Konto:" row. Single tests
 * cover bar escaping, the party block, the date lines, the default balance date and the cover
 * letter.
 */
#include "calc/balance_letter.h"

#include "contacts/contact_item.h"
#include "text/dates.h"

#include <gtest/gtest.h>

namespace {

// Every expected string and every field value goes through this helper, so literals with Polish
// letters are read as UTF-8.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// Sets all three name fields so that PartyShortBlock's choice among them can be tested. Address,
// postcode and city are fixed and show up verbatim in the expected blocks.
TDane Party(const char* nazwa, const char* firma, const char* osoba, const char* nip)
{
    TDane d;
    d.Set(TDane::Nazwa, U(nazwa));
    d.Set(TDane::Firma, U(firma));
    d.Set(TDane::ImieNazwisko, U(osoba));
    d.Set(TDane::Adres, U("ul. Piotrkowska 12"));
    d.Set(TDane::Kod, U("90-001"));
    d.Set(TDane::Miasto, U("Łódź"));
    d.Set(TDane::NIP, U(nip));
    return d;
}

// kUser is the issuer. Its Nazwa heads its short block, its Firma ends the cover letter and its
// ImieNazwisko signs the upper note. kContractor has no Firma, and its ImieNazwisko signs the
// lower note.
const TDane kUser = Party("Żuk sp. z o.o.", "Żuk spółka z ograniczoną odpowiedzialnością", "Anna Żuk", "725-000-11-22");
const TDane kContractor = Party("Kowalski", "", "Jan Kowalski", "111-222-33-44");

// The balance date of 30 November 2026 is the value DefaultBalanceDate gives for the 21 December
// 2026 issue date, as the date test further down shows.
BalanceInput Input(bool hasBalance, qint64 receivableZl, qint64 receivedZl)
{
    BalanceInput in;
    in.title = U("Faktury 2026");
    in.hasBalance = hasBalance;
    in.receivable = Money::FromZloty(receivableZl);
    in.received = Money::FromZloty(receivedZl);
    in.issueDate = qel::ToDateTime(QDate(2026, 12, 21));
    in.balanceDate = qel::ToDateTime(QDate(2026, 11, 30));
    return in;
}

// Expected at the end of the upper title only when the contractor owes a positive balance.
const QString kPaymentRequest = U("Prosimy o niezwłoczne uregulowanie naszych należności.");

// Rows 2 and 3 of each table are given as raw cell strings. balanceZl is the expected BalanceOf:
// receivable minus received, or 0 when hasBalance is false. The lower (reply) table lists the same
// amounts with the Winien and Ma columns swapped.
struct SaldoCase {
    const char* name;
    bool hasBalance;
    qint64 receivable;
    qint64 received;
    qint64 balanceZl;
    const char* upperAmounts;
    const char* upperSaldo;
    const char* lowerAmounts;
    const char* lowerSaldo;
    bool paymentRequest;
};

// TheyOweUs: 1500 − 500 = 1000, so the bold 1 000,00 zł sits under Ma in the upper table and under
// Winien in the reply, and the request is added. WeOweThem: 200 − 500 = −300, so the sign flips
// the columns and there is no request. A zero balance prints "SALDO" with centred "=" marks
// instead of amounts.
const SaldoCase kSaldoCases[] = {
    // Amounts typed while "no balance" is chosen do not count.
    {"NoBalance", false, 1500, 500, 0, "Faktury 2026|<right>0,00 zł|<right>0,00 zł", "<right>SALDO|<center>=|<center>=",
     "Faktury 2026|<right>0,00 zł|<right>0,00 zł", "<right>SALDO: |<center>=|<center>=", false},
    {"Settled", true, 500, 500, 0, "Faktury 2026|<right>500,00 zł|<right>500,00 zł", "<right>SALDO|<center>=|<center>=",
     "Faktury 2026|<right>500,00 zł|<right>500,00 zł", "<right>SALDO: |<center>=|<center>=", false},
    {"TheyOweUs", true, 1500, 500, 1000, "Faktury 2026|<right>1 500,00 zł|<right>500,00 zł",
     "<right>SALDO: |-|<b>1 000,00 zł", "Faktury 2026|<right>500,00 zł|<right>1 500,00 zł",
     "<right>SALDO: |<right><b>1 000,00 zł|-", true},
    {"WeOweThem", true, 200, 500, -300, "Faktury 2026|<right>200,00 zł|<right>500,00 zł", "<right>SALDO: |<b>300,00 zł|-",
     "Faktury 2026|<right>500,00 zł|<right>200,00 zł", "<right>SALDO: |-|<right><b>300,00 zł", false},
};

class BalanceSaldoTest : public testing::TestWithParam<SaldoCase> {};

// Header rows differ: the upper one right-aligns Winien and Ma, the reply's header has no
// alignment tags. The contains check makes sure the payment request appears nowhere else when it
// is not expected.
TEST_P(BalanceSaldoTest, BothTablesAndThePaymentRequest)
{
    const SaldoCase& c = GetParam();
    const BalanceInput in = Input(c.hasBalance, c.receivable, c.received);
    EXPECT_EQ(BalanceOf(in), Money::FromZloty(c.balanceZl));
    const BalanceLetter letter = ComposeBalanceLetter(in, kUser, kContractor);
    EXPECT_EQ(letter.upperRows, (QStringList{U("Tytułem|<right>Winien|<right>Ma"), U(c.upperAmounts), U(c.upperSaldo)}));
    EXPECT_EQ(letter.lowerRows, (QStringList{U("Tytułem|Winien|Ma"), U(c.lowerAmounts), U(c.lowerSaldo)}));
    EXPECT_EQ(letter.upperTitle.endsWith(U("<br><TextFont><b>") + kPaymentRequest + U("</b>")), c.paymentRequest);
    EXPECT_EQ(letter.upperTitle.contains(kPaymentRequest), c.paymentRequest);
}

// Each case's name becomes its test name, so names must stay valid gtest identifiers (letters,
// digits, underscores).
INSTANTIATE_TEST_SUITE_P(Cases, BalanceSaldoTest, testing::ValuesIn(kSaldoCases),
                         [](const testing::TestParamInfo<SaldoCase>& info) { return std::string(info.param.name); });

// accountWinien goes into the middle (Winien) cell and accountMa into the last (Ma) cell. Either
// one alone is enough to add the row.
struct AccountCase {
    const char* ma;
    const char* winien;
    const char* row;  // none: no "Konto:" row; the "Winien" account in the "Winien" column
};

class BalanceAccountTest : public testing::TestWithParam<AccountCase> {};

// The account row, when present, comes fourth, after the header, amounts and saldo rows.
TEST_P(BalanceAccountTest, TheAccountRowOnlyWithAnAccountText)
{
    BalanceInput in = Input(true, 1500, 500);
    in.accountMa = U(GetParam().ma);
    in.accountWinien = U(GetParam().winien);
    const BalanceLetter letter = ComposeBalanceLetter(in, kUser, kContractor);
    if (!GetParam().row) {
        EXPECT_EQ(letter.upperRows.size(), 3);
    } else {
        ASSERT_EQ(letter.upperRows.size(), 4);
        EXPECT_EQ(letter.upperRows[3], U(GetParam().row));
    }
    // The reply has no account row.
    EXPECT_EQ(letter.lowerRows.size(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Accounts, BalanceAccountTest,
    testing::Values(AccountCase{"", "", nullptr},
                    AccountCase{"201-1", "", "<right><opisfont>Konto:|<center><opisfont>|<center><opisfont>201-1"},
                    AccountCase{"", "202", "<right><opisfont>Konto:|<center><opisfont>202|<center><opisfont>"},
                    AccountCase{"201", "202", "<right><opisfont>Konto:|<center><opisfont>202|<center><opisfont>201"}));

// A '|' typed by the user would split a cell in two. The composer turns it into '¦', so every row,
// including the account row added here, keeps exactly two separators.
TEST(BalanceLetterTest, ABarTypedInTheTitleStaysInItsCell)
{
    BalanceInput in = Input(true, 1500, 500);
    in.title = U("FV 1|2026");
    in.accountWinien = U("201|1");
    const BalanceLetter letter = ComposeBalanceLetter(in, kUser, kContractor);
    for (const QStringList* rows : {&letter.upperRows, &letter.lowerRows}) {
        for (const QString& row : *rows)
            EXPECT_EQ(row.count(u'|'), 2) << row.toStdString();
    }
    EXPECT_TRUE(letter.upperRows[1].startsWith(U("FV 1¦2026|")));
}

// The block is the chosen name, the address, the bold postcode and city, and a bold NIP. The name
// is Nazwa if set, otherwise Firma, otherwise ImieNazwisko. An empty NIP still prints its label
// with empty bold tags.
TEST(BalanceLetterTest, PartyShortBlockTakesTheFirstNameThatIsSet)
{
    EXPECT_EQ(PartyShortBlock(kUser),
              U("Żuk sp. z o.o.<br>ul. Piotrkowska 12, <b>90-001 Łódź</b><br>NIP: <b>725-000-11-22</b>"));
    TDane company = Party("", "Zakład Remontowy", "Jan Nowak", "");
    EXPECT_TRUE(PartyShortBlock(company).startsWith(U("Zakład Remontowy<br>")));
    EXPECT_TRUE(PartyShortBlock(company).endsWith(U("NIP: <b></b>")));
    TDane person = Party("", "", "Jan Nowak", "");
    EXPECT_TRUE(PartyShortBlock(person).startsWith(U("Jan Nowak<br>")));
}

// The upper title gives the issue date in long form with the weekday. The reply leaves a line of
// underscores for the contractor to fill in. The parties swap in the reply: the contractor is its
// issuer and the user is the return address.
TEST(BalanceLetterTest, TitlesNotesAndTwoPartLines)
{
    const BalanceLetter letter = ComposeBalanceLetter(Input(true, 1500, 500), kUser, kContractor);
    EXPECT_TRUE(letter.upperTitle.startsWith(
        U("<right><textfont>data wystawienia: <b>poniedziałek, 21 grudnia 2026</b><br><br><left>"
          "<titlefont>Wezwanie do potwierdzenia salda<br><textfont><b>Saldo na dzień 30 listopada 2026</b><br>"
          "<textfont>Zgodnie z ustawą o rachunkowości, prosimy o potwierdzenie salda naszych rozliczeń.")));
    EXPECT_EQ(letter.lowerTitle,
              U("<right><textfont>data wystawienia: ______________________<br><br><left><titlefont>Zwrotne "
                "potwierdzenie salda<br><textfont><b>Saldo na dzień 30 listopada 2026</b><br><textfont>Prosimy "
                "podpisać i odesłać niniejszy odcinek na adres wystawcy."));
    const QString issuer = U("<textfont>") + PartyShortBlock(kUser) + U("<br><br>");
    const QString addressee = U("<textfont>") + PartyShortBlock(kContractor) + U("<br><br>");
    EXPECT_EQ(letter.upperLeft, U("<opisfont>Wystawca:<textfont><br>") + issuer);
    EXPECT_EQ(letter.upperRight, U("<opisfont>Adresat:<textfont><br>") + addressee);
    EXPECT_EQ(letter.lowerLeft, U("<opisfont>Wystawca:<textfont><br>") + addressee);
    EXPECT_EQ(letter.lowerRight, U("<opisfont>Odesłać na adres:<textfont><br>") + issuer);
    // The formatter halves the doubled percent signs of the indents.
    EXPECT_EQ(letter.upperNote,
              U("<textfont>Wystawił:<ind x=\"25%\">Zatwierdził:<ind x=\"50%\"><br><textfont>Anna Żuk"));
    EXPECT_EQ(letter.lowerNote, U("<textfont>Pieczęć wystawcy:<ind x=\"50%\">Potwierdzam saldo:<ind x=\"80%\">"
                                  "Zatwierdził:<br><ind x=\"50%\">Jan Kowalski"));
}

// A zero issue date drops the whole "data wystawienia" line, and a zero balance date drops the
// "Saldo na dzień" line, so the title starts directly with the title font.
TEST(BalanceLetterTest, WithoutDatesNeitherTheIssueNorTheBalanceDateLine)
{
    BalanceInput in = Input(false, 0, 0);
    in.issueDate = 0;
    in.balanceDate = 0;
    const BalanceLetter letter = ComposeBalanceLetter(in, kUser, kContractor);
    EXPECT_TRUE(letter.upperTitle.startsWith(U("<titlefont>Wezwanie do potwierdzenia salda<br><textfont>Zgodnie")));
    EXPECT_FALSE(letter.lowerTitle.contains(U("Saldo na dzień")));
}

// Cases cover mid-month, the first day of a month, January rolling back into the previous year's
// December, and a leap-year February ending on the 29th.
TEST(BalanceLetterTest, TheBalanceDateIsTheLastDayOfThePreviousMonth)
{
    const struct {
        QDate today;
        QDate expected;
    } cases[] = {
        {QDate(2026, 12, 21), QDate(2026, 11, 30)},
        {QDate(2026, 12, 1), QDate(2026, 11, 30)},
        {QDate(2027, 1, 15), QDate(2026, 12, 31)},
        {QDate(2024, 3, 31), QDate(2024, 2, 29)},
    };
    // The date is converted to TDateTime and back, and a failure message names the input day.
    for (const auto& c : cases)
        EXPECT_EQ(qel::DateOf(DefaultBalanceDate(qel::ToDateTime(c.today))), c.expected) << c.today.toString().toStdString();
}

// The cover letter is signed with ImieNazwisko followed by Firma, the full company name, not the
// shorter Nazwa. Unlike the letter fields, its expected text keeps the indent percent signs
// doubled.
TEST(BalanceLetterTest, TheCoverLetterIsSignedAndKeepsItsIndents)
{
    const QString cover = BalanceCoverLetter(kUser);
    EXPECT_TRUE(cover.startsWith(U("<titlefont>Wezwanie do potwierdzenia salda<br><textfont>Zgodnie z ustawą o "
                                   "rachunkowości, przesyłamy w załączeniu wezwanie do potwierdzenia salda naszych "
                                   "rozliczeń.<br>")));
    EXPECT_TRUE(cover.endsWith(U("Z góry dziękujemy za terminowe odesłanie potwierdzenia.<br><ind x=\"50%%\">Z "
                                 "poważaniem<br><ind x=\"50%%\">Anna Żuk<br><ind x=\"50%%\">Żuk spółka z "
                                 "ograniczoną odpowiedzialnością")));
}

}  // namespace
