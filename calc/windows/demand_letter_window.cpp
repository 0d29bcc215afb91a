/*
 * Builds the demand-for-payment dialog, recomputes the demand on every input change and produces
 * the letter by mail or print. ceChange reads the form through input(), asks storedRate for the
 * compensation's euro rate for the due date's month, and shows ComputeDemand's interest, total and
 * words. That rate is cached per month in rateMonth_ and rate_. bDrukujClick runs produceLetter,
 * which fetches a missing rate, refreshes the form, checks the amounts, then mails or prints and
 * journals the printed letter. Any std::exception thrown on the way ends as a message.
 */
#include "calc/windows/demand_letter_window.h"

#include "care/mail.h"
#include "contacts/contact_databases.h"
#include "contacts/contact_item.h"
#include "contacts/windows/contact_picker_window.h"
#include "controls/color_button.h"
#include "core/messages.h"
#include "core/pick_and_input.h"
#include "dialogs/window_placement.h"
#include "dialogs/window_prompts.h"
#include "journal/journal_databases.h"
#include "journal/windows/journal_view_window.h"
#include "platform/clock.h"
#include "print/address_page.h"
#include "print/print_settings.h"
#include "print/windows/address_page_printing.h"
#include "print/windows/markup_printing.h"
#include "print/windows/print_job.h"
#include "text/dates.h"
#include "text/markup_text.h"
#include "text/strings.h"
#include "text/words.h"
#include "widgets/calc_edit.h"
#include "widgets/date_edit.h"
#include "widgets/form_builders.h"
#include "widgets/named.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The journal kind written by produceLetter and read back by EarlierSubjects, so only demand
// letters feed the title history.
constexpr int kDemandKind = 14;

QCheckBox* Box(const char* name, const char* caption, QWidget* parent)
{
    return Named(name, new QCheckBox(QString::fromUtf8(caption), parent));
}

// Date inputs start at today, and a stored date replaces this only for fields in the storage list.
// The issue date therefore starts at today on every opening, while the due date returns as last
// left.
qel::DateEdit* TodayInput(const char* name, QWidget* parent)
{
    auto* edit = Named(name, new qel::DateEdit(parent));
    edit->setQDate(qel::Today());
    return edit;
}

// The titles of the letters in the journal, newest first: the subject's history.
QStringList EarlierSubjects()
{
    // Scans the whole journal in index order and keeps each non-empty demand title once. The first
    // occurrence fixes a title's position and later duplicates are dropped.
    QStringList subjects;
    tQelList& journal = Dziennik();
    for (int k = 0; k < journal.Count(); ++k) {
        const auto* entry = dynamic_cast<const TDziennikItem*>(journal.ItemAt(k));
        if (entry && entry->Kind() == kDemandKind && !entry->g.s[TDziennikItem::sTresc].isEmpty() &&
            !subjects.contains(entry->g.s[TDziennikItem::sTresc]))
            subjects.append(entry->g.s[TDziennikItem::sTresc]);
    }
    return subjects;
}

}  // namespace

