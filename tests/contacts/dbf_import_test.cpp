/*
 * Checks the DBF import in stages. First, how each of the nine target lists preselects a DBF field
 * from its keys. Next, how field bytes become text from CP852, Mazovia or Windows-1250, with
 * optional proper case. Then how DbfImportRows reads a table into grid rows and DbfRowRecord turns
 * a grid row into a tQelItem. Last, how ImportDbfRows adds rows to a database within its size
 * limit. Grid rows follow DbfImportColumns: a running number, then one column per list, the same
 * order Row builds.
 */
#include "contacts/dbf_import.h"
#include "core/database.h"
#include "core/messages.h"
#include "core/qel_stream.h"
#include "dbf_files.h"
#include "platform/cp1250.h"
#include "platform/dbf_table.h"
#include "scratch_home.h"
#include "text/polish_letters.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using F = TDane::Field;

QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// The 18 Polish letters, and their bytes in the two DOS code pages.
const char* const kLetters = "ĄĆĘŁŃÓŚŹŻąćęłńóśźż";
// Each table lists its bytes in the order of kLetters, so a conversion gives kLetters back only if
// every single byte maps right.
const QByteArray kCp852("\xA4\x8F\xA8\x9D\xE3\xE0\x97\x8D\xBD\xA5\x86\xA9\x88\xE4\xA2\x98\xAB\xBE");
const QByteArray kMazovia("\x8F\x95\x90\x9C\xA5\xA3\x98\xA0\xA1\x86\x8D\x91\x92\xA4\xA2\x9E\xA6\xA7");
const QByteArray kWindows1250("\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF");

// Finds a list by its caption and returns -1 when none matches, which the test then asserts
// against.
int FieldIndex(const char* keyOf)
{
    for (int k = 0; k < kDbfImportFields; ++k)
        if (DbfImportFields()[k].caption == U(keyOf))
            return k;
    return -1;
}

struct Preselection {
    const char* list;  // the list's caption
    const char* fields;  // separated by ";"
    // Index into fields of the expected choice, or -1 when no key fits any field.
    int chosen;
};

// Lets gtest print a case by its list and fields instead of its raw bytes.
void PrintTo(const Preselection& p, std::ostream* out)
{
    *out << p.list << ' ' << p.fields;
}

class PreselectTest : public ::testing::TestWithParam<Preselection> {};

TEST_P(PreselectTest, TheFirstKeyThatBeginsAFieldNameChoosesIt)
{
    const int list = FieldIndex(GetParam().list);
    ASSERT_GE(list, 0);
    // SkipEmptyParts turns the empty string into an empty field list, which must give -1.
    const QStringList fields = QString::fromLatin1(GetParam().fields).split(u';', Qt::SkipEmptyParts);
    EXPECT_EQ(PreselectDbfField(fields, DbfImportFields()[list].keys), GetParam().chosen);
}

// Keys match the start of a field name in any case: ULICA and ulica both serve the address. With
// KODP;KOD both fields start with the key, and the first field, 0, is chosen.
INSTANTIATE_TEST_SUITE_P(
    Keys, PreselectTest,
    ::testing::Values(Preselection{"Firma:", "IMIE;NAZWA_FIRMY;ULICA", 1},
                      Preselection{"Adres:", "IMIE;NAZWA_FIRMY;ULICA", 2},
                      // "firm" is tried before "nazwa"
                      Preselection{"Firma:", "NAZWA_FIRMY;FIRMA_NAZWA", 1},
                      Preselection{"Adres:", "adres;ulica", 1},
                      Preselection{"Imię i nazwisko:", "NAZWISKO;Imie", 1},
                      Preselection{"Imię i nazwisko:", "NAZWA;ODBIORCA", 1},
                      Preselection{"Kod:", "KODP;KOD", 0},
                      Preselection{"Miejscowość:", "MIEJSC;MIASTO", 1},
                      Preselection{"Faks:", "TELEFON;FAX_1", 1},
                      Preselection{"Numer rachunku bankowego:", "NUMER_DOMU;KONTO", 1},
                      Preselection{"NIP:", "REGON;PESEL", -1},
                      Preselection{"Firma:", "", -1}));

// Nine lists in this order, and ten grid columns: the running number lp ahead of one column per
// list.
TEST(DbfImport, TheNineListsAndTheGridColumns)
{
    QStringList captions;
    for (const DbfImportField& f : DbfImportFields())
        captions.append(f.caption);
    EXPECT_EQ(captions, QStringList({U("Imię i nazwisko:"), U("Firma:"), U("Adres:"), U("Kod:"), U("Miejscowość:"),
                                     U("NIP:"), U("Telefon:"), U("Faks:"), U("Numer rachunku bankowego:")}));
    EXPECT_EQ(DbfImportColumns(), QStringList({U("lp"), U("imię i nazwisko"), U("firma"), U("adres"), U("kod"),
                                               U("miasto"), U("NIP"), U("telefon"), U("faks"), U("konto")}));
}

