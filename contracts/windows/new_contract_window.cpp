/*
 * Runs a six-page wizard that builds, prints and stores one new contract. Pages 0, 2, 3, 4 and 5
 * come from ContractPages; this window adds the client row to the header and builds page 1, the
 * contractor's personal and tax data. Leaving a page runs checkPage, whose raise keeps the user on
 * it. Fast end runs finish: it checks pages 0–4, gathers every widget into a TUmowa through fill,
 * prints it, and hands it to StoreNewContract. The user, contractor and tax-office combos follow
 * their databases by index, and updating_ silences their change handlers while they are refilled.
 */
#include "contracts/windows/new_contract_window.h"

#include "contacts/contact_databases.h"
#include "contacts/windows/contact_list_window.h"
#include "contracts/contract_database.h"
#include "contracts/contract_register.h"
#include "contracts/windows/contract_pages.h"
#include "contracts/windows/contract_printing.h"
#include "contracts/windows/settlement_panel.h"
#include "controls/tab_set_flat.h"
#include "controls/wizard_button.h"
#include "core/database.h"
#include "core/messages.h"
#include "core/pick_and_input.h"
#include "dialogs/window_prompts.h"
#include "journal/windows/journal_view_window.h"
#include "platform/clock.h"
#include "reference/banks.h"
#include "reference/reference_records.h"
#include "reference/tax_offices.h"
#include "text/strings.h"
#include "widgets/calc_edit.h"
#include "widgets/date_edit.h"
#include "widgets/form_builders.h"
#include "widgets/markup_label.h"
#include "widgets/named.h"
#include "widgets/notebook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

using C = TUmowa;

tQelItem* ItemAt(tQelList& list, int index)
{
    // A negative index, which is what a combo with no current item reports, gives nullptr without
    // touching the list.
    return index >= 0 ? dynamic_cast<tQelItem*>(list.Get(index)) : nullptr;
}

tQelList* TaxOffices()
{
    // This is null when the tax-office database is not open. Every caller checks for that.
    return qel::FindOpenDatabase(qel::dbTaxOffices);
}

TUrzadSkarbowy* OfficeAt(int index)
{
    // The index is checked against the database's size here, so a combo index is safe to pass in.
    tQelList* offices = TaxOffices();
    return offices && index >= 0 && index < offices->Count() ? dynamic_cast<TUrzadSkarbowy*>(offices->Get(index))
                                                              : nullptr;
}

// "znajdź": the index of the record the user means, or raises.
int FindRecord(tQelList& list, const QString& caption, const QString& emptyMessage, const QString& pickTitle)
{
    // Throws on an empty list before asking for any text.
    RaiseIf(list.Count() == 0, emptyMessage);
    const QString wanted = qel::AskText(caption, QStringLiteral("Szukany tekst"), QString());
    // An empty answer, from cancelling or entering nothing, gives -1 and changes no selection.
    if (wanted.isEmpty())
        return -1;
    QList<int> found;
    QStringList entries;
    for (int k = 0; k < list.Count(); ++k) {
        auto* item = dynamic_cast<tQelItem*>(list.Get(k));
        // The search text is matched, ignoring case, against the whole record exported with '|'
        // between fields.
        if (item && ContainsNoCase(wanted, item->ExportString(u'|'))) {
            found << k;
            entries << ContactSummary(item->dane);
        }
    }
    RaiseIf(found.isEmpty(), QStringLiteral("Niestety, nic nie znalazłem!"));
    // A single match is taken without asking.
    if (found.size() == 1)
        return found[0];
    const int picked = qel::Pick(entries, pickTitle, QStringLiteral("Znalazłem!"), -1);
    // Maps the picked entry back to a record index. For example, with found = {2, 7, 9}, picking
    // entry 1 gives record 7; cancelling gives -1.
    return picked >= 0 && picked < found.size() ? found[picked] : -1;
}

QLineEdit* Edit(const char* name, QWidget* parent)
{
    return Named(name, new QLineEdit(parent));
}

}  // namespace

