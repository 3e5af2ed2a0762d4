// The aggregation window: creation, loading, the tab strip and its panels,
// resizing, closing and the window's registrations.
#include "aggregation/syukei_frm.h"

#include <tuple>

#include "aggregation/SyukeiHooks.h"
#include "aggregation/SyukeiLinks.h"
#include "aggregation/basSyukeiFile.h"
#include "aggregation/basYosanFile.h"
#include "aggregation/syukei2_frm.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "shell/Notify.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"
#include "shell/basNendoList.h"
#include "shell/basSkin.h"
#include "shell/basSkinImages.h"
#include "shell/basWinApi.h"
#include "shell/frmMain.h"

namespace aggregation {

namespace {

// Builds and runs the aggregation window with its three tabs: period totals, yearly trend and
// budget. The constructor designs the controls and then connects events; Form_Load fills the
// combos, sets the starting options and picks the first tab. Every tab change passes through
// tabSyukei_Click, which reads or saves the budget before it switches panel and tool bar. Unsaved
// budget input, marked by mYosanChanged, blocks both leaving its tab and closing the window when
// saving fails.
constexpr const char* kDesignCaption = "予算集計表";
constexpr int32_t kIconWidth = 840;
constexpr int32_t kIconHeight = 720;
constexpr int32_t kIconTop = 120;
constexpr int32_t kToolHeight = 960;

}  // namespace

// Events are connected last, so moves and settings made during design do not reach the handlers.
syukei_frm::syukei_frm() : Form("syukei_frm") {
    setCaption(kDesignCaption);
    setHelpKeyword("予算集計表");
    designControls();
    connectEvents();
}

syukei_frm::~syukei_frm() = default;

void syukei_frm::designControls() {
    move(0, 0, 15000, 9000);
    setBorderStyle(0);
    picTool.move(0, 0, 15000, kToolHeight);
    // The index is the icon's number in imgToolIcon_Click, not its place: icon 5 (集計) stands
    // leftmost at 510, and icons 0 to 4 follow in steps of 840, the icon width.
    static const int32_t kIconLeft[] = {1350, 2190, 3030, 3870, 4710, 510};
    static const char* const kTips[] = {"グラフ", "印刷", "設定", "ヘルプ", "閉じる", "集計"};
    for (int16_t i = 0; i <= 5; ++i) {
        forms::Image& icon = imgToolIcon.add(i, &picTool);
        icon.move(kIconLeft[i], kIconTop, kIconWidth, kIconHeight);
        icon.setToolTipText(kTips[i]);
        // These images stay hidden; PaintToolBar and Form_Resize use them as sources for painting
        // the bar and the background.
        imgToolBase.add(i).setVisible(false);
        imgMainTabBase.add(i).setVisible(false);
    }
    // Faded twins of icons 0 and 1 at the same places. FadeGraphPrint and ActivateGraphPrint show
    // one of each pair.
    for (int16_t i = 0; i <= 1; ++i) {
        forms::Image& faded = imgToolIconF.add(i, &picTool);
        faded.move(kIconLeft[i], kIconTop, kIconWidth, kIconHeight);
        faded.setToolTipText(kTips[i]);
    }
    lblKName.move(9000, 330, 5000, 300);
    tabSyukei.move(60, 1000, 14820, 7900);
    tabSyukei.setTabs(3);
    tabSyukei.setTabCaption(0, "期間集計");
    tabSyukei.setTabCaption(1, "年間推移");
    tabSyukei.setTabCaption(2, "予算設定");
    for (forms::PictureBox* panel : {&picKikanSyukei, &picNenkanSuii, &picYosan})
        panel->move(60, 360, 14700, 7480);
    tabSyukei.addToTab(0, picKikanSyukei);
    tabSyukei.addToTab(1, picNenkanSuii);
    tabSyukei.addToTab(2, picYosan);
    designPeriodTab();
    designSideTabs();
}

// The three frames fit the panel of the main window's smallest size. The year
// results' save box and list button, shown with 年指定 only, sit on that
// option's row, which is empty in year mode.
void syukei_frm::designPeriodTab() {
    Frame1.setCaption("集計期間");
    Frame1.move(60, 60, 4560, 1500);
    static const char* const kKikan[] = {"期間指定", "月指定", "年指定"};
    for (int16_t i = 0; i <= 2; ++i) {
        forms::OptionButton& o = optKikan.add(i, &Frame1);
        o.setCaption(kKikan[i]);
        o.move(120, 300 + 360 * i, 1200, 300);
    }
    for (int16_t i = 0; i <= 3; ++i) {
        forms::ComboBox& c = cmb1.add(i, &Frame1);
        c.setStyle(2);
        // Even boxes hold months and odd ones days; 0 and 1 form the start row, 2 and 3 the end
        // row.
        const bool day = i % 2 == 1;
        c.move(day ? 3000 : 1440, i < 2 ? 300 : 660, day ? 840 : 1500, 300);
    }
    cmb2.add(0, &Frame1).setStyle(2);
    // Takes the same place as cmb1(0), so the two must not be visible together.
    cmb2(0).move(1440, 300, 1500, 300);
    lbl.add(0, &Frame1).setCaption("から");
    lbl(0).move(3900, 345, 600, 255);
    lbl.add(1, &Frame1).setCaption("まで");
    lbl(1).move(3900, 705, 600, 255);
    Label3.move(1440, 705, 3060, 255);
    Label9.move(1440, 345, 3060, 255);

    fra.add(1, &picKikanSyukei).setCaption("集計種類");
    fra(1).move(4740, 60, 2400, 1500);
    fra.add(2, &picKikanSyukei).setCaption("オプション");
    fra(2).move(7260, 60, 2400, 1500);
    static const char* const kKind[] = {"収支集計", "自由集計", "クレジット使用一覧"};
    static const char* const kHikaku[] = {"前月との比較", "予算との比較", "比較しない"};
    for (int16_t i = 0; i <= 2; ++i) {
        Opt2.add(i, &fra(1)).setCaption(kKind[i]);
        Opt2(i).move(120, 300 + 360 * i, 2160, 300);
        opt3.add(i, &fra(2)).setCaption(kHikaku[i]);
        opt3(i).move(120, 300 + 360 * i, 2160, 300);
    }
    chkNenDataWrite.setCaption("データを保存");
    chkNenDataWrite.move(1440, 1020, 1500, 300);
    cmdSyukeiItiran.setCaption("保存ﾃﾞｰﾀ表示");
    cmdSyukeiItiran.move(3000, 990, 1500, 360);
    // Beside the one list of the free rows; LayoutLists keeps it there.
    picCmdBase.move(4980, 1980, 480, 480);
    imgEditT.add(0, &picCmdBase).move(45, 45, 390, 390);
    imgEditT(0).setToolTipText("行削除");
    picCmdBaseBeta.setVisible(false);

    static const char* const kTitles[] = {"支出", "収入", "口座残高"};
    static const int32_t kLeft[] = {60, 5040, 10020};
    static const int32_t kWidth[] = {4860, 4860, 4560};
    for (int16_t g = 0; g <= 2; ++g) {
        lblTitle.add(g, &picKikanSyukei).setCaption(kTitles[g]);
        lblTitle(g).move(kLeft[g], 1680, 1500, 255);
        // A list with its header row; the total row under it has none.
        for (const auto& [grid, rows, fixed, top, height] :
             {std::tuple{&grdKikanSyukei.add(g, &picKikanSyukei), 2, 1, 1980, 4980},
              std::tuple{&grdTotal.add(g, &picKikanSyukei), 1, 0, 6990, 330}}) {
            grid->move(kLeft[g], top, kWidth[g], height);
            // Rows are set before the fixed rows, because the grid needs more rows than fixed
            // ones.
            grid->setRows(rows);
            grid->setCols(2);
            grid->setFixedRows(fixed);
            grid->setFixedCols(0);
            grid->setColWidth(0, 1440);
        }
        grdKikanSyukei(g).setSelectionMode(forms::kSelByRow);
        grdTotal(g).setScrollBars(forms::kScrollNone);
    }
}

void syukei_frm::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Resize.connect([this] { Form_Resize(); });
    QueryUnload.connect([this](int16_t& cancel, int16_t mode) { Form_QueryUnload(cancel, mode); });
    Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
    tabSyukei.Click.connect([this](int16_t previous) { tabSyukei_Click(previous); });
    imgToolIcon.connect(&forms::Control::Click, [this](int16_t i) { imgToolIcon_Click(i); });
    imgToolIconF.connect(&forms::Control::Click, [this](int16_t i) { imgToolIconF_Click(i); });
    // Live and faded icons share the handler and the numbering, so hovering acts alike on either
    // twin.
    const auto hover = [this](int16_t i, int16_t, int16_t, float, float) { toolMouseMove(i); };
    imgToolIcon.connect(&forms::Control::MouseMove, hover);
    imgToolIconF.connect(&forms::Control::MouseMove, hover);
    shell::ConnectIconPress(picTool, imgToolIcon);
    picTool.MouseMove.connect([this](int16_t, int16_t, float, float) { picTool_MouseMove(); });
    imgEditT.connect(&forms::Control::Click, [this](int16_t i) { imgEditT_Click(i); });
    imgEditT.connect(&forms::Control::MouseMove,
                     [this](int16_t i, int16_t, int16_t, float, float) { editMouseMove(i); });
    picCmdBase.MouseMove.connect(
        [this](int16_t, int16_t, float, float) { picCmdBase_MouseMove(); });
    // A window an icon opens comes up under the pointer, and the strips
    // never see it leave the icon: no icon stays lit behind that window.
    Deactivate.connect([this] {
        picTool_MouseMove();
        picCmdBase_MouseMove();
    });
    shell::LeaveStripAfterBox(picTool, [this] { picTool_MouseMove(); });
    shell::LeaveStripAfterBox(picCmdBase, [this] { picCmdBase_MouseMove(); });
    cmb1.connect(&forms::Control::Click, [this](int16_t i) { cmb1_Click(i); });
    cmb2.connect(&forms::Control::Click, [this](int16_t i) { cmb2_Click(i); });
    opt3.connect(&forms::Control::Click, [this](int16_t i) { opt3_Click(i); });
    optKikan.connect(&forms::Control::Click, [this](int16_t i) { optKikan_Click(i); });
    Opt2.connect(&forms::Control::Click, [this](int16_t i) { Opt2_Click(i); });
    cmdSyukeiItiran.Click.connect([this] { cmdSyukeiItiran_Click(); });
    grdKikanSyukei.connect(&forms::Control::DblClick,
                           [this](int16_t i) { grdKikanSyukei_DblClick(i); });
    connectSuiiEvents();
    connectYosanEvents();
}

