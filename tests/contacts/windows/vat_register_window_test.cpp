/*
 * Tests TeBialaLista, the window that looks a taxpayer up in the VAT register, together with the
 * contact editor and list that use its results. The fixture starts a local HTTP server answering
 * the day's search for kNip with a recorded JSON file and writes the server's address into
 * qel.ini, so every window asks it instead of the public register. Each check is stored per NIP:
 * LastVatCheck, AccountLastFoundMissing and VatCheckSummary read it back, also in a new session,
 * and the editor and the contractors list show it. server.requests() counts how many queries each
 * window sent.
 */
#include "contacts/windows/contact_editor_window.h"
#include "contacts/windows/contact_list_window.h"
#include "contacts/windows/vat_register_window.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "print/windows/print_job.h"
#include "whitelist/register_confirmation.h"

#include "empty_contractors.h"
#include "local_http_server.h"
#include "pdf_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

using F = TDane::Field;

// A NIP whose search answer is recorded; it appears in the request paths below.
const QString kNip = QStringLiteral("5260001246");
// An account listed in the recorded search answer.
const QString kOwnAccount = QStringLiteral("63 1090 1014 1090 1014 0000 0002");
// An account that the recorded search answer does not list.
const QString kMissingAccount = QStringLiteral("09 1090 1014 1090 1014 0000 0004");

// Reads a recorded register answer from the source tree, so tests run without the network.
QByteArray Recorded(const char* name)
{
    return ReadFileBytes(SourceFile(QStringLiteral("tests/whitelist/data/") + QString::fromLatin1(name)));
}

// The register's recorded answers on 127.0.0.1, named in qel.ini as the register's server.
class VatRegisterWindow : public EmptyContractors {
protected:
    void SetUp() override
    {
        EmptyContractors::SetUp();
        // Each test starts with the search answering that the taxpayer is active; tests may
        // replace or add answers.
        server.answer(path, LocalHttpServer::Make(200, "OK", Recorded("search_active.json")));
        qel::IniWriteString(qel::QelIniPath(), QStringLiteral("BialaLista"), QStringLiteral("AdresSerwera"),
                            server.url(QString()));
        item = new tQelItem;
        database.Add(item);
    }

    // The request path carries today's date in ISO form, so the server answers only a query made
    // for today.
    const QString path = QStringLiteral("/api/search/nip/5260001246?date=") + qel::Today().toString(Qt::ISODate);
    LocalHttpServer server;
    tQelItem* item = nullptr;
};

TEST_F(VatRegisterWindow, ShowsTheTaxpayerMarksTheAccountAndRemembersTheCheck)
{
    TeBialaLista window(kNip, kOwnAccount);
    // An empty failure text means the query and its parsing succeeded.
    EXPECT_TRUE(window.result().failure.isEmpty()) << window.result().failure.toStdString();
    EXPECT_TRUE(window.lbStatus->text().startsWith(QStringLiteral("Czynny na dzień ")));
    EXPECT_EQ(window.lbAdres->text(), QStringLiteral("UL. DŁUGA 5/7, 00-950 WARSZAWA"));
    EXPECT_EQ(window.lbKrs->text(), QStringLiteral("0000123456"));
    EXPECT_TRUE(window.lbRachunki->text().contains(
        QStringLiteral("63 1090 1014 1090 1014 0000 0002 – konto kontrahenta, jest w wykazie")));
    // The request id and time come from the recorded answer.
    EXPECT_EQ(window.lbZapytanie->text(), QStringLiteral("Xk4p2-8a7d9f1, 12-12-2026 10:15:42"));
    // The copy-to-editor button stays hidden when no editor was given.
    EXPECT_FALSE(window.bPrzepisz->isVisibleTo(&window));  // no editor to fill
    EXPECT_EQ(server.requests().size(), 1);
    // What the contacts list shows, read again from the file as after a restart.
    qel::SessionScope restarted;
    EXPECT_EQ(VatCheckSummary(LastVatCheck(kNip)), QStringLiteral("VAT: czynny, ") + qel::Today().toString(QStringLiteral("dd-MM-yyyy")));
    EXPECT_FALSE(AccountLastFoundMissing(kNip, kOwnAccount));
}

