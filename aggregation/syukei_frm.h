#pragma once
// The budget-and-aggregation window 予算集計表: the view of the main window's
// fourth tab. Tab 0 "期間集計" totals a range, an accounting month or the
// year by 費目 with the account balances, by free row or by card, beside the
// previous month or year or the budget; tab 1 "年間推移" and tab 2 "予算設定"
// hold the annual trend and the budgets. The screenless state and rules are
// SyukeiBook's.
#include <cstdint>
#include <string>
#include <vector>

#include "aggregation/SyukeiBook.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/TabStrip.h"
#include "shell/ShellHooks.h"
#include "shell/WindowProtocol.h"

namespace aggregation {

class syukei_frm : public forms::Form,
                   public SyukeiBook,
                   public shell::IKeyget,
                   public shell::IFrmUnLoad,
                   public shell::IULoadForm,
                   public shell::ITekiyouNotify {
  public:
    syukei_frm();
    ~syukei_frm() override;

    // ---- Public members.
    std::string Keyget() const override { return mKey; }
    void FrmUnLoad(int16_t& pCancel) override;
    forms::Event<>& ULoadFormEvent() override { return ULoadForm; }
    void TekiyouNotify(int16_t& pSyori, std::string& pMessage, int16_t& pTekiyouFlg,
                       int16_t& pCode0, int16_t& pCode1, int16_t& pCode2, std::string& pTani,
                       int16_t& pPackCode, int16_t& pPullDays) override;
    forms::Event<> ULoadForm;

    // ---- Controls of the shell.
    forms::PictureBox picTool{*this, nullptr, "picTool"};
    forms::ControlArray<forms::Image> imgToolIcon{*this, "imgToolIcon"};
    forms::ControlArray<forms::Image> imgToolIconF{*this, "imgToolIconF"};
    forms::ControlArray<forms::Image> imgToolBase{*this, "imgToolBase"};
    forms::ControlArray<forms::Image> imgMainTabBase{*this, "imgMainTabBase"};
    forms::Label lblKName{*this, nullptr, "lblKName"};
    forms::TabStrip tabSyukei{*this, nullptr, "tabSyukei"};
    forms::PictureBox picKikanSyukei{*this, &tabSyukei, "picKikanSyukei"};
    forms::PictureBox picNenkanSuii{*this, &tabSyukei, "picNenkanSuii"};
    forms::PictureBox picYosan{*this, &tabSyukei, "picYosan"};

    // ---- Period tab.
    forms::Frame Frame1{*this, &picKikanSyukei, "Frame1"};
    forms::ControlArray<forms::OptionButton> optKikan{*this, "optKikan"};
    forms::ControlArray<forms::ComboBox> cmb1{*this, "cmb1"};
    forms::ControlArray<forms::ComboBox> cmb2{*this, "cmb2"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    forms::Label Label3{*this, &Frame1, "Label3"};
    forms::Label Label9{*this, &Frame1, "Label9"};
    forms::ControlArray<forms::Frame> fra{*this, "fra"};
    forms::ControlArray<forms::OptionButton> Opt2{*this, "Opt2"};
    forms::ControlArray<forms::OptionButton> opt3{*this, "opt3"};
    forms::CheckBox chkNenDataWrite{*this, &Frame1, "chkNenDataWrite"};
    forms::CommandButton cmdSyukeiItiran{*this, &Frame1, "cmdSyukeiItiran"};
    forms::ControlArray<forms::Label> lblTitle{*this, "lblTitle"};
    forms::ControlArray<forms::FlexGrid> grdKikanSyukei{*this, "grdKikanSyukei"};
    forms::ControlArray<forms::FlexGrid> grdTotal{*this, "grdTotal"};
    forms::PictureBox picCmdBase{*this, &picKikanSyukei, "picCmdBase"};
    forms::ControlArray<forms::Image> imgEditT{*this, "imgEditT"};
    forms::Image picCmdBaseBeta{*this, nullptr, "picCmdBaseBeta"};

    // ---- Trend and budget tabs.
    forms::Frame fraSuii{*this, &picNenkanSuii, "fraSuii"};
    forms::ControlArray<forms::OptionButton> optSyukeiType{*this, "optSyukeiType"};
    // Each trend group: member 0 names, 1 the twelve months, 2 the year.
    forms::ControlArray<forms::FlexGrid> grdHimokuIn{*this, "grdHimokuIn"};
    forms::ControlArray<forms::FlexGrid> grdHimokuInTotal{*this, "grdHimokuInTotal"};
    forms::ControlArray<forms::FlexGrid> grdHimokuOut{*this, "grdHimokuOut"};
    forms::ControlArray<forms::FlexGrid> grdHimokuOutTotal{*this, "grdHimokuOutTotal"};
    forms::ControlArray<forms::FlexGrid> grdKouza{*this, "grdKouza"};
    forms::ControlArray<forms::FlexGrid> grdKouzaTotal{*this, "grdKouzaTotal"};
    forms::Frame fraYosan{*this, &picYosan, "fraYosan"};
    forms::ControlArray<forms::OptionButton> optYosan{*this, "optYosan"};
    // Member 0 names and 通年, 1 the months, 2 the row totals.
    forms::ControlArray<forms::FlexGrid> grdYosanHimoku{*this, "grdYosanHimoku"};
    forms::ControlArray<forms::FlexGrid> grdYosanHimokuTotal{*this, "grdYosanHimokuTotal"};
    forms::ControlArray<forms::Shape> shaWaku{*this, "shaWaku"};

    // ---- Handlers (public so that the tests drive them as the runtime does).
    void tabSyukei_Click(int16_t previousTab);
    void imgToolIcon_Click(int16_t index);
    void imgToolIconF_Click(int16_t index);
    void cmb1_Click(int16_t index);
    void cmb2_Click(int16_t index);
    void opt3_Click(int16_t index);
    void optKikan_Click(int16_t index);
    void Opt2_Click(int16_t index);
    void cmdSyukeiItiran_Click();
    void grdKikanSyukei_DblClick(int16_t index);
    void imgEditT_Click(int16_t index);

    // ---- Tool bar actions.
    void SubToolRun();
    void SubToolGraph();
    void SubToolPrint();
    void SubToolOption();
    void SubToolHelp();
    void SubToolClose();
    // True while graph and print take clicks (after a run).
    bool graphActive() const { return imgToolIcon(0).visible(); }

    // ---- The period tab's work.
    bool FncKikanSyukei();
    void SetKikanSyukeiGrid();
    void SetGoukeiCell(int16_t grid, int16_t column, int32_t total);
    void SetSagaku();
    void SetCreditMeisai(int32_t from, int32_t to, int16_t cardCode);
    void SubSetSyukeiGrid(const std::vector<int32_t>& amounts, int16_t count, int16_t column,
                          int16_t mode);
    void SubSetKouzaGrid();
    void SubSetCreditGrid();
    int32_t SubYosanGoukei(const std::vector<HimokuItem>& list, const std::vector<int32_t>& budgets,
                           int16_t count, const std::vector<int16_t>& order);
    void SubSetJiyuGrid();
    void SubJiyuPack();

    // ---- Trend tab.
    void optSyukeiType_Click(int16_t index);
    void SuiiInit();
    void SuiiLayout(int16_t mode);
    void SuiiSyukei();
    void ZenSuiiSyukei();
    void ReadZenZandaka(std::vector<data::KouzaEntry>& tbl, int16_t count);
    void SuiiDisp();
    void SubSuiiHikaku(int16_t kind);

    // ---- Budget tab.
    void optYosan_Click(int16_t index);
    void SetYosanGrid();
    void SetYosanKouzaGrid();
    void DispYosanGrid(int16_t mode);
    void SetYosanTotal(int16_t singleColumn, int32_t row, int32_t col);
    void SetYosanSumTotal();
    // False when nothing was stored; mYosanNotKeptTold then says whether
    // the reason has been shown.
    bool WriteYosanGrid(int16_t mode);
    // False when the budget could not be stored: it stays on the grid,
    // marked changed, and the caller stays where it is.
    bool SubYosanHozon(int16_t mode);
    bool FncKaiyakuChk(int16_t grid) const;
    // The tool icon drawn lit under the pointer, -1 for none.
    int16_t toolHover() const { return mToolHover; }

  private:
    void designControls();
    void designPeriodTab();
    void designSideTabs();
    void designSuiiTab();
    void designYosanTab();
    void connectSuiiEvents();
    void connectYosanEvents();
    void PaintSuiiColumns();
    void SuiiMouseMove(forms::FlexGrid& grid, bool monthHeaderTips, bool headerEmpty);
    void SuiiRowScroll(forms::ControlArray<forms::FlexGrid>& group);
    void SuiiColScroll(int16_t index);
    void LayoutSuiiGrids();
    void YosanBeginEdit(int16_t grid, int32_t row, int16_t& cancel);
    void YosanAfterEdit(int16_t grid, int32_t row, int32_t col);
    void YosanKeyDown(int16_t grid, int16_t& keyCode);
    void YosanStartEdit(int16_t grid);
    void YosanFollowScroll(int16_t grid);
    void YosanDblClick(int16_t grid);
    void LayoutYosanGrids();
    void connectEvents();
    void LoadSkinPictures();
    void Form_Load();
    void Form_Resize();
    void Form_QueryUnload(int16_t& cancel, int16_t unloadMode);
    void Form_Unload(int16_t& cancel);
    void SelectTab(int16_t tab);
    void SubToolDisp(int16_t tab);
    void SubTabPanelDisp(int16_t tab);
    void PaintToolBar(int16_t buttons);
    void LayoutLists();
    void FadeGraphPrint();
    void ActivateGraphPrint();
    void ApplyKikanControls();
    void LayoutListGrid(int16_t g, const std::string& compareHeader);
    void FitNameColumn(int16_t g);
    void LayoutCreditGrid();
    void SetPeriodCombos();
    void StorePeriod(int32_t from, int32_t to);
    void SumCategories(int32_t from, int32_t to);
    void CompareCategories(int32_t from, int32_t to);
    void SumJiyu(int32_t from, int32_t to);
    void SumCredit(int32_t from, int32_t to);
    void SumBalances(int32_t to);
    void ShowCategoryColumn(const std::vector<int32_t>& outAmounts,
                            const std::vector<int32_t>& inAmounts, int32_t outTotal,
                            int32_t inTotal, int16_t column);
    void PickJiyuCategory();
    void toolMouseMove(int16_t index);
    void picTool_MouseMove();
    void editMouseMove(int16_t index);
    void picCmdBase_MouseMove();
    int16_t yosanKind() const;

    std::string mKey;
    int32_t mYosanEditValue = 0;
    std::string mYosanEditText;
    int16_t mYosanGridMode = 0;      // the rows the budget grids hold: 0 費目, 1 accounts
    bool mYosanQuiet = false;        // cursor moves by code start no editor
    bool mYosanKeepMode = false;     // the kind set back after a failed save
    bool mYosanNotKeptTold = false;  // the last failed save has shown why
    bool mYosanScrolling = false;
    bool mSuiiScrolling = false;
    bool mSuiiCompare = true;  // the trend's panes leave room for the comparison columns
    int16_t mToolHover = -1;
    int16_t mEditHover = -1;
};

// The window's own registrations: main view 3 and the links to the windows
// it opens.
void RegisterAggregation();

}  // namespace aggregation
