/*
 * Drives the demand-for-payment window through its named components, with a scratch home on a
 * fixed clock, the rate store loaded, and a user and a contractor held by the fixture. A single
 * qel::ScriptedPrompts member answers every printer, preview, pick and transfer prompt in turn and
 * records them; messages() turns the recorded message prompts into text and detail. The tests
 * cover the defaults, the interest and sum of a worked example, and printing to PDF with
 * journaling only once paper is reached. Also covered are kept inputs, address page layouts,
 * mailing, refusals, and agreement with the late-payment calculator. The euro compensation is
 * converted at a rate fetched over HTTP from a local server.
 */
#include "calc/windows/demand_letter_window.h"

#include "calc/windows/late_payment_window.h"
#include "contacts/contact_databases.h"
#include "contacts/contact_item.h"
#include "core/database.h"
#include "core/file_transfer.h"
#include "core/interaction.h"
#include "core/session.h"
#include "core/settings.h"
#include "journal/journal_databases.h"
#include "local_http_server.h"
#include "pdf_text.h"
#include "platform/mail_program.h"
#include "platform/profile.h"
#include "print/print_settings.h"
#include "print/windows/preview_window.h"
#include "print/windows/print_job.h"
#include "rates/rate_store.h"
#include "rates/windows/file_transfer_window.h"
#include "scratch_home.h"
#include "text/words.h"
#include "widgets/component_access.h"

#include <gtest/gtest.h>

#include <QCompleter>
#include <QFileInfo>
#include <QLineEdit>

#include <memory>

namespace {

using F = TDane::Field;

QString U(const char* text) { return QString::fromUtf8(text); }

class DemandWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel::RegisterPersistentClasses();
        RegisterContactClasses();
        RegisterJournalClasses();
        qel::InitPrintSettings();
        LoadRateStore();
        for (const char* name : {"Dziennik Wertala.dat", "Plan Wertala.dat", "Raport kasowy.dat"})
            ASSERT_TRUE(WriteFileBytes(home.file(U("Mirtal/") + U(name)), QByteArray::fromHex("000000000000")));
        {
            qel::ScriptedPrompts quiet;
            OpenJournalDatabases();
        }
        user.dane.Set(F::Nazwa, U("Żuk sp. z o.o."));
        user.dane.Set(F::ImieNazwisko, U("Anna Żuk"));
        user.dane.Set(F::Adres, U("ul. Piotrkowska 1"));
        user.dane.Set(F::Kod, U("90-001"));
        user.dane.Set(F::Miasto, U("Łódź"));
        user.dane.Set(F::Konto, U("12 1020 3040 0000 1111 2222 3333"));
        user.dane.Set(F::Bank, U("PKO BP"));
        contractor.dane.Set(F::Nazwa, U("Kowalski i s-ka"));
        contractor.dane.Set(F::ImieNazwisko, U("Jan Kowalski"));
        contractor.dane.Set(F::Adres, U("ul. Długa 5"));
        contractor.dane.Set(F::Kod, U("80-001"));
        contractor.dane.Set(F::Miasto, U("Gdańsk"));
        contractor.dane.Set(F::email, U("jan@kowalski.pl"));
        // The current user and contractor point at fixture members. TearDown clears these pointers
        // after the window is destroyed, so no current pointer outlives its item.
        SetCurrentUser(&user);
        SetCurrentContractor(&contractor);
        w = std::make_unique<TeNoweWezwanieDozaplaty>();
        // The window is shown because Qt reports isVisible as false for every widget of a hidden
        // window, and the tests read visibility to see which components a choice hides.
        w->show();
    }
    void TearDown() override
    {
        w.reset();
        SetCurrentUser(nullptr);
        SetCurrentContractor(nullptr);
    }

    std::string shown(const char* name) { return ComponentText(w.get(), QString::fromLatin1(name)).toStdString(); }
    // On failure this ends only the helper, and the error streamed alongside names the rejected
    // value's cause.
    void set(const char* name, const char* value)
    {
        QString error;
        ASSERT_TRUE(SetComponent(w.get(), QString::fromLatin1(name), QString::fromUtf8(value), &error))
            << error.toStdString();
    }
    // The example of the letter: 1 000 zł due on 1 October 2002, 24 %, demanded on the 31st.
    void enterExample()
    {
        set("eTytulem", "faktura 12/2002");
        set("ceKwotaGlowna", "1000");
        set("deTErminPlatnosci", "2002-10-01");
        set("deDataWystawienia", "2002-10-31");
        set("cbDoliczOdsetki", "1");
        set("cbOstateczne", "1");
    }
    // Answers the printer dialog with print, writing the output to the given path.
    static qel::Reply ToPdf(const QString& path)
    {
        qel::Reply r;
        r.result = qel::kPrinterDialogPrint;
        r.text = path;
        return r;
    }
    // Clicks bDrukuj through the component layer, and asserts that the button was found.
    void print() { ASSERT_TRUE(ClickComponent(w.get(), QStringLiteral("bDrukuj"))); }
    // Lists each recorded message prompt as its text, minus one leading percent sign or asterisk,
    // then a bar, then its detail. For example, a sent mail yields "Mail został wysłany.|"
    // followed by the detail.
    QStringList messages() const
    {
        QStringList texts;
        for (const qel::Prompt& p : script.asked()) {
            if (p.kind == qel::Prompt::Kind::Message)
                texts << (p.text.startsWith(u'%') || p.text.startsWith(u'*') ? p.text.mid(1) : p.text) + U("|") + p.detail;
        }
        return texts;
    }
    static QString Flat(QString text) { return text.simplified(); }

    ScratchHome home{"2002-12-21T10:00:00"};
    qel::SessionScope session;
    // One script serves the whole test. Answers queued in a test are consumed in the order the
    // prompts appear, and clear() restarts the record between phases of a test.
    qel::ScriptedPrompts script;
    // Held by value; SetUp passes their addresses to SetCurrentUser and SetCurrentContractor.
    tQelItem user;
    tQelItem contractor;
    std::unique_ptr<TeNoweWezwanieDozaplaty> w;
};

