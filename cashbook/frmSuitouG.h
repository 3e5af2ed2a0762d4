#pragma once
// The cash book 出納帳: the view of the main window's first tab. It holds the
// cash lines of one accounting period or one day (SuitouBook), shows them in
// grdSuitou, keeps the totals, the cash balance and the category summary, and
// saves day by day.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cashbook/SuitouBook.h"
#include "cashbook/SuitouHooks.h"
#include "data/basTable.h"
#include "entry/CategoryNotices.h"
#include "entry/PickListBook.h"
#include "entry/basCellEntry.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "shell/ShellHooks.h"
#include "shell/WindowProtocol.h"
#include "shell/basSkin.h"

namespace cashbook {

inline constexpr const char* kNewKakeiboEntry = "<<新規家計簿作成>>";

class frmSuitouG : public forms::Form,
                   private entry::CellEntryEvents,
                   public SuitouBook,
                   public shell::IKeyget,
                   public shell::IFrmUnLoad,
                   public shell::IKakeiboMeiNotify,
                   public shell::IULoadForm,
                   public entry::PickListBook,
                   public shell::ICalcNotify,
                   public shell::IChkCalcValue,
                   public shell::IProPullDate,
                   public shell::IKouzaNotify,
                   public shell::ICreditNotify,
                   public shell::IBunkatuNotify,
                   public shell::IRevoNotify,
                   public shell::ISuitouDialogNotify,
                   public shell::IProSetteiDispFlag,
                   public shell::IChangeNendo,
                   public shell::ISuitouRedraw,
                   public shell::IPRStart,
                   public shell::ISearchResult,
                   public shell::IPosNotify {
  public:
    frmSuitouG();
    ~frmSuitouG() override;

    // ---- Public members -------------------------------------------------------
    std::string Keyget() const override { return mKey; }
    int16_t LoadFlg() const { return mLoadFlg; }
    void setLoadFlg(int16_t v) { mLoadFlg = v; }
    void setAction(int16_t v) { mAction = v; }
    void setProSetteiDispFlag(bool v) override;
    void ChangeNendo() override;
    void SuitouRedraw() override;
    void KakeiboMeiNotify(std::string& sMessage, int16_t& Code, int16_t& syori) override;
    void FrmUnLoad(int16_t& pCancel) override;
    // The line check of a typed, calculated or taxed cell value.
    std::string CheckCellValue(int32_t col, int32_t lineIndex, const std::string& text);
    void ShowTotals(int32_t inSum, int32_t outSum);
    forms::Event<>& ULoadFormEvent() override { return ULoadForm; }

    // Results from sub-windows.
    bool TekiyouNotifySub(const std::string& pMessage, int16_t pTekiyouFlg, int16_t pCode0,
                          int16_t pCode1, int16_t pCode2, const std::string& pTani,
                          int16_t pPackCode, int16_t pPullDays) override;
    void TaniNotify(std::string& pMessage, int16_t& pTaniCode, int16_t& pShoriNo) override;
    void BikouNotify(std::string& sMessage, int16_t& Code, int16_t& shori) override;
    void PackNotify(std::string& pMessage, int16_t& pPackCode, int16_t& pShoriNo,
                    std::string& pTani, float& pCO2) override;
    void CalcNotify(std::string& sMessage) override;
    void ChkCalcValue() override;
    void ProPullDate(int32_t pPullDate) override;
    void KouzaNotify(std::string& pMessage, int16_t& pKouzaCode, int16_t& pShoriNo,
                     int16_t& pOpt) override;
    void CreditNotify(std::string& pMessage, int16_t& pCreditCode, int16_t& pShoriNo) override;
    void BunkatuNotify(int16_t& pBunkatuNum, std::vector<int32_t>& pKingaku,
                       std::vector<int32_t>& pHikiDate, int32_t& pTotal) override;
    void RevoNotify(int16_t& pCreditCode) override;
    void SuitouDialogNotify(int16_t& pShoriNo, std::string& pKouzaName1, std::string& pKouzaName2,
                            int16_t& pKouzaCode1, int16_t& pKouzaCode2) override;

    // Printing, search results, column settings and the openers.
    void AskPrint();
    void PRStart(int16_t shorino) override;
    void SearchResult(int32_t& pSeridate, int16_t& pTekiyouFlg,
                      std::vector<int16_t>& pCodes) override;
    void PosNotify() override;
    void OpenSearch();
    void OpenSetteiHub();
    void OpenPullDateChk();
    void imgToolIcon_Click(int16_t index);
    void imgToolIcon_MouseMove(int16_t index);
    void picTool_MouseMove();
    void optInputMode_Click(int16_t index);
    void chkKoumoku_Click(int16_t index);
    void CloseView();
    void Form_Resize();
    int16_t toolHover() const { return mToolStrip.hovered; }

    // Grid editing, pick lists, row operations and moves.
    int16_t GetLineInOut(int32_t lineIndex) const;
    void AttachNewLine(int32_t row);
    void PlaceInputBox();
    void FillInputList(int32_t col, const std::string& text, int16_t listKind,
                       int16_t keepText) override;
    bool AskHimokuToroku(int16_t mode);
    void HideInputBox();
    void NextEditCell(int32_t col, int32_t row);
    void PrevEditCell(int32_t col, int32_t row);
    void MarkSelRows(int16_t mode, int32_t first = 0, int32_t last = 0);
    void RowOperation(int16_t mode);
    void SetSumiCheck(int32_t row, int16_t state);
    void cboInput_KeyDown(int16_t& keyCode, int16_t shift) override;
    void cboInput_KeyUp(int16_t& keyCode, int16_t shift) override;
    void cboInput_Click() override;
    void cboInput_Change() override;
    void cboInput_CompositionLeft() override;
    void txtHimoku_Change() override;
    void imgEdit_Click(int16_t index, bool onImage);
    int32_t copyCount() const { return mCopyCnt; }
    int16_t inputMode() const { return mInputMode; }
    const std::string& inputText() const { return mInputText; }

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
    forms::PictureBox picTool{*this, nullptr, "picTool"};
    forms::ControlArray<forms::Image> imgToolIcon{*this, "imgToolIcon"};
    forms::ControlArray<forms::Image> imgToolBase{*this, "imgToolBase"};
    forms::PictureBox picCmdBase{*this, nullptr, "picCmdBase"};
    forms::Image picCmdBaseBeta{*this, nullptr, "picCmdBaseBeta"};
    forms::ControlArray<forms::Image> imgMainTabBase{*this, "imgMainTabBase"};
    forms::ControlArray<forms::PictureBox> p{*this, "p"};
    forms::ControlArray<forms::Label> lblInputMode{*this, "lblInputMode"};
    forms::ControlArray<forms::Label> lblKikan{*this, "lblKikan"};
    forms::ControlArray<forms::Label> lblKoumoku{*this, "lblKoumoku"};
    forms::Label lblSuitouSyukei{*this, nullptr, "lblSuitouSyukei"};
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
    // The summary pane is shown and sums first..last.
    bool PaneSumsRange(int32_t first, int32_t last) const;
    void SetupGrid(int16_t mode);
    void FillGrid();
    void ReadSyukeiHimoku();
    void FillSyukeiPane();
    void RefreshSyukeiPane();
    // Which row of the grid shows a line; 0 when none.
    int32_t RowOfLine(int32_t lineIndex) const;
    int16_t syukeiDisp() const { return mSyukeiDisp; }

  protected:
    std::vector<int32_t> GridLineOrder() const override;
    int32_t CurrentRowLine() const override;
    void SetBusy(bool busy) override;

  private:
    void StepOnAfterCategory() override;
    bool SummaryShown() const override;
    void FillSummaryAgain() override;
    // Grid events.
    void grdSuitou_RowColChange() override;
    void FollowRowMark(int32_t row);
    void PrepareCellEdit(int32_t col, int32_t row);
    void PrepareDateCell(int32_t col, int32_t row, int16_t k);
    void PrepareAmountCell(int32_t col, int32_t row, SuitouLine& line);
    void PrepareKouzaCell(int32_t col, int32_t row, SuitouLine& line);
    void PrepareCardCell(int32_t col, int32_t row, SuitouLine& line, int32_t lineIndex);
    void OpenBunkatu(SuitouLine& line, int32_t lineIndex);
    void PrepareKigenCell(int32_t col, int32_t row, SuitouLine& line, int32_t lineIndex);
    void OfferList(int32_t col, int16_t listKind);
    void OpenCalculator(int32_t col, const std::string& atai, int16_t textLen);
    void OpenGridEditor();
    int16_t NumberCellLimit(int32_t col) const;
    void PlaceOverlays();
    void grdSuitou_DblClick() override;
    void grdSuitou_MouseDown(int16_t button, int16_t shift, float x, float y) override;
    void grdSuitou_MouseUp(int16_t button, int16_t shift, float x, float y) override;
    void grdSuitou_AfterScroll() override;
    void grdSuitou_SelChange();
    void grdSuitou_BeforeUserResize(int32_t row, int32_t col, int16_t& cancel);
    void grdSuitou_AfterUserResize(int32_t row, int32_t col);
    void grdSuitou_KeyDown(int16_t& keyCode, int16_t shift) override;
    void grdSuitou_KeyUp(int16_t& keyCode, int16_t shift) override;
    void grdSuitou_KeyDownEdit(int32_t row, int32_t col, int16_t& keyCode, int16_t shift) override;
    void grdSuitou_KeyUpEdit(int32_t row, int32_t col, int16_t& keyCode, int16_t shift);
    void grdSuitou_KeyPressEdit(int32_t row, int32_t col, int16_t& keyAscii) override;
    void grdSuitou_BeforeEdit(int32_t row, int32_t col, int16_t& cancel) override;
    void grdSuitou_AfterEdit(int32_t row, int32_t col) override;
    void grdSuitou_BeforeRowColChange(int32_t oldRow, int32_t oldCol, int32_t newRow,
                                      int32_t newCol, int16_t& cancel) override;
    void connectEditEvents();
    SuitouLine* CurrentLine();
    SuitouSubLine* CurrentSubLine();
    int32_t CurrentLineIndex() const { return CurrentRowLine(); }
    bool IsCol(int32_t col, Item item) const { return col == ColOf(item); }
    bool ColHidden(int32_t col) const;
    entry::PickColumn PickColumnAt(int32_t col) const override;
    entry::PickListParts PickParts() override;
    entry::PickList AccountEntries(int16_t kind) const override;
    std::vector<entry::HimokuCand> CategoriesFor(const std::string& text) const override;
    int PickTextLimit(entry::PickColumn column) const override;
    void ShowRegister(const std::string& typed) override;
    void ShowCategoryRegister(const std::string& typed) override;
    void SetCellText(Item item, const std::string& text);
    bool RowShowsRemovedName(Item item, const SuitouLine* line, const std::string& name) const;
    void RowCopy();
    void RowPaste();
    void RowDelete();
    void RowInsert();

    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int16_t& cancel, int16_t unloadMode);
    void Form_Unload(int16_t& cancel);
    void Form_KeyDown(int16_t& keyCode, int16_t shift);
    void Form_KeyUp(int16_t& keyCode, int16_t shift);
    void connectEvents();
    void designControls();
    void designDateBar();
    void designOptionStrip();
    void placeTotalLabels(int32_t stripTop);

