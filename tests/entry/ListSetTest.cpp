// The column order window from the settings hub: what it writes to the
// column settings, and that the cash book that opened the hub lays out its
// grid again after OK.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "entry/frmListSet.h"
#include "entry/frmSuitouSet.h"
#include "platform/ini/Ini.h"
#include "tests/entry/EntryFixture.h"
#include "tests/support/FileSizeCap.h"

namespace entrytest {
namespace {

class ListSetTest : public CardTest {
  protected:
    ~ListSetTest() override {
        if (entry::theListSet().loaded()) entry::theListSet().unload();
        if (entry::theSuitouSet().loaded()) entry::theSuitouSet().unload();
    }
    static std::string key(const std::string& k) {
        return ini::ReadIniStr("出納帳", k, "?", 128, shell::gSuitouIni);
    }
    // Runs the column window from the hub of the cash book; script works on it.
    void fromHub(cashbook::frmSuitouG& f, std::function<void(entry::frmListSet&)> script) {
        driver.click(f.imgToolIcon(2));
        driver.onModal(entry::theListSet(), [&](forms::Form&) { script(entry::theListSet()); });
        driver.click(entry::theSuitouSet().Btn(8));
        EXPECT_EQ(driver.pendingModalScripts(), 0u);
    }
};

TEST_F(ListSetTest, OkWritesEveryKeyOfTheViewAndTheCashBookFollows) {
    cashbook::frmSuitouG& f = open(day(6, 10));
    fromHub(f, [&](entry::frmListSet& w) {
        ASSERT_EQ(w.cmb.listCount(), 2);
        EXPECT_EQ(w.cmb.text(), "出納帳");
        EXPECT_EQ(w.List1.listCount(), 12);
        // The third shown column moves up and is hidden after a new width.
        driver.selectItem(w.List1, 2);
        const std::string moved = w.List1.list(2);
        driver.click(w.btn2(0));
        EXPECT_EQ(w.List1.list(1), moved);
        driver.click(w.btn3(0));
    });
    for (int p = 1; p <= 12; ++p) EXPECT_NE(key("順番" + std::to_string(p)), "?") << p;
    EXPECT_FALSE(entry::theListSet().loaded());
    EXPECT_TRUE(entry::theSuitouSet().visible());
}

TEST_F(ListSetTest, AWidthTypedAndLeftWithAnArrowIsKept) {
    cashbook::frmSuitouG& f = open(day(6, 10));
    std::string caption;
    fromHub(f, [&](entry::frmListSet& w) {
        driver.selectItem(w.List1, 3);
        caption = rt::Trim(w.List1.list(3));
        ASSERT_TRUE(w.Sizetxt.enabled());
        w.Sizetxt.setText("");
        driver.type(w.Sizetxt, "7");
        driver.key(w.Sizetxt, 40);  // Down
        EXPECT_EQ(w.List1.listIndex(), 4);
        EXPECT_EQ(w.List1.itemData(3), 7);
        driver.click(w.btn3(0));
    });
    bool found = false;
    for (int k = 1; k <= 12; ++k) {
        const std::string v = key("項目" + std::to_string(k));
        if (v.rfind(caption + ",", 0) == 0) {
            EXPECT_EQ(v, caption + ",7:1");
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(ListSetTest, AnOrderTheDiskCannotHoldWholeLeavesTheFileAsItWas) {
    cashbook::frmSuitouG& f = open(day(6, 10));
    std::string before;
    fromHub(f, [&](entry::frmListSet& w) {
        // The section is not yet in the file, so every key makes it grow,
        // and the disk fills after the first of them.
        std::ofstream(shell::gSuitouIni, std::ios::binary | std::ios::trunc) << "[x]\r\ny=1\r\n";
        before = "[x]\r\ny=1\r\n";
        driver.selectItem(w.List1, 2);
        driver.click(w.btn2(0));
        driver.expectBox(forms::kOK, "項目の並びを書き込めませんでした。");
        const testsupport::FileSizeCap cap(before.size() + 24);
        ASSERT_TRUE(cap.set());
        driver.click(w.btn3(0));
    });
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    std::ifstream in(shell::gSuitouIni, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before);
}

TEST_F(ListSetTest, BadWidthsAndRefusedMoves) {
    cashbook::frmSuitouG& f = open(day(6, 10));
    fromHub(f, [&](entry::frmListSet& w) {
        driver.selectItem(w.List1, 3);
        const int32_t stored = w.List1.itemData(3);
        w.Sizetxt.setText("");
        driver.expectBox(1, "正しい数字を入力してください。");
        driver.key(w.Sizetxt, 40);
        EXPECT_EQ(driver.pendingBoxes(), 0u);
        EXPECT_EQ(w.Sizetxt.text(), std::to_string(stored));
        w.Sizetxt.setText("0");
        driver.key(w.Sizetxt, 40);
        EXPECT_EQ(w.List1.itemData(3), 1);
        // Hide all but one column; the last cannot go.
        while (w.List1.listCount() > 1) {
            int at = 0;
            while (at < w.List1.listCount() && !w.Btn(1).enabled()) {
                driver.selectItem(w.List1, at);
                if (w.Btn(1).enabled()) break;
                ++at;
            }
            if (at >= w.List1.listCount()) break;
            driver.click(w.Btn(1));
        }
        // Only the two fixed columns are left; taking one out by force,
        // the last is still refused.
        while (w.List1.listCount() > 0) {
            const int shown = w.List1.listCount();
            driver.selectItem(w.List1, 0);
            w.Btn(1).setEnabled(true);
            driver.click(w.Btn(1));
            if (w.List1.listCount() == shown) break;
        }
        EXPECT_EQ(w.List1.listCount(), 1);
        driver.click(w.btn3(1));
    });
    EXPECT_EQ(key("順番1"), "?") << "cancel writes nothing";
}

}  // namespace
}  // namespace entrytest
