/*
 * Turns the clearing house's TAB-separated file into bank records and derives from them a branch
 * list of sorting number and bank name. An account's bank is then found by its sorting number in
 * that list. Each function either takes a list or looks it up in the registry of open databases.
 */
#include "reference/banks.h"

#include "core/database.h"
#include "core/messages.h"
#include "platform/cp1250.h"
#include "reference/account_numbers.h"
#include "reference/reference_databases.h"
#include "reference/reference_records.h"
#include "text/strings.h"

#include <QFile>

namespace {

const QString kNoDatabase = QStringLiteral("Baza banków nie jest otwarta.");

// A reference list about to be refilled: its file is not read any more.
void Empty(tQelList& list)
{
    list.notLoaded = false;
    list.FreeAll();
}

int WholeNumber(const QString& text)
{
    // A blank or non-numeric field counts as 0, so a flag column left empty reads as false.
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

QString BeforeComma(const QString& text)
{
    return text.section(u',', 0, 0);
}

TBAnk* BankOfLine(QString line)
{
    // The rules are applied in order, ignoring case. "ul." becomes "ul. ", and the later "." rule
    // then adds a second blank, so the double-blank rule has to come last to remove it.
    static const std::pair<const char16_t*, const char16_t*> kSpacing[] = {
        {u"ul.", u"ul. "}, {u"pl.", u"pl. "}, {u"al.", u"al. "}, {u"os.", u"os. "},
        {u"oś.", u"oś. "}, {u".", u". "}, {u"  ", u" "},
    };
    static const std::pair<const char16_t*, const char16_t*> kShortNames[] = {
        {u"Bank Spółdzielczy", u"BS"}, {u"Oddział", u"O."}, {u"Filia", u"F."},
        {u"Zespół", u"Z."}, {u"Zamiejscowy", u"Zam."},
    };
    for (const auto& [find, replacement] : kSpacing)
        line = ReplaceAllNoCase(QString::fromUtf16(find), QString::fromUtf16(replacement), line);
    const QStringList fields = line.split(u'\t');
    // Fields are numbered from 1, and a field the line lacks is empty.
    const auto field = [&](int n) { return n <= fields.size() ? fields[n - 1] : QString(); };

    auto* bank = new TBAnk;
    bank->Numer() = BeforeComma(field(1));
    bank->NumerBanku() = field(2);
    bank->Skrot() = field(3);
    QString name = ProperCase(field(4) + u' ' + field(5)).trimmed();
    for (const auto& [find, replacement] : kShortNames)
        name = ReplaceAllNoCase(QString::fromUtf16(find), QString::fromUtf16(replacement), name);
    bank->Nazwa() = name;
    bank->Ulica() = ProperCase(field(7));
    bank->Kod() = field(8);
    bank->Miasto() = ProperCase(field(9));
    const QString settling = BeforeComma(field(12));
    // A settling number shorter than 8 characters is dropped.
    bank->RozliczaPrzez() = settling.size() < 8 ? QString() : settling;
    bank->SetPolecenieZaplaty(WholeNumber(field(13)) > 0);
    bank->SetIBAN(WholeNumber(field(14)) > 0);
    bank->SetCzeki(WholeNumber(field(15)) > 0);
    bank->NumerBRIR() = WholeNumber(field(6));
    return bank;
}

}  // namespace

QString BankOfAccount(const QString& accountNumber)
{
    return BankOfAccount(qel::FindOpenDatabase(qel::dbBankBranches), accountNumber);
}

QString BankOfAccount(tQelList* branches, const QString& accountNumber)
{
    QString hint;
    const QString name = BankNameOfAccount(branches, accountNumber, &hint);
    // The bank's name, or failing that the reason it was not found.
    return name.isEmpty() ? hint : name;
}

QString BankNameOfAccount(const QString& accountNumber, QString* hint)
{
    return BankNameOfAccount(qel::FindOpenDatabase(qel::dbBankBranches), accountNumber, hint);
}

QString BankNameOfAccount(tQelList* branches, const QString& accountNumber, QString* hint)
{
    const auto none = [hint](const QString& reason) {
        if (hint)
            *hint = reason;
        return QString();
    };
    // Cleared first, so a found name leaves hint empty.
    if (hint)
        hint->clear();
    if (accountNumber.isEmpty())
        return none(QStringLiteral("-"));
    QString sortingNumber = SplitAccountNumber(accountNumber).numerRozliczeniowy;
    if (sortingNumber.isEmpty())
        sortingNumber = accountNumber.contains(u'-') ? accountNumber.left(8) : accountNumber.mid(2, 8);
    if (!branches || branches->Count() == 0)
        return none(QStringLiteral("» brak bazy banków"));
    const int n = branches->Count();
    // A linear scan that returns the first branch whose number matches; items of other types are
    // skipped.
    for (int k = 0; k < n; ++k) {
        const auto* branch = dynamic_cast<const TMalyBAnk*>(branches->ItemAt(k));
        if (branch && branch->numer == sortingNumber)
            return branch->bank;
    }
    return none(QStringLiteral("» nie rozpoznany bank"));
}

int ImportBankList(const QString& fileName)
{
    tQelList* banks = qel::FindOpenDatabase(qel::dbBanks);
    if (!banks) {
        ShowMessage(kNoDatabase);
        return -1;
    }
    return ImportBankList(*banks, fileName);
}

int ImportBankList(tQelList& banks, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(QStringLiteral("Nie mogę odczytać listy banków.\r\n") + fileName + QStringLiteral("\r\n") +
                    file.errorString());
        return -1;
    }
    // The file is read whole as CP1250. The list is emptied only after the file has opened, so a
    // file that cannot be read leaves the list intact.
    const QStringList lines = qel::DecodeCp1250(file.readAll()).split(u'\n');
    Empty(banks);
    for (QString line : lines) {
        // Removes the CR of CRLF line ends.
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Lines with five or fewer TABs, such as blank ones, are skipped.
        if (line.count(u'\t') > 4)
            banks.Add(BankOfLine(line));
    }
    // A failed save returns -1 without a message of its own.
    if (!banks.SaveToFile(ReferenceDatabasePath(banks), true))
        return -1;
    const int count = banks.Count();
    ShowMessage(QStringLiteral("Banków: %1").arg(count));
    return count;
}

bool BuildBranchList()
{
    tQelList* banks = qel::FindOpenDatabase(qel::dbBanks);
    tQelList* branches = qel::FindOpenDatabase(qel::dbBankBranches);
    if (!banks || !branches) {
        ShowMessage(kNoDatabase);
        return false;
    }
    return BuildBranchList(*banks, *branches);
}

bool BuildBranchList(tQelList& banks, tQelList& branches)
{
    const int n = banks.Count();
    Empty(branches);
    for (int k = 0; k < n; ++k) {
        // Items that are not TBAnk records are skipped.
        const auto* bank = dynamic_cast<const TBAnk*>(banks.ItemAt(k));
        if (!bank)
            continue;
        auto* branch = new TMalyBAnk;
        branch->numer = bank->Numer();
        // The short bank name and the full name are joined by one blank.
        branch->bank = bank->Skrot() + u' ' + bank->Nazwa();
        branches.Add(branch);
    }
    return branches.SaveToFile(ReferenceDatabasePath(branches), true);
}
