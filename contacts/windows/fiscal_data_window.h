#pragma once

#include "contacts/contact_item.h"

#include <QDialog>
#include <QHash>

class QLineEdit;
class QRadioButton;
namespace qel {
class DateEdit;
}

// The fiscal data of a taxpayer: whether a natural person, names, date of
// birth and the address as the tax forms ask for it. Works on the record it is
// given, which changes only when the edit is accepted.
class TeEdycjaDanychSkarbowych : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("Position", "ScreenCenter")

public:
    explicit TeEdycjaDanychSkarbowych(TSkarboweDane& data, QWidget* parent = nullptr);

    QLineEdit* Edit(int text) const { return edits_.value(text); }  // by TSkarboweDane::Text

    // "Zastosuj i zamknij": asks when full name, surname and town are all empty.
    void bOkClick();

    QRadioButton* rbOsobaFizyczna = nullptr;
    QRadioButton* rbNieOsobaFizyczna = nullptr;
    qel::DateEdit* deDataUrodzenia = nullptr;

private:
    void Store();

    TSkarboweDane& data_;
    QHash<int, QLineEdit*> edits_;
    TDateTime loadedBirthDate_ = 0;
};

// A date of birth typed as no date is neither stored nor dropped: the focus
// goes to it and the error says what to type.
void CheckBirthDate(qel::DateEdit* edit);

// Edits the item's fiscal data in the window, on a copy that replaces them
// when accepted; then all user databases are saved. Cancelled, it raises
// "Nic nie zostało zmienione.".
void EditFiscalData(tQelItem& item);
