/*
 * Keeps the users and contractors lists in the current session, each with its file path and
 * current item. The list accessors go through qel::Awaited, which waits for a read still in
 * progress. The current items are plain pointers, read and set without waiting.
 * OpenContactDatabases registers the item class before it starts both background reads, users
 * first.
 */
#include "contacts/contact_databases.h"

#include "contacts/contact_item.h"
#include "core/background_reads.h"
#include "core/database.h"
#include "core/progress_note.h"
#include "core/session.h"

namespace {

struct ContactDatabase {
    tQelList list;
    QString path;
    tQelItem* current = nullptr;
};

// The session's part: both lists live as long as the session does.
struct ContactDatabases {
    ContactDatabase users;
    ContactDatabase contractors;
};

ContactDatabase& Users()
{
    return qel::CurrentSession().part<ContactDatabases>().users;
}

ContactDatabase& Contractors()
{
    return qel::CurrentSession().part<ContactDatabases>().contractors;
}

}  // namespace

tQelList& Uzytkownicy()
{
    return qel::Awaited(Users().list);
}

tQelList& Kontrahenci()
{
    return qel::Awaited(Contractors().list);
}

tQelItem* CurrentUser()
{
    return Users().current;
}

void SetCurrentUser(tQelItem* item)
{
    Users().current = item;
}

tQelItem* CurrentContractor()
{
    return Contractors().current;
}

void SetCurrentContractor(tQelItem* item)
{
    Contractors().current = item;
}

void OpenContactDatabases()
{
    RegisterContactClasses();
    qel::ShowProgressNote(QStringLiteral("Odczytuję bazy użytkowników i kontrahentów..."));
    qel::ConstructDatabaseInBackground(Users().list, qel::dbUsers, Users().path);
    qel::ConstructDatabaseInBackground(Contractors().list, qel::dbContractors, Contractors().path);
}
