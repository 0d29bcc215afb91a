#pragma once

#include <QString>

class TUrzadSkarbowy;
class tQelList;

// The tax office responsible for a NIP: the office the NIP exceptions
// ("wyjatki.nip", section "Wyjątki") assign it to, else the first office whose
// NIP prefix begins it. None for 2 digits or fewer. A NIP in the exceptions
// whose office is gone is warned about (silenced for the day on request).
TUrzadSkarbowy* TaxOfficeOfNip(const QString& nip);
TUrzadSkarbowy* TaxOfficeOfNip(tQelList* offices, const QString& nip);

// "BŁĘDNY NIP" for an invalid NIP; else the office's name and town, or empty.
QString TaxOfficeName(const QString& nip);
QString TaxOfficeName(tQelList* offices, const QString& nip);

// The office's account for one kind of tax payment ("222-3"): its old-style
// number with the kind appended, or, for an office with IBAN numbers, the
// 26-digit number with the kind in the account part and its check digits.
QString TaxOfficeAccount(const TUrzadSkarbowy& office, const QString& kind);

// Writes the office's list of other NIPs into the NIP exceptions, each NIP with
// the office's name and town; the record does it whenever it is stored.
void RememberNipExceptions(const TUrzadSkarbowy& office);
