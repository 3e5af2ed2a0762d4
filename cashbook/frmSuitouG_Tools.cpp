// The frame around the grid: tool icons with their hover and press looks,
// the input-mode switch, the column-group toggles kept in "suitou.ini", the
// layout on resize, and the windows the tools open.
#include "cashbook/frmSuitouG.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "entry/basCellEntry.h"
#include "entry/basNarabi.h"
#include "platform/base/Date.h"
#include "platform/ini/Ini.h"
#include "shell/Notify.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"
#include "shell/basSkin.h"
#include "shell/basSkinImages.h"
#include "shell/basWinApi.h"
#include "shell/frmMain.h"

namespace cashbook {

namespace {

// Connects the tool strip, option pictures and labels of the ledger window to their actions, and
// lays out the grid, summary panes and total strip on resize. A tool click first hides the cell
// editor; the search, settings and date-check openers then ask SuitoHozon to store the entry in
// hand and stop when it returns 1, and their windows come up through hooks that may be unset.
// Column toggles and PosNotify reread the stored column settings and rebuild the grid from them.
// SearchResult steers the date combos to a found date, with mDateComboFlg holding back loads until
// both are set, and then marks the matching rows.
constexpr int32_t kPaneWidth = 4170;

forms::Form* mainWindow() {
    return shell::gFrmMain;
}

}  // namespace

// The captions beside the option pictures share the handlers of those pictures, so a click on
// either has the same effect and a change to a handler reaches both.
void frmSuitouG::connectToolEvents() {
    Resize.connect([this] { Form_Resize(); });
    imgToolIcon.connect(&forms::Control::Click, [this](int16_t i) { imgToolIcon_Click(i); });
    mToolStrip.connect(imgToolIcon);
    // The edit toolbar's two images of an index lie on one spot and share
    // their looks.
    mEditStrip.connect(imgEditT);
    mEditStrip.connect(imgEditF);
    optInputMode.connect(&forms::Control::Click, [this](int16_t i) { optInputMode_Click(i); });
    chkKoumoku.connect(&forms::Control::Click, [this](int16_t i) { chkKoumoku_Click(i); });
    lblInputMode.connect(&forms::Control::Click, [this](int16_t i) { optInputMode_Click(i); });
    lblKikan.connect(&forms::Control::Click, [this](int16_t i) { optKikan_Click(i); });
    lblKoumoku.connect(&forms::Control::Click, [this](int16_t i) { chkKoumoku_Click(i); });
    lblSuitouSyukei.Click.connect([this] { chkSuitouSyukei_Click(); });
}

// ---- Tool icons ------------------------------------------------------------------------------

void frmSuitouG::imgToolIcon_Click(int16_t index) {
    // The editor is hidden before any tool runs, so it cannot stay over a cell while another
    // window opens or this one closes.
    HideInputBox();
    switch (index) {
        case 0:
            OpenSearch();
            break;
        case 1:
            AskPrint();
            break;
        case 2:
            OpenSetteiHub();
            break;
        case 3:
            OpenPullDateChk();
            break;
        case 4:
            shell::ShowHelpKey(*this, helpKeyword());
            break;
        case 5:
            CloseView();
            break;
        default:
            break;
    }
}

void frmSuitouG::imgToolIcon_MouseMove(int16_t index) {
    mToolStrip.hover(index);
}

void frmSuitouG::picTool_MouseMove() {
    mToolStrip.leave();
}

// The main window follows this one down unless cancelflag() is -1. The flag is read after
// unload(), so a value set during the unload still counts, and the main window pointer is tested
// because it may be null.
void frmSuitouG::CloseView() {
    unload();
    if (shell::gViewForms->cancelflag() == -1) return;
    if (forms::Form* main = mainWindow()) main->unload();
}

// ---- Options ----------------------------------------------------------------------------------

void frmSuitouG::optInputMode_Click(int16_t index) {
    HideInputBox();
    // A false result ends the click here, before sub windows are closed or overlays are moved.
    if (!entry::SwitchInputMode(mInputMode, index, grdSuitou, shaWaku, cmdZei, cboInput,
                                optInputMode))
        return;
    shell::gSubForms->AllClose(mKey);
    suitouHooks().unloadSuitouDialog();
    PlaceOverlays();
    const int32_t col = grdSuitou.col();
    const SuitouLine* line = CurrentLine();
    // The cmdZei button belongs to an amount cell of an existing line whose kyuyoFlg is 0.
    // CurrentLine() can be null, so that test has to come before the line is read. The overlays
    // are placed again once the button is visible.
    if ((IsCol(col, Item::Syunyu) || IsCol(col, Item::Sisyutu)) && line != nullptr &&
        line->kyuyoFlg == 0) {
        cmdZei.setVisible(true);
        PlaceOverlays();
    }
    // The calculator is the user's setting, kept in the ledger's options: the
    // way lines are entered leaves it as it was.
    ApplyCalcImages();
    SetOptPicture(optInputMode(0), true);
    SetOptPicture(optInputMode(1), false);
}

void frmSuitouG::chkKoumoku_Click(int16_t index) {
    int16_t cancel = 0;
    if (SuitoHozon(cancel) == 1) return;
    static const std::vector<std::vector<std::string>> kGroups = {
        {"購入量", "単位"}, {"容器包装", "容器数"}, {"済み/消費期限日"}};
    // The check guards both kGroups and the chkKoumoku array, which have entries for 0 to 2 here.
    if (index < 0 || index > 2) return;
    const ColumnTable defaults = DefaultSuitouCols();
    // Thirteen slots let the item number serve directly as the index; slot 0 stays unused.
    std::vector<std::string> items(13);
    for (int j = 1; j <= 12; ++j) {
        // Position j names an item number n, and the item's own text is stored under n. With 順番3
        // set to 5, the text of 項目5 lands in items[5]. A number outside 1 to 12 is passed over,
        // and a number named twice just reads the same key again.
        const int n = ini::ReadIniInt("出納帳", "順番" + std::to_string(j), j, shell::gSuitouIni);
        const ColumnSetting& d = defaults[static_cast<std::size_t>(j - 1)];
        const std::string def = d.caption + "," + std::to_string(d.width) + ":1";
        if (n >= 1 && n <= 12)
            items[static_cast<std::size_t>(n)] =
                ini::ReadIniStr("出納帳", "項目" + std::to_string(n), def, 128, shell::gSuitouIni);
    }
    // A negative result leaves the option picture alone; 1 draws it as on and 0 as off.
    if (const int shown = entry::ToggleColumnGroup(items, kGroups[static_cast<std::size_t>(index)]);
        shown >= 0)
        SetOptPicture(chkKoumoku(index), shown == 1);
    // A settings file that cannot be written leaves the grid and the file as
    // they were: the columns are written in one replace.
    std::vector<std::pair<std::string, std::string>> keys;
    for (int k = 1; k <= 12; ++k) {
        const std::string& item = items[static_cast<std::size_t>(k)];
        // An empty slot was never read, so it is left out rather than written as a blank over
        // whatever the file holds.
        if (!item.empty()) keys.emplace_back("項目" + std::to_string(k), item);
    }
    if (!ini::WriteIniKeys("出納帳", keys, shell::gSuitouIni)) {
        shell::ShowSettingNotSaved("項目表示");
        return;
    }
    // SetupGrid takes positions and widths from the column table, so the settings just written are
    // read back before it runs. The lines are then loaded and drawn again in the new layout.
    entry::ReadNarabi(entry::kViewSuitou);
    SetupGrid(1);
    ShowChosenDate();
}

// ---- Layout -------------------------------------------------------------------------------------

void frmSuitouG::Form_Resize() {
    // Before loading is complete the sizes of the controls are not yet a basis for layout.
    if (!loaded()) return;
    const int32_t w = width();
    const int32_t h = height();
    // A size below 1 keeps the control's present one. With the pane open and a window 4000 wide,
    // the grid would get 4000 - 30 - 4370 = -400, so it moves but keeps its width.
    auto fit = [](forms::Control& c, int32_t left, int32_t top, int32_t width, int32_t height) {
        c.move(left, top, width >= 1 ? width : c.width(), height >= 1 ? height : c.height());
    };
    // The 4370 is the pane's 4170 plus the right margin of 200. At a window width of 15000 the
    // grid gets 10600, the pane starts at 10630, and 15000 - 10630 - 200 leaves it exactly
    // kPaneWidth.
    fit(grdSuitou, 30, grdSuitou.top(), mSyukeiDisp == 1 ? w - 30 - 4370 : w - 30 - 200,
        h - grdSuitou.top() - 575);
    if (mSyukeiDisp == 1) {
        const int32_t left = grdSuitou.left() + grdSuitou.width();
        fit(grdSyukei(0), left, grdSyukei(0).top(), w - left - 200, grdSyukei(0).height());
        // The panes are stacked from the top, each using the place of the one just moved, so their
        // order matters. The middle one takes the spare height; the last keeps its own height and
        // ends level with the grid, 575 above the window's bottom.
        const int32_t top1 = grdSuitou.top() + grdSyukei(0).height();
        fit(grdSyukei(1), left, top1, w - left - 200, h - top1 - (grdSyukei(2).height() + 575));
        const int32_t top2 = grdSyukei(1).top() + grdSyukei(1).height();
        fit(grdSyukei(2), left, top2, w - left - 200, h - top2 - 575);
    }
    // With the grid ending at h - 575, the strip starts at h - 545 and is 345 high, which leaves
    // the bottom margin of 200.
    const int32_t stripTop = grdSuitou.top() + grdSuitou.height() + 30;
    fit(p(1), 30, stripTop, w - 30 - 200, h - stripTop - 200);
    placeTotalLabels(p(1).top());
    // The button bar ends 30 inside the right edge of the pane, or of the grid when the pane is
    // closed, so both must have been placed by now.
    const int32_t barRight =
        mSyukeiDisp == 1 ? grdSyukei(1).left() + kPaneWidth : grdSuitou.left() + grdSuitou.width();
    picCmdBase.move(barRight - picCmdBase.width() - 30, picCmdBase.top());
    if (mInputMode == 0) PlaceOverlays();
    picTool.setAutoRedraw(true);
    // The toolbar takes its new width before its background is drawn, since the drawing is made on
    // the control itself.
    picTool.move(0, 0, w, picTool.height());
    shell::FrmDispToolBar(picTool, imgToolBase(0), imgToolBase(1), imgToolBase(2), imgToolBase(3),
                          imgToolBase(4), 6);
    picTool.setAutoRedraw(false);
    shell::FrmDispBackTile(*this, 960, imgMainTabBase(0), imgMainTabBase(1), imgMainTabBase(2),
                           imgMainTabBase(3), imgMainTabBase(4), imgMainTabBase(5), 70);
}

// The pictures come from the skin folder the build draws, so they are set when
// the window loads rather than carried in its design.
void frmSuitouG::LoadSkinPictures() {
    const std::string folder = shell::SkinFolder();
    // The file name is the stem followed by the index, as in toolicon3.png; an index is the same
    // for the on and off image of an edit tool.
    const auto picture = [&folder](const char* stem, int16_t index) {
        return forms::Picture{folder + stem + std::to_string(index) + ".png"};
    };
    for (int16_t i = 0; i <= 5; ++i) {
        imgToolIcon(i).setPicture(picture("toolicon", i));
        imgToolBase(i).setPicture(picture("toolbase", i));
        imgMainTabBase(i).setPicture(picture("backtile", i));
        imgEditT(i).setPicture(picture("editon", i));
        imgEditF(i).setPicture(picture("editoff", i));
    }
    picCmdBaseBeta.setPicture(forms::Picture{folder + "cmdbase.png"});
}

// ---- Search results, column settings, openers --------------------------------------------------

void frmSuitouG::SearchResult(int32_t& pSeridate, int16_t& pTekiyouFlg,
                              std::vector<int16_t>& pCodes) {
    // The found date is shown first, because loading it rebuilds the lines and rows that the
    // marking below runs over. While mDateComboFlg is 1 ShowChosenDate returns at once, so the
    // explicit call afterwards makes the one load.
    const int y = rt::Year(pSeridate);
    const int m = rt::Month(pSeridate);
    const int d = rt::Day(pSeridate);
    if (mViewMode == 0) {
        mDateComboFlg = 1;
        cboDate(0).setListIndex(data::GetKikanMonth(pSeridate) - 1);
        mDateComboFlg = 0;
        ShowChosenDate();
    } else {
        int item = 0;
        for (int i = 0; i < cboDate(0).listCount(); ++i) {
            int data = cboDate(0).itemData(i);
            // Months of the following calendar year are kept as 13 and up, so 14 is compared as
            // February.
            if (data > 12) data -= 12;
            if (data == m) {
                item = i;
                break;
            }
        }
        // A year that starts in mid-month has its first month at both ends of the list, and the
        // search above stops at the earlier one. For a year from 15 April 2024, a hit on 10 April
        // 2025 finds item 0 and is moved to item 12.
        if (data::gStartDay != 1 && y != data::gStartYear && m == data::gStartMonth) item += 12;
        mDateComboFlg = 1;
        if (item < cboDate(0).listCount()) cboDate(0).setListIndex(item);
        cboDate(1).setListIndex(d - 1);
        mDateComboFlg = 0;
        ShowChosenDate();
    }
    shaWaku.setVisible(false);
    grdSuitou.setEnabled(false);
    grdSuitou.setRow(0);
    grdSuitou.setEnabled(true);
    grdSuitou.setSelectionMode(forms::kSelListBox);
    int hits = 0;
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& l = mLines[static_cast<std::size_t>(i)];
        // Codes the caller did not supply count as 0, so a short vector still compares all three
        // levels.
        const auto code = [&](std::size_t k) { return k < pCodes.size() ? pCodes[k] : int16_t{0}; };
        if (l.kind != pTekiyouFlg || l.code1 != code(0) || l.code2 != code(1) || l.code3 != code(2))
            continue;
        // In the period view matches on other dates are marked too, but only those on the searched
        // date raise the count. The first of them brings it to 1, scrolls to its row and pushes it
        // to 2, so later matches do not scroll again.
        if (mViewMode == 1 || l.date == pSeridate) ++hits;
        const int32_t row = RowOfLine(i);
        // Lines that are deleted or have no category have no grid row.
        if (row <= 0) continue;
        MarkSelRows(1, row, row);
        if (hits == 1) {
            grdSuitou.setTopRow(row);
            ++hits;
        }
    }
}

