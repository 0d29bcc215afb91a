/*
 * Maps window class names to functions that build each window, first opening the databases it
 * needs. Helpers open them in start-up's order: reference, contacts, journal, then contracts, each
 * helper calling the one below it. A record named by a 1-based number is taken from its database
 * or, when absent, added to it so it outlives the window. Missing arguments fall back to defaults,
 * and a name not in the catalogue gives nullptr.
 */
#include "app/window_catalog.h"

#include "app/windows/about_window.h"
#include "calc/windows/balance_letter_window.h"
#include "calc/windows/demand_letter_window.h"
#include "calc/windows/income_tax_window.h"
#include "calc/windows/late_payment_window.h"
#include "calc/windows/loan_window.h"
#include "care/windows/auto_update_window.h"
#include "care/windows/backups_window.h"
#include "care/windows/databases_tool_window.h"
#include "care/windows/technical_contact_window.h"
#include "contacts/contact_databases.h"
#include "contacts/contact_list.h"
#include "contacts/windows/contact_editor_window.h"
#include "contacts/windows/contact_list_window.h"
#include "contacts/windows/contact_picker_window.h"
#include "contacts/windows/contact_table_window.h"
#include "contacts/windows/dbf_import_window.h"
#include "contacts/windows/fiscal_data_window.h"
#include "contacts/windows/vat_register_window.h"
#include "contracts/contract_database.h"
#include "contracts/windows/contract_editor_window.h"
#include "contracts/windows/contract_register_window.h"
#include "contracts/windows/new_contract_window.h"
#include "controls/chart_control.h"
#include "controls/splash.h"
#include "core/database.h"
#include "core/generic_items.h"
#include "dialogs/input_box.h"
#include "dialogs/message_list_box.h"
#include "dialogs/pick_dialog.h"
#include "dialogs/warning_dialog.h"
#include "journal/journal_databases.h"
#include "journal/windows/journal_item_window.h"
#include "journal/windows/journal_view_window.h"
#include "platform/app_identity.h"
#include "print/windows/document_numbering_window.h"
#include "print/windows/print_settings_windows.h"
#include "print/windows/printer_dialog_window.h"
#include "rates/rate_download.h"
#include "rates/windows/file_transfer_window.h"
#include "rates/windows/rate_sheet_window.h"
#include "reference/reference_databases.h"

#include <QWidget>

