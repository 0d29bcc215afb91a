/*
 * Builds the balance-confirmation dialog, keeps its inputs between runs and prints the letter.
 * Every input change runs rbBrakSaldaClick, which reads the form through input() and shows the
 * balance in figures and in words. bDrukujClick reads the same input() and prints the two-part
 * sheet through PrintBalanceLetter. Only when that reports true does it journal the letter and, if
 * asked, print a cover letter on an address page. The updating_ flag is handed to the settings
 * restore, and the recompute slot returns at once while it is set.
 */
#include "calc/windows/balance_letter_window.h"

#include "contacts/contact_databases.h"
#include "contacts/contact_item.h"
#include "core/messages.h"
#include "journal/journal_databases.h"
#include "journal/windows/journal_view_window.h"
#include "platform/clock.h"
#include "print/address_page.h"
#include "print/windows/address_page_printing.h"
#include "print/windows/table_printing.h"
#include "text/words.h"
#include "widgets/calc_edit.h"
#include "widgets/date_edit.h"
#include "widgets/form_builders.h"
#include "widgets/history_edit.h"
#include "widgets/named.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The journal kind under which each balance letter that reaches paper is recorded.
constexpr int kBalanceLetterKind = 17;

// Both halves alike: the issuer and addressee split in the middle, a small
// header row, every grid line and both rules; the title column takes what
// the amounts leave of the width.
qel::TableOptions HalfOptions(const QString& title, const QString& left, const QString& right, const QString& note)
{
    // Fields not set here keep TableOptions' defaults. Both halves are built by this one function,
    // so they differ only in their texts.
    qel::TableOptions o;
    o.tableTitle = title;
    o.topLeft = left;
    o.topRight = right;
    o.note = note;
    o.topSplit = 50;
    o.padX = 5;
    o.padY = 10;
    o.headerRowSmall = true;
    o.ruleBelowTitle = true;
    o.ruleAboveNote = true;
    o.stretchColumn = 0;
    return o;
}

bool PrintBalanceLetter(const BalanceLetter& letter)
{
    // Upper and lower halves go out as one job under the balance letter's job title. The returned
    // flag is what bDrukujClick uses to tell a letter that reached paper from one that did not.
    return qel::PrintTableTwoParts(
        BalanceLetterJobTitle(), letter.upperRows,
        HalfOptions(letter.upperTitle, letter.upperLeft, letter.upperRight, letter.upperNote), letter.lowerRows,
        HalfOptions(letter.lowerTitle, letter.lowerLeft, letter.lowerRight, letter.lowerNote), true);
}

}  // namespace

