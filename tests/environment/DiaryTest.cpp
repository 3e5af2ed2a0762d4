// The garbage diary: what a save does with each record, the undisposed
// quantities, the date moves with their messages, packaging-kind changes and
// the rows of a deleted kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basSuitouFile.h"
#include "environment/DiaryBook.h"
#include "environment/eco.h"
#include "environment/frmKankyo.h"
#include "tests/environment/DiaryFixture.h"
#include "tests/platform/records/FaultVfs.h"
#include "tests/support/SealedFolder.h"

namespace diarytest {
namespace diarywindowtest {
namespace {

using namespace environment;

TEST_F(DiaryTest, EachRecordIsWrittenUpdatedDeletedOrLeftAlone) {
    const std::vector<int16_t> codes = {1, 2};
    struct Case {
        const char* what;
        DiaryDay day;
        int dust1;  // records of the day afterwards
        int dust2;
    };
    DiaryDay full;
    full.small = 2;
    full.items = {{"粗大ごみ", "椅子"}, {"", "名前のない行"}, {"電池", ""}};
    full.kinds = {{3, 1}, {0, 0}};
    DiaryDay changed;
    changed.large = 1;
    changed.kinds = {{0, 0}, {0, 4}};
    const Case cases[] = {
        {"nothing stored, nothing entered: nothing written", DiaryDay{{}, {}, {}, {}, {{}, {}}}, 0,
         0},
        {"entries are written; an empty kind is not", full, 1, 1},
        {"stored records are updated, or deleted when emptied", changed, 1, 1},
        {"an emptied day deletes what was stored", DiaryDay{{}, {}, {}, {}, {{}, {}}}, 0, 0},
    };
    const int32_t d = day(5, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteDiaryDay(d, c.day, codes));
        EXPECT_EQ(dust1Dates().size(), static_cast<std::size_t>(c.dust1));
        EXPECT_EQ(dust2Records(d).size(), static_cast<std::size_t>(c.dust2));
        const DiaryDay back = ReadDiaryDay(d, codes);
        EXPECT_EQ(back.small, c.day.small);
        EXPECT_EQ(back.large, c.day.large);
        ASSERT_EQ(back.kinds.size(), 2u);
        EXPECT_EQ(back.kinds[0].recycled, c.day.kinds[0].recycled);
        EXPECT_EQ(back.kinds[1].discarded, c.day.kinds[1].discarded);
    }
    // The named lines only, moved up without gaps.
    ASSERT_TRUE(WriteDiaryDay(d, full, codes));
    const DiaryDay back = ReadDiaryDay(d, codes);
    ASSERT_EQ(back.items.size(), 2u);
    EXPECT_EQ(back.items[0].name, "粗大ごみ");
    EXPECT_EQ(back.items[0].remark, "椅子");
    EXPECT_EQ(back.items[1].name, "電池");
}

TEST_F(DiaryTest, RowsOfADeletedKindAreNeverSaved) {
    // Two rows whose kind was deleted while shown would otherwise land under
    // one key, the second overwriting the first.
    DiaryDay entered;
    entered.kinds = {{5, 0}, {7, 0}, {1, 1}};
    ASSERT_TRUE(WriteDiaryDay(day(5, 10), entered, {0, 0, 3}));
    const auto stored = dust2Records(day(5, 10));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0], 3);
}

TEST_F(DiaryTest, UndisposedIsPurchasesBeforeTheDayLessWhatWasDisposed) {
    purchase(day(4, 1), 1, 1, 6);
    purchase(day(4, 3), 1, 2, 2);
    purchase(day(4, 3), 2, 1, 1);
    purchase(day(4, 5), 1, 1, 10);  // the shown day itself: not yet counted
    DiaryDay disposed;
    disposed.kinds = {{2, 1}, {0, 4}};
    ASSERT_TRUE(WriteDiaryDay(day(4, 4), disposed, {1, 2}));
    struct Case {
        int32_t shown;
        std::vector<int32_t> left;
    };
    const Case cases[] = {
        {day(4, 1), {0, 0}},   // the year's first day
        {day(4, 4), {7, 2}},   // that day's own disposals not yet
        {day(4, 5), {4, -2}},  // more disposed than bought
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(DiaryUndisposed(data::gStartDate, c.shown - 1, {1, 2}), c.left);
    }
}

