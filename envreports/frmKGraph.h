#pragma once
// 環境集計グラフ: the kind the aggregation window shows as a bar chart by
// month, this year against the previous one (the purchases of kind 0 by
// category, the two totals of kind 4). Shown modally by that window.
#include <cstdint>
#include <string>
#include <vector>

#include "envreports/KankyoHandOver.h"
#include "platform/forms/Chart.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace envreports {

class frmKGraph : public forms::Form, public shell::ISetForm {
  public:
    frmKGraph();

    // ---- Set before the window is shown: its load reads them all. ----------
    void SetForm(forms::Form& frm) override;
    std::int16_t syurui() const { return mSyurui; }
    void setSyurui(std::int16_t GraphSyurui) { mSyurui = GraphSyurui; }
    // Rows 1..Cnt of the purchase table (its months in columns 1..13).
    void SetTbl(const std::vector<std::vector<std::int32_t>>& Tbl,
                const std::vector<std::string>& NameTbl, std::int16_t Cnt);
    void SetGRow(const KGRowTbl& pGRow, std::int16_t Cnt);
    void SetTani(const KTaniTbl& str, std::int16_t pTNum);

    forms::Chart Grh{*this, "Grh"};
    forms::Frame Frame1{*this, "Frame1"};
    forms::ControlArray<forms::OptionButton> opt{*this, "opt"};
    forms::Label lblName{*this, "lblName"};
    forms::Label Label1{*this, "Label1"};
    forms::Label lblYTani{*this, "lblYTani"};
    forms::ControlArray<forms::CommandButton> Btn{*this, "Btn"};

  private:
    void Form_Load();
    void Form_QueryUnload();
    void Form_Unload();
    void opt_Click(std::int16_t index);
    void SubGraphDraw();
    void SubGridToVal(const forms::FlexGrid& g, std::int32_t r);
    void SubSetSeries(int n, const std::string& label);
    void SubTblSeries();
    const IKankyoSource* source() const;

    forms::FormRef mOwnerForm;
    std::int16_t mSyurui = 0;
    std::vector<std::vector<std::int32_t>> mTbl;
    std::vector<std::string> mTblName;
    std::int16_t mTblCnt = 0;
    KGRowTbl mGRow;
    KTaniTbl mTani;
    std::int16_t mStartMonth = 4;
    std::int16_t mStartDay = 1;
    std::int16_t mMonthCnt = 12;
    std::int16_t mOpt = 0;
    std::vector<float> mVal;
};

// The one chart window, created at its first use.
frmKGraph& theKGraph();

}  // namespace envreports
