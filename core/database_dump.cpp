/*
 * Turns a database file's bytes into text lines for support. DumpDatabase decodes the bytes into a
 * scratch list and keeps the reading error instead of letting it escape. LineOf then turns each
 * loaded item into one line, asking the subsystem's ownLine first and falling back to the record's
 * own export.
 */
#include "core/database_dump.h"

#include "core/qel_object.h"

namespace qel {
namespace {

QString LineOf(const Persistent* item, bool title, const DumpLine& ownLine)
{
    const auto* record = dynamic_cast<const tQelObject*>(item);
    if (!record) {
        const auto* list = dynamic_cast<const tQelList*>(item);
        // An item that is a list gives only its loaded count, and gives an empty line on the title
        // row; an item of any other kind is always empty.
        return list && !title ? QStringLiteral("(lista: %1 pozycji)").arg(list->LoadedCount()) : QString();
    }
    if (ownLine) {
        if (QString line = ownLine(*record, title); !line.isNull())
            return line;
    }
    QString line = title ? record->ExportTitleString(u'\t') : record->ExportString(u'\t');
    record->NormalizeExportString(line, u'\t');
    return line;
}

}  // namespace

QString DumpDatabase(const QByteArray& fileBytes, QStringList& lines, const DumpLine& ownLine)
{
    tQelStream stream(fileBytes);
    tQelList list;
    QString error;
    try {
        list.LoadFromStream(stream);
    } catch (const EqelException& e) {
        error = e.message();
    }
    // Column names come from the first item alone, so if that item is not a record the title line
    // is empty.
    if (list.LoadedCount() > 0)
        lines.append(LineOf(list.ItemAt(0), true, ownLine));
    for (int k = 0; k < list.LoadedCount(); ++k)
        lines.append(LineOf(list.ItemAt(k), false, ownLine));
    return error;
}

}  // namespace qel
