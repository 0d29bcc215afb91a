/*
 * Implements the chart widget together with its legend settings and its hover hint window. TLegend
 * holds a LegendSettings value and emits changed only when the value really differs; the chart
 * copies the new legend into its model and calls afterChange. afterChange marks the layout and the
 * paint buffer stale, emits changed and schedules a repaint. layout() recomputes lazily, when the
 * layout is stale or the widget size has changed, and each new layout also drops the buffer, the
 * hovered element and the hint. Mouse moves hit-test the layout to track the hovered element and
 * show a hint; a press and release on the same element emit elementClicked.
 */
#include "controls/chart_control.h"

#include "chart/chart_painter.h"
#include "widgets/form_builders.h"

#include <QMouseEvent>
#include <QPainter>

// Equal settings return early, so a setter given the current value emits nothing.
void TLegend::set(const LegendSettings& next)
{
    if (next == settings_)
        return;
    settings_ = next;
    emit changed();
}

void TLegend::assign(const TLegend& other) { set(other.settings_); }

// Each setter copies the settings, changes one field and goes through set, so the equality check
// applies to every change.
void TLegend::setVisible(bool v)
{
    LegendSettings next = settings_;
    next.visible = v;
    set(next);
}

void TLegend::setFrame(bool v)
{
    LegendSettings next = settings_;
    next.frame = v;
    set(next);
}

void TLegend::setColor(const QColor& c)
{
    LegendSettings next = settings_;
    next.color = c;
    set(next);
}

void TLegend::setAlignment(SChart::TLegendAlignment a)
{
    LegendSettings next = settings_;
    next.alignment = a;
    set(next);
}

// A top-level tool-tip window that ignores the mouse and does not take activation when shown, so
// it never steals focus from the chart.
TSCHintWindow::TSCHintWindow() : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    QFont f = qel::DesignFont();
    f.setPointSize(8);
    setFont(f);
}

void TSCHintWindow::showAt(const QString& text, QPoint global)
{
    text_ = text;
    // The 6×2 padding matches the 3-pixel and 1-pixel insets that paintEvent uses for the text.
    const QSize size = fontMetrics().boundingRect(QRect(), Qt::AlignLeft, text).size() + QSize(6, 2);
    // The window's bottom edge sits at the cursor. For example, with the cursor at y 300 and a
    // text 14 pixels high, the window is 16 high and its top is at 284.
    setGeometry(QRect(QPoint(global.x(), global.y() - size.height()), size));
    show();
    update();
}

void TSCHintWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::ToolTipBase));
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect().adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignTop, text_);
}

TSChart::TSChart(QWidget* parent) : QWidget(parent), legend_(new TLegend(this))
{
    setFont(model_.settings().font);
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(legend_, &TLegend::changed, this, [this] {
        model_.editSettings().legend = legend_->settings();
        afterChange(true);
    });
}

// The hint window has no parent, so the chart must delete it itself.
TSChart::~TSChart() { delete hint_; }

QColor TSChart::shownColor(const QColor& set, QPalette::ColorRole role) const
{
    // An invalid colour means unset, and the palette's role is used instead.
    return set.isValid() ? set : palette().color(role);
}

void TSChart::setShowHint(bool v)
{
    showHint_ = v;
    if (!v)
        closeHint();
}

void TSChart::ClearData(SChart::TClearWhat what)
{
    model_.clearData(what);
    afterChange(true);
}

void TSChart::afterChange(bool any)
{
    if (!any)
        return;
    laidOut_ = false;
    bufferValid_ = false;
    emit changed();
    update();
}

const ChartLayout& TSChart::layout()
{
    // A resize makes the stored layout stale even without a model change.
    if (!laidOut_ || layout_.size != size()) {
        layout_ = LayoutChart(model_, size());
        laidOut_ = true;
        bufferValid_ = false;
        // The next mouse move is ignored, because a repaint after relayout can produce one that
        // the user did not cause.
        skipMove_ = true;
        current_ = {};
        closeHint();
    }
    return layout_;
}

QImage TSChart::image()
{
    QImage img(size(), QImage::Format_RGB32);
    QPainter painter(&img);
    PaintChart(painter, layout());
    return img;
}

void TSChart::paintOn(QPainter& painter, const QRectF& target)
{
    const ChartLayout& l = layout();
    // An empty layout is skipped; this also avoids dividing by a zero width or height in the
    // scale.
    if (l.size.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / l.size.width(), target.height() / l.size.height());
    painter.setClipRect(QRect(QPoint(0, 0), l.size));
    PaintChart(painter, l);
    painter.restore();
}

ChartHit TSChart::hitAt(QPoint point) { return HitTest(layout(), point); }

void TSChart::paintEvent(QPaintEvent*)
{
    const ChartLayout& l = layout();
    QPainter painter(this);
    if (model_.settings().bufferedDisplay) {
        // One copy to the screen of a picture drawn once a change.
        if (!bufferValid_) {
            // image() goes through layout() as well, so the buffer always matches the current
            // layout.
            buffer_ = image();
            bufferValid_ = true;
        }
        painter.drawImage(0, 0, buffer_);
    } else {
        // Without buffering, the stored image is released and the chart is drawn directly on each
        // paint.
        buffer_ = QImage();
        PaintChart(painter, l);
    }
    // The focus outline is drawn over both paths, so moving the hover needs no rebuild of the
    // buffer.
    if (model_.settings().hintOptions & SChart::hoFocus)
        PaintOutline(painter, l, current_);
}

void TSChart::closeHint()
{
    if (hint_)
        hint_->hide();
}

void TSChart::setCurrent(const ChartHit& hit)
{
    current_ = hit;
    update();
}

void TSChart::mouseMoveEvent(QMouseEvent* event)
{
    QWidget::mouseMoveEvent(event);
    layout();
    // The move that a new layout's repaint can cause says nothing of the user.
    if (skipMove_) {
        skipMove_ = false;
        return;
    }
    if (!showHint_ || event->buttons() != Qt::NoButton)
        return;
    const ChartHit hit = HitTest(layout_, event->position().toPoint());
    // Staying on the same element does nothing, so the hint is not rebuilt for every pixel of
    // movement.
    if (hit.sameElement(current_))
        return;
    closeHint();
    setCurrent(hit);
    if (hit.isEmpty())
        return;
    QString text = HintText(model_, hit);
    // Receivers may rewrite the text through the pointer; an empty text suppresses the hint.
    emit hintRequested(hit.series, hit.point, hit.legend, &text);
    if (text.isEmpty())
        return;
    if (!hint_)
        hint_ = new TSCHintWindow;
    hint_->showAt(text, event->globalPosition().toPoint());
}

void TSChart::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    closeHint();
    // The element under the press is remembered; a release counts as a click only on that same
    // element, and pressed_ is cleared afterwards.
    pressed_ = hitAt(event->position().toPoint());
}

void TSChart::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const ChartHit hit = hitAt(event->position().toPoint());
    if (!hit.isEmpty() && hit.sameElement(pressed_))
        emit elementClicked(hit.series, hit.point, hit.legend);
    pressed_ = {};
}

void TSChart::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    closeHint();
    setCurrent({});
}

void TSChart::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A font set on the widget is copied into the model. The inequality check stops the copy when
    // the font already matches, as it does after the constructor's setFont.
    if (event->type() == QEvent::FontChange && model_.settings().font != font()) {
        model_.editSettings().font = font();
        afterChange(true);
    }
}
