/*
 * Tests the contact-list helpers: row and picker text, taking out and putting back duplicate
 * records, saving removed duplicates to a file, moving entries, collecting groups, sorting,
 * filtering and importing text lines. Most tests build a tQelList from heap items made by Contact
 * and check indexes, counts and texts. The fixture registers persistent and contact classes before
 * each test. Its ScratchHome is started with a fixed timestamp, and the name of the saved file is
 * built from that timestamp.
 */
#include "contacts/contact_list.h"
#include "core/interaction.h"
#include "core/messages.h"
#include "platform/cp1250.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace {

using F = TDane::Field;

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// Returns a new heap item. Tests either add it to a list or wrap it in unique_ptr.
tQelItem* Contact(const char* id, const char* nazwa, const char* miasto = "")
{
    auto* item = new tQelItem;
    item->dane.Set(F::Id, U(id));
    item->dane.Set(F::Nazwa, U(nazwa));
    item->dane.Set(F::Miasto, U(miasto));
    return item;
}

// The cast assumes that every entry of the list is a tQelItem.
QString IdAt(tQelList& list, int k)
{
    return static_cast<tQelItem*>(list.ItemAt(k))->dane[F::Id];
}

class ContactList : public ::testing::Test {
protected:
    // Runs before each test, so the classes are registered before any list is built, saved or
    // loaded.
    void SetUp() override
    {
        qel::RegisterPersistentClasses();
        RegisterContactClasses();
    }
    ScratchHome home{"2002-12-21T15:30:00"};
};

TEST_F(ContactList, RowTextAndTheDefaultMark)
{
    std::unique_ptr<tQelItem> item(Contact("ŻUK", "Żuk sp. z o.o.", "Łódź"));
    item->dane.Set(F::NIP, QStringLiteral("725-000-12-34"));
    // Empty REGON and PESEL still keep their labels, and the text ends in a closing tag with no
    // opening tag. An empty item gives only "-</b>".
    EXPECT_EQ(ListRowText(*item),
              U("<b>ŻUK</b>: Żuk sp. z o.o.<br><b>Łódź</b><br>NIP: 725-000-12-34 · REGON:  · PESEL: </b>"));
    item->domyslny = true;
    EXPECT_TRUE(ListRowText(*item).endsWith(U("<br><b>· domyślny »</b>")));
    tQelItem empty;
    EXPECT_EQ(ListRowText(empty), U("-</b>"));
    EXPECT_EQ(ListDescription(nullptr), QString());
    EXPECT_EQ(ElementCountText(0, 0), U("element 0 z 0"));
}

TEST_F(ContactList, ThreeEqualRecordsLoseTwoTheLastOneStays)
{
    tQelList list;
    list.Add(Contact("A", "Same"));
    list.Add(Contact("B", "Other"));
    list.Add(Contact("a", "same"));  // equal ignoring letter case
    list.Add(Contact("A", "Same"));
    // The records compare without regard to letter case, so indexes 0, 2 and 3 are equal. The last
    // of them, at index 3, is the one that must stay.
    auto* kept = list.ItemAt(3);
    {
        TakenOutClones clones;
        TakeOutClones(list, clones);
        EXPECT_EQ(clones.countBefore, 4);
        EXPECT_EQ(clones.countAfter, 2);
        ASSERT_EQ(list.Count(), 2);
        EXPECT_EQ(IdAt(list, 0), U("B"));
        EXPECT_EQ(list.ItemAt(1), kept);
        // "No": the two come back at the end.
        PutClonesBack(list, clones);
    }
    // PutClonesBack appends the two removed records in their old order, "A" then "a", after "B"
    // and the kept one.
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(IdAt(list, 2), U("A"));
    EXPECT_EQ(IdAt(list, 3), U("a"));
}

