/*
 * Tests of contact records (tQelItem), their fields (TDane), the fiscal block and the contact list
 * file. Records are written with Store into a tQelStream and read with Load, and the expected
 * bytes are built with the Raw and Str helpers. The tests check byte-exact storage and files that
 * load and save unchanged, including records from other programs that the reading rules fill in. A
 * changed record must be stored anew while its neighbours keep their stored bytes. Further tests
 * cover the code page, joined address pairs, name and id rules, exports and tab lines, equality,
 * HTML-like presentation texts, and first start creating both database files and recording their
 * paths.
 */
#include "contacts/contact_databases.h"
#include "contacts/contact_item.h"
#include "core/database.h"
#include "core/interaction.h"
#include "core/progress_note.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "scratch_home.h"
#include "stored_bytes.h"

#include <gtest/gtest.h>

#include <QFileInfo>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>

namespace {

using F = TDane::Field;

class Contacts : public ::testing::Test {
protected:
    // Every test registers the persistent and contact classes before it loads or stores anything.
    void SetUp() override
    {
        qel::RegisterPersistentClasses();
        RegisterContactClasses();
    }

    // The contact databases a test opens close with it.
    qel::SessionScope session_;
};

// The stored form of a generic part with nothing set: 11 empty strings of 2 length bytes each,
// plus the 231 further bytes the file builder writes, 22 + 231 = 253.
QByteArray EmptyGeneric()
{
    return QByteArray(253, '\0');
}

// Sets every field to a non-empty value whose letters the code page holds, so a round trip keeps
// each one exactly.
TDane FullDane()
{
    TDane d;
    const std::pair<F, const char*> values[] = {
        {F::Id, "ŻUK"}, {F::Nazwa, "Przedsiębiorstwo Żuk"}, {F::ImieNazwisko, "Józef Żuk"}, {F::Firma, "Żuk sp. z o.o."},
        {F::Adres, "ul. Łąkowa 5"}, {F::AdresWysylki, "skr. poczt. 12"}, {F::Kod, "90-001"}, {F::KodWysylki, "90-001"},
        {F::Miasto, "Łódź"}, {F::MiastoWysylki, "Łódź"}, {F::Bank, "PKO BP"}, {F::Konto, "10 1020 3040"},
        {F::NIP, "725-000-11-22"}, {F::Regon, "471234567"}, {F::PEsel, "44051401359"}, {F::Paszport, "AB123"},
        {F::samochod, "EL 12345"}, {F::Dowod, "ABC 123456"}, {F::dowodWystawca, "Prezydent m. Łodzi"},
        {F::dowodDataW, "1999-05-01"}, {F::email, "biuro@zuk.pl"}, {F::www, "www.zuk.pl"}, {F::telefon, "42 630 00 00"},
        {F::faks, "42 630 00 01"}, {F::komorka, "601 000 000"},
    };
    for (const auto& [field, text] : values)
        d.Set(field, QString::fromUtf8(text));
    return d;
}

// The fixed-size tail of a record: rabat, marza, the fiscal flag byte, termin, then the reserved
// block. The flag therefore sits 234 + 5 bytes before the end when the reserved block is 234 bytes
// long.
QByteArray Tail(qint32 rabat, qint32 marza, quint8 fiscal, qint32 termin, const QByteArray& reserved)
{
    return Raw(rabat) + Raw(marza) + Raw(fiscal) + Raw(termin) + reserved;
}

TEST_F(Contacts, FullRecordIsStoredByteForByteAndReadsBackEqual)
{
    tQelItem item;
    item.domyslny = true;
    item.dane = FullDane();
    item.stalyRabat = 5;
    item.stalaMarza = -3;
    item.stalyTerminPlatnosci = 14;
    item.reserved.fill('\x5a');
    tQelStream out;
    item.Store(out);

    QByteArray expected = QByteArray::fromHex("01");
    for (const char* text : {"ŻUK", "Przedsiębiorstwo Żuk", "Józef Żuk", "Żuk sp. z o.o.", "ul. Łąkowa 5|skr. poczt. 12",
                             "90-001", "Łódź", "PKO BP", "10 1020 3040", "725-000-11-22", "471234567", "44051401359",
                             "AB123|EL 12345", "ABC 123456|Prezydent m. Łodzi|1999-05-01", "biuro@zuk.pl|www.zuk.pl",
                             "42 630 00 00", "42 630 00 01", "601 000 000"})
        expected += Str(QString::fromUtf8(text));
    expected += EmptyGeneric() + Tail(5, -3, 0, 14, QByteArray(234, '\x5a'));
    EXPECT_EQ(out.Data(), expected);

    tQelStream in(out.Data());
    tQelItem back;
    back.Load(in);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_TRUE(back.IsEqual(&item));
    EXPECT_EQ(back.dane, item.dane);
    EXPECT_TRUE(back.domyslny);
    EXPECT_EQ(back.reserved, item.reserved);
    tQelStream again;
    back.Store(again);
    EXPECT_EQ(again.Data(), expected);
}

// A file at the format's largest, as the program writes it: every record in the
// stored form a save gives (a pair stored once when its halves are the same, no
// "|" inside a joined value), the text of any bytes the code page has, some
// strings empty, one over the short length field, reserved bytes and the old
// fiscal block on some records.
QByteArray FullFileAsWritten()
{
    // The fixed seed makes the file identical on every run. pick(n) yields 0..n-1. text gives
    // 1..maxLength bytes in 1..255, avoiding "|" when bars is false. maybe leaves one value in
    // four empty.
    std::mt19937 random(21);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // Bytes 1-255 (NUL ends a string for the family's other programs).
    const auto text = [&](int maxLength, bool bars) {
        QByteArray bytes(1 + pick(maxLength), Qt::Uninitialized);
        for (char& c : bytes) {
            do
                c = static_cast<char>(1 + pick(255));
            while (!bars && c == '|');
        }
        return bytes;
    };
    const auto maybe = [&](int maxLength, bool bars) { return pick(4) == 0 ? QByteArray() : text(maxLength, bars); };
    // Up to 30000 bytes the length is a qint16. Beyond that it is -1 followed by a qint32 length.
    const auto string = [](const QByteArray& bytes) {
        if (bytes.size() <= 30000)
            return Raw(static_cast<qint16>(bytes.size())) + bytes;
        return Raw(static_cast<qint16>(-1)) + Raw(static_cast<qint32>(bytes.size())) + bytes;
    };
    // Either one half alone, or two different halves joined by "|". An equal second half gets an
    // "x" appended, since a save stores equal halves once and would not reproduce "a|a".
    const auto pair = [&](bool emptyHalves) {
        const QByteArray a = emptyHalves ? maybe(20, false) : text(20, false);
        if (pick(2) == 0)
            return a;
        QByteArray b = emptyHalves ? maybe(20, false) : text(20, false);
        if (b == a)
            b += 'x';
        return a + '|' + b;
    };

    const int n = tQelList::kMaxNormalCount;
    // The file header: three qint16 values.
    QByteArray file = Raw(static_cast<qint16>(n)) + Raw(static_cast<qint16>(n)) + Raw(static_cast<qint16>(0));
    for (int k = 0; k < n; ++k) {
        // The record's type word, then the default flag, set on every seventh record.
        QByteArray record = Raw(static_cast<quint16>(4021)) + Raw(static_cast<quint8>(k % 7 == 0));
        // Id and name are never empty on reading, nor both person and company.
        record += string(text(12, true)) + string(text(60, true));
        const QByteArray person = maybe(30, true);
        // When the person is empty, the next value is drawn non-empty.
        record += string(person) + string(person.isEmpty() ? text(60, true) : maybe(60, true));
        for (int p = 0; p < 3; ++p)
            record += string(pair(false));
        for (int p = 0; p < 5; ++p)
            record += string(k == 4321 && p == 1 ? text(1, true).repeated(30001) : maybe(30, true));
        record += string(pair(true));
        // The triple and the e-mail/www pair are always joined by position. When www is empty the
        // e-mail string has no "|", as a save writes it.
        record += string(maybe(12, false) + '|' + maybe(30, false) + '|' + maybe(10, false));
        const QByteArray www = maybe(30, false);
        record += string(www.isEmpty() ? maybe(30, false) : maybe(30, false) + '|' + www);
        for (int p = 0; p < 3; ++p)
            record += string(maybe(16, true));
        for (int p = 0; p < 11; ++p)
            record += string(maybe(40, true));
        for (int b = 0; b < 231; ++b)
            record += static_cast<char>(pick(256));
        const bool fiscal = k % 11 == 0;
        record += Raw(static_cast<qint32>(pick(100))) + Raw(static_cast<qint32>(pick(100))) + Raw(quint8(fiscal)) +
                  Raw(static_cast<qint32>(pick(60)));
        QByteArray reserved(234, '\0');
        // One record in five carries one non-zero reserved byte, which a save must keep.
        if (k % 5 == 0)
            reserved[pick(234)] = static_cast<char>(1 + pick(255));
        file += record + reserved;
        // One record in eleven has the fiscal flag set and is followed by 41 strings, a double and
        // 201 bytes.
        if (fiscal) {
            for (int t = 0; t < 41; ++t)
                file += string(maybe(20, true));
            file += Raw(static_cast<double>(pick(40000)));
            for (int b = 0; b < 201; ++b)
                file += static_cast<char>(pick(256));
        }
    }
    return file;
}

TEST_F(Contacts, FullFileLoadedAndSavedIsIdentical)
{
    ScratchHome home("2002-12-21T10:00:00");
    const QByteArray original = FullFileAsWritten();
    const QString path = home.file(QStringLiteral("Kontrahenci.dat"));
    ASSERT_TRUE(WriteFileBytes(path, original));
    tQelList list;
    ASSERT_TRUE(list.LoadFromFile(path, false));
    ASSERT_EQ(list.Count(), tQelList::kMaxNormalCount);
    const QString copy = home.file(QStringLiteral("kopia.dat"));
    ASSERT_TRUE(list.SaveToFile(copy, false));
    const QByteArray saved = ReadFileBytes(copy);
    ASSERT_EQ(saved.size(), original.size());
    // On a mismatch the message gives the offset of the first differing byte.
    EXPECT_TRUE(saved == original) << "first difference at byte "
                                   << std::mismatch(saved.begin(), saved.end(), original.begin()).first - saved.begin();
}

// A contact as another program of the family may have stored it, which the
// reading rules fill in: no id, the name only in the company, an address pair
// with an empty half, a short text in the long length form, a length of -3.
QByteArray StoredContact(int k)
{
    // The fields as read from disk: empty id, name and person; the name only in the company; an
    // address with an empty first half; a postcode with an empty second half. The bank follows in
    // long form (-1, then length 3), a length of -3 stands in for the account, and 9 more strings
    // include the id triple at position 13.
    const QString name = QStringLiteral("Zakład Łąckiego %1").arg(k);
    QByteArray record = Raw(static_cast<quint16>(4021)) + Raw(static_cast<quint8>(0));
    record += Str(QString()) + Str(QString()) + Str(QString()) + Str(name);
    record += Str(QStringLiteral("|ul. Źródlana 5")) + Str(QStringLiteral("90-001|")) + Str(QStringLiteral("Łódź"));
    record += Raw(static_cast<qint16>(-1)) + Raw(static_cast<qint32>(3)) + QByteArray("PKO");
    // Loading reads the account as empty for this length.
    record += Raw(static_cast<qint16>(-3));
    for (int p = 9; p < 18; ++p)
        record += Str(p == 13 ? QStringLiteral("ABC 1||") : QString());
    record += Str(QStringLiteral("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ"));
    for (int p = 1; p < 11; ++p)
        record += Str(QString());
    // Varies with k so that records differ in their raw bytes.
    for (int b = 0; b < 231; ++b)
        record += static_cast<char>(b + k);
    record += Raw(static_cast<qint32>(5)) + Raw(static_cast<qint32>(7)) + Raw(static_cast<quint8>(0)) +
              Raw(static_cast<qint32>(14)) + QByteArray(234, '\0');
    return record;
}

QByteArray StoredContacts(const QList<QByteArray>& records)
{
    const auto n = static_cast<qint16>(records.size());
    // Header of n, n and 0, then the records one after another.
    return Raw(n) + Raw(n) + Raw(static_cast<qint16>(0)) + records.join();
}

TEST_F(Contacts, AnUntouchedFileSavesAsItCameWhateverTheReadingRulesFillIn)
{
    ScratchHome home("2002-12-21T10:00:00");
    const QByteArray original = StoredContacts({StoredContact(0), StoredContact(1)});
    const QString path = home.file(QStringLiteral("Kontrahenci.dat"));
    ASSERT_TRUE(WriteFileBytes(path, original));
    tQelList list;
    ASSERT_TRUE(list.LoadFromFile(path, false));
    ASSERT_EQ(list.Count(), 2);
    const auto* item = dynamic_cast<const tQelItem*>(list.ItemAt(1));
    ASSERT_TRUE(item);
    // Read lazily, every field still comes out as the rules make it.
    EXPECT_EQ(item->dane[F::Nazwa], QStringLiteral("Zakład Łąckiego 1"));
    EXPECT_EQ(item->dane[F::Firma], QStringLiteral("Zakład Łąckiego 1"));
    EXPECT_EQ(item->dane[F::Id], QStringLiteral("Zakład…"));
    EXPECT_EQ(item->dane[F::Adres], QStringLiteral("ul. Źródlana 5"));
    EXPECT_EQ(item->dane[F::AdresWysylki], QStringLiteral("ul. Źródlana 5"));
    EXPECT_EQ(item->dane[F::KodWysylki], QStringLiteral("90-001"));
    EXPECT_EQ(item->dane[F::Miasto], QStringLiteral("Łódź"));
    EXPECT_EQ(item->dane[F::Bank], QStringLiteral("PKO"));
    EXPECT_EQ(item->dane[F::Konto], QString());
    EXPECT_EQ(item->dane[F::Dowod], QStringLiteral("ABC 1"));
    EXPECT_EQ(item->g.s[0], QStringLiteral("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ"));
    EXPECT_EQ(item->stalyTerminPlatnosci, 14);

    // Save writes back the original bytes, not the filled-in values.
    ASSERT_TRUE(list.Save());
    EXPECT_EQ(ReadFileBytes(path), original);
}

TEST_F(Contacts, AChangedContactIsStoredAnewItsNeighboursAsTheyCame)
{
    // Each case changes the middle of three records and says which parts must be written anew.
    // Everything else must be the record's stored bytes, and the neighbours must stay
    // byte-identical.
    const QByteArray records[] = {StoredContact(0), StoredContact(1), StoredContact(2)};
    struct Case {
        const char* change;
        std::function<void(tQelItem&)> apply;
        bool daneAnew;
        bool textsAnew;
    } cases[] = {
        {"a contact field", [](tQelItem& item) { item.dane.Set(F::telefon, QStringLiteral("42 1")); }, true, false},
        {"a generic text", [](tQelItem& item) { item.g.s[tQelItem::sUwagi] = QStringLiteral("Płaci gotówką"); }, false,
         true},
        {"the discount", [](tQelItem& item) { item.stalyRabat = 9; }, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        tQelStream in(StoredContacts({records[0], records[1], records[2]}));
        tQelList list;
        list.LoadFromStream(in);
        auto& middle = dynamic_cast<tQelItem&>(*list.Get(1));
        const TDane before = middle.dane;
        c.apply(middle);
        tQelStream out;
        list.SaveToStream(out);

        tQelStream anew;
        // A record on its own is expected to be the type word followed by what Store writes.
        anew.WriteValue<quint16>(4021);
        middle.Store(anew);
        EXPECT_EQ(out.Data(), StoredContacts({records[0], anew.Data(), records[2]}));
        // The middle record: type and flag, contact data, generic texts, the rest.
        const qsizetype textsAt = records[1].indexOf(Str(QStringLiteral("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ")));
        // The contact data begins after the 2-byte type and the flag byte and runs up to the first
        // generic text. The texts take 41 bytes: 2 + 19 for the first, then 10 empty strings of 2
        // bytes.
        const QByteArray storedDane = records[1].sliced(3, textsAt - 3);
        const QByteArray storedTexts = records[1].sliced(textsAt, 11 * 2 + 19);
        const QByteArray written = anew.Data();
        EXPECT_EQ(written.sliced(3).startsWith(storedDane), !c.daneAnew);
        EXPECT_EQ(written.contains(storedTexts), !c.textsAnew);
        if (c.daneAnew) {
            TDane expected = before;
            expected.Set(F::telefon, QStringLiteral("42 1"));
            tQelStream plain;
            expected.Store(plain);
            EXPECT_TRUE(written.sliced(3).startsWith(plain.Data()));
        }
        if (!c.daneAnew && !c.textsAnew) {
            QByteArray expected = records[1];
            // Only rabat changes. In the tail, 234 reserved, 4 termin, 1 flag and 4 marza bytes
            // follow it, so it starts 234 + 13 bytes before the end.
            expected.replace(expected.size() - 234 - 13, 4, Raw(static_cast<qint32>(9)));
            EXPECT_EQ(written, expected);
        }
        // IsAsRead stays true only while the generic texts are left as loaded.
        EXPECT_EQ(middle.g.s.IsAsRead(), !c.textsAnew);
        // Read back, the record holds what it was given.
        tQelStream again(out.Data());
        tQelList back;
        back.LoadFromStream(again);
        EXPECT_TRUE(dynamic_cast<const tQelItem*>(back.ItemAt(1))->IsEqual(&middle));
    }
}

// The record holds its text in the code page of the file, so what the file
// cannot hold reads back as it will be saved.
TEST_F(Contacts, TextOutsideTheCodePageReadsAsItWillBeSaved)
{
    // Set keeps text in the code page. Each character it lacks becomes "?", the emoji a single
    // "?". Clearing the only set field leaves a value equal to a default TDane.
    TDane d;
    d.Set(F::Nazwa, QStringLiteral("Żuk Жук 😀"));
    EXPECT_EQ(d[F::Nazwa], QStringLiteral("Żuk ??? ?"));
    d.Set(F::Nazwa, QString());
    EXPECT_TRUE(d.IsEmpty());
    EXPECT_EQ(d, TDane());
}

TEST_F(Contacts, AddressPairsAsStoredAndRead)
{
    // Each case gives the address pair to set, its expected stored string, and the pair as read
    // back.
    struct Case {
        const char* adres;
        const char* wysylki;
        const char* stored;
        const char* readAdres;
        const char* readWysylki;
    } cases[] = {
        {"X", "X", "X", "X", "X"},
        {"X", "Y", "X|Y", "X", "Y"},
        {"", "Y", "|Y", "Y", "Y"},
        {"X", "", "X|", "X", "X"},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        tQelItem item;
        item.dane.Set(F::Nazwa, QStringLiteral("Firma"));
        item.dane.Set(F::Adres, QString::fromUtf8(c.adres));
        item.dane.Set(F::AdresWysylki, QString::fromUtf8(c.wysylki));
        tQelStream out;
        item.Store(out);
        // What precedes the address string: default flag 0, an empty id, the name, an empty person
        // and an empty company.
        const QByteArray head = QByteArray(1, '\0') + Str(QString()) +
                                Str(QStringLiteral("Firma")) + Str(QString()) + Str(QString());
        ASSERT_TRUE(out.Data().startsWith(head));
        EXPECT_EQ(out.Data().mid(head.size(), 2 + qstrlen(c.stored)), Str(QString::fromUtf8(c.stored)));
        tQelStream in(out.Data());
        tQelItem back;
        back.Load(in);
        EXPECT_EQ(back.dane[F::Adres], QString::fromUtf8(c.readAdres));
        EXPECT_EQ(back.dane[F::AdresWysylki], QString::fromUtf8(c.readWysylki));
    }

    // Passport and vehicle keep an empty half; the triple and e-mail/www go by position.
    tQelItem item;
    item.dane.Set(F::samochod, QStringLiteral("WA 1"));
    item.dane.Set(F::dowodDataW, QStringLiteral("2001"));
    item.dane.Set(F::www, QStringLiteral("qel.pl"));
    tQelStream out;
    item.Store(out);
    tQelStream in(out.Data());
    tQelItem back;
    back.Load(in);
    EXPECT_EQ(back.dane[F::Paszport], QString());
    EXPECT_EQ(back.dane[F::samochod], QStringLiteral("WA 1"));
    EXPECT_EQ(back.dane[F::Dowod], QString());
    EXPECT_EQ(back.dane[F::dowodDataW], QStringLiteral("2001"));
    EXPECT_EQ(back.dane[F::email], QString());
    EXPECT_EQ(back.dane[F::www], QStringLiteral("qel.pl"));

    // A "|" typed into a joined field must not shift the values after it.
    tQelItem barred;
    barred.dane.Set(F::Adres, QStringLiteral("Rynek 1|2"));
    barred.dane.Set(F::AdresWysylki, QStringLiteral("Rynek 1|2"));
    barred.dane.Set(F::dowodWystawca, QStringLiteral("Wójt|Gmina"));
    barred.dane.Set(F::dowodDataW, QStringLiteral("2001"));
    tQelStream barredOut;
    barred.Store(barredOut);
    tQelStream barredIn(barredOut.Data());
    back.Load(barredIn);
    EXPECT_EQ(back.dane[F::Adres], QStringLiteral("Rynek 1/2"));
    EXPECT_EQ(back.dane[F::AdresWysylki], QStringLiteral("Rynek 1/2"));
    EXPECT_EQ(back.dane[F::dowodWystawca], QStringLiteral("Wójt/Gmina"));
    EXPECT_EQ(back.dane[F::dowodDataW], QStringLiteral("2001"));

    // An e-mail equal to the web page is written in full, or the page would be lost.
    item.dane.Set(F::email, QStringLiteral("qel.pl"));
    tQelStream same;
    item.Store(same);
    EXPECT_TRUE(same.Data().contains(Str(QStringLiteral("qel.pl|qel.pl"))));
    tQelStream sameIn(same.Data());
    back.Load(sameIn);
    EXPECT_EQ(back.dane[F::email], QStringLiteral("qel.pl"));
    EXPECT_EQ(back.dane[F::www], QStringLiteral("qel.pl"));
}

// With an empty id, reading derives one from the name. A name of two words goes to the person as
// well, losing its space in the id ("JanKowalski"), and a long one is cut to six characters and
// "…". Three words go to the company instead. An empty name takes the company, failing that the
// person.
TEST_F(Contacts, ReadingRules)
{
    struct Case {
        const char* name;
        const char* id;
        const char* nazwa;
        const char* imie;
        const char* firma;
        const char* wantId;
        const char* wantNazwa;
        const char* wantImie;
        const char* wantFirma;
    } cases[] = {
        {"one space goes to the person", "", "Jan Kowalski", "", "", "JanKowalski", "Jan Kowalski", "Jan Kowalski", ""},
        {"long letters are shortened", "", "Grzegorz Brzęczyszczykiewicz", "", "", "Grzego…",
         "Grzegorz Brzęczyszczykiewicz", "Grzegorz Brzęczyszczykiewicz", ""},
        {"three words go to the company", "X1", "Biuro Rachunkowe Ala", "", "", "X1", "Biuro Rachunkowe Ala", "",
         "Biuro Rachunkowe Ala"},
        {"empty name takes the company", "F", "", "Anna Nowak", "Nowak i S-ka", "F", "Nowak i S-ka", "Anna Nowak",
         "Nowak i S-ka"},
        {"then the person", "P", "", "Anna Nowak", "", "P", "Anna Nowak", "Anna Nowak", ""},
        {"all empty stays empty", "", "", "", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tQelItem item;
        item.dane.Set(F::Id, QString::fromUtf8(c.id));
        item.dane.Set(F::Nazwa, QString::fromUtf8(c.nazwa));
        item.dane.Set(F::ImieNazwisko, QString::fromUtf8(c.imie));
        item.dane.Set(F::Firma, QString::fromUtf8(c.firma));
        tQelStream out;
        item.Store(out);
        tQelStream in(out.Data());
        tQelItem back;
        back.Load(in);
        EXPECT_EQ(back.dane[F::Id], QString::fromUtf8(c.wantId));
        EXPECT_EQ(back.dane[F::Nazwa], QString::fromUtf8(c.wantNazwa));
        EXPECT_EQ(back.dane[F::ImieNazwisko], QString::fromUtf8(c.wantImie));
        EXPECT_EQ(back.dane[F::Firma], QString::fromUtf8(c.wantFirma));
    }
}

TEST_F(Contacts, OldRecordWithFiscalBlockReadsAndIsWrittenBackAsRead)
{
    // An old record: default flag 0, id, name and person, and 14 more strings with the triple at k
    // == 13. Then come an empty generic part and a tail whose fiscal flag is 1, and the reserved
    // bytes count 0..233 so any shift shows.
    QByteArray old = QByteArray(1, '\0');
    old += Str(QStringLiteral("S")) + Str(QStringLiteral("Skarbnik")) + Str(QStringLiteral("Jan Skarbnik")) + Str(QString());
    for (int k = 4; k < 18; ++k)
        old += Str(k == 13 ? QStringLiteral("||") : QString());  // the triple is always joined
    old += EmptyGeneric();
    QByteArray reserved(234, '\0');
    for (int k = 0; k < 234; ++k)
        reserved[k] = static_cast<char>(k);
    old += Tail(1, 2, 1, 30, reserved);
    QByteArray fiscal;
    // Text 0 and text 2 are the fields the checks below read as Nazwisko and Kraj; the others are
    // numbered.
    for (int k = 0; k < 41; ++k)
        fiscal += Str(k == 0 ? QStringLiteral("Skarbnik") : k == 2 ? QStringLiteral("Niemcy") : QStringLiteral("t%1").arg(k));
    fiscal += Raw(16000.0) + QByteArray(201, '\x7f');
    // The file is an 8-byte prefix, the record, then the 41 strings, the double and 201 bytes of
    // the fiscal block.
    const QByteArray file = QByteArray::fromHex("010001000000b50f") + old + fiscal;

    tQelList list;
    tQelStream in(file);
    list.LoadFromStream(in);
    EXPECT_EQ(in.Remaining(), 0);
    auto* item = dynamic_cast<tQelItem*>(list.Get(0));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->skarbowe.Text(TSkarboweDane::Nazwisko), QStringLiteral("Skarbnik"));
    EXPECT_EQ(item->skarbowe.Text(TSkarboweDane::Kraj), QStringLiteral("Niemcy"));
    EXPECT_EQ(item->skarbowe.Text(40), QStringLiteral("t40"));
    EXPECT_EQ(item->skarbowe.dataUrodzenia, 16000.0);
    EXPECT_TRUE(item->skarbowe.OsobaFizyczna());
    EXPECT_EQ(item->stalyTerminPlatnosci, 30);
    EXPECT_EQ(item->dane[F::ImieNazwisko], QStringLiteral("Jan Skarbnik"));

    // The block goes back as it came: dropping it would lose the taxpayer's data.
    tQelStream out;
    list.SaveToStream(out);
    EXPECT_EQ(out.Data(), file);
    // After Clear the block is not written and the record's flag byte becomes 0, the rest
    // unchanged.
    item->skarbowe.Clear();
    tQelStream cleared;
    list.SaveToStream(cleared);
    QByteArray written = QByteArray::fromHex("010001000000b50f") + old;
    written[8 + old.size() - 234 - 5] = '\0';  // the has-fiscal-data byte
    EXPECT_EQ(cleared.Data(), written);

    // A fresh item reports Kraj as "Polska", and setting another field keeps that default. In the
    // tab line Gmina comes three tabs after Kraj. IsEqual takes the fiscal data into account.
    tQelItem fresh;
    EXPECT_EQ(fresh.skarbowe.Text(TSkarboweDane::Kraj), QStringLiteral("Polska"));
    tQelItem set;
    set.skarbowe.SetText(TSkarboweDane::Gmina, QStringLiteral("Żabia Wola"));
    EXPECT_EQ(set.skarbowe.Text(TSkarboweDane::Kraj), QStringLiteral("Polska"));
    EXPECT_EQ(set.skarbowe.TabLine(), fresh.skarbowe.TabLine().replace(QStringLiteral("Polska\t\t\t\t"), QStringLiteral("Polska\t\t\tŻabia Wola\t")));
    EXPECT_FALSE(set.IsEqual(&fresh));
}

TEST_F(Contacts, FiscalDataEnteredOnANewItemAreWrittenAndReadBack)
{
    // Fiscal data set to the cleared state counts as not held, so the item stores the same bytes
    // as one never touched.
    tQelItem plain;
    tQelStream plainOut;
    plain.Store(plainOut);
    tQelItem item;
    item.skarbowe.SetText(TSkarboweDane::Kraj, QStringLiteral("Polska"));  // as cleared: nothing held
    item.skarbowe.SetText(TSkarboweDane::Nazwisko, QString());
    item.skarbowe.SetOsobaFizyczna(false);
    EXPECT_FALSE(item.skarbowe.IsHeld());
    tQelStream unchanged;
    item.Store(unchanged);
    EXPECT_EQ(unchanged.Data(), plainOut.Data());

    // Once real data are set the block is written, and Load reads it back in full with nothing
    // left over.
    item.skarbowe.SetText(TSkarboweDane::NazwaPelna, QStringLiteral("Żółw Sp. z o.o."));
    item.skarbowe.SetOsobaFizyczna(true);
    item.skarbowe.dataUrodzenia = 25000;
    tQelStream out;
    item.Store(out);
    tQelItem back;
    tQelStream in(out.Data());
    back.Load(in);
    EXPECT_EQ(in.Remaining(), 0);
    EXPECT_EQ(back.skarbowe.Text(TSkarboweDane::NazwaPelna), QStringLiteral("Żółw Sp. z o.o."));
    EXPECT_EQ(back.skarbowe.Text(TSkarboweDane::Kraj), QStringLiteral("Polska"));
    EXPECT_TRUE(back.skarbowe.OsobaFizyczna());
    EXPECT_EQ(back.skarbowe.dataUrodzenia, 25000.0);
    EXPECT_TRUE(back.IsEqual(&item));
    back.skarbowe.SetOsobaFizyczna(false);
    EXPECT_FALSE(back.IsEqual(&item));
}

TEST_F(Contacts, ExportsAndTabLine)
{
    tQelItem item;
    item.dane = FullDane();
    // 55 columns come before the 25 contact field names, which run from "id" to "dowodDataW" and
    // end with two empty columns: 82 in all.
    const QStringList title = item.ExportTitleString(u';').split(u';');
    ASSERT_EQ(title.size(), 55 + 25 + 2);
    EXPECT_EQ(title[55], QStringLiteral("id"));
    EXPECT_EQ(title[55 + 24], QStringLiteral("dowodDataW"));
    EXPECT_EQ(title[55 + 25], QString());
    const QStringList values = item.ExportString(u';').split(u';');
    ASSERT_EQ(values.size(), 82);
    EXPECT_EQ(values[55 + 18], QStringLiteral("skr. poczt. 12"));
    EXPECT_EQ(values[55 + 22], QStringLiteral("EL 12345"));
    EXPECT_TRUE(item.ExportString(u';').endsWith(QStringLiteral("1999-05-01;;")));

    // 21 tabs give 22 values, the vehicle number not among them. Parsing fills the values in order
    // and leaves missing ones empty, and a trailing CR LF is dropped.
    const QString tab = item.dane.TabLine();
    EXPECT_EQ(tab.count(u'\t'), 21);
    EXPECT_TRUE(tab.startsWith(QStringLiteral("ŻUK\tPrzedsiębiorstwo Żuk\tJózef Żuk\t")));
    EXPECT_TRUE(tab.endsWith(QStringLiteral("\tŁódź\twww.zuk.pl")));
    TDane parsed;
    parsed.ParseTabLine(tab);
    EXPECT_EQ(parsed.TabLine(), tab);
    EXPECT_EQ(parsed[F::samochod], QString());
    parsed.ParseTabLine(QStringLiteral("a\tb"));
    EXPECT_EQ(parsed[F::Nazwa], QStringLiteral("b"));
    EXPECT_EQ(parsed[F::www], QString());
    parsed.ParseTabLine(tab + QStringLiteral("\r\n"));
    EXPECT_EQ(parsed[F::www], QStringLiteral("www.zuk.pl"));
}

TEST_F(Contacts, EqualityAssignAndEmptiness)
{
    tQelItem a, b;
    a.dane = FullDane();
    // Towns differing only in letter case compare equal, and the reserved block is ignored; rabat
    // counts. An item never equals a plain generic item. IsEmpty ignores the vehicle number but
    // not the mobile number.
    b.Assign(&a);
    b.dane.Set(F::Miasto, QStringLiteral("ŁÓDŹ"));
    EXPECT_TRUE(b.IsEqual(&a));
    b.reserved[0] = 1;
    EXPECT_TRUE(b.IsEqual(&a));  // the reserved block takes no part
    b.stalyRabat = 1;
    EXPECT_FALSE(b.IsEqual(&a));
    TqelGenericItem plain;
    EXPECT_FALSE(a.IsEqual(&plain));

    TDane d;
    EXPECT_TRUE(d.IsEmpty());
    d.Set(F::samochod, QStringLiteral("WA 1"));
    EXPECT_TRUE(d.IsEmpty());
    d.Set(F::komorka, QStringLiteral("1"));
    EXPECT_FALSE(d.IsEmpty());
}

TEST_F(Contacts, PresentationTexts)
{
    TDane firm = FullDane();
    TDane person;
    person.Set(F::Id, QStringLiteral("JK"));
    person.Set(F::Nazwa, QStringLiteral("Jan Kowalski"));
    person.Set(F::ImieNazwisko, QStringLiteral("Jan Kowalski"));
    person.Set(F::Adres, QStringLiteral("Polna 1"));
    person.Set(F::AdresWysylki, QStringLiteral("Polna 1"));
    person.Set(F::Kod, QStringLiteral("00-950"));
    person.Set(F::KodWysylki, QStringLiteral("00-950"));
    person.Set(F::Miasto, QStringLiteral("Warszawa"));
    person.Set(F::MiastoWysylki, QStringLiteral("Warszawa"));
    person.Set(F::PEsel, QStringLiteral("44051401359"));

    // The presentation functions return marked-up text, keeping font placeholders such as
    // <textfont> as literal tags. Only parts that are present appear, and an entirely empty record
    // gives "-".
    EXPECT_EQ(AddressBlock(person, {}),
              QStringLiteral("<textfont></i><b>Jan Kowalski</b><br>Polna 1, 00-950 Warszawa<br>PESEL: 44051401359<br><textfont>"));
    // These flags add the correspondence and delivery addresses; the option set after this one
    // switches to the faktura fonts and adds the vehicle number.
    EXPECT_EQ(AddressBlock(firm, {false, true, true}),
              QStringLiteral("<textfont></i><b>Przedsiębiorstwo Żuk</b><br>ul. Łąkowa 5, 90-001 Łódź<br>"
                             "adres do korespondencji: skr. poczt. 12, 90-001 Łódź<br>"
                             "<b>adres dostawy: skr. poczt. 12, 90-001 Łódź</b><br>"
                             "NIP: 725-000-11-22  –  REGON: 471234567<br>"
                             "<opisfont>telefon: 42 630 00 00  –  faks: 42 630 00 01  –  e-mail: biuro@zuk.pl<br>"
                             "<textfont>konto: 10 1020 3040 (PKO BP)"));
    EXPECT_EQ(AddressBlock(firm, {true, false, false}),
              QStringLiteral("<fakturatextfont></i><b>Przedsiębiorstwo Żuk</b><br>ul. Łąkowa 5, 90-001 Łódź<br>"
                             "NIP: 725-000-11-22  –  REGON: 471234567<br><fakturatextfont>konto: 10 1020 3040 (PKO BP)"
                             "<fakturaopisfont>numer rejestracyjny pojazdu: <fakturatextfont>EL 12345"));
    EXPECT_EQ(AddressBlock(TDane{}, {}), QStringLiteral("-"));

    EXPECT_EQ(ContactSummary(person), QStringLiteral("JK: <b>Jan Kowalski</b><br>Polna 1, 00-950 <b>Warszawa</b>"));
    EXPECT_EQ(ContactSummary(firm),
              QStringLiteral("<b>ŻUK</b>: Józef Żuk, <b>Przedsiębiorstwo Żuk</b> Żuk sp. z o.o.<br>ul. Łąkowa 5, 90-001 "
                             "<b>Łódź</b><br>adres do korespondencji: skr. poczt. 12, 90-001 Łódź<br><b>725-000-11-22</b>"
                             "<br>email: <a href=\"mailto:biuro@zuk.pl\">biuro@zuk.pl</a>"));
    EXPECT_EQ(ContactDetails(person), QString());
    EXPECT_EQ(ContactDetails(firm),
              QStringLiteral("<br>email: <a href=\"mailto:biuro@zuk.pl\">biuro@zuk.pl</a><br>konto: 10 1020 3040 w PKO BP"
                             "<br>telefon: 42 630 00 00, faks: 42 630 00 01, komórka: 601 000 000"));
    EXPECT_EQ(OneLineSummary(person), QStringLiteral("(JK) Jan Kowalski • Polna 1, 00-950 Warszawa •  "));
    EXPECT_EQ(ShortAddress(person), QStringLiteral("Polna 1, 00-950 Warszawa"));
    EXPECT_EQ(ShortAddress(TDane{}), QString());
    EXPECT_EQ(EnvelopeAddress(firm),
              QStringLiteral("Józef Żuk<br>Żuk sp. z o.o.<br>ul. Łąkowa 5<br><b>90-001 Łódź</b>"));
    EXPECT_EQ(TabSummary(person), QStringLiteral("Jan Kowalski\t\tPolna 1\t00-950\tWarszawa\t\t\t\t\t\t"));

    // PESEL appears only while the company is empty.
    person.Set(F::Firma, QStringLiteral("Kowalski Usługi"));  // PESEL is left out for a company
    EXPECT_FALSE(AddressBlock(person, {}).contains(QStringLiteral("PESEL")));

    // An account without a bank, a record without an address, a fax alone.
    TDane bare;
    bare.Set(F::Nazwa, QStringLiteral("Zakład Śląski"));
    bare.Set(F::Konto, QStringLiteral("55 1111"));
    bare.Set(F::faks, QStringLiteral("32 100"));
    EXPECT_EQ(AddressBlock(bare, {}), QStringLiteral("<textfont></i><b>Zakład Śląski</b><br><opisfont>faks: 32 100<br>"
                                                     "<textfont>konto: 55 1111"));
    EXPECT_EQ(ContactDetails(bare), QStringLiteral("<br>konto: 55 1111<br>faks: 32 100"));
    bare.Set(F::Konto, QStringLiteral("61109010140000071219812874"));  // read in groups of four
    EXPECT_EQ(ContactDetails(bare), QStringLiteral("<br>konto: 61 1090 1014 0000 0712 1981 2874<br>faks: 32 100"));
}

// No comma or blank stands for a part of the address that is not there.
TEST(AddressText, JoinsThePartsThatAreThere)
{
    // Parts are joined with ", " only between present parts, with the town bold when the last
    // argument is true.
    const struct { const char* street; const char* code; const char* town; const char* text; } cases[] = {
        {"Polna 1", "00-950", "Warszawa", "Polna 1, 00-950 <b>Warszawa</b>"},
        {"Polna 1", "", "", "Polna 1"},
        {"Polna 1", "", "Warszawa", "Polna 1, <b>Warszawa</b>"},
        {"Polna 1", "00-950", "", "Polna 1, 00-950"},
        {"", "", "Warszawa", "<b>Warszawa</b>"},
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddressText(QString::fromUtf8(c.street), QString::fromUtf8(c.code), QString::fromUtf8(c.town), true),
                  QString::fromUtf8(c.text))
            << c.street << "|" << c.code << "|" << c.town;
    }
    TDane d;
    d.Set(F::Nazwa, QStringLiteral("Zakład"));
    d.Set(F::Adres, QStringLiteral("Polna 1"));
    EXPECT_EQ(OneLineSummary(d), QStringLiteral("() Zakład • Polna 1 •  "));
    EXPECT_EQ(ShortAddress(d), QStringLiteral("Polna 1"));
}

// The first name is capitalised. The verb is singular for one field and plural otherwise, and the
// names are joined by commas with "i" before the last.
TEST(CheckDigitsQuestion, NamesEachField)
{
    EXPECT_EQ(CheckDigitsQuestion({}), QString());
    EXPECT_EQ(CheckDigitsQuestion({QStringLiteral("numer konta")}),
              QStringLiteral("Numer konta ma błędne cyfry kontrolne. Zapisać mimo to?"));
    EXPECT_EQ(CheckDigitsQuestion({QStringLiteral("NIP"), QStringLiteral("numer konta")}),
              QStringLiteral("NIP i numer konta mają błędne cyfry kontrolne. Zapisać mimo to?"));
    EXPECT_EQ(CheckDigitsQuestion({QStringLiteral("NIP"), QStringLiteral("REGON"), QStringLiteral("PESEL")}),
              QStringLiteral("NIP, REGON i PESEL mają błędne cyfry kontrolne. Zapisać mimo to?"));
}

TEST_F(Contacts, DefaultElementAndSortComparison)
{
    tQelList list;
    // With nothing flagged, passing true returns the first item and false returns null; an empty
    // list gives null either way.
    EXPECT_EQ(DefaultElement(list, true), nullptr);
    for (const char* town : {"Łódź", "lublin", "Zabrze"}) {
        auto* item = new tQelItem;
        item->dane.Set(F::Miasto, QString::fromUtf8(town));
        list.Add(item);
    }
    auto at = [&](int k) { return dynamic_cast<tQelItem*>(list.Get(k)); };
    EXPECT_EQ(DefaultElement(list, true), at(0));
    EXPECT_EQ(DefaultElement(list, false), nullptr);
    at(2)->domyslny = true;
    EXPECT_EQ(DefaultElement(list, false), at(2));

    // Key 6 compares the towns without regard to case, in Polish order, so "lublin" sorts before
    // "Łódź". Key 18 finds these items equal, and a null item compares as 0.
    EXPECT_LT(CompareContacts(at(1), at(0), 6), 0);  // l before ł
    EXPECT_LT(CompareContacts(at(0), at(2), 6), 0);
    at(1)->dane.Set(F::Miasto, QStringLiteral("ŁÓDŹ"));
    EXPECT_EQ(CompareContacts(at(0), at(1), 6), 0);
    EXPECT_EQ(CompareContacts(at(0), at(2), 18), 0);
    EXPECT_EQ(CompareContacts(nullptr, at(2), 6), 0);
}

TEST_F(Contacts, FirstStartCreatesBothFilesAndRecordsTheirPaths)
{
    ScratchHome home("2002-12-21T10:00:00");
    // With no files present, both opens fail and ask a scripted question. Each file is then
    // created as 6 zero bytes, its path is stored under the program's settings key, and the
    // contractors database is registered as open.
    qel::ScriptedPrompts script;
    QStringList notes;
    qel::SetProgressSink({[&](const QString& text) { notes.append(text); }, {}, {}});
    OpenContactDatabases();
    qel::SetProgressSink({});
    ASSERT_FALSE(notes.isEmpty());  // the file searches add their own notes after it
    EXPECT_EQ(notes[0], QStringLiteral("Odczytuję bazy użytkowników i kontrahentów..."));
    ASSERT_EQ(script.asked().size(), 2);
    const QString users = qel::WithTrailingSlash(qel::ProgramFolder()) + QStringLiteral("Użytkownicy.dat");
    const QString contractors = qel::WithTrailingSlash(qel::ProgramFolder()) + QStringLiteral("Kontrahenci.dat");
    EXPECT_TRUE(script.asked()[0].text.startsWith(users + QStringLiteral(": Nie powiodła się")));
    EXPECT_TRUE(script.asked()[1].text.startsWith(contractors));
    EXPECT_EQ(ReadFileBytes(users), QByteArray::fromHex("000000000000"));
    EXPECT_EQ(ReadFileBytes(contractors), QByteArray::fromHex("000000000000"));
    EXPECT_EQ(qel::RegReadValue(qel::kHiveCurrentUser, QStringLiteral("Software\\QEL\\ścieżki"),
                                QStringLiteral("tts_Uzytkownicy")), qel::StoredPath(users));
    EXPECT_EQ(qel::RegReadValue(qel::kHiveCurrentUser, QStringLiteral("Software\\QEL\\ścieżki"),
                                QStringLiteral("tts_Kontrahenci")), qel::StoredPath(contractors));
    EXPECT_EQ(qel::FindOpenDatabase(qel::dbContractors), &Kontrahenci());
    EXPECT_EQ(Uzytkownicy().fileName, users);
}

}  // namespace
