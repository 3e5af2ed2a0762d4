// The payment plan of a card purchase: shares, due dates, the number boxes,
// grid corrections, the revolving grid's size and what OK reports.
#include <gtest/gtest.h>

#include <numeric>

#include "accounts/BunkatuBook.h"
#include "accounts/basRevoDate.h"
#include "accounts/basRevoFile.h"
#include "accounts/basRevoWork.h"
#include "data/basKakeiInfo.h"
#include "platform/base/Date.h"
#include "tests/accounts/RevoFileFixture.h"

namespace accounts {
namespace {

// SplitInstalments divides in whole units and puts the entire remainder on the first share: 10,000
// over 6 is 1,666 each with 4 left, so the first is 1,670. With more instalments than units, as in
// 100 over 120, the first share takes everything and the others are 0.
TEST(PaymentPlanShares, AddUpToThePurchaseAndNoneIsNegative) {
    struct Case {
        int32_t total;
        int16_t n;
        std::vector<int32_t> head;  // the first amounts
        int32_t rest;               // every later amount
    } cases[] = {
        {10000, 3, {3334, 3333}, 3333}, {10000, 6, {1670, 1666}, 1666}, {7, 2, {4, 3}, 3},
        {100, 120, {100, 0}, 0},        {5000, 1, {5000}, 0},
    };
    for (const Case& c : cases) {
        const std::vector<int32_t> got = SplitInstalments(c.total, c.n);
        ASSERT_EQ(got.size(), static_cast<size_t>(c.n)) << c.total << "/" << c.n;
        EXPECT_EQ(std::accumulate(got.begin(), got.end(), 0), c.total) << c.total << "/" << c.n;
        for (size_t i = 0; i < got.size(); ++i) {
            // Positions past the end of head compare with rest, so {3334, 3333} with rest 3333
            // also covers the third share.
            const int32_t want = i < c.head.size() ? c.head[i] : c.rest;
            EXPECT_EQ(got[i], want) << c.total << "/" << c.n << " instalment " << i + 1;
            EXPECT_GE(got[i], 0);
        }
    }
}

// The year comes from the first due date and moves on by one when the chosen month lies before it:
// January against a first due date in February 2003 gives January 2004. The payment day is applied
// afresh to each month and cut to its length, so day 31 from December gives 31 December, 31
// January and 28 February.
TEST(PaymentPlanDates, StartInTheFirstMonthMNotBeforeTheFirstPayment) {
    struct Case {
        const char* what;
        int32_t firstDue;
        int16_t month;
        int16_t n;
        int16_t payDay;
        std::vector<int32_t> want;
    } cases[] = {
        {"same month",
         rt::DateSerial(2002, 6, 10),
         6,
         3,
         10,
         {rt::DateSerial(2002, 6, 10), rt::DateSerial(2002, 7, 10), rt::DateSerial(2002, 8, 10)}},
        {"a later month of the same year",
         rt::DateSerial(2002, 6, 10),
         9,
         1,
         10,
         {rt::DateSerial(2002, 9, 10)}},
        {"a month before the first payment moves to the next year",
         rt::DateSerial(2003, 2, 10),
         1,
         1,
         10,
         {rt::DateSerial(2004, 1, 10)}},
        {"day 31 from December",
         rt::DateSerial(2002, 6, 30),
         12,
         3,
         31,
         {rt::DateSerial(2002, 12, 31), rt::DateSerial(2003, 1, 31), rt::DateSerial(2003, 2, 28)}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstalmentDates(c.firstDue, c.month, c.n, c.payDay), c.want) << c.what;
}

// A plan chosen for a purchase goes with it when the purchase's date, amount
// or card changes: the same number of instalments, new shares of a new
// amount, new due dates on the new date's or card's cycle, the distance of a
// later start kept; what did not change stays as the user left it.
TEST(PaymentPlanFollows, ThePurchasesNewDateAmountAndCard) {
    data::SetStartGlobals(2002, 4, 1);
    const auto d = [](int m, int day) { return rt::DateSerial(2002, m, day); };
    // Card 1 closes on the 15th and pays on the 27th of the next month; card
    // 2 closes on the 10th and pays on the 5th of the next month.
    const PlanBasis june10{d(6, 10), 10000, 1, 2, 27, 15};
    // Builds the changed purchase on a copy of june10, so the cases stay independent. The pay
    // month stays 2 for both cards: the closing month counts as 1, so 2 means the month after
    // closing.
    const auto moved = [&](int32_t date, int32_t amount, int16_t card) {
        PlanBasis b = june10;
        b.date = date;
        b.amount = amount;
        if (card == 2) {
            b.card = 2;
            b.payDay = 5;
            b.simeDay = 10;
        }
        return b;
    };
    const std::vector<int32_t> shares{3334, 3333, 3333};
    // A purchase on 10 June closes on 15 June and falls due on 27 July, so three instalments
    // without a delayed start run from July to September.
    const std::vector<int32_t> julyOn{d(7, 27), d(8, 27), d(9, 27)};
    // A move to 16 June misses the 15 June closing, so the first due date goes from 27 July to 27
    // August. Card 2 closes on 10 June, and a purchase on the closing day still belongs to that
    // cycle, which gives 5 July. A purchase on 20 December closes on 15 January and is paid on 27
    // February 2003.
    struct Case {
        const char* what;
        PlanBasis to;
        // A date of 0 stands for an instalment already taken by a statement, so the plan's start
        // has to be worked back from the next one. A second date of 27 September puts the first at
        // 27 August, one month after the regular 27 July, and that one month is added to the new
        // first due date.
        std::vector<int32_t> amounts, dates;  // the plan before
        // Uneven shares such as 5,000, 2,500 and 2,500 survive while the amount stands; a change
        // to 12,000 replaces them with three equal shares of 4,000.
        std::vector<int32_t> wantAmounts, wantDates;
    } cases[] = {
        {"nothing changed", june10, {5000, 2500, 2500}, julyOn, {5000, 2500, 2500}, julyOn},
        {"moved within the cycle", moved(d(6, 14), 10000, 1), shares, julyOn, shares, julyOn},
        {"moved past the closing day",
         moved(d(6, 16), 10000, 1),
         shares,
         julyOn,
         shares,
         {d(8, 27), d(9, 27), d(10, 27)}},
        {"a new amount is shared again, the dates stand",
         moved(d(6, 10), 12000, 1),
         {5000, 2500, 2500},
         julyOn,
         {4000, 4000, 4000},
         julyOn},
        {"another card's cycle",
         moved(d(6, 10), 10000, 2),
         shares,
         julyOn,
         shares,
         {d(7, 5), d(8, 5), d(9, 5)}},
        {"a later start keeps its distance",
         moved(d(6, 16), 10000, 1),
         shares,
         {d(8, 27), d(9, 27), d(10, 27)},
         shares,
         {d(9, 27), d(10, 27), d(11, 27)}},
        {"a later start whose first instalment a statement took keeps its distance",
         moved(d(6, 16), 10000, 1),
         shares,
         {0, d(9, 27), d(10, 27)},
         shares,
         {d(9, 27), d(10, 27), d(11, 27)}},
        {"into the next year",
         moved(d(12, 20), 10000, 1),
         shares,
         julyOn,
         shares,
         {rt::DateSerial(2003, 2, 27), rt::DateSerial(2003, 3, 27), rt::DateSerial(2003, 4, 27)}},
        {"one payment moves as one payment",
         moved(d(6, 16), 9000, 1),
         {10000},
         {d(7, 27)},
         {9000},
         {d(8, 27)}},
    };
    // The reference is not const because FollowPlan rewrites the amounts and dates in place; the
    // row then holds the result to compare.
    for (Case& c : cases) {
        FollowPlan(june10, c.to, c.amounts, c.dates);
        EXPECT_EQ(c.amounts, c.wantAmounts) << c.what;
        EXPECT_EQ(c.dates, c.wantDates) << c.what;
    }
}

// ScheduleRefusal returns null when both boxes are acceptable and a message otherwise. Counts run
// from 1 to 120 and months from 1 to 12; an empty box or a lone minus sign is refused like a zero.
TEST(PaymentPlanBoxes, RefuseBadCountsAndMonths) {
    struct Case {
        const char* count;
        const char* month;
        const char* want;
    } cases[] = {
        {"120", "1", nullptr},        {"121", "1", kBunkatuTooMany}, {"0", "1", kBunkatuNoCount},
        {"-", "1", kBunkatuNoCount},  {"", "1", kBunkatuNoCount},    {"3", "0", kBunkatuNoMonth},
        {"3", "13", kBunkatuNoMonth}, {"3", "", kBunkatuNoMonth},    {"3", "-", kBunkatuNoMonth},
    };
    for (const Case& c : cases) {
        int16_t n = 0;
        int16_t m = 0;
        const char* got = ScheduleRefusal(c.count, c.month, n, m);
        // Both sides become strings so that the text is compared and not the pointers; null is
        // replaced by "pass" first, because a std::string must not be built from a null pointer.
        EXPECT_EQ(got == nullptr ? std::string("pass") : std::string(got),
                  c.want == nullptr ? std::string("pass") : std::string(c.want))
            << c.count << " / " << c.month;
    }
}

TEST(PaymentPlanRevoGrid, HasFourteenRowsOrOneMoreThanTheLongerList) {
    EXPECT_EQ(RevoGridRows(5, 5), 14);
    EXPECT_EQ(RevoGridRows(12, 12), 14);
    // Thirteen entries are the most that fit the minimum, since 13 + 1 is 14; from there the
    // longer of the two lists decides, so 20 and 24 give 25.
    EXPECT_EQ(RevoGridRows(13, 2), 14);
    EXPECT_EQ(RevoGridRows(20, 20), 21);
    EXPECT_EQ(RevoGridRows(20, 24), 25);
}

// A card purchase handed over by the cash book, with the card in the card file.
class PaymentPlanBookTest : public testing::RevoFileFixture {
  protected:
    // The base fixture is set up first, because the tests insert records into its files. The list
    // of purchase lines is shared state outside the fixture object and is emptied so that nothing
    // carries over from an earlier test.
    void SetUp() override {
        RevoFileFixture::SetUp();
        data::SetStartGlobals(2002, 4, 1);
        ClearRevoLineList();
    }

    // Inserts a card that closes on the 15th and pays in the following month. A nonzero revo makes
    // it a revolving card, which also needs a terms record before BunkatuBook can open it.
    static void card(int16_t code, int16_t revo, int16_t payDay = 10) {
        CreditRec rec;
        rec.code = code;
        rec.name = "CARD" + std::to_string(code);
        rec.simeDay = 15;
        rec.payMonth = 2;
        rec.payDay = payDay;
        rec.revo = revo;
        // A failed ASSERT leaves this helper but not the test that called it, so the test body
        // still runs on after a failed insert.
        ASSERT_EQ(seam::creditInsert(rec), 0);
    }

    // Stores revolving terms with a single payment step. Upto and Pay are filled from index 1, as
    // slot 0 has no place in the stored record.
    static void terms(int16_t code, int32_t limit) {
        RevoTerms t;
        t.Code = code;
        t.Limit = limit;
        t.Rate = 1500;
        t.Upto[1] = 1000000;
        t.Pay[1] = 10000;
        // WriteCredit2 takes no argument: it writes what SetCredit2Vars has just placed in shared
        // variables, so the two calls must stay in this order. Its outcome is read from gBtrStat.
        SetCredit2Vars(t);
        WriteCredit2();
        ASSERT_EQ(data::gBtrStat, 0);
    }

    // Puts the purchase where BunkatuBook::Open picks it up, so it has to run before Open, which
    // is given no purchase of its own.
    static void handOver(int16_t cardCode, int32_t date, int32_t amount, int16_t revoFlg = 0) {
        data::SuitouLine line;
        line.date = date;
        line.kind = 1;
        line.code1 = 3;
        line.creditCode = cardCode;
        line.amount = amount;
        line.revoFlg = revoFlg;
        // An empty plan is handed over with the line, so a plan from an earlier hand-over cannot
        // be mistaken for this purchase's.
        SetRevoDetail(BunkatuPlan{});
        SetRevoLine(line);
    }
};

TEST_F(PaymentPlanBookTest, DefaultPlanIsOneSumOnTheCardsPaymentDate) {
    card(1, 0);
    handOver(1, rt::DateSerial(2002, 5, 20), 10000);
    BunkatuBook book;
    // Open returns null on success and a message on refusal, as Recompute and ChangeCard do.
    ASSERT_EQ(book.Open(0), nullptr);
    book.EnsurePlan();
    // Closed on 15 June, paid the next month on the 10th.
    EXPECT_EQ(book.plan().Count, 1);
    EXPECT_EQ(book.plan().Kingaku[0], 10000);
    EXPECT_EQ(book.plan().Dates[0], rt::DateSerial(2002, 7, 10));
}

// The purchase on 20 December closes on 15 January 2003 and is first due on 10 February 2003.
// Month 2 must therefore be read as February 2003; with the purchase's own year it would fall ten
// months before the purchase.
TEST_F(PaymentPlanBookTest, ADecemberPurchaseIsNeverScheduledBeforeItWasMade) {
    data::SetStartGlobals(2002, 1, 1);
    card(1, 0);
    handOver(1, rt::DateSerial(2002, 12, 20), 9000);
    BunkatuBook book;
    ASSERT_EQ(book.Open(0), nullptr);
    book.EnsurePlan();
    ASSERT_EQ(book.Recompute("3", "2"), nullptr);
    EXPECT_EQ(book.plan().Dates[0], rt::DateSerial(2003, 2, 10));
    EXPECT_EQ(book.plan().Dates[2], rt::DateSerial(2003, 4, 10));
}

TEST_F(PaymentPlanBookTest, ARefusedCountLeavesTheScheduleAsItWas) {
    card(1, 0);
    handOver(1, rt::DateSerial(2002, 5, 20), 10000);
    BunkatuBook book;
    ASSERT_EQ(book.Open(0), nullptr);
    book.EnsurePlan();
    ASSERT_EQ(book.Recompute("3", "7"), nullptr);
    // This has to be a copy: a reference to the book's plan would change along with it and the
    // comparisons below would prove nothing.
    const BunkatuPlan before = book.plan();
    for (auto [count, month] : {std::pair{"", "7"}, {"121", "7"}, {"3", "13"}}) {
        EXPECT_NE(book.Recompute(count, month), nullptr);
        EXPECT_EQ(book.plan().Count, before.Count);
        EXPECT_EQ(book.plan().Kingaku, before.Kingaku);
        EXPECT_EQ(book.plan().Dates, before.Dates);
    }
}

// The cases run in sequence on one row, each starting from the date the previous one left, so
// their order matters. A month change lets surplus days run over: 31 February 2002 becomes 3
// March. A day change is instead cut to the month: 31 in April becomes 30, and 0 or an empty text
// becomes 1.
TEST_F(PaymentPlanBookTest, GridCorrectionsFollowTheCalendar) {
    card(1, 0, 31);
    handOver(1, rt::DateSerial(2002, 5, 20), 10000);
    BunkatuBook book;
    ASSERT_EQ(book.Open(0), nullptr);
    book.EnsurePlan();
    ASSERT_EQ(book.Recompute("2", "7"), nullptr);  // 31 July, 31 August
    struct Case {
        const char* what;
        int16_t col;
        const char* text;
        // The text the cell shows afterwards. It can differ from the stored date: month 2 stays on
        // display while the date is 3 March, and the refused 13 then brings back the stored month,
        // 3.
        const char* shown;
        int32_t date;
    } cases[] = {
        {"year below 1980 returns", kColYear, "1979", "2002", rt::DateSerial(2002, 7, 31)},
        {"year 1980 is taken", kColYear, "1980", "1980", rt::DateSerial(1980, 7, 31)},
        {"back to 2002", kColYear, "2002", "2002", rt::DateSerial(2002, 7, 31)},
        {"month 2 on the 31st runs into March", kColMonth, "2", "2", rt::DateSerial(2002, 3, 3)},
        {"month 13 returns", kColMonth, "13", "3", rt::DateSerial(2002, 3, 3)},
        {"month 4", kColMonth, "4", "4", rt::DateSerial(2002, 4, 3)},
        {"day 31 in April is the 30th", kColDay, "31", "30", rt::DateSerial(2002, 4, 30)},
        {"day 0 is the first", kColDay, "0", "1", rt::DateSerial(2002, 4, 1)},
        {"an empty day is the first", kColDay, "", "1", rt::DateSerial(2002, 4, 1)},
    };
    for (const Case& c : cases) {
        // Grid rows count from 1 below the header while the plan's arrays count from 0, so row 1
        // is Dates[0].
        EXPECT_EQ(book.ApplyCell(1, c.col, c.text), c.shown) << c.what;
        EXPECT_EQ(book.plan().Dates[0], c.date) << c.what;
    }
    EXPECT_EQ(book.plan().Dates[1], rt::DateSerial(2002, 8, 31)) << "the other row never moves";
    // A corrected amount changes the purchase itself: 5,000 and 6,000 make 11,000, and the next
    // Recompute shares out that new total, not the 10,000 handed over.
    EXPECT_EQ(book.ApplyCell(2, kColAmount, "6000"), "6,000");
    EXPECT_EQ(book.purchaseTotal(), 11000);
    ASSERT_EQ(book.Recompute("3", "7"), nullptr);
    EXPECT_EQ(book.plan().Kingaku[0] + book.plan().Kingaku[1] + book.plan().Kingaku[2], 11000);
}

TEST_F(PaymentPlanBookTest, ResultsByChoice) {
    card(1, 0);
    card(2, 0);
    handOver(1, rt::DateSerial(2002, 5, 20), 10000);
    BunkatuBook book;
    ASSERT_EQ(book.Open(0), nullptr);
    book.EnsurePlan();
    ASSERT_EQ(book.Recompute("3", "7"), nullptr);
    const char* refusal = nullptr;
    // The first argument says whether revolving payment is chosen, the second is the card in the
    // card box.
    BunkatuResult r = book.Result(false, 1, "CARD1", refusal);
    EXPECT_EQ(r.kind, BunkatuResult::Kind::Instalments);
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.total, 10000);
    // The array may be longer than the plan; count tells how many entries are valid.
    EXPECT_GE(r.amounts.size(), 3u);
    EXPECT_EQ(r.amounts[0] + r.amounts[1] + r.amounts[2], 10000);

    // A card box entry that is not the window's card reports nothing.
    EXPECT_EQ(book.Result(false, 2, "CARD2", refusal).kind, BunkatuResult::Kind::None);

    // After ChangeCard the box and the book agree on card 2, so a result is reported again, but
    // the three instalments made for card 1 are gone.
    ASSERT_EQ(book.ChangeCard(2), nullptr);
    r = book.Result(false, 2, "CARD2", refusal);
    EXPECT_EQ(r.kind, BunkatuResult::Kind::Instalments);
    EXPECT_EQ(r.count, 1) << "a new card starts from one sum";
    EXPECT_EQ(r.card, 2);

    // Card code 0 stands for cash, which needs no record in the card file.
    ASSERT_EQ(book.ChangeCard(0), nullptr);
    EXPECT_EQ(book.Result(false, 0, "現金", refusal).kind, BunkatuResult::Kind::Cash);
}

// Card 7 has no record, and card 3 is revolving without terms. Open refuses both with its own
// message, and a book that failed to open gives Kind::None whichever payment choice is passed.
TEST_F(PaymentPlanBookTest, AMissingCardOrMissingTermsLeaveNothingToReport) {
    handOver(7, rt::DateSerial(2002, 5, 20), 10000);
    BunkatuBook missing;
    EXPECT_STREQ(missing.Open(0), kBunkatuNoCard);
    const char* refusal = nullptr;
    EXPECT_EQ(missing.Result(false, 7, "", refusal).kind, BunkatuResult::Kind::None);

    card(3, 1);
    handOver(3, rt::DateSerial(2002, 5, 20), 10000);
    BunkatuBook noTerms;
    EXPECT_STREQ(noTerms.Open(0), kBunkatuNoTerms);
    EXPECT_EQ(noTerms.Result(false, 3, "CARD3", refusal).kind, BunkatuResult::Kind::None);
    EXPECT_EQ(noTerms.Result(true, 3, "CARD3", refusal).kind, BunkatuResult::Kind::None);
}

// Open succeeds here because the limit is not tested until LoadRevo builds the schedule. The
// failure is remembered, leaves no payments, and makes Result return None together with a message.
TEST_F(PaymentPlanBookTest, AFailedRevolvingBuildRefusesOk) {
    card(4, 1);
    terms(4, 5000);  // the purchase is above the credit limit
    handOver(4, rt::DateSerial(2002, 5, 20), 10000);
    BunkatuBook book;
    ASSERT_EQ(book.Open(0), nullptr);
    // The expected box is registered before LoadRevo, since the message appears during that call.
    driver.expectBox(1, kRevoOverLimit);
    book.LoadRevo();
    EXPECT_TRUE(book.revoFailed());
    EXPECT_EQ(book.payCount(), 0);
    const char* refusal = nullptr;
    EXPECT_EQ(book.Result(true, 4, "CARD4", refusal).kind, BunkatuResult::Kind::None);
    EXPECT_STREQ(refusal, kBunkatuRevoFailed);
}

TEST_F(PaymentPlanBookTest, ARevolvingPlanWithinTheLimitIsReported) {
    card(5, 1);
    terms(5, 1000000);
    handOver(5, rt::DateSerial(2002, 5, 20), 30000);
    BunkatuBook book;
    ASSERT_EQ(book.Open(0), nullptr);
    book.LoadRevo();
    EXPECT_FALSE(book.revoFailed());
    // Paying off 30,000 at 10,000 a time takes at least three payments; the check leaves room for
    // more.
    EXPECT_GE(book.payCount(), 3);
    const char* refusal = nullptr;
    const BunkatuResult r = book.Result(true, 5, "CARD5", refusal);
    EXPECT_EQ(r.kind, BunkatuResult::Kind::Revolving);
    EXPECT_EQ(r.card, 5);
}

}  // namespace
}  // namespace accounts
