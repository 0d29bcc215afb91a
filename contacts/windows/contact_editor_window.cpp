/*
 * Editor dialog for one contact record. The constructor builds the name rows, an address page and,
 * only for an item, a group panel and a sales page, and registers each contact-data line edit in
 * edits_ by field. Signals from those edits drive the lookups: a postal code fills an empty town,
 * the account fills the bank, NIP, REGON, PESEL and account are coloured by their checks, and the
 * NIP shows its tax office. The record is untouched until bOkClick gets past its questions and
 * calls Store, which writes the edits back and, for an item, its own fields. The free functions at
 * the end open the dialog modally, make a new record, or add one to the contractors database.
 */
#include "contacts/windows/contact_editor_window.h"

#include "care/mail.h"
#include "contacts/contact_databases.h"
#include "contacts/contact_list.h"
#include "contacts/windows/fiscal_data_window.h"
#include "contacts/windows/vat_register_window.h"
#include "controls/clickable_label.h"
#include "controls/tab_set_flat.h"
#include "core/desktop_address.h"
#include "core/messages.h"
#include "dialogs/window_prompts.h"
#include "platform/desktop_open.h"
#include "reference/account_numbers.h"
#include "reference/banks.h"
#include "reference/tax_offices.h"
#include "reference/towns.h"
#include "text/identifiers.h"
#include "text/strings.h"
#include "widgets/date_edit.h"
#include "widgets/form_builders.h"
#include "widgets/named.h"
#include "widgets/notebook.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <limits>

using F = TDane::Field;

namespace {

// Background that Colour gives a number field failing its check; an empty or passing field goes
// back to white.
const QColor kInvalid(Qt::yellow);

// Names and addresses that "Ustaw litery po ludzku" rewrites.
constexpr F kProperCaseFields[] = {F::ImieNazwisko, F::Firma, F::Nazwa, F::Adres, F::Miasto, F::AdresWysylki,
                                   F::MiastoWysylki, F::Bank, F::dowodWystawca};

// One dial row of the right half: the field, the object names of its edit and button, the caption,
// and the message bDialClick raises.
struct DialButton {
    F field;
    const char* edit;
    const char* button;
    const char* caption;
    const char* missing;  // the error for a field without a number
};
// Read twice: BuildAddressPage adds the rows in this order (telephone, fax, mobile), and
// bDialClick searches it by field to find the message.
constexpr DialButton kDialButtons[] = {
    {F::telefon, "eTelefon", "bTelefon", "Telefon:", "Wpisz numer telefonu!"},
    {F::faks, "eFaks", "bFaks", "Faks:", "Wpisz numer faksu!"},
    {F::komorka, "eKomorka", "bKomorka", "Komórka:", "Wpisz numer komórki!"},
};

// Only the Base role of the edit's own palette changes, so its text and other colours stay as they
// were.
void Colour(QLineEdit* edit, bool valid)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, valid ? QColor(Qt::white) : kInvalid);
    edit->setPalette(p);
}

// The buddy ties the caption to the widget it names, so the label and its field go together for
// focus and accessibility.
QLabel* Caption(const char* text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setBuddy(buddy);
    return label;
}

// With autoDefault off, a small button that gets focus does not become the dialog's default, so
// the default stays with "Zastosuj i zamknij".
QPushButton* SmallButton(const char* name, const char* caption, QWidget* parent)
{
    auto* b = Named(name, new QPushButton(QString::fromUtf8(caption), parent));
    b->setAutoDefault(false);
    return b;
}

// The full qint32 range lets any stored value load as it is; with QSpinBox's default range of 0 to
// 99, a stored 150 would show, and be saved back, as 99.
QSpinBox* WholeNumber(const char* name, qint32 value, QWidget* parent)
{
    auto* spin = Named(name, new QSpinBox(parent));
    spin->setRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    spin->setValue(value);
    spin->setMaximumWidth(90);
    return spin;
}

}  // namespace

// Hands the item's own dane to the shared constructor, so the line edits and the item's fields
// reach the same record.
TeEdycjaDanych::TeEdycjaDanych(tQelItem& item, bool isNew, QWidget* parent, const QStringList& groups)
    : TeEdycjaDanych(item.dane, &item, isNew, parent, groups)
{
}

// Bare contact data: item_ stays null, so there is no group panel, no sales page, the tab row is
// hidden and Store writes only the line edits.
TeEdycjaDanych::TeEdycjaDanych(TDane& dane, QWidget* parent) : TeEdycjaDanych(dane, nullptr, false, parent, {})
{
}

