#pragma once

#include "core/interaction.h"
#include "rates/rate_store.h"
#include "scratch_home.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QDir>

#include <gtest/gtest.h>

// A scratch home on 8 December 2020 with the store loaded from it, and every
// message answered OK and kept.
class RatesTest : public ::testing::Test {
public:
    static QByteArray Fixture(const char* name)
    {
        // CTest names the source folder; run by hand, the build folder sits in it.
        QString source = qEnvironmentVariable("MIRTAL_SOURCE_DIR");
        if (source.isEmpty())
            source = QCoreApplication::applicationDirPath() + QStringLiteral("/../..");
        QFile file(source + QStringLiteral("/tests/rates/data/") + QString::fromUtf8(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

protected:
    void SetUp() override { LoadRateStore(); }
    static const TStaraWaluta& Live(int index) { return LiveCurrencies()[index]; }
    static std::int64_t Units(int index) { return Live(index).rate.units(); }
    QStringList heads() const
    {
        QStringList h;
        for (const qel::Prompt& p : prompts.asked())
            h << p.text;
        return h;
    }

    ScratchHome home{"2020-12-08T10:00:00"};
    qel::ScriptedPrompts prompts;
};
