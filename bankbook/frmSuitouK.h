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
#include "bankbook/KouzaHooks.h"
#include "cashbook/SuitouHooks.h"
#include "entry/CategoryNotices.h"
#include "entry/PickListBook.h"
#include "entry/basCellEntry.h"
#include "entry/basSuitouInput.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "shell/ShellHooks.h"
#include "shell/WindowProtocol.h"
#include "shell/basSkin.h"

namespace bankbook {

inline constexpr const char* kNewKakeiboEntry = "<<新規家計簿作成>>";
inline constexpr const char* kAllKouza = "全口座";
inline constexpr int32_t kRowHeight = 280;

class frmSuitouK : public forms::Form,
                   private entry::CellEntryEvents,
                   public KouzaBook,
                   public shell::IKeyget,
                   public shell::IFrmUnLoad,
                   public shell::IKakeiboMeiNotify,
                   public shell::IPRStart,
                   public shell::IULoadForm,
                   public entry::PickListBook,
                   public shell::IKouzaNotify,
                   public shell::ICalcNotify,
                   public shell::IProPullDate,
                   public shell::ISuitouDialogNotify,
                   public shell::IProSetteiDispFlag,
                   public shell::IProGetFurikaeKouza,
                   public shell::ISearchResult,
                   public shell::IPosNotify,
                   public shell::IKouza2Notify,
                   public shell::ICreMeisai,
                   public shell::IProSuitouSyukei,
                   public shell::IFncCreditChk {
  public:
    frmSuitouK();
    ~frmSuitouK() override;

    // ---- Public members ------------------------------------------------------
    std::string Keyget() const override { return mKey; }
    int16_t LoadFlg() const { return mLoadFlg; }
    void setLoadFlg(int16_t v) { mLoadFlg = v; }
    int16_t ProSuitouSyukei() const override { return mSyukeiDisp; }
    // The entry card and the settings hub hold back the line members while
    // they are open (-1); they clear it when they close.
    void setProSetteiDispFlag(bool v) override;
    // The account of the other half of the transfer on the current row, 0
    // when there is none.
    int16_t ProGetFurikaeKouza() const override;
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
    forms::Shape shaWaku{*this, nullptr, "shaWaku"};
    forms::TextBox txtHimoku{*this, nullptr, "txtHimoku"};
    forms::CommandButton cmdZei{*this, nullptr, "cmdZei"};
    forms::PictureBox picTool{*this, nullptr, "picTool"};
    forms::ControlArray<forms::Image> imgToolIcon{*this, "imgToolIcon"};
    forms::ControlArray<forms::Image> imgToolBase{*this, "imgToolBase"};
    forms::Image picCmdBaseBeta{*this, nullptr, "picCmdBaseBeta"};
    forms::ControlArray<forms::PictureBox> optInputMode{*this, "optInputMode"};
    forms::ControlArray<forms::Label> lblInputMode{*this, "lblInputMode"};
    forms::Timer TimCboInput{*this, "TimCboInput"};
    forms::Timer TimCboInput2{*this, "TimCboInput2"};

    // ---- Line entry: results from sub-windows and the in-cell list ----------------
    bool TekiyouNotifySub(const std::string& pMessage, int16_t pTekiyouFlg, int16_t pCode0,
                          int16_t pCode1, int16_t pCode2, const std::string& pTani,
                          int16_t pPackCode, int16_t pPullDays) override;
    void KouzaNotify(std::string& pMessage, int16_t& pKouzaCode, int16_t& pShoriNo,
                     int16_t& pOpt) override;
    void TaniNotify(std::string& pMessage, int16_t& pTaniCode, int16_t& pShoriNo) override;
    void PackNotify(std::string& pMessage, int16_t& pPackCode, int16_t& pShoriNo,
                    std::string& pTani, float& pCO2) override;
    void BikouNotify(std::string& sMessage, int16_t& Code, int16_t& syori) override;
    void CalcNotify(std::string& sMessage) override;
    void ProPullDate(int32_t pPullDate) override;
    void SuitouDialogNotify(int16_t& pShoriNo, std::string& pKouzaName1, std::string& pKouzaName2,
                            int16_t& pKouzaCode1, int16_t& pKouzaCode2) override;
    void SearchResult(int32_t& pSeridate, int16_t& pTekiyouFlg,
                      std::vector<int16_t>& pCodes) override;
    void PosNotify() override;
    // The two accounts of the transfer on the current row (from the transfer
    // window or the entry card); a first choice creates the other half.
    void Kouza2Notify(std::string& sMessage1, std::string& sMessage2, int16_t& pCode1,
                      int16_t& pCode2) override;
    // The card statement of the current row's bill was changed: its new total
    // and, while the summary pane is shown, the change per expense category.
    void CreMeisai(int32_t& pSum, std::vector<int32_t>& pSumTblOut1) override;
    int16_t FncCreditChk(int16_t& pCode0, int16_t& pCode1, int16_t& pCode2,
                         std::string& pCreditName, int16_t& pCreditCode, int16_t& pKouzaCode,
                         int32_t& pHikiDay) override;

    // ---- Rows: 0 copy the selected rows, 1 paste above the current row, 2
    // delete the selected rows, 3 insert an empty row ----------------------------------
    void EditKouzaRows(int16_t mode);
    // Card settlements and salary-posted lines belong to their source.
    static bool IsLinePastable(const SuitouLine& line);
    int16_t clipFlg() const { return mClipFlg; }

    // ---- Line entry: grid, keys, in-cell list, tool strip --------------------------
    // The text a typed, calculated or taxed value shows once it is in the line.
    std::string CommitCellValue(int32_t col, int32_t lineIndex, const std::string& text);
    // 0 the line brings money in, 1 it takes money out, 2 no category yet.
    int16_t GetLineDirection(int32_t lineIndex) const;
    void BindRowLine(int32_t row);
    void MoveNextCell(int32_t col, int32_t row);
    void MovePrevCell(int32_t col, int32_t row);
    void FillInputList(int32_t col, const std::string& text, int16_t listKind,
                       int16_t keepText) override;
    bool AskRegisterHimoku(int16_t mode);
    void DispZandaka();
    bool FncCreditExists(int16_t code) const;
    // A card bill (but the amount of one whose card is gone) and a salary
    // line take no value into their cells.
    bool TakesNoTyping(int32_t lineIndex, int32_t col) const;
    void cboInput_KeyDown(int16_t& keyCode, int16_t shift) override;
    void cboInput_KeyUp(int16_t& keyCode, int16_t shift) override;
    void cboInput_Click() override;
    void cboInput_Change() override;
    void cboInput_CompositionLeft() override;
    void txtHimoku_Change() override;
    void grdSuitou_DblClick() override;
    void cmdZei_Click();
    void imgToolIcon_Click(int16_t index);
    void imgEditT_Click(int16_t index);
    void imgEditF_Click(int16_t index);
    void optInputMode_Click(int16_t index);
    void OpenKouzaSearch();
    int16_t inputMode() const { return mInputMode; }
    int16_t himokuDisp() const { return mHimokuDisp; }
    int16_t toolHover() const { return mToolStrip.hovered; }
    int16_t editHover() const { return mEditStrip.hovered; }
    const std::string& editText() const { return mInputText; }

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
    // Mode 0 marks the rows the grid has selected, mode 1 selects and marks
    // rows first to last.
    void MarkSelectedRows(int16_t mode, int32_t first = 0, int32_t last = 0);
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
    void ShowLineWithoutAccount(int32_t index) override;

  private:
    void StepOnAfterCategory() override;
    bool SummaryShown() const override;
    void FillSummaryAgain() override;
    // Line entry.
    void connectEntryEvents();
    void designEntryControls();
    void LoadPickLists();
    void ApplyStoredInputMode();
    void EndCellEdit();
    void ToggleHimokuList();
    void CloseKouzaView();
    void grdSuitou_RowColChange() override;
    void EnterKouzaCell(int32_t col, int32_t row);
    void PrefillDateCell(int32_t col, int32_t row);
    void EnterAmountCell(int32_t col, int32_t row, const SuitouLine& line);
    void EnterKouzaColumn(int32_t col, const SuitouLine& line);
    void EnterKigenCell(const SuitouLine& line, int32_t lineIndex);
    void OfferList(int32_t col, int16_t listKind, bool dropDown);
    void OpenCalculator(int32_t col, const std::string& value, int16_t length);
    void OpenCellEditor();
    int16_t NumberCellLimit(int32_t col) const;
    void FocusGrid();
    void PlaceCellFrame();
    void ShowTaxButton(int32_t col, const SuitouLine& line);
    void grdSuitou_MouseDown(int16_t button, int16_t shift, float x, float y) override;
    void grdSuitou_MouseUp(int16_t button, int16_t shift, float x, float y) override;
    void grdSuitou_AfterScroll() override;
    void grdSuitou_KeyDown(int16_t& keyCode, int16_t shift) override;
    void grdSuitou_KeyUp(int16_t& keyCode, int16_t shift) override;
    void grdSuitou_KeyDownEdit(int32_t row, int32_t col, int16_t& keyCode, int16_t shift) override;
    void grdSuitou_KeyPressEdit(int32_t row, int32_t col, int16_t& keyAscii) override;
    void grdSuitou_BeforeEdit(int32_t row, int32_t col, int16_t& cancel) override;
    void grdSuitou_AfterEdit(int32_t row, int32_t col) override;
    void grdSuitou_BeforeRowColChange(int32_t oldRow, int32_t oldCol, int32_t newRow,
                                      int32_t newCol, int16_t& cancel) override;
    void Form_KeyDown(int16_t& keyCode, int16_t shift);
    void Form_KeyUp(int16_t& keyCode, int16_t shift);
    entry::PickColumn PickColumnAt(int32_t col) const override;
    entry::PickListParts PickParts() override;
    entry::PickList AccountEntries(int16_t kind) const override;
    std::vector<entry::HimokuCand> CategoriesFor(const std::string& text) const override;
    int PickTextLimit(entry::PickColumn column) const override;
    void ShowRegister(const std::string& typed) override;
    void ShowCategoryRegister(const std::string& typed) override;
    void ClearHimokuEntry();
    std::string CommitDateCell(int32_t col, int32_t row, SuitouLine& line, const std::string& text);
    void SetRowCell(Col c, const std::string& text);
    SuitouLine* CurrentLine();
    SuitouSubLine* CurrentSubLine();
    int32_t CurrentLineIndex() const;
    bool IsCol(int32_t col, Col c) const { return col == ColOf(c); }
    bool ColHidden(int32_t col) const { return grdSuitou.colWidth(col) == 0; }
    bool Moving() const { return mCboArrowKey != 0 || mCboLeftKey != 0 || mCboRightKey != 0; }
    void RecalcAndShowBalances();
    std::vector<int32_t> BalanceOrder() const override;
    void ShowPickedHimoku(SuitouLine& line, const std::string& pMessage, int16_t pTekiyouFlg,
                          int16_t pCode0, int16_t pCode1, int16_t pCode2);
    void AfterHimokuPick(int32_t row, int16_t pTekiyouFlg);
    // The row that shows a line, 0 when none.
    int32_t RowOfLine(int32_t lineIndex) const;
    // The other half of a transfer follows a changed amount or date.
    void MirrorTransferRow(int32_t lineIndex);
    void OpenTransferPicker(const SuitouLine& line);
    void OpenCardStatement(const SuitouLine& line);
    void CopyRows();
    void PasteRows();
    void DeleteRows();
    void InsertRow();
    void MakeClipPairMap();
    void ResetClipLines();
    void ClearRowSelection();

    void LoadSkinPictures();
    void PaintToolStrip();
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(int16_t& cancel, int16_t unloadMode);
    void Form_Unload(int16_t& cancel);
    void connectEvents();
    void designControls();
    void designBars();

    void FillLedgerCombo();
    void DropSixthLedgerEntry();
    // The view on the ledger the list has just opened.
    void SetUpOpenedLedger();
    void SetCaptions();
    void ApplyCalcImages();
    void FillLedgerLists();
    void FillKouzaCombo();
    std::string LoadedMonthText() const;
    void SetKoumokuOptPics();
    void SetOptPicture(forms::PictureBox& pic, bool on);
    void FillRow(int32_t row, int32_t lineIndex);
    // Makes a row the fill left pending from the line it holds.
    void MakeRow(forms::GridModel& model, int32_t row) const;
    void ScrollToEnd(int32_t n);
    void DispSyukei(const std::vector<int32_t>& inSums, const std::vector<int32_t>& outSums);

    std::string mKey;
    int16_t mLoadFlg = 0;
    int16_t mKSelBusy = 0;
    bool mCloseAnswered = false;  // the close asked already; its unload asks no more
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

    // Line entry state.
    shell::IconStrip mToolStrip{picTool, imgToolIcon,
                                [this]() -> const forms::Image& { return imgToolBase(5); }};
    shell::IconStrip mEditStrip{picCmdBase, imgEditT,
                                [this]() -> const forms::Image& { return picCmdBaseBeta; }};
    int16_t mRowOpBusy = 0;
    int16_t mCalcCol = 0;
    int16_t mKouzaChgFlg = 0;
    // While the entry card's line is put into the row, the members leave the
    // cursor where it is.
    bool mReplaying = false;
    SuitouLine mReplayed;  // the entry card's line while it is replayed
    // The rows copied with the edit strip; for a copied transfer half, the
    // copy that is its other half (-1 none).
    std::vector<SuitouLine> mClipLines;
    std::vector<SuitouSubLine> mClipSubLines;
    std::vector<std::vector<std::string>> mClipTexts;
    std::vector<int> mClipPair;
    // Per copy: the line it came from, that line's other half and the
    // other half's account.
    std::vector<int32_t> mClipSource, mClipPartner;
    std::vector<int16_t> mClipPartnerKouza;
    std::vector<std::string> mClipPartnerName;
    int32_t mClipCnt = 0;
    int16_t mClipFlg = 0;
    entry::PickList mKouzaList, mShisanList;
};

// Registers the bank book as the view of the main window's tab 1, and the
// asset table as that of tab 5.
void RegisterBankbook();

}  // namespace bankbook
