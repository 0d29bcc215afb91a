#include "tools/snapshot/dialog_recorder.h"

#include "widgets/component_access.h"

#include <QDialog>
#include <QPushButton>
#include <QTextStream>

namespace {

void PressDefaultButton(QDialog& dialog)
{
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        if (button->isDefault() && button->isEnabled()) {
            button->click();
            return;
        }
    }
    dialog.accept();
}

}  // namespace

DialogRecorder::DialogRecorder(QStringList answers) : answers_(std::move(answers))
{
    previous_ = qel::SetPromptHandler([this](const qel::Prompt& p) { return answer(p); });
}

DialogRecorder::~DialogRecorder()
{
    qel::SetPromptHandler(std::move(previous_));
}

qel::Reply DialogRecorder::answer(const qel::Prompt& prompt)
{
    qel::Reply r;
    if (prompt.kind == qel::Prompt::Kind::Window) {
        // A modal window opened meanwhile is named, not shown. An answer left for
        // it presses its default button (ok, yes) or closes it (cancel, no);
        // without one it is closed untouched.
        lines_.append(QStringLiteral("WINDOW\t%1\t%2").arg(prompt.text, EscapeLineEnds(prompt.title)));
        r.result = qel::mrCancel;
        if (answers_.isEmpty() || !prompt.dialog)
            return r;
        QDialog& dialog = *prompt.dialog;
        const QString a = answers_.takeFirst();
        if (a == QStringLiteral("ok") || a == QStringLiteral("yes"))
            PressDefaultButton(dialog);
        else
            dialog.reject();
        r.result = dialog.result() == QDialog::Accepted ? qel::mrOk : qel::mrCancel;
        return r;
    }
    QString text = prompt.text;
    if (!prompt.detail.isEmpty())
        text += u'\n' + prompt.detail;
    lines_.append(QStringLiteral("DIALOG\t%1\t%2").arg(EscapeLineEnds(prompt.title), EscapeLineEnds(text)));
    const QString a = answers_.isEmpty() ? QStringLiteral("ok") : answers_.takeFirst();
    r.result = (a == QStringLiteral("cancel") || a == QStringLiteral("no")) ? qel::mrCancel : qel::mrOk;
    r.text = prompt.value;
    // "text:VALUE" types into an input box, "file:PATH" picks in a file dialog.
    for (const QString& prefix : {QStringLiteral("text:"), QStringLiteral("file:")}) {
        if (a.startsWith(prefix))
            r.text = a.mid(prefix.size());
    }
    r.index = prompt.index;
    return r;
}

void DialogRecorder::print(QTextStream& out) const
{
    for (const QString& line : lines_)
        out << line << '\n';
}
