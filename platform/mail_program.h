#pragma once

#include <QList>
#include <QString>

#include <functional>

// Handing a finished message to the user's own mail program, which shows it
// for sending. The desktop's `xdg-email` does the handing over; tests and the
// snapshot tool put a recorder in its place, so no mail program ever starts.
namespace qel {

struct MailMessage {
    QString address;  // the one recipient
    QString name;     // the recipient's name, plain and safe for an address line
    QString subject;
    QString body;
};

// The results the callers know (the Simple MAPI codes of the family's programs).
enum MailResult : int {
    mailAccepted = 0,
    mailNoMailProgram = 1,  // no xdg-email, no mail program, or cancelled
    mailFailure = 2,
    mailTextTooLarge = 18,
};

using MailProgram = std::function<int(const MailMessage&)>;

// Hands the message to the installed mail program (xdg-email unless replaced).
int HandToMailProgram(const MailMessage& message);

// Installs a stand-in; an empty one restores xdg-email. Returns the previous one.
MailProgram SetMailProgram(MailProgram program);

// The default: runs `xdg-email` found on PATH and maps its exit status. It waits
// a few seconds for the status; a mail program still busy after that has the
// message and keeps running on its own.
int HandToXdgEmail(const MailMessage& message);

// Records every message instead of handing it over, answering with `result`;
// installs itself for its lifetime.
class RecordedMail {
public:
    explicit RecordedMail(int result = mailAccepted);
    ~RecordedMail();
    RecordedMail(const RecordedMail&) = delete;
    RecordedMail& operator=(const RecordedMail&) = delete;

    const QList<MailMessage>& messages() const { return messages_; }
    void setResult(int result) { result_ = result; }

private:
    QList<MailMessage> messages_;
    int result_;
    MailProgram previous_;
};

}  // namespace qel
