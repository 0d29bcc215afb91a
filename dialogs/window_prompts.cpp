#include "dialogs/window_prompts.h"

#include "dialogs/input_box.h"
#include "dialogs/message_list_box.h"
#include "dialogs/pick_dialog.h"
#include "dialogs/warning_dialog.h"
#include "dialogs/window_placement.h"

#include <QDialog>
#include <QFileDialog>

namespace qel {

Reply AskWithWindows(const Prompt& prompt)
{
    Reply r;
    switch (prompt.kind) {
    case Prompt::Kind::Message:
        return TeQelWarningDialog::Run(prompt);
    case Prompt::Kind::MessageList:
        return TeQelMessageListBox::Run(prompt);
    case Prompt::Kind::Input:
        return TeQelInputBox::Run(prompt);
    case Prompt::Kind::Pick:
        return TqelHtmlPickDialog::Run(prompt);
    case Prompt::Kind::OpenFile:
    case Prompt::Kind::SaveFile:
    case Prompt::Kind::Folder: {
        const QString filter = prompt.items.join(QStringLiteral(";;"));
        QWidget* parent = OwnerWindow();
        if (prompt.kind == Prompt::Kind::OpenFile)
            r.text = QFileDialog::getOpenFileName(parent, prompt.title, prompt.value, filter);
        else if (prompt.kind == Prompt::Kind::SaveFile)
            r.text = QFileDialog::getSaveFileName(parent, prompt.title, prompt.value, filter);
        else
            r.text = QFileDialog::getExistingDirectory(parent, prompt.title, prompt.value);
        r.result = r.text.isEmpty() ? mrCancel : mrOk;
        return r;
    }
    case Prompt::Kind::Printer:
    case Prompt::Kind::Window:
        r.result = prompt.dialog ? prompt.dialog->exec() : mrCancel;
        return r;
    }
    return r;
}

int ExecModal(QDialog& dialog)
{
    const OwnedWindow owned(dialog);
    Prompt p;
    p.kind = Prompt::Kind::Window;
    p.title = dialog.windowTitle();
    p.text = QString::fromLatin1(dialog.metaObject()->className());
    p.value = dialog.objectName();
    p.dialog = &dialog;
    const Reply r = Ask(p);
    return r.result;
}

void InstallWindowPrompts()
{
    SetWindowPrompts(&AskWithWindows);
}

}  // namespace qel
