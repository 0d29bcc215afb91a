/*
 * Keeps each registry hive as a REGEDIT4 text file below the data home, parsed into a tree of
 * Nodes and cached by file path. Load re-reads a hive when its file's stamp changes, unless a
 * batch holds unwritten changes; a file that fails to parse is copied aside, reported through
 * TakeRegistryDamage and rewritten from what could be read. RegistryKey keeps only its path, looks
 * its node up afresh on every call and writes the whole hive after each change through Save. While
 * any RegistryBatch for the hive is open, writes wait until the last batch commits.
 */
#include "platform/registry.h"

#include "platform/atomic_file.h"
#include "platform/case_compare.h"
#include "platform/file_stamp.h"
#include "platform/paths.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <memory>
#include <optional>
#include <vector>

namespace qel {

// 1 to 4 name specific hives; any other number, 0 and negatives included, gives ClassesRoot.
RegHive HiveFromNumber(int number)
{
    switch (number) {
    case 1: return RegHive::CurrentUser;
    case 2: return RegHive::LocalMachine;
    case 3: return RegHive::Users;
    case 4: return RegHive::DynData;
    default: return RegHive::ClassesRoot;
    }
}

QString HiveName(RegHive hive)
{
    switch (hive) {
    case RegHive::CurrentUser: return QStringLiteral("HKEY_CURRENT_USER");
    case RegHive::LocalMachine: return QStringLiteral("HKEY_LOCAL_MACHINE");
    case RegHive::Users: return QStringLiteral("HKEY_USERS");
    case RegHive::DynData: return QStringLiteral("HKEY_DYN_DATA");
    case RegHive::ClassesRoot: break;
    }
    return QStringLiteral("HKEY_CLASSES_ROOT");
}

QString HiveFilePath(RegHive hive)
{
    // One file per hive, named after the hive, such as "registry/HKEY_CURRENT_USER.reg" below the
    // data home.
    return QelHome() + QStringLiteral("/registry/") + HiveName(hive) + QStringLiteral(".reg");
}

namespace {

// Characters below 0x20 and DEL; a name holding one could not stay on a single line of the file.
bool HasControlCharacter(const QString& text)
{
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

QStringList SplitKeyPath(const QString& path)
{
    // Empty parts are skipped, so "\Software\\X\" gives "Software" and "X".
    return path.split(u'\\', Qt::SkipEmptyParts);
}

// Values keep insertion order. Children are owned through unique_ptr, so a Node pointer stays
// valid while siblings are added and the vector reallocates.
struct Node {
    QString name;
    QList<std::pair<QString, RegValue>> values;
    std::vector<std::unique_ptr<Node>> children;

    // The first child whose name matches without regard to case.
    Node* child(const QString& childName) const
    {
        for (const auto& c : children)
            if (SameTextNoCase(c->name, childName))
                return c.get();
        return nullptr;
    }
    Node* addChild(const QString& childName)
    {
        children.push_back(std::make_unique<Node>());
        children.back()->name = childName;
        return children.back().get();
    }
    qsizetype valueIndex(const QString& valueName) const
    {
        for (qsizetype i = 0; i < values.size(); ++i)
            if (SameTextNoCase(values[i].first, valueName))
                return i;
        return -1;
    }
    // An existing value is replaced in place, keeping its position and stored spelling; a new one
    // is appended.
    void setValue(const QString& valueName, const RegValue& value)
    {
        const qsizetype i = valueIndex(valueName);
        if (i >= 0)
            values[i].second = value;
        else
            values.append({valueName, value});
    }
};

// An empty list of parts gives the root itself.
Node* FindNode(Node& root, const QStringList& parts)
{
    Node* node = &root;
    for (const QString& part : parts) {
        node = node->child(part);
        if (!node)
            return nullptr;
    }
    return node;
}

// ---- Reading the REGEDIT4 text ----

std::optional<QString> ReadQuoted(const QString& line, qsizetype& pos)
{
    // On success pos ends just past the closing quote. A backslash takes the next character
    // literally, so "\"a\\\"b\"" reads as a"b; there is no escape such as \n.
    if (pos >= line.size() || line[pos] != u'"')
        return std::nullopt;
    QString out;
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line[pos];
        if (c == u'\\' && pos + 1 < line.size()) {
            out.append(line[++pos]);
        } else if (c == u'"') {
            ++pos;
            return out;
        } else {
            out.append(c);
        }
    }
    return std::nullopt;  // cut off before the closing quote
}

// Blank text is an empty list. Each item must be one or two hex digits, so "0a,ff" gives 0x0a
// 0xff, while a trailing comma leaves an empty item that fails.
std::optional<QByteArray> ReadHexList(const QString& text)
{
    QByteArray out;
    const QStringList items = text.split(u',', Qt::KeepEmptyParts);
    if (text.trimmed().isEmpty())
        return out;
    for (const QString& item : items) {
        const QString digits = item.trimmed();
        bool ok = false;
        const uint byte = digits.toUInt(&ok, 16);
        if (!ok || digits.size() > 2 || byte > 0xff)
            return std::nullopt;
        out.append(static_cast<char>(byte));
    }
    return out;
}

// Only the terminator the writer adds goes: a string is any run of characters,
// NUL among them, and must read back as it was written.
QString TextFromStoredBytes(QByteArray bytes)
{
    // Only one NUL goes: the bytes "a", NUL, NUL read as "a" followed by NUL.
    if (bytes.endsWith('\0'))
        bytes.chop(1);
    return QString::fromUtf8(bytes);
}

std::optional<RegValue> ReadData(const QString& data)
{
    if (data.startsWith(u'"')) {
        qsizetype pos = 0;
        const auto text = ReadQuoted(data, pos);
        // Anything but blanks after the closing quote makes the line unreadable.
        if (!text || !data.mid(pos).trimmed().isEmpty())
            return std::nullopt;
        return RegValue::string(*text);
    }
    const QString lower = data.toLower();
    if (lower.startsWith(QStringLiteral("dword:"))) {
        const QString digits = data.mid(6).trimmed();
        bool ok = false;
        const uint number = digits.toUInt(&ok, 16);
        // One to eight hex digits; more would not fit 32 bits.
        if (!ok || digits.isEmpty() || digits.size() > 8)
            return std::nullopt;
        return RegValue::integer(number);
    }
    const auto hexAfter = [&](qsizetype prefix) { return ReadHexList(data.mid(prefix)); };
    if (lower.startsWith(QStringLiteral("hex:"))) {
        if (const auto bytes = hexAfter(4))
            return RegValue::binary(*bytes);
    } else if (lower.startsWith(QStringLiteral("hex(2):"))) {
        if (const auto bytes = hexAfter(7))
            return RegValue::expandString(TextFromStoredBytes(*bytes));
    } else if (lower.startsWith(QStringLiteral("hex(1):"))) {
        if (const auto bytes = hexAfter(7))
            return RegValue::string(TextFromStoredBytes(*bytes));
    } else if (lower.startsWith(QStringLiteral("hex(4):"))) {
        // Four bytes, least significant first: "01,02,00,00" gives 0x201, that is 513.
        if (const auto bytes = hexAfter(7); bytes && bytes->size() == 4) {
            quint32 n = 0;
            for (int i = 3; i >= 0; --i)
                n = (n << 8) | static_cast<quint8>(bytes->at(i));
            return RegValue::integer(n);
        }
    }
    // Other hex types and bad lists give nothing, and the caller counts the line as damage.
    return std::nullopt;
}

// Joins the continuation lines of long hex data ("...,\" then the rest).
QStringList LogicalLines(const QString& text)
{
    QStringList lines;
    QString pending;
    bool continuing = false;
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        // The continuation is trimmed, dropping its indent, and appended to what came before the
        // backslash: "\"a\"=hex:01,\" followed by "  02" gives "\"a\"=hex:01,02".
        if (continuing)
            line = pending + line.trimmed();
        // Only value lines continue; a header or a line without "=" that ends in a backslash stays
        // whole.
        continuing = line.endsWith(u'\\') && line.contains(u'=') && !line.startsWith(u'[');
        if (continuing) {
            pending = line.chopped(1);
            continue;
        }
        lines.append(line);
    }
    if (continuing)
        lines.append(pending);  // cut off mid-value: let the value's parse judge it
    return lines;
}

// Fills root from the file's text; returns false when anything could not be read.
bool ParseHive(const QByteArray& bytes, const QString& hiveName, Node& root)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    // Invalid UTF-8 or a NUL byte marks damage, but decoding goes on so the readable parts are
    // kept.
    bool intact = !decoder.hasError() && !bytes.contains('\0');
    if (text.startsWith(QChar(0xfeff)))
        text.remove(0, 1);

