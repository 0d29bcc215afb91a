/*
 * Runs the program's self-update as a five-page wizard dialog whose flat tab set moves only
 * through the Next button. Leaving the intro rejects the dialog when othersRun_ reports other
 * programs running. Arriving on the connecting page fetches the server's index and fills the file
 * and mirror lists, and the files page needs at least one checked file. Arriving on the updating
 * page downloads the checked files through the shared UpdateTransfer. Closing cancels that
 * transfer, which the loops notice through its counter, and every close saves four option states.
 * RunAutoUpdate shows the dialog modally and, when it is accepted, records the day and either
 * restarts the program or asks the user to.
 */
#include "care/windows/auto_update_window.h"

#include "care/backups.h"
#include "controls/clickable_label.h"
#include "controls/color_button.h"
#include "controls/markup_radio.h"
#include "controls/tab_set_flat.h"
#include "controls/wizard_button.h"
#include "core/app_state.h"
#include "core/desktop_address.h"
#include "core/family_check.h"
#include "core/file_transfer.h"
#include "core/messages.h"
#include "core/pick_and_input.h"
#include "dialogs/window_prompts.h"
#include "platform/app_identity.h"
#include "platform/clock.h"
#include "text/dates.h"
#include "text/format.h"
#include "text/markup_text.h"
#include "widgets/form_builders.h"
#include "widgets/form_storage.h"
#include "widgets/markup_label.h"
#include "widgets/named.h"
#include "widgets/notebook.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

const QString kNewsPage = QStringLiteral("https://www.qel.pl/aktualizacje/");

// Common margins and spacing for every wizard page.
QVBoxLayout* PageLayout(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(6);
    return layout;
}

qel::MarkupLabel* Text(const char* name, const QString& markup, QWidget* parent)
{
    auto* label = Named(name, new qel::MarkupLabel(markup, parent));
    label->setWordWrap(true);
    return label;
}

// A list item as the check list shows it: the mark-up's lines as plain text.
QString PlainItem(const QString& markup)
{
    // For example, "<b>a</b><BR> b" becomes "a\nb". Breaks of either case become line ends, and
    // each line loses its mark-up and outer blanks.
    QString text = markup;
    text.replace(QStringLiteral("<br>"), QStringLiteral("\n"), Qt::CaseInsensitive);
    QStringList lines;
    for (const QString& line : text.split(u'\n'))
        lines << MarkupToPlain(line, false).trimmed();
    return lines.join(u'\n');
}

// Falls back to the running program's version when the file's identity gives none.
QString InstalledVersion(const QString& programFile)
{
    const QString version = qel::ReadApplicationIdentity(programFile).version;
    return version.isEmpty() ? qel::ProgramVersion() : version;
}

}  // namespace

// Returned by reference so the action that ends the program for a quick update can be replaced; by
// default it leaves the event loop with code 0.
std::function<void()>& EndProgramForUpdate()
{
    static std::function<void()> end = [] { QCoreApplication::exit(0); };
    return end;
}

