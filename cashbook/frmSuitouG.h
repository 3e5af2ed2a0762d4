#pragma once
// The cash book 出納帳: the view of the main window's first tab. It holds the
// cash lines of one accounting period or one day (SuitouBook), shows them in
// grdSuitou, keeps the totals, the cash balance and the category summary, and
// saves day by day.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cashbook/SuitouBook.h"
#include "cashbook/SuitouHooks.h"
#include "data/basTable.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "shell/ShellHooks.h"
#include "shell/WindowProtocol.h"

namespace cashbook {

inline constexpr const char* kNewKakeiboEntry = "<<新規家計簿作成>>";

class frmSuitouG : public forms::Form,
                   public SuitouBook,
                   public shell::IKeyget,
                   public shell::IFrmUnLoad,
                   public shell::IKakeiboMeiNotify,
                   public shell::IULoadForm {
  public:
    frmSuitouG();
    ~frmSuitouG() override;

    // ---- Public members -------------------------------------------------------
    std::string Keyget() const override { return mKey; }
    int16_t LoadFlg() const { return mLoadFlg; }
    void setLoadFlg(int16_t v) { mLoadFlg = v; }
    void setAction(int16_t v) { mAction = v; }
    void setProSetteiDispFlag(bool v) { mSetteiDisp = v; }
    void ChangeNendo();
    void SuitouRedraw();
    void KakeiboMeiNotify(std::string& sMessage, int16_t& Code, int16_t& syori) override;
    void FrmUnLoad(int16_t& pCancel) override;
    // The line check of a typed, calculated or taxed cell value.
    std::string CheckCellValue(int32_t col, int32_t lineIndex, const std::string& text);
    void ShowTotals(int32_t inSum, int32_t outSum);
    forms::Event<>& ULoadFormEvent() override { return ULoadForm; }

    forms::Event<> ULoadForm;

    // ---- Controls ---------------------------------------------------------------
    forms::FlexGrid grdSuitou{*this, "grdSuitou"};
    forms::ComboBox cboInput{*this, nullptr, "cboInput"};
    forms::Shape shaWaku{*this, nullptr, "shaWaku"};
    forms::TextBox txtHimoku{*this, nullptr, "txtHimoku"};
    forms::CommandButton cmdZei{*this, nullptr, "cmdZei"};
    forms::ComboBox cmbKSel{*this, nullptr, "cmbKSel"};
    forms::ControlArray<forms::ComboBox> cboDate{*this, "cboDate"};
    forms::ControlArray<forms::CommandButton> cmdMonth{*this, "cmdMonth"};
    forms::ControlArray<forms::CommandButton> cmdDay{*this, "cmdDay"};
    forms::Label lblYoubi{*this, nullptr, "lblYoubi"};
    forms::Label lblKikanWaku{*this, nullptr, "lblKikanWaku"};
    forms::Label lblKikanData{*this, nullptr, "lblKikanData"};
    forms::CommandButton cmdSuitouRedraw{*this, nullptr, "cmdSuitouRedraw"};
    forms::ControlArray<forms::PictureBox> optKikan{*this, "optKikan"};
    forms::ControlArray<forms::PictureBox> optInputMode{*this, "optInputMode"};
    forms::ControlArray<forms::PictureBox> chkKoumoku{*this, "chkKoumoku"};
    forms::PictureBox chkSuitouSyukei{*this, nullptr, "chkSuitouSyukei"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    forms::Label lblInSum{*this, nullptr, "lblInSum"};
    forms::Label lblOutSum{*this, nullptr, "lblOutSum"};
    forms::Label lblZandaka{*this, nullptr, "lblZandaka"};
    forms::ControlArray<forms::FlexGrid> grdSyukei{*this, "grdSyukei"};
    forms::Label lblGekkeiMsg{*this, nullptr, "lblGekkeiMsg"};
    forms::ControlArray<forms::Image> imgEditT{*this, "imgEditT"};
    forms::ControlArray<forms::Image> imgEditF{*this, "imgEditF"};
    forms::Timer TimCboInput{*this, "TimCboInput"};
    forms::Timer TimCboInput2{*this, "TimCboInput2"};

    // ---- Event handlers (public so that tests and the main window can drive them)
    void optKikan_Click(int16_t index);
    void cboDate_Click(int16_t index);
    void cmdMonth_Click(int16_t index);
    void cmdDay_Click(int16_t index);
    void cmbKSel_Click();
    void cmdSuitouRedraw_Click();
    void cmdZei_Click();
    void chkSuitouSyukei_Click();
    void grdSyukei_DblClick(int16_t index);

    // ---- Views --------------------------------------------------------------------
    void ShowChosenDate();
    void ShowDay(int32_t day);
    void ShowKikan(int32_t first, int32_t last);
    void SetupGrid(int16_t mode);
    void FillGrid();
    void ReadSyukeiHimoku();
    void FillSyukeiPane();
    void RefreshSyukeiPane();
    // Which row of the grid shows a line; 0 when none.
    int32_t RowOfLine(int16_t lineIndex) const;
    int16_t syukeiDisp() const { return mSyukeiDisp; }

  protected:
    std::vector<int16_t> GridLineOrder() const override;
    int16_t CurrentRowLine() const override;
    void SetBusy(bool busy) override;

  private:
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int16_t& cancel, int16_t unloadMode);
    void Form_Unload(int16_t& cancel);
    void Form_KeyDown(int16_t& keyCode, int16_t shift);
    void Form_KeyUp(int16_t& keyCode, int16_t shift);
    void connectEvents();
    void designControls();

    void FillLedgerCombo();
    void DropSixthLedgerEntry();
    void SetKSelSilently(int index);
    void SetCaptions();
    void ApplyViewControls(int16_t mode);
    void ApplyStoredInputMode();
    void ToggleHimokuList();
    void ApplyCalcImages();
    void LoadPickLists();

    void SetMonthDayCombo();
    void SetDateCombos();
    bool HasChosenDate() const;
    std::string MonthEntryText(int year, int month) const;
    void ShowKikanLabel(int16_t period);
    void NormaliseWorkingDate();
    void SetYoubi();
    void FillRow(int32_t row, int16_t lineIndex);
    void SetKoumokuOptPics();
    void SetOptPicture(forms::PictureBox& pic, bool on);
    void RecalcTotals();

    // Summary pane.
    void SumByHimoku(std::vector<int32_t>& sums, int16_t kind) const;
    void SumKyuyoByHimoku(std::vector<int32_t>& outSums, std::vector<int32_t>& inSums) const;
    void FillSyukeiGrid(const std::vector<int32_t>& inSums, const std::vector<int32_t>& outSums);
    int16_t SummaryPeriod() const;

    // Card schedules after a changed amount or date.
    void UpdateCardSchedule(SuitouLine& line, bool dateCase);
    std::string CheckDateCell(int32_t col, int32_t row, SuitouLine& line, const std::string& text);

    std::string mKey;
    int16_t mLoadFlg = 0;
    bool mSetteiDisp = false;
    int16_t mKSelIndex = -1;
    int16_t mKSelFlg = 0;
    int16_t mDateComboFlg = 0;
    int16_t mInputMode = 0;
    int16_t mSyukeiDisp = 0;
    int16_t mHimokuListDisp = 0;
    float mCharWidth = 90;
    int16_t mEnterKey = 0;
    int16_t mArrowKey = 0;
    int16_t mToolHover = -1;
    int16_t mEditHover = -1;
    std::vector<data::KouzaEntry> mKouzaList, mAssetList;
    std::vector<data::CreditEntry> mCreditList;
    // Summary pane state: categories (display order, table index), the tables,
    // baselines and budgets of the last fill.
    std::vector<std::pair<int16_t, int16_t>> mSyukeiHimoku;
    std::vector<SummaryHimoku> mHimokuOutTbl, mHimokuInTbl;
    std::vector<int32_t> mSyukeiBaseIn, mSyukeiBaseOut;
    std::vector<int32_t> mYosanIn, mYosanOut;
};

// Registers the cash book as the view of the main window's tab 0, and the
// ledger sub-file it reads and writes with the ledger's files.
void RegisterCashbook();

}  // namespace cashbook
