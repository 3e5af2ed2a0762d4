// The environmental aggregation window: creation, loading, the kind switch,
// the sources of the totals, the five aggregations drawn into their grids,
// closing and the one window.
#include "envreports/frmKankyoSyukei.h"

#include <map>
#include <memory>

#include "data/NendoSwitch.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "environment/eco.h"
#include "envreports/SyukeiHooks.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "shell/CtrForms.h"
#include "shell/Notify.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"
#include "shell/basSkin.h"
#include "shell/basSkinImages.h"

namespace envreports {

namespace {

// Adds up purchases and garbage by month into five kinds of grids, with the year totals in a
// one-column grid beside the months. opt_Click shows the grids of a kind, and SubSyuruiSyukei
// fills them at the first showing or after a coefficient has changed; kind 0 instead waits for
// picked categories and the toolbar. Kind 4 runs the raw garbage of kind 2 first, stores the
// purchases and packaging by month, and Syukei4Draw builds its rows from those stores. Form_Load
// must size the stores and read the settings before the first option click.
constexpr const char* kOptSection = "環境集計ｵﾌﾟｼｮﾝ";
constexpr const char* kNoCoefficient = "係数未定義";
// The bytes run blue, green, red from the high end: 0xC0FFFF has blue 192 and the other two 255.
constexpr forms::Color kPrevYearBack = 0xC0FFFF;  // RGB(255, 255, 192)
constexpr forms::Color kBlue = 0xFF0000;          // RGB(0, 0, 255)
constexpr forms::Color kWindowBack = 0xD8F7B7;    // RGB(183, 247, 216)

// Indexed by kind, the same number as the index of opt and the value of mSyurui.
const char* const kKindCaptions[] = {"購入量の集計", "購入量より環境集計", "生ごみ量の集計",
                                     "家庭ごみの集計", "ＣＯ2排出量"};

struct Caption {
    int row;
    const char* text;
};

// The numbers must match the rows Syukei1Draw writes: 1, 4, 7 and 10 for this year and one lower
// for the previous. The skipped rows 3, 6 and 9 are the thin separators of SubGridLayout.
const Caption kGrid1Captions[] = {
    {1, " 購入量"},
    {2, "   前年度購入量"},
    {4, " 料金　　　　　　　　　　 (円)"},
    {5, "   前年度料金"},
    {7, " ＣＯ2排出量 　　　　　　 (Kg)"},
    {8, "   前年度ＣＯ2排出量"},
    {10, " 窒素酸化物　　　　　　　 (Kg)"},
    {11, "   前年度窒素酸化物"},
};
// Syukei2Draw fills the rows 1 to 3 with pieces and starts its year pairs at 5, 8 and 11; the rows
// 4, 7 and 10 are separators.
const Caption kGrid2Captions[] = {
    {1, " 生ごみ  大        　　　 (個)"},
    {2, " 生ごみ  中        　　　 (個)"},
    {3, " 生ごみ  小        　　　 (個)"},
    {5, " 重量合計    　　　　　　 (Kg)"},
    {6, "   前年度重量"},
    {8, " ＣＯ2排出量 　　　　　　 (Kg)"},
    {9, "   前年度ＣＯ2排出量"},
    {11, " 窒素酸化物  　　　　　　 (Kg)"},
    {12, "   前年度窒素酸化物"},
};
// Three blocks of quantity and ＣＯ2, each line followed by its previous year. The starting rows 1,
// 3, 6, 8, 11 and 13 are repeated in kRows of Syukei3Draw, and the rows 5 and 10 separate the
// blocks.
const Caption kGrid3Captions[] = {
    {1, " 購入した数量"},
    {2, "   前年度数量"},
    {3, " ＣＯ2排出量 　　　　　　 (Kg)"},
    {4, "   前年度ＣＯ2排出量"},
    {6, " ﾘｻｲｸﾙした数量"},
    {7, "   前年度数量"},
    {8, " ＣＯ2排出量 　　　　　　 (Kg)"},
    {9, "   前年度ＣＯ2排出量"},
    {11, " 捨てた数量"},
    {12, "   前年度数量"},
    {13, " ＣＯ2排出量 　　　　　　 (Kg)"},
    {14, "   前年度ＣＯ2排出量"},
};

// A little lower than the platform's rows, so that every row of the grids
// of fixed size shows without scrolling.
constexpr int32_t kRowTwips = 225;

// Only added rows get the normal height, so separators among the existing rows stay thin. With
// fewer rows than before the loop does nothing.
void setRowCount(forms::FlexGrid& grid, int32_t rows) {
    const int32_t from = grid.rows();
    grid.setRows(rows);
    for (int32_t r = from; r < rows; ++r) grid.setRowHeight(r, kRowTwips);
}

// Makes the month grid at index first and its year totals at first + 1, with the same number of
// rows and the same row height, so that a line reads across both. The month columns come later, in
// SubGridLayout, once the length of the period is known.
void designGridPair(forms::ControlArray<forms::FlexGrid>& pair, int16_t first, int32_t top,
                    int32_t valueHeight, int32_t totalHeight, int32_t rows) {
    forms::FlexGrid& value = pair.add(first);
    value.move(120, top, 8925, valueHeight);
    value.setRows(rows);
    value.setRowHeight(-1, kRowTwips);
    value.setFixedRows(1);
    value.setFixedCols(1);
    value.setScrollBars(1);
    value.setHighLight(0);
    forms::FlexGrid& total = pair.add(static_cast<int16_t>(first + 1));
    total.move(9030, top, 1380, totalHeight);
    total.setRows(rows);
    total.setRowHeight(-1, kRowTwips);
    total.setCols(1);
    total.setFixedRows(1);
    total.setFixedCols(0);
    total.setScrollBars(3);
    total.setExtendLastCol(true);
    total.setHighLight(0);
    total.setTextMatrix(0, 0, "年合計");
}

// Fill style 1 spreads the colour over the whole selected range. It goes back to 0 so that later
// formatting of a single cell, as for the blue captions of Grid3, does not spread too.
void shade(forms::FlexGrid& grid, int32_t row, int32_t c1, int32_t c2) {
    grid.setFillStyle(1);
    grid.select(row, c1, row, c2);
    grid.setCellBackColor(kPrevYearBack);
    grid.setFillStyle(0);
    grid.select(grid.fixedRows(), grid.fixedCols());
}

// Keeps the fixed row and column, that is the month headings and captions. A totals grid has no
// fixed column, so its column 0 is emptied as well.
void clearCells(forms::FlexGrid& grid) {
    for (int32_t r = grid.fixedRows(); r < grid.rows(); ++r)
        for (int32_t c = grid.fixedCols(); c < grid.cols(); ++c) grid.setTextMatrix(r, c, "");
}

}  // namespace

// The controls are built before the events are connected, so nothing done to them while building
// reaches a handler.
frmKankyoSyukei::frmKankyoSyukei() : Form("frmKankyoSyukei") {
    setCaption("環境の集計");
    designControls();
    connectEvents();
}

frmKankyoSyukei::~frmKankyoSyukei() = default;

void frmKankyoSyukei::designControls() {
    setBorderStyle(3);
    fra.add(0).setCaption("集計の種類");
    fra(0).move(120, 120, 4350, 1095);
    const int32_t optPos[5][3] = {
        {150, 255, 1950}, {150, 510, 2190}, {2370, 255, 1950}, {2370, 510, 1950}, {150, 750, 1950}};
    for (int16_t i = 0; i < 5; ++i) {
        opt.add(i, &fra(0)).setCaption(kKindCaptions[i]);
        opt(i).move(optPos[i][0], optPos[i][1], optPos[i][2], 240);
    }
    fra.add(1).move(4620, 120, 3330, 1095);
    chk.add(0, &fra(1)).setCaption("生ごみ");
    chk(0).move(150, 240, 1185, 200);
    chk.add(1, &fra(1)).setCaption("購入量");
    chk(1).move(150, 780, 1500, 200);
    chk.add(2, &fra(1)).setCaption("家庭ごみ");
    chk(2).move(150, 510, 1455, 200);
    S4Opt.add(0, &fra(1)).setCaption("出納");
    S4Opt(0).move(1290, 810, 735, 195);
    S4Opt.add(1, &fra(1)).setCaption("ごみ記入");
    S4Opt(1).move(2070, 810, 1215, 195);
    picSubTool.move(4545, 60, 5985, 1275);
    List1.move(4620, 330, 2130, 1035);
    List3.move(4620, 330, 2115, 1035);
    lbl.setCaption("選択してください");
    // Above the lists, not on their top edge.
    lbl.move(90, 60, 2865, 195);
    const int32_t iconLeft[3] = {150, 3930, 4950};
    const int32_t iconTop[3] = {420, 150, 150};
    const char* const iconTips[3] = {"集計", "グラフ表示", "印刷"};
    for (int16_t i = 0; i < 3; ++i) {
        imgSubToolIcon.add(i, &picSubTool).move(iconLeft[i], iconTop[i], 840, 720);
        imgSubToolIcon(i).setToolTipText(iconTips[i]);
    }
    imgSubToolBase.add(5).move(10860, 4080, 1050, 1050);
    imgSubToolBase(5).setVisible(false);
    lblPackName.move(150, 1260, 3480, 195);
    lblTani.move(225, 1260, 585, 195);
    // The row counts include the heading, so each must be at least one more than the highest
    // caption row: 12 for row 11, 13 for row 12 and 15 for row 14.
    designGridPair(Grid0, 0, 1470, 4380, 4140, 18);
    designGridPair(Grid1, 0, 1470, 2490, 2250, 12);
    designGridPair(Grid2, 0, 1470, 2730, 2490, 13);
    designGridPair(Grid3, 0, 1470, 3360, 3120, 15);
    designGridPair(Grid4, 0, 1500, 3735, 3735, 3);
    Grid4(0).setScrollBars(0);
    Grid4(1).setScrollBars(2);
    // The sums stand in a second pair below, at the indexes 2 and 3. They have no heading: row 0
    // is squeezed flat in SubGridLayout, and the rows 1 and 2 take ＣＯ2 and nitrogen oxides.
    forms::FlexGrid& sums = Grid4.add(2);
    sums.move(120, 5190, 8925, 765);
    sums.setRows(3);
    sums.setFixedRows(0);
    sums.setFixedCols(1);
    sums.setScrollBars(1);
    sums.setHighLight(0);
    forms::FlexGrid& sumTotals = Grid4.add(3);
    sumTotals.move(9030, 5190, 1155, 525);
    sumTotals.setRows(3);
    sumTotals.setCols(1);
    sumTotals.setFixedRows(0);
    sumTotals.setFixedCols(0);
    sumTotals.setScrollBars(0);
    sumTotals.setExtendLastCol(true);
    sumTotals.setHighLight(0);
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &fra(0), &fra(1), &chk(0), &chk(1), &chk(2), &S4Opt(0), &S4Opt(1), &picSubTool, &lbl,
             &lblPackName, &lblTani})
        c->setBackColor(kWindowBack);
    for (int16_t i = 0; i < 5; ++i) opt(i).setBackColor(kWindowBack);
    setBackColor(kWindowBack);
    CmdCSV.setCaption("CSV作成");
    CmdCSV.move(7860, 6060, 1200, 375);
    cmdClose.setCaption("閉じる");
    cmdClose.move(9210, 6060, 1200, 360);
    move(800, 1600);
    setClientSize(10515, 6555);
}

