// Texts from the ledger's own files that begin with kana: the category
// candidates for a typed reading and the ledger name in the caption.
#include <gtest/gtest.h>

#include "cashbook/SuitouLinks.h"
#include "shell/basKakeiOpen.h"
#include "tests/cashbook/CashFixture.h"

namespace cashtest {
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

TEST_F(LinksTest, ALedgerNameInKanaStaysWholeInTheCaption) {
    shell::gKakeiboName = "わが家の家計簿  ";
    cashbook::frmSuitouG& f = open(day(6, 12));
    EXPECT_EQ(f.caption(), "出納帳 - わが家の家計簿");
}

}  // namespace
}  // namespace cashtest
