// Account balances with card and revolving deductions, cash totals, and
// budget figures.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "accounts/basRevo.h"
#include "accounts/basRevoFile.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "platform/records/RecordManager.h"
#include "tests/aggregation/EngineFixture.h"
#include "tests/support/LedgerFiles.h"

namespace {

using namespace enginetest;

std::vector<data::KouzaEntry> accountTable(std::initializer_list<std::pair<int16_t, int32_t>> a) {
    std::vector<data::KouzaEntry> t;
    for (auto [code, opening] : a) {
        data::KouzaEntry e;
        e.code = code;
        e.zandaka = opening;
        t.push_back(e);
    }
    return t;
}

data::CreditEntry card(int16_t code, int16_t kouza, int16_t revo, int32_t storedPayment = 0) {
    data::CreditEntry c;
    c.code = code;
    c.kouzaCode = kouza;
    c.revoFlg = revo;
    c.revoDue = storedPayment;
    return c;
}

Line accountLine(int16_t kind, int16_t code1, int32_t date, int32_t amount, int16_t kouza) {
    return {kind, code1, 0, 0, date, amount, 0, kouza, 0, 1};
}

TEST_F(EngineTest, AccountBalanceFollowsTheSignRulesUpToTheLimitDay) {
    struct Case {
        int16_t kind, code1;
        int32_t effect;  // on an account that opened with 1000
    } cases[] = {
        {0, 1, 100},  {1, 1, -100},  {2, 1, 100}, {2, 2, -100}, {2, 3, 100},
        {2, 4, -100}, {2, 5, -100},  {2, 6, 100}, {2, 7, 0},    {2, 8, -100},
        {2, 9, 100},  {2, 10, -100}, {2, 11, 0},
    };
    int16_t code = 1;
    std::vector<data::KouzaEntry> accounts;
    for (const Case& c : cases) {
        data::KouzaEntry e;
        e.code = code;
        e.zandaka = 1000;
        accounts.push_back(e);
        addLine(accountLine(c.kind, c.code1, day(2002, 4, 10), 100, code));
        ++code;
    }
    addLine(accountLine(0, 1, day(2002, 4, 11), 5, 1));     // after the limit
    addLine(accountLine(0, 1, day(2002, 3, 31), 7, 1));     // before the year
    addLine({0, 1, 0, 0, day(2002, 4, 9), 9, 0, 1, 1, 0});  // cash line naming the account
    addLine(accountLine(0, 1, day(2002, 4, 9), 11, 99));    // account not in the table
    std::vector<int32_t> balances;
    aggregation::SyukeiKouzaZandaka(day(2002, 4, 10), accounts,
                                    static_cast<int16_t>(accounts.size()), balances);
    ASSERT_EQ(balances.size(), accounts.size() + 1);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(balances[i], 1000 + cases[i].effect) << cases[i].kind << "/" << cases[i].code1;
    EXPECT_EQ(balances.back(), 0);

    aggregation::SyukeiKouzaZandaka(day(2002, 4, 10), {}, 0, balances);
    EXPECT_EQ(balances, (std::vector<int32_t>{0}));
}

TEST_F(EngineTest, BalancesSaturateInBothDirections) {
    auto accounts = accountTable({{1, 2000000000}, {2, -2000000000}, {1, 5}});
    addLine(accountLine(0, 1, day(2002, 4, 2), 200000000, 1));
    addLine(accountLine(1, 1, day(2002, 4, 3), 1000, 1));
    addLine(accountLine(1, 1, day(2002, 4, 2), 200000000, 2));
    std::vector<int32_t> balances;
    aggregation::SyukeiKouzaZandaka(day(2002, 4, 30), accounts, 3, balances);
    EXPECT_EQ(balances, (std::vector<int32_t>{2147482647, 2147483647, 5, 0}));
}

TEST_F(EngineTest, InstalmentsComeOffTheDebitAccountOnTheirBusinessDay) {
    auto accounts = accountTable({{1, 100000}, {2, 100000}});
    std::vector<data::CreditEntry> cards = {card(1, 1, 0), card(2, 7, 0), card(1, 2, 0)};
    // Due 30 March (Sat): debited 1 April, inside the year. Due 20 March:
    // debited before the year. Due 10 May and 31 May (Fri).
    addInstalment({1, 5, 0, 0, 1, day(2002, 3, 1), 1, day(2002, 3, 30), 10});
    addInstalment({1, 5, 0, 0, 1, day(2002, 3, 1), 1, day(2002, 3, 20), 20});
    addInstalment({1, 5, 0, 0, 1, day(2002, 3, 1), 1, day(2002, 5, 10), 300});
    addInstalment({0, 5, 0, 0, 1, day(2002, 3, 1), 1, day(2002, 5, 31), 4000});   // any kind
    addInstalment({1, 5, 0, 0, 2, day(2002, 3, 1), 2, day(2002, 4, 10), 50000});  // account 7
    addInstalment({1, 5, 0, 0, 3, day(2002, 3, 1), 3, day(2002, 4, 10), 60000});  // no card
    struct Case {
        int32_t limit;
        int32_t balance1;
    } cases[] = {
        {day(2002, 3, 31), 100000},
        {day(2002, 4, 1), 99990},
        {day(2002, 5, 10), 99690},
        {day(2002, 5, 31), 95690},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> balances;
        aggregation::SyukeiKouzaZandaka(c.limit, accounts, 2, balances);
        aggregation::SyukeiBunkatuHikiotosi(c.limit, accounts, 2, balances, cards, 3);
        EXPECT_EQ(balances[0], c.balance1) << c.limit;
        EXPECT_EQ(balances[1], 100000) << "the first card entry of a code decides";
    }
}

class RevoTest : public EngineTest {
  protected:
    RevoTest() { accounts::OpenRevo(); }
    ~RevoTest() override { accounts::CloseRevo(); }
    void addRevo(int16_t code, int32_t date, int16_t kind, int32_t amount) {
        accounts::RevoLine l;
        l.Code = code;
        l.PayDate = date;
        l.Kind = kind;
        l.Kingaku = amount;
        accounts::WriteRevo(l);
        ASSERT_EQ(data::gBtrStat, 0);
    }
};

TEST_F(RevoTest, OnlyRevolvingCardsDeductTheirPeriodPayment) {
    addRevo(3, day(2002, 5, 27), 0, 5000);
    addRevo(3, day(2002, 5, 27), 1, 300);
    addRevo(3, day(2002, 7, 27), 0, 5000);  // after the limit
    auto accounts = accountTable({{1, 100000}, {2, 100000}});
    // Card 4 no longer pays by revolving but still holds an old payment.
    std::vector<data::CreditEntry> cards = {card(3, 1, 1, 999), card(4, 2, 0, 7000),
                                            card(5, 9, 1, 0)};
    std::vector<int32_t> balances;
    aggregation::SyukeiKouzaZandaka(day(2002, 6, 30), accounts, 2, balances);
    aggregation::SyukeiRevoHikiotosi(day(2002, 4, 1), day(2002, 6, 30), accounts, 2, balances,
                                     cards, 3);
    EXPECT_EQ(cards[0].revoDue, 5300);
    EXPECT_EQ(balances[0], 94700);
    EXPECT_EQ(balances[1], 100000);
    EXPECT_EQ(cards[1].revoDue, 7000);
    EXPECT_EQ(cards[2].revoDue, 0);  // stored although its account is not in the table
}

TEST_F(RevoTest, OverflowingRevolvingPaymentLeavesTheLargestBalance) {
    addRevo(3, day(2002, 5, 27), 0, 2000000000);
    addRevo(3, day(2002, 6, 27), 0, 2000000000);
    auto accounts = accountTable({{1, 100}});
    // The entry still holds the payment of an earlier period.
    std::vector<data::CreditEntry> cards = {card(3, 1, 1, 4321)};
    std::vector<int32_t> balances;
    aggregation::SyukeiKouzaZandaka(day(2002, 6, 30), accounts, 1, balances);
    aggregation::SyukeiRevoHikiotosi(day(2002, 4, 1), day(2002, 6, 30), accounts, 1, balances,
                                     cards, 1);
    EXPECT_EQ(cards[0].revoDue, 4321);
    EXPECT_EQ(balances[0], 2147483647);
}

TEST_F(EngineTest, CashTotalsFollowTheCashColumn) {
    struct Case {
        int16_t kind, code1, card;
        int32_t in, out;
    } cases[] = {
        {0, 3, 0, 1, 0}, {1, 3, 0, 0, 1},  {2, 1, 0, 0, 1}, {2, 2, 0, 1, 0}, {2, 3, 0, 0, 1},
        {2, 4, 0, 1, 0}, {2, 5, 0, 0, 0},  {2, 6, 0, 0, 0}, {2, 7, 0, 0, 0}, {2, 8, 0, 1, 0},
        {2, 9, 0, 0, 1}, {2, 10, 0, 1, 0}, {1, 3, 2, 0, 0}, {0, 3, 2, 0, 0}, {2, 10, 2, 1, 0},
    };
    for (const Case& c : cases) {
        datatest::LedgerTest::closeAll();
        std::filesystem::remove(ledgerFile("suitou02.dat"));
        data::OpenSuitou();
        addLine({c.kind, c.code1, 0, 0, day(2002, 4, 5), 100, c.card});
        addLine({1, 3, 0, 0, day(2002, 4, 6), 5});              // after the limit
        addLine({1, 3, 0, 0, day(2002, 3, 31), 5});             // before the year
        addLine({1, 3, 0, 0, day(2002, 4, 5), 5, 0, 1, 0, 1});  // account only
        int32_t out = -1, in = -1;
        aggregation::SyukeiGenkin(day(2002, 4, 5), out, in);
        EXPECT_EQ(in, c.in * 100) << c.kind << "/" << c.code1 << "/" << c.card;
        EXPECT_EQ(out, c.out * 100) << c.kind << "/" << c.code1 << "/" << c.card;
    }
}

// The cash before a day is asked again on every month shown; every change to
// a cash line up to that day shows in the next answer, whoever made it.
TEST_F(EngineTest, CashBeforeADayFollowsEveryChangeToTheLinesUpToIt) {
    namespace r = data::suitou_rec;
    addLine({1, 3, 0, 0, day(2002, 6, 3), 100});
    addLine({0, 3, 0, 0, day(2002, 6, 10), 1000});
    addLine({1, 3, 0, 0, day(2002, 7, 2), 7});
    // The first cash line of the day, positioned for a change.
    const auto lineOf = [](int32_t date) {
        testsupport::ReadFirstCashLineOf(date);
        ASSERT_EQ(data::gBtrStat, 0);
    };
    const auto rewrite = [&](int32_t date, auto&& change) {
        lineOf(date);
        change(data::gSuitouBlk.Rec.data());
        uint32_t len = data::kSuitouRecLen;
        ASSERT_EQ(btr::BTRV(btr::kOpUpdate, data::gSuitouBlk.PosBlk, data::gSuitouBlk.Rec.data(),
                            len, data::gSuitouBlk.KeyBuf, 0, 7),
                  btr::kOk);
    };
    struct Step {
        const char* what;
        std::function<void()> change;
        int32_t outJune, inJune, outJuly;  // before July 1st, and before August 1st
    };
    const std::vector<Step> steps{
        {"as written", [] {}, 100, 1000, 107},
        {"asked again", [] {}, 100, 1000, 107},
        {"a line added before the month",
         [&] {
             addLine({1, 3, 0, 0, day(2002, 4, 5), 50});
         },
         150, 1000, 157},
        {"an amount changed",
         [&] { rewrite(day(2002, 6, 3), [](uint8_t* b) { data::putI32(b, r::kAmount, 300); }); },
         350, 1000, 357},
        {"an expense made an income",
         [&] { rewrite(day(2002, 6, 3), [](uint8_t* b) { b[r::kKind] = 0; }); }, 50, 1300, 57},
        {"a line deleted",
         [&] {
             lineOf(day(2002, 4, 5));
             data::DeleteSuitou();
         },
         0, 1300, 7},
        {"a line added and undone",
         [&] {
             btr::beginTransaction();
             addLine({1, 3, 0, 0, day(2002, 5, 5), 9});
             btr::abortTransaction();
         },
         0, 1300, 7},
        {"a line added by another program",
         [&] {
             const pid_t child = ::fork();
             if (child == 0) {
                 addLine({1, 3, 0, 0, day(2002, 5, 6), 20});
                 ::_exit(data::gBtrStat == 0 ? 0 : 1);
             }
             int status = 0;
             ::waitpid(child, &status, 0);
             ASSERT_EQ(status, 0);
         },
         20, 1300, 27},
        {"a line after the month",
         [&] {
             addLine({1, 3, 0, 0, day(2002, 7, 20), 4});
         },
         20, 1300, 31},
    };
    for (const Step& step : steps) {
        step.change();
        int32_t out = -1, in = -1;
        aggregation::SyukeiGenkin(day(2002, 6, 30), out, in);
        EXPECT_EQ(out, step.outJune) << step.what;
        EXPECT_EQ(in, step.inJune) << step.what;
        aggregation::SyukeiGenkin(day(2002, 7, 31), out, in);
        EXPECT_EQ(out, step.outJuly) << step.what;
        EXPECT_EQ(in, step.inJune) << step.what;
    }
}

// The account balances before a day are asked again on every month the bank
// book shows; every change to an account line up to that day shows in the
// next answer, whoever made it.
// Each line lands on the first entry of its code, whatever codes the table
// holds and in whatever order, both from the day sums and from the walk that
// serves a span longer than the sums are kept for; the table past the count
// given takes nothing.
TEST_F(EngineTest, AccountLinesLandOnTheFirstEntryOfTheirCodeInTheTableGiven) {
    const auto accounts =
        accountTable({{7, 100}, {5000, 200}, {-3, 300}, {7, 400}, {2, 500}, {9, 600}});
    struct Case {
        int16_t code;
        int32_t amount;
    } cases[] = {{7, 1}, {5000, 20}, {-3, 300}, {2, 4000}, {9, 50000}, {8, 600000}};
    for (const Case& c : cases) addLine(accountLine(0, 1, day(2002, 4, 10), c.amount, c.code));
    const std::vector<int32_t> expected{101, 220, 600, 400, 4500, 0};
    const std::pair<const char*, int32_t> runs[] = {{"from the day sums", day(2002, 4, 30)},
                                                    {"by the walk", day(2003, 6, 30)}};
    for (const auto& [run, limit] : runs) {
        std::vector<int32_t> balances;
        aggregation::SyukeiKouzaZandaka(limit, accounts, 5, balances);
        EXPECT_EQ(balances, expected) << run;
    }
}

// Over nearly a year the lines are read in the order the file stores them,
// and filtered as the account key's walk bounds them: a line a day outside
// either end, a line whose account flag is not exactly 1 and a line of
// another account each change the balances when the filter lets them in.
// The day sums kept for later asks hold the same lines: a shorter ask after a
// year's, and a year's ask that carries on the days of a month's.
TEST_F(EngineTest, AYearsAccountLinesAreTakenWithinTheKeysBounds) {
    const auto accounts = accountTable({{1, 0}, {2, 0}});
    addLine(accountLine(0, 1, day(2002, 3, 31), 1, 1));           // the day before the year
    addLine(accountLine(0, 1, day(2002, 4, 1), 10, 1));           // the year's first day
    addLine(accountLine(0, 1, day(2002, 4, 30), 100, 1));         // a month's last day
    addLine(accountLine(0, 1, day(2002, 5, 1), 1000, 1));         // and the day after it
    addLine(accountLine(0, 1, day(2003, 3, 30), 10000, 1));       // the day before the last
    addLine(accountLine(0, 1, day(2003, 3, 31), 100000, 1));      // the year's last day
    addLine(accountLine(0, 1, day(2003, 4, 1), 1000000, 1));      // the day after the year
    addLine({0, 1, 0, 0, day(2002, 6, 1), 2000000, 0, 1, 1, 0});  // cash line naming account 1
    addLine({0, 1, 0, 0, day(2002, 6, 1), 3000000, 0, 1, 0, 2});  // account flag 2
    addLine(accountLine(0, 1, day(2002, 6, 1), 7, 2));
    addLine(accountLine(0, 1, day(2002, 6, 1), 40000000, 99));  // account not in the table
    struct Ask {
        const char* what;
        bool fresh;  // the day sums dropped before the ask
        int32_t limit;
        std::vector<int32_t> expected;
    } asks[] = {
        {"the year", true, day(2003, 3, 31), {111110, 7, 0}},
        {"the year less its last day", true, day(2003, 3, 30), {11110, 7, 0}},
        {"a month after the year", false, day(2002, 4, 30), {110, 0, 0}},
        {"the first two months after the year", false, day(2002, 5, 31), {1110, 0, 0}},
        {"a month", true, day(2002, 4, 30), {110, 0, 0}},
        {"the year after a month", false, day(2003, 3, 31), {111110, 7, 0}},
    };
    for (const Ask& a : asks) {
        // A write gives the file another version: the day sums start anew.
        if (a.fresh) addLine(accountLine(0, 1, day(2003, 5, 1), 1, 1));
        std::vector<int32_t> balances;
        aggregation::SyukeiKouzaZandaka(a.limit, accounts, 2, balances);
        EXPECT_EQ(balances, a.expected) << a.what;
    }
}

TEST_F(EngineTest, AccountBalancesBeforeADayFollowEveryChangeToTheLinesUpToIt) {
    const auto accounts = accountTable({{1, 1000}, {2, 0}});
    addLine(accountLine(1, 3, day(2002, 6, 3), 100, 1));
    addLine(accountLine(0, 3, day(2002, 6, 10), 50, 2));
    addLine(accountLine(1, 3, day(2002, 7, 2), 7, 1));
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<int32_t> june, july;  // before July 1st, and before August 1st
    };
    const std::vector<Step> steps{
        {"as written", [] {}, {900, 50, 0}, {893, 50, 0}},
        {"asked again", [] {}, {900, 50, 0}, {893, 50, 0}},
        {"a line added before the month",
         [&] { addLine(accountLine(0, 3, day(2002, 4, 5), 30, 2)); },
         {900, 80, 0},
         {893, 80, 0}},
        {"a line added and undone",
         [&] {
             btr::beginTransaction();
             addLine(accountLine(1, 3, day(2002, 5, 5), 9, 1));
             btr::abortTransaction();
         },
         {900, 80, 0},
         {893, 80, 0}},
        {"a line added by another program",
         [&] {
             const pid_t child = ::fork();
             if (child == 0) {
                 addLine(accountLine(1, 3, day(2002, 5, 6), 20, 1));
                 ::_exit(data::gBtrStat == 0 ? 0 : 1);
             }
             int status = 0;
             ::waitpid(child, &status, 0);
             ASSERT_EQ(status, 0);
         },
         {880, 80, 0},
         {873, 80, 0}},
        {"a line of an account not in the table",
         [&] { addLine(accountLine(1, 3, day(2002, 5, 7), 5, 3)); },
         {880, 80, 0},
         {873, 80, 0}},
    };
    for (const Step& step : steps) {
        step.change();
        std::vector<int32_t> balances;
        aggregation::SyukeiKouzaZandaka(day(2002, 6, 30), accounts, 2, balances);
        EXPECT_EQ(balances, step.june) << step.what;
        aggregation::SyukeiKouzaZandaka(day(2002, 7, 31), accounts, 2, balances);
        EXPECT_EQ(balances, step.july) << step.what;
    }
}

