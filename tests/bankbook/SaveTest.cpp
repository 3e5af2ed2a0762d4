// Saving the bank book's month: numbering, flags, deletions, the question in
// confirm mode and a failed insert that leaves the files as they were.
#include <gtest/gtest.h>

#include "tests/bankbook/BankFixture.h"

namespace banktest {
namespace {

class SaveTest : public BankTest {};

TEST_F(SaveTest, NewLinesAreNumberedAboveTheDayAndAboveLaterNumberedLines) {
    const int32_t d = day(6, 3);
    // A cash-only record of the day keeps its number 3 through the rewrite.
    store(line(d, 3, 1, 3, 500));
    Book book;
    book.load(3);
    book.add(account(d, 0, 1, 3, 1, 10));
    book.add(account(d, 0, 1, 3, 1, 20));
    EXPECT_EQ(book.SuitoHozon(), 0);
    auto all = storedAll();
    ASSERT_NE(find(all, d, 10), nullptr);
    EXPECT_EQ(find(all, d, 10)->seqNo, 4);
    EXPECT_EQ(find(all, d, 20)->seqNo, 5);

    // A numbered line of the day after them (k = 7) lifts both above it.
    const int32_t e = day(6, 4);
    Book second;
    second.load(3);
    second.add(account(e, 0, 1, 3, 1, 30));
    second.add(account(e, 0, 1, 3, 1, 40));
    second.add(account(e, 7, 1, 3, 1, 50));
    EXPECT_EQ(second.SuitoHozon(), 0);
    all = storedAll();
    EXPECT_EQ(find(all, e, 30)->seqNo, 8);
    EXPECT_EQ(find(all, e, 40)->seqNo, 9);
    EXPECT_EQ(find(all, e, 50)->seqNo, 7);
    EXPECT_EQ(find(all, d, 500)->seqNo, 3);
    EXPECT_EQ(find(all, d, 500)->kouzaFlg, 0);

    // An instalment a card statement added for a purchase of the day holds
    // number 6 on no line: a new line goes above it, not onto it.
    const int32_t f = day(6, 5);
    data::OpenBunkatu();
    data::BunkatRec added;
    added.kind = 1;
    added.code1 = 3;
    added.card = 1;
    added.useDate = f;
    added.useSeqNo = 6;
    added.dueDate = day(7, 27);
    added.amount = 700;
    added.no = 1;
    added.count = 1;
    data::PackBunkat(added, data::gBunkatBlk.Rec);
    data::gBunkatBlk.KeyNo = 6;
    ASSERT_FALSE(data::WriteBunkatu().failed());
    Book third;
    third.load(3);
    third.add(account(f, 0, 1, 3, 1, 60));
    EXPECT_EQ(third.SuitoHozon(), 0);
    EXPECT_EQ(find(storedAll(), f, 60)->seqNo, 7);
}

TEST_F(SaveTest, CashFlagFollowsTheKindOfMovement) {
    struct Case {
        int16_t code1;
        int16_t loadedCash;
        int wantCash;
        const char* what;
    };
    const Case cases[] = {
        {1, 0, 1, "口座預入れ moves cash"},
        {2, 0, 1, "口座引出し moves cash"},
        {3, 0, 1, "資産口座預入れ moves cash"},
        {4, 0, 1, "資産口座引出し moves cash"},
        {5, 0, 0, "口座振替（出金） is account only"},
        {6, 0, 0, "口座振替（入金） is account only"},
        {7, 0, 0, "クレジット支払 is account only"},
        {8, 1, 1, "a loaded cash flag is kept"},
    };
    Book book;
    book.load(3);
    int32_t amount = 100;
    for (const Case& c : cases) {
        data::SuitouLine l = account(day(6, 10), 0, 2, c.code1, 1, amount++);
        l.cashFlg = c.loadedCash;
        book.add(l);
    }
    ASSERT_EQ(book.SuitoHozon(), 0);
    const auto all = storedAll();
    amount = 100;
    for (const Case& c : cases) {
        const Stored* s = find(all, day(6, 10), amount++);
        ASSERT_NE(s, nullptr) << c.what;
        EXPECT_EQ(s->cashFlg, c.wantCash) << c.what;
        EXPECT_EQ(s->kouzaFlg, 1) << c.what;
    }
}

TEST_F(SaveTest, DeletedLinesGoWithTheirCompanionsAndAllAccountsAreRewritten) {
    const int32_t d = day(6, 5);
    store(account(d, 1, 1, 3, 1, 100));
    data::SuitouLine both = account(d, 2, 2, 2, 2, 200);
    both.cashFlg = 1;
    store(both);
    storeCompanion(d, 2, 4, 0);
    Book book;
    book.load(3);
    ASSERT_EQ(book.mLineCnt, 2);
    book.at(2).rowState = data::kRowDeleted;
    book.at(1).amount = 111;
    book.MarkEdited();
    EXPECT_EQ(book.SuitoHozon(), 0);
    const auto all = storedAll();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].amount, 111);
    EXPECT_FALSE(hasCompanion(d, 2));
    EXPECT_EQ(book.mHenkouFlg, 0);
    EXPECT_EQ(data::gSuitouHenkou[2], 0);
}