    Node* current = nullptr;
    bool sawHeader = false;
    for (const QString& raw : LogicalLines(text)) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        // The first meaningful line must be a header; when it is not, the damage is noted and the
        // line is still handled below.
        if (!sawHeader) {
            sawHeader = true;
            if (line == QStringLiteral("REGEDIT4") || line == QStringLiteral("Windows Registry Editor Version 5.00"))
                continue;
            intact = false;
        }
        if (line.startsWith(u'[')) {
            // Reset first, so values after a bad header are not filed under the previous key.
            current = nullptr;
            if (!line.endsWith(u']')) {
                intact = false;
                continue;
            }
            QStringList parts = SplitKeyPath(line.mid(1, line.size() - 2));
            // The first part must be this hive's name, and a header of the bare hive name leaves
            // no parts, so its values go to the root.
            if (parts.isEmpty() || !SameTextNoCase(parts.takeFirst(), hiveName) || HasControlCharacter(parts.join(u'\\'))) {
                intact = false;
                continue;
            }
            current = &root;
            // Missing keys on the way are created; a match that ignores case merges "[...\soft]"
            // into an existing "Soft".
            for (const QString& part : parts) {
                Node* next = current->child(part);
                current = next ? next : current->addChild(part);
            }
            continue;
        }
        QString name;
        qsizetype pos = 0;
        // "@" is the unnamed default value, stored with an empty name.
        if (line.startsWith(u'@')) {
            pos = 1;
        } else if (const auto quoted = ReadQuoted(line, pos); quoted && !HasControlCharacter(*quoted)) {
            // A name no write could give is damage: the clean-up drops the value.
            name = *quoted;
        } else {
            intact = false;
            continue;
        }
        while (pos < line.size() && line[pos].isSpace())
            ++pos;
        // A value before any valid header, or one without "=", is damage.
        if (!current || pos >= line.size() || line[pos] != u'=') {
            intact = false;
            continue;
        }
        const auto value = ReadData(line.mid(pos + 1).trimmed());
        if (!value) {
            intact = false;
            continue;
        }
        // The first of duplicated value names wins; later ones are dropped without marking damage.
        if (current->valueIndex(name) < 0)
            current->values.append({name, *value});
    }
    // A non-blank file with no meaningful line, for example only comments, is counted as damaged.
    if (!sawHeader && !bytes.trimmed().isEmpty())
        intact = false;
    return intact;
}