void frmKankyoSyukei::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    QueryUnload.connect([this](int16_t&, int16_t) { Form_QueryUnload(); });
    Unload.connect([this](int16_t&) { Form_Unload(); });
    opt.connect(&forms::Control::Click, [this](int16_t i) { opt_Click(i); });
    chk.connect(&forms::Control::Click, [this](int16_t i) { chk_Click(i); });
    S4Opt.connect(&forms::Control::Click, [this](int16_t) { S4Opt_Click(); });
    List1.Click.connect([this] {
        if (List1.listIndex() >= 0) Syukei1(static_cast<int16_t>(List1.listIndex()));
    });
    List3.Click.connect([this] {
        if (List3.listIndex() >= 0) Syukei3();
    });
    imgSubToolIcon.connect(&forms::Control::Click, [this](int16_t i) { imgSubToolIcon_Click(i); });
    // Index 1 is the totals grid, where a double click has no row to link.
    Grid0.connect(&forms::Control::DblClick, [this](int16_t i) {
        if (i == 0) Grid0_DblClick();
    });
    Grid0.connect(&forms::FlexGrid::AfterScroll,
                  [this](int16_t, int32_t, int32_t, int32_t, int32_t) { Grid0_AfterScroll(); });
    Grid4.connect(&forms::FlexGrid::AfterScroll,
                  [this](int16_t i, int32_t, int32_t, int32_t, int32_t) { Grid4_AfterScroll(i); });
    imgSubToolIcon.connect(
        &forms::Control::MouseMove,
        [this](int16_t i, int16_t, int16_t, float, float) { imgSubToolIcon_MouseMove(i); });
    shell::ConnectIconPress(picSubTool, imgSubToolIcon);
    picSubTool.MouseMove.connect(
        [this](int16_t, int16_t, float, float) { picSubTool_MouseMove(); });
    // A window an icon opens comes up under the pointer, and the strip never
    // sees it leave the icon: no icon stays lit behind that window.
    Deactivate.connect([this] { picSubTool_MouseMove(); });
    shell::LeaveStripAfterBox(picSubTool, [this] { picSubTool_MouseMove(); });
    CmdCSV.Click.connect([this] { CmdCSV_Click(); });
    cmdClose.Click.connect([this] { unload(); });
}

// ---- Loading and closing ---------------------------------------------------------

