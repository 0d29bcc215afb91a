#pragma once

#include <QString>

class tQelList;

// The five reference databases: towns (41), postal codes (9), banks (24), bank
// branches (42) and tax offices (25), found by the lookups through the registry
// of open databases. They are read on their first use and never created when
// their file is missing.

// Start-up: registers the record classes and constructs the five databases,
// announced in the progress window.
void OpenReferenceDatabases();

// Where a reference database is saved: its own file, else where the catalogue
// puts the file of its index.
QString ReferenceDatabasePath(const tQelList& list);