// ---- Writing it ----

QString Quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (QChar c : text) {
        // Backslash and quote are escaped, which is all ReadQuoted undoes.
        if (c == u'\\' || c == u'"')
            out.append(u'\\');
        out.append(c);
    }
    out.append(u'"');
    return out;
}

QString HexList(const QString& prefix, const QByteArray& bytes)
{
    QString out = prefix;
    qsizetype lineLength = out.size();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Two lowercase hex digits per byte, separated by commas.
        out += QStringLiteral("%1").arg(static_cast<quint8>(bytes[i]), 2, 16, QChar(u'0'));
        lineLength += 2;
        if (i + 1 < bytes.size()) {
            out.append(u',');
            ++lineLength;
            // Past 74 characters after a comma the list continues on a new line indented by two
            // blanks, which LogicalLines joins again.
            if (lineLength > 74) {
                out += QStringLiteral("\\\r\n  ");
                lineLength = 2;
            }
        }
    }
    return out;
}

QString DataText(const RegValue& value)
{
    switch (value.type) {
    case RegType::String:
        // The quoted form must stay on one line, so text with control characters is stored as
        // UTF-8 bytes plus a NUL, which TextFromStoredBytes strips on reading.
        if (HasControlCharacter(value.text))
            return HexList(QStringLiteral("hex(1):"), value.text.toUtf8() + QByteArray(1, '\0'));
        return Quoted(value.text);
    case RegType::ExpandString:
        return HexList(QStringLiteral("hex(2):"), value.text.toUtf8() + QByteArray(1, '\0'));
    case RegType::Integer:
        // Eight lowercase hex digits: 255 is written as "dword:000000ff".
        return QStringLiteral("dword:%1").arg(value.number, 8, 16, QChar(u'0'));
    case RegType::Bytes:
        return HexList(QStringLiteral("hex:"), value.bytes);
    case RegType::None:
        break;
    }
    // A None value gives empty data, which ReadData would not accept.
    return {};
}

