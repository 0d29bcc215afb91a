#pragma once

#include "contacts/contact_databases.h"
#include "contacts/contact_item.h"
#include "core/database.h"
#include "core/interaction.h"
#include "core/session.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

#include <QDir>

// A contractors database of two records (ŻUK of Łódź, KOW of Gdańsk), its file
// made in the scratch home: what the table and its window work on.
class ContractorsFixture : public ::testing::Test {
protected:
    using F = TDane::Field;

    static QString U(const char* text) { return QString::fromUtf8(text); }

    static tQelItem* Contact(const char* id, const char* nazwa, const char* miasto)
    {
        auto* item = new tQelItem;
        item->dane.Set(F::Id, U(id));
        item->dane.Set(F::Nazwa, U(nazwa));
        item->dane.Set(F::Miasto, U(miasto));
        item->dane.Set(F::MiastoWysylki, U(miasto));
        return item;
    }

    // The answer of a file dialog.
    static qel::Reply File(const QString& path)
    {
        qel::Reply r;
        r.text = path;
        return r;
    }

    void SetUp() override
    {
        qel::RegisterPersistentClasses();
        RegisterContactClasses();
        QDir().mkpath(home.file(QStringLiteral("Mirtal")));
        qel::ScriptedPrompts script;  // the file is made when asked
        QString path;
        qel::ConstructDatabase(database, qel::dbContractors, path);
        database.Add(Contact("ŻUK", "Żuk sp. z o.o.", "Łódź"));
        database.Add(Contact("KOW", "Kowalski", "Gdańsk"));
    }
    void TearDown() override { SetCurrentContractor(nullptr); }

    QString IdAt(int k) const { return static_cast<tQelItem*>(database.ItemAt(k))->dane[F::Id]; }

    // The identifiers of the records in the database file as saved.
    QStringList SavedIds() const
    {
        tQelList saved;
        EXPECT_TRUE(saved.LoadFromFile(database.fileName, false));
        QStringList ids;
        for (int k = 0; k < saved.LoadedCount(); ++k)
            ids.append(static_cast<tQelItem*>(saved.ItemAt(k))->dane[F::Id]);
        return ids;
    }

    ScratchHome home{"2002-12-21T15:30:00"};
    qel::SessionScope session;
    tQelList database;
};