// Asked in turn (the trend asks each month's end), each answer is the one
// asked alone would give, whichever table and day the ask before had.
TEST_F(EngineTest, BalancesAskedInTurnFollowEachAsksTableAndDay) {
    addLine(accountLine(1, 3, day(2002, 6, 3), 100, 1));
    addLine(accountLine(0, 3, day(2002, 6, 10), 50, 2));
    addLine(accountLine(1, 3, day(2002, 7, 2), 7, 1));
    addLine(accountLine(0, 3, day(2002, 8, 9), 3, 2));
    const auto table = accountTable({{1, 500}, {2, 500}});
    struct Ask {
        const char* what;
        int32_t limit;
        std::vector<data::KouzaEntry> accounts;
        int16_t count;
        std::vector<int32_t> expected;
    } asks[] = {
        {"June", day(2002, 6, 30), table, 2, {400, 550, 0}},
        {"July after June", day(2002, 7, 31), table, 2, {393, 550, 0}},
        {"June after July", day(2002, 6, 30), table, 2, {400, 550, 0}},
        {"July, other opening balances",
         day(2002, 7, 31),
         accountTable({{1, 600}, {2, 500}}),
         2,
         {493, 550, 0}},
        {"August, the same balances under swapped codes",
         day(2002, 8, 31),
         accountTable({{2, 600}, {1, 500}}),
         2,
         {653, 393, 0}},
        {"August, fewer accounts", day(2002, 8, 31), table, 1, {393, 0}},
        {"August, the first table again", day(2002, 8, 31), table, 2, {393, 553, 0}},
    };
    for (const Ask& a : asks) {
        std::vector<int32_t> balances;
        aggregation::SyukeiKouzaZandaka(a.limit, a.accounts, a.count, balances);
        EXPECT_EQ(balances, a.expected) << a.what;
    }
    addLine(accountLine(0, 3, day(2002, 5, 5), 1000, 1));
    std::vector<int32_t> balances;
    aggregation::SyukeiKouzaZandaka(day(2002, 8, 31), table, 2, balances);
    EXPECT_EQ(balances, (std::vector<int32_t>{1393, 553, 0})) << "the same ask after a write";
}

