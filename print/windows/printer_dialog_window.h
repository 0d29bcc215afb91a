#pragma once

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The printer dialog "Drukowanie": names the job and lets the user pick the
// printer (the system's printers and always a PDF file), the copies and the
// orientation, then print (result 1), preview (result 6) or cancel. It acts
// on the program's printer directly.
class TeQelPrinterDialog : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("Position", "ScreenCenter")

public:
    explicit TeQelPrinterDialog(const QString& title, bool offerPreview = true, QWidget* parent = nullptr);

    void cbDrukarkiChange(int index);
    void seEgzemplarzeChange(int copies);
    void rbPoziomoClick();
    void bOpcjeDrukarkiClick();
    void bUstawieniaClick();
    void bWydrukujClick();
    void bPodgladClick();

private:
    void refreshFromPrinter();

    QLabel* lbNazwa;
    QComboBox* cbDrukarki;
    QLabel* lbOpisDrukarki;
    QSpinBox* seEgzemplarze;
    QRadioButton* rbPionowo;
    QRadioButton* rbPoziomo;
    QPushButton* bWydrukuj;
    QPushButton* bPodglad;
};
