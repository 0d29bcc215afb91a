/*
 * Tests how a journal entry reads, writes, copies, compares, exports and describes itself. Records
 * are built byte by byte in the stored layout: a generic payload of eleven strings, eleven 32-bit
 * ints, eleven 64-bit ints, eleven bytes and eleven doubles, then the issuer and the recipient as
 * eighteen strings each, then the form block and the extra block. Load must consume exactly those
 * bytes and Store must give them back unchanged, both alone and inside a list file. The remaining
 * tests cover Assign and IsEqual, the export and dump lines, the per-kind tables of names,
 * classes, icons, filter boxes and payment tests, and the summary arithmetic.
 */
#include "journal_fixture.h"
#include "stored_bytes.h"

#include "core/database.h"
#include "core/database_dump.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "text/dates.h"

#include <QStringList>

#include <memory>

namespace {

using F = TDane::Field;
using E = TDziennikItem;

// The generic payload with every field set, distinct per record.
QByteArray Generic(int r)
{
    // String 2 is the two-line title read back as sTresc; strings whose index divides by 3 (0, 3,
    // 6, 9) are empty and the rest read "pole k Żółw", with string 5 shown as the number in the
    // dump.
    QByteArray bytes;
    for (int k = 0; k < 11; ++k)
        bytes += Str(k == 2 ? U("Czynsz za marzec\r\nlokal nr %1").arg(r) : k % 3 ? U("pole %1 Żółw").arg(k) : QString());
    // Int 0 is the kind, 14 + r, so record r has kind 14 + r.
    for (int k = 0; k < 11; ++k)
        bytes += Raw<qint32>(k == 0 ? 14 + r : -k * 1000 + r);
    // Int64 0 is -r, which the dump shows as 0 for r = 0 and -0,0001 for r = 1, so this raw value
    // is counted in ten-thousandths.
    for (int k = 0; k < 11; ++k)
        bytes += Raw<qint64>(k * 12345678 - r);
    // The flag bytes alternate starting at r mod 2; for r = 0 the dump's flag column reads
    // 01010101010.
    for (int k = 0; k < 11; ++k)
        bytes += Raw<quint8>(static_cast<quint8>((k + r) % 2));
    // Double 0 is the date, 37611 + r, which the dump shows as 2002-12-21 and then 2002-12-22.
    for (int k = 0; k < 11; ++k)
        bytes += Raw<double>(k == 0 ? 37611.0 + r : k * 0.5);
    return bytes;
}

// The issuer in the stored form: every pair split, web page and document triple set.
QByteArray IssuerBytes()
{
    // Several strings hold values split by '|': the second half of the fifth string is read as
    // AdresWysylki and the second half of the fifteenth as www, while the fourteenth holds three
    // values.
    QByteArray bytes;
    for (const char* text : {"ŻUK", "Przedsiębiorstwo Żuk", "Józef Żuk", "Żuk sp. z o.o.", "ul. Łąkowa 5|skr. poczt. 12",
                             "90-001|90-950", "Łódź|Łódź 1", "PKO BP", "10 1020 3040", "725-000-11-22", "471234567",
                             "44051401359", "AB123|EL 12345", "ABC 123456|Prezydent m. Łodzi|1999-05-01",
                             "biuro@zuk.pl|www.zuk.pl", "42 630 00 00", "42 630 00 01", "601 000 000"})
        bytes += Str(U(text));
    return bytes;
}

// The recipient as a save writes a plainer record: pairs stored once, no web page.
QByteArray RecipientBytes()
{
    // Store must reproduce this form exactly. A single value fills both halves of its pair on
    // load, which is why MiastoWysylki reads Warszawa.
    QByteArray bytes;
    for (const char* text : {"KOWAL", "Jan Kowalski", "Jan Kowalski", "", "ul. Polna 1", "00-950", "Warszawa", "", "",
                             "", "", "", "", "||", "jan@kowal.pl", "", "", ""})
        bytes += Str(U(text));
    return bytes;
}

// Record r's blocks start at the byte value where record r - 1 stopped, so
// that three records give both blocks every value 0-255.
QByteArray Block(int size, int r)
{
    // Byte k of record r is (r * size + k) mod 256; for example size 10 and r = 2 give the bytes
    // 20 to 29.
    QByteArray bytes(size, '\0');
    for (int k = 0; k < size; ++k)
        bytes[k] = static_cast<char>((r * size + k) % 256);
    return bytes;
}

QByteArray RecordBytes(int r)
{
    // The parts follow the order Load reads; if one part is moved, every field after it is read
    // from the wrong bytes.
    return Generic(r) + IssuerBytes() + RecipientBytes() + Block(E::kFormBlockSize, r) + Block(E::kExtraBlockSize, r);
}

// A Remaining of zero proves Load reads the whole record and nothing past it; comparing the bytes
// after Store proves nothing is changed between load and store.
TEST_F(JournalTest, RecordsBuiltByteByByteAreStoredBackUnchanged)
{
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        const QByteArray bytes = RecordBytes(r);
        tQelStream in(bytes);
        E entry;
        entry.Load(in);
        EXPECT_EQ(in.Remaining(), 0);
        EXPECT_EQ(entry.Kind(), 14 + r);
        EXPECT_EQ(entry.g.s[E::sTresc], U("Czynsz za marzec\r\nlokal nr %1").arg(r));
        EXPECT_EQ(entry.wystawca[F::AdresWysylki], U("skr. poczt. 12"));
        EXPECT_EQ(entry.wystawca[F::www], U("www.zuk.pl"));
        EXPECT_EQ(entry.odbiorca[F::Id], U("KOWAL"));
        EXPECT_EQ(entry.odbiorca[F::MiastoWysylki], U("Warszawa"));
        EXPECT_EQ(static_cast<unsigned char>(entry.formBlock[0]), (r * E::kFormBlockSize) % 256);
        EXPECT_EQ(static_cast<unsigned char>(entry.extraBlock[91]), (r * E::kExtraBlockSize + 91) % 256);
        tQelStream out;
        entry.Store(out);
        EXPECT_EQ(out.Data(), bytes);
    }
}

