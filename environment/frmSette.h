#pragma once
// 環境集計の設定: the weight of a piece of raw garbage of each size, the
// coefficients per kilogram of raw garbage, and the purchase items whose
// purchases the environmental aggregation turns into CO2 and nitrogen. The
// grids edit copies; "OK" stores them, "ｷｬﾝｾﾙ " and the close box drop them.
#include <cstdint>
#include <string>
#include <vector>

#include "environment/SetteBook.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "shell/WindowProtocol.h"

namespace environment {

class frmSette : public forms::Form, public shell::IKeyget, public shell::ITekiyouNotify {
  public:
    frmSette();

    std::string Keyget() const override { return mKey; }
    void ImeChange(int16_t index);
    void SetGridSize();
    void TekiyouNotify(int16_t& pSyori, std::string& pMessage, int16_t& pTekiyouFlg,
                       int16_t& pCode0, int16_t& pCode1, int16_t& pCode2, std::string& pTani,
                       int16_t& pPackCode, int16_t& pPullDays) override;
    // The menu that disabled itself to open this window gets its input back
    // when the window closes.
    void setReturnTo(forms::Form& menu) { mReturnTo = forms::FormRef(menu); }

    // The working copies (tests read them).
    const std::vector<SetteItem>& DustItems() const { return mDustItems; }
    const std::vector<SetteItem>& BuyItems() const { return mBuyItems; }

    forms::ControlArray<forms::Label> lblGrid{*this, "lblGrid"};
    forms::ControlArray<forms::FlexGrid> vsGrid{*this, "vsGrid"};
    forms::PictureBox picTool{*this, nullptr, "picTool"};
    forms::ControlArray<forms::Image> imgToolIcon{*this, "imgToolIcon"};
    forms::Image imgToolBack{*this, "imgToolBack"};
    forms::CommandButton cmdOK{*this, "cmdOK"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};

  private:
    void designControls();
    void connectEvents();
    void Form_Load();
    void Form_Unload(int16_t& cancel);
    void GridDisp();
    void GridEdit(int16_t index);
    void vsGrid_DblClick(int16_t index);
    void vsGrid_KeyPressEdit(int16_t index, int32_t col, int16_t& key);
    void vsGrid_AfterEdit(int16_t index, int32_t row, int32_t col);
    void GridRowDel();
    void cmdOK_Click();
    int32_t NewBuyItem(int32_t row);

    std::string mKey;
    std::vector<SetteItem> mDustItems;
    std::vector<SetteItem> mBuyItems;
    int16_t mBuyCount = 0;
    bool mFilling = false;  // the grids are set by the program
    bool mToolHover = false;
    forms::FormRef mReturnTo;
};

// The one settings window.
frmSette& theSette();

}  // namespace environment
