/*
 * Builds the pages shared by the contract windows (header, terms, additional provisions,
 * settlement, printing), moves a contract's fields into them and back, and keeps the derived
 * labels current. The constructor builds every page before hookUp, because the connections span
 * widgets of several pages. load and store mirror each other over the contract's slots, and
 * setDefaults fills a new contract from the shared numbering and today's parameter set. The
 * settlement date given to the panel comes from the deadline callback and the contract date, and
 * it is recomputed whenever either one changes.
 */
#include "contracts/windows/contract_pages.h"

#include "contracts/contract_register.h"
#include "contracts/windows/settlement_panel.h"
#include "print/document_numbering.h"
#include "print/windows/document_numbering_window.h"
#include "print/windows/print_settings_windows.h"
#include "text/dates.h"
#include "widgets/calc_edit.h"
#include "widgets/date_edit.h"
#include "widgets/form_builders.h"
#include "widgets/named.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using C = TUmowa;

// An integer field limited to min..max and shown without decimals.
qel::CalcEdit* Count(const char* name, QWidget* parent, double min, double max)
{
    auto* edit = Named(name, new qel::CalcEdit(parent));
    edit->setDisplayFormat(QStringLiteral("0"));
    edit->setMinValue(min);
    edit->setMaxValue(max);
    return edit;
}

// Truncates the field's double toward zero, so 2,9 would read as 2.
int IntOf(const qel::CalcEdit* edit)
{
    return static_cast<int>(edit->value());
}

QWidget* Page(const char* name, QWidget* window)
{
    return Named(name, new QWidget(window));
}

}  // namespace

ContractPages::ContractPages(QWidget* window) : QObject(window), window_(window)
{
    // The default deadline is the end date plus the payment days, or 0 when no end date is set; a
    // window may replace this callback. With end date D and 10 days it yields D + 10.
    deadline = [this] { return deDo->date() != 0 ? deDo->date() + IntOf(ceTerminDni) : TDateTime{0}; };
    // Every page exists before hookUp, which connects widgets across pages.
    buildHeader();
    buildContract();
    buildText();
    buildSettlement();
    buildPrinting();
    hookUp();
}

void ContractPages::buildHeader()
{
    QWidget* w = window_;
    header = Page("tsNaglowek", w);
    rbZlecenie = Named("rbZlecenie", new QRadioButton(QStringLiteral("Umowa zlecenie"), header));
    rbODzielo = Named("rbODzielo", new QRadioButton(QStringLiteral("Umowa o dzieło"), header));
    ePrefiks = Named("ePrefiks", new QLineEdit(header));
    // Any non-negative int is accepted as a number.
    ceNumer = Count("ceNumer", header, 0, 2147483647.0);
    eSufiks = Named("eSufiks", new QLineEdit(header));
    lbNumer = qel::BoldLabel("lbNumer", header);
    bUstaw = Named("bUstaw", new QPushButton(QStringLiteral("Ustaw..."), header));
    deData = Named("deData", new qel::DateEdit(header));
    eMiejsceSporzadzenia = Named("eMiejsceSporzadzenia", new QLineEdit(header));
    eNaglowek = Named("eNaglowek", new QLineEdit(header));

    auto* kinds = new QHBoxLayout;
    kinds->addWidget(rbZlecenie);
    kinds->addWidget(rbODzielo);
    kinds->addStretch();
    auto* number = new QHBoxLayout;
    number->addWidget(ePrefiks);
    number->addWidget(ceNumer);
    number->addWidget(eSufiks);
    number->addWidget(bUstaw);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("rodzaj umowy:"), kinds);
    form->addRow(QStringLiteral("numer:"), number);
    form->addRow(QString(), lbNumer);
    form->addRow(QStringLiteral("zawarta w dniu:"), deData);
    form->addRow(QStringLiteral("miejsce sporządzenia: (miejscowość)"), eMiejsceSporzadzenia);
    form->addRow(QStringLiteral("dodatkowy tekst nagłówka:"), eNaglowek);
    auto* layout = new QVBoxLayout(header);
    layout->addLayout(form);
    layout->addStretch();
}

