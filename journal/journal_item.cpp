/*
 * Describes each journal document kind through one table indexed by the kind code, and implements
 * how a journal entry is stored, copied and compared. Every kind query (name, class, icon, filter
 * groups, payment tests) goes through RowOf, so a code outside 0–52 falls back to "-", "TDI_" or
 * no group at all. Load and Store read and write the generic payload, issuer, recipient and the
 * two fixed blocks in one order that both must keep. The text helpers build the on-screen line and
 * the tab-separated dump from the entry's fields, and AddToSummary folds entries into a summary
 * entry.
 */
#include "journal/journal_item.h"

#include "text/dates.h"
#include "text/money.h"
#include "text/strings.h"

namespace {

// The picture a kind shows; KindIconName maps each value to a resource name, with None falling to
// the bare "TDI_".
enum class Icon { None, Przelew, ZUS, Kasowe, Faktura, Poczta, Magazyn, Podatki };

// One row of kKinds: the displayed name, the class word and the picture, plus a mask of the filter
// boxes that cover the kind.
struct KindRow {
    const char16_t* name;
    const char16_t* kindClass;
    Icon icon;
    unsigned groups;  // bits of JournalGroup
};

// Turns a filter box into its mask bit by its position in JournalGroup, e.g. Kasowe, the fourth,
// gives 1 << 3 = 8.
constexpr unsigned Bit(JournalGroup group)
{
    return 1u << static_cast<int>(group);
}

using G = JournalGroup;
// One mask per filter box; a row may combine several, as kinds 13 and 18 do with kInne.
constexpr unsigned kPrzelewy = Bit(G::Przelewy), kWplaty = Bit(G::Wplaty), kZUS = Bit(G::ZUS),
                   kKasowe = Bit(G::Kasowe), kFaktury = Bit(G::Faktury), kInne = Bit(G::Inne),
                   kPoczta = Bit(G::Poczta);

// Codes 0-52; a code without a name shows "-" (the "inne" box still covers 45
// and 47-52).
constexpr KindRow kKinds[] = {
    {u"przelew", u"przelew", Icon::Przelew, kPrzelewy},           // 0
    {u"przelew", u"przelew", Icon::Przelew, kPrzelewy},           // 1
    {u"BDW", u"wpłata", Icon::Przelew, kWplaty},                  // 2
    {u"ZUS", u"ZUS", Icon::ZUS, kZUS},                            // 3
    {u"wpłata", u"wpłata", Icon::Przelew, kWplaty},               // 4
    {u"przekaz", u"przekaz", Icon::Kasowe, kWplaty},              // 5
    {u"zbiorówka", u"inne", Icon::None, kInne},                   // 6
    {u"KP", u"wpłata", Icon::Kasowe, kKasowe},                    // 7
    {u"KW", u"wypłata", Icon::Kasowe, kKasowe},                   // 8
    {u"ZUS", u"ZUS", Icon::ZUS, kZUS},                            // 9
    {u"faktura", u"faktura", Icon::Faktura, kFaktury},            // 10
    {u"nota", u"inne", Icon::None, kInne},                        // 11
    {u"nota", u"inne", Icon::None, kInne},                        // 12
    {u"ZUS", u"ZUS", Icon::ZUS, kZUS | kInne},                    // 13
    {u"wezwanie", u"inne", Icon::None, kInne},                    // 14
    {u"ośw. VAT", u"inne", Icon::None, kInne},                    // 15
    {u"nota kor.", u"inne", Icon::None, kInne},                   // 16
    {u"potw. salda", u"inne", Icon::None, kInne},                 // 17
    {u"koperta", u"poczta", Icon::Poczta, kPoczta | kInne},       // 18
    {u"zam.", u"inne", Icon::Magazyn, kInne},                     // 19
    {u"kwit", u"inne", Icon::None, kInne},                        // 20
    {u"dowód wewn.", u"inne", Icon::None, kInne},                 // 21
    {u"przelew", u"przelew", Icon::Przelew, kPrzelewy},           // 22
    {u"ośw. RR", u"inne", Icon::None, kInne},                     // 23
    {u"faktura RR", u"faktura", Icon::None, kFaktury},            // 24
    {u"ZUS", u"ZUS", Icon::ZUS, kZUS},                            // 25
    {u"przelew", u"przelew", Icon::Przelew, kPrzelewy},           // 26
    {u"przelew", u"przelew", Icon::Przelew, kPrzelewy},           // 27
    {u"przelew", u"przelew", Icon::Przelew, kPrzelewy},           // 28
    {u"przelew", u"przelew", Icon::Przelew, kPrzelewy},           // 29
    {u"przelew zagr.", u"przelew", Icon::None, kPrzelewy},        // 30
    {u"przelew zagr.", u"przelew", Icon::None, kPrzelewy},        // 31
    {u"zlec. wypłaty", u"wypłata", Icon::Kasowe, 0},              // 32
    {u"upow.", u"-", Icon::None, kInne},                          // 33
    {u"wn. nie zaleg.", u"-", Icon::None, kInne},                 // 34
    {u"rekl.", u"-", Icon::None, kInne},                          // 35
    {u"podatki", u"-", Icon::Podatki, kPrzelewy},                 // 36
    {u"podatki", u"-", Icon::Podatki, kPrzelewy},                 // 37
    {u"dow. nadania", u"poczta", Icon::Poczta, kPoczta},          // 38
    {u"str. adresowa", u"poczta", Icon::Poczta, kPoczta},         // 39
    {u"podatki", u"-", Icon::Podatki, kPrzelewy},                 // 40
    {u"Umowa", u"umowa", Icon::None, kInne},                      // 41
    {u"W(Z)", u"W(Z)", Icon::Magazyn, kInne},                     // 42
    {u"P(Z)", u"P(Z)", Icon::Magazyn, kInne},                     // 43
    {u"korespondencja", u"poczta", Icon::Poczta, kPoczta},        // 44
    {u"-", u"-", Icon::None, kInne},                              // 45
    {u"Remanent", u"RM", Icon::Magazyn, kInne},                   // 46
    {u"-", u"-", Icon::None, kInne},                              // 47
    {u"-", u"-", Icon::None, kInne},                              // 48
    {u"-", u"-", Icon::None, kInne},                              // 49
    {u"-", u"-", Icon::None, kInne},                              // 50
    {u"-", u"-", Icon::None, kInne},                              // 51
    {u"-", u"-", Icon::None, kInne},                              // 52
};
// 53 rows, so valid codes run 0 to 52; the table's position is the code, so rows must stay in
// order and new kinds go at the end.
constexpr int kKnownKinds = static_cast<int>(std::size(kKinds));

// The single range check for every kind lookup: a negative code or one of 53 and above (Kind() can
// give up to 255) yields null, which callers turn into their fallback.
const KindRow* RowOf(int kind)
{
    return kind >= 0 && kind < kKnownKinds ? &kKinds[kind] : nullptr;
}

// Codes outside the table count as having no picture, which also makes them fail IsPaymentOrder.
Icon IconOf(int kind)
{
    const KindRow* row = RowOf(kind);
    return row ? row->icon : Icon::None;
}

// The issuer or recipient as the one-line description names it.
QString PartyName(const TDane& d, int maxLength)
{
    // The identifier wins when it is set; the name is used only when it is empty, and either is
    // then put in proper case and cut to maxLength.
    const QString id = d[TDane::Id];
    return Shorten(maxLength, ProperCase(id.isEmpty() ? d[TDane::Nazwa] : id));
}

bool SameText(const TDane& a, const TDane& b)
{
    // Two contact records count as the same when their full tab-separated exports match, i.e.
    // every exported field is equal.
    return a.ExportString(u'\t') == b.ExportString(u'\t');
}

}  // namespace

