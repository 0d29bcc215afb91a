// libFuzzer target: any text laid out by the mark-up engine, after the
// document tags are expanded or as it stands. What must hold for any text:
// - drawing lays out exactly what measuring does (same lines, fragments, links);
// - the lines stack from the box's top without gaps, their heights add up to
//   the height reported, and every fragment lies within its line's height;
// - a line of more than one unit is no wider than the box (only a unit alone
//   on its line may overflow it), its units left to right without overlap;
// - in a box too short for the text, drawing stops by its rule and draws the
//   measured lines up to there;
// - expanding the document tags joins every line end when asked.
//
// Input: byte 1 chooses the box's width, byte 2 the short box's height, byte 3
// whether and how the document tags are expanded; the rest is the mark-up in
// UTF-8.

#include "markup/markup_layout.h"
#include "print/document_markup.h"
#include "print/print_settings.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace qel;

namespace {

constexpr int kLeft = 7;
constexpr int kTop = 5;

bool SameLayout(const MarkupResult& a, const MarkupResult& b, qsizetype lines)
{
    for (qsizetype i = 0; i < lines; ++i) {
        const MarkupLine& x = a.lines[i];
        const MarkupLine& y = b.lines[i];
        if (x.rect != y.rect || x.text != y.text || x.fragments.size() != y.fragments.size())
            return false;
        for (qsizetype k = 0; k < x.fragments.size(); ++k) {
            if (x.fragments[k].text != y.fragments[k].text || x.fragments[k].rect != y.fragments[k].rect)
                return false;
        }
    }
    return true;
}

void CheckGeometry(const MarkupResult& r, const QRect& box)
{
    int y = box.top();
    for (const MarkupLine& line : r.lines) {
        if (line.rect.top() != y || line.rect.height() < 0 || line.rect.left() != box.left() ||
            line.rect.width() != box.width())
            std::abort();
        y += line.rect.height();
        for (qsizetype k = 0; k < line.fragments.size(); ++k) {
            const QRect f = line.fragments[k].rect;
            if (f.top() != line.rect.top() || f.height() != line.rect.height() || f.width() < 0)
                std::abort();
            if (k > 0 && line.fragments[k - 1].rect.x() + line.fragments[k - 1].rect.width() > f.x())
                std::abort();
        }
        if (line.fragments.size() > 1) {
            const QRect first = line.fragments.first().rect;
            const QRect last = line.fragments.last().rect;
            if (static_cast<long long>(last.x()) + last.width() - first.x() > box.width())
                std::abort();
        }
    }
    if (y - box.top() != r.height || r.width < 0)
        std::abort();
}

MarkupResult Draw(QImage& image, const QString& text, const QRect& box, const QFont& font)
{
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    return RenderMarkup(p, text, box, MarkupMode::Draw);
}

}  // namespace

// Font look-ups of the desktop's font configuration library keep patterns in
// caches of their own that are never freed; that is not the engine's memory.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's notes about fonts without a script's tables are no finding and
    // would only slow the run.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 3)
        return -1;
    const int width = 16 + data[0] * 2;
    const int shortHeight = 8 + data[1];
    const bool expand = data[2] & 1;
    QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 3), static_cast<qsizetype>(size - 3));

    if (expand) {
        // The fonts of a first run; the fuzz program reads no settings.
        CurrentPrintSettings() = DefaultPrintSettings();
        CurrentInvoiceSet() = DefaultInvoiceSet();
        const bool joinLines = data[2] & 2;
        MarkupContext context;
        context.invoiceStyle = data[2] & 4;
        context.textAreaWidth = width;
        ExpandMarkup(text, joinLines, context);
        // Indents are resolved once only: a tag left open ("<ind 5" without
        // its ">") runs to the first ">" of its 25 characters, which a shorter
        // resolved tag after it can bring within reach, so resolving again is
        // no property.
        if (joinLines && text.contains(QStringLiteral("\r\n")))
            std::abort();
    }

    static QImage image = [] {
        QImage i(300, 200, QImage::Format_RGB32);
        const int dpm = static_cast<int>(96 / 0.0254 + 0.5);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    image.fill(Qt::white);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(10);

    const QRect tall(kLeft, kTop, width, 1 << 24);
    const MarkupResult measured = MeasureMarkup(text, tall, font, &image);
    CheckGeometry(measured, tall);
    const MarkupResult drawn = Draw(image, text, tall, font);
    if (drawn.lines.size() != measured.lines.size() || !SameLayout(drawn, measured, measured.lines.size()) ||
        drawn.width != measured.width || drawn.height != measured.height || drawn.links.size() != measured.links.size())
        std::abort();
    for (qsizetype k = 0; k < drawn.links.size(); ++k) {
        if (drawn.links[k].href != measured.links[k].href || drawn.links[k].rect != measured.links[k].rect)
            std::abort();
    }

    // In a short box the drawing ends once a further line as high as the
    // last one drawn would reach below the box.
    const QRect box(kLeft, kTop, width, shortHeight);
    const MarkupResult cut = Draw(image, text, box, font);
    const qsizetype n = cut.lines.size();
    if (n == 0 || n > measured.lines.size() || !SameLayout(cut, measured, n))
        std::abort();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (cut.lines[i + 1].rect.top() + cut.lines[i].rect.height() > box.bottom() + 1)
            std::abort();
    }
    const QRect end = cut.lines.last().rect;
    if (n < measured.lines.size() && end.bottom() + 1 + end.height() <= box.bottom() + 1)
        std::abort();
    return 0;
}
