#pragma once

#include "whitelist/register_checks.h"
#include "whitelist/register_client.h"

#include <QDialog>

class QLabel;
class QPushButton;
class TeEdycjaDanych;

// The contractor in the VAT taxpayers' register on today's date: status, name,
// addresses, REGON, KRS, every listed account (the contact's own marked) and
// the request's identifier and time, the proof a bookkeeper keeps. The register
// is asked once, when the window opens; an answer is remembered as the NIP's
// last check, a failure leaves that as it was.
class TeBialaLista : public QDialog {
    Q_OBJECT

public:
    // account: the contact's account, marked in the list; editor: the form
    // "Przepisz dane do kontrahenta" fills (none: the button is hidden).
    TeBialaLista(const QString& nip, const QString& account, TeEdycjaDanych* editor = nullptr, QWidget* parent = nullptr);

    const VatSearchResult& result() const { return result_; }

    // Fills the editor's empty fields; asks before replacing, naming the fields.
    void bPrzepiszClick();
    // The plain-text confirmation on the clipboard.
    void bKopiujClick();
    // The confirmation through the print job.
    void bDrukujClick();

    QLabel* lbStatus = nullptr;
    QLabel* lbNazwa = nullptr;
    QLabel* lbAdres = nullptr;
    QLabel* lbAdresDzialalnosci = nullptr;
    QLabel* lbRegon = nullptr;
    QLabel* lbKrs = nullptr;
    QLabel* lbRachunki = nullptr;
    QLabel* lbZapytanie = nullptr;
    QLabel* lbKomunikat = nullptr;
    QPushButton* bPrzepisz = nullptr;
    QPushButton* bKopiuj = nullptr;
    QPushButton* bDrukuj = nullptr;

private:
    void CheckVirtualAccount();
    void ShowAnswer();
    QString AccountsText() const;

    TeEdycjaDanych* editor_;
    QDate day_;
    VatSearchResult result_;
    VatCheckRecord check_;
};

// Opens the window over the parent for a NIP and account as typed; an invalid
// NIP or account is refused with its message before the register is asked.
void ShowVatRegister(const QString& nip, const QString& account, TeEdycjaDanych* editor, QWidget* parent);
