/*
 * Filters, sorts and renders the contract register, and numbers and stores new contracts.
 * PassesFilter applies each filter panel whose use flag is set. ShownContracts runs it over the
 * list, stable-sorts the survivors with Compare and reverses them for newest first.
 * ContractRowCells and ContractSummary turn that list into grid cells and the footer totals.
 * Numbering reads and writes the work-contract entry of the current invoice set through
 * ContractNumbering: ContractClone proposes last + 1, and StoreNewContract records the stored
 * contract's number as the last one.
 */
#include "contracts/contract_register.h"

#include "contracts/contract_database.h"
#include "contracts/contract_settlement.h"
#include "core/database.h"
#include "print/document_numbering.h"
#include "print/print_settings.h"
#include "text/dates.h"
#include "text/money.h"
#include "text/strings.h"

#include <algorithm>
#include <cmath>

namespace {

using C = TUmowa;

// Drops the fraction of the date value, so two stamps on the same day compare equal (45000.75 and
// 45000.2 both give 45000).
TDateTime Day(TDateTime date)
{
    return std::floor(date);
}

// Joins eleven party fields with tabs so one search string is tried against all of them at once;
// the tab keeps plain text from matching across two adjacent fields.
QString PartyData(const TDane& d)
{
    using F = TDane::Field;
    QStringList parts;
    for (const F f : {F::ImieNazwisko, F::Firma, F::Adres, F::Kod, F::Miasto, F::NIP, F::telefon, F::faks, F::email,
                      F::Bank, F::Konto})
        parts << d[f];
    return parts.join(u'\t');
}

// A pair of tick boxes. Neither ticked lets every contract through, and both ticked also passes
// all. With only the first ticked, a contract passes only when state is true; with only the
// second, only when it is false.
bool PairPasses(bool first, bool second, bool state)
{
    return (!first && !second) || (state ? first : second);
}

// An empty search text passes everything; otherwise the match is case-insensitive.
bool TextPasses(const QString& wanted, const QString& text)
{
    return wanted.isEmpty() || ContainsNoCase(wanted, text);
}

// Any has no date of its own and yields 0; PassesFilter never asks for it.
TDateTime DateOf(const C& c, ContractDateKind kind)
{
    switch (kind) {
    case ContractDateKind::Zawarcia:
        return c.D(C::dZawarcia);
    case ContractDateKind::Od:
        return c.D(C::dOd);
    case ContractDateKind::Do:
        return c.D(C::dDo);
    case ContractDateKind::Wykonania:
        return c.D(C::dWykonania);
    case ContractDateKind::TerminZaplaty:
        return c.D(C::dTerminZaplaty);
    case ContractDateKind::Zaplaty:
        return c.D(C::dZaplaty);
    case ContractDateKind::Any:
        break;
    }
    return 0;
}

// The company name when there is one, else the person's name; used by both sorting and the pick
// list.
QString ClientName(const C& c)
{
    const QString name = c.zleceniodawca[TDane::Nazwa];
    return name.isEmpty() ? c.zleceniodawca[TDane::ImieNazwisko] : name;
}

// Negative, 0 or positive as a sorts before, with or after b.
int Compare(const C& a, const C& b, ContractSortKey key)
{
    // Text keys ignore case; date keys compare whole days, so different times on one day tie.
    const auto texts = [](const QString& x, const QString& y) { return x.compare(y, Qt::CaseInsensitive); };
    const auto days = [](TDateTime x, TDateTime y) { return Day(x) < Day(y) ? -1 : Day(x) > Day(y) ? 1 : 0; };
    // Amounts are rounded to the grosz first, so sub-grosz differences tie and the stable sort
    // keeps register order.
    const auto money = [](Money x, Money y) {
        const Money gx = RoundToGrosz(x), gy = RoundToGrosz(y);
        return gx < gy ? -1 : gx > gy ? 1 : 0;
    };
    switch (key) {
    case ContractSortKey::None:
        return 0;
    case ContractSortKey::Client:
        return texts(ClientName(a), ClientName(b));
    case ContractSortKey::Contractor:
        return texts(a.wykonawca[TDane::ImieNazwisko], b.wykonawca[TDane::ImieNazwisko]);
    case ContractSortKey::Subject:
        return texts(a.S(C::sPrzedmiot), b.S(C::sPrzedmiot));
    case ContractSortKey::Date:
        return days(a.D(C::dZawarcia), b.D(C::dZawarcia));
    case ContractSortKey::TermFrom:
        return days(a.D(C::dOd), b.D(C::dOd));
    case ContractSortKey::TermTo:
        return days(a.D(C::dDo), b.D(C::dDo));
    case ContractSortKey::Number:
        // Compares the integer number, not the number text, so 10 sorts after 9.
        return a.I(C::iNumer) < b.I(C::iNumer) ? -1 : a.I(C::iNumer) > b.I(C::iNumer) ? 1 : 0;
    case ContractSortKey::Deadline:
        return days(a.D(C::dTerminZaplaty), b.D(C::dTerminZaplaty));
    case ContractSortKey::Completion:
        return days(a.D(C::dWykonania), b.D(C::dWykonania));
    case ContractSortKey::Payment:
        return days(a.D(C::dZaplaty), b.D(C::dZaplaty));
    case ContractSortKey::Net:
        return money(a.C(C::cNetto), b.C(C::cNetto));
    case ContractSortKey::Tax:
        return money(a.C(C::cUS), b.C(C::cUS));
    case ContractSortKey::Contributions:
        return money(a.C(C::cZUS), b.C(C::cZUS));
    case ContractSortKey::Gross:
        return money(a.C(C::cBrutto), b.C(C::cBrutto));
    }
    return 0;
}

QString Red(const QString& text, bool red)
{
    return red ? QStringLiteral("<font color=\"clRed\">") + text + QStringLiteral("</font>") : text;
}

// A zero date counts as unset and is never overdue; a date equal to today is not yet overdue.
bool Overdue(TDateTime date, TDateTime today)
{
    return date > 0 && Day(date) < Day(today);
}

// Same two-line form as the column titles.
QString TwoLines(const QString& top, const QString& bottom)
{
    return QStringLiteral("%1<br>%2</b>").arg(top, bottom);
}

}  // namespace