// The record bytes appear unchanged inside the list file along with the 16-bit type 4029.
// Reloading and saving to a second path must give an identical file.
TEST_F(JournalTest, AJournalFileReadsAndWritesBackByteForByte)
{
    // Three entries under type 4029 in a list file, as a family program writes it.
    tQelList list;
    for (int r = 0; r < 3; ++r) {
        tQelStream in(RecordBytes(r));
        auto* entry = new E;
        entry->Load(in);
        list.Add(entry);
    }
    const QString path = home_.file(QStringLiteral("Dziennik Wertala.dat"));
    ASSERT_TRUE(list.SaveToFile(path, false));
    const QByteArray file = ReadFileBytes(path);
    EXPECT_TRUE(file.contains(RecordBytes(1)));
    EXPECT_TRUE(file.contains(Raw<quint16>(4029)));

    tQelList back;
    ASSERT_TRUE(back.LoadFromFile(path, false));
    ASSERT_EQ(back.Count(), 3);
    for (int r = 0; r < 3; ++r) {
        auto* entry = dynamic_cast<E*>(back.Get(r));
        ASSERT_NE(entry, nullptr);
        EXPECT_TRUE(entry->IsEqual(dynamic_cast<E*>(list.Get(r))));
    }
    const QString again = home_.file(QStringLiteral("again.dat"));
    ASSERT_TRUE(back.SaveToFile(again, false));
    EXPECT_EQ(ReadFileBytes(again), file);
}