TeNowaUmowa::TeNowaUmowa(QWidget* parent) : QDialog(parent), pages_(new ContractPages(this))
{
    setObjectName(QStringLiteral("TeNowaUmowa"));
    setWindowTitle(QStringLiteral("Umowa zlecenie / o dzieło"));
    setFont(qel::DesignFont());

    // The client heads the first page.
    cbUser = Named("cbUser", new QComboBox(pages_->header));
    bZnajdzUzytkownika = Named("bZnajdzUzytkownika", new QPushButton(QStringLiteral("znajdź"), pages_->header));
    bEdytujBaze = Named("bEdytujBaze", new QPushButton(QStringLiteral("edytuj bazę"), pages_->header));
    lbZleceniodawca = Named("lbZleceniodawca", new qel::MarkupLabel(pages_->header));
    auto* user = new QHBoxLayout;
    user->addWidget(new QLabel(QStringLiteral("Zleceniodawca:"), pages_->header));
    user->addWidget(cbUser, 1);
    user->addWidget(bZnajdzUzytkownika);
    user->addWidget(bEdytujBaze);
    // The header page must have a QVBoxLayout, because static_cast does not check the type. Index
    // 0 and 1 put the client row and its address above the page's own fields.
    auto* headerLayout = static_cast<QVBoxLayout*>(pages_->header->layout());
    headerLayout->insertLayout(0, user);
    headerLayout->insertWidget(1, lbZleceniodawca);

    tsStrony = Named("tsStrony", new TqelTabSetFlat(this));
    nbStrony = Named("nbStrony", new qel::Notebook(this));
    // Titles and pages pair by index. checkPage's page numbers follow this order: 0 header, 1
    // parties, 4 settlement.
    const QStringList titles = {QStringLiteral("Nagłówek"),        QStringLiteral("Dane osobowe"),
                                QStringLiteral("Umowa"),           QStringLiteral("Dodatkowy tekst"),
                                QStringLiteral("Rozliczenie"),     QStringLiteral("Drukowanie")};
    // buildParties runs here, before the connects below that use its combos, edits and buttons.
    const QList<QWidget*> pages = {pages_->header,   buildParties(),        pages_->contract,
                                   pages_->text,     pages_->settlement,    pages_->printing};
    for (int k = 0; k < pages.size(); ++k)
        nbStrony->addPage(titles[k], pages[k]);
    tsStrony->setItems(titles);
    tsStrony->setNotebook(nbStrony);

    bWstecz = Named("bWstecz", new TqelDalejWsteczButton(this));
    bWstecz->setRodzaj(TqelDAlejWstecz::dwWstecz);
    bWstecz->setTabSetFlat(tsStrony);
    bWstecz->setAllowFastEnd(true);
    bDalej = Named("bDalej", new TqelDalejWsteczButton(this));
    bDalej->setRodzaj(TqelDAlejWstecz::dwDalej);
    bDalej->setTabSetFlat(tsStrony);
    bDalej->setAllowFastEnd(true);
    // Leaving a page runs checkPage for it. A raise from there is how invalid input keeps the
    // wizard on the page.
    bDalej->onDalej = [this](int page, TqelDAlejWstecz, bool&) { checkPage(page); };
    bDalej->onAfterFastEnd = [this](TqelDalejWsteczButton*) {
        // finish runs under guarded, and the dialog is accepted only when finish returns true.
        // After a raise or a declined save it stays open.
        guarded([this] {
            if (finish())
                accept();
        });
    };
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bWstecz);
    buttons->addWidget(bDalej);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tsStrony);
    layout->addWidget(nbStrony, 1);
    layout->addLayout(buttons);
    resize(640, 560);

    connect(cbUser, &QComboBox::currentIndexChanged, this, &TeNowaUmowa::userChanged);
    connect(cbKlient, &QComboBox::currentIndexChanged, this, &TeNowaUmowa::contractorChanged);
    connect(bZnajdzUzytkownika, &QPushButton::clicked, this, [this] { guarded([this] { findUser(); }); });
    connect(bZnajdzKlienta, &QPushButton::clicked, this, [this] { guarded([this] { findContractor(); }); });
    // After the users database has been edited, both combos are refilled. Their selections are
    // kept by index while still in range.
    connect(bEdytujBaze, &QPushButton::clicked, this, [this] {
        ShowContactListWindow(Uzytkownicy(), QStringLiteral("Użytkownicy"));
        fillUsers();
        fillContractors();
    });
    connect(bZastosuj, &QPushButton::clicked, this, [this] { guarded([this] { applyContractor(); }); });
    connect(cbUrzad, &QComboBox::currentIndexChanged, this, &TeNowaUmowa::taxOfficeChanged);
    connect(eNIP, &QLineEdit::textEdited, this, &TeNowaUmowa::nipChanged);
    connect(eKonto, &QLineEdit::textChanged, this, &TeNowaUmowa::accountChanged);
    connect(pages_->bSkopiuj, &QPushButton::clicked, this, [this] { guarded([this] { copyProvisions(); }); });

    pages_->panel->setFollowsSet(true);
    pages_->setDefaults(qel::ToDateTime(qel::Today()));
    // Payment by transfer is the default, and the restored setting below may change it.
    cbPrzelewem->setChecked(true);
    // The combos are filled before settings are restored. The user refill also sets the place of
    // signing from the user's city.
    fillUsers();
    fillContractors();
    // The percentages are not remembered: a new contract proposes those of its date.
    storage_ = std::make_unique<qel::FormStorage>(
        this, storageKey(), storageSection(),
        QStringList{QStringLiteral("cbRachunek.Checked"),          QStringLiteral("ceIleKopii.Value"),
                    QStringLiteral("eMiejsceSporzadzenia.Text"),   QStringLiteral("eNaglowek.Text"),
                    QStringLiteral("cbEmerytalneRentowe.Checked"), QStringLiteral("cbChorobowe.Checked"),
                    QStringLiteral("cbWypadkowe.Checked"),         QStringLiteral("cbZdrowotne.Checked"),
                    QStringLiteral("ceBrutto.Value"),              QStringLiteral("cbPrzelewem.Checked"),
                    QStringLiteral("cbPokwitowanie.Checked"),      QStringLiteral("cbNieWykonanie.Checked"),
                    QStringLiteral("cbWykonanieWadliwe.Checked"),  QStringLiteral("cbOdstapienie.Checked"),
                    QStringLiteral("cbPisemnie.Checked"),          QStringLiteral("cbWskazowki.Checked"),
                    QStringLiteral("cbKC.Checked")});
    storage_->restoreQuietly(updating_);
    // Enter moves focus to the next field in this dialog.
    qel::MoveOnWithEnter(this);
}