void ContractPages::buildContract()
{
    contract = Page("tsUmowa", window_);
    deOd = Named("deOd", new qel::DateEdit(contract));
    deDo = Named("deDo", new qel::DateEdit(contract));
    mPrzedmiot = Named("mPrzedmiot", new QPlainTextEdit(contract));
    mPrzedmiot->setTabChangesFocus(true);
    cbNieWykonanie = Named("cbNieWykonanie", new QCheckBox(QStringLiteral("dodatkowy termin przy niewykonaniu"), contract));
    cbWykonanieWadliwe =
        Named("cbWykonanieWadliwe", new QCheckBox(QStringLiteral("obniżenie wynagrodzenia przy wadach"), contract));
    cbOdstapienie = Named("cbOdstapienie", new QCheckBox(QStringLiteral("bez odszkodowania przy odstąpieniu"), contract));
    cbPisemnie = Named("cbPisemnie", new QCheckBox(QStringLiteral("zmiany tylko na piśmie"), contract));
    cbWskazowki = Named("cbWskazowki", new QCheckBox(QStringLiteral("wskazówki przez e-mail"), contract));
    cbKC = Named("cbKC", new QCheckBox(QStringLiteral("przepisy kodeksu cywilnego"), contract));
    auto* term = new QHBoxLayout;
    term->addWidget(new QLabel(QStringLiteral("termin od:"), contract));
    term->addWidget(deOd);
    term->addWidget(new QLabel(QStringLiteral("do:"), contract));
    term->addWidget(deDo);
    term->addStretch();
    auto* layout = new QVBoxLayout(contract);
    layout->addLayout(term);
    layout->addWidget(new QLabel(QStringLiteral("przedmiot umowy:"), contract));
    layout->addWidget(mPrzedmiot);
    for (QCheckBox* box : {cbNieWykonanie, cbWykonanieWadliwe, cbOdstapienie, cbPisemnie, cbWskazowki, cbKC})
        layout->addWidget(box);
}

void ContractPages::buildText()
{
    text = Page("tsDodatkowyTekst", window_);
    mPostanowienia = Named("mPostanowienia", new QPlainTextEdit(text));
    bSkopiuj = Named("bSkopiuj", new QPushButton(QStringLiteral("skopiuj z..."), text));
    auto* layout = new QVBoxLayout(text);
    layout->addWidget(new QLabel(QStringLiteral("dodatkowe postanowienia (każdy wiersz to osobny paragraf):"), text));
    layout->addWidget(mPostanowienia);
    layout->addWidget(bSkopiuj, 0, Qt::AlignRight);
}

void ContractPages::buildSettlement()
{
    settlement = Page("tsRozliczenie", window_);
    panel = Named("pRozliczenie", new ContractSettlementPanel(settlement));
    // The payment term runs from 1 to 360 days.
    ceTerminDni = Count("ceTerminDni", settlement, 1, 360);
    lbTerminZaplaty = qel::BoldLabel("lbTerminZaplaty", settlement);
    lStandardowe = Named("lStandardowe", new QPushButton(QStringLiteral("standardowe"), settlement));
    lStandardowe->setFlat(true);
    auto* term = new QHBoxLayout;
    term->addWidget(new QLabel(QStringLiteral("termin płatności (dni):"), settlement));
    term->addWidget(ceTerminDni);
    term->addWidget(lbTerminZaplaty);
    term->addStretch();
    term->addWidget(lStandardowe);
    // The order panel, term row, stretch matters: the edit window inserts its payment fields at
    // index 2, just before the stretch.
    auto* layout = new QVBoxLayout(settlement);
    layout->addWidget(panel);
    layout->addLayout(term);
    layout->addStretch();
}

