/*
 * Tests the persistent object model behind the program's data files. tQelStream writes lengths and
 * Windows-1250 texts, and the generic, big and mega records are written behind registry type
 * numbers. A tQelList writes a count header in a normal or wide form, and it reads back from
 * memory or from a file a window at a time. Damaged input ends in EqelException while the items
 * read so far stay in the list. Untouched records are copied byte for byte, and the tests also
 * cover export to separated text, list queries and the database dump.
 */
#include "core/database_dump.h"
#include "core/generic_items.h"
#include "core/interaction.h"
#include "platform/cp1250.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

#include <QFile>

#include <functional>
#include <memory>
#include <utility>

namespace {

QByteArray Hex(const char* hex) { return QByteArray::fromHex(hex); }

class ObjectModel : public ::testing::Test {
protected:
    // Registers the classes before each test, so that reading by type number works and the
    // registry already holds the numbers RegistryNumbersAndMessages expects.
    void SetUp() override { qel::RegisterPersistentClasses(); }
};

// Fills one slot of each value array with a value other than the default. The caller owns the item
// until a list takes it.
TqelGenericItem* PolishItem(const QString& name)
{
    auto* item = new TqelGenericItem;
    item->g.s[0] = name;
    item->g.s[10] = QStringLiteral("Łódź, ul. Źródlana 5");
    item->g.i[3] = -7;
    item->g.c[1] = Money::FromUnits(1234567);  // 123,4567 zł
    item->g.b[10] = 1;
    // Exports as the date 2002-12-21; the half day does not appear in the export.
    item->g.d[0] = 37611.5;
    return item;
}

TEST_F(ObjectModel, StringEncodings)
{
    struct Case {
        QByteArray text;
        QByteArray head;  // the bytes in front of the text
    } cases[] = {
        {QByteArray(), Hex("0000")},
        {QByteArray("a"), Hex("0100")},
        {QByteArray(30000, 'x'), Hex("3075")},
        {QByteArray(30001, 'x'), Hex("ffff31750000")},
        {QByteArray(70000, 'y'), Hex("ffff70110100")},
    };
    // Texts up to 30000 bytes get a two-byte head and longer ones a six-byte head, so 30000 and
    // 30001 bracket the switch; 70000 needs more than 16 bits of length.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.size());
        tQelStream out;
        out.WriteBytes(c.text);
        EXPECT_EQ(out.Data(), c.head + c.text);
        tQelStream pchar;
        // Writing a C string gives the same bytes as writing the array, and a null pointer writes
        // like an empty text.
        pchar.WritePChar(c.text.constData());
        EXPECT_EQ(pchar.Data(), out.Data());
        tQelStream in(out.Data());
        const auto read = in.ReadPChar();
        // An empty text reads back as no value, so empty and absent are not told apart after a
        // round trip.
        EXPECT_EQ(read.has_value(), !c.text.isEmpty());
        EXPECT_EQ(read.value_or(QByteArray()), c.text);
        EXPECT_EQ(in.Remaining(), 0);
    }
    tQelStream absent;
    absent.WritePChar(nullptr);
    EXPECT_EQ(absent.Data(), Hex("0000"));

    tQelStream polish;
    polish.WriteString(QStringLiteral("Żółć"));
    // Four letters give four bytes, one Windows-1250 byte each after the two-byte length.
    EXPECT_EQ(polish.Data(), Hex("0400aff3b3e6"));
    tQelStream back(polish.Data());
    EXPECT_EQ(back.ReadString(), QStringLiteral("Żółć"));

    // A negative length other than -1 stands for "none" and consumes nothing more.
    tQelStream odd(Hex("feff41"));
    EXPECT_FALSE(odd.ReadPChar().has_value());
    // Of the three bytes only the two-byte length was consumed.
    EXPECT_EQ(odd.Remaining(), 1);
}

