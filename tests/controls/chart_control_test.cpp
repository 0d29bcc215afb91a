/*
 * Runs the TSChart control through its published defaults, its change notifications with range
 * checks, property setting by name, mouse clicks and hints, and drawing on screen and on a page.
 * The Events helper attaches to the changed and elementClicked signals before a test acts, so only
 * later emissions are recorded. The Chart fixture builds a fixed-size 2D bar chart whose layout()
 * gives the bar and legend positions that synthetic mouse events aim at. Each test builds its own
 * chart, so no state is shared between tests.
 */
#include "controls/chart_control.h"
#include "widgets/component_access.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>

namespace {

using namespace SChart;

// Counts the chart's OnChange and keeps its OnClick arguments.
struct Events {
    // Connects in the constructor, so only emissions after construction are counted; the lambdas
    // capture this, so the object must stay in place while the chart can still emit.
    explicit Events(TSChart* chart)
    {
        QObject::connect(chart, &TSChart::changed, [this] { ++changes; });
        // Each click is stored as its three signal arguments in order; the legend test expects {0,
        // 0, 2} for the entry at index 1, with series and point both zero.
        QObject::connect(chart, &TSChart::elementClicked,
                         [this](int s, int p, int l) { clicks.append(QList<int>{s, p, l}); });
    }
    // Tests reset this before a step, so the count covers just that step.
    int changes = 0;
    QList<QList<int>> clicks;
};

// A 2D bar chart of two series over three points, laid out at a fixed size.
struct Chart {
    Chart()
    {
        // A fixed size keeps the layout, and with it every bar centre, the same in every test.
        chart.resize(400, 300);
        // Chart3D defaults to true, as PublishedDefaults checks; the hit and pixel tests below
        // expect the flat layout.
        chart.setChart3D(false);
        // Row s-1, column p-1 holds the value for series s, point p; series 1 point 2 is 20, the
        // value shown as the third line of the hint.
        const double values[2][3] = {{10, 20, 40}, {30, 10, 20}};
        for (int s = 1; s <= 2; ++s)
            for (int p = 1; p <= 3; ++p)
                chart.SetValue(s, p, values[s - 1][p - 1]);
        // Cuts NPoint from its default 6 down to the three points just filled.
        chart.setNPoint(3);
        // Together with the point name below, this gives the first two hint lines for series 1,
        // point 2: "Towary\nluty\n20".
        chart.SetSeriesName(1, QStringLiteral("Towary"));
        chart.SetPointName(2, QStringLiteral("luty"));
    }

    // The centre of a value's bar.
    QPoint bar(int series, int point)
    {
        // Scans the current layout for the matching element and takes the centre of its first
        // face's bounding box; returns a null QPoint when no element matches.
        for (const ChartElement& e : chart.layout().elements)
            if (e.series == series && e.point == point)
                return e.faces.first().path.boundingRect().center().toPoint();
        return {};
    }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
    {
        // A press or release reports LeftButton as the button that changed, a move reports none;
        // buttons is the held state after the event, so a release passes NoButton.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent e(type, QPointF(at), chart.mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
        // sendEvent delivers the event synchronously, so the chart has handled it before the
        // helper returns.
        QApplication::sendEvent(&chart, &e);
    }

    // Press and release may land on different points; ClickReportsTheElement expects a click only
    // when both fall on the same element.
    void click(QPoint press, QPoint release)
    {
        mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, release);
    }

    TSChart chart;
};

