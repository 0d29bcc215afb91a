#pragma once

#include "core/database.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <memory>
#include <typeindex>
#include <unordered_map>

class tQelList;

namespace qel {

struct BackgroundReads;  // core/background_reads.cpp

// What one run of the program keeps in memory: the registries of open
// databases, the state of the settings and message layer, the run's flags, and
// one part for each subsystem above the core (the contact databases, the
// interest tables). The program works in the process's session; a test makes a
// fresh one with SessionScope, so no test sees what another left behind.
class Session {
public:
    Session() = default;
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // The open databases and where their files are.
    std::array<QString, kDatabaseCount> databasePaths;
    QList<tQelList*> userDatabases;
    QList<tQelList*> referenceDatabases;
    QString lastDatabaseError;
    // The files being read on a thread of their own; ends (its reader joined)
    // after the parts, whose lists drop their reads as they go.
    std::shared_ptr<BackgroundReads> backgroundReads;

    // The registry store: the last failure, and the failure messages the user
    // silenced while even that could not be stored.
    QString lastRegistryError;
    QSet<QString> silencedRegistryKeys;
    QString showingRegistryKey;
    bool registryFailureTold = false;  // once a run

    // The last message shown.
    bool lastMessageLost = false;
    QString lastMessageKey = QStringLiteral("-");

    // Set when a command-line switch asks for one function without the launcher.
    bool batchMode = false;
    // Set in a home the program never ran in: missing databases are made without a question.
    bool newHome = false;
    // Set once the launcher exists: the letters then ask for the contractor every time.
    bool pickContractorEveryTime = false;
    // Set when an update replaced the program file: started once this run has ended.
    QString programToRestart;

    // A subsystem's own part, made on first use and dropped with the session.
    template <class Part>
    Part& part()
    {
        std::shared_ptr<void>& slot = parts_[std::type_index(typeid(Part))];
        if (!slot)
            slot = std::make_shared<Part>();
        return *static_cast<Part*>(slot.get());
    }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> parts_;
};

Session& CurrentSession();

// A fresh session for as long as it lives; the previous one comes back after.
class SessionScope {
public:
    SessionScope();
    ~SessionScope();
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;

    Session& session() { return *session_; }

private:
    std::unique_ptr<Session> session_;
    Session* previous_;
};

}  // namespace qel
