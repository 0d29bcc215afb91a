#include "core/database.h"
#include "core/generic_items.h"
#include "core/interaction.h"
#include "core/session.h"
#include "platform/paths.h"
#include "scratch_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>
#include <iostream>
#include <string>

// Two copies of the program on one data set (the family shares its files):
// each is a process of its own, started from this test program.

namespace {

QString NameOf(const qel::Persistent* item)
{
    return static_cast<const TqelGenericItem*>(item)->g.s[0];
}

QStringList Names(tQelList& list)
{
    QStringList names;
    for (int k = 0; k < list.LoadedCount(); ++k)
        names << NameOf(list.ItemAt(k));
    return names;
}

QByteArray ListBytes(const QStringList& names)
{
    tQelList list;
    for (const QString& name : names) {
        auto* item = new TqelGenericItem;
        item->g.s[0] = name;
        list.Add(item);
    }
    tQelStream stream;
    list.SaveToStream(stream);
    return stream.Data();
}

// One copy of the program: opens the contractors database, says so, waits for
// "NAME ANSWER" (ok or cancel for any question), then either adds NAME or,
// with "=NAME", renames the first record to NAME in place, saves, and reports
// every question it was asked and whether the save went through.
class ProgramCopy {
public:
    ProgramCopy()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("MIRTAL_SHARED_HOME"), qEnvironmentVariable("QEL_HOME"));
        process_.setProcessEnvironment(env);
        process_.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("--gtest_filter=ProgramCopyOnSharedData.Run"), QStringLiteral("--gtest_brief=1")});
        while (!out_.contains("loaded") && process_.waitForReadyRead(20000))
            out_ += process_.readAllStandardOutput();
    }
    ~ProgramCopy()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished(10000);
        }
    }

    // The report lines after the command ran.
    QStringList Run(const QString& command)
    {
        process_.write((command + u'\n').toUtf8());
        process_.closeWriteChannel();
        process_.waitForFinished(30000);
        out_ += process_.readAllStandardOutput();
        QStringList lines;
        for (const QByteArray& line : out_.split('\n')) {
            if (line.startsWith("asked ") || line.startsWith("saved "))
                lines << QString::fromUtf8(line);
        }
        return lines;
    }

private:
    QProcess process_;
    QByteArray out_;
};

class SharedDataSet : public ::testing::Test {
protected:
    void SetUp() override { qel::RegisterPersistentClasses(); }

    QString Contractors() const { return qel::ProgramFolder() + QStringLiteral("/Kontrahenci.dat"); }

    QStringList Saved(const QString& path) const
    {
        tQelList list;
        EXPECT_TRUE(list.LoadFromFile(path, false));
        return Names(list);
    }

    QStringList EmergencyCopies() const
    {
        return QDir(qel::ProgramFolder()).entryList({QStringLiteral("Kontrahenci.dat.akz.*")}, QDir::Files, QDir::Name);
    }

    ScratchHome home{"2002-12-21T15:30:00"};
};

}  // namespace

// Runs only as a child of the tests below.
TEST(ProgramCopyOnSharedData, Run)
{
    if (qEnvironmentVariableIsEmpty("MIRTAL_SHARED_HOME"))
        GTEST_SKIP() << "a copy of the program started by the shared data set tests";
    qputenv("QEL_HOME", qgetenv("MIRTAL_SHARED_HOME"));
    qel::RegisterPersistentClasses();
    qel::SessionScope session;
    qel::ScriptedPrompts script;
    tQelList list;
    QString path;
    qel::ConstructDatabase(list, qel::dbContractors, path);
    std::printf("loaded %d\n", list.LoadedCount());
    std::fflush(stdout);

    std::string line;
    std::getline(std::cin, line);
    const QStringList command = QString::fromStdString(line).split(u' ');
    ASSERT_EQ(command.size(), 2);
    script.clear();
    if (command[1] == QStringLiteral("cancel"))
        script.answer(qel::mrCancel);
    const qel::Persistent* changed = nullptr;
    if (command[0].startsWith(u'=')) {
        auto* first = static_cast<TqelGenericItem*>(list.ItemAt(0));
        first->g.s[0] = command[0].mid(1);
        changed = first;
    } else {
        auto* item = new TqelGenericItem;
        item->g.s[0] = command[0];
        list.Add(item);
        changed = item;
    }
    const bool saved = list.SaveChange(changed);
    for (const qel::Prompt& p : script.asked())
        std::printf("asked %s|%s\n", p.key.toUtf8().constData(), p.text.section(u'\n', 0, 0).toUtf8().constData());
    std::printf("saved %d\n", saved ? 1 : 0);
    std::fflush(stdout);
}

// The second save asks; Cancel keeps the other's file and writes this copy's
// data to an emergency copy: nothing of either is lost without a question.
TEST_F(SharedDataSet, TheSecondSaveAsksAndCancelKeepsBoth)
{
    ASSERT_TRUE(WriteFileBytes(Contractors(), ListBytes({QStringLiteral("Żuk"), QStringLiteral("Kowalski")})));
    ProgramCopy first;
    ProgramCopy second;
    EXPECT_EQ(first.Run(QStringLiteral("Ala ok")), QStringList{QStringLiteral("saved 1")});
    const QStringList report = second.Run(QStringLiteral("Bolek cancel"));
    ASSERT_FALSE(report.isEmpty());
    EXPECT_TRUE(report[0].startsWith(QStringLiteral("asked próbazapisu|Wykryłem próbę zapisu danych do pliku")))
        << report.join(u'\n').toStdString();
    EXPECT_EQ(report.last(), QStringLiteral("saved 0"));

    EXPECT_EQ(Saved(Contractors()), (QStringList{QStringLiteral("Żuk"), QStringLiteral("Kowalski"), QStringLiteral("Ala")}));
    const QStringList copies = EmergencyCopies();
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(Saved(qel::ProgramFolder() + u'/' + copies[0]),
              (QStringList{QStringLiteral("Żuk"), QStringLiteral("Kowalski"), QStringLiteral("Bolek")}));
}

// A change of the same size whose file carries the old time (made within the
// same moment, or its time kept by a copying tool): the file is no longer the
// one this copy read, so the second save still asks.
TEST_F(SharedDataSet, ASameSizedChangeWithTheOldTimeIsSeenToo)
{
    ASSERT_TRUE(WriteFileBytes(Contractors(), ListBytes({QStringLiteral("Żuk"), QStringLiteral("Kowalski")})));
    const QDateTime read = QFileInfo(Contractors()).lastModified();
    ProgramCopy first;
    ProgramCopy second;
    EXPECT_EQ(first.Run(QStringLiteral("=Ala ok")), QStringList{QStringLiteral("saved 1")});
    QFile file(Contractors());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(read, QFileDevice::FileModificationTime));
    file.close();
    const QStringList report = second.Run(QStringLiteral("=Ola cancel"));
    ASSERT_FALSE(report.isEmpty());
    EXPECT_TRUE(report[0].startsWith(QStringLiteral("asked próbazapisu|"))) << report.join(u'\n').toStdString();
    EXPECT_EQ(Saved(Contractors()), (QStringList{QStringLiteral("Ala"), QStringLiteral("Kowalski")}));
    EXPECT_EQ(EmergencyCopies().size(), 1);
}
