/*
 * Pipes one archive member through "unzip -p" and returns its bytes, or empty on timeout, crash or
 * a nonzero exit.
 */
#include "zip_entry.h"

#include <QProcess>

QByteArray ZipEntry(const QString& archive, const QString& member)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), archive, member});
    if (!unzip.waitForFinished(30000) || unzip.exitStatus() != QProcess::NormalExit || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}
