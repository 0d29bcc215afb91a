#pragma once

#include "core/interaction.h"
#include "print/windows/print_job.h"
#include "recording_device.h"

#include <QPainter>

#include <functional>

// What a document drew on each page of the preview, and the page geometry.
struct RecordedPage {
    QList<RecordingEngine::Text> texts;
    QList<QRectF> ellipses;
    QList<QLineF> lines;
    QList<QRectF> rects;
};

struct PreviewCapture {
    QList<RecordedPage> pages;
    qel::PageGeometry page;
    bool result = false;
};

// Runs print with the printer dialog answered "preview" and records the pages
// when the preview opens; the preview closes without printing.
inline PreviewCapture CapturePreview(const std::function<bool()>& print)
{
    PreviewCapture capture;
    qel::ScriptedPrompts script;
    qel::Reply close;
    close.result = qel::mrCancel;
    close.act = [&](QDialog&) {
        capture.page = qel::PrintPage();
        for (const auto& page : qel::PreviewPages()) {
            RecordingDevice device;
            QPainter p(&device);
            p.drawPicture(0, 0, *page);
            p.end();
            const RecordingEngine& e = device.engine;
            capture.pages.append({e.texts, e.ellipses, e.lines, e.rects});
        }
    };
    script.answer(qel::kPrinterDialogPreview).answer(close);
    capture.result = print();
    return capture;
}

// Runs print with the printer dialog answered "print" into the PDF file.
inline bool PrintToPdf(const QString& pdf, const std::function<bool()>& print)
{
    qel::ScriptedPrompts script;
    qel::Reply answer;
    answer.result = qel::kPrinterDialogPrint;
    answer.text = pdf;
    script.answer(answer);
    return print();
}

inline const RecordingEngine::Text* FindText(const RecordedPage& page, const QString& text)
{
    for (const auto& t : page.texts) {
        if (t.text.trimmed() == text)
            return &t;
    }
    return nullptr;
}
