/*
 * A pick window of mark-up entries, plus a component that fills it, shows it and reads the choice
 * back. TqelHtmlPickDialog keeps its inputs and outputs in public fields. Configure copies the
 * inputs onto a TqelSelectForm, the form runs modally, and Finish reads the selection into the
 * chosen fields. Execute does this through qel::ExecModal, while Run and CreateForm answer a
 * qel::Prompt via FromPrompt.
 */
#include "dialogs/pick_dialog.h"

#include "controls/htm_listbox.h"
#include "core/messages.h"
#include "core/pick_and_input.h"
#include "core/session.h"
#include "dialogs/window_placement.h"
#include "dialogs/window_prompts.h"
#include "markup/markup_layout.h"
#include "text/strings.h"
#include "widgets/named.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The search text of the run, offered again by the next search.
struct PickSearch {
    QString text;
};

QString& LastSearch()
{
    // The result is a reference, so assigning to LastSearch() changes the text kept in the session
    // for the next search.
    return qel::CurrentSession().part<PickSearch>().text;
}

}  // namespace

TqelSelectForm::TqelSelectForm(QWidget* parent)
    : QDialog(parent),
      title_(Named("title", new QLabel(this))),
      xSelectList_(Named("xSelectList", new TqelHTMListbox(this))),
      okbtn_(Named("okbtn", new QPushButton(QStringLiteral("&OK"), this))),
      cancelbtn_(Named("cancelbtn", new QPushButton(QStringLiteral("Anuluj"), this)))
{
    setObjectName(QStringLiteral("qelSelectForm"));
    resize(480, 360);
    title_->setWordWrap(true);
    okbtn_->setDefault(true);
    // OK stays disabled until an entry is selected, and UpdateOk keeps it in step with the
    // selection.
    okbtn_->setEnabled(false);
    auto* search = Named("bWyszukaj", new QPushButton(QStringLiteral("wyszukaj..."), this));

    // The filter panel of the family's window; it does nothing here.
    auto* filter = Named("pFiltr", new QWidget(this));
    auto* filterLayout = new QHBoxLayout(filter);
    filterLayout->addWidget(new QLabel(QStringLiteral("Odfiltruj:"), filter));
    filterLayout->addWidget(new QLabel(QStringLiteral("Pokaż tylko elementy zawierające w opisie:"), filter));
    filterLayout->addWidget(new QLineEdit(filter));
    filterLayout->addWidget(new QPushButton(QStringLiteral("Filtruj!"), filter));
    filter->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(search);
    buttons->addStretch();
    buttons->addWidget(okbtn_);
    buttons->addWidget(cancelbtn_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(title_);
    layout->addWidget(xSelectList_, 1);
    layout->addWidget(filter);
    layout->addLayout(buttons);

    connect(okbtn_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelbtn_, &QPushButton::clicked, this, &QDialog::reject);
    connect(search, &QPushButton::clicked, this, &TqelSelectForm::bWyszukajClick);
    connect(xSelectList_, &QListWidget::itemSelectionChanged, this, &TqelSelectForm::UpdateOk);
    // The double-click goes through the OK button, so it confirms only when OK is enabled.
    connect(xSelectList_, &QListWidget::itemDoubleClicked, this, [this] {
        if (okbtn_->isEnabled())
            okbtn_->click();
    });
}

void TqelSelectForm::UpdateOk()
{
    okbtn_->setEnabled(!xSelectList_->selectedItems().isEmpty());
}

void TqelSelectForm::bWyszukajClick()
{
    const QString text = qel::AskText(QStringLiteral("Wyszukaj"), windowTitle(), LastSearch());
    // An empty answer ends the search and leaves the stored text unchanged.
    if (text.isEmpty())
        return;
    LastSearch() = text;
    QStringList shown;
    for (int i = 0; i < xSelectList_->count(); ++i)
        shown << qel::MarkupPlainText(xSelectList_->item(i)->text());
    const int found = IndexContaining(shown, text);
    if (found < 0)
        RaiseError(QStringLiteral("Nic nie znalazłem!"));
    xSelectList_->clearSelection();
    // The selection is cleared first, so the found row ends up the only one selected.
    xSelectList_->setCurrentRow(found);
}

// --- TqelHtmlPickDialog ---------------------------------------------------------------

void TqelHtmlPickDialog::Configure(TqelSelectForm& form) const
{
    form.setWindowTitle(caption.isEmpty() ? QStringLiteral("Wybierz!") : caption);
    form.Title()->setText(title);
    form.Title()->setVisible(showTitle && !title.isEmpty());
    form.OkButton()->setText(okCaption);
    form.CancelButton()->setText(cancelCaption);
    form.CancelButton()->setVisible(showCancel);
    TqelHTMListbox* list = form.List();
    list->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    list->setSelectionColor(selectionColor);
    list->setSelectionFontColor(selectionFontColor);
    QList<Entry> shown = entries;
    // stable_sort keeps equal texts in their given order. chosenIndex is applied after sorting, so
    // it counts rows as shown, not positions in entries.
    if (sorted)
        std::stable_sort(shown.begin(), shown.end(),
                         [](const Entry& a, const Entry& b) { return a.text.localeAwareCompare(b.text) < 0; });
    for (const Entry& entry : shown)
        list->addItem(entry.text, entry.data);
    if (chosenIndex >= 0 && chosenIndex < list->count())
        list->setCurrentRow(chosenIndex);
}

bool TqelHtmlPickDialog::Finish(TqelSelectForm& form, int result)
{
    // With Cancel hidden, whatever closed the window, chosenIndex becomes kShowListResult and the
    // call counts as confirmed.
    if (!showCancel) {
        chosenIndex = qel::kShowListResult;
        return true;
    }
    // A rejected close returns false and leaves every output field as it was.
    if (result != QDialog::Accepted)
        return false;
    TqelHTMListbox* list = form.List();
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // This is the row of the first item that selectedItems reports, or -1 when nothing is
    // selected; in that case chosenText and chosenData keep their earlier values.
    chosenIndex = selected.isEmpty() ? -1 : list->row(selected.first());
    if (chosenIndex >= 0) {
        chosenText = list->item(chosenIndex)->text();
        chosenData = list->objectAt(chosenIndex);
    }
    chosen.clear();
    chosenRows.clear();
    // chosen and chosenRows are filled only with multiple selection, by scanning the rows top to
    // bottom, so they come in list order.
    if (multiSelect)
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->isSelected()) {
                chosen.append({list->item(i)->text(), list->objectAt(i)});
                chosenRows.append(i);
            }
    return true;
}

