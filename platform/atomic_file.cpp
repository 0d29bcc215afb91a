/*
 * Replaces a file only with a complete new one. The constructor creates a uniquely named file
 * beside the target, Write appends to it through WriteSome, and Commit copies the old file's
 * permissions, flushes, renames the new file over the target and flushes the folder. Any failure
 * closes and deletes the side file and leaves a Polish reason from WriteFailureReason in error_,
 * so the target keeps its old contents. One SimulatedFailure, shared by every write in the
 * process, lets tests make WriteSome fail after a byte budget. WriteFileAtomically and
 * CopyFileAtomically run the whole sequence in one call.
 */
#include "platform/atomic_file.h"

#include "platform/clock.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <utility>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qel {
namespace {

// Test state set by SimulateWriteFailure: errorNumber 0 means real writes; otherwise bytesLeft is
// the budget still allowed before every write fails with errorNumber.
struct SimulatedFailure {
    int errorNumber = 0;
    qint64 bytesLeft = 0;
};

SimulatedFailure& Simulated()
{
    // A function-local static, so there is one per process, shared by all AtomicFile objects and
    // threads alike.
    static SimulatedFailure failure;
    return failure;
}

// One write(2), or the simulated failure when that is set.
ssize_t WriteSome(int fd, const char* data, qint64 size)
{
    SimulatedFailure& s = Simulated();
    if (s.errorNumber != 0) {
        if (s.bytesLeft <= 0) {
            errno = s.errorNumber;
            return -1;
        }
        // Caps the write at the budget so it ends exactly there: with a budget of 10 and 25 bytes
        // to write, this call writes 10, bytesLeft drops to 0 and the next call fails with the
        // simulated error.
        size = std::min(size, s.bytesLeft);
    }
    const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
    if (written > 0 && s.errorNumber != 0)
        s.bytesLeft -= written;
    return written;
}

// A file beside the target, made new so that nothing else writes to it.
int CreateBeside(const QByteArray& target, QByteArray& temp, mode_t mode)
{
    // O_EXCL makes open fail with EEXIST when the name is taken, so another random name is tried,
    // up to 100 times; any other error ends the search at once with errno left for the caller.
    for (int attempt = 0; attempt < 100; ++attempt) {
        // The name is the target plus a dot and a random number below 0xffffff in base 36, e.g.
        // /a/b.dat.k3z, so it stays in the target's folder and the later rename stays within one
        // folder.
        temp = target + '.' + QByteArray::number(QRandomGenerator::global()->generate() % 0xffffff, 36);
        const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

}  // namespace

QString WriteFailureReason(int errorNumber)
{
    // Disk-full and quota errors share one reason, as do both permission errors; any other number
    // gets the number and the system's own text.
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return QStringLiteral("brak miejsca na dysku");
    case EACCES:
    case EPERM:
        return QStringLiteral("brak uprawnień do zapisu w tym miejscu");
    case EROFS:
        return QStringLiteral("dysk jest tylko do odczytu");
    case EFBIG:
        return QStringLiteral("plik jest za duży dla tego dysku lub dla limitu rozmiaru plików");
    default:
        return QStringLiteral("błąd systemu nr %1 (%2)").arg(errorNumber).arg(QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}

AtomicFile::AtomicFile(const QString& path) : path_(path)
{
    // Without this the kernel ends the program at the file-size limit, before
    // the user hears why the save failed.
    static const bool fileSizeSignalIgnored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)fileSizeSignalIgnored;

    const QFileInfo info(path);
    if (info.isDir()) {
        error_ = QStringLiteral("%1 jest folderem").arg(path);
        return;
    }
    if (!MakeFolder(info.absolutePath())) {
        error_ = QStringLiteral("Nie można utworzyć folderu %1").arg(info.absolutePath());
        return;
    }
    // Writing beside and renaming needs a writable folder; refuse rather than
    // fall back to overwriting the old file in place.
    target_ = QFile::encodeName(info.absoluteFilePath());
    // On failure fd_ stays negative, so Write and Commit return false and Error keeps this reason.
    fd_ = CreateBeside(target_, temp_, NewFileMode(info.absoluteFilePath()));
    if (fd_ < 0)
        error_ = WriteFailureReason(errno);
}

AtomicFile::~AtomicFile()
{
    // Destroyed before Commit, the side file is closed and deleted and the target is untouched;
    // after Commit or Fail, fd_ is -1 and nothing is done.
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_.constData());
    }
}

// Records the reason, drops the side file and sets fd_ to -1, so later Write and Commit calls
// return false and the destructor does nothing more.
bool AtomicFile::Fail(int errorNumber)
{
    error_ = WriteFailureReason(errorNumber);
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(temp_.constData());
        fd_ = -1;
    }
    return false;
}

bool AtomicFile::Write(const char* data, qint64 size)
{
    if (fd_ < 0)
        return false;
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = WriteSome(fd_, data + done, size - done);
        // An interrupted write is retried; a write that returns 0 bytes is reported as a full
        // disk.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return Fail(n == 0 ? ENOSPC : errno);
        done += n;
    }
    return true;
}

bool AtomicFile::Commit()
{
    if (fd_ < 0)
        return false;
    // The new file keeps the permissions of the one it replaces, as they are
    // now: the caller may have just made it writable.
    struct stat old {};
    if (::stat(target_.constData(), &old) == 0)
        ::fchmod(fd_, old.st_mode & 07777);
    // Flushed before the rename, so the target's name never points at data not yet on the disk.
    if (::fsync(fd_) != 0)
        return Fail(errno);
    // fd_ becomes -1 before closing so neither Fail nor the destructor closes again; the error
    // path below deletes the side file itself.
    const int fd = std::exchange(fd_, -1);
    if (::close(fd) != 0 || ::rename(temp_.constData(), target_.constData()) != 0) {
        error_ = WriteFailureReason(errno);
        ::unlink(temp_.constData());
        return false;
    }
    // The rename itself is on the disk only once the folder is flushed.
    const int folder =
        ::open(QFile::encodeName(QFileInfo(path_).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    AtomicFile file(path);
    // If the constructor failed, Write returns false at once and Error still holds the
    // constructor's reason.
    if (file.Write(bytes.constData(), bytes.size()) && file.Commit())
        return true;
    if (error)
        *error = file.Error();
    return false;
}

bool CopyFileAtomically(const QString& from, const QString& to, QString* error)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("nie można odczytać pliku %1").arg(from);
        return false;
    }
    // The whole source is read into memory before the target is written.
    return WriteFileAtomically(to, source.readAll(), error);
}

void SimulateWriteFailure(int errorNumber, qint64 bytes)
{
    Simulated() = {errorNumber, bytes};
}

QString KeepDamagedCopy(const QString& path)
{
    const QString base = path + QStringLiteral(".uszkodzony-") + Now().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString copy = base;
    // Numbering starts at 2: when name.uszkodzony-<time> exists, name.uszkodzony-<time>-2 is
    // tried, then -3, until a free name is found.
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = base + u'-' + QString::number(n);
    if (!QFile::copy(path, copy))
        return {};
    MakeNewFilePrivate(copy);
    return copy;
}

}  // namespace qel
