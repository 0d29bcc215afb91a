/*
 * Reads and writes INI files as lists of classified lines, cached per path together with the
 * file's stamp. Load returns the cached lines while the stamp still matches and otherwise re-reads
 * and decodes the file from Windows-1250. Readers find the first section of a name with
 * SectionRange and scan only its lines; writers copy the loaded lines, edit the copy and pass it
 * to Save, which writes the whole file atomically and caches the new lines under the new stamp. A
 * file that exists but could not be read gives empty reads, and every writer refuses it.
 */
#include "platform/profile.h"

#include "platform/atomic_file.h"
#include "platform/case_compare.h"
#include "platform/cp1250.h"
#include "platform/file_stamp.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>

namespace qel {

namespace {

// text is kept as read and is what Save writes back, so comments and lines that are not touched
// keep their form; name and value are only used for matching and reading.
struct Line {
    enum class Kind { Other, Section, Key };
    Kind kind = Kind::Other;
    QString text;   // as in the file
    QString name;   // section or key name, trimmed
    QString value;  // key value, untrimmed
};

Line Classify(const QString& text)
{
    Line line;
    line.text = text;
    const QString t = text.trimmed();
    // The header test runs on trimmed text; with no "]" the rest of the line is the name, so
    // "[abc" names "abc" and "[ a ]x" names "a".
    if (t.startsWith(u'[')) {
        const qsizetype close = t.indexOf(u']');
        line.kind = Line::Kind::Section;
        line.name = t.mid(1, close < 0 ? -1 : close - 1).trimmed();
        return line;
    }
    // The "=" must not be the first character of the raw line, and a line starting with ";" stays
    // a comment. The name ends at the first "=", so "a=b=c" is key "a" with value "b=c".
    const qsizetype eq = text.indexOf(u'=');
    if (eq > 0 && !t.startsWith(u';')) {
        line.name = text.left(eq).trimmed();
        if (!line.name.isEmpty()) {
            line.kind = Line::Kind::Key;
            line.value = text.mid(eq + 1);
        }
    }
    return line;
}

struct Lines {
    QList<Line> lines;
    bool readable = true;   // false: the file exists but could not be read
};

QHash<QString, std::pair<FileStamp, Lines>>& Cache()
{
    // Keyed by the path string exactly as given, so two spellings of one file get separate
    // entries.
    static QHash<QString, std::pair<FileStamp, Lines>> cache;
    return cache;
}

Lines Parse(const QByteArray& bytes)
{
    Lines result;
    QString text = DecodeCp1250(bytes);
    // CR LF must be replaced before lone CR; in the other order each CR LF would become two breaks
    // and add blank lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    // One final break is dropped so it yields no empty last line; Save ends every line with CR LF,
    // so a file read and saved keeps its single trailing break. Empty text gives no lines at all.
    if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.isEmpty())
        return result;
    for (const QString& t : text.split(u'\n'))
        result.lines.append(Classify(t));
    return result;
}

const Lines& Load(const QString& path)
{
    const FileStamp stamp = StampOf(path);
    auto it = Cache().find(path);
    if (it != Cache().end() && it->first == stamp)
        return it->second;
    Lines lines;
    // A missing file gives no lines and stays readable, so writing creates it; a file that exists
    // but will not open is marked unreadable.
    if (stamp.exists) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            lines = Parse(file.readAll());
        else
            lines.readable = false;
    }
    // The failure is cached under the same stamp, so an unreadable file is not tried again until
    // its stamp changes.
    it = Cache().insert(path, {stamp, std::move(lines)});
    return it->second;
}

// Indices [begin, end) of the first section of that name's entries (after its header).
std::optional<std::pair<qsizetype, qsizetype>> SectionRange(const QList<Line>& lines, const QString& section)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // Only the first section of the name counts; the range excludes its header and stops at
        // the next header or the end of the file.
        if (lines[i].kind != Line::Kind::Section || !SameTextNoCase(lines[i].name, section.trimmed()))
            continue;
        qsizetype end = i + 1;
        while (end < lines.size() && lines[end].kind != Line::Kind::Section)
            ++end;
        return std::pair{i + 1, end};
    }
    return std::nullopt;
}

