#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

class tQelObject;

namespace qel {

// The text form of a database file for support: the column names of the first
// item, then one line a item (TAB-separated, each kept on one line). Returns the
// reading error, empty when the whole file was read; the lines hold what was
// read before it. A subsystem may give its records lines of their own: ownLine
// answers for a record (title: the column names) or returns a null string.
using DumpLine = std::function<QString(const tQelObject& record, bool title)>;
QString DumpDatabase(const QByteArray& fileBytes, QStringList& lines, const DumpLine& ownLine = {});

}  // namespace qel
