#pragma once

#include "chart/chart_model.h"

#include <QFont>
#include <QLine>
#include <QPainterPath>
#include <QPolygon>
#include <QRect>
#include <QSize>

// The element under a point: a legend entry, or the series and point of a bar,
// slice, marker or area (all counted from 1; 0 for none), with its outline.
struct ChartHit {
    int series = 0;
    int point = 0;
    int legend = 0;
    QPainterPath outline;

    bool isEmpty() const { return series <= 0 && point <= 0 && legend <= 0; }
    bool sameElement(const ChartHit& other) const
    {
        return series == other.series && point == other.point && legend == other.legend;
    }
};

// One text placed by the layout: drawn in rect with the flags, or turned by
// 90 degrees (reading upwards) around the rect's centre.
struct ChartText {
    QRect rect;
    QString text;
    int flags = 0;
    bool rotated = false;
};

// One filled or stroked piece of the picture.
struct ChartFace {
    QPainterPath path;
    QColor fill;  // invalid: not filled
    QColor pen;   // invalid: the fore colour
    int penWidth = 1;  // 0: not stroked
};

// One value's picture: drawn face by face, hit where its shape is.
struct ChartElement {
    int series = 0;
    int point = 0;
    QList<ChartFace> faces;
    QPainterPath shape;
};

struct ChartLegendEntry {
    int index = 0;
    QColor color;
    QRect box;     // the whole entry, the hit area
    QRect square;  // in the entry's colour
    ChartText name;
};

// Where everything of a chart stands, worked out once for a size and used both
// to draw and to find the element under the mouse.
struct ChartLayout {
    QSize size;
    // The colours, system roles resolved.
    QColor foreColor;
    QColor backColor;
    QColor gridColor;
    QColor legendColor;
    bool legendFrame = true;
    QFont font;       // with pixel sizes, so that any device draws the same
    QFont titleFont;
    int lineHeight = 0;  // H: the height of "Wg"

    ChartText title;
    ChartText captions[3];  // top, left, bottom

    bool legendShown = false;
    QRect legendRect;
    QList<ChartLegendEntry> legend;

    QRect plot;     // the front face of the plot area
    QRect hitArea;  // beyond it nothing is hit
    int depth = 0;  // D of the 3D look
    AxisScale scale;
    QList<ChartFace> walls;
    QList<QLine> gridLines;
    QList<QLine> zeroLines;
    QList<QLine> ticks;
    QList<ChartText> labels;  // axis labels and pie slice labels
    QList<ChartElement> elements;  // drawn in order, the last one on top
};

ChartLayout LayoutChart(const ChartModel& model, QSize size);
ChartHit HitTest(const ChartLayout& layout, QPoint point);

// The text of a hint for an element (lines joined by CR), empty for none.
QString HintText(const ChartModel& model, const ChartHit& hit);
// The label of a pie slice as the label options ask for it.
QString SliceLabel(const ChartModel& model, int series, int point);
// A name cut to a width by replacing its end with "..."; "." when the room is
// three average characters or less.
QString FitLegendName(const QString& name, const QFont& font, int width);
// Every how many categories a label stands so that labels `extent` long along
// the axis, a `gap` apart, do not run into each other over slots `slot` wide:
// 1 when each fits its own slot.
int CategoryLabelStep(double slot, int extent, int gap);
