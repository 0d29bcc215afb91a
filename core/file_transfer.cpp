/*
 * Keeps one installed fetcher in a function-local static, which SetFileFetcher swaps and FetchFile
 * calls. It also provides the texts and the storing step used around a transfer. StoreReceivedFile
 * backs up any existing target before it writes the new body atomically.
 */
#include "core/file_transfer.h"

#include "core/small_copies.h"
#include "platform/atomic_file.h"
#include "text/format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

FileFetcher& Fetcher()
{
    static FileFetcher fetcher;
    return fetcher;
}

}  // namespace

FileFetcher SetFileFetcher(FileFetcher fetcher)
{
    // Moving the old fetcher out returns it and leaves the slot free for the new one; passing an
    // empty function uninstalls.
    FileFetcher previous = std::move(Fetcher());
    Fetcher() = std::move(fetcher);
    return previous;
}

FetchResult FetchFile(const QString& url, const QString& file)
{
    if (Fetcher())
        return Fetcher()(url, file);
    FetchResult none;
    none.failure = QStringLiteral("Pobieranie plików nie jest dostępne w tym trybie pracy programu.");
    return none;
}

QString ReceivedText(qint64 received, qint64 announced)
{
    if (announced > 0)
        return SafeFormat(QStringLiteral("%.3f kB z %.3f kB"), received / 1000.0L, announced / 1000.0L);
    return SafeFormat(QStringLiteral("%.3f kB"), received / 1000.0L);
}

QString StoreReceivedFile(const QString& target, const QByteArray& body, QString* copy)
{
    if (copy)
        copy->clear();
    if (body.isEmpty())
        return QStringLiteral("Serwer nie przysłał żadnych danych. Spróbuj ponownie później.");
    if (QFileInfo::exists(target)) {
        const QString made = MakeReplacementCopy(target);
        if (copy)
            *copy = made;
        // A failed backup stops the store before the target is touched, so the old file stays as
        // it was.
        if (made.isEmpty())
            return QStringLiteral("Nie udało się wykonać kopii zapasowej pliku ") + target +
                   QStringLiteral("\r\nAktualizacja przerwana!");
    }
    QString error;
    if (!qel::WriteFileAtomically(target, body, &error))
        return QStringLiteral("Nie udało się zapisać pliku ") + target + QStringLiteral("\r\n") + error;
    return QString();
}

QString StatusFailureText(int status, const QString& reason)
{
    return QStringLiteral("Serwer odpowiedział: ") + QString::number(status) +
           (reason.isEmpty() ? QString() : u' ' + reason) +
           QStringLiteral(".\r\nSpróbuj ponownie później; jeśli to się powtarza, sprawdź adres.");
}
