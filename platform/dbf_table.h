#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// dBase tables (.dbf), read with shapelib's DBF functions: the fields and the
// records, each value as the bytes the file holds, so that code pages stay the
// caller's business. A file is checked as a whole when it is opened; one that
// is no DBF, or whose header does not match its size, is not opened at all.
namespace qel {

struct DbfField {
    QString name;  // as stored (ASCII letters, digits and "_"), letter case kept
    char type = 'C';  // 'C' text, 'N' number, 'D' date, 'L' logical, 'M' memo...
    int width = 0;
    int decimals = 0;
};

class DbfTable {
public:
    DbfTable();
    ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    // Opens the file for reading (any name, any extension); false, and the
    // reason in Polish in LastError(), when it cannot be read, is empty, is no
    // DBF or is damaged. Closes what was open before.
    bool Open(const QString& path);
    void Close();
    bool IsOpen() const;

    const QList<DbfField>& Fields() const { return fields_; }
    // Records in the file, those marked deleted included.
    int RecordCount() const { return records_; }

    // Loads a record (0-based); false when it cannot be read. The accessors
    // below then answer for it.
    bool ReadRecord(int record);
    bool IsDeleted() const;
    // The value of a field of the record read: its bytes without the blanks
    // and NUL bytes that pad it on either side.
    QByteArray Value(int field) const;

    const QString& LastError() const { return lastError_; }

private:
    struct Handle;
    bool Fail(const QString& reason);

    std::unique_ptr<Handle> handle_;
    QList<DbfField> fields_;
    QList<int> offsets_;  // of each field within a record
    int records_ = 0;
    QByteArray record_;
    QString lastError_;
};

}  // namespace qel
