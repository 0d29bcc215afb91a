/*
 * Checks that the reference lists write byte-exact records and read them back unchanged. Small
 * helpers build records and CP1250 strings, write a list to a stream, then load the bytes into a
 * fresh list and write it again. Fixed tests spell out the exact layout of a town and a tax
 * office. A parameterised suite repeats the written, read and written-again check for each
 * reference list kind. The last two tests cover the text dump and a truncated stream.
 */
#include "core/database_dump.h"
#include "core/qel_object.h"
#include "platform/cp1250.h"
#include "reference/reference_records.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// A string as stored: a 16-bit length in host byte order, then the CP1250 bytes. The length counts
// encoded bytes, not UTF-8 bytes, so "Łódź" is 7 UTF-8 bytes but gets length 4 and 4 text bytes.
QByteArray Str(const char* utf8)
{
    const QByteArray bytes = qel::EncodeCp1250(U(utf8));
    const auto n = static_cast<qint16>(bytes.size());
    return QByteArray(reinterpret_cast<const char*>(&n), 2) + bytes;
}

class ReferenceRecords : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both registries are filled before any list is written or read, so each test starts with
        // every class known.
        qel::RegisterPersistentClasses();
        RegisterReferenceClasses();
    }
    ScratchHome home;  // storing a tax office writes the NIP exceptions
};

QByteArray Written(tQelList& list)
{
    tQelStream stream;
    list.SaveToStream(stream);
    return stream.Data();
}

// Written, read back into a fresh list of the same kind and written again.
QByteArray Rewritten(const QByteArray& bytes, tQelList& fresh)
{
    tQelStream in(bytes);
    fresh.LoadFromStream(in);
    // Nothing may be left unread, so the load consumed exactly the bytes the write produced.
    EXPECT_EQ(in.Remaining(), 0);
    return Written(fresh);
}

TMiasto* Town(const char* code, const char* town)
{
    auto* t = new TMiasto;
    t->kod = U(code);
    t->miasto = U(town);
    return t;
}

TUrzadSkarbowy* Office()
{
    auto* o = new TUrzadSkarbowy;
    o->nazwa = U("Pierwszy Urząd Skarbowy");
    o->adres = U("ul. Żelazna 1");
    o->kod = U("90-001");
    o->miejscowosc = U("Łódź");
    o->konto = U("10101371-2200-1234");
    o->nipPrefiks1 = U("725");
    o->nipPrefiks2 = U("727");
    // The trailing space is kept, so the round trip must preserve it and not trim it.
    o->inneNipy = U("7251234567 ");
    o->opis = U("opis");
    o->zasieg = U("Łódź-Bałuty");
    o->wojewodztwo = U("łódzkie");
    o->miejscowosciGminy = U("Łódź");
    o->flaga = 7;
    // The two null QStrings are written like empty ones, as a zero length (see the expected bytes
    // built from "" below).
    o->dalsze = {U("a"), QString(), U("ć"), QString(), U("e")};
    // Set explicitly to 0, while a new office defaults to 1 (see NewTaxOfficeUsesIbanNumbers).
    o->iban = 0;
    for (int k = 0; k < TUrzadSkarbowy::kReservedSize; ++k)
        o->reserved[k] = static_cast<char>(k * 7 + 1);
    return o;
}

TEST_F(ReferenceRecords, TownIsTwoStringsAndItsTypeNumberIsWrittenUnsigned)
{
    tQelGenericLIst list;
    list.Add(Town("90-001", "Łódź"));
    const QByteArray bytes = Written(list);
    // The expected bytes are the fixed leading bytes, the two strings as Str builds them, and one
    // closing byte.
    const QByteArray expected = QByteArray::fromHex("010001000000") + QByteArray::fromHex("14ac") + Str("90-001") +
                                Str("Łódź") + QByteArray::fromHex("01");
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
    tQelGenericLIst again;
    EXPECT_EQ(Rewritten(bytes, again), bytes);
    const auto* town = dynamic_cast<const TMiasto*>(again.ItemAt(0));
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->miasto, U("Łódź"));
}

