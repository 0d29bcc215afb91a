/*
 * Tests the journal window's logic without its widgets. SelectJournalEntries filters a list by
 * group boxes, date range, content and party name, and returns the matches with their sum and the
 * size of the whole list. The row, line and preview builders turn one entry into display text, and
 * the export and save functions write a selection as a table in a format chosen by the file's
 * extension. JournalViewTest fills a five-entry journal in SetUp; each test reads that journal or
 * builds entries of its own. Saving asks for a path through ScriptedPrompts, which supplies it.
 */
#include "journal_fixture.h"

#include "core/interaction.h"
#include "core/messages.h"
#include "journal/journal_view.h"
#include "platform/cp1250.h"
#include "platform/paths.h"
#include "zip_entry.h"

#include <QDir>

namespace {

using E = TDziennikItem;
using G = JournalGroup;

constexpr TDateTime k1Dec = 37591;   // 2002-12-01
constexpr TDateTime k21Dec = 37611;  // 2002-12-21

// A journal with one entry of each sort the filters tell apart.
class JournalViewTest : public JournalTest {
protected:
    void SetUp() override
    {
        JournalTest::SetUp();
        // The kinds are 14 (Inne), 7 and 8 (Kasowe), 0 (Przelewy) and 60, which no box holds. The
        // dates are 21 Dec, 21 Dec at 18:00, 30 Nov, none and 1 Dec. The issuer of kind 60 is
        // Kowalczyk, so a name search for KOWAL finds it as well.
        journal_.Add(Entry(14, "Wezwanie do zapłaty", 150000, k21Dec, "Żuk", "Jan Kowalski"));
        journal_.Add(Entry(7, "Czynsz za marzec", 80000, k21Dec + 0.75, "Żuk", "Anna Nowak"));
        journal_.Add(Entry(8, "Wypłata zaliczki", 5000, k1Dec - 1, "Żuk", "Piotr Wiśniewski"));
        journal_.Add(Entry(0, "Przelew za prąd", 12345, 0, "Żuk", "Zakład Energetyczny"));
        journal_.Add(Entry(60, "Nieznany druk", 100, k1Dec, "Kowalczyk", "Żuk"));
    }

    // The titles come in list order, so each case compares an ordered list.
    QStringList Titles(const JournalFilter& filter)
    {
        QStringList titles;
        for (const E* e : SelectJournalEntries(journal_, filter).entries)
            titles.append(e->g.s[E::sTresc]);
        return titles;
    }

    tQelList journal_;
};

// Ticks exactly the given boxes; an empty JournalFilter, with no box ticked, shows every kind.
JournalFilter Only(std::initializer_list<G> groups)
{
    JournalFilter f;
    for (const G g : groups)
        f.groups[static_cast<int>(g)] = true;
    return f;
}

struct FilterCase {
    const char* name;
    JournalFilter filter;
    QStringList titles;
};

TEST_F(JournalViewTest, FiltersPickKindsDatesContentAndNames)
{
    JournalFilter all = Only({G::Przelewy, G::Wplaty, G::ZUS, G::Kasowe, G::Faktury, G::Inne, G::Poczta});
    JournalFilter december = all;
    december.from = k1Dec;
    december.to = k21Dec;
    JournalFilter lastDay = JournalFilter{};
    lastDay.from = k21Dec;
    lastDay.to = k21Dec;
    JournalFilter content;
    content.content = U("czynsz");
    JournalFilter name;
    name.name = U("KOWAL");
    JournalFilter nothing = Only({G::Faktury});
    const QString wezwanie = U("Wezwanie do zapłaty"), czynsz = U("Czynsz za marzec"), wyplata = U("Wypłata zaliczki"),
                  przelew = U("Przelew za prąd"), nieznany = U("Nieznany druk");
    // december covers 1 to 21 Dec, so the 30 Nov entry drops out while the undated one stays.
    // lastDay has from equal to to and still takes the 18:00 entry. The name filter ignores case
    // and looks in either party.
    const FilterCase cases[] = {
        {"no box ticked shows every kind", JournalFilter{}, {wezwanie, czynsz, wyplata, przelew, nieznany}},
        {"every box leaves out kinds above 55", all, {wezwanie, czynsz, wyplata, przelew}},
        {"only kasowe", Only({G::Kasowe}), {czynsz, wyplata}},
        {"only przelewy", Only({G::Przelewy}), {przelew}},
        {"przelewy and inne", Only({G::Przelewy, G::Inne}), {wezwanie, przelew}},
        {"a period keeps entries without a date", december, {wezwanie, czynsz, przelew}},
        {"whole days count", lastDay, {wezwanie, czynsz, przelew}},
        {"content ignores case", content, {czynsz}},
        {"name in issuer or recipient", name, {wezwanie, nieznany}},
        {"nothing matches", nothing, {}},
    };
    for (const FilterCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Titles(c.filter), c.titles);
    }
}

