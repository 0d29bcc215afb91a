#pragma once

#include "contacts/contact_item.h"
#include "whitelist/register_checks.h"

#include <QList>
#include <QString>

#include <optional>

// What a check against the VAT register gives the bookkeeper: the plain-text
// confirmation kept with the payment, and the contractor's data taken over
// from the register.

// NIP, name, status, the checked account with «TAK»/«NIE», the day, the
// request's identifier and time, one a line.
QString VatConfirmationText(const VatCheckRecord& check, const std::optional<VatSubject>& subject);

// «UL. DŁUGA 5/7, 00-950 WARSZAWA» as street, postal code and town; an address
// without a postal code is all street.
struct SplitAddress {
    QString street;
    QString code;
    QString town;
};
SplitAddress SplitRegisterAddress(const QString& address);

// One field of the contact the register's data would fill.
struct ContractorFill {
    TDane::Field field;
    QString caption;   // «nazwa», «adres», «kod pocztowy», «miejscowość», «REGON», «numer konta»
    QString value;
    bool replaces;     // the field holds something else now
};

// The fields to fill from the subject, given what the form holds now: the
// name (firm and name for transfers), the address (seat, else the place of
// business), REGON, and the first listed account when the form has none.
// A field that already holds the same is left out.
QList<ContractorFill> ContractorFills(const TDane& now, const VatSubject& subject);

// «Zastąpić to, co jest wpisane w polach: nazwa, adres?»; empty when nothing is replaced.
QString ReplaceFieldsQuestion(const QList<ContractorFill>& fills);