void ContractPages::buildPrinting()
{
    printing = Page("tsDrukowanie", window_);
    QWidget* p = printing;
    ceIleKopii = Count("ceIleKopii", p, 1, 10);
    cbRachunek = Named("cbRachunek", new QCheckBox(QStringLiteral("drukuj rachunek"), p));
    ceKopieRachunku = Count("ceKopieRachunku", p, 1, 10);
    cbDataRachunku = Named("cbDataRachunku", new QCheckBox(QStringLiteral("Data rachunku:"), p));
    deRachunku = Named("deRachunku", new qel::DateEdit(p));
    eTekstRachunku = Named("eTekstRachunku", new QLineEdit(p));
    cbPokwitowanie = Named("cbPokwitowanie", new QCheckBox(QStringLiteral("drukuj pokwitowanie"), p));
    ceKopiePokwitowania = Count("ceKopiePokwitowania", p, 1, 10);
    cbDataPokwitowania = Named("cbDataPokwitowania", new QCheckBox(QStringLiteral("Data pokwitowania:"), p));
    dePokwitowania = Named("dePokwitowania", new qel::DateEdit(p));
    eTekstPokwitowania = Named("eTekstPokwitowania", new QLineEdit(p));
    bCzcionki = Named("bCzcionki", new QPushButton(QStringLiteral("Czcionki i ustawienia drukowania..."), p));
    auto* grid = new QGridLayout;
    // row moves on after each row's last widget. Contract copies, bill, bill date, bill text,
    // receipt, receipt date and receipt text take rows 0 to 6.
    int row = 0;
    grid->addWidget(new QLabel(QStringLiteral("egzemplarzy umowy:"), p), row, 0);
    grid->addWidget(ceIleKopii, row++, 1);
    grid->addWidget(cbRachunek, row, 0);
    grid->addWidget(new QLabel(QStringLiteral("egzemplarzy:"), p), row, 1);
    grid->addWidget(ceKopieRachunku, row++, 2);
    grid->addWidget(cbDataRachunku, row, 0);
    grid->addWidget(deRachunku, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("dodatkowy tekst rachunku:"), p), row, 0);
    grid->addWidget(eTekstRachunku, row++, 1, 1, 2);
    grid->addWidget(cbPokwitowanie, row, 0);
    grid->addWidget(new QLabel(QStringLiteral("egzemplarzy:"), p), row, 1);
    grid->addWidget(ceKopiePokwitowania, row++, 2);
    grid->addWidget(cbDataPokwitowania, row, 0);
    grid->addWidget(dePokwitowania, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("dodatkowy tekst pokwitowania:"), p), row, 0);
    grid->addWidget(eTekstPokwitowania, row++, 1, 1, 2);
    auto* layout = new QVBoxLayout(p);
    layout->addLayout(grid);
    layout->addWidget(bCzcionki, 0, Qt::AlignLeft);
    layout->addStretch();
}

void ContractPages::hookUp()
{
    for (QLineEdit* e : {ePrefiks, eSufiks})
        connect(e, &QLineEdit::textChanged, this, &ContractPages::showNumber);
    connect(ceNumer, &qel::CalcEdit::changed, this, &ContractPages::showNumber);
    // The contract date feeds the number text and also the settlement date, which falls back to
    // the contract date when there is no deadline.
    connect(deData, &qel::DateEdit::changed, this, [this] {
        showNumber();
        updateSettlementDate();
    });
    // The end date and the days change the shown payment date and, through it, the settlement
    // date.
    connect(deDo, &qel::DateEdit::changed, this, &ContractPages::showPaymentDate);
    connect(ceTerminDni, &qel::CalcEdit::changed, this, &ContractPages::showPaymentDate);
    // toggled follows every change of kind, including setChecked in load and setDefaults. clicked,
    // below, fires only when the user picks a kind.
    connect(rbODzielo, &QRadioButton::toggled, panel, &ContractSettlementPanel::setODzielo);
    for (QRadioButton* kind : {rbZlecenie, rbODzielo})
        connect(kind, &QRadioButton::clicked, panel, &ContractSettlementPanel::kindChosen);
    connect(lStandardowe, &QPushButton::clicked, panel, &ContractSettlementPanel::resetStandard);
    // The bill and receipt dates can be edited only while their date boxes are checked.
    connect(cbDataRachunku, &QCheckBox::toggled, deRachunku, &QWidget::setEnabled);
    connect(cbDataPokwitowania, &QCheckBox::toggled, dePokwitowania, &QWidget::setEnabled);
    connect(bUstaw, &QPushButton::clicked, this, [this] {
        // The numbering window shows what this window shows, the number as the last one.
        qel::DocumentNumbering& n = ContractNumbering();
        n.prefix = ePrefiks->text();
        n.suffix = eSufiks->text();
        n.lastNumber = IntOf(ceNumer);
        ShowNumberingOptions(window_);
        // Reads back the shared numbering after its window closes, so changes made there show
        // here. The shared numbering also keeps the values this window wrote into it.
        ePrefiks->setText(n.prefix);
        eSufiks->setText(n.suffix);
        ceNumer->setValue(n.lastNumber);
    });
    connect(bCzcionki, &QPushButton::clicked, this, [] { ShowPrintSettingsMenu(); });
}

