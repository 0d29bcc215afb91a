/*
 * Builds the program's message dialogs as message prompts for qel::Ask and raises its user-level
 * errors. ShowDialog is the common path: it records the message key in the current session, skips
 * the dialog for a zero time-out or a silenced key, asks, and stores a new don't-show-again
 * choice. The Show* wrappers split one string into head and detail and fix the title, time-out and
 * safe answer. The raising functions restore the normal cursor and throw EQelError, whose text
 * carries the icon marker.
 */
#include "core/messages.h"

#include "core/cursors.h"
#include "core/interaction.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/clock.h"
#include "platform/datetime.h"
#include "text/dates.h"

#include <QCoreApplication>

namespace {

const QString kDontShowAgain = QStringLiteral("DontShowAgain");

QString ApplicationTitle()
{
    const QString title = QCoreApplication::applicationName();
    return title.isEmpty() ? QStringLiteral("Mirtal") : title;
}

}  // namespace

// utf8_ is built from message_ after it has been moved in, because members initialise in
// declaration order; it is kept so the pointer what() returns lives as long as the exception.
EQelError::EQelError(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

QString ErrorMessageOf(const std::exception& error)
{
    if (const auto* e = dynamic_cast<const EQelError*>(&error))
        return e->message();
    return QString::fromUtf8(error.what());
}

MessageParts SplitMessage(const QString& message)
{
    const qsizetype cr = message.indexOf(u'\r');
    if (cr < 0)
        return {message, QString()};
    // Two characters are skipped at the CR, taken as CR LF: "Head", CR LF, " More " splits into
    // "Head" and "More".
    return {message.left(cr), message.mid(cr + 2).trimmed()};
}

int ShowDialog(const QString& title, const QString& head, const QString& detail, const QString& info,
               const QString& key, bool offer, int timeoutSeconds, int safeResult, const qel::ButtonTexts& buttons)
{
    // Both session fields are set before the early returns, so a skipped dialog still clears the
    // lost flag and records the key, or "-" for a message that offers no silencing.
    qel::CurrentSession().lastMessageLost = false;
    qel::CurrentSession().lastMessageKey = offer ? key : QStringLiteral("-");
    if (timeoutSeconds == 0)
        return qel::mrOk;
    // The stored choice is looked up only when silencing is offered and the key is non-empty; an
    // empty key is never read or written.
    if (offer && !key.isEmpty() && qel::ReadSettingBool(kDontShowAgain, key, false))
        return qel::mrOk;

    qel::Prompt p;
    p.kind = qel::Prompt::Kind::Message;
    p.title = title;
    p.text = head;
    p.detail = detail;
    p.info = info;
    p.key = key;
    p.offerDontShowAgain = offer;
    p.timeoutSeconds = timeoutSeconds;
    p.safeResult = safeResult;
    p.buttons = buttons;
    const qel::Reply r = qel::Ask(p);
    if (offer && !key.isEmpty() && r.dontShowAgain)
        qel::WriteSettingBool(kDontShowAgain, key, true);
    // A silenced message counts as answered OK.
    return r.dontShowAgain && offer ? qel::mrOk : r.result;
}

bool ShowMessage(const QString& message)
{
    const MessageParts parts = SplitMessage(message);
    return ShowMessage(parts.head, parts.detail);
}

bool ShowMessage(const QString& head, const QString& detail)
{
    return ShowMessageInfo(head, detail, QString());
}

bool ShowMessageInfo(const QString& head, const QString& detail, const QString& info)
{
    return ShowDialog(ApplicationTitle(), head, detail, info, QString(), false, kMessageTimeoutSeconds) ==
           qel::mrOk;
}

bool ShowSuppressibleMessage(const QString& message, const QString& key, bool offer, const qel::ButtonTexts& buttons)
{
    const MessageParts parts = SplitMessage(message);
    return ShowDialog(ApplicationTitle(), parts.head, parts.detail, QString(), key, offer, kMessageTimeoutSeconds,
                      qel::mrOk, buttons) == qel::mrOk;
}

bool ShowGuardedQuestion(const QString& message, const QString& key, bool offer)
{
    const MessageParts parts = SplitMessage(message);
    // Cancel is passed as the safe result, so a time-out, or the fallback when no window handler
    // is installed, answers no.
    return ShowDialog(ApplicationTitle(), parts.head, parts.detail, QString(), key, offer, kMessageTimeoutSeconds,
                      qel::mrCancel) == qel::mrOk;
}

bool LastMessageWasLost()
{
    return qel::CurrentSession().lastMessageLost;
}

void SetLastMessageLost(bool lost)
{
    qel::CurrentSession().lastMessageLost = lost;
}

QString LastMessageKey()
{
    return qel::CurrentSession().lastMessageKey;
}

void RaiseError(const QString& message)
{
    qel::RestoreNormalCursor();
    // A one-character message, or one already starting with "%", is thrown as it is; otherwise "%"
    // is put in front, so "Abc" becomes "%Abc" and shows the stop icon.
    if (message.size() == 1 || message.startsWith(u'%'))
        throw EQelError(message);
    throw EQelError(u'%' + message);
}

void RaiseIf(bool condition, const QString& message)
{
    // Unlike RaiseError, the message is thrown unchanged: no marker is added and the cursor is
    // left as it is.
    if (condition)
        throw EQelError(message);
}

void InternalError(const QString& text)
{
    qel::RestoreNormalCursor();
    throw EQelError(QStringLiteral("Błąd wewnętrzny ") + text + QStringLiteral("!\r\n") +
                    QStringLiteral("Pobierz jak najszybciej aktualizację, a jeśli nie rozwiąże problemu, "
                                   "skorzystaj z funkcji kontaktu technicznego w programie.\r\n") +
                    QStringLiteral("Więcej informacji znajdziesz na stronie www.qel.pl."));
}

QString ModuleNotYetActiveText(int year, int month, int day, bool* isError)
{
    // An impossible day falls back to the 25th of the month, and an impossible month to the last
    // day of the year; for example, day 31 of a 30-day month becomes the 25th.
    QDate planned(year, month, day);
    if (!planned.isValid())
        planned = QDate(year, month, 25);
    if (!planned.isValid())
        planned = QDate(year, 12, 31);
    const QDate today = qel::Today();
    const QDate grace = planned.addDays(14);
    QString text;
    // Up to and including the planned day, the notice announces the date; during the next 14 days
    // it says the update is due; after that it says the update should already exist.
    if (today <= grace) {
        if (today > planned) {
            text = QStringLiteral("Ten moduł nie jest jeszcze aktywny. W tych dniach spodziewana jest aktualizacja "
                                  "udostępniająca tę funkcję.\r\n"
                                  "Nową wersję programu otrzymasz pod numerem telefonu (22) 100 20 30 "
                                  "lub na stronie www.qel.pl.");
        } else {
            text = QStringLiteral("Ten moduł nie jest jeszcze w pełni aktywny. Planowa data udostępnienia: ") +
                   PolishFormatDateTime(QStringLiteral("d mmmmm yyyy"), qel::ToDateTime(planned)).toLower() +
                   QStringLiteral(".\r\nPobierz wtedy nową wersję ze strony www.qel.pl, przez automatyczną "
                                  "aktualizację w programie albo zamów ją telefonicznie: (22) 100 20 30.\r\n");
        }
    } else {
        text = QStringLiteral("Ten moduł nie jest jeszcze aktywny. Powinna być już jednak dostępna aktualizacja "
                              "udostępniająca tę funkcję.\r\n"
                              "Pobierz ją ze strony www.qel.pl lub przez automatyczną aktualizację w programie; "
                              "możesz też zadzwonić: (22) 100 20 30.");
    }
    if (isError)
        *isError = today < grace;
    return text;
}

void ModuleNotYetActive(bool raising, int year, int month, int day)
{
    qel::RestoreNormalCursor();
    bool early = false;
    const QString text = ModuleNotYetActiveText(year, month, day, &early);
    // The text does not start with "%", so the added marker makes RaiseError throw it unchanged;
    // when not raising, or once the grace period has passed, it is shown with the information
    // marker instead.
    if (raising && early)
        RaiseError(u'%' + text);
    ShowMessage(u'*' + text);
}