void frmKankyoSyukei::Form_Load() {
    move(800, 1600);
    LoadSkinPictures();
    // The lists and the sources lie over the left of the tool strip.
    List1.zOrder(0);
    List3.zOrder(0);
    fra(1).zOrder(0);
    mToolIdx = 0;
    // The period is copied once per load, and the aggregations count from these copies; the
    // previous year is mStartYear - 1.
    mStartYear = data::gStartYear;
    mStartMonth = data::gStartMonth;
    mStartDay = data::gStartDay;
    mMonthCnt = MonthCountOf(mStartDay);
    // The one window is loaded again after closing, so these flags must be cleared, or a kind
    // would count as already shown while its tables are new and empty.
    mSyuruiFlg = {};
    mUsedCoefficients = {};
    // Entry 0 is a placeholder, because a row data of 0 in Grid0 means that the row has no link
    // yet. Real links therefore start at 1.
    mTekiyouTbl.assign(1, TekiyouRow{});
    mHimokuCnt = 0;
    mHimokuRyoTbl.clear();
    mHimokuNameTbl.assign(1, "");
    SubGridLayout();
    int16_t count = 0;
    SubReadPackTbl(mPackTbl, count, environment::kPackKind);
    SubReadPackTbl(mNamaGomiTbl, count, environment::kPackRawSetting);
    SubReadPackTbl(mKounyuTbl, count, environment::kPackPurchase);
    // One place more than the months: with 12 months the indexes 0 to 11 are the months and 12 is
    // the year total.
    const size_t cols = static_cast<size_t>(mMonthCnt) + 1;
    // Each packaging kind holds two sets of values, one for each source that S4Opt chooses
    // between.
    mKateiGomiKankyouTbl.assign(mPackTbl.size(),
                                {std::vector<KankyouValue>(cols), std::vector<KankyouValue>(cols)});
    mNamaGomiKankyouTbl = {std::vector<KankyouValue>(cols), std::vector<KankyouValue>(cols)};
    mKounyuKankyouTbl.assign(mKounyuTbl.size(), std::vector<KankyouValue>(cols));
    List3.clear();
    // The entries follow the order of the table, so the list index serves directly as the index
    // into mPackTbl; List1 and mKounyuTbl pair up in the same way.
    for (const PackRow& row : mPackTbl) List3.addItem(row.PackName);
    List1.clear();
    for (const PackRow& row : mKounyuTbl) List1.addItem(row.PackName);
    // The first aggregation hangs on the option's click, so an option 0 that is already set needs
    // the direct call. By now the tables and lists are ready for it.
    if (opt(0).value())
        opt_Click(0);
    else
        opt(0).setValue(true);
    shell::gSubForms->Add(*this);
}

void frmKankyoSyukei::LoadSkinPictures() {
    const std::string folder = shell::SkinFolder();
    for (int16_t i = 0; i < 3; ++i)
        imgSubToolIcon(i).setPicture(
            forms::Picture{folder + "envtool" + std::to_string(i) + ".png"});
    imgSubToolBase(5).setPicture(forms::Picture{folder + "envtoolback.png"});
}

// The window locks the others while it is active, except the picker it
// opened itself: that one must stay usable to link a row.
void frmKankyoSyukei::Form_Activate() {
    shell::SubFormsEnable(mKeyName, 0);
    const shell::CtrForms& subs = *shell::gSubForms;
    // Becomes true at this window itself, so just the entries behind it in the collection are
    // enabled again.
    bool after = false;
    for (int16_t i = 1; i <= subs.COUNT(); ++i) {
        forms::Form* f = subs.Item(i);
        if (f == this) {
            after = true;
        } else if (after && f != nullptr) {
            f->setEnabled(true);
        }
    }
}

void frmKankyoSyukei::Form_QueryUnload() {
    // The ticks are read from the settings when kind 4 is first shown. Before that the controls do
    // not hold the stored choice, and saving them would overwrite it.
    if (mSyuruiFlg[4] != 1) return;
    // The four options in one replace of the file: each key written on its
    // own read and rewrote the whole file again.
    const std::string raw = std::to_string(chk(0).value());
    const std::string bought = std::to_string(chk(1).value());
    const std::string household = std::to_string(chk(2).value());
    const ini::KeyValue keys[] = {{"生ごみ", raw},
                                  {"購入量より", bought},
                                  {"家庭ごみ", household},
                                  {"家庭ごみｵﾌﾟｼｮﾝ", S4Opt(0).value() ? "0" : "1"}};
    if (!ini::WriteIniKeys(kOptSection, keys, shell::gSuitouIni))
        shell::ShowSettingNotSaved("ごみ集計");
}

void frmKankyoSyukei::Form_Unload() {
    mPackTbl.clear();
    mNamaGomiTbl.clear();
    mKounyuTbl.clear();
    mKateiGomiKankyouTbl.clear();
    mKounyuKankyouTbl.clear();
    mTekiyouTbl.assign(1, TekiyouRow{});
    mHimokuRyoTbl.clear();
    // Done while this window is still in the collection; after its removal, the call with -1
    // answers the 0 of Form_Activate.
    shell::gSubForms->AllClose(mKeyName);
    shell::gSubForms->Remove(mKeyName);
    shell::SubFormsEnable(mKeyName, -1);
    ULoadForm();
}

void frmKankyoSyukei::FrmUnLoad(int16_t& pCancel) {
    // While the modal flag is 1 the window stays loaded and pCancel becomes 1, so the caller can
    // tell that closing was refused.
    if (shell::GetModalFlag() == 1) {
        pCancel = 1;
        return;
    }
    unload();
    pCancel = 0;
}

// ---- Layout -------------------------------------------------------------------------

void frmKankyoSyukei::SubGridLayout() {
    forms::FlexGrid* months[] = {&Grid0(0), &Grid1(0), &Grid2(0), &Grid3(0), &Grid4(0), &Grid4(2)};
    const std::vector<std::string> captions = MonthCaptions(mStartMonth, mMonthCnt);
    for (size_t g = 0; g < 6; ++g) {
        forms::FlexGrid& grid = *months[g];
        grid.setCols(mMonthCnt + 1);
        grid.setColWidth(0, 2950);
        for (int32_t c = 1; c <= mMonthCnt; ++c) {
            grid.setColWidth(c, 840);
            // Grid4(2) takes the column widths, so that its months stand under those of Grid4(0),
            // but has no heading row to caption.
            if (g == 5) continue;
            grid.setColAlignment(c, forms::kGridAlignCenter);
            grid.setTextMatrix(0, c, captions[static_cast<size_t>(c - 1)]);
        }
    }
    Grid4(2).setRowHeight(0, 10);
    Grid4(3).setRowHeight(0, 10);
    Grid0(0).setTextMatrix(0, 0, " 費目");
    for (const Caption& c : kGrid1Captions) Grid1(0).setTextMatrix(c.row, 0, c.text);
    for (const Caption& c : kGrid2Captions) Grid2(0).setTextMatrix(c.row, 0, c.text);
    for (const Caption& c : kGrid3Captions) Grid3(0).setTextMatrix(c.row, 0, c.text);
    Grid4(2).setTextMatrix(1, 0, "          ＣＯ2 総排出量");
    Grid4(2).setTextMatrix(2, 0, "     窒素酸化物 総排出量");
    // Thins the row in both grids of a pair; done in one alone, the lines below it would no longer
    // stand level.
    auto separators = [](forms::ControlArray<forms::FlexGrid>& pair,
                         std::initializer_list<int32_t> rows) {
        for (int32_t r : rows) {
            pair(0).setRowHeight(r, 50);
            pair(1).setRowHeight(r, 50);
        }
    };
    separators(Grid1, {3, 6, 9});
    separators(Grid2, {4, 7, 10});
    separators(Grid3, {5, 10});
    auto shadeRows = [this](forms::ControlArray<forms::FlexGrid>& pair,
                            std::initializer_list<int32_t> rows) {
        for (int32_t r : rows) {
            shade(pair(0), r, 1, mMonthCnt);
            shade(pair(1), r, 0, 0);
        }
    };
    // The previous year's lines, numbered as in the caption tables. Both grids of the pair are
    // coloured, the months from column 1 and the totals in their single column.
    shadeRows(Grid1, {2, 5, 8, 11});
    shadeRows(Grid2, {6, 9, 12});
    shadeRows(Grid3, {2, 4, 7, 9, 12, 14});
    for (int32_t r = 0; r <= 2; ++r) {
        shade(Grid4(2), r, 1, mMonthCnt);
        shade(Grid4(3), r, 0, 0);
    }
    // The captions of the three quantities: bought, recycled and thrown away.
    for (int32_t r : {1, 6, 11}) {
        Grid3(0).select(r, 0);
        Grid3(0).setCellForeColor(kBlue);
    }
}

