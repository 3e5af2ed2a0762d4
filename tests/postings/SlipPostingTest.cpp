// A salary slip saved into the month's amounts and posted into the ledger:
// replacing the earlier posting, the two pay kinds apart, the limits of the
// net-pay line, and refusals that leave the files alone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/records/RecordManager.h"
#include "tests/postings/SlipFixture.h"
#include "tests/support/PlantedSql.h"
#include "tests/support/RevolvingCard.h"

namespace slipstest {
namespace {

using postings::kPayBonus;
using postings::kPaySalary;

class SlipPosting : public SlipTest {
  protected:
    SlipPosting() {
        addKouza(5, "給与口座");
        addKouza(6, "積立口座");
        addEarner(1, "花子");
        addRow(1, 0, 1, 0, 1);     // income
        addRow(1, 0, 2, 1, 2);     // deduction
        addRow(1, 0, 3, 2, 1, 6);  // deposit into account 6
        book.SetSlipOwner(1, "花子", 0, 0);
        book.ReadLayout();
        type({250000, 30000, 50000});
    }
    void type(std::vector<int32_t> values) {
        for (int16_t i = 0; i < static_cast<int16_t>(values.size()); ++i)
            book.SetAmount(i, values[static_cast<size_t>(i)]);
    }
    // The lines the posting of pay kind payKind should leave.
    std::vector<Line> posted(int32_t day, int16_t firstSeq, int32_t net, int16_t payKind = 0,
                             int16_t payKouza = 0) const {
        const categories::HimokuRec c = category("花子", payKind);
        const int16_t cash = payKouza == 0 ? 1 : 0;
        return {{day, firstSeq, c.code1, c.code2, payKouza, 1, net, cash,
                 static_cast<int16_t>(1 - cash), 1},
                {day, static_cast<int16_t>(firstSeq + 1), c.code1, c.code2, 6, 1, 50000, 0, 1, 1}};
    }

    Book book;
};

TEST_F(SlipPosting, SaveWritesTheHeaderAndEveryItemAndRewritesThemInPlace) {
    ASSERT_TRUE(book.KyuyoHozon(kPaySalary, 4, 25));
    auto stored = amounts(kPaySalary, 1, 4);
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[0].itemNo, 0);
    for (size_t i = 1; i < 4; ++i) EXPECT_EQ(stored[i].payDate, date(2002, 4, 25));
    EXPECT_EQ(stored[3].amount, 50000);

    // A 31st in a 30-day month is the 30th; nothing is added the second time.
    type({260000, 30000, 0});
    ASSERT_TRUE(book.KyuyoHozon(kPaySalary, 6, 31));
    ASSERT_TRUE(book.KyuyoHozon(kPaySalary, 4, 31));
    stored = amounts(kPaySalary, 1, 4);
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[1].payDate, date(2002, 4, 30));
    EXPECT_EQ(stored[1].amount, 260000);
    EXPECT_EQ(stored[3].amount, 0);
    EXPECT_TRUE(amounts(kPayBonus, 1, 4).empty());
    EXPECT_EQ(amounts(kPaySalary, 1, 6).size(), 4u);
}

TEST_F(SlipPosting, PostingAgainReplacesTheEarlierLinesOnly) {
    addOwnLine(date(2002, 4, 25), 1, 800);
    addOwnLine(date(2002, 4, 10), 1, 900);
    ASSERT_TRUE(book.KyuyoTenki(kPaySalary, 4, 25));
    const Line own25{date(2002, 4, 25), 1, 3, 0, 0, 0, 800, 1, 0, 0};
    const Line own10{date(2002, 4, 10), 1, 3, 0, 0, 0, 900, 1, 0, 0};
    std::vector<Line> want = {own10, own25};
    for (const Line& l : posted(date(2002, 4, 25), 2, 170000)) want.push_back(l);
    EXPECT_EQ(ledger(), want);

    // The bonus of the same month is a posting of its own.
    type({100000, 0, 50000});
    ASSERT_TRUE(book.KyuyoTenki(kPayBonus, 4, 25));
    const std::vector<Line> bonus = posted(date(2002, 4, 25), 4, 50000, kPayBonus);

    // The salary again, now on the 10th: asked once, the lines of the 25th go.
    type({250000, 30000, 50000});
    driver.expectBox(6, "既に転記されています。上書きしますか？");
    ASSERT_TRUE(book.KyuyoTenki(kPaySalary, 4, 10));
    want = {own10};
    for (const Line& l : posted(date(2002, 4, 10), 2, 170000)) want.push_back(l);
    want.push_back(own25);
    for (const Line& l : bonus) want.push_back(l);
    EXPECT_EQ(ledger(), want);

    // No keeps every line.
    driver.expectBox(7, "既に転記されています。");
    EXPECT_FALSE(book.KyuyoTenki(kPaySalary, 4, 25));
    EXPECT_EQ(ledger(), want);
}

