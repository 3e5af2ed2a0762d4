/*
 * Declares a form that holds month-by-month figures in per-kind tables and shows them in five grid
 * arrays. The Syukei methods work on the tables and grids, and some kinds split this into a read
 * or store step followed by a draw step. The two source tables keep a pair of value lists, so two
 * sources stand side by side under the same month columns. Other windows reach the finished grids,
 * the pack caption and the selected item through the IKankyoSource overrides, while the shell
 * talks to the form through its own four interfaces.
 */
#pragma once
// 環境の集計: the fiscal year of the environmental ledger by month, against
// the previous year, in five kinds. One top-level window, shared by the main
// window's tab 6 and the garbage diary's tool bar.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "envreports/KankyoHandOver.h"
#include "envreports/KankyoSyukeiBook.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "shell/ShellHooks.h"
#include "shell/WindowProtocol.h"

namespace envreports {

// Form comes first among the bases and bases are built before members, so the form part already
// exists when each control below receives *this. On destruction the controls go first, then Form.
class frmKankyoSyukei : public forms::Form,
                        public shell::IKeyget,
                        public shell::IFrmUnLoad,
                        public shell::IULoadForm,
                        public shell::ITekiyouNotify,
                        public IKankyoSource {
  public:
    frmKankyoSyukei();
    ~frmKankyoSyukei() override;

    std::string Keyget() const override { return mKeyName; }
    void FrmUnLoad(int16_t& pCancel) override;
    // Hands out the public member itself, so a handler attached through the interface and one
    // attached directly to ULoadForm sit on the same event. The reference is good only while the
    // form lives.
    forms::Event<>& ULoadFormEvent() override { return ULoadForm; }
    forms::Event<> ULoadForm;
    int16_t syurui() const { return mSyurui; }
    // Only stores the value; nothing is aggregated or redrawn here.
    void setSyurui(int16_t v) { mSyurui = v; }
    // Every parameter is a non-const reference, so the call can write answers back and the caller
    // must pass variables, not literals.
    void TekiyouNotify(int16_t& pSyori, std::string& pMessage, int16_t& pTekiyouFlg,
                       int16_t& pCode0, int16_t& pCode1, int16_t& pCode2, std::string& pTani,
                       int16_t& pPackCode, int16_t& pPullDays) override;

    // ---- Controls ----------------------------------------------------------------
    forms::ControlArray<forms::Frame> fra{*this, "fra"};
    forms::ControlArray<forms::OptionButton> opt{*this, "opt"};
    forms::ControlArray<forms::CheckBox> chk{*this, "chk"};
    forms::ControlArray<forms::OptionButton> S4Opt{*this, "S4Opt"};
    forms::ListBox List1{*this, nullptr, "List1"};
    forms::ListBox List3{*this, nullptr, "List3"};
    forms::PictureBox picSubTool{*this, nullptr, "picSubTool"};
    // Takes picSubTool as its parent, so it must stay declared after it: members are built in
    // declaration order.
    forms::Label lbl{*this, &picSubTool, "lbl"};
    forms::ControlArray<forms::Image> imgSubToolIcon{*this, "imgSubToolIcon"};
    forms::ControlArray<forms::Image> imgSubToolBase{*this, "imgSubToolBase"};
    forms::Label lblPackName{*this, nullptr, "lblPackName"};
    forms::Label lblTani{*this, nullptr, "lblTani"};
    forms::ControlArray<forms::FlexGrid> Grid0{*this, "Grid0"};
    forms::ControlArray<forms::FlexGrid> Grid1{*this, "Grid1"};
    forms::ControlArray<forms::FlexGrid> Grid2{*this, "Grid2"};
    forms::ControlArray<forms::FlexGrid> Grid3{*this, "Grid3"};
    forms::ControlArray<forms::FlexGrid> Grid4{*this, "Grid4"};
    forms::CommandButton CmdCSV{*this, nullptr, "CmdCSV"};
    forms::CommandButton cmdClose{*this, nullptr, "cmdClose"};

    // ---- Public members read by tests and the report windows --------------------
    int16_t MonthCnt() const { return mMonthCnt; }
    // The tool icon drawn lit under the pointer, -1 for none.
    int16_t toolHover() const { return mToolIdx; }
    // These three accessors return the live tables, not copies; a caller that needs the rows
    // beyond a later change must copy them.
    const std::vector<PackRow>& PackTbl() const { return mPackTbl; }
    const std::vector<PackRow>& KounyuTbl() const { return mKounyuTbl; }
    const std::vector<PackRow>& NamaGomiTbl() const { return mNamaGomiTbl; }
    // kind must be 0 to 4. The index is not checked, and a negative value would turn into a huge
    // one in the cast.
    int16_t SyuruiFlg(int16_t kind) const { return mSyuruiFlg[static_cast<size_t>(kind)]; }
    void Syukei1(int16_t item);
    void syukei4();

    // ---- What the chart, CSV and print windows read ---------------------------
    const forms::FlexGrid& KindGrid(int16_t kind, int16_t index) const override;
    std::string PackNameCaption() const override { return lblPackName.caption(); }
    std::string SelectedItem(int16_t kind) const override;

  private:
    void designControls();
    void connectEvents();
    void Form_Load();
    void LoadSkinPictures();
    void Form_Activate();
    void Form_QueryUnload();
    void Form_Unload();
    void SubGridLayout();
    void opt_Click(int16_t index);
    void chk_Click(int16_t index);
    void S4Opt_Click();
    void SubSyuruiSyukei(int16_t kind);
    // Builds a fresh vector on each call, so the result can be held against mUsedCoefficients
    // without disturbing it.
    std::vector<float> CoefficientsOfKind(int16_t kind) const;
    void NoteCoefficients(int16_t kind);
    bool CoefficientsChanged(int16_t kind);
    void SubReadOptions();
    void ShowItemLabels(const forms::ListBox& list, const std::vector<PackRow>& rows);
    void imgSubToolIcon_Click(int16_t index);
    void SubKankyoGraph();
    void SubKankyoPrint();
    void CmdCSV_Click();
    std::string NothingToHandOver() const;
    KTaniTbl TaniOfKind() const;
    void imgSubToolIcon_MouseMove(int16_t index);
    void picSubTool_MouseMove();
    void Grid0_AfterScroll();
    void Grid4_AfterScroll(int16_t index);
    void Grid0_DblClick();
    void SubKounyuSyukei();
    void Syukei1Draw(const std::vector<int32_t>& qty, const std::vector<int32_t>& amount, float co2,
                     float chisso, int yearFlg);
    void Syukei2();
    // yearPieces is filled here and passed on as const to Syukei2Draw, so the read has to come
    // before the draw for the same yearFlg.
    void Syukei2Read(const PieceTable& pieces, int yearFlg, std::array<int32_t, 3>& yearPieces);
    void Syukei2Draw(const PieceTable& pieces, const std::array<int32_t, 3>& yearPieces,
                     int yearFlg);
    void Syukei3();
    void Syukei3Store(const PackTable& table, size_t row, int source);
    void Syukei3Draw(const PackTable& table, float co2, int yearFlg);
    void Syukei4Draw();
    int32_t PeriodStart() const;

    std::string mKeyName = "frmKankyoSyukei";
    int16_t mStartYear = 0;
    // With the defaults the period opens on 1 April, and twelve months carry it to the end of
    // March.
    int16_t mStartMonth = 4;
    int16_t mStartDay = 1;
    // Month columns run from 0 to this value inclusive, so 12 months need 13 entries in each month
    // list.
    int16_t mMonthCnt = 12;
    int16_t mSyurui = 0;
    int16_t mToolIdx = 0;
    // The empty braces zero all five flags; without them the values would be indeterminate.
    std::array<int16_t, 5> mSyuruiFlg{};
    // The coefficients and weights each kind was last aggregated with.
    std::array<std::vector<float>, 5> mUsedCoefficients;
    std::vector<PackRow> mPackTbl;
    std::vector<PackRow> mNamaGomiTbl;
    std::vector<PackRow> mKounyuTbl;
    // [kind][source][month column 0..mMonthCnt]
    std::vector<std::array<std::vector<KankyouValue>, 2>> mKateiGomiKankyouTbl;
    // Has no kind dimension, unlike mKateiGomiKankyouTbl: the first index is already the source, 0
    // or 1.
    std::array<std::vector<KankyouValue>, 2> mNamaGomiKankyouTbl;
    std::vector<std::vector<KankyouValue>> mKounyuKankyouTbl;
    struct TekiyouRow {
        std::string TekiyouName;
        int16_t TekiyouFlg = 0;
        std::array<int16_t, 3> TekiyouCode{};
        std::string TekiyouTani;
    };
    // Starts with one default row, because an int does not convert to TekiyouRow and the 1 is
    // therefore taken as a size. Row 0 exists from construction on.
    std::vector<TekiyouRow> mTekiyouTbl{1};
    int16_t mHimokuCnt = 0;
    std::vector<std::vector<int32_t>> mHimokuRyoTbl;
    std::vector<std::string> mHimokuNameTbl;
};

// The one window, created at its first use.
frmKankyoSyukei& theKankyoSyukei();

}  // namespace envreports