TEST_F(JournalViewTest, TheSelectionSumsItsAmountsAndCountsTheWholeList)
{
    // Kasowe holds the 800,00 and 50,00 entries, so the sum is 85000 grosze; total counts all five
    // entries whatever the filter is. With no match the text changes to the "Nie znalazłem" form
    // and still shows the total.
    const JournalSelection s = SelectJournalEntries(journal_, Only({G::Kasowe}));
    EXPECT_EQ(s.sum, Money::FromGrosze(85000));
    EXPECT_EQ(s.total, 5);
    EXPECT_EQ(JournalCountText(s),
              U("pasuje <b>2</b> druki    na sumę: <b>850,00 zł</b>,    ogółem w bazie: <b>5</b>"));
    EXPECT_EQ(JournalCountText(SelectJournalEntries(journal_, Only({G::Faktury}))),
              U("Nie znalazłem <b>żadnych</b> druków!    ogółem w bazie: <b>5</b>"));
}

TEST_F(JournalViewTest, TheCountTakesTheNounForItsNumber)
{
    // The noun follows the count: 1 takes druk, 3 and 22 take druki, 5 and 12 take druków, so 12
    // and 22 differ even though both end in 2.
    const std::pair<int, const char*> cases[] = {{1, "druk"}, {3, "druki"}, {5, "druków"}, {12, "druków"}, {22, "druki"}};
    for (const auto& [rows, noun] : cases) {
        SCOPED_TRACE(rows);
        tQelList list;
        for (int k = 0; k < rows; ++k)
            list.Add(Entry(14, "Wezwanie", 100, k21Dec));
        EXPECT_TRUE(JournalCountText(SelectJournalEntries(list, {}))
                        .startsWith(U("pasuje <b>%1</b> %2    ").arg(rows).arg(U(noun))));
    }
}

