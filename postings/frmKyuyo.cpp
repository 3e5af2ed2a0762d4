// The salary slip window: creation, loading, the tool strip's background,
// the relay notices, closing and its registration as the main window's
// third tab.
#include "postings/frmKyuyo.h"

#include <algorithm>

#include "data/basKakeiInfo.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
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
#include "shell/frmNumpad.h"

namespace postings {

namespace {

// Serves as the window's own caption and as part of the main window's title.
constexpr const char* kCaption = "給与明細票";
// The section Form_QueryUnload writes the window position under.
constexpr const char* kSlipSection = "給与";

}  // namespace

// The controls are built before any event is connected, so the elements of the control arrays
// exist by then and the starting values set in the design run no handler of this window.
frmKyuyo::frmKyuyo() : Form("frmKyuyo") {
    setCaption(kCaption);
    setHelpKeyword("給与明細票");
    designControls();
    connectEvents();
    connectGridEvents();
    connectToolEvents();
}

frmKyuyo::~frmKyuyo() = default;

void frmKyuyo::designControls() {
    picTool.move(0, 0, 12000, 960);
    for (int16_t i = 0; i <= 5; ++i) {
        // These images are never shown themselves: Form_Resize hands them to the routines that
        // draw the tool strip and the background.
        imgToolBase.add(i).setVisible(false);
        imgMainTabBase.add(i).setVisible(false);
    }
    static const char* const kCaptions[] = {"",     "分",        "支給日：",   "種類：",
                                            "収入", "支出",      "口座預入れ", "差引支給額",
                                            "円",   "明細種類："};
    // The position decides the use: 4 to 6 head the three grids, and 7 and 8 stand around the net
    // pay. PlaceGrids relies on these numbers.
    for (int16_t i = 0; i <= 9; ++i) lbl.add(i).setCaption(kCaptions[i]);
    constexpr int32_t kRow1 = 1020;
    constexpr int32_t kRow2 = 1410;
    constexpr int32_t kHeight = 330;
    lblKName.move(60, kRow1 + 45, 2200, 285);
    // Style 2 is a pure drop-down list, so the earner can be chosen but not typed.
    cboName.setStyle(2);
    cboName.move(2300, kRow1, 2000, kHeight);
    lbl(9).move(4400, kRow1 + 45, 1000, 285);
    cboNameSub.setStyle(2);
    cboNameSub.move(5400, kRow1, 1800, kHeight);
    lbl(0).move(7300, kRow1 + 45, 3000, 285);
    for (int16_t i = 0; i <= 1; ++i) {
        cboDate.add(i).setStyle(2);
        cmdMonth.add(i).setCaption(i == 0 ? "<" : ">");
    }
    cboDate(0).move(60, kRow2, 1400, kHeight);
    cmdMonth(0).move(1490, kRow2, 330, kHeight);
    cmdMonth(1).move(1840, kRow2, 330, kHeight);
    lbl(1).move(2220, kRow2 + 45, 300, 285);
    lbl(2).move(2580, kRow2 + 45, 800, 285);
    cboDate(1).move(3380, kRow2, 800, kHeight);
    lbl(3).move(4400, kRow2 + 45, 600, 285);
    Option1.setCaption("給与");
    Option1.move(5000, kRow2, 800, kHeight);
    // Salary is the starting kind; the Click handler is not connected yet, so this does not count
    // as a choice by the user.
    Option1.setValue(true);
    Option2.setCaption("賞与");
    Option2.move(5850, kRow2, 800, kHeight);
    designTools();
    // Grid 0 is income, 1 deductions and 2 deposits. The deposit grid has a second fixed column,
    // so each grid is left with one column for entry.
    for (int16_t g = 0; g <= 2; ++g) {
        forms::FlexGrid& grid = grdKyuyo.add(g);
        grid.setCols(g == 2 ? 3 : 2);
        grid.setRows(g == 2 ? 12 : 16);
        grid.setFixedRows(1);
        grid.setFixedCols(g == 2 ? 2 : 1);
        grid.setExtendLastCol(true);
    }
    lblKingaku.setAlignment(1);
    lblKingaku.setBorderStyle(1);
    cmdDsk.setCaption("登録");
    cmdSuitou.setCaption("出納帳へ転記");
    // Runs once per enabling: the Tick handler switches the timer off again before it does the
    // work, which thereby waits until the current event is over.
    tmrSetUp.setInterval(1);
    tmrSetUp.setEnabled(false);
    // The size must be set before PlaceGrids, which works from the client area.
    move(0, 0, 10400, 6700);
    PlaceGrids();
}

// The view takes the main window's client area: the income and deduction
// grids share its height, the deposits stand above the net pay and the
// buttons, and the three share its width.
void frmKyuyo::PlaceGrids() {
    constexpr int32_t kLeft = 60;
    constexpr int32_t kGap = 60;
    constexpr int32_t kTop = 2100;
    // Below 9000 by 5400 the layout stops shrinking and the window cuts it off, so that no width
    // or height can turn negative.
    const int32_t w = std::max<int32_t>(scaleWidth(), 9000);
    const int32_t h = std::max<int32_t>(scaleHeight(), 5400);
    const int32_t usable = w - 2 * kLeft - 2 * kGap;
    // At the minimum width of 9000, usable is 8760, each side grid 2628 and the deposit grid 3504.
    // It starts at 5436 and ends at 8940, which leaves the same margin of 60 as on the left.
    const int32_t side = usable * 3 / 10;
    // Takes whatever the two side grids leave, so units lost in the division do not open a gap on
    // the right.
    const int32_t deposit = usable - 2 * side;
    const int32_t bottom = h - 90;
    const int32_t right = kLeft + 2 * (side + kGap);
    // The 1000 kept free below the deposits hold the gap of 120, the net pay row and the buttons,
    // which end at 120 + 450 + 420 = 990.
    const int32_t depositHeight = bottom - kTop - 1000;
    grdKyuyo(0).move(kLeft, kTop, side, bottom - kTop);
    grdKyuyo(1).move(kLeft + side + kGap, kTop, side, bottom - kTop);
    grdKyuyo(2).move(right, kTop, deposit, depositHeight);
    for (int16_t g = 0; g <= 2; ++g)
        lbl(static_cast<int16_t>(4 + g)).move(grdKyuyo(g).left(), kTop - 285, 2000, 285);
    const int32_t netTop = kTop + depositHeight + 120;
    lbl(7).move(right, netTop + 45, 1300, 285);
    // The amount lies between its 1300 wide label and the 330 kept for the yen sign.
    lblKingaku.move(right + 1300, netTop, deposit - 1300 - 330, 330);
    lbl(8).move(right + deposit - 270, netTop + 45, 270, 285);
    const int32_t half = (deposit - 120) / 2;
    cmdDsk.move(right, netTop + 450, half, 420);
    // The second button takes the remainder, so both end flush with the grid above even when the
    // width is odd.
    cmdSuitou.move(right + half + 120, netTop + 450, deposit - half - 120, 420);
    // The column widths follow the grids, so they come after the grids have their new size.
    ApplyColWidths();
}

void frmKyuyo::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Resize.connect([this] { Form_Resize(); });
    QueryUnload.connect([this](int16_t& cancel, int16_t mode) { Form_QueryUnload(cancel, mode); });
    Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
    cboName.Click.connect([this] { cboName_Click(); });
    cboNameSub.Click.connect([this] { cboNameSub_Click(); });
    cboDate.connect(&forms::Control::Click, [this](int16_t i) { cboDate_Click(i); });
    cmdMonth.connect(&forms::Control::Click, [this](int16_t i) { cmdMonth_Click(i); });
    // Both option buttons share one handler, which learns the kind of pay from the constant.
    Option1.Click.connect([this] { Option_Click(kPaySalary); });
    Option2.Click.connect([this] { Option_Click(kPayBonus); });
    cmdDsk.Click.connect([this] { cmdDsk_Click(); });
    cmdSuitou.Click.connect([this] { cmdSuitou_Click(); });
    tmrSetUp.Tick.connect([this] {
        // The request is copied and cleared before FollowSetUp runs, so that a new request made
        // during that call is kept and not wiped afterwards.
        tmrSetUp.setEnabled(false);
        const int16_t nameIdx = mSetUpName;
        const bool reload = mSetUpReload;
        mSetUpName = -1;
        mSetUpReload = false;
        FollowSetUp(nameIdx, reload);
    });
}

