/*
 * Writes a DBF table through shapelib and reports whether every step succeeded.
 */
#include "dbf_files.h"

#include <QFile>

#include <shapefil.h>

bool WriteDbfFile(const QString& path, const QList<DbfColumn>& columns, const QList<QList<QByteArray>>& rows,
                  const QList<int>& deleted)
{
    // Any old file is removed first, so a table never mixes with earlier contents.
    QFile::remove(path);
    DBFHandle dbf = DBFCreate(QFile::encodeName(path).constData());
    if (!dbf)
        return false;
    bool ok = true;
    for (const DbfColumn& c : columns)
        ok = ok && DBFAddField(dbf, c.name, c.type == 'N' ? FTInteger : FTString, c.width, 0) >= 0;
    for (int r = 0; ok && r < rows.size(); ++r) {
        for (int f = 0; ok && f < columns.size(); ++f) {
            // A row shorter than the columns gives empty cells: "" for text, 0 for numbers.
            const QByteArray cell = rows[r].value(f);
            ok = columns[f].type == 'N' ? DBFWriteIntegerAttribute(dbf, r, f, cell.toInt()) != 0
                                        : DBFWriteStringAttribute(dbf, r, f, cell.constData()) != 0;
        }
        if (ok && deleted.contains(r))
            ok = DBFMarkRecordDeleted(dbf, r, 1) != 0;
    }
    // The handle is closed even after a failure.
    DBFClose(dbf);
    return ok;
}
