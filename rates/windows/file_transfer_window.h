#pragma once

#include "core/file_transfer.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QEventLoop;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QWidget;

namespace qel {
class FormStorage;
class HttpClient;
}

// "Aktualizacja danych": fetches one file from a web address into a local
// file once the user presses "Pobierz plik", with progress, proxy settings and
// cancel. The window stays alive while the transfer runs.
class TeAkt : public QDialog {
    Q_OBJECT

public:
    explicit TeAkt(QWidget* parent = nullptr);
    ~TeAkt() override;

    void setTransfer(const QString& url, const QString& fileName);
    // True once the file has been stored.
    bool succeeded() const { return result_; }
    // Why the transfer failed, for the caller's one message; empty when it did
    // not fail (stored, cancelled or never started).
    QString failure() const { return failure_; }
    qint64 counter() const { return tag_; }

public slots:
    void bPobierzAfterWiecej();
    void bAnulujClick();
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setProxy();
    void proxyChanged();
    void HttpGetCommand(const QString& requestLine);
    void httpGEtDocData(const QByteArray& block);
    void HttpGetRequestDone(int errorCode, int status, const QString& reason);
    void fail(const QString& message);
    void stopTransfer();
    void endWait();

    QLabel* lbOpis;
    QCheckBox* cbPRoxy;
    QLineEdit* eProxy;
    QLineEdit* eProxyPort;
    QLineEdit* eProxyUsername;
    QLineEdit* eProxyPassword;
    QPushButton* bPobierz;
    QPushButton* bAnuluj;
    QWidget* pPostep;
    QLabel* lbPlik;
    QLabel* lbURL;
    QLabel* lbSciagnieto;
    QLabel* lbStatus;
    QProgressBar* aSzukaj;
    QProgressBar* pbPostep;
    QLineEdit* eURL;
    QLineEdit* eFileName;
    qel::HttpClient* HttpGet;

    std::unique_ptr<QByteArray> stream_;
    qint64 tag_ = 0;
    bool result_ = false;
    QString failure_;
    QEventLoop* wait_ = nullptr;
    std::unique_ptr<qel::FormStorage> storage_;
};

// Fetches url into fileName through the dialog, closed again before the caller
// says anything.
FetchResult FetchFileWithDialog(const QString& url, const QString& fileName);
// Makes the dialog the program's way of fetching files.
void InstallTransferDialog();