// Defaults go in before both views' settings are read, and the grid is then laid out and refilled
// from the lines already in memory, without a load. The option pictures come last because they are
// derived from the column widths.
void frmSuitouG::PosNotify() {
    entry::SetNarabiDefault();
    entry::ReadNarabi(entry::kViewSuitou);
    entry::ReadNarabi(entry::kViewKouza);
    SetupGrid(1);
    if (mViewMode == 1) grdSuitou.setColWidth(ColOf(Item::Hiduke), 0);
    FillGrid();
    SetKoumokuOptPics();
}

void frmSuitouG::OpenSearch() {
    int16_t cancel = 0;
    if (SuitoHozon(cancel) == 1) return;
    shell::gSubForms->AllClose("");
    // Selections left from earlier work are cleared, so they are not mixed up with the rows
    // SearchResult will mark.
    for (int32_t r = 1; r < grdSuitou.rows(); ++r) grdSuitou.setIsSelected(r, false);
    const auto& show = suitouHooks().showSearch;
    if (!show) return;
    show(*this);
}

void frmSuitouG::OpenSetteiHub() {
    int16_t cancel = 0;
    if (SuitoHozon(cancel) == 1) return;
    cboInput.setVisible(false);
    shaWaku.setVisible(false);
    cmdZei.setVisible(false);
    const auto& show = suitouHooks().showSetteiHub;
    // Nothing opens, so nothing may hold back the results of the units,
    // remarks, packaging, account and card windows (mSetteiDisp).
    if (!show) return;
    show(*this);
    mSetteiDisp = true;
}

// The view is reloaded after the save so it stands on the stored lines. The missing hook is tested
// before the modal flag goes up; otherwise the flag would stay at 1 with no window open.
void frmSuitouG::OpenPullDateChk() {
    int16_t cancel = 0;
    if (SuitoHozon(cancel) == 1) return;
    ShowChosenDate();
    const auto& show = suitouHooks().showPullDateChk;
    if (!show) return;
    shell::SetModalFlag(1);
    show(*this);
    shell::SetModalFlag(0);
}

}  // namespace cashbook
