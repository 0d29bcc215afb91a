/*
 * Builds a four-tab late-payment interest dialog. The tab chooses the kind of interest, and
 * together with the amounts, the two dates, the contractual rate and the two options it fills a
 * LatePaymentInput. ComputeLatePayment returns that input's texts for the labels, and
 * RateListLines supplies the lines of the list box. Every input's change signal and every tab
 * click lead to deChange, which recomputes from scratch. Before that, tsClick shows the rate edit
 * only on the contractual tab and the health-care checkbox only on the commercial tab. Saved
 * fields are restored first, after which the constructor calls tsClick itself.
 */
#include "calc/windows/late_payment_window.h"

#include "calc/late_payment.h"
#include "controls/color_button.h"
#include "controls/htm_listbox.h"
#include "controls/tab_set_flat.h"
#include "platform/clock.h"
#include "widgets/calc_edit.h"
#include "widgets/date_edit.h"
#include "widgets/form_builders.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Named date edit starting at today, so both dates begin equal until they are edited or restored.
qel::DateEdit* DateInput(const char* name, QWidget* parent)
{
    auto* edit = new qel::DateEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setQDate(qel::Today());
    return edit;
}

}  // namespace

TeKalkulatorOdsetkowy::TeKalkulatorOdsetkowy(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TeKalkulatorOdsetkowy"));
    setWindowTitle(QStringLiteral("Kalkulator odsetkowy"));

    ts = new TqelTabSetFlat(this);
    ts->setObjectName(QStringLiteral("ts"));
    // tsClick compares tabIndex() with lpContractual and lpCommercial, so the order of these
    // captions must match those constants.
    ts->setItems({QStringLiteral(" Podatkowe "), QStringLiteral(" Ustawowe (cywilne)"),
                  QStringLiteral(" Umowne (liniowe)"), QStringLiteral(" Handlowe ")});

    // Made in reading order, which is the order Tab walks.
    ceKwotaGlowna = qel::AmountEdit("ceKwotaGlowna", this);
    // Upper bound applied only to the principal; the amount already paid gets no explicit maximum
    // here.
    ceKwotaGlowna->setMaxValue(2147483647.0);
    ceJuzZaplacono = qel::AmountEdit("ceJuzZaplacono", this);
    deTErminPlatnosci = DateInput("deTErminPlatnosci", this);
    cbPrzesunTermin = new QCheckBox(QStringLiteral("termin w dniu wolnym przesuń na dzień roboczy"), this);
    cbPrzesunTermin->setObjectName(QStringLiteral("cbPrzesunTermin"));
    // Checked by default, so a deadline that falls on a day off moves to a working day unless the
    // user unticks it.
    cbPrzesunTermin->setChecked(true);
    deDataWystawienia = DateInput("deDataWystawienia", this);
    ceStopaOdsetek = qel::AmountEdit("ceStopaOdsetek", this);
    ceStopaOdsetek->setDisplayFormat(QStringLiteral("0.00% rocznie"));
    // Default rate of 24, shown with the yearly-percent picture.
    ceStopaOdsetek->setValue(24);
    cbPodmiotLeczniczy = new QCheckBox(QStringLiteral("dłużnik jest podmiotem leczniczym"), this);
    cbPodmiotLeczniczy->setObjectName(QStringLiteral("cbPodmiotLeczniczy"));
    // These labels start empty and are filled only by deChange.
    lbKiedy = qel::NamedLabel("lbKiedy", "", this);
    lbKiedy2 = qel::NamedLabel("lbKiedy2", "", this);
    lbOdDnia = qel::NamedLabel("lbOdDnia", "", this);
    lbIleDni = qel::NamedLabel("lbIleDni", "", this);
    lbOdsetki = qel::BoldLabel("lbOdsetki", this);
    lbRazem = qel::BoldLabel("lbRazem", this);
    lbRazemSlownie = qel::NamedLabel("lbRazemSlownie", "", this);
    // Wrapping lets the long total in words take several lines inside its three-column span.
    lbRazemSlownie->setWordWrap(true);
    lb = new TqelHTMSimplelistbox(this);
    lb->setObjectName(QStringLiteral("lb"));
    lb->setMinusRed(true);
    lb->setSelectionInvisible(true);
    // Fixed height keeps the rate list from growing the window as lines are added.
    lb->setFixedHeight(140);
    bZamknij = new TqelColorButton(this);
    bZamknij->setObjectName(QStringLiteral("bZamknij"));
    bZamknij->setKind(TqelColorButton::Kind::Close);
    bZamknij->setAutoDefault(false);  // Enter in an amount must not close the window

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    int row = 0;
    grid->addWidget(qel::NamedLabel("lbOpisKwotaGlowna", "Należność główna:", this), row, 0);
    grid->addWidget(ceKwotaGlowna, row++, 1);
    grid->addWidget(qel::NamedLabel("lbOpisJuzZaplacono", "Już zapłacono:", this), row, 0);
    grid->addWidget(ceJuzZaplacono, row++, 1);
    // The date given is the deadline; interest runs from the day after it
    // (or after the working day it moves to), shown below.
    grid->addWidget(qel::NamedLabel("lbOpisTerminPlatnosci", "Termin płatności:", this), row, 0);
    grid->addWidget(deTErminPlatnosci, row, 1);
    grid->addWidget(lbKiedy, row++, 2);
    grid->addWidget(cbPrzesunTermin, row++, 1, 1, 2);
    grid->addWidget(qel::NamedLabel("lbOpisDataWystawienia", "Do dnia:", this), row, 0);
    grid->addWidget(deDataWystawienia, row, 1);
    grid->addWidget(lbKiedy2, row++, 2);
    grid->addWidget(qel::NamedLabel("lbOpisOdDnia", "Odsetki liczone od dnia:", this), row, 0);
    grid->addWidget(lbOdDnia, row, 1);
    grid->addWidget(lbIleDni, row++, 2);
    // The rate of tab 2 and the debtor of tab 3 share a row: one tab shows one of them.
    grid->addWidget(ceStopaOdsetek, row, 1);
    // The checkbox spans columns 0–2, while the rate edit on the same row sits in column 1 only.
    grid->addWidget(cbPodmiotLeczniczy, row++, 0, 1, 3);
    grid->addWidget(qel::NamedLabel("lbOpisOdsetki", "Należne odsetki:", this), row, 0);
    grid->addWidget(lbOdsetki, row++, 1);
    grid->addWidget(qel::NamedLabel("lbOpisRazem", "Razem do zapłaty:", this), row, 0);
    grid->addWidget(lbRazem, row++, 1);
    grid->addWidget(lbRazemSlownie, row++, 0, 1, 3);
    grid->setColumnStretch(2, 1);
    // Keeps the input column at least 150 wide, while column 2, which holds the date phrases,
    // takes the spare width.
    grid->setColumnMinimumWidth(1, 150);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bZamknij);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(9, 6, 9, 9);
    body->addLayout(grid);
    body->addWidget(lb);
    body->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    // With zero margins and spacing the tab strip runs edge to edge, and the margins go on the
    // inner body layout instead.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ts);
    layout->addLayout(body);
    resize(480, sizeHint().height());

    // All six inputs and the tab strip lead to a recomputation, so the results never lag behind
    // the fields.
    connect(ts, &TqelTabSetFlat::clicked, this, &TeKalkulatorOdsetkowy::tsClick);
    for (qel::CalcEdit* e : {ceKwotaGlowna, ceJuzZaplacono, ceStopaOdsetek})
        connect(e, &qel::CalcEdit::changed, this, &TeKalkulatorOdsetkowy::deChange);
    for (qel::DateEdit* e : {deTErminPlatnosci, deDataWystawienia})
        connect(e, &qel::DateEdit::changed, this, &TeKalkulatorOdsetkowy::deChange);
    for (QCheckBox* box : {cbPrzesunTermin, cbPodmiotLeczniczy})
        connect(box, &QCheckBox::toggled, this, &TeKalkulatorOdsetkowy::deChange);

    storage_ = std::make_unique<qel::FormStorage>(
        this, storageKey(), storageSection(),
        QStringList{QStringLiteral("ceKwotaGlowna.Text"), QStringLiteral("ceKwotaGlowna.Value"),
                    QStringLiteral("ceStopaOdsetek.Text"), QStringLiteral("ceStopaOdsetek.Value"),
                    QStringLiteral("ceJuzZaplacono.Text"), QStringLiteral("ceJuzZaplacono.Value"),
                    QStringLiteral("deTErminPlatnosci.Text"), QStringLiteral("ts.TabIndex"),
                    QStringLiteral("cbPrzesunTermin.Checked"), QStringLiteral("cbPodmiotLeczniczy.Checked")});
    storage_->restoreQuietly(updating_);
    // ts.TabIndex is among the restored fields, so this call sets the visibility for the restored
    // tab and computes once.
    tsClick();
    qel::FocusFirstInput(this);
}

