/*
 * Tests the reference lookups: towns by postal code, banks by account number, tax offices by NIP
 * and tax-office accounts. It also tests how the reference databases are constructed, imported,
 * saved and read. The Lookups fixture gives each test a scratch home with the program folder
 * created and the persistent classes registered. Lists can then be constructed as at start-up with
 * ConstructDatabase and found by the overloads that take no list. Other tests build small lists in
 * memory and pass them in directly. Damaged files must give one error message, after which every
 * lookup finds nothing.
 */
#include "core/database.h"
#include "core/interaction.h"
#include "core/settings.h"
#include "reference/account_numbers.h"
#include "reference/banks.h"
#include "reference/reference_databases.h"
#include "reference/reference_records.h"
#include "reference/tax_offices.h"
#include "reference/towns.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

namespace {

// Converts UTF-8 literals so the Polish letters in the test data survive.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// A scratch home with the program's folder, where the databases live.
class Lookups : public ::testing::Test {
protected:
    // Classes are registered before any list is loaded or saved, since the files store type
    // numbers. The folder is created because the databases are read from it and written to it.
    void SetUp() override
    {
        qel::RegisterPersistentClasses();
        RegisterReferenceClasses();
        QDir().mkpath(ProgramFile(QString()));
    }

    // An empty name gives the program folder itself, which SetUp creates.
    QString ProgramFile(const QString& name) const { return home.file(QStringLiteral("Mirtal/") + name); }

    // The database as start-up constructs it: registered, read on first use.
    void Construct(tQelList& list, int index)
    {
        QString path;
        qel::ConstructDatabase(list, index, path);
    }

