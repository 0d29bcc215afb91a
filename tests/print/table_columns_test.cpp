#include "print/table_columns.h"

#include <gtest/gtest.h>

namespace {

using qel::ColumnNeed;
using qel::ColumnRules;

ColumnRules Rules(int stretch, QSet<int> fixed = {}, QList<int> percents = {})
{
    ColumnRules r;
    r.stretchColumn = stretch;
    r.fixed = std::move(fixed);
    r.percents = std::move(percents);
    return r;
}

struct FitCase {
    const char* name;
    QList<ColumnNeed> needs;
    int room;
    ColumnRules rules;
    QList<int> widths;
    double scale;
};

class FitColumnsCase : public testing::TestWithParam<FitCase> {};

TEST_P(FitColumnsCase, Widths)
{
    const FitCase& c = GetParam();
    const auto fit = qel::FitColumns(c.needs, c.room, c.rules);
    ASSERT_TRUE(fit) << c.name;
    EXPECT_EQ(fit->widths, c.widths) << c.name;
    EXPECT_DOUBLE_EQ(fit->scale, c.scale) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    TableColumns, FitColumnsCase,
    testing::Values(
        // 1 100 wide in 1 000: the stretch column can give the 100 itself.
        FitCase{"stretch alone", {{300, 100}, {400, 100}, {400, 100}}, 1000, Rules(2), {300, 400, 300}, 1.0},
        // The stretch column down to its widest word, then the others by what
        // they can give; the fixed one keeps its width.
        FitCase{"stretch then others", {{300, 300}, {650, 150}, {250, 200}}, 1000, Rules(2, {0}), {300, 500, 200}, 1.0},
        FitCase{"in proportion", {{600, 200}, {600, 200}, {300, 100}}, 1000, Rules(-1), {400, 400, 200}, 1.0},
        // Words wider than the room together: the table is drawn smaller, no word broken.
        FitCase{"smaller", {{600, 600}, {600, 600}}, 1000, Rules(-1), {600, 600}, 1000.0 / 1200},
        FitCase{"stretch fills", {{100, 100}, {200, 50}, {50, 50}}, 1000, Rules(1), {100, 850, 50}, 1.0},
        // An empty stretch column shares the spare width among the columns that hold something.
        FitCase{"empty stretch shares", {{100, 100}, {200, 200}, {300, 300}, {0, 0, true}}, 1000, Rules(3),
                {234, 333, 433, 0}, 1.0},
        FitCase{"fixed keep out of the share", {{100, 100}, {200, 200}, {0, 0, true}}, 1000, Rules(2, {0}),
                {100, 900, 0}, 1.0},
        FitCase{"percentages", {{100, 100}, {200, 200}, {50, 50}}, 1000, Rules(-1, {}, {25, 0, 5}), {250, 200, 50},
                1.0},
        // 25 % of 1 002 is 250.5, rounded half up.
        FitCase{"percent rounded", {{100, 100}}, 1002, Rules(-1, {}, {25}), {251}, 1.0}));

TEST(TableColumns, FillRoomSharesTheSpareWithoutAStretchColumn)
{
    ColumnRules rules;
    rules.fillRoom = true;
    const auto fit = qel::FitColumns({{100, 100}, {0, 0, true}, {300, 100}}, 1000, rules);
    ASSERT_TRUE(fit);
    EXPECT_EQ(fit->widths, (QList<int>{400, 0, 600}));
}

TEST(TableColumns, FixedSharesWiderThanTheRoomAreRefused)
{
    EXPECT_FALSE(qel::FitColumns({{100, 100}, {100, 100}, {50, 50}}, 1000, Rules(-1, {0, 1}, {70, 60})));
    ColumnRules breaking = Rules(-1, {}, {70, 60});
    breaking.breakLongestWords = true;
    EXPECT_FALSE(qel::FitColumns({{100, 100}, {100, 100}, {50, 50}}, 1000, breaking));
    // Words too wide even at half size.
    EXPECT_FALSE(qel::FitColumns({{3000, 3000}, {100, 100}}, 1000, Rules(-1)));
}

TEST(TableColumns, AtHalfSizeOnlyTheLongestWordsGiveWay)
{
    ColumnRules rules;
    rules.breakLongestWords = true;
    const auto fit = qel::FitColumns({{3000, 3000}, {100, 100}, {900, 200}}, 1000, rules);
    ASSERT_TRUE(fit);
    EXPECT_DOUBLE_EQ(fit->scale, 0.5);
    EXPECT_EQ(fit->widths, (QList<int>{1700, 100, 200}));
}

}  // namespace
