/*
 * A modal dialog that downloads one file over HTTP and stores it, plus the hook that makes the
 * dialog the program's file fetcher. The caller sets the URL and file name with setTransfer and
 * runs the dialog. Pressing the download button issues the GET and then waits in a nested
 * QEventLoop until HttpGetRequestDone, fail or reject quits it. tag_ is the state these share: the
 * byte count while data arrives, then kTransferStored or kTransferCancelled. failure_ holds the
 * reason for a failure. FetchFileWithDialog turns the closed dialog into a FetchResult, and the
 * proxy fields are restored through FormStorage.
 */
#include "rates/windows/file_transfer_window.h"

#include "core/file_transfer.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "dialogs/window_prompts.h"
#include "platform/http_client.h"
#include "widgets/form_storage.h"
#include "widgets/named.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

TeAkt::TeAkt(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TeAkt"));
    setWindowTitle(QStringLiteral("Aktualizacja danych"));

    lbOpis = Named("lbOpis", new QLabel(QStringLiteral("Za chwilę połączymy się z serwerem, aby ściągnąć dane potrzebne "
                                                       "do aktualizacji. Oczywiście zadziała ona tylko wtedy, jeśli "
                                                       "jesteś podłączony do internetu lub uda się to zrobić "
                                                       "automatycznie."),
                                        this));
    lbOpis->setWordWrap(true);

    auto* proxyBox = new QGroupBox(this);
    proxyBox->setObjectName(QStringLiteral("gbProxy"));
    cbPRoxy = new QCheckBox(QStringLiteral("Łączę się poprzez proxy..."), proxyBox);
    cbPRoxy->setObjectName(QStringLiteral("cbPRoxy"));
    eProxy = Named("eProxy", new QLineEdit(proxyBox));
    eProxyPort = Named("eProxyPort", new QLineEdit(proxyBox));
    // The port field starts at 80 unless stored settings replace it.
    eProxyPort->setText(QStringLiteral("80"));
    eProxyUsername = Named("eProxyUsername", new QLineEdit(proxyBox));
    eProxyPassword = Named("eProxyPassword", new QLineEdit(proxyBox));
    // The proxy password is masked as it is typed.
    eProxyPassword->setEchoMode(QLineEdit::Password);
    auto* fields = new QFormLayout;
    fields->addRow(Named("lbProxy", new QLabel(QStringLiteral("Adres serwera proxy:"), proxyBox)), eProxy);
    fields->addRow(Named("lbProxyPort", new QLabel(QStringLiteral("Port:"), proxyBox)), eProxyPort);
    fields->addRow(Named("lbProxyUsername", new QLabel(QStringLiteral("Nazwa użytkownika:"), proxyBox)), eProxyUsername);
    fields->addRow(Named("lbProxyPassword", new QLabel(QStringLiteral("Hasło:"), proxyBox)), eProxyPassword);
    QLabel* note = Named("lbUwaga", new QLabel(QStringLiteral("Uwaga: te dane z reguły są niepotrzebne. Nie wpisuj "
                                                              "nic, jeśli nie jesteś absolutnie pewien, co wpisać."),
                                               proxyBox));
    note->setWordWrap(true);
    auto* proxyLayout = new QVBoxLayout(proxyBox);
    proxyLayout->addWidget(cbPRoxy);
    proxyLayout->addLayout(fields);
    proxyLayout->addWidget(note);

    // The progress panel stays hidden until a download starts.
    pPostep = new QWidget(this);
    pPostep->setObjectName(QStringLiteral("pPostep"));
    lbPlik = Named("lbPlik", new QLabel(QString(), pPostep));
    lbURL = Named("lbURL", new QLabel(QString(), pPostep));
    lbURL->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbSciagnieto = Named("lbSciagnieto", new QLabel(QString(), pPostep));
    lbStatus = Named("lbStatus", new QLabel(QString(), pPostep));
    aSzukaj = new QProgressBar(pPostep);
    aSzukaj->setObjectName(QStringLiteral("aSzukaj"));
    aSzukaj->setRange(0, 0);  // runs while the transfer does
    aSzukaj->setTextVisible(false);
    aSzukaj->setMaximumHeight(8);
    pbPostep = new QProgressBar(pPostep);
    pbPostep->setObjectName(QStringLiteral("pbPostep"));
    // The bar sits at 0 of 1 until the server announces a length.
    pbPostep->setRange(0, 1);
    pbPostep->setValue(0);
    auto* progress = new QFormLayout(pPostep);
    progress->addRow(Named("lbPobieranie", new QLabel(QStringLiteral("Pobieranie pliku:"), pPostep)));
    progress->addRow(Named("lbOpisPlik", new QLabel(QStringLiteral("nazwa pliku:"), pPostep)), lbPlik);
    progress->addRow(Named("lbOpisURL", new QLabel(QStringLiteral("URL:"), pPostep)), lbURL);
    progress->addRow(Named("lbOpisSciagnieto", new QLabel(QStringLiteral("ściągnięto:"), pPostep)), lbSciagnieto);
    progress->addRow(lbStatus);
    progress->addRow(aSzukaj);
    progress->addRow(pbPostep);
    pPostep->hide();

    // These hidden edits carry the transfer's URL and file name. setTransfer fills them and the
    // download reads them.
    eURL = Named("eURL", new QLineEdit(this));
    eURL->hide();
    eFileName = Named("eFileName", new QLineEdit(this));
    eFileName->hide();

    bPobierz = new QPushButton(QStringLiteral("Pobierz plik"), this);
    bPobierz->setObjectName(QStringLiteral("bPobierz"));
    bPobierz->setDefault(true);
    bAnuluj = new QPushButton(QStringLiteral("Anuluj"), this);
    bAnuluj->setObjectName(QStringLiteral("bAnuluj"));
    // Enter triggers the download button, not cancel.
    bAnuluj->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bPobierz);
    buttons->addWidget(bAnuluj);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lbOpis);
    layout->addWidget(proxyBox);
    layout->addWidget(pPostep);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    HttpGet = new qel::HttpClient(this);
    HttpGet->setObjectName(QStringLiteral("HttpGet"));
    // command shows the request line, data appends a block, and done finishes the transfer.
    connect(HttpGet, &qel::HttpClient::command, this, &TeAkt::HttpGetCommand);
    connect(HttpGet, &qel::HttpClient::data, this, &TeAkt::httpGEtDocData);
    connect(HttpGet, &qel::HttpClient::done, this, &TeAkt::HttpGetRequestDone);
    connect(bPobierz, &QPushButton::clicked, this, &TeAkt::bPobierzAfterWiecej);
    connect(bAnuluj, &QPushButton::clicked, this, &TeAkt::bAnulujClick);
    connect(cbPRoxy, &QCheckBox::toggled, this, &TeAkt::proxyChanged);

    // Properties are listed as "objectName.Property", so they depend on the object names set
    // above.
    storage_ = std::make_unique<qel::FormStorage>(
        this, QStringLiteral("Software\\QEL"), QStringLiteral("AutoRejestracja"),
        QStringList{QStringLiteral("cbPRoxy.Checked"), QStringLiteral("eProxy.Text"),
                    QStringLiteral("eProxyPassword.Text"), QStringLiteral("eProxyPort.Text"),
                    QStringLiteral("eProxyUsername.Text")});
    storage_->restore();
    // Restoring a checked state equal to the default emits no toggled signal, so the enabled state
    // is set here directly.
    proxyChanged();
}