    // The scratch home runs at a fixed clock time, so results that depend on the day repeat.
    ScratchHome home{"2002-12-21T15:30:00"};
};

// --- towns ---------------------------------------------------------------------------

void AddTown(tQelList& towns, const char* code, const char* town)
{
    // Records are added in code order, because the lookup expects the list sorted by postal code.
    auto* t = new TMiasto;
    t->kod = U(code);
    t->miasto = U(town);
    towns.Add(t);
}

struct TownCase {
    const char* code;
    const char* town;
};

class TownOfCode : public ::testing::TestWithParam<TownCase> {};

TEST_P(TownOfCode, FromTheTownsSortedByCode)
{
    tQelGenericLIst towns;
    AddTown(towns, "80-001", "Gdańsk");
    AddTown(towns, "80-001", "Gdańsk-Oliwa");
    AddTown(towns, "81-001", "Gdańsk");
    AddTown(towns, "81-001", "Sopot");
    AddTown(towns, "81-001", "");
    AddTown(towns, "82-001", "GDAŃSK-Oliwa");
    AddTown(towns, "82-001", "gdańsk");
    AddTown(towns, "90-001", "Łódź");
    // 80-001 and 82-001 each give only their first name although their two records differ. 81-001
    // adds Sopot after a comma, and its empty name adds nothing.
    EXPECT_EQ(TownOfPostalCode(&towns, U(GetParam().code)), U(GetParam().town)) << GetParam().code;
}

// A code with the wrong length, or one below every record, gives an empty result.
INSTANTIATE_TEST_SUITE_P(
    Codes, TownOfCode,
    ::testing::Values(TownCase{"80-001", "Gdańsk"}, TownCase{"81-001", "Gdańsk, Sopot"},
                      TownCase{"82-001", "GDAŃSK-Oliwa"}, TownCase{"90-001", "Łódź"},
                      // Not in the database: the nearest lower code, the last of its records.
                      TownCase{"85-500", "gdańsk"}, TownCase{"99-999", "Łódź"}, TownCase{"80-000", ""},
                      TownCase{"80-00", ""}, TownCase{"80-0010", ""}, TownCase{"", ""}));

TEST(TownOfCodeWithoutDatabase, GivesNothing)
{
    // Without a list the lookup returns an empty string rather than failing.
    EXPECT_EQ(TownOfPostalCode(nullptr, QStringLiteral("90-001")), QString());
}

// --- banks -----------------------------------------------------------------------

TMalyBAnk* Branch(const char* number, const char* text)
{
    // A branch record: sorting number and the text shown for it.
    auto* b = new TMalyBAnk;
    b->numer = U(number);
    b->bank = U(text);
    return b;
}

struct BankCase {
    const char* account;
    const char* bank;
};

class BankOfNumber : public ::testing::TestWithParam<BankCase> {};

TEST_P(BankOfNumber, NamesTheBranch)
{
    tQelList branches;
    branches.Add(Branch("10201026", "PKO BP Z. Zam. w Radomiu"));
    branches.Add(Branch("10901014", "BZ WBK O. 1 w Poznaniu"));
    branches.Add(Branch("12345678", "zły numer"));
    EXPECT_EQ(BankOfAccount(&branches, U(GetParam().account)), U(GetParam().bank)) << GetParam().account;
}

// The sorting number is taken from digits 3 to 10 of an IBAN, or from the first eight characters
// of the old style. Spaces and dashes are allowed.
INSTANTIATE_TEST_SUITE_P(
    Numbers, BankOfNumber,
    ::testing::Values(BankCase{"PL61 1090 1014 0000 0712 1981 2874", "BZ WBK O. 1 w Poznaniu"},
                      BankCase{"10201026-0000110201234567-1", "PKO BP Z. Zam. w Radomiu"},
                      BankCase{"10201026 1234", "PKO BP Z. Zam. w Radomiu"},
                      // No sorting number in it: the characters where it would stand.
                      BankCase{"12345678-99", "zły numer"}, BankCase{"xx12345678", "zły numer"},
                      BankCase{"11402004 0000", "» nie rozpoznany bank"}, BankCase{"", "-"}));

TEST(BankOfNumberWithoutBranches, SaysThereIsNoDatabase)
{
    tQelList empty;
    // An empty list and a null list give the same no-database text, but an empty number gives "-"
    // even then.
    EXPECT_EQ(BankOfAccount(&empty, QStringLiteral("10201026 1234")), U("» brak bazy banków"));
    EXPECT_EQ(BankOfAccount(nullptr, QStringLiteral("10201026 1234")), U("» brak bazy banków"));
    EXPECT_EQ(BankOfAccount(nullptr, QString()), QStringLiteral("-"));
    // The name alone: none, and the reason as a hint for beside the field.
    QString hint;
    // BankNameOfAccount returns only a real name and moves the reason into hint. hint is cleared
    // when a name is found.
    EXPECT_TRUE(BankNameOfAccount(&empty, QStringLiteral("10201026 1234"), &hint).isEmpty());
    EXPECT_EQ(hint, U("» brak bazy banków"));
    tQelList branches;
    branches.Add(Branch("10201026", "PKO BP Z. Zam. w Radomiu"));
    EXPECT_EQ(BankNameOfAccount(&branches, QStringLiteral("10201026 1234"), &hint), U("PKO BP Z. Zam. w Radomiu"));
    EXPECT_TRUE(hint.isEmpty());
}

TEST_F(Lookups, ClearingHouseFileBecomesTheBanksThenTheBranchesThatNameTheBank)
{
    tQelList banks;
    tQelList branches;
    Construct(banks, qel::dbBanks);
    Construct(branches, qel::dbBankBranches);
    // Both lists are registered but empty, so the lookup reports that there is no bank database.
    EXPECT_EQ(BankOfAccount(QStringLiteral("PL61 1090 1014 0000 0712 1981 2874")), U("» brak bazy banków"));

    qel::ScriptedPrompts script;
    // Returns the number of banks read and reports that count in one prompt.
    ASSERT_EQ(ImportBankList(SourceFile(QStringLiteral("tests/reference/banki_kir.txt"))), 3);
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, U("Banków: 3"));
    ASSERT_EQ(banks.Count(), 3);

    auto* first = dynamic_cast<TBAnk*>(banks.ItemAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Numer(), U("10901014"));
    EXPECT_EQ(first->NumerBanku(), U("1090"));
    EXPECT_EQ(first->Skrot(), U("BZ WBK"));
    EXPECT_EQ(first->Nazwa(), U("O. 1 w Poznaniu"));
    EXPECT_EQ(first->Ulica(), U("ul. Marcinkowskiego 3"));
    EXPECT_EQ(first->Kod(), U("61-745"));
    EXPECT_EQ(first->Miasto(), U("Poznań"));
    EXPECT_EQ(first->RozliczaPrzez(), U("10901000"));
    EXPECT_EQ(first->NumerBRIR(), 1234);
    EXPECT_TRUE(first->PolecenieZaplaty());
    EXPECT_TRUE(first->IBAN());
    EXPECT_TRUE(first->Czeki());

