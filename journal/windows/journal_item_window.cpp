/*
 * Edits one journal entry in place in a modal dialog. The constructor fills every field from the
 * entry, converting the title's CR LF line ends for the editor, and lays out the parties, fields
 * and flags; for kinds 10, 24 and 41 it adds a note that the entry is only a copy. The two "zmień"
 * links edit the issuer or recipient and refresh their address blocks. Only OK writes the edited
 * fields and flags back, converting the line ends again, and EditJournalEntry reports whether the
 * dialog ended that way.
 */
#include "journal/windows/journal_item_window.h"

#include "contacts/windows/contact_editor_window.h"
#include "controls/clickable_label.h"
#include "core/messages.h"
#include "dialogs/window_prompts.h"
#include "journal/journal_item.h"
#include "widgets/calc_edit.h"
#include "widgets/date_edit.h"
#include "widgets/form_builders.h"
#include "widgets/markup_label.h"
#include "widgets/named.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using E = TDziennikItem;

// Kinds whose documents are kept whole elsewhere: invoices and contracts.
bool OnlyACopy(int kind)
{
    // Invoices (10 and 24) and contracts (41) get the "only a copy" note below the fields.
    return kind == 10 || kind == 24 || kind == 41;
}

QString PartyBlock(const TDane& d)
{
    // Each party is shown with the correspondence option of the shared address block.
    AddressBlockFlags flags;
    flags.correspondence = true;
    return AddressBlock(d, flags);
}

QCheckBox* Box(const char* name, const char* caption, bool checked, QWidget* parent)
{
    // The caption is taken as UTF-8 so Polish letters in the literals come out right.
    auto* box = Named(name, new QCheckBox(QString::fromUtf8(caption), parent));
    box->setChecked(checked);
    return box;
}

QLineEdit* Edit(const char* name, const QString& text, QWidget* parent)
{
    auto* edit = Named(name, new QLineEdit(text, parent));
    // The view starts at the text's beginning, so a long value shows its start.
    edit->setCursorPosition(0);
    return edit;
}

}  // namespace

