#pragma once

#include <QCursor>

// The desktop cursors behind the program's cursor numbers (core/cursors.h).
namespace qel {

// Fills the table and makes the application's override cursor show the
// engine's cursors.
void RegisterCursors();
QCursor CursorFor(int number);

}  // namespace qel