TeNoweWezwanieDozaplaty::TeNoweWezwanieDozaplaty(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TeNoweWezwanieDozaplaty"));
    setWindowTitle(QStringLiteral("Nowe wezwanie do zaplaty"));

    eTytulem = Named("eTytulem", new QLineEdit(this));
    // The completer is owned by the line edit. Being case-insensitive and matching anywhere,
    // typing part of a document name offers every earlier subject that contains it.
    auto* history = new QCompleter(EarlierSubjects(), eTytulem);
    history->setCaseSensitivity(Qt::CaseInsensitive);
    history->setFilterMode(Qt::MatchContains);
    eTytulem->setCompleter(history);
    ceKwotaGlowna = qel::AmountEdit("ceKwotaGlowna", this);
    ceKwotaGlowna->setDisplayFormat(QStringLiteral("= ,0.00 zł ="));
    ceKwotaGlowna->setMaxValue(2147483647.0);
    lbKwotaGlownaSlownie = qel::NamedLabel("lbKwotaGlownaSlownie", "", this);
    lbKwotaGlownaSlownie->setWordWrap(true);
    ceJuzZaplacono = qel::AmountEdit("ceJuzZaplacono", this);
    deTErminPlatnosci = TodayInput("deTErminPlatnosci", this);
    lbKiedy = qel::NamedLabel("lbKiedy", "", this);
    cbPrzesunTermin = Box("cbPrzesunTermin", "termin w dniu wolnym przesuń na dzień roboczy", this);
    cbPrzesunTermin->setChecked(true);
    deDataWystawienia = TodayInput("deDataWystawienia", this);
    cbRodzajOdsetek = Named("cbRodzajOdsetek", new QComboBox(this));
    cbRodzajOdsetek->addItems(DemandInterestItems());
    ceStopaOdsetek = Named("ceStopaOdsetek", new qel::CalcEdit(this));
    ceStopaOdsetek->setDisplayFormat(QStringLiteral("0.00%"));
    lbRocznie = qel::NamedLabel("lbRocznie", "rocznie", this);
    cbPodmiotLeczniczy = Box("cbPodmiotLeczniczy", "dłużnik jest podmiotem leczniczym", this);
    cbRekompensata = Box("cbRekompensata", "dolicz rekompensatę za koszty odzyskiwania należności", this);
    lbRekompensata = qel::NamedLabel("lbRekompensata", "", this);
    lbRekompensata->setWordWrap(true);
    cbDoliczOdsetki = Box("cbDoliczOdsetki", "dolicz odsetki", this);
    cbTylkoOdsetki = Box("cbTylkoOdsetki", "należność główną zapłacono, wezwanie dotyczy tylko odsetek", this);
    ceKwotaOdsetek = qel::AmountEdit("ceKwotaOdsetek", this);
    ceKwotaOdsetek->setReadOnly(true);
    ceKwotaOdsetek->setFocusPolicy(Qt::NoFocus);
    ceSuma = qel::AmountEdit("ceSuma", this);
    ceSuma->setReadOnly(true);
    ceSuma->setFocusPolicy(Qt::NoFocus);
    lbSumaSlownie = qel::NamedLabel("lbSumaSlownie", "", this);
    lbSumaSlownie->setWordWrap(true);
    cbPierwsze = Box("cbPierwsze", "pierwsze, uprzejme", this);
    cbOstateczne = Box("cbOstateczne", "ostateczne, groźne", this);
    // A QButtonGroup is exclusive by default, so the two tone boxes act like radio buttons:
    // checking one unchecks the other, and both toggles reach ceChange.
    auto* tone = new QButtonGroup(this);
    tone->addButton(cbPierwsze);
    tone->addButton(cbOstateczne);
    cbPierwsze->setChecked(true);
    cbKlauzulaOKRS = Box("cbKlauzulaOKRS", "klauzula o rejestrze dłużników niewypłacalnych", this);
    cbKlauzulaoSciganiuKarnym = Box("cbKlauzulaoSciganiuKarnym", "klauzula o ściganiu karnym", this);
    cbMailem = Box("cbMailem", "wyślij mailem zamiast drukowania", this);
    cbNaStronieAdresowej = Box("cbNaStronieAdresowej", "na stronie adresowej, gotowe do wysyłki", this);
    bDrukuj = Named("bDrukuj", new QPushButton(QStringLiteral("Drukuj wezwanie do zapłaty..."), this));
    bDrukuj->setAutoDefault(false);
    bZamknij = Named("bZamknij", new TqelColorButton(this));
    bZamknij->setKind(TqelColorButton::Kind::Close);
    bZamknij->setAutoDefault(false);  // Enter in an amount must not close the window

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    int row = 0;
    grid->addWidget(qel::NamedLabel("lbOpisTytulem", "Tytuł należności (nazwa i data dokumentu):", this), row++, 0, 1, 3);
    grid->addWidget(eTytulem, row++, 0, 1, 3);
    grid->addWidget(qel::NamedLabel("lbOpisKwotaGlowna", "Należność główna:", this), row, 0);
    grid->addWidget(ceKwotaGlowna, row++, 1);
    grid->addWidget(lbKwotaGlownaSlownie, row++, 0, 1, 3);
    grid->addWidget(qel::NamedLabel("lbOpisJuzZaplacono", "Już zapłacono:", this), row, 0);
    grid->addWidget(ceJuzZaplacono, row++, 1);
    grid->addWidget(qel::NamedLabel("lbOpisTerminPlatnosci", "Termin płatności:", this), row, 0);
    grid->addWidget(deTErminPlatnosci, row, 1);
    grid->addWidget(lbKiedy, row++, 2);
    grid->addWidget(cbPrzesunTermin, row++, 1, 1, 2);
    grid->addWidget(qel::NamedLabel("lbOpisDataWystawienia", "Data wystawienia:", this), row, 0);
    grid->addWidget(deDataWystawienia, row++, 1);
    grid->addWidget(qel::NamedLabel("lbOpisRodzajOdsetek", "Odsetki:", this), row, 0);
    grid->addWidget(cbRodzajOdsetek, row, 1);
    auto* rate = new QHBoxLayout;
    rate->addWidget(ceStopaOdsetek);
    rate->addWidget(lbRocznie);
    rate->addStretch();
    grid->addLayout(rate, row++, 2);
    grid->addWidget(cbPodmiotLeczniczy, row++, 1, 1, 2);
    grid->addWidget(cbRekompensata, row++, 1, 1, 2);
    grid->addWidget(lbRekompensata, row++, 1, 1, 2);
    grid->addWidget(cbDoliczOdsetki, row++, 1, 1, 2);
    grid->addWidget(cbTylkoOdsetki, row++, 1, 1, 2);
    grid->addWidget(qel::NamedLabel("lbOpisKwotaOdsetek", "Należne odsetki:", this), row, 0);
    grid->addWidget(ceKwotaOdsetek, row++, 1);
    grid->addWidget(qel::NamedLabel("lbOpisSuma", "Suma należności", this), row, 0);
    grid->addWidget(ceSuma, row++, 1);
    grid->addWidget(lbSumaSlownie, row++, 0, 1, 3);
    grid->addWidget(qel::NamedLabel("lbOpisWezwanie", "Wezwanie:", this), row, 0);
    grid->addWidget(cbPierwsze, row, 1);
    grid->addWidget(cbOstateczne, row++, 2);
    grid->addWidget(cbKlauzulaOKRS, row++, 1, 1, 2);
    grid->addWidget(cbKlauzulaoSciganiuKarnym, row++, 1, 1, 2);
    grid->addWidget(cbMailem, row++, 1, 1, 2);
    grid->addWidget(cbNaStronieAdresowej, row++, 1, 1, 2);
    grid->setColumnStretch(2, 1);
    grid->setColumnMinimumWidth(1, 150);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bDrukuj);
    buttons->addStretch();
    buttons->addWidget(bZamknij);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    resize(600, sizeHint().height());

    // Every input except the interest kind recomputes directly. The combo goes through
    // cbRodzajOdsetekChange first, so the compensation box is set before the recompute.
    for (qel::CalcEdit* e : {ceKwotaGlowna, ceJuzZaplacono, ceStopaOdsetek})
        connect(e, &qel::CalcEdit::changed, this, &TeNoweWezwanieDozaplaty::ceChange);
    for (qel::DateEdit* e : {deTErminPlatnosci, deDataWystawienia})
        connect(e, &qel::DateEdit::changed, this, &TeNoweWezwanieDozaplaty::ceChange);
    for (QCheckBox* box : {cbPrzesunTermin, cbPodmiotLeczniczy, cbRekompensata, cbDoliczOdsetki, cbTylkoOdsetki,
                           cbPierwsze, cbOstateczne, cbKlauzulaOKRS, cbKlauzulaoSciganiuKarnym, cbMailem,
                           cbNaStronieAdresowej})
        connect(box, &QCheckBox::toggled, this, &TeNoweWezwanieDozaplaty::ceChange);
    connect(eTytulem, &QLineEdit::textChanged, this, &TeNoweWezwanieDozaplaty::ceChange);
    connect(cbRodzajOdsetek, &QComboBox::currentIndexChanged, this, &TeNoweWezwanieDozaplaty::cbRodzajOdsetekChange);
    connect(bDrukuj, &QPushButton::clicked, this, &TeNoweWezwanieDozaplaty::bDrukujClick);

    storage_ = std::make_unique<qel::FormStorage>(
        this, storageKey(), storageSection(),
        QStringList{QStringLiteral("cbDoliczOdsetki.Checked"), QStringLiteral("cbTylkoOdsetki.Checked"),
                    QStringLiteral("ceKwotaGlowna.Text"), QStringLiteral("ceKwotaGlowna.Value"),
                    QStringLiteral("ceKwotaOdsetek.Value"), QStringLiteral("ceStopaOdsetek.Value"),
                    QStringLiteral("ceSuma.Value"), QStringLiteral("deTErminPlatnosci.Text"),
                    QStringLiteral("eTytulem.Text"), QStringLiteral("cbKlauzulaOKRS.Checked"),
                    QStringLiteral("cbKlauzulaoSciganiuKarnym.Checked"), QStringLiteral("cbMailem.Checked"),
                    QStringLiteral("cbOstateczne.Checked"), QStringLiteral("cbPierwsze.Checked"),
                    QStringLiteral("ceJuzZaplacono.Text"), QStringLiteral("ceJuzZaplacono.Value"),
                    QStringLiteral("cbNaStronieAdresowej.Checked"), QStringLiteral("cbRodzajOdsetek.ItemIndex"),
                    QStringLiteral("cbPrzesunTermin.Checked"), QStringLiteral("cbPodmiotLeczniczy.Checked"),
                    QStringLiteral("cbRekompensata.Checked")});
    // Restores over the defaults above. The stored rate is then overwritten with the print
    // settings' rate, so the rate field does not open with the last letter's value.
    storage_->restoreQuietly(updating_);
    ceStopaOdsetek->setValue(qel::CurrentPrintSettings().interestRate.toDouble());
    ceChange();
    qel::FocusFirstInput(this);
}