// transfer_ has the dialog as its Qt parent, so it is deleted with the window.
TeAutoAktualizacja::TeAutoAktualizacja(const QString& programName, QWidget* parent)
    : QDialog(parent),
      programName_(programName),
      programFile_(QCoreApplication::applicationFilePath()),
      folder_(UpdateWorkingFolder()),
      server_(UpdateServerAddress()),
      othersRun_([] { return FamilyCheck(true, false).othersRun; }),
      transfer_(new UpdateTransfer(programName, this))
{
    setObjectName(QStringLiteral("TeAutoAktualizacja"));
    setWindowTitle(programName_ + QStringLiteral(": Automatyczna aktualizacja programu"));
    setFont(qel::DesignFont());

    tsStrony = Named("tsStrony", new TqelTabSetFlat(this));
    // The pages follow the steps; a tab is no way round them.
    tsStrony->setAttribute(Qt::WA_TransparentForMouseEvents);
    tsStrony->setFocusPolicy(Qt::NoFocus);
    nbStrony = Named("nbStrony", new qel::Notebook(this));
    // The pages are added in the order Next walks through them.
    nbStrony->addPage(QStringLiteral(" Aktualizacja "), buildIntro());
    nbStrony->addPage(QStringLiteral(" Łączenie "), buildConnecting());
    nbStrony->addPage(QStringLiteral(" Wybór plików "), buildFiles());
    nbStrony->addPage(QStringLiteral(" Wybór opcji "), buildOptions());
    nbStrony->addPage(QStringLiteral(" Aktualizowanie "), buildUpdating());
    tsStrony->setItems(nbStrony->pageNames());
    tsStrony->setNotebook(nbStrony);

    qelDalejWsteczButton2 = Named("qelDalejWsteczButton2", new TqelDalejWsteczButton(this));
    qelDalejWsteczButton2->setRodzaj(TqelDAlejWstecz::dwDalej);
    qelDalejWsteczButton2->setTabSetFlat(tsStrony);
    qelDalejWsteczButton2->setDefault(true);
    // Before Next moves on, checkStep may refuse the step or raise.
    qelDalejWsteczButton2->onDalej = [this](int page, TqelDAlejWstecz, bool& allow) { checkStep(page, allow); };
    // After a permitted step, the connecting page starts the server query and the updating page
    // starts the downloads.
    qelDalejWsteczButton2->onAfterDalej = [this](int page, TqelDAlejWstecz, bool allow) {
        if (!allow)
            return;
        if (page == pgLaczenie)
            connectToServer();
        else if (page == pgAktualizowanie)
            updateFiles();
    };
    bZamknij = Named("bZamknij", new QPushButton(QStringLiteral("Z&amknij"), this));
    bZamknij->setAutoDefault(false);
    connect(bZamknij, &QPushButton::clicked, this, &TeAutoAktualizacja::bZamknijClick);
    auto* buttons = new QHBoxLayout;
    // QelInfoLabel1 exists only because buildIntro ran above; placing it earlier would add a null
    // widget.
    buttons->addWidget(QelInfoLabel1);
    buttons->addStretch();
    buttons->addWidget(qelDalejWsteczButton2);
    buttons->addWidget(bZamknij);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tsStrony);
    layout->addWidget(nbStrony, 1);
    layout->addLayout(buttons);
    resize(600, 460);

    // Transfer status goes to the download label while the updating page is showing, and to the
    // connecting page's label otherwise.
    connect(transfer_, &UpdateTransfer::status, this, [this](const QString& text) {
        (page() == pgAktualizowanie ? lbStatusPobierania : lbStatus)->setText(text);
    });
    connect(transfer_, &UpdateTransfer::progress, this, &TeAutoAktualizacja::showProgress);

    // The keys name widgets by object name, so they can be restored only after the pages exist;
    // the restored states override the defaults set while building.
    storage_ = std::make_unique<qel::FormStorage>(
        this, QStringLiteral("Software\\QEL"), QStringLiteral("AutoRejestracja"),
        QStringList{QStringLiteral("cbWykonajKopieZapasowa.Checked"), QStringLiteral("cbZostawDostepny.Checked"),
                    QStringLiteral("rbTradycyjna.Checked"), QStringLiteral("rbSzybka.Checked")});
    storage_->restore();
}

TeAutoAktualizacja::~TeAutoAktualizacja() = default;

