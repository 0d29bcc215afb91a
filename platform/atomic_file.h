#pragma once

#include <QByteArray>
#include <QString>

// A file is only ever replaced by a complete new one: written beside, flushed to
// the disk and renamed over the old one, so a crash leaves either the old or the
// new contents, never a mixture.
namespace qel {

// Creates the folder when missing. On failure returns false and, when error is
// given, puts a short Polish reason there ("brak miejsca na dysku"); the old
// file is then untouched. A write past the file-size limit fails like any
// other instead of ending the program: the first call ignores SIGXFSZ for the
// whole process.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// The same in pieces: a new file beside `path`, written as the caller goes,
// put in its place by Commit; dropped when destroyed before that.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    bool Write(const char* data, qint64 size);
    bool Commit();
    QString Error() const { return error_; }  // why the last step failed

private:
    bool Fail(int errorNumber);

    QString path_;
    QByteArray target_;
    QByteArray temp_;
    int fd_ = -1;
    QString error_;
};

// Copies a file through WriteFileAtomically: the copy is whole or not there.
bool CopyFileAtomically(const QString& from, const QString& to, QString* error = nullptr);

// The short Polish reason for a failed write's errno.
QString WriteFailureReason(int errorNumber);

// Stands in for a nearly full or closed disk in tests: from now on, writes of
// this layer fail with errorNumber once they would take more than `bytes` in
// all. errorNumber 0 puts the real disk back.
void SimulateWriteFailure(int errorNumber, qint64 bytes = 0);

// Copies a damaged file aside before it is rewritten, as name + ".uszkodzony-"
// + yyyyMMdd-hhmmss (+ "-N" when that name is taken). Returns the copy's path,
// empty when the copy failed.
QString KeepDamagedCopy(const QString& path);

}  // namespace qel
