/*
 * Stores, compares, copies and exports a work contract. The base mega item comes first, then the
 * client's and the contractor's data; Load and Store use this same order. RegisterContractClasses
 * registers the type once per run, after the contact classes. ContractDumpLine turns one contract
 * into a TAB-separated line that matches the columns of ContractDumpTitle.
 */
#include "contracts/contract.h"

#include "text/dates.h"
#include "text/money.h"

void TUmowa::Load(tQelStream& stream)
{
    tQelMegaItem::Load(stream);
    zleceniodawca.Load(stream);
    wykonawca.Load(stream);
}

void TUmowa::Store(tQelStream& stream) const
{
    // A contract marked skip writes nothing at all, not even the base part.
    if (skip)
        return;
    tQelMegaItem::Store(stream);
    zleceniodawca.Store(stream);
    wykonawca.Store(stream);
}

QString TUmowa::ExportString(QChar separator) const
{
    return tQelMegaItem::ExportString(separator) + zleceniodawca.ExportString(separator) +
           wykonawca.ExportString(separator);
}

QString TUmowa::ExportTitleString(QChar separator) const
{
    // The same title call runs twice because both parties have the same contact columns, first for
    // the client and then for the contractor.
    return tQelMegaItem::ExportTitleString(separator) + TDane::ExportTitleString(separator) +
           TDane::ExportTitleString(separator);
}

void TUmowa::Assign(const TqelGenericItem* other)
{
    tQelMegaItem::Assign(other);
    const auto* contract = dynamic_cast<const TUmowa*>(other);
    // If the source is not a contract, the base part is still copied but both parties are reset to
    // empty.
    zleceniodawca = contract ? contract->zleceniodawca : TDane{};
    wykonawca = contract ? contract->wykonawca : TDane{};
}

bool TUmowa::IsEqual(const TqelGenericItem* other) const
{
    const auto* contract = dynamic_cast<const TUmowa*>(other);
    // A non-contract never compares equal, even when its base part matches.
    return contract && tQelMegaItem::IsEqual(other) && zleceniodawca == contract->zleceniodawca &&
           wykonawca == contract->wykonawca;
}

void RegisterContractClasses()
{
    // The static flag makes repeat calls do nothing; contact classes go first because a contract
    // holds two contact records.
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterContactClasses();
    qel::RegisterQelClass<TUmowa>(4166);
}

QString ContractKindWord(const TUmowa& c, bool forBill)
{
    if (c.B(TUmowa::bODzielo))
        return QStringLiteral("o dzieło");
    return forBill ? QStringLiteral("zlecenia") : QStringLiteral("zlecenie");
}

namespace {

QString IsoDate(TDateTime date)
{
    // 0 means no date and gives an empty column instead of a formatted zero.
    return date != 0 ? PolishFormatDateTime(QStringLiteral("yyyy-mm-dd"), date) : QString();
}

// The client is named as on its documents, the contractor as a person.
QString PartyName(const TDane& d, TDane::Field first, TDane::Field second)
{
    const QString name = d[first];
    // Falls back to the second field when the first is empty, so a client without a company name
    // shows its person's name.
    return name.isEmpty() ? d[second] : name;
}

}  // namespace

QString ContractDumpLine(const TUmowa& c)
{
    QString flags;
    // One digit per flag in the listed order: a contract that is done and paid, for example, gives
    // 11000.
    for (const int k : {TUmowa::bWykonana, TUmowa::bZaplacona, TUmowa::bPrzelewem, TUmowa::bRachunekWydrukowany,
                        TUmowa::bPokwitowanieWydrukowane})
        flags += c.B(k) ? u'1' : u'0';
    return QStringList{c.S(TUmowa::sNumer), ContractKindWord(c), PartyName(c.zleceniodawca, TDane::Nazwa, TDane::ImieNazwisko),
                       PartyName(c.wykonawca, TDane::ImieNazwisko, TDane::Nazwa),
                       MoneyToShortText(c.C(TUmowa::cBrutto)), MoneyToShortText(c.C(TUmowa::cNetto)),
                       IsoDate(c.D(TUmowa::dZawarcia)), IsoDate(c.D(TUmowa::dDo)),
                       IsoDate(c.D(TUmowa::dTerminZaplaty)), flags}
        .join(u'\t');
}

QString ContractDumpTitle()
{
    return QStringLiteral(
        "numer\trodzaj\tzleceniodawca\twykonawca\tbrutto\tnetto\tdata umowy\ttermin wykonania\ttermin zapłaty\t"
        "wykonana, zapłacona, przelewem, rachunek, pokwitowanie");
}
