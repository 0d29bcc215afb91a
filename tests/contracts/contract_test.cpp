/*
 * Checks that a contract record survives every path between bytes and memory: loading from
 * hand-built bytes, storing back, saving and reloading a register file, copying and comparing,
 * opening the register at start-up, recovering from a truncated file and printing a support dump.
 * Mega, Party, ClientBytes and ContractorBytes build a record's bytes in the order Load reads
 * them. RecordBytes(r) therefore also serves as the expected output of Store. The values vary with
 * r so that two records in one file can be told apart.
 */
#include "contracts_fixture.h"
#include "stored_bytes.h"

#include "contracts/contract_database.h"
#include "core/database.h"
#include "core/database_dump.h"
#include "core/interaction.h"
#include "core/progress_note.h"
#include "platform/paths.h"

#include <QDir>
#include <QStringList>

namespace {

using C = TUmowa;

// The mega item with every slot of the contract set and the others varied,
// distinct per record.
QByteArray Mega(int r)
{
    // The first block holds eleven values of each type, written type by type: strings, 32-bit and
    // 64-bit integers, bytes and doubles. The strings for k = 0, 4 and 8 are empty.
    QByteArray bytes;
    for (int k = 0; k < 11; ++k)
        bytes += Str(k % 4 ? U("ogólne %1").arg(k + r) : QString());
    for (int k = 0; k < 11; ++k)
        bytes += Raw<qint32>(k * 7 - r);
    for (int k = 0; k < 11; ++k)
        bytes += Raw<qint64>(k * 1000 + r);
    for (int k = 0; k < 11; ++k)
        bytes += Raw<quint8>(static_cast<quint8>(k % 2));
    for (int k = 0; k < 11; ++k)
        bytes += Raw<double>(k * 0.25);
    // The contract set has 251 slots per type, in the same type order. Named slots get the values
    // the tests read back. The other slots get patterns that differ by r, so a misplaced slot
    // changes the bytes.
    for (int k = 0; k < 251; ++k) {
        QString text;
        // For r = 1 this gives UM/6/2002, which the round-trip test compares with S(sNumer).
        if (k == C::sNumer)
            text = U("UM/%1/2002").arg(5 + r);
        else if (k == C::sPrzedmiot)
            text = U("Przegląd instalacji\r\nw budynku nr %1").arg(r);
        else if (k == C::sMiejsce)
            text = U("Łódź");
        else if (k % 9 == 0)
            text = U("tekst %1 żółć").arg(k);
        bytes += Str(text);
    }
    // iNumer repeats the number inside sNumer (5 + r) and iKopieUmowy is 2. Every other slot gets
    // -k + r.
    for (int k = 0; k < 251; ++k)
        bytes += Raw<qint32>(k == C::iNumer ? 5 + r : k == C::iKopieUmowy ? 2 : -k + r);
    // The dump test later expects the raw values 10000000 and 6829000 to be shown as 1000 and
    // 682,9.
    for (int k = 0; k < 251; ++k)
        bytes += Raw<qint64>(k == C::cBrutto ? 10000000 + r : k == C::cNetto ? 6829000 : k * 37 - r);
    // bODzielo alternates with r, so record 0 is a zlecenie and record 1 is not. Other flags are
    // true where k + r is a multiple of 3.
    for (int k = 0; k < 251; ++k)
        bytes += Raw<quint8>(static_cast<quint8>(k == C::bODzielo ? r % 2 : (k + r) % 3 == 0));
    // dDo moves by r. Every fifth other slot gets a nonzero double, so both zero and nonzero
    // doubles pass through Store.
    for (int k = 0; k < 251; ++k)
        bytes += Raw<double>(k == C::dZawarcia ? 37320.0 : k == C::dDo ? 37340.0 + r : k % 5 ? 0.0 : 36000.5 + k);
    return bytes;
}

// Writes the 18 texts of one party in order, each as a stored string.
QByteArray Party(const char* const (&texts)[18])
{
    QByteArray bytes;
    for (const char* text : texts)
        bytes += Str(U(text));
    return bytes;
}

// The client with the pairs split; the contractor as a save writes a plainer record.
QByteArray ClientBytes()
{
    // The fifth text joins two addresses with '|'. The round-trip test expects AdresWysylki to
    // read back as the part after the bar.
    return Party({"FIRMA", "Przedsiębiorstwo Żuk", "Józef Żuk", "Żuk sp. z o.o.", "ul. Łąkowa 5|skr. poczt. 12",
                  "90-001|90-950", "Łódź|Łódź 1", "PKO BP", "10 1020 3040", "725-000-11-22", "471234567", "",
                  "", "||", "biuro@zuk.pl|www.zuk.pl", "42 630 00 00", "", ""});
}

QByteArray ContractorBytes()
{
    // The round-trip test reads the last of these texts back as komorka.
    return Party({"KOWAL", "Jan Kowalski", "Jan Kowalski", "", "ul. Polna 1", "00-950", "Warszawa", "ING",
                  "11 1050 0000", "123-456-32-18", "", "44051401359", "", "ABC 123456||", "jan@kowal.pl",
                  "22 100 00 00", "", "601 000 000"});
}

QByteArray RecordBytes(int r)
{
    // A whole record is the mega item, then the client, then the contractor, which is the order
    // Load consumes them in.
    return Mega(r) + ClientBytes() + ContractorBytes();
}

// Records 0 .. count - 1 read from their bytes.
void AddRecords(tQelList& list, int count)
{
    for (int r = 0; r < count; ++r) {
        // Each record is loaded from a stream of its own, so a short read in one record can't
        // shift the next.
        tQelStream in(RecordBytes(r));
        auto* contract = new C;
        contract->Load(in);
        // The list receives the pointer; nothing here deletes it.
        list.Add(contract);
    }
}

TEST_F(ContractsTest, AContractBuiltByteByByteIsStoredBackUnchanged)
{
    for (int r = 0; r < 2; ++r) {
        SCOPED_TRACE(r);
        const QByteArray bytes = RecordBytes(r);
        tQelStream in(bytes);
        C contract;
        contract.Load(in);
        // Zero bytes left shows that Load consumes exactly one record, no more and no less.
        EXPECT_EQ(in.Remaining(), 0);
        EXPECT_EQ(contract.S(C::sNumer), U("UM/%1/2002").arg(5 + r));
        EXPECT_EQ(contract.S(C::sMiejsce), U("Łódź"));
        EXPECT_EQ(contract.I(C::iNumer), 5 + r);
        EXPECT_EQ(contract.C(C::cBrutto), Money::FromUnits(10000000 + r));
        EXPECT_EQ(contract.B(C::bODzielo), r % 2 == 1);
        EXPECT_EQ(contract.D(C::dDo), 37340.0 + r);
        EXPECT_EQ(contract.zleceniodawca[TDane::AdresWysylki], U("skr. poczt. 12"));
        EXPECT_EQ(contract.wykonawca[TDane::ImieNazwisko], U("Jan Kowalski"));
        EXPECT_EQ(contract.wykonawca[TDane::komorka], U("601 000 000"));
        tQelStream out;
        contract.Store(out);
        // Storing must reproduce the input byte for byte, which checks the type and order of every
        // slot at once.
        EXPECT_EQ(out.Data(), bytes);
    }
}

TEST_F(ContractsTest, ARegisterFileReadsAndWritesBackByteForByte)
{
    tQelList list;
    AddRecords(list, 2);
    const QString path = home_.file(U("Umowy.dat"));
    ASSERT_TRUE(list.SaveToFile(path, false));
    const QByteArray file = ReadFileBytes(path);
    // The saved file must hold record 1's bytes directly after the 16-bit value 4166. This shows
    // the file layout wraps each record without altering its bytes.
    EXPECT_TRUE(file.contains(Raw<quint16>(4166) + RecordBytes(1)));

    tQelList back;
    ASSERT_TRUE(back.LoadFromFile(path, false));
    ASSERT_EQ(back.Count(), 2);
    for (int r = 0; r < 2; ++r) {
        auto* contract = dynamic_cast<C*>(back.Get(r));
        ASSERT_NE(contract, nullptr);
        // IsEqual compares each reloaded record with its original, parties included.
        EXPECT_TRUE(contract->IsEqual(dynamic_cast<C*>(list.Get(r))));
    }
    const QString again = home_.file(U("again.dat"));
    ASSERT_TRUE(back.SaveToFile(again, false));
    // A second save of the reloaded list must match the first file exactly.
    EXPECT_EQ(ReadFileBytes(again), file);
}

TEST_F(ContractsTest, AssignCopiesBothPartiesAndIsEqualComparesThem)
{
    tQelStream in(RecordBytes(0));
    C contract;
    contract.Load(in);
    C copy;
    copy.Assign(&contract);
    EXPECT_TRUE(copy.IsEqual(&contract));
    // Changing one contractor field must break equality, and so must changing a client field
    // below, so IsEqual has to look at both parties.
    copy.wykonawca.Set(TDane::NIP, U("000"));
    EXPECT_FALSE(copy.IsEqual(&contract));
    copy.Assign(&contract);
    copy.zleceniodawca.Set(TDane::Nazwa, U("Inna"));
    EXPECT_FALSE(copy.IsEqual(&contract));
    // Assign with nullptr is expected to empty the record: both the party and the contract slots
    // come back empty.
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.wykonawca.IsEmpty());
    EXPECT_EQ(copy.S(C::sNumer), QString());
}