void syukei_frm::LoadSkinPictures() {
    const std::string folder = shell::SkinFolder();
    const auto picture = [&folder](const std::string& stem) {
        return forms::Picture{folder + stem + ".png"};
    };
    // The slots of the tool bar: graph, print, options, help, close, run.
    imgToolIcon(0).setPicture(picture("toolgraph"));
    imgToolIcon(1).setPicture(picture("toolicon1"));
    imgToolIcon(2).setPicture(picture("toolicon2"));
    imgToolIcon(3).setPicture(picture("toolicon4"));
    imgToolIcon(4).setPicture(picture("toolicon5"));
    imgToolIcon(5).setPicture(picture("toolrun"));
    imgToolIconF(0).setPicture(picture("toolgraphfaded"));
    imgToolIconF(1).setPicture(picture("toolprintfaded"));
    for (int16_t i = 0; i <= 5; ++i) {
        imgToolBase(i).setPicture(picture("toolbase" + std::to_string(i)));
        imgMainTabBase(i).setPicture(picture("backtile" + std::to_string(i)));
    }
    imgEditT(0).setPicture(picture("editon4"));
    picCmdBaseBeta.setPicture(picture("cmdbase"));
}

// ---- Loading ---------------------------------------------------------------------------------

void syukei_frm::Form_Load() {
    shell::FrmDispScale(*this, 0);
    // The pictures have to be in place before SelectTab at the end of loading, which paints the
    // tool bar from them.
    LoadSkinPictures();
    if (shell::gFrmMain != nullptr)
        shell::gFrmMain->setCaption(std::string("家計簿（") + caption() + "）");
    lblKName.setCaption(rt::Trim(shell::gKakeiboName));
    mHimokuListFlg = 0;
    mYosanSuiiLoaded = 0;
    mSuiiDone = 0;
    // Must come before the test of gFileState below, which decides the first tab.
    aggregation::OpenYosan();
    mKey = "syukei_frm";
    if (shell::gFrmMain != nullptr) {
        shell::frmMain& main = *shell::gFrmMain;
        // Fills the main window's area left over by Picture1, the frame and the caption.
        move(0, 0, main.width() - main.Picture1.width() - shell::GetTwipsFrameX(),
             main.height() - shell::GetTwipsFrameY() - shell::GetTwipsCaption());
    }
    FadeGraphPrint();
    SuiiInit();
    SetPeriodCombos();
    // The mode fields are set together with the matching option buttons: 収支集計, 比較しない (index 2) and
    // 期間指定.
    mSyukeiKind = 0;
    mHikakuMode = 2;
    mKikanMode = 0;
    Opt2(0).setValue(true);
    opt3(2).setValue(true);
    optKikan(0).setValue(true);
    SetKikanSyukeiGrid();
    shell::gViewForms->Add(*this);
    SubHimokuListSet();
    // Read before the next line writes "1", so 0 means that the window has not been opened with
    // these settings before. If the mark cannot be stored, a message appears and loading goes on.
    const int16_t first = shell::ReadIniInt("予算集計", "起動", 0, shell::gSuitouIni);
    if (!shell::WriteIniStr("予算集計", "起動", "1", shell::gSuitouIni))
        shell::ShowSettingNotSaved("予算集計");
    // The first opening without a budget file starts on the budget tab. Later openings start on
    // the period tab unless gGoYosan is 1.
    if (data::gFileState[data::kFileYosan] == data::kStateAbsent && first == 0) {
        SelectTab(2);
    } else {
        SelectTab(shell::gGoYosan == 1 ? 2 : 0);
    }
    // With no accounts the second budget kind cannot be picked.
    if (data::gKouzaCnt == 0) optYosan(1).setEnabled(false);
    // -1 means that no icon is under the pointer.
    mToolHover = -1;
    mEditHover = -1;
}