TEST_F(DemandWindowTest, OpensOnTodayWithTheRateOfThePrintOptions)
{
    EXPECT_EQ(w->windowTitle(), U("Nowe wezwanie do zaplaty"));
    // Both dates start on the scratch home's day, and the rate starts at the print options' 24 %,
    // linear.
    EXPECT_EQ(shown("deTErminPlatnosci"), "21-12-2002");
    EXPECT_EQ(shown("deDataWystawienia"), "21-12-2002");
    EXPECT_EQ(shown("ceStopaOdsetek"), "24,00%");
    EXPECT_EQ(shown("cbRodzajOdsetek"), "liniowe (stała stopa)");
    EXPECT_EQ(shown("bDrukuj"), "Drukuj wezwanie do zapłaty...");
    EXPECT_TRUE(w->findChild<QWidget*>(U("ceStopaOdsetek"))->isVisible());
    EXPECT_FALSE(w->findChild<QWidget*>(U("cbRekompensata"))->isVisible());
    EXPECT_EQ(shown("cbPrzesunTermin"), "termin w dniu wolnym przesuń na dzień roboczy [x]");
    // The table kinds hide the rate; the commercial one shows its debtor and compensation boxes, ticked.
    set("cbRodzajOdsetek", "3");
    EXPECT_FALSE(w->findChild<QWidget*>(U("ceStopaOdsetek"))->isVisible());
    EXPECT_TRUE(w->findChild<QWidget*>(U("cbPodmiotLeczniczy"))->isVisible());
    EXPECT_EQ(shown("cbRekompensata"), "dolicz rekompensatę za koszty odzyskiwania należności [x]");
}

