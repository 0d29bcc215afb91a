#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Fetching files from web addresses into local files, shared by the rate
// download's transfer dialog and the automatic update: the progress texts,
// the counter and the storing of what arrived. The transfer dialog belongs to
// the windows; it installs itself as the fetcher.

// What fetching a file came to. The caller tells the user once, with the
// failure as the reason; a fetch the user stopped needs no message.
struct FetchResult {
    bool stored = false;
    bool cancelled = false;
    QString failure;  // why not and what to do, in Polish, without internal codes
};

// Fetches url into file.
using FileFetcher = std::function<FetchResult(const QString& url, const QString& file)>;
// Installs a fetcher and returns the previous one (an empty one: none).
FileFetcher SetFileFetcher(FileFetcher fetcher);
// The installed fetcher's answer; a failure when none is installed.
FetchResult FetchFile(const QString& url, const QString& file);

// The transfer counter: bytes received while it runs, then one of these.
inline constexpr qint64 kTransferStored = -555;
inline constexpr qint64 kTransferCancelled = -2000000000;

// «12,345 kB z 40,000 kB»; «12,345 kB» when the server announced no length.
QString ReceivedText(qint64 received, qint64 announced);

// Keeps the previous file as its backup copy and writes the body in its place.
// Empty on success, otherwise the message that says what failed (nothing is
// replaced then). copy, when given, gets the backup copy's path (empty when
// there was no previous file).
QString StoreReceivedFile(const QString& target, const QByteArray& body, QString* copy = nullptr);

// The server's answer as the failure: «Serwer odpowiedział: 404 Not Found.» and what to do.
QString StatusFailureText(int status, const QString& reason);
