// Saving the cash book: day-by-day rewrite, sequence numbers, the records
// hanging on a line, the save question, and a failed save undone as a whole.
#include <gtest/gtest.h>

#include "accounts/CreditRevoListBook.h"
#include "accounts/basRevoRead.h"
#include "accounts/basRevoWork.h"
#include "tests/cashbook/CashFixture.h"
#include "tests/support/RevolvingCard.h"

namespace cashtest {
namespace savetest {
namespace {

using cashbook::SuitouBook;

// A book whose grid shows its lines in index order.
struct Book : SuitouBook {
    void load(int32_t first, int32_t last) {
        mViewMode = 0;
        LoadRange(first, last);
    }
    int16_t add(const data::SuitouLine& l) {
        const int16_t i = AppendLine();
        mLines[static_cast<std::size_t>(i)] = l;
        return i;
    }
    data::SuitouLine& at(int32_t i) { return mLines[static_cast<std::size_t>(i)]; }
    int16_t save() {
        MarkEdited();
        int16_t cancel = 0;
        return SuitoHozon(cancel);
    }
};

class SaveTest : public CashTest {};

TEST_F(SaveTest, NewLinesNumberAboveBothFilesAndKeepGridOrder) {
    const int32_t d = day(6, 10);
    store(line(d, 3, 1, 3, 500));
    storeInstalment(d, 7, 1, day(7, 27), 900, 1, 1);  // a number used only in the instalment file
    Book book;
    book.load(d, d);
    ASSERT_EQ(book.mLineCnt, 1);
    book.add(line(d, 0, 1, 3, 100));
    book.add(line(d, 0, 2, 8, 200));  // 借入金 goes to the account ledger too
    book.add(line(d, 0, 2, 7, 300));  // クレジット支払 does not
    book.add(line(d, 0, 1, 0, 400));  // no category: not stored
    EXPECT_EQ(book.save(), 0);
    EXPECT_EQ(book.mChanged, 0);

    const auto stored = storedDay(d);
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[0].seqNo, 3);
    EXPECT_EQ(stored[1].seqNo, 8);
    EXPECT_EQ(stored[2].seqNo, 9);
    EXPECT_EQ(stored[3].seqNo, 10);
    EXPECT_EQ(stored[2].kouzaFlg, 1);
    EXPECT_EQ(stored[3].kouzaFlg, 0);
    EXPECT_EQ(book.at(2).seqNo, 8);

    // Saved again unchanged, the same numbers come back in the same order.
    EXPECT_EQ(book.save(), 0);
    const auto again = storedDay(d);
    ASSERT_EQ(again.size(), 4u);
    for (std::size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].seqNo, stored[i].seqNo);
}

// More lines than a 16-bit count holds: the view loads, lists and saves them
// all (a day keeps its numbers within the record's 16 bits).
TEST_F(SaveTest, AViewOfMoreThan32767LinesLoadsAndSavesEveryLine) {
    constexpr int kDays = 61, kPerDay = 550;  // 33,550 lines over April and May
    ASSERT_EQ(btr::beginTransaction(), btr::kOk);
    for (int d = 0; d < kDays; ++d)
        for (int n = 1; n <= kPerDay; ++n)
            store(line(day(4, 1) + d, static_cast<int16_t>(n), 1, 3, n));
    ASSERT_EQ(btr::endTransaction(), btr::kOk);
    Book book;
    book.load(day(4, 1), day(5, 31));
    ASSERT_EQ(book.mLineCnt, kDays * kPerDay);
    EXPECT_EQ(book.mSubLines.size(), static_cast<std::size_t>(kDays * kPerDay) + 1);
    EXPECT_EQ(book.at(kDays * kPerDay).amount, kPerDay);
    const auto added = book.AppendLine();
    EXPECT_EQ(added, kDays * kPerDay + 1);
    book.at(added) = line(day(5, 31), 0, 1, 3, 7);
    EXPECT_EQ(book.save(), 0);
    const auto stored = storedDay(day(5, 31));
    ASSERT_EQ(stored.size(), static_cast<std::size_t>(kPerDay) + 1);
    EXPECT_EQ(stored.back().seqNo, kPerDay + 1);
}

// More revolving purchases than a 16-bit count holds: every one reaches the
// revolving side, and the card's list shows every one unsaved.
TEST_F(SaveTest, MoreThan32767RevolvingLinesAllReachTheRevolvingSide) {
    constexpr int32_t kLines = 33000;
    Book book;
    data::SuitouLine revo = line(day(5, 1), 0, 1, 3, 1);
    revo.revoFlg = 1;
    revo.creditCode = 2;
    for (int32_t n = 1; n <= kLines; ++n) {
        revo.amount = n;
        book.at(book.AppendLine()) = revo;
    }
    book.SetRevoLineTbl();
    EXPECT_EQ(accounts::RevoLineMax, kLines);
    ASSERT_EQ(accounts::RevoLineList.size(), static_cast<std::size_t>(kLines) + 1);
    EXPECT_EQ(accounts::RevoLineList[kLines].amount, kLines);
    accounts::SetRevoLine(revo);
    std::vector<data::SuitouLine> session;
    int32_t count = 0;
    accounts::GetRevoSessionLines(session, count);
    EXPECT_EQ(count, kLines + 1) << "every unsaved purchase and the current one";
    storeHimoku(1, 3, "食費", 1);
    const auto rows = accounts::CreditRevoRows(2);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(kLines) + 1);
    EXPECT_EQ(rows[kLines - 1][2], "33000");
    accounts::ClearRevoLineList();
}

