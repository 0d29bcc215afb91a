/*
 * Holds a chart's numbers, names, colours and settings, and works out the value axis from them.
 * ChartModel keeps every value in one flat list, row by row per series, at index (series - 1) *
 * points + (point - 1); the colour and name lists are resized along with it. Setters check their
 * range and return false when they refuse a value or it changes nothing. extents walks the points
 * in a way that depends on the kind, and ScaleAxis rounds the result to an axis of three, four or
 * five intervals, plus the intervals the other side of zero needs.
 */
#include "chart/chart_model.h"

#include "text/format.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cmath>

using namespace SChart;

namespace {

// New series, or points in the pie kinds, take these colours in order.
const QColor kPalette[12] = {Qt::blue, Qt::red, QColor(0, 255, 0), Qt::cyan, Qt::yellow, Qt::magenta,
                             QColor(0, 0, 128), QColor(128, 0, 0), QColor(0, 128, 0), QColor(0, 128, 128),
                             QColor(128, 128, 0), QColor(128, 0, 128)};

// The index wraps, so colour 13 repeats colour 1.
QColor PaletteColor(int index) { return kPalette[index % 12]; }

}  // namespace

ChartSettings::ChartSettings()
{
    // The title font starts as a copy of this 8-point font.
    font = QFont(QStringLiteral("Arial"));
    font.setPointSize(8);
    titleFont = font;
}

// Worked example with extents 0 and 437: log10 is 2.64, so the exponent is 1 and the digits are
// lround(43.7) = 44. The first digit 4 gives a top of 50 and five intervals, so the axis runs to
// 500 in steps of 100. With 120 below zero as well, steps = floor(1.2) + 1 = 2, so the axis also
// runs down to -200 and has 7 intervals.
AxisScale ScaleAxis(double negativeExtent, double positiveExtent)
{
    AxisScale scale;
    double n = std::fabs(negativeExtent);
    double p = std::fabs(positiveExtent);
    // Both extents zero: the default scale of 0 to 1 is returned unchanged.
    if (n == 0 && p == 0)
        return scale;  // 0 to 1 in 4 intervals
    const bool positiveLarger = p >= n;
    const double larger = positiveLarger ? p : n;
    // Two significant digits and the power of ten they stand for.
    int exponent = int(std::floor(std::log10(larger))) - 1;
    int digits = int(std::lround(larger / std::pow(10.0, exponent)));
    // For 99.6, log10 is 1.998, so the exponent is 0 and the digits become lround(99.6) = 100. The
    // digits drop to 10 and the exponent rises to 1, which gives a top of 15, that is 150 in three
    // intervals.
    if (digits >= 100) {  // 99.6 rounds to a third digit
        digits /= 10;
        ++exponent;
    }
    const int first = digits / 10;
    const int second = digits % 10;
    int top;
    // First digits of 1 and 2 round to the next 5: 23 gives 25 and 27 gives 30.
    if (first <= 2)
        top = second < 5 ? first * 10 + 5 : (first + 1) * 10;
    else if (first == 6)
        top = 80;
    else if (first == 9)
        top = 100;
    else
        top = (first + 1) * 10;
    // 10, 25, 50 and 100 (10 a digit up) in fives; 15, 30, 60, 90 in threes; 20, 40, 80 in fours.
    int intervals = 5;
    if (top == 15 || top == 30 || top == 60 || top == 90)
        intervals = 3;
    else if (top == 20 || top == 40 || top == 80)
        intervals = 4;
    // A negative exponent divides by a positive power. For 0.37 the exponent is -2 and the digits
    // are 37, so the top is 40 and the extent is 0.4 in four steps.
    const double extent = exponent >= 0 ? top * std::pow(10.0, exponent) : top / std::pow(10.0, -exponent);
    const double step = extent / intervals;
    double smaller = positiveLarger ? n : p;
    double rounded = 0;
    if (smaller > 0) {
        // The small epsilon keeps quotients such as 0.3 / 0.1 from landing just below a whole
        // number. The smaller side always gets at least one step more than it fills.
        const int steps = int(std::floor(smaller / step + 1e-9)) + 1;
        rounded = steps * step;
        intervals += steps;
    }
    scale.positive = positiveLarger ? extent : rounded;
    scale.negative = positiveLarger ? rounded : extent;
    scale.intervals = intervals;
    return scale;
}

// Gives intervals + 1 values. The scale 500 / 200 / 7 gives 500, 400, and so on down to -200.
QList<double> AxisLabelValues(const AxisScale& scale)
{
    QList<double> out;
    const double step = scale.step();
    for (int i = 0; i <= scale.intervals; ++i) {
        const double v = scale.positive - i * step;
        // Rounding during the subtraction can leave a tiny nonzero value where zero belongs, which
        // would print as an exponent; such values are snapped to exactly 0.
        out.append(std::fabs(v) < step * 1e-9 ? 0.0 : v);
    }
    return out;
}

QString ChartNumberText(double value) { return SafeFormat(QStringLiteral("%g"), value); }

