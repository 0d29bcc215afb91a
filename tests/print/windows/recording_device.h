/*
 * Records painting instead of performing it: RecordingEngine keeps texts, ellipses, lines and
 * rects in device coordinates, and RecordingDevice hands this engine to any QPainter. When a page
 * picture is replayed through a painter on the device, each draw call reaches the engine. The
 * engine maps the call through the last transform it was given and appends it to the matching
 * list. Texts keep their baseline start, font family and a pixel size.
 */
#pragma once

#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QTransform>

// A paint device that keeps what is drawn on it instead of drawing: texts at
// their device positions (baseline start), ellipses and lines. Page pictures
// replayed on it tell where a document put everything.
class RecordingEngine : public QPaintEngine {
public:
    struct Text {
        QString text;
        QPointF at;
        QString family;
        // This size is the font's pixel size, or its point size times 96 / 72 when no pixel size
        // is set.
        qreal pixelSize = 0;
    };

    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        // Only the transform is tracked from the painter's state; pen, brush and font changes are
        // not recorded.
        if (state.state() & DirtyTransform)
            transform_ = state.transform();
    }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // Example: a 12 pt font without a pixel size is recorded as 12 * 96 / 72 = 16.
        texts.append({item.text(), transform_.map(p), item.font().family(), item.font().pixelSize() > 0
                          ? static_cast<qreal>(item.font().pixelSize()) : item.font().pointSizeF() * 96 / 72});
    }
    void drawEllipse(const QRectF& r) override { ellipses.append(transform_.mapRect(r)); }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            this->lines.append(transform_.map(lines[i]));
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            this->lines.append(transform_.map(QLineF(lines[i])));
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            this->rects.append(transform_.mapRect(rects[i]));
    }
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            this->rects.append(transform_.mapRect(QRectF(rects[i])));
    }
    // Lines reach the engine as two-point paths or polylines, rectangles as closed paths.
    void drawPath(const QPainterPath& path) override
    {
        // A path of exactly two elements counts as a line; every other path, curves included, is
        // recorded as its bounding rect.
        if (path.elementCount() == 2)
            lines.append(transform_.map(QLineF(path.elementAt(0), path.elementAt(1))));
        else
            rects.append(transform_.mapRect(path.boundingRect()));
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        // Only two-point polylines are recorded; other polygons leave no trace.
        if (mode == PolylineMode && count == 2)
            lines.append(transform_.map(QLineF(points[0], points[1])));
    }
    Type type() const override { return User; }

    QList<Text> texts;
    QList<QRectF> ellipses;
    QList<QLineF> lines;
    QList<QRectF> rects;

private:
    QTransform transform_;
};

class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(int dpi = 96, int width = 10000, int height = 10000)
        : dpi_(dpi), width_(width), height_(height) {}
    QPaintEngine* paintEngine() const override { return &engine; }

    // The engine is mutable because paintEngine() is const but must hand out a writable engine.
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth: return width_;
        case PdmHeight: return height_;
        // Millimetres come from pixels and dpi with integer arithmetic: 10000 * 254 / (96 * 10) =
        // 2645.
        case PdmWidthMM: return width_ * 254 / (dpi_ * 10);
        case PdmHeightMM: return height_ * 254 / (dpi_ * 10);
        case PdmDpiX: case PdmDpiY: case PdmPhysicalDpiX: case PdmPhysicalDpiY: return dpi_;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDevicePixelRatio: return 1;
        // This returns the scale factor for a device pixel ratio of 1.
        case PdmDevicePixelRatioScaled: return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int dpi_;
    int width_;
    int height_;
};
