/*
 * Turns the journal list into what the journal window shows, without touching the window itself.
 * SelectJournalEntries runs each entry through JournalEntryPasses, collecting the passing ones
 * with their sum and the list's total; the grid, the count text and the exports are then built
 * from that selection. The cells come from JournalCell, which both the screen rows and the file
 * rows use, the files swapping the kind's picture for its plain name. Saving asks for a path,
 * picks the format by its extension and writes the rows.
 */
#include "journal/journal_view.h"

#include "core/cursors.h"
#include "core/database.h"
#include "core/pick_and_input.h"
#include "text/dates.h"
#include "text/strings.h"
#include "text/words.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {

using F = TDane::Field;
using E = TDziennikItem;

// Titles are stored with CR LF line ends; OnOneLine replaces this pair first.
const QString kLineEnd = QStringLiteral("\r\n");

// Kinds above this belong to no filter box.
constexpr int kLastFilteredKind = 55;

// The kinds a reprint belongs to the invoice register.
constexpr int kInvoice = 10;

// Drops the time of day, so date bounds compare calendar days only.
double WholeDay(TDateTime date)
{
    return std::floor(date);
}

QString OnOneLine(const QString& text, const QString& joint)
{
    // The CR LF pair is replaced before lone CR and LF, so "a\r\nb" joined with ", " gives "a, b"
    // and not "a, , b".
    QString line = text;
    line.replace(kLineEnd, joint);
    line.replace(u'\r', joint);
    line.replace(u'\n', joint);
    return line;
}

QString ShortenedIf(bool shorten, int maxLength, const QString& text)
{
    return shorten ? Shorten(maxLength, text) : text;
}

QString AmountCell(const TDziennikItem& entry)
{
    const Money amount = entry.g.c[E::cKwota];
    // A zero amount shows "-" unless the entry asks for its amount to be printed; any non-zero
    // amount always shows.
    return entry.Flag(E::bDrukujKwote) || !amount.isZero() ? FormatMoney(amount) : QStringLiteral("-");
}

QString PartyLines(const QString& label, const TDane& d)
{
    // Label and tax number, then name and person in brackets, then address, postal code and city,
    // on three mark-up lines.
    return QStringLiteral("%1:   %2<br>%3 (%4)<br>%5, %6 %7")
        .arg(label, d[F::NIP], d[F::Nazwa], d[F::ImieNazwisko], d[F::Adres], d[F::Kod], d[F::Miasto]);
}

}  // namespace

bool JournalFilter::AnyGroup() const
{
    return std::any_of(groups.begin(), groups.end(), [](bool on) { return on; });
}

bool JournalEntryPasses(const TDziennikItem& entry, const JournalFilter& filter)
{
    // With no box ticked, kinds are not filtered at all; otherwise the kind must sit in at least
    // one ticked box.
    if (filter.AnyGroup()) {
        const int kind = entry.Kind();
        // Kinds above 55 are rejected here; kinds 53 to 55 get past this but then fail
        // InJournalGroup, having no table row.
        if (kind > kLastFilteredKind)
            return false;
        bool inGroup = false;
        for (int k = 0; k < kJournalGroupCount && !inGroup; ++k)
            inGroup = filter.groups[k] && InJournalGroup(kind, static_cast<JournalGroup>(k));
        if (!inGroup)
            return false;
    }
    // An empty date edit sets no bound; an entry without a date always shows.
    if (const TDateTime date = entry.g.d[E::dData]; date != 0) {
        // Both bounds are inclusive by whole day: with to on day 45000, an entry at 45000.7 gives
        // 45000, not above it, and so passes.
        if (filter.from != 0 && WholeDay(date) < WholeDay(filter.from))
            return false;
        if (filter.to != 0 && WholeDay(date) > WholeDay(filter.to))
            return false;
    }
    // Case is ignored; an empty search text imposes no condition.
    if (!filter.content.isEmpty() && !ContainsNoCase(filter.content, entry.g.s.Value(E::sTresc)))
        return false;
    if (!filter.name.isEmpty()) {
        // Each of the four on its own: a one-line search text never spans two.
        const bool found = ContainsNoCase(filter.name, entry.wystawca[F::Id]) ||
                           ContainsNoCase(filter.name, entry.wystawca[F::Nazwa]) ||
                           ContainsNoCase(filter.name, entry.odbiorca[F::Id]) ||
                           ContainsNoCase(filter.name, entry.odbiorca[F::Nazwa]);
        if (!found)
            return false;
    }
    return true;
}

