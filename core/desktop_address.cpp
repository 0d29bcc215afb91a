/*
 * Checks addresses before they reach the desktop and opens them. IsSafeDesktopAddress accepts only
 * three kinds: http or https with a host, a plain mailto address, or a digits-only tel number.
 * OpenAddressOrRaise refuses anything else before OpenOnDesktop is called. When the desktop does
 * not take the address, TextsFor picks a Polish message by scheme, telling a missing program apart
 * from a failed hand-over.
 */
#include "core/desktop_address.h"

#include "core/messages.h"
#include "platform/desktop_open.h"

#include <QRegularExpression>
#include <QUrl>

namespace qel {

namespace {

struct Texts {
    QString noProgram;
    QString failure;
};

Texts TextsFor(const QString& url)
{
    // The scheme is everything before the first colon, lower-cased, so "MAILTO:x" gets the mail
    // texts; with no colon the whole address is compared and the browser texts result.
    const QString scheme = url.section(u':', 0, 0).toLower();
    if (scheme == QStringLiteral("mailto"))
        return {QStringLiteral("Nie mogę napisać listu: w systemie nie ma programu pocztowego."),
                QStringLiteral("Nie udało się otworzyć programu pocztowego.")};
    if (scheme == QStringLiteral("tel"))
        return {QStringLiteral("Nie mogę wybrać numeru: w systemie nie ma programu do dzwonienia "
                               "(obsługującego adresy tel:)."),
                QStringLiteral("Nie udało się przekazać numeru programowi do dzwonienia.")};
    return {QStringLiteral("Nie mogę otworzyć strony: w systemie nie ma przeglądarki internetowej."),
            QStringLiteral("Nie udało się otworzyć strony w przeglądarce.")};
}

bool IsPlainMailAddress(const QString& address)
{
    static const QRegularExpression plain(QStringLiteral(
        "^[A-Za-z0-9.!#$%&'*+/=^_`{|}~-]+@[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?)+$"));
    return plain.match(address).hasMatch();
}

}  // namespace

bool IsSafeDesktopAddress(const QString& url)
{
    // A blank, control or format character anywhere rejects the address before its scheme is
    // looked at.
    for (const QChar c : url) {
        if (c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format)
            return false;
    }
    const int colon = url.indexOf(u':');
    // colon <= 0 covers both a missing colon (-1) and an empty scheme such as ":x".
    if (colon <= 0)
        return false;
    const QString scheme = url.left(colon).toLower();
    const QString rest = url.mid(colon + 1);
    if (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")) {
        const QUrl parsed(url, QUrl::StrictMode);
        // The "//" test demands an authority, so "http:example.com" is refused even when QUrl
        // parses it.
        return rest.startsWith(QStringLiteral("//")) && parsed.isValid() && !parsed.host().isEmpty();
    }
    if (scheme == QStringLiteral("mailto"))
        return IsPlainMailAddress(rest);
    if (scheme == QStringLiteral("tel")) {
        static const QRegularExpression number(QStringLiteral("^\\+?[0-9]+$"));
        return number.match(rest).hasMatch();
    }
    return false;
}

void OpenAddressOrRaise(const QString& url)
{
    if (!IsSafeDesktopAddress(url))
        RaiseError(QStringLiteral("Nie otworzę adresu „%1”.\r\nOtwieram tylko strony internetowe (http:// i https://), "
                                  "adresy e-mail i numery telefonów.")
                       .arg(url));
    const int result = OpenOnDesktop(url);
    if (result == desktopOpened)
        return;
    const Texts texts = TextsFor(url);
    RaiseError(result == desktopNoProgram ? texts.noProgram : texts.failure);
}

}  // namespace qel
