// The graph window's figures, extremes and axis.
#include "aggregation/GraphBook.h"

#include <algorithm>
#include <cmath>

#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/ValueAt.h"

namespace aggregation {

namespace {

constexpr int32_t kManUnitFrom = 1000000;
constexpr double kManFactor = 0.0001;

// A positive figure rounded up to its first digit plus one; figures whose
// digits after the first are all 0, and one-digit figures, stay.
int64_t roundUp(int64_t v) {
    // Callers pass positive figures. p becomes the power of ten of the first digit: 950,001 gives
    // p = 100,000 and (9 + 1) * p = 1,000,000, while 300,000 leaves no remainder and stays.
    if (v < 10) return v;
    int64_t p = 1;
    while (v / p >= 10) p *= 10;
    return v % p != 0 ? (v / p + 1) * p : v;
}

}  // namespace

void SubRoundMaxMin(int32_t& maximum, int32_t& minimum) {
    // Works in 64 bits, because rounding up can pass the 32-bit range before the cap applies, and
    // the lowest int32_t has no positive counterpart in 32 bits.
    int64_t m = maximum;
    if (m > kAxisCap) {
        m = kAxisCap;
    } else if (m > 0) {
        m = roundUp(m);
    }
    if (minimum < 0) {
        // The minimum is capped like the maximum, so the rounding stays in
        // range and the axis symmetric.
        int64_t a = std::min<int64_t>(roundUp(-static_cast<int64_t>(minimum)), kAxisCap);
        // The larger size wins on both sides: maximum 50,000 and minimum -123,456 become 200,000
        // and -200,000. A maximum of 0 rises in the same way.
        if (m < a) {
            m = a;
        } else if (m > a) {
            a = m;
        }
        minimum = static_cast<int32_t>(-a);
    }
    maximum = static_cast<int32_t>(m);
}

void SubAxisMinus(int32_t maximum, int32_t& minimum, int32_t& divisions) {
    // Dividing by 10 keeps the halves exact, and nearbyint rounds them to even.
    const auto step = static_cast<int64_t>(std::nearbyint(static_cast<double>(maximum) / 10.0));
    // A maximum from 0 to 5 gives step 0 (0.5 rounds to the even 0); returning here avoids a
    // division by zero below.
    if (step == 0) {
        divisions = 1;
        return;
    }
    const int64_t below = std::abs(static_cast<int64_t>(minimum));
    // Counts the steps rounded up, so the axis reaches at least down to the minimum. Maximum
    // 80,000 gives step 8,000; minimum -90,000 then takes 11 steps with 2,000 left over, so k is
    // 12 and the minimum becomes -96,000.
    int64_t k = below / step;
    if (below % step != 0) ++k;
    minimum = static_cast<int32_t>(-k * step);
    divisions = static_cast<int32_t>(k);
}

void GraphBook::Take(const GraphHandOver& h) {
    mSyori = h.syori;
    mOpt = h.opt;
    mHikakuMode = h.hikakuMode;
    mMaxIndex = 0;
    for (int s = 0; s < 3; ++s) {
        // A table that was not handed over becomes empty, so no figures of an earlier opening
        // remain.
        mTbl[s] = h.hasTbl[s] ? h.tbl[s] : std::vector<int32_t>{};
        mPreTbl[s] = h.hasPreTbl[s] ? h.preTbl[s] : std::vector<int32_t>{};
        if (h.hasTbl[s] && !h.tbl[s].empty())
            mMaxIndex = std::max<int32_t>(mMaxIndex, static_cast<int32_t>(h.tbl[s].size()) - 1);
    }
    mDisp[0] = h.inJun;
    mDisp[1] = h.outJun;
    mLists[0] = h.lists[0];
    mLists[1] = h.lists[1];
    mJiyu = gJiyuTbl;
    mJiyuLen = gJiyuCnt;
}

void GraphBook::Clear() {
    for (int s = 0; s < 3; ++s) {
        mTbl[s].clear();
        mPreTbl[s].clear();
    }
    mDisp[0].clear();
    mDisp[1].clear();
}

// Gives null for kinds other than 0 and 1. CategoryCode uses the result unchecked, so it may be
// called for those two kinds only, as Figure and Comparison do.
const std::vector<HimokuItem>* GraphBook::CategoryList(int16_t kind) const {
    if (kind == 0 || kind == 1) return &mLists[kind];
    return nullptr;
}

int32_t GraphBook::CategoryCode(int16_t kind, int32_t n) const {
    // Expense has a display order of its own only at level 0; at the deeper levels mDisp[0] serves
    // both kinds.
    const std::vector<int16_t>& disp = mSyori == 0 && kind == 1 ? mDisp[1] : mDisp[0];
    const int16_t e = rt::ValueAt(disp, n);
    const std::vector<HimokuItem>& list = *CategoryList(kind);
    // The display order holds list positions, and the code found there indexes the figure table.
    // If mDisp[0][2] is 7, position 2 takes list[7] and, at level 0, its code1. Entry 0 and
    // entries past the end give -1, which the callers turn into a figure of 0.
    if (e < 1 || static_cast<std::size_t>(e) >= list.size()) return -1;
    const HimokuItem& item = list[static_cast<std::size_t>(e)];
    return mSyori == 0 ? item.code1 : mSyori == 1 ? item.code2 : item.code3;
}

int16_t GraphBook::ListLength(int16_t kind) const {
    switch (kind) {
        case 0:
        case 1:
            // Entry 0 is not counted, so 13 entries make 12 positions. The max keeps the unsigned
            // size of an empty list from wrapping round.
            return static_cast<int16_t>(std::max<std::size_t>(mLists[kind].size(), 1) - 1);
        case 2:
            return std::max<int16_t>(data::gKouzaCnt, 0);
        case 3:
            return std::max<int16_t>(mJiyuLen, 0);
        default:
            return std::max<int16_t>(data::gCreditCnt, 0);
    }
}

int32_t GraphBook::Figure(int16_t kind, int32_t n) const {
    switch (kind) {
        case 0:
        case 1: {
            const int32_t code = CategoryCode(kind, n);
            return code < 0 ? 0 : rt::ValueAt(mTbl[kind], code);
        }
        case 2:
            // Balances are stored from 0 while positions count from 1. Free rows use n as it
            // stands; cards shift by one again.
            return rt::ValueAt(mTbl[2], n - 1);
        case 3:
            return rt::ValueAt(mTbl[0], n);
        default:
            return rt::ValueAt(mTbl[0], n - 1);
    }
}

bool GraphBook::HasComparison(int16_t kind) const {
    return mHikakuMode != 0 && kind != 2;
}

int32_t GraphBook::Comparison(int16_t kind, int32_t n) const {
    switch (kind) {
        case 0:
        case 1: {
            const int32_t code = CategoryCode(kind, n);
            return code < 0 ? 0 : rt::ValueAt(mPreTbl[kind], code);
        }
        case 2:
            return 0;
        case 3:
            return rt::ValueAt(mPreTbl[0], n);
        default:
            // The card tables are indexed from 0 like the cards themselves.
            return rt::ValueAt(mPreTbl[0], n - 1);
    }
}

std::string GraphBook::PositionName(int16_t kind, int32_t n) const {
    switch (kind) {
        case 0:
        case 1: {
            // Order and entry must be chosen as in CategoryCode, or names would stand beside the
            // wrong figures.
            const std::vector<int16_t>& disp = mSyori == 0 && kind == 1 ? mDisp[1] : mDisp[0];
            const int16_t e = rt::ValueAt(disp, n);
            const std::vector<HimokuItem>& list = mLists[kind];
            if (e < 1 || static_cast<std::size_t>(e) >= list.size()) return "";
            return rt::Trim(list[static_cast<std::size_t>(e)].name);
        }
        case 2:
            return n >= 1 && n <= static_cast<int32_t>(data::gKouzaTbl.size())
                       ? rt::Trim(data::gKouzaTbl[static_cast<std::size_t>(n - 1)].name)
                       : "";
        case 3:
            return rt::Trim(rt::ValueAt(mJiyu, n).name);
        default:
            return n >= 1 && n <= static_cast<int32_t>(data::gCreditTbl.size())
                       ? rt::Trim(data::gCreditTbl[static_cast<std::size_t>(n - 1)].name)
                       : "";
    }
}

std::string GraphBook::KindCaption(int16_t kind) {
    switch (kind) {
        case 0:
            return "出納帳　費目/収入   ";
        case 1:
            return "出納帳　費目/支出   ";
        case 2:
            return "口座残高照会   ";
        case 3:
            return "出納帳　自由集計   ";
        default:
            return "クレジット利用高照会   ";
    }
}

void GraphBook::ScanMaxMin(int16_t kind) {
    // Starting from 0 keeps 0 within the range even when the figures are all positive or all
    // negative.
    mCurMax = 0;
    mPreMax = 0;
    mMin = 0;
    mListLen = ListLength(kind);
    const auto scan = [this, kind](bool comparison) {
        for (int32_t n = 1; n <= mListLen; ++n) {
            const int32_t v = comparison ? Comparison(kind, n) : Figure(kind, n);
            if (comparison) {
                mPreMax = std::max(mPreMax, v);
            } else {
                mCurMax = std::max(mCurMax, v);
                mMin = std::min(mMin, v);
            }
        }
    };
    scan(false);
    if (HasComparison(kind)) scan(true);
    // The minimum passes through both calls, so a larger comparison maximum lowers it again.
    // Current 80,000, minimum -30,000 and comparison 120,000 give 80,000 and -80,000 first, then
    // 200,000 and -200,000.
    SubRoundMaxMin(mCurMax, mMin);
    SubRoundMaxMin(mPreMax, mMin);
    mShownCnt = std::min<int16_t>(mListLen, kGraphShownMax);
}

ValueAxisPlan GraphBook::Axis(bool comparison) const {
    ValueAxisPlan a;
    const int32_t m = comparison ? std::max(mCurMax, mPreMax) : mCurMax;
    // The unit follows the rounded maximum: 1,000,000 yen becomes 100 in 万円, while 900,000 stays
    // in yen.
    const bool man = m >= kManUnitFrom;
    a.factor = man ? kManFactor : 1;
    a.unit = man ? "（万円）" : "（円）";
    a.maximum = a.factor * m;
    if (mMin < 0) {
        // Steps are worked out in yen and scaled afterwards. With m = 2,000,000 and mMin =
        // -2,000,000 the step is 200,000 and k is 10, giving a minimum of -200 in 万円 and 20
        // divisions.
        int32_t low = mMin;
        int32_t k = 0;
        SubAxisMinus(m, low, k);
        a.minimum = a.factor * low;
        a.divisions = 10 + k;
    }
    return a;
}

int32_t GraphBook::ColourCount() const {
    // mMaxIndex is the longest table's length less one; the deeper levels add the one back, so
    // entry 0 counts there too.
    int32_t c = mMaxIndex + (mSyori > 0 ? 1 : 0);
    if (mSyori == 0 && mOpt <= 2) {
        for (int16_t k = 0; k <= 2; ++k) c = std::max<int32_t>(c, ListLength(k));
    } else {
        c = std::max<int32_t>(c, ListLength(mOpt));
    }
    return c;
}

}  // namespace aggregation
