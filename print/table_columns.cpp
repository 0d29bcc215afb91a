/*
 * Works out the column widths of a printed table from each column's natural and minimum width and
 * its rules. FitColumns tries the full size first and then smaller scales, each time handing FitAt
 * a room enlarged by the inverse of the scale. FitAt gives spare width away or takes the excess
 * back, never below a column's minimum, and fails only when the fixed widths and minimums alone
 * exceed that room. When every scale fails, CapAt may still fit the columns at half size by
 * capping the widest ones to one common width.
 */
#include "print/table_columns.h"

#include "text/money.h"

#include <algorithm>
#include <cmath>

namespace qel {
namespace {

// Scales tried in turn when the columns' minimum widths exceed the room:
// twentieths, from the full size down to half of it.
constexpr int kScaleDivisions = 20;
constexpr int kScaleSteps = 10;

// Step 0 gives 1.0 and step 10 gives 0.5, so FitColumns' eleven steps run 1.0, 0.95, and so on
// down to 0.5.
double ScaleAt(int step)
{
    return static_cast<double>(kScaleDivisions - step) / kScaleDivisions;
}

// Splits amount over the columns in equal parts, the remainder one unit each
// to the first of them.
void ShareOut(QList<int>& widths, const QList<int>& receivers, long long amount)
{
    // Example: 7 units over 3 receivers gives 3, 2 and 2. The receivers must not be empty, which
    // FitAt checks before calling.
    const auto n = static_cast<long long>(receivers.size());
    for (qsizetype k = 0; k < receivers.size(); ++k)
        widths[receivers[k]] += static_cast<int>(amount / n + (k < amount % n ? 1 : 0));
}

std::optional<QList<int>> FitAt(const QList<ColumnNeed>& columns, int room, const ColumnRules& rules)
{
    const auto count = static_cast<int>(columns.size());
    QList<int> widths(count);
    QList<int> minimum(count);
    QList<bool> fixed(count);
    for (int c = 0; c < count; ++c) {
        widths[c] = columns[c].natural;
        minimum[c] = std::min(columns[c].minimum, columns[c].natural);
        fixed[c] = rules.fixed.contains(c);
        if (c < rules.percents.size() && rules.percents[c] > 0) {
            // The room here is the scaled room, so the share grows as the table is drawn smaller;
            // for example, 25 percent of 1111 rounds to 278.
            widths[c] = minimum[c] = RoundHalfUp(static_cast<long double>(rules.percents[c]) * room * 0.01L);
            fixed[c] = true;
        }
    }
    const int stretch = rules.stretchColumn >= 0 && rules.stretchColumn < count ? rules.stretchColumn : -1;
    long long total = 0;
    long long least = 0;
    for (int c = 0; c < count; ++c) {
        total += widths[c];
        least += fixed[c] ? widths[c] : minimum[c];
    }
    // Fixed widths plus the other columns' minimums are the least the table can take; past this
    // check, what must be cut never exceeds what the columns can give.
    if (least > room)
        return std::nullopt;

    if (total <= room) {
        const long long spare = room - total;
        // An empty or fixed stretch column falls through to the even share, which gives to the
        // stretch column only when no column can take it; without a stretch column or fillRoom the
        // spare stays unused.
        if (stretch >= 0 && !columns[stretch].empty && !fixed[stretch]) {
            widths[stretch] += static_cast<int>(spare);
        } else if (stretch >= 0 || rules.fillRoom) {
            QList<int> receivers;
            for (int c = 0; c < count; ++c) {
                if (!fixed[c] && !columns[c].empty)
                    receivers.append(c);
            }
            if (!receivers.isEmpty())
                ShareOut(widths, receivers, spare);
            else if (stretch >= 0)
                widths[stretch] += static_cast<int>(spare);
        }
        return widths;
    }

    long long over = total - room;
    if (stretch >= 0 && !fixed[stretch]) {
        const long long cut = std::min<long long>(over, widths[stretch] - minimum[stretch]);
        widths[stretch] -= static_cast<int>(cut);
        over -= cut;
    }
    long long slack = 0;
    for (int c = 0; c < count; ++c) {
        if (!fixed[c] && c != stretch)
            slack += widths[c] - minimum[c];
    }
    if (over > 0 && slack > 0) {
        long long cut = 0;
        for (int c = 0; c < count; ++c) {
            if (fixed[c] || c == stretch)
                continue;
            // Each column gives in proportion to what it can give. With 5 over and two columns
            // able to give 3 each, the shares are 2 and 2, and the loop below takes the lost unit
            // from the first column.
            const long long share = over * (widths[c] - minimum[c]) / slack;
            widths[c] -= static_cast<int>(share);
            cut += share;
        }
        // What the truncated shares left over, a unit from each column that can give it.
        for (int c = 0; c < count && cut < over; ++c) {
            if (!fixed[c] && c != stretch && widths[c] > minimum[c]) {
                --widths[c];
                ++cut;
            }
        }
    }
    return widths;
}

// The columns at half size when their words do not fit: each keeps its
// minimum up to a common cap, set as high as the room allows.
std::optional<QList<int>> CapAt(const QList<ColumnNeed>& columns, int room, const ColumnRules& rules)
{
    QList<int> widths;
    long long fixedWidth = 0;
    QList<int> free;
    for (int c = 0; c < columns.size(); ++c) {
        const bool percent = c < rules.percents.size() && rules.percents[c] > 0;
        const int w = percent ? RoundHalfUp(static_cast<long double>(rules.percents[c]) * room * 0.01L)
                              : std::min(columns[c].minimum, columns[c].natural);
        widths.append(w);
        if (percent || rules.fixed.contains(c))
            fixedWidth += w;
        else
            free.append(c);
    }
    if (fixedWidth > room || free.isEmpty())
        return std::nullopt;
    // Narrowest first, so each column is checked against an even share of what the narrower ones
    // leave.
    std::sort(free.begin(), free.end(), [&](int a, int b) { return widths[a] < widths[b]; });
    long long left = room - fixedWidth;
    for (qsizetype k = 0; k < free.size(); ++k) {
        // Example: 300 left for columns of 50, 200 and 250. The 50 fits under 100, leaving 250;
        // 200 exceeds 125, so both of the rest get 125, making 300.
        const long long cap = left / (free.size() - k);
        if (widths[free[k]] > cap) {
            for (qsizetype j = k; j < free.size(); ++j)
                widths[free[j]] = static_cast<int>(cap);
            break;
        }
        left -= widths[free[k]];
    }
    return widths;
}

}  // namespace

std::optional<ColumnFit> FitColumns(const QList<ColumnNeed>& columns, int room, const ColumnRules& rules)
{
    for (int step = 0; step <= kScaleSteps; ++step) {
        const double scale = ScaleAt(step);
        // Example: a room of 1000 at scale 0.95 gives the columns 1052 units to share.
        const int scaledRoom = static_cast<int>(std::floor(room / scale));
        std::optional<QList<int>> widths = FitAt(columns, scaledRoom, rules);
        if (!widths)
            continue;
        if (step == 0)
            return ColumnFit{*widths, scale};
        // Just as much smaller as the table must be: it then fills the room.
        long long total = 0;
        for (int w : std::as_const(*widths))
            total += w;
        // A total over the room gets the scale room/total, for example 1000/1040, which is no
        // smaller than this step's scale, so the table exactly fills the room.
        return ColumnFit{*widths, total > room ? static_cast<double>(room) / total : scale};
    }
    if (!rules.breakLongestWords)
        return std::nullopt;
    const double smallest = ScaleAt(kScaleSteps);
    // The last resort, at half size only, with the room doubled as at the final step.
    if (std::optional<QList<int>> widths = CapAt(columns, static_cast<int>(std::floor(room / smallest)), rules))
        return ColumnFit{*widths, smallest};
    return std::nullopt;
}

}  // namespace qel
