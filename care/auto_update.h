#pragma once

#include "platform/datetime.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace qel {
class HttpClient;
}

// The automatic update apart from its wizard: where the index and the files
// come from, reading the index, the checks every downloaded file passes, where
// it lands, and the program file that is replaced now or at the next start.

// ---- Places ----

// The maker's update folder, used when c:\qel.ini names none.
QString DefaultUpdateServerAddress();
// "AdresSerwera" of section "Aktualizacja" in c:\qel.ini: the full address of
// the folder holding "a.qel", ending in "/".
QString UpdateServerAddress();
// Where the index, the log and the downloaded files go: the databases' default folder.
QString UpdateWorkingFolder();
// folder + "aa.rap", the update's log.
QString UpdateLogFile(const QString& folder);
void LogUpdate(const QString& folder, const QString& text);

// ---- The last update ----

// "Ostatnia aktualizacja" of "Software\QEL\" + programName: a day number, 0 for never.
int LastUpdateDay(const QString& programName);
void StoreLastUpdateDay(const QString& programName, int day);
// The first page's text about the last update.
QString UpdateIntroText(int lastDay);

// ---- The index "a.qel" ----

struct UpdateMirror {
    QString name;  // the display name (the key)
    QString host;
};

struct UpdateFile {
    QString name;         // field 1: the local file name
    QString note;         // field 2
    QString description;  // field 3
    QString path;         // field 4: the path on the server
    QString sha256;       // field 5 when given: the body's SHA-256 in hexadecimal
    TDateTime modified = 0;  // the server's Last-Modified date; 0 when it gave none
};

struct UpdateIndex {
    QString announcement;           // after the space rules
    QList<UpdateMirror> mirrors;    // only the usable ones
    bool hasSection = false;        // the program's section has at least one line
    QString info;                   // "<info>"
    QList<UpdateFile> files;        // the lines with four fields
};

// Runs of three spaces become two, two spaces a line break, a double line break a single one.
QString AnnouncementText(const QString& raw);
// Field n (from 1) of an index line "name=note;description;path[;sha256]":
// field 1 up to the first "=" or ";", each further one after the next "="
// (or, when none is left, the next ";") up to the following ";" or "=";
// empty when no separator is left.
QString IndexField(const QString& line, int n);
// A mirror's host is used only when it is a plain host name ending in ".pl".
bool IsUsableMirrorHost(const QString& host);
UpdateIndex ReadUpdateIndex(const QString& indexFile, const QString& programName);

// ---- The server list ----

// "- zapasowy serwer w Szczecinie" (the main server), then one item a mirror
// with its host hidden between "<z>" and "</z>".
QStringList ServerListItems(const QList<UpdateMirror>& mirrors);
QString ServerItemHost(const QString& item);
// What a user sees of an item: without the hidden part.
QString ServerItemCaption(const QString& item);
// The draw of a server item when the list is built: an index below count.
// Tests put a fixed choice here; empty restores the random one.
using ServerDraw = std::function<int(int count)>;
ServerDraw SetServerDraw(ServerDraw draw);
int DrawServerItem(int count);
// The address of a file: over https from the chosen mirror, the main
// server's folder for the first item (and any item without a usable host).
QString DownloadAddress(const QString& server, const QStringList& items, int chosen, const QString& path);

// ---- Items of the file list ----

// "NOWE!" when the date's day is after the last update, "(już było
// ściągnięte)" otherwise, with the date; no mark without a date; then the
// name, the note and the description.
QString UpdateFileItem(const UpdateFile& file, int lastDay);

// ---- Checks ----

// A plain file name: no folder, no "..", no drive, not absolute.
bool IsPlainFileName(const QString& name);
// Why a file may not be fetched from url, empty when it may: plain http is
// refused for a file that will be run, except from this machine.
QString TransferRefusal(const QString& url, bool runnable);
// Why a body is rejected, empty when it passes: empty, shorter than
// announced, or a digest other than the index's.
QString BodyFailure(const QByteArray& body, qint64 announced, const QString& sha256);

// ---- The program file ----

// "_AA_" + version + "_" + its name, beside it.
QString KeptVersionPath(const QString& programFile, const QString& version);
// Copies the program file to KeptVersionPath with a shortcut in the start
// menu's "Morvanta/Zachowane" (errors of the shortcut ignored); raises
// "Nie udało się skopiować pliku!" when the copy is not whole.
QString KeepCurrentVersion(const QString& programFile, const QString& version, const QString& productName);
// "Software\Microsoft\Windows\CurrentVersion\RunOnce" of the current user, in our registry.
QString RunOnceKey();
// Where a new program file waits for the next start: beside it, ".nowy" added.
QString PendingProgramPath(const QString& programFile);
// Records the waiting file under the program file's name: the waiting file,
// " -o ", the program's folder.
bool RecordPendingProgram(const QString& programFile);
// At start, before anything else: a new program file recorded for this
// program file is moved into place (the old one kept as "Kopia " + name) and
// the value removed. True when the program file was replaced; failures go to
// the log of the working folder.
bool ApplyPendingProgramUpdate(const QString& programFile);

// ---- Transfers ----

// The counter of the running transfer: bytes received, then one of the
// file transfers' end values.
class UpdateTransfer : public QObject {
    Q_OBJECT

public:
    explicit UpdateTransfer(const QString& programName, QObject* parent = nullptr);
    ~UpdateTransfer() override;

    qel::HttpClient* client() const { return client_; }
    qint64 counter() const { return counter_; }

    // The index from server + "a.qel", saved as folder + "a.qel" and read.
    // Raises the failure ("Nie udało się pobrać danych!" ...) as an error.
    UpdateIndex fetchIndex(const QString& server, const QString& folder);
    // The server's Last-Modified date of url (HEAD), logged; 0 when none.
    TDateTime lastModified(const QString& url, const QString& folder);

    struct Received {
        QByteArray body;
        qint64 announced = -1;
        QString failure;  // empty when the body arrived (it is checked apart)
    };
    // GET of a file; a file that will be run follows no redirect that
    // TransferRefusal would refuse.
    Received fetchFile(const QString& url, bool runnable);
    // Ends the running transfer; the counter becomes kTransferCancelled.
    void cancel();
    // The file that arrived is in its place: the counter becomes kTransferStored.
    void markStored();

signals:
    void status(const QString& text);
    // Bytes received and announced (-1: not announced).
    void progress(qint64 received, qint64 announced);

private:
    // Runs the started request to its end or cancel; false when cancelled.
    bool wait();

    QString programName_;
    qel::HttpClient* client_;
    QByteArray body_;
    qint64 counter_ = 0;
    int error_ = 0;
    int status_ = 0;
    QString reason_;
    QString refusal_;
    std::function<void()> quit_;
};

struct UpdateSetup {
    QString programName;
    QString programFile;  // the file the program runs from
    QString folder;       // the working folder, ending in "/"
    bool fastMode = false;
};

struct DownloadOutcome {
    bool stored = false;
    QString target;    // where the file landed (the waiting file for a program file kept for the next start)
    QString copy;      // the previous file's copy, empty when none
    bool restart = false;  // the program file was replaced: the program starts anew
};

// Downloads one file of the list from address, checks it, stores it and tells
// the user: the program file is replaced after asking in the fast mode, else
// kept beside it for the next start; anything else lands in the working
// folder. Failures are shown and logged and leave the old file as it was.
DownloadOutcome DownloadUpdateFile(UpdateTransfer& transfer, const UpdateSetup& setup, const UpdateFile& file,
                                   const QString& address);
