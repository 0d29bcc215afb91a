#pragma once

#include <QString>

// Moving the files of all databases of the family into one folder.

// The key that remembers "move without asking" for a folder: it changes every
// ten days, so the answer lapses.
QString MoveQuestionKey(const QString& folder);

// Asks for the folder, then moves. The number of files moved.
int MoveDatabasesToFolder();

// For each database of the catalogue whose file lies elsewhere: asks (a
// question that may be silenced for the folder), moves the file and records
// the new place, so the open database saves there and the next start finds it
// there. A file the folder holds already is left where it is. Raises the
// error for a folder that does not exist; the number of files moved.
int MoveDatabasesToFolder(const QString& folder);