TeNowaUmowa::~TeNowaUmowa() = default;

QString TeNowaUmowa::storageKey()
{
    // The register window uses this key too. The section keeps the two windows' settings apart.
    return QStringLiteral("Software\\QEL\\Umowy");
}

QString TeNowaUmowa::storageSection()
{
    return QStringLiteral("Nowa umowa");
}

void TeNowaUmowa::done(int result)
{
    // The chosen settings are saved on every close, OK or not.
    storage_->save();
    QDialog::done(result);
}

void TeNowaUmowa::guarded(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& error) {
        ShowMessage(ErrorMessageOf(error));
    }
}

QWidget* TeNowaUmowa::buildParties()
{
    // Builds wizard page 1, the contractor's personal and tax data, and fills the tax-office combo
    // from its database.
    auto* page = Named("tsDaneOsobowe", new QWidget(this));
    cbKlient = Named("cbKlient", new QComboBox(page));
    bZnajdzKlienta = Named("bZnajdzKlienta", new QPushButton(QStringLiteral("znajdź"), page));
    eImieNazwisko = Edit("eImieNazwisko", page);
    eAdres = Edit("eAdres", page);
    eKod = Edit("eKod", page);
    eMiasto = Edit("eMiasto", page);
    eTelefon = Edit("eTelefon", page);
    eKomorka = Edit("eKomorka", page);
    eEmail = Edit("eEmail", page);
    eKonto = Edit("eKonto", page);
    eBank = Edit("eBank", page);
    deUrodzenia = Named("deUrodzenia", new qel::DateEdit(page));
    eMiejsceUrodzenia = Edit("eMiejsceUrodzenia", page);
    eRodzice = Edit("eRodzice", page);
    eNIP = Edit("eNIP", page);
    ePesel = Edit("ePesel", page);
    eDowod = Edit("eDowod", page);
    bZastosuj = Named("bZastosuj", new QPushButton(QStringLiteral("Dodaj do bazy"), page));
    cbUrzad = Named("cbUrzad", new QComboBox(page));
    eUrzadNazwa = Edit("eUrzadNazwa", page);
    eUrzadAdres = Edit("eUrzadAdres", page);
    eUrzadKonto = Edit("eUrzadKonto", page);
    cbPrzelewem = Named("cbPrzelewem", new QCheckBox(QStringLiteral("wypłata wynagrodzenia przelewem"), page));

    auto* pick = new QHBoxLayout;
    pick->addWidget(cbKlient, 1);
    pick->addWidget(bZnajdzKlienta);
    pick->addWidget(bZastosuj);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Wykonawca:"), pick);
    form->addRow(QStringLiteral("imię i nazwisko:"), eImieNazwisko);
    form->addRow(QStringLiteral("adres:"), eAdres);
    auto* town = new QHBoxLayout;
    town->addWidget(eKod);
    town->addWidget(eMiasto, 1);
    form->addRow(QStringLiteral("kod, miejscowość:"), town);
    auto* phones = new QHBoxLayout;
    phones->addWidget(eTelefon);
    phones->addWidget(eKomorka);
    phones->addWidget(eEmail);
    form->addRow(QStringLiteral("telefon, komórka, e-mail:"), phones);
    form->addRow(QStringLiteral("konto:"), eKonto);
    form->addRow(QStringLiteral("bank:"), eBank);
    auto* birth = new QHBoxLayout;
    birth->addWidget(deUrodzenia);
    birth->addWidget(eMiejsceUrodzenia, 1);
    form->addRow(QStringLiteral("data i miejsce urodzenia:"), birth);
    form->addRow(QStringLiteral("imiona rodziców:"), eRodzice);
    auto* ids = new QHBoxLayout;
    ids->addWidget(eNIP);
    ids->addWidget(new QLabel(QStringLiteral("PESEL:"), page));
    ids->addWidget(ePesel);
    ids->addWidget(new QLabel(QStringLiteral("dowód:"), page));
    ids->addWidget(eDowod);
    form->addRow(QStringLiteral("NIP:"), ids);
    form->addRow(QStringLiteral("urząd skarbowy:"), cbUrzad);
    form->addRow(QStringLiteral("nazwa urzędu:"), eUrzadNazwa);
    form->addRow(QStringLiteral("adres urzędu:"), eUrzadAdres);
    form->addRow(QStringLiteral("konto urzędu:"), eUrzadKonto);
    form->addRow(QString(), cbPrzelewem);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addStretch();

    // While the offices are added, updating_ keeps taxOfficeChanged quiet. The index is then
    // cleared, so no office is chosen until the user or a NIP picks one.
    updating_ = true;
    if (tQelList* offices = TaxOffices()) {
        for (int k = 0; k < offices->Count(); ++k) {
            auto* office = dynamic_cast<TUrzadSkarbowy*>(offices->Get(k));
            // A record that is not a tax office still gets an empty entry, so combo index k stays
            // database record k for OfficeAt and nipChanged.
            cbUrzad->addItem(office ? office->nazwa : QString());
        }
    }
    cbUrzad->setCurrentIndex(-1);
    updating_ = false;
    return page;
}