TeNoweWezwanieDopotwierdzeniaSalda::TeNoweWezwanieDopotwierdzeniaSalda(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TeNoweWezwanieDopotwierdzeniaSalda"));
    setWindowTitle(BalanceLetterTitle());

    QLabel* heading = qel::NamedLabel("lbNaglowek", "   Wezwanie do potwierdzenia salda", this);
    QFont headingFont = heading->font();
    headingFont.setBold(true);
    // Bold, at 1.3 times the label's current point size.
    headingFont.setPointSizeF(headingFont.pointSizeF() * 1.3);
    heading->setFont(headingFont);

    eTytulem = Named("eTytulem", new qel::HistoryEdit(this));
    deNaDzien = Named("deNaDzien", new qel::DateEdit(this));
    // The date is proposed from today. The stored deNaDzien.Text restored below replaces it on
    // later runs, so only a first run shows this value.
    deNaDzien->setDate(DefaultBalanceDate(qel::ToDateTime(qel::Today())));
    rbBrakSalda = Named("rbBrakSalda", new QRadioButton(QStringLiteral("brak salda, brak rozliczeń w bieżącym okresie"), this));
    rbBrakSalda->setChecked(true);
    rbJestSaldo = Named("rbJestSaldo", new QRadioButton(QStringLiteral("saldo na bazie rozliczeń:"), this));
    pRozliczenia = Named("pRozliczenia", new QWidget(this));
    // Both amount edits live inside pRozliczenia, so hiding that panel hides them together with
    // their captions.
    ceNaleznosc = qel::AmountEdit("ceNaleznosc", pRozliczenia);
    ceWplynelo = qel::AmountEdit("ceWplynelo", pRozliczenia);
    lbSaldo = qel::BoldLabel("lbSaldo", this);
    lbSaldoSlownie = qel::NamedLabel("lbSaldoSlownie", "", this);
    lbSaldoSlownie->setWordWrap(true);
    eKontoMa = Named("eKontoMa", new QLineEdit(this));
    eKontoWinien = Named("eKontoWinien", new QLineEdit(this));
    cbStronaAdresowa = Named(
        "cbStronaAdresowa", new QCheckBox(QStringLiteral("wydrukuj także stronę adresową do wysłania wezwania w kopercie"), this));
    bDrukuj = Named("bDrukuj", new QPushButton(QStringLiteral("Drukuj wezwanie do potwierdzenia salda..."), this));
    bDrukuj->setAutoDefault(false);  // Enter in an amount must not print

    auto* settlements = new QGridLayout(pRozliczenia);
    settlements->setContentsMargins(20, 0, 0, 0);
    settlements->addWidget(qel::NamedLabel("lbOpisNaleznosc", "Nasza należność:", pRozliczenia), 0, 0);
    settlements->addWidget(ceNaleznosc, 0, 1);
    settlements->addWidget(qel::NamedLabel("lbOpisWplynelo", "Wpłynęło do nas", pRozliczenia), 1, 0);
    settlements->addWidget(ceWplynelo, 1, 1);
    settlements->setColumnMinimumWidth(1, 150);
    settlements->setColumnStretch(2, 1);

    auto* accounts = new QHBoxLayout;
    accounts->setSpacing(6);
    accounts->addWidget(qel::NamedLabel("lbOpisKontoMa", "MA", this));
    accounts->addWidget(eKontoMa, 1);
    accounts->addWidget(qel::NamedLabel("lbOpisKontoWinien", "Winien", this));
    accounts->addWidget(eKontoWinien, 1);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);
    int row = 0;
    grid->addWidget(qel::NamedLabel("lbOpisTytulem", "Tytuł należności (nazwa i data dokumentu):", this), row++, 0, 1, 3);
    grid->addWidget(eTytulem, row++, 0, 1, 3);
    grid->addWidget(qel::NamedLabel("lbOpisNaDzien", "saldo na dzień:", this), row, 0);
    grid->addWidget(deNaDzien, row++, 1);
    grid->addWidget(rbBrakSalda, row++, 0, 1, 3);
    grid->addWidget(rbJestSaldo, row++, 0, 1, 3);
    grid->addWidget(pRozliczenia, row++, 0, 1, 3);
    grid->addWidget(qel::NamedLabel("lbOpisSaldo", "Saldo wezwania:", this), row, 0);
    grid->addWidget(lbSaldo, row++, 1);
    grid->addWidget(lbSaldoSlownie, row++, 0, 1, 3);
    grid->addWidget(qel::NamedLabel("lbOpisKonto", "konto:", this), row, 0);
    grid->addLayout(accounts, row++, 1, 1, 2);
    grid->addWidget(cbStronaAdresowa, row++, 0, 1, 3);
    grid->setColumnMinimumWidth(1, 150);
    grid->setColumnStretch(2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bDrukuj);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(9, 6, 9, 9);
    layout->addWidget(heading);
    layout->addLayout(grid);
    layout->addStretch(1);  // the room of the hidden settlements stays below the inputs
    layout->addLayout(buttons);
    // The width is fixed at 500 and the height is whatever the laid-out content asks for now,
    // before rbBrakSaldaClick first hides the settlements panel.
    resize(500, sizeHint().height());

    // Each switch toggles both buttons, so the recompute runs once per button.
    for (QRadioButton* rb : {rbBrakSalda, rbJestSaldo})
        connect(rb, &QRadioButton::toggled, this, &TeNoweWezwanieDopotwierdzeniaSalda::rbBrakSaldaClick);
    for (qel::CalcEdit* e : {ceNaleznosc, ceWplynelo})
        connect(e, &qel::CalcEdit::changed, this, &TeNoweWezwanieDopotwierdzeniaSalda::rbBrakSaldaClick);
    connect(bDrukuj, &QPushButton::clicked, this, &TeNoweWezwanieDopotwierdzeniaSalda::bDrukujClick);

    // The listed properties are restored over the defaults set above. The balance labels are not
    // stored; the call that follows rebuilds them.
    storage_ = std::make_unique<qel::FormStorage>(
        this, storageKey(), storageSection(),
        QStringList{QStringLiteral("eTytulem.History"), QStringLiteral("eTytulem.Text"),
                    QStringLiteral("ceWplynelo.Value"), QStringLiteral("ceNaleznosc.Value"),
                    QStringLiteral("rbBrakSalda.Checked"), QStringLiteral("rbJestSaldo.Checked"),
                    QStringLiteral("eKontoMa.Text"), QStringLiteral("eKontoWinien.Text"),
                    QStringLiteral("cbStronaAdresowa.Checked"), QStringLiteral("deNaDzien.Text")});
    storage_->restoreQuietly(updating_);
    // Recomputing right after the restore makes the panel's visibility and the balance labels
    // follow the restored radio choice and amounts.
    rbBrakSaldaClick();
    qel::FocusFirstInput(this);
}

