/*
 * Rendering and hit-testing tests for chart layout and painting. A sample model of two series over
 * three points is laid out at a fixed size by LayoutChart and drawn into an image by PaintChart.
 * The tests then check that pixels, HitTest results and element geometry agree with the values. A
 * parameterised suite covers every kind in 2D and 3D. Further tests pin bar gaps, the zero line,
 * the thinning of category labels, legend placement and truncation, title and caption bands, 3D
 * depth, pie labels, hint text, replay through a QPicture, and an outline that disappears when
 * drawn a second time.
 */
#include "chart/chart_layout.h"
#include "chart/chart_model.h"
#include "chart/chart_painter.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QtMath>

#include <algorithm>
#include <cmath>

using namespace SChart;

// Same printer as in the model tests, so failures on layout.scale print as a readable range.
static void PrintTo(const AxisScale& s, std::ostream* os) { *os << -s.negative << ".." << s.positive << " in " << s.intervals; }

namespace {

// Two series over three points; the second series is larger at the first point.
constexpr double kValues[2][3] = {{10, 20, 40}, {30, 10, 20}};
// Every rendering test uses this size unless it needs a narrow chart.
const QSize kSize(420, 300);

// Fixed colours make pixel checks independent of the default scheme. Series 1 is larger at points
// 2 and 3, series 2 at point 1.
ChartModel Sample(TCKind kind, bool chart3D)
{
    ChartModel m;
    m.setKind(kind);
    m.setPointCount(3);
    m.editSettings().chart3D = chart3D;
    m.editSettings().backColor = Qt::white;
    m.editSettings().foreColor = Qt::black;
    m.editSettings().wallColor = QColor(0xC0, 0xC0, 0xC0);
    m.editSettings().gridColor = QColor(0x80, 0x80, 0x80);
    m.editSettings().legend.color = Qt::white;
    for (int s = 1; s <= 2; ++s)
        for (int p = 1; p <= 3; ++p)
            m.setValue(s, p, kValues[s - 1][p - 1]);
    return m;
}

// Format_RGB32 keeps pixels opaque, so colour names compare RGB only.
QImage Render(const ChartLayout& layout)
{
    QImage img(layout.size, QImage::Format_RGB32);
    QPainter painter(&img);
    PaintChart(painter, layout);
    return img;
}

// Colours by name, so that a failure says which.
QString Pixel(const QImage& img, QPointF at) { return img.pixelColor(at.toPoint()).name(); }

// The number a value kind draws: the value, or its share in per cent.
double Drawn(const ChartModel& m, int s, int p)
{
    // Percent kinds draw the share as a per cent, so a share of 3333 is drawn as 33.33.
    return IsPercentKind(m.settings().kind) ? m.share(s, p) / 100.0 : m.value(s, p);
}

struct KindCase {
    TCKind kind;
    bool chart3D;
};

// Indexes the name table by kind value, so the table must follow TCKind order and have kKindCount
// entries. Gives test names such as "S100Bar3D".
std::string KindName(const ::testing::TestParamInfo<KindCase>& info)
{
    static const char* const names[] = {"Line", "Bar", "Pie", "Area", "SBar", "SArea",
                                        "S100Bar", "S100Area", "HBar", "SHBar", "S100HBar", "Doughnut"};
    return std::string(names[info.param.kind]) + (info.param.chart3D ? "3D" : "2D");
}

class EveryKind : public ::testing::TestWithParam<KindCase> {};

// Pie kinds list one entry per point (3 here), the others one per series (2). Each entry's colour
// square must be painted in that colour. Its box must hit as a legend entry with series 0, which
// keeps legend hits apart from element hits. A corner pixel hits nothing.
TEST_P(EveryKind, LegendEntriesShowTheirColoursAndAreHit)
{
    const ChartModel m = Sample(GetParam().kind, GetParam().chart3D);
    const ChartLayout layout = LayoutChart(m, kSize);
    const QImage img = Render(layout);
    const int entries = IsPieKind(m.settings().kind) ? 3 : 2;
    ASSERT_EQ(layout.legend.size(), entries);
    for (const ChartLegendEntry& entry : layout.legend) {
        EXPECT_TRUE(layout.plot.right() < entry.box.left()) << "the legend stands right of the plot";
        EXPECT_EQ(Pixel(img, QRectF(entry.square).center()), m.color(entry.index).name());
        const ChartHit hit = HitTest(layout, entry.box.center());
        EXPECT_EQ(hit.legend, entry.index);
        EXPECT_EQ(hit.series, 0);
    }
    EXPECT_EQ(layout.legend[0].name.text, IsPieKind(m.settings().kind) ? QStringLiteral("Slice 1") : QStringLiteral("Series 1"));
    EXPECT_TRUE(HitTest(layout, QPoint(2, 2)).isEmpty());
}

TEST_P(EveryKind, ElementsStandWhereTheValuesPutThem)
{
    const ChartModel m = Sample(GetParam().kind, GetParam().chart3D);
    const TCKind kind = m.settings().kind;
    const ChartLayout layout = LayoutChart(m, kSize);
    const QImage img = Render(layout);
    const QRect plot = layout.plot;
    const double span = layout.scale.negative + layout.scale.positive;
    // Maps a value to a pixel row: positive lies at the top of the plot and minus negative at the
    // bottom. With 0..50 on a plot 200 high, the value 40 lies 40 pixels below the top.
    const auto y = [&](double v) { return plot.top() + (layout.scale.positive - v) * plot.height() / span; };
    // Centre of point p's slot, each slot a third of the plot width.
    const auto x = [&](int p) { return plot.left() + (p - 0.5) * plot.width() / 3; };
    // Areas end at the first and last point: look a little inside.
    const auto inside = [&](int p) { return x(p) + (p == 1 ? 3 : p == 3 ? -3 : 0); };
    // A point inside a value's picture where it is on top: hit there, drawn in its colour.
    const auto shows = [&](int s, int p, QPointF at) {
        const ChartHit hit = HitTest(layout, at.toPoint());
        EXPECT_EQ(hit.series, s) << s << "/" << p << " at " << at.x() << "," << at.y();
        EXPECT_EQ(hit.point, p) << s << "/" << p;
        EXPECT_EQ(Pixel(img, at), m.elementColor(s, p).name()) << s << "/" << p;
    };

    // The face is the union of series 1's last faces. Samples are taken every 3 degrees, 0 at
    // twelve o'clock, running clockwise. The loop adds slice fractions 10/70, 30/70, 70/70 until
    // it passes the sample; at 90 degrees the fraction 0.25 exceeds 0.143, so p becomes 2. Samples
    // within 0.02 of a slice edge are skipped. The angle is 90 - deg, and sin is subtracted
    // because screen y grows downward.
    if (IsPieKind(kind)) {
        // Slices from twelve o'clock clockwise, covering the whole circle.
        QRectF face;
        for (const ChartElement& e : layout.elements)
            if (e.series == 1)
                face |= e.faces.last().path.boundingRect();
        ASSERT_FALSE(face.isEmpty());
        const double sum = 10 + 20 + 40;
        const double radius = kind == ckDoughnut ? 0.9 : 0.6;  // the outer ring is series 1
        int sampled = 0;
        for (int deg = 0; deg < 360; deg += 3) {
            const double fraction = deg / 360.0;
            int p = 1;
            double end = kValues[0][0] / sum;
            while (fraction > end && p < 3)
                end += kValues[0][p++] / sum;
            const double start = end - kValues[0][p - 1] / sum;
            if (fraction - start < 0.02 || end - fraction < 0.02)
                continue;  // too close to a boundary
            const double a = qDegreesToRadians(90.0 - deg);
            const QPointF at(face.center().x() + radius * face.width() / 2 * std::cos(a),
                             face.center().y() - radius * face.height() / 2 * std::sin(a));
            shows(1, p, at);
            ++sampled;
        }
        // 120 samples are taken; a few are skipped near the three boundaries, so more than 90 must
        // be checked.
        EXPECT_GT(sampled, 90);
        return;
    }

    // The axis runs through zero at the label of 0 and covers every drawn number.
    EXPECT_GE(layout.scale.positive, IsPercentKind(kind) ? 100.0 : 40.0);
    EXPECT_EQ(layout.scale.negative, 0);

    // 2D lines are checked at the exact value points of both series.
    if (kind == ckLine && !GetParam().chart3D) {
        for (int s = 1; s <= 2; ++s)
            for (int p = 1; p <= 3; ++p)
                shows(s, p, QPointF(x(p), y(kValues[s - 1][p - 1])));
        return;
    }
    // low collects the values at a point. Stacked kinds draw series s from low to low + v: in
    // SArea at point 1, series 1 covers 0..10 and series 2 covers 10..40, sampled at y(25). Plain
    // areas check only series 1, which is drawn in front. A 3D line checks only where its front
    // ribbon starts.
    if (IsAreaKind(kind) || kind == ckLine) {
        // Halfway up each point's part of the front area (series 1 in front).
        for (int p = 1; p <= 3; ++p) {
            double low = 0;
            for (int s = 1; s <= 2; ++s) {
                const double v = Drawn(m, s, p);
                const bool stacked = kind != ckArea && kind != ckLine;
                if (stacked || s == 1) {
                    const double top = stacked ? low + v : v;
                    if (kind != ckLine)
                        shows(s, p, QPointF(inside(p), (y(low) + y(top)) / 2));
                }
                low += v;
            }
        }
        if (kind == ckLine) {
            // The front ribbon starts at the first value.
            const ChartHit hit = HitTest(layout, QPointF(x(1) + 3, y(10) - 2).toPoint());
            EXPECT_EQ(hit.series, 1);
        }
        return;
    }

    // Bars: each front face as long as its number, in proportion to the axis.
    const bool horizontal = IsHorizontalKind(kind);
    const double length = horizontal ? plot.width() : plot.height();
    int fronts = 0;
    for (const ChartElement& e : layout.elements) {
        ASSERT_GT(e.point, 0);
        const QRectF front = e.faces.first().path.boundingRect();
        const double drawn = horizontal ? front.width() : front.height();
        EXPECT_NEAR(drawn, std::fabs(Drawn(m, e.series, e.point)) * length / span, 1.0) << e.series << "/" << e.point;
        const ChartHit hit = HitTest(layout, front.center().toPoint());
        if (hit.series == e.series && hit.point == e.point) {
            EXPECT_EQ(Pixel(img, front.center()), m.elementColor(e.series, e.point).name());
            ++fronts;
        } else {
            // Only the series behind the first may be hidden, in a 3D chart of one bar per slot.
            EXPECT_TRUE(GetParam().chart3D && kind == ckBar && e.series == 2) << e.series << "/" << e.point;
        }
    }
    // Two series times three points; at least one face per point must be in front.
    EXPECT_EQ(layout.elements.size(), 6);
    EXPECT_GE(fronts, 3);
}

// Builds kKindCount × 2 cases, each kind flat and in 3D.
INSTANTIATE_TEST_SUITE_P(Kinds, EveryKind,
                         ::testing::ValuesIn([] {
                             std::vector<KindCase> cases;
                             for (int k = 0; k < kKindCount; ++k)
                                 for (bool d3 : {false, true})
                                     cases.push_back({TCKind(k), d3});
                             return cases;
                         }()),
                         KindName);

// With a plot 300 wide the slot is 100 and the gap 100/8 + 1 = 13 on each side, which leaves (100
// - 26) / 2 = 37 per bar for the two series.
TEST(ChartLayout, BarsSideBySideInTwoDimensions)
{
    const ChartModel m = Sample(ckBar, false);
    const ChartLayout layout = LayoutChart(m, kSize);
    // Slot of a point is a third of the plot; the gap is (slot div 8) + 1 on each side.
    const double slot = layout.plot.width() / 3.0;
    const double gap = int(slot) / 8 + 1;
    const auto first1 = std::find_if(layout.elements.begin(), layout.elements.end(),
                                     [](const ChartElement& e) { return e.series == 1 && e.point == 1; });
    ASSERT_NE(first1, layout.elements.end());
    const QRectF first = first1->faces.first().path.boundingRect();
    EXPECT_NEAR(first.left(), layout.plot.left() + gap, 1.0);
    EXPECT_NEAR(first.width(), (slot - 2 * gap) / 2, 1.0);
}

// A stacked kind has one bar per slot; with coBarNoGap it starts at the slot edge and fills the
// slot.
TEST(ChartLayout, NoGapOptionFillsTheSlot)
{
    ChartModel m = Sample(ckSBar, false);
    m.editSettings().options |= coBarNoGap;
    const ChartLayout layout = LayoutChart(m, kSize);
    const QRectF first = layout.elements[0].faces.first().path.boundingRect();
    EXPECT_NEAR(first.left(), layout.plot.left(), 0.5);
    EXPECT_NEAR(first.width(), layout.plot.width() / 3.0, 1.0);
}

// -300 and 1234 give the scale 500..1500 in 4, so zero lies 1500/2000 = 3/4 of the way down.
// Negative bars hang from the zero line, positive bars stand on it. Labels aligned right are the
// value labels.
TEST(ChartLayout, NegativeValuesHangBelowTheZeroLine)
{
    ChartModel m = Sample(ckBar, false);
    m.setValue(2, 1, -300);
    m.setValue(1, 3, 1234);
    const ChartLayout layout = LayoutChart(m, kSize);
    EXPECT_EQ(layout.scale, (AxisScale{500, 1500, 4}));
    const int zeroY = layout.zeroLines.first().y1();
    EXPECT_NEAR(zeroY, layout.plot.top() + 3 * layout.plot.height() / 4.0, 0.5);
    for (const ChartElement& e : layout.elements) {
        const QRectF front = e.faces.first().path.boundingRect();
        if (m.value(e.series, e.point) < 0)
            EXPECT_NEAR(front.top(), zeroY, 0.5);
        else
            EXPECT_NEAR(front.bottom(), zeroY, 0.5);
    }
    // The value labels run from the top down.
    QStringList texts;
    for (const ChartText& t : layout.labels)
        if (t.flags & Qt::AlignRight)
            texts.append(t.text);
    EXPECT_EQ(texts, (QStringList{QStringLiteral("1500"), QStringLiteral("1000"), QStringLiteral("500"),
                                  QStringLiteral("0"), QStringLiteral("-500")}));
}

// The step is pinned for these inputs; a first argument of 0 still yields a step of 1.
TEST(ChartLayout, CategoryLabelStep)
{
    EXPECT_EQ(CategoryLabelStep(20, 10, 5), 1);
    EXPECT_EQ(CategoryLabelStep(7.5, 12, 5), 3);
    EXPECT_EQ(CategoryLabelStep(5, 10, 0), 2);
    EXPECT_EQ(CategoryLabelStep(0, 10, 5), 1);
}

// Many points on a narrow chart: every n-th point is named, from the first,
// and no two names run into each other.
TEST(ChartLayout, CategoryLabelsThatWouldOverlapAreThinnedOut)
{
    // On a chart 220 wide, names are the labels centred horizontally. Each name's right edge,
    // centre plus half its advance, must lie left of the next name's left edge. With 3 points
    // there is room for every name.
    for (const int points : {3, 24, 120}) {
        ChartModel m = Sample(ckSBar, false);
        m.setPointCount(points);
        for (int p = 1; p <= points; ++p)
            m.setPointName(p, QString::number(p));
        const ChartLayout layout = LayoutChart(m, QSize(220, 200));
        const QFontMetrics fm(layout.font);
        QList<ChartText> names;
        for (const ChartText& t : layout.labels)
            if (t.flags & Qt::AlignHCenter)
                names.append(t);
        ASSERT_FALSE(names.isEmpty()) << points;
        EXPECT_EQ(names.first().text, QStringLiteral("1")) << points;
        for (qsizetype i = 1; i < names.size(); ++i) {
            const auto right = [&](const ChartText& t) { return t.rect.center().x() + fm.horizontalAdvance(t.text) / 2; };
            const auto left = [&](const ChartText& t) { return t.rect.center().x() - fm.horizontalAdvance(t.text) / 2; };
            EXPECT_LT(right(names[i - 1]), left(names[i])) << points << ": " << names[i].text.toStdString();
        }
        if (points == 3) {
            EXPECT_EQ(names.size(), 3);
        }
    }
}

// Above or below the plot the entries share one row, left to right, and the whole legend rectangle
// clears the plot.
TEST(ChartLayout, LegendAboveOrBelowTakesRowsOfColumns)
{
    for (TLegendAlignment a : {laTop, laBottom}) {
        ChartModel m = Sample(ckBar, false);
        m.editSettings().legend.alignment = a;
        const ChartLayout layout = LayoutChart(m, kSize);
        ASSERT_EQ(layout.legend.size(), 2);
        // Both entries fit in one row.
        EXPECT_EQ(layout.legend[0].box.top(), layout.legend[1].box.top());
        EXPECT_LT(layout.legend[0].box.left(), layout.legend[1].box.left());
        if (a == laTop)
            EXPECT_LT(layout.legendRect.bottom(), layout.plot.top());
        else
            EXPECT_GT(layout.legendRect.top(), layout.plot.bottom());
    }
}

// A long series name is cut to a prefix followed by "...". With room for only three average
// characters the fit yields a single ".". A short name with ample room comes back unchanged.
TEST(ChartLayout, LongLegendNameEndsWithDots)
{
    ChartModel m = Sample(ckBar, false);
    const QString longName = QStringLiteral("Sprzedaż towarów i usług w całym roku obrotowym dwa tysiące drugim");
    m.setSeriesName(1, longName);
    const ChartLayout layout = LayoutChart(m, QSize(300, 200));
    const QString shown = layout.legend[0].name.text;
    EXPECT_TRUE(shown.endsWith(QStringLiteral("..."))) << shown.toStdString();
    EXPECT_TRUE(longName.startsWith(shown.chopped(3)));
    // The band is at most half of the plot area's right edge.
    EXPECT_LE(layout.legendRect.width() + layout.lineHeight, (300 - 10) / 2);
    const QFont font = layout.font;
    EXPECT_EQ(FitLegendName(longName, font, 3 * QFontMetrics(font).averageCharWidth()), QStringLiteral("."));
    EXPECT_EQ(FitLegendName(QStringLiteral("Usługi"), font, 500), QStringLiteral("Usługi"));
}

// Each band takes one and a half lines of its font: the top gains titleH*3/2 for the title and
// H*3/2 for the top caption, and the left and bottom captions each take H*3/2. Caption index 1 is
// drawn rotated.
TEST(ChartLayout, TitleAndCaptionsTakeTheirBands)
{
    ChartModel m = Sample(ckLine, false);
    const QRect bare = LayoutChart(m, kSize).plot;
    m.editSettings().title = QStringLiteral("Sprzedaż");
    m.editSettings().topCaption = QStringLiteral("góra");
    m.editSettings().leftCaption = QStringLiteral("zł");
    m.editSettings().bottomCaption = QStringLiteral("miesiące");
    const ChartLayout layout = LayoutChart(m, kSize);
    const int H = layout.lineHeight;
    const int titleH = QFontMetrics(layout.titleFont).height();
    EXPECT_EQ(layout.plot.top() - bare.top(), titleH * 3 / 2 + H * 3 / 2);
    EXPECT_EQ(layout.plot.left() - bare.left(), H * 3 / 2);
    EXPECT_EQ(bare.bottom() - layout.plot.bottom(), H * 3 / 2);
    EXPECT_TRUE(layout.captions[1].rotated);
    EXPECT_EQ(layout.title.text, QStringLiteral("Sprzedaż"));
}

// A plot 300 wide over 3 points at Percent3D 27 gives a depth of 100 × 0.27 = 27 pixels. The plot
// moves down by the depth, and the hit area reaches the 3D corner above and right of the plot.
TEST(ChartLayout, DepthOfTheThreeDimensionalLook)
{
    ChartModel m = Sample(ckSBar, true);
    const ChartLayout flat = LayoutChart(Sample(ckSBar, false), kSize);
    const ChartLayout deep = LayoutChart(m, kSize);
    // Stacked kinds: width / points x Percent3D.
    EXPECT_NEAR(deep.depth, flat.plot.width() / 3.0 * 0.27, 1.0);
    EXPECT_NEAR(deep.plot.top() - flat.plot.top(), deep.depth, 1.0);
    EXPECT_TRUE(deep.hitArea.contains(deep.plot.topRight() + QPoint(deep.depth - 1, -deep.depth + 1)));
}

// Slice 2 holds 20 of 70, which is 28,57 % with a decimal comma. Label, value and percent go on
// separate lines, except that with all three the percent follows the value in parentheses. The
// layout gives one label per slice.
TEST(ChartLayout, PieSliceLabelsFollowTheOptions)
{
    ChartModel m = Sample(ckPie, false);
    struct Case {
        TCOptions options;
        const char* want;
    } cases[] = {
        {coPieShowLabel, "Slice 2"},
        {coPieShowValue, "20"},
        {coPieShowPercent, "28,57%"},
        {coPieShowLabel | coPieShowValue, "Slice 2\n20"},
        {coPieShowLabel | coPieShowValue | coPieShowPercent, "Slice 2\n20 (28,57%)"},
        {coPieShowLabel | coPieShowPercent, "Slice 2\n28,57%"},
        {coPieShowValue | coPieShowPercent, "20\n28,57%"},
    };
    for (const Case& c : cases) {
        m.editSettings().options = c.options;
        EXPECT_EQ(SliceLabel(m, 1, 2), QString::fromUtf8(c.want));
    }
    const ChartLayout layout = LayoutChart(m, kSize);
    EXPECT_EQ(layout.labels.size(), 3);
}

// A ChartHit is built from series, point, legend entry and an unused last part. A legend hit names
// only its series. S100Bar adds the share 20/(20+10) = 66,67 %, and SArea shows only the series
// name. With one point a plain kind leaves the point out, and an empty hit gives empty text.
TEST(ChartHint, TextFollowsTheOptions)
{
    ChartModel m = Sample(ckBar, false);
    m.setSeriesName(1, QStringLiteral("Towary"));
    m.setPointName(2, QStringLiteral("luty"));
    const ChartHit bar{1, 2, 0, {}};
    EXPECT_EQ(HintText(m, bar), QStringLiteral("Towary\nluty\n20"));
    EXPECT_EQ(HintText(m, ChartHit{0, 0, 2, {}}), QStringLiteral("Series 2"));
    m.editSettings().hintOptions = hoValue;
    EXPECT_EQ(HintText(m, bar), QStringLiteral("20"));
    m.editSettings().hintOptions = hoSeries | hoPoint | hoValue | hoPercent;
    m.setKind(ckS100Bar);
    EXPECT_EQ(HintText(m, bar), QStringLiteral("Towary\nluty\n20\n66,67%"));
    m.setKind(ckSArea);
    EXPECT_EQ(HintText(m, bar), QStringLiteral("Towary"));
    // The plain kinds leave the point out when there is only one.
    m.setKind(ckLine);
    m.setPointCount(1);
    EXPECT_EQ(HintText(m, ChartHit{1, 1, 0, {}}), QStringLiteral("Towary\n10"));
    EXPECT_EQ(HintText(m, ChartHit{}), QString());
}

TEST(ChartPainter, APictureReplaysTheSameImage)
{
    // The print preview keeps pages as pictures; the chart must come out the
    // same. A picture stores curves in single precision, so the rim of an
    // ellipse may move by a pixel; straight edges may not move at all.
    for (TCKind kind : {ckBar, ckSArea, ckHBar, ckPie}) {
        const ChartLayout layout = LayoutChart(Sample(kind, true), kSize);
        QPicture picture;
        {
            QPainter painter(&picture);
            PaintChart(painter, layout);
        }
        QImage replayed(kSize, QImage::Format_RGB32);
        replayed.fill(Qt::white);
        {
            QPainter painter(&replayed);
            picture.play(&painter);
        }
        const QImage direct = Render(layout);
        int differ = 0;
        for (int y = 0; y < kSize.height(); ++y)
            for (int x = 0; x < kSize.width(); ++x)
                differ += replayed.pixel(x, y) != direct.pixel(x, y);
        // Pie charts may differ in up to 420×300/50 = 2520 pixels along curved rims; the other
        // kinds must match pixel for pixel.
        EXPECT_LE(differ, kind == ckPie ? kSize.width() * kSize.height() / 50 : 0) << kind;
    }
}

// Painting the outline of a hit changes the image, and painting it again restores every pixel, so
// a second paint erases the outline.
TEST(ChartPainter, OutlineDrawnTwiceLeavesNoTrace)
{
    const ChartLayout layout = LayoutChart(Sample(ckBar, false), kSize);
    QImage img = Render(layout);
    const QImage before = img;
    const ChartHit hit = HitTest(layout, layout.elements[0].faces.first().path.boundingRect().center().toPoint());
    ASSERT_FALSE(hit.isEmpty());
    QPainter painter(&img);
    PaintOutline(painter, layout, hit);
    painter.end();
    EXPECT_NE(img, before);
    painter.begin(&img);
    PaintOutline(painter, layout, hit);
    painter.end();
    EXPECT_EQ(img, before);
}

}  // namespace