TEST_F(SaveTest, DeletedRowsTakeTheirRecordsAlong) {
    const int32_t d = day(5, 20);
    data::SuitouLine card = line(d, 1, 1, 3, 3000, 1);
    data::SuitouLine revo = line(d, 2, 1, 3, 2000, 2);
    revo.revoFlg = 1;
    data::SuitouLine kept = line(d, 3, 1, 3, 1000, 1);
    data::SuitouLine withSub = line(d, 4, 1, 3, 400);
    for (const auto& l : {card, revo, kept, withSub}) store(l);
    storeInstalment(d, 1, 1, day(6, 27), 1500, 1, 2);
    storeInstalment(d, 1, 1, day(7, 27), 1500, 2, 2);
    storeInstalment(d, 3, 1, day(6, 27), 1000, 1, 1);
    storeRevoLink(revo);
    storeCompanion(d, 4, 5, day(6, 1));

    Book book;
    book.load(d, d);
    ASSERT_EQ(book.mLineCnt, 4);
    for (int16_t i : {1, 2, 4}) book.at(i).rowState = data::kRowDeleted;
    EXPECT_EQ(book.save(), 0);

    const auto stored = storedDay(d);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].seqNo, 3);
    EXPECT_TRUE(instalments(d, 1).empty());
    EXPECT_FALSE(hasRevoLink(2, d, 2));
    EXPECT_FALSE(hasCompanion(d, 4));
    // The untouched card purchase keeps its plan although none was loaded.
    ASSERT_EQ(instalments(d, 3).size(), 1u);
    EXPECT_EQ(instalments(d, 3)[0].amount, 1000);
}

TEST_F(SaveTest, ChangedCardLineRewritesItsPlanAndCompanionsFollow) {
    const int32_t d = day(5, 20);
    store(line(d, 1, 1, 3, 3000, 1));
    storeInstalment(d, 1, 1, day(6, 27), 1500, 1, 2);
    storeInstalment(d, 1, 1, day(7, 27), 1500, 2, 2);
    Book book;
    book.load(d, d);
    book.at(1).rowState = 1;
    book.at(1).amount = 4000;
    book.AddBunkatuSchedule(book.at(1));
    book.at(1).bunkatuNo = book.mBunkatuCnt;
    book.mBunkatuTbl[static_cast<std::size_t>(book.mBunkatuCnt)].dates[0] = day(6, 27);
    book.mSubLines[1].useByDate = day(5, 30);
    EXPECT_EQ(book.save(), 0);

    const auto plan = instalments(d, 1);
    ASSERT_EQ(plan.size(), 1u);
    EXPECT_EQ(plan[0].amount, 4000);
    EXPECT_EQ(plan[0].count, 1);
    EXPECT_EQ(plan[0].due, day(6, 27));
    EXPECT_TRUE(hasCompanion(d, 1));
}

TEST_F(SaveTest, CardLineMovedToAnotherDayGetsAFreshNumberThere) {
    const int32_t from = day(6, 12);
    const int32_t to = day(6, 10);
    storeCard(1, 15, 2, 27);  // an instalment falls due on a card on file
    store(line(to, 1, 1, 3, 700));
    store(line(from, 1, 1, 3, 3000, 1));
    storeInstalment(from, 1, 1, day(7, 27), 3000, 1, 1);
    Book book;
    book.load(to, from);
    ASSERT_EQ(book.mLineCnt, 2);
    data::SuitouLine& moved = book.at(2);
    ASSERT_EQ(moved.creditCode, 1);
    // The date editor keeps a card line's number and gives it a schedule.
    moved.date = to;
    moved.rowState = 1;
    book.AddBunkatuSchedule(moved);
    moved.bunkatuNo = book.mBunkatuCnt;
    EXPECT_EQ(book.save(), 0);

    const auto onTo = storedDay(to);
    ASSERT_EQ(onTo.size(), 2u);
    EXPECT_EQ(onTo[0].seqNo, 1);
    EXPECT_EQ(onTo[0].amount, 700);
    EXPECT_EQ(onTo[1].seqNo, 2);
    EXPECT_EQ(onTo[1].amount, 3000);
    EXPECT_TRUE(storedDay(from).empty());
    EXPECT_TRUE(instalments(from, 1).empty());
    ASSERT_EQ(instalments(to, 2).size(), 1u);
    EXPECT_TRUE(instalments(to, 1).empty());
}