// One name per ContractDateKind value, in enum order, so a list index maps straight to the enum.
QStringList ContractDateKindNames()
{
    return {QStringLiteral("jakakolwiek"),      QStringLiteral("data zawarcia"),
            QStringLiteral("termin rozpoczęcia"), QStringLiteral("termin wykonania"),
            QStringLiteral("data przyjęcia"),   QStringLiteral("termin płatności"),
            QStringLiteral("data zapłaty")};
}

// Fifteen names for the fifteen ContractSortKey values, in enum order.
QStringList ContractSortKeyNames()
{
    return {QStringLiteral("bez sortowania"),     QStringLiteral("zleceniodawca"),    QStringLiteral("wykonawca"),
            QStringLiteral("przedmiot"),          QStringLiteral("data sporządzenia"), QStringLiteral("termin rozpoczęcia"),
            QStringLiteral("termin zakończenia"), QStringLiteral("numer"),            QStringLiteral("termin płatności"),
            QStringLiteral("data przyjęcia"),     QStringLiteral("data zapłaty"),     QStringLiteral("do wypłaty netto"),
            QStringLiteral("suma dla US"),        QStringLiteral("suma dla ZUS"),     QStringLiteral("brutto")};
}

bool PassesFilter(const TUmowa& c, const ContractFilter& f)
{
    // The first pair passes "not o dzieło" as its state, so the first box (zlecenia) selects
    // contracts that are not o dzieło.
    if (f.useKind &&
        !(PairPasses(f.zlecenia, f.oDzielo, !c.B(C::bODzielo)) && PairPasses(f.wykonane, f.niewykonane, c.B(C::bWykonana)) &&
          PairPasses(f.zaplacone, f.niezaplacone, c.B(C::bZaplacona)) &&
          PairPasses(f.przelewem, f.gotowka, c.B(C::bPrzelewem))))
        return false;
    if (f.useContent &&
        !(TextPasses(f.client, PartyData(c.zleceniodawca)) && TextPasses(f.contractor, PartyData(c.wykonawca)) &&
          TextPasses(f.subject, c.S(C::sPrzedmiot)) && TextPasses(f.number, c.S(C::sNumer))))
        return false;
    // The date panel only filters when a kind is chosen, both bounds are set and from is not after
    // to; otherwise it is ignored rather than rejecting everything.
    if (f.useDates && f.dateKind != ContractDateKind::Any && f.from != 0 && f.to != 0 && Day(f.from) <= Day(f.to)) {
        // A contract lacking this date yields 0, which falls below any set lower bound and is
        // dropped. Both bounds are inclusive by day: from the 10th to the 12th keeps a contract
        // stamped late on the 12th.
        const TDateTime day = Day(DateOf(c, f.dateKind));
        if (day < Day(f.from) || day > Day(f.to))
            return false;
    }
    return true;
}