void ContractPages::showNumber()
{
    // The label joins the prefix, number and suffix, and also depends on the contract date.
    lbNumer->setText(NumberText(ePrefiks->text(), QString::number(IntOf(ceNumer)), eSufiks->text(), deData->date()));
}

void ContractPages::showPaymentDate()
{
    const TDateTime to = deDo->date();
    // The label is empty when no end date is set; otherwise it shows the end date plus the days,
    // with the weekday.
    lbTerminZaplaty->setText(
        to != 0 ? PolishFormatDateTime(QStringLiteral("ddd, d mmm yyyy"), to + IntOf(ceTerminDni)) : QString());
    // The default deadline is built from the same two fields, so the settlement date must follow.
    updateSettlementDate();
}

void ContractPages::updateSettlementDate()
{
    // SettlementDate picks the deadline, or the contract date when the deadline is 0, and the
    // panel is given that date.
    panel->setDate(SettlementDate(deadline(), deData->date()));
}

void ContractPages::setDefaults(TDateTime today)
{
    const qel::DocumentNumbering& n = ContractNumbering();
    rbZlecenie->setChecked(true);
    ePrefiks->setText(n.prefix);
    eSufiks->setText(n.suffix);
    // A new contract proposes the number after the last one issued.
    ceNumer->setValue(n.lastNumber + 1);
    deData->setDate(today);
    panel->setDate(today);
    // The proposed percentages come from the parameter set in force today.
    panel->setInput(DefaultSettlementInput(SettlementParametersFor(today)));
    ceTerminDni->setValue(10);
    for (qel::CalcEdit* e : {ceIleKopii, ceKopieRachunku, ceKopiePokwitowania})
        e->setValue(2);
    for (QCheckBox* b : {cbRachunek, cbPokwitowanie, cbDataRachunku, cbDataPokwitowania})
        b->setChecked(true);
    deRachunku->setDate(today);
    dePokwitowania->setDate(today);
    // Called directly so the label matches the defaults just set.
    showNumber();
}

void ContractPages::load(const TUmowa& c)
{
    (c.B(C::bODzielo) ? rbODzielo : rbZlecenie)->setChecked(true);
    // The number text stays as printed until the number, its patterns or the date change.
    const qel::DocumentNumbering& n = ContractNumbering();
    ePrefiks->setText(n.prefix);
    eSufiks->setText(n.suffix);
    ceNumer->setValue(c.I(C::iNumer));
    deData->setDate(c.D(C::dZawarcia));
    eMiejsceSporzadzenia->setText(c.S(C::sMiejsce));
    eNaglowek->setText(c.S(C::sNaglowek));
    deOd->setDate(c.D(C::dOd));
    deDo->setDate(c.D(C::dDo));
    mPrzedmiot->setPlainText(c.S(C::sPrzedmiot));
    // These are the same flag pairs as in store; a clause added to one list must be added to the
    // other.
    const std::pair<QCheckBox*, int> clauses[] = {{cbNieWykonanie, C::bNieWykonanie}, {cbWykonanieWadliwe, C::bWykonanieWadliwe},
                                                  {cbOdstapienie, C::bOdstapienie},   {cbPisemnie, C::bPisemnie},
                                                  {cbWskazowki, C::bWskazowki},       {cbKC, C::bKC}};
    for (const auto& [box, flag] : clauses)
        box->setChecked(c.B(flag));
    mPostanowienia->setPlainText(c.S(C::sPostanowienia));
    // The stored contract's settlement date; showPaymentDate at the end recomputes it from the
    // deadline callback.
    panel->setDate(ContractSettlementDate(c));
    panel->setInput(ContractSettlementInput(c));
    ceTerminDni->setValue(c.I(C::iTerminDni));
    ceIleKopii->setValue(c.I(C::iKopieUmowy));
    ceKopieRachunku->setValue(c.I(C::iKopieRachunku));
    ceKopiePokwitowania->setValue(c.I(C::iKopiePokwitowania));
    cbRachunek->setChecked(c.B(C::bRachunek));
    cbPokwitowanie->setChecked(c.B(C::bPokwitowanie));
    // The contract stores "without a date", so the box shows the negation.
    cbDataRachunku->setChecked(!c.B(C::bRachunekBezDaty));
    cbDataPokwitowania->setChecked(!c.B(C::bPokwitowanieBezDaty));
    deRachunku->setDate(c.D(C::dRachunku));
    dePokwitowania->setDate(c.D(C::dPokwitowania));
    eTekstRachunku->setText(c.S(C::sTekstRachunku));
    eTekstPokwitowania->setText(c.S(C::sTekstPokwitowania));
    // Set after the prefix, suffix, number and date, because setting the prefix and suffix emits
    // textChanged, which rewrites this label through showNumber; this keeps the stored text.
    lbNumer->setText(c.S(C::sNumer));
    // Fills the payment-date label and gives the panel its settlement date.
    showPaymentDate();
}

