#pragma once

#include <QString>

class tQelList;

// Merging records into a database from another file of the same kind, or from
// that file inside a backup copy.

// What the merge of one tab's database needs to know; none for a tab whose
// database is not merged.
struct MergeTarget {
    const char* fileName;    // "użytkownicy.dat", proposed and taken out of backup copies
    const char* className;   // the kind of record the file must hold
    const char* wrongKind;   // the message for a file of another kind
    const char* genitive;    // "użytkowników": "Nie możesz zassać już wczytanej bazy ...!"
    const char* listName;    // "Lista użytkowników"
    const char* baseName;    // "Baza użytkowników"
};
const MergeTarget* MergeTargetOf(int tab);

struct MergeOutcome {
    int before = 0;
    int after = 0;
    int skipped = 0;  // records the database held already

    bool operator==(const MergeOutcome&) const = default;
};

// Asks for the file (a database file, or a backup copy *.cab / *.qel from
// which the file is first taken out to a place the user chooses), then merges
// it. False when nothing was merged.
bool MergeIntoDatabase(tQelList& database, int tab);

// From the chosen file on: a backup copy is unpacked, the file read, the user
// asked, every record the database does not hold moved into it, all
// databases saved and the outcome reported. False when nothing was merged.
bool MergeFromFile(tQelList& database, int tab, const QString& chosen, MergeOutcome* outcome = nullptr);