// The bank book rewrites every account line of the month it saves; a line
// that also stands on a revolving card keeps that mark.
TEST_F(SaveTest, ARewrittenAccountLineKeepsItsRevolvingFlag) {
    const int32_t d = day(6, 5);
    data::SuitouLine revolving = account(d, 1, 1, 3, 1, 100);
    revolving.revoFlg = 1;
    store(revolving);
    store(account(d, 2, 1, 3, 1, 200));
    Book book;
    book.load(3);
    ASSERT_EQ(book.mLineCnt, 2);
    for (int16_t i = 1; i <= 2; ++i)
        if (book.at(i).amount == 200) book.at(i).amount = 222;
    book.MarkEdited();
    ASSERT_EQ(book.SuitoHozon(), 0);
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 5;
    blk.KeyBuf.clear();
    int rewritten = 0;
    for (data::ReadGeSuitou(); data::gBtrStat == 0; data::ReadNxtSuitou()) {
        const int32_t amount = data::getI32(blk.Rec.data(), data::suitou_rec::kAmount);
        EXPECT_EQ(blk.Rec[data::suitou_rec::kRevoFlg], amount == 100 ? 1 : 0) << amount;
        ++rewritten;
    }
    EXPECT_EQ(rewritten, 2);
    ASSERT_NE(find(storedAll(), d, 222), nullptr);
}

TEST_F(SaveTest, AnUnchangedMonthTouchesNoFile) {
    const int32_t d = day(6, 5);
    store(account(d, 1, 1, 3, 1, 100));
    Book book;
    book.load(3);
    ASSERT_EQ(book.mHenkouFlg, 0);
    // Even a line dropped from memory stays on file: nothing is written.
    book.mLineCnt = 0;
    shell::gHozonMode = 1;
    EXPECT_EQ(book.SuitoHozon(), 0);
    EXPECT_EQ(storedAll().size(), 1u);
}

TEST_F(SaveTest, TheQuestionAndUndatedLines) {
    const int32_t d = day(6, 1);
    shell::gHozonMode = 1;
    Book book;
    book.load(3);
    book.add(account(d, 0, 1, 3, 1, 100));

    driver.expectBox(2, "出納帳が変更されています");  // Cancel
    EXPECT_EQ(book.SuitoHozon(), 1);
    EXPECT_EQ(book.mHenkouFlg, 1);
    driver.expectBox(7, "出納帳が変更されています");  // No: nothing written, still changed
    EXPECT_EQ(book.SuitoHozon(), 0);
    EXPECT_EQ(book.mHenkouFlg, 1);
    EXPECT_TRUE(storedAll().empty());

    book.add(account(0, 0, 1, 3, 1, 5));  // a category without a date
    driver.expectBox(6, "出納帳が変更されています");
    driver.expectBox(1, "日付が記入されていないデータがあります");
    EXPECT_EQ(book.SuitoHozon(), 1);
    EXPECT_TRUE(storedAll().empty());

    book.at(2).code1 = 0;  // no category, no date: not written, not in the way
    driver.expectBox(6, "出納帳が変更されています");
    EXPECT_EQ(book.SuitoHozon(), 0);
    EXPECT_EQ(storedAll().size(), 1u);
}

// Every line of the book is an account's: one the user gave a category is
// never stored without its account, and the save says so and stops, with the
// keys sent to the line; a line of nothing but a date is left out.
TEST_F(SaveTest, ALineOfNoAccountStopsTheSaveUnlessItHoldsNothing) {
    struct Watched : Book {
        int32_t shown = 0;
        void ShowLineWithoutAccount(int32_t index) override { shown = index; }
    };
    struct Case {
        const char* what;
        int16_t kind;
        int16_t code1;
        int32_t amount;
        int16_t rowState;
        bool refused;
    };
    const int32_t d = day(6, 8);
    const Case cases[] = {
        {"a category, no amount", 1, 3, 0, 0, true},
        {"a category and an amount", 1, 3, 1500, 0, true},
        {"口座振替（出金） whose accounts were never chosen", 2, 5, 2000, 0, true},
        {"口座振替（入金） whose accounts were never chosen", 2, 6, 0, 0, true},
        {"a date and nothing else", 0, 0, 0, 0, false},
        {"a deleted line", 1, 3, 900, data::kRowDeleted, false},
    };
    int32_t amount = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Stored> before = storedAll();
        Watched book;
        book.load(3);
        // A finished line ahead of it, which a refused save leaves unwritten too.
        book.add(account(d, 0, 1, 3, 1, ++amount));
        data::SuitouLine open = account(d, 0, c.kind, c.code1, 0, c.amount);
        open.rowState = c.rowState;
        const int16_t index = book.add(open);
        if (c.refused) driver.expectBox(1, "口座が記入されていないデータがあります");
        EXPECT_EQ(book.SuitoHozon(), c.refused ? 1 : 0);
        EXPECT_EQ(book.shown, c.refused ? index : 0);
        EXPECT_EQ(book.mHenkouFlg, c.refused ? 1 : 0) << "the edits are kept to be mended";
        const std::vector<Stored> after = storedAll();
        for (const Stored& s : after) EXPECT_NE(s.kouza, 0) << "stored with no account";
        if (c.refused) {
            EXPECT_EQ(after, before);
        } else {
            EXPECT_EQ(after.size(), before.size() + 1);
            EXPECT_NE(find(after, d, amount), nullptr);
        }
    }
}

