// The aggregation window's screenless rules: amount texts and differences,
// the listing rules of the free rows, and the free rows' file.
#include <gtest/gtest.h>

#include <fstream>

#include "aggregation/SyukeiBook.h"
#include "platform/base/Cp932.h"
#include "shell/basIni.h"
#include "tests/aggregation/EngineFixture.h"
#include "tests/support/FileSizeCap.h"
#include "tests/support/TempFolder.h"

namespace {

using aggregation::HimokuItem;

// Checks the rules behind the aggregation window without opening it. The first test turns amounts
// into list texts and back, and takes differences between two such texts. The others build lists
// of free rows, test whether a picked category may join them, and pass them through the ini file,
// where a failed write or unusable entries must not spoil the list. In the lists, entry 0 is a
// blank and rows count from 1.
TEST(SyukeiTexts, AmountsAndDifferencesAsTheListsShowThem) {
    EXPECT_EQ(aggregation::AmountText(1234567), "1,234,567");
    EXPECT_EQ(aggregation::AmountText(-5000), "-5,000");
    EXPECT_EQ(aggregation::AmountText(0), "0");
    EXPECT_EQ(aggregation::AmountText(2147483646), "2,147,483,646");
    // 2147483647 marks a saturated sum, so it is shown as hash signs instead of a figure; one less
    // is still an ordinary amount.
    EXPECT_EQ(aggregation::AmountText(2147483647), "#########");
    EXPECT_EQ(aggregation::CellAmount("12,000"), 12000);
    EXPECT_EQ(aggregation::CellAmount("-1,234,567"), -1234567);
    EXPECT_EQ(aggregation::CellAmount(""), 0);

    struct Case {
        const char* what;
        const char* amount;
        const char* compare;
        bool income;
        const char* text;
        bool red;
    };
    // Income gives amount minus comparison, expense the reverse, so 12,000 spent against 10,000
    // gives -2,000. A negative result is red. A saturated side or a result past 32 bits gives hash
    // signs, as with 2,000,000,000 - -2,000,000,000, while exactly -2,147,483,648 still fits.
    const Case cases[] = {
        {"expense over its budget", "12,000", "10,000", false, "-2,000", true},
        {"income over its budget", "12,000", "10,000", true, "2,000", false},
        {"less spent than last month", "3,000", "5,000", false, "2,000", false},
        {"a saturated amount", "#########", "5,000", false, "#########", false},
        {"a saturated comparison", "5,000", "#########", true, "#########", false},
        {"nothing to compare with", "5,000", "", false, "", false},
        {"past the 32-bit range", "2,000,000,000", "-2,000,000,000", true, "#########", false},
        {"down to the 32-bit floor", "-2,000,000,000", "147,483,648", true, "-2,147,483,648", true},
    };
    for (const Case& c : cases) {
        const aggregation::SagakuCell cell = aggregation::Sagaku(c.amount, c.compare, c.income);
        EXPECT_EQ(cell.text, c.text) << c.what;
        EXPECT_EQ(cell.red, c.red) << c.what;
    }
}

class JiyuTest : public enginetest::EngineTest {
  protected:
    static std::vector<HimokuItem> table(std::initializer_list<std::array<int16_t, 4>> rows) {
        // The blank entry 0 is why callers pass the size less one as the row count.
        std::vector<HimokuItem> t(1);
        for (const auto& r : rows) {
            HimokuItem e;
            e.code1 = r[0];
            e.code2 = r[1];
            e.code3 = r[2];
            e.rowState = r[3];
            e.rowKind = 1;
            t.push_back(e);
        }
        return t;
    }
};

TEST_F(JiyuTest, ACategoryIsNeverListedBesideItsAncestorOrDescendant) {
    struct Case {
        const char* what;
        std::vector<HimokuItem> listed;
        std::array<int16_t, 3> picked;
        const char* message;  // nullptr: accepted
    };
    // A code of 0 means the whole level below: {5,0,0} covers {5,2,0}, which covers {5,2,1}.
    // Picking either side of such a pair is refused, with a message that depends on which side is
    // listed already. Row state 3 marks a deleted row, which is passed over.
    const Case cases[] = {
        {"the same 費目", table({{5, 0, 0, 0}}), {5, 0, 0}, "同じ費目が設定されています。"},
        {"a 費目 whose 内訳 is listed",
         table({{5, 2, 0, 0}}),
         {5, 0, 0},
         "この費目は集計に矛盾をきたします！"},
        {"a 内訳 of a listed 費目",
         table({{5, 0, 0, 0}}),
         {5, 2, 0},
         "この費目は既に同じ費目が設定されています。！"},
        {"a 内訳 whose 内訳２ is listed",
         table({{5, 2, 1, 0}}),
         {5, 2, 0},
         "この費目は集計に矛盾をきたします！"},
        {"a 内訳２ of a listed 費目",
         table({{5, 0, 0, 0}}),
         {5, 2, 1},
         "この費目は既に同じ費目が設定されています。！"},
        {"a 内訳２ of a listed 内訳",
         table({{5, 2, 0, 0}}),
         {5, 2, 1},
         "この費目は既に同じ内訳が設定されています。！"},
        {"the first entry decides",
         table({{5, 2, 1, 0}, {5, 0, 0, 0}}),
         {5, 2, 0},
         "この費目は集計に矛盾をきたします！"},
        {"a deleted row blocks nothing", table({{5, 0, 0, 3}}), {5, 0, 0}, nullptr},
        {"another 費目", table({{5, 0, 0, 0}, {6, 1, 0, 0}}), {6, 2, 0}, nullptr},
        {"a sibling 内訳２", table({{5, 2, 1, 0}}), {5, 2, 2}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The expected box is registered before the check runs; none left pending afterwards means
        // it was really shown.
        if (c.message != nullptr) driver.expectBox(1, c.message);
        const bool ok =
            aggregation::FncJiyuCheck(c.listed, static_cast<int16_t>(c.listed.size() - 1),
                                      c.picked[0], c.picked[1], c.picked[2]);
        EXPECT_EQ(ok, c.message == nullptr);
        EXPECT_EQ(driver.pendingBoxes(), 0u);
    }
}

TEST_F(JiyuTest, RowsAreStoredAsKindAndCodesAndLoadedWithTheirNames) {
    addCategory(1, 0, 3, 0, 0, "光熱費");
    addCategory(1, 0, 5, 0, 0, "教養娯楽");
    addCategory(1, 1, 5, 2, 0, "書籍");
    const std::string path = aggregation::JiyuPath();
    auto rows = table({{3, 0, 0, 0}, {5, 2, 0, 0}});
    ASSERT_TRUE(aggregation::SaveJiyu(path, rows, 2));
    EXPECT_EQ(ini::ReadIniStr("自由集計", "摘要数", "", 256, path), "2");
    // A row is stored as its kind followed by three codes. The name is not written, so loading has
    // to look it up among the categories.
    EXPECT_EQ(ini::ReadIniStr("自由集計", "摘要1", "", 256, path), "1,3,0,0");
    EXPECT_EQ(ini::ReadIniStr("自由集計", "摘要2", "", 256, path), "1,5,2,0");

    std::vector<HimokuItem> loaded;
    int16_t count = 0;
    aggregation::LoadJiyu(path, loaded, count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(loaded[1].name, "光熱費");
    // The name comes from the deepest code given, not from the parent 教養娯楽.
    EXPECT_EQ(loaded[2].name, "書籍");
    EXPECT_EQ(loaded[2].code1, 5);
    EXPECT_EQ(loaded[2].code2, 2);
    EXPECT_EQ(loaded[2].rowKind, 1);
}

// A disk that fills while the list is written: files may grow no larger
// than they are, so the write that would lengthen the file is refused.
TEST_F(JiyuTest, AListThatCannotBeWrittenWholeLeavesTheSavedListAsItWas) {
    const std::string path = aggregation::JiyuPath();
    ASSERT_TRUE(aggregation::SaveJiyu(path, table({{3, 0, 0, 0}, {4, 0, 0, 0}}), 2));
    const std::string before = testsupport::ReadWhole(path);
    // Starts as true so that the false expected below can only come from the refused save.
    bool saved = true;
    {
        // The cap equals the present file size, and three rows need more than two did. It ends
        // with this block, before the file is compared.
        const testsupport::FileSizeCap full(before.size());
        ASSERT_TRUE(full.set());
        saved = aggregation::SaveJiyu(path, table({{5, 0, 0, 0}, {6, 0, 0, 0}, {7, 0, 0, 0}}), 3);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(testsupport::ReadWhole(path), before);
}

TEST_F(JiyuTest, RowsThatNameNoCategoryAreLeftOut) {
    addCategory(1, 0, 3, 0, 0, "光熱費");
    addCategory(1, 0, 4, 0, 0, "通信費");
    const std::string path = aggregation::JiyuPath();
    // Written as CP932 bytes with CRLF in binary mode, so the loader gets exactly this text.
    std::ofstream(path, std::ios::binary) << rt::toCp932(
        "[自由集計]\r\n摘要数=6\r\n摘要1=1,3,0,0\r\n摘要2=1,9,0,0\r\n摘要3=1,4\r\n"
        "摘要5=1,4,0,0\r\n摘要6=abc\r\n摘要7=1,3,0,0\r\n");
    std::vector<HimokuItem> loaded;
    int16_t count = 0;
    aggregation::LoadJiyu(path, loaded, count);
    // 2: category gone; 3: cut short; 4: missing; 6: no codes; 7: above the count.
    ASSERT_EQ(count, 2);
    // Accepted rows close up: the fifth entry in the file becomes row 2.
    EXPECT_EQ(loaded[1].code1, 3);
    EXPECT_EQ(loaded[2].code1, 4);

    // A file that does not exist resets the count, which still held 2 from the load before.
    aggregation::LoadJiyu(aggregation::JiyuPath() + ".none", loaded, count);
    EXPECT_EQ(count, 0);
}

}  // namespace
