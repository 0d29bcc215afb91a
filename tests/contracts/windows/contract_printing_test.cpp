/*
 * Prints a sample contract through PrintContract with the printer dialog scripted to write PDF
 * files, then reads the PDFs' text to check each copy, the bill and the printed flags. PrintTo
 * queues one reply per expected job, in order, so its list of names also states how many jobs the
 * test expects.
 */
#include "contracts/windows/contract_printing.h"
#include "core/interaction.h"
#include "core/qel_object.h"
#include "core/session.h"
#include "pdf_text.h"
#include "print/windows/print_job.h"
#include "sample_contract.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

namespace {

using C = TUmowa;

class ContractPrintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel::RegisterPersistentClasses();
        RegisterContractClasses();
    }

    // The printer dialog answers each job with the next PDF file.
    QStringList PrintTo(qel::ScriptedPrompts& script, const QStringList& names)
    {
        QStringList files;
        for (const QString& name : names) {
            qel::Reply print;
            print.result = qel::kPrinterDialogPrint;
            print.text = home_.file(name);
            // Replies are consumed in order, so the order of the names fixes which job lands in
            // which file.
            script.answer(print);
            files << print.text;
        }
        return files;
    }

    ScratchHome home_{"2002-03-05T10:00:00"};
    qel::SessionScope session_;
};

QString Flat(const QString& text)
{
    // Collapsing runs of whitespace lets a phrase match across the line breaks of the extracted
    // PDF text.
    return text.simplified();
}

TEST_F(ContractPrintingTest, EachCopyIsAJobOfItsOwnAndReachesPaper)
{
    TUmowa c = SampleContract();
    // With this flag, the bill is expected to show blank date placeholders.
    c.SetB(C::bRachunekBezDaty, true);
    qel::ScriptedPrompts script;
    const QStringList pdfs = PrintTo(script, {U("umowa1.pdf"), U("umowa2.pdf"), U("rachunek.pdf")});
    ASSERT_TRUE(PrintContract(c, true, true, false));
    // No reply is left over, which means exactly three jobs ran: two contract copies and the bill.
    EXPECT_EQ(script.pending(), 0);
    EXPECT_TRUE(c.B(C::bRachunekWydrukowany));
    // The receipt isn't among the jobs, so its flag stays off.
    EXPECT_FALSE(c.B(C::bPokwitowanieWydrukowane));

    const QString first = Flat(PdfText(pdfs[0]));
    EXPECT_TRUE(first.contains(U("Umowa zlecenie nr UM/12/2002"))) << first.toStdString();
    EXPECT_TRUE(first.contains(U("§ 1")));
    EXPECT_TRUE(first.contains(U("Umowę sporządzono w 2 jednobrzmiących egzemplarzach")));
    EXPECT_TRUE(first.contains(U("egzemplarz 1 z 2")));
    EXPECT_TRUE(Flat(PdfText(pdfs[1])).contains(U("egzemplarz 2 z 2")));
    const QString bill = Flat(PdfText(pdfs[2]));
    EXPECT_TRUE(bill.contains(U("Rachunek"))) << bill.toStdString();
    EXPECT_TRUE(bill.contains(U("od daty wystawienia niniejszego rachunku")));
    EXPECT_TRUE(bill.contains(U("_ _ – _ _ – _ _ _ _r.")));
    EXPECT_TRUE(bill.contains(U("pozostaje do wypłaty 682,90 zł")));
}

TEST_F(ContractPrintingTest, OneCopyHasNoCopiesSentenceAndACancelStopsTheRest)
{
    TUmowa c = SampleContract();
    c.extra.i[C::iKopieUmowy] = 1;
    qel::ScriptedPrompts script;
    const QStringList pdfs = PrintTo(script, {U("umowa.pdf")});
    // The reply after the single copy cancels the next job. PrintContract then throws and the bill
    // is never marked as printed.
    script.answer(qel::mrCancel);
    EXPECT_THROW(PrintContract(c, true, true, true), std::exception);  // "Przerwano drukowanie."
    EXPECT_EQ(script.pending(), 0);
    const QString text = Flat(PdfText(pdfs[0]));
    EXPECT_TRUE(text.contains(U("Koszty uzyskania wynoszą 20,00%"))) << text.toStdString();
    EXPECT_FALSE(text.contains(U("jednobrzmiących")));
    EXPECT_FALSE(c.B(C::bRachunekWydrukowany));
}

}  // namespace