// The two labels are made here with the dialog as parent and are moved into the address page when
// BuildAddressPage places them.
TeEdycjaDanych::TeEdycjaDanych(TDane& dane, tQelItem* item, bool isNew, QWidget* parent, const QStringList& groups)
    : QDialog(parent), dane_(dane), item_(item), lbNazwaUrzedu_(Named("lbNazwaUrzedu", new QLabel(this))),
      lbBankPodpowiedz_(Named("lbBankPodpowiedz", new QLabel(this)))
{
    setObjectName(QStringLiteral("eEdycjaDanych"));
    setWindowTitle(isNew ? QStringLiteral("Nowe dane") : QStringLiteral("Edycja danych"));
    QFont font = qel::DesignFont();
    font.setPointSize(8);
    setFont(font);

    // Upper part: the names, and for an item its group panel beside them.
    auto* upper = new QGridLayout;
    upper->setVerticalSpacing(3);
    // Caption in column 0, edit in column 1, on the row given; the edit also goes into edits_
    // through AddEdit.
    const auto upperRow = [&](int row, F field, const char* name, const char* caption) {
        QLineEdit* edit = AddEdit(field, name);
        upper->addWidget(Caption(caption, edit, this), row, 0);
        upper->addWidget(edit, row, 1);
    };
    upperRow(0, F::Id, "eID", "Skrót:");
    // The short identifier takes at most 32 characters.
    edits_[F::Id]->setMaxLength(32);
    upperRow(1, F::ImieNazwisko, "eImieNazwisko", "Imię i nazwisko:");
    upperRow(2, F::Firma, "eFirma", "Firma lub instytucja:");
    upperRow(3, F::Nazwa, "eNazwa", "Nazwa do przelewów i faktur:");
    auto* privatePerson = Named("lbPrywatny", new TqelClickableLabel(QStringLiteral("Użytkownik prywatny"), this));
    auto* company = Named("lbFirma", new TqelClickableLabel(QStringLiteral("Firma"), this));
    for (TqelClickableLabel* l : {privatePerson, company}) {
        l->setDotLeft(true);
        l->setHover(true);
    }
    privatePerson->setToolTip(QStringLiteral("nazwa do przelewów i faktur := imię i nazwisko"));
    company->setToolTip(QStringLiteral("nazwa do przelewów i faktur := firma"));
    // The labels copy at once; unlike NameChange, they take the chosen source even when the
    // company is filled in.
    connect(privatePerson, &TqelClickableLabel::clicked, this,
            [this] { edits_[F::Nazwa]->setText(edits_[F::ImieNazwisko]->text()); });
    connect(company, &TqelClickableLabel::clicked, this,
            [this] { edits_[F::Nazwa]->setText(edits_[F::Firma]->text()); });
    auto* nameChoice = new QHBoxLayout;
    nameChoice->addWidget(privatePerson);
    nameChoice->addWidget(company);
    nameChoice->addStretch();
    upper->addLayout(nameChoice, 4, 1);
    auto* top = new QHBoxLayout;
    // The names take the spare width; the group panel keeps its own.
    top->addLayout(upper, 1);
    if (item_)
        top->addWidget(BuildGroupPanel(groups));

    nb = Named("nb", new qel::Notebook(this));
    nb->addPage(QStringLiteral(" Dane adresowe "), BuildAddressPage());
    // The sales page reads item_ throughout, so it exists only for an item.
    if (item_)
        nb->addPage(QStringLiteral(" Opcje sprzedaży "), BuildSalesPage());
    ts = Named("ts", new TqelTabSetFlat(this));
    ts->setNotebook(nb);
    ts->setTabIndex(0);
    nb->setPageIndex(0);
    // Without an item there is a single page and no tab row to show, but nb still shows the
    // address page.
    ts->setVisible(item_ != nullptr);

    auto* poLudzku = SmallButton("bPoLudzku", "Ustaw litery po ludzku", this);
    connect(poLudzku, &QPushButton::clicked, this, &TeEdycjaDanych::bPoLudzkuClick);
    auto* ok = Named("bOK", new QPushButton(QStringLiteral("Zastosuj i zamknij"), this));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TeEdycjaDanych::bOkClick);
    auto* cancel = SmallButton("bAnuluj", "Anuluj", this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(poLudzku);
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addWidget(ts);
    layout->addWidget(nb, 1);
    layout->addLayout(bottom);

    // textEdited fires only on typing, so the setText calls of the label clicks do not rebuild
    // Nazwa a second time; typing a name or company sets Nazwa to the company or, with no company,
    // the name.
    connect(edits_[F::ImieNazwisko], &QLineEdit::textEdited, this, &TeEdycjaDanych::NameChange);
    connect(edits_[F::Firma], &QLineEdit::textEdited, this, &TeEdycjaDanych::NameChange);
    // textChanged fires on any change; eKodChange itself only fills a town that is empty.
    connect(edits_[F::Kod], &QLineEdit::textChanged, this, [this] { eKodChange(false); });
    connect(edits_[F::KodWysylki], &QLineEdit::textChanged, this, [this] { eKodChange(true); });
    // textEdited, so opening the form with a stored account does not run the lookup and replace
    // the stored bank.
    connect(edits_[F::Konto], &QLineEdit::textEdited, this, &TeEdycjaDanych::eKontoChange);
    // The edits already hold the loaded values, which were set before these connections, so each
    // field is also checked once by a direct call to colour it and show the tax office from the
    // start.
    for (const F field : {F::NIP, F::Regon, F::PEsel, F::Konto}) {
        connect(edits_[field], &QLineEdit::textChanged, this, [this, field] { eNumberChange(field); });
        eNumberChange(field);
    }
    // The tab row is made after its pages but stands above them.
    if (item_)
        QWidget::setTabOrder(bDaneSkarbowe, ts);
    qel::MoveOnWithEnter(this);
    // Starting size of the window; the layouts may still widen it, as a long tax-office name does.
    resize(576, 469);
    edits_[F::Id]->setFocus();
}