TEST_F(ReferenceRecords, TaxOfficeLayoutInStoredOrder)
{
    tQelList list;
    list.Add(Office());
    const QByteArray bytes = Written(list);
    // After the twelve strings in stored order come the flag byte, the five further strings, the
    // iban byte and the raw reserved bytes, in that order.
    QByteArray expected = QByteArray::fromHex("010001000000c709");
    for (const char* text : {"Pierwszy Urząd Skarbowy", "ul. Żelazna 1", "90-001", "Łódź", "10101371-2200-1234", "725",
                             "727", "7251234567 ", "opis", "Łódź-Bałuty", "łódzkie", "Łódź"})
        expected += Str(text);
    expected += '\x07';
    for (const char* text : {"a", "", "ć", "", "e"})
        expected += Str(text);
    expected += '\x00';
    for (int k = 0; k < TUrzadSkarbowy::kReservedSize; ++k)
        expected += static_cast<char>(k * 7 + 1);
    EXPECT_EQ(bytes.toHex(' '), expected.toHex(' '));
    tQelList again;
    EXPECT_EQ(Rewritten(bytes, again), bytes);
}

TEST_F(ReferenceRecords, NewTaxOfficeUsesIbanNumbers)
{
    EXPECT_EQ(TUrzadSkarbowy().iban, 1);
}

// Each class in a list as the family's files hold it, every field set, with
// bytes that no text interprets.
struct RoundTrip {
    const char* name;
    std::function<std::unique_ptr<tQelList>()> make;
};

class EveryClass : public ReferenceRecords, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(EveryClass, FileWrittenReadAndWrittenAgainIsIdentical)
{
    const std::unique_ptr<tQelList> list = GetParam().make();
    const QByteArray bytes = Written(*list);
    // The fresh list is made through the class registry (class name to type number to factory), so
    // the same code serves every list kind.
    std::unique_ptr<qel::Persistent> fresh((*qel::FindQelClass(qel::FindQelTypeNumber(list->ClassName())))());
    auto* again = dynamic_cast<tQelList*>(fresh.get());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Rewritten(bytes, *again), bytes);
    ASSERT_EQ(again->LoadedCount(), list->LoadedCount());
    // A null item gives an empty name, so a nullptr entry (as in "Kody") must come back as null
    // too.
    const auto className = [](const qel::Persistent* item) { return item ? item->ClassName() : QString(); };
    for (int k = 0; k < list->LoadedCount(); ++k)
        EXPECT_EQ(className(again->ItemAt(k)), className(list->ItemAt(k)));
}

INSTANTIATE_TEST_SUITE_P(
    Reference, EveryClass,
    ::testing::Values(
        RoundTrip{"Miasta",
                  [] {
                      auto list = std::make_unique<tQelGenericLIst>();
                      list->Add(Town("80-001", "Gdańsk"));
                      list->Add(Town("80-001", "Gdańsk-Oliwa"));
                      list->Add(Town("", ""));
                      return list;
                  }},
        RoundTrip{"Kody",
                  [] {
                      auto list = std::make_unique<tQelGenericLIst>();
                      auto* code = new TKodPocztowy;
                      for (int k = 0; k < TKodPocztowy::kTextCount; ++k)
                          code->teksty[k] = U("tekst ż") + QString::number(k);
                      for (int k = 0; k < TKodPocztowy::kRawSize; ++k)
                          code->dane[k] = static_cast<char>(0xf0 + k);
                      list->Add(code);
                      auto* item = new TKodItem;
                      item->g.s[3] = U("Świętokrzyskie");
                      item->g.i[1] = -5;
                      item->g.b[10] = 2;
                      list->Add(item);
                      // A null entry must survive the round trip as a null slot.
                      list->Add(nullptr);
                      return list;
                  }},
        RoundTrip{"banki",
                  [] {
                      auto list = std::make_unique<tQelList>();
                      auto* bank = new TBAnk;
                      bank->Numer() = U("10901014");
                      bank->Nazwa() = U("O. 1 w Poznaniu");
                      bank->NumerBRIR() = 1234;
                      bank->SetIBAN(true);
                      bank->g.s[10] = U("zapas");
                      bank->g.d[4] = 37000.5;
                      list->Add(bank);
                      return list;
                  }},
        RoundTrip{"Oddzialy",
                  [] {
                      auto list = std::make_unique<tQelList>();
                      auto* branch = new TMalyBAnk;
                      branch->numer = U("10901014");
                      branch->bank = U("BZ WBK O. 1 w Poznaniu");
                      list->Add(branch);
                      return list;
                  }},
        RoundTrip{"skarbowe",
                  [] {
                      auto list = std::make_unique<tQelList>();
                      list->Add(Office());
                      // A default-built office sits next to a fully set one, so default values are
                      // round-tripped too.
                      list->Add(new TUrzadSkarbowy);
                      return list;
                  }}),
    [](const ::testing::TestParamInfo<RoundTrip>& info) { return std::string(info.param.name); });

