/*
 * Drives the balance-confirmation letter window through its named components, against a scratch
 * home with a fixed clock. The fixture creates the journal data files, and chooses a user and a
 * contractor as current. The tests cover the window's defaults, the balance recomputed together
 * with its words, and inputs surviving into the next window. Printing is tested through
 * qel::ScriptedPrompts, which answers each printer, preview and pick prompt in turn and records
 * what was asked. The PDF is then read back as words with positions, and the journal must gain
 * exactly one entry, only when the letter reached paper.
 */
#include "calc/windows/balance_letter_window.h"

#include "contacts/contact_databases.h"
#include "contacts/contact_item.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "core/session.h"
#include "journal/journal_databases.h"
#include "journal/journal_item.h"
#include "pdf_text.h"
#include "print/print_settings.h"
#include "print/windows/preview_window.h"
#include "print/windows/print_job.h"
#include "scratch_home.h"
#include "text/words.h"
#include "widgets/component_access.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <memory>

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// Builds a heap contact that uses the same text as both its name and its firm, plus the given
// person, address, postal code, town and tax number. The fixture adds the results to the user and
// contractor databases.
tQelItem* Party(const char* nazwa, const char* osoba, const char* adres, const char* kod, const char* miasto,
                const char* nip)
{
    auto* item = new tQelItem;
    item->dane.Set(TDane::Nazwa, U(nazwa));
    item->dane.Set(TDane::ImieNazwisko, U(osoba));
    item->dane.Set(TDane::Firma, U(nazwa));
    item->dane.Set(TDane::Adres, U(adres));
    item->dane.Set(TDane::Kod, U(kod));
    item->dane.Set(TDane::Miasto, U(miasto));
    item->dane.Set(TDane::NIP, U(nip));
    return item;
}

// The printer dialog answered "print" into the PDF file.
qel::Reply PrintTo(const QString& pdf)
{
    qel::Reply r;
    r.result = qel::kPrinterDialogPrint;
    r.text = pdf;
    return r;
}

// The preview closed without printing, or printed from it into the PDF file.
qel::Reply ClosePreview()
{
    qel::Reply r;
    r.result = qel::mrCancel;
    return r;
}

// Presses the preview dialog's own print button. The dynamic_cast to a reference throws
// std::bad_cast if the dialog is not a TeDPrinter, so this reply fits only the preview prompt.
qel::Reply PrintFromPreview()
{
    qel::Reply r;
    r.act = [](QDialog& d) { dynamic_cast<TeDPrinter&>(d).bDrukujClick(); };
    return r;
}

class BalanceLetterWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        qel::RegisterPersistentClasses();
        RegisterContactClasses();
        RegisterJournalClasses();
        qel::InitPrintSettings();
        // Each journal data file is written with fixed bytes under the scratch home's Mirtal
        // folder before OpenJournalDatabases runs. A failed write stops SetUp.
        for (const char* name : {"Dziennik Wertala.dat", "Plan Wertala.dat", "Raport kasowy.dat"})
            ASSERT_TRUE(WriteFileBytes(home.file(QStringLiteral("Mirtal/") + U(name)), QByteArray::fromHex("000000000000")));
        // Any prompt raised while the journal databases open goes to this script, which lives
        // until SetUp returns.
        qel::ScriptedPrompts quiet;
        OpenJournalDatabases();
        user = Party("Żuk sp. z o.o.", "Anna Żuk", "ul. Piotrkowska 12", "90-001", "Łódź", "725-000-11-22");
        contractor = Party("Kowalski i Syn", "Jan Kowalski", "ul. Długa 5", "80-001", "Gdańsk", "111-222-33-44");
        Uzytkownicy().Add(user);
        Kontrahenci().Add(contractor);
        SetCurrentUser(user);
        SetCurrentContractor(contractor);
        window = std::make_unique<TeNoweWezwanieDopotwierdzeniaSalda>();
    }
    // The window is destroyed first, so it never outlives the session scope or the scratch home.
    void TearDown() override { window.reset(); }

    // ASSERT_TRUE inside a void helper ends only the helper on failure, so the test goes on after
    // a component that could not be set. The streamed error text gives the reason.
    void set(const char* name, const char* value)
    {
        QString error;
        ASSERT_TRUE(SetComponent(window.get(), QString::fromLatin1(name), U(value), &error)) << error.toStdString();
    }
    QString shown(const char* name) { return ComponentText(window.get(), QString::fromLatin1(name)); }
    QString pdf(const char* name) const { return home.file(U(name)); }
    // The static_cast assumes that every item in the journal is a TDziennikItem.
    TDziennikItem* journalEntry(int k) { return static_cast<TDziennikItem*>(Dziennik().ItemAt(k)); }

    // Declared before the session scope, so the scratch home with its fixed clock is constructed
    // first and destroyed last. Its day sets the issue date, and the default balance date is the
    // last day of the month before it.
    ScratchHome home{"2026-12-21T10:00:00"};
    qel::SessionScope session;
    tQelItem* user = nullptr;
    tQelItem* contractor = nullptr;
    std::unique_ptr<TeNoweWezwanieDopotwierdzeniaSalda> window;
};

