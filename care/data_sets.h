#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// The data sets: every user database in one cabinet (the layout of a big
// copy), between which the user switches. While a set is active, each save of
// all databases ends by rewriting its archive; its path is kept in "Zestaw
// danych" of "Software\QEL\- Ścieżki", so it stays active across runs.
// Questions go through the interaction seam; errors are raised as EQelError.

// The active set's file; empty when no set is active.
QString ActiveDataSet();

// Makes path the active set (empty: none) for this run and tells the
// listeners; true when the set's file exists.
bool SetActiveDataSet(const QString& path);

// The main window's caption: title + "    [" + the set's file name + "]" while
// the active set's file exists, otherwise the title alone.
QString DataSetCaption(const QString& title);

// What the windows follow: the launcher its caption and, once the databases
// were read from a set or emptied, that the records it held are gone.
class DataSetEvents : public QObject {
    Q_OBJECT
signals:
    void activeChanged();
    void databasesReplaced();
};
DataSetEvents& DataSetNotifier();

// Start-up: the set in use is read from "Zestaw danych" and every save of all
// databases ends with SynchroniseDataSet.
void InstallDataSets();

// The end of a save of all databases: the active set's archive is written
// anew from the user databases' files (beside, then renamed, so a failure
// keeps the previous archive whole and is shown naming the file and why), and
// the set's path (empty when none) goes to "Zestaw danych". False when the
// archive could not be written.
bool SynchroniseDataSet();

// Asks, then stops keeping the databases in the active set; the databases
// stay where they are. Raises "Zestaw danych nie był aktywny." without one.
void SwitchOffDataSet();

// Writes the current data into a set: the active one, or a new file the user
// chooses, which becomes active. Refused while another program of the family
// (or another copy of this one) runs. True when the set was written.
bool CloseIntoDataSet();

// Closes the current data into their set, then reads the set the user chooses.
bool OpenDataSet();

// Reads the databases from the set at path (after asking when its number of
// files differs from the number of open databases); a database the set lacks
// is emptied, in memory and in its file. Every file is taken out before any
// database changes, so a damaged set changes nothing. The set becomes active.
// Errors are shown, not raised. True when the set was read.
bool RestoreDataSet(const QString& path);

// Closes the current data into their set, then empties every database and
// leaves no set active. True when the databases were emptied.
bool UseEmptyDataSet();

// The data-set events logged since the last RestoreDataSet began, as written
// to the program's log ("dd-mm-yyyy hh:mm:ss - text").
QStringList DataSetReport();
