/*
 * Declares the chart widget together with a settings object for its legend and a pop-up window for
 * its hints. TSChart keeps series, points and settings in a ChartModel. Its setters take one of
 * two paths into afterChange: model methods that return whether anything changed, or setSetting,
 * which compares and writes one ChartSettings field. The widget caches a layout, an off-screen
 * image and the hit elements under the mouse and under a press. layout(), image() and paintOn
 * produce the picture at the control's size. hitAt turns a point into a ChartHit, which the mouse
 * handlers use for hints and clicks. TLegend wraps LegendSettings behind properties and a changed
 * signal, so the chart can react to edits made through legend().
 */
#pragma once

#include "chart/chart_layout.h"
#include "chart/chart_model.h"

#include <QImage>
#include <QWidget>

// The legend's settings; every change makes the chart lay itself out again.
class TLegend : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Visible READ visible WRITE setVisible)
    Q_PROPERTY(bool Frame READ frame WRITE setFrame)
    Q_PROPERTY(QColor Color READ color WRITE setColor)
    Q_PROPERTY(SChart::TLegendAlignment Alignment READ alignment WRITE setAlignment)

public:
    explicit TLegend(QObject* parent = nullptr) : QObject(parent) {}

    // Gives read access to the whole legend at once, without the property getters.
    const LegendSettings& settings() const { return settings_; }
    // Copies the four values.
    void assign(const TLegend& other);

    bool visible() const { return settings_.visible; }
    void setVisible(bool v);
    bool frame() const { return settings_.frame; }
    void setFrame(bool v);
    QColor color() const { return settings_.color; }
    void setColor(const QColor& c);
    SChart::TLegendAlignment alignment() const { return settings_.alignment; }
    void setAlignment(SChart::TLegendAlignment a);

signals:
    void changed();

private:
    void set(const LegendSettings& next);
    LegendSettings settings_;
};

