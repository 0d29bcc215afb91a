/*
 * Reads a dBase table through shapelib while the file itself stays a QFile owned by the table.
 * Open checks the first header bytes, hands the already opened QFile to shapelib through file
 * hooks, then checks the field descriptors and that the file holds every record. ReadRecord copies
 * one raw record into record_, and IsDeleted and Value read only that copy, so they give nothing
 * until a ReadRecord succeeds. Any failure in Open closes everything and leaves a Polish reason in
 * lastError_.
 */
#include "platform/dbf_table.h"

#include <shapefil.h>

#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>

namespace qel {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// shapelib opens its files by name, and turns any name into "<name>.dbf"; it
// is handed the file this table opened instead, through its file hooks.
thread_local QFile* pendingFile = nullptr;

// The SAFile handed to shapelib is the QFile pointer cast back and forth.
QFile* FileOf(SAFile file)
{
    return reinterpret_cast<QFile*>(file);
}

// Gives the pending file out once and clears it, so only the first matching open gets it; names
// not ending in .dbf, write or update access, or no pending file give null.
SAFile OpenPending(const char* name, const char* access)
{
    // The table only, for reading: no side file (".cpg") is looked for.
    const bool table = std::strlen(name) >= 4 && std::strcmp(name + std::strlen(name) - 4, ".dbf") == 0;
    if (!pendingFile || !table || access[0] != 'r' || std::strchr(access, '+'))
        return nullptr;
    QFile* file = pendingFile;
    pendingFile = nullptr;
    return reinterpret_cast<SAFile>(file);
}

SAOffset ReadItems(void* buffer, SAOffset size, SAOffset count, SAFile file)
{
    // A zero size or count, or a product too large for qint64, reads nothing; otherwise only whole
    // items are counted, e.g. 10 bytes read for items of 4 gives 2.
    if (size == 0 || count == 0 || count > std::numeric_limits<qint64>::max() / size)
        return 0;
    const qint64 got = FileOf(file)->read(static_cast<char*>(buffer), static_cast<qint64>(size * count));
    return got <= 0 ? 0 : static_cast<SAOffset>(got) / size;
}

SAOffset WriteNothing(void*, SAOffset, SAOffset, SAFile)
{
    return 0;
}

// Returns 0 on success and 1 on failure; the new position is the start, the current position or
// the end plus offset, refused when the sum would pass the qint64 maximum.
SAOffset Seek(SAFile file, SAOffset offset, int whence)
{
    QFile* f = FileOf(file);
    qint64 base = 0;
    if (whence == SEEK_CUR)
        base = f->pos();
    else if (whence == SEEK_END)
        base = f->size();
    if (offset > static_cast<SAOffset>(std::numeric_limits<qint64>::max() - base))
        return 1;
    return f->seek(base + static_cast<qint64>(offset)) ? 0 : 1;
}

SAOffset Tell(SAFile file)
{
    return static_cast<SAOffset>(FileOf(file)->pos());
}

int FlushNothing(SAFile)
{
    return 0;
}

// The file belongs to the table, which closes it.
int KeepOpen(SAFile)
{
    return 0;
}

// Any delete request is reported as failed, so shapelib never removes a file.
int RemoveNothing(const char*)
{
    return -1;
}

// Reasons go to LastError, not to the standard error.
void Quiet(const char*) {}

// The first byte of dBase II-V, FoxBase, FoxPro and Visual FoxPro tables.
bool IsDbfVersion(unsigned char b)
{
    // Open accepts a file only when its first byte is one of these.
    static constexpr unsigned char known[] = {0x02, 0x03, 0x04, 0x05, 0x30, 0x31, 0x32, 0x43, 0x63,
                                              0x7B, 0x83, 0x8B, 0x8E, 0xCB, 0xE5, 0xF5, 0xFB};
    return std::find(std::begin(known), std::end(known), b) != std::end(known);
}

}  // namespace

// DBFClose runs in the body, before the QFile member is destroyed.
struct DbfTable::Handle {
    QFile file;
    DBFHandle dbf = nullptr;

    ~Handle()
    {
        if (dbf)
            DBFClose(dbf);
    }
};

DbfTable::DbfTable() = default;

DbfTable::~DbfTable() = default;

bool DbfTable::IsOpen() const
{
    return handle_ && handle_->dbf;
}

// Dropping the handle closes shapelib's table and the QFile together.
void DbfTable::Close()
{
    handle_.reset();
    fields_.clear();
    offsets_.clear();
    records_ = 0;
    record_.clear();
}

bool DbfTable::Fail(const QString& reason)
{
    Close();
    lastError_ = reason;
    return false;
}

