// The graph window: creation, opening, the options and the list's scrolling,
// closing.
#include "aggregation/graph_frm.h"

#include "aggregation/basGraphParts.h"
#include "shell/Notify.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMessage.h"
#include "shell/basSkin.h"
#include "shell/basSkinImages.h"

namespace aggregation {

namespace {

// Runs a graph window that shows one result list as bars, as bars beside a comparison, or as a
// pie. ShowGraph hands the figures over and shows the window; Form_Load then scans, draws and
// fills the list. The option, tick and scroll handlers change shared state such as mOpt,
// mGraphKind and mFirstRow and redraw from it. The scan has to come before any drawing, and the
// list has to be back at its top before a new kind is drawn. Below is the one rectangle shared by
// all three charts, so visibility alone decides which is seen.
constexpr int32_t kChartLeft = 60;
constexpr int32_t kChartTop = 870;
constexpr int32_t kChartWidth = 7905;
constexpr int32_t kChartHeight = 5655;

}  // namespace

// Events are connected after the controls are designed, so preselecting optGraphKind(0) does not
// run its handler before there is anything to draw.
graph_frm::graph_frm() : Form("graph_frm") {
    setCaption("グラフ");
    designControls();
    connectEvents();
}

graph_frm::~graph_frm() = default;

void graph_frm::designControls() {
    setBorderStyle(3);
    setClientSize(10800, 7020);
    fraGraphKind.setCaption("グラフ種類");
    fraGraphKind.move(120, 60, 3075, 495);
    static const char* const kGraphKinds[] = {"棒グラフ", "円グラフ"};
    for (int16_t i = 0; i <= 1; ++i) {
        optGraphKind.add(i, &fraGraphKind).setCaption(kGraphKinds[i]);
        optGraphKind(i).move(180 + 1440 * i, 180, 1320, 255);
    }
    optGraphKind(0).setValue(true);
    DesignGraphKinds(fraSyukeiKind, optSyukeiKind, 3330);
    forms::CheckBox& compare = chk.add(1);
    compare.setCaption("予算との比較をする");
    compare.move(3600, 570, 2175, 285);
    compare.setVisible(false);
    p2.move(7860, 630, 1515, 240);
    p2.setVisible(false);
    DesignGraphUnit(lblTani, lbl);
    // The charts lie on top of each other. Only Grh starts visible, and optGraphKind_Click and
    // chk_Click later choose which one shows.
    for (forms::Chart* chart : {&Grh, &Grh2, &Grh3})
        chart->move(kChartLeft, kChartTop, kChartWidth, kChartHeight);
    Grh.setChartType(forms::kChart2dBar);
    Grh2.setChartType(forms::kChart2dBar);
    Grh2.setVisible(false);
    Grh3.setChartType(forms::kChart2dPie);
    Grh3.setVisible(false);
    DesignGraphNameList(grdHimokuList, 2200);
    grdHimokuList.setSelectionMode(forms::kSelByRow);
    picSubTool.move(9630, -60, 1035, 915);
    imgSubToolIcon.add(0, &picSubTool).move(90, 120, 840, 720);
    imgSubToolIcon(0).setToolTipText("印刷");
    // Hidden on purpose: the picture is only the background that mSubTool fetches through
    // imgSubToolBase(5).
    imgSubToolBase.add(5).setVisible(false);
    btnClose.setCaption("閉じる");
    btnClose.move(9240, 6540, 1230, 375);
    btnClose.setCancel(true);
}

void graph_frm::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    QueryUnload.connect([this](int16_t& cancel, int16_t mode) { Form_QueryUnload(cancel, mode); });
    Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
    optGraphKind.connect(&forms::Control::Click, [this](int16_t i) { optGraphKind_Click(i); });
    optSyukeiKind.connect(&forms::Control::Click, [this](int16_t i) { optSyukeiKind_Click(i); });
    chk.connect(&forms::Control::Click, [this](int16_t i) { chk_Click(i); });
    grdHimokuList.AfterScroll.connect(
        [this](int32_t, int32_t, int32_t, int32_t) { grdHimokuList_AfterScroll(); });
    imgSubToolIcon.connect(&forms::Control::Click, [this](int16_t i) { imgSubToolIcon_Click(i); });
    mSubTool.connect(imgSubToolIcon);
    btnClose.Click.connect([this] { btnClose_Click(); });
}

