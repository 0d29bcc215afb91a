#pragma once

#include "care/auto_update.h"

#include <QDialog>
#include <QElapsedTimer>

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class TqelClickableLabel;
class TqelColorButton;
class TqelDalejWsteczButton;
class TqelTabSetFlat;

namespace qel {
class FormStorage;
class MarkupLabel;
class Notebook;
}

// What ends the program after an update replaced its file, so that it starts
// anew; tests put something harmless here.
std::function<void()>& EndProgramForUpdate();

// "Automatyczna aktualizacja programu": the wizard that fetches the update
// index, lets the user pick files, a server and the way of installing, and
// downloads the files. The result is OK when at least one file was stored.
class TeAutoAktualizacja : public QDialog {
    Q_OBJECT

public:
    enum Page { pgAktualizacja, pgLaczenie, pgWyborPlikow, pgWyborOpcji, pgAktualizowanie };

    explicit TeAutoAktualizacja(const QString& programName, QWidget* parent = nullptr);
    ~TeAutoAktualizacja() override;

    // The file the program runs from (this process's own unless set).
    void setProgramFile(const QString& path);
    // Whether another program of the family runs, after asking (the family
    // check unless set).
    void setFamilyCheck(std::function<bool()> othersRun) { othersRun_ = std::move(othersRun); }

    int page() const;
    const UpdateIndex& index() const { return index_; }
    // True after the program file was replaced and the program is to start anew.
    bool restarting() const { return restarting_; }

    // " Łączenie ": the index and the dates of its files; on to the file choice.
    void connectToServer();
    // " Aktualizowanie ": keeping the current version, the backup, the downloads.
    void updateFiles();
    void bZamknijClick();
    void QelInfoLabel1Click();
    void qelColorButton1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    void reject() override;

private:
    QWidget* buildIntro();
    QWidget* buildConnecting();
    QWidget* buildFiles();
    QWidget* buildOptions();
    QWidget* buildUpdating();
    void checkStep(int page, bool& allow);
    void showProgress(qint64 received, qint64 announced);
    void failed();

    QString programName_;
    QString programFile_;
    QString folder_;
    QString server_;
    std::function<bool()> othersRun_;
    UpdateIndex index_;
    QStringList serverItems_;
    UpdateTransfer* transfer_;
    QElapsedTimer elapsed_;
    bool restarting_ = false;

    TqelTabSetFlat* tsStrony;
    qel::Notebook* nbStrony;
    qel::MarkupLabel* lbWstep;
    TqelColorButton* qelColorButton1;
    TqelClickableLabel* QelInfoLabel1;
    QLabel* lbStatus;
    QProgressBar* aSzukaj;
    QListWidget* clPliki;
    QPlainTextEdit* mInformacja;
    QLabel* lbWersja;
    QListWidget* lbSerwery;
    QCheckBox* cbWykonajKopieZapasowa;
    QCheckBox* cbZostawDostepny;
    QRadioButton* rbSzybka;
    QRadioButton* rbTradycyjna;
    QLabel* lbSerwer;
    QLabel* lbPlik;
    QLabel* lbSciagnieto;
    QLabel* lbStatusPobierania;
    QProgressBar* pbPostep;
    TqelDalejWsteczButton* qelDalejWsteczButton2;
    QPushButton* bZamknij;
    std::unique_ptr<qel::FormStorage> storage_;
};

// The launcher's "Automatyczna aktualizacja": the wizard for the program's
// section of the index; on OK "Ostatnia aktualizacja" becomes today and the
// user is told to start the program anew (or it starts anew at once). True on OK.
bool RunAutoUpdate(const QString& programName, QWidget* parent = nullptr);
