/*
 * Reads the identity of a program, a NUL-separated block of name=value fields that the build
 * places in an ELF section of its own. This process parses its compiled-in copy directly; for any
 * other executable, ElfReader finds the section by name through the section headers and the same
 * Parse fills the fields. The display name is derived last, from the parsed fields or else from
 * the file name. RunningExecutables walks /proc, resolving each process's executable link and,
 * when a home is given, comparing it with the home that process's environment implies.
 */
#include "platform/app_identity.h"

#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <optional>

#ifndef MIRTAL_VERSION_TEXT
#error "MIRTAL_VERSION_TEXT (the project's version) must be defined by the build"
#endif

namespace {

// The identity of this program, in a section of its own so that it can be found
// in the file without reading all of it.
[[gnu::used, gnu::retain, gnu::section("qel_version")]] const char kIdentity[] =
    "QELVERSIONINFO\0"
    "CompanyName=QEL\0"
    "ProductName=Mirtal\0"
    "FileVersion=" MIRTAL_VERSION_TEXT "\0"
    "Comments=Kalkulatory i pisma dla podatnik\xc3\xb3w i ma\xc5\x82ych firm\0"
    "FileDescription=Mirtal\0";

// Must match the gnu::section name of kIdentity, because section() compares the name bytes
// including the terminator.
constexpr char kSectionName[] = "qel_version";
// Caps the section length that is read, so a damaged header cannot ask for a huge buffer.
constexpr qint64 kMaxIdentitySize = 64 * 1024;

// "1.2" -> "1.2.0.0", as the four numbers of a file version.
QString FourPartVersion(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringList parts = text.split(u'.');
    QStringList numbers;
    for (int i = 0; i < 4; ++i)
        numbers.append(QString::number(parts.value(i).toInt()));
    return numbers.join(u'.');
}

TNazwaAplikacji Parse(const QByteArray& bytes)
{
    TNazwaAplikacji identity;
    const QList<QByteArray> fields = bytes.split('\0');
    // Without the marker as the first field, every field stays empty.
    if (fields.value(0) != "QELVERSIONINFO")
        return identity;
    for (qsizetype i = 1; i < fields.size(); ++i) {
        // A field without '=' or with an empty name is skipped; this also skips the empty field
        // after the final terminator. The value is everything after the first '='.
        const qsizetype eq = fields[i].indexOf('=');
        if (eq <= 0)
            continue;
        const QByteArray name = fields[i].left(eq);
        const QString value = QString::fromUtf8(fields[i].mid(eq + 1));
        if (name == "CompanyName")
            identity.companyName = value;
        else if (name == "ProductName")
            identity.productName = value;
        else if (name == "FileVersion")
            identity.version = FourPartVersion(value);
        else if (name == "Comments")
            identity.comments = value;
        else if (name == "FileDescription")
            identity.fileDescription = value;
    }
    return identity;
}

// Reads fixed-size fields of an ELF file of either class and byte order,
// never past its end.
class ElfReader {
public:
    explicit ElfReader(QFile& file) : file_(file), size_(file.size()) {}

    std::optional<QByteArray> section(const char* wanted)
    {
        // Byte 4 of e_ident is the class (1 for 32-bit, 2 for 64-bit), byte 5 the byte order (1
        // little, 2 big).
        const auto ident = bytes(0, 16);
        if (!ident || !ident->startsWith("\x7f" "ELF"))
            return std::nullopt;
        wide_ = ident->at(4) == 2;
        bigEndian_ = ident->at(5) == 2;
        if ((ident->at(4) != 1 && !wide_) || (ident->at(5) != 1 && !bigEndian_))
            return std::nullopt;
        // The offsets of e_shoff, e_shentsize, e_shnum and e_shstrndx differ between the two
        // classes.
        const auto shoff = number(wide_ ? 0x28 : 0x20, wide_ ? 8 : 4);
        const auto shentsize = number(wide_ ? 0x3a : 0x2e, 2);
        const auto shnum = number(wide_ ? 0x3c : 0x30, 2);
        const auto shstrndx = number(wide_ ? 0x3e : 0x32, 2);
        // The entry size must be at least the standard section header size, so that every field
        // read below lies inside its entry.
        if (!shoff || !shentsize || !shnum || !shstrndx || *shstrndx >= *shnum || *shentsize < (wide_ ? 64u : 40u))
            return std::nullopt;
        // Field of entry index: shoff + index * shentsize + field offset. For a 64-bit file with
        // shoff 0x1000 and shentsize 64, sh_offset (0x18) of entry 3 is at 0x1000 + 192 + 0x18 =
        // 0x10D8.
        const auto header = [&](quint64 index, int field64, int field32, int width64, int width32) {
            return number(*shoff + index * *shentsize + (wide_ ? field64 : field32), wide_ ? width64 : width32);
        };
        const auto namesOffset = header(*shstrndx, 0x18, 0x10, 8, 4);
        const auto namesSize = header(*shstrndx, 0x20, 0x14, 8, 4);
        if (!namesOffset || !namesSize)
            return std::nullopt;
        // Comparing the terminator too keeps a longer name with the same prefix from matching.
        const size_t wantedSize = std::strlen(wanted) + 1;
        for (quint64 i = 0; i < *shnum; ++i) {
            const auto nameAt = header(i, 0x00, 0x00, 4, 4);
            const auto type = header(i, 0x04, 0x04, 4, 4);
            if (!nameAt || !type || *nameAt >= *namesSize || *type == 8 /* no bits in the file */)
                continue;
            const auto name = bytes(*namesOffset + *nameAt, static_cast<qint64>(wantedSize));
            if (!name || std::memcmp(name->constData(), wanted, wantedSize) != 0)
                continue;
            const auto offset = header(i, 0x18, 0x10, 8, 4);
            const auto length = header(i, 0x20, 0x14, 8, 4);
            // A matching section that is unreadable or too long ends the search with nothing;
            // later sections are not tried.
            if (!offset || !length || *length > kMaxIdentitySize)
                return std::nullopt;
            return bytes(*offset, static_cast<qint64>(*length));
        }
        return std::nullopt;
    }

private:
    std::optional<QByteArray> bytes(quint64 offset, qint64 length)
    {
        // Never computes offset + length: length is compared with size - offset only after offset
        // <= size, so no sum can wrap.
        if (length < 0 || offset > static_cast<quint64>(size_) || static_cast<quint64>(length) > static_cast<quint64>(size_) - offset)
            return std::nullopt;
        if (!file_.seek(static_cast<qint64>(offset)))
            return std::nullopt;
        QByteArray data = file_.read(length);
        // A short read counts as failure.
        if (data.size() != length)
            return std::nullopt;
        return data;
    }

