/*
 * Holds the data behind a trend line graph and works out its value axis and title. The setters and
 * mSyukeiKind choose what is shown; Rows then turns the display order into names and datums, and
 * Value turns a datum and a month number into a figure from gSuiiTbl. SubGraphScale runs through
 * both to find the extremes and rounds them, so the lists, orders, period and gSuiiTbl must be
 * filled before it is called.
 */
#include "reports/LineGraphBook.h"

#include <algorithm>

#include "aggregation/basSyukeiSuii.h"
#include "data/basTable.h"
#include "platform/base/Format.h"
#include "platform/base/ValueAt.h"

namespace reports {

// For 1234 the loop stops at power 1000 and the result is (1 + 1) * 1000 = 2000; 9500 becomes
// 10000 and 3000 stays.
int64_t RoundUpScale(int64_t v) {
    if (v < 10) return v;
    int64_t power = 1;
    while (v / power >= 10) power *= 10;
    return v % power == 0 ? v : (v / power + 1) * power;
}

// The ends are widened to 64 bits so that negating the lowest 32-bit value cannot overflow.
void SubRoundScale(int32_t& graphMax, int32_t& graphMin) {
    int64_t high = graphMax > kScaleCap ? kScaleCap : RoundUpScale(graphMax);
    int64_t low = graphMin;
    // Rounding a magnitude past 2,000,000,000 up would leave the 32-bit range.
    if (low < -kScaleCap) {
        low = -kScaleCap;
    } else if (low < 0) {
        low = -RoundUpScale(-low);
    }
    // The larger magnitude wins on both sides. 300 and -1234 round to 300 and -2000, giving 2000
    // and -2000; 45000 and -1200 give 50000 and -50000.
    if (low < 0) {
        if (-low > high) high = -low;
        if (-low < high) low = -high;
    }
    graphMax = static_cast<int32_t>(high);
    graphMin = static_cast<int32_t>(low);
}

void LineGraphBook::SetKikanGrh(const std::array<int32_t, 13>& from, int16_t count) {
    mKikanFrom = from;
    // The limit of 12 keeps mKikanCnt a valid index into the 13 entries of mKikanFrom, which
    // AxisTitle relies on.
    mKikanCnt = std::clamp<int16_t>(count, 0, 12);
}

void LineGraphBook::SubSetDispIndex(int16_t which, const std::vector<int16_t>& order) {
    if (which == 0) mInOrder = order;
    if (which == 1) mOutOrder = order;
}

void LineGraphBook::SetHimokuLists(const std::vector<aggregation::HimokuItem>& in, int16_t inCnt,
                                   const std::vector<aggregation::HimokuItem>& out,
                                   int16_t outCnt) {
    mInList = in;
    mInCnt = inCnt;
    mOutList = out;
    mOutCnt = outCnt;
}

std::vector<LineGraphBook::Row> LineGraphBook::Rows() const {
    std::vector<Row> rows;
    // Accounts come in table order and count from 0, while the category orders below are read from
    // entry 1.
    if (mSyukeiKind == 2) {
        for (int i = 0; i < data::gKouzaCnt && static_cast<std::size_t>(i) < data::gKouzaTbl.size();
             ++i)
            rows.push_back({data::gKouzaTbl[static_cast<std::size_t>(i)].name, i});
        return rows;
    }
    const bool income = mSyukeiKind == 0;
    const auto& list = income ? mInList : mOutList;
    const auto& order = income ? mInOrder : mOutOrder;
    const int count = income ? mInCnt : mOutCnt;
    for (int i = 1; i <= count && static_cast<std::size_t>(i) < order.size(); ++i) {
        const int16_t pos = order[static_cast<std::size_t>(i)];
        // An order entry that points outside the list is left out, so there can be fewer rows than
        // the count.
        if (pos < 1 || static_cast<std::size_t>(pos) >= list.size()) continue;
        rows.push_back({list[static_cast<std::size_t>(pos)].name, pos});
    }
    return rows;
}

int32_t LineGraphBook::Value(int32_t datum, int j) const {
    if (j < 1 || static_cast<std::size_t>(j) >= aggregation::gSuiiTbl.size()) return 0;
    const aggregation::SuiiRec& month = aggregation::gSuiiTbl[static_cast<std::size_t>(j)];
    if (mSyukeiKind == 2) return rt::ValueAt(month.Kouza, datum);
    const auto& list = mSyukeiKind == 0 ? mInList : mOutList;
    if (datum < 0 || static_cast<std::size_t>(datum) >= list.size()) return 0;
    // The datum of a category is its list position, but the month's figures are stored by category
    // code, hence this step. Account figures use the datum directly.
    const int16_t code = list[static_cast<std::size_t>(datum)].code1;
    return rt::ValueAt(mSyukeiKind == 0 ? month.HimokuIn : month.HimokuOut, code);
}

void LineGraphBook::SubGraphScale() {
    // Starting from 0 keeps the zero line within the axis; with no rows or no months both ends
    // stay 0.
    mGraphMax = 0;
    mGraphMin = 0;
    // Every row of the kind counts, ticked or not, so that switching rows
    // keeps the axis.
    for (const Row& row : Rows()) {
        for (int j = 1; j <= mKikanCnt; ++j) {
            const int32_t v = Value(row.datum, j);
            mGraphMax = std::max(mGraphMax, v);
            mGraphMin = std::min(mGraphMin, v);
        }
    }
    SubRoundScale(mGraphMax, mGraphMin);
}

std::string LineGraphBook::AxisTitle() const {
    if (mKikanCnt < 1) return "の年間推移";
    return rt::FormatDate(mKikanFrom[1], "yyyy/mm") + "～" +
           rt::FormatDate(mKikanFrom[static_cast<std::size_t>(mKikanCnt)], "yyyy/mm") +
           "の年間推移";
}

}  // namespace reports
