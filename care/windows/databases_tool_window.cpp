/*
 * Shows one tab per internal database and rebuilds the page below the tabs for whichever tab is
 * selected, from a per-tab description table and a cached list of statistics. Each clickable
 * operation works on the database of the current tab. An operation that changes data calls
 * refresh(), which reads every tab's statistics again before redrawing the page. The side panel
 * holds backups and tools that affect all databases, and each of those also ends with a refresh.
 * ShowDatabasesTool runs the window modally on the stack.
 */
#include "care/windows/databases_tool_window.h"

#include "care/backups.h"
#include "care/database_merge.h"
#include "care/data_sets.h"
#include "care/database_move.h"
#include "care/databases_tool.h"
#include "care/windows/backups_window.h"
#include "contacts/contact_databases.h"
#include "contacts/windows/contact_list_window.h"
#include "contacts/windows/dbf_import_window.h"
#include "contracts/windows/contract_register_window.h"
#include "controls/clickable_label.h"
#include "controls/tab_set.h"
#include "core/database.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "core/table_files.h"
#include "dialogs/window_prompts.h"
#include "journal/windows/journal_view_window.h"
#include "platform/paths.h"
#include "reference/banks.h"
#include "widgets/markup_label.h"
#include "widgets/named.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Decodes the UTF-8 C strings from the tool table and the menu table, whose captions carry Polish
// letters.
QString Text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// Every operation label is built the same way: named for lookup and drawn with a leading dot.
TqelClickableLabel* Operation(const char* name, const QString& caption, QWidget* parent)
{
    auto* label = Named(name, new TqelClickableLabel(caption, parent));
    label->setDotLeft(true);
    return label;
}

// Which tabs offer which copy of persons: the users take the first party of
// a document, the contractors the second.
bool PersonTab(int tab)
{
    return tab == ttUzytkownicy || tab == ttKontrahenci;
}

// Maps a copy source to the tab of its database, so a failed copy can name the source's module.
// The final return covers a value outside the listed cases.
int SourceTab(PersonSource source)
{
    switch (source) {
    case PersonSource::Journal:
        return ttDziennik;
    case PersonSource::Users:
        return ttUzytkownicy;
    case PersonSource::Contractors:
        return ttKontrahenci;
    case PersonSource::Invoices:
        return ttFaktury;
    case PersonSource::Contracts:
        return ttUmowy;
    }
    return ttFaktury;
}

}  // namespace