// --- TDziennikItem ------------------------------------------------------------

void TDziennikItem::Load(tQelStream& stream)
{
    // The order here (payload, issuer, recipient, form block, extra block) must match Store
    // exactly, since the file holds no field markers; the blocks are read at their fixed sizes
    // whatever they contain.
    TqelGenericItem::Load(stream);
    wystawca.Load(stream);
    odbiorca.Load(stream);
    stream.ReadBuffer(formBlock.data(), kFormBlockSize);
    stream.ReadBuffer(extraBlock.data(), kExtraBlockSize);
}

void TDziennikItem::Store(tQelStream& stream) const
{
    // An entry with skip set writes nothing at all, not even the generic payload.
    if (skip)
        return;
    TqelGenericItem::Store(stream);
    wystawca.Store(stream);
    odbiorca.Store(stream);
    stream.WriteBuffer(formBlock.data(), kFormBlockSize);
    stream.WriteBuffer(extraBlock.data(), kExtraBlockSize);
}

QString TDziennikItem::ExportString(QChar separator) const
{
    // The issuer's columns follow the generic ones, then the recipient's; ExportTitleString below
    // must list the same column names in the same order.
    return TqelGenericItem::ExportString(separator) + wystawca.ExportString(separator) +
           odbiorca.ExportString(separator);
}

