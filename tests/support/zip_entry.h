#pragma once

#include <QByteArray>
#include <QString>

// One member of a ZIP archive (an XLSX workbook is one), read with unzip;
// empty when the archive or the member is missing.
QByteArray ZipEntry(const QString& archive, const QString& member);