TeNoweWezwanieDozaplaty::~TeNoweWezwanieDozaplaty() = default;

QString TeNoweWezwanieDozaplaty::storageKey()
{
    return QStringLiteral("Software\\QEL\\Wertal");
}

QString TeNoweWezwanieDozaplaty::storageSection()
{
    return QStringLiteral("NoweWezwanieDoZaplaty");
}

void TeNoweWezwanieDozaplaty::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The rate of the print options, whatever the last letter used.
    ceStopaOdsetek->setValue(qel::CurrentPrintSettings().interestRate.toDouble());
    // Recomputes with the rate just set, since updating_ is clear here and the setValue alone may
    // not reach ceChange.
    ceChange();
}

// Read fresh at each call. The dates are floored to whole days, so only the day part, without any
// time of day, reaches the computation.
DemandInput TeNoweWezwanieDozaplaty::input() const
{
    DemandInput in;
    in.subject = eTytulem->text();
    in.principal = Money::FromReal(ceKwotaGlowna->value());
    in.paid = Money::FromReal(ceJuzZaplacono->value());
    in.due = std::floor(deTErminPlatnosci->date());
    in.issued = std::floor(deDataWystawienia->date());
    in.interestItem = cbRodzajOdsetek->currentIndex();
    in.annualRate = Money::FromReal(ceStopaOdsetek->value());
    in.healthCareDebtor = cbPodmiotLeczniczy->isChecked();
    in.moveDeadline = cbPrzesunTermin->isChecked();
    in.addInterest = cbDoliczOdsetki->isChecked();
    in.interestOnly = cbTylkoOdsetki->isChecked();
    in.compensation = cbRekompensata->isChecked();
    in.finalTone = cbOstateczne->isChecked();
    in.registerClause = cbKlauzulaOKRS->isChecked();
    in.prosecutionClause = cbKlauzulaoSciganiuKarnym->isChecked();
    return in;
}