// Texts are encoded straight into the stream: the same bytes as the text's
// encoding written whole, whatever the length field and wherever the write.
TEST_F(ObjectModel, StringsWrittenInPlaceMatchTheirEncoding)
{
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");  // two UTF-16 units, one '?'
    // The length field counts encoded bytes, not UTF-16 units. For example, 15001 emoji are 30002
    // units but 15001 '?' bytes, so they stay in the short form, while 30001 'ż' need the long
    // form.
    const QString cases[] = {
        QString(), QStringLiteral("abc"), QStringLiteral("Zażółć gęślą jaźń €"), QString(30000, u'ż'),
        QString(30001, u'ż'), QString(70000, u'a') + u'ł', emoji.repeated(15001), emoji.repeated(15000) + u'x',
        emoji.repeated(40000),
    };
    for (const QString& text : cases) {
        SCOPED_TRACE(text.size());
        tQelStream expected;
        expected.WriteBytes(qel::EncodeCp1250(text));
        tQelStream out;
        // One byte in front makes the text start at a nonzero position.
        out.WriteValue<quint8>(7);
        out.WriteString(text);
        EXPECT_EQ(out.Data(), QByteArray(1, '\x07') + expected.Data());
        EXPECT_EQ(out.Position(), out.Size());
        // Over the middle of a longer stream: the bytes after it stay.
        tQelStream middle(QByteArray(expected.Size() + 10, 'q'));
        middle.WriteString(text);
        EXPECT_EQ(middle.Data(), expected.Data() + QByteArray(10, 'q'));
        EXPECT_EQ(middle.Position(), expected.Size());
    }
}

TEST_F(ObjectModel, EmptyGenericItemAndListHeaders)
{
    TqelGenericItem empty;
    tQelStream one;
    empty.Store(one);
    // An empty generic record is 253 zero bytes with no type number of its own.
    EXPECT_EQ(one.Data(), QByteArray(253, '\0'));

    tQelList list;
    for (int k = 0; k < 3; ++k)
        list.Add(new TqelGenericItem);
    tQelStream normal;
    list.SaveToStream(normal);
    // A six-byte header, then 255 bytes an item: the two-byte type number and the 253-byte record.
    ASSERT_EQ(normal.Size(), 6 + 3 * 255);
    EXPECT_TRUE(normal.Data().startsWith(Hex("030003000000c702")));
    EXPECT_EQ(normal.Data().mid(8, 253), QByteArray(253, '\0'));
    // The second item's type number starts at 6 + 255 = 261.
    EXPECT_EQ(normal.Data().mid(261, 2), Hex("c702"));

    tQelStream wide;
    // In the wide form the header's fields take four bytes each, so the header is 12 bytes before
    // the first type number.
    wide.wideCounts = true;
    list.SaveToStream(wide);
    EXPECT_TRUE(wide.Data().startsWith(Hex("03000000" "04000000" "00000000" "c702")));
    tQelList wideBack;
    tQelStream wideIn(wide.Data());
    // The reading stream is set to the wide form too, to match the header written.
    wideIn.wideCounts = true;
    wideBack.LoadFromStream(wideIn);
    EXPECT_EQ(wideBack.Count(), 3);
    EXPECT_EQ(wideIn.Remaining(), 0);

    tQelSortedList sorted;
    // A null entry is written as a zero type number, and the sorted list adds one flag byte after
    // its items.
    sorted.Add(nullptr);
    tQelStream s;
    sorted.SaveToStream(s);
    EXPECT_EQ(s.Data(), Hex("010001000000" "0000" "01"));
    sorted.sortedFlag = 0;
    tQelStream in(s.Data());
    // Loading into a list that already holds one entry appends to it, giving two, and sets
    // sortedFlag back from the stored byte.
    sorted.LoadFromStream(in);
    EXPECT_EQ(sorted.sortedFlag, 1);
    EXPECT_EQ(sorted.Count(), 2);
    EXPECT_EQ(sorted.Get(1), nullptr);
}

TEST_F(ObjectModel, RegistryNumbersAndMessages)
{
    EXPECT_EQ(qel::FindQelTypeNumber(QStringLiteral("tQelList")), 50);
    // Both 50 and 100 name tQelList; the name maps to 50.
    EXPECT_EQ(qel::QelClassNameOf(100), QStringLiteral("tQelList"));
    EXPECT_EQ(qel::FindQelTypeNumber(QStringLiteral("tQelBigItem")), 714);
    try {
        // tQelBigItem is already registered under 714, so registering it again fails with 201 and
        // leaves 711 with TqelGenericItem.
        qel::RegisterQelClass<tQelBigItem>(711);
        FAIL();
    } catch (const EqelException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("201: Identyfikator \"tQelBigItem\" jest już w użyciu."));
    }
    EXPECT_EQ(qel::QelClassNameOf(711), QStringLiteral("TqelGenericItem"));

    // A type number with no registered class ends the read with 202, naming the number.
    tQelStream unknown(Hex("39300000"));
    try {
        delete unknown.ReadObject();
        FAIL();
    } catch (const EqelException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("202: Próba obsługi niezarejestrowanego typu numer 12345."));
    }

    // A list inside a list is written as 50 and 100 reads as the same class.
    tQelList outer;
    outer.Add(new tQelList);
    tQelStream out;
    outer.SaveToStream(out);
    EXPECT_EQ(out.Data(), Hex("010001000000" "3200" "000000000000"));
    tQelStream in(Hex("010001000000" "6400" "000000000000"));
    tQelList back;
    back.LoadFromStream(in);
    EXPECT_NE(dynamic_cast<tQelList*>(back.Get(0)), nullptr);
}

