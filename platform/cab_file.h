#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

// Microsoft Cabinet archives compressed with MSZIP: the big copies and the data
// sets. Entries are stored under their bare file names; an archive is written
// beside its target and renamed into place only when complete, so a failed or
// killed write leaves the previous archive whole.
namespace qel {

enum class TCompressionType { typNone, typMSZIP, typLZX };

struct TCABFileEntry {
    QString path;      // the file to store; after listing, the name in the archive
    qint64 size = 0;
    QDateTime date;
    bool extract = true;
};
using TCABFileContents = QList<TCABFileEntry>;

// A failed write; code is the cabinet writer's error number, whose text leads
// the message, followed by the file concerned and why, when known.
class ECABFileError : public std::exception {
public:
    ECABFileError(int code, const QString& detail = {});
    int code() const { return code_; }
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    int code_;
    QString message_;
    QByteArray utf8_;
};

// "No error", "Failure opening file to be stored in cabinet", … "Unknown error".
QString CabErrorText(int code);

class TCABFile {
public:
    TCABFile();
    ~TCABFile();
    TCABFile(const TCABFile&) = delete;
    TCABFile& operator=(const TCABFile&) = delete;

    QString CABFile;
    QString TargetPath;  // empty: the archive's own folder
    TCABFileContents CABFileContents;
    TCompressionType CompressionType = TCompressionType::typMSZIP;

    std::function<void(qint64 position, qint64 total)> OnCompressProgress;
    std::function<void(const QString& name, qint64 position, qint64 total)> OnDecompressProgress;
    // Asked before an existing file is replaced; false keeps it.
    std::function<bool(const QString& name)> OnOverwrite;

    // Reads the archive's directory into CABFileContents; false (and an empty
    // list) when the file is missing, empty, damaged or no cabinet.
    bool List();
    // An entry of that name, letter case aside (after List).
    bool Contains(const QString& name) const;
    // Extracts that entry into TargetPath, replacing a file there: whole or
    // not at all. An entry whose name holds a folder or is "." / ".." is
    // refused, so nothing lands outside the target.
    bool Extract(const QString& name);
    // Creates the archive from CABFileContents; throws ECABFileError.
    void Write();

    // Why the last List or Extract failed, in Polish.
    const QString& LastError() const { return lastError_; }

private:
    struct Loaded;
    std::unique_ptr<Loaded> loaded_;
    QString lastError_;

    bool Fail(const QString& reason);
};

}  // namespace qel