QWidget* TeAutoAktualizacja::buildIntro()
{
    auto* page = new QWidget(this);
    QVBoxLayout* l = PageLayout(page);
    // showEvent rebuilds this text each time the dialog appears, so the last update day stays
    // current.
    lbWstep = Text("lbWstep", UpdateIntroText(LastUpdateDay(programName_)), page);
    l->addWidget(lbWstep);
    l->addWidget(Text("lbOpis",
                      QStringLiteral("Za chwilę połączymy się z serwerem aktualizacji, sprawdzimy, co nowego "
                                     "opublikowano dla tego programu, i pobierzemy wybrane pliki. Oczywiście zadziała "
                                     "to tylko wtedy, jeśli jesteś podłączony do internetu.<br><br>Przed "
                                     "rozpoczęciem zamknij pozostałe programy QEL."),
                      page));
    qelColorButton1 = Named("qelColorButton1",
                            new TqelColorButton(QStringLiteral("Pokaż, co nowego w ostatnich aktualizacjach..."), page));
    connect(qelColorButton1, &QPushButton::clicked, this, &TeAutoAktualizacja::qelColorButton1Click);
    auto* row = new QHBoxLayout;
    row->addWidget(qelColorButton1);
    row->addStretch();
    l->addLayout(row);
    l->addStretch();
    // Created here, but the constructor places it in the bottom button row.
    QelInfoLabel1 = Named("QelInfoLabel1", new TqelClickableLabel(QStringLiteral("?"), this));
    QelInfoLabel1->setToolTip(QStringLiteral("Uruchomione aplikacje"));
    connect(QelInfoLabel1, &TqelClickableLabel::clicked, this, &TeAutoAktualizacja::QelInfoLabel1Click);
    return page;
}

QWidget* TeAutoAktualizacja::buildConnecting()
{
    auto* page = new QWidget(this);
    QVBoxLayout* l = PageLayout(page);
    l->addWidget(Text("lbLaczenie", QStringLiteral("<b>Trwa łączenie z serwerem</b>"), page));
    aSzukaj = Named("aSzukaj", new QProgressBar(page));
    aSzukaj->setRange(0, 0);  // runs while the server is asked
    aSzukaj->setTextVisible(false);
    aSzukaj->setMaximumHeight(8);
    l->addWidget(aSzukaj);
    lbStatus = Named("lbStatus", new QLabel(QStringLiteral("Oczekuję na dane..."), page));
    lbStatus->setWordWrap(true);
    l->addWidget(lbStatus);
    l->addStretch();
    return page;
}

QWidget* TeAutoAktualizacja::buildFiles()
{
    auto* page = new QWidget(this);
    QVBoxLayout* l = PageLayout(page);
    l->addWidget(Text("lbWybierzPliki", QStringLiteral("<b>Wybierz pliki do pobrania:</b>"), page));
    clPliki = Named("clPliki", new QListWidget(page));
    clPliki->setAlternatingRowColors(true);
    l->addWidget(clPliki, 1);
    l->addWidget(Named("lbInformacja", new QLabel(QStringLiteral("Informacja o aktualizacji:"), page)));
    mInformacja = Named("mInformacja", new QPlainTextEdit(page));
    mInformacja->setReadOnly(true);
    mInformacja->setMaximumHeight(70);
    l->addWidget(mInformacja);
    lbWersja = Named("lbWersja", new QLabel(page));
    lbWersja->setWordWrap(true);
    l->addWidget(lbWersja);
    return page;
}

QWidget* TeAutoAktualizacja::buildOptions()
{
    auto* page = new QWidget(this);
    QVBoxLayout* l = PageLayout(page);
    l->addWidget(Named("lbWybierzSerwer", new QLabel(QStringLiteral("Wybierz serwer, z którego chcesz pobrać pliki:"), page)));
    lbSerwery = Named("lbSerwery", new QListWidget(page));
    lbSerwery->setMaximumHeight(90);
    l->addWidget(lbSerwery);
    cbWykonajKopieZapasowa = Named(
        "cbWykonajKopieZapasowa", new QCheckBox(QStringLiteral("najpierw wykonaj kopię zapasową już zainstalowanego programu"), page));
    // Checked by default; storage_ may restore another state.
    cbWykonajKopieZapasowa->setChecked(true);
    cbZostawDostepny = Named("cbZostawDostepny",
                             new QCheckBox(QStringLiteral("pozostaw plik EXE bieżącej wersji programu z możliwością "
                                                          "uruchomienia z menu Start"),
                                           page));
    cbZostawDostepny->setChecked(true);
    l->addWidget(cbWykonajKopieZapasowa);
    l->addWidget(cbZostawDostepny);
    l->addWidget(Named("lbSposob", new QLabel(QStringLiteral("Sposób aktualizacji:"), page)));
    rbSzybka = new QRadioButton(page);
    l->addLayout(MarkupRadioRow(rbSzybka, QStringLiteral("rbSzybka"),
                                QStringLiteral("<b>szybka, bez restartu</b> (nowa wersja programu zastępuje bieżącą "
                                               "od razu, a program uruchamia się ponownie)"),
                                page));
    rbTradycyjna = new QRadioButton(page);
    l->addLayout(MarkupRadioRow(rbTradycyjna, QStringLiteral("rbTradycyjna"),
                                QStringLiteral("<b>tradycyjna</b> (nowa wersja programu zastępuje bieżącą przy jego "
                                               "następnym uruchomieniu)"),
                                page));
    // Traditional is the default way until storage_ restores the last choice.
    rbTradycyjna->setChecked(true);
    l->addStretch();
    return page;
}