void TeNowaUmowa::fillUsers()
{
    updating_ = true;
    // The current index is kept across the refill while it is still in range. Otherwise the
    // current user's position is used, which is -1 if the current user is not in the list.
    const int current = cbUser->currentIndex();
    cbUser->clear();
    tQelList& users = Uzytkownicy();
    for (int k = 0; k < users.Count(); ++k)
        if (tQelItem* item = ItemAt(users, k))
            cbUser->addItem(OneLineSummary(item->dane));
    const int own = users.IndexOf(CurrentUser());
    cbUser->setCurrentIndex(current >= 0 && current < cbUser->count() ? current : own);
    updating_ = false;
    // Called once after updating_ is cleared, so the address label and place of signing follow the
    // final selection.
    userChanged();
}

void TeNowaUmowa::fillContractors()
{
    updating_ = true;
    const int current = cbKlient->currentIndex();
    cbKlient->clear();
    tQelList& contractors = Kontrahenci();
    for (int k = 0; k < contractors.Count(); ++k)
        if (tQelItem* item = ItemAt(contractors, k))
            cbKlient->addItem(OneLineSummary(item->dane));
    // An index that is now out of range becomes no selection; -1 stays -1.
    cbKlient->setCurrentIndex(current < cbKlient->count() ? current : -1);
    updating_ = false;
    // The caption tells whether bZastosuj will update the selected record or add a new one.
    bZastosuj->setText(cbKlient->currentIndex() >= 0 ? QStringLiteral("Zastosuj zmiany")
                                                     : QStringLiteral("Dodaj do bazy"));
}

