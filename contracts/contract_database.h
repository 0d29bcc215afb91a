#pragma once

#include "contracts/contract.h"

// The register of work contracts (database 30), kept for the whole run; while
// its file is still being read, this waits for it.
tQelList& Umowy();

// Start-up, after the journal databases: registers the class and constructs
// the register, announced in the progress window; its file is read on the reader thread.
void OpenContractDatabase();