QString TDziennikItem::ExportTitleString(QChar separator) const
{
    // The contact column names come from TDane itself and are repeated, once for the issuer and
    // once for the recipient.
    return TqelGenericItem::ExportTitleString(separator) + TDane::ExportTitleString(separator) +
           TDane::ExportTitleString(separator);
}

void TDziennikItem::Assign(const TqelGenericItem* other)
{
    // The generic payload is always copied; the contact records and blocks only when the source is
    // a journal entry too, otherwise they keep their old values. licznik is not copied.
    TqelGenericItem::Assign(other);
    const auto* entry = dynamic_cast<const TDziennikItem*>(other);
    if (!entry)
        return;
    wystawca = entry->wystawca;
    odbiorca = entry->odbiorca;
    formBlock = entry->formBlock;
    extraBlock = entry->extraBlock;
}

bool TDziennikItem::IsEqual(const TqelGenericItem* other) const
{
    // Beyond the generic payload, both contact records and both blocks must match; licznik is not
    // compared, and a source of another class counts as equal once the generic part matches.
    if (!TqelGenericItem::IsEqual(other))
        return false;
    const auto* entry = dynamic_cast<const TDziennikItem*>(other);
    return !entry || (wystawca == entry->wystawca && odbiorca == entry->odbiorca && formBlock == entry->formBlock &&
                      extraBlock == entry->extraBlock);
}

void RegisterJournalClasses()
{
    // The guard makes repeated calls harmless, so every start-up path may call this; the class is
    // registered under id 4029 only once.
    static bool done = false;
    if (done)
        return;
    done = true;
    qel::RegisterQelClass<TDziennikItem>(4029);
}

// --- kinds ------------------------------------------------------------------------

QString KindName(int kind)
{
    const KindRow* row = RowOf(kind);
    return row ? QString::fromUtf16(row->name) : QStringLiteral("-");
}

QString KindClass(int kind)
{
    const KindRow* row = RowOf(kind);
    return row ? QString::fromUtf16(row->kindClass) : QStringLiteral("-");
}

QString KindIconName(int kind)
{
    // Kinds with Icon::None and codes outside the table both end with the bare "TDI_" below.
    switch (IconOf(kind)) {
    case Icon::ZUS:
        return QStringLiteral("TDI_ZUS");
    case Icon::Podatki:
        return QStringLiteral("TDI_PODATKI");
    case Icon::Przelew:
        return QStringLiteral("TDI_PRZELEW");
    case Icon::Poczta:
        return QStringLiteral("TDI_POCZTA");
    case Icon::Faktura:
        return QStringLiteral("TDI_FAKTURA");
    case Icon::Magazyn:
        return QStringLiteral("TDI_MAGAZYN");
    case Icon::Kasowe:
        return QStringLiteral("TDI_KASOWE");
    case Icon::None:
        break;
    }
    return QStringLiteral("TDI_");
}

QString KindIcon(const TDziennikItem& entry)
{
    return QStringLiteral("<IMG src=\"res://%1\" align=\"bottom\">").arg(KindIconName(entry.Kind()));
}

bool InJournalGroup(int kind, JournalGroup group)
{
    const KindRow* row = RowOf(kind);
    // False for a code outside the table, so such a kind never matches a ticked box.
    return row && (row->groups & Bit(group)) != 0;
}

