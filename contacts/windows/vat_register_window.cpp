/*
 * Looks up a NIP in the VAT register and shows the answer in a read-only window. The constructor
 * runs the search once under a wait cursor and keeps the result in result_. On success it builds
 * check_ from the answer and the contact's account, asks the register again when that account may
 * be a virtual one, and records the check. ShowAnswer then fills the labels and enables the
 * buttons from result_. After that, the transfer, copy and print buttons work only on the stored
 * result_ and check_ and never query the register again.
 */
#include "contacts/windows/vat_register_window.h"

#include "contacts/windows/contact_editor_window.h"
#include "core/cursors.h"
#include "core/messages.h"
#include "dialogs/window_prompts.h"
#include "platform/clock.h"
#include "print/windows/markup_printing.h"
#include "text/identifiers.h"
#include "widgets/clipboard.h"
#include "widgets/named.h"
#include "whitelist/register_confirmation.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using F = TDane::Field;

namespace {

// Value labels can be selected with the mouse, so register data can be copied out, and they wrap
// so long addresses and account lists stay within the form's width.
QLabel* Value(const char* name, QWidget* parent)
{
    auto* label = Named(name, new QLabel(parent));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

QString DayText(QDate day)
{
    return day.toString(QStringLiteral("dd-MM-yyyy"));
}

// An empty register field is shown as an en dash, so it does not look like a row that failed to
// load.
QString OrDash(const QString& text)
{
    return text.isEmpty() ? QStringLiteral("–") : text;
}

}  // namespace

TeBialaLista::TeBialaLista(const QString& nip, const QString& account, TeEdycjaDanych* editor, QWidget* parent)
    : QDialog(parent), editor_(editor), day_(qel::Today())
{
    setObjectName(QStringLiteral("eBialaLista"));
    setWindowTitle(QStringLiteral("Wykaz podatników VAT (biała lista)"));

    lbStatus = Value("lbStatus", this);
    QFont bold = lbStatus->font();
    bold.setBold(true);
    lbStatus->setFont(bold);
    lbNazwa = Value("lbNazwa", this);
    lbAdres = Value("lbAdres", this);
    lbAdresDzialalnosci = Value("lbAdresDzialalnosci", this);
    lbRegon = Value("lbRegon", this);
    lbKrs = Value("lbKrs", this);
    lbRachunki = Value("lbRachunki", this);
    lbRachunki->setTextFormat(Qt::RichText);
    lbZapytanie = Value("lbZapytanie", this);
    lbKomunikat = Value("lbKomunikat", this);
    lbKomunikat->setStyleSheet(QStringLiteral("color: #c00000"));

    auto* form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignTop);
    form->addRow(QStringLiteral("Status VAT:"), lbStatus);
    form->addRow(QStringLiteral("Nazwa:"), lbNazwa);
    form->addRow(QStringLiteral("Adres siedziby:"), lbAdres);
    form->addRow(QStringLiteral("Adres działalności:"), lbAdresDzialalnosci);
    form->addRow(QStringLiteral("REGON:"), lbRegon);
    form->addRow(QStringLiteral("KRS:"), lbKrs);
    form->addRow(QStringLiteral("Rachunki:"), lbRachunki);
    form->addRow(QStringLiteral("Zapytanie:"), lbZapytanie);

    bPrzepisz = Named("bPrzepisz", new QPushButton(QStringLiteral("Przepisz dane do kontrahenta"), this));
    // Without an editor there is nothing to fill, so the button is hidden rather than just
    // disabled.
    bPrzepisz->setVisible(editor_ != nullptr);
    connect(bPrzepisz, &QPushButton::clicked, this, &TeBialaLista::bPrzepiszClick);
    bKopiuj = Named("bKopiuj", new QPushButton(QStringLiteral("Kopiuj potwierdzenie"), this));
    connect(bKopiuj, &QPushButton::clicked, this, &TeBialaLista::bKopiujClick);
    bDrukuj = Named("bDrukuj", new QPushButton(QStringLiteral("Drukuj potwierdzenie"), this));
    connect(bDrukuj, &QPushButton::clicked, this, &TeBialaLista::bDrukujClick);
    auto* close = Named("bZamknij", new QPushButton(QStringLiteral("Zamknij"), this));
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(bPrzepisz);
    buttons->addWidget(bKopiuj);
    buttons->addWidget(bDrukuj);
    buttons->addStretch();
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(lbKomunikat);
    layout->addStretch();
    layout->addLayout(buttons);
    resize(620, 420);

