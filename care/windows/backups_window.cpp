/*
 * Builds the "Opcje kopii zapasowych" dialog and the window that restores files from one backup
 * archive. The options dialog loads BigCopySettings and SmallCopySettings once, seeds its three
 * notebook pages from them, and writes both back from the fields whenever it closes. The restore
 * page lists the copies in BackupFolder(); clicking a copy's link runs restoreFrom, which may
 * first make a big copy of the current data, then opens TeQelCabRozpakuj through
 * ShowRestoreWindow. That window restores ticked or double-clicked entries one by one through
 * RestoreFromBackup, counts the successes, and ends the program through EndProgramAfterRestore
 * once files have changed.
 */
#include "care/windows/backups_window.h"

#include "controls/htm_listbox.h"
#include "controls/markup_radio.h"
#include "controls/tab_set_flat.h"
#include "core/messages.h"
#include "dialogs/window_prompts.h"
#include "platform/desktop_open.h"
#include "platform/paths.h"
#include "platform/shortcuts.h"
#include "text/markup_text.h"
#include "widgets/markup_label.h"
#include "widgets/notebook.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdlib>

namespace {

// Passing the page to the layout constructor installs the layout on it, so callers only add rows.
QVBoxLayout* PageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);
    return layout;
}

qel::MarkupLabel* Text(const QString& name, const QString& markup, QWidget* parent)
{
    auto* label = new qel::MarkupLabel(markup, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// "twórz nową kopię zapasową co [N] dni"
QHBoxLayout* DaysRow(QSpinBox*& spin, const QString& name, const QString& before, QWidget* parent)
{
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(before, parent));
    spin = new QSpinBox(parent);
    spin->setObjectName(name);
    // The range keeps zero and negative day counts out: QSpinBox clamps setValue, so a stored 0
    // shows as 1. Because done() saves whatever the fields show, that clamped value is what gets
    // written back.
    spin->setRange(1, 3650);
    row->addWidget(spin);
    row->addWidget(new QLabel(QStringLiteral("dni"), parent));
    row->addStretch();
    return row;
}

// A choice with its line of small print below.
void Choice(QVBoxLayout* layout, QRadioButton*& radio, const QString& name, const QString& caption,
            const QString& smallPrint, QWidget* parent)
{
    radio = new QRadioButton(parent);
    // Caption and small print become one mark-up string split by a line break, so each choice is
    // one radio row.
    layout->addLayout(MarkupRadioRow(radio, name, caption + QStringLiteral("<br>") + smallPrint, parent));
}

}  // namespace

// The function-local static is built once, and the returned reference lets callers assign a new
// action. The default std::_Exit(0) ends the process without running atexit handlers or static
// destructors.
std::function<void()>& EndProgramAfterRestore()
{
    static std::function<void()> end = [] { std::_Exit(0); };
    return end;
}

