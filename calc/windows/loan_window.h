/*
 * Declares the consumer loan calculator dialog: input fields for amount, instalment count, rate,
 * date, instalment kind, commission and fees, labels for the computed results, a schedule table
 * with a chart, and slots for recomputing and for copying, saving, mailing and printing the
 * results. The dialog keeps the last LoanResult in result_, and it owns its FormStorage through a
 * unique_ptr.
 */
#pragma once

#include "calc/loan.h"
#include "widgets/form_storage.h"

#include <QDialog>

#include <memory>

// Only pointers to these classes are stored, so forward declarations are enough here and the full
// headers stay out of every includer.
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TSChart;
class TqelClickableLabel;
class TqelColorButton;

namespace qel {
class CalcEdit;
class DateEdit;
}

// "Kalkulator stopy rzeczywistej kredytu konsumenckiego": the schedule, the
// total cost and the real rate of a consumer loan, with the results printed,
// mailed, copied or saved.
class TeKalkulatorStopyRzeczywistej : public QDialog {
    Q_OBJECT

public:
    explicit TeKalkulatorStopyRzeczywistej(QWidget* parent = nullptr);
    ~TeKalkulatorStopyRzeczywistej() override;

    // Static, so the storage key and section can be read without creating a dialog.
    static QString storageKey();
    static QString storageSection();

    // The texts of the result actions.
    QString loanInfoText() const;
    QString scheduleText() const;

public slots:
    void bPrzeliczClick();
    void bPrzeliczBezHarmonogramuClick();
    void miKopiujClick();
    void miZachowajClick();
    void miWyslijMailemClick();
    void miMailemInformacjaClick();
    void miDrukujInformacjeClick();
    void miDrukujHarmonogramClick();

private:
    // Private helper shared by the public recompute slots; the flag chooses whether a schedule is
    // produced.
    void compute(bool withSchedule);
    void refreshResults();
    void sendMail(bool withSchedule);
    LoanInput input() const;

    qel::CalcEdit* ceKredytKwota;
    qel::CalcEdit* ceKredytIloscRat;
    qel::CalcEdit* ceKredytProcent;
    qel::DateEdit* deKredytData;
    QRadioButton* rbRatyMalejace;
    QRadioButton* rbRatyStale;
    QRadioButton* rbLinia;
    qel::CalcEdit* ceCoIleMcy;
    qel::CalcEdit* ceProwizja;
    qel::CalcEdit* ceOplata;
    qel::CalcEdit* ceIleLatPrzestepnych;
    QPushButton* bPrzelicz;
    QPushButton* bPrzeliczBezHarmonogramu;
    QLabel* lbProwizja;
    QLabel* lbKredytProcent;
    QLabel* lbDoWziecia;
    QLabel* lbKosztCalkowity;
    QLabel* lbKosztCalkProc;
    QLabel* lbStopaRzeczywista;
    QWidget* pInfo;
    QLabel* lbKolejneSplaty;
    QTableWidget* sgRaty;
    TSChart* chRaty;  // capital and interest of each instalment
    TqelClickableLabel* lbOpcje;
    QMenu* pmOpcje;
    TqelColorButton* bZamknij;

    // Held by value, so the const text getters can build their output from the last computation
    // without recomputing.
    LoanResult result_;
    bool scheduleWanted_ = true;
    // Owned by the dialog, so it is destroyed together with it.
    std::unique_ptr<qel::FormStorage> storage_;
};