void TeNowaUmowa::userChanged()
{
    if (updating_)
        return;
    tQelItem* user = ItemAt(Uzytkownicy(), cbUser->currentIndex());
    lbZleceniodawca->setText(user ? AddressBlock(user->dane, {}) : QString());
    // The place of signing is overwritten only when the user has a city.
    if (user && !user->dane[TDane::Miasto].isEmpty())
        pages_->eMiejsceSporzadzenia->setText(user->dane[TDane::Miasto]);
}

void TeNowaUmowa::contractorChanged()
{
    if (updating_)
        return;
    tQelItem* item = ItemAt(Kontrahenci(), cbKlient->currentIndex());
    bZastosuj->setText(item ? QStringLiteral("Zastosuj zmiany") : QStringLiteral("Dodaj do bazy"));
    if (!item)
        return;
    const TDane& d = item->dane;
    const QString name = d[TDane::ImieNazwisko];
    // When the full name is empty, the company name fills the name edit.
    eImieNazwisko->setText(name.isEmpty() ? d[TDane::Nazwa] : name);
    for (const auto& [edit, field] : partyFields())
        edit->setText(d[field]);
    deUrodzenia->setDate(item->skarbowe.dataUrodzenia);
    // setText does not emit textEdited, so the office is looked up for the loaded NIP here.
    nipChanged();
}

QList<std::pair<QLineEdit*, TDane::Field>> TeNowaUmowa::partyFields() const
{
    // Used both to load a contractor into the edits and to store the edits into the contract, so
    // both directions stay in step.
    return {{eAdres, TDane::Adres},     {eKod, TDane::Kod},     {eMiasto, TDane::Miasto}, {eTelefon, TDane::telefon},
            {eKomorka, TDane::komorka}, {eEmail, TDane::email}, {eKonto, TDane::Konto},   {eBank, TDane::Bank},
            {eNIP, TDane::NIP},         {ePesel, TDane::PEsel}, {eDowod, TDane::Dowod}};
}

void TeNowaUmowa::findUser()
{
    const int k = FindRecord(Uzytkownicy(), QStringLiteral("Znajdź użytkownika"),
                             QStringLiteral("Baza użytkowników jest pusta!"),
                             QStringLiteral("Wybierz użytkownika, którego mam zaznaczyć na liście"));
    // Setting the index emits currentIndexChanged, which runs userChanged.
    if (k >= 0)
        cbUser->setCurrentIndex(k);
}

void TeNowaUmowa::findContractor()
{
    const int k = FindRecord(Kontrahenci(), QStringLiteral("Znajdź kontrahenta"),
                             QStringLiteral("Baza kontrahentów jest pusta!"),
                             QStringLiteral("Wybierz kontrahenta, którego mam zaznaczyć na liście"));
    if (k >= 0)
        cbKlient->setCurrentIndex(k);
}