TEST_F(DemandWindowTest, TheExampleShownPrintedAndJournaled)
{
    enterExample();
    // The worked example: 1 000 zł at 24 % over the 30 days after the due date is 1 000 × 0,24 ×
    // 30 / 365 = 19,726, shown as 19,73. The sum is 1 019,73, or 101 973 grosze.
    EXPECT_EQ(shown("ceKwotaOdsetek"), "19,73 zł");
    EXPECT_EQ(shown("ceSuma"), "1 019,73 zł");
    EXPECT_EQ(shown("lbSumaSlownie"), AmountInWords(Money::FromGrosze(101973)).toStdString());
    EXPECT_EQ(shown("lbKwotaGlownaSlownie"), AmountInWords(Money::FromZloty(1000)).toStdString());

    const QString pdf = home.file(U("wezwanie.pdf"));
    script.answer(ToPdf(pdf));
    print();
    const QString text = Flat(PdfText(pdf));
    EXPECT_TRUE(text.contains(U("Wezwanie do zapłaty"))) << text.toStdString();
    EXPECT_TRUE(text.contains(U("Należne odsetki wg stopy 24% rocznie - 19,73 zł")));
    EXPECT_TRUE(text.contains(U("Niniejszym wzywamy do uiszczenia należnej nam kwoty 1 019,73 zł")));
    EXPECT_TRUE(text.contains(U("Kowalski i s-ka")));
    EXPECT_TRUE(text.contains(U("osoba odpowiedzialna: Jan Kowalski")));
    // A printed letter adds one journal entry. It carries the subject, the sum, the issue date and
    // the full data of both parties.
    ASSERT_EQ(Dziennik().Count(), 1);
    const auto* entry = dynamic_cast<const TDziennikItem*>(Dziennik().ItemAt(0));
    EXPECT_EQ(entry->Kind(), 14);
    EXPECT_EQ(entry->g.s[TDziennikItem::sTresc], U("faktura 12/2002"));
    EXPECT_EQ(entry->g.c[TDziennikItem::cKwota], Money::FromGrosze(101973));
    EXPECT_EQ(entry->g.d[TDziennikItem::dData], qel::ToDateTime(QDate(2002, 10, 31)));
    EXPECT_EQ(entry->wystawca, user.dane);
    EXPECT_EQ(entry->odbiorca, contractor.dane);
}

// The inputs are kept for the next letter, the rate excepted, which comes from
// the print options; earlier letters' subjects are offered while typing.
TEST_F(DemandWindowTest, InputsKeptForTheNextLetterWithTheSubjectsOfTheJournal)
{
    enterExample();
    set("cbRodzajOdsetek", "2");
    set("cbKlauzulaOKRS", "1");
    set("ceStopaOdsetek", "30");
    script.answer(ToPdf(home.file(U("pierwsze.pdf"))));
    print();
    w.reset();
    w = std::make_unique<TeNoweWezwanieDozaplaty>();
    w->show();
    EXPECT_EQ(shown("eTytulem"), "faktura 12/2002");
    // The kept principal comes back shown framed by equals signs.
    EXPECT_EQ(shown("ceKwotaGlowna"), "= 1 000,00 zł =");
    EXPECT_EQ(shown("deTErminPlatnosci"), "01-10-2002");
    EXPECT_EQ(shown("deDataWystawienia"), "21-12-2002");  // a new letter is issued today
    EXPECT_EQ(shown("cbRodzajOdsetek"), "ustawowe (cywilne)");
    EXPECT_EQ(shown("cbOstateczne"), "ostateczne, groźne [x]");
    EXPECT_EQ(shown("cbKlauzulaOKRS"), "klauzula o rejestrze dłużników niewypłacalnych [x]");
    EXPECT_EQ(shown("ceStopaOdsetek"), "24,00%");
    auto* subject = w->findChild<QLineEdit*>(U("eTytulem"));
    ASSERT_NE(subject->completer(), nullptr);
    // A prefix taken from the middle of the earlier subject still completes to that subject, so a
    // match is not limited to the start of a subject.
    subject->completer()->setCompletionPrefix(U("12/2002"));
    EXPECT_EQ(subject->completer()->currentCompletion(), U("faktura 12/2002"));
}

