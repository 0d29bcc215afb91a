/*
 * Wraps caption text in centring mark-up and measures or draws it through the shared mark-up
 * layout.
 */
#include "widgets/markup_caption.h"

#include <QPainter>

#include <algorithm>

namespace qel {

QString CaptionMarkup(const QString& text, bool centred)
{
    return centred ? QStringLiteral("<p align=\"alCenter\">") + text : text;
}

QSize MeasureCaption(const QString& markup, const QFont& font, QPaintDevice* device, const QRect& box)
{
    const MarkupResult r = MeasureMarkup(markup, box, font, device);
    return {r.width, r.height};
}

void DrawCaption(QPainter& painter, const QString& markup, const QRect& rect, bool centredVertically,
                 const MarkupStyle& style)
{
    QRect box = rect;
    if (centredVertically) {
        const int h = MeasureMarkup(markup, rect, painter.font(), painter.device(), style).height;
        // Top offset is half the spare height, clamped at zero: a 100-high rect with a 30-high
        // caption starts 35 down.
        box.setTop(rect.top() + std::max(0, (rect.height() - h) / 2));
    }
    RenderMarkup(painter, markup, box, MarkupMode::Draw, style);
}

}  // namespace qel