int32_t frmKankyoSyukei::PeriodStart() const {
    return rt::DateSerial(mStartYear, mStartMonth, mStartDay);
}

// ---- Kinds -------------------------------------------------------------------------

void frmKankyoSyukei::ShowItemLabels(const forms::ListBox& list, const std::vector<PackRow>& rows) {
    const int i = list.listIndex();
    // Without a selection both labels are emptied, so the name of an earlier item does not stay
    // beside blank figures.
    if (i < 0 || static_cast<size_t>(i) >= rows.size()) {
        lblPackName.setCaption("");
        lblTani.setCaption("");
    } else {
        lblPackName.setCaption("【 " + rows[static_cast<size_t>(i)].PackName + " 】");
        lblTani.setCaption(rows[static_cast<size_t>(i)].PackTani);
        // Follows the new caption, because the unit starts at the right edge of the name label.
        lblTani.setLeft(lblPackName.left() + lblPackName.width());
    }
    lblPackName.setVisible(true);
    lblTani.setVisible(true);
}

void frmKankyoSyukei::opt_Click(int16_t index) {
    forms::Screen().mousePointer = 11;
    for (int16_t g = 0; g <= 1; ++g) {
        Grid0(g).setVisible(index == 0);
        Grid1(g).setVisible(index == 1);
        Grid2(g).setVisible(index == 2);
        Grid3(g).setVisible(index == 3);
    }
    for (int16_t g = 0; g <= 3; ++g) Grid4(g).setVisible(index == 4);
    List1.setVisible(index == 1);
    List3.setVisible(index == 3);
    lbl.setVisible(index == 1 || index == 3);
    lblPackName.setVisible(false);
    lblTani.setVisible(false);
    // A hidden tool keeps no hover border on the strip.
    if (index != 0 && mToolIdx == 0) picSubTool_MouseMove();
    imgSubToolIcon(0).setVisible(index == 0);
    fra(1).setVisible(index == 4);
    // The labels were hidden above for every kind; the two kinds with a list bring back the name
    // of the item still selected.
    if (index == 1) ShowItemLabels(List1, mKounyuTbl);
    if (index == 3) ShowItemLabels(List3, mPackTbl);
    // Back at kind 0 the months start again from the first one.
    if (index == 0) Grid0(0).setLeftCol(0);
    mSyurui = index;
    SubSyuruiSyukei(index);
    // Set after the aggregation, not before. While SubReadOptions sets the ticks the flag is still
    // 0, so chk_Click and S4Opt_Click return without drawing values that are not there yet.
    mSyuruiFlg[static_cast<size_t>(index)] = 1;
    forms::Screen().mousePointer = 0;
}

// A kind shown before is shown as it was left, unless a coefficient it used
// was changed meanwhile (the category picker of kind 0 reaches the packaging
// settings): then its figures are aggregated again, the ticks kept.
void frmKankyoSyukei::SubSyuruiSyukei(int16_t kind) {
    if (mSyuruiFlg[static_cast<size_t>(kind)] == 1) {
        // Kind 0 uses no coefficients: both lists compared are empty, so it returns here and keeps
        // its rows.
        if (!CoefficientsChanged(kind)) return;
        switch (kind) {
            case 1:
                if (List1.listIndex() >= 0) Syukei1(static_cast<int16_t>(List1.listIndex()));
                break;
            case 2:
                Syukei2();
                break;
            case 3:
                Syukei3();
                break;
            case 4:
                // Unmarked, so that the household garbage is read again too.
                for (PackRow& row : mPackTbl) row.SyukeiFlg = {};
                syukei4();
                break;
            default:
                break;
        }
        return;
    }
    switch (kind) {
        case 1:
            // Selecting the first entry starts Syukei1 through the list's click. An empty list
            // leaves the grids blank.
            if (List1.listCount() > 0) List1.setListIndex(0);
            break;
        case 2:
            Syukei2();
            break;
        case 3:
            if (List3.listCount() > 0) List3.setListIndex(0);
            break;
        case 4:
            // The ticks come first, because Syukei4Draw at the end of syukei4 decides by them
            // which rows to build.
            SubReadOptions();
            syukei4();
            break;
        default:
            break;
    }
}

// Puts three numbers for each row into one flat list in table order, so a plain comparison finds a
// changed value as well as a changed number of rows. Kind 4 draws on the three tables together and
// therefore lists them all.
std::vector<float> frmKankyoSyukei::CoefficientsOfKind(int16_t kind) const {
    std::vector<float> out;
    auto add = [&out](const std::vector<PackRow>& rows) {
        for (const PackRow& row : rows)
            out.insert(out.end(), {row.CO2Keisu, row.ChissoKeisu, row.Juryo});
    };
    if (kind == 1 || kind == 4) add(mKounyuTbl);
    if (kind == 2 || kind == 4) add(mNamaGomiTbl);
    if (kind == 3 || kind == 4) add(mPackTbl);
    return out;
}

// Called at the end of an aggregation, after its tables were refreshed, so that the list holds
// what the drawn figures were worked out with.
void frmKankyoSyukei::NoteCoefficients(int16_t kind) {
    mUsedCoefficients[static_cast<size_t>(kind)] = CoefficientsOfKind(kind);
}

// More than a test: it refreshes the tables of the kind first. The comparison is with what this
// kind last used, not with the table before the refresh, so a change already picked up by kind 1
// is still noticed when kind 4 is shown.
bool frmKankyoSyukei::CoefficientsChanged(int16_t kind) {
    if (kind == 1 || kind == 4) RefreshCoefficients(mKounyuTbl, environment::kPackPurchase);
    if (kind == 2 || kind == 4) RefreshCoefficients(mNamaGomiTbl, environment::kPackRawSetting);
    if (kind == 3 || kind == 4) RefreshCoefficients(mPackTbl, environment::kPackKind);
    return CoefficientsOfKind(kind) != mUsedCoefficients[static_cast<size_t>(kind)];
}

