// The tool strip (search, print, help, close) with its hover and press
// looks, the two toggles of the edit strip, the input-mode option and the end
// of in-cell editing that comes before each of them.
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouHooks.h"
#include "data/basViewState.h"
#include "entry/OptionStrip.h"
#include "entry/basCellEntry.h"
#include "platform/base/Bytes.h"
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

namespace bankbook {

void frmSuitouK::designEntryControls() {
    for (int16_t i = 0; i <= 3; ++i) {
        imgToolIcon.add(i, &picTool).move(300 + 600 * i, 120, 480, 720);
        imgToolBase.add(i).setVisible(false);
    }
    for (int16_t i = 4; i <= 5; ++i) imgToolBase.add(i).setVisible(false);
    picTool.move(0, 0, 12000, 960);
    picCmdBaseBeta.setVisible(false);
    constexpr const char* kListTip = "費目一覧の表示／非表示を切替え(直接入力のみ有効)";
    for (forms::Image* img : {&imgEditT.add(5, &picCmdBase), &imgEditF.add(5, &picCmdBase)}) {
        img->move(30, 45, 390, 390);
        img->setToolTipText(kListTip);
    }
    optInputMode.add(0);
    optInputMode.add(1);
    lblInputMode.add(0);
    lblInputMode.add(1);
    constexpr int32_t kOptTop = 1620;
    entry::PlaceOptions(
        {
            {optInputMode(0), lblInputMode(0), "直接入力", 6800, kOptTop, 1000},
            {optInputMode(1), lblInputMode(1), "カード式入力", 8100, kOptTop, 1300},
        },
        true);
    cboInput.setStyle(0);
    cmdZei.setCaption("外税");
    // Beside one grid row: as high as the row, wide enough for its caption.
    cmdZei.move(0, 0, 495, kRowHeight);
    // The tax is added by a click only: Tab from an amount never stops on the
    // button, where the Return that moves on would add it.
    cmdZei.setTabStop(false);
    cmdZei.setVisible(false);
    shaWaku.setVisible(false);
    txtHimoku.setVisible(false);
    TimCboInput.setInterval(100);
    TimCboInput.setEnabled(false);
    TimCboInput2.setInterval(100);
    TimCboInput2.setEnabled(false);

    imgToolIcon.connect(&forms::Control::Click, [this](int16_t i) { imgToolIcon_Click(i); });
    mToolStrip.connect(imgToolIcon);
    // The two images of a toggle lie on one spot and share their looks.
    mEditStrip.connect(imgEditT);
    mEditStrip.connect(imgEditF);
    imgEditT.connect(&forms::Control::Click, [this](int16_t i) { imgEditT_Click(i); });
    imgEditF.connect(&forms::Control::Click, [this](int16_t i) { imgEditF_Click(i); });
    optInputMode.connect(&forms::Control::Click, [this](int16_t i) { optInputMode_Click(i); });
    lblInputMode.connect(&forms::Control::Click, [this](int16_t i) { optInputMode_Click(i); });
}

// The click of an input option changes the mode only when it differs, so the
// opposite mode is set first.
void frmSuitouK::ApplyStoredInputMode() {
    const int16_t stored = shell::GetIniInputMode() == "0" ? 0 : 1;
    mInputMode = static_cast<int16_t>(1 - stored);
    optInputMode_Click(stored);
    imgEditT(5).setVisible(mHimokuDisp == 1);
    imgEditF(5).setVisible(mHimokuDisp != 1);
}

// ---- Ending in-cell editing ---------------------------------------------------------------------

void frmSuitouK::EndCellEdit() {
    entry::EndGridEdit(grdSuitou, shaWaku, cboInput);
}

// ---- Tool icons ---------------------------------------------------------------------------------

void frmSuitouK::imgToolIcon_Click(int16_t index) {
    EndCellEdit();
    switch (index) {
        case 0:
            OpenKouzaSearch();
            break;
        case 1:
            OpenKouzaPrint();
            break;
        case 2:
            shell::ShowHelpKey(*this, helpKeyword());
            break;
        case 3:
            CloseKouzaView();
            break;
        default:
            break;
    }
}

void frmSuitouK::OpenKouzaSearch() {
    if (SuitoHozon() == 1) return;
    shell::gSubForms->AllClose("");
    if (kouzaHooks().showSearch) kouzaHooks().showSearch(*this, mKouzaCode);
}

void frmSuitouK::CloseKouzaView() {
    unload();
    if (shell::gViewForms->cancelflag() == -1) return;
    if (shell::gFrmMain != nullptr) shell::gFrmMain->unload();
}

namespace {

// The switch holds for this run either way; the user must know that the
// ledger opens with the old one next time.
void StoreCalcSetting() {
    if (!shell::SetIniDentaku(shell::gCalcFlg != 0 ? "1" : "0"))
        shell::FncMsgBox("電卓の設定を保存できませんでした。", 48, "");
}

}  // namespace

// ---- Toggles
// --------------------------------------------------------------------------------------

void frmSuitouK::imgEditF_Click(int16_t index) {
    if (index == 0) {
        imgEditT(0).setVisible(true);
        imgEditF(0).setVisible(false);
        shell::gCalcFlg = 1;
        StoreCalcSetting();
    } else if (index == 5) {
        ToggleHimokuList();
    }
}

void frmSuitouK::imgEditT_Click(int16_t index) {
    // The row icons in the strip's order: copy, paste, insert, delete.
    constexpr int16_t kRowModes[] = {0, 1, 3, 2};
    if (index == 0) {
        imgEditT(0).setVisible(false);
        imgEditF(0).setVisible(true);
        shell::gCalcFlg = 0;
        StoreCalcSetting();
    } else if (index >= 1 && index <= 4) {
        EndCellEdit();
        EditKouzaRows(kRowModes[index - 1]);
    } else if (index == 5) {
        ToggleHimokuList();
    }
}

void frmSuitouK::ToggleHimokuList() {
    if (mHimokuDisp != 0) {
        mHimokuDisp = 0;
        imgEditT(5).setVisible(false);
        imgEditF(5).setVisible(true);
    } else {
        mHimokuDisp = 1;
        imgEditT(5).setVisible(true);
        imgEditF(5).setVisible(false);
        if (IsCol(grdSuitou.col(), Col::Himoku) && mInputMode == 0) {
            shell::gHimokuNotify.reset();
            shell::gHimokuNotify->Add(*this);
            cashbook::suitouHooks().showHimokuList(
                shell::gFrmMain != nullptr ? static_cast<forms::Form&>(*shell::gFrmMain) : *this);
        }
    }
    if (!shell::SetIniHimokuList(mHimokuDisp == 1 ? "1" : "0"))
        shell::ShowSettingNotSaved("費目一覧の表示");
}

// ---- Input mode
// --------------------------------------------------------------------------------------

void frmSuitouK::optInputMode_Click(int16_t index) {
    EndCellEdit();
    if (!entry::SwitchInputMode(mInputMode, index, grdSuitou, shaWaku, cmdZei, cboInput,
                                optInputMode))
        return;
    shell::gSubForms->AllClose(mKey);
    cashbook::suitouHooks().unloadSuitouDialog();
    PlaceCellFrame();
    const SuitouLine* line = CurrentLine();
    const int32_t col = grdSuitou.col();
    if ((IsCol(col, Col::Syunyu) || IsCol(col, Col::Sisyutu)) && line != nullptr &&
        line->kyuyoFlg == 0 && !(line->kind == 2 && line->code1 == 7)) {
        cmdZei.setVisible(true);
        PlaceCellFrame();
    }
    // The calculator is the user's setting, kept in the ledger's options: the
    // way lines are entered leaves it as it was.
    ApplyCalcImages();
    SetOptPicture(optInputMode(0), true);
    SetOptPicture(optInputMode(1), false);
}

}  // namespace bankbook