TeOpcjeKopiiZapasowych::TeOpcjeKopiiZapasowych(int page, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TeOpcjeKopiiZapasowych"));
    setWindowTitle(QStringLiteral("Opcje kopii zapasowych"));
    // Both settings are read once here; from then on the widgets hold the values until done()
    // writes them back.
    const BigCopySettings big = BigCopySettings::Load();
    const SmallCopySettings small = SmallCopySettings::Load();

    nb = new qel::Notebook(this);
    nb->setObjectName(QStringLiteral("nb"));

    QWidget* duze = nb->addPage(QStringLiteral("Duże kopie"));
    QVBoxLayout* l = PageLayout(duze);
    auto* folderRow = new QHBoxLayout;
    auto* bLokalizacja = new QToolButton(duze);
    bLokalizacja->setObjectName(QStringLiteral("bLokalizacja"));
    bLokalizacja->setText(QStringLiteral("Lokalizacja kopii zapasowych..."));
    bLokalizacja->setPopupMode(QToolButton::InstantPopup);
    // When the stored folder maps to an empty path, the field starts with BackupFolder() instead.
    eFolder = new QLineEdit(qel::MapWindowsPath(big.folder).isEmpty() ? BackupFolder() : qel::MapWindowsPath(big.folder),
                            duze);
    eFolder->setObjectName(QStringLiteral("eFolder"));
    auto* menu = new QMenu(bLokalizacja);
    // Each action captures its own folder string by value and only fills eFolder; nothing is saved
    // until the dialog closes or a restore starts. byDefault marks the entry in bold.
    const auto offer = [this, menu](const QString& folder, bool byDefault) {
        QAction* action = menu->addAction(folder, this, [this, folder] { eFolder->setText(folder); });
        if (byDefault) {
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
        }
    };
    // Menu order: program folder, a separator, then the default backup folder (bold), Documents
    // and Desktop.
    offer(qel::WithTrailingSlash(qel::ProgramFolder()), false);
    menu->addSeparator();
    offer(BackupFolder(), true);
    offer(qel::WithTrailingSlash(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)), false);
    offer(qel::WithTrailingSlash(qel::DesktopFolder()), false);
    bLokalizacja->setMenu(menu);
    auto* bPokaz = new QPushButton(QStringLiteral("Pokaż zawartość folderu..."), duze);
    bPokaz->setObjectName(QStringLiteral("bPokaz"));
    // Opens the folder as currently typed, which may differ from the saved one.
    connect(bPokaz, &QPushButton::clicked, this,
            [this] { qel::OpenOnDesktop(QUrl::fromLocalFile(eFolder->text()).toString()); });
    folderRow->addWidget(bLokalizacja);
    folderRow->addStretch();
    folderRow->addWidget(bPokaz);
    l->addLayout(folderRow);
    l->addWidget(eFolder);
    cbDuzeKopie = new QCheckBox(duze);
    cbDuzeKopie->setObjectName(QStringLiteral("cbDuzeKopie"));
    // A QCheckBox shows plain text, so the <b> mark-up is turned into text first.
    cbDuzeKopie->setText(MarkupToPlain(QStringLiteral("wykonuj <b>duże kopie</b> zapasowe"), false));
    cbDuzeKopie->setChecked(big.make);
    l->addWidget(cbDuzeKopie);
    l->addLayout(DaysRow(seCoDni, QStringLiteral("seCoDni"), QStringLiteral("twórz nową kopię zapasową co"), duze));
    seCoDni->setValue(big.everyDays);
    Choice(l, rbDuzeAutomatycznie, QStringLiteral("rbDuzeAutomatycznie"), QStringLiteral("usuwaj <b>automatycznie</b> stare kopie"),
           QStringLiteral("kopie starsze niż podana liczba dni będą usuwane bez pytania"), duze);
    Choice(l, rbDuzeZapytaj, QStringLiteral("rbDuzeZapytaj"), QStringLiteral("<b>zapytaj</b>, czy usunąć stare kopie"),
           QStringLiteral("przed usunięciem starej kopii program zapyta o zgodę"), duze);
    // After this third choice, exactly one of the three is checked: deleteOld wins over
    // askBeforeDelete, and with both false "nie usuwaj" is chosen.
    Choice(l, rbDuzeNieUsuwaj, QStringLiteral("rbDuzeNieUsuwaj"), QStringLiteral("<b>nie usuwaj</b> starych kopii"),
           QStringLiteral("wszystkie kopie zostaną na dysku, dopóki sam ich nie usuniesz"), duze);
    (big.deleteOld ? rbDuzeAutomatycznie : big.askBeforeDelete ? rbDuzeZapytaj : rbDuzeNieUsuwaj)->setChecked(true);
    l->addLayout(DaysRow(seDuzePoDniach, QStringLiteral("seDuzePoDniach"), QStringLiteral("usuwaj kopie starsze niż"), duze));
    seDuzePoDniach->setValue(big.deleteAfterDays);
    l->addStretch();

    QWidget* male = nb->addPage(QStringLiteral("Małe kopie"));
    l = PageLayout(male);
    // Radio buttons are exclusive per parent widget, so the two small-copy choices form a group
    // separate from the three on the big-copy page.
    cbMaleKopie = new QCheckBox(MarkupToPlain(QStringLiteral("wykonuj <b>małe kopie</b> zapasowe"), false), male);
    cbMaleKopie->setObjectName(QStringLiteral("cbMaleKopie"));
    cbMaleKopie->setChecked(small.make);
    l->addWidget(cbMaleKopie);
    Choice(l, rbMaleAutomatycznie, QStringLiteral("rbMaleAutomatycznie"), QStringLiteral("usuwaj <b>automatycznie</b> stare kopie"),
           QStringLiteral("małe kopie starsze niż podana liczba dni będą usuwane przy zapisie bazy"), male);
    Choice(l, rbMaleNieUsuwaj, QStringLiteral("rbMaleNieUsuwaj"), QStringLiteral("<b>nie usuwaj</b> starych kopii"),
           QStringLiteral("co tydzień przybędzie jedna kopia każdej zapisywanej bazy"), male);
    (small.deleteOld ? rbMaleAutomatycznie : rbMaleNieUsuwaj)->setChecked(true);
    l->addLayout(DaysRow(seMalePoDniach, QStringLiteral("seMalePoDniach"), QStringLiteral("usuwaj kopie starsze niż"), male));
    seMalePoDniach->setValue(small.deleteAfterDays);
    l->addStretch();

    QWidget* odtwarzanie = nb->addPage(QStringLiteral("Odtwarzanie danych"));
    l = PageLayout(odtwarzanie);
    // Stays empty until fillRestoreList sets the folder text.
    lbDostepne = Text(QStringLiteral("lbDostepne"), QString(), odtwarzanie);
    l->addWidget(lbDostepne);
    lbKopie = new TqelHTMSimplelistbox(odtwarzanie);
    lbKopie->setObjectName(QStringLiteral("lbKopie"));
    lbKopie->setUrlColor(Qt::blue);
    // The link text is taken as the archive path; the row index is not used.
    connect(lbKopie, &TqelHTMSimplelistbox::anchorClick, this, [this](int, const QString& link) { restoreFrom(link); });
    l->addWidget(lbKopie, 1);
    cbKopiaPrzed = new QCheckBox(QStringLiteral("przed próbą odtworzenia zrób kopię aktualnie istniejących danych"),
                                 odtwarzanie);
    cbKopiaPrzed->setObjectName(QStringLiteral("cbKopiaPrzed"));
    // This choice is not part of the stored settings, so every new dialog starts with it ticked.
    cbKopiaPrzed->setChecked(true);
    l->addWidget(cbKopiaPrzed);

    ts = new TqelTabSetFlat(this);
    ts->setObjectName(QStringLiteral("ts"));
    ts->setNotebook(nb);
    // Refilling on every click that lands on the restore page picks up copies made or deleted
    // since the last fill.
    connect(ts, &TqelTabSetFlat::clicked, this, [this] {
        if (nb->pageIndex() == pgOdtwarzanie)
            fillRestoreList();
    });

    auto* bZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    bZamknij->setObjectName(QStringLiteral("bZamknij"));
    // Escape also ends in done(), because QDialog::reject calls it, so the settings are saved
    // however the dialog closes.
    connect(bZamknij, &QPushButton::clicked, this, &QDialog::accept);

    auto* main = new QVBoxLayout(this);
    main->addWidget(Text(QStringLiteral("lbNaglowek"),
                         QStringLiteral("<b>Opcje kopii zapasowych.</b> Podane ustawienia dotyczą wszystkich naszych "
                                        "programów."),
                         this));
    main->addWidget(ts);
    main->addWidget(nb, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bZamknij);
    main->addLayout(buttons);
    resize(560, 460);
    ts->setTabIndex(page);
    // The constructor fills the list itself when opening on the restore page rather than relying
    // on the tab set to report the change.
    if (page == pgOdtwarzanie)
        fillRestoreList();
}