// The hint's pop-up: tool-tip colours, a one-pixel border, lets the mouse through.
class TSCHintWindow : public QWidget {
    Q_OBJECT

public:
    TSCHintWindow();
    // Opens with its lower left corner at the global point.
    void showAt(const QString& text, QPoint global);
    QString text() const { return text_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

// The program's chart control: series x points drawn as one of twelve kinds,
// with title, captions, legend, axes, a 3D look, hints under the mouse and a
// click that tells which element was hit. The events of the design are the
// signals changed (OnChange), elementClicked (OnClick) and hintRequested
// (OnGetHint, which may change the text).
class TSChart : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int NSeries READ nSeries WRITE setNSeries)
    Q_PROPERTY(int NPoint READ nPoint WRITE setNPoint)
    Q_PROPERTY(SChart::TCKind Kind READ kind WRITE setKind)
    Q_PROPERTY(SChart::TCOptions Options READ options WRITE setOptions)
    Q_PROPERTY(SChart::THintOptions HintOptions READ hintOptions WRITE setHintOptions)
    Q_PROPERTY(QString Title READ title WRITE setTitle)
    Q_PROPERTY(QFont TitleFont READ titleFont WRITE setTitleFont)
    Q_PROPERTY(QString TopCaption READ topCaption WRITE setTopCaption)
    Q_PROPERTY(QString LeftCaption READ leftCaption WRITE setLeftCaption)
    Q_PROPERTY(QString BottomCaption READ bottomCaption WRITE setBottomCaption)
    Q_PROPERTY(int BorderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(QColor ForeColor READ foreColor WRITE setForeColor)
    Q_PROPERTY(QColor BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(QColor GridColor READ gridColor WRITE setGridColor)
    Q_PROPERTY(QColor WallColor READ wallColor WRITE setWallColor)
    Q_PROPERTY(bool Chart3D READ chart3D WRITE setChart3D)
    Q_PROPERTY(int LineWidth READ lineWidth WRITE setLineWidth)
    Q_PROPERTY(int Percent3D READ percent3D WRITE setPercent3D)
    Q_PROPERTY(bool BufferedDisplay READ bufferedDisplay WRITE setBufferedDisplay)
    Q_PROPERTY(SChart::TAxisOptions XAxis READ xAxis WRITE setXAxis)
    Q_PROPERTY(SChart::TAxisOptions YAxis READ yAxis WRITE setYAxis)
    Q_PROPERTY(TLegend* Legend READ legend)
    Q_PROPERTY(bool ShowHint READ showHint WRITE setShowHint)

public:
    explicit TSChart(QWidget* parent = nullptr);
    ~TSChart() override;

    const ChartModel& model() const { return model_; }

    int nSeries() const { return model_.seriesCount(); }
    // Each model setter returns whether the value actually changed, and afterChange receives that
    // flag as its argument.
    void setNSeries(int n) { afterChange(model_.setSeriesCount(n)); }
    int nPoint() const { return model_.pointCount(); }
    void setNPoint(int n) { afterChange(model_.setPointCount(n)); }
    SChart::TCKind kind() const { return model_.settings().kind; }
    void setKind(SChart::TCKind kind) { afterChange(model_.setKind(kind)); }
    SChart::TCOptions options() const { return model_.settings().options; }
    // Fields without a model setter of their own go through setSetting, which changes nothing when
    // the value is equal.
    void setOptions(SChart::TCOptions v) { setSetting(&ChartSettings::options, v); }
    SChart::THintOptions hintOptions() const { return model_.settings().hintOptions; }
    void setHintOptions(SChart::THintOptions v) { setSetting(&ChartSettings::hintOptions, v); }
    QString title() const { return model_.settings().title; }
    void setTitle(const QString& v) { setSetting(&ChartSettings::title, v); }
    QFont titleFont() const { return model_.settings().titleFont; }
    void setTitleFont(const QFont& v) { setSetting(&ChartSettings::titleFont, v); }
    QString topCaption() const { return model_.settings().topCaption; }
    void setTopCaption(const QString& v) { setSetting(&ChartSettings::topCaption, v); }
    QString leftCaption() const { return model_.settings().leftCaption; }
    void setLeftCaption(const QString& v) { setSetting(&ChartSettings::leftCaption, v); }
    QString bottomCaption() const { return model_.settings().bottomCaption; }
    void setBottomCaption(const QString& v) { setSetting(&ChartSettings::bottomCaption, v); }
    int borderWidth() const { return model_.settings().borderWidth; }
    void setBorderWidth(int v) { afterChange(model_.setBorderWidth(v)); }
    // The getter reports the colour shown on screen, but setSetting compares against the stored
    // field. Reading the property and writing it back can therefore store a concrete palette
    // colour where none was set before.
    QColor foreColor() const { return shownColor(model_.settings().foreColor, QPalette::WindowText); }
    void setForeColor(const QColor& v) { setSetting(&ChartSettings::foreColor, v); }
    QColor backColor() const { return shownColor(model_.settings().backColor, QPalette::Window); }
    void setBackColor(const QColor& v) { setSetting(&ChartSettings::backColor, v); }
    QColor gridColor() const { return shownColor(model_.settings().gridColor, QPalette::Dark); }
    void setGridColor(const QColor& v) { setSetting(&ChartSettings::gridColor, v); }
    QColor wallColor() const { return shownColor(model_.settings().wallColor, QPalette::Button); }
    void setWallColor(const QColor& v) { setSetting(&ChartSettings::wallColor, v); }
    bool chart3D() const { return model_.settings().chart3D; }
    void setChart3D(bool v) { setSetting(&ChartSettings::chart3D, v); }
    int lineWidth() const { return model_.settings().lineWidth; }
    void setLineWidth(int v) { afterChange(model_.setLineWidth(v)); }
    int percent3D() const { return model_.settings().percent3D; }
    void setPercent3D(int v) { afterChange(model_.setPercent3D(v)); }
    bool bufferedDisplay() const { return model_.settings().bufferedDisplay; }
    void setBufferedDisplay(bool v) { setSetting(&ChartSettings::bufferedDisplay, v); }
    SChart::TAxisOptions xAxis() const { return model_.settings().xAxis; }
    void setXAxis(SChart::TAxisOptions v) { setSetting(&ChartSettings::xAxis, v); }
    SChart::TAxisOptions yAxis() const { return model_.settings().yAxis; }
    void setYAxis(SChart::TAxisOptions v) { setSetting(&ChartSettings::yAxis, v); }
    // There is no setter; the legend object stays the same, and its values are changed through it
    // or through TLegend::assign.
    TLegend* legend() const { return legend_; }
    bool showHint() const { return showHint_; }
    void setShowHint(bool v);

    // Data; indices count from 1 and out-of-range calls are ignored.
    double value(int series, int point) const { return model_.value(series, point); }
    void SetValue(int series, int point, double value) { afterChange(model_.setValue(series, point, value)); }
    void SetPointName(int point, const QString& name) { afterChange(model_.setPointName(point, name)); }
    void SetSeriesName(int series, const QString& name) { afterChange(model_.setSeriesName(series, name)); }
    void SetColor(int index, const QColor& color) { afterChange(model_.setColor(index, color)); }
    void ClearData(SChart::TClearWhat what);

    // The picture as it stands, laid out for the control's size.
    const ChartLayout& layout();
    QImage image();
    // Draws the chart into a rectangle of any painter (a printed page), laid out
    // at the control's size and scaled, so that it looks as on the screen.
    void paintOn(QPainter& painter, const QRectF& target);
    // The element under a point of the control.
    ChartHit hitAt(QPoint point);
    // The open hint, or null.
    TSCHintWindow* hintWindow() const { return hint_; }

signals:
    void changed();
    // Carries the series, point and legend indices of the element that was clicked.
    void elementClicked(int series, int point, int legend);
    // The pointer lets a receiver rewrite the hint before it is shown. With a direct connection,
    // the new text is in place when the emit returns.
    void hintRequested(int series, int point, int legend, QString* hint);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Works for any ChartSettings field through a pointer to member, e.g.
    // setSetting(&ChartSettings::title, v).
    template <typename T>
    void setSetting(T ChartSettings::*member, const T& value)
    {
        // An equal value returns here, so a repeated setTitle with the same string neither emits
        // changed nor drops the caches.
        if (model_.settings().*member == value)
            return;
        // editSettings gives mutable access; only after writing is afterChange told that something
        // changed.
        model_.editSettings().*member = value;
        afterChange(true);
    }
    // A false argument means no setting or data changed.
    void afterChange(bool any);
    // A colour as set, or the system colour of its role.
    QColor shownColor(const QColor& set, QPalette::ColorRole role) const;
    void closeHint();
    void setCurrent(const ChartHit& hit);

    ChartModel model_;
    TLegend* legend_ = nullptr;
    TSCHintWindow* hint_ = nullptr;
    ChartLayout layout_;
    // Whether layout_ still matches the model and the control's size.
    bool laidOut_ = false;
    QImage buffer_;
    // Whether buffer_ holds the current picture; it is kept alongside the bufferedDisplay setting.
    bool bufferValid_ = false;
    bool showHint_ = true;
    bool skipMove_ = true;
    ChartHit current_;
    ChartHit pressed_;
};