TEST_F(ContactList, RemovedClonesAreSavedInADatedFile)
{
    tQelList list;
    list.Add(Contact("A", "Same"));
    list.Add(Contact("A", "Same"));
    TakenOutClones clones;
    TakeOutClones(list, clones);
    qel::ScriptedPrompts script;
    // Two equal records leave one clone. After saving, the file loads one item and clones.items is
    // emptied.
    const QString name = SaveClones(clones);
    EXPECT_TRUE(name.endsWith(U("/20021221_153000usunięte.dat"))) << qPrintable(name);
    tQelList saved;
    ASSERT_TRUE(saved.LoadFromFile(name, false));
    EXPECT_EQ(saved.LoadedCount(), 1);
    EXPECT_TRUE(clones.items.empty());
}

TEST_F(ContactList, NoClonesIsAnError)
{
    tQelList list;
    list.Add(Contact("A", "Jeden"));
    list.Add(Contact("B", "Dwa"));
    TakenOutClones clones;
    // With no duplicates TakeOutClones throws EQelError, and the list stays unchanged.
    try {
        TakeOutClones(list, clones);
        FAIL() << "no error";
    } catch (const EQelError& e) {
        EXPECT_EQ(e.message(), U("%Nie było klonów."));
    }
    EXPECT_EQ(list.Count(), 2);
}

TEST_F(ContactList, MovesStopAtTheEnds)
{
    tQelList list;
    for (const char* id : {"1", "2", "3"})
        list.Add(Contact(id, "x"));
    // MoveContact returns the new index and stops at the ends. Moving index 0 by -1 stays at 0.
    // Moving index 2 by +1 stays at 2. Moving index 2 by -1 puts "3" at index 1.
    EXPECT_EQ(MoveContact(list, 0, -1), 0);
    EXPECT_EQ(MoveContact(list, 0, 1), 1);
    EXPECT_EQ(IdAt(list, 1), U("1"));
    EXPECT_EQ(MoveContact(list, 2, 1), 2);
    EXPECT_EQ(MoveContact(list, 2, -1), 1);
    EXPECT_EQ(IdAt(list, 1), U("3"));
}

TEST_F(ContactList, GroupsAreOfferedOnceInTheOrderTheyAppear)
{
    tQelList list;
    // Groups repeat without regard to case, and the empty group is skipped. The first spelling
    // seen is the one kept, which gives "hurt", "Detal", "stali".
    for (const char* group : {"hurt", "", "Detal", "HURT", "detal", "stali"}) {
        tQelItem* item = Contact("x", "x");
        item->g.s[tQelItem::sGrupa] = U(group);
        list.Add(item);
    }
    EXPECT_EQ(ContactGroups(list), (QStringList{U("hurt"), U("Detal"), U("stali")}));
    tQelList empty;
    EXPECT_TRUE(ContactGroups(empty).isEmpty());
}

TEST_F(ContactList, SortByNameInPolishOrder)
{
    tQelList list;
    for (const char* name : {"Żuk", "Łoś", "Lis", "Zając"})
        list.Add(Contact("", name));
    ASSERT_EQ(SortOrderNames().size(), 18);
    // Order 1 sorts by name with Polish letters, so Ł comes after L and Ż comes after Z. The call
    // returns true.
    ASSERT_TRUE(SortContacts(list, 1));
    QStringList names;
    for (int k = 0; k < list.Count(); ++k)
        names << static_cast<tQelItem*>(list.ItemAt(k))->dane[F::Nazwa];
    EXPECT_EQ(names, QStringList({U("Lis"), U("Łoś"), U("Zając"), U("Żuk")}));
}

