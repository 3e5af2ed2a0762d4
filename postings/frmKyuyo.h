#pragma once
// The salary slip "給与明細票": the view of the main window's third tab. It
// shows one slip at a time (earner, 給与 or 賞与, month of the fiscal year)
// in three grids of income, deductions and bank deposits, takes the amounts
// typed in or brought from the calculator, saves the month and posts it into
// the ledger (KyuyoBook).
#include <cstdint>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "postings/KyuyoBook.h"
#include "shell/WindowProtocol.h"

namespace postings {

class frmKyuyo : public forms::Form,
                 public KyuyoBook,
                 public shell::IKeyget,
                 public shell::IFrmUnLoad,
                 public shell::IKyuyoMeiNotify,
                 public shell::IKyuyoMeiSubNotify,
                 public shell::ICalcNotify {
  public:
    frmKyuyo();
    ~frmKyuyo() override;

    // ---- Public members ------------------------------------------------------
    std::string Keyget() const override { return mKey; }
    void FrmUnLoad(int16_t& pCancel) override;
    void KyuyoMeiNotify(std::string& sMessage, int16_t& pCode, int16_t& pSyori) override;
    void KyuyoMeiSubNotify(int16_t& pCode, std::string& sMessage, int16_t& pCodeSub,
                           int16_t& syori) override;
    void CalcNotify(std::string& sMessage) override;

    // ---- Controls --------------------------------------------------------------
    forms::PictureBox picTool{*this, nullptr, "picTool"};
    forms::ControlArray<forms::Image> imgToolBase{*this, "imgToolBase"};
    forms::ControlArray<forms::Image> imgMainTabBase{*this, "imgMainTabBase"};
    forms::Label lblKName{*this, nullptr, "lblKName"};
    forms::ComboBox cboName{*this, nullptr, "cboName"};
    forms::ComboBox cboNameSub{*this, nullptr, "cboNameSub"};
    forms::ControlArray<forms::ComboBox> cboDate{*this, "cboDate"};
    forms::ControlArray<forms::CommandButton> cmdMonth{*this, "cmdMonth"};
    forms::OptionButton Option1{*this, nullptr, "Option1"};
    forms::OptionButton Option2{*this, nullptr, "Option2"};
    forms::ControlArray<forms::FlexGrid> grdKyuyo{*this, "grdKyuyo"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    forms::Label lblKingaku{*this, nullptr, "lblKingaku"};
    forms::CommandButton cmdDsk{*this, nullptr, "cmdDsk"};
    forms::CommandButton cmdSuitou{*this, nullptr, "cmdSuitou"};
    forms::Image imgEditT{*this, nullptr, "imgEditT"};
    forms::Image imgEditF{*this, nullptr, "imgEditF"};

    // ---- Event handlers (public so that tests and the main window can drive them)
    void cboName_Click();
    void cboNameSub_Click();
    void cboDate_Click(int16_t index);
    void cmdMonth_Click(int16_t index);
    void Option_Click(int16_t payKind);
    void cmdDsk_Click();
    void cmdSuitou_Click();
    void Form_Resize();

    int MonthIndex() const { return mMonthIndex; }
    // 0 給与, 1 賞与, as the options show it.
    int16_t PayKind() const { return Option1.value() ? kPaySalary : kPayBonus; }

  private:
    void Form_Load();
    void Form_QueryUnload(int16_t& cancel, int16_t unloadMode);
    void Form_Unload(int16_t& cancel);
    void designControls();
    void PlaceGrids();
    void connectEvents();
    void connectGridEvents();
    void LoadSkinPictures();

    // ---- Slip choice (frmKyuyo_Select.cpp)
    int16_t KyuyoMeiRead();
    void FillNameSub();
    bool SyuruiSelect();
    bool FncMeiCheck();
    bool SaveShown();
    bool PostShown();
    bool AskSaveBeforeLeaving();
    void SelectMonthOfPeriodStart();
    void SelectName(int index, bool rerun);
    void SetMonthQuietly(int index);
    void SetOptionQuietly(int16_t payKind);
    void ClearSlip();
    void ShowPayMethod();
    int16_t MonthOf(int index) const;
    int16_t YearOf(int index) const;

    // ---- Grids and amounts (frmKyuyo_Grid.cpp)
    void GridTitleSet();
    void ApplyColWidths();
    void ClearGrids();
    void KyuyoLayoutRead();
    void LoadSlip();
    void KingakuDisp();
    void ShowItemAmount(int16_t item);
    void ShowNetPay(bool grouped);
    void StartInput(int16_t grid);
    void grdKyuyo_KeyPressEdit(int16_t grid, int32_t row, int16_t& keyAscii);
    void grdKyuyo_AfterEdit(int16_t grid, int32_t row);
    int16_t ItemOfRow(int16_t grid, int32_t row) const;
    void TakeCellAmount(int16_t grid, int32_t row, const std::string& text);

    std::string mKey;
    int mMonthIndex = -1;
    int mPrevName = -1;
    int mPrevSub = -1;
    int16_t mNameGuard = 0;
    int16_t mSubGuard = 0;
    bool mReloadRefused = false;
    int16_t mGridRowCount[3] = {0, 0, 0};
    int16_t mLastGrid = 0;
    int16_t mLayoutBusy = 0;
    int16_t mCalcItem = -1;  // the item the calculator was opened for, -1 for none
    int16_t mToolHover = -1;
    int16_t mEditHover = -1;
};

// Registers the salary slip as the view of the main window's tab 2.
void RegisterKyuyo();

}  // namespace postings
