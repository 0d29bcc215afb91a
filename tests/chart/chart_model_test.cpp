/*
 * Tests of the chart model: axis scaling, axis label values, number text, default settings, setter
 * range checks, how data survives a resize, palette colours, names, shares, and the axis each
 * chart kind asks for. Parameterised suites run ScaleAxis over many extents and each setter over
 * values inside and outside its range. For each setter they check both the returned flag and the
 * value left in the model. Every test builds its own ChartModel, so no test depends on another's
 * state.
 */
#include "chart/chart_model.h"

#include <gtest/gtest.h>

#include <functional>

using namespace SChart;

// Lets gtest print an AxisScale in failure messages. The negative side is held as a magnitude and
// printed with its sign, so {500, 1500, 4} prints as -500..1500 in 4.
static void PrintTo(const AxisScale& s, std::ostream* os) { *os << -s.negative << ".." << s.positive << " in " << s.intervals; }

namespace {

// The two extents are magnitudes below and above zero, in the same form as AxisScale's own fields.
struct ScaleCase {
    double negative;
    double positive;
    AxisScale want;
};

class AxisScales : public ::testing::TestWithParam<ScaleCase> {};

// Doubles are compared with EXPECT_DOUBLE_EQ so that rounding error of a few units in the last
// place in the scaling arithmetic does not fail a case; the interval count must match exactly.
TEST_P(AxisScales, RoundUpToReadableSteps)
{
    const ScaleCase& c = GetParam();
    const AxisScale got = ScaleAxis(c.negative, c.positive);
    EXPECT_DOUBLE_EQ(got.negative, c.want.negative);
    EXPECT_DOUBLE_EQ(got.positive, c.want.positive);
    EXPECT_EQ(got.intervals, c.want.intervals);
}

// Worked cases: 0..1234 rounds its leading 12 up to 15, giving 1500 in 3 steps of 500. With 300
// below zero the negative side takes whole steps of that 500: 500 below, 4 intervals in all. With
// 500 below it must be strictly greater, so it takes 1000 and 5 intervals. An all-zero extent
// still yields 0..1 in 4.
INSTANTIATE_TEST_SUITE_P(
    Extents, AxisScales,
    ::testing::Values(ScaleCase{0, 0, {0, 1, 4}},           // nothing: 0 to 1 in 4
                      ScaleCase{0, 1234, {0, 1500, 3}},     // 12 -> 15
                      ScaleCase{0, 95, {0, 100, 5}},        // 9 -> 100, a digit more
                      ScaleCase{300, 1234, {500, 1500, 4}}, // the smaller side in whole steps
                      ScaleCase{500, 1234, {1000, 1500, 5}},// strictly greater than it
                      ScaleCase{0, 24, {0, 25, 5}},
                      ScaleCase{0, 27, {0, 30, 3}},
                      ScaleCase{0, 15, {0, 20, 4}},
                      ScaleCase{0, 64, {0, 80, 4}},         // 6 -> 80
                      ScaleCase{0, 38, {0, 40, 4}},
                      ScaleCase{0, 50, {0, 60, 3}},
                      ScaleCase{0, 0.47, {0, 0.5, 5}},
                      ScaleCase{0, 0.999, {0, 1.5, 3}},     // rounds to 10E-1 first
                      ScaleCase{300, 0, {400, 0, 4}},       // all below zero
                      ScaleCase{7, 2, {8, 4, 6}}));

// Labels start at positive and fall by (negative + positive) / intervals down to minus negative,
// so 4 intervals over 500..1500 give five values. ChartNumberText writes a decimal comma and no
// trailing zeros.
TEST(AxisScale, LabelsRunFromTheTopDown)
{
    EXPECT_EQ(AxisLabelValues({500, 1500, 4}), (QList<double>{1500, 1000, 500, 0, -500}));
    EXPECT_EQ(AxisLabelValues({0, 0.3, 3}), (QList<double>{0.3, 0.2, 0.1, 0}));
    EXPECT_EQ(ChartNumberText(1500), QStringLiteral("1500"));
    EXPECT_EQ(ChartNumberText(0.5), QStringLiteral("0,5"));
    EXPECT_EQ(ChartNumberText(-500), QStringLiteral("-500"));
}

// Pins every default the constructor sets; changing a default means changing this test with it.
TEST(ChartModel, Defaults)
{
    const ChartModel m;
    const ChartSettings& s = m.settings();
    EXPECT_EQ(m.seriesCount(), 2);
    EXPECT_EQ(m.pointCount(), 6);
    EXPECT_EQ(s.kind, ckBar);
    EXPECT_EQ(s.options, TCOptions(coLineShowMarker));
    EXPECT_EQ(s.hintOptions, hoSeries | hoPoint | hoValue | hoPercent | hoFocus);
    EXPECT_EQ(s.borderWidth, 10);
    EXPECT_TRUE(s.chart3D);
    EXPECT_EQ(s.lineWidth, 1);
    EXPECT_EQ(s.percent3D, 27);
    EXPECT_TRUE(s.bufferedDisplay);
    EXPECT_EQ(s.xAxis, aoLabel | aoTick);
    EXPECT_EQ(s.yAxis, aoLabel | aoTick | aoGrid);
    EXPECT_TRUE(s.legend.visible);
    EXPECT_TRUE(s.legend.frame);
    EXPECT_EQ(s.legend.alignment, laRight);
    EXPECT_EQ(s.font.family(), QStringLiteral("Arial"));
}

// set returns the setter's acceptance flag. get reads the property back. after is the value
// expected afterwards, whether or not the setter accepted.
struct RangeCase {
    const char* what;
    std::function<bool(ChartModel&)> set;
    std::function<int(const ChartModel&)> get;
    bool accepted;
    int after;
};

class PropertyRanges : public ::testing::TestWithParam<RangeCase> {};

// A rejected value must leave the default in place; an accepted one must be stored as given.
TEST_P(PropertyRanges, OutOfRangeIsIgnored)
{
    ChartModel m;
    const RangeCase& c = GetParam();
    EXPECT_EQ(c.set(m), c.accepted) << c.what;
    EXPECT_EQ(c.get(m), c.after) << c.what;
}

const auto kSeries = [](const ChartModel& m) { return m.seriesCount(); };
const auto kPoints = [](const ChartModel& m) { return m.pointCount(); };
const auto kPercent = [](const ChartModel& m) { return m.settings().percent3D; };
const auto kBorder = [](const ChartModel& m) { return m.settings().borderWidth; };
const auto kLine = [](const ChartModel& m) { return m.settings().lineWidth; };
// The kind is read as int so it compares with the ckBar and ckDoughnut constants in the int field
// after.
const auto kKind = [](const ChartModel& m) { return int(m.settings().kind); };

// Ranges shown by these cases: series 1..1024, points up to 1024 and not negative, Percent3D
// 1..100, border width above zero, line width zero or more, kind 0..11. Setting the kind the model
// already has returns false, so callers can treat false as "no change".
INSTANTIATE_TEST_SUITE_P(
    Setters, PropertyRanges,
    ::testing::Values(RangeCase{"NSeries 0", [](ChartModel& m) { return m.setSeriesCount(0); }, kSeries, false, 2},
                      RangeCase{"NSeries 1025", [](ChartModel& m) { return m.setSeriesCount(1025); }, kSeries, false, 2},
                      RangeCase{"NSeries 1024", [](ChartModel& m) { return m.setSeriesCount(1024); }, kSeries, true, 1024},
                      RangeCase{"NSeries 1", [](ChartModel& m) { return m.setSeriesCount(1); }, kSeries, true, 1},
                      RangeCase{"NPoint -1", [](ChartModel& m) { return m.setPointCount(-1); }, kPoints, false, 6},
                      RangeCase{"NPoint 1025", [](ChartModel& m) { return m.setPointCount(1025); }, kPoints, false, 6},
                      RangeCase{"NPoint 12", [](ChartModel& m) { return m.setPointCount(12); }, kPoints, true, 12},
                      RangeCase{"Percent3D 0", [](ChartModel& m) { return m.setPercent3D(0); }, kPercent, false, 27},
                      RangeCase{"Percent3D 101", [](ChartModel& m) { return m.setPercent3D(101); }, kPercent, false, 27},
                      RangeCase{"Percent3D 100", [](ChartModel& m) { return m.setPercent3D(100); }, kPercent, true, 100},
                      RangeCase{"BorderWidth 0", [](ChartModel& m) { return m.setBorderWidth(0); }, kBorder, false, 10},
                      RangeCase{"BorderWidth -3", [](ChartModel& m) { return m.setBorderWidth(-3); }, kBorder, false, 10},
                      RangeCase{"BorderWidth 4", [](ChartModel& m) { return m.setBorderWidth(4); }, kBorder, true, 4},
                      RangeCase{"LineWidth -1", [](ChartModel& m) { return m.setLineWidth(-1); }, kLine, false, 1},
                      RangeCase{"LineWidth 0", [](ChartModel& m) { return m.setLineWidth(0); }, kLine, true, 0},
                      RangeCase{"Kind 12", [](ChartModel& m) { return m.setKind(12); }, kKind, false, ckBar},
                      RangeCase{"Kind -1", [](ChartModel& m) { return m.setKind(-1); }, kKind, false, ckBar},
                      RangeCase{"Kind same", [](ChartModel& m) { return m.setKind(ckBar); }, kKind, false, ckBar},
                      RangeCase{"Kind 11", [](ChartModel& m) { return m.setKind(ckDoughnut); }, kKind, true, ckDoughnut}));

// Series and point indexes are 1-based, so 0 is rejected, as are indexes past the counts (2
// series, 6 points) and a NaN value. Reading a series past the count gives 0 rather than failing.
TEST(ChartModel, DataOutOfRangeIsIgnored)
{
    ChartModel m;
    EXPECT_FALSE(m.setValue(0, 1, 5));
    EXPECT_FALSE(m.setValue(3, 1, 5));
    EXPECT_FALSE(m.setValue(1, 7, 5));
    EXPECT_FALSE(m.setValue(1, 1, std::nan("")));
    EXPECT_FALSE(m.setPointName(0, QStringLiteral("x")));
    EXPECT_FALSE(m.setPointName(7, QStringLiteral("x")));
    EXPECT_TRUE(m.setValue(2, 6, 5));
    EXPECT_TRUE(m.setPointName(6, QStringLiteral("cze")));
    EXPECT_EQ(m.value(2, 6), 5);
    EXPECT_EQ(m.value(3, 6), 0);
}

// Each value encodes its place as s*10+p, so 23 is series 2, point 3. Shrinking to 3 points drops
// points 4..6 for good: growing back to 5 brings zeros, not the old values.
TEST(ChartModel, ResizeKeepsTheBlockThatStillFits)
{
    ChartModel m;
    for (int s = 1; s <= 2; ++s)
        for (int p = 1; p <= 6; ++p)
            m.setValue(s, p, s * 10 + p);
    m.setPointCount(3);
    m.setSeriesCount(3);
    EXPECT_EQ(m.value(1, 3), 13);
    EXPECT_EQ(m.value(2, 1), 21);
    EXPECT_EQ(m.value(3, 1), 0);
    m.setPointCount(5);
    EXPECT_EQ(m.value(2, 3), 23);
    EXPECT_EQ(m.value(2, 4), 0);  // cut off before, not brought back
    EXPECT_EQ(m.value(1, 5), 0);
}

// The default palette starts blue, red, green and repeats after twelve entries, so colour 13
// equals colour 1. A colour set by hand survives a later resize.
TEST(ChartModel, ColoursComeFromThePaletteAndStay)
{
    ChartModel m;
    EXPECT_EQ(m.color(1).name(), QStringLiteral("#0000ff"));
    EXPECT_EQ(m.color(2), QColor(Qt::red));
    EXPECT_EQ(m.color(3), QColor(0, 255, 0));
    m.setColor(2, QColor(1, 2, 3));
    m.setPointCount(14);
    EXPECT_EQ(m.color(2), QColor(1, 2, 3));
    EXPECT_EQ(m.color(12), QColor(128, 0, 128));
    EXPECT_EQ(m.color(13), QColor(Qt::blue));  // the palette starts again
    EXPECT_EQ(m.seriesStyle(6), 1);
    // Series colours, but point colours in the pie kinds.
    EXPECT_EQ(m.elementColor(1, 3), QColor(Qt::blue));
    m.setKind(ckPie);
    EXPECT_EQ(m.elementColor(1, 3), QColor(0, 255, 0));
}

// Labels fall back to "Series n" and to the bare point number, or "Slice n" in the doughnut kind.
// clearData(cdPointNames) clears only point names; cdAll clears series names and values as well.
TEST(ChartModel, NamesAsShown)
{
    ChartModel m;
    EXPECT_EQ(m.seriesLabel(2), QStringLiteral("Series 2"));
    EXPECT_EQ(m.pointLabel(3), QStringLiteral("3"));
    m.setKind(ckDoughnut);
    EXPECT_EQ(m.pointLabel(3), QStringLiteral("Slice 3"));
    m.setPointName(3, QStringLiteral("marzec"));
    m.setSeriesName(2, QStringLiteral("Usługi"));
    EXPECT_EQ(m.pointLabel(3), QStringLiteral("marzec"));
    EXPECT_EQ(m.seriesLabel(2), QStringLiteral("Usługi"));
    m.clearData(cdPointNames);
    EXPECT_EQ(m.pointName(3), QString());
    EXPECT_EQ(m.seriesName(2), QStringLiteral("Usługi"));
    m.setValue(1, 1, 4);
    m.clearData(cdAll);
    EXPECT_EQ(m.seriesName(2), QString());
    EXPECT_EQ(m.value(1, 1), 0);
}

// Shares are in hundredths of a per cent of the sum of magnitudes at a point. Point 1 holds 1 and
// -2, a sum of 3, so 1/3 gives 3333 and -2/3 gives -6667, keeping the sign. A point of zeros gives
// 0 instead of dividing by zero. In pie kinds the base is the series: 1 and 3 make 1/4, so 2500.
TEST(ChartModel, SharesInHundredthsOfAPerCent)
{
    ChartModel m;
    m.setValue(1, 1, 1);
    m.setValue(2, 1, -2);
    EXPECT_EQ(m.share(1, 1), 3333);
    EXPECT_EQ(m.share(2, 1), -6667);
    EXPECT_EQ(m.share(1, 2), 0);  // a point of zeros
    m.setKind(ckPie);             // of the series, in the pie kinds
    m.setValue(1, 2, 3);
    EXPECT_EQ(m.share(1, 1), 2500);
}

// Point 1 holds 30 and 40, point 2 holds -20 and 5. Plain bars span the largest values on each
// side, 20 below and 40 above. Stacked kinds add the series at a point: 30 + 40 = 70 above. In the
// 100 % kinds point 2's -20 of a magnitude sum of 25 is -80 %.
TEST(ChartModel, AxisPerKind)
{
    ChartModel m;
    m.setPointCount(2);
    m.setValue(1, 1, 30);
    m.setValue(2, 1, 40);
    m.setValue(1, 2, -20);
    m.setValue(2, 2, 5);
    struct Case {
        TCKind kind;
        bool chart3D;
        AxisScale want;
    } cases[] = {
        {ckBar, false, ScaleAxis(20, 40)},
        {ckSBar, false, ScaleAxis(20, 70)},
        {ckSArea, false, ScaleAxis(20, 70)},
        {ckSArea, true, ScaleAxis(0, 70)},      // stacked magnitudes
        {ckS100Bar, false, ScaleAxis(80, 90)},  // 100 % shows as 100, not 150
        {ckS100Area, true, {0, 100, 5}},
        {ckSHBar, false, ScaleAxis(20, 70)},
    };
    for (const Case& c : cases) {
        m.setKind(c.kind);
        m.editSettings().chart3D = c.chart3D;
        EXPECT_EQ(m.axis(), c.want) << c.kind << " " << c.chart3D;
    }
    // Pins what the 100 % bar case above evaluates to: 100 on each side in 10 intervals.
    EXPECT_EQ(ScaleAxis(80, 90), (AxisScale{100, 100, 10}));
}

}  // namespace
