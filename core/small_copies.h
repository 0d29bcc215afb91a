#pragma once

#include <QString>

// The small copies: before a database file is saved, its previous version is
// copied beside it as "Kopia <yy><week> <name>", one copy a week of the year;
// old copies are deleted by age when the user wants that.

// The settings of "Software\QEL\Kopie zapasowe" that drive the small copies,
// shared by the whole family. Booleans are stored "TAK"/"NIE".
struct SmallCopySettings {
    bool make = true;          // "Wykonuj małe kopie"
    bool deleteOld = false;    // "Kasuj małe kopie automatycznie"
    int deleteAfterDays = 21;  // "Kasuj małe kopie po dniach"

    static SmallCopySettings Load();
    void Save() const;
};

// The settings of the big copies in the same key. Only "Wykonuj duże kopie"
// and the folder drive this program; the rest is kept for the family.
struct BigCopySettings {
    bool make = true;             // "Wykonuj duże kopie"
    bool deleteOld = false;       // "Kasuj duże kopie automatycznie"
    bool askBeforeDelete = true;  // "Kasuj duże kopie zapytaj"
    int everyDays = 14;           // "Duże kopie co dni"
    int deleteAfterDays = 21;     // "Kasuj duże kopie po dniach"
    QString folder;               // "Ścieżka kopii zapasowych", as stored

    static BigCopySettings Load();
    void Save() const;
};

// "folder/Kopia 259 Faktury.dat" for Faktury.dat on 21 August 2002.
QString SmallCopyName(const QString& path);

// Keeps the file as its small copy of this week: a second name for the same
// bytes (a hard link, which costs no disk space and holds the previous version
// once the save renames the new file over the old), a copy where the disk has
// no such names, or with move the file itself renamed. With cleanUp also
// deletes the old small copies of that file. True when the copy was made; when
// one was wanted and could not be made, error (if given) says why.
bool MakeSmallCopy(const QString& path, bool move, bool cleanUp, QString* error = nullptr);

// "folder/Kopia kursy.asp" for "folder/kursy.asp".
QString ReplacementCopyName(const QString& path);
// Before a download replaces a file: the file copied to "Kopia " + its name
// beside it, replacing an older such copy. Returns the copy's path; empty when
// the file does not exist or the copy failed (error, if given, says why).
QString MakeReplacementCopy(const QString& path, QString* error = nullptr);