struct Conversion {
    const char* name;
    QByteArray bytes;
    // Flags in order: convert from CP852, convert from Mazovia, proper case.
    DbfTextOptions options;
    const char* text;
};

void PrintTo(const Conversion& c, std::ostream* out)
{
    *out << c.name;
}

class ConversionTest : public ::testing::TestWithParam<Conversion> {};

TEST_P(ConversionTest, EveryPolishLetterComesRight)
{
    EXPECT_EQ(DbfFieldText(GetParam().bytes, GetParam().options), U(GetParam().text));
}

// With both DOS flags set, Mazovia is used; with no flags the bytes are read as Windows-1250.
// Proper case runs after conversion, giving ul. and a capital on each word of the name. It also
// works alone.
INSTANTIATE_TEST_SUITE_P(
    CodePages, ConversionTest,
    ::testing::Values(Conversion{"cp852", kCp852, {true, false, false}, kLetters},
                      Conversion{"mazovia", kMazovia, {false, true, false}, kLetters},
                      Conversion{"mazoviaWinsOverCp852", kMazovia, {true, true, false}, kLetters},
                      Conversion{"windows1250AsItIs", kWindows1250, {}, kLetters},
                      Conversion{"properCase", QByteArray("UL. \x9D\xA5KOWA 5"), {true, false, true}, "ul. Łąkowa 5"},
                      Conversion{"properCaseAlone", QByteArray("JAN KOWALSKI"), {false, false, true}, "Jan Kowalski"}),
    [](const ::testing::TestParamInfo<Conversion>& info) { return std::string(info.param.name); });

// A table written in a DOS code page, its rows read with that page.
class DosTable : public ::testing::TestWithParam<bool> {
protected:
    // Converts Windows-1250 text into the page chosen by the parameter: true for Mazovia, false
    // for CP852.
    QByteArray Dos(const QByteArray& windows1250) const
    {
        return ConvertPolishLetters(windows1250, PolishCodePage::Windows1250,
                                    GetParam() ? PolishCodePage::Mazovia : PolishCodePage::Cp852);
    }

    ScratchHome home;
};

TEST_P(DosTable, RowsCarryEveryLetterRightAndSkipDeletedRecords)
{
    // The raw letter bytes in the same page, written into the company fields as they are.
    const QByteArray letters = GetParam() ? kMazovia : kCp852;
    const QString path = home.file(QStringLiteral("osoby.dbf"));
    // Four fields, each with a default or a given type and width; the last argument marks record
    // 1, the middle one, as deleted.
    ASSERT_TRUE(WriteDbfFile(path, {{"IMIE_NAZW"}, {"FIRMA", 'C', 40}, {"ULICA"}, {"NIP", 'C', 13}},
                             {{Dos(qel::EncodeCp1250(U("Jan Łącki"))), "Firma " + letters, "", "123-456-32-18"},
                              {Dos(qel::EncodeCp1250(U("usunięty"))), "", "", ""},
                              {"", letters, Dos(qel::EncodeCp1250(U("Długa 1"))), ""}},
                             {1}));
    qel::DbfTable table;
    ASSERT_TRUE(table.Open(path)) << table.LastError().toStdString();
    DbfTextOptions options;
    options.fromCp852 = !GetParam();
    options.fromMazovia = GetParam();
    int repaints = 0;
    // The name, the company, nothing for the address; the NIP last.
    const QList<QStringList> rows = DbfImportRows(table, {0, 1, -1, -1, -1, 3, -1, -1, -1}, options, [&repaints] { ++repaints; });
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(repaints, 2);
    // The running number counts kept rows, the unchosen lists give null strings, and the company's
    // DOS bytes come back as Polish letters.
    EXPECT_EQ(rows[0], QStringList({U("1"), U("Jan Łącki"), U("Firma ") + U(kLetters),
                                    QString(), QString(), QString(), U("123-456-32-18"), QString(), QString(),
                                    QString()}));
    // The second kept row is numbered 2 though it was the third record: the deleted record uses no
    // number.
    EXPECT_EQ(rows[1][0], U("2"));
    EXPECT_EQ(rows[1][2], U(kLetters));
    EXPECT_EQ(rows[1][3], QString());  // the address was not chosen
}

INSTANTIATE_TEST_SUITE_P(CodePages, DosTable, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "mazovia" : "cp852");
                         });

// Builds a grid row in DbfImportColumns order with fixed address, NIP and phone data; only the
// person, company and account vary.
QStringList Row(const char* name, const char* company, const char* account = "")
{
    return {U("1"), U(name), U(company), U("Długa 5"), U("00-950"), U("Warszawa"), U("123-456-32-18"),
            U("22 111"),  U("22 222"),   U(account)};
}

