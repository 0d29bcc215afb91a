#pragma once

#include "core/interaction.h"

#include <memory>

class QDialog;
class QFileDialog;
class QWidget;

// The interactive half of the seam: the windows that answer the engine's
// questions when no script does.
namespace qel {

// Shows a modal window through the seam (text: its class, value: its name);
// returns its result code.
int ExecModal(QDialog& dialog);

// The message dialog, input and pick boxes, file dialogs and modal windows.
Reply AskWithWindows(const Prompt& prompt);

// The dialog of an OpenFile, SaveFile or Folder prompt: Qt's own, so that it
// reads Polish on every desktop, with dates as the program writes them. It
// starts at the prompt's value; a bare name, or a folder that does not exist,
// is taken in the program's folder, never in the one the program was started from.
std::unique_ptr<QFileDialog> MakeFileDialog(const Prompt& prompt, QWidget* parent = nullptr);

// Makes AskWithWindows answer the seam. Start-up and the snapshot tool call it once.
void InstallWindowPrompts();

}  // namespace qel
