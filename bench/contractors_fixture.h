#pragma once

#include "contacts/contact_item.h"

// A contractors database as an office fills it: n records of realistic data
// (Polish letters, addresses, accounts, telephones).
inline void FillContractors(tQelList& list, int n)
{
    using F = TDane::Field;
    for (int k = 0; k < n; ++k) {
        auto* item = new tQelItem;
        TDane& d = item->dane;
        d.Set(F::Id, QStringLiteral("KONTR%1").arg(k));
        d.Set(F::Nazwa, QStringLiteral("Hurtownia Spożywcza „Świt” %1 sp. z o.o.").arg(k));
        d.Set(F::ImieNazwisko, QStringLiteral("Małgorzata Wiśniewska"));
        d.Set(F::Firma, d[F::Nazwa]);
        d.Set(F::Adres, QStringLiteral("ul. Piłsudskiego %1").arg(k % 150));
        d.Set(F::AdresWysylki, k % 3 ? d[F::Adres] : QStringLiteral("skr. poczt. %1").arg(k % 90));
        d.Set(F::Kod, QStringLiteral("31-%1").arg(k % 1000, 3, 10, QChar(u'0')));
        d.Set(F::KodWysylki, QStringLiteral("31-%1").arg(k % 1000, 3, 10, QChar(u'0')));
        d.Set(F::Miasto, QStringLiteral("Kraków"));
        d.Set(F::MiastoWysylki, QStringLiteral("Kraków"));
        d.Set(F::Bank, QStringLiteral("Bank Pekao S.A. I O/Kraków"));
        d.Set(F::Konto, QStringLiteral("12 1240 1431 1111 0000 %1").arg(k, 4, 10, QChar(u'0')));
        d.Set(F::NIP, QStringLiteral("676-%1-%2-%3").arg(100 + k % 900).arg(10 + k % 90).arg(10 + k % 89));
        d.Set(F::Regon, QStringLiteral("35%1").arg(k, 7, 10, QChar(u'0')));
        d.Set(F::email, QStringLiteral("biuro%1@swit.krakow.pl").arg(k));
        d.Set(F::telefon, QStringLiteral("12 422 %1").arg(k % 10000, 4, 10, QChar(u'0')));
        item->g.s[10] = QStringLiteral("Płaci w terminie, rabat po 3 zamówieniach");
        list.Add(item);
    }
}

// The largest case a database file allows: n records with every field of the
// contact data and every text of the generic record filled, the shipping
// address, the car and the web page set apart so that the joined values are
// stored whole.
inline void FillFullContacts(tQelList& list, int n)
{
    using F = TDane::Field;
    FillContractors(list, n);
    for (int k = 0; k < n; ++k) {
        auto* item = static_cast<tQelItem*>(list.ItemAt(k));
        TDane& d = item->dane;
        d.Set(F::AdresWysylki, QStringLiteral("ul. Długa %1 m. %2").arg(k % 400).arg(k % 37));
        d.Set(F::KodWysylki, QStringLiteral("30-%1").arg(k % 1000, 3, 10, QChar(u'0')));
        d.Set(F::MiastoWysylki, QStringLiteral("Wieliczka"));
        d.Set(F::PEsel, QStringLiteral("%1").arg(44051401359LL + k));
        d.Set(F::Paszport, QStringLiteral("ZS %1").arg(k, 7, 10, QChar(u'0')));
        d.Set(F::samochod, QStringLiteral("KR %1").arg(10000 + k));
        d.Set(F::Dowod, QStringLiteral("AXB %1").arg(k, 6, 10, QChar(u'0')));
        d.Set(F::dowodWystawca, QStringLiteral("Prezydent Miasta Krakowa"));
        d.Set(F::dowodDataW, QStringLiteral("2019-%1-%2").arg(1 + k % 12, 2, 10, QChar(u'0')).arg(1 + k % 28, 2, 10, QChar(u'0')));
        d.Set(F::www, QStringLiteral("www.swit%1.krakow.pl").arg(k));
        d.Set(F::faks, QStringLiteral("12 423 %1").arg(k % 10000, 4, 10, QChar(u'0')));
        d.Set(F::komorka, QStringLiteral("601 %1 %2").arg(k % 1000, 3, 10, QChar(u'0')).arg(k % 997, 3, 10, QChar(u'0')));
        for (int s = 0; s < 10; ++s)
            item->g.s[s] = QStringLiteral("uwaga %1 do kontrahenta %2").arg(s).arg(k);
        item->stalyRabat = k % 15;
        item->stalaMarza = k % 40;
        item->stalyTerminPlatnosci = 14;
    }
}