QWidget* TeAutoAktualizacja::buildUpdating()
{
    auto* page = new QWidget(this);
    QVBoxLayout* l = PageLayout(page);
    l->addWidget(Text("lbPobieranie", QStringLiteral("<b>Pobieranie plików</b>"), page));
    lbSerwer = Named("lbSerwer", new QLabel(page));
    lbPlik = Named("lbPlik", new QLabel(page));
    lbSerwer->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbPlik->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(lbSerwer);
    l->addWidget(lbPlik);
    auto* row = new QHBoxLayout;
    row->addWidget(Named("lbOpisSciagnieto", new QLabel(QStringLiteral("ściągnięto:"), page)), 0, Qt::AlignTop);
    lbSciagnieto = Named("lbSciagnieto", new QLabel(page));
    row->addWidget(lbSciagnieto, 1);
    l->addLayout(row);
    pbPostep = Named("pbPostep", new QProgressBar(page));
    // A range of 0..1 at value 0 shows an empty bar until a size is announced.
    pbPostep->setRange(0, 1);
    pbPostep->setValue(0);
    l->addWidget(pbPostep);
    lbStatusPobierania = Named("lbStatusPobierania", new QLabel(page));
    l->addWidget(lbStatusPobierania);
    l->addStretch();
    return page;
}

void TeAutoAktualizacja::setProgramFile(const QString& path)
{
    programFile_ = path;
}

int TeAutoAktualizacja::page() const
{
    // The tab set, not the notebook, gives the current page index.
    return tsStrony->tabIndex();
}

void TeAutoAktualizacja::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    lbWstep->setText(UpdateIntroText(LastUpdateDay(programName_)));
}

void TeAutoAktualizacja::checkStep(int page, bool& allow)
{
    // Leaving the intro while other programs run closes the dialog instead of moving on.
    if (page == pgAktualizacja && othersRun_()) {
        allow = false;
        reject();
        return;
    }
    if (page == pgWyborPlikow) {
        bool any = false;
        for (int row = 0; row < clPliki->count(); ++row)
            any = any || clPliki->item(row)->checkState() == Qt::Checked;
        // On the files page, RaiseIf refuses Next when no row is checked.
        RaiseIf(!any, QStringLiteral("Nie wybrałeś żadnych plików!"));
    }
}