TEST_F(SaveTest, FailingInsertLeavesTheFilesAsTheyWere) {
    const int32_t d = day(6, 2);
    store(account(d, 1, 1, 3, 1, 100));
    store(account(d, 2, 1, 3, 1, 200));
    storeCompanion(d, 2, 4, 0);
    Book book;
    book.load(3);
    ASSERT_EQ(book.mLineCnt, 2);
    book.add(account(d, 0, 1, 3, 1, 300));
    book.at(1).amount = 111;
    // Two lines claim one number: the second insert answers 5 after the
    // delete pass emptied the month.
    book.at(2).seqNo = 1;
    driver.expectBox(1, "出納帳を保存できませんでした。変更内容は保存されていません。");
    EXPECT_EQ(book.SuitoHozon(), 1);
    EXPECT_EQ(book.mHenkouFlg, 1);

    auto all = storedAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].amount, 100);
    EXPECT_EQ(all[1].seqNo, 2);
    EXPECT_TRUE(hasCompanion(d, 2));
    EXPECT_EQ(book.at(3).seqNo, 0);

    // After the failure leaving asks first, whatever the save mode: Cancel
    // stays with nothing written, Yes saves.
    book.at(2).seqNo = 2;
    driver.expectBox(2, "変更内容を保存しますか");
    EXPECT_EQ(book.SuitoHozon(), 1);
    EXPECT_EQ(storedAll().size(), 2u);
    driver.expectBox(6, "変更内容を保存しますか");
    EXPECT_EQ(book.SuitoHozon(), 0);
    all = storedAll();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].amount, 111);
    EXPECT_EQ(all[2].seqNo, 3);
}

// The attempt numbers and flags the lines it reaches before the write that
// fails: the book must show them as they were, or a retry keeps numbers the
// files never took.
TEST_F(SaveTest, AFailedSaveGivesBackWhatItSetOnTheLinesItReached) {
    const int32_t d = day(6, 2);
    store(account(d, 1, 1, 3, 1, 100));
    Book book;
    book.load(3);
    ASSERT_EQ(book.mLineCnt, 1);
    book.add(account(d, 0, 2, 3, 1, 300));  // numbered and flagged as cash by the attempt
    book.add(account(d, 1, 1, 3, 1, 400));  // claims the first line's number: its insert fails
    const data::SuitouLine before = book.at(2);
    driver.expectBox(1, "出納帳を保存できませんでした。変更内容は保存されていません。");
    EXPECT_EQ(book.SuitoHozon(), 1);
    EXPECT_EQ(book.at(2).seqNo, before.seqNo);
    EXPECT_EQ(book.at(2).cashFlg, before.cashFlg);
    EXPECT_EQ(book.at(2).kouzaFlg, before.kouzaFlg);
    ASSERT_EQ(storedAll().size(), 1u);
}

// A month of more lines than a 16-bit count holds: the save keeps the use-by
// date given to a line past that count.
TEST_F(SaveTest, AMonthOfMoreThan32767LinesKeepsTheCompanionOfItsLastLine) {
    constexpr int32_t kDays = 30, kPerDay = 1100, kLines = kDays * kPerDay;
    ASSERT_EQ(btr::beginTransaction(), btr::kOk);
    for (int32_t d = 0; d < kDays; ++d)
        for (int32_t n = 1; n <= kPerDay; ++n)
            store(account(day(6, 1) + d, static_cast<int16_t>(n), 1, 3, 1, d * kPerDay + n));
    ASSERT_EQ(btr::endTransaction(), btr::kOk);
    Book book;
    book.load(3);
    ASSERT_EQ(book.mLineCnt, kLines);
    const data::SuitouLine& last = book.mLines[static_cast<std::size_t>(kLines)];
    ASSERT_EQ(last.amount, kLines);
    book.mSubLines[static_cast<std::size_t>(kLines)].useByDate = day(7, 20);
    book.MarkEdited();
    EXPECT_EQ(book.SuitoHozon(), 0);
    std::vector<data::SuitouLine> lines(2);
    lines[1] = last;
    std::vector<data::SuitouSubLine> subs;
    data::ReadEntrySuiSub(lines, subs, 1);
    EXPECT_EQ(subs[1].useByDate, day(7, 20));
}

}  // namespace
}  // namespace banktest
