/*
 * Keeps, for each executable path, a list of the running copies of the program in a mark file
 * under QelHome()/run. Each copy is a Holder: its process id plus its start time from /proc, so a
 * reused id does not pass for a live copy. Every public call opens the file through LockedMark,
 * which holds an exclusive flock for one read-modify-write. The file's first line is the path and
 * each further line reads "pid starttime". When the list becomes empty, the file is removed
 * instead of written.
 */
#include "platform/instance_mark.h"

#include "platform/paths.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

namespace qel {

namespace {

struct Holder {
    qint64 pid = 0;
    QByteArray startTime;  // guards against a reused process id

    bool operator==(const Holder&) const = default;
};

QString MarkPath(const QString& executablePath)
{
    // The first 20 hex digits of the path's SHA-1 give one file per executable path, with a name
    // free of slashes.
    const QByteArray hash = QCryptographicHash::hash(executablePath.toUtf8(), QCryptographicHash::Sha1).toHex().left(20);
    return QelHome() + QStringLiteral("/run/instance-") + QString::fromLatin1(hash) + QStringLiteral(".pid");
}

std::optional<QByteArray> StartTimeOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The command name in parentheses may hold blanks; the fields count from after it.
    const qsizetype close = line.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    // In "12 (a) b) S 1 ...", the split begins after the last ")" and its blank. fields[0] is
    // therefore the line's field 3, and index 19 is field 22, the start time.
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    constexpr int kStartTimeField = 22 - 3;
    if (fields.size() <= kStartTimeField)
        return std::nullopt;
    return fields[kStartTimeField];
}

bool Runs(const Holder& holder)
{
    const auto start = StartTimeOf(holder.pid);
    // A missing process, an unreadable /proc entry or a different start time all mean the holder
    // is gone.
    return start && *start == holder.startTime;
}

Holder Self()
{
    const qint64 pid = QCoreApplication::applicationPid();
    return {pid, StartTimeOf(pid).value_or(QByteArray())};
}

// The mark file, opened and locked against the other copies for one change.
class LockedMark {
public:
    explicit LockedMark(const QString& path, bool create) : path_(QFile::encodeName(path))
    {
        if (create)
            MakeFolder(QFileInfo(path).absolutePath());
        for (int attempt = 0; attempt < 10; ++attempt) {
            fd_ = ::open(path_.constData(), O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0), NewFileMode(path));
            if (fd_ < 0)
                return;
            struct stat st {};
            // A copy that empties the list unlinks the file while holding the lock. A process that
            // opened the file before that gets the lock on a file with no links, closes it and
            // opens afresh. After ten tries fd_ stays -1 and isOpen() is false.
            if (::flock(fd_, LOCK_EX) == 0 && ::fstat(fd_, &st) == 0 && st.st_nlink > 0)
                return;
            // The last holder removed the file meanwhile: open the new one.
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~LockedMark()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    LockedMark(const LockedMark&) = delete;
    LockedMark& operator=(const LockedMark&) = delete;

    bool isOpen() const { return fd_ >= 0; }

    QList<Holder> holders() const
    {
        QByteArray text;
        char buffer[4096];
        ::lseek(fd_, 0, SEEK_SET);
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            text.append(buffer, n);
        QList<Holder> result;
        const QList<QByteArray> lines = text.split('\n');
        // Lines other than a positive id followed by one start time are skipped, such as the empty
        // text after the last newline.
        for (qsizetype i = 1; i < lines.size(); ++i) {  // the first line names the program
            const QList<QByteArray> parts = lines[i].trimmed().split(' ');
            bool ok = false;
            const qint64 pid = parts.value(0).toLongLong(&ok);
            if (ok && parts.size() == 2 && pid > 0)
                result.append({pid, parts[1]});
        }
        return result;
    }

    void store(const QString& executablePath, const QList<Holder>& holders)
    {
        if (holders.isEmpty()) {
            ::unlink(path_.constData());
            return;
        }
        QByteArray text = executablePath.toUtf8() + '\n';
        for (const Holder& h : holders)
            text += QByteArray::number(h.pid) + ' ' + h.startTime + '\n';
        // The file is truncated first so a shorter list leaves no old lines behind; the loop
        // resumes after short writes and stops on an error.
        if (::ftruncate(fd_, 0) != 0)
            return;
        ::lseek(fd_, 0, SEEK_SET);
        for (qsizetype done = 0; done < text.size();) {
            const ssize_t n = ::write(fd_, text.constData() + done, static_cast<size_t>(text.size() - done));
            if (n <= 0)
                return;
            done += n;
        }
    }

private:
    QByteArray path_;
    int fd_ = -1;
};

}  // namespace

bool InstanceMarkExists(const QString& executablePath)
{
    LockedMark mark(MarkPath(executablePath), false);
    if (!mark.isOpen())
        return false;
    const Holder self = Self();
    const QList<Holder> holders = mark.holders();
    // This copy's own entry is not counted, so a copy that already holds the mark still sees only
    // the others.
    return std::any_of(holders.cbegin(), holders.cend(), [&](const Holder& h) { return !(h == self) && Runs(h); });
}

InstanceMarkResult CreateInstanceMark(const QString& executablePath)
{
    InstanceMarkResult result;
    LockedMark mark(MarkPath(executablePath), true);
    if (!mark.isOpen())
        return result;
    const Holder self = Self();
    QList<Holder> holders = mark.holders();
    const qsizetype before = holders.size();
    holders.removeIf([&](const Holder& h) { return !(h == self) && !Runs(h); });
    // True only when dead entries were dropped and none is left: [dead A] gives true, while [dead
    // A, live B] gives false.
    result.tookOverStale = holders.size() < before && holders.isEmpty();
    if (!holders.contains(self))
        holders.append(self);
    mark.store(executablePath, holders);
    result.created = true;
    return result;
}

bool DeleteInstanceMark(const QString& executablePath)
{
    LockedMark mark(MarkPath(executablePath), false);
    if (!mark.isOpen())
        return false;
    const Holder self = Self();
    QList<Holder> holders = mark.holders();
    // False when the file is absent or this copy is not listed; otherwise dead entries are pruned
    // too before storing.
    if (!holders.removeAll(self))
        return false;
    holders.removeIf([](const Holder& h) { return !Runs(h); });
    mark.store(executablePath, holders);
    return true;
}

}  // namespace qel
