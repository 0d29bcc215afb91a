/*
 * Checks for and downloads program updates. The server address comes from the INI file, and
 * UpdateTransfer fetches the index "a.qel", saves it into the working folder and parses it into an
 * UpdateIndex holding an announcement, mirror hosts and this program's file lines. Mirror hosts
 * travel inside list items between <z> and </z> tags, so the chosen item can be turned back into a
 * download address. DownloadUpdateFile fetches one file and checks its length and SHA-256 before
 * storing it. A program file is either replaced at once or written beside it with ".nowy" and
 * recorded under RunOnce, and ApplyPendingProgramUpdate completes that at the next start. Every
 * step is logged to aa.rap.
 */
#include "care/auto_update.h"

#include "core/database.h"
#include "core/file_transfer.h"
#include "core/log_file.h"
#include "core/messages.h"
#include "core/settings.h"
#include "core/small_copies.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/http_client.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/shortcuts.h"
#include "text/dates.h"
#include "text/format.h"

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <cerrno>
#include <cmath>
#include <cstdio>

namespace {

const QString kSection = QStringLiteral("Aktualizacja");
const QString kLastUpdate = QStringLiteral("Ostatnia aktualizacja");
// Always the first entry of ServerListItems, so item 0 means the configured server;
// DownloadAddress looks for a mirror host only at indices above 0.
const QString kMainServerItem = QStringLiteral("- zapasowy serwer w Szczecinie");
// Identity sent with HEAD and file requests, whereas fetchIndex identifies itself with the program
// name.
const QString kFileAgent = QStringLiteral("AA/2002/09");
const QString kFileFrom = QStringLiteral("QEL - automatyczna aktualizacja programow");
const QString kTryLater = QStringLiteral("Spróbuj jeszcze raz za jakiś czas lub zajrzyj na stronę www.qel.pl.");
const QString kNoData = QStringLiteral("Nie udało się pobrać danych!");
const QString kNoValidData = QStringLiteral("Nie udało się pobrać prawidłowych danych!");
// The profile calls of the original read at most this much of a value.
constexpr int kIndexValueLimit = 1024;

// Function-local static holding the optional draw override set through SetServerDraw; while it is
// empty, DrawServerItem uses the global random generator.
ServerDraw& Draw()
{
    static ServerDraw draw;
    return draw;
}

QString JoinAddress(const QString& folder, const QString& path)
{
    QString relative = path.trimmed();
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    return qel::WithTrailingSlash(folder) + relative;
}

// Matches "localhost" by name or a loopback IP literal; an ordinary host name gives a null
// QHostAddress, which is not loopback.
bool IsLoopback(const QUrl& url)
{
    const QString host = url.host();
    return host.compare(QStringLiteral("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

// Decimal kilobytes with three places: 1500 bytes becomes "1.500 kB".
QString SizeText(qint64 bytes)
{
    return SafeFormat(QStringLiteral("%.3f kB"), bytes / 1000.0L);
}

}  // namespace

QString DefaultUpdateServerAddress()
{
    return QStringLiteral("https://aktualizacja.qel.pl/");
}

// A missing or whitespace-only INI value falls back to the default, and the trailing slash lets
// fetchIndex append "a.qel" directly.
QString UpdateServerAddress()
{
    const QString address =
        qel::IniReadString(qel::QelIniPath(), kSection, QStringLiteral("AdresSerwera")).trimmed();
    return qel::WithTrailingSlash(address.isEmpty() ? DefaultUpdateServerAddress() : address);
}

QString UpdateWorkingFolder()
{
    return qel::DefaultDatabaseFolder();
}

QString UpdateLogFile(const QString& folder)
{
    return qel::WithTrailingSlash(folder) + QStringLiteral("aa.rap");
}

void LogUpdate(const QString& folder, const QString& text)
{
    qel::AppendLogLine(UpdateLogFile(folder), text);
}

// Returns 0 when nothing was stored, which UpdateIntroText treats as never updated.
int LastUpdateDay(const QString& programName)
{
    return qel::ReadSettingInt(programName, kLastUpdate, 0);
}

// A failed write is only shown to the user; the caller continues.
void StoreLastUpdateDay(const QString& programName, int day)
{
    if (!qel::WriteSettingInt(programName, kLastUpdate, day))
        qel::ShowRegistryFailure(qel::LastRegistryError());
}

QString UpdateIntroText(int lastDay)
{
    if (lastDay <= 0)
        return QStringLiteral("<b>Jeszcze nigdy nie aktualizowałeś programu.</b> Zrób to teraz.");
    return SafeFormat(QStringLiteral("Ostatni raz <b>aktualizowałeś program </b> - %s, czyli <b>%s.</b>"),
                      PolishFormatDateTime(QStringLiteral("d mmmmm yyyy (dddd)"), lastDay),
                      RelativeDayPhrase(lastDay));
}

// Space runs become line breaks: three spaces are first cut to two, then two spaces become a
// break, so "a   b" ends as "a", a break, "b"; two breaks in a row are then merged into one.
QString AnnouncementText(const QString& raw)
{
    QString text = raw;
    text.replace(QStringLiteral("   "), QStringLiteral("  "));
    text.replace(QStringLiteral("  "), QStringLiteral("\r\n"));
    text.replace(QStringLiteral("\r\n\r\n"), QStringLiteral("\r\n"));
    return text;
}

// Returns field n (from 1) of a line split at '=' and ';'. Each skip jumps to the next '=' if
// there is one and otherwise to the next ';'. For "x.exe=1.2;Opis;/pl/x.exe;ab12", field 4 skips
// to "1.2;…", then "Opis;…", then "/pl/x.exe;ab12" and ends at the ';', giving "/pl/x.exe". A
// field past the end gives an empty string.
QString IndexField(const QString& line, int n)
{
    QString rest = line;
    for (int k = 1; k < n; ++k) {
        qsizetype at = rest.indexOf(u'=');
        if (at < 0)
            at = rest.indexOf(u';');
        if (at < 0)
            return QString();
        rest = rest.mid(at + 1);
    }
    const qsizetype semicolon = rest.indexOf(u';');
    const qsizetype equals = rest.indexOf(u'=');
    qsizetype end = semicolon < 0 ? equals : equals < 0 ? semicolon : std::min(semicolon, equals);
    return (end < 0 ? rest : rest.left(end)).trimmed();
}

bool IsUsableMirrorHost(const QString& host)
{
    static const QRegularExpression plainHost(QStringLiteral("^[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]*[A-Za-z0-9])?)*$"));
    return host.endsWith(QStringLiteral(".pl"), Qt::CaseInsensitive) && plainHost.match(host).hasMatch();
}

// Each value is cut to kIndexValueLimit, and mirrors with unusable hosts are dropped. hasSection
// is true whenever the program's section has any line, even if none makes a valid file. The
// "<info>" key fills info instead of a file. A file needs name, note, description and path; the
// SHA-256 field may be empty.
UpdateIndex ReadUpdateIndex(const QString& indexFile, const QString& programName)
{
    UpdateIndex index;
    index.announcement = AnnouncementText(
        qel::ReadProfileString(indexFile, QStringLiteral("Informacja"), QStringLiteral("Informacja")).left(kIndexValueLimit));
    for (const auto& [name, host] : qel::ProfileSectionValues(indexFile, QStringLiteral("-Serwery"))) {
        if (IsUsableMirrorHost(host))
            index.mirrors.append({name, host});
    }
    const auto lines = qel::ProfileSectionValues(indexFile, programName);
    index.hasSection = !lines.isEmpty();
    for (const auto& [key, value] : lines) {
        if (key.compare(QStringLiteral("<info>"), Qt::CaseInsensitive) == 0) {
            index.info = value.left(kIndexValueLimit);
            continue;
        }
        const QString line = key + u'=' + value.left(kIndexValueLimit);
        UpdateFile file;
        file.name = IndexField(line, 1);
        file.note = IndexField(line, 2);
        file.description = IndexField(line, 3);
        file.path = IndexField(line, 4);
        file.sha256 = IndexField(line, 5);
        if (!file.name.isEmpty() && !file.note.isEmpty() && !file.description.isEmpty() && !file.path.isEmpty())
            index.files.append(file);
    }
    return index;
}

// Each mirror's host is repeated inside <z> tags after the padded caption, so ServerItemHost can
// recover it from the chosen item text.
QStringList ServerListItems(const QList<UpdateMirror>& mirrors)
{
    QStringList items{kMainServerItem};
    for (const UpdateMirror& m : mirrors)
        items << SafeFormat(QStringLiteral("%s         %s                                          <z>%s</z>"), m.name,
                            m.host, m.host);
    return items;
}

// The closing tag is searched after the opening one: "A  h.pl  <z>h.pl</z>" gives "h.pl"; a
// missing tag gives an empty host.
QString ServerItemHost(const QString& item)
{
    const qsizetype open = item.indexOf(QStringLiteral("<z>"));
    const qsizetype close = item.indexOf(QStringLiteral("</z>"), open + 1);
    return open < 0 || close < 0 ? QString() : item.mid(open + 3, close - open - 3);
}

QString ServerItemCaption(const QString& item)
{
    const qsizetype open = item.indexOf(QStringLiteral("<z>"));
    return (open < 0 ? item : item.left(open)).trimmed();
}

// Swaps in a new override and returns the old one, so a caller can restore it; an empty draw
// brings back the random choice.
ServerDraw SetServerDraw(ServerDraw draw)
{
    ServerDraw previous = std::move(Draw());
    Draw() = std::move(draw);
    return previous;
}

// Returns -1 for an empty list and clamps the draw into range: with count 3, an override returning
// 7 gives 2.
int DrawServerItem(int count)
{
    if (count <= 0)
        return -1;
    const int drawn = Draw() ? Draw()(count) : static_cast<int>(QRandomGenerator::global()->bounded(count));
    return std::clamp(drawn, 0, count - 1);
}

// Index 0, an index out of range or an unusable host all fall back to the configured server.
QString DownloadAddress(const QString& server, const QStringList& items, int chosen, const QString& path)
{
    if (chosen > 0 && chosen < items.size()) {
        const QString host = ServerItemHost(items[chosen]);
        if (IsUsableMirrorHost(host))
            return JoinAddress(QStringLiteral("https://") + host, path);
    }
    return JoinAddress(server, path);
}

// A file with a modification time is marked new when the whole-day part is later than lastDay:
// modified 45000.7 against lastDay 44999 gives "NOWE!", while against 45000 it counts as already
// downloaded.
QString UpdateFileItem(const UpdateFile& file, int lastDay)
{
    QString item;
    if (file.modified > 0) {
        item = (static_cast<int>(std::floor(file.modified)) > lastDay ? QStringLiteral("<b><u>NOWE!</u></b>")
                                                                       : QStringLiteral("(już było ściągnięte)")) +
               QStringLiteral("<br>") + LongDateText(file.modified) + QStringLiteral("<br>");
    }
    return item + SafeFormat(QStringLiteral("<b>%s</b> (%s)<br>%s"), file.name, file.note, file.description);
}

// Rejects separators, a drive colon, control characters and any "..", even inside a name such as
// "a..b", so the file always lands in the update folder.
bool IsPlainFileName(const QString& name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32)
            return false;
    }
    return true;
}

// An empty result means the address may be fetched. Runnable files need https unless the host is
// loopback; other files may also use plain http.
QString TransferRefusal(const QString& url, bool runnable)
{
    const QUrl address(url);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || address.host().isEmpty() ||
        (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")))
        return QStringLiteral("Adres ") + url + QStringLiteral(" nie jest prawidłowym adresem serwera aktualizacji.");
    if (runnable && scheme == QStringLiteral("http") && !IsLoopback(address))
        return QStringLiteral("Plik programu pobieram tylko połączeniem szyfrowanym (https), a adres ") + url +
               QStringLiteral(" go nie zapewnia.\r\nWybierz inny serwer albo popraw adres serwera aktualizacji.");
    return QString();
}

// Checks run in order: empty body, body shorter than announced, then SHA-256. A body longer than
// announced passes the length check, and the published sum is lower-cased before comparison, so
// either case matches.
QString BodyFailure(const QByteArray& body, qint64 announced, const QString& sha256)
{
    if (body.isEmpty())
        return kNoValidData;
    if (announced > 0 && body.size() < announced)
        return QStringLiteral("Pobrano plik mniejszy niż oczekiwano. Zapewne coś po drodze uszkodziło plik. Powtórz "
                              "jeszcze raz procedurę aktualizacji o innej porze albo zamów aktualizację na CD-ROM.");
    if (!sha256.isEmpty() &&
        QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex()) != sha256.toLower())
        return QStringLiteral("Pobrany plik różni się od opublikowanego na serwerze (nie zgadza się jego suma "
                              "kontrolna SHA-256). Zapewne coś po drodze uszkodziło plik.\r\nPoprzedni plik "
                              "pozostał bez zmian. Powtórz aktualizację o innej porze albo wybierz inny serwer.");
    return QString();
}

// "/opt/q/prog.exe" with version "5.1" gives "/opt/q/_AA_5.1_prog.exe" in the same folder.
QString KeptVersionPath(const QString& programFile, const QString& version)
{
    const QFileInfo info(programFile);
    return info.absoluteDir().filePath(QStringLiteral("_AA_") + version + u'_' + info.fileName());
}

// A failed copy, or a copy whose size differs from the program, goes to RaiseError. The Start menu
// shortcut's name carries today's date, so the kept copy can be told apart.
QString KeepCurrentVersion(const QString& programFile, const QString& version, const QString& productName)
{
    const QString copy = KeptVersionPath(programFile, version);
    if (!qel::CopyFileAtomically(programFile, copy) || QFileInfo(copy).size() != QFileInfo(programFile).size())
        RaiseError(QStringLiteral("Nie udało się skopiować pliku!"));
    // The kept version starts like the program did.
    QFile::setPermissions(copy, QFileInfo(programFile).permissions());
    const QString name = productName + QStringLiteral(" (sprzed aktualizacji ") +
                         DateText(qel::ToDateTime(qel::Today())) + u')';
    qel::WriteShortcut(QDir(qel::StartMenuFolder()).filePath(QStringLiteral("Morvanta/Zachowane/") +
                                                             qel::ShortcutFileName(name)),
                       name, copy);
    return copy;
}

// Per-user RunOnce key; the value is named after the program's file name.
QString RunOnceKey()
{
    return QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce");
}

// "prog.exe" waits as "prog.exe.nowy" beside it.
QString PendingProgramPath(const QString& programFile)
{
    return programFile + QStringLiteral(".nowy");
}

// Stores "<pending path> -o <folder/>"; ApplyPendingProgramUpdate splits at the last " -o " to get
// the pending path back.
bool RecordPendingProgram(const QString& programFile)
{
    const QFileInfo info(programFile);
    return qel::RegWriteString(qel::kHiveCurrentUser, RunOnceKey(), info.fileName(),
                               qel::StoredPath(PendingProgramPath(info.absoluteFilePath())) + QStringLiteral(" -o ") +
                                   qel::StoredPath(qel::WithTrailingSlash(info.absolutePath())));
}

// Returns false and keeps the entry when the backup or the rename fails, so the next start tries
// again. The entry is deleted only on success or when the pending file is missing. A recorded path
// that does not match this program's ".nowy" file is left untouched.
bool ApplyPendingProgramUpdate(const QString& programFile)
{
    const QFileInfo info(programFile);
    const QString value = qel::RegReadValue(qel::kHiveCurrentUser, RunOnceKey(), info.fileName());
    if (value.isEmpty())
        return false;
    const qsizetype at = value.lastIndexOf(QStringLiteral(" -o "));
    const QString pending = qel::MapWindowsPath(at < 0 ? value : value.left(at));
    // The same name may be another program of the family's; that one takes it.
    if (QFileInfo(pending).absoluteFilePath() != PendingProgramPath(info.absoluteFilePath()))
        return false;
    const QString folder = UpdateWorkingFolder();
    if (!QFileInfo(pending).isFile()) {
        LogUpdate(folder, QStringLiteral("ERROR: brak nowej wersji pliku ") + pending);
        qel::RegDeleteValue(qel::kHiveCurrentUser, RunOnceKey(), info.fileName());
        return false;
    }
    QString error;
    if (info.exists() && MakeReplacementCopy(programFile, &error).isEmpty()) {
        LogUpdate(folder, QStringLiteral("ERROR: nie udało się wykonać kopii zapasowej pliku ") + programFile +
                              QStringLiteral(": ") + error);
        return false;  // tried again at the next start
    }
    if (std::rename(QFile::encodeName(pending).constData(), QFile::encodeName(programFile).constData()) != 0) {
        LogUpdate(folder, QStringLiteral("ERROR: nie udało się zastąpić pliku ") + programFile + QStringLiteral(": ") +
                              qel::WriteFailureReason(errno));
        return false;
    }
    qel::RegDeleteValue(qel::kHiveCurrentUser, RunOnceKey(), info.fileName());
    LogUpdate(folder, QStringLiteral("OK: nowa wersja pliku ") + programFile);
    return true;
}

// ---- Transfers ----

UpdateTransfer::UpdateTransfer(const QString& programName, QObject* parent)
    : QObject(parent), programName_(programName), client_(new qel::HttpClient(this))
{
    // Appends each block to body_ and reports progress against the announced length; blocks are
    // ignored while counter_ is negative.
    connect(client_, &qel::HttpClient::data, this, [this](const QByteArray& block) {
        if (counter_ < 0)
            return;
        body_ += block;
        counter_ += block.size();
        emit status(QStringLiteral("otrzymuję dane"));
        emit progress(counter_, client_->announcedLength());
    });
    // Keeps the outcome for the caller and ends the event loop running in wait, if there is one.
    connect(client_, &qel::HttpClient::done, this, [this](int error, int status, const QString& reason) {
        error_ = error;
        status_ = status;
        reason_ = reason;
        if (quit_)
            quit_();
    });
}

// Stops any running request before the client, a child of this object, goes with it.
UpdateTransfer::~UpdateTransfer()
{
    client_->abort();
}

// Runs a nested event loop only while a request is busy; quit_ points at that local loop and is
// cleared afterwards. Returns false only after cancel set the cancelled marker.
bool UpdateTransfer::wait()
{
    if (client_->busy()) {
        QEventLoop loop;
        quit_ = [&loop] { loop.quit(); };
        loop.exec();
        quit_ = nullptr;
    }
    return counter_ != kTransferCancelled;
}

void UpdateTransfer::cancel()
{
    client_->abort();
    counter_ = kTransferCancelled;
    if (quit_)
        quit_();
}

void UpdateTransfer::markStored()
{
    counter_ = kTransferStored;
}

// Writes the downloaded index into the working folder and parses it from there. It fails on a
// transport error, a status of 400 or more, an empty body, a failed write, an empty announcement,
// or a missing section for this program. Every fail message ends with the retry hint.
UpdateIndex UpdateTransfer::fetchIndex(const QString& server, const QString& folder)
{
    const auto fail = [](const QString& text) { RaiseError(text + QStringLiteral("\r\n") + kTryLater); };
    const QString url = server + QStringLiteral("a.qel");
    const QString refusal = TransferRefusal(url, false);
    if (!refusal.isEmpty())
        RaiseError(QStringLiteral("Nie udało się znaleźć pobrać danych.\r\n") + refusal);
    client_->setIdentity(QStringLiteral("AA2002 ") + programName_, programName_);
    body_.clear();
    counter_ = 0;
    error_ = 0;
    status_ = 0;
    emit status(QStringLiteral("Oczekuję na dane..."));
    client_->get(url);
    if (!wait())
        RaiseError(QStringLiteral("Przerwano!"));
    if (error_ != qel::kHttpNoError)
        fail(kNoData + QStringLiteral("\r\n") + qel::HttpErrorDescription(error_));
    if (status_ >= 400)
        fail(kNoData + QStringLiteral("\r\n") + StatusFailureText(status_, reason_));
    if (body_.isEmpty())
        fail(kNoValidData);
    const QString indexFile = qel::WithTrailingSlash(folder) + QStringLiteral("a.qel");
    QString error;
    if (!qel::WriteFileAtomically(indexFile, body_, &error))
        fail(QStringLiteral("Nie udało się zapisać pliku ") + indexFile + QStringLiteral(": ") + error);
    counter_ = kTransferStored;
    UpdateIndex index = ReadUpdateIndex(indexFile, programName_);
    if (index.announcement.trimmed().isEmpty())
        fail(kNoValidData);
    emit status(index.announcement);
    if (!index.hasSection)
        fail(QStringLiteral("Nie ma żadnych plików do zaktualizowania!"));
    return index;
}

// Sends a HEAD request and stops at the first Last-Modified header line; 0 means no date was
// found. Errors are logged only when no date arrived, because the deliberate abort also ends the
// request.
TDateTime UpdateTransfer::lastModified(const QString& url, const QString& folder)
{
    TDateTime date = 0;
    client_->setIdentity(kFileAgent, kFileFrom);
    const QMetaObject::Connection header =
        connect(client_, &qel::HttpClient::headerLine, this, [&](const QString& line) {
            if (!line.contains(QStringLiteral("Last-Modified"), Qt::CaseInsensitive))
                return;
            LogUpdate(folder, QStringLiteral("HEAD: ") + line);
            date = ParseLastModified(line);
            client_->abort();  // the date is all we wanted
            if (quit_)
                quit_();
        });
    error_ = 0;
    status_ = 0;
    counter_ = 0;
    client_->head(url);
    wait();
    // The lambda holds references to locals of this call, so it must be disconnected before they
    // go out of scope.
    disconnect(header);
    if (date == 0 && error_ != qel::kHttpNoError)
        LogUpdate(folder, QStringLiteral("ERROR: ") + url + QStringLiteral(": ") + qel::HttpErrorDescription(error_));
    else if (date == 0 && status_ >= 400)
        LogUpdate(folder, QStringLiteral("ERROR: ") + url + QStringLiteral(": ") + QString::number(status_) + u' ' +
                              reason_);
    return date;
}

// Each redirect target is checked with the same rules, and a refused one aborts the transfer.
// After a cancel, the result has no failure text and callers must check counter().
UpdateTransfer::Received UpdateTransfer::fetchFile(const QString& url, bool runnable)
{
    Received r;
    r.failure = TransferRefusal(url, runnable);
    if (!r.failure.isEmpty())
        return r;
    client_->setIdentity(kFileAgent, kFileFrom);
    QString refused;
    const QMetaObject::Connection redirect =
        connect(client_, &qel::HttpClient::redirected, this, [&](const QUrl& to) {
            refused = TransferRefusal(to.toString(), runnable);
            if (refused.isEmpty())
                return;
            client_->abort();
            if (quit_)
                quit_();
        });
    body_.clear();
    counter_ = 0;
    error_ = 0;
    status_ = 0;
    client_->get(url);
    const bool finished = wait();
    // Disconnected for the same reason as in lastModified, since the lambda refers to the local
    // refused.
    disconnect(redirect);
    if (!finished)
        return r;
    r.body = body_;
    r.announced = client_->announcedLength();
    // A connection that ends short of the announced length is the short body it brought.
    const bool cutShort = r.announced > 0 && !body_.isEmpty() && body_.size() < r.announced;
    if (!refused.isEmpty())
        r.failure = refused;
    else if (error_ != qel::kHttpNoError && !cutShort)
        r.failure = QString::number(error_) + QStringLiteral(": ") + kNoData + QStringLiteral("\r\n") +
                    qel::HttpErrorDescription(error_);
    else if (status_ >= 400)
        r.failure = kNoData + QStringLiteral("\r\n") + StatusFailureText(status_, reason_);
    return r;
}

// Each failure is logged, shown with a '!' prefix and returns an outcome with stored false. A file
// named like the program replaces the program itself; others go to the update folder. An existing
// executable target also requires https. A cancelled transfer returns quietly.
DownloadOutcome DownloadUpdateFile(UpdateTransfer& transfer, const UpdateSetup& setup, const UpdateFile& file,
                                   const QString& address)
{
    DownloadOutcome out;
    const auto fail = [&](const QString& text) {
        LogUpdate(setup.folder, QStringLiteral("ERROR: ") + file.name + QStringLiteral(": ") + text);
        ShowMessage(u'!' + text);
        return out;
    };
    if (!IsPlainFileName(file.name))
        return fail(QStringLiteral("Plik „") + file.name +
                    QStringLiteral("” ma w nazwie folder. Pliki aktualizacji zapisuję tylko w folderze ") +
                    setup.folder + QStringLiteral(".\r\nTego pliku nie pobrałem."));
    const QFileInfo program(setup.programFile);
    const bool isProgram = !setup.programFile.isEmpty() &&
                           program.fileName().compare(file.name, Qt::CaseInsensitive) == 0;
    const QString target = isProgram ? program.absoluteFilePath() : setup.folder + file.name;
    const bool runnable = isProgram || (QFileInfo(target).isFile() && QFileInfo(target).isExecutable());

    LogUpdate(setup.folder, QStringLiteral("GET: ") + address);
    const UpdateTransfer::Received r = transfer.fetchFile(address, runnable);
    if (transfer.counter() == kTransferCancelled)
        return out;
    if (!r.failure.isEmpty())
        return fail(r.failure);
    const QString bad = BodyFailure(r.body, r.announced, file.sha256);
    if (!bad.isEmpty())
        return fail(bad);

    bool waiting = false;
    if (isProgram) {
        // Immediate replacement happens only in fast mode and after the user agrees; otherwise the
        // file waits as ".nowy" for the next start.
        const bool now = setup.fastMode &&
                         ShowMessage(QStringLiteral("?Czy zamknąć program i zainstalować nową aktualizację?"),
                                     QStringLiteral("Jeśli wybierzesz Nie, aktualizacja zostanie przeprowadzona "
                                                    "tradycyjnie, czyli przy następnym uruchomieniu programu."));
        if (now) {
            const QString failure = StoreReceivedFile(target, r.body, &out.copy);
            if (!failure.isEmpty())
                return fail(failure);
            out.target = target;
            out.restart = true;
        } else {
            out.target = PendingProgramPath(target);
            QString error;
            if (!qel::WriteFileAtomically(out.target, r.body, &error))
                return fail(QStringLiteral("Nie udało się zapisać pliku ") + out.target + QStringLiteral("\r\n") + error);
            if (!RecordPendingProgram(target)) {
                // Without the registry entry nothing would apply the pending file, so it is
                // removed.
                QFile::remove(out.target);
                return fail(QStringLiteral("Nie udało się zapisać w rejestrze, że plik ") + target +
                            QStringLiteral(" ma zostać zastąpiony.\r\n") + qel::LastRegistryError());
            }
            waiting = true;
        }
        // Whatever the previous file's mode, the program file must start.
        QFile::setPermissions(out.target, QFile::permissions(out.target) | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } else {
        const QString failure = StoreReceivedFile(target, r.body, &out.copy);
        if (!failure.isEmpty())
            return fail(failure);
        out.target = target;
    }
    out.stored = true;
    transfer.markStored();
    LogUpdate(setup.folder, QStringLiteral("OK: ") + out.target + QStringLiteral(", ") + SizeText(r.body.size()));
    QString detail = QStringLiteral("Uruchom program ponownie, aby zobaczyć zmiany.");
    if (!out.copy.isEmpty())
        detail += QStringLiteral("\r\n\r\nW razie błędu masz na dysku kopię zapasową w pliku ") + out.copy;
    ShowMessage(QStringLiteral("Pobrałem plik ") + SafeFormat(QStringLiteral("OK: %s, %.3f kB"), out.target,
                                                                r.body.size() / 1000.0L),
                detail);
    if (waiting)
        ShowMessage(target, QStringLiteral("Ten plik programu zostanie zaktualizowany przy następnym uruchomieniu "
                                           "programu.\r\nZamknij program i uruchom go jeszcze raz!"));
    return out;
}
