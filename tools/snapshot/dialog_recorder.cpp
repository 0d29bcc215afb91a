#include "tools/snapshot/dialog_recorder.h"

#include "print/windows/print_job.h"
#include "print/windows/preview_window.h"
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

// "print:/tmp/x.pdf" -> keyword "print", value "/tmp/x.pdf"; "OK" -> "ok", "".
std::pair<QString, QString> SplitAnswer(const QString& answer)
{
    const qsizetype colon = answer.indexOf(u':');
    if (colon < 0)
        return {answer.toLower(), QString()};
    return {answer.left(colon).toLower(), answer.mid(colon + 1)};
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
        // without one it is closed untouched. The preview asked for by
        // preview:DIR writes its pages and closes without printing.
        lines_.append(QStringLiteral("WINDOW\t%1\t%2").arg(prompt.text, EscapeLineEnds(prompt.title)));
        r.result = qel::mrCancel;
        if (!prompt.dialog)
            return r;
        QDialog& dialog = *prompt.dialog;
        if (auto* preview = qobject_cast<TeDPrinter*>(&dialog); preview && !previewFolder_.isEmpty()) {
            if (preview->SavePagesAsPng(previewFolder_))
                lines_.append(QStringLiteral("PREVIEW\t%1\t%2").arg(previewFolder_).arg(preview->pageCount()));
            previewFolder_.clear();
            return r;
        }
        if (answers_.isEmpty())
            return r;
        const QString keyword = SplitAnswer(answers_.takeFirst()).first;
        if (keyword == QStringLiteral("ok") || keyword == QStringLiteral("yes"))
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
    const auto [keyword, value] = SplitAnswer(answers_.isEmpty() ? QStringLiteral("ok") : answers_.takeFirst());
    r.result = (keyword == QStringLiteral("cancel") || keyword == QStringLiteral("no")) ? qel::mrCancel : qel::mrOk;
    r.text = prompt.value;
    r.index = prompt.index;
    // "text:VALUE" types into an input box, "file:PATH" picks in a file dialog,
    // "pick:INDEX" chooses an item, "pick:2,5" several where the pick allows it.
    if (keyword == QStringLiteral("text") || keyword == QStringLiteral("file"))
        r.text = value;
    else if (keyword == QStringLiteral("pick")) {
        for (const QString& index : value.split(u','))
            r.indexes.append(index.toInt());
        r.index = r.indexes.value(0);
    }
    if (prompt.kind == qel::Prompt::Kind::Printer) {
        r.text.clear();
        if (keyword == QStringLiteral("print")) {
            r.result = qel::kPrinterDialogPrint;
            r.text = value;
        } else if (keyword == QStringLiteral("preview")) {
            r.result = qel::kPrinterDialogPreview;
            previewFolder_ = value;
        }
    }
    return r;
}

void DialogRecorder::print(QTextStream& out) const
{
    for (const QString& line : lines_)
        out << line << '\n';
}