TEST_F(VatRegisterWindow, AnAccountMissingIsInRedAndWarnedOfInTheEditor)
{
    {
        TeBialaLista window(kNip, kMissingAccount);
        // A missing account is written inside a span, which is what colours it red.
        EXPECT_TRUE(window.lbRachunki->text().contains(QStringLiteral("0004 – konto kontrahenta, BRAK w wykazie</span>")));
    }
    item->dane.Set(F::NIP, kNip);
    item->dane.Set(F::Konto, kMissingAccount);
    // The editor shows the warning label only when the last check of this NIP found this account
    // missing.
    TeEdycjaDanych editor(*item, false);
    auto* warning = editor.findChild<QLabel*>(QStringLiteral("lbBialaLista"));
    ASSERT_NE(warning, nullptr);
    EXPECT_TRUE(warning->text().startsWith(QStringLiteral("Tego konta nie było w wykazie podatników VAT")));
    item->dane.Set(F::Konto, kOwnAccount);
    TeEdycjaDanych other(*item, false);
    // For an account found in the register no label is created at all.
    EXPECT_EQ(other.findChild<QLabel*>(QStringLiteral("lbBialaLista")), nullptr);
}

// With virtual accounts an unlisted account is asked about once more, by the check of NIP and account.
TEST_F(VatRegisterWindow, AnUnlistedAccountOfATaxpayerWithVirtualAccountsIsChecked)
{
    // Only the hasVirtualAccounts flag of the recorded answer is switched on.
    server.answer(path, LocalHttpServer::Make(200, "OK", Recorded("search_active.json").replace("\"hasVirtualAccounts\":false",
                                                                                                  "\"hasVirtualAccounts\":true")));
    // The check request carries the account's digits without spaces.
    const QString check = QStringLiteral("/api/check/nip/5260001246/bank-account/09109010141090101400000004?date=") +
                          qel::Today().toString(Qt::ISODate);
    server.answer(check, LocalHttpServer::Make(200, "OK", Recorded("check_tak.json")));
    {
        TeBialaLista window(kNip, kMissingAccount);
        // The unlisted account is confirmed by the second query and marked as a virtual account.
        EXPECT_TRUE(window.lbRachunki->text().contains(QStringLiteral("0004 – konto kontrahenta, jest w wykazie (rachunek wirtualny)")));
        EXPECT_EQ(server.requests().size(), 2);
        EXPECT_EQ(LastVatCheck(kNip)->accountResult, QStringLiteral("TAK"));
        EXPECT_EQ(LastVatCheck(kNip)->requestId, QStringLiteral("Xk4p6-c0ffee1"));
    }
    server.answer(check, LocalHttpServer::Make(200, "OK", Recorded("check_nie.json")));
    TeBialaLista window(kNip, kMissingAccount);
    EXPECT_TRUE(window.lbRachunki->text().contains(QStringLiteral("BRAK w wykazie")));
    TeBialaLista listed(kNip, kOwnAccount);
    // Five requests: two for the first window (search and check), two for the second, and one for
    // the listed account, which is not checked again.
    EXPECT_EQ(server.requests().size(), 5);  // a listed account needs no check
}

