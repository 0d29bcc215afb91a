#pragma once

#include <QString>

// Run-wide flags of the application shell that other subsystems consult.
namespace qel {

// Set when a command-line switch asks for one function without the launcher;
// a database whose file does not exist yet is then neither announced nor created.
bool BatchMode();
void SetBatchMode(bool on);

// Set by start-up in a home the program never ran in (no registry, no
// database file): a user database whose file is missing is then made empty
// without a question, as an installer would have shipped it.
bool NewHome();
void SetNewHome(bool on);

// Set once the launcher exists: the letters then ask for the contractor every time.
bool PickContractorEveryTime();
void SetPickContractorEveryTime(bool on);

// Set when an update replaced the program file: the program file to start
// once this run has ended in order; empty when none.
QString ProgramToRestart();
void SetProgramToRestart(const QString& programFile);

}  // namespace qel