bool DbfTable::Open(const QString& path)
{
    Close();
    lastError_.clear();
    handle_ = std::make_unique<Handle>();
    QFile& file = handle_->file;
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(QStringLiteral("Nie mogę odczytać pliku:") + kLineEnd + path + kLineEnd + file.errorString());
    const qint64 size = file.size();
    if (size == 0)
        return Fail(QStringLiteral("Plik jest pusty!") + kLineEnd + path);
    const QString notDbf = QStringLiteral("To nie jest plik bazy danych DBF:") + kLineEnd + path;
    // peek reads the first 32 bytes without moving the position, so shapelib starts reading at 0.
    const QByteArray head = file.peek(32);
    if (head.size() < 32 || !IsDbfVersion(static_cast<unsigned char>(head[0])))
        return Fail(notDbf);

    SAHooks hooks;
    SASetupDefaultHooks(&hooks);
    hooks.FOpen = OpenPending;
    hooks.FRead = ReadItems;
    hooks.FWrite = WriteNothing;
    hooks.FSeek = Seek;
    hooks.FTell = Tell;
    hooks.FFlush = FlushNothing;
    hooks.FClose = KeepOpen;
    hooks.Remove = RemoveNothing;
    hooks.Error = Quiet;
    const auto damaged = [&path](const QString& why) {
        return QStringLiteral("Plik bazy danych DBF jest uszkodzony:") + kLineEnd + path + kLineEnd + why;
    };
    // pendingFile is set only around the open and cleared right after, even when OpenPending did
    // not take it, so no later open on this thread gets this file.
    pendingFile = &file;
    // This name is never opened: it only has to end in .dbf, with rb access, for OpenPending to
    // return the file already opened.
    handle_->dbf = DBFOpenLL("tabela.dbf", "rb", &hooks);
    pendingFile = nullptr;
    if (!handle_->dbf)
        return Fail(damaged(QStringLiteral("nagłówek jest nieczytelny")));

    const DBFHandle dbf = handle_->dbf;
    const qint64 headerLength = dbf->nHeaderLength;
    const qint64 recordLength = dbf->nRecordLength;
    const int count = DBFGetFieldCount(dbf);
    int end = 1;  // the deletion mark comes first
    // Offsets follow from the widths in order: widths 10 and 5 give offsets 1 and 11 and an end of
    // 16, which must not exceed the record length.
    for (int k = 0; k < count; ++k) {
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0;
        int decimals = 0;
        DBFGetFieldInfo(dbf, k, name, &width, &decimals);
        if (name[0] == '\r')
            break;  // the end of the field descriptors; what follows is no field
        // A width of zero or less, or a control character in the name, marks the descriptor as
        // damaged.
        if (width <= 0 || std::any_of(name, name + std::strlen(name), [](char c) {
                return static_cast<unsigned char>(c) < 0x20;
            }))
            return Fail(damaged(QStringLiteral("opis pola %1 jest nieczytelny").arg(k + 1)));
        DbfField field;
        field.name = QString::fromLatin1(name);
        field.type = DBFGetNativeFieldType(dbf, k);
        field.width = width;
        field.decimals = decimals;
        fields_.append(field);
        offsets_.append(end);
        end += width;
    }
    if (end > recordLength)
        return Fail(damaged(QStringLiteral("pola są dłuższe niż rekord")));
    records_ = DBFGetRecordCount(dbf);
    if (records_ < 0)
        return Fail(damaged(QStringLiteral("nieprawdopodobna liczba rekordów")));
    // A 97-byte header and 3 records of 16 bytes need 145 bytes; a 140-byte file is reported 5
    // short of 48 data bytes.
    const qint64 needed = headerLength + records_ * recordLength;
    if (size < needed)
        return Fail(damaged(QStringLiteral("plik jest niepełny: brakuje %1 z %2 bajtów danych")
                                .arg(needed - size)
                                .arg(records_ * recordLength)));
    return true;
}

bool DbfTable::ReadRecord(int record)
{
    record_.clear();
    // record_ is cleared first, so after any failure IsDeleted is false and Value returns empty.
    if (!IsOpen() || record < 0 || record >= records_)
        return false;
    const char* bytes = DBFReadTuple(handle_->dbf, record);
    if (!bytes)
        return false;
    record_ = QByteArray(bytes, handle_->dbf->nRecordLength);
    return true;
}

bool DbfTable::IsDeleted() const
{
    // The first byte of a record is its deletion mark; '*' means deleted.
    return !record_.isEmpty() && record_[0] == '*';
}

QByteArray DbfTable::Value(int field) const
{
    if (record_.isEmpty() || field < 0 || field >= fields_.size())
        return {};
    qsizetype from = offsets_[field];
    qsizetype to = from + fields_[field].width;
    // Spaces and NULs are trimmed at both ends of the field: a width-10 field holding "  AB      "
    // gives "AB".
    const auto padding = [this](qsizetype k) { return record_[k] == ' ' || record_[k] == '\0'; };
    while (from < to && padding(from))
        ++from;
    while (to > from && padding(to - 1))
        --to;
    return record_.mid(from, to - from);
}

}  // namespace qel