TEST_F(DemandWindowTest, OnlyALetterThatReachedPaperIsJournaled)
{
    enterExample();
    qel::Reply preview;
    preview.result = qel::kPrinterDialogPreview;
    qel::Reply close;
    close.result = qel::mrCancel;
    // Preview followed by close writes no entry. The second round previews, prints from the
    // preview and writes the PDF, which leaves one entry and a non-empty file.
    script.answer(preview).answer(close);
    print();
    EXPECT_EQ(Dziennik().Count(), 0);

    qel::Reply printFromPreview;
    printFromPreview.act = [](QDialog& d) { dynamic_cast<TeDPrinter&>(d).bDrukujClick(); };
    const QString pdf = home.file(U("z-podgladu.pdf"));
    script.answer(preview).answer(printFromPreview).answer(ToPdf(pdf));
    print();
    EXPECT_EQ(Dziennik().Count(), 1);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

struct AddressPageCase {
    int layout;
    bool windowOnTheLeft;
};

class DemandOnAddressPage : public DemandWindowTest, public ::testing::WithParamInterface<AddressPageCase> {};

TEST_P(DemandOnAddressPage, TheRecipientInTheWindowAndTheTitleBesideIt)
{
    enterExample();
    set("cbNaStronieAdresowej", "1");
    const QString pdf = home.file(U("strona adresowa.pdf"));
    // The layout pick is asked first, before the printer dialog. answerIndex chooses row 0 or row
    // 9 of its ten items.
    script.answerIndex(GetParam().layout).answer(ToPdf(pdf));
    print();
    const qel::Prompt& pick = script.asked().at(0);
    EXPECT_EQ(pick.title, U("Wybierz rodzaj strony adresowej"));
    EXPECT_EQ(pick.text, U("Okienko"));
    EXPECT_EQ(pick.items.size(), 10);
    const QString text = Flat(PdfText(pdf));
    EXPECT_TRUE(text.contains(U("Należne odsetki wg stopy 24% rocznie - 19,73 zł"))) << text.toStdString();
    // On the address page the recipient stands in the envelope window, so the letter carries no
    // separate recipient label.
    EXPECT_FALSE(text.contains(U("odbiorca:")));
    // The recipient's envelope address lies in the window, on its side of the sheet.
    const QList<QList<PdfWord>> pages = PdfWords(pdf);
    ASSERT_FALSE(pages.isEmpty());
    const PdfWord* town = nullptr;
    // The loop keeps the last Gdańsk on the page, not the first.
    for (const PdfWord& word : pages[0]) {
        if (word.text == U("Gdańsk"))
            town = &word;
    }
    ASSERT_NE(town, nullptr);
    // x = 300 splits the sheet. A window on the left ends before that line and starts beyond x =
    // 20; a window on the right starts beyond it.
    EXPECT_EQ(town->xMax < 300, GetParam().windowOnTheLeft) << town->xMin;
    EXPECT_GT(town->xMin, GetParam().windowOnTheLeft ? 20 : 300) << town->xMin;
    EXPECT_EQ(Dziennik().Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DemandOnAddressPage,
                         ::testing::Values(AddressPageCase{0, true}, AddressPageCase{9, false}));

TEST_F(DemandWindowTest, CancellingTheLayoutPrintsNothing)
{
    enterExample();
    set("cbNaStronieAdresowej", "1");
    qel::Reply cancel;
    cancel.result = qel::mrCancel;
    // Cancelling the layout pick ends printing before any printer dialog is asked, so only the
    // pick is recorded.
    script.answer(cancel);
    print();
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].kind, qel::Prompt::Kind::Pick);
    EXPECT_EQ(Dziennik().Count(), 0);
}