// Every edit made here starts with the record's value and is keyed by field in edits_, which Store
// walks to write back; a TDane field edited without this call would never be stored.
QLineEdit* TeEdycjaDanych::AddEdit(F field, const char* name)
{
    auto* edit = Named(name, new QLineEdit(dane_[field], this));
    edits_.insert(field, edit);
    return edit;
}

// Built only for an item: it reads item_ for the group and the default flag.
QWidget* TeEdycjaDanych::BuildGroupPanel(const QStringList& groups)
{
    auto* panel = Named("pnGrupa", new QWidget(this));
    auto* l = new QGridLayout(panel);
    l->setContentsMargins(8, 0, 0, 0);
    l->setVerticalSpacing(3);
    cbGrupa = Named("cbGrupa", new QComboBox(panel));
    cbGrupa->setEditable(true);
    // Editable with NoInsert: a typed new group name is kept as currentText for Store but never
    // added to the list.
    cbGrupa->setInsertPolicy(QComboBox::NoInsert);
    cbGrupa->addItems(groups);
    // Set after the items are added; a group that is not among them still shows as the box's text.
    cbGrupa->setCurrentText(item_->g.s[tQelItem::sGrupa]);
    cbGrupa->setMinimumWidth(120);
    cbDomyslny = Named("cbDomyslny", new QCheckBox(QStringLiteral("domyślny"), panel));
    cbDomyslny->setChecked(item_->domyslny);
    bDaneSkarbowe = SmallButton("bDaneSkarbowe", "Dane skarbowe... >", panel);
    connect(bDaneSkarbowe, &QPushButton::clicked, this, &TeEdycjaDanych::bDaneSkarboweClick);
    l->addWidget(Caption("Grupa:", cbGrupa, panel), 0, 0);
    l->addWidget(cbGrupa, 0, 1);
    l->addWidget(cbDomyslny, 1, 1);
    l->addWidget(bDaneSkarbowe, 2, 1);
    // The stretch row under the button keeps the three rows at the top of the panel.
    l->setRowStretch(3, 1);
    return panel;
}