void TeNowaUmowa::applyContractor()
{
    tQelItem* item = ItemAt(Kontrahenci(), cbKlient->currentIndex());
    // With no contractor selected, a new record is added after confirmation. It is added to the
    // database before its fields are set.
    const bool adding = !item;
    if (adding) {
        if (!ShowMessage(QStringLiteral("Nie zaznaczyłeś na liście żadnego kontrahenta. Czy chcesz zatem dodać nowego "
                                        "kontrahenta do bazy?")))
            return;
        item = new tQelItem;
        Kontrahenci().Add(item);
    }
    TUmowa scratch;
    // fill gathers the edits the same way the contract will. Only the contractor part of the
    // scratch contract is copied into the record.
    fill(scratch);
    const TDane& d = scratch.wykonawca;
    // Nazwa and ImieNazwisko both come from the one name edit, as fill sets them.
    for (const TDane::Field f : {TDane::Nazwa, TDane::ImieNazwisko, TDane::Adres, TDane::Kod, TDane::Miasto,
                                 TDane::telefon, TDane::komorka, TDane::email, TDane::Konto, TDane::Bank, TDane::NIP,
                                 TDane::PEsel, TDane::Dowod})
        item->dane.Set(f, d[f]);
    item->skarbowe.dataUrodzenia = deUrodzenia->date();
    if (adding)
        ShowSuppressibleMessage(QStringLiteral("Zapisałem dane w bazie kontrahentów.\r\nBaza kontrahentów jest wspólna "
                                               "dla wszystkich programów rodziny."),
                                QStringLiteral("nowyPrzelewDodalemQelItem"), true);
    qel::SaveAllUserDatabases();
    // The index is taken before the refill. The new selection is set with updating_ on, so
    // contractorChanged does not reload the edits from the record just written.
    const int index = Kontrahenci().IndexOf(item);
    fillContractors();
    updating_ = true;
    cbKlient->setCurrentIndex(index);
    updating_ = false;
    bZastosuj->setText(QStringLiteral("Zastosuj zmiany"));
}

void TeNowaUmowa::taxOfficeChanged()
{
    if (updating_)
        return;
    if (TUrzadSkarbowy* office = OfficeAt(cbUrzad->currentIndex())) {
        eUrzadNazwa->setText(office->nazwa);
        // The address edit reads "address, postcode town".
        eUrzadAdres->setText(QStringLiteral("%1, %2 %3").arg(office->adres, office->kod, office->miejscowosc));
        eUrzadKonto->setText(TaxOfficeAccount(*office, QStringLiteral("222-3")));
    }
}

void TeNowaUmowa::nipChanged()
{
    TUrzadSkarbowy* office = TaxOfficeOfNip(eNIP->text());
    tQelList* offices = TaxOffices();
    // The combo index matches the database index, because buildParties added one item per record.
    // An unknown NIP leaves the combo as it was.
    if (office && offices)
        cbUrzad->setCurrentIndex(offices->IndexOf(office));
}

void TeNowaUmowa::accountChanged()
{
    const QString bank = BankOfAccount(eKonto->text());
    // The bank name is replaced only when the account number is recognised. Otherwise what the
    // user typed stays.
    if (!bank.isEmpty())
        eBank->setText(bank);
}

void TeNowaUmowa::copyProvisions()
{
    QStringList entries;
    QList<TUmowa*> contracts;
    tQelList& all = Umowy();
    for (int k = 0; k < all.Count(); ++k)
        if (auto* c = dynamic_cast<TUmowa*>(all.Get(k))) {
            contracts << c;
            entries << ContractPickEntry(*c);
        }
    const int picked = qel::Pick(entries, QStringLiteral("Z której umowy skopiować teksty opisu?"),
                                 QStringLiteral("Wybierz umowę"), -1);
    // Cancelling the pick raises, and the provisions text is left unchanged.
    RaiseIf(picked < 0 || picked >= contracts.size(), QStringLiteral("Nie wybrałeś umowy!"));
    pages_->mPostanowienia->setPlainText(contracts[picked]->S(C::sPostanowienia));
}