TEST_F(SaveTest, FailingInsertLeavesTheFilesAsTheyWere) {
    const int32_t d1 = day(6, 1);
    const int32_t d2 = day(6, 2);
    store(line(d1, 1, 1, 3, 100));
    store(line(d2, 1, 1, 3, 200));
    store(line(d2, 2, 1, 3, 300));
    storeCompanion(d2, 2, 4, 0);
    Book book;
    book.load(d1, d2);
    ASSERT_EQ(book.mLineCnt, 3);
    book.add(line(d1, 0, 1, 3, 150));
    book.at(1).amount = 111;
    // Two lines claim the same number on the second day: the insert of the
    // second one fails after the first day was rewritten.
    book.at(3).seqNo = 1;
    book.mSubLines[3].packCode = 9;
    driver.expectBox(1, "保存できませんでした");
    EXPECT_EQ(book.save(), 1);
    EXPECT_EQ(book.mChanged, 1);
    EXPECT_EQ(data::gSuitouHenkou[1], 1);

    const auto first = storedDay(d1);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].amount, 100);
    const auto second = storedDay(d2);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1].seqNo, 2);
    EXPECT_TRUE(hasCompanion(d2, 2));
    // The lines are as before the save: the new line has no number yet.
    EXPECT_EQ(book.at(4).seqNo, 0);

    // Once the clash is gone the same lines save; after the failure the save
    // asks first, whatever the save mode.
    book.at(3).seqNo = 2;
    driver.expectBox(6, "変更内容を保存しますか");
    EXPECT_EQ(book.save(), 0);
    EXPECT_EQ(storedDay(d1).size(), 2u);
    EXPECT_EQ(storedDay(d1)[0].amount, 111);
}

// A card that pays by revolving and has no revolving purchase: its schedule
// has nothing to write, and an ordinary purchase on it still saves, stores
// its one payment, and leaves the book free to be left.
TEST_F(SaveTest, APurchaseOnARevolvingCardWithoutRevolvingUsesSaves) {
    const int32_t d = day(6, 10);
    testsupport::StoreRevolvingCard(1, 15, 2, 27);
    ASSERT_FALSE(HasFatalFailure());

    // A new purchase, then the same purchase changed.
    for (const int16_t seqNo : {0, 1}) {
        SCOPED_TRACE(seqNo);
        Book book;
        book.load(d, d);
        const int16_t i = book.mLineCnt > 0 ? 1 : book.add(line(d, seqNo, 1, 3, 5000, 1));
        book.at(i).amount = 5000 + seqNo;
        book.at(i).rowState = 1;
        book.AddBunkatuSchedule(book.at(i));
        book.at(i).bunkatuNo = book.mBunkatuCnt;
        data::gCreditTbl[0].revoChanged = 1;
        EXPECT_EQ(book.save(), 0);
        EXPECT_EQ(book.mChanged, 0);
        const auto stored = storedDay(d);
        ASSERT_EQ(stored.size(), 1u);
        EXPECT_EQ(stored[0].amount, 5000 + seqNo);
        EXPECT_EQ(instalments(d, stored[0].seqNo).size(), 1u);
    }
}

// A save that fails is told once; from then on leaving asks whether to
// save, whatever the save mode: Cancel stays, Yes tries again, No leaves
// without the changes.
TEST_F(SaveTest, AFailedSaveLetsTheUserLeaveOrStay) {
    const int32_t d = day(6, 2);
    store(line(d, 1, 1, 3, 200));
    store(line(d, 2, 1, 3, 300));
    Book book;
    book.load(d, d);
    book.at(2).seqNo = 1;  // two lines claim one number: the insert fails
    driver.expectBox(1, "保存できませんでした");
    EXPECT_EQ(book.save(), 1);
    EXPECT_EQ(driver.pendingBoxes(), 0u);

    driver.expectBox(2, "変更内容を保存しますか");  // Cancel: stay
    EXPECT_EQ(book.save(), 1);
    driver.expectBox(6, "変更内容を保存しますか");  // Yes: the same failure again
    driver.expectBox(1, "保存できませんでした");
    EXPECT_EQ(book.save(), 1);
    driver.expectBox(7, "変更内容を保存しますか");  // No: leave
    EXPECT_EQ(book.save(), 0);
    EXPECT_EQ(book.mChanged, 0);
    EXPECT_EQ(storedDay(d).size(), 2u);

    // Once left, the next save asks nothing again.
    book.at(2).seqNo = 2;
    book.at(2).amount = 333;
    EXPECT_EQ(book.save(), 0);
    EXPECT_EQ(storedDay(d)[1].amount, 333);
}

