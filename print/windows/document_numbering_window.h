#pragma once

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class TqelColorButton;

// "Numeracja dokumentów": the patterns before and after the running number and
// the last number used, for every kind of document, with a preview of each
// number as it would be printed today.
class TeOpcjeNumeracji : public QDialog {
    Q_OBJECT
    Q_CLASSINFO("Position", "ScreenCenter")

public:
    static constexpr int kRows = 11;

    explicit TeOpcjeNumeracji(QWidget* parent = nullptr);

public slots:
    // Every preview from its row's fields, for today.
    void RefreshPreviews();
    // "Ustaw opcje!": the fields into the settings, saved; closes with OK.
    void bUstawOpcjeClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<QLineEdit*, kRows> ePrzed{};
    std::array<QLineEdit*, kRows> eNumer{};
    std::array<QLineEdit*, kRows> ePo{};
    std::array<QLabel*, kRows> lbPodglad{};
    QCheckBox* cbZerujNumeracje = nullptr;
    TqelColorButton* bAnuluj = nullptr;
    TqelColorButton* bUstawOpcje = nullptr;
};

// Opens the window modally; true when the settings were changed and saved.
bool ShowNumberingOptions(QWidget* parent = nullptr);
