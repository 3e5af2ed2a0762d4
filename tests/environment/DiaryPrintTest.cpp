// The diary's month print as display lists: the blocks and their heights,
// the page break that repeats the date, the font steps of long lines, kinds
// no longer on file, and a month with nothing to print.
#include <gtest/gtest.h>

#include <variant>

#include "data/basKakeiInfo.h"
#include "platform/print/Printer.h"
#include "shell/frmPrCancel.h"
#include "tests/environment/DiaryFixture.h"
#include "tests/support/print/RecordingOutput.h"

namespace diarytest {
namespace diaryprinttest {
namespace {

using namespace environment;

class DiaryPrintTest : public DiaryTest {
  protected:
    DiaryPrintTest() {
        prn::printer().setOutput(&out);
        prn::printer().setDevices(&out);
        data::SetFrYear(2002);
        data::SetFrMonth(5);
        addKind(kPackKind, 1, "ペットボトル", "本");
        addKind(kPackKind, 2, "缶");
        addKind(kPackKind, 3, "トレー", "枚");
        addKind(kPackRawSetting, 1, "生ごみ(大)", "", 0.5f);
        addKind(kPackRawSetting, 3, "生ごみ(小)", "", 0.125f);
    }
    ~DiaryPrintTest() override {
        prn::printer().killDoc();
        prn::printer().setOutput(nullptr);
        prn::printer().setDevices(nullptr);
        shell::setProFlgCancel(0);
    }

    static void store(int32_t date, DiaryDay day, const std::vector<int16_t>& codes) {
        ASSERT_TRUE(WriteDiaryDay(date, day, codes));
    }
    static DiaryDay others(int n, const std::string& name = "粗大ごみ") {
        DiaryDay d;
        for (int i = 0; i < n; ++i) d.items.push_back({name, ""});
        return d;
    }
    void print() {
        out.clear();
        open(day(5, 1)).PRStart(0);
    }
    const std::vector<draw::DisplayList>& pages() const { return out.jobs().at(0).pages; }
    // Every text with its page (from 1) and row.
    struct Found {
        std::size_t page;
        int row;
        double size;
    };
    std::vector<Found> all(const std::string& text) const {
        std::vector<Found> found;
        for (std::size_t p = 0; p < pages().size(); ++p)
            for (const auto& item : pages()[p])
                if (const auto* t = std::get_if<draw::Text>(&item); t != nullptr && t->text == text)
                    found.push_back({p + 1, static_cast<int>((t->y - 30) / 4), t->font.sizePt});
        return found;
    }