    {
        qel::CursorScope wait(qel::crHourglass);
        result_ = VatRegisterClient().search(nip, day_);
    }
    if (result_.failure.isEmpty()) {
        check_ = VatCheckOf(nip, day_, result_.answer, RegisterAccount(account));
        // Only an account the register reports as absent, for a subject that has virtual accounts,
        // needs the second query; any other case keeps the search's verdict.
        if (check_.accountResult == QStringLiteral("NIE") && result_.answer.subject && result_.answer.subject->hasVirtualAccounts)
            CheckVirtualAccount();
    }
    // Nothing is remembered on failure, and that includes a failed virtual-account query, because
    // CheckVirtualAccount writes its failure into result_.failure. In that case ShowAnswer also
    // treats the whole lookup as unanswered.
    if (result_.failure.isEmpty() && !RememberVatCheck(check_))
        lbKomunikat->setText(QStringLiteral("Nie udało się zapamiętać wyniku sprawdzenia w pliku ") + VatChecksPath() + u'.');
    ShowAnswer();
    close->setFocus();
}

void TeBialaLista::CheckVirtualAccount()
{
    // Only the register can tell whether an unlisted account is one of the virtual ones.
    qel::CursorScope wait(qel::crHourglass);
    // On success the verdict and the request's identifier and time come from this second query and
    // overwrite the ones check_ took from the search.
    const VatCheckResult checked = VatRegisterClient().check(check_.nip, check_.account, day_);
    if (!checked.failure.isEmpty()) {
        result_.failure = checked.failure;
        return;
    }
    check_.accountResult = checked.answer.assigned ? QStringLiteral("TAK") : QStringLiteral("NIE");
    check_.requestId = checked.answer.requestId;
    check_.requestDateTime = checked.answer.requestDateTime;
}

QString TeBialaLista::AccountsText() const
{
    // Call this only when a subject is present; ShowAnswer calls it only in the listed case. The
    // text is rich text, so every account number is HTML-escaped.
    const VatSubject& s = *result_.answer.subject;
    QStringList lines;
    for (const QString& a : s.accountNumbers) {
        QString line = GroupedAccountNumber(a).toHtmlEscaped();
        if (a == check_.account)
            line += QStringLiteral(" – konto kontrahenta, jest w wykazie");
        lines << line;
    }
    // An account marked as in the register that is not among the listed numbers can only have come
    // from the virtual-account query, so it gets its own line.
    if (!check_.account.isEmpty() && !s.accountNumbers.contains(check_.account) && check_.accountResult == QStringLiteral("TAK"))
        lines << GroupedAccountNumber(check_.account).toHtmlEscaped() +
                     QStringLiteral(" – konto kontrahenta, jest w wykazie (rachunek wirtualny)");
    if (!check_.account.isEmpty() && check_.accountResult == QStringLiteral("NIE"))
        lines << QStringLiteral("<span style=\"color:#c00000\">") + GroupedAccountNumber(check_.account).toHtmlEscaped() +
                     QStringLiteral(" – konto kontrahenta, BRAK w wykazie</span>");
    // With no listed accounts and no contact account, the label gets a plain note instead of an
    // empty cell.
    return lines.isEmpty() ? QStringLiteral("brak rachunków w wykazie") : lines.join(QStringLiteral("<br>"));
}

