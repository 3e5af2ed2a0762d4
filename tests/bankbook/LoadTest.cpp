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

// The companion file holds the cash book's records beside the bank book's,
// and records of other months and of lines no longer on file; each loaded
// line gets its own by date and sequence number, or none.
TEST_F(LoadTest, EachLineOfTheMonthGetsItsOwnCompanion) {
    struct Case {
        const char* what;
        int32_t date;
        int16_t seqNo;
        bool account;  // else a cash line, which the bank book leaves out
        int16_t packCode;
        int32_t useBy;  // with packCode 0 and useBy 0 no companion is stored
    };
    const Case cases[] = {
        {"before the month", day(5, 31), 1, true, 6, day(6, 2)},
        {"first day", day(6, 1), 1, true, 2, day(6, 20)},
        {"cash line between", day(6, 1), 2, false, 5, 0},
        {"no companion", day(6, 1), 3, true, 0, 0},
        {"same day, later", day(6, 1), 4, true, 0, day(6, 5)},
        {"none again", day(6, 12), 1, true, 0, 0},
        {"nor here", day(6, 12), 2, true, 0, 0},
        {"mid-month", day(6, 15), 1, true, 3, 0},
        {"last day", day(6, 30), 7, true, 4, day(7, 9)},
        {"after the month", day(7, 1), 1, true, 8, day(7, 2)},
    };
    for (const Case& c : cases) {
        data::SuitouLine l =
            c.account ? account(c.date, c.seqNo, 1, 3, 1, 100) : line(c.date, c.seqNo, 1, 3, 100);
        store(l);
        if (c.packCode != 0 || c.useBy != 0) storeCompanion(c.date, c.seqNo, c.packCode, c.useBy);
    }
    storeCompanion(day(6, 10), 1, 9, day(6, 11));  // its line was deleted
    Book book;
    book.load(3);
    ASSERT_EQ(book.mSubLines.size(), static_cast<std::size_t>(book.mLineCnt) + 1);
    int loaded = 0;
    for (const Case& c : cases) {
        int16_t at = 0;
        for (int16_t i = 1; i <= book.mLineCnt; ++i)
            if (book.at(i).date == c.date && book.at(i).seqNo == c.seqNo) at = i;
        const bool inMonth = c.account && c.date >= day(6, 1) && c.date <= day(6, 30);
        ASSERT_EQ(at != 0, inMonth) << c.what;
        if (at == 0) continue;
        ++loaded;
        const data::SuitouSubLine& sub = book.mSubLines[static_cast<std::size_t>(at)];
        EXPECT_EQ(sub.packCode, c.packCode) << c.what;
        EXPECT_EQ(sub.useByDate, c.useBy) << c.what;
    }
    EXPECT_EQ(loaded, book.mLineCnt);
}

// The balances before a month are kept between loads while the ledger file
// is unchanged; a line stored before the month moves them.
TEST_F(LoadTest, AMonthReloadedAfterALineBeforeItOpensAtTheNewBalance) {
    store(account(day(5, 10), 1, 1, 3, 1, 3000));
    store(account(day(6, 3), 1, 0, 3, 2, 2000));
    Book book;
    book.load(3);
    EXPECT_EQ(book.mZanStart[1], 50000);
    EXPECT_EQ(book.at(1).zandaka, 52000);
    store(account(day(4, 2), 1, 1, 3, 2, 700));
    book.load(3);
    EXPECT_EQ(book.mZanStart[0], 97000);
    EXPECT_EQ(book.mZanStart[1], 49300);
    EXPECT_EQ(book.at(1).zandaka, 51300);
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
