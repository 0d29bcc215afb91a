// The rate tables' reader and the settings store it goes through never show a
// message or a progress note on the paths fuzzed; these stand-ins keep the
// windows out of the fuzz program and abort when such a path is reached.

#include "core/messages.h"
#include "core/progress_note.h"

#include <cstdlib>

bool ShowMessage(const QString&) { std::abort(); }
bool ShowSuppressibleMessage(const QString&, const QString&, bool, const qel::ButtonTexts&) { std::abort(); }

namespace qel {
void ShowProgressNote(const QString&) { std::abort(); }
}  // namespace qel
