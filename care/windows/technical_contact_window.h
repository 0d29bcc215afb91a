#pragma once

#include "care/technical_contact.h"
#include "widgets/form_storage.h"

#include <QDialog>

#include <memory>

class QPlainTextEdit;
class QRadioButton;
class TqelDalejWsteczButton;
class TqelTabSetFlat;
class TqelUserData;
class TqelUserInfo;

namespace qel {
class Notebook;
}

// "Kontakt techniczny": a wizard of six pages that writes a message to the
// maker's support with the sender's data and the facts of this machine, and
// mails or prints it.
class TeKontaktTechniczny : public QDialog {
    Q_OBJECT

public:
    explicit TeKontaktTechniczny(const QString& programName = QStringLiteral("Mirtal"), QWidget* parent = nullptr);
    ~TeKontaktTechniczny() override;

    // The message as the document mark-up, from what the pages hold now.
    QString composedDocument() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void checkPage(int index, bool& allow);
    void finish();
    ContactSubject subject() const;

    QString programName_;
    TqelTabSetFlat* ts;
    qel::Notebook* nb;
    QRadioButton* rbTechnikalia;
    QRadioButton* rbZamowienia;
    QRadioButton* rbZlotaRybka;
    TqelUserData* sgDane;
    TqelUserInfo* sgInformacje;
    QPlainTextEdit* mMeritum;
    QRadioButton* rbPoczta;
    QRadioButton* rbMailem;
    TqelDalejWsteczButton* bDalej;
    TqelDalejWsteczButton* bWstecz;
    bool factsFilled_ = false;
    std::unique_ptr<qel::FormStorage> storage_;
};