void frmKankyoSyukei::SubReadOptions() {
    // The four options from one version of the file, looked at once.
    const ini::OneLook look(shell::gSuitouIni);
    auto read = [](const char* key, const char* def) {
        return ini::ReadIniStr(kOptSection, key, def, 256, shell::gSuitouIni);
    };
    // A missing key counts as ticked, so without stored settings the three sources are shown and
    // the first choice of S4Opt holds.
    if (read("生ごみ", "1") == "1") chk(0).setValue(1);
    if (read("購入量より", "1") == "1") chk(1).setValue(1);
    const bool household = read("家庭ごみ", "1") == "1";
    if (household) chk(2).setValue(1);
    S4Opt(0).setEnabled(household);
    S4Opt(1).setEnabled(household);
    if (read("家庭ごみｵﾌﾟｼｮﾝ", "0") == "0")
        S4Opt(0).setValue(true);
    else
        S4Opt(1).setValue(true);
}

void frmKankyoSyukei::chk_Click(int16_t) {
    // A new tick only rebuilds the rows from the stored monthly values; no file is read again.
    if (mSyuruiFlg[4] == 0) return;
    Syukei4Draw();
    const bool household = chk(2).value() == 1;
    S4Opt(0).setEnabled(household);
    S4Opt(1).setEnabled(household);
}

void frmKankyoSyukei::S4Opt_Click() {
    if (mSyuruiFlg[4] != 0) Syukei4Draw();
}

void frmKankyoSyukei::imgSubToolIcon_Click(int16_t index) {
    if (index == 0)
        SubKounyuSyukei();
    else if (index == 1)
        SubKankyoGraph();
    else if (index == 2)
        SubKankyoPrint();
}

void frmKankyoSyukei::imgSubToolIcon_MouseMove(int16_t index) {
    shell::FrmDispIconMove(
        picSubTool, [this](int16_t i) -> forms::Image& { return imgSubToolIcon(i); }, mToolIdx,
        index, imgSubToolBase(5));
}

void frmKankyoSyukei::picSubTool_MouseMove() {
    shell::FrmDispIconLeave(
        picSubTool, [this](int16_t i) -> forms::Image& { return imgSubToolIcon(i); }, mToolIdx,
        imgSubToolBase(5));
}

// The month grids have no vertical bar of their own: they follow the
// year-total grid beside them, and the totals' months follow the grid below.
void frmKankyoSyukei::Grid0_AfterScroll() {
    Grid0(0).setTopRow(Grid0(1).topRow());
}

void frmKankyoSyukei::Grid4_AfterScroll(int16_t index) {
    // The totals grid leads up and down, the sums grid sideways. Scrolling Grid4(0) itself matches
    // neither index, so setting its position here cannot start a circle.
    if (index == 1) Grid4(0).setTopRow(Grid4(1).topRow());
    if (index == 2) Grid4(0).setLeftCol(Grid4(2).leftCol());
}

// ---- Kind 0: purchase quantities of picked categories -----------------------------

void frmKankyoSyukei::Grid0_DblClick() {
    if (mSyurui != 0) return;
    forms::FlexGrid& grid = Grid0(0);
    // A click never puts the cursor into the label column, so a double click
    // there takes the row it was made on.
    if (grid.mouseCol() == 0 && grid.mouseRow() >= grid.fixedRows())
        grid.select(grid.mouseRow(), 0);
    if (grid.col() != 0) return;
    const int32_t r = grid.row();
    // The first link finds one entry in the table, adds a second and stores 1 as the row data. A
    // row that already has a link keeps it, so a new pick replaces its entry.
    if (grid.rowData(r) == 0) {
        mTekiyouTbl.push_back(TekiyouRow{});
        grid.setRowData(r, static_cast<int32_t>(mTekiyouTbl.size()) - 1);
    }
    // Keeps room for further picks: 18 rows stay as they are up to 15 links, and the 16th makes
    // them 19. Both grids grow together, or the totals would no longer scroll level with the
    // months.
    if (static_cast<int32_t>(mTekiyouTbl.size()) - 1 > grid.rows() - 3) {
        setRowCount(grid, grid.rows() + 1);
        setRowCount(Grid0(1), Grid0(1).rows() + 1);
    }
    if (!syukeiHooks().showExpensePicker) return;
    // Registered before the picker opens, as the pick comes back through this relay to
    // TekiyouNotify.
    shell::gHimokuNotify->Add(*this);
    syukeiHooks().showExpensePicker(*this);
}

void frmKankyoSyukei::TekiyouNotify(int16_t& pSyori, std::string& pMessage, int16_t& pTekiyouFlg,
                                    int16_t& pCode0, int16_t& pCode1, int16_t& pCode2,
                                    std::string& pTani, int16_t&, int16_t&) {
    // The picker is modeless, so a pick may arrive when this window is not loaded; it is then
    // ignored, as is any pSyori other than 0.
    if (pSyori != 0 || !loaded()) return;
    const std::string tani = rt::Trim(pTani);
    // A category without a unit is refused before the grid or the link table is touched, so the
    // row keeps what it had.
    if (tani.empty()) {
        shell::FncMsgBox("単位が設定されていません。", 0, "");
        return;
    }
    forms::FlexGrid& grid = Grid0(0);
    const std::string name = rt::Trim(pMessage);
    grid.setText(name + "(" + tani + ")");
    // The pick goes to the row that is current when it arrives, which need not be the one
    // double-clicked if the cursor was moved meanwhile.
    const auto link = static_cast<size_t>(grid.rowData(grid.row()));
    if (link >= mTekiyouTbl.size()) return;
    mTekiyouTbl[link] = {name, pTekiyouFlg, {pCode0, pCode1, pCode2}, pTani};
}

void frmKankyoSyukei::SubKounyuSyukei() {
    forms::FlexGrid& grid = Grid0(0);
    const int32_t from = PeriodStart();
    const int32_t to = PeriodEnd(mStartYear, mStartMonth, mStartDay);
    grid.setColWidth(0, 3060);
    mHimokuCnt = 0;
    // Places are counted from 1: index 0 is unused, the months follow, and the year total is last.
    // With 12 months that makes 14 places with the total at 13. The names and links have the same
    // unused first entry, so k means the same row in the three lists.
    mHimokuRyoTbl.assign(1, std::vector<int32_t>(static_cast<size_t>(mMonthCnt) + 2));
    mHimokuNameTbl.assign(1, "");
    std::vector<int32_t> links{0};
    for (int32_t i = 1; i < grid.rows(); ++i) {
        const auto link = static_cast<size_t>(grid.rowData(i));
        // Passes over rows without a link and rows whose link was made by a double click but never
        // received a pick, where the first code is still 0.
        if (link == 0 || link >= mTekiyouTbl.size() || mTekiyouTbl[link].TekiyouCode[0] == 0)
            continue;
        ++mHimokuCnt;
        mHimokuRyoTbl.emplace_back(static_cast<size_t>(mMonthCnt) + 2);
        mHimokuNameTbl.push_back(rt::Trim(grid.textMatrix(i, 0)));
        links.push_back(static_cast<int32_t>(link));
        const auto& code = mTekiyouTbl[link].TekiyouCode;
        std::vector<int32_t> unused;
        SubKounyuSum(mHimokuRyoTbl, from, to, mHimokuCnt, {1, code[0], code[1], code[2]}, unused,
                     false, mMonthCnt);
    }
    // The names and links were collected above, so the grid can be emptied and filled from the
    // top. Gaps close up: picks in the rows 2 and 5 come back in the rows 1 and 2, each with its
    // link moved along.
    for (int32_t i = 1; i < grid.rows(); ++i) {
        for (int32_t c = 0; c < grid.cols(); ++c) grid.setTextMatrix(i, c, "");
        grid.setRowData(i, 0);
        Grid0(1).setTextMatrix(i, 0, "");
    }
    for (int16_t k = 1; k <= mHimokuCnt; ++k) {
        const auto& sums = mHimokuRyoTbl[static_cast<size_t>(k)];
        grid.setTextMatrix(k, 0, mHimokuNameTbl[static_cast<size_t>(k)]);
        grid.setRowData(k, links[static_cast<size_t>(k)]);
        for (int32_t m = 1; m <= mMonthCnt; ++m)
            grid.setTextMatrix(k, m, NumText(sums[static_cast<size_t>(m)]));
        Grid0(1).setTextMatrix(k, 0, NumText(sums[static_cast<size_t>(mMonthCnt) + 1]));
    }
}