TEST_F(BalanceLetterWindowTest, OpensWithNoBalanceAndTheLastDayOfTheMonthBefore)
{
    EXPECT_EQ(window->windowTitle(), U("Wezwanie do potwierdzenia salda"));
    EXPECT_EQ(shown("lbNaglowek"), U("   Wezwanie do potwierdzenia salda"));
    EXPECT_EQ(shown("rbBrakSalda"), U("brak salda, brak rozliczeń w bieżącym okresie (o)"));
    EXPECT_EQ(shown("deNaDzien"), U("30-11-2026"));
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("pRozliczenia"))->isVisibleTo(window.get()));
    EXPECT_EQ(shown("lbSaldo"), U("0,00 zł"));
}

// One recompute row. A saldo of "0" means the no-balance button is chosen after the amounts are
// entered. The shown field is the expected balance text, and grosze is the amount whose words
// lbSaldoSlownie must show.
struct RecomputeCase {
    const char* saldo;  // "0": no balance
    const char* receivable;
    const char* received;
    const char* shown;
    qint64 grosze;
};

class BalanceRecomputeTest : public BalanceLetterWindowTest, public testing::WithParamInterface<RecomputeCase> {};

TEST_P(BalanceRecomputeTest, TheBalanceAndItsWords)
{
    const RecomputeCase& c = GetParam();
    set("rbJestSaldo", "1");
    set("ceNaleznosc", c.receivable);
    set("ceWplynelo", c.received);
    // The amounts are entered while the balance button is on. Choosing no balance afterwards must
    // hide the settlement panel and show 0,00, even though 1 500 and 500 are still entered.
    if (QByteArray(c.saldo) == "0")
        set("rbBrakSalda", "1");
    EXPECT_EQ(window->findChild<QWidget*>(QStringLiteral("pRozliczenia"))->isVisibleTo(window.get()),
              QByteArray(c.saldo) != "0");
    // First row: 1 500 receivable less 500 received is 1 000,00, or 100 000 grosze. The second row
    // gives 200 − 500 = −300,00.
    EXPECT_EQ(shown("lbSaldo"), U(c.shown));
    EXPECT_EQ(shown("lbSaldoSlownie"), AmountInWords(Money::FromGrosze(c.grosze)));
}

INSTANTIATE_TEST_SUITE_P(Cases, BalanceRecomputeTest,
                         testing::Values(RecomputeCase{"1", "1500", "500", "1 000,00 zł", 100000},
                                         RecomputeCase{"1", "200", "500", "-300,00 zł", -30000},
                                         RecomputeCase{"0", "1500", "500", "0,00 zł", 0}));

