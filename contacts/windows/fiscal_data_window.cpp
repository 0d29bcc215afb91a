/*
 * Builds a modal form for a taxpayer's fiscal record. It has a natural-person choice, a grid of
 * line edits made from two field tables with the birth date placed between them, and OK and cancel
 * buttons. Each edit is stored in edits_ under its TSkarboweDane text key, so Store can write them
 * all back in one loop. bOkClick checks the key fields and the birth date before it stores and
 * accepts. EditFiscalData runs the window on a copy and saves the user databases afterwards.
 */
#include "contacts/windows/fiscal_data_window.h"

#include "core/database.h"
#include "core/messages.h"
#include "dialogs/window_prompts.h"
#include "widgets/date_edit.h"
#include "widgets/form_builders.h"
#include "widgets/named.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using S = TSkarboweDane;

namespace {

// One table row: text is the key used both to read the record through data.Text and to index
// edits_, name becomes the edit's object name, and caption is UTF-8, which is why the label is
// built with QString::fromUtf8.
struct FieldRow {
    int text;  // TSkarboweDane::Text
    const char* name;
    const char* caption;
};

// Names first, then the address in the order of the tax forms.
constexpr FieldRow kNames[] = {
    {S::Imie, "eImie", "Imię:"},
    {S::Nazwisko, "eNazwisko", "Nazwisko:"},
};
constexpr FieldRow kAddress[] = {
    {S::NazwaPelna, "eNazwaPelna", "Nazwa pełna:"},
    {S::Kraj, "eKraj", "Kraj:"},
    {S::Wojewodztwo, "eWojewodztwo", "Województwo:"},
    {S::Powiat, "ePowiat", "Powiat:"},
    {S::Gmina, "eGmina", "Gmina:"},
    {S::Ulica, "eUlica", "Ulica:"},
    {S::NrDomu, "eNrDomu", "Nr domu:"},
    {S::NrLokalu, "eNrLokalu", "Nr lokalu:"},
    {S::KodPocztowy, "eKodPocztowy", "Kod pocztowy:"},
    {S::Miejscowosc, "eMiejscowosc", "Miejscowość:"},
    {S::Poczta, "ePoczta", "Poczta:"},
};

}  // namespace

TeEdycjaDanychSkarbowych::TeEdycjaDanychSkarbowych(TSkarboweDane& data, QWidget* parent)
    : QDialog(parent), data_(data)
{
    setObjectName(QStringLiteral("eEdycjaDanychSkarbowych"));
    setWindowTitle(QStringLiteral("Edycja danych"));
    QFont font = qel::DesignFont();
    font.setPointSize(8);
    setFont(font);

    rbOsobaFizyczna = Named("rbOsobaFizyczna", new QRadioButton(QStringLiteral("podatnik będący osobą fizyczną"), this));
    // Both buttons have the same parent, so Qt's auto-exclusive grouping lets only one be checked;
    // the record's OsobaFizyczna decides which one starts checked.
    rbNieOsobaFizyczna =
        Named("rbNieOsobaFizyczna", new QRadioButton(QStringLiteral("podatnik nie będący osobą fizyczną"), this));
    (data.OsobaFizyczna() ? rbOsobaFizyczna : rbNieOsobaFizyczna)->setChecked(true);

    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(3);
    grid->setColumnStretch(1, 1);
    int row = 0;
    // row is captured by reference, so the two calls and the birth-date row between them fill
    // consecutive grid rows: with 2 names the date lands on row 2, and the 11 address fields take
    // rows 3 to 13.
    const auto addRows = [&](const auto& rows) {
        for (const FieldRow& r : rows) {
            auto* edit = Named(r.name, new QLineEdit(data.Text(r.text), this));
            edits_.insert(r.text, edit);
            auto* label = new QLabel(QString::fromUtf8(r.caption), this);
            label->setBuddy(edit);
            grid->addWidget(label, row, 0);
            grid->addWidget(edit, row++, 1);
        }
    };
    addRows(kNames);
    deDataUrodzenia = Named("deDataUrodzenia", new qel::DateEdit(this));
    deDataUrodzenia->setDate(data.dataUrodzenia);
    // Read back from the widget rather than taken from the record, so Store compares two values
    // from the same widget and an untouched field counts as unchanged.
    loadedBirthDate_ = deDataUrodzenia->date();
    auto* birth = new QLabel(QStringLiteral("Data urodzenia:"), this);
    birth->setBuddy(deDataUrodzenia);
    grid->addWidget(birth, row, 0);
    grid->addWidget(deDataUrodzenia, row++, 1, Qt::AlignLeft);
    addRows(kAddress);
    // These lookups must stay after addRows(kAddress): QHash::operator[] on a missing key inserts
    // a null pointer, which Store would then dereference.
    edits_[S::KodPocztowy]->setMaximumWidth(70);
    edits_[S::NrDomu]->setMaximumWidth(70);
    edits_[S::NrLokalu]->setMaximumWidth(70);

    auto* ok = Named("bOK", new QPushButton(QStringLiteral("Zastosuj i zamknij"), this));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &TeEdycjaDanychSkarbowych::bOkClick);
    auto* cancel = Named("bAnuluj", new QPushButton(QStringLiteral("Anuluj"), this));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(rbOsobaFizyczna);
    layout->addWidget(rbNieOsobaFizyczna);
    layout->addSpacing(6);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(bottom);
    qel::MoveOnWithEnter(this);
    resize(400, 480);
    edits_[S::Imie]->setFocus();
}

void TeEdycjaDanychSkarbowych::bOkClick()
{
    // The question appears only when all three fields are blank; a record with only a first name,
    // for example, still gets it.
    const bool empty = edits_[S::NazwaPelna]->text().isEmpty() && edits_[S::Nazwisko]->text().isEmpty() &&
                       edits_[S::Miejscowosc]->text().isEmpty();
    if (empty && !ShowGuardedQuestion(QStringLiteral("Nie wprowadziłeś żadnych z ważnych danych. Czy na pewno chcesz "
                                                     "kontynuować?")))
        return;
    // Runs before Store so that a bad date is reported, with the focus on its field, before the
    // record is written.
    CheckBirthDate(deDataUrodzenia);
    Store();
    accept();
}

void TeEdycjaDanychSkarbowych::Store()
{
    // QHash order is arbitrary, but each key is written exactly once, so the order of the writes
    // does not matter.
    for (auto it = edits_.cbegin(); it != edits_.cend(); ++it)
        data_.SetText(it.key(), it.value()->text());
    data_.SetOsobaFizyczna(rbOsobaFizyczna->isChecked());
    // A date the user left alone keeps its stored value (and any time of day).
    if (deDataUrodzenia->date() != loadedBirthDate_)
        data_.dataUrodzenia = deDataUrodzenia->date();
}

void CheckBirthDate(qel::DateEdit* edit)
{
    if (!edit->isInvalid())
        return;
    edit->setFocus();
    RaiseError(QStringLiteral("Wpisz poprawną datę urodzenia (dd-mm-rrrr) albo zostaw to pole puste!"));
}

void EditFiscalData(tQelItem& item)
{
    // The window edits a copy, so item.skarbowe stays as it was until the modal result has been
    // checked.
    TSkarboweDane copy = item.skarbowe;
    TeEdycjaDanychSkarbowych window(copy);
    if (qel::ExecModal(window) != qel::mrOk)
        RaiseError(QStringLiteral("Nic nie zostało zmienione."));
    item.skarbowe = copy;
    qel::SaveAllUserDatabases();
}
