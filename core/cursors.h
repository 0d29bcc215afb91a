#pragma once

#include <functional>

// The program's cursors by their fixed numbers (191 reading a database, 181
// writing one, 111 making a backup copy, 3 hand, 4 item). The engine only names
// them; the user interface installs the sink that shows them, and without one
// (tools, tests of the engine) nothing is shown.
namespace qel {

enum CursorNumber : int {
    crHourglass = 0,
    crHand = 3,
    crItem = 4,
    crBackup = 111,
    crSave = 181,
    crRead = 191,
};

struct CursorSink {
    std::function<void(int number)> show;  // over the current one, until restore
    std::function<void()> restore;         // takes back the last show
    std::function<void()> restoreAll;      // back to the normal cursor
};

void SetCursorSink(CursorSink sink);

// Shows a cursor for as long as it lives; nests.
class CursorScope {
public:
    explicit CursorScope(int number);
    ~CursorScope();
    CursorScope(const CursorScope&) = delete;
    CursorScope& operator=(const CursorScope&) = delete;

private:
    bool active_ = false;
};

// The hourglass of start-up and the "restore the normal cursor" of error reports.
void ShowHourglass();
void RestoreNormalCursor();

}  // namespace qel
