#include "print/table_columns.h"

#include "text/money.h"

namespace qel {

std::optional<QList<int>> FitColumns(QList<int> widths, int room, int stretchColumn, const QSet<int>& fixed,
                                     const QList<int>& percents, int minWidth)
{
    const int columns = static_cast<int>(widths.size());
    const QList<int> natural = widths;
    for (int c = 0; c < columns && c < percents.size(); ++c) {
        if (percents[c] > 0)
            widths[c] = RoundHalfUp(static_cast<long double>(percents[c]) * room * 0.01L);
    }
    const bool stretch = stretchColumn >= 0 && stretchColumn < columns;
    long long total = 0;
    for (int w : std::as_const(widths))
        total += w;
    if (total > room && stretch && total - widths[stretchColumn] < 0.9 * room) {
        widths[stretchColumn] = static_cast<int>(room - (total - widths[stretchColumn]));
    } else if (total > room) {
        long long shrinkTotal = total;
        long long shrinkRoom = room;
        for (int c : fixed) {
            if (c >= 0 && c < columns) {
                shrinkTotal -= widths[c];
                shrinkRoom -= widths[c];
            }
        }
        for (int c = 0; c < columns; ++c) {
            if (!fixed.contains(c) && shrinkTotal > 0)
                widths[c] = static_cast<int>(widths[c] * shrinkRoom / shrinkTotal);
        }
    } else if (stretch) {
        widths[stretchColumn] = static_cast<int>(room - (total - widths[stretchColumn]));
    }
    long long others = 0;
    for (int c = 0; c < columns; ++c) {
        if (c != stretchColumn)
            others += widths[c];
        // Fixed columns wider than the sheet squeeze the others to nothing.
        if (widths[c] < 0 || (widths[c] < natural[c] && widths[c] <= minWidth))
            return std::nullopt;
    }
    if (room < others)
        return std::nullopt;
    return widths;
}

}  // namespace qel
