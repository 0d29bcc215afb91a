#include "core/app_state.h"

#include "core/session.h"

namespace qel {

bool BatchMode() { return CurrentSession().batchMode; }
void SetBatchMode(bool on) { CurrentSession().batchMode = on; }
bool PickContractorEveryTime() { return CurrentSession().pickContractorEveryTime; }
void SetPickContractorEveryTime(bool on) { CurrentSession().pickContractorEveryTime = on; }

}  // namespace qel
