/*
 * Builds the contract edit window around ContractPages. It takes the pages as tabs, adds the
 * completion date, payment deadline, payment date and the done and paid boxes, and fills them all
 * from the contract. The window replaces the pages' deadline rule, so the settlement date follows
 * the deadline field shown here rather than the end date plus payment days. On OK the pages store
 * their fields first and the window writes its own afterwards, so its deadline overrides the one
 * the pages compute. EditContract and CloneContract open the window modally and save the user
 * databases afterwards.
 */
#include "contracts/windows/contract_editor_window.h"

#include "contracts/contract_database.h"
#include "contracts/contract_register.h"
#include "contracts/windows/contract_pages.h"
#include "contracts/windows/settlement_panel.h"
#include "controls/color_button.h"
#include "core/database.h"
#include "core/messages.h"
#include "dialogs/window_prompts.h"
#include "platform/clock.h"
#include "widgets/date_edit.h"
#include "widgets/form_builders.h"
#include "widgets/named.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using C = TUmowa;

}  // namespace

TeEdycjaUmowy::TeEdycjaUmowy(TUmowa& contract, QWidget* parent)
    : QDialog(parent), contract_(contract), pages_(new ContractPages(this))
{
    setObjectName(QStringLiteral("TeEdycjaUmowy"));
    setWindowTitle(QStringLiteral("Edycja umowy ") + contract.S(C::sNumer));
    setFont(qel::DesignFont());

    deWykonania = Named("deWykonania", new qel::DateEdit(pages_->contract));
    cbWykonano = Named("cbWykonano", new QCheckBox(QStringLiteral("wykonano"), pages_->contract));
    deTerminZaplaty = Named("deTerminZaplaty", new qel::DateEdit(pages_->settlement));
    deZaplaty = Named("deZaplaty", new qel::DateEdit(pages_->settlement));
    cbZaplacono = Named("cbZaplacono", new QCheckBox(QStringLiteral("zapłacono"), pages_->settlement));
    auto* done = new QFormLayout;
    done->addRow(QStringLiteral("data wykonania:"), deWykonania);
    done->addRow(QString(), cbWykonano);
    auto* contractLayout = static_cast<QVBoxLayout*>(pages_->contract->layout());
    contractLayout->addLayout(done);
    // The additional provisions share the contract's tab.
    contractLayout->addWidget(pages_->text);
    auto* paid = new QFormLayout;
    paid->addRow(QStringLiteral("termin zapłaty:"), deTerminZaplaty);
    paid->addRow(QStringLiteral("data zapłaty:"), deZaplaty);
    paid->addRow(QString(), cbZaplacono);
    // Index 2 in the settlement tab comes after the settlement panel and the payment-term row and
    // before the closing stretch that buildSettlement adds.
    static_cast<QVBoxLayout*>(pages_->settlement->layout())->insertLayout(2, paid);

    auto* tabs = Named("pcStrony", new QTabWidget(this));
    tabs->addTab(pages_->header, QStringLiteral("Nagłówek"));
    tabs->addTab(pages_->contract, QStringLiteral("Umowa"));
    tabs->addTab(pages_->settlement, QStringLiteral("Rozliczenie"));
    tabs->addTab(pages_->printing, QStringLiteral("Drukowanie"));
    auto* ok = Named("bOK", new TqelColorButton(this));
    ok->setKind(TqelColorButton::Kind::OK);
    auto* cancel = Named("bAnuluj", new TqelColorButton(this));
    cancel->setKind(TqelColorButton::Kind::Cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs, 1);
    layout->addLayout(buttons);
    resize(640, 600);

    // The deadline field is filled and made the source of deadline() before load runs. load ends
    // with showPaymentDate, which gives the panel a date taken from deadline(). In the opposite
    // order, the first settlement date would come from the end date plus days.
    deTerminZaplaty->setDate(contract.D(C::dTerminZaplaty));
    pages_->deadline = [this] { return deTerminZaplaty->date(); };
    // Editing the deadline here moves the settlement date the panel is given.
    connect(deTerminZaplaty, &qel::DateEdit::changed, pages_, &ContractPages::updateSettlementDate);
    pages_->load(contract);
    deWykonania->setDate(contract.D(C::dWykonania));
    deZaplaty->setDate(contract.D(C::dZaplaty));
    cbWykonano->setChecked(contract.B(C::bWykonana));
    cbZaplacono->setChecked(contract.B(C::bZaplacona));
    qel::MoveOnWithEnter(this);
}

void TeEdycjaUmowy::done(int result)
{
    // Cancel or close passes straight through, and nothing is written to the contract.
    if (result != QDialog::Accepted) {
        QDialog::done(result);
        return;
    }
    try {
        // An input that cannot be settled is reported before any field is written.
        const QString error = pages_->panel->inputError();
        RaiseIf(!error.isEmpty(), error);
        pages_->store(contract_);
        contract_.extra.d[C::dWykonania] = deWykonania->date();
        // Must follow pages_->store, which writes the end date plus days into this slot; this line
        // keeps the deadline shown in this window instead.
        contract_.extra.d[C::dTerminZaplaty] = deTerminZaplaty->date();
        contract_.extra.d[C::dZaplaty] = deZaplaty->date();
        contract_.SetB(C::bWykonana, cbWykonano->isChecked());
        contract_.SetB(C::bZaplacona, cbZaplacono->isChecked());
    } catch (const std::exception& error) {
        // QDialog::done is not reached, so the window stays open for the user to correct the
        // input.
        ShowMessage(ErrorMessageOf(error));
        return;
    }
    QDialog::done(result);
}

bool EditContract(TUmowa& contract, QWidget* parent)
{
    TeEdycjaUmowy window(contract, parent);
    const bool accepted = qel::ExecModal(window) == QDialog::Accepted;
    // Saved whether the window was accepted or cancelled.
    qel::SaveAllUserDatabases();
    return accepted;
}

bool CloneContract(const TUmowa& contract, QWidget* parent)
{
    // The unique_ptr holds the copy until it is accepted; on cancel the copy is destroyed and
    // nothing is added.
    std::unique_ptr<TUmowa> copy = ContractClone(contract, qel::ToDateTime(qel::Today()));
    if (!EditContract(*copy, parent))
        return false;
    // Read before release(), which leaves copy null.
    const int number = copy->I(C::iNumer);
    Umowy().Add(copy.release());
    SetLastContractNumber(number);
    qel::SaveAllUserDatabases();
    return true;
}