bool IsPieKind(TCKind kind) { return kind == ckPie || kind == ckDoughnut; }
bool IsHorizontalKind(TCKind kind) { return kind == ckHBar || kind == ckSHBar || kind == ckS100HBar; }
// Includes the 100 % kinds and the stacked horizontal bars.
bool IsStackedKind(TCKind kind)
{
    return kind == ckSBar || kind == ckSArea || kind == ckS100Bar || kind == ckS100Area || kind == ckSHBar
           || kind == ckS100HBar;
}
bool IsPercentKind(TCKind kind) { return kind == ckS100Bar || kind == ckS100Area || kind == ckS100HBar; }
// The horizontal kinds all count as bars.
bool IsBarKind(TCKind kind)
{
    return kind == ckBar || kind == ckSBar || kind == ckS100Bar || IsHorizontalKind(kind);
}
bool IsAreaKind(TCKind kind) { return kind == ckArea || kind == ckSArea || kind == ckS100Area; }

// Fills in the default 2 series by 6 points, so values, colours and names exist before any setter
// runs.
ChartModel::ChartModel() { resize(nSeries_, nPoint_); }

void ChartModel::resize(int nSeries, int nPoint)
{
    // The old values are copied into a fresh list block by block. A point keeps its series and
    // point numbers because the target index uses the new point count. Values outside the overlap
    // are lost, and new cells start at 0.
    QList<double> values(qsizetype(nSeries) * nPoint, 0.0);
    const int oldPoints = nPoint_;
    // The old series count comes from the list size. max(oldPoints, 1) avoids a division by zero,
    // and during construction the empty list gives 0 rows.
    for (int s = 0; s < std::min(nSeries, int(values_.size() / std::max(oldPoints, 1))); ++s)
        for (int p = 0; p < std::min(nPoint, oldPoints); ++p)
            values[qsizetype(s) * nPoint + p] = values_[qsizetype(s) * oldPoints + p];
    values_ = values;
    nSeries_ = nSeries;
    nPoint_ = nPoint;
    // There is one colour per series or per point, whichever count is larger, because the pie
    // kinds colour by point. Existing colours are kept; growing from 6 to 8 appends palette
    // entries 7 and 8, and shrinking cuts off the end.
    const int colours = std::max(nSeries, nPoint);
    while (colors_.size() < colours)
        colors_.append(PaletteColor(int(colors_.size())));
    colors_.resize(colours);
    pointNames_.resize(nPoint);
    seriesNames_.resize(nSeries);
}

bool ChartModel::setSeriesCount(int n)
{
    // Counts outside 1..kMaxCount, or equal to the current one, are refused, so a false result
    // means nothing was resized.
    if (n < 1 || n > kMaxCount || n == nSeries_)
        return false;
    resize(n, nPoint_);
    return true;
}

bool ChartModel::setPointCount(int n)
{
    if (n < 1 || n > kMaxCount || n == nPoint_)
        return false;
    resize(nSeries_, n);
    return true;
}

bool ChartModel::setKind(int kind)
{
    // Takes an int so that property values outside the enumeration can be refused.
    if (kind < 0 || kind >= kKindCount || kind == settings_.kind)
        return false;
    settings_.kind = TCKind(kind);
    return true;
}

bool ChartModel::setBorderWidth(int width)
{
    // The border width must be positive; the line width below may be 0.
    if (width <= 0 || width == settings_.borderWidth)
        return false;
    settings_.borderWidth = width;
    return true;
}

bool ChartModel::setLineWidth(int width)
{
    if (width < 0 || width == settings_.lineWidth)
        return false;
    settings_.lineWidth = width;
    return true;
}

bool ChartModel::setPercent3D(int percent)
{
    if (percent < 1 || percent > 100 || percent == settings_.percent3D)
        return false;
    settings_.percent3D = percent;
    return true;
}

double ChartModel::value(int series, int point) const
{
    // Out-of-range indices read as 0, so loops over the counts never fail.
    if (series < 1 || series > nSeries_ || point < 1 || point > nPoint_)
        return 0;
    return values_[qsizetype(series - 1) * nPoint_ + point - 1];
}

bool ChartModel::setValue(int series, int point, double value)
{
    // NaN and infinities are refused. An equal value returns false so that no change is reported.
    if (series < 1 || series > nSeries_ || point < 1 || point > nPoint_ || !std::isfinite(value))
        return false;
    double& slot = values_[qsizetype(series - 1) * nPoint_ + point - 1];
    if (slot == value)
        return false;
    slot = value;
    return true;
}

// QList::value gives an empty name for an out-of-range point.
QString ChartModel::pointName(int point) const { return pointNames_.value(point - 1); }

bool ChartModel::setPointName(int point, const QString& name)
{
    if (point < 1 || point > nPoint_ || pointNames_[point - 1] == name)
        return false;
    pointNames_[point - 1] = name;
    return true;
}

QString ChartModel::seriesName(int series) const { return seriesNames_.value(series - 1); }