void TeAutoAktualizacja::connectToServer()
{
    lbStatus->setText(QStringLiteral("Oczekuję na dane..."));
    // Both lists are cleared first, because a failed connection returns to the intro and a second
    // attempt refills them.
    clPliki->clear();
    lbSerwery->clear();
    try {
        index_ = transfer_->fetchIndex(server_, folder_);
        mInformacja->setPlainText(index_.info);
        serverItems_ = ServerListItems(index_.mirrors);
        for (const QString& item : serverItems_)
            lbSerwery->addItem(ServerItemCaption(item));
        // DrawServerItem picks which mirror row is preselected.
        lbSerwery->setCurrentRow(DrawServerItem(serverItems_.size()));
        const int lastDay = LastUpdateDay(programName_);
        for (UpdateFile& file : index_.files) {
            // Each file costs one extra request for its modification date, followed by a cancel
            // check, so closing the dialog during a slow listing stops here.
            file.modified = transfer_->lastModified(DownloadAddress(server_, {}, 0, file.path), folder_);
            if (transfer_->counter() == kTransferCancelled)
                return;  // closed meanwhile
            // Rows are added in index_.files order, which updateFiles relies on to map a row back
            // to its file; all start checked.
            auto* item = new QListWidgetItem(PlainItem(UpdateFileItem(file, lastDay)), clPliki);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Checked);
        }
    } catch (const std::exception& error) {
        // An error caused by closing the dialog is not reported.
        if (transfer_->counter() == kTransferCancelled)
            return;
        ShowMessage(ErrorMessageOf(error));
        // Other errors are shown and the wizard goes back to its first page.
        failed();
        return;
    }
    const TNazwaAplikacji identity = qel::ReadApplicationIdentity(programFile_);
    lbWersja->setText(QStringLiteral("Zainstalowana wersja: ") + InstalledVersion(programFile_) +
                      (identity.comments.isEmpty() ? QString() : QStringLiteral(", ") + identity.comments));
    ShowMessage(index_.announcement);
    // The move to the files page happens only after the whole list is built.
    tsStrony->setTabIndex(pgWyborPlikow);
}

void TeAutoAktualizacja::failed()
{
    // Marks the result rejected without closing, so the user can try again from the first page.
    setResult(QDialog::Rejected);
    tsStrony->setTabIndex(pgAktualizacja);
}

void TeAutoAktualizacja::showProgress(qint64 received, qint64 announced)
{
    // The expected total grows from the elapsed time as the announced size is reached.
    const double elapsedDays = elapsed_.isValid() ? elapsed_.elapsed() / 86400000.0 : 0.0;
    // For example, 0.01 days elapsed with 499 of 1000 bytes received gives an expected
    // 0.01*1000/500 = 0.02 days. With no announced size, the expected time equals the elapsed
    // time.
    const double expected = announced > 0 ? elapsedDays * announced / (received + 1) : elapsedDays;
    lbSciagnieto->setText(ReceivedText(received, announced) + u'\n' +
                          SafeFormat(QStringLiteral("%s z %s"), DurationText(elapsedDays), DurationText(expected)));
    if (announced > 0) {
        // Kilobytes keep very large files within the bar's range.
        const bool large = announced > std::numeric_limits<int>::max();
        // For example, an announced 3,000,000,000 bytes exceeds int, so the bar runs to 2,929,687
        // kilobytes; smaller files are counted in bytes, with the value capped at the total.
        pbPostep->setRange(0, static_cast<int>(large ? announced / 1024 : announced));
        pbPostep->setValue(static_cast<int>(large ? received / 1024 : std::min(received, announced)));
    }
}

