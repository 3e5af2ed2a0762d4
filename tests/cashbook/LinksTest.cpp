// Texts from the ledger's own files that begin with kana: the category
// candidates for a typed reading and the ledger name in the caption.
#include <gtest/gtest.h>

#include <tuple>

#include "aggregation/basYosanFile.h"
#include "cashbook/SuitouLinks.h"
#include "data/basBtrv.h"
#include "shell/basKakeiOpen.h"
#include "tests/cashbook/CashFixture.h"

namespace cashtest {
namespace linkstest {
namespace {

using LinksTest = WindowTest;

TEST_F(LinksTest, AKanaReadingFindsTheCategoriesItBegins) {
    storeHimoku(1, 3, "かいもの", 1);
    storeHimoku(1, 4, "パン", 2);
    storeHimoku(1, 5, "外食", 3);
    struct Case {
        const char* typed;
        int16_t code1;
    };
    for (const Case& c : {Case{"かい", 3}, Case{" かいも ", 3}, Case{"ぱ", 4}, Case{"外食", 5}}) {
        const std::vector<cashbook::HimokuCand> found = cashbook::HimokuCandidates(c.typed);
        ASSERT_EQ(found.size(), 1u) << c.typed;
        EXPECT_EQ(found[0].code1, c.code1) << c.typed;
    }
}

// The income and the expense budgets of one summary are read under one
// opening of the budget file: each table gets its own kind's figures.
TEST_F(LinksTest, ASummarysBudgetsAreEachTablesOwn) {
    aggregation::OpenYosan();
    for (const auto& [kind, code1, amount] :
         {std::tuple{0, 5, 300}, std::tuple{1, 5, 700}, std::tuple{1, 6, 90}}) {
        data::YosanLine line;
        line.kind = static_cast<int16_t>(kind);
        line.code1 = static_cast<int16_t>(code1);
        line.amount = amount;
        data::WriteYosan(4, line);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    data::CloseYosan();
    const std::vector<cashbook::SummaryHimoku> in = {{"", 0, 5, 0, 0, 1}};
    const std::vector<cashbook::SummaryHimoku> out = {{"", 1, 6, 0, 0, 1}, {"", 1, 5, 0, 0, 2}};
    const auto [inBudgets, outBudgets] = cashbook::BudgetsOf(4, in, out);
    EXPECT_EQ(inBudgets, (std::vector<int32_t>{300}));
    EXPECT_EQ(outBudgets, (std::vector<int32_t>{90, 700}));
    EXPECT_NE(data::gFileState[data::kFileYosan], data::kStateOpen);
}

TEST_F(LinksTest, ALedgerNameInKanaStaysWholeInTheCaption) {
    shell::gKakeiboName = "わが家の家計簿  ";
    cashbook::frmSuitouG& f = open(day(6, 12));
    EXPECT_EQ(f.caption(), "出納帳 - わが家の家計簿");
}

// Names are looked up once and kept from one load to the next; each line
// still gets the name of its own kind and code, and a category or an account
// renamed while the month is open shows its new name when the month is read
// again.
TEST_F(LinksTest, AMonthReloadedAfterARenameShowsTheNewName) {
    struct Book : cashbook::SuitouBook {
        std::vector<std::string> names() {
            mViewMode = 0;
            LoadRange(day(6, 1), day(6, 30));
            std::vector<std::string> out;
            for (int32_t i = 1; i <= mLineCnt; ++i) {
                const data::SuitouLine& l = mLines[static_cast<std::size_t>(i)];
                out.push_back(rt::Trim(l.himokuName) + "/" + rt::Trim(l.kouzaName));
            }
            return out;
        }
    };
    // Account 2 under a name: stored the first time, renamed in place after.
    const auto nameAccount = [](const std::string& name) {
        auto& blk = data::gKouzaBlk;
        data::SetCodeKey(blk, 1, 2);
        data::ReadEqKouza();
        const bool stored = data::gBtrStat == 0;
        if (!stored) {
            blk.Rec = data::KouzaRec{};
            blk.Rec.code = 2;
        }
        blk.Rec.name.fill(' ');
        const std::string bytes = rt::toCp932(name);
        std::copy(bytes.begin(), bytes.end(), blk.Rec.name.begin());
        blk.KeyNo = 1;
        blk.DataLen = 147;
        stored ? data::UpdateKouza() : data::WriteKouza();
        ASSERT_EQ(data::gBtrStat, 0);
    };
    storeHimoku(1, 3, "食費", 1);
    storeHimoku(0, 3, "給料", 1);
    nameAccount("普通預金");
    store(line(day(6, 1), 1, 1, 3, 100));
    data::SuitouLine fromAccount = line(day(6, 1), 2, 0, 3, 200);
    fromAccount.kouzaCode = 2;
    store(fromAccount);
    store(line(day(6, 2), 1, 1, 9, 300));  // a category no longer on file
    store(line(day(6, 3), 1, 1, 3, 400));
    store(line(day(6, 3), 2, 1, 9, 500));
    Book book;
    const std::vector<std::string> before{"食費/", "給料/普通預金", "******/", "食費/", "******/"};
    EXPECT_EQ(book.names(), before);
    EXPECT_EQ(book.names(), before);
    renameHimoku(1, 3, "外食");
    const std::vector<std::string> renamed{"外食/", "給料/普通預金", "******/", "外食/", "******/"};
    EXPECT_EQ(book.names(), renamed);
    nameAccount("貯蓄");
    const std::vector<std::string> moved{"外食/", "給料/貯蓄", "******/", "外食/", "******/"};
    EXPECT_EQ(book.names(), moved);
}

// The cash before the month is asked on every load; a line stored before the
// month since the last load moves it.
TEST_F(LinksTest, AMonthReloadedAfterALineBeforeItWasStoredOpensWithTheNewCash) {
    struct Book : cashbook::SuitouBook {
        std::pair<int32_t, int32_t> cashBefore() {
            mViewMode = 0;
            LoadRange(day(6, 1), day(6, 30));
            return {mZenIn, mZenOut};
        }
    };
    store(line(day(4, 10), 1, 1, 3, 100));
    store(line(day(6, 5), 1, 1, 3, 400));
    Book book;
    EXPECT_EQ(book.cashBefore(), std::make_pair(0, 100));
    EXPECT_EQ(book.cashBefore(), std::make_pair(0, 100));
    store(line(day(5, 31), 1, 0, 3, 2000));
    EXPECT_EQ(book.cashBefore(), std::make_pair(2000, 100));
    store(line(day(6, 1), 2, 1, 3, 7));  // inside the month
    EXPECT_EQ(book.cashBefore(), std::make_pair(2000, 100));
}

}  // namespace
}  // namespace linkstest
}  // namespace cashtest
