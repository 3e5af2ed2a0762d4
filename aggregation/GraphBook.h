#pragma once
// What the graph window knows without a screen: the tables and lists it was
// handed, the figure of each list position per kind and level, the scan of
// the extremes with their rounding, the unit and the value axis.
#include <cstdint>
#include <string>
#include <vector>

#include "aggregation/SyukeiHooks.h"
#include "aggregation/basSyukei.h"

namespace aggregation {

inline constexpr int16_t kGraphShownMax = 25;
inline constexpr int32_t kAxisCap = 2000000000;

// Rounds the maximum up to its first digit plus one (123,456 → 200,000; at
// most 2,000,000,000) and a negative minimum the same way, then makes the
// range symmetric about 0 when the minimum is negative.
void SubRoundMaxMin(int32_t& maximum, int32_t& minimum);
// The minimum lowered to whole steps of a tenth of the maximum (halves to
// even) and the number of those steps below 0; a step of 0 gives one step
// and leaves the minimum.
void SubAxisMinus(int32_t maximum, int32_t& minimum, int32_t& divisions);

struct ValueAxisPlan {
    double factor = 1;  // 0.0001 in 万円
    double minimum = 0;
    double maximum = 0;
    int divisions = 10;
    std::string unit;  // "（万円）" or "（円）"
};

class GraphBook {
  public:
    // ---- Handed by the opener.
    int16_t mSyori = 0;  // 0 費目, 1 内訳, 2 内訳２
    int16_t mOpt = 0;    // 0 income, 1 expense, 2 balances, 3 free rows, 4 cards
    int16_t mHikakuMode = 0;
    std::vector<int32_t> mTbl[3], mPreTbl[3];
    std::vector<int16_t> mDisp[2];
    int32_t mMaxIndex = 0;
    // Copies of the category lists at the handed level (0 income, 1 expense)
    // and of the free rows, so that a later run elsewhere changes nothing here.
    std::vector<HimokuItem> mLists[2];
    std::vector<HimokuItem> mJiyu;
    int16_t mJiyuLen = 0;

    // ---- Drawing state.
    int16_t mListLen = 0;
    int16_t mShownCnt = 0;
    int32_t mCurMax = 0, mPreMax = 0, mMin = 0;
    int16_t mGraphKind = 0;  // 0 bar, 1 pie
    int32_t mFirstRow = 0;   // top visible row of the list, from 0

    void Take(const GraphHandOver& h);
    void Clear();

    // The kind's list length.
    int16_t ListLength(int16_t kind) const;
    // Figures of list position n (from 1); 0 beyond a table.
    int32_t Figure(int16_t kind, int32_t n) const;
    int32_t Comparison(int16_t kind, int32_t n) const;
    bool HasComparison(int16_t kind) const;
    // The trimmed name shown beside position n.
    std::string PositionName(int16_t kind, int32_t n) const;
    // The window caption of the kind at level 0.
    static std::string KindCaption(int16_t kind);

    // Scans the kind's figures into the extremes and rounds them; sets the
    // list length and the shown count.
    void ScanMaxMin(int16_t kind);
    // The value axis of the one-series chart (comparison false) or of the
    // comparison chart.
    ValueAxisPlan Axis(bool comparison) const;
    // How many colours the window needs: one per position of any list it can
    // show, and never fewer than the tables are long.
    int32_t ColourCount() const;

  private:
    // The table slot and the code level of the kind's category list, or -1.
    const std::vector<HimokuItem>* CategoryList(int16_t kind) const;
    int32_t CategoryCode(int16_t kind, int32_t n) const;
};

}  // namespace aggregation