// No rate is needed when the compensation does not apply or comes to zero euro. Otherwise the
// store is read only when the due date's month-end differs from the last one asked; rateMonth_
// starts at -1, so the first request reads. A rate missing from the store is cached as nullopt
// too, so the same month is not asked again until produceLetter downloads it into rate_.
std::optional<EuroRate> TeNoweWezwanieDozaplaty::storedRate(const DemandInput& in)
{
    if (!CompensationApplies(in) || CompensationEuro(in.principal, in.due) == 0)
        return std::nullopt;
    const TDateTime month = CompensationRateMonthEnd(in.due);
    if (month != rateMonth_) {
        rateMonth_ = month;
        rate_ = StoredEuroRate(month);
    }
    return rate_;
}

void TeNoweWezwanieDozaplaty::cbRodzajOdsetekChange()
{
    // While updating_ is set during the restore, the restored compensation box is left as stored.
    if (updating_)
        return;
    // The compensation goes with the commercial interest unless the user says otherwise.
    if (cbRodzajOdsetek->currentIndex() == diCommercial)
        cbRekompensata->setChecked(true);
    ceChange();
}

void TeNoweWezwanieDozaplaty::ceChange()
{
    if (updating_)
        return;
    const DemandInput in = input();
    // Interest kinds listed before diTaxArrears take the user's annual rate, so only they show the
    // rate field and its caption.
    const bool linear = in.interestItem < diTaxArrears;
    const bool commercial = in.interestItem == diCommercial;
    lbKiedy->setText(RelativeDayPhrase(in.due));
    lbKwotaGlownaSlownie->setText(AmountInWords(in.principal));
    ceStopaOdsetek->setVisible(linear);
    lbRocznie->setVisible(linear);
    // Hidden boxes keep their state, and input() still reads them whatever is shown.
    cbPodmiotLeczniczy->setVisible(commercial);
    cbRekompensata->setVisible(commercial);
    // ComputeDemand gets whatever rate the cache holds for the due month, possibly none.
    const DemandAmounts a = ComputeDemand(in, storedRate(in));
    lbRekompensata->setText(CompensationLabel(a.compensation));
    lbRekompensata->setVisible(commercial && a.compensation.owed());
    // Raised while the computed fields are written, so any slot their changes reach returns early
    // instead of recomputing.
    updating_ = true;
    ceKwotaOdsetek->setValue(a.interest.interest.toDouble());
    ceSuma->setValue(a.total.toDouble());
    updating_ = false;
    lbSumaSlownie->setText(AmountInWords(a.total));
}