TeAkt::~TeAkt()
{
    // Any running request is aborted and its buffer dropped before the dialog goes away.
    stopTransfer();
}

void TeAkt::setTransfer(const QString& url, const QString& fileName)
{
    eURL->setText(url);
    eFileName->setText(fileName);
}

void TeAkt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The proxy is applied on show and again when the download starts, since the fields may have
    // changed in between.
    setProxy();
}

void TeAkt::proxyChanged()
{
    // The proxy edits are editable only while the checkbox is ticked.
    for (QLineEdit* e : {eProxy, eProxyPort, eProxyUsername, eProxyPassword})
        e->setEnabled(cbPRoxy->isChecked());
}

void TeAkt::setProxy()
{
    if (cbPRoxy->isChecked())
        HttpGet->setProxy({eProxy->text(), eProxyPort->text(), eProxyUsername->text(), eProxyPassword->text()});
    else
        HttpGet->setProxy({});
}

void TeAkt::bPobierzAfterWiecej()
{
    // The nested loop below keeps handling clicks, so a second press during a transfer does
    // nothing.
    if (HttpGet->busy())
        return;
    setProxy();
    bPobierz->hide();
    lbPlik->setText(eFileName->text());
    lbURL->setText(eURL->text());
    lbSciagnieto->setText(ReceivedText(0, -1));
    lbStatus->clear();
    pbPostep->setRange(0, 1);
    pbPostep->setValue(0);
    pPostep->show();
    // A fresh buffer. httpGEtDocData ignores data whenever there is none.
    stream_ = std::make_unique<QByteArray>();
    failure_.clear();
    // Lets the progress panel appear before the request goes out.
    QApplication::processEvents();

    // tag_ restarts at 0 so that it counts bytes.
    tag_ = 0;
    HttpGet->get(eURL->text());
    QEventLoop wait;
    wait_ = &wait;
    // fail and reject drop the buffer, so a transfer that ended during get() is not waited for.
    if (tag_ >= 0 && stream_)
        wait.exec();
    // Cleared so that a later endWait does not touch the loop, which ends with this scope.
    wait_ = nullptr;

    // On anything but success, QDialog::reject is called directly rather than the override, so
    // tag_ and failure_ stay as they were left.
    if (tag_ == kTransferStored) {
        lbStatus->setText(QStringLiteral("Zakończono pomyślnie."));
        result_ = true;
        done(QDialog::Accepted);
        return;
    }
    // The caller tells why, once this window is gone.
    QDialog::reject();
}

