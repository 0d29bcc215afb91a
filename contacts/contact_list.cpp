/*
 * Turns the contact database into what its list and picker windows show and do, without a window:
 * row and description mark-up, the group list, sorting, moving a record, taking duplicate records
 * out and saving or returning them, a lower-cased summary index for the picker's filter, and
 * parsing an import file's lines into new records. TakeOutClones fills a TakenOutClones holder
 * that owns the records until PutClonesBack or SaveClones empties it, so its destructor frees only
 * what neither of those took. ContactFilter keeps one summary per database position and must be
 * refreshed after the database changes, or its row numbers point at the wrong records.
 */
#include "contacts/contact_list.h"

#include "core/messages.h"
#include "core/pick_and_input.h"
#include "platform/clock.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "text/strings.h"

#include <QDir>
#include <QStringDecoder>

#include <algorithm>

using F = TDane::Field;

namespace {

// Null for any record that is not a contact; the picker indexes such a record as an empty summary.
const TDane* DaneOf(const qel::Persistent* item)
{
    const auto* contact = dynamic_cast<const tQelItem*>(item);
    return contact ? &contact->dane : nullptr;
}

bool HasLetter(const QString& line)
{
    for (const QChar c : line)
        if (c.isLetter())
            return true;
    return false;
}

// Control characters other than TAB: not a line of text.
bool IsBinary(const QString& line)
{
    for (const QChar c : line)
        if (c.unicode() < 32 && c != u'\t')
            return true;
    return false;
}

// Files of today's programs are often UTF-8: read as such when they carry its
// mark or are valid UTF-8 with letters beyond ASCII; else Windows-1250, whose
// Polish letters never form valid UTF-8 sequences.
QString DecodeImport(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // Pure ASCII skips the UTF-8 test, since Windows-1250 reads those bytes the same way.
    const bool ascii = std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8.decode(bytes);
        // One malformed sequence anywhere rejects the whole file as UTF-8; lines are never decoded
        // one by one.
        if (!utf8.hasError())
            return text;
    }
    return qel::DecodeCp1250(bytes);
}

// The summary as read: its tags dropped. The document mark-up's own plain-text
// conversion does far more than a summary needs, and a picker makes one for
// every record of the database.
QString WithoutTags(const QString& markup)
{
    // Everything from a < to the next > is dropped, so "<b>ABC</b>: x" gives "ABC: x"; entities
    // such as &amp; stay as written.
    QString plain;
    plain.reserve(markup.size());
    bool inTag = false;
    for (const QChar c : markup) {
        if (c == u'<')
            inTag = true;
        else if (c == u'>')
            inTag = false;
        else if (!inTag)
            plain += c;
    }
    return plain;
}

}  // namespace

QString ListRowText(const tQelItem& item, const QString& besideNip)
{
    const TDane& d = item.dane;
    QString text;
    // Details are shown when any of identifier, name, address, code or town is filled; a record
    // with none of them shows only a dash.
    if (!d[F::Id].isEmpty() || !d[F::Nazwa].isEmpty() || !d[F::Adres].isEmpty() || !d[F::Kod].isEmpty() ||
        !d[F::Miasto].isEmpty())
        text = QStringLiteral("<b>%1</b>: %2<br>%3<br>NIP: %4%5 · REGON: %6 · PESEL: %7")
                   .arg(d[F::Id], d[F::Nazwa], AddressText(d[F::Adres], d[F::Kod], d[F::Miasto], true), d[F::NIP],
                        besideNip.isEmpty() ? QString() : QStringLiteral(" · ") + besideNip, d[F::Regon], d[F::PEsel]);
    else
        text = QStringLiteral("-");
    // The default marker is added after either form, and the closing tag follows in every case.
    if (item.domyslny)
        text += QStringLiteral("<br><b>· domyślny »");
    return text + QStringLiteral("</b>");
}