// A run that sums each month by date and then asks the balances at its end
// (the annual trend) gets the balances the walk by the account key gives,
// whatever order the lines of a day stand in under either key.
TEST_F(EngineTest, BalancesAfterEachMonthsSumsAreTheWalksBalances) {
    struct Case {
        const char* what;
        std::function<void()> write;
        int32_t opening;  // of account 1; account 2 opened with 2000
        std::vector<int32_t> april, may;
    } cases[] = {
        {"lines on several days of both months",
         [&] {
             addLine(accountLine(0, 1, day(2002, 4, 1), 100, 1));
             addLine(accountLine(1, 1, day(2002, 4, 30), 30, 2));
             addLine({1, 1, 0, 0, day(2002, 4, 30), 1000});        // cash
             addLine(accountLine(2, 7, day(2002, 5, 1), 500, 1));  // card payment: no move
             addLine(accountLine(1, 1, day(2002, 5, 31), 7, 1));
             addLine(accountLine(0, 1, day(2002, 6, 1), 9, 1));
         },
         1000,
         {1100, 1970, 0},
         {1093, 1970, 0}},
        // The cash line moved to the account later takes a place of its own
        // under the account key, after the income of the same day: the walk
        // by that key saturates, the day's running sums by date never do.
        {"a line moved to an account within its day",
         [&] {
             const int16_t moved = addLine({1, 1, 0, 0, day(2002, 4, 10), 1000000000});
             addLine(accountLine(0, 1, day(2002, 4, 10), 1000000000, 1));
             auto& blk = data::gSuitouBlk;
             blk.KeyNo = 5;
             blk.KeyBuf.clear();
             data::putI32(blk.KeyBuf.data(), 0, day(2002, 4, 10));
             data::putI16(blk.KeyBuf.data(), 4, moved);
             data::ReadEqSuitou();
             ASSERT_EQ(data::gBtrStat, 0);
             blk.Rec[data::suitou_rec::kCashFlg] = 0;
             blk.Rec[data::suitou_rec::kKouzaFlg] = 1;
             data::putI16(blk.Rec.data(), data::suitou_rec::kKouzaCode, 1);
             uint32_t len = static_cast<uint32_t>(blk.Rec.size());
             ASSERT_EQ(data::BtrUpdate(blk, blk.Rec.data(), len, "test").what,
                       data::WriteResult::What::kWritten);
         },
         2000000000,
         {INT32_MAX - 1000000000, 2000, 0},
         {INT32_MAX - 1000000000, 2000, 0}},
    };
    for (const Case& c : cases) {
        datatest::LedgerTest::closeAll();
        std::filesystem::remove(ledgerFile("suitou02.dat"));
        data::OpenSuitou();
        data::OpenBunkatu();
        data::OpenCredit();
        data::OpenKyuyo();
        data::OpenKyuyoKingaku();
        c.write();
        const auto accounts = accountTable({{1, c.opening}, {2, 2000}});
        std::vector<int32_t> out, in, balances;
        int32_t outTotal = 0, inTotal = 0;
        std::vector<aggregation::KyuyoMeisaiKey> slips;
        int16_t slipCount = -1;
        const std::pair<int32_t, int32_t> months[] = {{day(2002, 4, 1), day(2002, 4, 30)},
                                                      {day(2002, 5, 1), day(2002, 5, 31)}};
        for (const auto& [first, last] : months) {
            aggregation::SyukeiHimoku(first, last, aggregation::ModuleCategoryLists(), 0, out, in,
                                      outTotal, inTotal, slips, slipCount);
            aggregation::SyukeiKouzaZandaka(last, accounts, 2, balances);
            EXPECT_EQ(balances, first == months[0].first ? c.april : c.may)
                << c.what << ", " << rt::Month(first);
        }
    }
}

