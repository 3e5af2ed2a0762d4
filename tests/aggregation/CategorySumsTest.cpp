// Category sums: the credit counting option, salary-slip expansion, the
// per-card use sums and the arrays' bounds.
#include <gtest/gtest.h>

#include "tests/aggregation/EngineFixture.h"

namespace {

using namespace enginetest;
using aggregation::KyuyoMeisaiKey;

struct Sums {
    std::vector<int32_t> out, in;
    int32_t outTotal = -1, inTotal = -1;
    std::vector<KyuyoMeisaiKey> slips;
    int16_t slipCount = -2;
};

Sums himokuSums(int32_t from, int32_t to, int16_t mode = 0) {
    Sums s;
    aggregation::SyukeiHimoku(from, to, aggregation::ModuleCategoryLists(), mode, s.out, s.in,
                              s.outTotal, s.inTotal, s.slips, s.slipCount);
    return s;
}

// A card purchase of 30000 on 10 May under expense 5, paid in three
// instalments: 10 June (Mon), 10 July (Wed), 10 August (Sat: debited 12
// August). Card 1 is on file; card 2's instalment of 4000 (due 3 May, a
// golden-week Friday: debited 7 May) belongs to a card deleted since.
class CreditOptionTest : public EngineTest {
  protected:
    void SetUp() override {
        setCategoryLists({1}, {5, 6});
        addCard(1);
        const int16_t seq = addLine({1, 5, 0, 0, day(2002, 5, 10), 30000, 1});
        for (auto due : {day(2002, 6, 10), day(2002, 7, 10), day(2002, 8, 10)})
            addInstalment({1, 5, 0, 0, 1, day(2002, 5, 10), seq, due, 10000});
        const int16_t gone = addLine({1, 6, 0, 0, day(2002, 4, 20), 4000, 2});
        addInstalment({1, 6, 0, 0, 2, day(2002, 4, 20), gone, day(2002, 5, 3), 4000});
        addLine({1, 5, 0, 0, day(2002, 5, 20), 700});  // paid in cash
    }
};

TEST_F(CreditOptionTest, PurchaseOrDebitDateDecidesTheRangeThatCounts) {
    struct Case {
        int16_t mode;
        int32_t from, to;
        int32_t code5, code6;
    } cases[] = {
        // purchase date: the card lines count where they were bought, the
        // deleted card's line too; instalments add nothing.
        {1, day(2002, 5, 1), day(2002, 5, 31), 30700, 0},
        {1, day(2002, 4, 1), day(2002, 4, 30), 0, 4000},
        {1, day(2002, 6, 1), day(2002, 8, 31), 0, 0},
        // withdrawal date: each instalment on its business day; nothing for
        // the card of the deleted register entry.
        {0, day(2002, 5, 1), day(2002, 5, 31), 700, 0},
        {0, day(2002, 6, 1), day(2002, 6, 30), 10000, 0},
        {0, day(2002, 8, 1), day(2002, 8, 11), 0, 0},
        {0, day(2002, 8, 12), day(2002, 8, 31), 10000, 0},
        {0, day(2002, 4, 1), day(2003, 3, 31), 30700, 0},
        // an unknown value counts as the withdrawal date
        {7, day(2002, 6, 1), day(2002, 6, 30), 10000, 0},
    };
    for (const Case& c : cases) {
        const Sums s = himokuSums(c.from, c.to, c.mode);
        ASSERT_EQ(s.out.size(), 7u);
        EXPECT_EQ(s.out[5], c.code5) << c.mode << " " << c.from;
        EXPECT_EQ(s.out[6], c.code6) << c.mode << " " << c.from;
        EXPECT_EQ(s.outTotal, c.code5 + c.code6);
        EXPECT_EQ(s.inTotal, 0);
        EXPECT_EQ(s.slipCount, -1);
    }
}

TEST_F(CreditOptionTest, InstalmentWhosePurchaseLineChangedCountsOnItsUseDate) {
    // A purchase booked under expense 6 whose line now says expense 5: the
    // line counts under 5, the instalments under their own 6.
    const int16_t seq = addLine({1, 5, 0, 0, day(2002, 9, 1), 9000, 1});
    addInstalment({1, 6, 0, 0, 1, day(2002, 9, 1), seq, day(2002, 10, 10), 4500});
    addInstalment({1, 6, 0, 0, 1, day(2002, 9, 1), seq, day(2002, 11, 11), 4500});
    // An instalment without any purchase line.
    addInstalment({0, 1, 0, 0, 1, day(2002, 9, 2), 77, day(2002, 10, 10), 300});
    // The same for the card deleted since: it counts nowhere.
    addInstalment({1, 6, 0, 0, 2, day(2002, 9, 3), 78, day(2002, 10, 10), 800});
    const Sums s = himokuSums(day(2002, 9, 1), day(2002, 9, 30), 1);
    EXPECT_EQ(s.out[5], 9000);
    EXPECT_EQ(s.out[6], 9000);
    EXPECT_EQ(s.outTotal, 18000);
    EXPECT_EQ(s.in[1], 300);
    EXPECT_EQ(s.inTotal, 300);
}

TEST_F(CreditOptionTest, OptionIsTheCallersArgument) {
    int16_t ledgerOption = 1;
    EXPECT_EQ(himokuSums(day(2002, 5, 1), day(2002, 5, 31), ledgerOption).out[5], 30700);
    ledgerOption = 0;
    EXPECT_EQ(himokuSums(day(2002, 5, 1), day(2002, 5, 31), ledgerOption).out[5], 700);
}

TEST_F(EngineTest, ArraysFollowTheCategoryListsAndTotalsKeepStrayCodes) {
    setCategoryLists({2, 4}, {3, 8});
    addLine({0, 4, 0, 0, day(2002, 4, 5), 100});
    addLine({0, 9, 0, 0, day(2002, 4, 5), 20});    // above the income list
    addLine({1, 5, 0, 0, day(2002, 4, 6), 3});     // a gap of the expense list
    addLine({2, 1, 0, 0, day(2002, 4, 6), 5000});  // account movement
    addLine({1, 3, 0, 0, day(2002, 4, 30), 7});
    addLine({1, 3, 0, 0, day(2002, 5, 1), 1000});  // after the range
    const Sums s = himokuSums(day(2002, 4, 1), day(2002, 4, 30));
    EXPECT_EQ(s.in, (std::vector<int32_t>{0, 0, 0, 0, 100}));
    EXPECT_EQ(s.inTotal, 120);
    EXPECT_EQ(s.out, (std::vector<int32_t>{0, 0, 0, 7, 0, 3, 0, 0, 0}));
    EXPECT_EQ(s.outTotal, 10);

    setCategoryLists({}, {3});
    const Sums noIncome = himokuSums(day(2002, 4, 1), day(2002, 4, 30));
    EXPECT_TRUE(noIncome.in.empty());
    EXPECT_EQ(noIncome.inTotal, 120);
}

TEST_F(EngineTest, SumsStopAtTheLargestAmountInsteadOfWrapping) {
    setCategoryLists({1}, {1, 2});
    addLine({0, 1, 0, 0, day(2002, 4, 1), 2000000000});
    addLine({0, 1, 0, 0, day(2002, 4, 2), 200000000});
    addLine({0, 1, 0, 0, day(2002, 4, 3), -1000});
    addLine({1, 1, 0, 0, day(2002, 4, 1), -2000000000});
    addLine({1, 1, 0, 0, day(2002, 4, 2), -200000000});
    addLine({1, 2, 0, 0, day(2002, 4, 2), 5});
    const Sums s = himokuSums(day(2002, 4, 1), day(2002, 4, 30));
    EXPECT_EQ(s.in[1], 2147482647);   // saturated, then 1000 less
    EXPECT_EQ(s.out[1], 2147483647);  // a negative overflow saturates upwards too
    EXPECT_EQ(s.out[2], 5);
    EXPECT_EQ(s.outTotal, 2147483647);  // 2147483647 + 5 overflows again
}

// Name 1's salary slip: income 300000 (salary 費目 1), deduction 50000
// (expense 3) and a deposit of 100000; net pay 150000 posted as the line.
class SlipTest : public EngineTest {
  protected:
    void SetUp() override {
        setCategoryLists({1, 2}, {3});
        addCategory(0, 0, 1, 0, 0, "給与");
        addCategory(0, 0, 2, 0, 0, "賞与");
        addSlipItem(1, 0, 1, 0, 1);
        addSlipItem(1, 0, 2, 1, 3, 4);
        addSlipItem(1, 0, 3, 2, 1, 0, 0, 7);
        addSlipItem(1, 1, 1, 0, 1);  // slip kind 1: income only
        addSlipHeader(0, 1, 5, 0);
        addSlipAmount(0, 1, 5, 1, day(2002, 5, 25), 300000);
        addSlipAmount(0, 1, 5, 2, day(2002, 5, 25), 50000);
        addSlipAmount(0, 1, 5, 3, day(2002, 5, 25), 100000);
        addSlipHeader(0, 1, 6, 1);
        addSlipAmount(0, 1, 6, 1, day(2002, 6, 25), 310000);
        addLine({0, 1, 0, 0, day(2002, 5, 25), 150000, 0, 0, 1, 0, 1, 1});
        addLine({0, 1, 0, 0, day(2002, 5, 25), 100000, 0, 7, 0, 1, 1, 1});  // deposit line
    }
};

TEST_F(SlipTest, PostedLinesAreReplacedByTheSlipsItemsOncePerSlip) {
    struct Case {
        int32_t from, to;
        int32_t in1, out3;
        int16_t slipCount;
    } cases[] = {
        {day(2002, 5, 1), day(2002, 5, 31), 300000, 50000, 0},
        {day(2002, 4, 1), day(2002, 4, 30), 0, 0, -1},
    };
    for (const Case& c : cases) {
        const Sums s = himokuSums(c.from, c.to);
        EXPECT_EQ(s.in[1], c.in1);
        EXPECT_EQ(s.inTotal, c.in1);
        EXPECT_EQ(s.out[3], c.out3);
        EXPECT_EQ(s.outTotal, c.out3);
        EXPECT_EQ(s.slipCount, c.slipCount);
    }
}

TEST_F(SlipTest, SlipKeysFollowMonthAndThePayKindOfTheLinesIncomeCategory) {
    // June's slip uses slip kind 1 from its header; a deposit line filed
    // under 費目 2 ("賞与") names the bonus slip of May, which has no amounts.
    addLine({0, 1, 0, 0, day(2002, 6, 25), 310000, 0, 0, 1, 0, 1, 1});
    addLine({0, 2, 0, 0, day(2002, 5, 26), 1, 0, 7, 0, 1, 1, 1});
    const Sums s = himokuSums(day(2002, 5, 1), day(2002, 6, 30));
    ASSERT_EQ(s.slipCount, 2);
    EXPECT_EQ(s.slips[0].month, 5);
    EXPECT_EQ(s.slips[0].payKind, 0);
    EXPECT_EQ(s.slips[1].month, 5);
    EXPECT_EQ(s.slips[1].payKind, 1);
    EXPECT_EQ(s.slips[2].month, 6);
    EXPECT_EQ(s.in[1], 610000);
    EXPECT_EQ(s.out[3], 50000);
}

// Many lines around the slip's lines, more than one read of the file takes
// at a time: each line outside a slip counts once, wherever a slip's line
// stands among them, and June's lines stay out of May.
TEST_F(SlipTest, EveryLineAroundTheSlipsLinesCountsOnce) {
    struct Case {
        const char* name;
        int salaryDay;  // another line of May's salary slip, or 0
        int16_t otherMark;
    } cases[] = {
        {"slip's lines on the 25th alone", 0, 0},
        {"a slip's line on the first day", 1, 0},
        {"a slip's line on the last day", 31, 0},
        {"lines of another salary mark", 14, 2},
    };
    ASSERT_EQ(btr::beginTransaction(), btr::kOk);
    for (int d = 1; d <= 31; ++d)
        for (int n = 0; n < 20; ++n) addLine({1, 3, 0, 0, day(2002, 5, d), 1 + n % 2});
    for (int n = 0; n < 20; ++n) addLine({1, 3, 0, 0, day(2002, 6, 1), 1000});
    ASSERT_EQ(btr::endTransaction(), btr::kOk);
    const int32_t plain = 31 * 10 * 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.salaryDay != 0) addLine({0, 1, 0, 0, day(2002, 5, c.salaryDay), 7, 0, 0, 1, 0, 1, 1});
        int32_t marked = 0;
        if (c.otherMark != 0) {
            for (int n = 0; n < 3; ++n)
                addLine({1, 3, 0, 0, day(2002, 5, c.salaryDay), 100, 0, 0, 1, 0, c.otherMark});
            marked = 300;
        }
        const Sums s = himokuSums(day(2002, 5, 1), day(2002, 5, 31));
        EXPECT_EQ(s.out[3], 50000 + plain + marked);
        EXPECT_EQ(s.outTotal, 50000 + plain + marked);
        EXPECT_EQ(s.in[1], 300000);
        EXPECT_EQ(s.inTotal, 300000);
        EXPECT_EQ(s.slipCount, 0);
    }
}

