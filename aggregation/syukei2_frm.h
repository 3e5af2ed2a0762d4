#pragma once
// 内訳集計: one 費目 of the period aggregation by its 内訳. A double click on
// a 内訳 opens its 内訳２ (syukei3_frm).
#include "aggregation/UchiwakeWindow.h"

namespace aggregation {

class syukei2_frm : public UchiwakeWindow {
  public:
    syukei2_frm();
    ~syukei2_frm() override;

    forms::FlexGrid grdSyukei2{*this, nullptr, "grdSyukei2"};
    forms::FlexGrid& grid() override { return grdSyukei2; }

    // Takes what the period tab hands over, with copies of the engine's
    // category, 内訳 and slip lists as its run and dispatch left them.
    void Take(const UchiwakeHandOver& h);
    void grdSyukei2_DblClick();
};

syukei2_frm& theSyukei2Frm();
// Hands the breakdown over and shows it modeless, owned by the main window.
void ShowUchiwake(const UchiwakeHandOver& h);
// Closes the breakdown windows and their graph; the aggregation window does
// so before it erases the engine's lists.
void CloseUchiwakeWindows();

}  // namespace aggregation