bool ChartModel::setSeriesName(int series, const QString& name)
{
    if (series < 1 || series > nSeries_ || seriesNames_[series - 1] == name)
        return false;
    seriesNames_[series - 1] = name;
    return true;
}

void ChartModel::clearData(TClearWhat what)
{
    // Only the chosen contents are cleared; the counts and colours stay.
    if (what == cdAll || what == cdValues)
        std::fill(values_.begin(), values_.end(), 0.0);
    if (what == cdAll || what == cdSeriesNames)
        std::fill(seriesNames_.begin(), seriesNames_.end(), QString());
    if (what == cdAll || what == cdPointNames)
        std::fill(pointNames_.begin(), pointNames_.end(), QString());
}

QString ChartModel::seriesLabel(int series) const
{
    const QString name = seriesName(series);
    return name.isEmpty() ? QStringLiteral("Series ") + QString::number(series) : name;
}

QString ChartModel::pointLabel(int point) const
{
    const QString name = pointName(point);
    if (!name.isEmpty())
        return name;
    return IsPieKind(settings_.kind) ? QStringLiteral("Slice ") + QString::number(point) : QString::number(point);
}

// Out of range gives an invalid QColor.
QColor ChartModel::color(int index) const { return colors_.value(index - 1); }

bool ChartModel::setColor(int index, const QColor& color)
{
    if (index < 1 || index > colors_.size() || !color.isValid() || colors_[index - 1] == color)
        return false;
    colors_[index - 1] = color;
    return true;
}

QColor ChartModel::elementColor(int series, int point) const
{
    return color(IsPieKind(settings_.kind) ? point : series);
}

// The style cycles through five marker shapes: series 6 gets style 1 again.
int ChartModel::seriesStyle(int series) const { return (series - 1) % 5 + 1; }

int ChartModel::share(int series, int point) const
{
    double sum = 0;
    if (IsPieKind(settings_.kind)) {
        for (int p = 1; p <= nPoint_; ++p)
            sum += std::fabs(value(series, p));
    } else {
        for (int s = 1; s <= nSeries_; ++s)
            sum += std::fabs(value(s, point));
    }
    // The sign is kept. For values 30, -10 and 60 the sum of absolute values is 100, so -10 gives
    // lround(-0.1 * 10000) = -1000, that is -10.00 %.
    return sum == 0 ? 0 : int(std::lround(value(series, point) / sum * 10000));
}

void ChartModel::extents(double* negative, double* positive) const
{
    const TCKind kind = settings_.kind;
    double low = 0;
    double high = 0;
    // The 100 % kinds work in shares (hundredths of a per cent), the others in raw values.
    const auto number = [&](int s, int p) { return IsPercentKind(kind) ? double(share(s, p)) : value(s, p); };
    // The 3D 100 % area uses a fixed 90, which ScaleAxis turns into 0 to 100 in five steps.
    if (kind == ckS100Area && settings_.chart3D) {
        *negative = 0;
        *positive = 90;  // per cent: the axis of 100 in 5 steps
        return;
    }
    for (int p = 1; p <= nPoint_; ++p) {
        double plus = 0;
        double minus = 0;
        double running = 0;
        double absolute = 0;
        for (int s = 1; s <= nSeries_; ++s) {
            const double v = number(s, p);
            switch (kind) {
            case ckSBar: case ckS100Bar: case ckSHBar: case ckS100HBar:
                (v > 0 ? plus : minus) += v;
                break;
            case ckSArea: case ckS100Area:
                if (kind == ckSArea && settings_.chart3D) {
                    // The 3D stacked area stacks absolute values, so it only reaches upwards.
                    absolute += std::fabs(v);
                    high = std::max(high, absolute);
                } else {
                    // Flat stacked areas test every partial sum, so an intermediate peak counts
                    // too.
                    running += v;
                    high = std::max(high, running);
                    low = std::min(low, running);
                }
                break;
            default:
                // low and high start at 0, so the axis always includes zero.
                high = std::max(high, v);
                low = std::min(low, v);
                break;
            }
        }
        // plus and minus stay 0 for kinds other than the stacked bars, so these two lines change
        // nothing for those kinds.
        high = std::max(high, plus);
        low = std::min(low, minus);
    }
    // A share of 9500 becomes 10000, which is 100 after scaling and then 90 after the cap. A share
    // of 8000 becomes 80, which ScaleAxis rounds to an axis of 90 in three steps.
    if (IsPercentKind(kind)) {
        if (high > 9000)
            high = 10000;
        if (-low > 9000)
            low = -10000;
        high *= 0.01;
        low *= 0.01;
        // A whole 100 % would round up to an axis of 150 %; 90 gives 100 in five steps.
        high = std::min(high, 90.0);
        low = std::max(low, -90.0);
    }
    *negative = -low;
    *positive = high;
}

AxisScale ChartModel::axis() const
{
    double negative = 0;
    double positive = 0;
    // The negative extent comes back as a positive number, which is the form ScaleAxis expects.
    extents(&negative, &positive);
    return ScaleAxis(negative, positive);
}