void TeAkt::stopTransfer()
{
    // After this, httpGEtDocData ignores any data that still arrives, because the buffer is gone.
    HttpGet->abort();
    stream_.reset();
}

void TeAkt::endWait()
{
    // Does nothing when no download is waiting.
    if (wait_)
        wait_->quit();
}

void TeAkt::bAnulujClick()
{
    reject();
}

void TeAkt::reject()
{
    // Checked before stopping: only a running transfer is marked cancelled. Closing before a
    // download leaves tag_ as it is.
    const bool running = HttpGet->busy();
    stopTransfer();
    if (running)
        tag_ = kTransferCancelled;
    endWait();
    QDialog::reject();
}

void TeAkt::HttpGetCommand(const QString& requestLine)
{
    lbStatus->setText(requestLine);
}

void TeAkt::httpGEtDocData(const QByteArray& block)
{
    if (!stream_)
        return;
    lbStatus->setText(QStringLiteral("otrzymuję dane"));
    stream_->append(block);
    // tag_ holds the bytes received so far.
    tag_ += block.size();
    const qint64 announced = HttpGet->announcedLength();
    lbSciagnieto->setText(ReceivedText(tag_, announced));
    if (announced > 0) {
        // Kilobytes keep very large files within the bar's range.
        const bool large = announced > std::numeric_limits<int>::max();
        // E.g. an announced 3 GB is above the int maximum, so the range becomes about 3 million
        // KB.
        pbPostep->setRange(0, static_cast<int>(large ? announced / 1024 : announced));
        pbPostep->setValue(static_cast<int>(large ? tag_ / 1024 : tag_));
    }
}

void TeAkt::HttpGetRequestDone(int errorCode, int status, const QString& reason)
{
    // The final count is shown without a total.
    lbSciagnieto->setText(ReceivedText(stream_ ? stream_->size() : 0, -1));
    if (errorCode != qel::kHttpNoError) {
        fail(qel::HttpErrorDescription(errorCode));
        return;
    }
    // An error page is no data: it replaces nothing.
    if (status >= 400) {
        fail(StatusFailureText(status, reason));
        return;
    }
    // The buffer is written under the file name. A non-empty return is the failure text.
    const QString failure = StoreReceivedFile(eFileName->text(), stream_ ? *stream_ : QByteArray());
    if (!failure.isEmpty()) {
        fail(failure);
        return;
    }
    // Marks success, then releases the download's wait.
    tag_ = kTransferStored;
    endWait();
}

void TeAkt::fail(const QString& message)
{
    failure_ = message;
    stopTransfer();
    setResult(QDialog::Rejected);
    // The download then sees a cancelled transfer and rejects. failure_ tells the caller that it
    // was a failure, not a user cancel.
    tag_ = kTransferCancelled;
    endWait();
}

FetchResult FetchFileWithDialog(const QString& url, const QString& fileName)
{
    FetchResult r;
    try {
        // The dialog lives only inside this block, so it is closed and destroyed before the caller
        // shows any message.
        TeAkt dialog;
        dialog.setTransfer(url, fileName);
        qel::ExecModal(dialog);
        r.stored = dialog.succeeded();
        r.failure = dialog.failure();
    } catch (const std::exception& error) {
        r.failure = ErrorMessageOf(error);
        // All leading "%" signs are stripped, not just one.
        while (r.failure.startsWith(u'%'))
            r.failure.remove(0, 1);
    }
    // Cancelled means neither stored nor failed, e.g. the user closed the dialog or pressed
    // Anuluj.
    r.cancelled = !r.stored && r.failure.isEmpty();
    return r;
}

void InstallTransferDialog()
{
    // From here on, file fetches go through this dialog.
    SetFileFetcher(FetchFileWithDialog);
}
