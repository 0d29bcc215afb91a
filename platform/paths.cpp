/*
 * Works out the program's data home from QEL_HOME, XDG_DATA_HOME or the user's home, makes folders
 * and sets file modes there, and converts between drive paths like "C:\x" and real paths below the
 * home. IsInHome picks the private modes (0700, 0600) that MakeFolder, NewFileMode and
 * MakeNewFilePrivate apply inside the home. MapWindowsPath reads back what StoredPath produces.
 */
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>

namespace qel {

namespace {

QString HomePath()
{
    // Never creates the folder: MakeFolder calls IsInHome, which calls this, so going through
    // QelHome would recurse. The environment is read again on each call.
    return DataHomeFor(qEnvironmentVariable("QEL_HOME"), qEnvironmentVariable("XDG_DATA_HOME"), QDir::homePath());
}

}  // namespace

QString DataHomeFor(const QString& qelHome, const QString& xdgDataHome, const QString& userHome)
{
    // A non-empty QEL_HOME is taken as given; otherwise "$XDG_DATA_HOME/qel"; otherwise, with home
    // "/home/u", "/home/u/.local/share/qel".
    QString home = qelHome;
    if (home.isEmpty()) {
        QString data = xdgDataHome;
        if (data.isEmpty())
            data = userHome + QStringLiteral("/.local/share");
        home = data + QStringLiteral("/qel");
    }
    // A relative value resolves against the current folder, and cleanPath drops a trailing "/" and
    // "..", so IsInHome compares one spelling.
    return QDir::cleanPath(QDir(home).absolutePath());
}

QString QelHome()
{
    const QString home = HomePath();
    MakeFolder(home);
    return home;
}

bool IsInHome(const QString& path)
{
    const QString home = HomePath();
    const QString p = QDir::cleanPath(QDir(path).absolutePath());
    // The added slash keeps a sibling such as "/h/qel2" from counting as inside "/h/qel".
    return p == home || p.startsWith(WithTrailingSlash(home));
}

bool MakeFolder(const QString& folder)
{
    const QString target = QDir::cleanPath(QDir(folder).absolutePath());
    // The missing folders, outermost first.
    QStringList missing;
    // Climbs to the nearest existing ancestor; a path that is its own parent ends the climb.
    for (QString p = target; !QFileInfo::exists(p);) {
        missing.prepend(p);
        const QString parent = QFileInfo(p).path();
        if (parent == p)
            break;
        p = parent;
    }
    for (const QString& m : missing) {
        // EEXIST is tolerated for a folder made elsewhere meanwhile. The home itself passes
        // IsInHome, so it gets 0700 too.
        if (::mkdir(QFile::encodeName(m).constData(), IsInHome(m) ? 0700 : 0777) != 0 && errno != EEXIST)
            return false;
    }
    return QFileInfo(target).isDir();
}

unsigned NewFileMode(const QString& path)
{
    return IsInHome(path) ? 0600 : 0666;
}

void MakeNewFilePrivate(const QString& path)
{
    if (IsInHome(path))
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

QString DriveRoot(QChar drive)
{
    const QChar letter = drive.toLower();
    if (letter == u'c')
        return QelHome();
    return QelHome() + QStringLiteral("/drives/") + letter;
}

QString ProgramFolder()
{
    const QString folder = QelHome() + QStringLiteral("/Mirtal");
    MakeFolder(folder);
    return folder;
}

QString MapWindowsPath(const QString& windowsPath)
{
    if (windowsPath.startsWith(u'/'))
        return windowsPath;
    QString p = windowsPath;
    p.replace(u'\\', u'/');
    // "c:\qel.ini" becomes "c:/qel.ini", rest "/qel.ini", giving home + "/qel.ini"; "c:" and "c:\"
    // give the drive root with a trailing slash.
    if (p.size() >= 2 && p[1] == u':' && p[0].isLetter()) {
        const QString rest = p.mid(2);
        QString root = DriveRoot(p[0]);
        if (rest.isEmpty() || rest == QStringLiteral("/"))
            return root + u'/';
        return root + (rest.startsWith(u'/') ? rest : u'/' + rest);
    }
    return p;
}

QString StoredPath(const QString& realPath)
{
    if (!realPath.startsWith(u'/') || !IsInHome(realPath))
        return realPath;
    // With home "/h/qel", "/h/qel/Mirtal/K.dat" leaves "/Mirtal/K.dat" and becomes
    // "C:\Mirtal\K.dat"; the home itself leaves "" and becomes "C:\".
    QString rest = QDir::cleanPath(realPath).mid(HomePath().size());
    // cleanPath removed the trailing slash; it is put back so folder values keep their shape.
    if (realPath.endsWith(u'/') && !rest.endsWith(u'/'))
        rest += u'/';
    if (!rest.startsWith(u'/'))
        rest.prepend(u'/');
    return QStringLiteral("C:") + rest.replace(u'/', u'\\');
}

QString WithTrailingSlash(const QString& folder)
{
    if (folder.isEmpty() || folder.endsWith(u'/'))
        return folder;
    return folder + u'/';
}

}  // namespace qel
