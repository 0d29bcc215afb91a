#include "platform/atomic_file.h"

#include "platform/clock.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qel {
namespace {

struct SimulatedFailure {
    int errorNumber = 0;
    qint64 bytesLeft = 0;
};

SimulatedFailure& Simulated()
{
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
        size = std::min(size, s.bytesLeft);
    }
    const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
    if (written > 0 && s.errorNumber != 0)
        s.bytesLeft -= written;
    return written;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t n = WriteSome(fd, bytes.constData() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = ENOSPC;
            return false;
        }
        done += n;
    }
    return true;
}

// A file beside the target, made new so that nothing else writes to it.
int CreateBeside(const QByteArray& target, QByteArray& temp, mode_t mode)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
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

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error)
{
    // Without this the kernel ends the program at the file-size limit, before
    // the user hears why the save failed.
    static const bool fileSizeSignalIgnored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)fileSizeSignalIgnored;

    const auto fail = [error](const QString& reason) {
        if (error)
            *error = reason;
        return false;
    };
    const QFileInfo info(path);
    if (info.isDir())
        return fail(QStringLiteral("%1 jest folderem").arg(path));
    if (!MakeFolder(info.absolutePath()))
        return fail(QStringLiteral("Nie można utworzyć folderu %1").arg(info.absolutePath()));
    // Writing beside and renaming needs a writable folder; refuse rather than
    // fall back to overwriting the old file in place.
    const QByteArray target = QFile::encodeName(info.absoluteFilePath());
    QByteArray temp;
    const int fd = CreateBeside(target, temp, NewFileMode(info.absoluteFilePath()));
    if (fd < 0)
        return fail(WriteFailureReason(errno));
    // The new file keeps the permissions of the one it replaces.
    struct stat old {};
    if (::stat(target.constData(), &old) == 0)
        ::fchmod(fd, old.st_mode & 07777);
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    int failure = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok && ::rename(temp.constData(), target.constData()) != 0) {
        ok = false;
        failure = errno;
    }
    if (!ok) {
        ::unlink(temp.constData());
        return fail(WriteFailureReason(failure));
    }
    // The rename itself is on the disk only once the folder is flushed.
    const int folder = ::open(QFile::encodeName(info.absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

bool CopyFileAtomically(const QString& from, const QString& to, QString* error)
{
    QFile source(from);
    if (!source.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("nie można odczytać pliku %1").arg(from);
        return false;
    }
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
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = base + u'-' + QString::number(n);
    if (!QFile::copy(path, copy))
        return {};
    MakeNewFilePrivate(copy);
    return copy;
}

}  // namespace qel
