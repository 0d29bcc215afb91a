/*
 * Builds one filled mandate contract for the engine and window tests: both parties' data, the
 * string, integer, date and flag extras, and a settlement computed from the defaults for its
 * conclusion day. Each call returns a new value, so a test may change its copy freely.
 */
#pragma once

#include "contracts/contract.h"
#include "contracts/contract_settlement.h"

// A contract for the tests of the contracts' engine and windows.

inline QString U(const char* text)
{
    // Takes UTF-8 so that the Polish letters in the literals below arrive intact.
    return QString::fromUtf8(text);
}

// A contract of mandate of 1 000 zł by the defaults of 2002, paid by transfer,
// made in Łódź on 5 March 2002 for 6-25 March, number «UM/12/2002».
inline TUmowa SampleContract()
{
    using C = TUmowa;
    TUmowa c;
    // Both parties are filled through Set with field keys, while the contract's own data goes
    // straight into the extra arrays, indexed by the constants of TUmowa.
    c.zleceniodawca.Set(TDane::Id, U("ŻUK"));
    c.zleceniodawca.Set(TDane::Nazwa, U("Przedsiębiorstwo Żuk"));
    c.zleceniodawca.Set(TDane::Adres, U("ul. Łąkowa 5"));
    c.zleceniodawca.Set(TDane::Kod, U("90-001"));
    c.zleceniodawca.Set(TDane::Miasto, U("Łódź"));
    c.wykonawca.Set(TDane::Id, U("KOWAL"));
    c.wykonawca.Set(TDane::ImieNazwisko, U("Jan Kowalski"));
    c.wykonawca.Set(TDane::Adres, U("ul. Polna 1"));
    c.wykonawca.Set(TDane::Kod, U("00-950"));
    c.wykonawca.Set(TDane::Miasto, U("Warszawa"));
    c.wykonawca.Set(TDane::Konto, U("11 1050 0000"));
    c.wykonawca.Set(TDane::Bank, U("ING"));
    c.wykonawca.Set(TDane::NIP, U("123-456-32-18"));
    c.extra.s[C::sNumer] = U("UM/12/2002");
    c.extra.s[C::sMiejsce] = U("Łódź");
    c.extra.s[C::sUrzadNazwa] = U("Urząd Skarbowy Łódź-Bałuty");
    c.extra.s[C::sUrzadAdres] = U("ul. Wólczańska 1, 90-001 Łódź");
    c.extra.s[C::sUrzadKonto] = U("22 1010 1371");
    c.extra.s[C::sPrzedmiot] = U("Przegląd instalacji elektrycznej");
    c.extra.i[C::iNumer] = 12;
    c.extra.i[C::iKopieUmowy] = 2;
    c.extra.i[C::iKopieRachunku] = 1;
    c.extra.i[C::iKopiePokwitowania] = 1;
    c.extra.i[C::iTerminDni] = 10;
    c.extra.d[C::dZawarcia] = 37320;  // 5 March 2002
    c.extra.d[C::dOd] = 37321;
    c.extra.d[C::dDo] = 37340;
    c.extra.d[C::dTerminZaplaty] = 37350;
    c.SetB(C::bPrzelewem, true);
    c.SetB(C::bKC, true);
    // The same parameters feed both the default input and Settle, so the stored result is what the
    // engine gives for 1 000 zł on the conclusion day; change both together if that date changes.
    const SettlementInput in = DefaultSettlementInput(SettlementParametersFor(37320), Money::FromZloty(1000));
    StoreSettlement(c, in, Settle(in, SettlementParametersFor(37320)));
    return c;
}