std::optional<QString> RawValue(const QString& file, const QString& section, const QString& key)
{
    const QList<Line>& lines = Load(file).lines;
    const auto range = SectionRange(lines, section);
    if (!range)
        return std::nullopt;
    // The first matching key in the section wins; its value is returned untrimmed and with any
    // quotes.
    for (qsizetype i = range->first; i < range->second; ++i)
        if (lines[i].kind == Line::Kind::Key && SameTextNoCase(lines[i].name, key.trimmed()))
            return lines[i].value;
    return std::nullopt;
}

QString Unquoted(const QString& raw)
{
    QString value = raw.trimmed();
    // Quotes go only when the same character opens and closes: "\"a\"" gives a, while "\"a'" and a
    // lone "\"" stay as they are.
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

bool Save(const QString& path, const QList<Line>& lines)
{
    QString text;
    for (const Line& line : lines)
        text += line.text + QStringLiteral("\r\n");
    // Like the Windows profile functions, an INI file goes only into a folder
    // that is there: a mistyped path must not create folders.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir() || !WriteFileAtomically(path, EncodeCp1250(text))) {
        // Dropping the entry makes the next Load read the file as it really is after the failed
        // write.
        Cache().remove(path);
        return false;
    }
    // Caching the written lines under the new stamp spares the next read from parsing the file
    // again.
    Cache()[path] = {StampOf(path), Lines{lines, true}};
    return true;
}

bool WritableName(const QString& name, bool isSection)
{
    const QString t = name.trimmed();
    if (t.isEmpty() || t.contains(u'\n') || t.contains(u'\r'))
        return false;
    // A "]" would end a header early; in a key, "=" would split the name, and a leading "[" or ";"
    // would read back as a header or a comment. For example, key "a=b" is refused.
    return isSection ? !t.contains(u']') : !t.contains(u'=') && !t.startsWith(u'[') && !t.startsWith(u';');
}

// Line breaks in a value become blanks so that the file keeps its shape.
QString OneLine(QString value)
{
    // A CR LF pair becomes one blank, not two.
    value.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    value.replace(u'\r', u' ');
    value.replace(u'\n', u' ');
    return value;
}

// Removes the lines of every section of that name (headers included) that
// match; false when none did or the file could not be rewritten.
template <typename Match>
bool RemoveLines(const QString& file, const QString& section, Match match)
{
    const Lines& loaded = Load(file);
    if (!loaded.readable)
        return false;
    QList<Line> kept;
    bool inSection = false;
    for (const Line& line : loaded.lines) {
        // The flag is set again at every header, so every section of that name is covered, not
        // just the first; lines before any header are never in it.
        if (line.kind == Line::Kind::Section)
            inSection = SameTextNoCase(line.name, section.trimmed());
        if (!inSection || !match(line))
            kept.append(line);
    }
    // The size is compared before Save runs; when nothing matched, nothing is written and the
    // result is false.
    return kept.size() < loaded.lines.size() && Save(file, kept);
}

}  // namespace

QString ReadProfileString(const QString& file, const QString& section, const QString& key, const QString& defaultValue)
{
    const auto raw = RawValue(file, section, key);
    // A key that is present but empty ("key=") gives "" rather than the default.
    return raw ? Unquoted(*raw) : defaultValue;
}

int ReadProfileInt(const QString& file, const QString& section, const QString& key, int defaultValue)
{
    // An absent key reads as "", which ProfileIntOf turns into the default.
    return ProfileIntOf(ReadProfileString(file, section, key), defaultValue);
}

