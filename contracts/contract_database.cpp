#include "contracts/contract_database.h"

#include "core/background_reads.h"
#include "core/database.h"
#include "core/progress_note.h"
#include "core/session.h"

namespace {

// The session's part: the register lives as long as the session does.
struct ContractDatabase {
    tQelList list;
    QString path;
};

ContractDatabase& Contracts()
{
    return qel::CurrentSession().part<ContractDatabase>();
}

}  // namespace

tQelList& Umowy()
{
    return qel::Awaited(Contracts().list);
}

void OpenContractDatabase()
{
    RegisterContractClasses();
    qel::ShowProgressNote(QStringLiteral("Odczytuję umowy..."));
    ContractDatabase& c = Contracts();
    qel::ConstructDatabaseInBackground(c.list, qel::dbContracts, c.path);
}
