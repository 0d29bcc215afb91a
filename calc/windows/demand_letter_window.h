#pragma once

#include "calc/demand_letter.h"
#include "widgets/form_storage.h"

#include <QDialog>

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TqelColorButton;

namespace qel {
class CalcEdit;
class DateEdit;
}

// "Nowe wezwanie do zaplaty": a demand for payment of an overdue amount, with
// interest of the kind chosen (and the recovery-cost compensation of a
// commercial transaction), or a note of the interest alone; recomputed on
// every change, printed (on an address page if asked) or mailed, and
// journaled once it reached paper. The issuer is the current user, the
// addressee the current contractor.
class TeNoweWezwanieDozaplaty : public QDialog {
    Q_OBJECT

public:
    explicit TeNoweWezwanieDozaplaty(QWidget* parent = nullptr);
    ~TeNoweWezwanieDozaplaty() override;

    static QString storageKey();
    static QString storageSection();

    // The inputs as the letter takes them.
    DemandInput input() const;

public slots:
    void ceChange();
    void cbRodzajOdsetekChange();
    void bDrukujClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The compensation's rate from the store, looked up once a month asked.
    std::optional<EuroRate> storedRate(const DemandInput& in);
    void produceLetter();

    QLineEdit* eTytulem;
    qel::CalcEdit* ceKwotaGlowna;
    QLabel* lbKwotaGlownaSlownie;
    qel::CalcEdit* ceJuzZaplacono;
    qel::DateEdit* deTErminPlatnosci;
    QLabel* lbKiedy;
    QCheckBox* cbPrzesunTermin;
    qel::DateEdit* deDataWystawienia;
    QComboBox* cbRodzajOdsetek;
    qel::CalcEdit* ceStopaOdsetek;
    QLabel* lbRocznie;
    QCheckBox* cbPodmiotLeczniczy;
    QCheckBox* cbRekompensata;
    QLabel* lbRekompensata;
    QCheckBox* cbDoliczOdsetki;
    QCheckBox* cbTylkoOdsetki;
    qel::CalcEdit* ceKwotaOdsetek;
    qel::CalcEdit* ceSuma;
    QLabel* lbSumaSlownie;
    QCheckBox* cbPierwsze;
    QCheckBox* cbOstateczne;
    QCheckBox* cbKlauzulaOKRS;
    QCheckBox* cbKlauzulaoSciganiuKarnym;
    QCheckBox* cbMailem;
    QCheckBox* cbNaStronieAdresowej;
    QPushButton* bDrukuj;
    TqelColorButton* bZamknij;

    bool updating_ = false;
    TDateTime rateMonth_ = -1;
    std::optional<EuroRate> rate_;
    std::unique_ptr<qel::FormStorage> storage_;
};

// The launcher's "Wezwanie do zapłaty...": a current user is required (the
// user picker opens when none is chosen), the contractor picker opens (every
// time, as the launcher sets it), then the window runs modally.
void ShowDemandLetter(QWidget* parent);