// ---- Creation --------------------------------------------------------------------

void frmKyuyo::Form_Load() {
    shell::FrmDispScale(*this, 0);
    if (shell::gFrmMain != nullptr)
        shell::gFrmMain->setCaption(std::string("家計簿（") + kCaption + "）");
    lblKName.setCaption(rt::Trim(shell::gKakeiboName));
    // The key has to be set before the relays are joined, since Form_Unload leaves them by mKey.
    mKey = name();
    shell::gBaseNotify->Add(*this);
    // The view fills what the main window leaves beside Picture1 and inside its frame and title
    // bar. Without a main window the size from the design stays.
    if (shell::gFrmMain != nullptr) {
        shell::frmMain& main = *shell::gFrmMain;
        move(0, 0, main.width() - main.Picture1.width() - shell::GetTwipsFrameX(),
             main.height() - shell::GetTwipsFrameY() - shell::GetTwipsCaption());
    }
    LoadSkinPictures();
    mHenkouFlg = 0;
    // -1 stands for "nothing chosen yet" and is set before the boxes are filled and a first row is
    // chosen.
    mMonthIndex = -1;
    mPrevName = -1;
    mPrevSub = -1;
    mCalcItem = -1;
    shell::SetMonthDayCombo2(cboDate(0), cboDate(1));
    GridTitleSet();
    cmdSuitou.setEnabled(false);
    // With at least one earner the first is chosen, and then the month. With none, both steps are
    // left out and no slip is selected.
    if (KyuyoMeiRead() > 0) {
        cboName.setListIndex(0);
        SelectMonthOfPeriodStart();
    }
    // The text "0" turns the calculator off; any other text counts as on.
    shell::gCalcFlg = static_cast<int16_t>(shell::GetIniDentaku() == "0" ? 0 : 1);
    ShowCalcSwitch();
    shell::gViewForms->Add(*this);
    shell::gKyuyoMeiNotify->Add(*this);
    shell::gKyuyoMeiSubNotify->Add(*this);
    mToolHover = -1;
    mEditHover = -1;
    // Cleared a second time because choosing the first earner and month may have marked the slip
    // as changed, and closing would then ask about input nobody made.
    mHenkouFlg = 0;
}

