#pragma once

#include "care/person_copy.h"

#include <QDialog>
#include <QStringList>

class QAction;
class QLabel;
class TqelClickableLabel;
class TqelTabSet;
namespace qel {
class MarkupLabel;
}

// "Wewnętrzne bazy danych": a tab for each database of the family, with its
// title line, description and statistics and the operations it allows; on
// the side the backups and the tools for all databases.
class TeModulBazyDanych : public QDialog {
    Q_OBJECT

public:
    explicit TeModulBazyDanych(QWidget* parent = nullptr);

    int tab() const;
    // The statistics shown for a tab, as filled in when the window opened or
    // after the last change.
    QString statistics(int tab) const { return statistics_.value(tab); }
    // The statistics of every database again.
    void refresh();

    // The operations on the database of the shown tab.
    void lbEdycjaClick();
    void lbDbfClick();
    void lbEksportClick();
    void lbWyczyscClick();
    void copyFrom(PersonSource source);
    void lbZPlikuClick();
    void lbKIRClick();

    // The side panel.
    void bKopiaClick();
    void bKopieZapasoweClick();
    void Przeniesbazydanychdojednegokatalogu1Click();
    void Uzyjinnegozestawudanych1Click();
    void Wylaczzestawdanych1Click();
    void Uzyjpustegozestawudanych1Click();

private:
    void showTab();

    TqelTabSet* ts;
    qel::MarkupLabel* lbTytul;
    QLabel* lbOpis;
    QLabel* lbStatystyka;
    TqelClickableLabel* lbEdycja;
    TqelClickableLabel* lbDbf;
    TqelClickableLabel* lbEksport;
    TqelClickableLabel* lbWyczysc;
    QLabel* lbDodaj;
    TqelClickableLabel* lbZDziennika;
    TqelClickableLabel* lbZListy;
    TqelClickableLabel* lbZFaktur;
    TqelClickableLabel* lbZUmow;
    TqelClickableLabel* lbZPliku;
    TqelClickableLabel* lbKIR;
    QStringList statistics_;
};

// Opens the tool modally and frees it when it closes.
void ShowDatabasesTool(QWidget* parent = nullptr);