TEST_F(DemandWindowTest, MailedAsPlainTextToTheContractor)
{
    // Records each message handed to the mail program while it lives, and lets the test set the
    // result the program reports.
    qel::RecordedMail mail;
    enterExample();
    set("cbMailem", "1");
    print();
    ASSERT_EQ(mail.messages().size(), 1);
    const qel::MailMessage& m = mail.messages()[0];
    EXPECT_EQ(m.address, U("jan@kowalski.pl"));
    EXPECT_EQ(m.name, U("Jan Kowalski"));
    EXPECT_EQ(m.subject, U("Wezwanie do zapłaty"));
    EXPECT_TRUE(m.body.contains(U("Należne odsetki wg stopy 24% rocznie - 19,73 zł"))) << m.body.toStdString();
    // The mailed body is plain text, with no HTML bold tags left in it.
    EXPECT_FALSE(m.body.contains(U("<b>")));
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(U("Mail został wysłany.|"))) << messages()[0].toStdString();
    EXPECT_EQ(Dziennik().Count(), 0);  // a mailed letter is not journaled

    // The mail program refused it.
    mail.setResult(qel::mailFailure);
    script.clear();
    print();
    EXPECT_TRUE(messages().last().startsWith(U("Nie podano adresu e-mail odbiorcy wezwania!|Kowalski i s-ka")))
        << messages().join(U("\n")).toStdString();

    // A contractor without a usable address is not mailed at all.
    contractor.dane.Set(F::email, U("brak"));
    script.clear();
    print();
    EXPECT_EQ(messages(), QStringList{U("Klient nie ma maila! Możesz tylko wydrukować wezwanie.|")});
    EXPECT_EQ(mail.messages().size(), 2);
}

TEST_F(DemandWindowTest, NothingToDemandOrNobodyToDemandItFrom)
{
    set("ceKwotaGlowna", "1000");
    set("cbTylkoOdsetki", "1");
    print();
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].startsWith(U("Nie naliczono żadnych odsetek albo zerowa suma wezwania!|Kwota należności "
                                           "1 000,00 zł, okres od sobota, 21 grudnia 2002 do sobota, 21 grudnia 2002")))
        << messages()[0].toStdString();
    // Without a contractor the message names the missing party, and neither refused attempt is
    // journaled.
    SetCurrentContractor(nullptr);
    script.clear();
    print();
    EXPECT_EQ(messages(), QStringList{U("Nie można wydrukować wezwania.|Wybierz lub utwórz nowego kontrahenta.")});
    EXPECT_EQ(Dziennik().Count(), 0);
}

// The window shows, and the letter demands, what the late-payment calculator
// computes for the same debt and days.
struct KindCase {
    int item;       // of the letter's list
    int tab;        // of the calculator
    const char* due;
    const char* issued;
    const char* interest;
};

class DemandWindowKinds : public DemandWindowTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(DemandWindowKinds, AsTheCalculatorComputesIt)
{
    // Compensation is unticked so that the interest stands alone. The same principal and dates
    // then go into the calculator on tab c.tab.
    const KindCase& c = GetParam();
    set("ceKwotaGlowna", "10000");
    set("cbRodzajOdsetek", QByteArray::number(c.item).constData());
    set("cbRekompensata", "0");
    set("deTErminPlatnosci", c.due);
    set("deDataWystawienia", c.issued);
    set("cbDoliczOdsetki", "1");
    EXPECT_EQ(shown("ceKwotaOdsetek"), c.interest);

    TeKalkulatorOdsetkowy calculator;
    QString error;
    ASSERT_TRUE(SetComponent(&calculator, U("ts"), QString::number(c.tab), &error));
    ASSERT_TRUE(SetComponent(&calculator, U("ceKwotaGlowna"), U("10000"), &error));
    ASSERT_TRUE(SetComponent(&calculator, U("deTErminPlatnosci"), U(c.due), &error));
    ASSERT_TRUE(SetComponent(&calculator, U("deDataWystawienia"), U(c.issued), &error));
    // The calculator's interest label must equal the window's interest field, text for text.
    EXPECT_EQ(ComponentText(&calculator, U("lbOdsetki")).toStdString(), c.interest);

    const QString pdf = home.file(U("rodzaj.pdf"));
    script.answer(ToPdf(pdf));
    print();
    // The printed interest line ends with " - " followed by the same amount.
    EXPECT_TRUE(Flat(PdfText(pdf)).contains(U(" - ") + U(c.interest))) << Flat(PdfText(pdf)).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    TablesTo2026, DemandWindowKinds,
    ::testing::Values(KindCase{diStatutory, 1, "2015-01-01", "2021-01-10", "4 214,85 zł"},
                      KindCase{diStatutory, 1, "2022-03-01", "2022-09-20", "605,76 zł"},
                      KindCase{diTaxArrears, 0, "2002-09-29", "2002-12-20", "408,90 zł"},  // a Sunday deadline
                      KindCase{diTaxArrears, 0, "2025-11-30", "2026-03-31", "358,22 zł"},
                      KindCase{diCommercial, 3, "2026-05-31", "2026-08-31", "344,79 zł"}));

