// The breakdown windows' shared work: opening, the sums of the period and of
// its comparison, the list, the totals pane, the graph hand-over and closing.
#include "aggregation/UchiwakeWindow.h"

#include <algorithm>

#include "aggregation/SyukeiBook.h"
#include "aggregation/graph_frm.h"
#include "data/NendoSwitch.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "platform/base/Bytes.h"
#include "platform/draw/Color.h"
#include "shell/basKakeiOpen.h"
#include "shell/basSkin.h"
#include "shell/basSkinImages.h"

namespace aggregation {

namespace {

// Twips. DrawTotals builds its eight bands on the same height, and design sizes p3 from it.
constexpr int32_t kRowHeight = 280;
constexpr int32_t kNameWidth = 1800;
constexpr int32_t kAmountWidth = 1260;
constexpr int32_t kLabelBoxWidth = 2000;
// Counts the header, so a short list is padded to 18 body rows.
constexpr int32_t kMinRows = 19;
constexpr forms::Color kOwnRowColor = draw::RGB(255, 255, 192);
constexpr forms::Color kLabelCellColor = draw::RGB(255, 255, 175);
constexpr forms::Color kBlack = draw::RGB(0, 0, 0);

// Reads entry i by value. An index below 0 or past the end gives a default T, so a missing entry
// reads as 0 or as a blank item instead of running off the vector.
template <class T>
T at(const std::vector<T>& v, int64_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[static_cast<std::size_t>(i)] : T{};
}

std::string dayText(int16_t y, int16_t m, int16_t d) {
    return std::to_string(y) + "年" + std::to_string(m) + "月" + std::to_string(d) + "日";
}

}  // namespace

// Level 1 breaks a 費目 down by code2. Any other level breaks a 内訳 down by code3.
UchiwakeWindow::UchiwakeWindow(const std::string& name, int16_t level)
    : Form(name), mLevel(level) {}

// Kept out of the constructor because grid() is pure virtual in this class and needs the derived
// window's grid. The event links made here are what bring Form_Load, Form_Activate and Form_Unload
// into play.
void UchiwakeWindow::design(const std::string& caption, const std::string& listLabel) {
    setCaption(caption);
    setBorderStyle(3);
    setClientSize(7500, 6420);
    Label2.setCaption(listLabel);
    Label2.move(120, 180, 1080, 255);
    Label1.move(1260, 180, 4200, 255);
    Label4.setCaption("＜集計期間＞");
    Label4.move(120, 540, 1320, 255);
    Label3.move(1500, 540, 4200, 255);
    grid().move(120, 960, 4620, 5340);
    grid().setCols(2);
    grid().setRows(kMinRows);
    grid().setFixedRows(1);
    grid().setFixedCols(0);
    grid().setSelectionMode(forms::kSelByRow);
    // Tall enough for the eight bands of DrawTotals: 8 * 280 + 60 = 2300.
    p3.move(4920, 960, 2460, 8 * kRowHeight + 60);
    p3.setAutoRedraw(true);
    picSubTool.move(6480, 0, 1020, 900);
    imgSubToolIcon.add(0, &picSubTool).move(90, 90, 840, 720);
    imgSubToolIcon(0).setToolTipText("グラフ");
    // Stays hidden and only lends its picture. Index 5 must exist, since Form_Load and the icon
    // strip both ask for imgSubToolBase(5).
    imgSubToolBase.add(5).setVisible(false);
    btnRet.setCaption("戻る");
    btnRet.move(6180, 5925, 1200, 375);
    btnRet.setCancel(true);
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
    btnRet.Click.connect([this] { btnRet_Click(); });
    imgSubToolIcon.connect(&forms::Control::Click, [this](int16_t i) { imgSubToolIcon_Click(i); });
    mSubTool.connect(imgSubToolIcon);
}

const std::vector<HimokuItem>& UchiwakeWindow::ShownList() const {
    return mLevel == 1 ? mLists.uchiwake : mLists.uchiwake2;
}

// The sums are indexed by this code, not by the entry's place in the list.
int32_t UchiwakeWindow::CodeAt(const HimokuItem& e) const {
    return mLevel == 1 ? e.code2 : e.code3;
}

// ---- Opening ---------------------------------------------------------------------------------

void UchiwakeWindow::Form_Load() {
    // The opener's fields and mLists must be filled before the load, as everything below reads
    // them. The sums come before FillList and DrawTotals, which only show what SumPeriod stored.
    LoadStart();
    shell::FrmDispScale(*this, 0);
    const std::string folder = shell::SkinFolder();
    imgSubToolIcon(0).setPicture(forms::Picture{folder + "toolgraph.png"});
    imgSubToolBase(5).setPicture(forms::Picture{folder + "toolbase5.png"});
    picSubTool.setPicture(forms::Picture{folder + "toolbase5.png"});
    // The icons count from 0, so -1 matches none and no hover of an earlier load is carried over.
    mSubTool.hovered = -1;
    int32_t from = 0;
    int32_t to = 0;
    data::GetFrToDate(from, to);
    LayoutGrid();
    // The reference keeps the temporary item that at() returns alive to the end of the function. A
    // parent entry outside its list gives a blank name.
    const HimokuItem& shownParent =
        mLevel == 1 ? at(mLists.himoku, mUchiwakeCode1) : at(mLists.uchiwake, mUchiwakeCode2);
    Label1.setCaption(rt::Trim(shownParent.name) + "の集計");
    SumPeriod(from, to, mLists.slips, mLists.slipCnt, mSums, mTotal);
    FillList(mSums, 1);
    // Same test as in LayoutGrid, which creates column 2 only for mode 0.
    if (mMode == 0) {
        SumComparison(from, to);
        FillList(mPreSums, 2);
    }
    DrawTotals();
    Label3.setCaption(dayText(data::GetFrYear(), data::GetFrMonth(), data::GetFrDay()) + "～" +
                      dayText(data::GetToYear(), data::GetToMonth(), data::GetToDay()));
}

void UchiwakeWindow::LayoutGrid() {
    forms::FlexGrid& g = grid();
    g.setColWidth(0, kNameWidth);
    g.setTextMatrix(0, 0, mLevel == 1 ? "内　訳" : "内訳２");
    g.setTextMatrix(0, 1, "集計金額");
    if (mMode == 0) {
        // design made two columns, so the third has to exist before its width and heading are set.
        g.setCols(3);
        g.setColWidth(1, kAmountWidth);
        g.setColWidth(2, kAmountWidth);
        g.setTextMatrix(0, 2, mKikan == 1 ? "前月利用金額" : "前年利用金額");
    } else {
        g.setCols(2);
        g.setColWidth(1, kAmountWidth);
    }
    for (int c = 1; c < g.cols(); ++c) g.setColAlignment(c, forms::kGridAlignRight);
    // Entry 0 is not shown. Raising the size to at least 1 first keeps an empty list at 0 rows
    // instead of wrapping the unsigned subtraction.
    const auto count = static_cast<int32_t>(std::max<std::size_t>(ShownList().size(), 1) - 1);
    // 17 entries still get 19 rows with one left blank, 18 fill the 19 exactly, and 19 entries
    // need 20.
    g.setRows(count > kMinRows - 2 ? count + 1 : kMinRows);
    // The parent's own lines stand in the first row.
    g.setCell(forms::CellProp::BackColor, 1, 0, 1, g.cols() - 1, kOwnRowColor);
}

void UchiwakeWindow::SumPeriod(int32_t from, int32_t to, const std::vector<KyuyoMeisaiKey>& slips,
                               int16_t slipCnt, std::vector<int32_t>& sums, int32_t& total) const {
    const HimokuItem himoku = at(mLists.himoku, mUchiwakeCode1);
    const std::vector<HimokuItem>& list = ShownList();
    // The last entry's code bounds the sums, so the list has to end with its highest code. If that
    // code is 5, the sums run from 0 to 5 even when no entry has code 3 or 4. A list without
    // entries gives the bound 0.
    const HimokuItem last = list.size() > 1 ? list.back() : HimokuItem{};
    if (mLevel == 1) {
        SyukeiUchiwake(himoku.code1, last.code2, from, to, sums, total, mOpt, slips, slipCnt,
                       shell::gSyukeiMode);
    } else {
        const HimokuItem uchiwake = at(mLists.uchiwake, mUchiwakeCode2);
        SyukeiUchiwake2(himoku.code1, uchiwake.code2, last.code3, from, to, sums, total, mOpt,
                        slips, slipCnt, shell::gSyukeiMode);
    }
}

void UchiwakeWindow::SumComparison(int32_t from, int32_t to) {
    if (mKikan != 2) {
        // Moves only the local copies of the bounds. Form_Load keeps the period it shows.
        data::GetPrevKikan(from, to);
        SumPeriod(from, to, mLists.slips2, mLists.slipCnt2, mPreSums, mPreTotal);
        return;
    }
    // The year is compared with the previous fiscal year, as the period tab
    // does, over that year's files and the slips its pass listed.
    data::NendoSwitch previous(static_cast<int16_t>(data::gNendo - 1));
    // If the year's range cannot be read, the bounds stay 0 to -1, a range that holds no day, and
    // the three files are not opened here.
    int32_t yearFrom = 0;
    int32_t yearTo = -1;
    if (ReadYearRange(yearFrom, yearTo)) {
        data::OpenSuitou();
        data::OpenBunkatu();
        data::OpenKyuyoKingaku();
    }
    SumPeriod(yearFrom, yearTo, mLists.slips2, mLists.slipCnt2, mPreSums, mPreTotal);
}

void UchiwakeWindow::FillList(const std::vector<int32_t>& sums, int32_t column) {
    forms::FlexGrid& g = grid();
    const std::vector<HimokuItem>& list = ShownList();
    const auto count = static_cast<int32_t>(std::max<std::size_t>(list.size(), 1) - 1);
    for (int32_t i = 1; i <= count; ++i) {
        // mOrder turns a display row into a list entry. With mOrder[1] = 3 and code 7 on entry 3,
        // row 1 shows sums[7]. An order that is too short reads as 0 and leaves the row blank.
        const int16_t a = at(mOrder, i);
        if (a < 1 || static_cast<std::size_t>(a) >= list.size()) continue;
        const HimokuItem& e = list[static_cast<std::size_t>(a)];
        if (column == 1) {
            g.setTextMatrix(i, 0, rt::Trim(e.name));
            // Keeps the list entry with the row, because the row number follows the display order
            // and not the list.
            if (mLevel == 1) g.setRowData(i, a);
        }
        g.setTextMatrix(i, column, AmountText(at(sums, CodeAt(e))));
    }
}

void UchiwakeWindow::DrawTotals() {
    const int32_t h = kRowHeight;
    const double width = p3.scaleWidth();
    p3.cls();
    p3.setDrawStyle(0);
    // Boxes fill bands 0, 2, 4 and 6, at heights 0, 560, 1120 and 1680. They are painted before
    // the rules and texts, which would otherwise be covered.
    for (int k = 0; k <= 3; ++k)
        p3.line(0, 2 * k * h, kLabelBoxWidth, 2 * k * h + h, kLabelCellColor,
                draw::BoxMode::FilledBox);
    for (int j = 1; j <= 8; ++j) p3.line(0, j * h, width, j * h, kBlack);
    const auto label = [&](int row, const char* text) {
        p3.setCurrentX(20);
        p3.setCurrentY(row * h + 50);
        p3.print(text);
    };
    // Right-aligned: the text's own width and a margin of 50 are taken off the pane's width.
    const auto value = [&](int row, int32_t amount) {
        const std::string text = AmountText(amount);
        p3.setCurrentX(width - p3.textWidth(text) - 50);
        p3.setCurrentY(row * h + 50);
        p3.print(text);
    };
    label(0, " 実 収 入 合 計");
    label(2, " 実 支 出 合 計");
    label(4, "  費 目 合 計");
    value(1, mInSum1);
    value(3, mOutSum1);
    // At the first level the window's own total is the 費目's. At the second the 費目's total comes
    // from the opener in mOutSum2, and the window's own total moves down to the 内訳 band.
    if (mLevel == 1) {
        value(5, mTotal);
    } else {
        label(6, "  内 訳 合 計");
        value(5, mOutSum2);
        value(7, mTotal);
    }
}

void UchiwakeWindow::Form_Activate() {
    shell::SubFormsEnable(name(), 0);
}

// ---- Graph, tool strip and closing -----------------------------------------------------------

GraphHandOver UchiwakeWindow::GraphData() const {
    GraphHandOver h;
    // Slot 1 holds expenses and slot 0 income. Only the slot in use gets its flag set.
    const int slot = mOpt == 1 ? 1 : 0;
    h.opt = static_cast<int16_t>(slot);
    h.syori = mLevel;
    h.tbl[slot] = mSums;
    h.hasTbl[slot] = true;
    h.inJun = mOrder;
    // 0 means no comparison. With mMode 0, mKikan 1 gives 2 and any other gives 3, and the
    // comparison sums go along in the same slot.
    h.hikakuMode = mMode != 0 ? 0 : mKikan == 1 ? 2 : 3;
    if (mMode == 0) {
        h.preTbl[slot] = mPreSums;
        h.hasPreTbl[slot] = true;
    }
    h.lists[slot] = ShownList();
    return h;
}

void UchiwakeWindow::imgSubToolIcon_Click(int16_t index) {
    if (index != 0) return;
    ShowGraph(GraphData(), mLevel == 1 ? this : nullptr);
}

void UchiwakeWindow::btnRet_Click() {
    unload();
}

// cancel is left as it came, so this handler does not stop the closing. UnloadEnd runs last, when
// both sum vectors are already empty.
void UchiwakeWindow::Form_Unload(int16_t& /*cancel*/) {
    mSums.clear();
    mPreSums.clear();
    shell::SubFormsEnable(name(), -1);
    UnloadEnd();
}

}  // namespace aggregation