    prn::RecordingOutput out;
};

TEST_F(DiaryPrintTest, ADayTakesTheRowsOfItsLongerListWithThePiecesOnTop) {
    DiaryDay threeKinds = others(1);
    threeKinds.large = 2;
    threeKinds.small = 4;
    threeKinds.kinds = {{3, 0}, {0, 2}, {1, 1}};
    store(day(5, 2), threeKinds, {1, 2, 3});
    DiaryDay oneKind = others(3, "電池");
    oneKind.kinds = {{5, 0}};
    store(day(5, 3), oneKind, {7});  // a kind no longer on file
    print();
    ASSERT_EQ(out.jobs().size(), 1u);
    EXPECT_EQ(out.jobs()[0].title, "ごみの記録");
    ASSERT_EQ(pages().size(), 1u);
    EXPECT_EQ(all("ごみの記録（2002年5月）").size(), 1u);
    EXPECT_EQ(all("Page : 1").size(), 1u);
    // 5/2: three rows; 5/3 begins on row 3 and takes four.
    ASSERT_EQ(all("05/02").size(), 1u);
    EXPECT_EQ(all("05/02")[0].row, 0);
    ASSERT_EQ(all("05/03").size(), 1u);
    EXPECT_EQ(all("05/03")[0].row, 3);
    EXPECT_EQ(all("電池").size(), 3u);
    EXPECT_EQ(all("電池")[2].row, 6);
    EXPECT_EQ(all("(他)").size(), 2u);
    // Pieces and their weight: 2 × 0.5 + 4 × 0.125.
    EXPECT_EQ(all("2個").size(), 1u);
    EXPECT_EQ(all("個").size(), 4u) << "an empty size, and the day without pieces";
    EXPECT_EQ(all("1.50 Kg").size(), 1u);
    EXPECT_EQ(all(" Kg").size(), 1u);
    EXPECT_EQ(all("ペットボトル(本)").size(), 1u);
    EXPECT_EQ(all("缶").size(), 1u) << "no unit, no brackets";
    EXPECT_EQ(all("トレー(枚)")[0].row, 2);
    EXPECT_EQ(all("**********").size(), 1u);
}

TEST_F(DiaryPrintTest, LongLinesPrintSmaller) {
    struct Case {
        int bytes;
        double size;
    };
    const Case cases[] = {{52, 9}, {53, 8}, {60, 8}, {61, 7}, {66, 7}, {67, 6}};
    // A name of 30 bytes and a remark, printed as name(remark).
    const auto text = [](int bytes) {
        return std::string(30, 'a') + "(" + std::string(static_cast<std::size_t>(bytes - 32), 'b') +
               ")";
    };
    int32_t d = day(5, 1);
    for (const Case& c : cases) {
        DiaryDay one;
        one.items = {
            {std::string(30, 'a'), std::string(static_cast<std::size_t>(c.bytes - 32), 'b')}};
        store(d++, one, {});
    }
    print();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const auto found = all(text(c.bytes));
        ASSERT_EQ(found.size(), 1u);
        EXPECT_DOUBLE_EQ(found[0].size, c.size);
    }
}

TEST_F(DiaryPrintTest, ABlockCrossingRowSixtyGoesOnUnderTheRepeatedDate) {
    // 29 two-row days fill rows 0-57; the 30th day's block of four rows
    // starts on row 58 and goes on at row 0 of page 2.
    for (int i = 0; i < 29; ++i) store(day(5, 1) + i, others(1), {});
    store(day(5, 30), others(3, "電池"), {});
    store(day(5, 31), others(1), {});
    print();
    ASSERT_EQ(pages().size(), 2u);
    const auto dates = all("05/30");
    ASSERT_EQ(dates.size(), 2u);
    EXPECT_EQ(dates[0].page, 1u);
    EXPECT_EQ(dates[0].row, 58);
    EXPECT_EQ(dates[1].page, 2u);
    EXPECT_EQ(dates[1].row, 0);
    const auto lines = all("電池");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].page, 1u);
    EXPECT_EQ(lines[1].page, 2u);
    EXPECT_EQ(lines[1].row, 0);
    EXPECT_EQ(lines[2].row, 1);
    EXPECT_EQ(all("05/31")[0].row, 2);
    EXPECT_EQ(all("Page : 2").size(), 1u);
}

TEST_F(DiaryPrintTest, AMonthWithoutRecordsPrintsNothing) {
    store(day(6, 1), others(1), {});  // another month
    // The month another view showed last does not count.
    data::SetFrYear(2002);
    data::SetFrMonth(6);
    driver.expectBox(forms::kOK, "データが登録されていませんので、印刷処理を行いませんでした。");
    print();
    EXPECT_TRUE(out.jobs().empty());
    EXPECT_FALSE(prn::printer().hasDocument());
    EXPECT_EQ(shell::ProFlgCancel(), 0);
    // Nor does a month before the year.
    data::SetFrMonth(3);
    data::SetFrYear(2002);
    driver.expectBox(forms::kOK, "データが登録されていませんので、印刷処理を行いませんでした。");
    print();
    EXPECT_TRUE(out.jobs().empty());
}

}  // namespace
}  // namespace diaryprinttest
}  // namespace diarytest
