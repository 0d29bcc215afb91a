/*
 * Prepares e-mail for the user's mail program and checks addresses. SendMailMapi builds the body
 * through MailNoteText, converts the recipient's name and hands the message to
 * qel::HandToMailProgram under an hourglass cursor. When the returned code is not the accepted
 * one, it shows the code with the text MailResultText gives for it. IsValidEmail is a separate
 * text check; it also refuses the support domain, so a user cannot enter that domain as his own
 * address.
 */
#include "care/mail.h"

#include "core/cursors.h"
#include "core/messages.h"
#include "platform/mail_program.h"
#include "text/format.h"
#include "text/polish_letters.h"
#include "text/strings.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// The support domain itself: a user who gives it as his own address would
// answer himself.
const QString kBlockedDomain = QStringLiteral("@qel.example.invalid");

}  // namespace

// The support mailbox; its domain is the one kBlockedDomain refuses in IsValidEmail.
QString SupportMailAddress()
{
    return QStringLiteral("pomoc@qel.example.invalid");
}

QString SupportMailName()
{
    return QStringLiteral("QEL pomoc techniczna");
}

// For example, body "A" with extraLines "x\n\ny" gives "A\r\nx\r\n \r\ny". The regular expression
// lists "\r\n" first, so a Windows line end counts as one break, not two with an empty line
// between.
QString MailNoteText(const QString& body, const QString& extraLines, bool plainLetters)
{
    QString text = body + QStringLiteral("\r\n") + extraLines;
    // Conversion runs before the blank-line pass, so the blanks are added to the converted text.
    if (plainLetters)
        text = ConvertPolishLetters(text);
    // Some mail programs drop empty lines of a handed-over text; a blank keeps them.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    for (QString& line : lines) {
        if (line.isEmpty())
            line = QStringLiteral(" ");
    }
    // The lines are rejoined with Windows line ends, whatever ends the input used.
    return lines.join(QStringLiteral("\r\n"));
}

// Maps the code returned by the hand-over to its Simple MAPI description. Codes not listed, such
// as 4 or 13, fall to the Polish "unknown MAPI error" text.
QString MailResultText(int code)
{
    switch (code) {
    case 0: return QStringLiteral("MAPISendMail successfully sent the message.");
    case 1: return QStringLiteral("The user canceled the process; no message was sent.");
    case 2: return QStringLiteral("One or more unspecified errors occurred; no message was sent.");
    case 3:
        return QStringLiteral("There was no default logon, and the user failed to log on successfully when the logon "
                              "dialog box was displayed. No message was sent.");
    case 5: return QStringLiteral("There was insufficient memory to proceed. No message was sent.");
    case 9: return QStringLiteral("There were too many file attachments; no message was sent.");
    case 10: return QStringLiteral("There were too many recipients; no message was sent.");
    case 11: return QStringLiteral("The specified attachment was not found; no message was sent.");
    case 12: return QStringLiteral("The specified attachment could not be open; no message was sent.");
    case 14: return QStringLiteral("A recipient did not appear in the address list; no message was sent.");
    case 15:
        return QStringLiteral("The type of a recipient was not MAPI_TO, MAPI_CC, or MAPI_BCC. No message was sent.");
    case 18: return QStringLiteral("The text in the message was too large to sent; the message was not sent.");
    case 21:
        return QStringLiteral("A recipient matched more than one of the recipient descriptor structures and "
                              "MAPI_DIALOG was not set. No message was sent.");
    default: return QStringLiteral("nieznany błąd MAPI");
    }
}

// The name always goes in plain letters and through SafeNameText, while plainLetters affects only
// the body; the address and subject pass unchanged.
bool SendMailMapi(const QString& body, const QString& extraLines, const QString& subject, bool plainLetters,
                  const QString& address, const QString& name)
{
    qel::MailMessage message;
    message.address = address;
    message.name = SafeNameText(ConvertPolishLetters(name));
    message.subject = subject;
    message.body = MailNoteText(body, extraLines, plainLetters);
    // Starts as a failure, so the result counts as failed unless the hand-over returns the
    // accepted code.
    int code = qel::mailFailure;
    {
        // The mail program may take a few seconds to take the message.
        qel::CursorScope hourglass(qel::crHourglass);
        code = qel::HandToMailProgram(message);
    }
    if (code == qel::mailAccepted)
        return true;
    // For example, code 1 is shown as "1: The user canceled the process; no message was sent."
    // under the Simple Mapi head line.
    ShowMessage(QStringLiteral("%Simple Mapi"), SafeFormat(QStringLiteral("%d: %s"), code, MailResultText(code)));
    return false;
}

bool IsValidEmail(const QString& text, AddressCheck check)
{
    const QString s = text.trimmed().toLower();
    const bool noSeparators = !s.contains(u' ') && !s.contains(u',');
    // Loose needs only the length and no separators, so "www" fails and "abcd" passes without "@"
    // or ".".
    if (check == AddressCheck::Loose)
        return s.size() >= 4 && noSeparators;
    // The blocked domain is refused wherever it appears in the text, not only at its end.
    return s.size() > 3 && s.contains(u'@') && s.contains(u'.') && noSeparators && !s.contains(kBlockedDomain) &&
           !s.endsWith(u'.');
}
