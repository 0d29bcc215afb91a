/*
 * Runs a program through a detached /bin/sh that writes the program's exit status to a file in a
 * temporary folder. It then polls that file every kPollMs until a number appears or the wait ends.
 * RunXdgTool maps the resulting DetachedRun to an XdgOutcome.
 */
#include "platform/detached_process.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

namespace qel {

namespace {

constexpr int kPollMs = 50;

}  // namespace

DetachedRun RunDetached(const QString& program, const QStringList& args, int waitMs)
{
    DetachedRun run;
    QTemporaryDir dir;
    if (!dir.isValid())
        return run;
    const QString statusFile = dir.filePath(QStringLiteral("status"));
    // The shell leaves the exit status behind in a file.
    QStringList shellArgs = {QStringLiteral("-c"), QStringLiteral("s=$1; shift; \"$@\"; echo $? >\"$s\""),
                             QStringLiteral("sh"), statusFile, program};
    // With "sh" as $0 and the status file as $1, the script shifts the file off and runs "$@", so
    // each argument reaches the program as one word.
    shellArgs += args;
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"), shellArgs))
        return run;
    run.started = true;
    QElapsedTimer waited;
    waited.start();
    QFile status(statusFile);
    while (waited.elapsed() < waitMs) {
        if (status.exists() && status.open(QIODevice::ReadOnly)) {
            const QByteArray text = status.readAll().trimmed();
            status.close();
            bool ok = false;
            // The redirection creates the file before echo writes to it. An empty or partly
            // written file therefore fails to parse and is read again on the next poll.
            const int code = text.toInt(&ok);
            if (ok) {
                run.finished = true;
                run.status = code;
                return run;
            }
        }
        QThread::msleep(kPollMs);
    }
    return run;
}

XdgOutcome RunXdgTool(const QString& tool, const QStringList& args, int waitMs)
{
    const DetachedRun run = RunDetached(tool, args, waitMs);
    if (!run.started)
        return XdgOutcome::Failed;
    if (!run.finished)
        return XdgOutcome::Done;
    switch (run.status) {
    case 0:
        return XdgOutcome::Done;
    case 3:
    case 126:
    case 127:
        return XdgOutcome::NoProgram;
    default:
        return XdgOutcome::Failed;
    }
}

}  // namespace qel
