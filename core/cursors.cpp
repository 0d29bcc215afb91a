/*
 * Keeps one process-wide sink, replaced by SetCursorSink; each call uses a sink function only when
 * it is set, so with no sink installed nothing is shown.
 */
#include "core/cursors.h"

namespace qel {
namespace {

CursorSink& Sink()
{
    static CursorSink sink;
    return sink;
}

}  // namespace

void SetCursorSink(CursorSink sink)
{
    Sink() = std::move(sink);
}

CursorScope::CursorScope(int number)
{
    // A scope shows its cursor only when it can also take it back, so no cursor is left showing
    // after the scope ends.
    if (Sink().show && Sink().restore) {
        Sink().show(number);
        active_ = true;
    }
}

CursorScope::~CursorScope()
{
    if (active_ && Sink().restore)
        Sink().restore();
}

void ShowHourglass()
{
    if (Sink().show)
        Sink().show(crHourglass);
}

void RestoreNormalCursor()
{
    if (Sink().restoreAll)
        Sink().restoreAll();
}

}  // namespace qel