    auto* second = dynamic_cast<TBAnk*>(banks.ItemAt(1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->Nazwa(), U("BS F. w Kiełpinie"));
    EXPECT_EQ(second->Ulica(), U("al. Jerozolimskie 7"));
    EXPECT_EQ(second->Miasto(), U("Łomianki"));
    // The settling field is left empty when it is shorter than a sorting number, and the numeric
    // field becomes 0 when it is not a number.
    EXPECT_EQ(second->RozliczaPrzez(), QString());  // shorter than a sorting number
    EXPECT_EQ(second->NumerBRIR(), 0);              // not a number
    EXPECT_FALSE(second->PolecenieZaplaty());
    EXPECT_TRUE(second->IBAN());
    EXPECT_FALSE(second->Czeki());

    auto* third = dynamic_cast<TBAnk*>(banks.ItemAt(2));
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->Nazwa(), U("Z. Zam. w Radomiu"));
    EXPECT_EQ(third->Ulica(), U("pl. Jana Pawła II 2"));
    EXPECT_EQ(third->RozliczaPrzez(), QString());
    EXPECT_TRUE(third->Czeki());

    // The branch text is the short name, a space, then Nazwa, as the first bank shows.
    ASSERT_TRUE(BuildBranchList());
    EXPECT_EQ(BankOfAccount(QStringLiteral("PL61 1090 1014 0000 0712 1981 2874")), U("BZ WBK O. 1 w Poznaniu"));
    EXPECT_EQ(BankOfAccount(QStringLiteral("10201026-0000110201234567-1")), U("PKO BP Z. Zam. w Radomiu"));

    // Both files are written where the catalogue puts them.
    tQelList banksRead;
    tQelList branchesRead;
    // Each file is read back into a fresh list to show what was written, with three records in
    // each.
    ASSERT_TRUE(banksRead.LoadFromFile(ProgramFile(QStringLiteral("banki.dat")), false));
    ASSERT_TRUE(branchesRead.LoadFromFile(ProgramFile(QStringLiteral("Oddzialy.dat")), false));
    EXPECT_EQ(banksRead.LoadedCount(), 3);
    ASSERT_EQ(branchesRead.LoadedCount(), 3);
    EXPECT_EQ(dynamic_cast<TMalyBAnk*>(branchesRead.ItemAt(1))->bank, U("BS ŁOMIANKI BS F. w Kiełpinie"));
}

TEST_F(Lookups, MissingClearingHouseFileKeepsTheBanks)
{
    tQelList banks;
    Construct(banks, qel::dbBanks);
    auto* bank = new TBAnk;
    bank->Numer() = QStringLiteral("10901014");
    banks.Add(bank);
    qel::ScriptedPrompts script;
    // A missing file returns -1, leaves the existing list as it was, and shows one prompt with the
    // reason.
    EXPECT_EQ(ImportBankList(home.file(QStringLiteral("brak.txt"))), -1);
    EXPECT_EQ(banks.Count(), 1);
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_TRUE(script.asked()[0].text.startsWith(U("Nie mogę odczytać listy banków.")));
}

// --- tax offices -------------------------------------------------------------------------

TUrzadSkarbowy* Office(const char* name, const char* town, const char* prefix1, const char* prefix2)
{
    // Either prefix can match the start of a NIP.
    auto* o = new TUrzadSkarbowy;
    o->nazwa = U(name);
    o->miejscowosc = U(town);
    o->nipPrefiks1 = U(prefix1);
    o->nipPrefiks2 = U(prefix2);
    return o;
}

class TaxOffices : public Lookups {
protected:
    // Three offices: one without prefixes, one found by its first prefix and one by its second.
    void SetUp() override
    {
        Lookups::SetUp();
        offices.Add(Office("Bez prefiksów", "Nigdzie", "", ""));
        offices.Add(Office("Urząd Skarbowy Łódź-Bałuty", "Łódź", "725", ""));
        offices.Add(Office("Pierwszy Urząd Skarbowy", "Warszawa", "", "526"));
    }

    // Exceptions live in the Wyjątki section of the NIP exceptions file, each as the office name
    // and town joined by '|'.
    void SetException(const char* nip, const char* value)
    {
        qel::IniWriteString(qel::NipExceptionsFile(), U("Wyjątki"), U(nip), U(value));
    }

    // The result is the office name, a space and its town.
    QString OfficeName(const QString& nip) { return TaxOfficeName(&offices, nip); }

    tQelList offices;
};

struct NipCase {
    const char* nip;
    const char* name;
};

class NipPrefix : public TaxOffices, public ::testing::WithParamInterface<NipCase> {};

TEST_P(NipPrefix, FindsTheOffice)
{
    EXPECT_EQ(OfficeName(U(GetParam().nip)), U(GetParam().name)) << GetParam().nip;
}