// The pictures come from the skin folder the build draws, so they are set
// when the window loads rather than carried in its design.
void frmKyuyo::LoadSkinPictures() {
    const std::string folder = shell::SkinFolder();
    // Joins folder, stem and index: "toolbase" with 3 becomes toolbase3.png in the skin folder.
    const auto picture = [&folder](const char* stem, int16_t index) {
        return forms::Picture{folder + stem + std::to_string(index) + ".png"};
    };
    for (int16_t i = 0; i <= 5; ++i) {
        imgToolBase(i).setPicture(picture("toolbase", i));
        imgMainTabBase(i).setPicture(picture("backtile", i));
    }
    // The order is that of imgToolIcon's indexes, so these names cannot be built from a stem and a
    // number like the others.
    const std::string toolFiles[] = {"toolcopy", "toolicon1", "toolicon2",
                                     "toollist", "toolicon4", "toolicon5"};
    for (int16_t i = 0; i <= 5; ++i)
        imgToolIcon(i).setPicture(forms::Picture{folder + toolFiles[i] + ".png"});
    imgEditT(0).setPicture(picture("editon", 0));
    imgEditF(0).setPicture(picture("editoff", 0));
    picCmdBaseBeta.setPicture(forms::Picture{folder + "cmdbase.png"});
}

void frmKyuyo::Form_Resize() {
    PlaceGrids();
    // The strip is fitted to the window before it is drawn, so the drawing uses the new width.
    shell::FrmDispCtlFit(1, 0, *this, picTool, 0, 0);
    // AutoRedraw is on during the drawing so that the picture is kept and survives being covered;
    // it is switched off again afterwards.
    picTool.setAutoRedraw(true);
    shell::FrmDispToolBar(picTool, imgToolBase(0), imgToolBase(1), imgToolBase(2), imgToolBase(3),
                          imgToolBase(4), 6);
    picTool.setAutoRedraw(false);
    // 960 is also the height designControls gives picTool, so the two must be changed together.
    shell::FrmDispBackTile(*this, 960, imgMainTabBase(0), imgMainTabBase(1), imgMainTabBase(2),
                           imgMainTabBase(3), imgMainTabBase(4), imgMainTabBase(5), 70);
}

// ---- Relay notices -------------------------------------------------------------------