TEST_F(BalanceLetterWindowTest, InputsAreKeptForTheNextTime)
{
    set("eTytulem", "Faktury za listopad");
    set("rbJestSaldo", "1");
    set("ceNaleznosc", "1500");
    set("ceWplynelo", "500");
    set("eKontoMa", "201-1");
    set("eKontoWinien", "202");
    set("cbStronaAdresowa", "1");
    set("deNaDzien", "2026-10-31");
    window.reset();  // kept when it closes
    // A fresh window reads back what the closed one kept. The date entered in ISO form comes back
    // as day-month-year, and the balance is recomputed from the kept amounts.
    window = std::make_unique<TeNoweWezwanieDopotwierdzeniaSalda>();
    EXPECT_EQ(shown("eTytulem"), U("Faktury za listopad"));
    EXPECT_EQ(shown("rbJestSaldo"), U("saldo na bazie rozliczeń: (o)"));
    EXPECT_EQ(shown("ceNaleznosc"), U("1 500,00 zł"));
    EXPECT_EQ(shown("lbSaldo"), U("1 000,00 zł"));
    EXPECT_EQ(shown("eKontoMa"), U("201-1"));
    EXPECT_EQ(shown("eKontoWinien"), U("202"));
    EXPECT_EQ(shown("cbStronaAdresowa"),
              U("wydrukuj także stronę adresową do wysłania wezwania w kopercie [x]"));
    EXPECT_EQ(shown("deNaDzien"), U("31-10-2026"));
}

// The printed sheet read back: which column the balance stands in above and
// below the cut, the payment request, the account row and the balance date.
struct PrintCase {
    const char* name;
    bool balance;
    const char* receivable;
    const char* received;
    // The account typed into eKontoMa. When it is empty, no account row may appear in the print.
    const char* ma;
    const char* saldoWord;  // the word of the balance in both saldo rows; none: "=" in both
    bool owedToUs;          // the balance in the third column above and the second below
    bool paymentRequest;
    // The amount the journal entry must carry: the receivable less the received, or zero when
    // there is no balance.
    qint64 journaledGrosze;
};

// In TheyOweUs, 1 500 − 500 = 1 000,00, which is looked up by its word 000,00 and is expected in
// the third column above and the second below. In WeOweThem, 200 − 500 gives a balance found by
// 300,00 in the other columns, with no payment request.
const PrintCase kPrintCases[] = {
    {"NoBalance", false, "1500", "500", "", nullptr, false, false, 0},
    {"TheyOweUs", true, "1500", "500", "", "000,00", true, true, 100000},
    {"WeOweThem", true, "200", "500", "201-1", "300,00", false, false, -30000},
};

class BalancePrintTest : public BalanceLetterWindowTest, public testing::WithParamInterface<PrintCase> {};

// Returns the first word with the given text that lies above the cut when upper is true, or not
// above it otherwise, judged by the word's bottom edge. The pointer points into words and stays
// valid only while that list lives. With a cut of 1e9, every word counts as upper, so the first
// match anywhere on the page is found.
const PdfWord* WordAt(const QList<PdfWord>& words, const QString& text, bool upper, double cut)
{
    for (const PdfWord& w : words) {
        if (w.text == text && (w.yMax < cut) == upper)
            return &w;
    }
    return nullptr;
}