void WriteNode(const Node& node, const QString& keyPath, QString& out)
{
    // Every key gets a header, even one without values, so empty keys survive; keys are written
    // depth first with a parent before its children, each followed by a blank line.
    out += u'[' + keyPath + QStringLiteral("]\r\n");
    for (const auto& [name, value] : node.values)
        out += (name.isEmpty() ? QStringLiteral("@") : Quoted(name)) + u'=' + DataText(value) + QStringLiteral("\r\n");
    out += QStringLiteral("\r\n");
    for (const auto& c : node.children)
        WriteNode(*c, keyPath + u'\\' + c->name, out);
}

QByteArray HiveText(const Node& root, const QString& hiveName)
{
    QString out = QStringLiteral("REGEDIT4\r\n\r\n");
    if (!root.values.isEmpty())
        WriteNode(Node{QString(), root.values, {}}, hiveName, out);
    for (const auto& c : root.children)
        WriteNode(*c, hiveName + u'\\' + c->name, out);
    // UTF-8 with CR LF line ends and no byte order mark.
    return out.toUtf8();
}

// ---- The hives of this process, re-read whenever their file changes ----

struct LoadedHive {
    FileStamp stamp;
    bool readable = true;  // false: rewriting it would throw away what could not be read
    int batches = 0;       // open RegistryBatch objects
    bool dirty = false;    // changed in memory, not yet written
    Node root;
};

QHash<QString, std::shared_ptr<LoadedHive>>& Hives()
{
    static QHash<QString, std::shared_ptr<LoadedHive>> hives;
    return hives;
}

QList<RegistryDamage>& DamageReports()
{
    static QList<RegistryDamage> reports;
    return reports;
}

LoadedHive& Load(RegHive hive)
{
    const QString path = HiveFilePath(hive);
    // operator[] inserts an empty slot the first time a path is seen.
    auto& slot = Hives()[path];
    // While changes wait to be written, the file is not read again, so the commit writes the tree
    // over any change made to the file meanwhile.
    if (slot && slot->dirty)
        return *slot;  // a batch holds changes the file does not have yet
    const FileStamp stamp = StampOf(path);
    if (slot && slot->stamp == stamp)
        return *slot;
    // The batch count moves to the fresh tree so open batches keep counting after a re-read.
    const int batches = slot ? slot->batches : 0;
    slot = std::make_shared<LoadedHive>();
    slot->stamp = stamp;
    slot->batches = batches;
    if (!stamp.exists)
        return *slot;
    QFile file(path);
    // A folder at that path, or a file that will not open, gives an empty tree marked unreadable,
    // so reads see nothing and Save refuses.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        slot->readable = false;
        return *slot;
    }
    const QByteArray bytes = file.readAll();
    // The parse keeps in the tree everything it could read, even when it reports damage.
    if (!ParseHive(bytes, HiveName(hive), slot->root)) {
        const QString copy = KeepDamagedCopy(path);
        DamageReports().append({path, copy});
        // Only with the damaged text safe beside it is the file cleaned up;
        // without a copy it is not written over at all.
        if (copy.isEmpty())
            slot->readable = false;
        else if (WriteFileAtomically(path, HiveText(slot->root, HiveName(hive))))
            slot->stamp = StampOf(path);
    }
    return *slot;
}

