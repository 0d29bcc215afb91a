#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class QTabWidget;
namespace qel {
class CalcEdit;
}

// The windows that edit the print settings: the menu "Ustawienia drukowania"
// and the print options "Opcje druków".

// "Ustawienia drukowania": one button an option window, and "Zapisz wszystkie
// opcje". changed() tells whether an option window set new options.
class TeUstawieniaDrukowania : public QDialog {
    Q_OBJECT

public:
    explicit TeUstawieniaDrukowania(QWidget* parent = nullptr);

    bool changed() const { return changed_ != 0; }
    void bOpcjeInnychDrukowClick();
    void bNumeracjaClick();
    void bZapiszWszystkoClick();

private:
    int changed_ = 0;  // which option window reported a change (3: print options, 4: numbering)
};

// "Opcje druków": four tabs filled from the print settings; "Ustaw opcje!"
// takes them over and saves the block.
class TeOpcjeDruku : public QDialog {
    Q_OBJECT

public:
    explicit TeOpcjeDruku(QWidget* parent = nullptr);

    void FormShow();
    void bUstawClick();
    void SampleChange();

private:
    QComboBox* FontList(const char* name);

    QTabWidget* pcOpcje;
    qel::CalcEdit* eStawka;
    QCheckBox* cbKP3;
    QSpinBox* seGora;
    QSpinBox* seLewy;
    QSpinBox* sePrawy;
    QSpinBox* seDol;
    QCheckBox* cbDziurki;
    QComboBox* cbTytulFont;
    QSpinBox* seTytulSize;
    QComboBox* cbTekstFont;
    QSpinBox* seTekstSize;
    QComboBox* cbOpisFont;
    QSpinBox* seOpisSize;
    QCheckBox* cbKursywa;
    QLabel* lbPrzyklad1;
    QLabel* lbPrzyklad2;
    QLabel* lbPrzyklad3;
    QComboBox* cbKopertaFont;
    QSpinBox* seKopertaSize;
    QComboBox* cbOkienkoFont;
    QSpinBox* seOkienkoSize;
    QCheckBox* cbBezPolskich;
};

// The window "Ustawienia drukowania", modal; true when an option window reported a change.
bool ShowPrintSettingsMenu();
// The window "Opcje druków", modal; true when its options were set.
bool ShowPrintOptions();