    void FillLedgerCombo();
    void DropSixthLedgerEntry();
    // The view on the ledger the list has just opened.
    void SetUpOpenedLedger();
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
    // madeWhenNeeded: the row is left pending, made by MakeRow (the fill
    // has given the grid the maker) when it is first read or drawn.
    void FillRow(int32_t row, int32_t lineIndex, bool madeWhenNeeded);
    // The texts of a line by grid column from column 1; an item placed
    // outside those columns is handed to outside.
    void RowTextsOf(int32_t lineIndex, std::array<std::string, kItemCount>& texts,
                    const std::function<void(int16_t, const std::string&)>& outside) const;
    // The check box of the line's use-by date: 0 none, 1 done, 2 not yet.
    int UseByCheckOf(int32_t lineIndex) const;
    // Makes a row the fill left pending from the line it holds.
    void MakeRow(forms::GridModel& model, int32_t row) const;
    void SetKoumokuOptPics();
    void SetOptPicture(forms::PictureBox& pic, bool on);
    void LoadSkinPictures();
    void RecalcTotals();

    // Summary pane.
    void SumByHimoku(std::vector<int32_t>& sums, int16_t kind) const;
    void SumKyuyoByHimoku(std::vector<int32_t>& outSums, std::vector<int32_t>& inSums) const;
    void FillSyukeiGrid(const std::vector<int32_t>& inSums, const std::vector<int32_t>& outSums);
    int16_t SummaryPeriod() const;