// Dashes are ignored. A valid NIP whose prefix matches no office gives an empty result, while a
// wrong check digit or an empty text gives "BŁĘDNY NIP".
INSTANTIATE_TEST_SUITE_P(
    Nips, NipPrefix,
    ::testing::Values(NipCase{"7250001234", "Urząd Skarbowy Łódź-Bałuty Łódź"},
                      NipCase{"725-000-12-34", "Urząd Skarbowy Łódź-Bałuty Łódź"},
                      NipCase{"526-000-00-05", "Pierwszy Urząd Skarbowy Warszawa"},
                      NipCase{"9990000014", ""}, NipCase{"7250001235", "BŁĘDNY NIP"}, NipCase{"", "BŁĘDNY NIP"}));

TEST_F(TaxOffices, PrefixFindsTheOfficeOfAnInvalidNip)
{
    // Only the prefix counts here, so a NIP with a wrong check digit still finds its office. Fewer
    // than three digits finds nothing, and a null list gives null.
    EXPECT_EQ(TaxOfficeOfNip(&offices, QStringLiteral("725-000-12-35")), offices.ItemAt(1));
    EXPECT_EQ(TaxOfficeOfNip(&offices, QStringLiteral("72")), nullptr);
    EXPECT_EQ(TaxOfficeOfNip(&offices, QStringLiteral("725")), offices.ItemAt(1));
    EXPECT_EQ(TaxOfficeOfNip(nullptr, QStringLiteral("7250001234")), nullptr);
}

TEST_F(TaxOffices, ExceptionWinsOverThePrefix)
{
    // The exception is matched to the office ignoring case, and the office's own spelling is
    // returned. Without it, the prefix 526 would give the Warszawa office.
    SetException("5260000005", "urząd skarbowy łódź-bałuty|ŁÓDŹ");
    qel::ScriptedPrompts script;
    EXPECT_EQ(OfficeName(QStringLiteral("526-000-00-05")), U("Urząd Skarbowy Łódź-Bałuty Łódź"));
    EXPECT_TRUE(script.asked().isEmpty());
}

TEST_F(TaxOffices, ExceptionWithoutItsOfficeWarnsOnceADayAndFallsBackToThePrefix)
{
    SetException("5260000005", "Zamknięty Urząd|Radom");
    qel::ScriptedPrompts script;
    qel::Reply silence;
    silence.dontShowAgain = true;
    // The reply sets dontShowAgain, which silences the repeat lookup below.
    script.answer(silence);
    EXPECT_EQ(OfficeName(QStringLiteral("5260000005")), U("Pierwszy Urząd Skarbowy Warszawa"));
    ASSERT_EQ(script.asked().size(), 1);
    const qel::Prompt& warning = script.asked()[0];
    EXPECT_EQ(warning.text, U("NIP jest na liście wyjątków, ale nie znalazłem dla niego pasującego urzędu skarbowego!"));
    EXPECT_EQ(warning.detail, U("Ustaw powiązanie jeszcze raz.5260000005"));
    EXPECT_TRUE(warning.offerDontShowAgain);
    EXPECT_EQ(warning.key, U("BrakUrzeduDlaNIPuListaWyjatkow37611"));
    // Silenced for the rest of the day.
    EXPECT_EQ(OfficeName(QStringLiteral("5260000005")), U("Pierwszy Urząd Skarbowy Warszawa"));
    EXPECT_EQ(script.asked().size(), 1);
}

TEST_F(TaxOffices, StoringAnOfficeRecordsItsOtherNips)
{
    auto* office = dynamic_cast<TUrzadSkarbowy*>(offices.ItemAt(1));
    // inneNipy is a list separated by blanks. Saving the offices writes each NIP in it into the
    // exceptions file under this office.
    office->inneNipy = QStringLiteral(" 5260000005  1111111111 ");
    tQelStream stream;
    offices.SaveToStream(stream);
    const QString file = qel::NipExceptionsFile();
    EXPECT_EQ(qel::IniReadString(file, U("Wyjątki"), QStringLiteral("5260000005")), U("Urząd Skarbowy Łódź-Bałuty|Łódź"));
    EXPECT_EQ(qel::IniReadString(file, U("Wyjątki"), QStringLiteral("1111111111")), U("Urząd Skarbowy Łódź-Bałuty|Łódź"));
    qel::ScriptedPrompts script;
    // The prefix would choose Warszawa, so the Łódź office here comes from the stored exception.
    EXPECT_EQ(OfficeName(QStringLiteral("5260000005")), U("Urząd Skarbowy Łódź-Bałuty Łódź"));

    // A list of one NIP counts as well.
    office->inneNipy = QStringLiteral("5260259950");
    tQelStream again;
    // Store on a single record writes its exceptions too.
    office->Store(again);
    EXPECT_EQ(qel::IniReadString(file, U("Wyjątki"), QStringLiteral("5260259950")), U("Urząd Skarbowy Łódź-Bałuty|Łódź"));
}