int ProfileIntOf(const QString& value, int defaultValue)
{
    if (value.isEmpty())
        return defaultValue;
    qsizetype pos = 0;
    bool negative = false;
    // The sign comes before any "0x", so "-0x10" reads as -16.
    if (value[0] == u'-' || value[0] == u'+') {
        negative = value[0] == u'-';
        ++pos;
    }
    int base = 10;
    if (value.mid(pos, 2).compare(QStringLiteral("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        pos += 2;
    }
    qint64 number = 0;
    for (; pos < value.size(); ++pos) {
        // The digit is the character's index in the digit string and must be below the base, so
        // "12abc" stops at "a" and gives 12; "abc" gives 0, not the default.
        const qsizetype digit = QStringLiteral("0123456789abcdef").indexOf(value[pos].toLower());
        if (digit < 0 || digit >= base)
            break;
        number = number * base + digit;
        // Accumulation stops once the number passes 32 bits; the cast keeps the low 32 bits, so
        // "0xFFFFFFFF" gives -1.
        if (number > 0xffffffffLL)
            break;
    }
    return static_cast<int>(negative ? -number : number);
}

bool WriteProfileString(const QString& file, const QString& section, const QString& key, const QString& value)
{
    // Names are checked before anything is loaded, so a refused name never touches the file.
    if (!WritableName(section, true) || !WritableName(key, false))
        return false;
    const Lines& loaded = Load(file);
    if (!loaded.readable)
        return false;  // rewriting would lose what could not be read
    QList<Line> lines = loaded.lines;
    const QString flat = OneLine(value);

    const auto range = SectionRange(lines, section);
    if (!range) {
        // A new section goes at the end, after one blank line, unless the file is empty or already
        // ends with a blank line.
        if (!lines.isEmpty() && !lines.back().text.trimmed().isEmpty())
            lines.append(Classify(QString()));
        lines.append(Classify(u'[' + section.trimmed() + u']'));
        lines.append(Classify(key.trimmed() + u'=' + flat));
        return Save(file, lines);
    }
    // insertAt follows the last non-blank line of the section, so with "[a]", "k=1", "", "[b]" a
    // new key lands after "k=1" and the blank line separating the sections stays.
    qsizetype insertAt = range->first;
    for (qsizetype i = range->first; i < range->second; ++i) {
        if (lines[i].kind == Line::Kind::Key && SameTextNoCase(lines[i].name, key.trimmed())) {
            // An equal value writes nothing, so the file's stamp is unchanged; the comparison is
            // against the raw value, so "k= 1" set to "1" is rewritten.
            if (lines[i].value == flat)
                return true;
            // Rebuilt from the stored name, so the key keeps the file's spelling while any blanks
            // around "=" are dropped.
            lines[i] = Classify(lines[i].name + u'=' + flat);
            return Save(file, lines);
        }
        if (!lines[i].text.trimmed().isEmpty())
            insertAt = i + 1;
    }
    lines.insert(insertAt, Classify(key.trimmed() + u'=' + flat));
    return Save(file, lines);
}

bool WriteProfileSection(const QString& file, const QString& section,
                         const QList<std::pair<QString, QString>>& entries)
{
    if (!WritableName(section, true))
        return false;
    QList<Line> fresh;
    for (const auto& [key, value] : entries) {
        // Every key is checked before the file is loaded, so one bad name aborts with nothing
        // written.
        if (!WritableName(key, false))
            return false;
        fresh.append(Classify(key.trimmed() + u'=' + OneLine(value)));
    }
    const Lines& loaded = Load(file);
    if (!loaded.readable)
        return false;  // rewriting would lose what could not be read
    QList<Line> lines = loaded.lines;
    const auto range = SectionRange(lines, section);
    if (!range) {
        if (!lines.isEmpty() && !lines.back().text.trimmed().isEmpty())
            lines.append(Classify(QString()));
        lines.append(Classify(u'[' + section.trimmed() + u']'));
        lines.append(fresh);
        return Save(file, lines);
    }
    // Blank lines closing the section stay, keeping the file's spacing.
    qsizetype end = range->second;
    while (end > range->first && lines[end - 1].text.trimmed().isEmpty())
        --end;
    // Texts must match line for line; a comment or an inner blank line in the section makes the
    // counts differ, so the section is rewritten and those lines are replaced too.
    const bool same = end - range->first == fresh.size()
                      && std::equal(fresh.cbegin(), fresh.cend(), lines.cbegin() + range->first,
                                    [](const Line& a, const Line& b) { return a.text == b.text; });
    if (same)
        return true;
    lines.remove(range->first, end - range->first);
    for (qsizetype i = 0; i < fresh.size(); ++i)
        lines.insert(range->first + i, fresh[i]);
    return Save(file, lines);
}

QList<std::pair<QString, QString>> ProfileSectionValues(const QString& file, const QString& section)
{
    QList<std::pair<QString, QString>> values;
    const QList<Line>& lines = Load(file).lines;
    const auto range = SectionRange(lines, section);
    if (!range)
        return values;
    for (qsizetype i = range->first; i < range->second; ++i) {
        if (lines[i].kind != Line::Kind::Key)
            continue;
        // Only the first of duplicated keys is taken; the linear search keeps file order.
        const bool seen = std::any_of(values.cbegin(), values.cend(),
                                      [&](const auto& v) { return SameTextNoCase(v.first, lines[i].name); });
        if (!seen)
            values.append({lines[i].name, Unquoted(lines[i].value)});
    }
    return values;
}

QList<std::pair<QString, QString>> ProfileValueInEverySection(const QString& file, const QString& key)
{
    // Section names folded as the case rule compares them, so that a file of
    // thousands of sections is read in one pass.
    const auto folded = [](QString name) {
        for (QChar& c : name)
            c = c.toUpper();
        return name;
    };
    QList<std::pair<QString, QString>> values;
    QSet<QString> seenSections;
    QString section;
    bool inFirst = false;  // within the first section of its name
    bool found = false;    // the key already taken from this section
    for (const Line& line : Load(file).lines) {
        if (line.kind == Line::Kind::Section) {
            const QString name = folded(line.name);
            // Only the first header of each name opens a section to read; later duplicates are
            // skipped, matching what SectionRange finds.
            inFirst = !seenSections.contains(name);
            seenSections.insert(name);
            // Reported with the spelling of that first header.
            section = line.name;
            found = false;
        } else if (line.kind == Line::Kind::Key && inFirst && !found && SameTextNoCase(line.name, key.trimmed())) {
            values.append({section, Unquoted(line.value)});
            found = true;
        }
    }
    return values;
}

QStringList ProfileSections(const QString& file)
{
    QStringList names;
    for (const Line& line : Load(file).lines) {
        if (line.kind != Line::Kind::Section)
            continue;
        // The spelling of the first header of each name is kept.
        const bool seen = std::any_of(names.cbegin(), names.cend(), [&](const QString& n) { return SameTextNoCase(n, line.name); });
        if (!seen)
            names.append(line.name);
    }
    return names;
}

QStringList ProfileKeys(const QString& file, const QString& section)
{
    QStringList names;
    const QList<Line>& lines = Load(file).lines;
    const auto range = SectionRange(lines, section);
    if (!range)
        return names;
    for (qsizetype i = range->first; i < range->second; ++i) {
        if (lines[i].kind != Line::Kind::Key)
            continue;
        const bool seen = std::any_of(names.cbegin(), names.cend(), [&](const QString& n) { return SameTextNoCase(n, lines[i].name); });
        if (!seen)
            names.append(lines[i].name);
    }
    return names;
}

bool ProfileHasKey(const QString& file, const QString& section, const QString& key)
{
    // True also for a key with an empty value.
    return RawValue(file, section, key).has_value();
}

bool DeleteProfileKey(const QString& file, const QString& section, const QString& key)
{
    // Every section of that name is searched, so each copy of the key goes, including copies in
    // duplicated sections.
    return RemoveLines(file, section, [&](const Line& line) {
        return line.kind == Line::Kind::Key && SameTextNoCase(line.name, key.trimmed());
    });
}

bool DeleteProfileSection(const QString& file, const QString& section)
{
    // Each header of that name goes with every line up to the next header, comments and blank
    // lines included.
    return RemoveLines(file, section, [](const Line&) { return true; });
}

}  // namespace qel