TEST_F(ContractsTest, StartUpReadsTheRegisterAnnouncingIt)
{
    tQelList list;
    tQelStream in(RecordBytes(0));
    auto* contract = new C;
    contract->Load(in);
    list.Add(contract);
    // The register is placed in the program folder, the path Umowy().fileName is later expected to
    // hold.
    const QString path = qel::WithTrailingSlash(qel::ProgramFolder()) + U("Umowy.dat");
    ASSERT_TRUE(list.SaveToFile(path, false));

    qel::ScriptedPrompts script;
    QStringList notes;
    // The sink collects the text of each note. It is reset right afterwards so that later notes
    // don't reach this local list.
    qel::SetProgressSink({[&](const QString& text) { notes.append(text); }, {}, {}});
    OpenContractDatabase();
    qel::SetProgressSink({});
    EXPECT_EQ(notes, QStringList{U("Odczytuję umowy...")});
    // No prompt may appear when the file reads cleanly.
    EXPECT_TRUE(script.asked().isEmpty());
    ASSERT_EQ(Umowy().Count(), 1);
    EXPECT_TRUE(dynamic_cast<C*>(Umowy().Get(0))->IsEqual(contract));
    EXPECT_EQ(qel::FindOpenDatabase(qel::dbContracts), &Umowy());
    EXPECT_EQ(Umowy().fileName, path);
}

