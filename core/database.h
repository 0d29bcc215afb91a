#pragma once

#include "core/qel_object.h"

#include <QList>
#include <QString>

#include <functional>

// The databases of the program and its family: a catalogue of 44 files, each a
// tQelList, found through the registry ("Software\QEL\ścieżki") and the disk.
namespace qel {

inline constexpr int kDatabaseCount = 44;

// Catalogue indexes used by name.
enum DatabaseIndex : int {
    dbNone = 0,
    dbJournal = 1,
    dbContractors = 2,
    dbUsers = 3,
    dbCashReport = 4,
    dbPostalCodes = 9,
    dbOldTaxOffices = 12,
    dbPlan = 14,
    dbOldRates = 22,
    dbBanks = 24,
    dbTaxOffices = 25,
    dbCollectiveTransfers = 29,
    dbContracts = 30,
    dbTypicalContractors = 32,
    dbTowns = 41,
    dbBankBranches = 42,
};

QString DatabaseIdentifier(int index);       // "tts_Kontrahenci"; empty outside the catalogue
QString DatabaseDefaultFileName(int index);  // "Kontrahenci.dat"
bool IsReferenceDatabase(int index);         // loaded on first use, never created or saved by save-all

QString DatabaseLocationsKey();  // "Software\QEL\ścieżki"

// The folder databases go to by default (ends with "/"): the program's folder,
// or the documents folder when that is the desktop or a read-only medium.
QString DefaultDatabaseFolder();

// Where the file of a database is, from the registry, the disk and the user;
// records the answer in the registry and the path cache.
QString ResolveDatabaseLocation(int index, const QString& currentPath, bool ask);
QString CachedDatabasePath(int index);
// Where the registry and the disk put the file, before any search or question;
// nothing is recorded.
QString RecordedDatabasePath(int index, const QString& currentPath = QString());
// Records the file of a database in the registry (both hives) and the path cache.
void RecordDatabaseLocation(int index, const QString& path);

// Sets up an (empty) list as database `index`: resolves its file, loads it now
// (user databases) or on first use (reference databases), offers to create a
// missing file, and enters it in the registries of open databases. Runs once a list.
void ConstructDatabase(tQelList& list, int index, QString& path);

// What reading a database file found, held until the user can be told.
struct DatabaseRead {
    QString path;
    bool unopened = false;
    int openFailure = 0;  // errno when unopened
    bool damaged = false;
    QString damage;  // why the bytes are not a whole list
};

// Reads and decodes a file into a list: nothing else is touched and nothing
// is shown, so it may run on any thread while no other thread uses `into`.
DatabaseRead ReadDatabaseFile(const QString& path, tQelList& into);

const QList<tQelList*>& UserDatabases();
const QList<tQelList*>& ReferenceDatabases();
tQelList* FindOpenDatabase(int index);  // user databases first; its file read (waits for it)
void ForgetDatabase(const tQelList* list);  // a list being destroyed leaves the registries

bool SaveAllUserDatabases();

// The step that ends every save of all user databases, once each database was
// saved: the data sets (care/) bring the active set's archive up to date there
// and give false when they could not, which the save then reports. Installed
// at start-up; an empty function removes it.
void SetAfterSaveAll(std::function<bool()> step);

// Before the program ends: every user database holding changes a save could
// not write is saved once more; when that fails too, the user may save it in
// another file (asked until it works or is declined), and is told what stays
// unsaved otherwise. describe names a record in those messages.
void KeepUnsavedDatabases(const std::function<QString(const qel::Persistent*)>& describe);

// "tts_Kontrahenci" for any path whose file name is that of a resolved
// database (the last such index wins); "(nieznany plik!)" otherwise.
QString FileIdentifier(const QString& path);
QString FileDescription(const QString& path);  // "plik ...\r\nzajmuje ...\r\nostatnio zapisany: ..."
QString SizeFormat(qint64 bytes);              // "512 B", "1,50 kB", "2,00 MB", "1,25 GB"

// Offers to make a read-only file writable; true when the file can be written
// (or does not exist).
bool RepairFileAttributes(const QString& path);

// The message of the last failed load or save.
QString LastDatabaseError();

}  // namespace qel
