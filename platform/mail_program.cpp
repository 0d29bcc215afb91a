#include "platform/mail_program.h"

#include "platform/detached_process.h"

#include <QStandardPaths>

namespace qel {

namespace {

// Above this an argument no longer fits on a Linux command line (128 KiB a
// string), with room for the encoding xdg-email adds.
constexpr qsizetype kLongestBodyBytes = 100'000;
constexpr int kStatusWaitMs = 10'000;

// Empty while xdg-email serves.
MailProgram installedProgram;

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
    // The body is measured in UTF-8 bytes, as it is passed: 60,000 letters such as "ą", two bytes
    // each, make 120,000 bytes and are refused.
    if (message.body.toUtf8().size() > kLongestBodyBytes)
        return mailTextTooLarge;
    // With a name, the recipient reads "Name <address>"; otherwise it is the bare address.
    const QString recipient = message.name.isEmpty()
                                  ? message.address
                                  : QStringLiteral("%1 <%2>").arg(message.name, message.address);
    // A mail program still open after kStatusWaitMs counts as Done, so the message is reported as
    // accepted.
    switch (RunXdgTool(xdgEmail,
                       {QStringLiteral("--utf8"), QStringLiteral("--subject"), message.subject,
                        QStringLiteral("--body"), message.body, recipient},
                       kStatusWaitMs)) {
    case XdgOutcome::Done:
        return mailAccepted;
    case XdgOutcome::NoProgram:
        return mailNoMailProgram;
    default:
        return mailFailure;
    }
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