bool TqelHtmlPickDialog::Execute()
{
    TqelSelectForm form;
    Configure(form);
    // ExecModal's mrOk counts as accepted, and any other answer as rejected.
    return Finish(form, qel::ExecModal(form) == qel::mrOk ? QDialog::Accepted : QDialog::Rejected);
}

TqelHtmlPickDialog TqelHtmlPickDialog::FromPrompt(const qel::Prompt& prompt)
{
    TqelHtmlPickDialog pick;
    for (const QString& item : prompt.items)
        pick.entries.append({item, nullptr});
    pick.caption = prompt.title;
    pick.title = prompt.text;
    pick.showCancel = prompt.cancelButton;
    pick.multiSelect = prompt.multiSelect;
    pick.chosenIndex = prompt.index;
    return pick;
}

TqelSelectForm* TqelHtmlPickDialog::CreateForm(const qel::Prompt& prompt)
{
    // The form has no parent, so the caller owns it and must delete it.
    auto* form = new TqelSelectForm;
    FromPrompt(prompt).Configure(*form);
    return form;
}

qel::Reply TqelHtmlPickDialog::Run(const qel::Prompt& prompt)
{
    TqelHtmlPickDialog pick = FromPrompt(prompt);
    TqelSelectForm form;
    pick.Configure(form);
    const qel::OwnedWindow owned(form);
    const bool ok = pick.Finish(form, form.exec());
    qel::Reply r;
    // The result is mrOk only when the window was confirmed and a row was chosen.
    r.result = ok && pick.chosenIndex >= 0 ? qel::mrOk : qel::mrCancel;
    r.index = pick.chosenIndex;
    // FromPrompt never sorts, so a list row is the same index in prompt.items; value() gives an
    // empty text for an index outside them.
    r.text = r.index >= 0 ? prompt.items.value(r.index) : QString();
    if (ok)
        r.indexes = pick.chosenRows;
    return r;
}
