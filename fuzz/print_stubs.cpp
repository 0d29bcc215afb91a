// The mark-up target takes the print settings' fonts as a first run has them
// and never adds the document font files, which would look for the database
// folder; this stand-in keeps the database layer out and aborts if reached.

#include "core/database.h"

#include <cstdlib>

namespace qel {
QString DefaultDatabaseFolder() { std::abort(); }
}  // namespace qel
