// libFuzzer target: any bytes read as a dBase table. Opening either fails with
// a Polish reason and leaves nothing open, or gives fields that fit a record
// and records that all read, each value within its field and without the
// padding around it.

#include "platform/dbf_table.h"
#include "scratch_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool Padding(char c)
{
    return c == ' ' || c == '\0';
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = ScratchFile(QStringLiteral("tabela.dbf"), data, size);
    qel::DbfTable table;
    if (!table.Open(path)) {
        const QString& reason = table.LastError();
        const bool known = reason.startsWith(QStringLiteral("Plik jest pusty!")) ||
                           reason.startsWith(QStringLiteral("To nie jest plik bazy danych DBF:")) ||
                           reason.startsWith(QString::fromUtf8("Plik bazy danych DBF jest uszkodzony:"));
        if (!known || !reason.contains(path) || table.IsOpen() || !table.Fields().isEmpty() || table.RecordCount() != 0 ||
            table.ReadRecord(0))
            std::abort();
        return 0;
    }
    qint64 recordLength = 1;
    for (const qel::DbfField& field : table.Fields()) {
        if (field.width <= 0 || field.name.contains(u'\r'))
            std::abort();
        recordLength += field.width;
    }
    // Every record the header counts lies in the file.
    if (table.RecordCount() < 0 || table.RecordCount() * recordLength > qint64(size))
        std::abort();
    for (int r = 0; r < table.RecordCount(); ++r) {
        if (!table.ReadRecord(r))
            std::abort();
        for (int f = 0; f < table.Fields().size(); ++f) {
            const QByteArray value = table.Value(f);
            if (value.size() > table.Fields()[f].width ||
                (!value.isEmpty() && (Padding(value.front()) || Padding(value.back()))))
                std::abort();
        }
        if (!table.Value(int(table.Fields().size())).isEmpty())
            std::abort();
    }
    if (table.ReadRecord(table.RecordCount()) || table.ReadRecord(-1))
        std::abort();
    return 0;
}
