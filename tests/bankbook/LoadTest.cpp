// Loading a month of the bank book: the side of each line, the cell texts,
// card settlements on bank business days and the opening balances.
#include <gtest/gtest.h>

#include "accounts/basRevo.h"
#include "accounts/basRevoFile.h"
#include "tests/bankbook/BankFixture.h"

namespace banktest {
namespace {

using bankbook::Col;

class LoadTest : public BankTest {
  protected:
    LoadTest() { accounts::OpenRevo(); }

    static data::CreditEntry card(int16_t code, int16_t kouza, int16_t payDay, int16_t revo) {
        data::CreditEntry c;
        c.code = code;
        c.kouzaCode = kouza;
        c.payDay = payDay;
        c.payHimokuCode = 20 + code;
        c.revoFlg = revo;
        return c;
    }
    static std::string cell(const bankbook::RowTexts& row, Col c) {
        return row.cells[static_cast<std::size_t>(c)];
    }
};

TEST_F(LoadTest, CellsByKindAndCategoryCode) {
    struct Case {
        int16_t kind;
        int16_t code1;
        bool in;
    };
    const Case cases[] = {{0, 3, true},  {1, 3, false}, {2, 1, true},  {2, 2, false},
                          {2, 3, true},  {2, 4, false}, {2, 5, false}, {2, 6, true},
                          {2, 7, false}, {2, 8, false}, {2, 9, true},  {2, 10, false}};
    Book book;
    book.load(3);
    int32_t amount = 1000;
    for (const Case& c : cases) book.add(account(day(6, 1), 1, c.kind, c.code1, 1, amount++));
    book.RecalcBalances();
    for (int16_t i = 1; i <= book.mLineCnt; ++i) {
        const Case& c = cases[i - 1];
        const auto row = book.CellTexts(i);
        const std::string text = std::string(i <= 10 ? "1,00" : "1,0") + std::to_string(i - 1);
        EXPECT_EQ(cell(row, c.in ? Col::Syunyu : Col::Sisyutu), text)
            << "kind " << c.kind << " code " << c.code1;
        EXPECT_EQ(cell(row, c.in ? Col::Sisyutu : Col::Syunyu), "")
            << "kind " << c.kind << " code " << c.code1;
        EXPECT_EQ(cell(row, Col::Tuki), "6");
        EXPECT_EQ(cell(row, Col::Hiduke), "1");
    }
    // Only account 1 is shown; lines of another account or without a
    // category are left out.
    book.add(account(day(6, 2), 1, 1, 3, 2, 5));
    book.add(account(day(6, 2), 2, 1, 0, 1, 5));
    EXPECT_EQ(book.ShownLines(1).size(), std::size(cases));
    EXPECT_EQ(book.ShownLines(0).size(), std::size(cases) + 1);
}

// A month of more lines than a 16-bit count holds loads whole, each line
// with its balance and its row.
// Names are looked up once per load; each line still gets the names of its own
// category and account, and a category renamed while the month is open shows
// its new name when the month is read again.
TEST_F(LoadTest, AMonthReloadedAfterACategoryRenameShowsTheNewName) {
    storeHimoku(1, 3, "食費", 1);
    storeHimoku(0, 3, "給料", 1);
    store(account(day(6, 1), 1, 1, 3, 1, 100));
    store(account(day(6, 1), 2, 0, 3, 2, 200));
    store(account(day(6, 2), 1, 1, 9, 1, 300));  // a category no longer on file
    store(account(day(6, 3), 1, 1, 3, 2, 400));
    Book book;
    const auto names = [&book] {
        book.load(3);
        std::vector<std::string> out;
        for (int16_t i = 1; i <= book.mLineCnt; ++i)
            out.push_back(rt::Trim(book.at(i).himokuName) + "/" + rt::Trim(book.at(i).kouzaName));
        return out;
    };
    const std::vector<std::string> before{"食費/普通", "給料/給与口座", "******/普通",
                                          "食費/給与口座"};
    EXPECT_EQ(names(), before);
    renameHimoku(1, 3, "外食");
    const std::vector<std::string> after{"外食/普通", "給料/給与口座", "******/普通",
                                         "外食/給与口座"};
    EXPECT_EQ(names(), after);
}

TEST_F(LoadTest, AMonthOfMoreThan32767LinesLoadsEveryLine) {
    constexpr int kDays = 30, kPerDay = 1100;  // 33,000 lines in June
    ASSERT_EQ(btr::beginTransaction(), btr::kOk);
    for (int d = 0; d < kDays; ++d)
        for (int n = 1; n <= kPerDay; ++n)
            store(account(day(6, 1) + d, static_cast<int16_t>(n), 0, 3, 1, 1));
    ASSERT_EQ(btr::endTransaction(), btr::kOk);
    Book book;
    book.load(3);
    ASSERT_EQ(book.mLineCnt, kDays * kPerDay);
    const auto shown = book.ShownLines(1);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(kDays * kPerDay));
    EXPECT_EQ(shown.back(), kDays * kPerDay);
    EXPECT_EQ(book.mLines.back().zandaka, 100000 + kDays * kPerDay);  // opening 100,000
    EXPECT_EQ(cell(book.CellTexts(shown.back()), Col::Syunyu), "1");
}

TEST_F(LoadTest, RunningBalancesAndTheOverflowText) {
    store(account(day(5, 10), 1, 1, 3, 1, 3000));  // before the month
    store(account(day(6, 3), 1, 0, 3, 1, 2000));
    store(account(day(6, 4), 1, 1, 3, 2, 500));
    store(account(day(6, 5), 1, 0, 3, 1, 2147480000));
    store(account(day(6, 6), 1, 0, 3, 1, 10000));
    Book book;
    book.load(3);
    ASSERT_EQ(book.mLineCnt, 4);
    EXPECT_EQ(book.mZanStart[0], 97000);
    EXPECT_EQ(book.mZanStart[1], 50000);
    EXPECT_EQ(cell(book.CellTexts(1), Col::Zandaka), "99,000");
    EXPECT_EQ(cell(book.CellTexts(2), Col::Zandaka), "49,500");
    EXPECT_EQ(cell(book.CellTexts(3), Col::Zandaka), "#########");
    EXPECT_EQ(cell(book.CellTexts(4), Col::Zandaka), "#########");
    EXPECT_EQ(book.mHenkouFlg, 0);
}

TEST_F(LoadTest, SettlementOnTheNextBusinessDayOpensTheMonthChanged) {
    // Card 2 pays on the 9th from account 1; 9 June 2002 is a Sunday.
    data::gCreditTbl = {card(2, 1, 9, 0)};
    data::gCreditCnt = 1;
    storeInstalment(day(4, 20), 1, 2, day(6, 9), 8000, 1, 2);
    storeInstalment(day(4, 20), 1, 2, day(5, 9), 8000, 2, 2);
    Book book;
    book.load(3);
    ASSERT_EQ(book.mLineCnt, 1);
    const data::SuitouLine& s = book.at(1);
    EXPECT_EQ(s.date, day(6, 10));
    EXPECT_EQ(s.kind, 2);
    EXPECT_EQ(s.code1, 7);
    EXPECT_EQ(s.amount, 8000);
    EXPECT_EQ(s.kouzaCode, 1);
    EXPECT_EQ(book.mHenkouFlg, 1);
    EXPECT_EQ(data::gSuitouHenkou[2], 0);
    // May's instalment (9 May, a Thursday) came off before June opens.
    EXPECT_EQ(book.mZanStart[0], 92000);
    EXPECT_EQ(s.zandaka, 84000);

    // Leaving the month stores the line; loaded again it is not doubled.
    EXPECT_EQ(book.SuitoHozon(), 0);
    Book again;
    again.load(3);
    EXPECT_EQ(again.mLineCnt, 1);
    EXPECT_EQ(again.mHenkouFlg, 0);
    EXPECT_EQ(again.at(1).zandaka, 84000);
}

TEST_F(LoadTest, ARevolvingDebitOnTheFirstDayCountsOnce) {
    // 1 July 2002 is a Monday: card 1's revolving payment is debited that day.
    data::gCreditTbl = {card(1, 1, 1, 1)};
    data::gCreditCnt = 1;
    accounts::RevoLine pay{1, day(7, 1), 0, 0, 5000, 0};
    accounts::WriteRevo(pay);
    ASSERT_EQ(data::gBtrStat, 0);
    accounts::RevoLine earlier{1, day(6, 1), 0, 0, 700, 0};  // a Saturday: 3 June
    accounts::WriteRevo(earlier);
    ASSERT_EQ(data::gBtrStat, 0);
    Book book;
    book.load(4);
    EXPECT_EQ(book.mZanStart[0], 99300);
    ASSERT_EQ(book.mLineCnt, 1);
    EXPECT_EQ(book.at(1).date, day(7, 1));
    EXPECT_EQ(book.at(1).amount, 5000);
    EXPECT_EQ(book.at(1).zandaka, 94300);
}

TEST_F(LoadTest, BalancesFollowTheAccountRegister) {
    store(account(day(6, 3), 1, 0, 3, 1, 2000));
    Book book;
    book.load(3);
    EXPECT_FALSE(book.FollowKouzaTable());
    data::gKouzaTbl[0].zandaka = 200000;
    ++data::gKouzaTblChanges;
    EXPECT_TRUE(book.FollowKouzaTable());
    EXPECT_EQ(book.at(1).zandaka, 202000);
}

}  // namespace
}  // namespace banktest
