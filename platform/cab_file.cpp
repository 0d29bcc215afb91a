// GLib's headers name struct members "signals", which Qt defines as a macro:
// libgcab comes first, and only here.
#include <libgcab.h>

#include "platform/cab_file.h"

#include "platform/atomic_file.h"
#include "platform/cp1250.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>

namespace qel {
namespace {

// Once a group of input files reaches this many bytes, Write starts a new compression folder; the
// check comes before each file, so a folder can end above it.
constexpr qint64 kFolderBytes = 900000;
// The largest total input Write accepts for one archive, the largest signed 32-bit value.
constexpr qint64 kMaxCabinetBytes = 2147483647;
// Written into the header's field at offset 32 by JoinCabinets.
constexpr quint16 kSetId = 12345;

// The cabinet's layout: a header, a record a folder, a record a file, then the
// folders' data blocks, which hold their own checksums.
constexpr int kHeaderSize = 36;
constexpr int kFolderRecordSize = 8;
constexpr int kFileRecordSize = 16;  // then the name and a NUL

// Little-endian reads and writes at a byte offset; callers keep the last byte touched inside the
// array.
quint32 Read32(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8 | quint32(quint8(b[at + 2])) << 16
           | quint32(quint8(b[at + 3])) << 24;
}

quint16 Read16(const QByteArray& b, qsizetype at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

void Put32(QByteArray& b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}

void Put16(QByteArray& b, qsizetype at, quint16 v)
{
    b[at] = char(v);
    b[at + 1] = char(v >> 8);
}

// Folds the bytes into seed four at a time, each group read little-endian, then XORs in the last 1
// to 3 bytes packed first byte highest; e.g. for 5 bytes, bytes 0-3 go in as one word and byte 4
// as rest.
quint32 Checksum(const char* data, qsizetype size, quint32 seed)
{
    quint32 sum = seed;
    qsizetype i = 0;
    for (; i + 4 <= size; i += 4)
        sum ^= quint32(quint8(data[i])) | quint32(quint8(data[i + 1])) << 8 | quint32(quint8(data[i + 2])) << 16
               | quint32(quint8(data[i + 3])) << 24;
    quint32 rest = 0;
    for (; i < size; ++i)
        rest = rest << 8 | quint8(data[i]);
    return sum ^ rest;
}

// libgcab does not check the data blocks' checksums, so a damaged block
// would extract as wrong bytes: the folder's blocks are checked first.
bool FolderIsWhole(const QString& archive, int folderIndex)
{
    QFile file(archive);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The fixed header plus the 4 bytes that follow it when the reserve flag is set.
    const QByteArray header = file.read(kHeaderSize + 4);
    if (header.size() < kHeaderSize)
        return false;
    // The flags sit at offset 30: bits 0x3 mark a cabinet in a set, bit 0x4 adds reserve sizes
    // after the header.
    const quint16 flags = Read16(header, 30);
    if (flags & 0x3)  // part of a set of cabinets: left to libgcab
        return true;
    qsizetype folderAt = kHeaderSize;
    int folderReserve = 0, dataReserve = 0;
    // With the reserve flag, the 16-bit header reserve size is at 36 and the per-folder and
    // per-block reserve sizes at 38 and 39; folder records start after those 4 bytes and the
    // header reserve, e.g. at 40 when the header reserve is 0.
    if (flags & 0x4) {
        if (header.size() < kHeaderSize + 4)
            return false;
        folderReserve = quint8(header[kHeaderSize + 2]);
        dataReserve = quint8(header[kHeaderSize + 3]);
        folderAt += 4 + Read16(header, kHeaderSize);
    }
    // Each folder record is 8 bytes plus the folder reserve; its first 4 bytes give the offset of
    // the folder's first data block and bytes 4-5 its block count.
    if (!file.seek(folderAt + qsizetype(folderIndex) * (kFolderRecordSize + folderReserve)))
        return false;
    const QByteArray folder = file.read(kFolderRecordSize);
    if (folder.size() < kFolderRecordSize || !file.seek(Read32(folder, 0)))
        return false;
    // Each block has an 8-byte head with the stored checksum at 0 and the data size at 4, then the
    // block reserve, then the data; the checksum covers the data, then head bytes 4-7, and a
    // stored 0 is accepted unchecked.
    for (int block = Read16(folder, 4); block > 0; --block) {
        const QByteArray head = file.read(8);
        if (head.size() < 8 || (dataReserve && !file.skip(dataReserve)))
            return false;
        const QByteArray data = file.read(Read16(head, 4));
        if (data.size() != Read16(head, 4))
            return false;
        const quint32 stored = Read32(head, 0);
        if (stored != 0 && Checksum(head.constData() + 4, 4, Checksum(data.constData(), data.size(), 0)) != stored)
            return false;
    }
    return true;
}

// Joins cabinets of one folder each (as libgcab writes them) into one cabinet
// of those folders, in order, with the set identifier. Empty when a part is not
// laid out so.
QByteArray JoinCabinets(const QList<QByteArray>& parts)
{
    QByteArray folders, files, data;
    quint16 fileCount = 0;
    // The folder records of all parts come right after the header, so the joined file list starts
    // at 36 plus 8 a part, e.g. 52 for two parts.
    const qsizetype filesStart = kHeaderSize + kFolderRecordSize * parts.size();
    QList<qsizetype> dataOffsets;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QByteArray& part = parts[i];
        // Each part must start with MSCF and have exactly one folder (offset 26) and no flags
        // (offset 30), with its files right after the single folder record and its data after the
        // files.
        if (part.size() < kHeaderSize + kFolderRecordSize || !part.startsWith("MSCF") || Read16(part, 26) != 1
            || Read16(part, 30) != 0)
            return {};
        const quint32 filesAt = Read32(part, 16);
        const quint32 dataAt = Read32(part, kHeaderSize);
        if (filesAt != kHeaderSize + kFolderRecordSize || dataAt < filesAt || dataAt > quint32(part.size()))
            return {};
        QByteArray partFiles = part.mid(filesAt, dataAt - filesAt);
        const quint16 count = Read16(part, 28);
        qsizetype at = 0;
        // Walks each 16-byte file record and its NUL-ended name, setting the record's field at
        // offset 8 to i, the position of this part's folder in the joined list.
        for (quint16 f = 0; f < count; ++f) {
            if (at + kFileRecordSize >= partFiles.size())
                return {};
            Put16(partFiles, at + 8, quint16(i));
            const qsizetype end = partFiles.indexOf('\0', at + kFileRecordSize);
            if (end < 0)
                return {};
            at = end + 1;
        }
        // Where this part's data starts within the joined data, used below to point its folder
        // record at it.
        dataOffsets.append(data.size());
        folders += part.mid(kHeaderSize, kFolderRecordSize);
        files += partFiles;
        data += part.mid(dataAt);
        fileCount = quint16(fileCount + count);
    }
    // With no parts the loop above does nothing and the result is empty.
    if (parts.isEmpty())
        return {};
    // The first part's header is reused; its total size, file list offset, folder count, file
    // count and set identifier fields are rewritten below.
    QByteArray joined = parts[0].left(kHeaderSize);
    joined += folders;
    joined += files;
    for (qsizetype i = 0; i < parts.size(); ++i)
        Put32(joined, kHeaderSize + kFolderRecordSize * i, quint32(filesStart + files.size() + dataOffsets[i]));
    joined += data;
    // The total size goes at offset 8 and the file list offset at 16.
    Put32(joined, 8, quint32(joined.size()));
    Put32(joined, 16, quint32(filesStart));
    Put16(joined, 26, quint16(parts.size()));
    Put16(joined, 28, fileCount);
    Put16(joined, 32, kSetId);
    return joined;
}

template <typename T>
struct GObjectRef {
    T* p = nullptr;
    GObjectRef() = default;
    explicit GObjectRef(T* object) : p(object) {}
    GObjectRef(const GObjectRef&) = delete;
    GObjectRef& operator=(const GObjectRef&) = delete;
    ~GObjectRef()
    {
        if (p)
            g_object_unref(p);
    }
};

// Frees a GError that a GLib call stored through &p.
struct GErrorRef {
    GError* p = nullptr;
    ~GErrorRef()
    {
        if (p)
            g_error_free(p);
    }
};

GFile* FileOf(const QString& path)
{
    return g_file_new_for_path(QFile::encodeName(path).constData());
}

// Names written by this program are UTF-8; the Windows tools wrote them in
// the code page.
QString NameOf(GCabFile* file)
{
    const QByteArray raw(gcab_file_get_name(file));
    QString name = QString::fromUtf8(raw);
    if (name.toUtf8() != raw)
        name = DecodeCp1250(raw);
    return name;
}

// A name that stays inside the target folder when extracted.
bool IsBareName(const QString& name)
{
    // A colon is refused as well, and an embedded NUL, which would cut the name short once it is
    // passed on as a C string.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QChar(0)) && !name.contains(QLatin1Char(':'));
}

}  // namespace

// Keeps the opened cabinet and its stream alive between List and Extract; files and folderOf run
// parallel to CABFileContents, so one index serves all three.
struct TCABFile::Loaded {
    GObjectRef<GCabCabinet> cabinet;
    GObjectRef<GFileInputStream> stream;
    QList<GCabFile*> files;  // owned by the cabinet, in the order of CABFileContents
    QList<int> folderOf;     // each file's compression folder
};

QString CabErrorText(int code)
{
    static const char* const texts[] = {
        "No error",
        "Failure opening file to be stored in cabinet",
        "Failure reading file to be stored in cabinet",
        "Insufficient memory in FCI",
        "Could not create a temporary file",
        "Unknown compression type",
        "Could not create cabinet file",
        "Client requested abort",
        "Failure compressing data",
    };
    // Codes 0 to 8 index the table; any other code, negative included, gives Unknown error.
    if (code < 0 || code >= int(std::size(texts)))
        return QStringLiteral("Unknown error");
    return QString::fromLatin1(texts[code]);
}

// The message is the code's text, plus a newline and the detail when one is given; what() returns
// a UTF-8 copy held by the object, so the pointer lives as long as the exception.
ECABFileError::ECABFileError(int code, const QString& detail)
    : code_(code), message_(detail.isEmpty() ? CabErrorText(code) : CabErrorText(code) + QLatin1Char('\n') + detail),
      utf8_(message_.toUtf8())
{
}

TCABFile::TCABFile() = default;
TCABFile::~TCABFile() = default;

bool TCABFile::Fail(const QString& reason)
{
    lastError_ = reason;
    return false;
}

bool TCABFile::List()
{
    // A new listing drops the previous cabinet first, so a failure leaves no entries and no loaded
    // cabinet, and Extract then calls List again.
    loaded_.reset();
    CABFileContents.clear();
    lastError_.clear();
    if (!QFileInfo(CABFile).isFile())
        return Fail(QStringLiteral("Plik nie istnieje!\n%1").arg(CABFile));
    auto loaded = std::make_unique<Loaded>();
    GObjectRef<GFile> file(FileOf(CABFile));
    GErrorRef error;
    loaded->stream.p = g_file_read(file.p, nullptr, &error.p);
    if (!loaded->stream.p)
        return Fail(QStringLiteral("Nie można odczytać pliku %1").arg(CABFile));
    loaded->cabinet.p = gcab_cabinet_new();
    if (!gcab_cabinet_load(loaded->cabinet.p, G_INPUT_STREAM(loaded->stream.p), nullptr, &error.p))
        return Fail(QStringLiteral("Plik %1 nie jest archiwum CAB albo jest uszkodzony.").arg(CABFile));
    GPtrArray* folders = gcab_cabinet_get_folders(loaded->cabinet.p);
    // Entries are listed folder by folder, in each folder's file order; folderOf keeps the
    // folder's index for FolderIsWhole.
    for (guint f = 0; folders && f < folders->len; ++f) {
        GSList* files = gcab_folder_get_files(GCAB_FOLDER(g_ptr_array_index(folders, f)));
        for (GSList* node = files; node; node = node->next) {
            GCabFile* entry = GCAB_FILE(node->data);
            TCABFileEntry item;
            item.path = NameOf(entry);
            item.size = gcab_file_get_size(entry);
            if (GDateTime* date = gcab_file_get_date_time(entry)) {
                item.date = QDateTime(QDate(g_date_time_get_year(date), g_date_time_get_month(date),
                                            g_date_time_get_day_of_month(date)),
                                      QTime(g_date_time_get_hour(date), g_date_time_get_minute(date),
                                            g_date_time_get_second(date)));
                g_date_time_unref(date);
            }
            CABFileContents.append(item);
            loaded->files.append(entry);
            loaded->folderOf.append(int(f));
        }
        // Only the list is freed; the file objects stay with the cabinet.
        g_slist_free(files);
    }
    loaded_ = std::move(loaded);
    return true;
}

bool TCABFile::Contains(const QString& name) const
{
    for (const TCABFileEntry& entry : CABFileContents)
        if (entry.path.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool TCABFile::Extract(const QString& name)
{
    lastError_.clear();
    if (!loaded_ && !List())
        return false;
    qsizetype index = -1;
    // The first entry matching without regard to case wins, the same rule as Contains.
    for (qsizetype i = 0; i < CABFileContents.size() && index < 0; ++i)
        if (CABFileContents[i].path.compare(name, Qt::CaseInsensitive) == 0)
            index = i;
    if (index < 0)
        return Fail(QStringLiteral("Nie znalazłem pliku %1 w archiwum %2").arg(name, CABFile));
    const TCABFileEntry& entry = CABFileContents[index];
    if (!IsBareName(entry.path))
        return Fail(QStringLiteral("Plik %1 w archiwum %2 ma nazwę z folderem; nie wypakowuję go.").arg(entry.path, CABFile));

    const QString folder = TargetPath.isEmpty() ? QFileInfo(CABFile).absolutePath() : TargetPath;
    if (!MakeFolder(folder))
        return Fail(QStringLiteral("Nie można utworzyć folderu %1").arg(folder));
    const QString target = QDir(folder).absoluteFilePath(entry.path);
    // With no OnOverwrite set, an existing file is replaced without asking; when it answers false,
    // Extract returns false with lastError_ empty.
    if (QFileInfo::exists(target) && OnOverwrite && !OnOverwrite(entry.path))
        return false;

    // Extracted into a private folder beside the target first: a damaged
    // archive then leaves neither a half file nor a changed old one.
    QTemporaryDir scratch(QDir(folder).absoluteFilePath(QStringLiteral(".cab-XXXXXX")));
    if (!scratch.isValid())
        return Fail(QStringLiteral("Nie można zapisać w folderze %1").arg(folder));
    // gcab_cabinet_extract calls choose for each file; only the entry picked by index is accepted,
    // and it is given its listed name so its path inside scratch is known below.
    struct Pick {
        GCabFile* wanted;
        QByteArray extractName;
    } pick{loaded_->files[index], QFile::encodeName(entry.path)};
    const auto choose = [](GCabFile* file, gpointer data) -> gboolean {
        auto* p = static_cast<Pick*>(data);
        if (file != p->wanted)
            return FALSE;
        gcab_file_set_extract_name(file, p->extractName.constData());
        return TRUE;
    };
    if (OnDecompressProgress)
        OnDecompressProgress(entry.path, 0, entry.size);
    const QString damaged = QStringLiteral("Nie udało się wypakować pliku %1 z archiwum %2: archiwum jest uszkodzone.");
    // Only the picked entry's folder is checked, before anything is extracted.
    if (!FolderIsWhole(CABFile, loaded_->folderOf[index]))
        return Fail(damaged.arg(entry.path, CABFile));
    GObjectRef<GFile> into(FileOf(scratch.path()));
    GErrorRef error;
    const bool extracted = gcab_cabinet_extract(loaded_->cabinet.p, into.p, choose, nullptr, &pick, nullptr, &error.p);
    const QString done = QDir(scratch.path()).absoluteFilePath(entry.path);
    // A size different from the listed one counts as damage too.
    if (!extracted || QFileInfo(done).size() != entry.size)
        return Fail(damaged.arg(entry.path, CABFile));
    // The scratch folder lies inside the target folder, so the finished file is moved within that
    // folder; QTemporaryDir removes the scratch folder when it goes out of scope.
    if (std::rename(QFile::encodeName(done).constData(), QFile::encodeName(target).constData()) != 0)
        return Fail(QStringLiteral("Nie udało się zapisać pliku %1: %2").arg(target, WriteFailureReason(errno)));
    MakeNewFilePrivate(target);
    if (OnDecompressProgress)
        OnDecompressProgress(entry.path, entry.size, entry.size);
    return true;
}

void TCABFile::Write()
{
    GCabCompression compression = GCAB_COMPRESSION_MSZIP;
    // LZX gets error 5, which CabErrorText gives as an unknown compression type.
    switch (CompressionType) {
    case TCompressionType::typNone:
        compression = GCAB_COMPRESSION_NONE;
        break;
    case TCompressionType::typMSZIP:
        break;
    case TCompressionType::typLZX:
        throw ECABFileError(5);  // libgcab reads LZX but does not write it
    }

    // Sizes first, so that progress has its total.
    qint64 total = 0;
    // Every input is opened once up front, so a missing file throws before any compression, and
    // the sizes add up to the progress total.
    for (const TCABFileEntry& entry : CABFileContents) {
        QFile file(entry.path);
        if (!file.open(QIODevice::ReadOnly))
            throw ECABFileError(1, entry.path);
        total += file.size();
    }
    if (total > kMaxCabinetBytes)
        throw ECABFileError(6, QStringLiteral("%1: pliki są za duże na jedno archiwum").arg(CABFile));

    // libgcab writes one compression folder a cabinet: each folder is written
    // as a cabinet of its own and the cabinets are joined.
    QList<QList<const TCABFileEntry*>> groups;
    qint64 inFolder = 0;
    for (const TCABFileEntry& entry : CABFileContents) {
        // A folder closes only after it has reached kFolderBytes: files of 600000, 400000 and
        // 100000 bytes put the first two in one folder (1000000 bytes) and the third in the next.
        if (groups.isEmpty() || inFolder >= kFolderBytes) {
            groups.append(QList<const TCABFileEntry*>());
            inFolder = 0;
        }
        groups.back().append(&entry);
        inFolder += QFileInfo(entry.path).size();
    }
    // With no entries there is still one empty group, so an empty cabinet is written.
    if (groups.isEmpty())
        groups.append(QList<const TCABFileEntry*>());

    struct Progress {
        TCABFile* self;
        qint64 position;
        qint64 total;
    } progress{this, 0, total};
    // Called by gcab_cabinet_write for each file: progress is reported at the position before that
    // file, then moved past its size, so the position carries on from one part to the next.
    const auto onFile = [](GCabFile* file, gpointer data) -> gboolean {
        auto* p = static_cast<Progress*>(data);
        if (p->self->OnCompressProgress)
            p->self->OnCompressProgress(p->position, p->total);
        p->position += gcab_file_get_size(file);
        return TRUE;
    };
    QList<QByteArray> parts;
    for (const auto& group : groups) {
        GObjectRef<GCabCabinet> cabinet(gcab_cabinet_new());
        GObjectRef<GCabFolder> folder(gcab_folder_new(compression));
        if (!gcab_cabinet_add_folder(cabinet.p, folder.p, nullptr))
            throw ECABFileError(3);
        for (const TCABFileEntry* entry : group) {
            GObjectRef<GFile> source(FileOf(entry->path));
            GObjectRef<GCabFile> file(
                gcab_file_new_with_file(QFileInfo(entry->path).fileName().toUtf8().constData(), source.p));
            GErrorRef error;
            if (!gcab_folder_add_file(folder.p, file.p, FALSE, nullptr, &error.p))
                throw ECABFileError(2, entry->path);
        }
        GObjectRef<GOutputStream> out(g_memory_output_stream_new_resizable());
        GErrorRef error;
        // Each group is written to memory; the joined archive reaches the disk only after every
        // group succeeded.
        if (!gcab_cabinet_write(cabinet.p, out.p, onFile, nullptr, &progress, nullptr, &error.p)
            || !g_output_stream_close(out.p, nullptr, nullptr)) {
            // A GIO-domain error becomes code 2, a read failure; anything else becomes code 8, a
            // compression failure.
            const bool reading = error.p && error.p->domain == G_IO_ERROR;
            throw ECABFileError(reading ? 2 : 8, QString::fromUtf8(error.p ? error.p->message : ""));
        }
        auto* memory = G_MEMORY_OUTPUT_STREAM(out.p);
        parts.append(QByteArray(static_cast<const char*>(g_memory_output_stream_get_data(memory)),
                                qsizetype(g_memory_output_stream_get_data_size(memory))));
    }
    const QByteArray bytes = JoinCabinets(parts);
    // Empty means a part was not laid out as JoinCabinets expects.
    if (bytes.isEmpty())
        throw ECABFileError(8);
    QString reason;
    // Written beside and renamed, so a failure here leaves the previous archive whole.
    if (!WriteFileAtomically(CABFile, bytes, &reason))
        throw ECABFileError(6, QStringLiteral("%1: %2").arg(CABFile, reason));
    if (OnCompressProgress)
        OnCompressProgress(total, total);
}

}  // namespace qel