TEST_F(ReferenceRecords, DumpShowsOneLineARecordInStoredOrder)
{
    tQelList banks;
    auto* bank = new TBAnk;
    bank->Numer() = U("10901014");
    bank->Skrot() = U("BZ WBK");
    bank->SetCzeki(true);
    banks.Add(bank);
    QStringList lines;
    // An empty returned string means the dump succeeded. The lines are one title line and then one
    // line a record.
    EXPECT_TRUE(qel::DumpDatabase(Written(banks), lines).isEmpty());
    ASSERT_EQ(lines.size(), 2);
    const QStringList title = lines[0].split(u'\t');
    EXPECT_EQ(title.mid(0, 9), QStringList({U("Numer"), U("NumerBanku"), U("Skrot"), U("Nazwa"), U("Ulica"), U("Kod"),
                                            U("Miasto"), U("RozliczaPrzez"), U("s8")}));
    EXPECT_EQ(title[11], U("NumerBRIR"));
    // Column 35 of the title is "Czeki". Its value on the record line below is "tak", because
    // SetCzeki(true) was called.
    EXPECT_EQ(title[33 + 2], U("Czeki"));
    const QStringList values = lines[1].split(u'\t');
    EXPECT_EQ(values[0], U("10901014"));
    EXPECT_EQ(values[2], U("BZ WBK"));
    EXPECT_EQ(values[35], U("tak"));

    tQelList offices;
    offices.Add(Office());
    lines.clear();
    EXPECT_TRUE(qel::DumpDatabase(Written(offices), lines).isEmpty());
    ASSERT_EQ(lines.size(), 2);
    const QStringList office = lines[1].split(u'\t');
    EXPECT_EQ(office.mid(0, 4), QStringList({U("Pierwszy Urząd Skarbowy"), U("ul. Żelazna 1"), U("90-001"), U("Łódź")}));
    EXPECT_EQ(office[12], U("tak"));
    EXPECT_EQ(office.mid(13, 5), QStringList({U("a"), QString(), U("ć"), QString(), U("e")}));
    EXPECT_EQ(office[18], QString());
    // The reserved bytes are dumped as spaced hex, starting with the k * 7 + 1 pattern.
    EXPECT_TRUE(office[19].startsWith(QStringLiteral("01 08 0f")));
    EXPECT_EQ(lines[0].split(u'\t')[0], U("nazwa urzędu"));
}

TEST_F(ReferenceRecords, DamagedRecordEndsInTheLayersError)
{
    tQelList list;
    list.Add(Office());
    const QByteArray bytes = Written(list);
    // Cutting the last 10 bytes leaves the record incomplete. The load must throw the layer's
    // exception instead of returning a partial list.
    tQelStream in(bytes.left(bytes.size() - 10));
    tQelList again;
    EXPECT_THROW(again.LoadFromStream(in), EqelException);
}

}  // namespace
