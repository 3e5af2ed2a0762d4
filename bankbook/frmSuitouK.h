#pragma once
// The bank book 口座・通帳: the view of the main window's second tab. It holds
// every account line of one accounting month (KouzaBook), shows them for one
// account or all with running balances and card settlements, keeps the
// summary pane against the budget, and saves the month when it is left.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bankbook/KouzaBook.h"
#include "cashbook/SuitouHooks.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "shell/ShellHooks.h"
#include "shell/WindowProtocol.h"

namespace bankbook {

inline constexpr const char* kNewKakeiboEntry = "<<新規家計簿作成>>";
inline constexpr const char* kAllKouza = "全口座";
inline constexpr int32_t kRowHeight = 280;

class frmSuitouK : public forms::Form,
                   public KouzaBook,
                   public shell::IKeyget,
                   public shell::IFrmUnLoad,
                   public shell::IKakeiboMeiNotify,
                   public shell::IPRStart,
                   public shell::IULoadForm {
  public:
    frmSuitouK();
    ~frmSuitouK() override;

    // ---- Public members ------------------------------------------------------
    std::string Keyget() const override { return mKey; }
    int16_t LoadFlg() const { return mLoadFlg; }
    void setLoadFlg(int16_t v) { mLoadFlg = v; }
    int16_t ProSuitouSyukei() const { return mSyukeiDisp; }
    void setProSetteiDispFlag(int16_t v) { mSetteiDisp = v; }
    void KakeiboMeiNotify(std::string& sMessage, int16_t& Code, int16_t& syori) override;
    void FrmUnLoad(int16_t& pCancel) override;
    forms::Event<>& ULoadFormEvent() override { return ULoadForm; }
    // True while the category search window is open (the grid keeps its scroll).
    bool IsSearchOpen() const;
    // The print icon: saves the month, then opens the print dialog; the
    // dialog's start button prints the month through PRStart.
    void OpenKouzaPrint();
    void PRStart(int16_t shorino) override;

    forms::Event<> ULoadForm;

    // ---- Controls --------------------------------------------------------------
    forms::FlexGrid grdSuitou{*this, "grdSuitou"};
    forms::ComboBox cmbKSel{*this, nullptr, "cmbKSel"};
    forms::Label lblKName{*this, nullptr, "lblKName"};
    forms::ControlArray<forms::ComboBox> cboDate{*this, "cboDate"};
    forms::ControlArray<forms::CommandButton> ssBtnMonth{*this, "ssBtnMonth"};
    forms::ComboBox cboKouza{*this, nullptr, "cboKouza"};
    forms::Label lblKikanData{*this, nullptr, "lblKikanData"};
    forms::CommandButton cmdSuitouRedraw{*this, nullptr, "cmdSuitouRedraw"};
    forms::ControlArray<forms::PictureBox> chkKoumoku{*this, "chkKoumoku"};
    forms::ControlArray<forms::Label> lblKoumoku{*this, "lblKoumoku"};
    forms::PictureBox chkSuitouSyukei{*this, nullptr, "chkSuitouSyukei"};
    forms::Label lblSuitouSyukei{*this, nullptr, "lblSuitouSyukei"};
    forms::ControlArray<forms::FlexGrid> grdSyukei{*this, "grdSyukei"};
    forms::Label lblGekkeiMsg{*this, nullptr, "lblGekkeiMsg"};
    forms::PictureBox picCmdBase{*this, nullptr, "picCmdBase"};
    forms::ControlArray<forms::Image> imgEditT{*this, "imgEditT"};
    forms::ControlArray<forms::Image> imgEditF{*this, "imgEditF"};
    forms::ComboBox cboInput{*this, nullptr, "cboInput"};

    // ---- Event handlers (public so that tests and the main window can drive them)
    void cboDate_Click(int16_t index);
    void cboKouza_Click();
    void ssBtnMonth_Click(int16_t index);
    void cmdSuitouRedraw_Click();
    void cmbKSel_Click();
    void chkKoumoku_Click(int16_t index);
    void chkSuitouSyukei_Click();
    void grdSyukei_DblClick(int16_t index);
    void grdSuitou_AfterUserResize(int32_t row, int32_t col);
    void Form_Resize();

    // ---- Views ------------------------------------------------------------------
    void ShowKouzaKikan();
    void LoadKouzaPeriod(int16_t kouzaCode);
    void DispKouzaLines(int16_t kouzaCode, int16_t mode);
    void SelectCurrentKikan();
    void InitKouzaGrid(int16_t mode);
    void MarkSelectedRows(int16_t mode);
    void SetSumiCheck(int32_t row, int16_t state);
    void PlaceInputList();
    void ReadSyukeiHimoku();
    void CalcSyukei();
    void CalcSyukeiGrid();
    int16_t kouzaCode() const { return mKouzaCode; }
    int16_t kakeiIdx() const { return mKakeiIdx; }
    int16_t syukeiDisp() const { return mSyukeiDisp; }

  protected:
    void SetBusy(bool busy) override;

  private:
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int16_t& cancel, int16_t unloadMode);
    void Form_Unload(int16_t& cancel);
    void connectEvents();
    void designControls();
    void designBars();

    void FillLedgerCombo();
    void DropSixthLedgerEntry();
    void SetKSelSilently(int index);
    void SetCaptions();
    void ApplyCalcImages();
    void FillLedgerLists();
    void FillKouzaCombo();
    std::string LoadedMonthText() const;
    void SetKoumokuOptPics();
    void SetOptPicture(forms::PictureBox& pic, bool on);
    void FillRow(int32_t row, int16_t lineIndex);
    void ScrollToEnd(int32_t n);
    void DispSyukei(const std::vector<int32_t>& inSums, const std::vector<int32_t>& outSums);

    std::string mKey;
    int16_t mLoadFlg = 0;
    int16_t mKSelBusy = 0;
    int16_t mKakeiIdx = -1;
    int16_t mSetteiDisp = 0;
    int16_t mInputMode = 0;
    int16_t mSyukeiDisp = 0;
    int16_t mHimokuDisp = 0;
    int16_t mKouzaCode = 0;
    int16_t mDateBusy = 0;
    float mCharWidth = 90;
    std::vector<int32_t> mColWidths;  // the width each column last had or was given

    // Summary pane: own category tables, display order, bases and budgets.
    std::vector<cashbook::SummaryHimoku> mSisyutuHimoku, mSyunyuHimoku;
    std::vector<std::pair<int16_t, int16_t>> mSyukeiOrder;
    std::vector<int32_t> mSyunyuBase, mSisyutuBase;
    std::vector<int32_t> mSyunyuYosan, mSisyutuYosan;
};

// Registers the bank book as the view of the main window's tab 1, and the
// asset table as that of tab 5.
void RegisterBankbook();

}  // namespace bankbook
