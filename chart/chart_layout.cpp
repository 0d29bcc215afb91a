/*
 * Computes a paint-ready layout for a chart from a model and a widget size, and answers hit tests
 * and hint texts against that layout. A one-shot Layouter carves the bordered area in a fixed
 * order: title, legend and captions first, then either a pie or doughnut, or the axes with walls,
 * series shapes and axis labels. Each step shrinks area_, so later steps get only what is left.
 * Every shape becomes a ChartElement made of coloured faces plus a hit shape, appended in painting
 * order, so HitTest walks the list backwards to find the topmost one. SliceLabel, FitLegendName
 * and CategoryLabelStep are helpers shared by the layout and its callers.
 */
#include "chart/chart_layout.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPalette>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace SChart;

namespace {

// A font sized in points reports pixelSize() <= 0; it is pinned to the pixel size Qt resolves for
// it, so later metrics and painting use one fixed pixel size.
QFont PixelFont(QFont font)
{
    if (font.pixelSize() <= 0)
        font.setPixelSize(QFontInfo(font).pixelSize());
    return font;
}

// An invalid colour means "not set" and falls back to the application palette's active colour for
// the given role.
QColor Resolved(const QColor& color, QPalette::ColorRole role)
{
    return color.isValid() ? color : QGuiApplication::palette().color(QPalette::Active, role);
}

// Measures the advance of a single line, which is used for column widths; TextSize uses
// boundingRect instead, so multi-line slice labels joined with "\n" get their full height.
int TextWidth(const QFont& font, const QString& text) { return QFontMetrics(font).horizontalAdvance(text); }

QSize TextSize(const QFont& font, const QString& text)
{
    return QFontMetrics(font).boundingRect(QRect(), Qt::AlignCenter, text).size();
}

// closeSubpath adds the edge back to the first point, so fills and contains() treat the polygon as
// a closed region.
QPainterPath Polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(QList<QPointF>(points)));
    path.closeSubpath();
    return path;
}

