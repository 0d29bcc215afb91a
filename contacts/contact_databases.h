#pragma once

#include "core/qel_object.h"

// The users (database 3) and contractors (database 2) lists, kept for the whole
// run; while a file is still being read, these wait for it.
tQelList& Uzytkownicy();
tQelList& Kontrahenci();

class tQelItem;

// The current user and contractor: what the letters use, set by the list and
// pick windows; none when nothing was chosen or the record was deleted.
tQelItem* CurrentUser();
void SetCurrentUser(tQelItem* item);
tQelItem* CurrentContractor();
void SetCurrentContractor(tQelItem* item);

// Start-up: constructs both databases (each resolves or offers to create its
// file), announced in the progress window; the files are read on the reader
// thread (core/background_reads.h), users first.
void OpenContactDatabases();
