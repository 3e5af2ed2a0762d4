// The one saturation rule every running sum of the engine follows.
#include <gtest/gtest.h>

#include "aggregation/SatSum.h"

namespace {

// Runs the saturating add and subtract on plain values, then the array form that feeds an element
// and a running total. Overflow past either end gives 2147483647: -2000000000 - 200000000 does not
// wrap or stop at the negative limit.
TEST(SatSumTest, OverflowInEitherDirectionLeavesTheLargestAmount) {
    struct Case {
        int32_t sum, amount;
        int32_t added, subtracted;
    } cases[] = {
        {1, 2, 3, -1},
        {2147483647, 1, 2147483647, 2147483646},
        {-2147483647 - 1, -1, 2147483647, -2147483647},
        {0, -2147483647 - 1, -2147483647 - 1, 2147483647},
        {-1, -2147483647 - 1, 2147483647, 2147483647},
        {-2000000000, 200000000, -1800000000, 2147483647},
    };
    for (const Case& c : cases) {
        int32_t a = c.sum, s = c.sum;
        aggregation::SatAdd(a, c.amount);
        aggregation::SatSub(s, c.amount);
        EXPECT_EQ(a, c.added) << c.sum << " + " << c.amount;
        EXPECT_EQ(s, c.subtracted) << c.sum << " - " << c.amount;
    }
}

TEST(SatSumTest, ElementOutsideTheArrayStillReachesTheTotal) {
    std::vector<int32_t> sums(3, 0);
    int32_t total = 0;
    // Index 2 is the last of three elements; 3 and -1 miss the array, yet 5 + 7 + 11 = 23 reaches
    // the total.
    aggregation::SatAddAt(sums, 2, 5, total);
    aggregation::SatAddAt(sums, 3, 7, total);
    aggregation::SatAddAt(sums, -1, 11, total);
    EXPECT_EQ(sums, (std::vector<int32_t>{0, 0, 5}));
    EXPECT_EQ(total, 23);
}

}  // namespace
