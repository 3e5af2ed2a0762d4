#pragma once
// The asset table 資産表: the view of the main window's sixth tab. For a month
// of the open fiscal year it shows the month-end balance of every asset
// account with their total, and beside them the safe keeper's holdings with
// theirs, hidden unless the safe keeper's password is given. The screenless
// part is SisanBook's.
#include <cstdint>
#include <string>

#include "bankbook/SisanBook.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "shell/ShellHooks.h"
#include "shell/WindowProtocol.h"

namespace bankbook {

inline constexpr const char* kSisanLockText0 = "      パスワードの為、";
inline constexpr const char* kSisanLockText1 = "参照できません";
inline constexpr forms::Color kSisanLockColour = 0xE0E0E0;

class suitou_frm4 : public forms::Form,
                    public SisanBook,
                    public shell::IKeyget,
                    public shell::IFrmUnLoad,
                    public shell::IPRStart,
                    public shell::IULoadForm {
  public:
    suitou_frm4();
    ~suitou_frm4() override;

    // ---- Public members ------------------------------------------------------
    std::string Keyget() const override { return mKey; }
    void FrmUnLoad(int16_t& pCancel) override;
    void PRStart(int16_t shorino) override;
    forms::Event<>& ULoadFormEvent() override { return ULoadForm; }
    forms::Event<> ULoadForm;

    // ---- Controls ----------------------------------------------------------------
    forms::PictureBox picTool{*this, nullptr, "picTool"};
    forms::ControlArray<forms::Image> imgToolIcon{*this, "imgToolIcon"};
    forms::ControlArray<forms::Image> imgToolBase{*this, "imgToolBase"};
    forms::ControlArray<forms::Image> imgMainTabBase{*this, "imgMainTabBase"};
    forms::ControlArray<forms::CommandButton> ssBtnMonth{*this, "ssBtnMonth"};
    forms::ComboBox cmbTuki{*this, nullptr, "cmbTuki"};
    forms::Label lblKName{*this, nullptr, "lblKName"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    forms::ControlArray<forms::FlexGrid> vsFlexArray1{*this, "vsFlexArray1"};
    forms::ControlArray<forms::FlexGrid> vsFlexArray2{*this, "vsFlexArray2"};

    // ---- Event handlers (public so that tests can drive them) -------------------
    void cmbTuki_Click();
    void ssBtnMonth_Click(int16_t index);
    void imgToolIcon_Click(int16_t index);
    // The tool icon drawn lit under the pointer, -1 for none.
    int16_t toolHover() const { return mToolIdx; }

  private:
    void designControls();
    void connectEvents();
    void LoadSkinPictures();
    void Form_Load();
    void Form_Resize();
    void Form_QueryUnload(int16_t& cancel, int16_t unloadMode);
    void Form_Unload(int16_t& cancel);
    void SelectWorkingMonth();
    void InitSisanGrids();
    void DispKouzaZandaka();
    void DispKabu();
    void ToolPrint();
    void ToolClose();
    void imgToolIcon_MouseMove(int16_t index);
    void picTool_MouseMove();

    std::string mKey = "suitou_frm4";
    int16_t mToolIdx = -1;
};

// Registers the asset table as the view of the main window's tab 5.
void RegisterSisan();

}  // namespace bankbook
