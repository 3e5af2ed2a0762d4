// Drawing the graph window: the scan, the three charts with the colour list,
// the list of positions, and the hand-over to the graph print.
#include <string>

#include "aggregation/GraphHooks.h"
#include "aggregation/graph_frm.h"
#include "platform/draw/Color.h"

namespace aggregation {

namespace {

// Turns the handed-over figures into chart data, list rows and a print request. SubGraphMaxMin
// scans the current list; the bar routines then draw a window of mShownCnt positions starting
// after mFirstRow, while the pie takes the whole list. Colours are read once from Grh and kept in
// mColours, so a position keeps its colour while the bars scroll, in the pie and in the list.
constexpr forms::Color kWhite = draw::RGB(255, 255, 255);
constexpr int32_t kSwatchWidth = 200;
constexpr int32_t kNumberWidth = 400;

// The text serves both as series label and as legend in SubGraphDrawBar2; other modes give an
// empty label.
const char* comparisonLabel(int16_t mode) {
    switch (mode) {
        case 1:
            return "予算";
        case 2:
            return "前月";
        case 3:
            return "前年";
        default:
            return "";
    }
}

// The product is formed in double, so a large figure cannot overflow int32_t here.
std::string scaled(int32_t figure, double factor) {
    return forms::chartNumberText(factor * figure);
}

}  // namespace

void graph_frm::SubGraphMaxMin() {
    ScanMaxMin(mOpt);
    setCaption(mSyori == 0 ? KindCaption(mOpt) : "グラフ");
    if (mHikakuMode != 0) chk(1).setVisible(true);
    // Asked after the scan, so the count belongs to the list now chosen.
    SetPrintIcon(mGraphKind == 0 && mShownCnt != 0);
}

// Widens Grh to one series per colour and reads the fills back. This has to happen before
// SubGraphDrawBar narrows the chart and overwrites its fills with those of scrolled positions.
// Slot 0 stays unused so that the index equals the position.
void graph_frm::ReadColours() {
    const int32_t count = ColourCount();
    Grh.setColumnCount(count);
    mColours.assign(static_cast<std::size_t>(count) + 1, 0);
    for (int32_t k = 1; k <= count; ++k)
        mColours[static_cast<std::size_t>(k)] = Grh.seriesFillColor(k);
    mColoursRead = true;
}

forms::Color graph_frm::ColourOf(int32_t n) const {
    if (n >= 1 && static_cast<std::size_t>(n) < mColours.size())
        return mColours[static_cast<std::size_t>(n)];
    // Beyond the colours read, the 16 palette entries repeat: position 20 takes index 19 % 16 = 3.
    // Zero or a negative number takes the first entry.
    return forms::kSeriesPalette[static_cast<std::size_t>((n > 0 ? n - 1 : 0) % 16)];
}

void graph_frm::ApplyAxis(forms::Chart& chart, const ValueAxisPlan& axis) {
    // Automatic scaling goes off first so that the planned bounds hold.
    chart.setValueAxisAuto(false);
    chart.setValueAxisMinimum(axis.minimum);
    chart.setValueAxisMaximum(axis.maximum);
    chart.setValueAxisMajorDivision(axis.divisions);
}

// Uses one row with a column per position, so each bar is its own series and can have its own
// colour.
void graph_frm::SubGraphDrawBar(int16_t kind) {
    const ValueAxisPlan axis = Axis(false);
    if (!mColoursRead) ReadColours();
    Grh.setColumnCount(mShownCnt);
    ApplyAxis(Grh, axis);
    Grh.setRowCount(1);
    Grh.setRow(1);
    for (int32_t k = 0; k < mShownCnt; ++k) {
        // With mFirstRow 4 and ten bars shown, the columns hold positions 5 to 14; if the list
        // ends at 12, the last two are drawn as 0.
        const int32_t p = mFirstRow + k + 1;
        Grh.setColumn(k + 1);
        if (p <= mListLen) {
            Grh.setData(scaled(Figure(kind, p), axis.factor));
            Grh.setSeriesFillColor(k + 1, ColourOf(p));
        } else {
            Grh.setData("0");
        }
    }
    Grh.setRowLabel("");
    lbl.setCaption(axis.unit);
}

// Turned round against SubGraphDrawBar: one row per position and two columns, current and
// comparison. Colour now tells the two series apart, so positions are labelled by number, matching
// the "(n)" in the list.
void graph_frm::SubGraphDrawBar2(int16_t kind) {
    const std::string label = comparisonLabel(mHikakuMode);
    const ValueAxisPlan axis = Axis(true);
    Grh2.setColumnCount(2);
    Grh2.setRowCount(mShownCnt);
    ApplyAxis(Grh2, axis);
    for (int32_t r = 1; r <= mShownCnt; ++r) {
        const int32_t p = mFirstRow + r;
        const bool inList = p <= mListLen;
        Grh2.setRow(r);
        Grh2.setColumn(1);
        Grh2.setData(inList ? scaled(Figure(kind, p), axis.factor) : "0");
        Grh2.setRowLabel(inList ? std::to_string(p) : "");
        Grh2.setColumn(2);
        Grh2.setData(inList ? scaled(Comparison(kind, p), axis.factor) : "0");
    }
    Grh2.setColumn(2);
    Grh2.setColumnLabel(label);
    // The legend takes its box colours from the chart's own series, so it cannot differ from the
    // bars.
    p2.line(0, 10, 100, 160, Grh2.seriesFillColor(1), draw::BoxMode::FilledBox);
    p2.setCurrentX(200);
    p2.setCurrentY(5);
    p2.print("今月");
    p2.line(900, 10, 1000, 160, Grh2.seriesFillColor(2), draw::BoxMode::FilledBox);
    p2.setCurrentX(1000);
    p2.setCurrentY(5);
    p2.print(label);
    lbl.setCaption(axis.unit);
}

void graph_frm::SubGraphDrawPie(int16_t kind) {
    if (!mColoursRead) ReadColours();
    Grh3.setColumnCount(mListLen);
    Grh3.setRowCount(1);
    Grh3.setRow(1);
    for (int32_t n = 1; n <= mListLen; ++n) {
        Grh3.setColumn(n);
        Grh3.setSeriesFillColor(n, ColourOf(n));
        const int32_t v = Figure(kind, n);
        // A slice cannot be negative, so -500 is drawn as 0. Figures go in unscaled, which is why
        // the unit label is emptied below.
        Grh3.setData(v < 0 ? "0" : std::to_string(v));
    }
    Grh3.setRowLabel("");
    lbl.setCaption("");
}

void graph_frm::SubGraphListSet() {
    const bool ticked = ComparisonShown();
    grdHimokuList.setColWidth(0, ticked ? kNumberWidth : kSwatchWidth);
    grdHimokuList.setRows(mListLen);
    for (int32_t o = 0; o < mListLen; ++o) {
        const int32_t n = o + 1;
        grdHimokuList.setTextMatrix(o, 1, PositionName(mOpt, n));
        grdHimokuList.setCell(forms::CellProp::BackColor, o, 0, o, 0,
                              ticked ? kWhite : ColourOf(n));
        grdHimokuList.setTextMatrix(o, 0, ticked ? "(" + std::to_string(n) + ")" : "");
    }
    // Last, because the refilled list must start at position 1 together with the bars.
    ReturnListToTop();
}

void graph_frm::SubGraphPrint() {
    GraphPrintHandOver h;
    h.opt2 = mOpt;
    h.syori = mSyori;
    // Kinds 0, 3 and 4 all keep their figures in slot 0; only 1 and 2 have their own.
    const int slot = mOpt == 1 ? 1 : mOpt == 2 ? 2 : 0;
    h.tbl = mTbl[slot];
    if (mOpt == 0 || mOpt == 1) {
        // The second display index is used only for kind 1 with mSyori 0. Kinds other than 0 and 1
        // pass neither index nor list and leave hasDispIndex unset.
        h.dispIndex = mOpt == 1 && mSyori == 0 ? mDisp[1] : mDisp[0];
        h.hasDispIndex = true;
        h.list = mLists[mOpt];
    }
    if (ComparisonShown()) {
        h.mode = mHikakuMode;
        h.preTbl = mPreTbl[slot];
        h.hasPreTbl = true;
    }
    h.titleCap = "グラフ(２Ｄのみ)を Ａ４縦向に印刷します";
    h.prCap = "[ﾌﾟﾘﾝﾀの設定]をご確認ください";
    // Without a registered hook the click does nothing.
    if (const auto& show = graphHooks().showGraphPrint) {
        show(h, *this);
    }
}

}  // namespace aggregation