// Each value is read through the Qt property system by name, so these names must match the chart's
// published properties.
TEST(TSChart, PublishedDefaults)
{
    TSChart chart;
    const struct {
        const char* name;
        QVariant want;
    } cases[] = {
        {"NSeries", 2}, {"NPoint", 6}, {"BorderWidth", 10}, {"Chart3D", true}, {"LineWidth", 1},
        {"Percent3D", 27}, {"BufferedDisplay", true}, {"Title", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chart.property(c.name), c.want) << c.name;
    EXPECT_EQ(chart.kind(), ckBar);
    EXPECT_EQ(chart.options(), TCOptions(coLineShowMarker));
    EXPECT_EQ(chart.xAxis(), aoLabel | aoTick);
    EXPECT_EQ(chart.yAxis(), aoLabel | aoTick | aoGrid);
    EXPECT_TRUE(chart.legend()->visible());
    EXPECT_TRUE(chart.legend()->frame());
    EXPECT_EQ(chart.legend()->alignment(), laRight);
    EXPECT_EQ(chart.font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(chart.wallColor(), chart.palette().color(QPalette::Button));
}

// Each case sets one property by name, then checks the value kept and how many changed signals
// fired: NSeries 0 or 1025, Percent3D 0 or 101, NPoint 0, BorderWidth 0, LineWidth -2 and Kind 12
// keep the old value and fire nothing, while valid values fire once.
TEST(TSChart, ChangesFireOnChangeAndOutOfRangeIsIgnored)
{
    TSChart chart;
    Events events(&chart);
    const struct {
        const char* name;
        QVariant value;
        QVariant after;
        int fired;
    } cases[] = {
        {"NSeries", 0, 2, 0},         {"NSeries", 1025, 2, 0},  {"NSeries", 3, 3, 1},
        {"NPoint", 0, 6, 0},          {"Percent3D", 0, 27, 0},  {"Percent3D", 101, 27, 0},
        {"Percent3D", 40, 40, 1},     {"BorderWidth", 0, 10, 0}, {"LineWidth", -2, 1, 0},
        {"Kind", 12, int(ckBar), 0},  {"Kind", 2, int(ckPie), 1}, {"Title", QStringLiteral("Sprzedaż"), QStringLiteral("Sprzedaż"), 1},
    };
    for (const auto& c : cases) {
        // Reset per case, so the count covers only this setProperty.
        events.changes = 0;
        chart.setProperty(c.name, c.value);
        // For Title both sides convert to int 0, so the string comparison below is what actually
        // checks the text.
        EXPECT_EQ(chart.property(c.name).toInt(), c.after.toInt()) << c.name << " " << c.value.toString().toStdString();
        if (c.after.typeId() == QMetaType::QString) {
            EXPECT_EQ(chart.property(c.name).toString(), c.after.toString()) << c.name;
        }
        EXPECT_EQ(events.changes, c.fired) << c.name << " " << c.value.toString().toStdString();
    }
    events.changes = 0;
    chart.SetValue(3, 7, 1);  // out of range
    // Point 0 lies below the first point index, so, like the call above, this changes nothing and
    // fires nothing.
    chart.SetPointName(0, QStringLiteral("x"));
    EXPECT_EQ(events.changes, 0);
    // NSeries is 3 by now and NPoint is still 6, so this value is in range and fires once; the
    // legend alignment change fires the second time.
    chart.SetValue(3, 6, 1);
    chart.legend()->setAlignment(laBottom);
    EXPECT_EQ(events.changes, 2);
}

TEST(TSChart, TheProbeSetsAPublishedProperty)
{
    TSChart chart;
    QString error;
    // SetComponent takes the property name and its value as text; Kind "11" gives ckDoughnut,
    // Chart3D "0" gives false, and an unknown name returns false.
    EXPECT_TRUE(SetComponent(&chart, QStringLiteral("Kind"), QStringLiteral("11"), &error)) << error.toStdString();
    EXPECT_EQ(chart.kind(), ckDoughnut);
    EXPECT_TRUE(SetComponent(&chart, QStringLiteral("Chart3D"), QStringLiteral("0"), &error));
    EXPECT_FALSE(chart.chart3D());
    EXPECT_FALSE(SetComponent(&chart, QStringLiteral("NoSuchThing"), QStringLiteral("1"), &error));
}

TEST(TSChart, ClickReportsTheElement)
{
    Chart c;
    Events events(&c.chart);
    const QList<QList<int>>& clicks = events.clicks;
    // Press and release on the same bar report series 1, point 2 and 0 as the third argument.
    c.click(c.bar(1, 2), c.bar(1, 2));
    ASSERT_EQ(clicks.size(), 1);
    EXPECT_EQ(clicks[0], (QList<int>{1, 2, 0}));
    // Released over another element: no click.
    c.click(c.bar(1, 2), c.bar(2, 3));
    EXPECT_EQ(clicks.size(), 1);
    // A legend entry.
    const QPoint entry = c.chart.layout().legend[1].box.center();
    c.click(entry, entry);
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[1], (QList<int>{0, 0, 2}));
    // Nothing under the mouse.
    c.click(QPoint(1, 1), QPoint(1, 1));
    EXPECT_EQ(clicks.size(), 2);
}

TEST(TSChart, HintFollowsTheMouse)
{
    Chart c;
    c.chart.show();
    c.mouse(QEvent::MouseMove, c.bar(1, 2));  // the first move after a layout is ignored
    // Passes whether no hint window exists yet or one exists but stays hidden.
    EXPECT_TRUE(!c.chart.hintWindow() || !c.chart.hintWindow()->isVisible());
    c.mouse(QEvent::MouseMove, c.bar(1, 2));
    ASSERT_TRUE(c.chart.hintWindow());
    EXPECT_TRUE(c.chart.hintWindow()->isVisible());
    EXPECT_EQ(c.chart.hintWindow()->text(), QStringLiteral("Towary\nluty\n20"));
    // Its lower left corner at the mouse.
    const QPoint global = c.chart.mapToGlobal(c.bar(1, 2));
    // QRect::bottomLeft() lies one pixel above the bottom edge, so +1 in y reaches the mouse
    // point.
    EXPECT_EQ(c.chart.hintWindow()->geometry().bottomLeft() + QPoint(0, 1), global);

    // OnGetHint may change the text, or suppress the hint with an empty one.
    QObject::connect(&c.chart, &TSChart::hintRequested, [](int series, int, int, QString* hint) {
        *hint = series == 2 ? QString() : QStringLiteral("inny");
    });
    // The handler gives series 2 an empty hint, which hides the window.
    c.mouse(QEvent::MouseMove, c.bar(2, 2));
    EXPECT_FALSE(c.chart.hintWindow()->isVisible());
    c.mouse(QEvent::MouseMove, c.bar(1, 3));
    EXPECT_TRUE(c.chart.hintWindow()->isVisible());
    EXPECT_EQ(c.chart.hintWindow()->text(), QStringLiteral("inny"));

    // Moves with a button held are ignored; leaving closes the hint.
    c.mouse(QEvent::MouseMove, c.bar(1, 1), Qt::LeftButton);
    EXPECT_EQ(c.chart.hintWindow()->text(), QStringLiteral("inny"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(&c.chart, &leave);
    EXPECT_FALSE(c.chart.hintWindow()->isVisible());
}

TEST(TSChart, ScreenAndPrintedPageShowTheSamePicture)
{
    Chart c;
    // Converted to RGB32 so the equality compares images of one format; image() must return that
    // format for the check to hold.
    const QImage screen = c.chart.grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(screen, c.chart.image());
    // A page drawn at twice the size carries the same picture, scaled.
    QImage page(800, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        // The whole picture is scaled into the 800x600 target, twice the widget's 400x300.
        c.chart.paintOn(painter, QRectF(0, 0, 800, 600));
    }
    const QPoint at = c.bar(2, 1);
    // The series 2, point 1 bar is red on both; its point is doubled on the page because the page
    // is exactly twice the widget size.
    EXPECT_EQ(page.pixelColor(at * 2).name(), QStringLiteral("#ff0000"));
    EXPECT_EQ(screen.pixelColor(at).name(), QStringLiteral("#ff0000"));
}

}  // namespace
