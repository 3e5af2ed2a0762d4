// The month columns of a fiscal year, the sums of one category of the ledger
// and the settings rows read from "Pack.dat".
#include <gtest/gtest.h>

#include "envreports/KankyoSyukeiBook.h"
#include "platform/base/Date.h"
#include "tests/envreports/SyukeiFixture.h"

namespace {

using envreports::MonthCaptions;
using envreports::MonthColumn;
using envreports::MonthCount;
using envreports::PeriodEnd;

TEST(MonthColumns, FollowTheStartOfTheFiscalYear) {
    struct Case {
        const char* what;
        int16_t y, m, d;
        int16_t count;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"1 April", 2002, 4, 1, 12, "4月", "3月"},
        {"25 April", 2002, 4, 25, 13, "4月", "4月"},
        {"1 January", 2002, 1, 1, 12, "1月", "12月"},
        {"2 January", 2002, 1, 2, 13, "1月", "1月"},
        {"10 October", 2002, 10, 10, 13, "10月", "10月"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t start = rt::DateSerial(c.y, c.m, c.d);
        const int32_t end = PeriodEnd(c.y, c.m, c.d);
        EXPECT_EQ(MonthCount(c.d), c.count);
        const auto captions = MonthCaptions(c.m, c.count);
        ASSERT_EQ(captions.size(), static_cast<size_t>(c.count));
        EXPECT_EQ(captions.front(), c.first);
        EXPECT_EQ(captions.back(), c.last);
        EXPECT_EQ(end, rt::DateSerial(c.y + 1, c.m, c.d) - 1);
        EXPECT_EQ(MonthColumn(start, start), 0);
        EXPECT_EQ(MonthColumn(end, start), c.count - 1);
        // The last day of the first calendar month and the first of the next.
        const int32_t nextMonth = rt::DateSerial(c.y, c.m + 1, 1);
        EXPECT_EQ(MonthColumn(nextMonth - 1, start), 0);
        EXPECT_EQ(MonthColumn(nextMonth, start), 1);
    }
    EXPECT_EQ(MonthCaptions(9, 2), (std::vector<std::string>{"9月", "10月"}));
}

class KounyuSumTest : public syukeitest::SyukeiTest {
  protected:
    std::vector<std::vector<int32_t>> sum(envreports::HimokuRef ref,
                                          std::vector<int32_t>* amounts = nullptr) {
        std::vector<std::vector<int32_t>> qty(2, std::vector<int32_t>(14));
        envreports::SubKounyuSum(qty, day(4, 1), day(3, 31), 1, ref, amounts, 12);
        return qty;
    }
};

TEST_F(KounyuSumTest, CountsOnlyTheLinesOfThePickedLevelAndKind) {
    buy(day(4, 10), 1, 3, 0, 2, 200);
    buy(day(5, 1), 1, 3, 0, 5, 500);
    buy(day(5, 2), 1, 3, 7, 100, 1000);   // a sub-category of 3
    buy(day(5, 3), 1, 3, 7, 1000, 9, 2);  // an account line with the codes of the last expense key
    buy(day(3, 31), 1, 3, 0, 1, 10);      // the last day of the year
    buy(rt::DateSerial(2003, 4, 1), 1, 3, 0, 50, 50);  // next year
    std::vector<int32_t> amounts(14);
    const auto q = sum({1, 3, 0, 0}, &amounts);
    EXPECT_EQ(q[1][1], 2);
    EXPECT_EQ(q[1][2], 5);
    EXPECT_EQ(q[1][12], 1);
    EXPECT_EQ(q[1][13], 8);
    EXPECT_EQ(amounts[2], 500);
    EXPECT_EQ(q[0][2], 0);
    const auto sub = sum({1, 3, 7, 0});
    EXPECT_EQ(sub[1][2], 100);
    EXPECT_EQ(sub[1][13], 100);
}

TEST_F(KounyuSumTest, SumsPastTheRangeStayAtItsTop) {
    buy(day(5, 1), 1, 3, 0, 2000000000, 2000000000);
    buy(day(5, 2), 1, 3, 0, 200000000, 200000000);
    buy(day(6, 1), 1, 3, 0, 5, 5);
    std::vector<int32_t> amounts(14);
    const auto q = sum({1, 3, 0, 0}, &amounts);
    EXPECT_EQ(q[1][2], 2147483647);
    EXPECT_EQ(q[1][3], 2147483647);  // the running total overflows again
    EXPECT_EQ(q[1][13], 2147483647);
    EXPECT_EQ(amounts[2], 2147483647);
}

class PackTblTest : public syukeitest::SyukeiTest {};

TEST_F(PackTblTest, RowsComeByTypeInTheOrderTheyWereAdded) {
    setting({environment::kPackPurchase, 5, "B品", "個"});
    setting({environment::kPackPurchase, 2, " A品 ", ""});
    setting({environment::kPackRawSetting, 1, "生ごみ(大)", "", 0.5f, 0, 0, 0, 0.25f});
    setting({environment::kPackRawSetting, 3, "生ごみ(小)", "", 0, 0, 0, 0, 0.5f});
    setting({5, 1, "その他", ""});
    const auto items = envreports::SubReadPackTbl(environment::kPackPurchase);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].PackName, "B品");
    EXPECT_EQ(items[1].PackName, "A品");
    EXPECT_EQ(items[1].PackTani, "");
    const auto raw = envreports::SubReadPackTbl(environment::kPackRawSetting);
    ASSERT_EQ(raw.size(), 3u);
    EXPECT_FLOAT_EQ(raw[0].Juryo, 0.25f);
    EXPECT_FLOAT_EQ(raw[0].CO2Keisu, 0.5f);
    EXPECT_EQ(raw[1].PackCode, 0);
    EXPECT_EQ(raw[1].PackName, "");
    EXPECT_FLOAT_EQ(raw[2].Juryo, 0.5f);
    EXPECT_TRUE(envreports::SubReadPackTbl(environment::kPackKind).empty());
    EXPECT_TRUE(envreports::SubReadPackTbl(5).empty());
}

TEST_F(PackTblTest, NoSettingsFileGivesEmptyListsAndThreeEmptyRawRows) {
    environment::ClosePack();
    std::filesystem::remove(ledgerFile("Pack.dat"));
    EXPECT_TRUE(envreports::SubReadPackTbl(environment::kPackPurchase).empty());
    EXPECT_EQ(envreports::SubReadPackTbl(environment::kPackRawSetting).size(), 3u);
}

TEST(Name20, CutsWholeCharactersAndPads) {
    EXPECT_EQ(envreports::Name20("ab"), "ab" + std::string(18, ' '));
    // 19 bytes of 'x' then a double-byte character: it would be split.
    const std::string cut = envreports::Name20(std::string(19, 'x') + "缶");
    EXPECT_EQ(cut, std::string(19, 'x') + " ");
    EXPECT_EQ(envreports::EmissionText(0), "0");
    EXPECT_EQ(envreports::EmissionText(0.001), "0.00");
    EXPECT_EQ(envreports::EmissionText(1.2345), "1.24");
}

}  // namespace