TEST_P(BalancePrintTest, BothHalvesOnOneSheet)
{
    const PrintCase& c = GetParam();
    set("eTytulem", "Faktury 2026");
    set("rbJestSaldo", "1");
    set("ceNaleznosc", c.receivable);
    set("ceWplynelo", c.received);
    set("eKontoMa", c.ma);
    if (!c.balance)
        set("rbBrakSalda", "1");
    qel::ScriptedPrompts script;
    script.answer(PrintTo(pdf("saldo.pdf")));
    window->bDrukujClick();
    // Printing straight to the PDF asks exactly one prompt, the printer dialog, and that prompt's
    // text carries the print job's name.
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, U("Potw.salda"));

    const QList<QList<PdfWord>> pages = PdfWords(pdf("saldo.pdf"));
    ASSERT_EQ(pages.size(), 1);
    const QList<PdfWord>& words = pages[0];
    const PdfWord* reply = WordAt(words, U("Zwrotne"), true, 1e9);
    ASSERT_TRUE(reply);
    // The top edge of the first Zwrotne word divides the letter above from the returned slip
    // below. Every later WordAt call measures against this cut.
    const double cut = reply->yMin;
    const QString text = PdfText(pdf("saldo.pdf"));
    // Both halves carry the balance date and each party, so each of these appears twice. The issue
    // date in the text comes from the scratch home's clock.
    EXPECT_EQ(text.count(U("Saldo na dzień 30 listopada 2026")), 2);
    EXPECT_TRUE(text.contains(U("data wystawienia: poniedziałek, 21 grudnia 2026")));
    EXPECT_EQ(text.contains(U("Prosimy o niezwłoczne uregulowanie naszych należności.")), c.paymentRequest);
    // The account row is printed only when an account was entered, that is, when the text's first
    // character is not zero.
    EXPECT_EQ(text.contains(U("Konto:")), *c.ma != 0);
    // Each party in both halves; who signs what in the notes.
    for (const char* party : {"Żuk sp. z o.o.", "Kowalski i Syn", "90-001 Łódź", "80-001 Gdańsk", "725-000-11-22",
                              "111-222-33-44"})
        EXPECT_EQ(text.count(U(party)), 2) << party;
    EXPECT_TRUE(text.contains(U("Anna Żuk")));
    EXPECT_TRUE(text.contains(U("Jan Kowalski")));

    // A letter printed straight to paper adds exactly one journal entry. It holds the subject, the
    // signed balance, the issue day and both parties' names.
    ASSERT_EQ(Dziennik().Count(), 1);
    const TDziennikItem* entry = journalEntry(0);
    EXPECT_EQ(entry->Kind(), 17);
    EXPECT_EQ(entry->g.s[TDziennikItem::sTresc], U("Faktury 2026"));
    EXPECT_EQ(entry->g.c[TDziennikItem::cKwota], Money::FromGrosze(c.journaledGrosze));
    EXPECT_EQ(qel::DateOf(entry->g.d[TDziennikItem::dData]), QDate(2026, 12, 21));
    EXPECT_EQ(entry->wystawca[TDane::Nazwa], U("Żuk sp. z o.o."));
    EXPECT_EQ(entry->odbiorca[TDane::Nazwa], U("Kowalski i Syn"));

    const PdfWord* upperWinien = WordAt(words, U("Winien"), true, cut);
    const PdfWord* upperMa = WordAt(words, U("Ma"), true, cut);
    const PdfWord* lowerWinien = WordAt(words, U("Winien"), false, cut);
    const PdfWord* lowerMa = WordAt(words, U("Ma"), false, cut);
    ASSERT_TRUE(upperWinien && upperMa && lowerWinien && lowerMa);
    // An entered account is printed to the right of the upper Winien column.
    if (*c.ma) {
        const PdfWord* account = WordAt(words, U(c.ma), true, cut);
        ASSERT_TRUE(account);
        EXPECT_GT(account->xMin, upperWinien->xMax);
    }
    // Without a balance, no amount words exist to place; instead, the sheet must hold exactly four
    // "=" words.
    if (!c.saldoWord) {
        int equals = 0;
        for (const PdfWord& w : words)
            equals += w.text == U("=");
        EXPECT_EQ(equals, 4);
        return;
    }
    const PdfWord* above = WordAt(words, U(c.saldoWord), true, cut);
    const PdfWord* below = WordAt(words, U(c.saldoWord), false, cut);
    ASSERT_TRUE(above && below);
    // Above: "Winien" and "Ma" end their right-aligned columns; below they start theirs.
    EXPECT_EQ(above->xMin > upperWinien->xMax, c.owedToUs);
    EXPECT_EQ(below->xMax < lowerMa->xMin, c.owedToUs);
    // Whichever column holds it, the lower balance word starts to the right of where the lower
    // Winien starts.
    EXPECT_GT(below->xMin, lowerWinien->xMin);
}