struct AccountCase {
    const char* konto;
    bool iban;
    const char* kind;
    const char* account;
};

class OfficeAccount : public ::testing::TestWithParam<AccountCase> {};

TEST_P(OfficeAccount, ForOneKindOfTax)
{
    TUrzadSkarbowy office;
    office.konto = U(GetParam().konto);
    office.iban = GetParam().iban ? 1 : 0;
    // The kind of tax is joined to the office's konto, and the iban flag decides whether a full
    // IBAN is built.
    const QString account = TaxOfficeAccount(office, U(GetParam().kind));
    EXPECT_EQ(account, U(GetParam().account));
    if (GetParam().iban) {
        EXPECT_TRUE(IsValidIban(account)) << qPrintable(account);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, OfficeAccount,
    ::testing::Values(AccountCase{"10101371-003828-", false, "222-3", "10101371-003828-222-3"},
                      AccountCase{"10101371-003828-", false, "22231", "10101371-003828-222-31"},
                      AccountCase{"10101371-003828-", false, "-2223", "10101371-003828-2223"},
                      AccountCase{"10101371-003828-", false, "2223", "10101371-003828-2223"},
                      AccountCase{"10101371-003828", true, "222-3", "26101013710038282223000000"},
                      // The account part padded to six digits, then to sixteen.
                      AccountCase{"10101371-3828", true, "222-3", "26101013710038282223000000"},
                      AccountCase{"10101371-3828", true, "", "69101013710000003828000000"}));

// --- the databases -----------------------------------------------------------------------

TEST_F(Lookups, ReferenceFilesAreReadOnFirstUseAndNeverCreated)
{
    tQelGenericLIst towns;
    AddTown(towns, "90-001", "Łódź");
    // The file is written, then the list is emptied and detached from it, so only the constructed
    // list can read it back.
    ASSERT_TRUE(towns.SaveToFile(ProgramFile(QStringLiteral("Miasta.dat")), false));
    towns.FreeAll();
    towns.fileName.clear();

    tQelGenericLIst opened;
    tQelList offices;
    Construct(opened, qel::dbTowns);
    Construct(offices, qel::dbTaxOffices);
    // After construction nothing is loaded yet. The first town lookup reads the file and clears
    // notLoaded.
    EXPECT_TRUE(opened.notLoaded);
    EXPECT_EQ(opened.LoadedCount(), 0);
    EXPECT_EQ(TownOfPostalCode(QStringLiteral("90-001")), U("Łódź"));
    EXPECT_FALSE(opened.notLoaded);
    // A missing tax-office file makes the lookup find nothing, and the lookup does not create the
    // file.
    EXPECT_EQ(TaxOfficeName(QStringLiteral("7250001234")), QString());
    EXPECT_FALSE(QFileInfo::exists(ProgramFile(QStringLiteral("skarbowe.dat"))));
}

struct DamagedCase {
    const char* file;
    int index;
};

class DamagedFile : public Lookups, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedFile, GivesTheLayersMessageAndTheLookupsFindNothing)
{
    // One record announced, its type number taken, its first string cut short.
    ASSERT_TRUE(WriteFileBytes(ProgramFile(U(GetParam().file)), QByteArray::fromHex("010001000000 14ac 3200 616263")));
    tQelList list;
    // Only the damaged database is constructed, so the single prompt comes from it. Each of the
    // three lookups then finds nothing.
    Construct(list, GetParam().index);
    qel::ScriptedPrompts script;
    EXPECT_EQ(TownOfPostalCode(QStringLiteral("90-001")), QString());
    EXPECT_EQ(BankOfAccount(QStringLiteral("10201026 1234")), U("» brak bazy banków"));
    EXPECT_EQ(TaxOfficeName(QStringLiteral("7250001234")), QString());
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_EQ(script.asked()[0].text, U("Plik istnieje, ale nie mogę go otworzyć! Tworzę awaryjną kopię zapasową."));
}

// The same damaged bytes are tried in each of the three database files.
INSTANTIATE_TEST_SUITE_P(Files, DamagedFile,
                         ::testing::Values(DamagedCase{"Miasta.dat", qel::dbTowns},
                                           DamagedCase{"Oddzialy.dat", qel::dbBankBranches},
                                           DamagedCase{"skarbowe.dat", qel::dbTaxOffices}));

}  // namespace
