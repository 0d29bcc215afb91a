#include "print/table_columns.h"

#include <gtest/gtest.h>

namespace {

TEST(TableColumns, StretchColumnAloneNarrowsWhenTheRestFits)
{
    // 1 100 wide in 1 000: the others take 700 (< 900), so column 2 gives 100.
    EXPECT_EQ(qel::FitColumns({300, 400, 400}, 1000, 2, {}, {}, 0), (QList<int>{300, 400, 300}));
}

TEST(TableColumns, EveryColumnButTheFixedShrinksInProportion)
{
    // The others take 950 of 1 000: all but column 0 shrink, truncated.
    EXPECT_EQ(qel::FitColumns({300, 650, 250}, 1000, 2, {0}, {}, 0), (QList<int>{300, 505, 194}));
    // Without a stretch column likewise.
    EXPECT_EQ(qel::FitColumns({600, 600, 300}, 1000, -1, {}, {}, 0), (QList<int>{400, 400, 200}));
}

TEST(TableColumns, StretchColumnWidensToFillExactly)
{
    const auto w = qel::FitColumns({100, 200, 50}, 1000, 1, {}, {}, 0);
    ASSERT_TRUE(w);
    EXPECT_EQ(*w, (QList<int>{100, 850, 50}));
}

TEST(TableColumns, PercentagesFixAColumnsShare)
{
    EXPECT_EQ(qel::FitColumns({100, 200, 50}, 1000, -1, {}, {25, 0, 5}, 0), (QList<int>{250, 200, 50}));
    // 25 % of 1 002 is 250.5, rounded half up.
    EXPECT_EQ(qel::FitColumns({100}, 1002, -1, {}, {25}, 0), (QList<int>{251}));
}

TEST(TableColumns, FixedColumnsWiderThanTheAreaAreRefused)
{
    EXPECT_FALSE(qel::FitColumns({700, 600, 200}, 1000, -1, {0, 1}, {}, 8));
    EXPECT_FALSE(qel::FitColumns({990, 300, 300}, 1000, 2, {0}, {}, 8));
    // Empty columns of an unpadded table are no reason to refuse.
    EXPECT_TRUE(qel::FitColumns({0, 300, 0}, 1000, -1, {}, {}, 0));
}

}  // namespace
