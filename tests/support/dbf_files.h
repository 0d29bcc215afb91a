#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// dBase tables made with shapelib, as other programs write them: what the DBF
// reading and the import are tried on.

struct DbfColumn {
    const char* name;
    char type = 'C';  // 'C' text or 'N' number (its cells written as integers)
    int width = 20;
};

// Writes the table: one row of cells a record, each cell's bytes as given (code
// pages are the test's business); the records named in `deleted` (0-based) are
// marked deleted. False when shapelib could not write it.
bool WriteDbfFile(const QString& path, const QList<DbfColumn>& columns, const QList<QList<QByteArray>>& rows,
                  const QList<int>& deleted = {});