bool Save(RegHive hive, QString& error, bool force = false)
{
    const QString path = HiveFilePath(hive);
    LoadedHive& loaded = Load(hive);
    // While a batch is open, the change stays in memory and is marked for its commit.
    if (loaded.batches > 0 && !force) {
        loaded.dirty = true;
        return true;
    }
    // Cleared before writing; on failure the whole hive is dropped anyway.
    loaded.dirty = false;
    const QFileInfo info(path);
    QString reason;
    bool ok = false;
    // Refuses an unreadable hive or a file without write permission before trying the write.
    if (!loaded.readable)
        reason = QStringLiteral("nie można go odczytać");
    else if (info.exists() && !info.isWritable())
        reason = QStringLiteral("brak prawa zapisu");
    else
        ok = WriteFileAtomically(path, HiveText(loaded.root, HiveName(hive)), &reason);
    if (!ok) {
        // Forget the change: what this process sees stays what the file holds.
        Hives().remove(path);
        error = QStringLiteral("Nie można zapisać pliku rejestru %1: %2").arg(path, reason);
        return false;
    }
    // The new stamp keeps the next Load from parsing this process's own write again.
    loaded.stamp = StampOf(path);
    return true;
}

QString CantOpen(const QString& path)
{
    return QStringLiteral("Can't open key. ") + path;
}

}  // namespace

RegistryBatch::RegistryBatch(RegHive hive) : hive_(hive)
{
    // Loading here also creates the hive's slot, so the count has somewhere to live.
    ++Load(hive_).batches;
}

RegistryBatch::~RegistryBatch()
{
    // Any write error here is not kept; call commit with an error pointer first to see it.
    commit();
    // The hive may have been dropped after a failed write; find it anew.
    if (auto hive = Hives().value(HiveFilePath(hive_)))
        hive->batches = std::max(0, hive->batches - 1);
}

bool RegistryBatch::commit(QString* error)
{
    LoadedHive& loaded = Load(hive_);
    // Only the last open batch writes: the destructor commits before it lowers the count, so a
    // count of 1 means no other batch remains.
    if (!loaded.dirty || loaded.batches > 1)
        return true;
    QString reason;
    const int batches = loaded.batches;
    // force gets past the batch check in Save that would otherwise just mark the hive again.
    const bool ok = Save(hive_, reason, true);
    if (!ok) {
        // Save dropped the hive, so Load reads a fresh tree from the file with a count of 0;
        // restoring it lets each open batch's destructor still lower it.
        Load(hive_).batches = batches;  // the dropped tree comes back without the changes
        if (error)
            *error = reason;
    }
    return ok;
}

// Parses and writes the text again without touching the cache or any file, which yields the
// cleaned form a damaged hive gets.
QByteArray CleanHiveText(RegHive hive, const QByteArray& bytes, bool* intact)
{
    Node root;
    const bool clean = ParseHive(bytes, HiveName(hive), root);
    if (intact)
        *intact = clean;
    return HiveText(root, HiveName(hive));
}

QList<RegistryDamage> TakeRegistryDamage()
{
    // Hands over the reports gathered since the last call and leaves the list empty.
    return std::exchange(DamageReports(), {});
}

RegistryKey::RegistryKey(RegHive hive) : hive_(hive) {}

bool RegistryKey::open(const QString& path, bool create)
{
    // Closing first means a failed open leaves the key closed.
    close();
    error_.clear();
    const QStringList parts = SplitKeyPath(path);
    if (HasControlCharacter(path)) {
        error_ = CantOpen(path);
        return false;
    }
    Node* node = &Load(hive_).root;
    QStringList spelt;
    bool added = false;
    for (const QString& part : parts) {
        Node* next = node->child(part);
        if (!next) {
            if (!create) {
                error_ = CantOpen(path);
                return false;
            }
            next = node->addChild(part);
            added = true;
        }
        // path_ is built from stored spellings, so opening "software\x" on an existing
        // "Software\X" keeps "Software\X".
        spelt.append(next->name);
        node = next;
    }
    // The hive is written only when a key was created. If that write fails the hive is dropped,
    // the new keys vanish and the key stays closed.
    if (added && !Save(hive_, error_))
        return false;
    path_ = spelt.join(u'\\');
    open_ = true;
    return true;
}

void RegistryKey::close()
{
    open_ = false;
    path_.clear();
}

bool RegistryKey::keyExists(const QString& path) const
{
    // The path is taken from the hive's root, not from the open key.
    return FindNode(Load(hive_).root, SplitKeyPath(path)) != nullptr;
}