void syukei_frm::SetPeriodCombos() {
    for (int16_t i = 0; i <= 3; ++i) cmb1(i).clear();
    cmb2(0).clear();
    shell::SetMonthDayCombo(cmb1(0), cmb1(1), 1);
    shell::SetMonthDayCombo(cmb1(2), cmb1(3), 1);
    // There is no day box here, so the same combo is passed in both places.
    shell::SetMonthDayCombo(cmb2(0), cmb2(0), 0);
    const std::string month = shell::MonthItemText(rt::Year(data::gDate), rt::Month(data::gDate));
    const std::string day = shell::DayItemText(data::gDay);
    // Preselects today in both the start and the end row by comparing item texts. A text not found
    // leaves that box as it was filled.
    for (int16_t i : {0, 2}) {
        for (int k = 0; k < cmb1(i).listCount(); ++k)
            if (cmb1(i).list(k) == month) cmb1(i).setListIndex(k);
        for (int k = 0; k < cmb1(i + 1).listCount(); ++k)
            if (cmb1(i + 1).list(k) == day) cmb1(i + 1).setListIndex(k);
    }
    // Finds the period holding gDate, both ends included. Period 4 is table entry 3 and also list
    // index 3. A date outside all twelve selects nothing.
    for (int k = 1; k <= 12; ++k) {
        const data::KikanRec& r = data::gKikanTbl[static_cast<std::size_t>(k - 1)];
        if (r.first <= data::gDate && data::gDate <= r.last) {
            cmb2(0).setListIndex(k - 1);
            break;
        }
    }
}