void ContractPages::store(TUmowa& c) const
{
    auto& e = c.extra;
    c.SetB(C::bODzielo, rbODzielo->isChecked());
    // The number and its printed text are stored separately; the text is whatever the label shows,
    // and load restores it unchanged.
    e.i[C::iNumer] = IntOf(ceNumer);
    e.s[C::sNumer] = lbNumer->text();
    e.d[C::dZawarcia] = deData->date();
    e.s[C::sMiejsce] = eMiejsceSporzadzenia->text();
    e.s[C::sNaglowek] = eNaglowek->text();
    e.d[C::dOd] = deOd->date();
    e.d[C::dDo] = deDo->date();
    e.s[C::sPrzedmiot] = mPrzedmiot->toPlainText();
    const std::pair<QCheckBox*, int> clauses[] = {{cbNieWykonanie, C::bNieWykonanie}, {cbWykonanieWadliwe, C::bWykonanieWadliwe},
                                                  {cbOdstapienie, C::bOdstapienie},   {cbPisemnie, C::bPisemnie},
                                                  {cbWskazowki, C::bWskazowki},       {cbKC, C::bKC}};
    for (const auto& [box, flag] : clauses)
        c.SetB(flag, box->isChecked());
    e.s[C::sPostanowienia] = mPostanowienia->toPlainText();
    // Stores the panel's current input together with its settlement.
    StoreSettlement(c, panel->input(), panel->settlement());
    e.i[C::iTerminDni] = IntOf(ceTerminDni);
    // Uses the same rule as the default deadline. The edit window overwrites this slot with its
    // own deadline field.
    e.d[C::dTerminZaplaty] = deDo->date() != 0 ? deDo->date() + IntOf(ceTerminDni) : 0;
    e.i[C::iKopieUmowy] = IntOf(ceIleKopii);
    e.i[C::iKopieRachunku] = IntOf(ceKopieRachunku);
    e.i[C::iKopiePokwitowania] = IntOf(ceKopiePokwitowania);
    c.SetB(C::bRachunek, cbRachunek->isChecked());
    c.SetB(C::bPokwitowanie, cbPokwitowanie->isChecked());
    c.SetB(C::bRachunekBezDaty, !cbDataRachunku->isChecked());
    c.SetB(C::bPokwitowanieBezDaty, !cbDataPokwitowania->isChecked());
    // An unchecked date box stores 0 instead of the date shown.
    e.d[C::dRachunku] = cbDataRachunku->isChecked() ? deRachunku->date() : 0;
    e.d[C::dPokwitowania] = cbDataPokwitowania->isChecked() ? dePokwitowania->date() : 0;
    e.s[C::sTekstRachunku] = eTekstRachunku->text();
    e.s[C::sTekstPokwitowania] = eTekstPokwitowania->text();
}