// ---- Opening ---------------------------------------------------------------------------------

void graph_frm::Form_Load() {
    // Form_Unload removes the window from gSubForms by this key.
    mKey = name();
    const std::string folder = shell::SkinFolder();
    imgSubToolIcon(0).setPicture(forms::Picture{folder + "toolicon1.png"});
    imgSubToolBase(5).setPicture(forms::Picture{folder + "toolbase5.png"});
    picSubTool.setPicture(forms::Picture{folder + "toolbase5.png"});
    // Colours are read afresh on each load; the first SubGraphDrawBar sees the false flag and
    // calls ReadColours.
    mColoursRead = false;
    mColours.clear();
    shell::ReadFormPos(*this, "グラフ", 1400, 100, 0, 0, shell::gSuitouIni);
    // Only with mSyori 0 may the user switch between result kinds; optSyukeiKind_Click has the
    // same condition.
    fraSyukeiKind.setVisible(mSyori == 0);
    mCurMax = 0;
    mPreMax = 0;
    mMin = 0;
    mGraphKind = 0;
    mFirstRow = 0;
    // Kinds 3 and 4 have a single list, so the first option only names it and the other two are
    // hidden.
    if (mOpt == 3 || mOpt == 4) {
        optSyukeiKind(0).setCaption(mOpt == 3 ? "自由集計" : "ｸﾚｼﾞｯﾄ一覧");
        optSyukeiKind(1).setVisible(false);
        optSyukeiKind(2).setVisible(false);
    } else {
        optSyukeiKind(0).setCaption("収入");
    }
    // The scan comes first: drawing relies on the figures and the number of shown positions.
    SubGraphMaxMin();
    SubGraphDrawBar(mOpt);
    SubGraphListSet();
    if (mHikakuMode != 0) {
        static const char* const kCompare[] = {"", "予算との比較する", "前月との比較する",
                                               "前年との比較する"};
        chk(1).setVisible(true);
        // kCompare is indexed by the mode itself, so its slot 0 is blank: mode 1 gives the budget
        // text, mode 3 the previous year. A mode outside 1 to 3 gets an empty caption instead of
        // reading past the array.
        chk(1).setCaption(mHikakuMode >= 1 && mHikakuMode <= 3 ? kCompare[mHikakuMode] : "");
        if (mOpt != 2) SubGraphDrawBar2(mOpt);
    }
    // Runs the bar branch once to settle which charts show, whether the tick is enabled and
    // whether the print icon appears.
    optGraphKind_Click(0);
    shell::gSubForms->Add(*this);
    mSubTool.hovered = -1;
}

void graph_frm::Form_Activate() {
    shell::SubFormsEnable(name(), 0);
}

// ---- Options ---------------------------------------------------------------------------------

bool graph_frm::ComparisonShown() const {
    return chk(1).value() == forms::kChecked;
}

// mGraphKind is set before anything else because the scroll handler and chk_Click read it; with
// the pie chosen, the list's return to the top then draws no bars.
void graph_frm::optGraphKind_Click(int16_t index) {
    mGraphKind = index;
    ReturnListToTop();
    if (index == 0) {
        Grh.setVisible(!ComparisonShown());
        Grh2.setVisible(ComparisonShown());
        Grh3.setVisible(false);
        chk(1).setEnabled(mOpt != 2);
        SubGraphListSet();
        SubGraphDrawBar(mOpt);
        // The comparison is drawn with the bars: a kind chosen under the pie
        // would otherwise be compared in the chart drawn for the kind before.
        if (HasComparison(mOpt)) SubGraphDrawBar2(mOpt);
        // An empty list offers no print icon, and the pie branch hides it altogether.
        SetPrintIcon(mShownCnt != 0);
    } else {
        chk(1).setEnabled(false);
        // The pie has no comparison, so the tick is cleared as well as disabled; otherwise
        // ComparisonShown would stay true and the list would show numbers instead of colours.
        chk(1).setValue(forms::kUnchecked);
        Grh.setVisible(false);
        Grh2.setVisible(false);
        Grh3.setVisible(true);
        SubGraphDrawPie(mOpt);
        SetPrintIcon(false);
    }
    SubGraphListSet();
}

