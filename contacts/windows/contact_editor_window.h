#pragma once

#include "contacts/contact_item.h"

#include <QDialog>
#include <QHash>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TqelTabSetFlat;
namespace qel {
class DateEdit;
class Notebook;
}

// The record editor: the contact data of one record with the town, bank and
// tax-office lookups and, for an item of a database, its group, default flag,
// personal data and sales options. The record changes only when the edit is
// accepted.
class TeEdycjaDanych : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("Position", "ScreenCenter")

public:
    // An item of a database; `groups` are offered in the group box.
    TeEdycjaDanych(tQelItem& item, bool isNew, QWidget* parent = nullptr, const QStringList& groups = {});
    // Contact data without an item: the item's own controls are hidden.
    explicit TeEdycjaDanych(TDane& dane, QWidget* parent = nullptr);

    QLineEdit* Edit(TDane::Field field) const { return edits_.value(field); }

    // Every change of these fields, as typing does it.
    void eKodChange(bool shipping);
    void eKontoChange();
    void eNumberChange(TDane::Field field);
    void NameChange();

    void bRozpoznajClick();
    void bUstawBankClick();
    void bPoLudzkuClick();
    void bEmailClick();
    void bWwwClick();
    // Telephone, fax and mobile: the number goes to the desktop's dialler.
    void bDialClick(TDane::Field field);
    // "Dane skarbowe... >": the fiscal-data window on a copy of the item's data.
    void bDaneSkarboweClick();
    // "Zastosuj i zamknij": asks when every important field is empty.
    void bOkClick();

    TqelTabSetFlat* ts = nullptr;
    qel::Notebook* nb = nullptr;
    QComboBox* cbGrupa = nullptr;
    QCheckBox* cbDomyslny = nullptr;
    QPushButton* bDaneSkarbowe = nullptr;
    QRadioButton* rbStandardowy = nullptr;
    QRadioButton* rbCena2 = nullptr;
    QRadioButton* rbCena3 = nullptr;
    QSpinBox* eRabat = nullptr;
    QSpinBox* eMarza = nullptr;
    QSpinBox* eTerminPlatnosci = nullptr;
    QCheckBox* cbUpowaznienieVAT = nullptr;
    QPlainTextEdit* mUwagi = nullptr;
    QLineEdit* eMiejsceFaktury = nullptr;
    QLineEdit* eImionaRodzicow = nullptr;
    qel::DateEdit* deDataUrodzenia = nullptr;
    QLineEdit* eMiejsceUrodzenia = nullptr;

private:
    TeEdycjaDanych(TDane& dane, tQelItem* item, bool isNew, QWidget* parent, const QStringList& groups);
    QWidget* BuildAddressPage();
    QWidget* BuildSalesPage();
    QWidget* BuildGroupPanel(const QStringList& groups);
    QLineEdit* AddEdit(TDane::Field field, const char* name);
    int PriceLevel() const;
    void Store();
    // "NIP", "REGON", "PESEL", "numer konta": filled in with wrong check digits.
    QStringList FieldsWithBadCheckDigits() const;

    TDane& dane_;
    tQelItem* item_;  // none for bare contact data
    QHash<int, QLineEdit*> edits_;
    QLabel* lbNazwaUrzedu_;      // the tax office of the NIP
    QLabel* lbBankPodpowiedz_;   // why the bank lookup named none
    QString lastFoundBank_;      // the bank the lookup last put in the field
    int loadedPriceLevel_ = 0;
    TDateTime loadedBirthDate_ = 0;
    QString loadedNotes_;
};

// Edits a record in the editor window; true when accepted.
bool EditContact(tQelItem& item, bool isNew, const QStringList& groups = {});
// A new record made in the editor ("Nowe dane"), or none when cancelled.
std::unique_ptr<tQelItem> NewContact(const QStringList& groups = {});
// A new record added to the contractors database, which is saved, and made
// the current contractor; true when one was made.
bool NewContractor();
// Edits contact data that belong to no item; true when accepted.
bool EditContactData(TDane& dane);
