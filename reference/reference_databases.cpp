/*
 * Opens the reference databases into lists the current session owns, and works out the file a list
 * is saved to.
 */
#include "reference/reference_databases.h"

#include "core/database.h"
#include "core/progress_note.h"
#include "core/session.h"
#include "reference/reference_records.h"

namespace {

// Kept for the whole run, like every database.
struct ReferenceData {
    tQelList banks;
    tQelList branches;
    tQelList taxOffices;
    tQelGenericLIst postalCodes;
    tQelGenericLIst towns;
};

void Construct(tQelList& list, int index)
{
    QString path;
    // The path the call fills in is not used.
    qel::ConstructDatabase(list, index, path);
}

}  // namespace

void OpenReferenceDatabases()
{
    // The session's part: the lists live as long as it does.
    ReferenceData& data = qel::CurrentSession().part<ReferenceData>();
    // Runs before any database is constructed; RegisterReferenceClasses itself registers only
    // once.
    RegisterReferenceClasses();
    qel::ShowProgressNote(QStringLiteral("Odczytuję bazę banków..."));
    Construct(data.banks, qel::dbBanks);
    Construct(data.branches, qel::dbBankBranches);
    qel::ShowProgressNote(QStringLiteral("Odczytuję bazę urzędów skarbowych..."));
    Construct(data.taxOffices, qel::dbTaxOffices);
    qel::ShowProgressNote(QStringLiteral("Rejestruję bazy danych..."));
    qel::ShowProgressNote(QStringLiteral("Odczytuję bazę kodów pocztowych..."));
    Construct(data.postalCodes, qel::dbPostalCodes);
    Construct(data.towns, qel::dbTowns);
}

QString ReferenceDatabasePath(const tQelList& list)
{
    // Uses the list's own file name first, then the cached path for its index, then the default
    // folder plus the default file name.
    if (!list.fileName.isEmpty())
        return list.fileName;
    const QString cached = qel::CachedDatabasePath(list.databaseIndex);
    return cached.isEmpty() ? qel::DefaultDatabaseFolder() + qel::DatabaseDefaultFileName(list.databaseIndex) : cached;
}