TeNoweWezwanieDopotwierdzeniaSalda::~TeNoweWezwanieDopotwierdzeniaSalda() = default;

// The demand-letter dialog returns the same key; only the section keeps the two forms apart.
QString TeNoweWezwanieDopotwierdzeniaSalda::storageKey()
{
    return QStringLiteral("Software\\QEL\\Wertal");
}

QString TeNoweWezwanieDopotwierdzeniaSalda::storageSection()
{
    // The family's programs read the inputs under this name, misspelt as it is.
    return QStringLiteral("NoweWezwanieDoPotwierdzenieSalda");
}

// Read fresh at each call. issueDate is today at that moment, so a dialog left open past midnight
// prints the new day.
BalanceInput TeNoweWezwanieDopotwierdzeniaSalda::input() const
{
    BalanceInput in;
    in.title = eTytulem->text();
    in.hasBalance = rbJestSaldo->isChecked();
    in.receivable = Money::FromReal(ceNaleznosc->value());
    in.received = Money::FromReal(ceWplynelo->value());
    in.accountMa = eKontoMa->text();
    in.accountWinien = eKontoWinien->text();
    in.issueDate = qel::ToDateTime(qel::Today());
    in.balanceDate = deNaDzien->date();
    return in;
}

// Recomputes when shown, so the labels match the inputs as they stand then.
void TeNoweWezwanieDopotwierdzeniaSalda::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    rbBrakSaldaClick();
}

void TeNoweWezwanieDopotwierdzeniaSalda::rbBrakSaldaClick()
{
    // Set during the settings restore; returning here keeps half-restored inputs from being read.
    if (updating_)
        return;
    pRozliczenia->setVisible(rbJestSaldo->isChecked());
    // BalanceOf gets the whole input, including hasBalance, so the radio choice decides the figure
    // as well as the two amounts.
    const Money balance = BalanceOf(input());
    lbSaldo->setText(FormatMoney(balance));
    lbSaldoSlownie->setText(AmountInWords(balance));
}

void TeNoweWezwanieDopotwierdzeniaSalda::bDrukujClick()
{
    tQelItem* user = CurrentUser();
    tQelItem* contractor = CurrentContractor();
    // Both parties are required. With both missing, the user message is the one shown.
    if (!user || !contractor) {
        ShowMessage(QStringLiteral("*Nie mogę wydrukować wezwania.\r\n") +
                    (!user ? QStringLiteral("Wybierz lub utwórz nowego użytkownika.")
                           : QStringLiteral("Wybierz lub utwórz nowego kontrahenta.")));
        return;
    }
    const BalanceInput in = input();
    // The title is remembered before printing, so it stays in the history even when the letter
    // never reaches paper.
    eTytulem->remember();
    if (!PrintBalanceLetter(ComposeBalanceLetter(in, user->dane, contractor->dane)))
        return;  // only previewed: neither journaled nor sent with a cover letter

    // Journaled with the inputs read at the click and the same BalanceOf figure the dialog shows.
    // The outcome of the last print job goes with it.
    NewJournalEntry entry;
    entry.kind = kBalanceLetterKind;
    entry.title = in.title;
    entry.amount = BalanceOf(in);
    entry.date = in.issueDate;
    AddJournalEntryForContacts(entry, user, contractor, LastJobOutcome());

    // The cover letter comes only after journaling. Cancelling the layout choice (a negative
    // index) leaves the letter journaled without it.
    if (!cbStronaAdresowa->isChecked())
        return;
    const int layout = qel::PickAddressPageLayout();
    if (layout < 0)
        return;
    qel::PrintAddressPage(qel::EnvelopeFormatOf(layout), qel::WindowPositionOf(layout), &contractor->dane,
                          BalanceCoverLetter(user->dane), QString(), BalanceLetterTitle(), false);
}
