/*
 * Resolves the paths of auxiliary files from the "Plik" entry of their qel.ini section and caches
 * each result per QEL_HOME and section for the rest of the run. The interest table and NIP
 * exceptions fall back on a file beside qel.ini, and the resolved path is written back. The help
 * file is searched for with a bounded breadth-first search when its stored path is not an existing
 * file. It also loads and saves the fourteen sender fields of the "Dane użytkownika" registry
 * section.
 */
#include "core/settings.h"

#include "platform/paths.h"
#include "platform/registry.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <deque>

namespace qel {

namespace {

const QString kPlik = QStringLiteral("Plik");

// Cached once per run; keyed by QEL_HOME as well, since that names the drive.
QHash<QString, QString>& Resolved()
{
    static QHash<QString, QString> cache;
    return cache;
}

QString AuxiliaryFile(const QString& section, const QString& fileName)
{
    // A newline joins home and section, so two different pairs cannot form the same key.
    const QString cacheKey = QelHome() + u'\n' + section;
    if (const auto it = Resolved().constFind(cacheKey); it != Resolved().cend())
        return *it;
    const QString ini = QelIniPath();
    // The default file sits in qel.ini's own folder.
    const QString fallback = QFileInfo(ini).absolutePath() + u'/' + fileName;
    QString path = MapWindowsPath(IniReadString(ini, section, kPlik, fallback));
    // A value that maps to an empty path also falls back.
    if (path.isEmpty())
        path = fallback;
    // Written back on the first call of each run, in StoredPath form, so the ini always ends up
    // holding the path. Unlike the help file, whether the file exists is not checked.
    IniWriteString(ini, section, kPlik, StoredPath(path));
    Resolved().insert(cacheKey, path);
    return path;
}

// Bounds of the help-file search: a huge or looping folder tree must not hold
// up the start.
constexpr int kHelpSearchDepth = 8;
constexpr int kHelpSearchFolders = 20000;
constexpr int kHelpSearchMilliseconds = 1500;

}  // namespace

// Breadth first, so the shallowest copy is found first; symbolic links to
// folders are not followed (they may loop).
QString FindFileBelow(const QStringList& roots, const QString& fileName, int maxDepth, int maxFolders, int milliseconds)
{
    // The time budget starts when the call begins.
    const QDeadlineTimer deadline(milliseconds);
    std::deque<std::pair<QString, int>> queue;
    for (const QString& root : roots)
        if (!root.isEmpty() && QFileInfo(root).isDir())
            queue.emplace_back(root, 0);
    int visited = 0;
    // Roots count towards maxFolders too, because visited grows as each folder is taken from the
    // queue.
    while (!queue.empty() && visited < maxFolders && !deadline.hasExpired()) {
        const auto [folder, depth] = queue.front();
        queue.pop_front();
        ++visited;
        const QDir dir(folder);
        // Files, hidden and system ones included, are checked before subfolders are queued. The
        // first case-insensitive match in listing order wins.
        for (const QFileInfo& file : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            if (file.fileName().compare(fileName, Qt::CaseInsensitive) == 0)
                return file.absoluteFilePath();
        // A folder at maxDepth is searched but not descended. With maxDepth 2, the root, its
        // children and its grandchildren are searched.
        if (depth >= maxDepth)
            continue;
        // Sorted by name, so the same tree is always walked in the same order.
        for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name))
            if (!sub.isSymLink())
                queue.emplace_back(sub.absoluteFilePath(), depth + 1);
    }
    return {};
}

QString NipExceptionsFile()
{
    return AuxiliaryFile(QStringLiteral("Wyjątki NIP"), QStringLiteral("wyjatki.nip"));
}

QString InterestTableFile()
{
    return AuxiliaryFile(QStringLiteral("Odsetki"), QStringLiteral("odsetki.dat"));
}

QString HelpFile()
{
    const QString section = QStringLiteral("Plik Pomocy");
    const QString cacheKey = QelHome() + u'\n' + section;
    if (const auto it = Resolved().constFind(cacheKey); it != Resolved().cend())
        return *it;
    const QString ini = QelIniPath();
    QString path = MapWindowsPath(IniReadString(ini, section, kPlik));
    // A configured path is used only when it names an existing file.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        // The program's folder first (where an installation puts the file),
        // then the whole of drive C:.
        const QString programFolder = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath();
        path = FindFileBelow({programFolder}, QStringLiteral("qel.hlp"), 2, kHelpSearchFolders, kHelpSearchMilliseconds);
        if (path.isEmpty())
            path = FindFileBelow({DriveRoot(u'c')}, QStringLiteral("qel.hlp"), kHelpSearchDepth, kHelpSearchFolders,
                                 kHelpSearchMilliseconds);
        // Only a found file is written back. An empty result is still cached, so a failed search
        // is not repeated this run.
        if (!path.isEmpty())
            IniWriteString(ini, section, kPlik, StoredPath(path));
    }
    Resolved().insert(cacheKey, path);
    return path;
}

// ---- The sender's data ----

const QStringList& SenderFieldNames()
{
    // Fourteen names, one per kSenderFieldCount slot. Their order sets the position of each value
    // in Load/SaveSenderData.
    static const QStringList names = {
        QStringLiteral("Imię"),    QStringLiteral("Nazwisko"), QStringLiteral("Firma"),       QStringLiteral("Adres"),
        QStringLiteral("Kod"),     QStringLiteral("Miasto"),   QStringLiteral("E-mail"),      QStringLiteral("WWW"),
        QStringLiteral("Telefon"), QStringLiteral("Faks"),     QStringLiteral("Bank"),        QStringLiteral("Numer konta"),
        QStringLiteral("NIP"),     QStringLiteral("Regon"),
    };
    return names;
}

namespace {
const QString kSenderSection = QStringLiteral("Dane użytkownika");
}

QStringList LoadSenderData()
{
    QStringList values;
    // A missing value reads as "", so the list always has one entry per field.
    for (const QString& name : SenderFieldNames())
        values.append(ReadSetting(kSenderSection, name));
    return values;
}

bool SaveSenderData(const QStringList& values)
{
    // One rewrite of the store for all of them; a failing registry says so
    // once, not fourteen times.
    RegistryBatch batch(RegHive::CurrentUser);
    for (int i = 0; i < kSenderFieldCount; ++i)
        if (!WriteSetting(kSenderSection, SenderFieldNames()[i], values.value(i)))
            return false;
    QString error;
    if (batch.commit(&error))
        return true;
    // Only a failed commit reaches this message here; a failed single write has already shown its
    // own through WriteRegistry.
    ShowRegistryFailure(error);
    return false;
}

}  // namespace qel
