#pragma once
// The trend line graph "年間推移グラフ": the ticked income or expense
// categories or accounts of this year's trend drawn as lines over the twelve
// accounting months, the list beside the chart serving as its legend.
#include <cstdint>
#include <string>

#include "platform/forms/Chart.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "reports/LineGraphBook.h"

namespace reports {

class frmLineGraph : public forms::Form, public LineGraphBook {
  public:
    frmLineGraph();

    forms::Frame fraSyukeiKind{*this, "fraSyukeiKind"};
    forms::ControlArray<forms::OptionButton> optSyukeiKind{*this, "optSyukeiKind"};
    forms::FlexGrid grdHimokuList{*this, "grdHimokuList"};
    forms::Label Label1{*this, "Label1"};
    forms::CommandButton cmdGraphDraw{*this, "cmdGraphDraw"};
    forms::CommandButton btnClose{*this, "btnClose"};
    forms::Label lblTani{*this, "lblTani"};
    forms::Label lbl{*this, "lbl"};
    forms::Chart grhLine{*this, "grhLine"};

    void SubSetHimokuList();
    void SubGraphDraw();

  private:
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int16_t& cancel, int16_t mode);
    void Form_Unload(int16_t& cancel);
    void optSyukeiKind_Click(int16_t index);
    void grdHimokuList_AfterEdit(int32_t row, int32_t col);
};

// The one line graph.
frmLineGraph& theLineGraph();

}  // namespace reports