// Each single change, to an extra-block byte, a recipient field or a form-block byte, breaks
// equality, and Assign restores equality before the next change.
TEST_F(JournalTest, AssignCopiesBothPartiesAndBlocksAndIsEqualComparesThem)
{
    tQelStream in(RecordBytes(1));
    E entry;
    entry.Load(in);
    E copy;
    copy.Assign(&entry);
    EXPECT_TRUE(copy.IsEqual(&entry));
    EXPECT_EQ(copy.wystawca, entry.wystawca);
    EXPECT_EQ(copy.odbiorca, entry.odbiorca);
    EXPECT_EQ(copy.formBlock, entry.formBlock);
    EXPECT_EQ(copy.extraBlock, entry.extraBlock);

    copy.extraBlock[40] = static_cast<char>(copy.extraBlock[40] + 1);
    EXPECT_FALSE(copy.IsEqual(&entry));
    copy.Assign(&entry);
    copy.odbiorca.Set(F::Miasto, U("Kraków"));
    EXPECT_FALSE(copy.IsEqual(&entry));
    copy.Assign(&entry);
    copy.formBlock[224] = 0;
    EXPECT_FALSE(copy.IsEqual(&entry));
    // Another generic record compares by the generic part alone.
    TqelGenericItem generic;
    generic.Assign(&entry);
    EXPECT_TRUE(entry.IsEqual(&generic));
}

// The titles are 55 generic ones (eleven for each of five types) followed by 25 for each party.
// The trailing separator leaves one empty piece after the split, which is the + 1. values[11] is
// the first int, after the eleven strings.
TEST_F(JournalTest, ExportLineIsTheGenericValuesThenBothParties)
{
    tQelStream in(RecordBytes(0));
    E entry;
    entry.Load(in);
    const QStringList titles = entry.ExportTitleString(u'\t').split(u'\t');
    const QStringList values = entry.ExportString(u'\t').split(u'\t');
    ASSERT_EQ(titles.size(), 55 + 25 + 25 + 1);  // every value ends with the separator
    ASSERT_EQ(values.size(), titles.size());
    EXPECT_EQ(titles[0], U("s0"));
    EXPECT_EQ(titles[55], U("id"));
    EXPECT_EQ(titles[80], U("id"));
    EXPECT_EQ(values[11], U("14"));  // i0
    EXPECT_EQ(values[55], U("ŻUK"));
    EXPECT_EQ(values[80], U("KOWAL"));
    EXPECT_EQ(values[81], U("Jan Kowalski"));
}

// DumpDatabase calls the callback with title true for the header and false for each record; a
// record that is not an entry gives an empty string. The lines follow stored order, and the
// title's CR LF shows as '|'.
TEST_F(JournalTest, SupportDumpShowsTheEntriesInStoredOrder)
{
    tQelList list;
    for (int r = 0; r < 2; ++r) {
        tQelStream in(RecordBytes(r));
        auto* entry = new E;
        entry->Load(in);
        list.Add(entry);
    }
    tQelStream file;
    list.SaveToStream(file);
    QStringList lines;
    const QString error = qel::DumpDatabase(file.Data(), lines, [](const tQelObject& record, bool title) {
        const auto* entry = dynamic_cast<const E*>(&record);
        return !entry ? QString() : title ? JournalDumpTitle() : JournalDumpLine(*entry);
    });
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(lines, (QStringList{U("rodzaj\ttreść\tnumer\tkwota\tdata\tflagi\twystawca\todbiorca"),
                                  U("14\tCzynsz za marzec|lokal nr 0\tpole 5 Żółw\t0\t2002-12-21\t01010101010\tŻUK\tKOWAL"),
                                  U("15\tCzynsz za marzec|lokal nr 1\tpole 5 Żółw\t-0,0001\t2002-12-22\t10101010101\tŻUK\tKOWAL")}));
}

// groups lists every filter box the kind belongs to; any box not listed must reject the kind.
struct KindCase {
    int kind;
    const char* name;
    const char* kindClass;
    const char* icon;
    std::initializer_list<JournalGroup> groups;
    bool paymentOrder;
    bool payment;
};