TEST_F(ContactList, FilterSearchesThePlainSummaryIgnoringCase)
{
    tQelList list;
    list.Add(Contact("KOW", "Kowalski", "Łódź"));
    list.Add(Contact("NOW", "Nowak", "Kraków"));
    ContactFilter filter(list);
    // An empty query matches every row.
    EXPECT_EQ(filter.Matching(QString()), QList<int>({0, 1}));
    EXPECT_EQ(filter.Matching(U("ŁÓDŹ")), QList<int>({0}));
    EXPECT_EQ(filter.Matching(U("kraków")), QList<int>({1}));
    // Mark-up tags are no text.
    EXPECT_TRUE(filter.Matching(QStringLiteral("<b>")).isEmpty());
    static_cast<tQelItem*>(list.ItemAt(1))->dane.Set(F::Miasto, U("Gdańsk"));
    // After item data changes, Refresh must be called before the new city can be found.
    filter.Refresh();
    EXPECT_EQ(filter.Matching(U("gdańsk")), QList<int>({1}));
    EXPECT_EQ(PickerStatusText(1, 2, 2, 2), U("element 1 z 2 (w bazie: 2 z 2)"));
}

TEST_F(ContactList, ElevenSemicolonsImportAsATabLine)
{
    QStringList errors;
    // The first line has eleven semicolons and is split into fields: Miasto is the 7th field and
    // Konto the 9th. The "12345" line gives no item and no error.
    const QByteArray file = qel::EncodeCp1250(U("ŻUK;Żuk;Józef Żuk;Żuk sp.;ul. Łąkowa 5;90-001;Łódź;PKO;123;;;\r\n"
                                                "12345\r\n"
                                                "KOW\tKowalski\r\n"
                                                "a;b;c\r\n"));
    const QList<tQelItem*> items = ImportContactLines(file, errors);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->dane[F::Id], U("ŻUK"));
    EXPECT_EQ(items[0]->dane[F::Miasto], U("Łódź"));
    EXPECT_EQ(items[0]->dane[F::Konto], U("123"));
    EXPECT_EQ(items[1]->dane[F::Nazwa], U("Kowalski"));
    EXPECT_EQ(items[2]->dane[F::Id], U("a;b;c"));  // too few semicolons: one field
    EXPECT_TRUE(errors.isEmpty());
    qDeleteAll(items);
}

TEST_F(ContactList, BinaryGarbageImportsNothingAndSaysWhere)
{
    QStringList errors;
    EXPECT_TRUE(ImportContactLines(QByteArray("abc\r\ndef\x01\x02ghi\r\n\x00\xff\xfe", 18), errors).isEmpty());
    EXPECT_EQ(errors, QStringList({U("wiersz 3: to nie jest plik tekstowy")}));
    errors.clear();
    const QList<tQelItem*> items = ImportContactLines(QByteArray("abc\r\ndef\x01\x02ghi\r\n"), errors);
    EXPECT_EQ(items.size(), 1);
    EXPECT_EQ(errors, QStringList({U("wiersz 2: to nie jest tekst")}));
    qDeleteAll(items);
}

}  // namespace

namespace {

// One case: the input name and firm, and the expected third picker cell.
struct NameCell {
    const char* imieNazwisko;
    const char* firma;
    const char* cell;
};

class PickerNames : public ::testing::TestWithParam<NameCell> {};

TEST_P(PickerNames, ShowWhatIsThereWithoutStrayCommas)
{
    const NameCell& c = GetParam();
    TDane d;
    d.Set(TDane::Field::Id, QStringLiteral("KOW"));
    d.Set(TDane::Field::ImieNazwisko, U(c.imieNazwisko));
    d.Set(TDane::Field::Firma, U(c.firma));
    // value(2) gives an empty string if the row has fewer than three cells.
    EXPECT_EQ(PickerRowCells(1, d).value(2), U(c.cell));
}

// A comma appears only when both parts are present. A name of one space is kept as it is.
INSTANTIATE_TEST_SUITE_P(
    Cells, PickerNames,
    ::testing::Values(NameCell{"Jan Kowalski", "Kowalski i S-ka", "<b>KOW:</b> Jan Kowalski, Kowalski i S-ka</b>"},
                      NameCell{"Jan Kowalski", "", "<b>KOW:</b> Jan Kowalski</b>"},
                      NameCell{"", "Kowalski i S-ka", "<b>KOW:</b> Kowalski i S-ka</b>"},
                      NameCell{" ", "", "<b>KOW:</b> </b>"}));

}  // namespace