    // Printout.
    void PrintSuitou();
    void PrintSuitouHeader(int16_t& row, int32_t first, int32_t last);
    void SetSuitouRowText(const SuitouLine& line, const SuitouSubLine& sub, bool firstOfDay,
                          int32_t& inSum, int32_t& outSum, data::LoadNameMemo& names);
    void PrintSuitouRow(int16_t& row, int16_t& lineHeight);
    void PrintDayBand(int16_t row, int32_t inSum, int32_t outSum, int32_t& balance, bool closing);
    void NewPrintPage(int16_t& row, int32_t first, int32_t last);
    void connectToolEvents();

    // Card schedules after a changed amount or date.
    void UpdateCardSchedule(int32_t lineIndex, const LinePlan& before);
    std::string CheckDateCell(int32_t col, int32_t row, int32_t lineIndex, const std::string& text);

    std::string mKey;
    int16_t mLoadFlg = 0;
    bool mSetteiDisp = false;
    // Set while the book shows the year again for the window that changed
    // it: the cell the reload moves to hides no window.
    bool mKeepSubForms = false;
    void HideSubForms();
    // The periods and the chosen date of the open year, shown again.
    void ShowYear();
    // The entry card's line is being put into the current row.
    bool mReplaying = false;
    // The payment-plan window is up: the plan it reports after its card
    // replaces whatever the card made of the line's plan, so the card's
    // notice about a plan it could not take is not shown.
    bool mInPlanWindow = false;
    int16_t mKSelIndex = -1;
    // The ledger whose files are open (its password was asked when it opened).
    int16_t mOpenKakeiNo = 0;
    int16_t mKSelFlg = 0;
    int16_t mDateComboFlg = 0;
    int16_t mInputMode = 0;
    int16_t mSyukeiDisp = 0;
    int16_t mHimokuListDisp = 0;
    float mCharWidth = 90;
    shell::IconStrip mToolStrip{picTool, imgToolIcon,
                                [this]() -> const forms::Image& { return imgToolBase(5); }};
    shell::IconStrip mEditStrip{picCmdBase, imgEditT,
                                [this]() -> const forms::Image& { return picCmdBaseBeta; }};
    std::vector<data::KouzaEntry> mKouzaList, mAssetList;
    std::vector<data::CreditEntry> mCreditList;
    // Summary pane state: categories (display order, table index), the tables,
    // baselines and budgets of the last fill.
    std::vector<std::pair<int16_t, int16_t>> mSyukeiHimoku;
    std::vector<SummaryHimoku> mHimokuOutTbl, mHimokuInTbl;
    std::vector<int32_t> mSyukeiBaseIn, mSyukeiBaseOut;
    std::vector<int32_t> mYosanIn, mYosanOut;

    // Grid editing and pick-list state.
    int16_t mEditCol = 0;
    int16_t mRowOpFlg = 0;
    int32_t mWidthBefore = 0;
    bool mKouzaListChanged = false;
    bool mCreditListChanged = false;
    // The row copy buffer.
    int16_t mCopyFlg = 0;
    int32_t mCopyCnt = 0;
    std::vector<SuitouLine> mCopyLines;
    std::vector<SuitouSubLine> mCopySubLines;
    std::vector<std::vector<std::string>> mCopyTexts;
    // Print state.
    float mPrLeft = 10;
    float mPrTop = 10;
    std::vector<float> mPrCol;
    std::vector<std::string> mPrText;
    int32_t mPrZenIn = 0;
    int32_t mPrZenOut = 0;
};

// Registers the cash book as the view of the main window's tab 0, and the
// ledger sub-file it reads and writes with the ledger's files.
void RegisterCashbook();

}  // namespace cashbook