// Sums past the 32-bit range come out as the line-by-line walk leaves them,
// asked once or again.
TEST_F(EngineTest, CashSumsSaturateAsTheWalkDoes) {
    struct Case {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> lines;  // day of June, amount
        int32_t out;
    } cases[] = {
        {"in range", {{1, 2000000000}, {2, 100000000}}, 2100000000},
        {"over on a later day", {{1, 2000000000}, {2, 2000000000}, {3, -100}}, 2147483547},
        {"over within a day", {{1, 2000000000}, {1, 2000000000}, {2, -100}}, 2147483547},
        {"back in range within a day", {{1, 2000000000}, {2, -2000000000}, {2, 5}}, 5},
    };
    for (const Case& c : cases) {
        datatest::LedgerTest::closeAll();
        std::filesystem::remove(ledgerFile("suitou02.dat"));
        data::OpenSuitou();
        for (auto [d, amount] : c.lines) addLine({1, 3, 0, 0, day(2002, 6, d), amount});
        for (int ask = 0; ask < 2; ++ask) {
            int32_t out = -1, in = -1;
            aggregation::SyukeiGenkin(day(2002, 6, 30), out, in);
            EXPECT_EQ(out, c.out) << c.what << ", asked " << ask + 1 << " times";
        }
    }
}

