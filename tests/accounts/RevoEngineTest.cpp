/*
 * Checks the revolving-credit arithmetic from single rules up to whole schedules: the payment due
 * on a balance, the fee over a span of days, the point where new lines join stored ones, and the
 * full list of months. The schedule tests fill a RevoBuildInput, hand it to BuildRevoLines and
 * compare the returned payment and fee lists with fixed figures. Those lists are 1-based, with a
 * header in entry 0, and payment and fee of one month share an index. The start date of the ledger
 * year is a global, set before a build.
 */
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "RevoValues.h"
#include "accounts/Seam.h"
#include "accounts/basRevo.h"
#include "data/basKakeiInfo.h"

namespace accounts {
namespace {

using testing::D;
using testing::tierTerms;

// Terms for the percentage method (Payment = 1). Rate and Teiritu are in hundredths of a percent,
// so 1500 is 15.00 % and 300 is 3.00 %. Under this method Upto[1] holds the minimum payment, not a
// tier threshold.
RevoTerms percentTerms(int16_t teiritu, int32_t minimum) {
    RevoTerms t;
    t.Code = 1;
    t.Limit = 500000;
    t.Rate = 1500;
    t.Payment = 1;
    t.Teiritu = teiritu;
    t.Upto[1] = minimum;
    return t;
}

TEST(RevoPaymentTest, TierRule) {
    RevoTerms t = tierTerms();
    // A threshold belongs to its own tier: 10000 still pays 3000 and 10001 moves on to 5000. Above
    // the last threshold the last tier's payment goes on, so 999999 pays 10000.
    const std::pair<int32_t, int32_t> cases[] = {
        {0, 3000},      {10000, 3000},   {10001, 5000},   {50000, 5000},
        {50001, 10000}, {100000, 10000}, {999999, 10000},
    };
    for (auto [balance, pay] : cases) EXPECT_EQ(RevoPaymentOf(t, balance), pay) << balance;

    // Tiers left at zero are passed over wherever they stand: with only the fifth filled, its
    // payment applies both below and above its threshold. With no tier at all the payment is 0.
    RevoTerms onlyLast;
    onlyLast.Upto[5] = 20000;
    onlyLast.Pay[5] = 7000;
    EXPECT_EQ(RevoTierPayOf(onlyLast, 1), 7000);
    EXPECT_EQ(RevoTierPayOf(onlyLast, 30000), 7000);
    EXPECT_EQ(RevoTierPayOf(RevoTerms{}, 30000), 0);
}

TEST(RevoPaymentTest, PercentageRuleRoundsHalfToEvenAndRaisesToTheMinimum) {
    // Percentage, minimum, balance and expected payment. 3.00 % of 300000 is 9000; 3.00 % of
    // 100000 is 3000, which the minimum lifts to 5000.
    const std::tuple<int16_t, int32_t, int32_t, int32_t> cases[] = {
        {300, 5000, 300000, 9000},  // share above the minimum
        {300, 5000, 100000, 5000},  // below: raised
        {300, 5000, 50, 5000},      // the line later pays only the balance
        {5000, 0, 5, 2},            // 2.5 goes to the even yen
        {5000, 0, 7, 4},            // 3.5 likewise
        {150, 0, 1730, 26},         // 25.95
    };
    for (auto [teiritu, minimum, balance, pay] : cases) {
        EXPECT_EQ(RevoPaymentOf(percentTerms(teiritu, minimum), balance), pay) << balance;
    }
}

TEST(RevoPaymentTest, FeeOverDays) {
    RevoTerms t = tierTerms();
    // From 1 to 31 May counts as 30 days, one end left out: 100000 x 0.15 x 30 / 365 = 1232.876.
    // The fee comes back unrounded, hence the tolerance.
    const float fee = RevoFeeOf(t, 100000, D(2002, 5, 1), D(2002, 5, 31));
    EXPECT_NEAR(fee, 1232.876, 0.01);
    EXPECT_EQ(RevoFeeOf(t, 0, D(2002, 5, 1), D(2002, 5, 31)), 0.0f);
}

TEST(RevoKeepPointTest, JoinsTheStoredLines) {
    std::vector<RevoLine> lines(1);
    // Entry 0 is the unused header. The balances come to 0, -5000 and -10000, so the one carried
    // in the first case can't be mistaken for a default 0.
    for (int m = 6; m <= 8; ++m) lines.push_back({1, D(2002, m, 10), 0, 0, 5000, 30000 - 5000 * m});
    struct Case {
        int32_t prev;
        int16_t keep;
        int32_t carried;
    };
    const Case cases[] = {
        {D(2002, 7, 10), 2, 30000 - 35000},  // exactly on a stored line: its balance carries
        {D(2002, 5, 10), 0, 0},              // before the first
        {D(2002, 9, 10), 3, 0},              // after the last
        {D(2002, 7, 20), 2, 0},              // between lines
    };
    for (const auto& c : cases) {
        // Both results start at -1 to show that the call sets them even when it finds nothing to
        // keep.
        int16_t keep = -1;
        int32_t carried = -1;
        FindRevoKeepPoint(c.prev, lines, 3, keep, carried);
        EXPECT_EQ(keep, c.keep);
        EXPECT_EQ(carried, c.carried);
    }
    int16_t keep = -1;
    int32_t carried = -1;
    // The count decides, not the size of the list: with 0 lines given, the stored 10 July line is
    // not looked at.
    FindRevoKeepPoint(D(2002, 7, 10), lines, 0, keep, carried);
    EXPECT_EQ(keep, 0);
    EXPECT_EQ(carried, 0);
}

// (year, month, day, amount, balance) per payment line, (y, m, d, fee) per fee line.
struct Golden {
    int y, m, d, amount, balance, fee;
};

void expectSchedule(const RevoBuildOutput& out, const std::vector<Golden>& golden) {
    ASSERT_EQ(out.result, 0) << out.message;
    // One more than the golden rows because of the header in entry 0. The size checks must stop
    // the helper, since the loop below indexes both lists by the golden row.
    ASSERT_EQ(out.pay.size(), golden.size() + 1);
    ASSERT_EQ(out.fee.size(), golden.size() + 1);
    for (size_t i = 0; i < golden.size(); ++i) {
        const Golden& g = golden[i];
        const RevoLine& pay = out.pay[i + 1];
        const RevoLine& fee = out.fee[i + 1];
        EXPECT_EQ(pay.PayDate, D(g.y, g.m, g.d)) << i;
        EXPECT_EQ(pay.Kingaku, g.amount) << i;
        EXPECT_EQ(pay.Zandaka, g.balance) << i;
        EXPECT_EQ(fee.PayDate, pay.PayDate) << i;
        EXPECT_EQ(fee.Kingaku, g.fee) << i;
        EXPECT_EQ(fee.Zandaka, 0) << i;
    }
}

class RevoBuildTest : public ::testing::Test {
  protected:
    // Set again before each test because the carry-over test moves this global to 2003.
    void SetUp() override { data::gStartDate = (D(2002, 4, 1)); }