TEST_F(JournalTest, KindsHaveTheirNamesClassesPicturesAndFilterBoxes)
{
    using G = JournalGroup;
    // Kinds such as 45, 52, 53 and 255 fall back to "-" and the bare TDI_ icon; 45 and 52 still
    // belong to Inne, while 53 and 255 belong to no box.
    const KindCase cases[] = {
        {0, "przelew", "przelew", "TDI_PRZELEW", {G::Przelewy}, true, true},
        {2, "BDW", "wpłata", "TDI_PRZELEW", {G::Wplaty}, true, true},
        {3, "ZUS", "ZUS", "TDI_ZUS", {G::ZUS}, true, true},
        {5, "przekaz", "przekaz", "TDI_KASOWE", {G::Wplaty}, false, true},
        {6, "zbiorówka", "inne", "TDI_", {G::Inne}, false, false},
        {7, "KP", "wpłata", "TDI_KASOWE", {G::Kasowe}, false, true},
        {8, "KW", "wypłata", "TDI_KASOWE", {G::Kasowe}, false, true},
        {10, "faktura", "faktura", "TDI_FAKTURA", {G::Faktury}, false, false},
        {12, "nota", "inne", "TDI_", {G::Inne}, false, true},
        {13, "ZUS", "ZUS", "TDI_ZUS", {G::ZUS, G::Inne}, true, true},
        {14, "wezwanie", "inne", "TDI_", {G::Inne}, false, false},
        {17, "potw. salda", "inne", "TDI_", {G::Inne}, false, false},
        {18, "koperta", "poczta", "TDI_POCZTA", {G::Poczta, G::Inne}, false, false},
        {19, "zam.", "inne", "TDI_MAGAZYN", {G::Inne}, false, false},
        {24, "faktura RR", "faktura", "TDI_", {G::Faktury}, false, false},
        {29, "przelew", "przelew", "TDI_PRZELEW", {G::Przelewy}, true, true},
        {31, "przelew zagr.", "przelew", "TDI_", {G::Przelewy}, false, false},
        {32, "zlec. wypłaty", "wypłata", "TDI_KASOWE", {}, false, false},
        {36, "podatki", "-", "TDI_PODATKI", {G::Przelewy}, true, true},
        {40, "podatki", "-", "TDI_PODATKI", {G::Przelewy}, true, true},
        {41, "Umowa", "umowa", "TDI_", {G::Inne}, false, false},
        {44, "korespondencja", "poczta", "TDI_POCZTA", {G::Poczta}, false, false},
        {45, "-", "-", "TDI_", {G::Inne}, false, false},
        {46, "Remanent", "RM", "TDI_MAGAZYN", {G::Inne}, false, false},
        {52, "-", "-", "TDI_", {G::Inne}, false, false},
        {53, "-", "-", "TDI_", {}, false, false},
        {255, "-", "-", "TDI_", {}, false, false},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        E entry;
        entry.g.i[E::iRodzaj] = c.kind + 256;  // only the low byte counts
        EXPECT_EQ(KindName(entry.Kind()), U(c.name));
        EXPECT_EQ(KindClass(entry.Kind()), U(c.kindClass));
        EXPECT_EQ(KindIcon(entry), U("<IMG src=\"res://%1\" align=\"bottom\">").arg(U(c.icon)));
        // Every box is checked, so a kind placed in an extra box fails just as one missing from a
        // box does.
        for (int g = 0; g < kJournalGroupCount; ++g) {
            const auto group = static_cast<JournalGroup>(g);
            EXPECT_EQ(InJournalGroup(entry.Kind(), group), std::find(c.groups.begin(), c.groups.end(), group) != c.groups.end())
                << "box " << g;
        }
        EXPECT_EQ(IsPaymentOrder(entry.Kind()), c.paymentOrder);
        EXPECT_EQ(IsPayment(entry), c.payment);
    }
}

