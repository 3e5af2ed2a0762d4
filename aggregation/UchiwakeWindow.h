#pragma once
// What the two breakdown windows share: 内訳集計 (a 費目 by its 内訳) and
// 内訳２集計 (a 内訳 by its 内訳２). Each sums its period once when it
// loads, beside the preceding month or the previous fiscal year if asked,
// lists the sums in display order, draws the totals pane and hands its sums
// to the graph. Each keeps copies of the category, sub-item and slip lists
// it was opened over, since other callers rebuild the engine's lists.
#include <cstdint>
#include <string>
#include <vector>

#include "aggregation/SyukeiHooks.h"
#include "aggregation/basSyukei.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "shell/basSkin.h"

namespace aggregation {

// The lists a breakdown works over, copied when it is opened.
struct UchiwakeLists {
    std::vector<HimokuItem> himoku;             // the kind's 費目 list, entries from 1
    std::vector<HimokuItem> uchiwake;           // the 費目's 内訳 list
    std::vector<HimokuItem> uchiwake2;          // the 内訳's 内訳２ list (second level only)
    std::vector<KyuyoMeisaiKey> slips, slips2;  // period and comparison slips
    int16_t slipCnt = -1, slipCnt2 = -1;
};

class UchiwakeWindow : public forms::Form {
  public:
    // ---- What the opener hands.
    int16_t mOpt = 0;   // 1 expense, any other income
    int16_t mMode = 0;  // 0 with the comparison, 2 without
    int16_t mKikan = 0;
    int16_t mUchiwakeCode1 = 0;  // entry of the 費目 list
    int16_t mUchiwakeCode2 = 0;  // entry of the 内訳 list (second level)
    int32_t mInSum1 = 0, mOutSum1 = 0;
    int32_t mOutSum2 = 0;         // the 費目's total (second level)
    std::vector<int16_t> mOrder;  // display order of the list shown, from 1
    UchiwakeLists mLists;

    // ---- Sums of the last load.
    std::vector<int32_t> mSums, mPreSums;
    int32_t mTotal = 0, mPreTotal = 0;

    forms::Label Label1{*this, nullptr, "Label1"};
    forms::Label Label2{*this, nullptr, "Label2"};
    forms::Label Label3{*this, nullptr, "Label3"};
    forms::Label Label4{*this, nullptr, "Label4"};
    forms::PictureBox p3{*this, nullptr, "p3"};
    forms::PictureBox picSubTool{*this, nullptr, "picSubTool"};
    forms::ControlArray<forms::Image> imgSubToolIcon{*this, "imgSubToolIcon"};
    forms::ControlArray<forms::Image> imgSubToolBase{*this, "imgSubToolBase"};
    forms::CommandButton btnRet{*this, nullptr, "btnRet"};

    virtual forms::FlexGrid& grid() = 0;
    void btnRet_Click();
    void imgSubToolIcon_Click(int16_t index);
    // The sums handed to the graph window.
    GraphHandOver GraphData() const;

  protected:
    UchiwakeWindow(const std::string& name, int16_t level);
    // Lays out the controls; called by the window once its grid exists.
    void design(const std::string& caption, const std::string& listLabel);
    virtual void LoadStart() {}
    virtual void UnloadEnd() {}

    // The list shown: the 内訳 list at the first level, the 内訳２ list at
    // the second.
    const std::vector<HimokuItem>& ShownList() const;
    const std::vector<HimokuItem>& HimokuList() const { return mLists.himoku; }

  private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload(int16_t& cancel);
    void LayoutGrid();
    void SumPeriod(int32_t from, int32_t to, const std::vector<KyuyoMeisaiKey>& slips,
                   int16_t slipCnt, std::vector<int32_t>& sums, int32_t& total) const;
    void SumComparison(int32_t from, int32_t to);
    void FillList(const std::vector<int32_t>& sums, int32_t column);
    void DrawTotals();
    int32_t CodeAt(const HimokuItem& e) const;

    int16_t mLevel;
    shell::IconStrip mSubTool{picSubTool, imgSubToolIcon,
                              [this]() -> const forms::Image& { return imgSubToolBase(5); }};
};

}  // namespace aggregation