// Tabs are added in ToolDatabases() order, so a tab index k indexes both ToolDatabases() and
// statistics_. The page widgets are shared by all tabs, and showTab() only shows, hides and
// retitles them.
TeModulBazyDanych::TeModulBazyDanych(QWidget* parent)
    : QDialog(parent),
      ts(Named("ts", new TqelTabSet(this))),
      lbTytul(Named("lbTytul", new qel::MarkupLabel(this))),
      lbOpis(Named("lbOpis", new QLabel(this))),
      lbStatystyka(Named("lbStatystyka", new QLabel(this))),
      lbEdycja(Operation("lbEdycja", QStringLiteral("Edycja danych... »"), this)),
      lbDbf(Operation("lbDbf", QStringLiteral("Z pliku DBF... »"), this)),
      lbEksport(Operation("lbEksport", QStringLiteral("Do pliku tekstowego... »"), this)),
      lbWyczysc(Operation("lbWyczysc", QStringLiteral("Wyczyść bazę danych..."), this)),
      lbDodaj(Named("lbDodaj", new QLabel(QStringLiteral("Dodaj z innej bazy danych"), this))),
      lbZDziennika(Operation("lbZDziennika", QStringLiteral("Z Dziennika Wertala..."), this)),
      lbZListy(Operation("lbZListy", QString(), this)),
      lbZFaktur(Operation("lbZFaktur", QStringLiteral("Z faktur..."), this)),
      lbZUmow(Operation("lbZUmow", QStringLiteral("Z umów..."), this)),
      lbZPliku(Operation("lbZPliku", QString(), this)),
      lbKIR(Operation("lbKIR", QStringLiteral("Aktualizuj z danych KIR SA..."), this))
{
    setObjectName(QStringLiteral("TeModulBazyDanych"));
    setWindowTitle(QStringLiteral("Wewnętrzne bazy danych"));

    for (const ToolDatabase& tool : ToolDatabases())
        ts->addTab(Text(tool.tab));
    // With one tab per database the row can be wider than the window, so it scrolls rather than
    // squeezing or eliding the captions.
    ts->setUsesScrollButtons(true);
    ts->setExpanding(false);
    ts->setElideMode(Qt::ElideNone);
    connect(ts, &TqelTabSet::clicked, this, &TeModulBazyDanych::showTab);

    lbTytul->setWordWrap(true);
    lbOpis->setWordWrap(true);
    lbStatystyka->setWordWrap(true);
    lbStatystyka->setFrameShape(QFrame::StyledPanel);
    lbStatystyka->setMargin(6);
    lbStatystyka->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont bold = lbDodaj->font();
    bold.setBold(true);
    lbDodaj->setFont(bold);

    connect(lbEdycja, &TqelClickableLabel::clicked, this, &TeModulBazyDanych::lbEdycjaClick);
    connect(lbDbf, &TqelClickableLabel::clicked, this, &TeModulBazyDanych::lbDbfClick);
    connect(lbEksport, &TqelClickableLabel::clicked, this, &TeModulBazyDanych::lbEksportClick);
    connect(lbWyczysc, &TqelClickableLabel::clicked, this, &TeModulBazyDanych::lbWyczyscClick);
    // Each copy label passes its fixed source to copyFrom().
    connect(lbZDziennika, &TqelClickableLabel::clicked, this, [this] { copyFrom(PersonSource::Journal); });
    // One label serves both person tabs and copies from the other list: on the users tab it copies
    // from the contractors, otherwise from the users.
    connect(lbZListy, &TqelClickableLabel::clicked, this, [this] {
        copyFrom(tab() == ttUzytkownicy ? PersonSource::Contractors : PersonSource::Users);
    });
    connect(lbZFaktur, &TqelClickableLabel::clicked, this, [this] { copyFrom(PersonSource::Invoices); });
    connect(lbZUmow, &TqelClickableLabel::clicked, this, [this] { copyFrom(PersonSource::Contracts); });
    connect(lbZPliku, &TqelClickableLabel::clicked, this, &TeModulBazyDanych::lbZPlikuClick);
    connect(lbKIR, &TqelClickableLabel::clicked, this, &TeModulBazyDanych::lbKIRClick);

    auto* page = new QVBoxLayout;
    page->addWidget(lbTytul);
    page->addWidget(lbOpis);
    page->addWidget(lbStatystyka);
    page->addSpacing(6);
    for (QWidget* w : std::initializer_list<QWidget*>{lbEdycja, lbDbf, lbEksport, lbWyczysc, lbKIR})
        page->addWidget(w);
    page->addSpacing(6);
    page->addWidget(lbDodaj);
    for (QWidget* w : std::initializer_list<QWidget*>{lbZDziennika, lbZListy, lbZFaktur, lbZUmow, lbZPliku})
        page->addWidget(w);
    page->addStretch();

    // The side panel.
    auto* lbObjasnienie = Named("lbObjasnienie",
                                new QLabel(QStringLiteral("To narzędzie służy do organizacji układu wewnętrznych baz "
                                                          "danych, wspólnych dla naszych programów. Możesz "
                                                          "importować, eksportować, scalać dane - nie tylko z "
                                                          "otwartych plików, ale nawet z kopii zapasowych."),
                                           this));
    lbObjasnienie->setWordWrap(true);
    auto* bKopia = Named("bKopia", new QPushButton(QStringLiteral("Zrób kopię zapasową"), this));
    connect(bKopia, &QPushButton::clicked, this, &TeModulBazyDanych::bKopiaClick);
    auto* bKopieZapasowe = Named("bKopieZapasowe", new QPushButton(QStringLiteral("Kopie zapasowe... »"), this));
    connect(bKopieZapasowe, &QPushButton::clicked, this, &TeModulBazyDanych::bKopieZapasoweClick);
    auto* lbInneNarzedzia = Named("lbInneNarzedzia", new TqelClickableLabel(QStringLiteral("Inne narzędzia..."), this));
    lbInneNarzedzia->setDropArrowRight(true);
    auto* menu = new QMenu(lbInneNarzedzia);
    QAction* move = menu->addAction(QStringLiteral("Przenieś bazy danych do jednego katalogu..."));
    move->setObjectName(QStringLiteral("Przeniesbazydanychdojednegokatalogu1"));
    connect(move, &QAction::triggered, this, &TeModulBazyDanych::Przeniesbazydanychdojednegokatalogu1Click);
    menu->addSeparator();
    // Each entry pairs a menu caption and object name with a member-function pointer, so the loop
    // below connects all three data-set actions the same way.
    const struct {
        const char* caption;
        const char* name;
        void (TeModulBazyDanych::*click)();
    } sets[] = {
        {"Użyj innego zestawu danych...", "Uzyjinnegozestawudanych1", &TeModulBazyDanych::Uzyjinnegozestawudanych1Click},
        {"Wyłącz zestaw danych", "Wylaczzestawdanych1", &TeModulBazyDanych::Wylaczzestawdanych1Click},
        {"Użyj pustego zestawu danych...", "Uzyjpustegozestawudanych1",
         &TeModulBazyDanych::Uzyjpustegozestawudanych1Click},
    };
    for (const auto& item : sets) {
        QAction* action = menu->addAction(Text(item.caption));
        action->setObjectName(QString::fromLatin1(item.name));
        connect(action, &QAction::triggered, this, item.click);
    }
    lbInneNarzedzia->setDropDownMenu(menu);
    auto* bZamknij = Named("bZamknij", new QPushButton(QStringLiteral("Zamknij"), this));
    bZamknij->setDefault(true);
    connect(bZamknij, &QPushButton::clicked, this, &QDialog::accept);

    auto* side = new QVBoxLayout;
    side->addWidget(lbObjasnienie);
    side->addSpacing(10);
    side->addWidget(bKopia);
    side->addWidget(bKopieZapasowe);
    side->addSpacing(10);
    side->addWidget(lbInneNarzedzia);
    side->addStretch();
    side->addWidget(bZamknij);
    auto* sideFrame = new QFrame(this);
    // The side panel keeps a fixed width of 200, so on resizing all extra width goes to the tabbed
    // part, which the main layout gives stretch 1.
    sideFrame->setFixedWidth(200);
    sideFrame->setLayout(side);

    auto* left = new QVBoxLayout;
    left->addWidget(ts);
    left->addLayout(page, 1);
    auto* main = new QHBoxLayout(this);
    main->addLayout(left, 1);
    main->addWidget(sideFrame);
    resize(860, 460);

    // Fills statistics_ and the first page before the dialog is shown.
    refresh();
}

