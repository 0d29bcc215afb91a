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
        d[F::Id] = QStringLiteral("KONTR%1").arg(k);
        d[F::Nazwa] = QStringLiteral("Hurtownia Spożywcza „Świt” %1 sp. z o.o.").arg(k);
        d[F::ImieNazwisko] = QStringLiteral("Małgorzata Wiśniewska");
        d[F::Firma] = d[F::Nazwa];
        d[F::Adres] = QStringLiteral("ul. Piłsudskiego %1").arg(k % 150);
        d[F::AdresWysylki] = k % 3 ? d[F::Adres] : QStringLiteral("skr. poczt. %1").arg(k % 90);
        d[F::Kod] = d[F::KodWysylki] = QStringLiteral("31-%1").arg(k % 1000, 3, 10, QChar(u'0'));
        d[F::Miasto] = d[F::MiastoWysylki] = QStringLiteral("Kraków");
        d[F::Bank] = QStringLiteral("Bank Pekao S.A. I O/Kraków");
        d[F::Konto] = QStringLiteral("12 1240 1431 1111 0000 %1").arg(k, 4, 10, QChar(u'0'));
        d[F::NIP] = QStringLiteral("676-%1-%2-%3").arg(100 + k % 900).arg(10 + k % 90).arg(10 + k % 89);
        d[F::Regon] = QStringLiteral("35%1").arg(k, 7, 10, QChar(u'0'));
        d[F::email] = QStringLiteral("biuro%1@swit.krakow.pl").arg(k);
        d[F::telefon] = QStringLiteral("12 422 %1").arg(k % 10000, 4, 10, QChar(u'0'));
        item->g.s[10] = QStringLiteral("Płaci w terminie, rabat po 3 zamówieniach");
        list.Add(item);
    }
}
