#include "contacts/windows/contact_editor_window.h"

#include "care/mail.h"
#include "controls/clickable_label.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "dialogs/window_prompts.h"
#include "reference/banks.h"
#include "reference/tax_offices.h"
#include "reference/towns.h"
#include "text/identifiers.h"
#include "text/strings.h"
#include "widgets/named.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using F = TDane::Field;

namespace {

const QColor kInvalid(Qt::yellow);

struct FieldRow {
    F field;
    const char* name;
    const char* caption;
};

// The fields in the order of the window, with their designed names.
constexpr FieldRow kUpper[] = {
    {F::Id, "eID", "Skrót:"},
    {F::ImieNazwisko, "eImieNazwisko", "Imię i nazwisko:"},
    {F::Firma, "eFirma", "Firma lub instytucja:"},
    {F::Nazwa, "eNazwa", "Nazwa do przelewów i faktur:"},
};
constexpr FieldRow kAddress[] = {
    {F::NIP, "eNIP", "NIP:"},
    {F::Regon, "eRegon", "Regon:"},
    {F::PEsel, "ePesel", "Pesel:"},
    {F::Adres, "eAdres", "Adres:   (ulica/wieś i nr domu)"},
    {F::Kod, "eKod", "Kod pocztowy:"},
    {F::Miasto, "eMiasto", "Miejscowość:"},
    {F::Paszport, "ePaszport", "Paszport:"},
    {F::AdresWysylki, "eAdresW", "Adres wysyłkowy (wpisz tylko jeśli inny niż normalny adres):"},
    {F::KodWysylki, "eKodW", "Kod pocztowy:"},
    {F::MiastoWysylki, "eMiastoW", "Miejscowość:"},
    {F::Konto, "eKonto", "Konto:"},
    {F::Bank, "eBank", "Bank:"},
    {F::email, "eEmail", "Email:"},
    {F::www, "eWWW", "WWW:"},
    {F::telefon, "eTelefon", "Telefon:"},
    {F::faks, "eFaks", "Faks:"},
    {F::komorka, "eKomorka", "Komórka:"},
    {F::Dowod, "eDowod", "Dowód osobisty:"},
    {F::dowodWystawca, "eWydanyPrzez", "Wydany przez:"},
    {F::dowodDataW, "eDataWydania", "Data wydania:"},
    {F::samochod, "eNrRejestracyjny", "Numer rejestracyjny pojazdu:"},
};

// Names and addresses that "Ustaw litery po ludzku" rewrites.
constexpr F kProperCaseFields[] = {F::ImieNazwisko, F::Firma, F::Nazwa, F::Adres, F::Miasto, F::AdresWysylki,
                                   F::MiastoWysylki, F::Bank, F::dowodWystawca};

void Colour(QLineEdit* edit, bool valid)
{
    QPalette p = edit->palette();
    p.setColor(QPalette::Base, valid ? QColor(Qt::white) : kInvalid);
    edit->setPalette(p);
}

}  // namespace

TeEdycjaDanych::TeEdycjaDanych(tQelItem& item, bool isNew, QWidget* parent)
    : QDialog(parent), item_(item), lbNazwaUrzedu_(Named("lbNazwaUrzedu", new QLabel(this)))
{
    setObjectName(QStringLiteral("eEdycjaDanych"));
    setWindowTitle(isNew ? QStringLiteral("Nowe dane") : QStringLiteral("Edycja danych"));
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    resize(576, 469);

    auto* grid = new QGridLayout;
    int row = 0;
    const auto addRows = [&](const auto& rows) {
        for (const FieldRow& r : rows) {
            auto* edit = Named(r.name, new QLineEdit(item.dane[r.field], this));
            edits_.insert(r.field, edit);
            auto* label = new QLabel(QString::fromUtf8(r.caption), this);
            label->setBuddy(edit);
            grid->addWidget(label, row, 0);
            grid->addWidget(edit, row, 1);
            // Enter moves on, as in the family's forms.
            connect(edit, &QLineEdit::returnPressed, this, [this] { focusNextChild(); });
            ++row;
        }
    };
    addRows(kUpper);
    edits_[F::Id]->setMaxLength(32);
    auto* privatePerson = Named("lbPrywatny", new TqelClickableLabel(QStringLiteral("Użytkownik prywatny"), this));
    auto* company = Named("lbFirma", new TqelClickableLabel(QStringLiteral("Firma"), this));
    connect(privatePerson, &TqelClickableLabel::clicked, this,
            [this] { edits_[F::Nazwa]->setText(edits_[F::ImieNazwisko]->text()); });
    connect(company, &TqelClickableLabel::clicked, this,
            [this] { edits_[F::Nazwa]->setText(edits_[F::Firma]->text()); });
    auto* nameChoice = new QHBoxLayout;
    nameChoice->addWidget(privatePerson);
    nameChoice->addWidget(company);
    nameChoice->addStretch();
    grid->addLayout(nameChoice, row++, 1);
    auto* isDefault = Named("cbDomyslny", new QCheckBox(QStringLiteral("domyślny"), this));
    isDefault->setChecked(item.domyslny);
    grid->addWidget(isDefault, row++, 1);
    addRows(kAddress);
    grid->addWidget(lbNazwaUrzedu_, row++, 1);

    const auto button = [this](const char* name, const QString& caption, void (TeEdycjaDanych::*handler)()) {
        auto* b = Named(name, new QPushButton(caption, this));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
        return b;
    };
    auto* tools = new QHBoxLayout;
    tools->addWidget(button("bRozpoznaj", QStringLiteral("Rozpoznaj po kodzie"), &TeEdycjaDanych::bRozpoznajClick));
    tools->addWidget(button("bUstawBank", QStringLiteral("Ustaw automatycznie"), &TeEdycjaDanych::bUstawBankClick));
    tools->addWidget(button("bEmail", QStringLiteral("Email"), &TeEdycjaDanych::bEmailClick));
    tools->addWidget(button("bWWW", QStringLiteral("WWW"), &TeEdycjaDanych::bWwwClick));
    tools->addWidget(button("bPoLudzku", QStringLiteral("Ustaw litery po ludzku"), &TeEdycjaDanych::bPoLudzkuClick));
    auto* ok = button("bOK", QStringLiteral("Zastosuj i zamknij"), &TeEdycjaDanych::bOkClick);
    ok->setDefault(true);
    auto* cancel = Named("bAnuluj", new QPushButton(QStringLiteral("Anuluj"), this));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(tools);
    layout->addLayout(bottom);

    connect(edits_[F::ImieNazwisko], &QLineEdit::textEdited, this, &TeEdycjaDanych::NameChange);
    connect(edits_[F::Firma], &QLineEdit::textEdited, this, &TeEdycjaDanych::NameChange);
    connect(edits_[F::Kod], &QLineEdit::textChanged, this, [this] { eKodChange(false); });
    connect(edits_[F::KodWysylki], &QLineEdit::textChanged, this, [this] { eKodChange(true); });
    connect(edits_[F::Konto], &QLineEdit::textEdited, this, &TeEdycjaDanych::eKontoChange);
    for (const F field : {F::NIP, F::Regon, F::PEsel}) {
        connect(edits_[field], &QLineEdit::textChanged, this, [this, field] { eNumberChange(field); });
        eNumberChange(field);
    }
    edits_[F::Id]->setFocus();
}