// Column 0 is the row number passed in. Names are capitalised word by word, except that "w" stays
// lower case and "ii" becomes "II", and the title's CR LF becomes a space. Shortening caps columns
// 2, 6 and 7 at 50, 40 and 70 characters, each ending with an ellipsis and otherwise a prefix of
// the full text.
TEST_F(JournalViewTest, RowsShortenLongTextsOnlyWhenAsked)
{
    std::unique_ptr<E> entry(Entry(17, "", 0, k21Dec, "przedsiębiorstwo produkcyjno-handlowe żuk i wspólnicy spółka jawna",
                                   "spółdzielnia mieszkaniowa im. jana pawła ii w warszawie na pradze północ"));
    entry->g.s[E::sTresc] =
        U("Potwierdzenie salda na dzień 31 grudnia 2002\r\nrozrachunki z tytułu dostaw i usług za cały rok obrotowy");
    const QStringList full = JournalRowCells(*entry, 7, false);
    ASSERT_EQ(full.size(), kJournalColumns);
    EXPECT_EQ(full[0], U("7"));
    EXPECT_EQ(full[1], U("<IMG src=\"res://TDI_\" align=\"bottom\"> potw. salda"));
    EXPECT_EQ(full[2], U("Spółdzielnia Mieszkaniowa Im. Jana Pawła II w Warszawie Na Pradze Północ"));
    EXPECT_EQ(full[3], QString());
    EXPECT_EQ(full[4], U("21-12-2002"));
    EXPECT_EQ(full[5], U("-"));  // no amount, and the amount is not part of the document
    EXPECT_EQ(full[6], U("Przedsiębiorstwo Produkcyjno-Handlowe Żuk I Wspólnicy Spółka Jawna"));
    EXPECT_EQ(full[7], U("Potwierdzenie salda na dzień 31 grudnia 2002 rozrachunki z tytułu dostaw i usług za cały "
                         "rok obrotowy"));

    const QStringList shortened = JournalRowCells(*entry, 7, true);
    EXPECT_LE(shortened[2].size(), 50);
    EXPECT_LE(shortened[6].size(), 40);
    EXPECT_LE(shortened[7].size(), 70);
    for (const int column : {2, 6, 7}) {
        EXPECT_TRUE(shortened[column].endsWith(u'…')) << column;
        EXPECT_TRUE(full[column].startsWith(shortened[column].chopped(1))) << column;
    }

    // The amount shows when its print flag is set, even at zero, or when it is non-zero without
    // the flag; a zero date leaves the date cell empty, unlike the "-" in JournalLine.
    entry->SetFlag(E::bDrukujKwote, true);
    EXPECT_EQ(JournalRowCells(*entry, 7, true)[5], U("0,00 zł"));
    entry->SetFlag(E::bDrukujKwote, false);
    entry->g.c[E::cKwota] = Money::FromGrosze(1);
    EXPECT_EQ(JournalRowCells(*entry, 7, true)[5], U("0,01 zł"));
    entry->g.d[E::dData] = 0;
    EXPECT_EQ(JournalRowCells(*entry, 7, true)[4], QString());
}

// With no recipient there are four lines. Setting only a city adds a fifth line after the title
// line, still drawing the empty slots, and after a rule it adds the bByloNaZbiorowce note and then
// sDodatkowyTekst.
TEST_F(JournalViewTest, ThePreviewListsKindPartiesAmountAndTitle)
{
    std::unique_ptr<E> entry(Entry(0, "Przelew za prąd\r\nfaktura 7/2002", 12345, k21Dec));
    entry->wystawca = Party({{TDane::NIP, "725-000-11-22"}, {TDane::Nazwa, "Żuk"}, {TDane::ImieNazwisko, "Józef Żuk"},
                             {TDane::Adres, "ul. Łąkowa 5"}, {TDane::Kod, "90-001"}, {TDane::Miasto, "Łódź"}});
    entry->g.s[E::sDodatkowyTekst] = U("pilne");
    EXPECT_EQ(JournalPreviewLines(*entry),
              (QStringList{U("rodzaj: <b><IMG src=\"res://TDI_PRZELEW\" align=\"bottom\"> przelew"),
                           U("wystawca:   725-000-11-22<br>Żuk (Józef Żuk)<br>ul. Łąkowa 5, 90-001 Łódź"),
                           U("kwota:   <b>123,45 zł"),
                           U("tytułem:<br>Przelew za prąd, faktura 7/2002<br>pilne")}));

    entry->odbiorca = Party({{TDane::Miasto, "Gdańsk"}});
    entry->SetFlag(E::bByloNaZbiorowce, true);
    const QStringList lines = JournalPreviewLines(*entry);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[4], U("odbiorca:   <br> ()<br>,  Gdańsk<hr><br>już był na zbiorówce<br>pilne"));
}