// Writing an object whose class name is not registered raises 202 and also shows exactly one
// prompt, which the script takes instead of a dialog.
TEST_F(ObjectModel, WritingAnUnregisteredClassFails)
{
    struct Unregistered : tQelObject {
        QString ClassName() const override { return QStringLiteral("TObcy"); }
    } stranger;
    qel::ScriptedPrompts script;
    tQelStream out;
    EXPECT_THROW(out.WriteObject(&stranger), EqelException);
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_TRUE(script.asked()[0].text.startsWith(QStringLiteral("202: ")));
}

TEST_F(ObjectModel, RoundTripOfEveryItemClassWithPolishText)
{
    auto* generic = PolishItem(QStringLiteral("Zażółć gęślą jaźń"));
    auto* big = new tQelBigItem;
    big->g.s[0] = QStringLiteral("Wielki");
    big->extra.s[30] = QStringLiteral("ĄĘŚĆ");
    big->extra.c[30] = Money::FromUnits(-50);
    big->extra.d[0] = 1.25;
    auto* mega = new tQelMegaItem;
    mega->extra.s[250] = QStringLiteral("źdźbło");
    mega->extra.i[250] = 2147483647;
    mega->extra.b[0] = 1;
    ScratchHome home;
    const QString path = home.file(QStringLiteral("baza.dat"));
    {
        tQelList list;
        list.Add(generic);
        list.Add(big);
        list.Add(mega);
        ASSERT_TRUE(list.SaveToFile(path, false));
        const QByteArray bytes = ReadFileBytes(path);
        // Texts are stored as Windows-1250 bytes, never as UTF-8.
        EXPECT_TRUE(bytes.contains(qel::EncodeCp1250(QStringLiteral("Zażółć gęślą jaźń"))));
        EXPECT_TRUE(bytes.contains(Hex("bf")));  // ż in Windows-1250
        EXPECT_FALSE(bytes.contains(QStringLiteral("ż").toUtf8()));

        tQelList back;
        ASSERT_TRUE(back.LoadFromFile(path, false));
        ASSERT_EQ(back.Count(), 3);
        const auto* g2 = dynamic_cast<TqelGenericItem*>(back.Get(0));
        const auto* b2 = dynamic_cast<tQelBigItem*>(back.Get(1));
        const auto* m2 = dynamic_cast<tQelMegaItem*>(back.Get(2));
        ASSERT_TRUE(g2 && b2 && m2);
        // Each class compares equal to what was written after the round trip, including the last
        // slots of the mega arrays.
        EXPECT_TRUE(g2->IsEqual(generic));
        EXPECT_TRUE(b2->IsEqual(big));
        EXPECT_TRUE(m2->IsEqual(mega));
        EXPECT_EQ(m2->extra.s[250], QStringLiteral("źdźbło"));
        tQelStream again;
        back.SaveToStream(again);
        // Writing the loaded list again gives the file's bytes exactly.
        EXPECT_EQ(again.Data(), bytes);
    }
}

// Generic records as another program of the family may have written them: a
// short text in the long length form, a length of -5 for "none", every Polish
// letter, raw values that are no one's defaults.
QByteArray StoredGeneric(int k)
{
    QByteArray record = Hex("c702");  // 711
    const QByteArray polish = qel::EncodeCp1250(QStringLiteral("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ %1").arg(k));
    // The first text is three bytes long, yet stored in the long length form.
    record += Hex("ffff03000000") + "abc";
    record += Hex("fbff");
    // Texts s[2] to s[10] all hold the Polish text with k appended, so each record differs.
    for (int s = 2; s < 11; ++s) {
        const auto n = static_cast<qint16>(polish.size());
        record += QByteArray(reinterpret_cast<const char*>(&n), 2) + polish;
    }
    // The 231 bytes after the texts hold the record's remaining values; b * 7 + k wraps within a
    // char.
    for (int b = 0; b < 231; ++b)
        record += static_cast<char>(b * 7 + k);
    return record;
}