TeEdycjaDziennikItem::TeEdycjaDziennikItem(TDziennikItem& entry, QWidget* parent)
    : QDialog(parent),
      lbOpis(Named("lbOpis", new qel::MarkupLabel(JournalLine(entry), this))),
      lbWystawca(Named("lbWystawca", new qel::MarkupLabel(this))),
      lbOdbiorca(Named("lbOdbiorca", new qel::MarkupLabel(this))),
      mTresc(Named("mTresc", new QPlainTextEdit(this))),
      eDodatkowyTekst(Edit("eDodatkowyTekst", entry.g.s[E::sDodatkowyTekst], this)),
      eNumer(Edit("eNumer", entry.g.s[E::sNumer], this)),
      cePobranie(qel::AmountEdit("cePobranie", this)),
      ceOplata(qel::AmountEdit("ceOplata", this)),
      cbDrukujDate(Box("cbDrukujDate", "Drukuj datę:", entry.Flag(E::bDrukujDate), this)),
      deData(Named("deData", new qel::DateEdit(this))),
      cbDrukujKwote(Box("cbDrukujKwote", "Drukuj kwotę:", entry.Flag(E::bDrukujKwote), this)),
      ceKwota(qel::AmountEdit("ceKwota", this)),
      cbEliksir(Box("cbEliksir", "eliksir", entry.Flag(E::bEliksir), this)),
      cbGotowkowy(Box("cbGotowkowy", "gotówkowy", entry.Flag(E::bGotowkowy), this)),
      cbZbiorowka(Box("cbZbiorowka", "było na zbiorówce", entry.Flag(E::bByloNaZbiorowce), this)),
      cbPotwierdzony(Box("cbPotwierdzony", "potwierdzony", entry.Flag(E::bPotwierdzony), this)),
      entry_(entry)
{
    setObjectName(QStringLiteral("eEdycjaDziennikItem"));
    setWindowTitle(QStringLiteral("Edytuj wpis Dziennika Wertala"));
    setFont(qel::DesignFont());

    // The stored title uses CR LF; the editor takes plain LF, and bOKClick converts back, so
    // "a\r\nb" is shown as two lines and saved again as "a\r\nb".
    QString title = entry.g.s[E::sTresc];
    title.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    mTresc->setPlainText(title);
    // Three text lines plus 12 pixels of frame.
    mTresc->setFixedHeight(QFontMetrics(font()).lineSpacing() * 3 + 12);
    // Amounts go into the editors as doubles and come back through Money::FromReal in bOKClick.
    cePobranie->setValue(entry.g.c[E::cPobranie].toDouble());
    ceOplata->setValue(entry.g.c[E::cOplataPocztowa].toDouble());
    ceKwota->setValue(entry.g.c[E::cKwota].toDouble());
    deData->setDate(entry.g.d[E::dData]);
    // lbOpis is built once from the entry as it was opened; later edits in this dialog do not
    // refresh it.
    lbOpis->setWordWrap(true);
    for (qel::MarkupLabel* block : {lbWystawca, lbOdbiorca})
        block->setWordWrap(true);
    // Fills both address blocks; the change links call it again after a successful edit.
    ShowParties();

    auto* zmienWystawce = Named("lbZmienWystawce", new TqelClickableLabel(QStringLiteral("zmień"), this));
    connect(zmienWystawce, &TqelClickableLabel::clicked, this, [this] { lbZmienWystawceClick(); });
    auto* zmienOdbiorce = Named("lbZmienOdbiorce", new TqelClickableLabel(QStringLiteral("zmień"), this));
    connect(zmienOdbiorce, &TqelClickableLabel::clicked, this, [this] { lbZmienOdbiorceClick(); });

    auto* parties = new QGridLayout;
    parties->addWidget(new QLabel(QStringLiteral("<b>Wystawca:</b> (użytkownik)"), this), 0, 0);
    parties->addWidget(zmienWystawce, 0, 1, Qt::AlignRight);
    parties->addWidget(lbWystawca, 1, 0, 1, 2, Qt::AlignTop);
    parties->addWidget(new QLabel(QStringLiteral("<b>Odbiorca:</b> (kontrahent)"), this), 0, 2);
    parties->addWidget(zmienOdbiorce, 0, 3, Qt::AlignRight);
    parties->addWidget(lbOdbiorca, 1, 2, 1, 2, Qt::AlignTop);
    parties->setColumnStretch(0, 1);
    parties->setColumnStretch(2, 1);

    auto* fields = new QGridLayout;
    int row = 0;
    // Each call places a label and its field on the next row, the field spanning the remaining
    // three columns.
    const auto line = [&](const char* label, QWidget* field) {
        fields->addWidget(new QLabel(QString::fromUtf8(label), this), row, 0, Qt::AlignTop);
        fields->addWidget(field, row++, 1, 1, 3);
    };
    line("Treść:", mTresc);
    line("Dodatkowy tekst:", eDodatkowyTekst);
    line("Numer:", eNumer);
    fields->addWidget(new QLabel(QStringLiteral("pobranie:"), this), row, 0);
    fields->addWidget(cePobranie, row, 1);
    fields->addWidget(new QLabel(QStringLiteral("opłata pocztowa:"), this), row, 2, Qt::AlignRight);
    fields->addWidget(ceOplata, row++, 3);
    fields->addWidget(cbDrukujDate, row, 0);
    fields->addWidget(deData, row, 1);
    fields->addWidget(cbDrukujKwote, row, 2, Qt::AlignRight);
    fields->addWidget(ceKwota, row++, 3);
    auto* flags = new QHBoxLayout;
    for (QCheckBox* box : {cbEliksir, cbGotowkowy, cbZbiorowka, cbPotwierdzony})
        flags->addWidget(box);
    flags->addStretch();
    fields->addLayout(flags, row++, 0, 1, 4);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbOpis);
    layout->addLayout(parties);
    layout->addLayout(fields);
    // The note and its "?" sign appear only for the kinds of OnlyACopy; the sign shows the full
    // text as a tooltip and in a message on click.
    if (OnlyACopy(entry.Kind())) {
        auto* note = new QHBoxLayout;
        auto* sign = Named("lbPytajnik", new TqelClickableLabel(QStringLiteral("?"), this));
        const QString head = QStringLiteral(
            "To tylko kopia danych. Skomplikowane elementy takie, jak faktura, zachowywane są osobno. W Dzienniku "
            "Wertala zapamiętywane są tylko podstawowe informacje.");
        const QString detail = QStringLiteral("Aby poprawić wszystkie dane faktury, znajdź ją na liście faktur w "
                                              "Rejestrze sprzedaży albo w module Faktury. To samo dotyczy umów, "
                                              "druków magazynowych itp.");
        sign->setToolTip(head + u'\n' + detail);
        connect(sign, &TqelClickableLabel::clicked, this, [head, detail] { ShowMessage(head, detail); });
        note->addWidget(sign);
        note->addWidget(Named("lbUwaga", new QLabel(QStringLiteral("Uwaga: to tylko kopia niektórych informacji."), this)));
        note->addStretch();
        layout->addLayout(note);
    }
    auto* ok = Named("bOK", new QPushButton(QStringLiteral("OK"), this));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { bOKClick(); });
    auto* cancel = Named("bAnuluj", new QPushButton(QStringLiteral("Anuluj"), this));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    resize(620, sizeHint().height());
    mTresc->setFocus();
}