// The compensation at the rate of the month before the due month, fetched from
// the rates address (a local server here) as the table for a given day.
struct CompensationCase {
    const char* principal;
    const char* due;
    const char* rateDay;
    // The table number served in the JSON, which must reappear in the label.
    const char* table;
    // The EUR mid rate inserted into the JSON unquoted, as a number.
    const char* mid;
    const char* label;
    const char* line;
};

class DemandCompensation : public DemandWindowTest, public ::testing::WithParamInterface<CompensationCase> {
protected:
    void SetUp() override
    {
        // After the months whose rates are fetched (the scratch home puts the day back).
        qputenv("QEL_NOW", "2025-07-01T10:00:00");
        DemandWindowTest::SetUp();
        // The fetcher is swapped for the dialog one, so fetching opens the transfer dialog that
        // Fetch() answers. TearDown restores the previous fetcher before the base teardown runs.
        previous_ = SetFileFetcher(FetchFileWithDialog);
        // Points the rates table address in the program's ini file at the local server, so the
        // window's request reaches the path registered with server.answer.
        qel::IniWriteString(qel::QelIniPath(), U("NBP"), U("AdresTabeli"),
                            server.url(U("/api/exchangerates/tables/A/?format=json")));
    }
    void TearDown() override
    {
        SetFileFetcher(std::move(previous_));
        DemandWindowTest::TearDown();
    }
    // The transfer dialog's "Pobierz" pressed.
    static qel::Reply Fetch()
    {
        qel::Reply press;
        press.act = [](QDialog& d) { ClickComponent(&d, QStringLiteral("bPobierz")); };
        return press;
    }
    // Enters a commercial-kind demand (kind 3) with interest added and a fixed issue date; only
    // the principal and the due date vary.
    void enter(const char* principal, const char* due)
    {
        set("eTytulem", "faktura");
        set("cbRodzajOdsetek", "3");
        set("ceKwotaGlowna", principal);
        set("deTErminPlatnosci", due);
        set("deDataWystawienia", "2025-06-30");
        set("cbDoliczOdsetki", "1");
    }

    LocalHttpServer server;
    FileFetcher previous_;
};

