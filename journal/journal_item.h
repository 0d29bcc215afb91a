#pragma once

#include "contacts/contact_item.h"
#include "core/generic_items.h"

#include <array>

// An entry of the journal of printed documents (type 4029), shared byte for
// byte with the family's other programs: the generic payload, the issuer's and
// the recipient's contact data, then two blocks of the family's modules that
// this program keeps as read and never interprets.
class TDziennikItem : public TqelGenericItem {
public:
    QEL_CLASS(TDziennikItem)

    static constexpr int kFormBlockSize = 225;
    static constexpr int kExtraBlockSize = 92;

    // The generic payload as an entry uses it: g.i[], g.s[], g.c[], g.d[] and g.b[].
    static constexpr int iRodzaj = 0;  // kind of document; only the low byte counts
    static constexpr int sTresc = 2, sNumer = 5, sDodatkowyTekst = 6;
    static constexpr int cKwota = 0, cPobranie = 1, cOplataPocztowa = 2;
    static constexpr int dData = 0;  // 0: no date
    static constexpr int bEliksir = 0, bGotowkowy = 1, bDrukujKwote = 2, bDrukujDate = 3, bSumowanie = 4,
                         bByloNaZbiorowce = 6, bPotwierdzony = 7;

    TDane wystawca;  // the issuer
    TDane odbiorca;  // the recipient
    std::array<char, kFormBlockSize> formBlock{};
    std::array<char, kExtraBlockSize> extraBlock{};
    // How many entries a summary entry holds; in memory only.
    int licznik = 0;

    int Kind() const { return g.i[iRodzaj] & 0xFF; }
    bool Flag(int k) const { return g.b[k] != 0; }
    void SetFlag(int k, bool on) { g.b[k] = on ? 1 : 0; }

    void Load(tQelStream& stream) override;
    void Store(tQelStream& stream) const override;
    QString ExportString(QChar separator) const override;
    QString ExportTitleString(QChar separator) const override;
    void Assign(const TqelGenericItem* other) override;
    bool IsEqual(const TqelGenericItem* other) const override;
};

void RegisterJournalClasses();  // TDziennikItem as 4029

// The filter boxes of the journal window, in its order.
enum class JournalGroup : int { Przelewy, Wplaty, ZUS, Kasowe, Faktury, Inne, Poczta };
inline constexpr int kJournalGroupCount = 7;

QString KindName(int kind);   // "wezwanie"; "-" for a code without a name
QString KindClass(int kind);  // "inne"
// The kind's picture tag, e.g. <IMG src="res://TDI_ZUS" align="bottom">.
QString KindIcon(const TDziennikItem& entry);
QString KindIconName(int kind);  // "TDI_ZUS"; "TDI_" for kinds without a picture of their own
bool InJournalGroup(int kind, JournalGroup group);
// Transfers, tax and social-insurance payments.
bool IsPaymentOrder(int kind);
// Payment orders, cash documents, money orders and notes.
bool IsPayment(const TDziennikItem& entry);

// The entry's one-line description in mark-up: date, kind, amount, issuer,
// recipient and title, after the kind's picture.
QString JournalLine(const TDziennikItem& entry);

// The entry for support tools, TAB-separated: kind, title (on one line),
// number, amount, date (yyyy-mm-dd), the eleven flags as digits, the issuer's
// and the recipient's identifiers; and the column names.
QString JournalDumpLine(const TDziennikItem& entry);
QString JournalDumpTitle();

// Adds another entry into a summary entry (one with bSumowanie set): the
// amounts add up, the counter grows, and what differs between them is cleared
// (a kind that differs becomes 53).
void AddToSummary(TDziennikItem& summary, const TDziennikItem& other);
inline constexpr int kMixedKinds = 53;
