#pragma once
// The aggregation window's budget and trend tabs over the small ledger of
// the aggregation tests: the tabs reached by clicking their captions, and the
// budget file read back in key order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aggregation/basYosanFile.h"
#include "data/basFile.h"
#include "tests/aggregation/SyukeiFixture.h"

namespace budgettest {

using enginetest::day;

class BudgetTest : public syukeitest::SyukeiTest {
  protected:
    void clickTab(int tab) {
        forms::TabStrip& strip = w->tabSyukei;
        for (float x = 0; x < static_cast<float>(strip.width()); x += 30) {
            if (strip.tabAt(x, 100) == tab) {
                driver.click(strip, x, 100);
                ASSERT_EQ(strip.tab(), tab);
                return;
            }
        }
        FAIL() << "no caption of tab " << tab;
    }

    forms::FlexGrid& grid(int16_t g) { return w->grdYosanHimoku(g); }
    forms::FlexGrid& totals(int16_t g) { return w->grdYosanHimokuTotal(g); }

    // Clicks the cell as the user does.
    void clickCell(forms::FlexGrid& g, int32_t r, int32_t c) {
        const forms::CellBox box = g.cellRect(r, c);
        driver.click(g, static_cast<float>(box.left + box.width / 2),
                     static_cast<float>(box.top + box.height / 2));
    }

    // Types the amount into the open editor and presses Enter.
    void enter(forms::FlexGrid& g, const std::string& digits) {
        ASSERT_TRUE(g.isEditing()) << "row " << g.row() << " col " << g.col();
        driver.type(g, digits);
        driver.key(g, forms::kKeyReturn);
    }

    std::vector<std::string> monthRow(int32_t r) {
        std::vector<std::string> out;
        for (int32_t c = 0; c < 12; ++c) out.push_back(grid(1).textMatrix(r, c));
        return out;
    }

    // Every record of the budget file in key-0 order.
    static std::vector<aggregation::YosanRec> records() {
        std::vector<aggregation::YosanRec> out;
        const bool wasOpen = data::gFileState[data::kFileYosan] == data::kStateOpen;
        if (!wasOpen) {
            data::gFileState[data::kFileYosan] = data::kStateClosed;
            aggregation::OpenYosan();
        }
        aggregation::SetYosanKey0(0, 0, 0, 0, 0);
        data::ReadGeYosan();
        while (data::gBtrStat == 0) {
            aggregation::YosanBuf buf{};
            std::copy(data::gYosanBlk.Rec.begin(), data::gYosanBlk.Rec.end(), buf.begin());
            out.push_back(aggregation::UnpackYosanRec(buf));
            data::ReadNxtYosan();
        }
        data::gBtrStat = 0;
        return out;
    }

    static std::vector<aggregation::YosanRec> recordsOf(int kind, int code1) {
        std::vector<aggregation::YosanRec> out;
        for (const aggregation::YosanRec& r : records())
            if (r.kind == kind && r.code1 == code1) out.push_back(r);
        return out;
    }
};

}  // namespace budgettest