// Columns 0–1 are the left half, column 2 a narrow gap and columns 3–4 the right half; the field
// columns 1 and 4 take the spare width.
QWidget* TeEdycjaDanych::BuildAddressPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 6, 4, 2);
    grid->setVerticalSpacing(2);
    grid->setHorizontalSpacing(6);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    grid->setColumnMinimumWidth(2, 6);

    // A row of the field with what stands beside it.
    const auto line = [](std::initializer_list<QWidget*> widgets, int stretchOf = 0) {
        auto* box = new QHBoxLayout;
        box->setSpacing(4);
        // The widget at index stretchOf gets stretch 1 and the rest 0; with -1 none does, which is
        // why the NIP line adds its own trailing stretch.
        int i = 0;
        for (QWidget* w : widgets)
            box->addWidget(w, i++ == stretchOf ? 1 : 0);
        return box;
    };

    // Left half: numbers, the two addresses, the bank.
    int row = 0;
    // Shares the row counter by reference, so the rows of the left half come in the order of the
    // calls.
    const auto left = [&](const char* caption, QWidget* buddy, QLayout* content) {
        grid->addWidget(Caption(caption, buddy, page), row, 0);
        grid->addLayout(content, row++, 1);
    };
    // Fixed width for the NIP, so the white-list button sits right next to it.
    QLineEdit* nip = AddEdit(F::NIP, "eNIP");
    nip->setFixedWidth(110);
    auto* whiteList = SmallButton("bBialaLista", "Sprawdź w wykazie VAT »", page);
    whiteList->setToolTip(QStringLiteral("status VAT, dane i rachunki kontrahenta w wykazie podatników VAT (biała lista)"));
    connect(whiteList, &QPushButton::clicked, this,
            [this] { ShowVatRegister(edits_[F::NIP]->text(), edits_[F::Konto]->text(), this, this); });
    QHBoxLayout* nipLine = line({nip, whiteList}, -1);
    nipLine->addStretch();
    left("NIP:", nip, nipLine);
    // The tax office on a line of its own under the NIP, so its whole name
    // shows (a longer one widens the window); no NIP, no line.
    lbNazwaUrzedu_->setParent(page);
    // Hidden until eNumberChange gives it a text; an empty NIP keeps it hidden, and the grid
    // leaves no visible line.
    lbNazwaUrzedu_->hide();
    grid->addWidget(lbNazwaUrzedu_, row++, 1);
    QLineEdit* regon = AddEdit(F::Regon, "eRegon");
    left("REGON:", regon, line({regon}));
    QLineEdit* pesel = AddEdit(F::PEsel, "ePesel");
    left("PESEL:", pesel, line({pesel}));
    QLineEdit* paszport = AddEdit(F::Paszport, "ePaszport");
    left("Paszport:", paszport, line({paszport}));

    // Each call takes four rows: the street caption and the street edit across both columns of the
    // half, then the code row with its button and the town row.
    const auto address = [&](F street, const char* streetName, const char* caption, F code, const char* codeName,
                             F town, const char* townName, const char* buttonName) {
        QLineEdit* streetEdit = AddEdit(street, streetName);
        QLabel* streetCaption = Caption(caption, streetEdit, page);
        streetCaption->setWordWrap(true);  // the shipping caption is longer than the half
        grid->addWidget(streetCaption, row++, 0, 1, 2);
        grid->addWidget(streetEdit, row++, 0, 1, 2);
        QLineEdit* codeEdit = AddEdit(code, codeName);
        codeEdit->setFixedWidth(60);
        // The button beside the code comes before the town, in the tab order too.
        auto* recognise = SmallButton(buttonName, "Rozpoznaj po kodzie", page);
        // Both address buttons run the same handler, which sets both towns at once.
        recognise->setToolTip(QStringLiteral("wpisz miejscowości według kodów pocztowych"));
        connect(recognise, &QPushButton::clicked, this, &TeEdycjaDanych::bRozpoznajClick);
        QLineEdit* townEdit = AddEdit(town, townName);
        left("Kod pocztowy:", codeEdit, line({codeEdit, recognise}, 1));
        left("Miejscowość:", townEdit, line({townEdit}));
    };
    address(F::Adres, "eAdres", "Adres:   (ulica/wieś i nr domu)", F::Kod, "eKod", F::Miasto, "eMiasto",
            "bRozpoznaj");
    address(F::AdresWysylki, "eAdresW", "Adres wysyłkowy (wpisz tylko jeśli inny niż normalny adres):", F::KodWysylki,
            "eKodW", F::MiastoWysylki, "eMiastoW", "bRozpoznajW");
    QLineEdit* konto = AddEdit(F::Konto, "eKonto");
    left("Konto:", konto, line({konto}));
    // Judged on the NIP and account stored when the form opened; the warning does not change as
    // the user edits those fields.
    if (AccountLastFoundMissing(dane_[F::NIP], dane_[F::Konto])) {
        auto* missing = Named("lbBialaLista", new QLabel(QStringLiteral("Tego konta nie było w wykazie podatników VAT przy "
                                                                         "ostatnim sprawdzeniu (") +
                                                             LastVatCheck(dane_[F::NIP])->day.toString(QStringLiteral("dd-MM-yyyy")) +
                                                             QStringLiteral(")."),
                                                         page));
        missing->setStyleSheet(QStringLiteral("color: #c00000"));
        grid->addWidget(missing, row++, 1);
    }
    QLineEdit* bank = AddEdit(F::Bank, "eBank");
    auto* ustawBank = SmallButton("bUstawBank", "Ustaw automatycznie", page);
    ustawBank->setToolTip(QStringLiteral("nazwa banku według numeru konta"));
    connect(ustawBank, &QPushButton::clicked, this, &TeEdycjaDanych::bUstawBankClick);
    bank->setMinimumWidth(90);
    left("Bank:", bank, line({bank, ustawBank}));
    // Why the lookup named no bank; the field keeps what the user typed.
    lbBankPodpowiedz_->setParent(page);
    lbBankPodpowiedz_->hide();
    grid->addWidget(lbBankPodpowiedz_, row++, 1);
    // Kept so that the stretch row can go below whichever half is longer.
    const int leftRows = row;

    // Right half: how to reach the contact, the documents, the personal data.
    row = 0;
    // Same as left, but with the half's own counter, which starts again from row 0, in columns 3
    // and 4.
    const auto right = [&](const char* caption, QWidget* buddy, QLayout* content) {
        grid->addWidget(Caption(caption, buddy, page), row, 3);
        grid->addLayout(content, row++, 4);
    };
    // A field with its button after it (in the tab order too).
    const auto withButton = [&](F field, const char* name, const char* caption, const char* buttonName,
                                const QString& hint, auto handler) {
        // The handler parameter is generic, so each button can connect a lambda of its own type.
        QLineEdit* edit = AddEdit(field, name);
        auto* button = SmallButton(buttonName, "»", page);
        button->setFixedWidth(24);
        button->setToolTip(hint);
        connect(button, &QPushButton::clicked, this, handler);
        right(caption, edit, line({edit, button}));
    };
    withButton(F::email, "eEmail", "Email:", "bEmail", QStringLiteral("napisz list w programie pocztowym"),
               [this] { bEmailClick(); });
    withButton(F::www, "eWWW", "WWW:", "bWWW", QStringLiteral("otwórz stronę w przeglądarce"),
               [this] { bWwwClick(); });
    // The field is captured by value, so each of the three buttons dials its own number.
    for (const DialButton& d : kDialButtons) {
        withButton(d.field, d.edit, d.caption, d.button, QStringLiteral("wybierz numer"),
                   [this, field = d.field] { bDialClick(field); });
    }
    const auto rightEdit = [&](F field, const char* name, const char* caption) {
        QLineEdit* edit = AddEdit(field, name);
        right(caption, edit, line({edit}));
    };
    rightEdit(F::Dowod, "eDowod", "Dowód osobisty:");
    rightEdit(F::dowodWystawca, "eWydanyPrzez", "Wydany przez:");
    rightEdit(F::dowodDataW, "eDataWydania", "Data wydania:");
    rightEdit(F::samochod, "eNrRejestracyjny", "Numer rejestracyjny pojazdu:");
    // These item fields are not TDane fields and are not in edits_; Store writes them one by one.
    if (item_) {
        eMiejsceFaktury = Named("eMiejsceFaktury", new QLineEdit(item_->g.s[tQelItem::sMiejsceFaktury], page));
        right("Miejsce wystawienia faktury:", eMiejsceFaktury, line({eMiejsceFaktury}));
        eImionaRodzicow = Named("eImionaRodzicow", new QLineEdit(item_->g.s[tQelItem::sImionaRodzicow], page));
        right("Imiona rodziców:", eImionaRodzicow, line({eImionaRodzicow}));
        deDataUrodzenia = Named("deDataUrodzenia", new qel::DateEdit(page));
        deDataUrodzenia->setDate(item_->g.d[tQelItem::dDataUrodzenia]);
        deDataUrodzenia->setFixedWidth(92);
        // Read back from the widget, not from the item, so Store compares the widget's date with
        // itself and finds no change when the user leaves it alone.
        loadedBirthDate_ = deDataUrodzenia->date();
        eMiejsceUrodzenia =
            Named("eMiejsceUrodzenia", new QLineEdit(item_->g.s[tQelItem::sMiejsceUrodzenia], page));
        eMiejsceUrodzenia->setMinimumWidth(80);
        // The date and place share one line with stretch on the town edit (index 3), across both
        // columns of the right half.
        auto* birthPlace = Caption("miejsce:", eMiejsceUrodzenia, page);
        // One line over both columns of the half, so the date keeps its width.
        grid->addLayout(line({Caption("Data urodzenia:", deDataUrodzenia, page), deDataUrodzenia, birthPlace,
                              eMiejsceUrodzenia},
                             3),
                        row++, 3, 1, 2);
    }
    // The row after the longer half takes the spare height, so both halves stay at the top.
    grid->setRowStretch(std::max(row, leftRows), 1);
    return page;
}

