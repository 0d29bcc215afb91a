#pragma once

#include <QList>
#include <QSet>

#include <optional>

namespace qel {

// What a column of a printed table needs, in device units, its padding included.
struct ColumnNeed {
    int natural = 0;     // its widest cell on one line
    int minimum = 0;     // its widest word: any narrower and a word would be broken
    bool empty = false;  // no cell of it holds anything
};

struct ColumnRules {
    int stretchColumn = -1;  // gives up width first and takes up spare width; -1 none
    QSet<int> fixed;         // keep their natural width
    QList<int> percents;     // a value > 0 at index c fixes column c to that share of the room
    bool fillRoom = false;   // spare width is shared out even without a stretch column
    // Where the words are too wide even at half size: only the columns of the
    // longest words give up width, down to one common width, rather than no fit.
    bool breakLongestWords = false;
};

struct ColumnFit {
    QList<int> widths;   // they add up to room / scale when the table fills its room
    double scale = 1.0;  // below 1 the table is drawn that much smaller, its fonts with it
};

// The column widths of a printed table in room (device units). A table that
// fits gives its spare width to the stretch column; an empty stretch column,
// or fillRoom, shares it out evenly among the columns that hold something and
// are not fixed. A table too wide narrows its stretch column first, then the
// other columns that are not fixed in proportion to what they can give, none
// below its minimum; only then is it drawn smaller, down to half size, just
// enough for its widths to fill the room. No
// value when even that does not fit (fixed shares of more than the room),
// unless the longest words may be broken.
std::optional<ColumnFit> FitColumns(const QList<ColumnNeed>& columns, int room, const ColumnRules& rules);

}  // namespace qel
