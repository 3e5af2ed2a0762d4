// The month's load reads every line of the month by the date for the summary
// pane and takes the cash lines from that walk: the book still shows them in
// the cash key's order, which updates in place set apart from the date's.
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

#include "aggregation/LedgerScan.h"
#include "cashbook/SuitouLinks.h"
#include "data/basBtrv.h"
#include "tests/cashbook/CashFixture.h"

namespace cashtest {
namespace {

namespace r = data::suitou_rec;

struct Book : cashbook::SuitouBook {
    std::vector<std::tuple<int32_t, int16_t, int32_t>> shown() const {
        std::vector<std::tuple<int32_t, int16_t, int32_t>> out;
        for (int32_t i = 1; i <= mLineCnt; ++i) {
            const data::SuitouLine& l = mLines[static_cast<std::size_t>(i)];
            out.emplace_back(l.date, l.seqNo, l.amount);
        }
        return out;
    }
    std::vector<int32_t> seqDates() const {
        return {mSeqDates.begin() + 1, mSeqDates.begin() + 1 + mLineCnt};
    }
};

using LedgerKey = std::tuple<int32_t, int16_t, int32_t, int16_t, int16_t>;

LedgerKey keyOf(const aggregation::scan::LedgerLine& l) {
    return {l.date, l.seqNo, l.amount, l.cashFlg, l.kouzaFlg};
}

class RangeLines : public CashTest {
  protected:
    RangeLines() { storeHimoku(1, 3, "食費", 1); }

    static void storeLine(int32_t date, int16_t seqNo, bool cash, int16_t card = 0) {
        data::SuitouLine l = line(date, seqNo, 1, 3, 100 * seqNo + rt::Day(date), card);
        l.cashFlg = cash ? 1 : 0;
        l.kouzaFlg = cash ? 0 : 1;
        store(l);
    }

    // A stored line turned into a cash line or an account line in place, as
    // the record manager's update leaves it: its date key keeps its place
    // among the day's lines, the cash key puts it after the day's others.
    static void setCash(int32_t date, int16_t seqNo, bool cash) {
        auto& blk = data::gSuitouBlk;
        blk.KeyNo = 5;
        blk.KeyBuf.clear();
        data::putI32(blk.KeyBuf.data(), 0, date);
        data::putI16(blk.KeyBuf.data(), 4, seqNo);
        data::ReadEqSuitou();
        ASSERT_EQ(data::gBtrStat, 0);
        blk.Rec[r::kCashFlg] = cash ? 1 : 0;
        blk.Rec[r::kKouzaFlg] = cash ? 0 : 1;
        uint32_t len = data::kSuitouRecLen;
        ASSERT_FALSE(data::BtrUpdate(blk, blk.Rec.data(), len, "test").failed());
    }

    // The month's cash lines as steps of the cash key meet them.
    static std::vector<std::tuple<int32_t, int16_t, int32_t>> cashKeyOrder() {
        std::vector<std::tuple<int32_t, int16_t, int32_t>> out;
        for (int d = 1; d <= 31; ++d)
            for (const StoredLine& s : storedDay(day(5, d)))
                out.emplace_back(s.date, s.seqNo, s.amount);
        return out;
    }

    // The month's lines as steps of the date key meet them.
    static std::vector<LedgerKey> dateKeyOrder() {
        std::vector<LedgerKey> out;
        aggregation::scan::LedgerLine l;
        for (bool ok =
                 aggregation::scan::ledgerFirst(0, aggregation::scan::KeyValue().i32(day(5, 1)), l);
             ok && l.date <= day(5, 31); ok = aggregation::scan::ledgerNext(l))
            out.push_back(keyOf(l));
        return out;
    }
};

TEST_F(RangeLines, TheBookShowsTheCashKeysOrderAndThePaneGetsTheDateKeys) {
    struct Case {
        const char* name;
        std::function<void()> ledger;
    };
    const int32_t d3 = day(5, 3), d9 = day(5, 9), d31 = day(5, 31);
    const Case cases[] = {
        {"cash and account lines by turns, as stored",
         [&] {
             for (int16_t n = 1; n <= 6; ++n) storeLine(d3, n, n % 2 == 1);
             for (int16_t n = 1; n <= 4; ++n) storeLine(d9, n, n % 2 == 0, n == 2 ? 1 : 0);
         }},
        {"a cash line turned account and back goes after its day's cash lines",
         [&] {
             for (int16_t n = 1; n <= 4; ++n) storeLine(d3, n, n != 2);
             setCash(d3, 1, false);
             setCash(d3, 1, true);
         }},
        {"account lines turned cash, on several days and the month's last",
         [&] {
             for (int16_t n = 1; n <= 5; ++n) storeLine(d3, n, n % 2 == 0);
             storeLine(d9, 1, false);
             storeLine(d9, 2, true);
             storeLine(d31, 1, false);
             storeLine(d31, 2, true);
             setCash(d3, 3, true);
             setCash(d3, 1, true);
             setCash(d9, 1, true);
             setCash(d31, 1, true);
             setCash(d3, 2, false);
         }},
        {"no line in the month", [] {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::OpenCashBookFiles();
        for (;;) {
            data::gSuitouBlk.KeyNo = 0;
            data::gSuitouBlk.KeyBuf.clear();
            data::ReadGeSuitou();
            if (data::gBtrStat != 0) break;
            ASSERT_FALSE(data::DeleteSuitou().failed());
        }
        c.ledger();
        const auto byCashKey = cashKeyOrder();
        const auto byDateKey = dateKeyOrder();

        Book alone;
        alone.LoadRange(day(5, 1), d31);
        Book withPane;
        withPane.LoadRange(day(5, 1), d31, /*withRangeLines=*/true);
        EXPECT_EQ(alone.shown(), byCashKey);
        EXPECT_EQ(withPane.shown(), byCashKey);
        EXPECT_EQ(withPane.seqDates(), alone.seqDates());

        EXPECT_EQ(withPane.TakeRangeLines(day(5, 2), d31), nullptr) << "another range";
        withPane.LoadRange(day(5, 1), d31, true);
        const auto* lines = withPane.TakeRangeLines(day(5, 1), d31);
        ASSERT_NE(lines, nullptr);
        std::vector<LedgerKey> given;
        for (const auto& l : *lines) given.push_back(keyOf(l));
        EXPECT_EQ(given, byDateKey);

        // The pane's sums from the lines given, as from its own walk.
        const auto outTbl = cashbook::LedgerSummaryHimoku(1);
        const auto inTbl = cashbook::LedgerSummaryHimoku(0);
        std::vector<int32_t> walkedOut, walkedIn, givenOut, givenIn;
        cashbook::EngineSyukeiHimoku(day(5, 1), d31, outTbl, inTbl, walkedOut, walkedIn);
        cashbook::EngineSyukeiHimoku(day(5, 1), d31, outTbl, inTbl, givenOut, givenIn, lines);
        EXPECT_EQ(givenOut, walkedOut);
        EXPECT_EQ(givenIn, walkedIn);
        EXPECT_EQ(withPane.TakeRangeLines(day(5, 1), d31), nullptr) << "taken twice";
    }
}

// Lines read before a write to the ledger are not the ledger's any more.
TEST_F(RangeLines, AWriteBetweenTheLoadAndThePaneKeepsTheLinesFromIt) {
    storeLine(day(5, 3), 1, true);
    Book book;
    book.LoadRange(day(5, 1), day(5, 31), true);
    storeLine(day(5, 4), 1, false);
    EXPECT_EQ(book.TakeRangeLines(day(5, 1), day(5, 31)), nullptr);
}

}  // namespace
}  // namespace cashtest