namespace {

// The open key's node as the hive now stands; another key object may have
// deleted it meanwhile.
Node* OpenNode(RegHive hive, bool open, const QString& path, QString& error)
{
    // The node is looked up again on each call, since Load replaces the whole tree when the file
    // changes and a kept pointer would dangle.
    Node* node = open ? FindNode(Load(hive).root, SplitKeyPath(path)) : nullptr;
    // Even the const readers set the error text: empty on success, and "Can't open key" with the
    // path otherwise.
    error = node ? QString() : CantOpen(path);
    return node;
}

}  // namespace

bool RegistryKey::hasValue(const QString& name) const
{
    const Node* node = OpenNode(hive_, open_, path_, error_);
    return node && node->valueIndex(name) >= 0;
}

RegValue RegistryKey::value(const QString& name) const
{
    const Node* node = OpenNode(hive_, open_, path_, error_);
    if (!node)
        return {};
    const qsizetype i = node->valueIndex(name);
    // A missing value gives a default-constructed RegValue.
    return i >= 0 ? node->values[i].second : RegValue{};
}

QStringList RegistryKey::valueNames() const
{
    QStringList names;
    if (const Node* node = OpenNode(hive_, open_, path_, error_))
        for (const auto& v : node->values)
            names.append(v.first);
    return names;
}

QStringList RegistryKey::subkeyNames() const
{
    QStringList names;
    if (const Node* node = OpenNode(hive_, open_, path_, error_))
        for (const auto& c : node->children)
            names.append(c->name);
    return names;
}

bool RegistryKey::setValue(const QString& name, const RegValue& value)
{
    error_.clear();
    // An empty name is allowed: it is the "@" default value.
    if (value.type == RegType::None || HasControlCharacter(name)) {
        error_ = QStringLiteral("Niedozwolona nazwa lub typ wartości: ") + name;
        return false;
    }
    Node* node = OpenNode(hive_, open_, path_, error_);
    if (!node)
        return false;
    const qsizetype i = node->valueIndex(name);
    // An equal value writes nothing.
    if (i >= 0 && node->values[i].second == value)
        return true;
    node->setValue(name, value);
    return Save(hive_, error_);
}

bool RegistryKey::writeString(const QString& name, const QString& text)
{
    // The typed writers differ only in the RegValue they build; each goes through setValue and its
    // checks.
    return setValue(name, RegValue::string(text));
}

bool RegistryKey::writeExpandString(const QString& name, const QString& text)
{
    return setValue(name, RegValue::expandString(text));
}

bool RegistryKey::writeInteger(const QString& name, quint32 number)
{
    return setValue(name, RegValue::integer(number));
}

bool RegistryKey::writeBytes(const QString& name, const QByteArray& bytes)
{
    return setValue(name, RegValue::binary(bytes));
}

bool RegistryKey::deleteValue(const QString& name)
{
    error_.clear();
    Node* node = OpenNode(hive_, open_, path_, error_);
    if (!node)
        return false;
    const qsizetype i = node->valueIndex(name);
    if (i < 0) {
        error_ = QStringLiteral("Brak wartości ") + name;
        return false;
    }
    // Stored values keep their order after the removal.
    node->values.removeAt(i);
    return Save(hive_, error_);
}

bool RegistryKey::deleteKey(const QString& path)
{
    error_.clear();
    QStringList parts = SplitKeyPath(path);
    // An empty path, or one of only backslashes, would name the root, which cannot be deleted.
    if (parts.isEmpty()) {
        error_ = CantOpen(path);
        return false;
    }
    const QString last = parts.takeLast();
    Node* parent = FindNode(Load(hive_).root, parts);
    Node* target = parent ? parent->child(last) : nullptr;
    if (!target) {
        error_ = CantOpen(path);
        return false;
    }
    // Erasing the owning pointer frees the key with every subkey below it.
    std::erase_if(parent->children, [target](const std::unique_ptr<Node>& c) { return c.get() == target; });
    if (!Save(hive_, error_))
        return false;
    // If the open key was the deleted one or lay below it, it is closed; its path is compared from
    // the root, as path is.
    if (open_ && !keyExists(path_))
        close();
    return true;
}

}  // namespace qel