void TeEdycjaDanych::NameChange()
{
    const QString firma = edits_[F::Firma]->text();
    edits_[F::Nazwa]->setText(firma.isEmpty() ? edits_[F::ImieNazwisko]->text() : firma);
}

void TeEdycjaDanych::eKodChange(bool shipping)
{
    QLineEdit* code = edits_[shipping ? F::KodWysylki : F::Kod];
    QLineEdit* town = edits_[shipping ? F::MiastoWysylki : F::Miasto];
    if (code->text().size() == 6 && town->text().isEmpty())
        town->setText(TownOfPostalCode(code->text()));
}

void TeEdycjaDanych::bRozpoznajClick()
{
    edits_[F::Miasto]->setText(TownOfPostalCode(edits_[F::Kod]->text()));
    edits_[F::MiastoWysylki]->setText(TownOfPostalCode(edits_[F::KodWysylki]->text()));
}

void TeEdycjaDanych::eKontoChange()
{
    bUstawBankClick();
}

void TeEdycjaDanych::bUstawBankClick()
{
    edits_[F::Bank]->setText(BankOfAccount(edits_[F::Konto]->text()));
}

void TeEdycjaDanych::eNumberChange(TDane::Field field)
{
    QLineEdit* edit = edits_[field];
    const QString text = edit->text();
    if (field == F::Regon) {
        Colour(edit, text.isEmpty() || IsValidRegon(text));
        return;
    }
    if (field == F::PEsel) {
        Colour(edit, text.isEmpty() || IsValidPesel(text));
        return;
    }
    const QString digits = DigitsOnly(text);
    const bool valid = digits.isEmpty() || IsValidNip(digits);
    Colour(edit, valid);
    lbNazwaUrzedu_->setText(!valid ? QStringLiteral("BŁĘDNY NIP") : digits.isEmpty() ? QString() : TaxOfficeName(digits));
}

void TeEdycjaDanych::bPoLudzkuClick()
{
    for (const F field : kProperCaseFields) {
        QLineEdit* edit = edits_[field];
        if (!edit->text().contains(u'@'))
            edit->setText(ProperCase(edit->text()));
    }
}

void TeEdycjaDanych::bEmailClick()
{
    const QString address = edits_[F::email]->text().trimmed();
    if (!IsValidEmail(address))
        RaiseError(QStringLiteral("Wpisz poprawny adres email!"));
    QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:") + address));
}

void TeEdycjaDanych::bWwwClick()
{
    const QString address = edits_[F::www]->text().trimmed();
    if (!IsValidEmail(address, AddressCheck::Loose))
        RaiseError(QStringLiteral("Wpisz poprawny adres strony internetowej!"));
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

void TeEdycjaDanych::bOkClick()
{
    bool empty = true;
    for (const F field : {F::Nazwa, F::ImieNazwisko, F::Firma, F::Adres, F::Kod, F::Miasto})
        empty = empty && edits_[field]->text().isEmpty();
    if (empty && !ShowMessage(QStringLiteral("Nie wprowadziłeś żadnych z ważnych danych. Czy na pewno chcesz "
                                             "kontynuować?"),
                              QStringLiteral("Dane kontrahenta powinny zawierać przynajmniej nazwę i adres.")))
        return;
    Store();
    accept();
}

void TeEdycjaDanych::Store()
{
    for (auto it = edits_.cbegin(); it != edits_.cend(); ++it)
        item_.dane.Set(static_cast<F>(it.key()), it.value()->text());
    item_.domyslny = findChild<QCheckBox*>(QStringLiteral("cbDomyslny"))->isChecked();
}

bool EditContact(tQelItem& item, bool isNew)
{
    TeEdycjaDanych editor(item, isNew);
    return qel::ExecModal(editor) == qel::mrOk;
}