QList<TUmowa*> ShownContracts(tQelList& contracts, const ContractFilter& filter)
{
    QList<TUmowa*> shown;
    // Items that are not TUmowa are skipped by the cast.
    for (int k = 0; k < contracts.Count(); ++k)
        if (auto* c = dynamic_cast<TUmowa*>(contracts.Get(k)); c && PassesFilter(*c, filter))
            shown << c;
    if (filter.sortKey != ContractSortKey::None)
        std::stable_sort(shown.begin(), shown.end(),
                         [&](const TUmowa* a, const TUmowa* b) { return Compare(*a, *b, filter.sortKey) < 0; });
    // Reversal happens after sorting, so it flips ties too. With no sort key it simply reverses
    // register order.
    if (filter.newestFirst)
        std::reverse(shown.begin(), shown.end());
    return shown;
}

QStringList ContractColumnTitles()
{
    return {QStringLiteral("lp<br>stan</b>"),
            QStringLiteral("rodzaj<br>numer</b>"),
            QStringLiteral("wykonawca<br>NIP  ·  miejscowość</b>"),
            QStringLiteral("data umowy<br>termin wykonania</b>"),
            QStringLiteral("data wykonania<br>data rachunku</b>"),
            QStringLiteral("brutto<br>do wypłaty</b>"),
            QStringLiteral("termin zapłaty<br>data zapłaty</b>"),
            QStringLiteral("ZUS<br>podatek</b>"),
            QStringLiteral("treść")};
}

QStringList ContractRowCells(const TUmowa& c, int rowNumber, TDateTime today)
{
    const TDane& w = c.wykonawca;
    // Paid takes precedence over done: "z" if paid, "×" if only done, "·" otherwise.
    const QString status = c.B(C::bZaplacona) ? QStringLiteral("z") : c.B(C::bWykonana) ? QStringLiteral("×")
                                                                                          : QStringLiteral("·");
    QString contractor = Shorten(36, w[TDane::ImieNazwisko]);
    if (!w[TDane::email].isEmpty())
        contractor = QStringLiteral("<IMG src=\"idx:0\" align=\"top\"> ") + contractor;
    return {TwoLines(QString::number(rowNumber), status),
            TwoLines(ContractKindWord(c), c.S(C::sNumer)),
            TwoLines(contractor, QStringLiteral("%1  ·  %2").arg(w[TDane::NIP], w[TDane::Miasto])),
            TwoLines(ShortDateText(c.D(C::dZawarcia)),
                     Red(ShortDateText(c.D(C::dDo)), !c.B(C::bWykonana) && Overdue(c.D(C::dDo), today))),
            TwoLines(ShortDateText(c.D(C::dWykonania)), ShortDateText(c.D(C::dRachunku))),
            TwoLines(QStringLiteral("<b>%1</b>").arg(FormatMoney(c.C(C::cBrutto))), FormatMoney(c.C(C::cNetto))),
            TwoLines(Red(ShortDateText(c.D(C::dTerminZaplaty)),
                         !c.B(C::bZaplacona) && Overdue(c.D(C::dTerminZaplaty), today)),
                     ShortDateText(c.D(C::dZaplaty))),
            TwoLines(FormatMoney(c.C(C::cZUS)),
                     (SettleContract(c).ryczaltem ? QStringLiteral("ryczałt ") : QString()) + FormatMoney(c.C(C::cUS))),
            Shorten(80, c.S(C::sPrzedmiot))};
}