// There are three states. After a failure only the status and the failure message are shown and
// the copy and print buttons stay disabled. A NIP that is not in the register shows the request
// and the not-listed text. A listed subject fills every label and also enables the transfer
// button.
void TeBialaLista::ShowAnswer()
{
    const bool answered = result_.failure.isEmpty();
    const bool listed = answered && result_.answer.subject.has_value();
    bKopiuj->setEnabled(answered);
    bDrukuj->setEnabled(answered);
    bPrzepisz->setEnabled(listed);
    if (!answered) {
        lbStatus->setText(QStringLiteral("nie sprawdzono"));
        lbKomunikat->setText(result_.failure);
        return;
    }
    lbZapytanie->setText(result_.answer.requestId + QStringLiteral(", ") + result_.answer.requestDateTime);
    if (!listed) {
        lbStatus->setText(NotInRegisterText(check_.nip, day_));
        return;
    }
    const VatSubject& s = *result_.answer.subject;
    QString status = s.statusVat + QStringLiteral(" na dzień ") + DayText(day_);
    // The removal date comes in ISO form (yyyy-MM-dd) and is shown as dd-MM-yyyy; its basis is
    // added after a comma only when present.
    if (!s.removalDate.isEmpty())
        status += QStringLiteral(" (wykreślony ") + QDate::fromString(s.removalDate, Qt::ISODate).toString(QStringLiteral("dd-MM-yyyy")) +
                  (s.removalBasis.isEmpty() ? QString() : QStringLiteral(", ") + s.removalBasis) + u')';
    lbStatus->setText(status);
    lbNazwa->setText(s.name);
    lbAdres->setText(OrDash(s.residenceAddress));
    lbAdresDzialalnosci->setText(OrDash(s.workingAddress));
    lbRegon->setText(OrDash(s.regon));
    lbKrs->setText(OrDash(s.krs));
    lbRachunki->setText(AccountsText());
}

void TeBialaLista::bPrzepiszClick()
{
    if (!editor_ || !result_.answer.subject)
        return;
    TDane now;
    // The current editor contents go into a TDane; fields that have no edit keep their default
    // values. The contractor fills are worked out from this snapshot and the register subject.
    for (int f = F::Id; f < TDane::kFieldCount; ++f) {
        if (QLineEdit* edit = editor_->Edit(static_cast<F>(f)))
            now.Set(static_cast<F>(f), edit->text());
    }
    const QList<ContractorFill> fills = ContractorFills(now, *result_.answer.subject);
    const QString question = ReplaceFieldsQuestion(fills);
    // An empty question means no fill overwrites a non-empty field, so nothing is asked. Only the
    // Zastąp button yields mrOk; any other choice fills empty fields only.
    const bool replace =
        !question.isEmpty() &&
        ShowDialog(windowTitle(), question, QStringLiteral("W tych polach można wpisać dane z wykazu podatników VAT albo "
                                                           "uzupełnić tylko puste pola."),
                   {}, {}, false, -1, qel::mrCancel,
                   {QStringLiteral("&Zastąp"), QStringLiteral("&Tylko puste pola"), {}, {}}) == qel::mrOk;
    for (const ContractorFill& f : fills) {
        if (f.replaces && !replace)
            continue;
        editor_->Edit(f.field)->setText(f.value);
        // After the text is set, the editor's own handlers for the account and the REGON run, as
        // they would after typing.
        if (f.field == F::Konto)
            editor_->eKontoChange();
        else if (f.field == F::Regon)
            editor_->eNumberChange(F::Regon);
    }
}

void TeBialaLista::bKopiujClick()
{
    // The text is built from check_ and the subject; a false return from the clipboard call is
    // reported to the user.
    if (!CopyToClipboard(VatConfirmationText(check_, result_.answer.subject)))
        ShowMessage(QStringLiteral("Schowek systemowy nie jest dostępny."));
}

void TeBialaLista::bDrukujClick()
{
    // The text is escaped before markup is added. Everything up to the first carriage return is
    // wrapped in bold, and the rest follows unchanged.
    const QString text = VatConfirmationText(check_, result_.answer.subject).toHtmlEscaped();
    const qsizetype firstEnd = text.indexOf(u'\r');
    qel::PrintMarkup(QStringLiteral("Potwierdzenie z wykazu podatników VAT"),
                     QStringLiteral("<b>") + text.left(firstEnd) + QStringLiteral("</b>\r\n") + text.mid(firstEnd));
}

void ShowVatRegister(const QString& nip, const QString& account, TeEdycjaDanych* editor, QWidget* parent)
{
    // Both checks run before the window is built, so an invalid NIP, or an account that is
    // non-blank but invalid, never reaches the register. An account that is blank or only spaces
    // skips its check.
    if (RegisterNip(nip).isEmpty())
        RaiseError(QString::fromUtf16(kBadNipText));
    if (!account.trimmed().isEmpty() && RegisterAccount(account).isEmpty())
        RaiseError(QString::fromUtf16(kBadAccountText));
    TeBialaLista window(nip, account, editor, parent);
    qel::ExecModal(window);
}