TEST_F(ContractsTest, ADamagedRegisterIsReportedAndWhatWasReadIsKept)
{
    tQelList list;
    AddRecords(list, 2);
    const QString path = qel::WithTrailingSlash(qel::ProgramFolder()) + U("Umowy.dat");
    ASSERT_TRUE(list.SaveToFile(path, false));
    // Dropping the last 9 bytes cuts into the second record, so only the first one can be read.
    const QByteArray damaged = ReadFileBytes(path).chopped(9);
    ASSERT_TRUE(WriteFileBytes(path, damaged));

    qel::ScriptedPrompts script;
    OpenContractDatabase();
    // The file is read in the background: the damage is told once the register is needed.
    EXPECT_EQ(Umowy().Count(), 1);
    ASSERT_EQ(script.asked().size(), 1);
    EXPECT_TRUE(script.asked()[0].text.startsWith(U("Plik istnieje, ale nie mogę go otworzyć!")));
    // The damaged file is expected to be kept as exactly one copy whose name matches this pattern,
    // holding the damaged bytes unchanged.
    const QStringList copies = QDir(qel::ProgramFolder()).entryList({U("_akz_*Umowy.dat.akz")}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(ReadFileBytes(QDir(qel::ProgramFolder()).filePath(copies[0])), damaged);
}

TEST_F(ContractsTest, TheDumpShowsWhatSupportAsksAbout)
{
    tQelList list;
    tQelStream in(RecordBytes(0));
    auto* contract = new C;
    contract->Load(in);
    // These five flags are set to a known mix, for which the dump's last column is expected to
    // read 10101.
    contract->SetB(C::bWykonana, true);
    contract->SetB(C::bZaplacona, false);
    contract->SetB(C::bPrzelewem, true);
    contract->SetB(C::bRachunekWydrukowany, false);
    contract->SetB(C::bPokwitowanieWydrukowane, true);
    // A zero payment deadline is expected to show as an empty column between the end date and the
    // flags.
    contract->extra.d[C::dTerminZaplaty] = 0;
    list.Add(contract);
    tQelStream file;
    list.SaveToStream(file);
    QStringList lines;
    // The callback returns the title on request and one line per contract. For any record that
    // isn't a contract it returns an empty string.
    const QString error = qel::DumpDatabase(file.Data(), lines, [](const tQelObject& record, bool title) {
        const auto* c = dynamic_cast<const C*>(&record);
        return !c ? QString() : title ? ContractDumpTitle() : ContractDumpLine(*c);
    });
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], ContractDumpTitle());
    // The line says zlecenie because record 0 has bODzielo false. The 1000 and 682,9 come from the
    // raw cBrutto and cNetto values written by Mega.
    EXPECT_EQ(lines[1], U("UM/5/2002\tzlecenie\tPrzedsiębiorstwo Żuk\tJan Kowalski\t1000\t682,9\t2002-03-05\t"
                          "2002-03-25\t\t10101"));
}

}  // namespace