// ---- Kind 1: one purchase item -----------------------------------------------------

void frmKankyoSyukei::Syukei1(int16_t item) {
    if (item < 0 || static_cast<size_t>(item) >= mKounyuTbl.size()) return;
    // Comes before the reference to the row is taken, so the calculation below works with the
    // settings as they are now.
    RefreshCoefficients(mKounyuTbl, environment::kPackPurchase);
    const PackRow& row = mKounyuTbl[static_cast<size_t>(item)];
    // Needed because Syukei1Draw leaves the emission cells untouched when a coefficient is
    // missing; the figures of the item shown before would otherwise remain.
    clearCells(Grid1(0));
    clearCells(Grid1(1));
    ShowItemLabels(List1, mKounyuTbl);
    Grid1(0).setTextMatrix(1, 0,
                           row.PackTani.empty() ? " 購入量" : " 購入量(" + row.PackTani + ")");
    KounyuYear thisYear, previous;
    SyukeiKounyuYears(row, mStartYear, mStartMonth, mStartDay, mMonthCnt, thisYear, previous);
    // Both years are multiplied by the present coefficients, so a difference between them comes
    // from the quantity alone.
    Syukei1Draw(thisYear.qty, thisYear.amounts, row.CO2Keisu, row.ChissoKeisu, 0);
    Syukei1Draw(previous.qty, previous.amounts, row.CO2Keisu, row.ChissoKeisu, 1);
    NoteCoefficients(1);
}

void frmKankyoSyukei::Syukei1Draw(const std::vector<int32_t>& qty,
                                  const std::vector<int32_t>& amount, float co2, float chisso,
                                  int yearFlg) {
    // The flag 1 moves every line down by one, from this year to the previous: ＣＯ2 goes to row 7
    // or to row 8.
    const int32_t q = 1 + yearFlg, a = 4 + yearFlg, c = 7 + yearFlg, n = 10 + yearFlg;
    float qtyTotal = 0, co2Total = 0, chissoTotal = 0;
    int32_t amountTotal = 0;
    forms::FlexGrid& grid = Grid1(0);
    for (int32_t m = 1; m <= mMonthCnt; ++m) {
        const auto quantity = static_cast<float>(qty[static_cast<size_t>(m)]);
        grid.setTextMatrix(q, m, NumText(quantity));
        qtyTotal += quantity;
        grid.setTextMatrix(a, m, NumText(amount[static_cast<size_t>(m)]));
        // Stops at the limit of 32 bits instead of wrapping round to a negative total.
        amountTotal = rt::satAdd32(amountTotal, amount[static_cast<size_t>(m)]);
        // A coefficient of 0 or less counts as not registered: the months stay blank and the total
        // says so. Otherwise a quantity of 4 at 2.5 gives 10.
        if (co2 > 0) {
            const float v = co2 * quantity;
            grid.setTextMatrix(c, m, NumText(v));
            co2Total += v;
        }
        if (chisso > 0) {
            const float v = chisso * quantity;
            grid.setTextMatrix(n, m, NumText(v));
            chissoTotal += v;
        }
    }
    forms::FlexGrid& totals = Grid1(1);
    totals.setTextMatrix(q, 0, NumText(qtyTotal));
    totals.setTextMatrix(a, 0, NumText(amountTotal));
    totals.setTextMatrix(c, 0, co2 > 0 ? NumText(co2Total) : "係数未登録");
    totals.setTextMatrix(n, 0, chisso > 0 ? NumText(chissoTotal) : "係数未登録");
}

// ---- Kind 2: raw garbage ---------------------------------------------------------

void frmKankyoSyukei::Syukei2() {
    RefreshCoefficients(mNamaGomiTbl, environment::kPackRawSetting);
    clearCells(Grid2(0));
    clearCells(Grid2(1));
    auto year = [&](int yearFlg) {
        PieceTable pieces{};
        std::array<int32_t, 3> yearPieces{};
        // Opened inside the pass, so that for the previous year it happens after the switch below.
        environment::OpenDust1();
        ReadRawGarbage(
            pieces, rt::DateSerial(mStartYear - yearFlg, mStartMonth, mStartDay),
            PeriodEnd(static_cast<int16_t>(mStartYear - yearFlg), mStartMonth, mStartDay));
        Syukei2Read(pieces, yearFlg, yearPieces);
        Syukei2Draw(pieces, yearPieces, yearFlg);
    };
    year(0);
    {
        // Lives for this block alone, around the pass for the previous year.
        data::NendoSwitch previous(static_cast<int16_t>(data::gNendo - 1));
        year(1);
    }
    NoteCoefficients(2);
}

void frmKankyoSyukei::Syukei2Read(const PieceTable& pieces, int yearFlg,
                                  std::array<int32_t, 3>& yearPieces) {
    // The two emission coefficients come from the first row, while the weights come from the first
    // three, one for each size. A missing row weighs 0.
    const PackRow first = mNamaGomiTbl.empty() ? PackRow{} : mNamaGomiTbl[0];
    std::vector<KankyouValue>& out = mNamaGomiKankyouTbl[static_cast<size_t>(yearFlg)];
    KankyouValue total;
    for (int i = 0; i < mMonthCnt; ++i) {
        float weight = 0;
        for (size_t j = 0; j < 3; ++j) {
            const int32_t n = pieces[static_cast<size_t>(i)][j];
            // Pieces of 2, 1 and 4 at weights of 3, 2 and 1 give 6 + 2 + 4 = 12; a ＣＯ2 coefficient
            // of 0.5 then makes 6 for the month.
            weight += static_cast<float>(n) * (j < mNamaGomiTbl.size() ? mNamaGomiTbl[j].Juryo : 0);
            yearPieces[j] = rt::satAdd32(yearPieces[j], n);
        }
        KankyouValue& v = out[static_cast<size_t>(i)];
        v.ryo = weight;
        // Rounded month by month before it is added, so the year is the sum of the monthly values
        // kept here. Kind 4 reads these same values.
        v.co2 = static_cast<float>(RoundThousandths(first.CO2Keisu * weight));
        v.chisso = static_cast<float>(RoundThousandths(first.ChissoKeisu * weight));
        total.ryo += v.ryo;
        total.co2 += v.co2;
        total.chisso += v.chisso;
    }
    out[static_cast<size_t>(mMonthCnt)] = total;
}