namespace {

// "uzytkownicy" or "kontrahenci" (the default), opened as start-up opens them;
// "kontrahenci:N" also names record N (from 1).
struct ContactArg {
    // Either the users or the contractors database.
    tQelList* database;
    // The Polish title the list or picker window shows.
    QString title;
    // Zero-based index, derived from the 1-based number after the colon.
    int record;
};

ContactArg OpenContactArg(const QString& arg)
{
    // Classes are registered and the reference databases opened before the contact databases, in
    // the order start-up uses.
    qel::RegisterPersistentClasses();
    OpenReferenceDatabases();
    OpenContactDatabases();
    // A prefix match ignoring case; anything else, including an empty argument, selects the
    // contractors.
    const bool users = arg.startsWith(QStringLiteral("uzytkownicy"), Qt::CaseInsensitive);
    // section(':', 1) is the text after the first colon. "kontrahenci:3" gives 2, while no number
    // gives toInt() == 0 and so -1.
    return {users ? &Uzytkownicy() : &Kontrahenci(), users ? QStringLiteral("Użytkownicy") : QStringLiteral("Kontrahenci"),
            arg.section(u':', 1).toInt() - 1};
}

QWidget* ContactList(const QString& arg)
{
    const ContactArg a = OpenContactArg(arg);
    return new TeDane(*a.database, a.title);
}

// Record N of the database, or a new record, kept by the database so that it
// outlives the window.
tQelItem& ContactArgItem(const ContactArg& a)
{
    // When there is no tQelItem at that index, for instance for -1, a new empty record is added
    // instead.
    auto* item = dynamic_cast<tQelItem*>(a.database->ItemAt(a.record));
    if (!item) {
        item = new tQelItem;
        a.database->Add(item);
    }
    return *item;
}

QWidget* ContactEditor(const QString& arg)
{
    const ContactArg a = OpenContactArg(arg);
    return new TeEdycjaDanych(ContactArgItem(a), false, nullptr, ContactGroups(*a.database));
}

QWidget* FiscalDataEditor(const QString& arg)
{
    const ContactArg a = OpenContactArg(arg);
    // Edits the record's fiscal part (skarbowe) in place.
    return new TeEdycjaDanychSkarbowych(ContactArgItem(a).skarbowe);
}

QWidget* ContactTableWindow(const QString& arg)
{
    return new TeDaneTabela(*OpenContactArg(arg).database);
}

QWidget* ContactPicker(const QString& arg)
{
    const ContactArg a = OpenContactArg(arg);
    // The database's default record comes preselected.
    return new TeWybierzKontrahenta(*a.database, DefaultElement(*a.database, true), a.title);
}

// The journal as start-up opens it; --arg N names entry N (from 1) for the editor.
tQelList& OpenJournal()
{
    // The journal is opened only after the contacts it refers to.
    qel::RegisterPersistentClasses();
    OpenReferenceDatabases();
    OpenContactDatabases();
    OpenJournalDatabases();
    return Dziennik();
}

QWidget* JournalEntryEditor(const QString& arg)
{
    tQelList& journal = OpenJournal();
    // "7" gives index 6; an empty argument gives -1 and so a new entry.
    auto* entry = dynamic_cast<TDziennikItem*>(journal.ItemAt(arg.toInt() - 1));
    if (!entry) {
        // Kept by the journal, so that it outlives the window.
        entry = new TDziennikItem;
        journal.Add(entry);
    }
    return new TeEdycjaDziennikItem(*entry);
}

// A letter on the current user and contractor. The launcher has them chosen
// before; the probe, which opens the window on its own, takes the databases'
// default records where none is current.
template <typename Letter>
QWidget* LetterWindow()
{
    // Opening the journal also opens the users and contractors the letter is written between.
    OpenJournal();
    // Only filled when nothing is current, so the launcher's earlier choices stay.
    if (!CurrentUser())
        SetCurrentUser(DefaultElement(Uzytkownicy(), true));
    if (!CurrentContractor())
        SetCurrentContractor(DefaultElement(Kontrahenci(), true));
    return new Letter;
}

// The contracts as start-up opens them; --arg N names contract N (from 1) for the editor.
tQelList& OpenContracts()
{
    // Contracts open after the whole journal chain beneath them.
    OpenJournal();
    OpenContractDatabase();
    return Umowy();
}

QWidget* ContractEditor(const QString& arg)
{
    tQelList& contracts = OpenContracts();
    auto* contract = dynamic_cast<TUmowa*>(contracts.ItemAt(arg.toInt() - 1));
    if (!contract) {
        // Kept by the register, so that it outlives the window.
        contract = new TUmowa;
        contracts.Add(contract);
    }
    return new TeEdycjaUmowy(*contract);
}

// The input and pick dialogs as the list window asks with them (its search,
// its sort order), and the message with a list; --arg gives the caption, the
// prompt or title, then the text or the entries.
QWidget* InputBox(const QStringList& a)
{
    qel::Prompt p;
    p.kind = qel::Prompt::Kind::Input;
    // value() with a default covers a command line that gives fewer than three arguments.
    p.title = a.value(0, QStringLiteral("Wyszukaj"));
    p.text = a.value(1, QStringLiteral("Podaj szukany ciąg znaków"));
    p.value = a.value(2);
    auto* box = new TeQelInputBox;
    box->Setup(p);
    return box;
}

QWidget* SelectForm(const QStringList& a)
{
    qel::Prompt p;
    p.kind = qel::Prompt::Kind::Pick;
    p.title = a.value(0, QStringLiteral("Sortowanie"));
    p.text = a.value(1, QStringLiteral("Wybierz porządek sortowania"));
    // Entries given from the third argument on replace the program's sort-order names.
    p.items = a.size() > 2 ? a.mid(2) : SortOrderNames();
    return TqelHtmlPickDialog::CreateForm(p);
}

QWidget* MessageListBox(const QStringList& a)
{
    qel::Prompt p;
    p.kind = qel::Prompt::Kind::MessageList;
    p.title = a.value(0);
    p.text = a.value(1);
    // A literal backslash-r-backslash-n, as typed on a command line, becomes a real line break;
    // value() returns a copy, so the list itself is unchanged.
    p.detail = a.value(2).replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n"));
    auto* box = new TeQelMessageListBox;
    box->Setup(p);
    return box;
}

// The chart on its own, with a small sample to show: two series over six months.
QWidget* SampleChart()
{
    auto* chart = new TSChart;
    chart->resize(480, 320);
    chart->setTitle(QStringLiteral("Sprzedaż"));
    const char* const months[6] = {"sty", "lut", "mar", "kwi", "maj", "cze"};
    const double values[2][6] = {{12, 19, 7, 24, 15, 21}, {8, 11, 16, 9, 13, 6}};
    // Series and points are numbered from 1, hence the -1 when indexing the arrays.
    chart->SetSeriesName(1, QStringLiteral("Towary"));
    chart->SetSeriesName(2, QStringLiteral("Usługi"));
    for (int p = 1; p <= 6; ++p) {
        chart->SetPointName(p, QString::fromUtf8(months[p - 1]));
        for (int s = 1; s <= 2; ++s)
            chart->SetValue(s, p, values[s - 1][p - 1]);
    }
    return chart;
}

}  // namespace