TEST_P(DemandCompensation, ConvertedAtTheMonthsLastRate)
{
    const CompensationCase& c = GetParam();
    const QDate rateDay = QDate::fromString(U(c.rateDay), Qt::ISODate);
    // end is the last day of the rate day's month: the rate day plus the days left in its month. A
    // rate day on the 29th of a 31-day month gives an end two days later; a rate day on the
    // month's last day gives that day itself.
    const QDate end = rateDay.addDays(QDate(rateDay.year(), rateDay.month(), 1).daysInMonth() - rateDay.day());
    // Only the range from thirteen days before end up to end is answered, with one table whose EUR
    // rate is mid. As WithoutARate shows, a path that is not registered gets no table.
    server.answer(U("/api/exchangerates/tables/A/%1/%2/?format=json")
                      .arg(end.addDays(-13).toString(Qt::ISODate), end.toString(Qt::ISODate)),
                  LocalHttpServer::Make(200, "OK",
                                        QStringLiteral("[{\"no\":\"%1\",\"effectiveDate\":\"%2\",\"rates\":["
                                                       "{\"code\":\"USD\",\"mid\":3.9},{\"code\":\"EUR\",\"mid\":%3}]}]")
                                            .arg(U(c.table), U(c.rateDay), U(c.mid))
                                            .toUtf8()));
    enter(c.principal, c.due);
    EXPECT_TRUE(QString::fromStdString(shown("lbRekompensata")).endsWith(U("(zostanie pobrany z NBP przy drukowaniu)")));
    // Until printing, the compensation is only announced, so this sum excludes it; after printing
    // the sum must differ.
    const std::string withoutCompensation = shown("ceSuma");

    const QString pdf = home.file(U("rekompensata.pdf"));
    // Fetch presses Pobierz in the transfer dialog, and then the letter prints to the PDF.
    script.answer(Fetch()).answer(ToPdf(pdf));
    print();
    // After printing, the label shows the euro amount times the served rate, for example 40 ×
    // 4,3190 = 172,76.
    EXPECT_EQ(shown("lbRekompensata"), c.label);
    EXPECT_NE(shown("ceSuma"), withoutCompensation);
    const QString text = Flat(PdfText(pdf));
    EXPECT_TRUE(text.contains(U("Rekompensata za koszty odzyskiwania należności (art. 10 ustawy o przeciwdziałaniu "
                                "nadmiernym opóźnieniom w transakcjach handlowych): ") +
                              U(c.line)))
        << text.toStdString();
    // The printed total must equal the window's sum once the compensation has been added.
    EXPECT_TRUE(text.contains(U("Suma wezwania ogółem: ") + QString::fromStdString(shown("ceSuma"))));
    EXPECT_EQ(Dziennik().Count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Act, DemandCompensation,
    ::testing::Values(
        CompensationCase{"3000", "2024-03-15", "2024-02-29", "043/A/NBP/2024", "4.3190",
                         "40 EUR × 4,3190 zł (tabela 043/A/NBP/2024 z 2024-02-29) = 172,76 zł", "40 EUR = 172,76 zł"},
        CompensationCase{"5000", "2023-06-10", "2023-05-31", "104/A/NBP/2023", "4.5376",
                         "40 EUR × 4,5376 zł (tabela 104/A/NBP/2023 z 2023-05-31) = 181,50 zł", "40 EUR = 181,50 zł"},
        CompensationCase{"5000,01", "2022-11-30", "2022-10-31", "211/A/NBP/2022", "4.7089",
                         "70 EUR × 4,7089 zł (tabela 211/A/NBP/2022 z 2022-10-31) = 329,62 zł", "70 EUR = 329,62 zł"},
        CompensationCase{"20000", "2024-01-02", "2023-12-29", "251/A/NBP/2023", "4.3480",
                         "70 EUR × 4,3480 zł (tabela 251/A/NBP/2023 z 2023-12-29) = 304,36 zł", "70 EUR = 304,36 zł"},
        CompensationCase{"50000", "2025-03-31", "2025-02-28", "041/A/NBP/2025", "4.1575",
                         "100 EUR × 4,1575 zł (tabela 041/A/NBP/2025 z 2025-02-28) = 415,75 zł", "100 EUR = 415,75 zł"},
        CompensationCase{"100000", "2019-12-15", "2019-11-29", "231/A/NBP/2019", "4.3236",
                         "40 EUR × 4,3236 zł (tabela 231/A/NBP/2019 z 2019-11-29) = 172,94 zł", "40 EUR = 172,94 zł"},
        CompensationCase{"20000", "2020-01-31", "2019-12-31", "251/A/NBP/2019", "4.2585",
                         "70 EUR × 4,2585 zł (tabela 251/A/NBP/2019 z 2019-12-31) = 298,10 zł", "70 EUR = 298,10 zł"}));

TEST_F(DemandCompensation, WithoutARateNothingIsPrinted)
{
    // No table is served: the server answers 404.
    enter("3000", "2024-03-15");
    const QString pdf = home.file(U("bez kursu.pdf"));
    script.answer(Fetch()).answer(ToPdf(pdf));
    print();
    ASSERT_FALSE(messages().isEmpty());
    EXPECT_TRUE(messages().join(U("\n")).contains(U("Brak kursu EUR z ostatniego dnia roboczego miesiąca luty 2024!|")))
        << messages().join(U("\n")).toStdString();
    // The missing rate stops printing: no PDF is written even though a printer answer was queued,
    // and nothing is journaled.
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(Dziennik().Count(), 0);
}

}  // namespace
