// Breakdowns by 内訳 and 内訳２ with their lists, and the free-aggregation rows.
#include <gtest/gtest.h>

#include <tuple>

#include "tests/aggregation/EngineFixture.h"

namespace {

using namespace enginetest;

// Expense 費目 5 "食費" with 内訳 1..3 (display orders 3, 1, 2) and 内訳２
// 1, 2 under 内訳 2; income 費目 5 "雑収入"; a salary slip whose deduction
// is filed under (5, 3).
class BreakdownTest : public EngineTest {
  protected:
    // The amounts are mostly distinct powers of ten, so a wrong sum shows which entry was missed
    // or counted twice. Expense 費目 5 comes to 1 + 10 + 14100 + 400 + 50 = 14561 in mode 0 and to
    // 17561 in mode 1, which takes in the whole card purchase.
    void SetUp() override {
        // The income list is {1, 5} and the expense list {5}, so 費目 5 sits at position 2 of the
        // one and position 1 of the other. The list builders take these positions, while the sums
        // are indexed by code.
        setCategoryLists({1, 5}, {5});
        aggregation::gOutHimokuTbl[1].name = "食費";
        addCategory(0, 0, 1, 0, 0, "給与");
        addCategory(1, 0, 5, 0, 0, "食費");
        addCategory(1, 1, 5, 1, 0, "主食", 3);
        addCategory(1, 1, 5, 2, 0, "副食", 1);
        addCategory(1, 1, 5, 3, 0, "外食", 2);
        addCategory(1, 2, 5, 2, 1, "肉", 2);
        addCategory(1, 2, 5, 2, 2, "魚", 1);
        addCategory(1, 1, 6, 1, 0, "他の内訳");
        addCard(1);
        addLine({1, 5, 0, 0, day(2002, 4, 2), 1});  // the 費目 itself
        addLine({1, 5, 1, 0, day(2002, 4, 3), 10});
        addLine({1, 5, 2, 1, day(2002, 4, 4), 100});
        addLine({1, 5, 2, 2, day(2002, 4, 5), 1000});
        addLine({1, 5, 2, 0, day(2002, 4, 6), 10000});
        addLine({0, 5, 2, 0, day(2002, 4, 6), 7});   // income of the same codes
        addLine({1, 5, 9, 0, day(2002, 4, 7), 50});  // a 内訳 since deleted
        // The purchase of 6000 and its two instalments of 3000 are tied together by card, use date
        // and this sequence number. Mode 0 counts the one instalment debited in April, mode 1 the
        // full 6000.
        const int16_t seq = addLine({1, 5, 2, 1, day(2002, 4, 8), 6000, 1});
        addInstalment({1, 5, 2, 1, 1, day(2002, 4, 8), seq, day(2002, 4, 27), 3000});  // Sat
        addInstalment({1, 5, 2, 1, 1, day(2002, 4, 8), seq, day(2002, 5, 27), 3000});
        addSlipItem(1, 0, 1, 0, 1);
        addSlipItem(1, 0, 2, 1, 5, 3);
        addSlipAmount(0, 1, 4, 1, day(2002, 4, 25), 200000);
        addSlipAmount(0, 1, 4, 2, day(2002, 4, 25), 400);
        // The net pay is 200000 - 400 = 199600 and carries the slip's marks. The slip's own items
        // are counted in its place; adding both would make income 費目 1 399600 instead of 200000.
        addLine({0, 1, 0, 0, day(2002, 4, 25), 199600, 0, 0, 1, 0, 1, 1});
    }
    const int32_t from_ = day(2002, 4, 1);
    // The last day belongs to the range: the instalment due on Saturday the 27th is debited on the
    // 30th and still counts.
    const int32_t to_ = day(2002, 4, 30);
};

TEST_F(BreakdownTest, ListsKeepCodeOrderAndGiveTheDisplayOrderSeparately) {
    std::vector<int16_t> order;
    // Takes the position in the expense list, not the 費目 code. Entry 1 of the result is the 費目
    // itself and its 内訳 follow by code.
    aggregation::SetUchiwakeTbl(1, 1, order);
    ASSERT_EQ(aggregation::gOutUchiwakeCnt, 4);
    EXPECT_EQ(aggregation::gOutUchiwakeTbl[1].name, "食費");
    EXPECT_EQ(aggregation::gOutUchiwakeTbl[2].code2, 1);
    EXPECT_EQ(aggregation::gOutUchiwakeTbl[4].code2, 3);
    EXPECT_EQ(aggregation::gOutUchiwakeTbl[3].name, "副食" + std::string(16, ' '));
    // Element 0 is a filler. The parent stays first, then come the table indexes by display order:
    // 副食 (index 3, order 1), 外食 (index 4, order 2), 主食 (index 2, order 3).
    EXPECT_EQ(order, (std::vector<int16_t>{0, 1, 3, 4, 2}));

    // The 3 is an index into the 内訳 table just built, where it holds code 2, so this call depends
    // on the one before it.
    aggregation::SetUchiwake2Tbl(1, 3, 1, order);
    ASSERT_EQ(aggregation::gOutUchiwake2Cnt, 3);
    EXPECT_EQ(aggregation::gOutUchiwake2Tbl[1].code2, 2);
    EXPECT_EQ(aggregation::gOutUchiwake2Tbl[3].code3, 2);
    EXPECT_EQ(order, (std::vector<int16_t>{0, 1, 3, 2}));

    // The income list of the same code has no 内訳: the parent alone.
    aggregation::SetUchiwakeTbl(2, 0, order);
    EXPECT_EQ(aggregation::gInUchiwakeCnt, 1);
    EXPECT_EQ(order, (std::vector<int16_t>{0, 1}));
    EXPECT_EQ(aggregation::gOutUchiwakeCnt, 4);  // the other kind keeps its list
}

TEST_F(BreakdownTest, SubItemSumsFollowTheOptionAndTheSlipList) {
    struct Case {
        int16_t mode;
        std::vector<int32_t> byCode2;
        std::vector<int32_t> byCode3;
    } cases[] = {
        // withdrawal: the Saturday instalment is debited on 30 April (29th a holiday).
        {0, {1, 10, 14100, 400}, {10000, 3100, 1000}},
        {1, {1, 10, 17100, 400}, {10000, 6100, 1000}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> out, in;
        int32_t outTotal = 0, inTotal = 0;
        // The category pass runs first, with the slip list that the breakdowns below then read.
        // Without slips in that list, the 400 under 内訳 3 would be missing.
        aggregation::SyukeiHimoku(from_, to_, aggregation::ModuleCategoryLists(), c.mode, out, in,
                                  outTotal, inTotal, aggregation::gKyuyoMeisaiTbl,
                                  aggregation::gKyuyoMeisaiCnt);
        std::vector<int32_t> sums;
        int32_t total = 0;
        // The 3 is the highest 内訳 code wanted, which gives four sums, with element 0 for amounts
        // filed on the 費目 itself.
        aggregation::SyukeiUchiwake(5, 3, from_, to_, sums, total, 1, aggregation::gKyuyoMeisaiTbl,
                                    aggregation::gKyuyoMeisaiCnt, c.mode);
        EXPECT_EQ(sums, c.byCode2) << c.mode;
        // The total also takes codes above the highest one asked for. In mode 0 the four sums make
        // 14511, and the 50 on the deleted 内訳 9 brings the total to 14561.
        EXPECT_EQ(total, out[5]) << "the breakdown adds up to the 費目's sum";
        aggregation::SyukeiUchiwake2(5, 2, 2, from_, to_, sums, total, 1,
                                     aggregation::gKyuyoMeisaiTbl, aggregation::gKyuyoMeisaiCnt,
                                     c.mode);
        EXPECT_EQ(sums, c.byCode3) << c.mode;
    }
    // An empty slip list (another period's) expands nothing.
    std::vector<int32_t> sums;
    int32_t total = 0;
    aggregation::SyukeiUchiwake(5, 3, from_, to_, sums, total, 1, {}, -1, 0);
    EXPECT_EQ(sums[3], 0);
    // The 7 is filed under 内訳 2, beyond the highest code 0, so it reaches the total but no
    // element. The total left by the previous call is replaced, not added to.
    aggregation::SyukeiUchiwake(5, 0, from_, to_, sums, total, 0, {}, -1, 0);
    EXPECT_EQ(sums, (std::vector<int32_t>{0}));
    EXPECT_EQ(total, 7);
}

// A list of every category takes its breakdowns from the category pass; each
// must be the figure the category's own walk gives, whatever the line.
TEST_F(BreakdownTest, OnePassGivesEveryBreakdownTheCategorysOwnWalkGives) {
    addLine({1, 5, 1, 0, day(2002, 4, 9), 70000, 0, 0, 1, 0, 2});  // another salary mark
    addLine({0, 5, 2, 1, day(2002, 4, 9), 30});
    addLine({1, 6, 1, 0, day(2002, 5, 9), 80});  // after the range
    addInstalment({0, 5, 2, 1, 1, day(2002, 4, 9), 91, day(2002, 4, 10), 500});
    // Used before the range but debited inside it, so the two modes place it on different sides of
    // the first day.
    addInstalment({1, 5, 3, 0, 1, day(2002, 3, 25), 92, day(2002, 4, 10), 900});
    for (int16_t mode : {0, 1}) {
        std::vector<int32_t> out, in;
        int32_t outTotal = 0, inTotal = 0;
        aggregation::UchiwakeSums onePass;
        aggregation::SyukeiHimoku(from_, to_, aggregation::ModuleCategoryLists(), mode, out, in,
                                  outTotal, inTotal, aggregation::gKyuyoMeisaiTbl,
                                  aggregation::gKyuyoMeisaiCnt, &onePass);
        for (int16_t kind : {0, 1}) {
            for (int16_t code1 : {1, 5, 6}) {
                SCOPED_TRACE(testing::Message()
                             << "mode " << mode << ", kind " << kind << ", 費目 " << code1);
                std::vector<int32_t> own;
                int32_t total = 0;
                // A highest code of 9 gives the deleted 内訳 9 an element of its own, so its 50 is
                // compared as well.
                aggregation::SyukeiUchiwake(code1, 9, from_, to_, own, total, kind,
                                            aggregation::gKyuyoMeisaiTbl,
                                            aggregation::gKyuyoMeisaiCnt, mode);
                // The expected side is the category's own walk instead of fixed figures, so a line
                // added above needs no sum worked out by hand.
                EXPECT_EQ(onePass.Uchiwake(kind, code1, 9), own);
                for (int16_t code2 = 0; code2 <= 9; ++code2) {
                    aggregation::SyukeiUchiwake2(code1, code2, 9, from_, to_, own, total, kind,
                                                 aggregation::gKyuyoMeisaiTbl,
                                                 aggregation::gKyuyoMeisaiCnt, mode);
                    EXPECT_EQ(onePass.Uchiwake2(kind, code1, code2, 9), own) << "内訳 " << code2;
                }
            }
        }
    }
}

// Once a sum leaves the 32-bit range it stays at 2147483647 and takes the
// later amounts as they come, so the figure depends on the order of the lines.
TEST_F(BreakdownTest, ABreakdownThatSaturatesIsTheOneTheCategorysWalkGives) {
    // 内訳 1 runs 2000000000, 1000000000, then 3000000000 held at 2147483647, and the last -1000
    // leaves 2147482647. Clamping just the final sum would give 2147483647. 内訳 2 goes down before
    // it goes up and never leaves the range. The 費目 as a whole passes the limit on the first day,
    // so each breakdown needs a running sum of its own.
    for (const auto& [code2, date, amount] : {std::tuple{1, 2, 2000000000},
                                              {1, 3, -1000000000},
                                              {1, 4, 2000000000},
                                              {1, 5, -1000},
                                              {2, 2, 2000000000},
                                              {2, 3, -1000000000},
                                              {2, 4, 1000000000}})
        addLine({1, 7, static_cast<int16_t>(code2), 1, day(2002, 4, date), amount});
    std::vector<int32_t> out, in;
    int32_t outTotal = 0, inTotal = 0;
    aggregation::UchiwakeSums onePass;
    aggregation::SyukeiHimoku(from_, to_, aggregation::ModuleCategoryLists(), 0, out, in, outTotal,
                              inTotal, aggregation::gKyuyoMeisaiTbl, aggregation::gKyuyoMeisaiCnt,
                              &onePass);
    // 費目 7 is in neither category list, yet the pass still keeps its breakdown.
    EXPECT_EQ(onePass.Uchiwake(1, 7, 2), (std::vector<int32_t>{0, 2147482647, 2000000000}));
    EXPECT_EQ(onePass.Uchiwake2(1, 7, 1, 1), (std::vector<int32_t>{0, 2147482647}));
    EXPECT_EQ(onePass.Uchiwake2(1, 7, 2, 1), (std::vector<int32_t>{0, 2000000000}));
}

// A code of 0 in a row means no restriction at that level: (5, 0, 0) takes all of 費目 5, (5, 2, 0)
// all of 内訳 2 and (5, 2, 1) that one 内訳２.
TEST_F(BreakdownTest, FreeRowsCountTheirCategoryAndEverythingUnderIt) {
    struct Case {
        int16_t mode;
        aggregation::HimokuItem row;
        int32_t sum;
    } cases[] = {
        {0, {"", 1, 5, 0, 0, 0, 0, 0}, 14561},  // the deleted 内訳 9 too
        {1, {"", 1, 5, 0, 0, 0, 0, 0}, 17561},
        {0, {"", 1, 5, 2, 0, 0, 0, 0}, 14100},
        {0, {"", 1, 5, 2, 1, 0, 0, 0}, 3100},
        {0, {"", 1, 5, 3, 0, 0, 0, 0}, 400},  // the slip's deduction only
        {0, {"", 0, 5, 0, 0, 0, 0, 0}, 7},
        {0, {"", 0, 1, 0, 0, 0, 0, 0}, 200000},  // the slip's income, not the net-pay line
    };
    for (const Case& c : cases) {
        // The total starts at 5 to show that SyukeiJiyu adds to it, so one total can run over
        // several rows. SyukeiUchiwake starts its total afresh.
        int32_t rowSum = 0, total = 5;
        aggregation::SyukeiJiyu(c.row, rowSum, from_, to_, total, aggregation::gKyuyoMeisaiTbl,
                                aggregation::gKyuyoMeisaiCnt, c.mode);
        EXPECT_EQ(rowSum, c.sum) << c.row.rowKind << " " << c.row.code2 << " " << c.row.code3;
        EXPECT_EQ(total, c.sum + 5);
        // The count is the index of the last slip, so 0 means one slip and -1 none. It stays 0
        // over repeated calls because the list is filled anew, not appended to.
        EXPECT_EQ(aggregation::gKyuyoMeisaiCnt, 0);
    }
}

TEST_F(BreakdownTest, InstalmentsOfADeletedCardAndIncomeInstalmentsOfA2ndLevelCountNowhere) {
    // Card 2 is not on file: its instalment, whose purchase line is gone,
    // counts neither on its use date nor on its debit day.
    addInstalment({1, 5, 1, 0, 2, day(2002, 4, 9), 90, day(2002, 4, 10), 20000});
    // An income instalment under 内訳２ (5, 2, 1): a 内訳２ breakdown of
    // income takes no instalments, the 内訳 breakdown does.
    addInstalment({0, 5, 2, 1, 1, day(2002, 4, 9), 91, day(2002, 4, 10), 500});
    for (int16_t mode : {0, 1}) {
        SCOPED_TRACE(mode);
        std::vector<int32_t> out, in, sums;
        int32_t outTotal = 0, inTotal = 0, total = 0;
        aggregation::SyukeiHimoku(from_, to_, aggregation::ModuleCategoryLists(), mode, out, in,
                                  outTotal, inTotal, aggregation::gKyuyoMeisaiTbl,
                                  aggregation::gKyuyoMeisaiCnt);
        // These are the figures the ledger gives without the added instalment; had card 2 counted,
        // they would be 20000 higher.
        EXPECT_EQ(out[5], mode == 0 ? 14561 : 17561);
        for (const aggregation::HimokuItem& row :
             {aggregation::HimokuItem{"", 1, 5, 0, 0, 0, 0, 0},
              aggregation::HimokuItem{"", 1, 5, 1, 0, 0, 0, 0}}) {
            int32_t rowSum = 0, rowTotal = 0;
            aggregation::SyukeiJiyu(row, rowSum, from_, to_, rowTotal, aggregation::gKyuyoMeisaiTbl,
                                    aggregation::gKyuyoMeisaiCnt, mode);
            EXPECT_EQ(rowSum, row.code2 == 0 ? out[5] : 10) << "free row " << row.code2;
        }
        // The 7 is the income line filed on 内訳 2 itself. The 500 would appear in element 1 if
        // instalments were taken here.
        aggregation::SyukeiUchiwake2(5, 2, 2, from_, to_, sums, total, 0, {}, -1, mode);
        EXPECT_EQ(sums, (std::vector<int32_t>{7, 0, 0}));
        // The same instalment does count one level up: 7 + 500 = 507, in both modes.
        aggregation::SyukeiUchiwake(5, 2, from_, to_, sums, total, 0, {}, -1, mode);
        EXPECT_EQ(sums, (std::vector<int32_t>{0, 0, 507}));
    }
}

// Built on EngineTest directly, so the ledger of BreakdownTest is absent and the single line below
// is all there is to count.
TEST_F(EngineTest, FreeRowSumSaturates) {
    addLine({1, 4, 0, 0, day(2002, 4, 2), 200000000});
    aggregation::HimokuItem row{"", 1, 4, 0, 0, 0, 0, 0};
    // The row sum is added to as well, and 2000000000 + 200000000 passes 2147483647, so it is held
    // there. The total has its own running value and stays exact at 200000000.
    int32_t rowSum = 2000000000, total = 0;
    std::vector<aggregation::KyuyoMeisaiKey> slips;
    int16_t count = 0;
    aggregation::SyukeiJiyu(row, rowSum, day(2002, 4, 1), day(2002, 4, 30), total, slips, count, 0);
    EXPECT_EQ(rowSum, 2147483647);
    EXPECT_EQ(total, 200000000);
    // The call itself sets the count: it went in as 0 and comes back as -1 because no slip was
    // found.
    EXPECT_EQ(count, -1);
}

}  // namespace