void frmKyuyo::KyuyoMeiNotify(std::string& sMessage, int16_t& pCode, int16_t& pSyori) {
    // Finds the row by the earner's code, because a row number changes when an earner is removed.
    auto indexOf = [this](int16_t code) {
        for (int i = 0; i < cboName.listCount(); ++i)
            if (cboName.itemData(i) == code) return i;
        return -1;
    };
    switch (pSyori) {
        case 1: {
            const int at = indexOf(pCode);
            if (at < 0) break;
            // The guard covers the removal and the clearing alone. It is down again before row 0
            // is chosen, so that choice is handled like any other.
            mNameGuard = 1;
            cboName.removeItem(at);
            cboName.setListIndex(-1);
            mNameGuard = 0;
            // Rows behind the removed one move up, so the remembered row number no longer names
            // the same earner.
            mPrevName = -1;
            if (cboName.listCount() > 0) {
                cboName.setListIndex(0);
            } else {
                // Nothing of the earner that went may stay on screen.
                ClearSlip();
            }
            break;
        }
        case 2:
            // A new earner is added to the list and shown at once.
            cboName.addItem(sMessage);
            cboName.setItemData(cboName.newIndex(), pCode);
            SelectName(cboName.newIndex(), false);
            break;
        case 3: {
            const int at = indexOf(pCode);
            if (at < 0) break;
            cboName.setList(at, sMessage);
            // The slip keeps the earner but must post under the new name.
            SelectName(at, true);
            break;
        }
        case 4:
            // A code asks for that earner, and one not in the list changes nothing. Code 0 goes
            // back to the earner shown before, if that row still exists.
            if (pCode != 0) {
                const int at = indexOf(pCode);
                if (at >= 0) SelectName(at, false);
            } else if (mPrevName >= 0 && mPrevName < cboName.listCount()) {
                SelectName(mPrevName, false);
            }
            break;
        default:
            break;
    }
}

// A change made for another earner's slip kinds would rename this earner's
// entry of the same number: only the earner shown takes it.
void frmKyuyo::KyuyoMeiSubNotify(int16_t& pCode, std::string& sMessage, int16_t& pCodeSub,
                                 int16_t& syori) {
    // Renaming (3) is the one notice handled here; others leave the list as it is.
    if (syori != 3 || pCode != mKyuyoCode) return;
    for (int i = 0; i < cboNameSub.listCount(); ++i) {
        if (cboNameSub.itemData(i) == pCodeSub) cboNameSub.setList(i, sMessage);
    }
}

// ---- Closing ---------------------------------------------------------------------------

void frmKyuyo::FrmUnLoad(int16_t& pCancel) {
    // While a modal window is open the close is refused outright, without reaching the save
    // question.
    if (shell::GetModalFlag() == 1) {
        pCancel = 1;
        return;
    }
    pCancel = 0;
    unload();
    // Form_Unload leaves its result in cancelflag, -1 when the close was stopped and 0 when it
    // went through, and here it is passed on to the caller.
    if (shell::gViewForms->cancelflag() == -1) pCancel = 1;
}

void frmKyuyo::Form_QueryUnload(int16_t& /*cancel*/, int16_t /*unloadMode*/) {
    // This runs before Form_Unload asks about unsaved input, so the position is written even if
    // the user then cancels. A failed write is reported but does not stop the close.
    if (!shell::WriteFormPos(*this, kSlipSection, shell::gSuitouIni)) shell::ShowPlaceNotSaved();
}

void frmKyuyo::Form_Unload(int16_t& cancel) {
    if (mHenkouFlg == 1) {
        const int16_t answer = shell::FncMsgBox(kAskSave, 3 + forms::kYesAtSessionEnd, "");
        // Cancel (2) stops the close, and so does yes (6) when the save does not succeed, so the
        // input is not lost. No (7) goes on and drops it.
        if (answer == 2 || (answer == 6 && !SaveShown())) {
            shell::gViewForms->cancelflag(-1);
            cancel = 1;
            return;
        }
    }
    mHenkouFlg = 0;
    // The timer and its pending request are dropped, so that FollowSetUp cannot run for a window
    // that is closing.
    tmrSetUp.setEnabled(false);
    mSetUpName = -1;
    mSetUpReload = false;
    shell::gViewForms->cancelflag(0);
    shell::gSubForms->AllClose(mKey);
    // The number pad is hidden only if this window has an item open in it, so the check must come
    // before mCalcItem is reset.
    if (mCalcItem >= 0 && shell::theNumpad().visible()) shell::theNumpad().hide();
    mItems.clear();
    mItemCnt = 0;
    mCalcItem = -1;
    // Leaves the four relays that Form_Load joined; one left out would go on addressing a closed
    // window.
    shell::gViewForms->Remove(mKey);
    shell::gKyuyoMeiNotify->Remove(mKey);
    shell::gKyuyoMeiSubNotify->Remove(mKey);
    shell::gBaseNotify->Remove(mKey);
}

void RegisterKyuyo() {
    // Tabs count from 0, so 2 is the third. A function is registered and not a window, so a new
    // one is made at each call and handed over to the caller.
    shell::RegisterMainView(2, [] { return std::make_unique<frmKyuyo>(); });
}

}  // namespace postings