    std::optional<quint64> number(quint64 offset, int width)
    {
        const auto data = bytes(offset, width);
        if (!data)
            return std::nullopt;
        quint64 value = 0;
        for (int i = 0; i < width; ++i) {
            // Big-endian takes the bytes in order, little-endian from the last: bytes 34 12 with
            // width 2 give 0x1234.
            const int at = bigEndian_ ? i : width - 1 - i;
            value = (value << 8) | static_cast<quint8>(data->at(at));
        }
        return value;
    }

    QFile& file_;
    qint64 size_;
    bool wide_ = false;
    bool bigEndian_ = false;
};

}  // namespace

namespace qel {

QString IdentityDisplayName(const TNazwaAplikacji& identity, const QString& executablePath)
{
    if (identity.productName.isEmpty() && identity.companyName.isEmpty()) {
        const QString name = QFileInfo(executablePath).fileName();
        // Without a dot, indexOf gives -1 and left(-1) keeps the whole name.
        return name.left(name.indexOf(u'.'));
    }
    return QStringLiteral("%1 (%2) %3").arg(identity.productName, identity.companyName, identity.version);
}

TNazwaAplikacji ReadApplicationIdentity(const QString& executablePath)
{
    TNazwaAplikacji identity;
    QFile file(executablePath);
    // Directories and missing paths fail here; any failure leaves the fields empty, so the
    // file-name rule applies.
    if (QFileInfo(executablePath).isFile() && file.open(QIODevice::ReadOnly)) {
        ElfReader reader(file);
        if (const auto section = reader.section(kSectionName))
            identity = Parse(*section);
    }
    identity.displayName = IdentityDisplayName(identity, executablePath);
    return identity;
}

TNazwaAplikacji OwnApplicationIdentity()
{
    // sizeof includes the final terminator; no file is read for this process.
    TNazwaAplikacji identity = Parse(QByteArray(kIdentity, sizeof kIdentity));
    identity.displayName = IdentityDisplayName(identity, QString());
    return identity;
}

QString ProgramVersion()
{
    return QStringLiteral(MIRTAL_VERSION_TEXT);
}

namespace {

// The home a process works in, from its environment; empty when that cannot be read.
QString ProcessDataHome(qint64 pid)
{
    // Other users' processes cannot be read here and so give an empty home.
    QFile file(QStringLiteral("/proc/%1/environ").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QString qelHome, xdgDataHome, userHome;
    for (const QByteArray& entry : file.readAll().split('\0')) {
        const auto value = [&entry](const char* name) { return QFile::decodeName(entry.mid(qsizetype(std::strlen(name)))); };
        if (entry.startsWith("QEL_HOME="))
            qelHome = value("QEL_HOME=");
        else if (entry.startsWith("XDG_DATA_HOME="))
            xdgDataHome = value("XDG_DATA_HOME=");
        else if (entry.startsWith("HOME="))
            userHome = value("HOME=");
    }
    // The three values, any of them possibly empty, go to DataHomeFor.
    return DataHomeFor(qelHome, xdgDataHome, userHome);
}

QString SameFolderForm(const QString& folder)
{
    // canonicalFilePath resolves links but is empty for a path that does not exist; the cleaned
    // path is then compared instead.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

}  // namespace

QStringList RunningExecutables(const QString& onHome)
{
    QList<qint64> pids;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const qint64 pid = entry.toLongLong(&ok);
        if (ok)
            pids.append(pid);
    }
    // Sorting gives the process-id order the callers receive.
    std::sort(pids.begin(), pids.end());
    const QString home = onHome.isEmpty() ? QString() : SameFolderForm(onHome);
    QStringList paths;
    for (qint64 pid : pids) {
        const QByteArray link = QFile::encodeName(QStringLiteral("/proc/%1/exe").arg(pid));
        char target[4096];
        const ssize_t n = ::readlink(link.constData(), target, sizeof target);
        // A result filling the whole buffer may be truncated, so it is skipped too.
        if (n <= 0 || n == sizeof target)
            continue;  // kernel threads, other users' processes
        // An unreadable environment gives an empty home, which never equals a non-empty one, so
        // that process is left out.
        if (!home.isEmpty() && SameFolderForm(ProcessDataHome(pid)) != home)
            continue;
        QString path = QFile::decodeName(QByteArray(target, n));
        // A program replaced on disk while it runs (an update) still counts.
        if (path.endsWith(QStringLiteral(" (deleted)")))
            path.chop(10);
        // Several processes of one program give one entry, at the place of the lowest process id.
        if (!paths.contains(path))
            paths.append(path);
    }
    return paths;
}

}  // namespace qel