TEST_F(SaveTest, ConfirmModeAndUndatedLines) {
    const int32_t d = day(6, 1);
    shell::gHozonMode = 1;
    Book book;
    book.load(d, d);
    book.add(line(d, 0, 1, 3, 100));

    driver.expectBox(2, "出納帳が変更されています");  // Cancel
    EXPECT_EQ(book.save(), 1);
    EXPECT_TRUE(storedDay(d).empty());

    driver.expectBox(7, "変更内容を保存しますか");  // No
    EXPECT_EQ(book.save(), 0);
    EXPECT_EQ(book.mChanged, 0);
    EXPECT_TRUE(storedDay(d).empty());

    book.add(line(0, 0, 1, 3, 50));  // a category without a date
    driver.expectBox(6, "保存しますか");
    driver.expectBox(1, "日付が記入されていないデータがあります。");
    EXPECT_EQ(book.save(), 1);
    EXPECT_EQ(book.mChanged, 1);
    EXPECT_TRUE(storedDay(d).empty());

    // Nothing edited: no question, nothing written.
    SuitouBook untouched;
    int16_t cancel = 0;
    EXPECT_EQ(untouched.SuitoHozon(cancel), 0);
}

TEST_F(SaveTest, TheFirstSaveOfAYearCreatesItsFiles) {
    const int32_t d = day(4, 1);
    storeCard(1, 15, 2, 27);  // an instalment falls due on a card on file
    Book book;
    book.load(d, d);
    const int16_t card = book.add(line(d, 0, 1, 3, 2000, 1));
    book.at(card).rowState = 1;
    book.AddBunkatuSchedule(book.at(card));
    book.at(card).bunkatuNo = book.mBunkatuCnt;
    const int16_t plain = book.add(line(d, 0, 1, 3, 300));
    book.mSubLines[static_cast<std::size_t>(plain)].packCode = 2;
    EXPECT_EQ(book.save(), 0);
    const auto stored = storedDay(d);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(instalments(d, stored[0].seqNo).size(), 1u);
    EXPECT_TRUE(hasCompanion(d, stored[1].seqNo));
}

TEST_F(SaveTest, DaysOfThePeriodThatEndUpEmptyAreRewritten) {
    const int32_t d1 = day(6, 1);
    const int32_t d3 = day(6, 3);
    store(line(d1, 1, 1, 3, 100));
    store(line(d3, 1, 1, 3, 300));
    Book book;
    book.load(d1, d3);
    book.at(2).rowState = data::kRowDeleted;
    EXPECT_EQ(book.save(), 0);
    EXPECT_EQ(storedDay(d1).size(), 1u);
    EXPECT_TRUE(storedDay(d3).empty());
}

TEST_F(SaveTest, StoredPlanOrOnePaymentOnTheCardsDate) {
    storeCard(1, 15, 2, 27);
    const int32_t june10 = day(6, 10);
    const int32_t june20 = day(6, 20);
    const int32_t june25 = day(6, 25);
    store(line(june10, 1, 1, 3, 5000, 1));
    store(line(june20, 1, 1, 3, 6000, 1));
    store(line(june25, 1, 1, 3, 9000, 1));
    storeInstalment(june25, 1, 1, day(7, 27), 4500, 1, 2);
    storeInstalment(june25, 1, 1, day(8, 27), 4500, 2, 2);
    Book book;
    book.load(june10, june25);
    ASSERT_EQ(book.mLineCnt, 3);

    struct Case {
        int16_t line;
        int32_t date;
        std::vector<int32_t> amounts;
        std::vector<int32_t> dues;
    };
    const Case cases[] = {
        {1, june10, {5000}, {day(7, 27)}},
        {2, june20, {6000}, {day(8, 27)}},
        {3, june25, {4500, 4500}, {day(7, 27), day(8, 27)}},
    };
    for (const Case& c : cases) {
        book.Bunkatu_Read(c.date, c.line);
        const int16_t no = book.at(c.line).bunkatuNo;
        ASSERT_EQ(no, book.mBunkatuCnt);
        EXPECT_EQ(book.mBunkatuNo, no);
        const auto& plan = book.mBunkatuTbl[static_cast<std::size_t>(no)];
        EXPECT_EQ(plan.amounts, c.amounts) << "line " << c.line;
        EXPECT_EQ(plan.dates, c.dues) << "line " << c.line;
    }
}

}  // namespace
}  // namespace savetest
}  // namespace cashtest
