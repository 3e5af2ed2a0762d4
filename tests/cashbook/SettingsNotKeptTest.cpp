// A choice made in the cash book whose settings file refuses the write: the
// user hears, in one box, which setting will be lost and which file refused
// it, and the window goes on with the choice for this run.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>

#include "tests/cashbook/CashFixture.h"

namespace cashtest {
namespace settingsnotkepttest {
namespace {

struct Case {
    const char* what;
    std::function<void(cashbook::frmSuitouG&)> choose;
    std::function<bool(cashbook::frmSuitouG&)> chosen;  // the window took the choice
    const char* box;
};

class SettingsNotKeptTest : public WindowTest {};

TEST_F(SettingsNotKeptTest, EachRefusedWriteIsToldOnceAndTheWindowGoesOn) {
    const Case cases[] = {
        {"monthly totals", [](auto& f) { f.chkSuitouSyukei_Click(); },
         [](auto& f) { return f.syukeiDisp() == 1; }, "月計表示の設定を保存できませんでした。"},
        {"daily view", [](auto& f) { f.optKikan_Click(1); },
         [](auto& f) { return f.grdSuitou.colWidth(ColOf(Item::Tuki)) == 0; },
         "表示の設定を保存できませんでした。"},
        {"input mode", [](auto& f) { f.optInputMode_Click(1); },
         [](auto& f) { return f.inputMode() == 1; }, "入力モードの設定を保存できませんでした。"},
        {"category list", [](auto& f) { f.imgEdit_Click(5, true); }, [](auto&) { return true; },
         "費目一覧の表示の設定を保存できませんでした。"},
        // The grid keeps its columns: they are read back from the file.
        {"column group", [](auto& f) { f.chkKoumoku_Click(0); },
         [](auto& f) { return f.grdSuitou.colWidth(ColOf(Item::Kounyu)) > 0; },
         "項目表示の設定を保存できませんでした。"},
    };
    const std::string kept = shell::gSuitouIni;
    const std::string plainFile = data::gKakeiboPath + "plain-file";
    std::ofstream(plainFile) << "x";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell::gSuitouIni = kept;
        if (frm_ && frm_->loaded()) frm_->unload();
        cashbook::frmSuitouG& f = open(day(6, 10));
        shell::gSuitouIni = plainFile + "/suitou.ini";  // a folder that cannot exist
        const std::size_t before = driver.shownBoxes().size();
        driver.expectBox(forms::kOK, c.box);
        c.choose(f);
        EXPECT_EQ(driver.pendingBoxes(), 0u);
        EXPECT_EQ(driver.shownBoxes().size(), before + 1);
        if (driver.shownBoxes().size() > before) {
            EXPECT_EQ(
                driver.shownBoxes().back().prompt,
                std::string(c.box) + "\nファイル「" + shell::gSuitouIni + "」に書き込めません。");
        }
        EXPECT_TRUE(f.loaded());
        EXPECT_TRUE(c.chosen(f));
    }
    shell::gSuitouIni = kept;
}

}  // namespace
}  // namespace settingsnotkepttest
}  // namespace cashtest
