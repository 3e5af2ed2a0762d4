#pragma once
// 内訳２集計: one 内訳 by its 内訳２, opened from 内訳集計, which stays
// disabled while this window is open. The last level: a double click does
// nothing.
#include "aggregation/UchiwakeWindow.h"

namespace aggregation {

class syukei3_frm : public UchiwakeWindow {
  public:
    syukei3_frm();
    ~syukei3_frm() override;

    forms::FlexGrid grdSyukei3{*this, nullptr, "grdSyukei3"};
    forms::FlexGrid& grid() override { return grdSyukei3; }

  protected:
    void LoadStart() override;
    void UnloadEnd() override;
};

syukei3_frm& theSyukei3Frm();

}  // namespace aggregation