TEST_F(EngineTest, BudgetOfACategoryAndMonth) {
    addBudget(4, 1, 5, 30000);
    addBudget(5, 1, 5, 31000);
    addBudget(4, 0, 5, 500);
    addBudget(4, 1, 6, 70);
    addBudget(4, 1, 6, 7);      // duplicates of one key add up
    addBudget(4, 1, 5, 11, 2);  // a 内訳 record right after its 費目
    addBudget(6, 1, 8, 2000000000);
    addBudget(6, 1, 8, 2000000000);
    struct Case {
        int16_t kind, code1, month;
        int32_t figure;
    } cases[] = {
        {1, 5, 4, 30011}, {1, 5, 5, 31000}, {1, 5, 6, 0},          {0, 5, 4, 500},
        {1, 6, 4, 77},    {1, 7, 4, 0},     {1, 8, 6, 2147483647}, {3, 5, 4, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(aggregation::FncYosanGaku(c.kind, c.code1, 0, 0, c.month, 0), c.figure)
            << c.kind << "/" << c.code1 << "/" << c.month;

    std::vector<aggregation::HimokuItem> list(4);
    list[1] = {"", 0, 5, 0, 0, 0, 1, 0};
    list[2] = {"", 0, 6, 0, 0, 0, 1, 0};
    list[3] = {"", 0, 9, 0, 0, 0, 0, 0};
    std::vector<int32_t> column;
    aggregation::SyukeiYosanTbl(column, 4, 1, list, 9, 0);
    EXPECT_EQ(column, (std::vector<int32_t>{0, 30011, 77, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(EngineTest, MissingBudgetFileReadsAsEmpty) {
    EXPECT_EQ(data::gFileState[data::kFileYosan], data::kStateAbsent);
    EXPECT_EQ(aggregation::FncYosanGaku(1, 5, 0, 0, 4, 0), 0);
    EXPECT_FALSE(exists(ledgerFile("Yosan02.dat")));
}

}  // namespace
