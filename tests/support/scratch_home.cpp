/*
 * Implements the per-test home, which points QEL_HOME (and QEL_NOW when given) at a temporary
 * folder and puts the earlier values back on destruction, plus small file helpers for fixtures.
 */
#include "scratch_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

ScratchHome::ScratchHome(const char* now)
    : oldHome_(qgetenv("QEL_HOME")), oldNow_(qgetenv("QEL_NOW"))
{
    qputenv("QEL_HOME", dir_.path().toLocal8Bit());
    if (now)
        qputenv("QEL_NOW", now);
}

ScratchHome::~ScratchHome()
{
    qputenv("QEL_HOME", oldHome_);
    qputenv("QEL_NOW", oldNow_);
}

bool WriteFileBytes(const QString& path, const QByteArray& bytes)
{
    // The parent folder is made first so fixtures can go to nested paths; a short write counts as
    // failure.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString SourceFile(const QString& relative)
{
    QString root = qEnvironmentVariable("MIRTAL_SOURCE_DIR");
    if (root.isEmpty())
        root = QCoreApplication::applicationDirPath() + QStringLiteral("/../..");
    return QDir(root).filePath(relative);
}