// Kinds on file below and above the codes shown count nowhere; a sum past
// the stored range holds at its top, as each record's count is added.
TEST_F(DiaryTest, UndisposedCountsOnlyShownKindsAndHoldsAtTheTop) {
    constexpr int32_t kTop = 2147483647;
    DiaryDay disposed;
    disposed.kinds = {{3, 2}, {1, 0}};
    ASSERT_TRUE(WriteDiaryDay(day(4, 2), disposed, {2, 4}));
    struct Bought {
        int32_t date;
        int16_t seqNo;
        int16_t code;
        int32_t count;
    };
    const Bought bought[] = {
        {day(4, 1), 1, 1, 50},         // below the lowest shown
        {day(4, 1), 2, 5, 60},         // above the highest shown
        {day(4, 1), 3, 2, kTop - 10},  // near the top
        {day(4, 2), 1, 2, 30},         // past the top
        {day(4, 2), 2, 2, 7},          // added to the held top
        {day(4, 2), 3, 4, 8},
    };
    for (const Bought& b : bought) purchase(b.date, b.seqNo, b.code, b.count);
    struct Case {
        int32_t last;
        std::vector<int16_t> shown;
        std::vector<int32_t> left;
    };
    const Case cases[] = {
        {day(4, 1), {2, 4}, {kTop - 10, 0}},
        {day(4, 1), {4, 2}, {0, kTop - 10}},
        {day(4, 2), {2, 4}, {kTop - 5, 7}},
        {day(4, 2), {0, 4, 3}, {0, 7, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        EXPECT_EQ(DiaryUndisposed(data::gStartDate, c.last, c.shown), c.left);
    }
}

// Rows in any order, a row of a deleted kind (code 0) and a kind on file
// that is not shown: each row reads its own kind's records and nothing else.
TEST_F(DiaryTest, ADayAndItsUndisposedTakeEachShownKindAlone) {
    auto kinds = [](std::vector<DiaryKind> k) {
        DiaryDay d;
        d.kinds = std::move(k);
        return d;
    };
    ASSERT_TRUE(WriteDiaryDay(day(4, 1), kinds({{1, 0}, {5, 5}, {0, 2}}), {1, 2, 3}));
    ASSERT_TRUE(WriteDiaryDay(day(4, 2), kinds({{3, 1}, {9, 0}, {2, 2}}), {1, 2, 3}));
    purchase(day(4, 1), 1, 1, 10);
    purchase(day(4, 1), 2, 2, 10);
    purchase(day(4, 2), 1, 3, 10);
    const std::vector<int16_t> shown = {3, 0, 1};

    const DiaryDay second = ReadDiaryDay(day(4, 2), shown);
    ASSERT_EQ(second.kinds.size(), 3u);
    EXPECT_EQ(second.kinds[0].recycled, 2);
    EXPECT_EQ(second.kinds[0].discarded, 2);
    EXPECT_EQ(second.kinds[1].recycled, 0);
    EXPECT_EQ(second.kinds[2].recycled, 3);
    EXPECT_EQ(second.kinds[2].discarded, 1);
    const DiaryDay first = ReadDiaryDay(day(4, 1), shown);
    EXPECT_EQ(first.kinds[2].recycled, 1);

    // Code 3 disposed of 2 on the first day and 4 on the second; code 1 1 and 4.
    EXPECT_EQ(DiaryUndisposed(data::gStartDate, day(4, 1), shown),
              (std::vector<int32_t>{-2, 0, 9}));
    EXPECT_EQ(DiaryUndisposed(data::gStartDate, day(4, 2), shown), (std::vector<int32_t>{4, 0, 5}));
}

TEST_F(DiaryTest, TheWindowKeepsTheDayWhenItIsLeft) {
    addKinds();
    frmKankyo& f = open(day(6, 10));
    ASSERT_EQ(f.PackCount(), 2);
    EXPECT_EQ(f.vsGrid(0).textMatrix(1, 0), "ペットボトル");
    EXPECT_EQ(f.vsGrid(0).textMatrix(0, 2), "ﾘｻｲｸﾙ数量");
    EXPECT_EQ(f.lblYoubi.caption(), "月");
    f.txtDustNum(2).setText("3");
    f.vsGrid(0).setTextMatrix(2, 2, "4");
    f.vsGrid(1).setTextMatrix(2, 0, "古い机");
    driver.click(f.ssBtnDay(1));
    EXPECT_EQ(f.ShownDate(), day(6, 11));
    EXPECT_EQ(f.txtDustNum(2).text(), "");
    EXPECT_EQ(f.vsGrid(0).textMatrix(2, 1), "-4") << "undisposed after the day";
    driver.click(f.ssBtnDay(0));
    EXPECT_EQ(f.txtDustNum(2).text(), "3");
    EXPECT_EQ(f.txtDustNum(0).text(), "") << "0 shows as empty";
    EXPECT_EQ(f.vsGrid(0).textMatrix(2, 2), "4");
    EXPECT_EQ(f.vsGrid(0).textMatrix(2, 3), "");
    EXPECT_EQ(f.vsGrid(1).textMatrix(1, 0), "古い机") << "moved up";
    EXPECT_EQ(f.vsGrid(0).textMatrix(1, 1), "0");
    f.vsGrid(0).setTextMatrix(2, 2, "");
    f.unload();
    EXPECT_TRUE(dust2Records(day(6, 10)).empty()) << "the unload saved the emptied row";
    EXPECT_EQ(dust1Dates(), std::vector<int32_t>{day(6, 10)});
}

// A day that cannot be stored (the disk is full) is not left: what was typed
// stays on screen, told once; once there is room the same move stores it.
class FullDiskDiaryTest : public DiaryTest {
  protected:
    static void SetUpTestSuite() { btrtest::installFaultVfs({}); }
    static void TearDownTestSuite() { btrtest::uninstallFaultVfs(); }
};

TEST_F(FullDiskDiaryTest, ADayThatCannotBeStoredIsNotLeft) {
    addKinds();
    frmKankyo& f = open(day(6, 10));
    f.txtDustNum(2).setText("3");
    btrtest::setFaultBytesBudget(0);
    driver.expectBox(7, "ディスクが一杯のため");
    driver.click(f.ssBtnDay(1));
    btrtest::setFaultBytesBudget(-1);
    EXPECT_EQ(driver.shownBoxes().size(), 1u) << "told once";
    EXPECT_EQ(f.ShownDate(), day(6, 10));
    EXPECT_EQ(f.txtDustNum(2).text(), "3");
    EXPECT_TRUE(dust1Dates().empty());
    driver.click(f.ssBtnDay(1));
    EXPECT_EQ(f.ShownDate(), day(6, 11));
    EXPECT_EQ(dust1Dates(), std::vector<int32_t>{day(6, 10)});
}

// The year's first diary day goes into a file not made yet, in a folder
// that takes no new file: told once that it could not be stored, the
// program goes on and the typed day stays; once the folder takes files
// again, the same move stores it.
TEST_F(DiaryTest, AFirstDayThatFindsNoRoomForItsFileIsToldAndKept) {
    addKinds();
    const std::string file = data::gKakeiboPath + "Dust102.dat";
    ASSERT_FALSE(std::filesystem::exists(file));
    frmKankyo& f = open(day(6, 10));
    driver.type(f.txtDustNum(2), "3");
    testsupport::SealedFolder folder(data::gKakeiboPath);
    if (!folder.sealed()) GTEST_SKIP() << "no way here to keep a folder from taking files";
    driver.expectBox(forms::kOK, "Dust102.dat」を作成できないため、データ登録できません。");
    driver.click(f.ssBtnDay(1));
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    EXPECT_EQ(driver.shownBoxes().size(), 1u) << "told once";
    EXPECT_FALSE(data::FatalEnded()) << "the program goes on";
    EXPECT_EQ(f.ShownDate(), day(6, 10));
    EXPECT_EQ(f.txtDustNum(2).text(), "3");
    EXPECT_FALSE(std::filesystem::exists(file));
    folder.open();
    driver.click(f.ssBtnDay(1));
    EXPECT_EQ(driver.shownBoxes().size(), 1u);
    EXPECT_EQ(f.ShownDate(), day(6, 11));
    EXPECT_EQ(dust1Dates(), std::vector<int32_t>{day(6, 10)});
    driver.click(f.ssBtnDay(0));
    EXPECT_EQ(f.txtDustNum(2).text(), "3");
}

TEST_F(DiaryTest, DatesStayInsideTheYearWithTheirMessages) {
    struct Case {
        const char* what;
        int32_t shown;
        std::function<void(frmKankyo&)> act;
        const char* message;  // "" when the move is taken
        int32_t after;
    };
    const Case cases[] = {
        {"previous day on the first day", day(4, 1),
         [this](frmKankyo& f) { driver.click(f.ssBtnDay(0)); },
         "記入開始日より前なので、2002/03/31 は指定することができません。", day(4, 1)},
        {"next day on the last day", day(3, 31),
         [this](frmKankyo& f) { driver.click(f.ssBtnDay(1)); },
         "記入終了日より後なので、2003/04/01 は指定することができません。", day(3, 31)},
        {"previous month from 31 March: 31 February runs into March", day(3, 31),
         [this](frmKankyo& f) { driver.click(f.ssBtnMonth(0)); }, "", day(3, 3)},
        {"previous month from April", day(4, 15),
         [this](frmKankyo& f) { driver.click(f.ssBtnMonth(0)); },
         "記入開始より前なので、2002/03/15 は指定することが出来ません。", day(4, 15)},
        {"next month from March", day(3, 15),
         [this](frmKankyo& f) { driver.click(f.ssBtnMonth(1)); },
         "記入終了日より後なので、2003/04/15 は指定することが出来ません。", day(3, 15)},
        {"day 31 in a 30-day month runs into the next month", day(5, 31),
         [](frmKankyo& f) { f.cmbTuki.setListIndex(2); }, "", day(7, 1)},
        {"a day of the list", day(5, 31), [](frmKankyo& f) { f.cmbHi.setListIndex(9); }, "",
         day(5, 10)},
        {"31 March from the month list", day(5, 31),
         [](frmKankyo& f) { f.cmbTuki.setListIndex(11); }, "", day(3, 31)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frmKankyo& f = open(c.shown);
        if (*c.message != '\0') driver.expectBox(forms::kOK, c.message);
        c.act(f);
        EXPECT_EQ(f.ShownDate(), c.after);
        EXPECT_EQ(driver.pendingBoxes(), 0u);
        f.unload();
    }
}

TEST_F(DiaryTest, AYearFromThe21stRefusesTheLastMonthsLateDays) {
    data::SetStartGlobals(2002, 4, 21);
    data::CalcKikanTable(data::gStartDate, data::gKikanTbl);
    frmKankyo& f = open(rt::DateSerial(2003, 4, 10));
    ASSERT_EQ(f.cmbTuki.listCount(), 13);
    EXPECT_EQ(f.cmbTuki.list(12), "2003年 4月");
    driver.expectBox(forms::kOK, "記入終了日より後なので、2003/04/25 は指定することができません。");
    f.cmbHi.setListIndex(24);
    EXPECT_EQ(f.ShownDate(), rt::DateSerial(2003, 4, 10));
    EXPECT_EQ(f.cmbHi.listIndex(), 9) << "the list shows the day again";
}

TEST_F(DiaryTest, PackagingKindsChangedInTheirWindowReachTheGrid) {
    addKinds();
    frmKankyo& f = open(day(6, 10));
    const auto notify = [&f](std::string name, int16_t code, int16_t syori) {
        std::string unit;
        float co2 = 0;
        f.PackNotify(name, code, syori, unit, co2);
    };
    notify("ペットボトル(大)", 1, 3);
    EXPECT_EQ(f.vsGrid(0).textMatrix(1, 0), "ペットボトル(大)");
    gPackName = "トレー";
    gPackCode = 9;
    notify("トレー", 9, 2);
    EXPECT_EQ(f.PackCount(), 3);
    EXPECT_EQ(f.vsGrid(0).rows(), 4);
    EXPECT_EQ(f.vsGrid(0).textMatrix(3, 0), "トレー");
    EXPECT_EQ(f.vsGrid(0).rowData(3), 9);
    notify("", 2, 1);
    EXPECT_EQ(f.vsGrid(0).rowData(2), 0);
    EXPECT_EQ(f.PackCount(), 3) << "the row stays";
    for (int16_t other : {0, 4}) notify("", 1, other);
    EXPECT_EQ(f.vsGrid(0).textMatrix(1, 0), "ペットボトル(大)");
    // The row without a code takes no entry.
    dblClickCell(f.vsGrid(0), 2, 2);
    EXPECT_FALSE(f.vsGrid(0).isEditing());
    dblClickCell(f.vsGrid(0), 1, 2);
    EXPECT_TRUE(f.vsGrid(0).isEditing());
}

}  // namespace
}  // namespace diarywindowtest
}  // namespace diarytest