void TeNoweWezwanieDozaplaty::bDrukujClick()
{
    // Anything thrown as std::exception in produceLetter, including failed amount checks, ends
    // here as a message and stops the letter before it is journaled.
    try {
        produceLetter();
    } catch (const std::exception& error) {
        ShowMessage(ErrorMessageOf(error));
    }
}

void TeNoweWezwanieDozaplaty::produceLetter()
{
    tQelItem* user = CurrentUser();
    tQelItem* contractor = CurrentContractor();
    // Both parties are required. With both missing, the user message is the one shown.
    if (!user || !contractor) {
        ShowMessage(QStringLiteral("*Nie można wydrukować wezwania."),
                    user ? QStringLiteral("Wybierz lub utwórz nowego kontrahenta.")
                         : QStringLiteral("Wybierz lub utwórz nowego użytkownika."));
        return;
    }
    const TDane& recipient = contractor->dane;
    const QString email = recipient[TDane::email].trimmed();
    const bool mail = cbMailem->isChecked();
    // Mail needs a valid contractor address. It is checked before any computation or download.
    if (mail && !IsValidEmail(email))
        RaiseError(QStringLiteral("Klient nie ma maila! Możesz tylko wydrukować wezwanie."));

    const DemandInput in = input();
    std::optional<EuroRate> rate = storedRate(in);
    // When a rate is needed but the cache holds none, it is downloaded for the due date's
    // month-end. storedRate has just set rateMonth_ to that month, so the downloaded rate then
    // serves every later recompute for it.
    if (CompensationApplies(in) && CompensationEuro(in.principal, in.due) > 0 && !rate) {
        // Never a guessed amount: without the month's rate nothing is produced.
        rate_ = DownloadEuroRate(CompensationRateMonthEnd(in.due));
        rate = rate_;
    }
    // Refreshes the form with the final rate. The journal amount below is read back from ceSuma,
    // so it matches the figures of this letter.
    ceChange();
    const DemandAmounts a = ComputeDemand(in, rate);
    // Checked before anything is sent or printed.
    CheckDemandAmounts(in, a);

    // Only a letter of an invoice has a number, and this program has no invoices.
    const QString title = DemandLetterTitle(in);
    const QString text =
        OneLineText(DemandLetterText(user->dane, recipient, in, a, QString(), !mail && cbNaStronieAdresowej->isChecked()));
    if (mail) {
        // The mail body is the plain-text form of the letter markup. After sending, the same body
        // is shown as confirmation, and the function returns before the journal step, so mailed
        // letters are not journaled.
        const QString body = MarkupToPlain(text, false);
        if (!SendMailMapi(body, QString(), title, false, email, recipient[TDane::ImieNazwisko])) {
            RaiseError(QStringLiteral("Nie podano adresu e-mail odbiorcy wezwania!\r\n") + recipient[TDane::Nazwa] +
                       QStringLiteral("\r\n") + ShortAddress(recipient));
        }
        ShowMessage(QStringLiteral("*Mail został wysłany.\r\n") + body);
        return;
    }
    if (cbNaStronieAdresowej->isChecked()) {
        const int layout = qel::PickAddressPageLayout();
        // A negative layout means none was chosen: nothing is printed or journaled.
        if (layout < 0)
            return;
        qel::PrintAddressPage(qel::EnvelopeFormatOf(layout), qel::WindowPositionOf(layout), &recipient, text,
                              QStringLiteral("<titlefont>") + title, title, false);
    } else {
        // Plain printing sets portrait on the program's printer first; the address-page path
        // leaves the orientation as it is.
        qel::ProgramPrinter().setPageOrientation(QPageLayout::Portrait);
        qel::PrintMarkup(title, text);
    }
    // Journaled with the subject, the issue date and the total shown in ceSuma, together with the
    // outcome of the last print job.
    NewJournalEntry entry;
    entry.kind = kDemandKind;
    entry.title = in.subject;
    entry.amount = Money::FromReal(ceSuma->value());
    entry.date = in.issued;
    AddJournalEntryForContacts(entry, user, contractor, LastJobOutcome());
}

void ShowDemandLetter(QWidget* parent)
{
    RequireCurrentUser();
    RequireCurrentContractor();
    // The window lives on the stack for the modal run and is destroyed when that run ends.
    TeNoweWezwanieDozaplaty window;
    qel::PlaceWindow(window, parent);
    qel::ExecModal(window);
}
