#pragma once

#include <QList>
#include <QSet>

#include <optional>

namespace qel {

// The column widths of a printed table fitted into room (device units), from
// the natural widths of the columns' contents:
// - a value > 0 in percents at index c fixes column c to that share of room;
// - too wide, with a stretch column that holds more than a tenth of room
//   beyond the others: only the stretch column narrows;
// - too wide otherwise: every column outside fixed narrows in proportion (truncated);
// - narrower than room with a stretch column: it widens to fill room exactly.
// No value when the table cannot fit: the columns other than the stretch
// column need more than room, or a column narrowed would keep no more than minWidth.
std::optional<QList<int>> FitColumns(QList<int> widths, int room, int stretchColumn, const QSet<int>& fixed,
                                     const QList<int>& percents, int minWidth);

}  // namespace qel