// The date 37611.75 prints as 21-12-2002 without the time, 123456 grosze prints as 1 234,56 zł,
// the issuer's name is capitalised and cut with an ellipsis, and the recipient's id "kowal" is
// shown capitalised in place of the name.
TEST_F(JournalTest, JournalLineNamesDateKindAmountPartiesAndTitle)
{
    std::unique_ptr<E> entry(Entry(14, "Wezwanie do zapłaty za fakturę 12/2002", 123456, 37611.75));
    entry->wystawca = Party({{F::Nazwa, "przedsiębiorstwo handlowe żuk"}});
    entry->odbiorca = Party({{F::Id, "kowal"}, {F::Nazwa, "Jan Kowalski"}});
    EXPECT_EQ(JournalLine(*entry),
              U("<IMG src=\"res://TDI_\" align=\"bottom\"> 21-12-2002 -- wezwanie -- <b>1 234,56 zł</b><br>"
                "Przedsiębiorstwo … dla <b>Kowal</b>, Wezwanie do zapłaty za fakturę 12/2002"));
    // A zero date means no date and prints as "-".
    entry->g.d[E::dData] = 0;
    EXPECT_TRUE(JournalLine(*entry).contains(U("> - -- wezwanie")));
}

// AddToSummary acts only when the summary has bSumowanie set. Each add raises licznik and the
// amount: 10000 + 2550 = 12550, then + 100 = 12650. The charges 100 and 0 against 0 and 5 end as
// 100 and 5. A field that differs is cleared: first the recipient and the number, then the date
// and title when the kind 8 entry joins.
TEST_F(JournalTest, SummaryAddsAmountsAndClearsWhatDiffers)
{
    std::unique_ptr<E> summary(Entry(7, "Czynsz", 10000, 37611, "Żuk", "Kowalski"));
    summary->g.c[E::cPobranie] = Money::FromGrosze(100);
    summary->g.s[E::sNumer] = U("KP 1");
    std::unique_ptr<E> same(Entry(7, "Czynsz", 2550, 37611, "Żuk", "Nowak"));
    same->g.c[E::cOplataPocztowa] = Money::FromGrosze(5);
    same->g.s[E::sNumer] = U("KP 2");

    AddToSummary(*summary, *same);  // not a summary entry: nothing happens
    EXPECT_EQ(summary->g.c[E::cKwota], Money::FromGrosze(10000));
    EXPECT_EQ(summary->licznik, 0);

    summary->SetFlag(E::bSumowanie, true);
    AddToSummary(*summary, *same);
    EXPECT_EQ(summary->g.c[E::cKwota], Money::FromGrosze(12550));
    EXPECT_EQ(summary->g.c[E::cPobranie], Money::FromGrosze(100));
    EXPECT_EQ(summary->g.c[E::cOplataPocztowa], Money::FromGrosze(5));
    EXPECT_EQ(summary->licznik, 1);
    EXPECT_EQ(summary->wystawca[F::Nazwa], U("Żuk"));
    EXPECT_TRUE(summary->odbiorca.IsEmpty());
    EXPECT_EQ(summary->g.d[E::dData], 37611);
    EXPECT_EQ(summary->Kind(), 7);
    EXPECT_EQ(summary->g.s[E::sTresc], U("Czynsz"));
    EXPECT_TRUE(summary->g.s[E::sNumer].isEmpty());

    std::unique_ptr<E> other(Entry(8, "Prąd", 100, 37612, "Żuk", ""));
    AddToSummary(*summary, *other);
    EXPECT_EQ(summary->licznik, 2);
    // Differing kinds set kMixedKinds instead of clearing the kind.
    EXPECT_EQ(summary->Kind(), kMixedKinds);
    EXPECT_EQ(summary->g.d[E::dData], 0);
    EXPECT_TRUE(summary->g.s[E::sTresc].isEmpty());
    EXPECT_EQ(summary->g.c[E::cKwota], Money::FromGrosze(12650));
}

}  // namespace