// Sums only the shown contracts; total is whatever count the caller passes for the whole register.
QString ContractSummary(const QList<TUmowa*>& shown, int total)
{
    Money net, tax, contributions, gross;
    for (const TUmowa* c : shown) {
        net += c->C(C::cNetto);
        tax += c->C(C::cUS);
        contributions += c->C(C::cZUS);
        gross += c->C(C::cBrutto);
    }
    return QStringLiteral("wyświetlonych umów: <b>%1</b> w bazie %2<br>wartość netto: %3, US: %4, ZUS: %5, brutto: "
                          "<b>%6</b>.")
        .arg(shown.size())
        .arg(total)
        .arg(FormatMoney(net), FormatMoney(tax), FormatMoney(contributions), FormatMoney(gross));
}

QString ContractPickEntry(const TUmowa& c)
{
    return QStringLiteral("Umowa %1 nr %2 z %3, %4 - %5, %6, %7")
               .arg(ContractKindWord(c), c.S(C::sNumer), ShortDateText(c.D(C::dZawarcia)),
                    Shorten(20, ClientName(c)), Shorten(30, c.wykonawca[TDane::ImieNazwisko]),
                    Shorten(30, c.S(C::sPrzedmiot)), FormatMoney(c.C(C::cBrutto))) +
           QStringLiteral("<hr>");
}

qel::DocumentNumbering& ContractNumbering()
{
    // Print settings are initialised before every access. The reference points into the current
    // invoice set, so writes through it change the settings themselves.
    qel::InitPrintSettings();
    return qel::CurrentInvoiceSet().numbering[qel::nkWorkContract];
}

int LastContractNumber()
{
    return ContractNumbering().lastNumber;
}

void SetLastContractNumber(int number)
{
    ContractNumbering().lastNumber = number;
    // The invoice set is saved right away so the counter is not lost.
    qel::SaveInvoiceSet();
}

QString ContractNumberText(int number, TDateTime date)
{
    const qel::DocumentNumbering& n = ContractNumbering();
    return NumberText(n.prefix, QString::number(number), n.suffix, date);
}

TUmowa* StoreNewContract(std::unique_ptr<TUmowa> contract, PrintOutcome outcome)
{
    // The raw pointer is taken before release hands ownership to the register, so it stays valid
    // for the steps below.
    TUmowa* stored = contract.get();
    Umowy().Add(contract.release());
    // Databases are saved before the number counter moves on and before the journal is written.
    qel::SaveAllUserDatabases();
    SetLastContractNumber(stored->I(C::iNumer));
    NewJournalEntry entry;
    entry.kind = 41;
    entry.issuer = &stored->zleceniodawca;
    entry.recipient = &stored->wykonawca;
    entry.title = QStringLiteral("-");
    entry.number = stored->S(C::sNumer);
    entry.amount = stored->C(C::cBrutto);
    entry.date = stored->D(C::dZawarcia);
    entry.cash = true;
    entry.amountPrinted = true;
    entry.datePrinted = true;
    AddJournalEntry(entry, outcome);
    return stored;
}

std::unique_ptr<TUmowa> ContractClone(const TUmowa& contract, TDateTime today)
{
    auto copy = std::make_unique<TUmowa>();
    copy->Assign(&contract);
    // The number is only proposed here; the counter moves when StoreNewContract runs, so two
    // clones in a row get the same number.
    const int number = LastContractNumber() + 1;
    copy->extra.d[C::dZawarcia] = Day(today);
    copy->extra.i[C::iNumer] = number;
    copy->extra.s[C::sNumer] = ContractNumberText(number, Day(today));
    return copy;
}