// The tab's handler must run even when the wanted tab is already in front, so it is called
// directly in that case; otherwise the change of tab raises it.
void syukei_frm::SelectTab(int16_t tab) {
    if (tabSyukei.tab() == tab) {
        tabSyukei_Click(tab);
    } else {
        tabSyukei.setTab(tab);
    }
}

int16_t syukei_frm::yosanKind() const {
    return optYosan(0).value() ? 0 : 1;
}

// Entering the budget tab reloads the budget, and leaving it saves first. Panels and tool bar
// switch only after that has succeeded. When SelectTab passes the current tab as the previous one,
// the budget tab takes the reading branch, so nothing is saved.
void syukei_frm::tabSyukei_Click(int16_t previousTab) {
    const int16_t k = yosanKind();
    const int16_t now = static_cast<int16_t>(tabSyukei.tab());
    if (now == 2) {
        // A budget that could not be saved is still on the grid as typed.
        if (mYosanChanged != 1) {
            ReadYosanTbl(0, 0);
            DispYosanGrid(k);
        }
    } else if (previousTab == 2 && !SubYosanHozon(k)) {
        // The typed budget stays, and with it its tab.
        tabSyukei.setTab(2);
        return;
    }
    SubTabPanelDisp(now);
    SubToolDisp(now);
}