TEST_F(VatRegisterWindow, AFailureShowsItsMessageAndKeepsTheLastCheck)
{
    { TeBialaLista first(kNip, QString()); }
    server.answer(path, LocalHttpServer::Make(400, "Bad Request", Recorded("error_date.json")));
    TeBialaLista window(kNip, kOwnAccount);
    EXPECT_TRUE(window.lbKomunikat->text().startsWith(QStringLiteral("Wykaz podatników VAT nie przyjął daty ")));
    // Copy and print need a successful answer, so both stay disabled.
    EXPECT_FALSE(window.bKopiuj->isEnabled());
    EXPECT_FALSE(window.bDrukuj->isEnabled());
    const std::optional<VatCheckRecord> last = LastVatCheck(kNip);
    ASSERT_TRUE(last.has_value());
    // The failed query stores nothing, so the last check is still the first one, with its empty
    // account.
    EXPECT_TRUE(last->account.isEmpty());  // the first check's, untouched
}

TEST_F(VatRegisterWindow, AnInvalidNipOrAccountIsRefusedBeforeAsking)
{
    qel::ScriptedPrompts script;
    // Both calls throw EQelError, and no query reaches the server.
    EXPECT_THROW(ShowVatRegister(QStringLiteral("7250001235"), QString(), nullptr, nullptr), EQelError);
    EXPECT_THROW(ShowVatRegister(kNip, QStringLiteral("64 1090 1014 1090 1014 0000 0002"), nullptr, nullptr), EQelError);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(VatRegisterWindow, FillsAnEmptyEditorWithoutAsking)
{
    // A new, empty editor: every field the register fills is empty, so nothing needs asking.
    TeEdycjaDanych editor(*item, true);
    editor.Edit(F::NIP)->setText(kNip);
    TeBialaLista window(kNip, QString(), &editor);
    qel::ScriptedPrompts script;
    window.bPrzepiszClick();
    EXPECT_TRUE(script.asked().isEmpty());
    EXPECT_EQ(editor.Edit(F::Firma)->text(), QStringLiteral("PRZEDSIĘBIORSTWO HANDLOWE \"ZORZA\" SPÓŁKA Z OGRANICZONĄ ODPOWIEDZIALNOŚCIĄ"));
    // The name field takes the same text as the company.
    EXPECT_EQ(editor.Edit(F::Nazwa)->text(), editor.Edit(F::Firma)->text());
    EXPECT_EQ(editor.Edit(F::Adres)->text(), QStringLiteral("UL. DŁUGA 5/7"));
    EXPECT_EQ(editor.Edit(F::Kod)->text(), QStringLiteral("00-950"));
    EXPECT_EQ(editor.Edit(F::Miasto)->text(), QStringLiteral("WARSZAWA"));
    EXPECT_EQ(editor.Edit(F::Regon)->text(), QStringLiteral("012345675"));
    EXPECT_EQ(editor.Edit(F::Konto)->text(), QStringLiteral("90 1090 1014 1090 1014 0000 0001"));
    // The window fills only the editor's edits; the record is left alone.
    EXPECT_TRUE(item->dane[F::Firma].isEmpty());  // the record changes only when the edit is accepted
}

TEST_F(VatRegisterWindow, AsksBeforeReplacingNamingTheFields)
{
    TeEdycjaDanych editor(*item, false);
    editor.Edit(F::Firma)->setText(QStringLiteral("Zorza"));
    editor.Edit(F::Miasto)->setText(QStringLiteral("Kraków"));
    editor.Edit(F::Konto)->setText(kMissingAccount);
    // Company and town already differ from the register; the post code is empty.
    TeBialaLista window(kNip, kMissingAccount, &editor);
    {
        qel::ScriptedPrompts script;
        // Cancel fills only the empty fields.
        script.answer(qel::mrCancel);  // "Tylko puste pola"
        window.bPrzepiszClick();
        ASSERT_EQ(script.asked().size(), 1);
        // The question names only the fields whose text would be replaced.
        EXPECT_EQ(script.asked()[0].text, QStringLiteral("Zastąpić to, co jest wpisane w polach: nazwa, miejscowość?"));
        EXPECT_EQ(editor.Edit(F::Firma)->text(), QStringLiteral("Zorza"));
        EXPECT_EQ(editor.Edit(F::Miasto)->text(), QStringLiteral("Kraków"));
        EXPECT_EQ(editor.Edit(F::Kod)->text(), QStringLiteral("00-950"));
        EXPECT_EQ(editor.Edit(F::Konto)->text(), kMissingAccount);  // a form with an account keeps it
    }
    // OK replaces the filled fields with the register's data.
    qel::ScriptedPrompts script;
    script.answer(qel::mrOk);
    window.bPrzepiszClick();
    EXPECT_EQ(editor.Edit(F::Miasto)->text(), QStringLiteral("WARSZAWA"));
    EXPECT_TRUE(editor.Edit(F::Firma)->text().startsWith(QStringLiteral("PRZEDSIĘBIORSTWO")));
}

TEST_F(VatRegisterWindow, TheConfirmationIsCopiedAndPrinted)
{
    TeBialaLista window(kNip, kOwnAccount);
    window.bKopiujClick();
    const QString text = QGuiApplication::clipboard()->text();
    // The clipboard text may end lines with CRLF or LF, so both are accepted.
    EXPECT_TRUE(text.contains(QStringLiteral("NIP: 5260001246\r\n")) || text.contains(QStringLiteral("NIP: 5260001246\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Rachunek: 63 1090 1014 1090 1014 0000 0002 – w wykazie: TAK")));
    EXPECT_TRUE(text.contains(QStringLiteral("Identyfikator zapytania: Xk4p2-8a7d9f1")));

    const QString pdf = home.file(QStringLiteral("potwierdzenie.pdf"));
    qel::ScriptedPrompts script;
    qel::Reply print;
    // The printer dialog's reply prints to the PDF file named by its text, which PdfText then
    // reads.
    print.result = qel::kPrinterDialogPrint;
    print.text = pdf;
    script.answer(print);
    window.bDrukujClick();
    const QString printed = PdfText(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("NIP: 5260001246")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Status VAT: Czynny")));
    EXPECT_TRUE(printed.contains(QStringLiteral("w wykazie: TAK")));
    EXPECT_TRUE(printed.contains(QStringLiteral("Xk4p2-8a7d9f1")));
}

TEST_F(VatRegisterWindow, TheListShowsTheLastCheckBesideTheNipAlsoAfterARestart)
{
    item->dane.Set(F::Id, QStringLiteral("ZORZA"));
    item->dane.Set(F::NIP, kNip);
    auto* without = new tQelItem;
    without->dane.Set(F::Id, QStringLiteral("BEZNIP"));
    database.Add(without);
    // Reads the first column's text of row r in the list's grid.
    const auto row = [](TeDane& window, int r) {
        return window.findChild<QTableView*>(QStringLiteral("sgBaza"))->model()->index(r, 0).data().toString();
    };
    {
        TeDane window(database, QStringLiteral("Kontrahenci"));
        // A contractor with a NIP but no stored check shows a prompt to check it.
        EXPECT_TRUE(row(window, 0).contains(QStringLiteral("NIP: 5260001246 · VAT: sprawdź · REGON")));
        // A contractor without a NIP shows no VAT part.
        EXPECT_FALSE(row(window, 1).contains(QStringLiteral("VAT:")));
        window.SelectRow(0);
        qel::ScriptedPrompts script;  // the window is answered, not shown
        // The check runs for the selected row, with one query, and its row is refreshed with the
        // result.
        window.bBialaListaClick();
        EXPECT_EQ(server.requests().size(), 1);
        EXPECT_TRUE(row(window, 0).contains(QStringLiteral("NIP: 5260001246 · VAT: czynny, ") +
                                            qel::Today().toString(QStringLiteral("dd-MM-yyyy"))));
    }
    // After a restart the list still shows the check, read from its file.
    qel::SessionScope restarted;
    TeDane window(database, QStringLiteral("Kontrahenci"));
    EXPECT_TRUE(row(window, 0).contains(QStringLiteral("VAT: czynny, ")));
}

}  // namespace