// The user paid the posted net pay by revolving: posting the slip again
// takes that line back, and the card's schedule pays for it no more.
TEST_F(SlipPosting, PostingAgainTakesARevolvingPaymentAlong) {
    constexpr int16_t kCard = 2;
    data::OpenCredit();
    testsupport::StoreRevolvingCard(kCard, 10, 1, 27);
    ASSERT_FALSE(HasFatalFailure());
    accounts::OpenRevo();
    accounts::OpenSuiRev();
    ASSERT_TRUE(book.KyuyoTenki(kPaySalary, 4, 25));
    testsupport::PayByRevolving(date(2002, 4, 25), kCard);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(testsupport::RevolvingSchedulePays(kCard), 170000);
    driver.expectBox(6, "既に転記されています。上書きしますか？");
    ASSERT_TRUE(book.KyuyoTenki(kPaySalary, 4, 25));
    EXPECT_EQ(testsupport::RevolvingSchedulePays(kCard), 0);
    accounts::CloseRevo();
    accounts::CloseSuiRev();
    accounts::CloseCredit2();
    data::CloseCredit();
}

TEST_F(SlipPosting, TheNetPayLineStaysWithinNineDigits) {
    struct Case {
        const char* what;
        std::vector<int32_t> amounts;
        int32_t net;
    };
    const Case cases[] = {
        {"just below the limit", {999999999, 0, 50000}, 999949999},
        {"above", {999999999, -999999999, 50000}, 999999999},
        {"below", {0, 999999999, 50000}, -999999999},
        {"at the limit", {0, 999949999, 50000}, -999999999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        type(c.amounts);
        if (!ledger().empty()) driver.expectBox(6, "既に転記されています。");
        ASSERT_TRUE(book.KyuyoTenki(kPaySalary, 5, 25));
        const std::vector<Line> lines = ledger();
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0].amount, c.net);
        EXPECT_EQ(lines[1].amount, 50000);  // deposits keep their amounts
    }
}

TEST_F(SlipPosting, AnEarnerPaidIntoAnAccountPostsAnAccountLine) {
    book.SetSlipOwner(1, "花子", 5, 0);
    ASSERT_TRUE(book.KyuyoTenki(kPaySalary, 7, 25));
    EXPECT_EQ(ledger(), posted(date(2002, 7, 25), 1, 170000, kPaySalary, 5));
}

TEST_F(SlipPosting, RefusalsWriteNothing) {
    // Outside the open year (it ends on 31 March 2003).
    driver.expectBox(1, "支給日が2002年度データの記入期間外です。指定しなおして下さい。");
    EXPECT_FALSE(book.KyuyoHozon(kPaySalary, 16, 1));
    driver.expectBox(1, "支給日が2002年度データの記入期間外です。");
    EXPECT_FALSE(book.KyuyoTenki(kPaySalary, 16, 1));
    EXPECT_TRUE(amounts(kPaySalary, 1, 4).empty());

    // The salary category was deleted from the category tree.
    categories::HimokuRec c = category("花子", kPaySalary);
    categories::SetHimokuKey(4, c);
    categories::ReadEqHimoku(c);
    categories::DeleteHimoku();
    driver.expectBox(1,
                     "対応する給与の費目がありません。\r＜設定＞－＜給与明細の設定＞で名前の編集を"
                     "選択し\r転記したい給与の名前を選択しそのまま置換で再登録してください。");
    EXPECT_FALSE(book.KyuyoTenki(kPaySalary, 4, 25));
    EXPECT_TRUE(ledger().empty());
}

// The second of the new lines is refused by a trigger put into the ledger
// file behind the record layer's back: the lines posted before stay.
TEST_F(SlipPosting, APostingThatFailsPartWayKeepsTheEarlierLines) {
    ASSERT_TRUE(book.KyuyoTenki(kPaySalary, 4, 25));
    const std::vector<Line> before = ledger();
    data::CloseSuitou();
    const testsupport::PlantedSql planted(data::gKakeiboPath + "suitou02.dat",
                                          "CREATE TRIGGER refuse AFTER INSERT ON btr_rec"
                                          " WHEN (SELECT count(*) FROM btr_rec) > 1"
                                          " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(planted.planted());
    data::OpenSuitou();

    type({300000, 0, 50000});
    driver.expectBox(6, "既に転記されています。");
    driver.expectBox(1, "出納帳へ転記できませんでした。出納帳は変更されていません。");
    EXPECT_FALSE(book.KyuyoTenki(kPaySalary, 4, 20));
    EXPECT_FALSE(btr::inTransaction());
    EXPECT_EQ(ledger(), before);
}

}  // namespace
}  // namespace slipstest