void TeAutoAktualizacja::updateFiles()
{
    try {
        // The shortcut to the current version is made only when the option is ticked and the user
        // confirms.
        if (cbZostawDostepny->isChecked() &&
            ShowMessage(QStringLiteral("?Czy zachować bieżącą wersję programu?"),
                        QStringLiteral("Wykonam do niej skrót w menu Start? Możesz go później bez problemu skasować "
                                       "w dowolnym momencie.")))
            KeepCurrentVersion(programFile_, InstalledVersion(programFile_),
                               qel::ReadApplicationIdentity(programFile_).productName.isEmpty()
                                   ? programName_
                                   : qel::ReadApplicationIdentity(programFile_).productName);
        // A failed backup stops the update unless the user agrees to go on; declining closes the
        // dialog.
        if (cbWykonajKopieZapasowa->isChecked() && !MakeBigCopy(programName_, programFile_, true, true, true) &&
            !ShowMessage(QStringLiteral("?Niestety, nie udało się wykonać kopii zapasowej."),
                         QStringLiteral("Możesz kontynuować na własne ryzyko."))) {
            ShowMessage(QStringLiteral("%Przerwano!"));
            reject();
            return;
        }
    } catch (const std::exception& error) {
        // Errors in these preparations are shown and send the wizard back to its first page.
        ShowMessage(ErrorMessageOf(error));
        failed();
        return;
    }

    // The quick-mode choice travels in setup with every download.
    const UpdateSetup setup{programName_, programFile_, folder_, rbSzybka->isChecked()};
    const int chosen = lbSerwery->currentRow();
    int stored = 0;
    // Rows map to index_.files by position, and the loop stops at the shorter of the two.
    for (int row = 0; row < clPliki->count() && row < index_.files.size(); ++row) {
        if (clPliki->item(row)->checkState() != Qt::Checked)
            continue;
        const UpdateFile& file = index_.files[row];
        lbSerwer->setText(ServerItemCaption(serverItems_.value(chosen)) + QStringLiteral(" - ") + file.path);
        lbPlik->setText(folder_ + file.name);
        lbSciagnieto->setText(ReceivedText(0, -1));
        pbPostep->setRange(0, 1);
        pbPostep->setValue(0);
        // The timer restarts for each file, so showProgress measures the current file only.
        elapsed_.start();
        const DownloadOutcome out =
            DownloadUpdateFile(*transfer_, setup, file, DownloadAddress(server_, serverItems_, chosen, file.path));
        // Cancelled with nothing stored: return at once, neither accepting nor failing.
        if (transfer_->counter() == kTransferCancelled && !out.stored)
            return;  // closed meanwhile
        if (!out.stored)
            continue;
        ++stored;
        // A download that needs a restart ends the loop, and later checked files are not fetched.
        if (out.restart) {
            restarting_ = true;
            break;
        }
    }
    raise();
    activateWindow();
    // At least one stored file accepts the dialog; none sends it back to the first page.
    if (stored > 0)
        accept();
    else
        failed();
}

void TeAutoAktualizacja::bZamknijClick()
{
    reject();
}

void TeAutoAktualizacja::reject()
{
    // Cancelling first lets the fetch and download loops see kTransferCancelled and stop.
    transfer_->cancel();
    QDialog::reject();
}

void TeAutoAktualizacja::done(int result)
{
    // Saving here covers accept and reject alike, so the option states persist however the dialog
    // ends.
    storage_->save();
    QDialog::done(result);
}

void TeAutoAktualizacja::QelInfoLabel1Click()
{
    QStringList names;
    // Each running executable is listed by its identity's display name.
    for (const QString& path : qel::RunningExecutables())
        names << qel::IdentityDisplayName(qel::ReadApplicationIdentity(path), path);
    qel::MessageWithList(QStringLiteral("Uruchomione aplikacje"),
                         QStringLiteral("Oto lista aktualnie uruchomionych programów"), names.join(QStringLiteral("\r\n")));
}

void TeAutoAktualizacja::qelColorButton1Click()
{
    try {
        // A failure to open the news page is shown rather than passed on.
        qel::OpenAddressOrRaise(kNewsPage);
    } catch (const std::exception& error) {
        ShowMessage(ErrorMessageOf(error));
    }
}

bool RunAutoUpdate(const QString& programName, QWidget* parent)
{
    TeAutoAktualizacja window(programName, parent);
    qel::ExecModal(window);
    // Returns false unless the dialog ended accepted; only then is today stored as the last update
    // day.
    if (window.result() != QDialog::Accepted)
        return false;
    StoreLastUpdateDay(programName, static_cast<int>(qel::ToDateTime(qel::Today())));
    // A quick update that needs a restart registers this program to start again and then ends it
    // through EndProgramForUpdate.
    if (window.restarting()) {
        qel::SetProgramToRestart(QCoreApplication::applicationFilePath());
        EndProgramForUpdate()();
        return true;
    }
    // Otherwise the new files take effect only after the user restarts the program.
    ShowMessage(QStringLiteral("Jak najszybciej zamknij program i uruchom go ponownie, aby zobaczyć efekty "
                               "wprowadzonych zmian."));
    return true;
}
