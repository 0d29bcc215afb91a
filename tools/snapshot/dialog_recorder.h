#pragma once

#include "core/interaction.h"

#include <QStringList>

class QTextStream;

// Answers every dialog with the next scripted answer (OK once none is left) and
// keeps what was asked, for the DIALOG lines of the dump. Answers: ok, cancel,
// yes, no, text:VALUE, file:PATH, pick:INDEX; for the printer dialog
// print:FILE.pdf (print to that PDF file) and preview:DIR (the preview writes
// its pages as DIR/page-N.png and closes without printing).
class DialogRecorder {
public:
    explicit DialogRecorder(QStringList answers);
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    void print(QTextStream& out) const;

private:
    qel::Reply answer(const qel::Prompt& prompt);

    QStringList answers_;
    QStringList lines_;
    QString previewFolder_;
    qel::PromptHandler previous_;
};