void ShowBackupOptions(int page, QWidget* parent)
{
    // A stack object, so the window is freed as soon as the modal loop returns.
    TeOpcjeKopiiZapasowych window(page, parent);
    qel::ExecModal(window);
}

void TeOpcjeKopiiZapasowych::fillRestoreList()
{
    const QString folder = BackupFolder();
    // The list always comes from BackupFolder(), not from the text in eFolder.
    lbDostepne->setText(QStringLiteral("Kopie zapasowe dostępne w <b>") + folder);
    lbKopie->clear();
    lbKopie->addItems(BackupListItems(folder));
}

BigCopySettings TeOpcjeKopiiZapasowych::bigCopySettings() const
{
    BigCopySettings s;
    s.make = cbDuzeKopie->isChecked();
    s.everyDays = seCoDni->value();
    s.deleteOld = rbDuzeAutomatycznie->isChecked();
    s.askBeforeDelete = rbDuzeZapytaj->isChecked();
    s.deleteAfterDays = seDuzePoDniach->value();
    s.folder = qel::StoredPath(qel::WithTrailingSlash(eFolder->text().trimmed()));
    return s;
}

SmallCopySettings TeOpcjeKopiiZapasowych::smallCopySettings() const
{
    SmallCopySettings s;
    s.make = cbMaleKopie->isChecked();
    s.deleteOld = rbMaleAutomatycznie->isChecked();
    s.deleteAfterDays = seMalePoDniach->value();
    return s;
}

void TeOpcjeKopiiZapasowych::done(int result)
{
    // Runs for OK and Cancel alike, so edits are never discarded.
    bigCopySettings().Save();
    smallCopySettings().Save();
    QDialog::done(result);
}

