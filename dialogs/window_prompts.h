#pragma once

#include "core/interaction.h"

class QDialog;

// The interactive half of the seam: the windows that answer the engine's
// questions when no script does.
namespace qel {

// Shows a modal window through the seam (text: its class, value: its name);
// returns its result code.
int ExecModal(QDialog& dialog);

// The message dialog, input and pick boxes, file dialogs and modal windows.
Reply AskWithWindows(const Prompt& prompt);

// Makes AskWithWindows answer the seam. Start-up and the snapshot tool call it once.
void InstallWindowPrompts();

}  // namespace qel