TEST_F(SlipTest, OneLinesBreakdownStartsFromZeroEveryCall) {
    data::SuitouLine salary;
    salary.kyuyoFlg = 1;
    salary.code1 = 1;
    salary.date = day(2002, 5, 25);
    salary.sourceCode = 1;
    Sums s;
    aggregation::SyukeiKyuyoLine(salary, aggregation::ModuleCategoryLists(), s.out, s.in,
                                 s.outTotal, s.inTotal, s.slips, s.slipCount);
    aggregation::SyukeiKyuyoLine(salary, aggregation::ModuleCategoryLists(), s.out, s.in,
                                 s.outTotal, s.inTotal, s.slips, s.slipCount);
    EXPECT_EQ(s.in[1], 300000);
    EXPECT_EQ(s.outTotal, 50000);
    EXPECT_EQ(s.slipCount, 0);

    data::SuitouLine plain = salary;
    plain.kyuyoFlg = 0;
    aggregation::SyukeiKyuyoLine(plain, aggregation::ModuleCategoryLists(), s.out, s.in, s.outTotal,
                                 s.inTotal, s.slips, s.slipCount);
    EXPECT_EQ(s.in, (std::vector<int32_t>{0, 0, 0}));
    EXPECT_EQ(s.inTotal, 0);
    EXPECT_EQ(s.slipCount, -1);
}

TEST_F(EngineTest, CardUseCountsPurchasesOfLedgerLinesByFirstMatchingCard) {
    addLine({1, 5, 0, 0, day(2002, 4, 3), 100, 2});
    addLine({0, 5, 0, 0, day(2002, 4, 4), 20, 2});          // kind is not looked at
    addLine({1, 5, 0, 0, day(2002, 4, 4), 3, 1, 5, 0, 1});  // account ledger line
    addLine({1, 5, 0, 0, day(2002, 4, 5), 4000, 9});        // card not in the table
    std::vector<data::CreditEntry> cards(3);
    cards[0].code = 1;
    cards[1].code = 2;
    cards[2].code = 2;
    std::vector<int32_t> sums;
    aggregation::SyukeiCreditRiyou(day(2002, 4, 1), day(2002, 4, 30), cards, 3, sums);
    EXPECT_EQ(sums, (std::vector<int32_t>{0, 120, 0, 0}));
}

}  // namespace
