#include "core/desktop_address.h"

#include "core/messages.h"
#include "platform/desktop_open.h"

namespace qel {

namespace {

struct Texts {
    QString noProgram;
    QString failure;
};

Texts TextsFor(const QString& url)
{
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

}  // namespace

void OpenAddressOrRaise(const QString& url)
{
    const int result = OpenOnDesktop(url);
    if (result == desktopOpened)
        return;
    const Texts texts = TextsFor(url);
    RaiseError(result == desktopNoProgram ? texts.noProgram : texts.failure);
}

}  // namespace qel