    static RevoBuildInput input(const RevoTerms& terms, RevoCycle cycle, int32_t purchase,
                                std::vector<RevoMonthUse> uses) {
        RevoBuildInput in;
        in.terms = terms;
        in.cycle = cycle;
        in.purchaseDate = purchase;
        // Month uses are 1-based as well, so a blank entry goes in front of those given.
        in.uses = {RevoMonthUse{}};
        in.uses.insert(in.uses.end(), uses.begin(), uses.end());
        return in;
    }

    // A purchase of 20 July 2002 on a card already paying off 30000 from
    // May, whose four stored months (June to September) the build is given.
    static RevoBuildInput withStoredMonths(const RevoTerms& terms) {
        // The purchase of 20 July closes on 15 August and is first paid on 10 September, so the
        // stored September line is the one to be replaced.
        RevoBuildInput in = input(terms, {15, 2, 10}, D(2002, 7, 20),
                                  {{D(2002, 5, 15), 30000}, {D(2002, 8, 15), 20000}});
        const int balances[] = {25000, 20000, 15000, 10000};
        in.storedPay = {RevoLine{}};
        in.storedFee = {RevoLine{}};
        for (int i = 0; i < 4; ++i) {
            in.storedPay.push_back({1, D(2002, 6 + i, 10), 0, 0, 5000, balances[i]});
            // Fees of 300, 299, 298 and 297 are not what the terms would give, so a kept line can
            // be told from one calculated anew.
            in.storedFee.push_back({1, D(2002, 6 + i, 10), 1, 0, 300 - i, 0});
        }
        return in;
    }
};

TEST_F(RevoBuildTest, TiersWithTheFeeOnTop) {
    const auto out =
        BuildRevoLines(input(tierTerms(), {15, 2, 10}, D(2002, 4, 20), {{D(2002, 5, 15), 30000}}));
    // The first fee runs from the closing date to the payment: 30000 x 0.15 x 26 / 365 = 320.5,
    // stored as 321. The next runs from payment to payment on what is left: 25000 over 30 days
    // gives 308. The payment drops to 3000 once the balance is 10000, and the last one is cut to
    // the 1000 still owed.
    expectSchedule(out, {{2002, 6, 10, 5000, 25000, 321},
                         {2002, 7, 10, 5000, 20000, 308},
                         {2002, 8, 10, 5000, 15000, 255},
                         {2002, 9, 10, 5000, 10000, 191},
                         {2002, 10, 10, 3000, 7000, 123},
                         {2002, 11, 10, 3000, 4000, 89},
                         {2002, 12, 10, 3000, 1000, 49},
                         {2003, 1, 10, 1000, 0, 13}});
    // No rewrite date set: the header names the year's first payment date.
    EXPECT_EQ(out.pay[0].Code, 1);
    EXPECT_EQ(out.pay[0].PayDate, D(2002, 5, 10));
}

TEST_F(RevoBuildTest, PercentageWithTheFeeInsideAndPaidLater) {
    RevoTerms t = percentTerms(300, 5000);
    t.ChargInc = 1;
    t.ChargLater = 1;
    const auto out = BuildRevoLines(
        input(t, {31, 2, 27}, D(2002, 4, 5), {{D(2002, 4, 30), 12000}, {D(2002, 5, 31), 8000}}));
    // The fee of the last month is charged a month after the balance is paid off.
    expectSchedule(out, {{2002, 5, 27, 5000, 7000, 0},
                         {2002, 6, 27, 4855, 10145, 145},
                         {2002, 7, 27, 4821, 5324, 179},
                         {2002, 8, 27, 4879, 445, 121},
                         {2002, 9, 27, 445, 0, 60},
                         {2002, 10, 27, 0, 0, 5}});
}

TEST_F(RevoBuildTest, LedgerBuildKeepsStoredLinesUpToTheMonthBefore) {
    const RevoBuildInput in = withStoredMonths(tierTerms());
    const auto out = BuildRevoLines(in);
    ASSERT_EQ(out.result, 0);
    // Three stored months stay as they were; 15000 carries into September.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(out.pay[i], in.storedPay[i]);
        EXPECT_EQ(out.fee[i], in.storedFee[i]);
    }
    ASSERT_GE(out.pay.size(), 5u);
    EXPECT_EQ(out.pay[4].PayDate, D(2002, 9, 10));
    // 15000 carried plus the new 20000 is 35000, less the tier payment of 5000.
    EXPECT_EQ(out.pay[4].Zandaka, 30000);
    // 35000 at 15 % over the 26 days from the 15 August closing to 10 September.
    EXPECT_EQ(out.fee[4].Kingaku, 374);
    EXPECT_EQ(out.pay.back().PayDate, D(2003, 5, 10));
    EXPECT_EQ(out.pay.back().Zandaka, 0);
    // Three kept lines, nine new ones from September to May, and the header.
    EXPECT_EQ(out.pay.size(), 3u + 9u + 1u);
}

TEST_F(RevoBuildTest, AFeePaidLaterJoinsTheStoredLinesWithTheLastKeptPayment) {
    // As above, with the fee charged a month later: the first new month's fee
    // runs on the kept line's payment and the balance it carried.
    RevoTerms t = tierTerms();
    t.ChargLater = 1;
    const RevoBuildInput in = withStoredMonths(t);
    const auto out = BuildRevoLines(in);
    ASSERT_EQ(out.result, 0);
    ASSERT_GE(out.fee.size(), 5u);
    EXPECT_EQ(out.fee[3], in.storedFee[3]);
    EXPECT_EQ(out.pay[4].PayDate, D(2002, 9, 10));
    // 20000 over the 26 days from 15 July to the kept payment of 10 August, then 15000 over the 5
    // days to 15 August: 244.5, stored as 245. The 20000 is the kept balance of 15000 with its
    // payment of 5000 added back.
    EXPECT_EQ(out.fee[4].Kingaku, 245);
}

TEST_F(RevoBuildTest, FailuresLeaveNoLines) {
    struct Case {
        const char* name;
        RevoTerms terms;
        int32_t use;
        const char* message;
    };
    RevoTerms overLimit = tierTerms();
    overLimit.Limit = 20000;
    RevoTerms noPayment = tierTerms();
    noPayment.Upto = {};
    noPayment.Pay = {};
    RevoTerms feeEatsPayment = tierTerms();
    feeEatsPayment.ChargInc = 1;
    // A payment of 10 that has to contain a fee of some 321 would make the balance grow.
    feeEatsPayment.Pay = {0, 10, 10, 10, 0, 0};
    RevoTerms anyLimit = tierTerms();
    // No 32-bit balance can exceed this limit, so the failure below can't come from the limit
    // check.
    anyLimit.Limit = 2147483647;
    const Case cases[] = {
        {"over the limit", overLimit, 30000, kRevoOverLimit},
        {"payment never reduces the balance", noPayment, 30000, kRevoBuildFailed},
        {"fee larger than the payment", feeEatsPayment, 30000, kRevoBuildFailed},
    };
    for (const auto& c : cases) {
        const auto out =
            BuildRevoLines(input(c.terms, {15, 2, 10}, D(2002, 4, 20), {{D(2002, 5, 15), c.use}}));
        EXPECT_EQ(out.result, 1) << c.name;
        EXPECT_EQ(out.message, c.message) << c.name;
        EXPECT_EQ(out.pay.size(), 1u) << c.name;
        EXPECT_EQ(out.fee.size(), 1u) << c.name;
        // A failed build returns just a blank header, not the months calculated before it failed.
        EXPECT_EQ(out.pay[0], RevoLine{}) << c.name;
    }
    // A month's uses that do not fit in 32 bits fail instead of wrapping round.
    RevoBuildInput in =
        input(anyLimit, {15, 2, 10}, D(2002, 4, 20), {{D(2002, 5, 15), 2147483647}});
    in.storedPay = {RevoLine{}, RevoLine{1, D(2002, 4, 10), 0, 0, 1, 5}};
    in.storedFee = {RevoLine{}, RevoLine{1, D(2002, 4, 10), 1, 0, 0, 0}};
    in.purchaseDate = D(2002, 4, 10);  // pays 5/10: the stored 4/10 line carries 5 yen
    const auto out = BuildRevoLines(in);
    EXPECT_EQ(out.result, 1);
    EXPECT_EQ(out.message, kRevoBuildFailed);
}

TEST_F(RevoBuildTest, CarryOverRunsOnlyWhileABalanceIsLeft) {
    // A month-use pair of 0 keeps the ledger build going but not the carry-over.
    RevoBuildInput in = input(tierTerms(), {15, 2, 10}, D(2003, 4, 1),
                              {{D(2003, 4, 15), 0}, {D(2003, 5, 15), 4000}});
    data::gStartDate = (D(2003, 4, 1));
    in.carryOver = true;
    auto out = BuildRevoLines(in);
    EXPECT_EQ(out.result, 0);
    // The first closing month has no balance, so the carry-over ends there with success and the
    // 4000 of May is not reached.
    EXPECT_EQ(out.pay.size(), 1u);
    in.carryOver = false;
    out = BuildRevoLines(in);
    ASSERT_EQ(out.result, 0);
    ASSERT_EQ(out.pay.size(), 3u);
    // The ledger build goes past the empty month without a line for it; 4000 is then paid as 3000
    // and 1000.
    EXPECT_EQ(out.pay[1].PayDate, D(2003, 6, 10));
    EXPECT_EQ(out.pay[1].Kingaku, 3000);
    EXPECT_EQ(out.pay[2].Kingaku, 1000);
}

}  // namespace
}  // namespace accounts