bool IsPaymentOrder(int kind)
{
    const Icon icon = IconOf(kind);
    // Decided by picture, not code: e.g. kind 36 (Podatki) and kind 13 (ZUS) count, while kind 30
    // counts not, having no picture.
    return icon == Icon::Przelew || icon == Icon::Podatki || icon == Icon::ZUS;
}

bool IsPayment(const TDziennikItem& entry)
{
    // The listed codes count as payments even though their pictures are Przelew, Kasowe or none;
    // e.g. kind 32 has the Kasowe picture but is not listed and not a payment order, so it is no
    // payment.
    const int kind = entry.Kind();
    switch (kind) {
    case 4:
    case 5:
    case 7:
    case 8:
    case 11:
    case 12:
        return true;
    default:
        return IsPaymentOrder(kind);
    }
}

QString JournalLine(const TDziennikItem& entry)
{
    // The issuer is cut to 24 characters, the recipient to 48 and the title to 90, so the line
    // keeps a bounded width.
    return KindIcon(entry) + u' ' +
           QStringLiteral("%1 -- %2 -- <b>%3</b><br>%4 dla <b>%5</b>, %6")
               .arg(ShortDateText(entry.g.d[TDziennikItem::dData]), KindName(entry.Kind()),
                    FormatMoney(entry.g.c[TDziennikItem::cKwota]), PartyName(entry.wystawca, 24),
                    PartyName(entry.odbiorca, 48), Shorten(90, entry.g.s[TDziennikItem::sTresc]));
}

QString JournalDumpLine(const TDziennikItem& entry)
{
    QString flags;
    // One digit per flag, in the order of g.b, so column positions match the bXxx indices.
    for (const quint8 b : entry.g.b)
        flags += b ? u'1' : u'0';
    QString title = entry.g.s[TDziennikItem::sTresc];
    // The title is passed through the entry's own export normalization with the tab as separator,
    // so the dumped row keeps its column count.
    entry.NormalizeExportString(title, u'\t');
    const TDateTime date = entry.g.d[TDziennikItem::dData];
    // A date of 0 means "no date" and leaves the date column empty rather than formatting day
    // zero.
    return QStringList{QString::number(entry.Kind()), title, entry.g.s[TDziennikItem::sNumer],
                       MoneyToShortText(entry.g.c[TDziennikItem::cKwota]),
                       date != 0 ? PolishFormatDateTime(QStringLiteral("yyyy-mm-dd"), date) : QString(), flags,
                       entry.wystawca[TDane::Id], entry.odbiorca[TDane::Id]}
        .join(u'\t');
}

QString JournalDumpTitle()
{
    return QStringLiteral("rodzaj\ttreść\tnumer\tkwota\tdata\tflagi\twystawca\todbiorca");
}

void AddToSummary(TDziennikItem& summary, const TDziennikItem& other)
{
    // Only an entry with bSumowanie set collects others; for any other entry this does nothing.
    if (!summary.Flag(TDziennikItem::bSumowanie))
        return;
    // The three amounts add up; e.g. a summary of 100.00 taking an entry of 50.00 holds 150.00 and
    // a licznik one higher.
    for (const int k : {TDziennikItem::cKwota, TDziennikItem::cPobranie, TDziennikItem::cOplataPocztowa})
        summary.g.c[k] += other.g.c[k];
    ++summary.licznik;
    // Each field the two entries disagree on is cleared, so what remains is only what every
    // collected entry shares: a contact record differing in any exported field becomes empty, and
    // a differing date becomes 0 (no date).
    if (!SameText(summary.wystawca, other.wystawca))
        summary.wystawca = TDane();
    if (!SameText(summary.odbiorca, other.odbiorca))
        summary.odbiorca = TDane();
    if (summary.g.d[TDziennikItem::dData] != other.g.d[TDziennikItem::dData])
        summary.g.d[TDziennikItem::dData] = 0;
    // Mixed kinds become kMixedKinds (53), which is outside the table, so the summary shows "-"
    // and matches no filter box.
    if (summary.Kind() != other.Kind())
        summary.g.i[TDziennikItem::iRodzaj] = kMixedKinds;
    for (const int k : {TDziennikItem::sTresc, TDziennikItem::sNumer})
        if (summary.g.s[k] != other.g.s[k])
            summary.g.s[k].clear();
}