// Builds an axis-aligned rectangle as a four-corner polygon, going clockwise on screen from the
// top-left.
QPainterPath Rect(double left, double top, double right, double bottom)
{
    return Polygon({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
}

// A box seen from the front, with its top and right side going back by depth.
ChartElement Box(int series, int point, QRectF front, double depth, const QColor& color)
{
    // The front face comes first, then the top face (lighter) and the right side (darker), both
    // shifted up and right by depth so the box recedes to the upper right. For a front of
    // (0,20)-(30,50) and depth 10, the top reaches y = 10 and the side reaches x = 40.
    ChartElement e{series, point, {}, {}};
    const double l = front.left(), t = front.top(), r = front.right(), b = front.bottom();
    e.faces.append({Rect(l, t, r, b), color, {}, 1});
    if (depth > 0) {
        e.faces.append({Polygon({{l, t}, {l + depth, t - depth}, {r + depth, t - depth}, {r, t}}), color.lighter(130), {}, 1});
        e.faces.append({Polygon({{r, t}, {r + depth, t - depth}, {r + depth, b - depth}, {r, b}}), color.darker(150), {}, 1});
        // The hit shape is the silhouette of all three faces as one hexagon, traced from the
        // bottom-left, so the inner edges between faces do not split it.
        e.shape = Polygon({{l, b}, {l, t}, {l + depth, t - depth}, {r + depth, t - depth}, {r + depth, b - depth}, {r, b}});
    } else {
        // Without depth the hit shape is just the front rectangle.
        e.shape = e.faces.first().path;
    }
    return e;
}

// Builds one ChartLayout. It holds the model and its settings by reference, so it must not outlive
// them. run() appends to L_'s lists and shrinks area_, so each instance serves a single call, as
// in LayoutChart.
class Layouter {
public:
    Layouter(const ChartModel& model, QSize size) : m_(model), st_(model.settings()) { L_.size = size; }

    // Fonts and H_ must be set before anything is measured. Title, legend and captions each take a
    // band off area_ before the plot gets the remainder.
    ChartLayout run()
    {
        L_.font = PixelFont(st_.font);
        L_.titleFont = PixelFont(st_.titleFont);
        L_.foreColor = Resolved(st_.foreColor, QPalette::WindowText);
        L_.backColor = Resolved(st_.backColor, QPalette::Window);
        L_.gridColor = Resolved(st_.gridColor, QPalette::Dark);
        L_.legendColor = Resolved(st_.legend.color, QPalette::Window);
        L_.legendFrame = st_.legend.frame;
        wall_ = Resolved(st_.wallColor, QPalette::Button);
        // H_ is the line height of the body font and the unit for most spacing below: padding,
        // tick length and legend rows.
        H_ = QFontMetrics(L_.font).height();
        L_.lineHeight = H_;
        const int bw = st_.borderWidth;
        // area_ starts as the widget minus the border on every side; a 400x300 widget with border
        // 2 gives (2,2,396,296).
        area_ = QRect(bw, bw, L_.size.width() - 2 * bw, L_.size.height() - 2 * bw);
        title();
        if (st_.legend.visible)
            legend();
        captions();
        if (IsPieKind(st_.kind))
            pie();
        else
            axes();
        return L_;
    }

private:
    // These are one past the last pixel, unlike QRect::right() and bottom(), which are inclusive.
    int right() const { return area_.x() + area_.width(); }
    int bottom() const { return area_.y() + area_.height(); }

    void title()
    {
        if (st_.title.isEmpty())
            return;
        const int th = QFontMetrics(L_.titleFont).height();
        L_.title = {QRect(area_.x(), area_.y(), area_.width(), th), st_.title, Qt::AlignHCenter | Qt::AlignTop, false};
        // The title takes its own height plus half again as spacing; a height of 16 moves the top
        // down by 24.
        area_.setTop(area_.top() + th * 3 / 2);
    }

    void legend()
    {
        const bool pieKind = IsPieKind(st_.kind);
        // Pie kinds list one entry per point (slice) and the other kinds one per series. Model
        // indices are 1-based.
        const int n = pieKind ? m_.pointCount() : m_.seriesCount();
        QStringList names;
        int w = 0;
        for (int i = 1; i <= n; ++i) {
            names.append(pieKind ? m_.pointLabel(i) : m_.seriesLabel(i));
            w = std::max(w, TextWidth(L_.font, names.last()));
        }
        const int H = H_;
        // A row is H plus a quarter of H plus 2 px tall, so H = 16 gives rowH = 22.
        const int rowH = H + H / 4 + 2;
        int cols = 1;
        int colW = 0;
        const LegendSettings& ls = st_.legend;
        if (ls.alignment == laLeft || ls.alignment == laRight) {
            // A side band holds the colour square, gaps, the widest name w and H/2. It is capped
            // at half of right(), and w shrinks by the overflow so FitLegendName trims the names.
            // For H 16, w 200 and right() 300: band 256 > 150, so w = 94 and band = 150.
            int band = 3 * H + w + H / 2;
            const int most = right() / 2;
            if (band > most) {
                w = std::max(0, w - (band - most));
                band = most;
            }
            // The legend is as tall as its rows plus H of padding, at most the area's height, and
            // is centred vertically.
            const int height = std::min(area_.height(), n * rowH + H);
            const int top = area_.y() + (area_.height() - height) / 2;
            if (ls.alignment == laLeft) {
                // The rect is only band - H wide, so the remaining H of the band stays as a gap
                // between the legend and the plot. The right-hand case mirrors this.
                L_.legendRect = QRect(area_.x(), top, band - H, height);
                area_.setLeft(area_.left() + band);
            } else {
                L_.legendRect = QRect(right() - band + H, top, band - H, height);
                area_.setRight(area_.right() - band);
            }
            colW = band - H;
        } else {
            // For top and bottom legends, as many columns as fit in right() are taken, clamped to
            // 1..n. The rows are then counted, and the columns are recounted so the rows fill
            // evenly: with n = 5 and room for 4 columns, rows = 2 and cols = 3.
            colW = 2 * H + w + H / 2;
            cols = std::clamp(colW > 0 ? right() / colW : 1, 1, std::max(n, 1));
            const int rows = (n + cols - 1) / cols;
            cols = rows > 0 ? (n + rows - 1) / rows : 1;
            // The band is the rows of H, the rows - 1 gaps of H/4 + 2, and 2H of padding. The rect
            // is band - H tall, which again leaves H towards the plot.
            const int band = (rows - 1) * (H / 4 + 2) + (rows + 2) * H;
            const int width = std::min(area_.width(), cols * colW);
            const int left = area_.x() + (area_.width() - width) / 2;
            if (ls.alignment == laTop) {
                L_.legendRect = QRect(left, area_.y(), width, band - H);
                area_.setTop(area_.top() + band);
            } else {
                L_.legendRect = QRect(left, bottom() - band + H, width, band - H);
                area_.setBottom(area_.bottom() - band);
            }
        }
        L_.legendShown = true;
        // The square is three quarters of H, centred in the first H of its row; the name starts at
        // 1.5 H into the cell and is w wide.
        const int square = H - H / 4;
        for (int i = 0; i < n; ++i) {
            const int x = L_.legendRect.x() + (i % cols) * colW + H / 2;
            const int y = L_.legendRect.y() + H / 2 + (i / cols) * rowH;
            ChartLegendEntry entry;
            entry.index = i + 1;
            entry.color = m_.color(i + 1);
            // box spans the whole cell and is what HitTest matches once the point lies inside
            // legendRect.
            entry.box = QRect(x, y, colW - H / 2, rowH);
            entry.square = QRect(x + (H - square) / 2, y + (rowH - square) / 2, square, square);
            // Names wider than w are shortened with "...", or replaced by "." when w is very
            // narrow.
            entry.name = {QRect(x + H + H / 2, y, w, rowH), FitLegendName(names[i], L_.font, w),
                          Qt::AlignLeft | Qt::AlignVCenter, false};
            L_.legend.append(entry);
        }
    }

    void captions()
    {
        // Each caption takes a band of 1.5 H: top, then left, then bottom, into captions[0], [1]
        // and [2]. The left caption is rotated and is skipped only for ckPie.
        const int band = H_ * 3 / 2;
        if (!st_.topCaption.isEmpty()) {
            L_.captions[0] = {QRect(area_.x(), area_.y(), area_.width(), band), st_.topCaption, Qt::AlignCenter, false};
            area_.setTop(area_.top() + band);
        }
        if (!st_.leftCaption.isEmpty() && st_.kind != ckPie) {
            L_.captions[1] = {QRect(area_.x(), area_.y(), band, area_.height()), st_.leftCaption, Qt::AlignCenter, true};
            area_.setLeft(area_.left() + band);
        }
        if (!st_.bottomCaption.isEmpty()) {
            L_.captions[2] = {QRect(area_.x(), bottom() - band, area_.width(), band), st_.bottomCaption, Qt::AlignCenter, false};
            area_.setBottom(area_.bottom() - band);
        }
    }

    // ---- pies

    void pie()
    {
        const bool doughnut = st_.kind == ckDoughnut;
        // When any slice-label option is set, the largest label over all slices is reserved as a
        // margin on all four sides. For doughnuts it is quartered, because those labels sit inside
        // the rings.
        const bool labels = st_.options & (coPieShowLabel | coPieShowValue | coPieShowPercent);
        const int rings = doughnut ? m_.seriesCount() : 1;
        QSize most(0, 0);
        if (labels) {
            for (int s = 1; s <= rings; ++s)
                for (int p = 1; p <= m_.pointCount(); ++p)
                    most = most.expandedTo(TextSize(L_.font, SliceLabel(m_, s, p)));
            if (doughnut)
                most /= 4;
            area_.adjust(most.width(), most.height(), -most.width(), -most.height());
        }
        // Plot and hit area are the whole remaining area, set before the pie's own size is chosen.
        L_.plot = area_;
        L_.hitArea = area_;
        int w = area_.width();
        int h = 0;
        // In 3D the ellipse is w wide and w/2 tall, with a rim of w/10 below it, so h = w/2 +
        // w/10. If that is too tall, e is 80% of the area height and w = 2e. For an area of
        // 400x200: h = 240 > 200, so e = 160, w = 320 and h = 192.
        if (st_.chart3D) {
            h = w / 2 + w / 10;
            if (h > area_.height()) {
                const int e = area_.height() - (2 * area_.height()) / 10;
                w = 2 * e;
                h = e + (2 * e) / 10;
            }
        } else {
            w = std::min(area_.width(), area_.height());
            h = w;
        }
        // The width is forced odd (320 becomes 319); below 3 px nothing is laid out.
        if (w % 2 == 0)
            --w;
        if (w < 3)
            return;
        // The pie is centred on h, which includes the rim, so the face ellipse sits at the top and
        // the rim hangs below it.
        const int x = area_.x() + (area_.width() - w) / 2;
        const int y = area_.y() + (area_.height() - h) / 2;
        const int thickness = st_.chart3D ? w / 10 : 0;
        const QRectF face(x, y, w, st_.chart3D ? w / 2 : w);
        // Doughnut rings split the band between the full radius and the 1/3 hole evenly, outermost
        // first: two rings run from 1 to 2/3 and from 2/3 to 1/3. A pie uses inner factor 0, and
        // only the first ring gets the 3D rim.
        const double hole = 1.0 / 3;
        for (int s = 1; s <= rings; ++s) {
            const double outer = doughnut ? 1 - (s - 1) * (1 - hole) / rings : 1;
            const double inner = doughnut ? 1 - s * (1 - hole) / rings : 0;
            slices(s, Scaled(face, outer), Scaled(face, inner), s == 1 ? thickness : 0, labels);
        }
    }

    static QRectF Scaled(const QRectF& r, double f)
    {
        // Keeps the centre and multiplies both sides by f; f = 0 gives an empty rect, which
        // slices() reads as a plain pie.
        const QPointF c = r.center();
        return QRectF(c.x() - r.width() * f / 2, c.y() - r.height() * f / 2, r.width() * f, r.height() * f);
    }

    static QPointF OnEllipse(const QRectF& r, double degrees)
    {
        // Angles run counter-clockwise from three o'clock, with y negated because screen y grows
        // downward; this matches QPainterPath's arc angles.
        const double a = qDegreesToRadians(degrees);
        return {r.center().x() + r.width() / 2 * std::cos(a), r.center().y() - r.height() / 2 * std::sin(a)};
    }

    // The slices of one series on the ring between outer and inner (a pie when
    // inner is empty), from twelve o'clock clockwise.
    void slices(int series, const QRectF& outer, const QRectF& inner, int thickness, bool labels)
    {
        // Slices are sized by absolute values, so negative values still get a wedge, and an
        // all-zero series draws nothing.
        double sum = 0;
        for (int p = 1; p <= m_.pointCount(); ++p)
            sum += std::fabs(m_.value(series, p));
        if (sum == 0)
            return;
        // below is the outer ellipse moved down by the rim thickness, the lower edge of the rim.
        const QRectF below = outer.translated(0, thickness);
        // 90 degrees is twelve o'clock; spans are negative, so the arcs go clockwise. Values 1 and
        // 3 give spans of -90 and -270.
        double start = 90;
        for (int p = 1; p <= m_.pointCount(); ++p) {
            const double span = -360.0 * std::fabs(m_.value(series, p)) / sum;
            if (span == 0)
                continue;
            const QColor color = m_.elementColor(series, p);
            ChartElement e{series, p, {}, {}};
            const double end = start + span;
            // The visible part of the rim is the front half, -180 to 0 degrees.
            const double lo = std::max(end, -180.0);
            const double hi = std::min(start, 0.0);
            // Only the part of the slice between -180 and 0 shows a rim. A slice from 90 to -90
            // gives lo -90 and hi 0; one from -200 to -250 gives lo -180 and hi -200, so it gets
            // no rim.
            if (thickness > 0 && lo < hi) {
                // The rim runs along the outer arc from hi to lo, drops to the lower ellipse,
                // returns along it, and closes.
                QPainterPath side;
                side.arcMoveTo(outer, hi);
                side.arcTo(outer, hi, lo - hi);
                side.lineTo(OnEllipse(below, lo));
                side.arcTo(below, lo, hi - lo);
                side.closeSubpath();
                e.faces.append({side, color.darker(150), {}, 1});
            }
            QPainterPath face;
            // A pie wedge starts at the centre. A ring segment runs along the outer arc forward
            // and the inner arc backward from end, and the close joins the two.
            if (inner.isEmpty()) {
                face.moveTo(outer.center());
                face.arcTo(outer, start, span);
            } else {
                face.arcMoveTo(outer, start);
                face.arcTo(outer, start, span);
                face.arcTo(inner, end, -span);
            }
            face.closeSubpath();
            e.faces.append({face, color, {}, 1});
            // The hit shape is the union of all faces, so the rim is hittable too.
            for (const ChartFace& f : e.faces)
                e.shape.addPath(f.path);
            L_.elements.append(e);
            if (labels)
                sliceLabel(series, p, outer, inner, (start + end) / 2, thickness);
            // The next slice starts where this one ends, continuing clockwise.
            start = end;
        }
    }

    void sliceLabel(int series, int point, const QRectF& outer, const QRectF& inner, double middle, int thickness)
    {
        const QString text = SliceLabel(m_, series, point);
        if (text.isEmpty())
            return;
        const QSize size = TextSize(L_.font, text);
        QPointF at;
        // Pie labels sit just outside the ellipse at the mid-angle, pushed out by half their size
        // plus 3 px along each axis. Labels in the lower half (sin < 0) also drop by the rim
        // thickness. Doughnut labels are centred halfway between the ring's two ellipses.
        if (inner.isEmpty()) {
            const double a = qDegreesToRadians(middle);
            at = OnEllipse(outer, middle);
            at += QPointF(std::cos(a) * (size.width() / 2.0 + 3), -std::sin(a) * (size.height() / 2.0 + 3));
            if (std::sin(a) < 0)
                at.ry() += thickness;
        } else {
            at = (OnEllipse(outer, middle) + OnEllipse(inner, middle)) / 2;
        }
        // The label rect is centred on at and rounded to whole pixels.
        const QRect rect(int(std::lround(at.x() - size.width() / 2.0)), int(std::lround(at.y() - size.height() / 2.0)),
                         size.width(), size.height());
        L_.labels.append({rect, text, Qt::AlignCenter, false});
    }

    // ---- value kinds

    double number(int s, int p) const { return IsPercentKind(st_.kind) ? m_.share(s, p) / 100.0 : m_.value(s, p); }

    // Screen position of a value along the value axis.
    double valuePos(double v) const
    {
        // scale.negative and scale.positive are the extents below and above zero. With negative
        // 10, positive 30 and ph_ 200 on a vertical axis, value 0 lands at pt_ + 150, positive 30
        // at pt_ and -10 at the bottom.
        const double span = L_.scale.negative + L_.scale.positive;
        if (horizontal_)
            return pl_ + (L_.scale.negative + v) * pw_ / span;
        return pt_ + (L_.scale.positive - v) * ph_ / span;
    }

    void axes()
    {
        const TCKind kind = st_.kind;
        horizontal_ = IsHorizontalKind(kind);
        L_.scale = m_.axis();
        const QList<double> values = AxisLabelValues(L_.scale);
        QStringList valueTexts;
        int valueW = 0;
        for (double v : values) {
            valueTexts.append(ChartNumberText(v));
            valueW = std::max(valueW, TextWidth(L_.font, valueTexts.last()));
        }
        // A bar chart of one point names its bars after the series.
        byseries_ = kind == ckBar && m_.pointCount() == 1;
        // Categories are the series for a one-point bar chart, otherwise the points.
        categories_ = byseries_ ? m_.seriesCount() : m_.pointCount();
        QStringList catTexts;
        int catW = 0;
        for (int i = 1; i <= categories_; ++i) {
            catTexts.append(byseries_ ? m_.seriesLabel(i) : m_.pointLabel(i));
            catW = std::max(catW, TextWidth(L_.font, catTexts.last()));
        }
        const bool rotate = st_.options & coRotateBottomLabel;
        const int H = H_;
        // Label room is reserved before the depth is taken. Vertical kinds put category labels
        // below (catW tall when rotated) and values on the left; horizontal kinds swap the two.
        if (!horizontal_) {
            if (st_.xAxis & aoLabel)
                area_.setBottom(area_.bottom() - (rotate ? catW + H / 2 : H + H / 2));
            if (st_.yAxis & aoLabel)
                area_.setLeft(area_.left() + valueW + H / 2);
        } else {
            if (st_.xAxis & aoLabel)
                area_.setLeft(area_.left() + catW + H / 2);
            if (st_.yAxis & aoLabel)
                area_.setBottom(area_.bottom() - (rotate ? valueW + H / 2 : H + H / 2));
        }
        // depth() shrinks the area for 3D. The value-axis extent is then rounded down to an even
        // number of pixels, so 301 becomes 300.
        depth(area_);
        if (horizontal_)
            area_.setWidth(area_.width() & ~1);
        else
            area_.setHeight(area_.height() & ~1);
        L_.plot = area_;
        pl_ = area_.x();
        pt_ = area_.y();
        // The extents are clamped to at least 1 pixel.
        pw_ = std::max(area_.width(), 1);
        ph_ = std::max(area_.height(), 1);
        const int D = L_.depth;
        // The hit area includes the 3D band above and to the right. 2D lines get 5 px all round,
        // so markers on the plot's edge can be hit.
        L_.hitArea = area_.adjusted(0, -D, D, 0);
        if (kind == ckLine && !st_.chart3D)
            L_.hitArea = area_.adjusted(-5, -5, 5, 5);
        walls(values);
        // The walls come first, then the series, then the labels, which is also the painting order
        // of the lists.
        switch (kind) {
        case ckLine: lines(); break;
        case ckArea: case ckSArea: case ckS100Area: areas(); break;
        default: bars(); break;
        }
        axisLabels(values, valueTexts, catTexts, valueW, catW, rotate);
    }

    void depth(QRect& area)
    {
        const TCKind kind = st_.kind;
        const int ns = m_.seriesCount();
        const int np = m_.pointCount();
        // slices_ is reset to zero for every series, so 2D layouts read zero offsets.
        slices_.assign(ns, 0);
        L_.depth = 0;
        if (!st_.chart3D)
            return;
        const double part = st_.percent3D / 100.0;
        const double base = horizontal_ ? area.height() : area.width();
        double d = 0;
        // The depth is percent3D of the category-axis extent. Lines, areas and multi-point bars
        // give each series part of what is left over np: base 300, np 3, part 0.3 and two series
        // give 30 and then 27, a total of 57. Single-point bars use base/ns, HBar base/(ns*np),
        // and the other kinds base/np.
        if (kind == ckLine || kind == ckArea || (kind == ckBar && np > 1)) {
            double left = base;
            for (int s = 0; s < ns; ++s) {
                slices_[s] = left / np * part;
                d += slices_[s];
                left -= slices_[s];
            }
        } else if (kind == ckBar) {
            d = base / ns * part;
        } else if (kind == ckHBar) {
            d = base / (ns * np) * part;
        } else {
            d = base / np * part;
        }
        L_.depth = int(d);
        // The plot gives up the depth at its top and right, so the receding back wall fits inside
        // the area.
        area.setTop(area.top() + L_.depth);
        area.setRight(area.right() - L_.depth);
    }

    void walls(const QList<double>& values)
    {
        const int D = L_.depth;
        const double l = pl_, t = pt_, r = pl_ + pw_, b = pt_ + ph_;
        // In 3D the back wall is shifted up-right by D, with a left side wall and a floor, each a
        // little darker. In 2D there is one rectangle. All of them are outlined in the fore
        // colour.
        if (D > 0) {
            L_.walls.append({Rect(l + D, t - D, r + D, b - D), wall_, L_.foreColor, 1});
            L_.walls.append({Polygon({{l, t}, {l + D, t - D}, {l + D, b - D}, {l, b}}), wall_.darker(110), L_.foreColor, 1});
            L_.walls.append({Polygon({{l, b}, {l + D, b - D}, {r + D, b - D}, {r, b}}), wall_.darker(120), L_.foreColor, 1});
        } else {
            L_.walls.append({Rect(l, t, r, b), wall_, L_.foreColor, 1});
        }
        if (st_.yAxis & aoGrid) {
            for (int i = 0; i < values.size(); ++i)
                wallLine(L_.gridLines, int(std::lround(labelPos(i))), horizontal_);
        }
        if (st_.xAxis & aoGrid) {
            const int length = horizontal_ ? ph_ : pw_;
            for (int i = 1; i < categories_; ++i)
                wallLine(L_.gridLines, (horizontal_ ? pt_ : pl_) + int(std::lround(double(length) * i / categories_)), !horizontal_);
        }
        // The zero line is always added, at the value axis's 0.
        wallLine(L_.zeroLines, int(std::lround(valuePos(0))), horizontal_);
    }

    // A line across the back wall, continued over the floor (a vertical line at
    // x = at) or over the side wall (a horizontal one at y = at) in 3D.
    void wallLine(QList<QLine>& into, int at, bool vertical) const
    {
        // In 3D the line sits on the back wall, shifted by D, and a diagonal joins it to the front
        // edge across the floor or the side wall.
        const int D = L_.depth;
        if (vertical) {
            into.append(QLine(at + D, pt_ - D, at + D, pt_ + ph_ - D));
            if (D > 0)
                into.append(QLine(at, pt_ + ph_, at + D, pt_ + ph_ - D));
        } else {
            into.append(QLine(pl_ + D, at - D, pl_ + pw_ + D, at - D));
            if (D > 0)
                into.append(QLine(pl_, at, pl_ + D, at - D));
        }
    }

    // Where the i-th label of the value axis stands (labels run from the top
    // down, or from the left for the horizontal kinds).
    double labelPos(int i) const
    {
        // With n intervals, label i of a vertical axis sits i/n down from the top; n = 4 and ph_
        // 200 put label 1 at pt_ + 50. On horizontal axes label 0 is at the right end.
        const int n = L_.scale.intervals;
        return horizontal_ ? pl_ + double(pw_) * (n - i) / n : pt_ + double(ph_) * i / n;
    }

    void bars()
    {
        const TCKind kind = st_.kind;
        const int ns = m_.seriesCount();
        const int np = m_.pointCount();
        const int D = L_.depth;
        // Each category gets one slot along the category axis, with a gap of slot/8 + 1 px on each
        // side unless coBarNoGap is set; a 40 px slot gives gaps of 6 and a 28 px bar.
        const double slot = double(horizontal_ ? ph_ : pw_) / categories_;
        const double gap = (st_.options & coBarNoGap) ? 0 : int(slot) / 8 + 1;
        // A bar along the value axis from a to b, across it from c0 to c1.
        const auto bar = [&](int s, int p, double a, double b, double c0, double c1, double depth, double offset) {
            // The value ends are ordered, so the front rect is normalised for negative values.
            // offset shifts bars of series standing further back up and to the right.
            const double v0 = valuePos(a), v1 = valuePos(b);
            QRectF front = horizontal_ ? QRectF(QPointF(std::min(v0, v1), c0), QPointF(std::max(v0, v1), c1))
                                       : QRectF(QPointF(c0, std::min(v0, v1)), QPointF(c1, std::max(v0, v1)));
            front.translate(offset, -offset);
            L_.elements.append(Box(s, p, front, std::max(depth, 0.0), m_.elementColor(s, p)));
        };
        const double start = horizontal_ ? pt_ : pl_;
        if (IsStackedKind(kind)) {
            // Stacked boxes take the depth less D/8 + 2 as margin (D 24 gives 19). Horizontal
            // stacks emit points from the bottom slot upwards, so each box's top face is covered
            // by the stack above it.
            const double depth = D - (D / 8 + 2);
            const auto pointOrder = [&](int i) { return horizontal_ ? np - i + 1 : i; };
            for (int i = 1; i <= np; ++i) {
                const int p = pointOrder(i);
                const double c0 = start + (p - 1) * slot + gap;
                const double c1 = start + p * slot - gap;
                // minus starts at the sum of all negatives. With series values -2 and -3, minus is
                // -5: series 2 spans -5..-2 and series 1 spans -2..0, so series 1 lies nearest to
                // zero.
                double minus = 0;
                for (int s = 1; s <= ns; ++s)
                    minus += std::min(number(s, p), 0.0);
                // Negative parts from the far end towards zero, then the positive ones outwards.
                for (int s = ns; s >= 1; --s) {
                    const double v = number(s, p);
                    if (v < 0) {
                        bar(s, p, minus, minus - v, c0, c1, depth, 0);
                        minus -= v;
                    }
                }
                double plus = 0;
                for (int s = 1; s <= ns; ++s) {
                    const double v = number(s, p);
                    if (v >= 0) {
                        bar(s, p, plus, plus + v, c0, c1, depth, 0);
                        plus += v;
                    }
                }
            }
            return;
        }
        // Side by side across the slot; in 3D every bar has the whole depth.
        const double fullDepth = D - (D / 8 + 2);
        // A one-point bar chart has one slot per series.
        if (byseries_) {
            for (int s = 1; s <= ns; ++s)
                bar(s, 1, 0, number(s, 1), start + (s - 1) * slot + gap, start + s * slot - gap, fullDepth, 0);
            return;
        }
        if (horizontal_) {
            // From the bottom up, so that each bar covers the top of the one below.
            const double inner = (slot - 2 * gap) / ns;
            for (int p = np; p >= 1; --p) {
                for (int s = ns; s >= 1; --s) {
                    const double c0 = start + (p - 1) * slot + gap + (s - 1) * inner;
                    bar(s, p, 0, number(s, p), c0, c0 + inner, fullDepth, 0);
                }
            }
            return;
        }
        // Vertical bars of several points: in 3D the series stand one behind the other.
        const double E = D > 0 ? double(D) / ns : 0;
        const double depth = D > 0 ? E - (int(E) / 8 + 2) : 0;
        const double inner = D > 0 ? slot - 2 * gap : (slot - 2 * gap) / ns;
        for (int s = ns; s >= 1; --s) {
            for (int p = 1; p <= np; ++p) {
                const double c0 = start + (p - 1) * slot + gap + (D > 0 ? 0 : (s - 1) * inner);
                bar(s, p, 0, number(s, p), c0, c0 + inner, depth, (s - 1) * E);
            }
        }
    }

    // The point positions of a series along the plot, at the slots' centres.
    QList<QPointF> linePoints(const std::function<double(int)>& valueOf) const
    {
        QList<QPointF> out;
        const int np = m_.pointCount();
        // Points sit at slot centres, pl_ + (p - 0.5) * slot, always along x, because line and
        // area kinds are vertical.
        const double slot = double(pw_) / np;
        for (int p = 1; p <= np; ++p)
            out.append(QPointF(pl_ + (p - 0.5) * slot, valuePos(valueOf(p))));
        return out;
    }

    static QPainterPath Marker(int style, QPointF c, double r)
    {
        QPainterPath path;
        // r is the half-size. Style 1 is a square, 2 a circle, 3 an upward triangle, 4 a diamond,
        // and any other a downward triangle.
        switch (style) {
        case 1: return Rect(c.x() - r, c.y() - r, c.x() + r, c.y() + r);
        case 2: path.addEllipse(c, r, r); return path;
        case 3: return Polygon({{c.x(), c.y() - r}, {c.x() + r, c.y() + r}, {c.x() - r, c.y() + r}});
        case 4: return Polygon({{c.x(), c.y() - r}, {c.x() + r, c.y()}, {c.x(), c.y() + r}, {c.x() - r, c.y()}});
        default: return Polygon({{c.x() - r, c.y() - r}, {c.x() + r, c.y() - r}, {c.x(), c.y() + r}});
        }
    }

    void lines()
    {
        const int ns = m_.seriesCount();
        const int np = m_.pointCount();
        const bool stair = st_.options & coLineStair;
        const double slot = double(pw_) / np;
        // Markers have a radius of H/3, at least 3 px.
        const double r = std::max(3, H_ / 3);
        double offset = 0;
        // Each series sits at the sum of the earlier series' depth slices; slices of 30 and 27
        // give offsets 0 and 30.
        QList<double> offsets(ns, 0);
        for (int s = 0; s < ns; ++s) {
            offsets[s] = offset;
            offset += slices_[s];
        }
        // Series are emitted from the last to the first, so the front series is painted last.
        for (int s = ns; s >= 1; --s) {
            const QList<QPointF> pts = linePoints([&](int p) { return number(s, p); });
            // The path the line takes, each piece owned by a point.
            QList<QPointF> path;
            QList<int> owner;
            for (int p = 1; p <= np; ++p) {
                // In stair mode, or with a single point, each point is a flat step across its
                // whole slot, made of two path points. Otherwise there is one vertex per point.
                // owner[i] names the point that owns the segment from path[i] to path[i+1].
                if (stair || np == 1) {
                    path.append(QPointF(pl_ + (p - 1) * slot, pts[p - 1].y()));
                    owner.append(p);
                    path.append(QPointF(pl_ + p * slot, pts[p - 1].y()));
                } else {
                    path.append(pts[p - 1]);
                }
                owner.append(p);
            }
            const QColor color = m_.elementColor(s, 1);
            // In 3D each segment is a ribbon going back by d from the series offset: lighter when
            // it rises on screen, darker when it falls, unchanged when flat. Each segment is its
            // own element, owned by a point.
            if (st_.chart3D) {
                const double o = offsets[s - 1];
                const double d = slices_[s - 1];
                for (int i = 0; i + 1 < path.size(); ++i) {
                    const QPointF a = path[i] + QPointF(o, -o);
                    const QPointF b = path[i + 1] + QPointF(o, -o);
                    ChartElement e{s, owner[i], {}, {}};
                    const QColor shade = b.y() < a.y() ? color.lighter(120) : a.y() < b.y() ? color.darker(130) : color;
                    e.faces.append({Polygon({a, b, b + QPointF(d, -d), a + QPointF(d, -d)}), shade, {}, 1});
                    e.shape = e.faces.first().path;
                    L_.elements.append(e);
                }
                continue;
            }
            // The 2D line is an element with point 0, which HitTest skips. Its colour sits in the
            // same face position as the wall outline colour.
            ChartElement line{s, 0, {}, {}};
            QPainterPath stroke;
            stroke.addPolygon(QPolygonF(path));
            line.faces.append({stroke, {}, color, st_.lineWidth});
            L_.elements.append(line);
            for (int p = 1; p <= np; ++p) {
                ChartElement e{s, p, {}, {}};
                // Every point gets a square hit shape of radius r + 1, even when coLineShowMarker
                // hides the marker itself.
                const QPainterPath marker = Marker(m_.seriesStyle(s), pts[p - 1], r);
                if (st_.options & coLineShowMarker)
                    e.faces.append({marker, color, {}, 1});
                e.shape = Marker(1, pts[p - 1], r + 1);
                L_.elements.append(e);
            }
        }
    }

    void areas()
    {
        const TCKind kind = st_.kind;
        const int ns = m_.seriesCount();
        const int np = m_.pointCount();
        // Every kind other than ckArea stacks, and below carries the running top of each point.
        // Plain areas are emitted from the last series to the first.
        const bool stacked = kind != ckArea;
        // 3D stacks of plain sums are stacks of magnitudes.
        const bool magnitudes = kind == ckSArea && st_.chart3D;
        const auto valueOf = [&](int s, int p) { return magnitudes ? std::fabs(number(s, p)) : number(s, p); };
        QList<double> below(np + 1, 0.0);
        double offset = 0;
        QList<double> offsets(ns + 1, 0);
        for (int s = 1; s <= ns; ++s) {
            offsets[s] = offset;
            offset += slices_[s - 1];
        }
        QList<int> order;
        for (int s = 1; s <= ns; ++s)
            order.append(stacked ? s : ns - s + 1);
        for (int s : order) {
            QList<double> low(np + 1, 0.0);
            QList<double> high(np + 1, 0.0);
            for (int p = 1; p <= np; ++p) {
                // For values 2 and 3 at a point, series 1 spans 0..2 and series 2 spans 2..5.
                low[p] = stacked ? below[p] : 0;
                high[p] = low[p] + valueOf(s, p);
                below[p] = high[p];
            }
            QList<QPointF> top = linePoints([&](int p) { return high[p]; });
            QList<QPointF> bottom = linePoints([&](int p) { return low[p]; });
            // A single point is widened to a flat band across the whole plot.
            if (np == 1) {  // one point spans the plot
                top = {QPointF(pl_, top[0].y()), QPointF(pl_ + pw_, top[0].y())};
                bottom = {QPointF(pl_, bottom[0].y()), QPointF(pl_ + pw_, bottom[0].y())};
            }
            // Plain areas each sit at their series offset with their own slice of depth; stacked
            // areas share the whole depth with no offset.
            const double o = stacked ? 0 : offsets[s];
            const double d = st_.chart3D ? (stacked ? L_.depth : slices_[s - 1]) : 0;
            const QPointF shift(o, -o);
            const QPointF back(d, -d);
            const QColor color = m_.elementColor(s, 1);
            const int n = int(top.size());
            // The pieces of the area, one per point, meeting halfway between points.
            for (int i = 0; i < n; ++i) {
                const int p = np == 1 ? 1 : i + 1;
                const auto mid = [&](const QList<QPointF>& line, int j, int k) { return (line[j] + line[k]) / 2; };
                const QPointF tl = i > 0 ? mid(top, i - 1, i) : top[i];
                const QPointF tr = i + 1 < n ? mid(top, i, i + 1) : top[i];
                const QPointF bl = i > 0 ? mid(bottom, i - 1, i) : bottom[i];
                const QPointF br = i + 1 < n ? mid(bottom, i, i + 1) : bottom[i];
                ChartElement e{s, p, {}, {}};
                // The piece is a hexagon: left midpoints, the point's own top, right midpoints,
                // and the point's own bottom.
                QPainterPath front = Polygon({bl + shift, tl + shift, top[i] + shift, tr + shift, br + shift, bottom[i] + shift});
                if (np == 1)
                    front = Polygon({bottom[0] + shift, top[0] + shift, top[1] + shift, bottom[1] + shift});
                e.faces.append({front, color, {}, 0});
                if (d > 0) {
                    // The top of the area going back, in the piece's two halves.
                    QList<QPointF> edge = np == 1 ? QList<QPointF>{top[0], top[1]} : QList<QPointF>{tl, top[i], tr};
                    for (qsizetype k = 0; k + 1 < edge.size(); ++k) {
                        const QPointF a = edge[k] + shift;
                        const QPointF b = edge[k + 1] + shift;
                        e.faces.append({Polygon({a, b, b + back, a + back}), color.lighter(130), {}, 0});
                    }
                }
                for (const ChartFace& f : e.faces)
                    e.shape.addPath(f.path);
                L_.elements.append(e);
                // With one point, top holds two points but there is only one piece.
                if (np == 1)
                    break;
            }
            // The outline over the pieces.
            ChartElement edge{s, 0, {}, {}};
            QPolygonF outline;
            for (const QPointF& q : top)
                outline.append(q + shift);
            for (qsizetype i = bottom.size() - 1; i >= 0; --i)
                outline.append(bottom[i] + shift);
            QPainterPath edgePath;
            edgePath.addPolygon(outline);
            edgePath.closeSubpath();
            if (d > 0) {
                edgePath.moveTo(top.first() + shift);
                edgePath.lineTo(top.first() + shift + back);
                for (const QPointF& q : top)
                    edgePath.lineTo(q + shift + back);
                edgePath.lineTo(top.last() + shift);
                edgePath.moveTo(top.last() + shift + back);
                edgePath.lineTo(bottom.last() + shift + back);
                edgePath.lineTo(bottom.last() + shift);
                QPainterPath end = Polygon({top.last() + shift, top.last() + shift + back, bottom.last() + shift + back,
                                            bottom.last() + shift});
                edge.faces.append({end, color.darker(150), {}, 1});
            }
            edge.faces.append({edgePath, {}, {}, 1});
            L_.elements.append(edge);
        }
    }

    void axisLabels(const QList<double>& values, const QStringList& valueTexts, const QStringList& catTexts, int valueW,
                    int catW, bool rotate)
    {
        const int H = H_;
        // Ticks are H/4 long and point outward from the plot.
        const int tick = H / 4;
        const int pb = pt_ + ph_;
        // Value axis.
        for (int i = 0; i < values.size(); ++i) {
            const int at = int(std::lround(labelPos(i)));
            if (st_.yAxis & aoTick)
                L_.ticks.append(horizontal_ ? QLine(at, pb, at, pb + tick) : QLine(pl_ - tick, at, pl_, at));
            if (!(st_.yAxis & aoLabel))
                continue;
            // Vertical kinds right-align value labels left of the plot in valueW. Horizontal kinds
            // put them below, centred in 2*valueW, or rotated when coRotateBottomLabel is set.
            if (!horizontal_)
                L_.labels.append({QRect(pl_ - H / 2 - valueW, at - H / 2, valueW, H), valueTexts[i], Qt::AlignRight | Qt::AlignVCenter, false});
            else if (rotate)
                L_.labels.append({QRect(at - H / 2, pb + H / 4, H, valueW), valueTexts[i], Qt::AlignRight | Qt::AlignVCenter, true});
            else
                L_.labels.append({QRect(at - valueW, pb + H / 4, 2 * valueW, H), valueTexts[i], Qt::AlignHCenter | Qt::AlignTop, false});
        }
        // Category axis: where the labels would run into each other, every n-th.
        const double slot = double(horizontal_ ? ph_ : pw_) / categories_;
        // Horizontal or rotated labels need H across the slot; others need catW plus an H/2 gap. A
        // slot of 30, catW 70 and H 16 give ceil(78/30) = 3, so every third label shows, each with
        // 90 px of room.
        const int step = CategoryLabelStep(slot, horizontal_ || rotate ? H : catW, horizontal_ || rotate ? 0 : H / 2);
        const int room = int(step * slot);
        // Ticks go at all categories_ + 1 slot boundaries; labels go only at multiples of step,
        // centred in their slot.
        for (int i = 0; i <= categories_; ++i) {
            const int at = int(std::lround((horizontal_ ? pt_ : pl_) + i * slot));
            if (st_.xAxis & aoTick)
                L_.ticks.append(horizontal_ ? QLine(pl_ - tick, at, pl_, at) : QLine(at, pb, at, pb + tick));
            if (!(st_.xAxis & aoLabel) || i == categories_ || i % step != 0)
                continue;
            const int centre = int(std::lround((horizontal_ ? pt_ : pl_) + (i + 0.5) * slot));
            if (horizontal_)
                L_.labels.append({QRect(pl_ - H / 2 - catW, centre - H / 2, catW, H), catTexts[i], Qt::AlignRight | Qt::AlignVCenter, false});
            else if (rotate)
                L_.labels.append({QRect(centre - H / 2, pb + H / 4, H, catW), catTexts[i], Qt::AlignRight | Qt::AlignVCenter, true});
            else
                L_.labels.append({QRect(centre - room / 2, pb + H / 4, room, H), catTexts[i], Qt::AlignHCenter | Qt::AlignTop, false});
        }
    }

    const ChartModel& m_;
    const ChartSettings& st_;
    ChartLayout L_;
    QColor wall_;
    int H_ = 0;
    QRect area_;
    bool horizontal_ = false;
    bool byseries_ = false;
    int categories_ = 1;
    std::vector<double> slices_;  // per series, the slice of the depth (line and area kinds)
    int pl_ = 0, pt_ = 0, pw_ = 1, ph_ = 1;
};

}  // namespace

ChartLayout LayoutChart(const ChartModel& model, QSize size) { return Layouter(model, size).run(); }

ChartHit HitTest(const ChartLayout& layout, QPoint point)
{
    ChartHit hit;
    // Inside legendRect the legend decides alone: a point between entries returns an empty hit
    // instead of reaching the chart elements.
    if (layout.legendShown && layout.legendRect.contains(point)) {
        for (const ChartLegendEntry& entry : layout.legend) {
            if (entry.box.contains(point)) {
                hit.legend = entry.index;
                hit.outline.addRect(entry.box);
                return hit;
            }
        }
        return hit;
    }
    if (!layout.hitArea.contains(point))
        return hit;
    // The list is searched backwards, so the element painted last wins. Only elements with a point
    // (point > 0) count.
    for (qsizetype i = layout.elements.size() - 1; i >= 0; --i) {
        const ChartElement& e = layout.elements[i];
        if (e.point > 0 && e.shape.contains(point)) {
            hit.series = e.series;
            hit.point = e.point;
            hit.outline = e.shape;
            return hit;
        }
    }
    return hit;
}

QString HintText(const ChartModel& model, const ChartHit& hit)
{
    // A legend hit gives only the entry's name. Stacked area kinds show only the series name.
    const TCKind kind = model.settings().kind;
    const bool pieKind = IsPieKind(kind);
    if (hit.legend > 0)
        return pieKind ? model.pointLabel(hit.legend) : model.seriesLabel(hit.legend);
    if (hit.series <= 0 || hit.point <= 0)
        return QString();
    if (kind == ckSArea || kind == ckS100Area)
        return model.seriesLabel(hit.series);
    const THintOptions options = model.settings().hintOptions;
    const bool plain = kind == ckLine || kind == ckBar || kind == ckArea || kind == ckHBar;
    QStringList lines;
    if (options & hoSeries)
        lines.append(model.seriesLabel(hit.series));
    // Plain kinds omit the point name when there is only one point.
    if ((options & hoPoint) && (!plain || model.pointCount() >= 2))
        lines.append(model.pointLabel(hit.point));
    if (options & hoValue)
        lines.append(ChartNumberText(model.value(hit.series, hit.point)));
    // share() is divided by 100 before formatting, the same scaling number() uses for percent
    // kinds.
    if ((options & hoPercent) && (pieKind || IsPercentKind(kind)))
        lines.append(ChartNumberText(model.share(hit.series, hit.point) / 100.0) + u'%');
    return lines.join(u'\n');
}

QString SliceLabel(const ChartModel& model, int series, int point)
{
    // The parts are name, value and percent. All three give "name\nvalue (p%)", percent alone
    // gives "p%", and name with percent gives "name\np%".
    const TCOptions options = model.settings().options;
    const bool name = options & coPieShowLabel;
    const bool value = options & coPieShowValue;
    QString text;
    if (name)
        text = model.pointLabel(point);
    if (value)
        text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + ChartNumberText(model.value(series, point));
    if (options & coPieShowPercent) {
        const QString percent = ChartNumberText(model.share(series, point) / 100.0);
        if (text.isEmpty())
            text = percent + u'%';
        else if (name && value)
            text += QStringLiteral(" (") + percent + QStringLiteral("%)");
        else
            text += u'\n' + percent + u'%';
    }
    return text;
}

QString FitLegendName(const QString& name, const QFont& font, int width)
{
    const QFontMetrics fm(font);
    // A name that fits is returned as is. Widths of up to three average characters get only ".".
    // Otherwise characters are chopped from the end until the rest plus "..." fits, down to just
    // "...".
    if (fm.horizontalAdvance(name) <= width)
        return name;
    if (width <= 3 * fm.averageCharWidth())
        return QStringLiteral(".");
    QString cut = name;
    while (!cut.isEmpty() && fm.horizontalAdvance(cut + QStringLiteral("...")) > width)
        cut.chop(1);
    return cut + QStringLiteral("...");
}

int CategoryLabelStep(double slot, int extent, int gap)
{
    // A zero, negative or NaN slot gives step 1. Otherwise the step is how many slots one label
    // plus its gap needs, at least 1.
    if (!(slot > 0))
        return 1;
    return std::max(1, int(std::ceil((extent + gap) / slot)));
}