void TeEdycjaDziennikItem::ShowParties()
{
    // Rebuilds both blocks from the entry's current contact records.
    lbWystawca->setText(PartyBlock(entry_.wystawca));
    lbOdbiorca->setText(PartyBlock(entry_.odbiorca));
}

void TeEdycjaDziennikItem::lbZmienWystawceClick()
{
    // The blocks are refreshed only when the contact editor reports a change.
    if (EditContactData(entry_.wystawca))
        ShowParties();
}

void TeEdycjaDziennikItem::lbZmienOdbiorceClick()
{
    if (EditContactData(entry_.odbiorca))
        ShowParties();
}

void TeEdycjaDziennikItem::bOKClick()
{
    // Converts the editor's LF line ends back to CR LF, the form the journal stores and OnOneLine
    // expects.
    entry_.g.s[E::sTresc] = mTresc->toPlainText().replace(u'\n', QStringLiteral("\r\n"));
    entry_.g.s[E::sDodatkowyTekst] = eDodatkowyTekst->text();
    entry_.g.s[E::sNumer] = eNumer->text();
    // Each amount goes back through Money::FromReal from the editor's double value.
    entry_.g.c[E::cPobranie] = Money::FromReal(cePobranie->value());
    entry_.g.c[E::cOplataPocztowa] = Money::FromReal(ceOplata->value());
    entry_.g.c[E::cKwota] = Money::FromReal(ceKwota->value());
    // Each of the six check boxes maps to its own flag; flags with no box here, such as
    // bSumowanie, keep their values.
    entry_.g.d[E::dData] = deData->date();
    entry_.SetFlag(E::bDrukujDate, cbDrukujDate->isChecked());
    entry_.SetFlag(E::bDrukujKwote, cbDrukujKwote->isChecked());
    entry_.SetFlag(E::bEliksir, cbEliksir->isChecked());
    entry_.SetFlag(E::bGotowkowy, cbGotowkowy->isChecked());
    entry_.SetFlag(E::bByloNaZbiorowce, cbZbiorowka->isChecked());
    entry_.SetFlag(E::bPotwierdzony, cbPotwierdzony->isChecked());
    // Nothing is written back on Anuluj, which only rejects the dialog.
    accept();
}

bool EditJournalEntry(TDziennikItem& entry)
{
    TeEdycjaDziennikItem editor(entry);
    // True only when the dialog ended with OK, i.e. after bOKClick wrote the fields into the
    // entry.
    return qel::ExecModal(editor) == qel::mrOk;
}