// Keep the list sorted by name; one line a window.
const std::vector<WindowEntry>& WindowCatalog()
{
    // Built once, on the first call, and kept for the whole run. Lookup is linear, so the order
    // changes no result unless two names are equal ignoring case, when the earlier one wins. TeAkt
    // defaults to the rate table address and "kursy.asp" in the database folder. TeImportzDbf
    // takes its database from the second argument and passes the first one on.
    static const std::vector<WindowEntry> catalog = {
        {QStringLiteral("TSChart"), [](const QStringList&) { return SampleChart(); }},
        {QStringLiteral("TeAkt"), [](const QStringList& a) -> QWidget* { auto* d = new TeAkt; d->setTransfer(a.value(0, RateTableAddress()), a.value(1, qel::DefaultDatabaseFolder() + QStringLiteral("kursy.asp"))); return d; }},
        {QStringLiteral("TeAutoAktualizacja"), [](const QStringList& a) -> QWidget* { return new TeAutoAktualizacja(a.value(0, qel::OwnApplicationIdentity().productName)); }},
        {QStringLiteral("TeBialaLista"), [](const QStringList& a) -> QWidget* { return new TeBialaLista(a.value(0), a.value(1)); }},
        {QStringLiteral("TeDane"), [](const QStringList& a) { return ContactList(a.value(0)); }},
        {QStringLiteral("TeDaneKontrahenci"), [](const QStringList&) { return ContactList(QStringLiteral("kontrahenci")); }},
        {QStringLiteral("TeDaneTabela"), [](const QStringList& a) { return ContactTableWindow(a.value(0)); }},
        {QStringLiteral("TeDaneUzytkownicy"), [](const QStringList&) { return ContactList(QStringLiteral("uzytkownicy")); }},
        {QStringLiteral("TeDm_Splash"), [](const QStringList&) -> QWidget* { return new TeDm_Splash; }},
        {QStringLiteral("TeDziennikWertala"), [](const QStringList&) -> QWidget* { return new TeDziennikWertala(OpenJournal()); }},
        {QStringLiteral("TeEdycjaDanych"), [](const QStringList& a) { return ContactEditor(a.value(0)); }},
        {QStringLiteral("TeEdycjaDanychSkarbowych"), [](const QStringList& a) { return FiscalDataEditor(a.value(0)); }},
        {QStringLiteral("TeEdycjaDziennikItem"), [](const QStringList& a) { return JournalEntryEditor(a.value(0)); }},
        {QStringLiteral("TeEdycjaUmowy"), [](const QStringList& a) { return ContractEditor(a.value(0)); }},
        {QStringLiteral("TeImportzDbf"), [](const QStringList& a) -> QWidget* { return new TeImportzDbf(OpenContactArg(a.value(1)).database->databaseIndex, a.value(0)); }},
        {QStringLiteral("TeKalkulatorOdsetkowy"), [](const QStringList&) -> QWidget* { return new TeKalkulatorOdsetkowy; }},
        {QStringLiteral("TeKalkulatorPodatkowy"), [](const QStringList&) -> QWidget* { return new TeKalkulatorPodatkowy; }},
        {QStringLiteral("TeKalkulatorStopyRzeczywistej"), [](const QStringList&) -> QWidget* { return new TeKalkulatorStopyRzeczywistej; }},
        {QStringLiteral("TeKontaktTechniczny"), [](const QStringList& a) -> QWidget* { return new TeKontaktTechniczny(a.value(0, QStringLiteral("Mirtal"))); }},
        {QStringLiteral("TeModulBazyDanych"), [](const QStringList&) -> QWidget* { OpenContracts(); return new TeModulBazyDanych; }},
        {QStringLiteral("TeModulUmowy"), [](const QStringList&) -> QWidget* { return new TeModulUmowy(OpenContracts()); }},
        {QStringLiteral("TeNowaUmowa"), [](const QStringList&) -> QWidget* { OpenContracts(); return new TeNowaUmowa; }},
        {QStringLiteral("TeNoweWezwanieDopotwierdzeniaSalda"), [](const QStringList&) { return LetterWindow<TeNoweWezwanieDopotwierdzeniaSalda>(); }},
        {QStringLiteral("TeNoweWezwanieDozaplaty"), [](const QStringList&) { return LetterWindow<TeNoweWezwanieDozaplaty>(); }},
        {QStringLiteral("TeOProgramie"), [](const QStringList&) -> QWidget* { return new TeOProgramie; }},
        {QStringLiteral("TeOpcjeDruku"), [](const QStringList&) -> QWidget* { return new TeOpcjeDruku; }},
        {QStringLiteral("TeOpcjeKopiiZapasowych"), [](const QStringList& a) -> QWidget* { return new TeOpcjeKopiiZapasowych(a.value(0).toInt()); }},
        {QStringLiteral("TeOpcjeNumeracji"), [](const QStringList&) -> QWidget* { return new TeOpcjeNumeracji; }},
        {QStringLiteral("TeQelCabRozpakuj"), [](const QStringList& a) -> QWidget* { return new TeQelCabRozpakuj(a.value(0)); }},
        {QStringLiteral("TeQelInputBox"), [](const QStringList& a) { return InputBox(a); }},
        {QStringLiteral("TeQelMessageListBox"), [](const QStringList& a) { return MessageListBox(a); }},
        {QStringLiteral("TeQelPrinterDialog"), [](const QStringList& a) -> QWidget* { return new TeQelPrinterDialog(a.value(0, QStringLiteral("Wydruk z programu"))); }},
        {QStringLiteral("TeQelWarningDialog"), [](const QStringList& a) -> QWidget* { auto* d = new TeQelWarningDialog; d->SetupFromMessage(QString(a.value(0)).replace(QStringLiteral("\\r\\n"), QStringLiteral("\r\n")), a.value(1), a.value(2), {a.value(3), a.value(4), {}, {}}); return d; }},
        {QStringLiteral("TeUstawieniaDrukowania"), [](const QStringList&) -> QWidget* { return new TeUstawieniaDrukowania; }},
        {QStringLiteral("TeWaluty"), [](const QStringList&) -> QWidget* { return new TeWaluty; }},
        {QStringLiteral("TeWybierzKontrahenta"), [](const QStringList& a) { return ContactPicker(a.value(0)); }},
        {QStringLiteral("TqelSelectForm"), [](const QStringList& a) { return SelectForm(a); }},
    };
    return catalog;
}

// Compares names ignoring case and builds the first match with the given arguments.
QWidget* CreateWindowByName(const QString& name, const QStringList& args)
{
    for (const WindowEntry& e : WindowCatalog()) {
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.create(args);
    }
    // OpenFunction shows the module-not-yet-active notice for nullptr. This also happens for the
    // empty name of a function without a window, and for names with no entry here, such as
    // TeZamowienie.
    return nullptr;
}
