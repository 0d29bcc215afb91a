/*
 * Answers the seam's prompts with windows. AskWithWindows sends each prompt kind to its dialog
 * class's Run, to a QFileDialog built by MakeFileDialog, or to exec() on the prompt's own dialog.
 * ExecModal goes the other way: it wraps a ready dialog in a Window prompt and sends it through
 * Ask. PolishFileColumns sits between the file dialog and its file system model and rewrites only
 * the size and date text.
 */
#include "dialogs/window_prompts.h"

#include "dialogs/input_box.h"
#include "dialogs/message_list_box.h"
#include "dialogs/pick_dialog.h"
#include "dialogs/warning_dialog.h"
#include "dialogs/window_placement.h"

#include "core/database.h"
#include "platform/paths.h"

#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QIdentityProxyModel>

namespace qel {
namespace {

// The file list's sizes and dates as the program writes them, whatever the
// machine's locale: «512 B», not «512 bytes»; «13-12-2026 14:05», not «13 Dec 2026».
class PolishFileColumns : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        constexpr int kSizeColumn = 1;
        constexpr int kDateColumn = 3;
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        // Only display text from a QFileSystemModel source is rewritten; every other role, column
        // or source passes through to the base model unchanged.
        if (files && role == Qt::DisplayRole) {
            const QModelIndex source = mapToSource(index);
            if (index.column() == kSizeColumn)
                return files->isDir(source) ? QString() : SizeFormat(files->size(source));
            if (index.column() == kDateColumn)
                return files->lastModified(source).toString(QStringLiteral("dd-MM-yyyy HH:mm"));
        }
        return QIdentityProxyModel::data(index, role);
    }
};

}  // namespace

std::unique_ptr<QFileDialog> MakeFileDialog(const Prompt& prompt, QWidget* parent)
{
    auto dialog = std::make_unique<QFileDialog>(parent, prompt.title);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setProxyModel(new PolishFileColumns(dialog.get()));
    const QString program = ProgramFolder();
    QString folder = program;
    QString name;
    if (!prompt.value.isEmpty()) {
        // A relative value is joined to the program folder, and an absolute one stays as given.
        // Example: «raporty/lista.csv», with an existing raporty folder, opens in that folder with
        // lista.csv preselected.
        const QFileInfo start(QDir(program).filePath(prompt.value));
        // A Folder prompt takes the whole value as the folder even when it does not exist; the
        // check below then falls back to the program folder.
        if (start.isDir() || prompt.kind == Prompt::Kind::Folder) {
            folder = start.absoluteFilePath();
        } else {
            folder = start.absolutePath();
            name = start.fileName();
        }
        if (!QFileInfo(folder).isDir())
            folder = program;
    }
    dialog->setDirectory(folder);
    if (prompt.kind == Prompt::Kind::SaveFile) {
        dialog->setAcceptMode(QFileDialog::AcceptSave);
        dialog->setFileMode(QFileDialog::AnyFile);
        dialog->setLabelText(QFileDialog::Accept, QStringLiteral("&Zapisz"));
    } else if (prompt.kind == Prompt::Kind::Folder) {
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
    } else {
        dialog->setFileMode(QFileDialog::ExistingFile);
    }
    if (!prompt.items.isEmpty())
        dialog->setNameFilters(prompt.items);
    if (!name.isEmpty())
        dialog->selectFile(name);
    return dialog;
}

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
        const std::unique_ptr<QFileDialog> dialog = MakeFileDialog(prompt, OwnerWindow());
        // Accepting with no file selected leaves the text empty, and that is reported as mrCancel,
        // just like cancelling.
        if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
            r.text = dialog->selectedFiles().constFirst();
        r.result = r.text.isEmpty() ? mrCancel : mrOk;
        return r;
    }
    case Prompt::Kind::Printer:
    case Prompt::Kind::Window:
        // The dialog's own exec() code is passed on as the result; a prompt without a dialog is
        // cancelled.
        r.result = prompt.dialog ? prompt.dialog->exec() : mrCancel;
        return r;
    }
    // Reached only for a kind value outside the enum; the reply stays default-constructed.
    return r;
}

int ExecModal(QDialog& dialog)
{
    // The guard lives until Ask returns, so the dialog has its owner and its place while shown,
    // and a parent it did not have is taken away afterwards.
    const OwnedWindow owned(dialog);
    Prompt p;
    p.kind = Prompt::Kind::Window;
    p.title = dialog.windowTitle();
    // The class and object names let whatever answers the seam tell which window this is.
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
