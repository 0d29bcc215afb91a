#include "platform/mail_program.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace qel {

namespace {

// Above this an argument no longer fits on a Linux command line (128 KiB a
// string), with room for the encoding xdg-email adds.
constexpr qsizetype kLongestBodyBytes = 100'000;
constexpr int kStatusWaitMs = 10'000;
constexpr int kPollMs = 50;

// Empty while xdg-email serves.
MailProgram installedProgram;

// xdg-email: 0 done, 1 bad command line, 2 and 5 a file it cannot read, 3 no
// tool (no mail program), 4 the action failed; the shell says 127 when the
// program cannot run.
int FromXdgStatus(int status)
{
    switch (status) {
    case 0:
        return mailAccepted;
    case 3:
    case 126:
    case 127:
        return mailNoMailProgram;
    default:
        return mailFailure;
    }
}

}  // namespace

int HandToMailProgram(const MailMessage& message)
{
    return installedProgram ? installedProgram(message) : HandToXdgEmail(message);
}

MailProgram SetMailProgram(MailProgram program)
{
    MailProgram previous = std::move(installedProgram);
    installedProgram = std::move(program);
    return previous;
}

int HandToXdgEmail(const MailMessage& message)
{
    const QString xdgEmail = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (xdgEmail.isEmpty())
        return mailNoMailProgram;
    if (message.body.toUtf8().size() > kLongestBodyBytes)
        return mailTextTooLarge;
    QTemporaryDir dir;
    if (!dir.isValid())
        return mailFailure;
    const QString statusFile = dir.filePath(QStringLiteral("status"));
    const QString recipient = message.name.isEmpty()
                                  ? message.address
                                  : QStringLiteral("%1 <%2>").arg(message.name, message.address);
    // Started apart from this process, so that a mail program that stays open
    // does not end with the program; the shell leaves the exit status behind.
    const QStringList args = {QStringLiteral("-c"), QStringLiteral("s=$1; shift; \"$@\"; echo $? >\"$s\""),
                              QStringLiteral("sh"), statusFile, xdgEmail, QStringLiteral("--utf8"),
                              QStringLiteral("--subject"), message.subject, QStringLiteral("--body"),
                              message.body, recipient};
    if (!QProcess::startDetached(QStringLiteral("/bin/sh"), args))
        return mailFailure;
    QElapsedTimer waited;
    waited.start();
    QFile status(statusFile);
    while (waited.elapsed() < kStatusWaitMs) {
        if (status.exists() && status.open(QIODevice::ReadOnly)) {
            const QByteArray text = status.readAll().trimmed();
            status.close();
            bool ok = false;
            const int code = text.toInt(&ok);
            if (ok)
                return FromXdgStatus(code);
        }
        QThread::msleep(kPollMs);
    }
    return mailAccepted;
}

RecordedMail::RecordedMail(int result) : result_(result)
{
    previous_ = SetMailProgram([this](const MailMessage& m) {
        messages_.append(m);
        return result_;
    });
}

RecordedMail::~RecordedMail()
{
    SetMailProgram(std::move(previous_));
}

}  // namespace qel