TeKalkulatorOdsetkowy::~TeKalkulatorOdsetkowy() = default;

QString TeKalkulatorOdsetkowy::storageKey()
{
    return QStringLiteral("Software\\QEL\\Kalkulator");
}

QString TeKalkulatorOdsetkowy::storageSection()
{
    return QStringLiteral("KalkulatorOdsetkowy");
}

void TeKalkulatorOdsetkowy::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Recomputes on every show, so the results follow the inputs as they stand when shown.
    deChange();
}

void TeKalkulatorOdsetkowy::tsClick()
{
    if (updating_)
        return;
    ceStopaOdsetek->setVisible(ts->tabIndex() == lpContractual);
    cbPodmiotLeczniczy->setVisible(ts->tabIndex() == lpCommercial);
    deChange();
}

void TeKalkulatorOdsetkowy::deChange()
{
    if (updating_)
        return;
    LatePaymentInput in;
    in.tab = ts->tabIndex();
    // Amounts and rate go through Money::FromReal. The rate and the health-care flag are read even
    // on tabs where their controls are hidden.
    in.principal = Money::FromReal(ceKwotaGlowna->value());
    in.paid = Money::FromReal(ceJuzZaplacono->value());
    in.start = deTErminPlatnosci->date();
    in.end = deDataWystawienia->date();
    in.annualRate = Money::FromReal(ceStopaOdsetek->value());
    in.healthCareDebtor = cbPodmiotLeczniczy->isChecked();
    in.moveDeadline = cbPrzesunTermin->isChecked();
    const LatePaymentResult r = ComputeLatePayment(in);
    lbKiedy->setText(r.startPhrase);
    lbKiedy2->setText(r.endPhrase);
    lbOdDnia->setText(r.firstDay);
    lbIleDni->setText(r.days);
    lbOdsetki->setText(r.interestText);
    lbRazem->setText(r.totalText);
    lbRazemSlownie->setText(r.totalInWords);
    // The list is cleared and rebuilt on every change, and each item carries its line.row under
    // Qt::UserRole.
    lb->clear();
    for (const RateLine& line : RateListLines(in, r)) {
        auto* item = new QListWidgetItem(line.text);
        item->setData(Qt::UserRole, line.row);
        lb->addItem(item);
    }
}