int TeModulBazyDanych::tab() const
{
    return ts->tabIndex();
}

// Asks ToolStatistics once per tab, for all kToolTabCount tabs and not just the shown one. This
// keeps every index in statistics_ in step with the tab indices.
void TeModulBazyDanych::refresh()
{
    statistics_.clear();
    for (int k = 0; k < kToolTabCount; ++k)
        statistics_.append(ToolStatistics(k));
    showTab();
}

void TeModulBazyDanych::showTab()
{
    // tabIndex() can be outside the table, for example -1 when no tab is selected. The page is
    // then left as it was.
    const int k = tab();
    if (k < 0 || k >= kToolTabCount)
        return;
    // Operations on a database this program does not hold say so when clicked.
    const ToolDatabase& tool = ToolDatabases()[k];
    // The tab name is shown in bold, followed by the tool's title in the same label.
    lbTytul->setText(QStringLiteral("<b>") + Text(tool.tab) + QStringLiteral("</b>") + Text(tool.title));
    lbOpis->setText(Text(tool.description));
    // value(k) yields an empty string if the list is shorter than k. The CRLF line ends from the
    // statistics become single newlines for the label.
    lbStatystyka->setText(QString(statistics_.value(k)).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    lbEdycja->setVisible(tool.editable);
    const bool persons = PersonTab(k);
    lbDbf->setVisible(persons);
    lbEksport->setVisible(true);
    lbWyczysc->setVisible(tool.clearCaption != nullptr);
    lbKIR->setVisible(k == ttBanki);
    // The "add from another database" heading shows only when one of the add operations below it
    // can show: the person copies or a merge from file.
    lbDodaj->setVisible(persons || MergeTargetOf(k));
    lbZDziennika->setVisible(persons);
    lbZListy->setVisible(persons);
    // Names the opposite list, matching the source the lbZListy handler picks.
    lbZListy->setText(k == ttUzytkownicy ? QStringLiteral("Z listy kontrahentów...")
                                         : QStringLiteral("Z listy użytkowników..."));
    lbZFaktur->setVisible(persons);
    lbZUmow->setVisible(persons);
    const MergeTarget* merge = MergeTargetOf(k);
    lbZPliku->setVisible(merge != nullptr);
    if (merge)
        lbZPliku->setText(QStringLiteral("Z innego pliku ") + Text(merge->fileName) +
                          QStringLiteral(" lub z kopii zapasowej... »"));
}

// Only the users and contractors, journal and contracts tabs have an editor here. Any other tab,
// or a database whose list is absent, gets the not-installed message and returns without
// refreshing.
void TeModulBazyDanych::lbEdycjaClick()
{
    const int k = tab();
    tQelList* list = ToolDatabaseList(k);
    QWidget* owner = this;
    if (list && (k == ttUzytkownicy || k == ttKontrahenci)) {
        // The same editor serves both person lists and differs only in its title.
        TeDane window(*list, k == ttUzytkownicy ? QStringLiteral("Użytkownicy") : QStringLiteral("Kontrahenci"), owner);
        qel::ExecModal(window);
    } else if (list && k == ttDziennik) {
        TeDziennikWertala window(*list, owner);
        qel::ExecModal(window);
    } else if (list && k == ttUmowy) {
        TeModulUmowy window(*list, owner);
        qel::ExecModal(window);
    } else {
        ShowMessage(ModuleNotInstalled(k));
        return;
    }
    // The editors change the data, so the statistics are read again after the modal window closes.
    refresh();
}

// The guard matters because the slot is public and can be called while another tab is shown. The
// import goes into the users or contractors database to match the tab.
void TeModulBazyDanych::lbDbfClick()
{
    if (!PersonTab(tab()))
        return;
    // Statistics are reread only when the import reports true.
    if (ShowDbfImport(this, tab() == ttUzytkownicy ? qel::dbUsers : qel::dbContractors))
        refresh();
}

// No refresh follows the export.
void TeModulBazyDanych::lbEksportClick()
{
    if (!ToolDatabaseList(tab())) {
        ShowMessage(ModuleNotInstalled(tab()));
        return;
    }
    ExportToolDatabase(tab());
}

void TeModulBazyDanych::lbWyczyscClick()
{
    if (!ToolDatabaseList(tab())) {
        ShowMessage(ModuleNotInstalled(tab()));
        return;
    }
    // Refreshes only when the clearing reports true.
    if (ClearToolDatabase(tab()))
        refresh();
}

// Does nothing unless the current tab is a person tab with a loaded list. The third argument tells
// CopyPersons whether the target is the users list.
void TeModulBazyDanych::copyFrom(PersonSource source)
{
    tQelList* target = ToolDatabaseList(tab());
    if (!target || !PersonTab(tab()))
        return;
    // A negative result means the source could not be read. The message then names the source's
    // module rather than the current tab's.
    if (CopyPersons(source, *target, tab() == ttUzytkownicy) < 0) {
        ShowMessage(ModuleNotInstalled(SourceTab(source)));
        return;
    }
    refresh();
}

void TeModulBazyDanych::lbZPlikuClick()
{
    tQelList* list = ToolDatabaseList(tab());
    if (!list) {
        ShowMessage(ModuleNotInstalled(tab()));
        return;
    }
    if (MergeIntoDatabase(*list, tab()))
        refresh();
}

// Asks for a text file, starting in the program folder and filtering for text files or all files.
// A cancelled prompt or an empty path ends the operation with nothing changed.
void TeModulBazyDanych::lbKIRClick()
{
    qel::Prompt p;
    p.kind = qel::Prompt::Kind::OpenFile;
    p.title = QStringLiteral("Baza oddzialy.dbf w formacie txt");
    p.value = qel::ProgramFolder();
    p.items = qel::FileDialogFilters(QStringLiteral("pliki tekstowe|*.txt|Wszystkie pliki|*.*"));
    const qel::Reply reply = qel::Ask(p);
    if (!reply.accepted() || reply.text.isEmpty())
        return;
    // The account lookups read the branches, so they follow the new banks.
    if (ImportBankList(reply.text) >= 0)
        BuildBranchList();
    refresh();
}

void TeModulBazyDanych::bKopiaClick()
{
    MakeBigCopy(QString(), QString(), true, true, true);
    refresh();
}

// The parent is taken before accept() hides this dialog. The backups window then belongs to the
// caller's window rather than to the closing tool.
void TeModulBazyDanych::bKopieZapasoweClick()
{
    QWidget* owner = parentWidget();
    accept();
    ShowBackupOptions(TeOpcjeKopiiZapasowych::pgOdtwarzanie, owner);
}

void TeModulBazyDanych::Przeniesbazydanychdojednegokatalogu1Click()
{
    // Moving the files changes where each database lives, so every tab's statistics are read
    // again.
    MoveDatabasesToFolder();
    refresh();
}

// A set changes every database, so every tab's statistics are read again.
void TeModulBazyDanych::Uzyjinnegozestawudanych1Click()
{
    OpenDataSet();
    refresh();
}

void TeModulBazyDanych::Wylaczzestawdanych1Click()
{
    SwitchOffDataSet();
    refresh();
}

void TeModulBazyDanych::Uzyjpustegozestawudanych1Click()
{
    UseEmptyDataSet();
    refresh();
}

// The dialog lives on the stack, so it is destroyed when the modal run returns.
void ShowDatabasesTool(QWidget* parent)
{
    TeModulBazyDanych window(parent);
    qel::ExecModal(window);
}
