#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class TDziennikItem;
class TqelClickableLabel;
namespace qel {
class CalcEdit;
class DateEdit;
class MarkupLabel;
}

// "Edytuj wpis Dziennika Wertala": one entry's parties, texts, amounts, date
// and flags. OK writes every field back into the entry; Anuluj leaves its
// fields as they were (parties changed with "zmień" stay changed).
class TeEdycjaDziennikItem : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("Position", "ScreenCenter")

public:
    explicit TeEdycjaDziennikItem(TDziennikItem& entry, QWidget* parent = nullptr);

    void lbZmienWystawceClick();
    void lbZmienOdbiorceClick();
    void bOKClick();

    qel::MarkupLabel* lbOpis;
    qel::MarkupLabel* lbWystawca;
    qel::MarkupLabel* lbOdbiorca;
    QPlainTextEdit* mTresc;
    QLineEdit* eDodatkowyTekst;
    QLineEdit* eNumer;
    qel::CalcEdit* cePobranie;
    qel::CalcEdit* ceOplata;
    QCheckBox* cbDrukujDate;
    qel::DateEdit* deData;
    QCheckBox* cbDrukujKwote;
    qel::CalcEdit* ceKwota;
    QCheckBox* cbEliksir;
    QCheckBox* cbGotowkowy;
    QCheckBox* cbZbiorowka;
    QCheckBox* cbPotwierdzony;

private:
    void ShowParties();

    TDziennikItem& entry_;
};

// The entry editor, modal; true after "OK".
bool EditJournalEntry(TDziennikItem& entry);
