#pragma once

#include "contacts/contact_item.h"
#include "core/qel_object.h"
#include "core/session.h"
#include "journal/journal_item.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

// A scratch home at a fixed day, the record classes registered and a fresh
// session, so that the journal databases a test opens close with it.
class JournalTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel::RegisterPersistentClasses();
        RegisterContactClasses();
        RegisterJournalClasses();
    }

    ScratchHome home_{"2002-12-21T15:30:00"};
    qel::SessionScope session_;
};

inline QString U(const char* text)
{
    return QString::fromUtf8(text);
}

inline TDane Party(std::initializer_list<std::pair<TDane::Field, const char*>> values)
{
    TDane d;
    for (const auto& [field, text] : values)
        d.Set(field, U(text));
    return d;
}

// An entry of the kind with the fields the journal window shows.
inline TDziennikItem* Entry(int kind, const char* title, qint64 grosze, TDateTime date, const char* issuer = "",
                            const char* recipient = "")
{
    auto* e = new TDziennikItem;
    e->g.i[TDziennikItem::iRodzaj] = kind;
    e->g.s[TDziennikItem::sTresc] = U(title);
    e->g.c[TDziennikItem::cKwota] = Money::FromGrosze(grosze);
    e->g.d[TDziennikItem::dData] = date;
    e->wystawca = Party({{TDane::Nazwa, issuer}});
    e->odbiorca = Party({{TDane::Nazwa, recipient}});
    return e;
}
