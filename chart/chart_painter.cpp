/*
 * Draws a ChartLayout with QPainter from back to front: background, title, legend clipped to its
 * box, captions, walls, grid, zero lines, then the elements in list order. Ticks and labels come
 * last so that bars do not cover them. PaintOutline draws a hit's outline with XOR, so a second
 * identical call undoes the first. Both functions restore the painter state they change.
 */
#include "chart/chart_painter.h"

#include <QPainter>

namespace {

// Texts without content are skipped.
void PaintText(QPainter& painter, const ChartText& text)
{
    if (text.text.isEmpty())
        return;
    if (!text.rotated) {
        painter.drawText(text.rect, text.flags, text.text);
        return;
    }
    // For a rotated text the painter is moved to the rect's centre and turned 90°
    // counter-clockwise. The rect's width and height are swapped, so a 20×100 rect becomes a
    // 100×20 text box centred on the origin, with its text reading upwards.
    painter.save();
    painter.translate(QRectF(text.rect).center());
    painter.rotate(-90);
    const QRectF turned(-text.rect.height() / 2.0, -text.rect.width() / 2.0, text.rect.height(), text.rect.width());
    painter.drawText(turned, text.flags, text.text);
    painter.restore();
}

void PaintFace(QPainter& painter, const ChartFace& face, const QColor& fore)
{
    // A pen width of 0 means no outline. An invalid pen colour falls back to the fore colour, and
    // an invalid fill means no brush.
    if (face.penWidth > 0)
        painter.setPen(QPen(face.pen.isValid() ? face.pen : fore, face.penWidth));
    else
        painter.setPen(Qt::NoPen);
    painter.setBrush(face.fill.isValid() ? QBrush(face.fill) : Qt::NoBrush);
    painter.drawPath(face.path);
}

}  // namespace

void PaintChart(QPainter& painter, const ChartLayout& layout)
{
    painter.save();
    const QColor fore = layout.foreColor;
    // The whole size is filled first, so the result does not depend on what the device held
    // before.
    painter.fillRect(QRect(QPoint(0, 0), layout.size), layout.backColor);
    painter.setPen(fore);
    painter.setFont(layout.titleFont);
    PaintText(painter, layout.title);

    painter.setFont(layout.font);
    if (layout.legendShown) {
        if (layout.legendFrame) {
            painter.setPen(fore);
            painter.setBrush(layout.legendColor);
            // With a 1-pixel pen, drawRect covers one pixel more than the QRect to the right and
            // below; shrinking it keeps the frame inside legendRect.
            painter.drawRect(layout.legendRect.adjusted(0, 0, -1, -1));
        }
        painter.save();
        // Entries cut to fit may still reach past the box; the clip keeps them inside.
        painter.setClipRect(layout.legendRect);
        for (const ChartLegendEntry& entry : layout.legend) {
            painter.setPen(fore);
            painter.setBrush(entry.color);
            painter.drawRect(entry.square.adjusted(0, 0, -1, -1));
            PaintText(painter, entry.name);
        }
        painter.restore();
    }
    painter.setPen(fore);
    for (const ChartText& caption : layout.captions)
        PaintText(painter, caption);

    for (const ChartFace& wall : layout.walls)
        PaintFace(painter, wall, fore);
    painter.setPen(layout.gridColor);
    for (const QLine& line : layout.gridLines)
        painter.drawLine(line);
    // Zero lines follow the grid in the fore colour, so they show over the grid lines.
    painter.setPen(fore);
    for (const QLine& line : layout.zeroLines)
        painter.drawLine(line);

    // The elements are drawn in list order, so later elements cover earlier ones, which matches
    // what HitTest reports.
    for (const ChartElement& element : layout.elements)
        for (const ChartFace& face : element.faces)
            PaintFace(painter, face, fore);

    // Ticks and labels come after the elements so that bars do not hide them.
    painter.setPen(fore);
    for (const QLine& tick : layout.ticks)
        painter.drawLine(tick);
    for (const ChartText& label : layout.labels)
        PaintText(painter, label);
    painter.restore();
}

void PaintOutline(QPainter& painter, const ChartLayout& layout, const ChartHit& hit)
{
    // An empty outline draws nothing, so calls for an empty hit are harmless.
    if (hit.outline.isEmpty())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor fore = layout.foreColor;
    // The pen is the inverse of the fore colour. XOR with the same pen twice restores every pixel,
    // which is how the outline is erased.
    painter.setPen(QPen(QColor(255 - fore.red(), 255 - fore.green(), 255 - fore.blue()), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(hit.outline);
    painter.restore();
}
