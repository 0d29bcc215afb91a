#pragma once

#include "contacts/contact_item.h"
#include "core/database.h"
#include "core/interaction.h"
#include "reference/reference_records.h"
#include "scratch_home.h"

#include <gtest/gtest.h>

#include <QDir>

// An empty contractors database in the scratch home, saved to its file.
class EmptyContractors : public ::testing::Test {
protected:
    void SetUp() override
    {
        qel::RegisterPersistentClasses();
        RegisterContactClasses();
        RegisterReferenceClasses();
        QDir().mkpath(home.file(QStringLiteral("Mirtal")));
        qel::ScriptedPrompts script;  // the file is made when asked
        QString path;
        qel::ConstructDatabase(database, qel::dbContractors, path);
    }

    ScratchHome home{"2002-12-21T15:30:00"};
    tQelList database;
};
