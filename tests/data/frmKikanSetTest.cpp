// The accounting-period editor: boundaries that run on through the later
// periods, the refusals, OK and cancel through the exchange area, and the
// edited table through "Kikan<yy>.dat".
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "data/basKikan.h"
#include "data/basKikanFile.h"
#include "data/frmKikanSet.h"
#include "platform/base/Date.h"
#include "platform/draw/Fonts.h"
#include "platform/forms/Input.h"
#include "tests/data/LedgerFixture.h"

namespace data {
namespace frmkikansettest {
namespace {

std::int32_t D(int y, int m, int d) {
    return rt::DateSerial(y, m, d);
}

class KikanSetTest : public datatest::LedgerTest {
  protected:
    // The settings' working table for a fiscal year starting (y, m, d).
    void handOver(int y, int m, int d) {
        first = D(y, m, d);
        last = D(y + 1, m, d) - 1;
        working = {};
        CalcKikanTable(first, working);
        SetKikanWork(working, static_cast<std::int16_t>(y), first, last);
    }
    // Shows the editor modally and runs the user's part while it is up.
    void edit(std::function<void(frmKikanSet&)> user) {
        frmKikanSet& w = theKikanSet();
        driver.onModal(w, [user, &w](forms::Form&) {
            user(w);
            if (w.loaded()) w.unload();
        });
        w.show(forms::kModal);
    }
    KikanTable received() {
        KikanTable t{};
        std::int16_t y = 0;
        std::int32_t f = 0, l = 0;
        GetKikanWork(t, y, f, l);
        return t;
    }
    // Chooses the last day of period i + 1 (i = 0 to 10) in its combo.
    void chooseEnd(frmKikanSet& w, int i, std::int32_t day) {
        const KikanRec& period = w.table()[static_cast<std::size_t>(i)];
        driver.selectItem(w.cboMonth(static_cast<std::int16_t>(i)), day - period.first - 1);
    }
    void ok(frmKikanSet& w) { driver.click(w.cmdEdit(0)); }