TEST_F(JournalViewTest, ExportsHoldFullTextsAndTheKindByName)
{
    journal_.Add(Entry(17, "Potwierdzenie salda na dzień 31 grudnia 2002 rozrachunki z tytułu dostaw i usług za cały rok",
                       100, k21Dec, "Żuk", "Spółdzielnia Mieszkaniowa Im. Jana Pawła II W Warszawie Na Pradze Północ"));
    // Inne selects the demand and the added balance confirmation, so the rows are the column
    // titles plus two entries, with full texts and the kind by name without an icon.
    const JournalSelection s = SelectJournalEntries(journal_, Only({G::Inne}));
    const qel::TableRows rows = JournalExportRows(s);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0], JournalColumnTitles());
    EXPECT_EQ(rows[2][1], U("potw. salda"));
    EXPECT_EQ(rows[2][2], U("Spółdzielnia Mieszkaniowa Im. Jana Pawła II w Warszawie Na Pradze Północ"));

    const QString path = home_.file(QStringLiteral("dziennik.xlsx"));
    // Saving offers a default text file in the program folder and four formats; the scripted
    // path's .xlsx extension gives a workbook whose sheet has three rows.
    qel::ScriptedPrompts script;
    script.answerText(path);
    ASSERT_TRUE(SaveJournalSelection(s));
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].title, U("Wybierz format zapisu..."));
    EXPECT_EQ(script.asked()[0].value, qel::WithTrailingSlash(qel::ProgramFolder()) + U("Dziennik Wertala.txt"));
    EXPECT_EQ(script.asked()[0].items.size(), 4);
    const QString sheet = QString::fromUtf8(ZipEntry(path, QStringLiteral("xl/worksheets/sheet1.xml")));
    EXPECT_TRUE(sheet.contains(U("w Warszawie Na Pradze Północ</t>")));
    EXPECT_TRUE(sheet.contains(U("dostaw i usług za cały rok</t>")));
    EXPECT_EQ(sheet.count(QStringLiteral("<row ")), 3);
}

TEST_F(JournalViewTest, TheFileFollowsTheChosenExtension)
{
    // The extension is matched without regard to case; .doc maps to Rtf, .xls to Xlsx, and a name
    // with no extension to Tabbed.
    const std::pair<const char*, qel::TableFormat> cases[] = {
        {"d.txt", qel::TableFormat::Tabbed}, {"d", qel::TableFormat::Tabbed},   {"d.htm", qel::TableFormat::Html},
        {"d.HTML", qel::TableFormat::Html},  {"d.rtf", qel::TableFormat::Rtf},  {"d.doc", qel::TableFormat::Rtf},
        {"d.xlsx", qel::TableFormat::Xlsx},  {"d.xls", qel::TableFormat::Xlsx},
    };
    for (const auto& [name, format] : cases)
        EXPECT_EQ(JournalFileFormat(U(name)), format) << name;

    // A name without extension is written as text with ".txt" added.
    qel::ScriptedPrompts script;
    script.answerText(home_.file(QStringLiteral("dziennik")));
    ASSERT_TRUE(SaveJournalSelection(SelectJournalEntries(journal_, Only({G::Kasowe}))));
    // The text file is read as cp1250, and its rows end in CR LF under a header row, numbered from
    // 1 in the lp column.
    const QString text = qel::DecodeCp1250(ReadFileBytes(home_.file(QStringLiteral("dziennik.txt"))));
    EXPECT_TRUE(text.startsWith(U("lp\trodzaj\tkontrahent\tdata druku\tdata\tkwota\twystawca\ttytułem\r\n"
                                  "1\tKP\tAnna Nowak\t\t21-12-2002\t800,00 zł\tŻuk\tCzynsz za marzec\r\n")));
}

TEST_F(JournalViewTest, ReprintIsLeftToTheRegisterForInvoicesAndUnavailableOtherwise)
{
    // Only kind 10 is sent to the register; kinds 14 and 17 get the same unavailable message.
    EXPECT_EQ(ReprintMessage(14), U("Dla tego rodzaju druku funkcja ponawiania wydruku nie jest dostępna."));
    EXPECT_EQ(ReprintMessage(17), ReprintMessage(14));
    EXPECT_EQ(ReprintMessage(10), U("Powtórne drukowanie faktury możliwe jest w Rejestrze sprzedaży lub w wykazie "
                                    "wystawionych faktur."));
}

}  // namespace
