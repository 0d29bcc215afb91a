#pragma once

#include <QString>
#include <QStringList>

struct TDane;
class tQelList;

// Copying persons into the users or contractors from another database: the
// journal's entries, the other contact database, the invoices or the contracts.

enum class PersonSource { Journal, Users, Contractors, Invoices, Contracts };

// The persons a source offers for one of the two contact databases
// (toUsers: the issuer of an entry and the first party of a contract,
// otherwise the recipient and the second party), as the pick list shows them:
// each line once, sorted, with the person it stands for.
struct PersonChoice {
    QString line;
    const TDane* person;
};
QList<PersonChoice> PersonChoices(tQelList& source, bool toUsers);

// Lets the user tick persons of the source and adds a copy of each to the
// target; an equal record there is added only when the user does not want it
// ignored. Saves all databases. The number added; -1 when the source database
// is not open.
int CopyPersons(PersonSource source, tQelList& target, bool toUsers);