INSTANTIATE_TEST_SUITE_P(Cases, BalancePrintTest, testing::ValuesIn(kPrintCases),
                         [](const testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

TEST_F(BalanceLetterWindowTest, OnlyALetterThatReachedPaperIsJournaled)
{
    set("cbStronaAdresowa", "1");
    qel::ScriptedPrompts script;
    // Previewed only: no entry, and no address page offered.
    script.answer(qel::kPrinterDialogPreview).answer(ClosePreview());
    window->bDrukujClick();
    // Both queued answers are used up and only two prompts were asked: the printer dialog chose
    // preview, and closing the preview ended printing. No layout pick followed.
    EXPECT_EQ(script.pending(), 0);
    EXPECT_EQ(script.asked().size(), 2);
    EXPECT_EQ(Dziennik().Count(), 0);
    // Cancelled: the print job's message, no entry.
    script.answer(qel::mrCancel);
    // The cancelled printer dialog makes bDrukujClick throw EQelError, and if it does not throw,
    // that is reported as a failure. The message keeps its leading percent sign.
    try {
        window->bDrukujClick();
        ADD_FAILURE() << "printed";
    } catch (const EQelError& e) {
        EXPECT_EQ(e.message(), U("%Przerwano drukowanie."));
    }
    EXPECT_EQ(Dziennik().Count(), 0);
    // Printed from the preview: one entry; the address page is then offered, and its choice cancelled.
    script.clear();
    script.answer(qel::kPrinterDialogPreview).answer(PrintFromPreview()).answer(PrintTo(pdf("saldo.pdf")));
    script.answer(qel::mrCancel);
    window->bDrukujClick();
    EXPECT_EQ(Dziennik().Count(), 1);
    ASSERT_EQ(script.asked().size(), 4);
    EXPECT_EQ(script.asked()[3].kind, qel::Prompt::Kind::Pick);
    EXPECT_EQ(script.asked()[3].title, U("Wybierz rodzaj strony adresowej"));
}

TEST_F(BalanceLetterWindowTest, TheCoverLetterOnTheChosenAddressPage)
{
    set("cbStronaAdresowa", "1");
    qel::ScriptedPrompts script;
    // Prints the letter, picks the third address page layout (index 2), then prints that page to a
    // separate PDF, making three prompts in all.
    script.answer(PrintTo(pdf("saldo.pdf"))).answerIndex(2).answer(PrintTo(pdf("koperta.pdf")));
    window->bDrukujClick();
    ASSERT_EQ(script.asked().size(), 3);
    EXPECT_EQ(script.asked()[2].text, U("Strona adresowa Wezwanie do potwierdzenia salda"));
    // The letter alone is journaled, once.
    EXPECT_EQ(Dziennik().Count(), 1);
    // The cover must fit on one page and carry the contractor's person and address, the letter's
    // text, and the user's signature and firm. No percent sign may remain in it.
    const QStringList pages = PdfPages(pdf("koperta.pdf"));
    ASSERT_EQ(pages.size(), 1);
    const QString cover = pages[0].simplified();
    for (const char* expected : {"Jan Kowalski", "ul. Długa 5", "80-001 Gdańsk", "przesyłamy w załączeniu wezwanie do "
                                 "potwierdzenia salda", "Z poważaniem", "Anna Żuk", "Żuk sp. z o.o."})
        EXPECT_TRUE(cover.contains(U(expected))) << expected;
    EXPECT_FALSE(cover.contains(u'%'));
}

TEST_F(BalanceLetterWindowTest, WithoutAPartyNothingIsPrinted)
{
    // The loop runs first with no user and then with no contractor. Each time, the print button
    // raises one message whose detail asks for the missing party.
    for (const bool noUser : {true, false}) {
        SetCurrentUser(noUser ? nullptr : user);
        SetCurrentContractor(noUser ? contractor : nullptr);
        qel::ScriptedPrompts script;
        window->bDrukujClick();
        ASSERT_EQ(script.asked().size(), 1);
        EXPECT_EQ(script.asked()[0].kind, qel::Prompt::Kind::Message);
        EXPECT_EQ(script.asked()[0].detail, noUser ? U("Wybierz lub utwórz nowego użytkownika.")
                                                   : U("Wybierz lub utwórz nowego kontrahenta."));
    }
    EXPECT_EQ(Dziennik().Count(), 0);
}

}  // namespace
