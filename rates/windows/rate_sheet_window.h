#pragma once

#include "rates/rate_download.h"
#include "rates/rate_sheet.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace qel {
class CalcEdit;
class DateEdit;
class MarkupLabel;
}

// "Waluty": the stored rate tables, the current rates (editable by hand), a
// currency calculator on the current rates and the table for a given day.
class TeWaluty : public QDialog {
    Q_OBJECT

public:
    explicit TeWaluty(QWidget* parent = nullptr);
    // Hand-edited rates persist however the window is closed.
    ~TeWaluty() override;

public slots:
    void bSaveClick();
    void cbTabeleChange();
    void ceInChange();
    void bPobierzZDniaClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void fillTableList();
    void display();
    bool liveSelected() const;
    void asgKursyCellValidate(QTableWidgetItem* item);

    QComboBox* cbTabele;
    QLabel* lbNajswiezsza;
    QTableWidget* asgKursy;
    qel::CalcEdit* ceIn;
    qel::CalcEdit* ceOut;
    QComboBox* cbWalutaZ;
    QComboBox* cbWalutaNa;
    qel::MarkupLabel* lbInfo;
    qel::DateEdit* deDzien;
    QPushButton* bPobierzZDnia;
    QPushButton* bSave;

    QList<CurrencyChoice> choices_;
    std::optional<DayTable> dayTable_;  // a day's table the store could not keep
    bool filling_ = false;
};
