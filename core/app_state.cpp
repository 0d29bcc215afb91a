/*
 * Each flag's getter and setter read and write one field of CurrentSession(), so the values belong
 * to the current session and this file stores nothing itself.
 */
#include "core/app_state.h"

#include "core/session.h"

namespace qel {

bool BatchMode() { return CurrentSession().batchMode; }
void SetBatchMode(bool on) { CurrentSession().batchMode = on; }
bool NewHome() { return CurrentSession().newHome; }
void SetNewHome(bool on) { CurrentSession().newHome = on; }
bool PickContractorEveryTime() { return CurrentSession().pickContractorEveryTime; }
void SetPickContractorEveryTime(bool on) { CurrentSession().pickContractorEveryTime = on; }
QString ProgramToRestart() { return CurrentSession().programToRestart; }
void SetProgramToRestart(const QString& programFile) { CurrentSession().programToRestart = programFile; }

}  // namespace qel