JournalSelection SelectJournalEntries(tQelList& journal, const JournalFilter& filter)
{
    // total counts every item of the list, also those that are not journal entries or do not pass,
    // while sum adds only the amounts of passing entries.
    JournalSelection selection;
    selection.total = journal.Count();
    for (int k = 0; k < selection.total; ++k) {
        auto* entry = dynamic_cast<TDziennikItem*>(journal.ItemAt(k));
        if (!entry || !JournalEntryPasses(*entry, filter))
            continue;
        selection.entries.append(entry);
        selection.sum += entry->g.c[E::cKwota];
    }
    return selection;
}

const QStringList& JournalColumnTitles()
{
    static const QStringList titles = {
        QStringLiteral("lp"),   QStringLiteral("rodzaj"), QStringLiteral("kontrahent"), QStringLiteral("data druku"),
        QStringLiteral("data"), QStringLiteral("kwota"),  QStringLiteral("wystawca"),   QStringLiteral("tytułem"),
    };
    return titles;
}

bool JournalColumnRightAligned(int column)
{
    // Columns lp, data druku, data and kwota are right-aligned; their order follows
    // JournalColumnTitles.
    return column == 0 || column == 3 || column == 4 || column == 5;
}

QString JournalCell(const TDziennikItem& entry, int number, int column, bool shorten)
{
    switch (column) {
    case 0:
        return QString::number(number);
    case 1:
        return KindIcon(entry) + u' ' + KindName(entry.Kind());
    case 2:
        // With shorten off, as for file exports, texts stay full length; on screen they are cut to
        // 50, 40 and 70 characters.
        return ShortenedIf(shorten, 50, ProperCase(entry.odbiorca[F::Nazwa]));
    case 4:
        return ShortDateTextOrEmpty(entry.g.d[E::dData]);
    case 5:
        return AmountCell(entry);
    case 6:
        return ShortenedIf(shorten, 40, ProperCase(entry.wystawca[F::Nazwa]));
    case 7:
        return ShortenedIf(shorten, 70, OnOneLine(entry.g.s.Value(E::sTresc), QStringLiteral(" ")));
    default:
        return {};  // "data druku" stays empty
    }
}

QStringList JournalRowCells(const TDziennikItem& entry, int number, bool shorten)
{
    QStringList cells;
    cells.reserve(kJournalColumns);
    for (int column = 0; column < kJournalColumns; ++column)
        cells.append(JournalCell(entry, number, column, shorten));
    return cells;
}

QString JournalCountText(const JournalSelection& selection)
{
    // An empty selection gives the "none found" message with the list's total, never a sum of
    // zero.
    const int rows = static_cast<int>(selection.entries.size());
    const QString total = QStringLiteral("    ogółem w bazie: <b>%1</b>").arg(selection.total);
    if (rows == 0)
        return QStringLiteral("Nie znalazłem <b>żadnych</b> druków!") + total;
    return QStringLiteral("pasuje <b>%1</b> %2    na sumę: <b>%3</b>,")
               .arg(QString::number(rows), PluralNoun(rows, QStringLiteral("druk"), QStringLiteral("druki"),
                                                      QStringLiteral("druków")),
                    FormatMoney(selection.sum)) +
           total;
}

