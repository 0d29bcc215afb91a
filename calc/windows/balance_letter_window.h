#pragma once

#include "calc/balance_letter.h"
#include "widgets/form_storage.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qel {
class CalcEdit;
class DateEdit;
class HistoryEdit;
}

// "Wezwanie do potwierdzenia salda": the balance with the current contractor,
// printed as one sheet with a tear-off reply, optionally followed by a cover
// letter on an address page; a letter that reached paper goes to the journal.
class TeNoweWezwanieDopotwierdzeniaSalda : public QDialog {
    Q_OBJECT

public:
    explicit TeNoweWezwanieDopotwierdzeniaSalda(QWidget* parent = nullptr);
    ~TeNoweWezwanieDopotwierdzeniaSalda() override;

    static QString storageKey();
    static QString storageSection();

    // What the letter states, as the inputs stand; the issue date is today.
    BalanceInput input() const;

public slots:
    void rbBrakSaldaClick();
    void bDrukujClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    qel::HistoryEdit* eTytulem;
    qel::DateEdit* deNaDzien;
    QRadioButton* rbBrakSalda;
    QRadioButton* rbJestSaldo;
    QWidget* pRozliczenia;
    qel::CalcEdit* ceNaleznosc;
    qel::CalcEdit* ceWplynelo;
    QLabel* lbSaldo;
    QLabel* lbSaldoSlownie;
    QLineEdit* eKontoMa;
    QLineEdit* eKontoWinien;
    QCheckBox* cbStronaAdresowa;
    QPushButton* bDrukuj;

    bool updating_ = false;
    std::unique_ptr<qel::FormStorage> storage_;
};
