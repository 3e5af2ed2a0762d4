#pragma once
// グラフ: one result list of the aggregation screens as a bar chart, beside
// its comparison if wished, or as a pie. The list on the right names and
// colours the positions and scrolls the bars over a long list; the print
// icon hands the bars to the graph print dialog. While it is active every
// other window is disabled. The figures and the axis are GraphBook's.
#include <cstdint>
#include <string>
#include <vector>

#include "aggregation/GraphBook.h"
#include "platform/forms/Chart.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "shell/WindowProtocol.h"
#include "shell/basSkin.h"

namespace aggregation {

class graph_frm : public forms::Form, public GraphBook, public shell::IKeyget {
  public:
    graph_frm();
    ~graph_frm() override;

    std::string Keyget() const override { return mKey; }

    forms::Frame fraGraphKind{*this, nullptr, "fraGraphKind"};
    forms::ControlArray<forms::OptionButton> optGraphKind{*this, "optGraphKind"};
    forms::Frame fraSyukeiKind{*this, nullptr, "fraSyukeiKind"};
    forms::ControlArray<forms::OptionButton> optSyukeiKind{*this, "optSyukeiKind"};
    forms::ControlArray<forms::CheckBox> chk{*this, "chk"};
    forms::PictureBox p2{*this, nullptr, "p2"};
    forms::Label lblTani{*this, nullptr, "lblTani"};
    forms::Label lbl{*this, nullptr, "lbl"};
    forms::Chart Grh{*this, nullptr, "Grh"};
    forms::Chart Grh2{*this, nullptr, "Grh2"};
    forms::Chart Grh3{*this, nullptr, "Grh3"};
    forms::FlexGrid grdHimokuList{*this, nullptr, "grdHimokuList"};
    forms::PictureBox picSubTool{*this, nullptr, "picSubTool"};
    forms::ControlArray<forms::Image> imgSubToolIcon{*this, "imgSubToolIcon"};
    forms::ControlArray<forms::Image> imgSubToolBase{*this, "imgSubToolBase"};
    forms::CommandButton btnClose{*this, nullptr, "btnClose"};

    // ---- Handlers (public so that the tests drive them as the runtime does).
    void optGraphKind_Click(int16_t index);
    void optSyukeiKind_Click(int16_t index);
    void chk_Click(int16_t index);
    void grdHimokuList_AfterScroll();
    void imgSubToolIcon_Click(int16_t index);
    void btnClose_Click();

    // ---- Drawing.
    void SubGraphMaxMin();
    void SubGraphDrawBar(int16_t kind);
    void SubGraphDrawBar2(int16_t kind);
    void SubGraphDrawPie(int16_t kind);
    void SubGraphListSet();
    void SubGraphPrint();
    // Colour n of the list (from 1), as the one-series chart drew it.
    forms::Color ColourOf(int32_t n) const;
    bool ComparisonShown() const;

  private:
    void designControls();
    void connectEvents();
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int16_t& cancel, int16_t unloadMode);
    void Form_Unload(int16_t& cancel);
    void ReadColours();
    void ApplyAxis(forms::Chart& chart, const ValueAxisPlan& axis);
    void ReturnListToTop();
    void SetPrintIcon(bool shown);

    std::string mKey;
    std::vector<forms::Color> mColours;  // from 1
    bool mColoursRead = false;
    shell::IconStrip mSubTool{picSubTool, imgSubToolIcon,
                              [this]() -> const forms::Image& { return imgSubToolBase(5); }};
};

// The single graph window, created on first use.
graph_frm& theGraphFrm();
// Hands the window what it draws and shows it modeless with the owner given.
void ShowGraph(const GraphHandOver& h, forms::Form* owner);

}  // namespace aggregation