QString ListDescription(const tQelItem* item)
{
    if (!item)
        return {};
    return QStringLiteral("<br><hr><br>") + ContactSummary(item->dane) + QStringLiteral("<br>") +
           ContactDetails(item->dane);
}

QString ElementCountText(int position, int count)
{
    return QStringLiteral("element %1 z %2").arg(position).arg(count);
}

QStringList ContactGroups(tQelList& database)
{
    QStringList groups;
    for (int i = 0; i < database.Count(); ++i) {
        const auto* item = dynamic_cast<const tQelItem*>(database.ItemAt(i));
        if (!item)
            continue;
        // Decoded on its own: the record keeps its texts as read.
        const QString group = item->g.s.Value(tQelItem::sGrupa);
        // Letter case is ignored for duplicates, so the first spelling seen wins: "Klienci" and
        // then "klienci" keeps only "Klienci".
        if (!group.isEmpty() && !groups.contains(group, Qt::CaseInsensitive))
            groups.append(group);
    }
    return groups;
}

const QStringList& SortOrderNames()
{
    static const QStringList names = {
        QStringLiteral("Identyfikator"), QStringLiteral("Nazwa"),    QStringLiteral("Imię i nazwisko"),
        QStringLiteral("Firma"),         QStringLiteral("Adres"),    QStringLiteral("Kod"),
        QStringLiteral("Miejscowość"),   QStringLiteral("Bank"),     QStringLiteral("Konto"),
        QStringLiteral("NIP"),           QStringLiteral("Regon"),    QStringLiteral("Pesel"),
        QStringLiteral("Paszport"),      QStringLiteral("Dowód"),    QStringLiteral("Email"),
        QStringLiteral("Telefon"),       QStringLiteral("Faks"),     QStringLiteral("Komórka"),
    };
    return names;
}

int AskSortOrder()
{
    return qel::Pick(SortOrderNames(), QStringLiteral("Wybierz porządek sortowania"), QStringLiteral("Sortowanie"),
                     -1);
}