void TeOpcjeKopiiZapasowych::restoreFrom(const QString& archive)
{
    // When the user declines, nothing is saved, copied or restored.
    if (!ShowMessage(QStringLiteral("?Czy spróbować odtworzyć dane z kopii zapasowej?\r\n") + archive))
        return;
    // The folder as typed is where this copy goes.
    bigCopySettings().Save();
    // When the box is ticked the question is skipped; when it is unticked the user is still asked.
    if (cbKopiaPrzed->isChecked()
        || ShowMessage(QStringLiteral("?Wykonać kopię zapasową aktualnie istniejących danych na wypadek, gdyby coś "
                                      "poszło nie tak?")))
        MakeBigCopy(QString(), QString(), false, false, true);
    // The program ends only when at least one file came back and the user agrees. Otherwise, or
    // when the end action returns, the list is rebuilt below.
    if (ShowRestoreWindow(archive, this)
        && ShowMessage(QStringLiteral("?Aby zachować integralność danych, zamknę teraz program.")))
        EndProgramAfterRestore()();
    fillRestoreList();
}

TeQelCabRozpakuj::TeQelCabRozpakuj(const QString& archive, QWidget* parent)
    : QDialog(parent), archive_(archive), entries_(RestoreEntries(archive))
{
    setObjectName(QStringLiteral("TeQelCabRozpakuj"));
    setWindowTitle(QStringLiteral("Opcje kopii zapasowych"));
    auto* main = new QVBoxLayout(this);
    main->addWidget(Text(QStringLiteral("lbPytanie"),
                         QStringLiteral("<b>Które pliki z tej kopii chcesz odtworzyć?</b><br>") + archive, this));
    clPliki = new QListWidget(this);
    clPliki->setObjectName(QStringLiteral("clPliki"));
    for (const RestoreEntry& entry : entries_) {
        // The list shows the entry's mark-up as text; the first part is the link's.
        QString text = MarkupToPlain(RemoveBetween(QStringLiteral("<z>"), QStringLiteral("</z>"), entry.markup), false);
        auto* item = new QListWidgetItem(text.replace(QStringLiteral("<br>"), QStringLiteral("\n")).trimmed(), clPliki);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Entries without a target start unticked, so a batch restore skips them unless the user
        // ticks them.
        item->setCheckState(entry.target.isEmpty() ? Qt::Unchecked : Qt::Checked);
    }
    connect(clPliki, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Clearing the flag makes every double click show the warning about other QEL programs
        // again.
        warned_ = false;
        restoreOne(clPliki->row(item));
    });
    main->addWidget(clPliki, 1);
    auto* bOdtworz = new QPushButton(QStringLiteral("Odtwórz zaznaczone pliki"), this);
    bOdtworz->setObjectName(QStringLiteral("bOdtworz"));
    connect(bOdtworz, &QPushButton::clicked, this, &TeQelCabRozpakuj::restoreTicked);
    auto* bZamknij = new QPushButton(QStringLiteral("Zamknij"), this);
    bZamknij->setObjectName(QStringLiteral("bZamknij"));
    connect(bZamknij, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bOdtworz);
    buttons->addWidget(bZamknij);
    main->addLayout(buttons);
    resize(620, 420);
}

bool TeQelCabRozpakuj::restoreOne(int row)
{
    // Rows outside entries_ count as failures rather than indexing past the list.
    if (row < 0 || row >= entries_.size())
        return false;
    // Within one batch the warning appears once, before the first file.
    if (!warned_) {
        ShowMessage(QStringLiteral("Jeśli aktualnie są uruchomione jakieś inne programy QEL, zakmnij je teraz - "
                                   "inaczej odtwarzanie danych się nie powiedzie."));
        warned_ = true;
    }
    const RestoreEntry& entry = entries_[row];
    // A failed entry returns false and leaves restored_ unchanged.
    if (!RestoreFromBackup(archive_, entry.name, entry.target))
        return false;
    ++restored_;
    return true;
}

void TeQelCabRozpakuj::restoreTicked()
{
    QList<int> ticked;
    for (int row = 0; row < clPliki->count(); ++row)
        if (clPliki->item(row)->checkState() == Qt::Checked)
            ticked << row;
    if (ticked.isEmpty())
        RaiseError(QStringLiteral("Wybierz jakieś pliki do odtworzenia!"));
    // Reset so this batch warns once, even after earlier double clicks.
    warned_ = false;
    int count = 0;
    for (int row : ticked)
        count += restoreOne(row) ? 1 : 0;
    if (count == 0) {
        ShowMessage(QStringLiteral("Nie udało się odtworzyć żadnych plików!"));
        return;
    }
    ShowMessage(QStringLiteral("!Liczba odtworzonych plików: %1\r\nAby odtworzone pliki zostały zachowane, program "
                               "musi teraz zakończyć pracę.")
                    .arg(count));
    // Any successful batch ends the program straight away, without asking.
    EndProgramAfterRestore()();
}

bool ShowRestoreWindow(const QString& archive, QWidget* parent)
{
    TeQelCabRozpakuj window(archive, parent);
    qel::ExecModal(window);
    // restored_ counts successes from both double clicks and batches during the window's whole
    // life.
    return window.restoredCount() > 0;
}
