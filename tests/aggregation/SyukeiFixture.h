#pragma once
// The aggregation window over the small ledger of EngineFixture: fiscal year
// 2002 from 1 April with its twelve accounting months, a "suitou.ini" of its
// own, and the window created and shown by the test.
#include <memory>
#include <string>

#include "aggregation/SyukeiHooks.h"
#include "aggregation/syukei_frm.h"
#include "data/basKikan.h"
#include "data/basTable.h"
#include "shell/Notify.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/frmMain.h"
#include "tests/aggregation/EngineFixture.h"

namespace syukeitest {

using enginetest::day;

class SyukeiTest : public enginetest::EngineTest {
  protected:
    SyukeiTest() {
        shell::ResetNotify();
        aggregation::ResetSyukeiHooks();
        shell::gSuitouIni = data::gKakeiboPath + "suitou.ini";
        shell::gGoYosan = 0;
        shell::gSyukeiMode = 0;
        data::gKouzaTbl.clear();
        data::gKouzaCnt = 0;
        data::gCreditTbl.clear();
        data::gCreditCnt = 0;
        useYear(2002, 4, 1);
        setWorkingDate(day(2002, 6, 5));
        // Not the ledger's first visit: the window opens on the period tab.
        ini::WriteIniStr("予算集計", "起動", "1", shell::gSuitouIni);
    }
    ~SyukeiTest() override {
        if (w && w->loaded()) w->unload();
        w.reset();
        shell::ResetNotify();
        aggregation::ResetSyukeiHooks();
    }

    static void useYear(int16_t y, int16_t m, int16_t d) {
        data::SetStartGlobals(y, m, d);
        data::ClearKikanTable(data::gKikanTbl);
        data::CalcKikanTable(data::gStartDate, data::gKikanTbl);
    }

    static void setWorkingDate(int32_t date) {
        data::gDate = date;
        data::gYear = static_cast<int16_t>(rt::Year(date));
        data::gMonth = static_cast<int16_t>(rt::Month(date));
        data::gDay = static_cast<int16_t>(rt::Day(date));
    }

    // A category tree of two incomes (給与 1, 雑収入 2) and three expenses
    // (食費 1 with 内訳 外食 1 and its 内訳２ ランチ 1, 住居費 2, 雑費 3);
    // 雑費 comes first in display order.
    void addCategories() {
        addCategory(0, 0, 1, 0, 0, "給与", 1);
        addCategory(0, 0, 2, 0, 0, "雑収入", 2);
        addCategory(1, 0, 1, 0, 0, "食費", 2);
        addCategory(1, 1, 1, 1, 0, "外食", 1);
        addCategory(1, 2, 1, 1, 1, "ランチ", 1);
        addCategory(1, 0, 2, 0, 0, "住居費", 3);
        addCategory(1, 0, 3, 0, 0, "雑費", 1);
    }

    void addAccount(int16_t code, const std::string& name, int32_t opening) {
        data::KouzaEntry k;
        k.code = code;
        k.name = name;
        k.zandaka = opening;
        data::gKouzaTbl.push_back(k);
        data::gKouzaCnt = static_cast<int16_t>(data::gKouzaTbl.size());
    }

    void addCardEntry(int16_t code, const std::string& name) {
        addCard(code);
        data::CreditEntry c;
        c.code = code;
        c.name = name;
        data::gCreditTbl.push_back(c);
        data::gCreditCnt = static_cast<int16_t>(data::gCreditTbl.size());
    }

    aggregation::syukei_frm& open() {
        w = std::make_unique<aggregation::syukei_frm>();
        w->show();
        return *w;
    }

    // Chooses a combo entry by its text, as the user does.
    void choose(forms::ComboBox& combo, const std::string& text) {
        for (int i = 0; i < combo.listCount(); ++i) {
            if (combo.list(i) == text) {
                driver.selectItem(combo, i);
                return;
            }
        }
        ADD_FAILURE() << "no entry " << text;
    }

    std::string cell(int16_t grid, int32_t r, int32_t c) const {
        return w->grdKikanSyukei(grid).textMatrix(r, c);
    }
    std::string total(int16_t grid, int32_t c) const { return w->grdTotal(grid).textMatrix(0, c); }

    std::unique_ptr<aggregation::syukei_frm> w;
};

}  // namespace syukeitest