bool SortContacts(tQelList& database, int key)
{
    try {
        // Each record is cast to a contact; CompareContacts receives null for any other kind.
        database.Sort([key](const qel::Persistent* a, const qel::Persistent* b) {
            return CompareContacts(dynamic_cast<const tQelItem*>(a), dynamic_cast<const tQelItem*>(b), key) < 0;
        });
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

int MoveContact(tQelList& database, int index, int delta)
{
    // Example: index 3 with delta -1 gives target 2; the record is extracted and inserted there,
    // and 2 is returned. Index 0 with delta -1 gives target -1, so 0 comes back and nothing moves.
    const int target = index + delta;
    if (index < 0 || index >= database.Count() || target < 0 || target >= database.Count())
        return index;
    database.Insert(target, database.Extract(index));
    return target;
}

TakenOutClones::~TakenOutClones()
{
    for (qel::Persistent* item : items)
        delete item;
}

void TakeOutClones(tQelList& database, TakenOutClones& clones)
{
    clones.countBefore = database.Count();
    // k advances only when the record stays, because an extraction moves the next record into
    // position k.
    for (int k = 0; k < database.Count();) {
        qel::Persistent* item = database.ItemAt(k);
        if (database.HasDuplicate(item))
            clones.items.push_back(database.Extract(k));
        else
            ++k;
    }
    // countBefore minus countAfter equals the number of records now held in clones.items.
    clones.countAfter = database.Count();
    // Raised only after the scan, when nothing was extracted and the database is unchanged.
    if (clones.items.empty())
        RaiseError(QStringLiteral("Nie było klonów."));
}

void PutClonesBack(tQelList& database, TakenOutClones& clones)
{
    for (qel::Persistent* item : clones.items)
        database.Add(item);
    // Cleared so the holder's destructor does not free records the database now holds.
    clones.items.clear();
}

QString SaveClones(TakenOutClones& clones)
{
    // The name is stamped to the second, so saves made in different seconds never share a file.
    const QString name = QDir(qel::ProgramFolder()).filePath(
        qel::Now().toString(QStringLiteral("yyyyMMdd_HHmmss")) + QStringLiteral("usunięte.dat"));
    tQelList removed;
    for (qel::Persistent* item : clones.items)
        removed.Add(item);
    // Cleared before saving: from here the records belong to removed whether or not the save
    // succeeds, and the holder frees nothing.
    clones.items.clear();
    const bool saved = removed.SaveToFile(name, true);
    return saved ? name : QString();
}

// --- the picker ---------------------------------------------------------------------

ContactFilter::ContactFilter(tQelList& database) : database_(database)
{
    // Built at once, so Matching works on a freshly constructed filter.
    Refresh();
}

void ContactFilter::Refresh()
{
    const int n = database_.Count();
    summaries_.clear();
    summaries_.reserve(n);
    for (int k = 0; k < n; ++k) {
        const TDane* d = DaneOf(database_.ItemAt(k));
        // Index k of summaries_ is database position k; a record that is not a contact gets an
        // empty summary, which only the empty filter matches.
        summaries_.append(d ? WithoutTags(ContactSummary(*d)).toLower() : QString());
    }
}

QList<int> ContactFilter::Matching(const QString& text) const
{
    QList<int> rows;
    rows.reserve(summaries_.size());
    const QString wanted = text.toLower();
    for (int k = 0; k < summaries_.size(); ++k)
        if (wanted.isEmpty() || summaries_[k].contains(wanted))
            rows.append(k);
    return rows;
}

QStringList PickerRowCells(int n, const TDane& d)
{
    // A missing name or firm leaves no stray comma.
    QStringList names;
    for (const F field : {F::ImieNazwisko, F::Firma})
        if (!d[field].trimmed().isEmpty())
            names << d[field];
    return {
        QStringLiteral("%1<br>%2</b>").arg(n).arg(QString()),
        QStringLiteral("%1<br>%2</b>").arg(d[F::NIP], d[F::Regon]),
        Shorten(50, QStringLiteral("<b>%1:</b> %2</b>").arg(d[F::Id], names.join(QStringLiteral(", ")))),
        QStringLiteral("%1<br>%2 <b>%3</b>").arg(d[F::Adres], d[F::Kod], d[F::Miasto]),
    };
}

QString PickerStatusText(int row, int rows, int position, int count)
{
    return QStringLiteral("element %1 z %2 (w bazie: %3 z %4)").arg(row).arg(rows).arg(position).arg(count);
}

QList<tQelItem*> ImportContactLines(const QByteArray& fileBytes, QStringList& errors)
{
    QList<tQelItem*> items;
    // Text files hold no zero bytes; a file that does is no list of contacts.
    const qsizetype zero = fileBytes.indexOf('\0');
    if (zero >= 0) {
        errors.append(QStringLiteral("wiersz %1: to nie jest plik tekstowy").arg(fileBytes.left(zero).count('\n') + 1));
        return items;
    }
    const QStringList lines = DecodeImport(fileBytes).split(u'\n');
    for (int k = 0; k < lines.size(); ++k) {
        QString line = lines[k];
        // Lines of a CR LF file keep a trailing CR after splitting on LF; it is dropped before the
        // checks.
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (IsBinary(line)) {
            // k + 1 numbers lines from 1, counting blank and skipped lines, so the number matches
            // the file.
            errors.append(QStringLiteral("wiersz %1: to nie jest tekst").arg(k + 1));
            continue;
        }
        // Lines without any letter, blank or digits only, are skipped silently and reported
        // nowhere.
        if (!HasLetter(line))
            continue;
        // A line with a TAB is left as it is; without one, 11 or more semicolons make it a
        // semicolon-separated line, e.g. 11 semicolons become 11 TABs and 12 fields.
        if (!line.contains(u'\t') && line.count(u';') > 10)
            line.replace(u';', u'\t');
        // The caller owns the new records.
        auto* item = new tQelItem;
        item->dane.ParseTabLine(line);
        items.append(item);
    }
    return items;
}