TEST(DbfImport, ARowBecomesAPersonNamedByItsCompanyOrItsPerson)
{
    QStringList asked;
    // Records each account it is asked about and returns a fixed bank name, so the test sees when
    // the lookup runs.
    const auto bank = [&asked](const QString& account) {
        asked.append(account);
        return U("PKO BP O. 1 w Warszawie");
    };
    std::unique_ptr<tQelItem> person(DbfRowRecord(Row("Jan Kowalski", "", "10201026 1234"), bank));
    const TDane& d = person->dane;
    // With no company, the person's name becomes the display name; the Id is that name with its
    // space removed.
    EXPECT_EQ(d[F::Nazwa], U("Jan Kowalski"));
    EXPECT_EQ(d[F::ImieNazwisko], U("Jan Kowalski"));
    EXPECT_EQ(d[F::Firma], QString());
    EXPECT_EQ(d[F::Id], U("JanKowalski"));
    EXPECT_EQ(d[F::Adres], U("Długa 5"));
    EXPECT_EQ(d[F::Kod], U("00-950"));
    EXPECT_EQ(d[F::Miasto], U("Warszawa"));
    EXPECT_EQ(d[F::NIP], U("123-456-32-18"));
    EXPECT_EQ(d[F::telefon], U("22 111"));
    EXPECT_EQ(d[F::faks], U("22 222"));
    EXPECT_EQ(d[F::Konto], U("10201026 1234"));
    // The bank comes from the lookup callback, called once with the account.
    EXPECT_EQ(d[F::Bank], U("PKO BP O. 1 w Warszawie"));
    EXPECT_EQ(asked, QStringList{U("10201026 1234")});

    std::unique_ptr<tQelItem> firm(DbfRowRecord(Row("Jan Kowalski", "Żuk sp. z o.o."), bank));
    // A company takes the display name, while the person stays in ImieNazwisko.
    EXPECT_EQ(firm->dane[F::Nazwa], U("Żuk sp. z o.o."));
    EXPECT_EQ(firm->dane[F::ImieNazwisko], U("Jan Kowalski"));
    EXPECT_EQ(firm->dane[F::Bank], QString());
    EXPECT_EQ(asked.size(), 1);  // no account, no lookup
}

TEST(DbfImport, RowsWithDataJoinTheDatabaseAsTheyReadBack)
{
    ScratchHome home;
    qel::RegisterPersistentClasses();
    RegisterContactClasses();
    tQelList database;
    database.fileName = home.file(QStringLiteral("Kontrahenci.dat"));
    // The middle row holds only its number and a space, so it counts as empty and is skipped.
    const QList<QStringList> rows = {Row("Jan Kowalski", ""), {U("2"), U(" "), QString()}, Row("", "Żuk sp. z o.o.")};
    EXPECT_FALSE(DbfRowHasData(rows[1]));
    // Returns the number of records added: two of the three rows.
    EXPECT_EQ(ImportDbfRows(database, rows, {}), 2);
    ASSERT_EQ(database.Count(), 2);
    ASSERT_TRUE(database.Save());
    tQelList saved;
    ASSERT_TRUE(saved.LoadFromFile(database.fileName, false));
    ASSERT_EQ(saved.LoadedCount(), 2);
    for (int k = 0; k < 2; ++k) {
        const auto* read = dynamic_cast<tQelItem*>(saved.ItemAt(k));
        const auto* made = dynamic_cast<tQelItem*>(database.ItemAt(k));
        ASSERT_TRUE(read && made);
        // Each reloaded record equals the one made, both by IsEqual and field by field.
        EXPECT_TRUE(read->IsEqual(made)) << k;
        EXPECT_EQ(read->dane, made->dane) << k;
    }
    // The Id keeps Polish letters but drops spaces, dots and other punctuation.
    EXPECT_EQ(dynamic_cast<tQelItem*>(saved.ItemAt(1))->dane[F::Id], U("Żukspzoo"));
}

TEST(DbfImport, RowsBeyondWhatTheFileHoldsAreRefusedWhole)
{
    qel::RegisterPersistentClasses();
    tQelList database;
    // Fills the database to one below kMaxNormalCount, so one row still fits and two do not.
    for (int k = 0; k < tQelList::kMaxNormalCount - 1; ++k)
        database.Add(new tQelItem);
    const QList<QStringList> rows = {Row("Jan Kowalski", ""), Row("Anna Nowak", "")};
    try {
        ImportDbfRows(database, rows, {});
        ADD_FAILURE() << "imported";
    } catch (const EQelError& error) {
        // The message states the current count, kMaxNormalCount - 1 = 32766.
        EXPECT_TRUE(error.message().startsWith(U("%Nie zaimportowałem żadnych danych.\r\nBaza zawiera 32766 pozycji")))
            << error.message().toStdString();
    }
    EXPECT_EQ(database.Count(), tQelList::kMaxNormalCount - 1);
    // A single row fits exactly and brings the database to kMaxNormalCount.
    EXPECT_EQ(ImportDbfRows(database, rows.mid(1), {}), 1);
    EXPECT_EQ(database.Count(), tQelList::kMaxNormalCount);
}

}  // namespace