// Only for an item: every control here is filled from item_.
QWidget* TeEdycjaDanych::BuildSalesPage()
{
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->setContentsMargins(4, 8, 4, 2);
    grid->setVerticalSpacing(6);
    grid->setColumnStretch(2, 1);

    rbStandardowy = Named("rbStandardowy", new QRadioButton(QStringLiteral("standardowy"), page));
    rbCena2 = Named("rbCena2", new QRadioButton(QStringLiteral("cena 2"), page));
    rbCena3 = Named("rbCena3", new QRadioButton(QStringLiteral("cena 3"), page));
    // bCena2 wins when both flags are set: both 1 gives level 2, neither gives 1 (standard);
    // PriceLevel uses the same coding.
    loadedPriceLevel_ = item_->g.b[tQelItem::bCena2] ? 2 : item_->g.b[tQelItem::bCena3] ? 3 : 1;
    (loadedPriceLevel_ == 2 ? rbCena2 : loadedPriceLevel_ == 3 ? rbCena3 : rbStandardowy)->setChecked(true);
    auto* levels = new QHBoxLayout;
    for (QRadioButton* rb : {rbStandardowy, rbCena2, rbCena3})
        levels->addWidget(rb);
    levels->addStretch();
    grid->addWidget(new QLabel(QStringLiteral("Poziom cen:"), page), 0, 0);
    grid->addLayout(levels, 0, 1, 1, 2);

    // Values go in unclamped; WholeNumber allows the full 32-bit range.
    eRabat = WholeNumber("eRabat", item_->stalyRabat, page);
    eMarza = WholeNumber("eMarza", item_->stalaMarza, page);
    eTerminPlatnosci = WholeNumber("eTerminPlatnosci", item_->stalyTerminPlatnosci, page);
    grid->addWidget(Caption("Stały rabat:", eRabat, page), 1, 0);
    grid->addWidget(eRabat, 1, 1);
    grid->addWidget(Caption("Stała marża:", eMarza, page), 2, 0);
    grid->addWidget(eMarza, 2, 1);
    grid->addWidget(Caption("Stały termin płatności:", eTerminPlatnosci, page), 3, 0);
    grid->addWidget(eTerminPlatnosci, 3, 1);
    grid->addWidget(Named("lbZeroJesliBrak", new QLabel(QStringLiteral("zero jeśli brak"), page)), 3, 2);

    cbUpowaznienieVAT = Named("cbUpowaznienieVAT", new QCheckBox(QStringLiteral("złożył upoważnienie VAT"), page));
    // Any non-zero stored value ticks the box.
    cbUpowaznienieVAT->setChecked(item_->g.b[tQelItem::bUpowaznienieVAT] != 0);
    grid->addWidget(cbUpowaznienieVAT, 4, 1, 1, 2);

    mUwagi = Named("mUwagi", new QPlainTextEdit(page));
    // Kept with CR LF line ends, as the family's programs write them.
    mUwagi->setPlainText(QString(item_->g.s[tQelItem::sUwagi]).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // Taken from the widget, so unchanged notes compare equal in Store and keep their stored text,
    // including any line ends that are not CR LF.
    loadedNotes_ = mUwagi->toPlainText();
    // Tab moves to the next control instead of inserting a tab character.
    mUwagi->setTabChangesFocus(true);
    grid->addWidget(Caption("Uwagi:", mUwagi, page), 5, 0, Qt::AlignTop);
    grid->addWidget(mUwagi, 5, 1, 1, 2);
    grid->setRowStretch(5, 1);
    return page;
}

// Company wins over the person: company "" with name "Jan Kowalski" gives Nazwa "Jan Kowalski";
// any company text replaces it.
void TeEdycjaDanych::NameChange()
{
    const QString firma = edits_[F::Firma]->text();
    edits_[F::Nazwa]->setText(firma.isEmpty() ? edits_[F::ImieNazwisko]->text() : firma);
}

// Shared by the normal and shipping addresses; the flag picks the pair of edits.
void TeEdycjaDanych::eKodChange(bool shipping)
{
    QLineEdit* code = edits_[shipping ? F::KodWysylki : F::Kod];
    QLineEdit* town = edits_[shipping ? F::MiastoWysylki : F::Miasto];
    // Only a code of exactly six characters, as in 12-345, and only when the town is empty, so a
    // town already there is never overwritten.
    if (code->text().size() == 6 && town->text().isEmpty())
        town->setText(TownOfPostalCode(code->text()));
}

// Unlike eKodChange, this overwrites both towns, even ones already typed, with whatever the lookup
// returns for each code.
void TeEdycjaDanych::bRozpoznajClick()
{
    edits_[F::Miasto]->setText(TownOfPostalCode(edits_[F::Kod]->text()));
    edits_[F::MiastoWysylki]->setText(TownOfPostalCode(edits_[F::KodWysylki]->text()));
}

// Typing in the account runs the same lookup as the button.
void TeEdycjaDanych::eKontoChange()
{
    bUstawBankClick();
}

// Tracks the bank it last filled so it can clear that one and only that one: account A gives bank
// X, so the field and lastFoundBank_ both hold X; an account that names no bank then clears X, but
// a name the user typed stays.
void TeEdycjaDanych::bUstawBankClick()
{
    QString hint;
    const QString name = BankNameOfAccount(edits_[F::Konto]->text(), &hint);
    QLineEdit* bank = edits_[F::Bank];
    if (!name.isEmpty())
        bank->setText(name);
    else if (bank->text() == lastFoundBank_)
        bank->clear();  // the bank of the number before, not one the user typed
    // Empty when the lookup found nothing, so a later miss does not clear the user's own entry.
    lastFoundBank_ = name;
    // The hint explains a miss; the label shows only when there is one.
    lbBankPodpowiedz_->setText(hint);
    lbBankPodpowiedz_->setVisible(!hint.isEmpty());
}

void TeEdycjaDanych::eNumberChange(TDane::Field field)
{
    QLineEdit* edit = edits_[field];
    const QString text = edit->text();
    // REGON and PESEL are checked on the raw text; empty counts as valid.
    if (field == F::Regon) {
        Colour(edit, text.isEmpty() || IsValidRegon(text));
        return;
    }
    if (field == F::PEsel) {
        Colour(edit, text.isEmpty() || IsValidPesel(text));
        return;
    }
    // The account counts as empty once trimmed, so spaces alone stay white.
    if (field == F::Konto) {
        Colour(edit, text.trimmed().isEmpty() || IsValidAccountNumber(text));
        return;
    }
    // Any other field is the NIP, judged on DigitsOnly of its text; if that is empty, the field is
    // white and the office label hides.
    const QString digits = DigitsOnly(text);
    const bool valid = digits.isEmpty() || IsValidNip(digits);
    Colour(edit, valid);
    // Three outcomes: a failing NIP shows "BŁĘDNY NIP", an empty one nothing, a valid one its tax
    // office name.
    lbNazwaUrzedu_->setText(!valid ? QStringLiteral("BŁĘDNY NIP") : digits.isEmpty() ? QString() : TaxOfficeName(digits));
    lbNazwaUrzedu_->setVisible(!lbNazwaUrzedu_->text().isEmpty());
}

QStringList TeEdycjaDanych::FieldsWithBadCheckDigits() const
{
    // A field counts only when its trimmed text is non-empty and the check rejects its full text.
    const auto bad = [this](F field, bool (*check)(const QString&)) {
        const QString text = edits_[field]->text();
        return !text.trimmed().isEmpty() && !check(text);
    };
    // The names are listed in a fixed order for the one question bOkClick asks.
    QStringList fields;
    if (bad(F::NIP, IsValidNip))
        fields << QStringLiteral("NIP");
    if (bad(F::Regon, IsValidRegon))
        fields << QStringLiteral("REGON");
    if (bad(F::PEsel, IsValidPesel))
        fields << QStringLiteral("PESEL");
    if (bad(F::Konto, IsValidAccountNumber))
        fields << QStringLiteral("numer konta");
    return fields;
}

// The line edits in kProperCaseFields, plus, for an item, the three personal fields that exist
// only then.
void TeEdycjaDanych::bPoLudzkuClick()
{
    QList<QLineEdit*> fields;
    for (const F field : kProperCaseFields)
        fields.append(edits_[field]);
    if (item_)
        fields << eMiejsceFaktury << eImionaRodzicow << eMiejsceUrodzenia;
    // Texts containing '@' are left as they are, so an address typed into one of these fields
    // keeps its letters.
    for (QLineEdit* edit : fields) {
        if (!edit->text().contains(u'@'))
            edit->setText(ProperCase(edit->text()));
    }
}

// The trimmed address goes to the desktop as a mailto: address; one that fails IsValidEmail raises
// the message first.
void TeEdycjaDanych::bEmailClick()
{
    const QString address = edits_[F::email]->text().trimmed();
    if (!IsValidEmail(address))
        RaiseError(QStringLiteral("Wpisz poprawny adres email!"));
    qel::OpenAddressOrRaise(QStringLiteral("mailto:") + address);
}

// Web addresses reuse the e-mail check in its Loose mode.
void TeEdycjaDanych::bWwwClick()
{
    QString address = edits_[F::www]->text().trimmed();
    if (!IsValidEmail(address, AddressCheck::Loose))
        RaiseError(QStringLiteral("Wpisz poprawny adres strony internetowej!"));
    if (!address.contains(QStringLiteral("://")))
        address.prepend(QStringLiteral("http://"));
    qel::OpenAddressOrRaise(address);
}

// Finds the field's row in kDialButtons; a field that has none does nothing.
void TeEdycjaDanych::bDialClick(TDane::Field field)
{
    const DialButton* button = nullptr;
    for (const DialButton& d : kDialButtons) {
        if (d.field == field)
            button = &d;
    }
    if (!button)
        return;
    const QString url = qel::TelephoneUrl(edits_[field]->text());
    // An empty URL from TelephoneUrl raises that field's own "missing" message.
    if (url.isEmpty())
        RaiseError(QString::fromUtf8(button->missing));
    qel::OpenAddressOrRaise(url);
}

// The button exists only with an item; a call without one ends in internal error EDS1.
void TeEdycjaDanych::bDaneSkarboweClick()
{
    if (!item_)
        InternalError(QStringLiteral("EDS1"));
    EditFiscalData(*item_);
}

// 1 standard, 2 for cena 2, 3 for cena 3, the coding loadedPriceLevel_ uses.
int TeEdycjaDanych::PriceLevel() const
{
    return rbCena2->isChecked() ? 2 : rbCena3->isChecked() ? 3 : 1;
}

void TeEdycjaDanych::bOkClick()
{
    // True only when all six fields are empty; a record with only an e-mail still triggers the
    // question.
    bool empty = true;
    for (const F field : {F::Nazwa, F::ImieNazwisko, F::Firma, F::Adres, F::Kod, F::Miasto})
        empty = empty && edits_[field]->text().isEmpty();
    if (empty && !ShowGuardedQuestion(QStringLiteral("Nie wprowadziłeś żadnych z ważnych danych. Czy na pewno chcesz "
                                                     "kontynuować?\r\n"
                                                     "Dane kontrahenta powinny zawierać przynajmniej nazwę i adres.")))
        return;
    // A number mistyped is asked about once, all such fields named; the safe
    // answer goes back to the form.
    if (const QStringList bad = FieldsWithBadCheckDigits();
        !bad.isEmpty() && !ShowGuardedQuestion(CheckDigitsQuestion(bad)))
        return;
    // Only with an item, where the date field exists; the first tab is shown so the date is
    // visible while CheckBirthDate deals with it.
    if (deDataUrodzenia && deDataUrodzenia->isInvalid()) {
        ts->setTabIndex(0);
        CheckBirthDate(deDataUrodzenia);
    }
    Store();
    accept();
}

// Runs after bOkClick's questions; a cancelled dialog never reaches it, so the record stays
// untouched.
void TeEdycjaDanych::Store()
{
    // Every edit is written back each time, changed or not.
    for (auto it = edits_.cbegin(); it != edits_.cend(); ++it)
        dane_.Set(static_cast<F>(it.key()), it.value()->text());
    // The rest exists only for an item; its controls were built only then.
    if (!item_)
        return;
    item_->domyslny = cbDomyslny->isChecked();
    item_->g.s[tQelItem::sGrupa] = cbGrupa->currentText();
    item_->g.s[tQelItem::sMiejsceFaktury] = eMiejsceFaktury->text();
    item_->g.s[tQelItem::sImionaRodzicow] = eImionaRodzicow->text();
    item_->g.s[tQelItem::sMiejsceUrodzenia] = eMiejsceUrodzenia->text();
    // A date the user left alone keeps its stored value (and any time of day).
    if (deDataUrodzenia->date() != loadedBirthDate_)
        item_->g.d[tQelItem::dDataUrodzenia] = deDataUrodzenia->date();
    item_->stalyRabat = eRabat->value();
    item_->stalaMarza = eMarza->value();
    item_->stalyTerminPlatnosci = eTerminPlatnosci->value();
    // Written only when the tick changed, so a stored value such as 5 with the box left ticked is
    // not reset to 1.
    if (cbUpowaznienieVAT->isChecked() != (item_->g.b[tQelItem::bUpowaznienieVAT] != 0))
        item_->g.b[tQelItem::bUpowaznienieVAT] = cbUpowaznienieVAT->isChecked() ? 1 : 0;
    // Written only when the level changed: both flags set loads as level 2, and if left alone both
    // stay set.
    if (const int level = PriceLevel(); level != loadedPriceLevel_) {
        item_->g.b[tQelItem::bCena2] = level == 2 ? 1 : 0;
        item_->g.b[tQelItem::bCena3] = level == 3 ? 1 : 0;
    }
    // Changed notes only; LF becomes CR LF again, as they were on load.
    if (const QString notes = mUwagi->toPlainText(); notes != loadedNotes_)
        item_->g.s[tQelItem::sUwagi] = QString(notes).replace(u'\n', QStringLiteral("\r\n"));
}

// Modal, without a parent; true only when the dialog ends with mrOk.
bool EditContact(tQelItem& item, bool isNew, const QStringList& groups)
{
    TeEdycjaDanych editor(item, isNew, nullptr, groups);
    return qel::ExecModal(editor) == qel::mrOk;
}

// A blank item opened as "Nowe dane"; on cancel the reset deletes it and the caller gets null.
std::unique_ptr<tQelItem> NewContact(const QStringList& groups)
{
    auto item = std::make_unique<tQelItem>();
    if (!EditContact(*item, true, groups))
        item.reset();
    return item;
}

// The editor offers the groups already used in the contractors database.
bool NewContractor()
{
    tQelList& contractors = Kontrahenci();
    std::unique_ptr<tQelItem> item = NewContact(ContactGroups(contractors));
    if (!item)
        return false;
    // The list takes the item from the unique_ptr; it is added, made current and only then saved.
    tQelItem* added = item.release();
    contractors.Add(added);
    SetCurrentContractor(added);
    contractors.SaveChange(added);
    return true;
}

// No item: only the contact fields are shown and stored.
bool EditContactData(TDane& dane)
{
    TeEdycjaDanych editor(dane);
    return qel::ExecModal(editor) == qel::mrOk;
}
