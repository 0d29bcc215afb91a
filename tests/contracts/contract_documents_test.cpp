/*
 * Checks the texts built for a work contract and for its bill and receipt, the dates those
 * documents fill in, the order in which the copies are printed, and how the 2026 settlement
 * variants are named in the bill and the register. Each test starts from the fixture's
 * SampleContract, changes a few fields and looks for fragments of the markup text, so other
 * wording can change without breaking them. Printing is watched through the Printer helper. Its
 * callback records every copy and refuses paper after a set count.
 */
#include "contracts_fixture.h"

#include "contracts/contract_documents.h"
#include "contracts/contract_register.h"
#include "core/interaction.h"
#include "print/document_numbering.h"
#include "text/dates.h"

#include <QStringList>

namespace {

using C = TUmowa;

// Every copy handed to the printer, and how many of them reach paper.
struct Printer {
    QStringList titles;
    QStringList texts;
    // Number of copies that succeed. The default of 1000 lets every copy in a test through, and 1
    // makes the second copy fail.
    int reachPaper = 1000;

    // The returned callback captures this, so the Printer must outlive every print call that uses
    // it. A copy counts as printed while the running count, including that copy, is at most
    // reachPaper.
    PrintCopy copy()
    {
        return [this](const QString& title, const QString& text) {
            titles << title;
            texts << text;
            return titles.size() <= reachPaper;
        };
    }
};

TEST_F(ContractsTest, TheContractNumberFollowsTheNumbering)
{
    const qel::DocumentNumbering numbering = qel::DefaultNumbering(qel::nkWorkContract);
    // The year comes from the date 37320 (5 March 2002) and the middle part is passed in, which
    // gives UM/12/2002.
    EXPECT_EQ(NumberText(numbering.prefix, U("12"), numbering.suffix, 37320), U("UM/12/2002"));
}

TEST_F(ContractsTest, TheContractHasItsNumberedParagraphsAndCopiesSentence)
{
    TUmowa c = SampleContract();
    const QString text = ContractText(c);
    EXPECT_TRUE(text.startsWith(U("<titlefont>Umowa zlecenie nr UM/12/2002</font><br><right>Łódź, 5 marca 2002<br>")));
    EXPECT_TRUE(text.contains(U("<b> § 1</b> ·   Zleceniodawca powierza, a Wykonawca zobowiązuje się wykonać "
                                "następujące czynności")));
    EXPECT_TRUE(text.contains(U("- w terminie od <b>6 marca 2002</b> do <b>25 marca 2002</B>.<br>")));
    EXPECT_TRUE(text.contains(U("<b> § 2</b> ·   Strony określają wynagrodzenie brutto Wykonawcy na kwotę "
                                "<b>1 000,00 zł</b> brutto (słownie: ")));
    EXPECT_TRUE(text.contains(U("<b> § 4</b> ·   Koszty uzyskania wynoszą 20,00%.<br>")));
    EXPECT_TRUE(text.contains(U("<b> § 5</b> ·   Wypłata wynagrodzenia netto nastąpi w formie przelewu na rachunek "
                                "bankowy Wykonawcy - <b>11 1050 0000</b> w ING.<br>")));
    EXPECT_TRUE(text.contains(U("<b> § 6</b> ·   W sprawach nie objętych niniejszą umową mają zastosowanie przepisy "
                                "kodeksu cywilnego.<br>")));
    EXPECT_TRUE(text.contains(U("<b> § 7</b> ·   Umowę sporządzono w 2 jednobrzmiących egzemplarzach, w tym 1 dla "
                                "Wykonawcy.<br>")));
    EXPECT_TRUE(text.contains(U("Urząd skarbowy właściwy w sprawie podatku dochodowego:<textfont><br><b>Urząd Skarbowy "
                                "Łódź-Bałuty</b>")));

    // One copy removes the copies paragraph, and contract-for-work mode changes the title and the
    // wording of the term. The provisions text is split at the blank line into separate
    // paragraphs.
    c.extra.i[C::iKopieUmowy] = 1;
    c.SetB(C::bODzielo, true);
    c.extra.s[C::sPostanowienia] = U("Pierwsze.\r\n\r\nDrugie.");
    const QString single = ContractText(c);
    EXPECT_FALSE(single.contains(U("jednobrzmiących")));
    EXPECT_TRUE(single.startsWith(U("<titlefont>Umowa o dzieło nr UM/12/2002")));
    EXPECT_TRUE(single.contains(U("- w terminie do <b>25 marca 2002</b>.<br>")));
    // With the copies paragraph gone, the two provisions take § 7 and § 8.
    EXPECT_TRUE(single.contains(U("<b> § 7</b> ·   Pierwsze.<br><b> § 8</b> ·   Drugie.<br>")));
}

TEST_F(ContractsTest, TheHeaderLeavesOutWhatIsNotGivenAndBlanksAMissingDate)
{
    TUmowa c = SampleContract();
    // In this call the date line is printed as blanks even though 37320 is passed, and neither the
    // birth data nor the tax office appears.
    const QString bare = ContractHeader(c, U("Pokwitowanie"), U("do umowy zlecenia nr 1"), false, 37320, false);
    EXPECT_TRUE(bare.startsWith(U("<titlefont>Pokwitowanie</font><br>do umowy zlecenia nr 1<hr><right>Łódź, _ _ – _ _ "
                                  "– _ _ _ _r.<br><left><br>")));
    EXPECT_FALSE(bare.contains(U("Data urodzenia")));
    EXPECT_FALSE(bare.contains(U("Urząd skarbowy")));
    // The sample has no PESEL, so that label stays with an empty bold value while the NIP is
    // filled.
    EXPECT_TRUE(bare.contains(U("PESEL: <b></b> · NIP: <b>123-456-32-18</b>")));
    c.extra.d[C::dUrodzenia] = 30000;
    c.extra.s[C::sRodzice] = U("Anna, Piotr");
    // The birth place is empty in the sample, so its label is followed by nothing.
    EXPECT_TRUE(ContractHeader(c, U("x"), QString(), true, 0, false)
                    .contains(U("Data urodzenia: ") + ShortDateText(30000) +
                              U(" · miejsce:  · imiona rodziców: Anna, Piotr</b><br>")));
    // Once both PESEL and NIP are empty, the whole identification line is left out.
    c.wykonawca.Set(TDane::NIP, QString());
    EXPECT_FALSE(ContractHeader(c, U("x"), QString(), true, 37320, false).contains(U("PESEL")));
}

TEST_F(ContractsTest, TheBillStatesOneOfThreePaymentRules)
{
    TUmowa c = SampleContract();
    // The bill date becomes 37340, twenty days after signing, which prints as 25 March 2002. The
    // payment deadline 37350 is ten days later.
    FillBillDate(c);
    EXPECT_EQ(c.D(C::dRachunku), 37340);
    QString text = BillText(c);
    EXPECT_TRUE(text.contains(U("<right>Łódź, 25 marca 2002<br>")));
    EXPECT_TRUE(text.contains(U("do umowy zlecenia nr UM/12/2002<hr>")));
    EXPECT_TRUE(text.contains(U("Zgodnie z umową, wypłata wynagrodzenia winna nastąpić do dnia ") + ShortDateText(37350) + U(".")));
    // These amounts are the sample's stored settlement figures: the worker's contributions and the
    // 682,90 net left to pay.
    EXPECT_TRUE(text.contains(U("- ze środków zleceniobiorcy: emerytalne 97,60 zł, rentowe 65,00 zł, zdrowotne 63,00 "
                                "zł, chorobowe 24,50 zł<br>")));
    EXPECT_TRUE(text.contains(U("- pozostaje do wypłaty <B>682,90</b> zł<br>")));
    EXPECT_TRUE(text.contains(U("<br>przelano na konto 11 1050 0000 dnia __-__-_____")));

    // Without a payment deadline the text names the ten-day period and still states the date,
    // which is the bill date plus 10.
    c.extra.d[C::dTerminZaplaty] = 0;
    EXPECT_TRUE(BillText(c).contains(
        U("Zgodnie z umową, wypłata wynagrodzenia winna nastąpić w ciągu 10 dni - to jest do dnia ") +
        ShortDateText(37350) + U(".")));

    // An undated bill cannot name a day, so the period is counted from issue and the place line
    // shows blanks. Cash payment removes the transfer line.
    c.SetB(C::bRachunekBezDaty, true);
    c.SetB(C::bPrzelewem, false);
    text = BillText(c);
    EXPECT_TRUE(text.contains(U("Zgodnie z umową, wypłata wynagrodzenia winna nastąpić w ciągu 10 dni od daty "
                                "wystawienia niniejszego rachunku.")));
    EXPECT_TRUE(text.contains(U("<right>Łódź, _ _ – _ _ – _ _ _ _r.<br>")));
    EXPECT_TRUE(text.contains(U("Wypłata wynagrodzenia netto nastąpi w gotówce do rąk Wykonawcy.")));
    EXPECT_FALSE(text.contains(U("przelano na konto")));
}

TEST_F(ContractsTest, TheReceiptTakesItsDateFromTheDeadlineOrTheBill)
{
    TUmowa c = SampleContract();
    // Fills both the bill date and the receipt date. With a deadline set, the receipt takes the
    // deadline 37350.
    FillReceiptDate(c);
    EXPECT_EQ(c.D(C::dRachunku), 37340);
    EXPECT_EQ(c.D(C::dPokwitowania), 37350);
    TUmowa noDeadline = SampleContract();
    noDeadline.extra.d[C::dTerminZaplaty] = 0;
    FillReceiptDate(noDeadline);
    EXPECT_EQ(noDeadline.D(C::dPokwitowania), 37350);  // the bill date plus 10 days
    // With cash payment § 2 changes. The receipt then lists PIT and ZUS with blanks for their
    // transfer dates but without the tax office heading.
    c.SetB(C::bPrzelewem, false);
    const QString text = ReceiptText(c);
    EXPECT_TRUE(text.contains(U("Kwituję niniejszym odbiór wynagrodzenia z tytułu umowy umowy zlecenia nr UM/12/2002 z dnia ") +
                              ShortDateText(37320) + U("<br>- w kwocie netto <b>682,90 zł</b>")));
    EXPECT_TRUE(text.contains(U("<b> § 2</b> ·   Wynagrodzenie otrzymałem w gotówce.<br>")));
    EXPECT_TRUE(text.contains(U("zaliczka PIT - <b>67,00 zł</b> - przelano do US dnia __-__-____<br>   (Urząd Skarbowy "
                                "Łódź-Bałuty, 22 1010 1371)<br>składki ZUS - <b>433,00 zł</b>")));
    EXPECT_FALSE(text.contains(U("Urząd skarbowy właściwy")));
}

TEST_F(ContractsTest, DocumentsArePrintedCopyByCopyAndStopAtTheFirstNotPrinted)
{
    TUmowa c = SampleContract();
    Printer all;
    // The flags ask for the contract, the bill and the receipt. The two contract copies print
    // first, and each ends with its own copy number.
    EXPECT_TRUE(PrintContractDocuments(c, true, true, true, all.copy()));
    EXPECT_EQ(all.titles, (QStringList{U("Umowa UM/12/2002"), U("Umowa UM/12/2002"), U("Rachunek UM/12/2002"),
                                       U("Pokwitowanie UM/12/2002")}));
    EXPECT_TRUE(all.texts[0].endsWith(U("<opisfont><right>egzemplarz 1 z 2<br><textfont><left>")));
    EXPECT_TRUE(all.texts[1].endsWith(U("egzemplarz 2 z 2<br><textfont><left>")));
    // Both printed flags are set here because every copy reached paper.
    EXPECT_TRUE(c.B(C::bRachunekWydrukowany));
    EXPECT_TRUE(c.B(C::bPokwitowanieWydrukowane));

    TUmowa stopped = SampleContract();
    Printer second;
    second.reachPaper = 1;
    // The second contract copy fails, so printing stops there and returns false. The bill stays
    // unmarked and its date stays 0.
    EXPECT_FALSE(PrintContractDocuments(stopped, true, true, true, second.copy()));
    EXPECT_EQ(second.titles.size(), 2);
    EXPECT_FALSE(stopped.B(C::bRachunekWydrukowany));
    EXPECT_EQ(stopped.D(C::dRachunku), 0);

    TUmowa noBill = SampleContract();
    // The contract is not requested and there are zero bill copies. The user gets one prompt about
    // the bill, only the receipt prints, and the call still returns false.
    noBill.extra.i[C::iKopieRachunku] = 0;
    // Records the prompts raised while it exists instead of showing them.
    qel::ScriptedPrompts script;
    Printer rest;
    EXPECT_FALSE(PrintContractDocuments(noBill, false, true, true, rest.copy()));
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, U("W danych umowy wskazano ZERO egzemplarzy rachunku."));
    EXPECT_EQ(rest.titles, QStringList{U("Pokwitowanie UM/12/2002")});
    EXPECT_FALSE(noBill.B(C::bRachunekWydrukowany));
}

