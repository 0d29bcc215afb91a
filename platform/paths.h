#pragma once

#include <QString>

// Where the program's files live. QEL_HOME (default ~/.local/share/qel) is the
// root of everything the program writes and stands for drive C: of the design.
namespace qel {

QString QelHome();        // created on first use
// The home a process works in from the variables of its environment
// (QEL_HOME, XDG_DATA_HOME, HOME), by the rule above.
QString DataHomeFor(const QString& qelHome, const QString& xdgDataHome, const QString& userHome);
QString DriveRoot(QChar drive);  // C: -> QEL_HOME, other letters below QEL_HOME/drives/
QString ProgramFolder();  // QEL_HOME/Mirtal, created on first use

// What the program keeps in QEL_HOME (PESEL numbers, identity cards, accounts,
// the proxy password) is its owner's alone, whatever the umask: the folders it
// makes there get 0700, its new files 0600. A place outside the home was
// chosen by the user, so the umask decides there.
bool IsInHome(const QString& path);
// mkpath with those modes; true when the folder exists afterwards.
bool MakeFolder(const QString& folder);
// The mode to create a new file with (the umask still applies).
unsigned NewFileMode(const QString& path);
// For a file just made by a call that takes no mode (QFile::copy gives the
// source's, QFile::open the umask's): in the home, it is made private.
void MakeNewFilePrivate(const QString& path);

// "c:\qel.ini" -> "$QEL_HOME/qel.ini"; a path that is already a real (absolute
// Unix) path is returned as it stands; relative Windows paths keep their shape
// with "/" as separator.
QString MapWindowsPath(const QString& windowsPath);

// The form a path is stored in (registry, INI files): a path in QEL_HOME as a
// drive path ("C:\Mirtal\Kontrahenci.dat"), any other as it stands, so that a
// home copied, moved or restored elsewhere goes on using its own files.
// MapWindowsPath reads both forms back.
QString StoredPath(const QString& realPath);

// The same path with a trailing separator, as the design's folder values have.
QString WithTrailingSlash(const QString& folder);

}  // namespace qel
