#pragma once

#include "markup/markup_layout.h"

#include <QRect>
#include <QSize>
#include <QString>

class QFont;
class QPainter;
class QPaintDevice;

// The measure-and-draw of a control's mark-up caption (clickable label, colour
// button, list box items).
namespace qel {

// A box no caption fills: its natural size.
inline constexpr QRect kUnboundedCaptionBox(0, 0, 1 << 20, 1 << 20);

// The caption's mark-up, centred on each line when asked.
QString CaptionMarkup(const QString& text, bool centred);

// The width and height the caption takes laid out in box.
QSize MeasureCaption(const QString& markup, const QFont& font, QPaintDevice* device,
                     const QRect& box = kUnboundedCaptionBox);

// Draws the caption in rect with the painter's font and pen, from the top or,
// with centredVertically, in the middle of rect.
void DrawCaption(QPainter& painter, const QString& markup, const QRect& rect, bool centredVertically = false,
                 const MarkupStyle& style = {});

}  // namespace qel
