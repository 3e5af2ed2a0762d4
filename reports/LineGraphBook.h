#pragma once
// What the trend line graph knows without a screen: the rows of the kind
// shown, which of them are ticked, and the value axis found from every row of
// the kind over the twelve accounting months of gSuiiTbl.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "aggregation/basSyukei.h"

namespace reports {

// Rounds the axis ends up to one significant digit plus one and makes the
// range symmetric when it goes below 0; both ends stay within ±2,000,000,000.
void SubRoundScale(int32_t& graphMax, int32_t& graphMin);

// The largest axis end a trend graph shows.
inline constexpr int64_t kScaleCap = 2000000000;

// The figure rounded up to its first digit plus one; figures below 10 and
// those whose later digits are all 0 stay.
int64_t RoundUpScale(int64_t v);

class LineGraphBook {
  public:
    int16_t mSyukeiKind = 0;  // 0 income, 1 expense, 2 accounts
    std::vector<int16_t> mInOrder, mOutOrder;
    std::vector<aggregation::HimokuItem> mInList, mOutList;
    int16_t mInCnt = 0, mOutCnt = 0;
    std::array<int32_t, 13> mKikanFrom{};
    int16_t mKikanCnt = 0;
    std::vector<int16_t> mDrawFlg;
    int32_t mGraphMax = 0;
    int32_t mGraphMin = 0;

    void SetKikanGrh(const std::array<int32_t, 13>& from, int16_t count);
    // 0 the income order, 1 the expense order; other selectors do nothing.
    void SubSetDispIndex(int16_t which, const std::vector<int16_t>& order);
    void SetHimokuLists(const std::vector<aggregation::HimokuItem>& in, int16_t inCnt,
                        const std::vector<aggregation::HimokuItem>& out, int16_t outCnt);

    // The rows of the kind shown: name and row datum (a position in the
    // category list, or the account's position).
    struct Row {
        std::string name;
        int32_t datum = 0;
    };
    std::vector<Row> Rows() const;
    // The value of row datum in accounting month j.
    int32_t Value(int32_t datum, int j) const;
    void SubGraphScale();
    // "2002/04～2003/03の年間推移".
    std::string AxisTitle() const;
};

}  // namespace reports
