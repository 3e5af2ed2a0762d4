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
                 public shell::ICalcNotify,
                 public shell::IKyuyoSetChange,
                 public shell::IPRStart {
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
    // From the salary set-up: pCode is the earner's index there; pFlg 1 after
    // a save (the slip is read again), 0 when it closes.
    void KyuyoSetChange(int16_t& pCode, int16_t& pFlg) override;
    // The slip on A4, from the print dialog.
    void PRStart(int16_t shorino) override;

    // ---- Controls --------------------------------------------------------------
    forms::PictureBox picTool{*this, nullptr, "picTool"};
    forms::ControlArray<forms::Image> imgToolIcon{*this, "imgToolIcon"};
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
    forms::PictureBox picCmdBase{*this, nullptr, "picCmdBase"};
    forms::Image picCmdBaseBeta{*this, nullptr, "picCmdBaseBeta"};
    forms::ControlArray<forms::Image> imgEditT{*this, "imgEditT"};
    forms::ControlArray<forms::Image> imgEditF{*this, "imgEditF"};
    forms::Timer tmrSetUp{*this, "tmrSetUp"};

    // ---- Event handlers (public so that tests and the main window can drive them)
    void cboName_Click();
    void cboNameSub_Click();
    void cboDate_Click(int16_t index);
    void cmdMonth_Click(int16_t index);
    void Option_Click(int16_t payKind);
    void cmdDsk_Click();
    void cmdSuitou_Click();
    void Form_Resize();
    void imgToolIcon_Click(int16_t index);
    // The calculator switch: on is the image shown while the calculator is on.
    void imgEdit_Click(bool on, int16_t index);

    int MonthIndex() const { return mMonthIndex; }
    // 0 給与, 1 賞与, as the options show it.
    int16_t PayKind() const { return Option1.value() ? kPaySalary : kPayBonus; }
    // The tool icon drawn lit under the pointer, -1 for none.
    int16_t toolHover() const { return mToolHover; }

  private:
    static constexpr const char* kAskSave = "変更が登録されていません。登録しますか？";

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

    // ---- Tools (frmKyuyo_Tools.cpp)
    void connectToolEvents();
    void designTools();
    bool AskSaveBeforeTool();
    void KyuyoCopyStart();
    void KyuyoPrintShow();
    void KyuyoListShow();
    void KyuyoClose();
    void imgToolIcon_MouseMove(int16_t index);
    void picTool_MouseMove();
    void imgEdit_MouseMove(int16_t index);
    void picCmdBase_MouseMove();
    void ShowCalcSwitch();
    void FollowSetUp(int16_t nameIdx, bool reload);

    // ---- Printout (frmKyuyo_Print.cpp)
    void KyuyoPrint();
    void KyuyoPrintHead();
    std::string FncShikyuGet(int16_t code);

    // ---- Grids and amounts (frmKyuyo_Grid.cpp)
    void GridTitleSet();
    void ApplyColWidths();
    void ClearGrids();
    void KyuyoLayoutRead();
    void LoadSlip();
    void KingakuDisp();
    void ShowItemAmount(int16_t item);
    void ShowNetPay();
    void StartInput(int16_t grid);
    void grdKyuyo_DblClick(int16_t grid);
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
    // What the set-up asked of the slip while a question about unsaved
    // amounts would have come up over the set-up: the earner it showed, and
    // whether it stored a change the slip must read again.
    int16_t mSetUpName = -1;
    bool mSetUpReload = false;
    int16_t mGridRowCount[3] = {0, 0, 0};
    int16_t mLastGrid = 0;
    int16_t mLayoutBusy = 0;
    int16_t mCalcItem = -1;  // the item the calculator was opened for, -1 for none
    int16_t mToolHover = -1;
    int16_t mEditHover = -1;
    // One print job's title fields.
    float mPrLeft = 10;
    float mPrTop = 10;
    int16_t mPrPayDay = 0;
    int16_t mPrKubun = 0;
    std::string mPrName;
};

// Registers the salary slip as the view of the main window's tab 2.
void RegisterKyuyo();

}  // namespace postings
