#pragma once

#include "contacts/contact_item.h"

#include <QDialog>
#include <QHash>

class QLabel;
class QLineEdit;

// The record editor: the contact data of one record with the town, bank and
// tax-office lookups. The record changes only when the edit is accepted.
class TeEdycjaDanych : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("Position", "ScreenCenter")

public:
    TeEdycjaDanych(tQelItem& item, bool isNew, QWidget* parent = nullptr);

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
    // "Zastosuj i zamknij": asks when every important field is empty.
    void bOkClick();

private:
    void Store();

    tQelItem& item_;
    QHash<int, QLineEdit*> edits_;
    QLabel* lbNazwaUrzedu_;
};

// Edits a record in the editor window; true when accepted.
bool EditContact(tQelItem& item, bool isNew);