void syukei_frm::SubTabPanelDisp(int16_t tab) {
    picKikanSyukei.setVisible(tab == 0);
    picNenkanSuii.setVisible(tab == 1);
    picYosan.setVisible(tab == 2);
    if (tab == 1) optSyukeiType(2).setValue(true);
    // The save takes its kind from yosanKind, so the kind is not reset while unsaved figures are
    // on the grid: they would be saved under the other one.
    if (tab == 2 && mYosanChanged != 1) optYosan(0).setValue(true);
}

// The budget tab has no run, graph or print, so its three icons close up to the left at 510, 1350
// and 2190. On the other tabs they stand at 3030, 3870 and 4710.
void syukei_frm::SubToolDisp(int16_t tab) {
    if (tab < 0) return;
    if (tab == 2) {
        for (int16_t i : {0, 1, 5}) imgToolIcon(i).setVisible(false);
        for (int16_t i : {0, 1}) imgToolIconF(i).setVisible(false);
        for (int16_t i = 2; i <= 4; ++i) imgToolIcon(i).setLeft(510 + kIconWidth * (i - 2));
        PaintToolBar(3);
        return;
    }
    imgToolIcon(5).setVisible(true);
    // Every change to one of these tabs starts with graph and print faded.
    FadeGraphPrint();
    for (int16_t i = 2; i <= 4; ++i) imgToolIcon(i).setLeft(3030 + kIconWidth * (i - 2));
    PaintToolBar(6);
}

void syukei_frm::PaintToolBar(int16_t buttons) {
    // With AutoRedraw on, the painting goes into the lasting image and survives repaints; it is
    // switched off again afterwards.
    picTool.setAutoRedraw(true);
    shell::FrmDispToolBar(picTool, imgToolBase(0), imgToolBase(1), imgToolBase(2), imgToolBase(3),
                          imgToolBase(4), buttons);
    picTool.setAutoRedraw(false);
}

void syukei_frm::FadeGraphPrint() {
    for (int16_t i : {0, 1}) {
        imgToolIcon(i).setVisible(false);
        imgToolIconF(i).setVisible(true);
    }
}

// Undoes FadeGraphPrint. Meant for the first two tabs, since the budget tab hides both twins.
void syukei_frm::ActivateGraphPrint() {
    for (int16_t i : {0, 1}) {
        imgToolIcon(i).setVisible(true);
        imgToolIconF(i).setVisible(false);
    }
}

void syukei_frm::Form_Resize() {
    // Moves made before loading has finished must not lay out the window.
    if (!loaded()) return;
    picTool.setAutoRedraw(true);
    shell::FrmDispCtlFit(1, 0, *this, picTool, 0, 0);
    // The button count follows the tab as in SubToolDisp: 3 on the budget tab, otherwise 6.
    shell::FrmDispToolBar(picTool, imgToolBase(0), imgToolBase(1), imgToolBase(2), imgToolBase(3),
                          imgToolBase(4), tabSyukei.tab() == 2 ? 3 : 6);
    picTool.setAutoRedraw(false);
    const int32_t w = width() - 120;
    const int32_t h = height() - tabSyukei.top() - 60;
    // Below this size the tabs and lists keep their last layout, so no width or height can turn
    // negative.
    if (w > 6000 && h > 3000) {
        tabSyukei.move(60, tabSyukei.top(), w, h);
        // The panels are sized before the layout calls, because LayoutLists takes its room from
        // picKikanSyukei.
        for (forms::PictureBox* panel : {&picKikanSyukei, &picNenkanSuii, &picYosan})
            panel->move(60, 360, w - 120, h - 420);
        LayoutLists();
        LayoutSuiiGrids();
        LayoutYosanGrids();
    }
    shell::FrmDispBackTile(*this, kToolHeight, imgMainTabBase(0), imgMainTabBase(1),
                           imgMainTabBase(2), imgMainTabBase(3), imgMainTabBase(4),
                           imgMainTabBase(5), 70);
}

