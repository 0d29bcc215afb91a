#pragma once

#include <QString>

// Earlier builds stored real paths in the registry and in qel.ini
// ("/home/ala/.local/share/qel/Mirtal/Kontrahenci.dat"), so a copy of such a
// home, a moved one or a restored backup went on changing the files of the
// home it came from. Paths are now stored as drive paths (StoredPath); this
// brings a home written by an earlier build to that form.
namespace qel {

// At the first start in a home not yet marked as converted: every stored real
// path into the home where it was written (found from where the databases and
// the interest-rate file lay there by default) and every one into this home
// becomes a drive path of this home. Then the home is marked, so a path the
// user later points at another home's files is left alone. Returns the home
// the paths were written in, empty when nothing was rebased.
QString RebaseStoredPaths();

}  // namespace qel