    KikanTable working{};
    std::int32_t first = 0;
    std::int32_t last = 0;
};

TEST_F(KikanSetTest, BoundaryRunsOnAndTheTableGoesThroughThePeriodFile) {
    handOver(2002, 4, 1);
    edit([&](frmKikanSet& w) {
        EXPECT_EQ(w.lblNendo(0).caption(), "2002年度データの会計期間は");
        EXPECT_EQ(w.lblNendo(1).caption(), "2002年4月1日 ～ 2003年3月31日");
        EXPECT_EQ(w.grdKikan.textMatrix(2, 0), "2002年 5月 ");
        EXPECT_EQ(w.grdKikan.textMatrix(12, 3), "2003年 3月31日");
        chooseEnd(w, 0, D(2002, 4, 24));
        EXPECT_EQ(w.grdKikan.textMatrix(2, 2), "2002年 4月25日 ～");
        EXPECT_EQ(w.grdKikan.textMatrix(1, 4), "24日間");
        EXPECT_EQ(w.grdKikan.textMatrix(2, 4), "30日間");
        EXPECT_EQ(w.grdKikan.textMatrix(12, 2), "2003年 2月25日 ～ ");
        EXPECT_EQ(w.cboMonth(1).text(), "2002年 5月24日");
        ok(w);
    });
    const KikanTable edited = received();
    EXPECT_EQ(edited[0].last, D(2002, 4, 24));
    // Periods 2 to 11 run from the 25th to the 24th, April-May to January-February.
    for (int k = 2; k <= 11; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(edited[static_cast<std::size_t>(k - 1)].first, D(2002, 2 + k, 25));
        EXPECT_EQ(edited[static_cast<std::size_t>(k - 1)].last, D(2002, 3 + k, 24));
    }
    EXPECT_EQ(edited[11].first, D(2003, 2, 25));
    EXPECT_EQ(edited[11].last, D(2003, 3, 31));
    EXPECT_EQ(edited[11].year, 2003);
    EXPECT_EQ(edited[11].month, 3);

    WriteKikanTable(edited);
    KikanTable back{};
    ReadKikanTable(back);
    EXPECT_EQ(back, edited);
    CalcKikanTable(first, back);
    EXPECT_EQ(back, edited) << "a saved table fits its own year and is kept";
}

TEST_F(KikanSetTest, LastBoundaryMayNotReachTheYearsEnd) {
    handOver(2002, 4, 1);
    edit([&](frmKikanSet& w) {
        // The longest periods 1 and 10 bring period 11 to 20 Feb - 19 Mar,
        // so that its list reaches the fiscal year's last day.
        chooseEnd(w, 0, D(2002, 5, 10));
        chooseEnd(w, 9, D(2003, 2, 19));
        const KikanTable before = w.table();
        driver.expectBox(forms::kOK, "会計期間の終了日を超えた日付は設定できません");
        chooseEnd(w, 10, D(2003, 3, 31));
        EXPECT_EQ(w.table(), before);
        EXPECT_EQ(w.cboMonth(10).text(), "2003年 3月19日");
        chooseEnd(w, 10, D(2003, 3, 10));
        EXPECT_EQ(w.table()[11].first, D(2003, 3, 11));
        EXPECT_EQ(w.grdKikan.textMatrix(12, 4), "21日間");
        ok(w);
    });
    EXPECT_EQ(received()[11].first, D(2003, 3, 11));
}

// The 40-day message puts back the boundary, in the combo and in the table,
// so that OK saves what the window shows.
TEST_F(KikanSetTest, FortyDayLimitPutsTheWholeChoiceBack) {
    handOver(2002, 4, 1);
    edit([&](frmKikanSet& w) {
        chooseEnd(w, 10, D(2003, 2, 19));
        EXPECT_EQ(w.grdKikan.textMatrix(12, 4), "40日間");
        const KikanTable accepted = w.table();
        driver.expectBox(forms::kOK, "2003年3月度が 40日を越えてしまいます。元に戻します。");
        chooseEnd(w, 10, D(2003, 2, 18));
        EXPECT_EQ(w.table(), accepted);
        EXPECT_EQ(w.cboMonth(10).text(), "2003年 2月19日");
        EXPECT_EQ(w.grdKikan.textMatrix(12, 2), "2003年 2月20日 ～ ");
        EXPECT_EQ(w.grdKikan.textMatrix(12, 4), "40日間");
        ok(w);
        EXPECT_FALSE(w.loaded());
    });
    EXPECT_EQ(received()[10].last, D(2003, 2, 19));
}

TEST_F(KikanSetTest, EarlyBoundaryThatLeavesALongLastPeriodIsPutBackWhole) {
    handOver(2002, 4, 1);
    edit([&](frmKikanSet& w) {
        const KikanTable before = w.table();
        // Every later period would run from the 19th, leaving 19 Feb - 31 Mar.
        driver.expectBox(forms::kOK, "2003年3月度が 40日を越えてしまいます。");
        chooseEnd(w, 0, D(2002, 4, 18));
        EXPECT_EQ(w.table(), before);
        EXPECT_EQ(w.cboMonth(0).text(), "2002年 4月30日");
        EXPECT_EQ(w.cboMonth(9).text(), "2003年 1月31日");
        EXPECT_EQ(w.grdKikan.textMatrix(2, 2), "2002年 5月 1日 ～");
        ok(w);
    });
    EXPECT_EQ(received(), working);
}

TEST_F(KikanSetTest, SecondStartMonthRelabelsEveryPeriod) {
    handOver(2002, 4, 25);
    edit([&](frmKikanSet& w) {
        EXPECT_EQ(w.cboKaisiMonth.text(), "2002年 4月 ");
        driver.selectItem(w.cboKaisiMonth, 1);
        EXPECT_EQ(w.grdKikan.textMatrix(12, 0), "2003年 4月 ");
        ok(w);
    });
    const KikanTable edited = received();
    EXPECT_EQ(edited[0].year, 2002);
    EXPECT_EQ(edited[0].month, 5);
    EXPECT_EQ(edited[11].year, 2003);
    EXPECT_EQ(edited[11].month, 4);
    EXPECT_EQ(edited[0].first, D(2002, 4, 25)) << "only the labels move";
}

TEST_F(KikanSetTest, OkRefusesALongPeriodAndCancelLeavesTheOpenersTable) {
    handOver(2002, 4, 1);
    working[10].last = D(2003, 2, 15);
    working[11].first = D(2003, 2, 16);
    SetKikanWork(working, 2002, first, last);
    edit([&](frmKikanSet& w) {
        EXPECT_EQ(w.grdKikan.textMatrix(12, 4), "44日間");
        driver.expectBox(forms::kOK, "会計期間は１ヶ月に４０日以内で設定してください。");
        ok(w);
        EXPECT_TRUE(w.loaded());
        chooseEnd(w, 0, D(2002, 4, 24));
        driver.click(w.cmdEdit(1));
    });
    EXPECT_EQ(received(), working);
}

TEST_F(KikanSetTest, LoadFitsTheTableToTheYearsStart) {
    handOver(2002, 4, 1);
    SetKikanWork(working, 2002, D(2002, 4, 10), D(2003, 4, 9));
    edit([&](frmKikanSet& w) {
        EXPECT_EQ(w.table()[0].first, D(2002, 4, 10));
        EXPECT_EQ(w.table()[11].last, D(2003, 4, 9));
        EXPECT_EQ(w.grdKikan.textMatrix(12, 4), "40日間");
        ok(w);
    });
    EXPECT_EQ(received()[0].first, D(2002, 4, 10));
}

// Every day of an end-date combo shows whole beside the combo's arrow: the
// closing "日" of a two-digit month and day is never cut.
TEST_F(KikanSetTest, EndDateCombosHoldTheirLongestDay) {
    // The drop-down arrow and the field's borders, in twips.
    constexpr double kArrowAndBorders = 255 + 90;
    handOver(2026, 4, 1);
    edit([&](frmKikanSet& w) {
        for (std::int16_t i = 0; i < 11; ++i) {
            forms::ComboBox& combo = w.cboMonth(i);
            double widest = 0;
            for (int k = 0; k < combo.listCount(); ++k)
                widest = std::max(widest, draw::textWidthPt(combo.list(k), combo.font().size) *
                                              draw::kTwipsPerPoint);
            EXPECT_GE(combo.width(), widest + kArrowAndBorders) << "period " << i + 1;
        }
    });
}

}  // namespace
}  // namespace frmkikansettest
}  // namespace data