// The three lists share the panel's width (the balances a little less) and
// reach down to their total rows at the panel's foot.
void syukei_frm::LayoutLists() {
    constexpr int32_t kGap = 60;
    constexpr int32_t kListTop = 1980;
    constexpr int32_t kTotalHeight = 330;
    const int32_t width = picKikanSyukei.width() - 2 * kGap;
    const int32_t border = 2 * forms::FlexGrid::kBorderTwips;
    const int32_t row = grdKikanSyukei(0).rowHeight(0);
    const int32_t room = picKikanSyukei.height() - kListTop - kTotalHeight - 2 * kGap;
    if (width < 6000 || room < 1200) return;
    // Whole rows, the totals right under the last of them.
    const int32_t height = border + (room - border) / row * row;
    // A panel 14700 wide gives a width of 14580 and lists of 4820 at 60, 4940 and 9820, ending 60
    // before the panel's edge.
    const int32_t part = (width - 2 * kGap) / 3;
    const int32_t lefts[] = {kGap, kGap + part + kGap, kGap + 2 * (part + kGap)};
    for (int16_t g = 0; g <= 2; ++g) {
        lblTitle(g).setLeft(lefts[g]);
        grdKikanSyukei(g).move(lefts[g], kListTop, part, height);
        grdTotal(g).move(lefts[g], kListTop + height + 30, part, kTotalHeight);
        // A card's purchases in the second list keep their own columns.
        if (g == 0 || mSyukeiKind != 2) FitNameColumn(g);
    }
    // The free rows have the first list only; the second's place is free.
    picCmdBase.move(lefts[1], kListTop, picCmdBase.width(), picCmdBase.height());
}

// ---- Closing -----------------------------------------------------------------------------------

void syukei_frm::FrmUnLoad(int16_t& pCancel) {
    if (shell::GetModalFlag() == 1) {
        pCancel = 1;
        return;
    }
    unload();
    pCancel = shell::gViewForms->cancelflag() == -1 ? 1 : 0;
}

// A failed budget save stops the closing and records it in cancelflag for FrmUnLoad. A window
// position that cannot be stored brings only a message.
void syukei_frm::Form_QueryUnload(int16_t& cancel, int16_t /*unloadMode*/) {
    if (!SubYosanHozon(yosanKind())) {
        cancel = 1;
        shell::gViewForms->cancelflag(-1);
        return;
    }
    if (!shell::WriteFormPos(*this, "集計", shell::gSuitouIni)) shell::ShowPlaceNotSaved();
}

void syukei_frm::Form_Unload(int16_t& /*cancel*/) {
    shell::gGoYosan = 0;
    // Clears a refusal left by an earlier attempt, so that FrmUnLoad reports this closing as done.
    shell::gViewForms->cancelflag(0);
    // Must precede the erasing below, since the breakdown windows belong to these results and
    // write to the engine's lists.
    CloseUchiwakeWindows();
    EraseSyukeiLists();
    EraseResults();
    data::CloseYosan();
    // Sub windows and registrations are found by the key set in Form_Load, so it has to stay
    // unchanged until here.
    shell::gSubForms->AllClose(mKey);
    shell::gViewForms->Remove(mKey);
    shell::gHimokuNotify->Remove(mKey);
    ULoadForm();
}

void RegisterAggregation() {
    // The view is registered as a factory: each opening builds a new window, unlike the breakdown
    // windows, which are single static objects.
    shell::RegisterMainView(3, [] { return std::make_unique<syukei_frm>(); });
    RegisterSyukeiFile();
    LinkSyukeiWindows();
}

}  // namespace aggregation