// A record whose texts were never changed is written with its original text bytes, long form and
// -5 included; changing a text, or Assign, stores the texts anew in the plain form.
TEST_F(ObjectModel, AnUntouchedRecordIsCopiedAChangedOneStoredAnew)
{
    const QByteArray records[] = {StoredGeneric(0), StoredGeneric(1), StoredGeneric(2)};
    const QByteArray file = Hex("030003000000") + records[0] + records[1] + records[2];
    struct Case {
        const char* change;
        std::function<void(TqelGenericItem&)> apply;
        bool storedAnew;  // the texts of the middle record
    } cases[] = {
        {"nothing", [](TqelGenericItem&) {}, false},
        {"a text read through a const record", [](TqelGenericItem& item) {
             // Read through std::as_const, so the read does not count as a change.
             EXPECT_EQ(std::as_const(item.g.s)[1], QString());
         }, false},
        {"a number", [](TqelGenericItem& item) { item.g.i[0] = 99; }, false},
        {"a text", [](TqelGenericItem& item) { item.g.s[10] = QStringLiteral("Żółw"); }, true},
        {"all texts from another item", [](TqelGenericItem& item) {
             // Even an Assign that brings back mostly equal texts counts as a change.
             TqelGenericItem other;
             other.Assign(&item);
             other.g.s[0] = QStringLiteral("inny");
             item.Assign(&other);
         }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        tQelStream in(file);
        tQelList list;
        list.LoadFromStream(in);
        ASSERT_EQ(list.Count(), 3);
        auto& middle = dynamic_cast<TqelGenericItem&>(*list.Get(1));
        c.apply(middle);
        // IsAsRead is true exactly when the texts are to be copied as read.
        EXPECT_EQ(middle.g.s.IsAsRead(), !c.storedAnew);
        tQelStream out;
        list.SaveToStream(out);

        // The texts as the record holds them now, written the plain way; the
        // raw values after them.
        tQelStream plain;
        // The middle record written the plain way: type 711 and its eleven current texts, read
        // through const so they are not marked changed.
        plain.WriteValue<quint16>(711);
        for (int s = 0; s < 11; ++s)
            plain.WriteString(std::as_const(middle.g.s)[s]);
        tQelStream stored;
        middle.Store(stored);
        // The values after the texts come from the current fields, so they match the original
        // bytes unless i[0] was set to 99.
        const QByteArray raw = stored.Data().last(231);
        EXPECT_EQ(raw == records[1].last(231), middle.g.i[0] != 99);
        // The middle record is either its original text bytes or the plain encoding, followed by
        // the current values; both neighbours must be byte-identical.
        const QByteArray expected =
            (c.storedAnew ? plain.Data() : records[1].first(records[1].size() - 231)) + raw;
        EXPECT_EQ(out.Data(), Hex("030003000000") + records[0] + expected + records[2]);
    }
}

TEST_F(ObjectModel, TextsReadOnDemandDecodeEveryPolishLetter)
{
    tQelStream in(StoredGeneric(4));
    std::unique_ptr<qel::Persistent> read(in.ReadObject());
    const auto& item = dynamic_cast<const TqelGenericItem&>(*read);
    const QString polish = QStringLiteral("ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ 4");
    // One text on its own, then all of them at once.
    EXPECT_EQ(item.g.s.Value(7), polish);
    EXPECT_EQ(item.g.s.Value(0), QStringLiteral("abc"));
    // The -5 length reads as an empty text.
    EXPECT_EQ(item.g.s.Value(1), QString());
    // Reading through Value, through const indexing and through ExportString never marks the texts
    // as changed.
    EXPECT_TRUE(item.g.s.IsAsRead());
    EXPECT_EQ(item.g.s[0], QStringLiteral("abc"));
    EXPECT_EQ(item.g.s[1], QString());
    for (int s = 2; s < 11; ++s)
        EXPECT_EQ(item.g.s[s], polish) << s;
    EXPECT_TRUE(item.ExportString(u';').startsWith(QStringLiteral("abc;;") + polish + u';'));
    EXPECT_TRUE(item.g.s.IsAsRead());
}

// The generic part gives 55 columns, 11 slots each in five arrays, and the big part 5 arrays of 31
// with a "B" prefix: 55 + 155 = 210. For example, d10 is 4 × 11 + 10 = 54 and Bd30 is 55 + 4 × 31
// + 30 = 209.
TEST_F(ObjectModel, BigItemExportHas210Columns)
{
    tQelBigItem item;
    item.g.s[0] = QStringLiteral("a");
    item.extra.d[30] = qel::ToDateTime(QDate(2002, 12, 21));
    const QString title = item.ExportTitleString(u'\t');
    const QStringList names = title.split(u'\t');
    ASSERT_EQ(names.size(), 211);  // each name is followed by the separator
    EXPECT_EQ(names.last(), QString());
    EXPECT_EQ(names[0], QStringLiteral("s0"));
    EXPECT_EQ(names[54], QStringLiteral("d10"));
    EXPECT_EQ(names[55], QStringLiteral("Bs0"));
    EXPECT_EQ(names[209], QStringLiteral("Bd30"));
    const QStringList values = item.ExportString(u'\t').split(u'\t');
    ASSERT_EQ(values.size(), 211);
    EXPECT_EQ(values[0], QStringLiteral("a"));
    EXPECT_EQ(values[209], QStringLiteral("2002-12-21"));

    tQelMegaItem mega;
    // The mega part adds five arrays of 251 slots with an "M" prefix, each name followed by the
    // separator.
    EXPECT_EQ(mega.ExportTitleString(u';').count(u';'), 55 + 5 * 251);
    EXPECT_TRUE(mega.ExportTitleString(u';').endsWith(QStringLiteral("Md250;")));
}

TEST_F(ObjectModel, ExportValues)
{
    struct Case {
        qint64 money;
        const char* text;
    } money[] = {
        {0, ""}, {123450, "12,35"}, {123449, "12,34"}, {-123450, "-12,34"}, {50000, "5"},
        {10000000050LL, "1000000,005"}, {1, ""}, {-50, ""}, {1234567, "123,46"},
    };
    for (const auto& c : money) {
        TqelGenericItem one;
        one.g.c[4] = Money::FromUnits(c.money);
        EXPECT_EQ(one.ExportString(u';').section(u';', 26, 26), QString::fromUtf8(c.text)) << c.money;
    }

    std::unique_ptr<TqelGenericItem> item(PolishItem(QStringLiteral("x")));
    item->g.s[1] = QStringLiteral("dwie\r\nlinie");
    // Columns: texts from 0, integers from 11, money from 22, flags from 33, doubles from 44.
    const QStringList values = item->ExportString(u';').split(u';');
    // ExportString leaves line breaks in a value; NormalizeExportString replaces them separately.
    EXPECT_EQ(values[1], QStringLiteral("dwie\r\nlinie"));
    EXPECT_EQ(values[11 + 3], QStringLiteral("-7"));
    // A zero integer exports as an empty value, and a set flag as "tak".
    EXPECT_EQ(values[11 + 0], QString());
    EXPECT_EQ(values[22 + 1], QStringLiteral("123,46"));
    EXPECT_EQ(values[33 + 10], QStringLiteral("tak"));
    EXPECT_EQ(values[33 + 9], QString());
    EXPECT_EQ(values[44], QStringLiteral("2002-12-21"));

    QString tabLine = QStringLiteral("a\r\nb\r\n");
    // With a tab separator each CRLF becomes '|', with any other separator a tab.
    item->NormalizeExportString(tabLine, u'\t');
    EXPECT_EQ(tabLine, QStringLiteral("a|b|"));
    QString other = QStringLiteral("a\r\nb");
    item->NormalizeExportString(other, u';');
    EXPECT_EQ(other, QStringLiteral("a\tb"));
}

TEST_F(ObjectModel, AssignAndIsEqual)
{
    std::unique_ptr<TqelGenericItem> a(PolishItem(QStringLiteral("Kowalski")));
    TqelGenericItem b;
    b.skip = true;
    b.Assign(a.get());
    // Assign leaves the target's skip flag as it was.
    EXPECT_TRUE(b.skip);
    EXPECT_TRUE(b.IsEqual(a.get()));
    b.g.s[0] = QStringLiteral("KOWALSKI");
    // Texts compare regardless of case, but doubles must match exactly, as a difference of 1e-9
    // shows.
    EXPECT_TRUE(b.IsEqual(a.get()));
    b.g.d[0] += 1e-9;
    EXPECT_FALSE(b.IsEqual(a.get()));
    EXPECT_FALSE(b.IsEqual(nullptr));
    // Assign from null resets the item to an empty one.
    b.Assign(nullptr);
    EXPECT_TRUE(b.IsEqual(std::make_unique<TqelGenericItem>().get()));

    tQelBigItem big;
    big.Assign(a.get());
    EXPECT_EQ(big.g.s[0], QStringLiteral("Kowalski"));
    EXPECT_FALSE(big.IsEqual(a.get()));  // a plain item lacks the big arrays
}

TEST_F(ObjectModel, SkippedItemsAreNeitherWrittenNorCounted)
{
    tQelList list;
    list.Add(new TqelGenericItem);
    auto* skipped = new TqelGenericItem;
    skipped->skip = true;
    list.Add(skipped);
    tQelStream out;
    list.SaveToStream(out);
    // The skipped item is left out of both the header count and the bytes.
    EXPECT_EQ(out.Size(), 6 + 255);
    EXPECT_TRUE(out.Data().startsWith(Hex("010001000000")));
}

TEST_F(ObjectModel, NormalHeaderRefusesTooManyItemsBeforeWriting)
{
    tQelList list;
    // Adds kMaxNormalCount + 1 null entries; the wide size below, 12 + 2 × 32768, shows that is
    // 32768 entries of two bytes each.
    for (int k = 0; k <= tQelList::kMaxNormalCount; ++k)
        list.Add(nullptr);
    tQelStream out;
    out.WriteValue<quint8>(9);
    EXPECT_THROW(list.SaveToStream(out), EqelException);
    // The count is checked before anything is written, so only the byte written first remains.
    EXPECT_EQ(out.Size(), 1);
    list.wideCounts = true;
    tQelStream wide;
    list.SaveToStream(wide);
    EXPECT_EQ(wide.Size(), 12 + 2 * 32768);
    list.wideCounts = false;
    list.Delete(0);
    tQelStream normal;
    list.SaveToStream(normal);
    // With one entry fewer the normal header takes the list again.
    EXPECT_TRUE(normal.Data().startsWith(Hex("ff7fff7f0000")));
}

TEST_F(ObjectModel, BadInputEndsInExceptionAndKeepsWhatWasRead)
{
    tQelList two;
    two.Add(PolishItem(QStringLiteral("pierwszy")));
    two.Add(PolishItem(QStringLiteral("drugi")));
    tQelStream good;
    two.SaveToStream(good);
    const QByteArray file = good.Data();
    const qsizetype firstEnd = 6 + (file.size() - 6) / 2;

    // One item whose first text claims a length far beyond the 100 bytes given.
    QByteArray hugeString = Hex("010001000000c702ffff0000ff7f");
    hugeString.append(QByteArray(100 - hugeString.size(), 'z'));
    QByteArray wrongLength = file.left(firstEnd + 2);
    wrongLength.append(Hex("3075") + QByteArray(10, 'q'));
    QByteArray nested;
    // Each repeat opens a list of one item whose only item is another list, and the bytes end
    // inside the last one.
    for (int k = 0; k < 1000; ++k)
        nested += Hex("0100010000003200");

    struct Case {
        const char* name;
        QByteArray bytes;
        int itemsKept;
    } cases[] = {
        {"empty file", QByteArray(), 0},
        {"half a header", Hex("0300"), 0},
        {"truncated in the second item", file.left(file.size() - 7), 1},
        {"length beyond the data", wrongLength, 1},
        {"negative count", Hex("fdfffdff0000"), 0},
        {"unknown type number", file.left(firstEnd) + Hex("4f1a"), 1},
        {"2 GB string in 100 bytes", hugeString, 0},
        {"nesting without end", nested, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tQelList list;
        tQelStream in(c.bytes);
        try {
            list.LoadFromStream(in);
            ADD_FAILURE() << "no exception";
        } catch (const EqelException& e) {
            EXPECT_FALSE(e.message().isEmpty());
        }
        // Items read completely before the failure stay in the list, and the first one keeps its
        // text.
        ASSERT_EQ(list.LoadedCount(), c.itemsKept);
        if (c.itemsKept) {
            EXPECT_EQ(dynamic_cast<TqelGenericItem*>(list.Get(0))->g.s[0], QStringLiteral("pierwszy"));
        }
    }
}

// What a list read from `in` holds, and how the read ended.
struct ReadOutcome {
    QString error;
    int kept = 0;
    QByteArray saved;  // the items kept, written again
};

// Catches the read's exception and writes back what was kept, so two reads can be compared byte
// for byte.
ReadOutcome ReadList(tQelStream& in)
{
    ReadOutcome outcome;
    tQelList list;
    try {
        list.LoadFromStream(in);
    } catch (const EqelException& e) {
        outcome.error = e.message();
    }
    outcome.kept = list.LoadedCount();
    tQelStream out;
    list.SaveToStream(out);
    outcome.saved = out.Data();
    return outcome;
}

// A file is read a window at a time; whatever lies across the windows' edges
// (a record, a string longer than a window, a list nested in the list) reads
// as it does from memory, and so does a file damaged far from its start, to
// the words of the message.
TEST_F(ObjectModel, AFileReadAPieceAtATimeReadsAsTheWholeBytesDo)
{
    tQelList list;
    for (int k = 0; k < 3000; ++k) {
        list.Add(PolishItem(QStringLiteral("pozycja %1").arg(k)));
        if (k == 1500) {
            auto* huge = PolishItem(QStringLiteral("długa"));
            // A text of 700000 bytes is far longer than one read window.
            huge->g.s[5] = QString(700000, u'ż');
            list.Add(huge);
        }
        if (k == 2000) {
            auto* inner = new tQelSortedList;
            for (int n = 0; n < 2000; ++n)
                inner->Add(PolishItem(QStringLiteral("wewnątrz %1").arg(n)));
            list.Add(inner);
        }
    }
    tQelStream whole;
    list.SaveToStream(whole);
    const QByteArray file = whole.Data();
    const QByteArray hugeLength = Hex("ffff") + QByteArray::fromRawData("\x60\xae\x0a\x00", 4);
    // The long-form head of that text occurs once, so the replace below changes that text's length
    // only.
    ASSERT_EQ(file.count(hugeLength), 1);
    QByteArray wrongLength = file;
    // A larger length makes the read run past the end of the file.
    wrongLength.replace(file.indexOf(hugeLength) + 2, 4, Hex("ffffff7f"));

    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"whole", file},
        {"cut in the last record", file.left(file.size() - 7)},
        {"cut in the nested list", file.left(file.size() * 3 / 4)},
        {"cut in the long string", file.left(file.indexOf(hugeLength) + 300000)},
        {"length beyond the file", wrongLength},
    };
    ScratchHome home;
    const QString path = home.file(QStringLiteral("okna.dat"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        tQelStream inMemory(c.bytes);
        const ReadOutcome expected = ReadList(inMemory);
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        QFile opened(path);
        ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
        // Reads through the open file handle, limited to the file's size, instead of from an array
        // in memory.
        tQelStream fromFile(opened.handle(), opened.size());
        const ReadOutcome read = ReadList(fromFile);
        EXPECT_EQ(read.error, expected.error);
        EXPECT_EQ(read.kept, expected.kept);
        EXPECT_TRUE(read.saved == expected.saved);
        // Both reads stop at the same position, even when they fail.
        EXPECT_EQ(fromFile.Position(), inMemory.Position());
    }
    tQelStream again(file);
    EXPECT_EQ(ReadList(again).saved, file);
}

TEST_F(ObjectModel, ListOperations)
{
    tQelList list;
    for (const char* name : {"a", "b", "c", "b"})
        list.Add(PolishItem(QString::fromUtf8(name)));
    list.Add(new tQelList);
    auto nameIs = [](const char* name) {
        return [name](qel::Persistent* p) {
            auto* item = dynamic_cast<TqelGenericItem*>(p);
            return item && item->g.s[0] == QString::fromUtf8(name);
        };
    };
    // The second argument skips matches: 0 gives the first "b", 1 the second, 2 none, as only two
    // items match.
    EXPECT_EQ(list.FirstThat(nameIs("b"), 0), list.Get(1));
    EXPECT_EQ(list.FirstThat(nameIs("b"), 1), list.Get(3));
    EXPECT_EQ(list.FirstThat(nameIs("b"), 2), nullptr);
    EXPECT_EQ(list.FirstThat(nameIs("z"), 0), nullptr);
    int calls = 0;
    auto countB = [](void* data, qel::Persistent* p) {
        auto* item = dynamic_cast<TqelGenericItem*>(p);
        return item && item->g.s[0] == QStringLiteral("b") && ++*static_cast<int*>(data) > 1;
    };
    // The predicate counts the "b" items through the data pointer and accepts the second one.
    EXPECT_EQ(list.FirstThatData(0, countB, &calls), list.Get(3));

    QString order;
    list.ForEach([&](qel::Persistent* p) {
        if (auto* item = dynamic_cast<TqelGenericItem*>(p))
            order += item->g.s[0];
    }, 1);
    // Starting at 1 the walk wraps round to index 0, and the nested list adds nothing to the text.
    EXPECT_EQ(order, QStringLiteral("bcba"));
    int visited = 0;
    list.ForEachData(0, [](void* data, qel::Persistent*) { ++*static_cast<int*>(data); }, &visited);
    // Starting at 0, all five entries are visited, the list included.
    EXPECT_EQ(visited, 5);

    EXPECT_TRUE(list.HasDuplicate(list.Get(1)));
    EXPECT_FALSE(list.HasDuplicate(list.Get(0)));
    EXPECT_FALSE(list.HasDuplicate(list.Get(4)));

    EXPECT_NE(list.ObjectAt(0), nullptr);
    // ObjectAt answers null for an entry that is not a record and for an index out of range, where
    // Get and Put raise.
    EXPECT_EQ(list.ObjectAt(4), nullptr);  // a list is no record
    EXPECT_EQ(list.ObjectAt(5), nullptr);
    EXPECT_EQ(list.ObjectAt(-1), nullptr);
    EXPECT_THROW(list.Get(5), EqelException);
    EXPECT_THROW(list.Put(-1, nullptr), EqelException);
    // Put replaces the nested list at index 4 with a record.
    list.Put(4, PolishItem(QStringLiteral("e")));
    EXPECT_EQ(list.FirstThat(nameIs("e"), 0), list.Get(4));
    list.FreeAll();
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(ObjectModel, InvalidatedListReadsItsFileAgain)
{
    ScratchHome home;
    const QString path = home.file(QStringLiteral("lista.dat"));
    tQelList list;
    list.Add(PolishItem(QStringLiteral("jeden")));
    ASSERT_TRUE(list.SaveToFile(path, false));
    list.fileName = path;
    list.Add(PolishItem(QStringLiteral("dwa")));
    // Invalidate drops the loaded items, including the one added only in memory.
    list.Invalidate();
    EXPECT_EQ(list.LoadedCount(), 0);
    // Count reads the file again and finds its single item; LoadedCount is checked first, before
    // that reload.
    EXPECT_EQ(list.Count(), 1);
    EXPECT_FALSE(list.notLoaded);
}

TEST_F(ObjectModel, SingleItemFile)
{
    ScratchHome home;
    const QString path = home.file(QStringLiteral("jeden.dat"));
    TqelGenericItem item;
    EXPECT_FALSE(item.LoadFromFile(QString()));
    // An empty name fails; a missing file fails too, but is created.
    EXPECT_FALSE(item.LoadFromFile(path));
    EXPECT_EQ(ReadFileBytes(path), QByteArray(253, '\0'));  // created for next time

    std::unique_ptr<TqelGenericItem> full(PolishItem(QStringLiteral("Pszczółka")));
    ASSERT_TRUE(full->SaveToFile(path));
    // A file written by SaveToFile loads into an item that compares equal.
    EXPECT_TRUE(item.LoadFromFile(path));
    EXPECT_TRUE(item.IsEqual(full.get()));

    ASSERT_TRUE(WriteFileBytes(path, Hex("0500ab")));
    // A length of five with one byte behind it fails to load.
    EXPECT_FALSE(item.LoadFromFile(path));
    EXPECT_EQ(ReadFileBytes(path), Hex("0500ab"));  // a damaged file is left alone
}

}  // namespace

namespace {

TEST_F(ObjectModel, DumpPrintsTitleThenOneLineAItem)
{
    tQelList list;
    auto* first = PolishItem(QStringLiteral("Wiersz\r\ndrugi"));
    list.Add(first);
    // A null entry dumps as an empty line.
    list.Add(nullptr);
    list.Add(PolishItem(QStringLiteral("trzeci")));
    tQelStream out;
    list.SaveToStream(out);

    QStringList lines;
    EXPECT_EQ(qel::DumpDatabase(out.Data(), lines), QString());
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("s0\ts1\t")));
    // The tab-separated dump turns a line break inside a text into '|'.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("Wiersz|drugi\t")));
    EXPECT_EQ(lines[2], QString());
    EXPECT_TRUE(lines[3].startsWith(QStringLiteral("trzeci\t")));

    QStringList partial;
    // Cut three bytes short, the dump returns a message and keeps the lines made before the
    // failure.
    const QString error = qel::DumpDatabase(out.Data().left(out.Size() - 3), partial);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(partial.size(), 3);  // title, the first item and the empty slot
}

}  // namespace
