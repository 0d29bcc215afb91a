#include "platform/desktop_open.h"

#include "platform/detached_process.h"

#include <QProcess>
#include <QStandardPaths>

namespace qel {

namespace {

constexpr int kStatusWaitMs = 10'000;
constexpr int kQueryWaitMs = 5'000;

// Empty while xdg-open serves.
DesktopOpener installedOpener;

// Asks xdg-mime for the scheme's default handler. A missing xdg-mime, a query still running after
// kQueryWaitMs (killed and reaped), a non-zero exit or empty output all count as no handler.
bool HasSchemeHandler(const QString& scheme)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return false;
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"),
                          QStringLiteral("x-scheme-handler/") + scheme});
    if (!query.waitForFinished(kQueryWaitMs)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}

bool IsAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool IsVisualSeparator(QChar c)
{
    return c == u' ' || c == u'-' || c == u'.' || c == u'/' || c == u'(' || c == u')' || c == QChar(0xA0);
}

}  // namespace

int OpenOnDesktop(const QString& url)
{
    return installedOpener ? installedOpener(url) : OpenWithXdg(url);
}

DesktopOpener SetDesktopOpener(DesktopOpener opener)
{
    DesktopOpener previous = std::move(installedOpener);
    installedOpener = std::move(opener);
    return previous;
}

int OpenWithXdg(const QString& url)
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty())
        return desktopNoProgram;
    // The text before the first colon, lower-cased: "MAILTO:a@b" gives "mailto"; text without a
    // colon is taken whole.
    const QString scheme = url.section(u':', 0, 0).toLower();
    const bool browserTakesIt =
        scheme == QStringLiteral("http") || scheme == QStringLiteral("https") || scheme == QStringLiteral("file");
    if (!browserTakesIt && !HasSchemeHandler(scheme))
        return desktopNoProgram;
    // A tool still running after kStatusWaitMs counts as Done and is reported as opened.
    switch (RunXdgTool(xdgOpen, {url}, kStatusWaitMs)) {
    case XdgOutcome::Done:
        return desktopOpened;
    case XdgOutcome::NoProgram:
        return desktopNoProgram;
    default:
        return desktopFailure;
    }
}

QString TelephoneUrl(const QString& number)
{
    QString digits;
    qsizetype i = 0;
    // Leading text is skipped up to the first digit or "+", so "tel. +48 (22) 123" gives
    // "tel:+4822123". A "+" further on ends the number like any other character.
    while (i < number.size() && !IsAsciiDigit(number[i]) && number[i] != u'+')
        ++i;
    if (i < number.size() && number[i] == u'+') {
        digits += u'+';
        ++i;
    }
    for (; i < number.size(); ++i) {
        const QChar c = number[i];
        if (IsAsciiDigit(c))
            digits += c;
        else if (!IsVisualSeparator(c))
            break;
    }
    if (digits.isEmpty() || digits == QStringLiteral("+"))
        return QString();
    return QStringLiteral("tel:") + digits;
}

RecordedDesktop::RecordedDesktop(int result) : result_(result)
{
    previous_ = SetDesktopOpener([this](const QString& url) {
        urls_.append(url);
        return result_;
    });
}

RecordedDesktop::~RecordedDesktop()
{
    SetDesktopOpener(std::move(previous_));
}

}  // namespace qel