QStringList JournalPreviewLines(const TDziennikItem& entry)
{
    // The issuer block always shows; the recipient block is added only when it holds something.
    QStringList lines = {
        QStringLiteral("rodzaj: <b>") + KindIcon(entry) + u' ' + KindName(entry.Kind()),
        PartyLines(QStringLiteral("wystawca"), entry.wystawca),
        QStringLiteral("kwota:   <b>") + FormatMoney(entry.g.c[E::cKwota]),
        QStringLiteral("tytułem:<br>") + OnOneLine(entry.g.s[E::sTresc], QStringLiteral(", ")),
    };
    const TDane& r = entry.odbiorca;
    if (!r[F::Id].isEmpty() || !r[F::Nazwa].isEmpty() || !r[F::Miasto].isEmpty() || !r[F::ImieNazwisko].isEmpty())
        lines.append(PartyLines(QStringLiteral("odbiorca"), r));
    // These notes go onto the last line, which is the recipient block when it was added and the
    // title line otherwise.
    if (entry.Flag(E::bByloNaZbiorowce))
        lines.last() += QStringLiteral("<hr><br>już był na zbiorówce");
    lines.last() += QStringLiteral("<br>") + entry.g.s[E::sDodatkowyTekst];
    return lines;
}

qel::TableRows JournalExportRows(const JournalSelection& selection, bool shorten)
{
    qel::TableRows rows;
    // One row more than the entries, for the header.
    rows.reserve(selection.entries.size() + 1);
    rows.append(JournalColumnTitles());
    int number = 0;
    for (const TDziennikItem* entry : selection.entries) {
        // Rows are numbered from 1 in selection order, the same numbering as the grid's lp column.
        QStringList cells = JournalRowCells(*entry, ++number, shorten);
        cells[1] = KindName(entry->Kind());  // the picture is for the screen
        rows.append(cells);
    }
    return rows;
}

QString JournalSaveTitle()
{
    return QStringLiteral("Wybierz format zapisu...");
}

QString JournalSaveFilter()
{
    return QStringLiteral("TXT: plik tekstowy|*.txt|HTM: pliki HTML|*.htm|DOC: plik Worda 97/2000 (RTF)|*.rtf|"
                          "XLS: plik Excela 2007 (XLSX)|*.xlsx");
}

QString JournalSaveFileName()
{
    return QStringLiteral("Dziennik Wertala.txt");
}

qel::TableFormat JournalFileFormat(const QString& path)
{
    // The extension is matched case-blind: "htm" or "html" gives HTML, "xls" or "xlsx" gives XLSX,
    // "rtf" or "doc" gives RTF, and anything else, including "txt" or none, gives tab-separated
    // text.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix.startsWith(QStringLiteral("htm")))
        return qel::TableFormat::Html;
    if (suffix.startsWith(QStringLiteral("xls")))
        return qel::TableFormat::Xlsx;
    if (suffix == u"rtf" || suffix == u"doc")
        return qel::TableFormat::Rtf;
    return qel::TableFormat::Tabbed;
}

bool SaveJournalSelection(const JournalSelection& selection)
{
    const QString path =
        qel::AskSaveFile(JournalSaveTitle(), JournalSaveFileName(), JournalSaveFilter(), qel::DefaultDatabaseFolder());
    // An empty path, from a cancelled dialog, is the only case that returns false.
    if (path.isEmpty())
        return false;
    QString error;
    bool written = false;
    {
        // The wait cursor lives only for the write itself, so it is gone before any error is
        // raised.
        qel::CursorScope saving(qel::crSave);
        written = qel::WriteTableFile(path, JournalFileFormat(path), JournalExportRows(selection),
                                      QStringLiteral("Dziennik Wertala"), &error);
    }
    // After the write attempt the function returns true whether or not the write succeeded.
    if (!written)
        qel::RaiseTableFileError(path, error);
    return true;
}

QString ReprintMessage(int kind)
{
    // Only kind 10 gets the pointer to the invoice lists; kind 24 and every other kind get the
    // general answer below.
    if (kind == kInvoice)
        return QStringLiteral("Powtórne drukowanie faktury możliwe jest w Rejestrze sprzedaży lub w wykazie "
                              "wystawionych faktur.");
    // The other kinds are printed again by the family's own modules, which
    // this program does not carry.
    return QStringLiteral("Dla tego rodzaju druku funkcja ponawiania wydruku nie jest dostępna.");
}
