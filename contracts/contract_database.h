#pragma once

#include "contracts/contract.h"

// The register of work contracts (database 30), kept for the whole run.
tQelList& Umowy();

// Start-up, after the journal databases: registers the class and constructs
// the register, announced in the progress window.
void OpenContractDatabase();
