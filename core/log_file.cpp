/*
 * Formats timestamped one-line events, appends them to text logs and names the program's own log
 * next to its executable.
 */
#include "core/log_file.h"

#include "platform/clock.h"
#include "platform/cp1250.h"
#include "platform/paths.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <QFile>

namespace qel {

QString LogLineText(const QString& text)
{
    QString line = text;
    // CR LF is replaced first so that one line break becomes one blank: "a", CR LF, "b" gives "a
    // b" rather than two blanks.
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    return Now().toString(QStringLiteral("dd-MM-yyyy hh:mm:ss")) + QStringLiteral(" - ") + line;
}

bool AppendLogLine(const QString& path, const QString& text)
{
    QFile file(path);
    // Checked before opening, because opening for append creates the file; only a file created by
    // this call is made private.
    const bool made = !file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return false;
    if (made)
        MakeNewFilePrivate(path);
    const QByteArray bytes = EncodeCp1250(LogLineText(text) + QStringLiteral("\r\n"));
    return file.write(bytes) == bytes.size();
}

QString ProgramLogFile()
{
    return ProgramFolder() + u'/' + QFileInfo(QCoreApplication::applicationFilePath()).fileName() +
           QStringLiteral(".log");
}

}  // namespace qel