void TeNowaUmowa::checkPage(int page)
{
    // A client is required only while the users database has entries.
    if (page == 0)
        RaiseIf(cbUser->count() > 0 && cbUser->currentIndex() < 0,
                QStringLiteral("Wybierz użytkownika, który będzie zleceniodawcą!"));
    if (page == 1) {
        // Blank-only input counts as empty because of trimmed().
        RaiseIf(eImieNazwisko->text().trimmed().isEmpty(), QStringLiteral("Wpisz nazwisko wykonawcy!"));
        RaiseIf(eUrzadNazwa->text().trimmed().isEmpty(), QStringLiteral("Wybierz urząd skarbowy!"));
    }
    if (page == 4) {
        // The settlement panel reports its own input error as text. Any non-empty text blocks
        // leaving the page.
        const QString error = pages_->panel->inputError();
        RaiseIf(!error.isEmpty(), error);
    }
}

void TeNowaUmowa::fill(TUmowa& c) const
{
    // With no user selected, the client data keeps the value the contract already had.
    if (tQelItem* user = ItemAt(Uzytkownicy(), cbUser->currentIndex()))
        c.zleceniodawca = user->dane;
    TDane& w = c.wykonawca;
    w.Set(TDane::Nazwa, eImieNazwisko->text());
    w.Set(TDane::ImieNazwisko, eImieNazwisko->text());
    for (const auto& [edit, field] : partyFields())
        w.Set(field, edit->text());
    // The shared pages are stored first. The personal and tax fields that only this window has are
    // written after them.
    pages_->store(c);
    c.extra.d[C::dUrodzenia] = deUrodzenia->date();
    c.extra.s[C::sMiejsceUrodzenia] = eMiejsceUrodzenia->text();
    c.extra.s[C::sRodzice] = eRodzice->text();
    c.extra.s[C::sUrzadNazwa] = eUrzadNazwa->text();
    c.extra.s[C::sUrzadAdres] = eUrzadAdres->text();
    c.extra.s[C::sUrzadKonto] = eUrzadKonto->text();
    c.SetB(C::bPrzelewem, cbPrzelewem->isChecked());
}

bool TeNowaUmowa::finish()
{
    // The client check is repeated with its own message before the page checks. Page 5, printing,
    // is never checked.
    RaiseIf(cbUser->count() > 0 && cbUser->currentIndex() < 0,
            QStringLiteral("Nie wybrałeś użytkownika, czyli wystawcy umowy!"));
    for (int page = 0; page < 5; ++page)
        checkPage(page);
    auto contract = std::make_unique<TUmowa>();
    fill(*contract);
    // The bill and receipt flags come from the contract just filled, so the printing page's check
    // boxes choose what is printed.
    const bool printed = PrintContract(*contract, true, contract->B(C::bRachunek), contract->B(C::bPokwitowanie));
    // When printing did not complete, declining the save keeps the dialog open for changes.
    if (!printed && !ShowMessage(QStringLiteral("*Umowa nie została wydrukowana. Zapisać ją?"),
                                 QStringLiteral("Możesz zachować umowę na później i wydrukować w wolnej chwili, albo "
                                                "zmienić parametry i dopiero wtedy ją zachować.")))
        return false;
    // The contract is handed over to StoreNewContract, and stored_ keeps its result for stored().
    stored_ = StoreNewContract(std::move(contract), printed ? PrintOutcome::Printed : PrintOutcome::PreviewOnly);
    return true;
}

bool NewContract(QWidget* parent)
{
    TeNowaUmowa window(parent);
    // True only for an accepted dialog that also stored a contract. The user databases are saved
    // on any close.
    const bool stored = qel::ExecModal(window) == QDialog::Accepted && window.stored();
    qel::SaveAllUserDatabases();
    return stored;
}
