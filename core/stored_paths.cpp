/*
 * Runs a one-time migration of stored absolute paths, guarded by a mark in "Software\QEL\Mirtal".
 * The old home is taken from the first stored path that sits at a default location: database
 * locations in the current-user hive, then the local-machine hive, then the ini "Plik" entries.
 * Every database location value in both hives and every listed ini path is then passed through
 * Rebased. Paths under the old home move under QelHome, and each changed value is written back.
 * Returns the old home, or empty when the mark was set, none was found, or it equals the current
 * home.
 */
#include "core/stored_paths.h"

#include "core/database.h"
#include "core/settings.h"
#include "platform/paths.h"

#include <QStringList>

namespace qel {

namespace {

const QString kMarkKey = QStringLiteral("Software\\QEL\\Mirtal");
const QString kMarkName = QStringLiteral("ŚcieżkiWzględemDanych");
const QString kPlik = QStringLiteral("Plik");

// The qel.ini sections whose "Plik" is a path, with the file's default name
// (in the home itself), empty where there is none.
struct IniPath {
    const char16_t* section;
    const char16_t* defaultName;
};
// The help file has no default name, so it never supplies the old home, but its path is still
// rebased.
constexpr IniPath kIniPaths[] = {
    {u"Odsetki", u"odsetki.dat"},
    {u"Wyjątki NIP", u"wyjatki.nip"},
    {u"Plik Pomocy", nullptr},
};

// The home a stored real path was written in, when it is where that home kept
// the file by default ("<home>/Mirtal/Kontrahenci.dat", "<home>/odsetki.dat").
QString HomeOf(const QString& stored, const QString& defaultTail)
{
    // Only absolute paths count, and the tail is matched without regard to case.
    // "/home/a/Mirtal/Kontrahenci.dat" with tail "/Mirtal/Kontrahenci.dat" gives "/home/a".
    if (!stored.startsWith(u'/') || !stored.endsWith(defaultTail, Qt::CaseInsensitive))
        return {};
    return stored.left(stored.size() - defaultTail.size());
}

QString Rebased(const QString& stored, const QString& oldHome)
{
    if (!stored.startsWith(u'/'))
        return stored;
    // Adding '/' stops "/old2/x" from matching home "/old". For home "/old", "/old/odsetki.dat"
    // becomes QelHome() + "/odsetki.dat".
    if (!oldHome.isEmpty() && stored.startsWith(oldHome + u'/'))
        return StoredPath(QelHome() + stored.mid(oldHome.size()));
    // Other absolute paths still pass through StoredPath, so they can change form even with no old
    // home.
    return StoredPath(stored);
}

}  // namespace

QString RebaseStoredPaths()
{
    // An already set mark means the migration ran before.
    if (SettingTextIsTrue(RegReadValue(kHiveCurrentUser, kMarkKey, kMarkName)))
        return {};
    const QString key = DatabaseLocationsKey();
    const QString ini = QelIniPath();

    QString oldHome;
    // The search stops at the first match; for each database the current-user hive is tried before
    // local machine.
    for (int i = 0; i < kDatabaseCount && oldHome.isEmpty(); ++i) {
        const QString tail = QStringLiteral("/Mirtal/") + DatabaseDefaultFileName(i);
        for (const int hive : {kHiveCurrentUser, kHiveLocalMachine}) {
            if (oldHome.isEmpty())
                oldHome = HomeOf(RegReadValue(hive, key, DatabaseIdentifier(i)), tail);
        }
    }
    for (const IniPath& p : kIniPaths) {
        if (oldHome.isEmpty() && p.defaultName)
            oldHome = HomeOf(IniReadString(ini, QString::fromUtf16(p.section), kPlik),
                             u'/' + QString::fromUtf16(p.defaultName));
    }
    // When the home has not moved, values are still normalised through StoredPath below.
    if (oldHome == QelHome())
        oldHome.clear();

    for (const int hive : {kHiveCurrentUser, kHiveLocalMachine}) {
        QStringList names;
        // A hive without the locations key is skipped.
        if (!RegValueNames(hive, key, names))
            continue;
        for (const QString& name : names) {
            const QString stored = RegReadValue(hive, key, name);
            const QString rebased = Rebased(stored, oldHome);
            // Only changed values are written, back into the hive they came from.
            if (rebased != stored)
                RegWriteString(hive, key, name, rebased);
        }
    }
    for (const IniPath& p : kIniPaths) {
        const QString section = QString::fromUtf16(p.section);
        const QString stored = IniReadString(ini, section, kPlik);
        const QString rebased = Rebased(stored, oldHome);
        if (rebased != stored)
            IniWriteString(ini, section, kPlik, rebased);
    }
    // The mark is set even if some writes failed, so the migration is not tried again.
    RegWriteString(kHiveCurrentUser, kMarkKey, kMarkName, SettingBoolText(true));
    return oldHome;
}

}  // namespace qel