void frmKankyoSyukei::Syukei2Draw(const PieceTable& pieces,
                                  const std::array<int32_t, 3>& yearPieces, int yearFlg) {
    const PackRow first = mNamaGomiTbl.empty() ? PackRow{} : mNamaGomiTbl[0];
    const std::vector<KankyouValue>& v = mNamaGomiKankyouTbl[static_cast<size_t>(yearFlg)];
    forms::FlexGrid& grid = Grid2(0);
    for (int i = 0; i < mMonthCnt; ++i) {
        const auto& month = v[static_cast<size_t>(i)];
        // The grid has no lines for last year's pieces, so these are drawn for this year alone;
        // the weight and emissions are drawn for both.
        if (yearFlg == 0)
            for (int j = 0; j < 3; ++j)
                grid.setTextMatrix(1 + j, i + 1,
                                   NumText(pieces[static_cast<size_t>(i)][static_cast<size_t>(j)]));
        grid.setTextMatrix(5 + yearFlg, i + 1, NumText(month.ryo));
        if (first.CO2Keisu > 0) grid.setTextMatrix(8 + yearFlg, i + 1, NumText(month.co2));
        if (first.ChissoKeisu > 0) grid.setTextMatrix(11 + yearFlg, i + 1, NumText(month.chisso));
    }
    forms::FlexGrid& totals = Grid2(1);
    const auto& year = v[static_cast<size_t>(mMonthCnt)];
    if (yearFlg == 0)
        for (int j = 0; j < 3; ++j)
            totals.setTextMatrix(1 + j, 0, NumText(yearPieces[static_cast<size_t>(j)]));
    totals.setTextMatrix(5 + yearFlg, 0, NumText(year.ryo));
    totals.setTextMatrix(8 + yearFlg, 0, first.CO2Keisu > 0 ? NumText(year.co2) : kNoCoefficient);
    totals.setTextMatrix(11 + yearFlg, 0,
                         first.ChissoKeisu > 0 ? NumText(year.chisso) : kNoCoefficient);
}

// ---- Kind 3: household garbage of one packaging kind ---------------------------------

void frmKankyoSyukei::Syukei3() {
    const int sel = List3.listIndex();
    // Also reached from SubSyuruiSyukei without a click, so the selection is checked here and not
    // just in the list's handler.
    if (sel < 0 || static_cast<size_t>(sel) >= mPackTbl.size()) return;
    forms::Screen().mousePointer = 11;
    RefreshCoefficients(mPackTbl, environment::kPackKind);
    const PackRow& row = mPackTbl[static_cast<size_t>(sel)];
    ShowItemLabels(List3, mPackTbl);
    clearCells(Grid3(0));
    clearCells(Grid3(1));
    auto year = [&](int yearFlg) {
        PackTable table{};
        environment::OpenDust2();
        environment::OpenSuiSub();
        ReadPackQuantities(
            table, rt::DateSerial(mStartYear - yearFlg, mStartMonth, mStartDay),
            PeriodEnd(static_cast<int16_t>(mStartYear - yearFlg), mStartMonth, mStartDay),
            row.PackCode, 0);
        Syukei3Draw(table, row.CO2Keisu, yearFlg);
    };
    year(0);
    {
        data::NendoSwitch previous(static_cast<int16_t>(data::gNendo - 1));
        year(1);
    }
    NoteCoefficients(3);
    forms::Screen().mousePointer = 0;
}

void frmKankyoSyukei::Syukei3Draw(const PackTable& table, float co2, int yearFlg) {
    // Pairs of quantity row and ＣＯ2 row. For recycling, q = 1, these are 6 and 8, or 7 and 9 with
    // the flag of the previous year.
    static const int32_t kRows[6] = {1, 3, 6, 8, 11, 13};
    std::array<int32_t, 3> yearQty{};
    std::array<float, 3> yearCO2{};
    forms::FlexGrid& grid = Grid3(0);
    for (int i = 0; i < mMonthCnt; ++i) {
        for (size_t q = 0; q < 3; ++q) {
            const int32_t value = table[static_cast<size_t>(i)][q];
            grid.setTextMatrix(kRows[2 * q] + yearFlg, i + 1, NumText(value));
            yearQty[q] = rt::satAdd32(yearQty[q], value);
            const float e = static_cast<float>(value) * co2;
            // The year adds the unrounded values and is rounded once at the end, so it may differ
            // slightly from the sum of the months shown.
            yearCO2[q] += e;
            if (co2 > 0)
                grid.setTextMatrix(kRows[2 * q + 1] + yearFlg, i + 1, NumText(RoundThousandths(e)));
        }
    }
    for (size_t q = 0; q < 3; ++q) {
        Grid3(1).setTextMatrix(kRows[2 * q] + yearFlg, 0, NumText(yearQty[q]));
        Grid3(1).setTextMatrix(kRows[2 * q + 1] + yearFlg, 0,
                               co2 > 0 ? NumText(RoundThousandths(yearCO2[q])) : kNoCoefficient);
    }
}

void frmKankyoSyukei::Syukei3Store(const PackTable& table, size_t row, int source) {
    PackRow& pack = mPackTbl[row];
    // Marks this source as read, so syukei4 passes the kind over until the mark is cleared. The
    // emissions are stored already multiplied, which is why a changed coefficient needs the marks
    // cleared and the values stored anew.
    pack.SyukeiFlg[static_cast<size_t>(source)] = 1;
    std::vector<KankyouValue>& out = mKateiGomiKankyouTbl[row][static_cast<size_t>(source)];
    KankyouValue& year = out[static_cast<size_t>(mMonthCnt)];
    year = {};
    for (int i = 0; i < mMonthCnt; ++i) {
        const auto& m = table[static_cast<size_t>(i)];
        // Bought, recycled and thrown away count together at one coefficient: 5, 3 and 2 pieces at
        // 0.5 are stored as 10 and 5.
        const auto quantity = static_cast<float>(rt::satAdd32(rt::satAdd32(m[0], m[1]), m[2]));
        KankyouValue& v = out[static_cast<size_t>(i)];
        v.ryo = quantity;
        v.co2 = quantity * pack.CO2Keisu;
        year.ryo += v.ryo;
        year.co2 += v.co2;
    }
}

// ---- Kind 4: emission totals ------------------------------------------------------