// The sample contract settled by the rules of 2026 (payment on 15 June 2026).
TUmowa Sample2026(std::int64_t grosze, const std::function<void(SettlementInput&)>& change)
{
    TUmowa c = SampleContract();
    // Moves the payment to 15 June 2026 so that the 2026 parameters apply to the settlement stored
    // next.
    c.extra.d[C::dTerminZaplaty] = 46188;  // 15 June 2026
    SettlementInput in = DefaultSettlementInput(SettlementParametersFor(46188), Money::FromGrosze(grosze));
    // Lets each caller adjust the default input before it is settled.
    change(in);
    // Stores the input and its result in the contract, so the bill, the receipt and the register
    // read the computed figures.
    StoreSettlement(c, in, Settle(in, SettlementParametersFor(46188)));
    return c;
}

TEST_F(ContractsTest, TheBillAndTheRegisterNameTheTaxAsComputed)
{
    struct Row {
        const char* name;
        std::int64_t brutto;
        std::function<void(SettlementInput&)> change;
        const char* taxLine;
        const char* zusLine;
        const char* registerTax;
    } rows[] = {
        {"flat", 20000, [](SettlementInput&) {}, "ryczałt - zryczałtowany podatek dochodowy - <b>24,00 zł</b><br>",
         "składki ZUS - <b>", "ryczałt 24,00 zł"},
        {"PIT-2", 300000,
         [](SettlementInput& in) {
             in.chorobowe = false;
             in.pit2 = true;
             in.platnicy = 2;
         },
         "zaliczka na podatek dochodowy - <b>106,00 zł</b> (po odliczeniu kwoty zmniejszającej 150,00 zł - PIT-2)<br>",
         "składki ZUS - <b>", "106,00 zł"},
        {"young", 300000, [](SettlementInput& in) { in.ulgaDlaMlodych = true; },
         "zaliczka na podatek dochodowy - <b>0,00 zł</b> (ulga dla młodych)<br>", "składki ZUS - <b>", "0,00 zł"},
        {"student", 100000, [](SettlementInput& in) { in.student = true; },
         "zaliczka na podatek dochodowy - <b>96,00 zł</b><br>",
         "składki ZUS - <b>0,00 zł</b> (uczeń lub student do 26 lat)<br>", "96,00 zł"},
    };
    // Each row checks the tax line and the ZUS line of the bill and column 7 of the register. Only
    // the flat-rate row names the tax as ryczałt in the register.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const TUmowa c = Sample2026(r.brutto, r.change);
        const QString bill = BillText(c);
        EXPECT_TRUE(bill.contains(U("Rozliczenie umowy:<br>") + U(r.taxLine))) << bill.toStdString();
        EXPECT_TRUE(bill.contains(U(r.zusLine)));
        // value(7) returns an empty string if the row has fewer cells, so the check fails instead
        // of reading out of range.
        const QString cell = ContractRowCells(c, 1, 46188).value(7);
        EXPECT_TRUE(cell.contains(U(r.registerTax))) << cell.toStdString();
    }
    // The receipt also names the flat-rate tax.
    EXPECT_TRUE(ReceiptText(Sample2026(20000, [](SettlementInput&) {})).contains(U("zryczałtowany PIT - <b>24,00 zł</b>")));
}

}  // namespace
