// Saving, replacing and deleting automatic entries: their codes, the two
// halves of a transfer, the checks, and the ledger lines kept in step.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "tests/postings/JidouFixture.h"
#include "tests/support/PlantedSql.h"
#include "tests/support/RevolvingCard.h"

namespace jidoutest {
namespace {

using postings::JidouBook;
using Outcome = JidouBook::Outcome;

class JidouSave : public JidouTest {
  protected:
    JidouBook::SaveResult save(const Entry& e, int16_t selected = 0) {
        pick(book, e);
        return book.SaveJidou(input(e), selected);
    }
    JidouBook::SaveResult saveTransfer(int16_t code1, int16_t own, int16_t other) {
        book.mKind = 2;
        book.mCode1 = code1;
        book.mKouza = own;
        book.mKouza2 = other;
        Entry e;
        e.kind = 2;
        e.code1 = code1;
        return book.SaveJidou(input(e), 0);
    }
    bool remove(int16_t code) {
        EXPECT_TRUE(book.ShowStoredEntry(code));
        std::vector<int16_t> removed;
        return book.DeleteJidouEntry(code, removed);
    }

    JidouBook book;
};

TEST_F(JidouSave, EntryCodesFollowTheLastOneAndTransfersTakeTwo) {
    // A missing file gives 1; a transfer takes the next two codes.
    EXPECT_FALSE(exists(ledgerFile("Jidou.dat")));
    const auto first = save(Entry{});
    EXPECT_EQ(first.outcome, Outcome::Added);
    EXPECT_EQ(first.code, 1);

    // Picked as 口座振替（入金）: this half is the account the money enters.
    const auto transfer = saveTransfer(6, 3, 1);
    ASSERT_EQ(transfer.outcome, Outcome::Added);
    EXPECT_EQ(transfer.code, 2);
    EXPECT_EQ(transfer.otherCode, 3);
    const data::JidouRec in = stored(2);
    const data::JidouRec out = stored(3);
    EXPECT_EQ(in.w5, 6);
    EXPECT_EQ(in.w7, 3);
    EXPECT_EQ(in.pairCode, 3);
    EXPECT_EQ(out.w5, 5);
    EXPECT_EQ(out.w7, 1);
    EXPECT_EQ(out.pairCode, 2);
    EXPECT_EQ(linesOf(2).size(), 12u);
    EXPECT_EQ(linesOf(3).size(), 12u);

    save(Entry{});
    save(Entry{});
    // Deleting the highest code gives it again; a gap lower down does not.
    ASSERT_TRUE(remove(5));
    EXPECT_EQ(save(Entry{}).code, 5);
    ASSERT_TRUE(remove(4));
    EXPECT_EQ(save(Entry{}).code, 6);
    // Deleting one half of a transfer takes the other with it.
    ASSERT_TRUE(remove(3));
    std::vector<int16_t> codes;
    for (const data::JidouRec& e : storedEntries()) codes.push_back(e.code);
    EXPECT_EQ(codes, (std::vector<int16_t>{1, 5, 6}));
    EXPECT_TRUE(linesOf(2).empty());
    EXPECT_TRUE(linesOf(3).empty());
}

TEST_F(JidouSave, AStoredEntryHoldsBlanksWhereNothingWasTyped) {
    Entry e;
    e.dayOfMonth = 31;
    e.startMonth = 2;
    e.amount = "-";
    save(e);
    const data::JidouRec r = stored(1);
    EXPECT_EQ(r.b39, 31);
    EXPECT_EQ(r.b40, 2);
    EXPECT_EQ(r.d31, 0);
    EXPECT_EQ(r.d17, 0);
    EXPECT_EQ(std::string(r.unit.begin(), r.unit.end()), std::string(10, ' '));
    EXPECT_EQ(std::string(r.bikou.begin(), r.bikou.end()), std::string(30, ' '));
}

// However an entry is changed, the year afterwards holds exactly the lines
// the changed entry posts: none left from before, none twice.
TEST_F(JidouSave, ReplacingAndDeletingLeaveNoLineBehindOrTwice) {
    struct Case {
        const char* what;
        int startDay;  // the fiscal year starts on April startDay, 2002
        Entry before;
        Entry after;
    } cases[] = {
        // 29 April 2002 is a holiday: the income goes back to Friday the 26th.
        {"income moved back before its day",
         1,
         {0, 1, 1, 29, 4, "300000"},
         {0, 1, 1, 29, 4, "310000"}},
        // 3 May 2002 is a holiday up to Monday the 6th: the expense goes to the 7th.
        {"expense moved forward", 1, {1, 3, 1, 3, 5, "5000"}, {1, 3, 1, 6, 5, "5000"}},
        {"day 31 in April", 1, {1, 3, 0, 31, 4, "1000"}, {1, 3, 0, 31, 4, "2000"}},
        {"start month later", 1, {1, 3, 0, 10, 4, "1000"}, {1, 3, 0, 10, 7, "1000"}},
        {"start month earlier", 1, {1, 3, 0, 10, 7, "1000"}, {1, 3, 0, 10, 4, "1000"}},
        {"cash to account", 1, {0, 1, 0, 29, 4, "1000"}, {0, 1, 1, 29, 4, "1000"}},
        {"year from the 21st, day earlier", 21, {1, 3, 0, 25, 4, "1000"}, {1, 3, 0, 10, 4, "1000"}},
        {"year from the 21st, day later", 21, {1, 3, 0, 10, 4, "1000"}, {1, 3, 0, 25, 4, "1000"}},
        {"year from the 21st, income shifted",
         21,
         {0, 1, 1, 21, 4, "1000"},
         {0, 1, 1, 20, 4, "1000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyFiles();
        data::SetStartGlobals(2002, 4, static_cast<int16_t>(c.startDay));
        // A neighbour whose lines must survive everything.
        ASSERT_EQ(save({1, 3, 0, 15, 4, "700"}).code, 1);
        const std::vector<int32_t> neighbour = linesOf(1);

        ASSERT_EQ(save(c.before).code, 2);
        EXPECT_EQ(linesOf(2), expectedLines(stored(2)));

        ASSERT_TRUE(book.ShowStoredEntry(2));
        ASSERT_EQ(save(c.after, 2).outcome, Outcome::Replaced);
        const data::JidouRec changed = stored(2);
        EXPECT_EQ(changed.b39, c.after.dayOfMonth);
        EXPECT_EQ(changed.b40, c.after.startMonth);
        EXPECT_EQ(linesOf(2), expectedLines(changed));
        EXPECT_EQ(linesOf(1), neighbour);

        ASSERT_TRUE(remove(2));
        EXPECT_TRUE(linesOf(2).empty());
        EXPECT_EQ(linesOf(1), neighbour);
        EXPECT_EQ(lineCount(), static_cast<int>(neighbour.size()));
    }
}

// The user paid a posted line by revolving in the cash book (its card and
// flag on the line, its link, the card's schedule built over it): a change of
// the entry takes the line back and posts it afresh in cash, a deletion takes
// it away, and either way the card's schedule pays for it no more.
TEST_F(JidouSave, ALinePaidByRevolvingTakesItsPaymentsAlong) {
    constexpr int16_t kCard = 2;
    data::OpenCredit();
    testsupport::StoreRevolvingCard(kCard, 10, 1, 27);
    ASSERT_FALSE(HasFatalFailure());
    accounts::OpenRevo();
    accounts::OpenSuiRev();
    const int32_t may10 = day(2002, 5, 10);
    const auto payByRevolving = [&] { testsupport::PayByRevolving(may10, kCard); };
    const auto schedulePays = [&] { return testsupport::RevolvingSchedulePays(kCard); };

    ASSERT_EQ(save({1, 3, 0, 10, 4, "1000"}).code, 1);
    payByRevolving();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(schedulePays(), 1000);
    ASSERT_TRUE(book.ShowStoredEntry(1));
    ASSERT_EQ(save({1, 3, 0, 10, 4, "1200"}, 1).outcome, Outcome::Replaced);
    EXPECT_EQ(schedulePays(), 0) << "changed";

    payByRevolving();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(schedulePays(), 1200);
    ASSERT_TRUE(remove(1));
    EXPECT_EQ(schedulePays(), 0) << "deleted";
    accounts::CloseRevo();
    accounts::CloseSuiRev();
    accounts::CloseCredit2();
    data::CloseCredit();
}

TEST_F(JidouSave, RefusedEntriesStoreNothing) {
    struct Case {
        const char* message;
        Entry entry;
        int16_t own = 0, other = 0;  // transfer accounts
    } cases[] = {
        {"費目名を入力してください", {1, 0, 0, 10, 4, "1"}},
        {"「支払い/入金日」を入力してください", {1, 3, 0, 0, 4, "1"}},
        {"「口座名」または現金払いを入力してください", {1, 3, -1, 10, 4, "1"}},
        {"「口座名」または現金払いを入力してください", {2, 5, 0, 10, 4, "1"}, 1, 0},
        {"資産口座を指定してください", {2, 3, 1, 10, 4, "1"}},
        {"普通口座を指定してください", {2, 1, 2, 10, 4, "1"}},
        {"普通口座を指定してください", {2, 5, 0, 10, 4, "1"}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        book.mKouza = c.own;
        book.mKouza2 = c.other;
        driver.expectBox(1, c.message);
        EXPECT_EQ(save(c.entry).outcome, Outcome::Refused);
        EXPECT_FALSE(exists(ledgerFile("Jidou.dat")));
        EXPECT_EQ(lineCount(), 0);
    }
    // An asset item paid in cash passes: no account to check.
    EXPECT_EQ(save({2, 3, 0, 10, 4, "1"}).outcome, Outcome::Added);
}

TEST_F(JidouSave, ATransferIsNotReplaced) {
    ASSERT_EQ(saveTransfer(5, 1, 3).outcome, Outcome::Added);
    ASSERT_TRUE(book.ShowStoredEntry(1));
    book.mKouza = 1;
    book.mKouza2 = 3;
    driver.expectBox(1, "口座振替は変更できません\r削除してから再登録してください");
    Entry e;
    e.kind = 2;
    e.code1 = 5;
    e.amount = "9999";
    EXPECT_EQ(save(e, 1).outcome, Outcome::Refused);
    EXPECT_EQ(stored(1).d31, 1000);
}

// A store that refuses the fourth ledger line makes the replace fail half
// way: the entry and its lines are as they were, and it saves once the
// refusal is gone.
TEST_F(JidouSave, AFailedReplaceLeavesTheEntryAndItsLines) {
    ASSERT_EQ(save({1, 3, 0, 10, 4, "1000"}).code, 1);
    const std::vector<int32_t> before = linesOf(1);
    closeAll();
    const testsupport::PlantedSql planted(ledgerFile("suitou02.dat"),
                                          "CREATE TRIGGER refuse BEFORE INSERT ON btr_rec"
                                          " WHEN (SELECT count(*) FROM btr_rec) >= 3"
                                          " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(planted.planted());
    openFiles();

    ASSERT_TRUE(book.ShowStoredEntry(1));
    driver.expectBox(1, "自動記入を保存できませんでした。");
    EXPECT_EQ(save({1, 3, 0, 20, 4, "2000"}, 1).outcome, Outcome::Failed);
    EXPECT_FALSE(btr::inTransaction());
    EXPECT_EQ(stored(1).d31, 1000);
    EXPECT_EQ(stored(1).b39, 10);
    EXPECT_EQ(linesOf(1), before);

    closeAll();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(ledgerFile("suitou02.dat").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER refuse", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    openFiles();
    ASSERT_TRUE(book.ShowStoredEntry(1));
    EXPECT_EQ(save({1, 3, 0, 20, 4, "2000"}, 1).outcome, Outcome::Replaced);
    EXPECT_EQ(linesOf(1), expectedLines(stored(1)));
}

}  // namespace
}  // namespace jidoutest