void frmKankyoSyukei::syukei4() {
    forms::Screen().mousePointer = 11;
    const int32_t from = PeriodStart();
    const int32_t to = PeriodEnd(mStartYear, mStartMonth, mStartDay);
    RefreshCoefficients(mKounyuTbl, environment::kPackPurchase);
    RefreshCoefficients(mPackTbl, environment::kPackKind);
    // The raw garbage is weighed again even when kind 2 was shown: its
    // settings may have changed since.
    mSyurui = 2;
    Syukei2();
    // Syukei2 has just filled the grids of kind 2 and noted its coefficients, so showing that kind
    // next need not read the files again.
    mSyuruiFlg[2] = 1;
    mSyurui = 4;
    data::OpenSuitou();
    const size_t cols = static_cast<size_t>(mMonthCnt) + 2;
    std::vector<CategoryRef> refs;
    for (const PackRow& row : mKounyuTbl)
        refs.push_back({1, row.HimokuCode0, row.HimokuCode1, row.HimokuCode2});
    std::vector<std::vector<int32_t>> qtys(mKounyuTbl.size(), std::vector<int32_t>(cols));
    // The results come back in the order of refs, which is that of mKounyuTbl, so qtys[i] belongs
    // to item i.
    SubKounyuSums(qtys, from, to, refs, mMonthCnt);
    for (size_t i = 0; i < mKounyuTbl.size(); ++i) {
        const PackRow& row = mKounyuTbl[i];
        const std::vector<int32_t>& qty = qtys[i];
        std::vector<KankyouValue>& out = mKounyuKankyouTbl[i];
        KankyouValue& year = out[static_cast<size_t>(mMonthCnt)];
        // The store is kept between aggregations, and the year is built by adding, so it has to
        // start again from zero.
        year = {};
        for (int m = 0; m < mMonthCnt; ++m) {
            // The sums count months from 1 and the store from 0, so month m is taken from place m
            // + 1.
            const auto quantity = static_cast<float>(qty[static_cast<size_t>(m) + 1]);
            out[static_cast<size_t>(m)] = {quantity, row.CO2Keisu * quantity,
                                           row.ChissoKeisu * quantity};
            year.ryo += quantity;
            year.co2 += out[static_cast<size_t>(m)].co2;
            year.chisso += out[static_cast<size_t>(m)].chisso;
        }
    }
    environment::OpenDust2();
    environment::OpenSuiSub();
    // Testing the first mark is enough, because both sources are stored in the same run of the
    // loop below.
    std::vector<size_t> unread;
    for (size_t k = 0; k < mPackTbl.size(); ++k)
        if (mPackTbl[k].SyukeiFlg[0] == 0) unread.push_back(k);
    // Mode 1 fills source 0 and mode 2 source 1. Each mode is read once for all packaging kinds
    // together, and the loop is skipped when nothing is unread.
    for (int16_t mode = 1; !unread.empty() && mode <= 2; ++mode) {
        std::map<int16_t, PackTable> tables;
        ReadAllPackQuantities(tables, from, to, mode);
        for (size_t k : unread) {
            const auto found = tables.find(mPackTbl[k].PackCode);
            // A kind without entries in the period is stored as zeros and marked as read, so old
            // values do not stay behind.
            Syukei3Store(found != tables.end() ? found->second : PackTable{}, k, mode - 1);
        }
    }
    Syukei4Draw();
    NoteCoefficients(4);
    forms::Screen().mousePointer = 0;
}

// The totals add the values as shown, so that a column adds up on paper.
void frmKankyoSyukei::Syukei4Draw() {
    forms::FlexGrid& months = Grid4(0);
    forms::FlexGrid& years = Grid4(1);
    months.setRedraw(false);
    years.setRedraw(false);
    // Cut back to the heading and built up again, so the rows of a source that is no longer ticked
    // disappear.
    months.setRows(1);
    years.setRows(1);
    const size_t n = static_cast<size_t>(mMonthCnt);
    std::vector<double> co2Sum(n + 1), chissoSum(n + 1);
    int32_t r = 1;
    // Writes one source into the rows from row on and adds it to the sums. The last place of the
    // values, m == n, is the year and goes to the totals grid; packaging passes false and takes a
    // single row without nitrogen oxides.
    auto put = [&](int32_t row, const std::vector<KankyouValue>& values, bool withChisso) {
        for (size_t m = 0; m <= n; ++m) {
            double shown = 0;
            const std::string co2 = EmissionText(values[m].co2, shown);
            co2Sum[m] += shown;
            if (m < n)
                months.setTextMatrix(row, static_cast<int32_t>(m) + 1, co2);
            else
                years.setTextMatrix(row, 0, co2);
            if (!withChisso) continue;
            const std::string chisso = EmissionText(values[m].chisso, shown);
            chissoSum[m] += shown;
            if (m < n)
                months.setTextMatrix(row + 1, static_cast<int32_t>(m) + 1, chisso);
            else
                years.setTextMatrix(row + 1, 0, chisso);
        }
    };
    auto addRows = [&](int32_t count) {
        // Rows added again also get the normal height back, so a separator of an earlier drawing
        // does not leave a thin line among the data.
        setRowCount(months, months.rows() + count);
        setRowCount(years, years.rows() + count);
    };
    auto separator = [&](int32_t row) {
        months.setRowHeight(row, 50);
        years.setRowHeight(row, 50);
    };
    if (chk(0).value() == 1) {
        addRows(3);
        months.setTextMatrix(1, 0, "生ごみ               ＣＯ2");
        months.setTextMatrix(2, 0, "                窒素酸化物");
        put(1, mNamaGomiKankyouTbl[0], true);
        separator(3);
        // Two rows and a separator are used up. Three purchase items then take the rows 4 to 9
        // with their separator at 10, and packaging starts at 11; without raw garbage everything
        // begins at row 1.
        r = 4;
    }
    if (chk(1).value() == 1) {
        addRows(2 * static_cast<int32_t>(mKounyuTbl.size()) + 1);
        for (size_t i = 0; i < mKounyuTbl.size(); ++i) {
            months.setTextMatrix(r, 0, Name20(mKounyuTbl[i].PackName) + " ＣＯ2");
            months.setTextMatrix(r + 1, 0, std::string(16, ' ') + "窒素酸化物");
            put(r, mKounyuKankyouTbl[i], true);
            r += 2;
        }
        if (!mKounyuTbl.empty()) {
            separator(r);
            ++r;
        }
    }
    if (chk(2).value() == 1) {
        addRows(static_cast<int32_t>(mPackTbl.size()));
        // Both sources were stored by syukei4, so switching S4Opt picks the other set without
        // reading.
        const size_t s = S4Opt(0).value() ? 0 : 1;
        for (size_t k = 0; k < mPackTbl.size(); ++k) {
            months.setTextMatrix(r, 0, Name20(mPackTbl[k].PackName) + " ＣＯ2");
            put(r, mKateiGomiKankyouTbl[k][s], false);
            ++r;
        }
    }
    // The sums cover the ticked sources only, and with none ticked they are written as zero,
    // replacing what an earlier drawing left.
    for (size_t m = 0; m < n; ++m) {
        Grid4(2).setTextMatrix(1, static_cast<int32_t>(m) + 1, EmissionText(co2Sum[m]));
        Grid4(2).setTextMatrix(2, static_cast<int32_t>(m) + 1, EmissionText(chissoSum[m]));
    }
    Grid4(3).setTextMatrix(1, 0, EmissionText(co2Sum[n]));
    Grid4(3).setTextMatrix(2, 0, EmissionText(chissoSum[n]));
    if (months.rows() > 1) {
        months.setTopRow(1);
        years.setTopRow(1);
    }
    // Short lists are filled up with blank rows to 20, in both grids alike so that they scroll
    // together.
    if (months.rows() < 20) {
        setRowCount(months, 20);
        setRowCount(years, 20);
    }
    months.setRedraw(true);
    years.setRedraw(true);
}

// ---- The one window -----------------------------------------

frmKankyoSyukei& theKankyoSyukei() {
    // Made at the first call and kept afterwards; closing unloads the form but does not destroy
    // the object, so Form_Load has to set the state afresh.
    static std::unique_ptr<frmKankyoSyukei> window;
    if (!window) window = std::make_unique<frmKankyoSyukei>();
    return *window;
}

}  // namespace envreports
