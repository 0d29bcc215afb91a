#pragma once

#include <QString>

// Polish bank account numbers: the 8-digit sorting number of a branch with its
// check digit, and 26-digit numbers tested by the IBAN rule (ISO 13616), with or
// without the country code "PL" in front (blanks, dashes and letter case do
// not matter).

bool IsValidSortingNumber(const QString& text);
bool IsValidIban(const QString& text);
// A number a transfer can go to: one that passes the IBAN rule, or an old-style
// number (not 26 digits) led by a valid sorting number.
bool IsValidAccountNumber(const QString& text);

// The two check digits of ISO 13616 for a Polish number made of this sorting
// number and account part ("PL" assumed).
QString PolishIbanCheckDigits(const QString& sortingNumber, const QString& accountPart);

struct TBankSkladnikiNumeruKonta {
    QString cyfryKontrolne;  // 2 digits; empty for an old-style number
    QString numerRozliczeniowy;  // sorting number, 8 digits
    QString numerRachunku;  // the rest
};

struct AccountSplitOptions {
    // The print option "IBANciurkiem": the account part of an IBAN number is
    // written without the blanks between its groups of four.
    bool continuous = false;
    // A document is being printed on a printer, not in the preview and not as
    // one of a series of transfer forms: a number that splits into nothing asks
    // whether to stop.
    bool askWhenUnusable = false;
};

// Splits a number as typed into its parts. With askWhenUnusable, answering
// that the printing should stop raises the error "Przerwano.".
TBankSkladnikiNumeruKonta SplitAccountNumber(const QString& text, const AccountSplitOptions& options = {});