// Switches the result kind while keeping bars or pie. The scan runs after mOpt changes and before
// the drawing, so that the axis fits the new list. Clicks are ignored unless mSyori is 0 and the
// window is loaded.
void graph_frm::optSyukeiKind_Click(int16_t index) {
    if (mSyori != 0 || !loaded()) return;
    mOpt = index;
    SubGraphMaxMin();
    // Kind 2 never has a comparison, and neither does the pie; both clear the tick before the
    // drawing below.
    if (index == 2) {
        chk(1).setValue(forms::kUnchecked);
        chk(1).setEnabled(false);
    } else if (mGraphKind == 1) {
        chk(1).setValue(forms::kUnchecked);
        chk(1).setEnabled(false);
    } else {
        chk(1).setEnabled(true);
    }
    ReturnListToTop();
    if (mGraphKind == 1) {
        SetPrintIcon(false);
        SubGraphDrawPie(mOpt);
    } else {
        SubGraphDrawBar(mOpt);
        if (HasComparison(mOpt)) SubGraphDrawBar2(mOpt);
        SetPrintIcon(mShownCnt != 0);
    }
    SubGraphListSet();
}

// Only swaps the visible chart and the legend: Grh2 was already drawn along with the bars. The
// list is refilled because its first column changes between colour and number.
void graph_frm::chk_Click(int16_t /*index*/) {
    const bool ticked = ComparisonShown();
    Grh.setVisible(!ticked && mGraphKind == 0);
    Grh2.setVisible(ticked);
    p2.setVisible(ticked);
    SubGraphListSet();
}

void graph_frm::grdHimokuList_AfterScroll() {
    mFirstRow = grdHimokuList.topRow();
    // The pie shows the whole list at once, so scrolling does not affect it.
    if (mGraphKind != 0) return;
    if (!ComparisonShown()) {
        SubGraphDrawBar(mOpt);
    } else if (HasComparison(mOpt)) {
        // The comparison follows the list for every kind that has one, so
        // the bars always stand beside the rows they are numbered by.
        SubGraphDrawBar2(mOpt);
    }
}

void graph_frm::ReturnListToTop() {
    // The move is a scroll like the user's: a chart that showed later
    // positions is drawn again from the first.
    grdHimokuList.setTopRow(0);
    // Read back directly, so that mFirstRow is right even if the grid was at the top already and
    // raised no scroll.
    mFirstRow = grdHimokuList.topRow();
}

// ---- Tool strip and closing
// ----------------------------------------------------------------------

void graph_frm::SetPrintIcon(bool shown) {
    imgSubToolIcon(0).setVisible(shown);
}

void graph_frm::imgSubToolIcon_Click(int16_t index) {
    if (index == 0) SubGraphPrint();
}

void graph_frm::btnClose_Click() {
    unload();
}

// Leaves cancel alone: failing to store the position brings a message but does not keep the window
// open.
void graph_frm::Form_QueryUnload(int16_t& /*cancel*/, int16_t /*unloadMode*/) {
    if (!shell::WriteFormPos(*this, "グラフ", shell::gSuitouIni)) shell::ShowPlaceNotSaved();
}

void graph_frm::Form_Unload(int16_t& /*cancel*/) {
    Clear();
    mColours.clear();
    mColoursRead = false;
    shell::gSubForms->Remove(mKey);
    // Counterpart of the call with 0 in Form_Activate.
    shell::SubFormsEnable(name(), -1);
}

// Built on first call and kept until the program ends; unloading closes the window but does not
// destroy the object.
graph_frm& theGraphFrm() {
    static graph_frm window;
    return window;
}

void ShowGraph(const GraphHandOver& h, forms::Form* owner) {
    graph_frm& w = theGraphFrm();
    // Unloading must come before Take, since Form_Unload calls Clear and would do so on the new
    // figures. It also makes the next show run Form_Load again.
    if (w.loaded()) w.unload();
    w.Take(h);
    w.show(forms::kModeless, owner);
}

}  // namespace aggregation
