#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QObject>
#include <QStringList>

// The chart's kinds and option sets, registered so that the control can
// publish them as properties.
namespace SChart {
Q_NAMESPACE

enum TCKind { ckLine, ckBar, ckPie, ckArea, ckSBar, ckSArea, ckS100Bar, ckS100Area, ckHBar, ckSHBar, ckS100HBar, ckDoughnut };
Q_ENUM_NS(TCKind)

enum TCOption {
    coBarNoGap = 0x01,
    coLineShowMarker = 0x02,
    coLineStair = 0x04,
    coPieShowLabel = 0x08,
    coPieShowPercent = 0x10,
    coPieShowValue = 0x20,
    coRotateBottomLabel = 0x40,
};
Q_DECLARE_FLAGS(TCOptions, TCOption)
Q_FLAG_NS(TCOptions)

enum THintOption { hoSeries = 0x01, hoPoint = 0x02, hoValue = 0x04, hoPercent = 0x08, hoFocus = 0x10 };
Q_DECLARE_FLAGS(THintOptions, THintOption)
Q_FLAG_NS(THintOptions)

enum TAxisOption { aoLabel = 0x01, aoTick = 0x02, aoGrid = 0x04 };
Q_DECLARE_FLAGS(TAxisOptions, TAxisOption)
Q_FLAG_NS(TAxisOptions)

enum TLegendAlignment { laLeft, laRight, laTop, laBottom };
Q_ENUM_NS(TLegendAlignment)

enum TClearWhat { cdAll, cdValues, cdSeriesNames, cdPointNames };
Q_ENUM_NS(TClearWhat)

constexpr int kKindCount = ckDoughnut + 1;

}  // namespace SChart

Q_DECLARE_OPERATORS_FOR_FLAGS(SChart::TCOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(SChart::THintOptions)
Q_DECLARE_OPERATORS_FOR_FLAGS(SChart::TAxisOptions)

struct LegendSettings {
    bool visible = true;
    bool frame = true;
    QColor color;  // invalid: the window background
    SChart::TLegendAlignment alignment = SChart::laRight;
    bool operator==(const LegendSettings&) const = default;
};

// Everything that shapes the picture apart from the numbers. Colours left
// invalid stand for their system roles (window text, window, button shadow,
// button face) and are resolved when drawing.
struct ChartSettings {
    SChart::TCKind kind = SChart::ckBar;
    SChart::TCOptions options = SChart::coLineShowMarker;
    SChart::THintOptions hintOptions = SChart::hoSeries | SChart::hoPoint | SChart::hoValue | SChart::hoPercent | SChart::hoFocus;
    QString title;
    QFont titleFont;
    QFont font;
    QString topCaption;
    QString leftCaption;
    QString bottomCaption;
    int borderWidth = 10;
    QColor foreColor;
    QColor backColor;
    QColor gridColor;
    QColor wallColor;
    bool chart3D = true;
    int lineWidth = 1;
    int percent3D = 27;
    bool bufferedDisplay = true;
    SChart::TAxisOptions xAxis = SChart::aoLabel | SChart::aoTick;
    SChart::TAxisOptions yAxis = SChart::aoLabel | SChart::aoTick | SChart::aoGrid;
    LegendSettings legend;

    ChartSettings();
};

// The axis of the value kinds: the extents below and above zero (both as
// positive numbers) and the number of intervals between its labels.
struct AxisScale {
    double negative = 0;
    double positive = 1;
    int intervals = 4;
    double step() const { return (negative + positive) / intervals; }
    bool operator==(const AxisScale&) const = default;
};

// Rounds the extents of the data up to a readable axis.
AxisScale ScaleAxis(double negativeExtent, double positiveExtent);
// The labels from the top (the positive extent) down to the negative one.
QList<double> AxisLabelValues(const AxisScale& scale);
// A number as the chart writes it: the shortest decimal form, Polish comma.
QString ChartNumberText(double value);

bool IsPieKind(SChart::TCKind kind);
bool IsHorizontalKind(SChart::TCKind kind);
bool IsStackedKind(SChart::TCKind kind);
bool IsPercentKind(SChart::TCKind kind);
bool IsBarKind(SChart::TCKind kind);
bool IsAreaKind(SChart::TCKind kind);

// The numbers of a chart (series x points, both counted from 1) with their
// names and colours, and the settings. Setters refuse values out of range and
// report whether anything changed.
class ChartModel {
public:
    static constexpr int kMaxCount = 1024;

    ChartModel();

    const ChartSettings& settings() const { return settings_; }
    // Direct access for settings that have no range to check.
    ChartSettings& editSettings() { return settings_; }

    int seriesCount() const { return nSeries_; }
    int pointCount() const { return nPoint_; }
    bool setSeriesCount(int n);
    bool setPointCount(int n);
    bool setKind(int kind);
    bool setBorderWidth(int width);
    bool setLineWidth(int width);
    bool setPercent3D(int percent);

    double value(int series, int point) const;
    bool setValue(int series, int point, double value);
    QString pointName(int point) const;
    bool setPointName(int point, const QString& name);
    QString seriesName(int series) const;
    bool setSeriesName(int series, const QString& name);
    void clearData(SChart::TClearWhat what);

    // Names as shown: an empty one becomes "Series n", or the point's number
    // ("Slice n" in the pie kinds).
    QString seriesLabel(int series) const;
    QString pointLabel(int point) const;

    // One colour a series (a point in the pie kinds), from a fixed palette.
    QColor color(int index) const;
    bool setColor(int index, const QColor& color);
    // The colour of a value: its series' colour, its point's in the pie kinds.
    QColor elementColor(int series, int point) const;
    int seriesStyle(int series) const;  // 1..5, the marker shape

    // The value's share in hundredths of a per cent (0 when the sum is 0): of
    // its point's sum of absolute values, or in the pie kinds of its series'.
    int share(int series, int point) const;

    // The extents of the value axis for the kind (per cent for the 100 % kinds).
    AxisScale axis() const;

private:
    void resize(int nSeries, int nPoint);
    void extents(double* negative, double* positive) const;

    ChartSettings settings_;
    int nSeries_ = 2;
    int nPoint_ = 6;
    QList<double> values_;
    QList<QColor> colors_;
    QStringList pointNames_;
    QStringList seriesNames_;
};
