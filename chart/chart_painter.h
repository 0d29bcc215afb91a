#pragma once

#include "chart/chart_layout.h"

class QPainter;

// Draws a laid-out chart in the layout's coordinates; the same calls serve the
// screen, an image and a printed page (scale the painter for another size).
void PaintChart(QPainter& painter, const ChartLayout& layout);
// Draws an element's outline so that drawing it twice removes it again.
void PaintOutline(QPainter& painter, const ChartLayout& layout, const ChartHit& hit);
