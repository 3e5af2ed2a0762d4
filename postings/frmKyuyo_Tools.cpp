// The tool bar of the slip (copy, print, set-up, yearly list, help, close)
// with its hover and pressed looks, the calculator switch, and the set-up's
// call back.
#include "data/basKakeiInfo.h"
#include "postings/KyuyoHooks.h"
#include "postings/KyuyoSetBook.h"
#include "postings/frmKyuyo.h"
#include "postings/frmKyuyoCopy.h"
#include "postings/frmKyuyoList.h"
#include "shell/Notify.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/basPrintJob.h"
#include "shell/basSkin.h"
#include "shell/basWinApi.h"
#include "shell/frmMain.h"

namespace postings {

namespace {

forms::Form* mainWindow() {
    return shell::gFrmMain;
}

}  // namespace

void frmKyuyo::designTools() {
    for (int16_t i = 0; i <= 5; ++i)
        imgToolIcon.add(i, &picTool).move(510 + 840 * i, 120, 840, 720);
    picCmdBase.move(7300, 1350, 480, 480);
    picCmdBaseBeta.setVisible(false);
    for (auto* images : {&imgEditT, &imgEditF}) {
        forms::Image& img = images->add(0, &picCmdBase);
        img.move(45, 45, 390, 390);
        img.setToolTipText("電卓の表示／非表示を切替え");
    }
}

void frmKyuyo::connectToolEvents() {
    imgToolIcon.connect(&forms::Control::Click, [this](int16_t i) { imgToolIcon_Click(i); });
    imgToolIcon.connect(&forms::Control::MouseMove, [this](int16_t i, int16_t, int16_t, float,
                                                           float) { imgToolIcon_MouseMove(i); });
    shell::ConnectIconPress(picTool, imgToolIcon);
    picTool.MouseMove.connect([this](int16_t, int16_t, float, float) { picTool_MouseMove(); });
    imgEditT.connect(&forms::Control::Click, [this](int16_t i) { imgEdit_Click(true, i); });
    imgEditF.connect(&forms::Control::Click, [this](int16_t i) { imgEdit_Click(false, i); });
    // Both images of the switch lie on one spot and share their looks.
    for (auto* images : {&imgEditT, &imgEditF}) {
        images->connect(&forms::Control::MouseMove, [this](int16_t i, int16_t, int16_t, float,
                                                           float) { imgEdit_MouseMove(i); });
        shell::ConnectIconPress(picCmdBase, *images);
    }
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
}

// ---- Tools -------------------------------------------------------------------------

// Yes saves first (a refused save stops the tool), No runs the tool with the
// amounts still unsaved, Cancel stops it.
bool frmKyuyo::AskSaveBeforeTool() {
    if (mHenkouFlg != 1) return true;
    const int16_t answer = shell::FncMsgBox(kAskSave, 3, "");
    if (answer == 2) return false;
    if (answer == 6) {
        if (!SaveShown()) return false;
        mHenkouFlg = 0;
    }
    return true;
}

void frmKyuyo::imgToolIcon_Click(int16_t index) {
    if (index >= 0 && index <= 2 && !AskSaveBeforeTool()) return;
    switch (index) {
        case 0:
            KyuyoCopyStart();
            break;
        case 1:
            KyuyoPrintShow();
            break;
        case 2:
            if (kyuyoHooks().showKyuyoSet)
                kyuyoHooks().showKyuyoSet(*this, static_cast<int16_t>(cboName.listIndex()),
                                          static_cast<int16_t>(cboNameSub.listIndex()));
            break;
        case 3:
            KyuyoListShow();
            break;
        case 4:
            shell::ShowHelpKey(*this, helpKeyword());
            break;
        case 5:
            KyuyoClose();
            break;
        default:
            break;
    }
}

void frmKyuyo::KyuyoCopyStart() {
    if (!FncMeiCheck()) return;
    frmKyuyoCopy& copy = theKyuyoCopy();
    shell::SetModalFlag(1);
    copy.show(forms::kModal);
    const int source = copy.ProMonthListIndex();
    copy.unload();
    shell::SetModalFlag(0);
    if (source < 0 || source >= cboDate(0).listCount()) return;
    if (FncKyuyoNendoCheck(PayKind(), MonthOf(source), YearOf(source), 0) != kNendoFree) return;
    const int shown = cboDate(0).listIndex();
    cboDate(0).setListIndex(source);
    // The source's amounts stay on screen under the month shown before;
    // 登録 stores them there. Until then they are an edit like a typed one:
    // leaving asks to save them, and they cannot be posted, so that the
    // ledger never holds a slip the slip file does not.
    SetMonthQuietly(shown);
    mMonthIndex = shown;
    mHenkouFlg = 1;
    cmdSuitou.setEnabled(false);
}

void frmKyuyo::KyuyoPrintShow() {
    if (!FncMeiCheck()) return;
    shell::OpenPrintDialog(*this, "給与明細を Ａ４縦向きに印刷します", 0, mainWindow());
}

void frmKyuyo::KyuyoListShow() {
    if (!FncMeiCheck()) return;
    frmKyuyoList& list = theKyuyoList();
    list.setNamae(cboName.list(cboName.listIndex()));
    list.setNamaeCode(static_cast<int16_t>(cboName.itemData(cboName.listIndex())));
    list.show(forms::kModeless, mainWindow());
}

void frmKyuyo::KyuyoClose() {
    unload();
    if (shell::gViewForms->cancelflag() == -1) return;
    if (forms::Form* main = mainWindow()) main->unload();
}

void frmKyuyo::KyuyoSetChange(int16_t& pCode, int16_t& pFlg) {
    if (cboName.listIndex() == pCode && pFlg == 1 && mKyuyoCode > 0) {
        // How the shown earner is paid is the set-up's from now on, even when
        // the user keeps the unsaved amounts below and the slip is not
        // reloaded: a slip posted afterwards went to cash.
        if (const std::optional<int16_t> pay = ReadKyuyoPayKouza(mKyuyoCode)) {
            mShikyuKouza = *pay;
            ShowPayMethod();
        }
    }
    // Unsaved amounts bring the slip's question, which belongs over the
    // slip: asked now, it came up over the set-up, the window the user was
    // in. It waits until the set-up has closed and its window is gone.
    if (mHenkouFlg == 1) {
        mSetUpName = pCode;
        mSetUpReload = mSetUpReload || pFlg == 1;
        if (pFlg == 0) tmrSetUp.setEnabled(true);
        return;
    }
    FollowSetUp(pCode, pFlg == 1);
}

// The slip shows the earner the set-up showed, read again after a change
// the set-up stored.
void frmKyuyo::FollowSetUp(int16_t nameIdx, bool reload) {
    if (cboName.listIndex() == nameIdx) {
        if (cboName.listCount() > 0 && cboDate(0).listIndex() < 0) SelectMonthOfPeriodStart();
        if (reload) cboName_Click();
    } else if (nameIdx >= 0 && nameIdx < cboName.listCount()) {
        cboName.setListIndex(nameIdx);
    }
}

// ---- Looks ----------------------------------------------------------------------------------

void frmKyuyo::imgToolIcon_MouseMove(int16_t index) {
    if (mToolHover != -1 && mToolHover != index)
        shell::FrmDispIconClear(picTool, imgToolIcon(mToolHover), imgToolBase(5));
    if (mToolHover != index) shell::FrmDispIconHover(picTool, imgToolIcon(index));
    mToolHover = index;
}

void frmKyuyo::picTool_MouseMove() {
    if (mToolHover == -1) return;
    shell::FrmDispIconClear(picTool, imgToolIcon(mToolHover), imgToolBase(5));
    mToolHover = -1;
}

void frmKyuyo::imgEdit_MouseMove(int16_t index) {
    if (mEditHover != -1 && mEditHover != index)
        shell::FrmDispIconClear(picCmdBase, imgEditT(mEditHover), picCmdBaseBeta);
    if (mEditHover != index) shell::FrmDispIconHover(picCmdBase, imgEditT(index));
    mEditHover = index;
}

void frmKyuyo::picCmdBase_MouseMove() {
    if (mEditHover == -1) return;
    shell::FrmDispIconClear(picCmdBase, imgEditT(mEditHover), picCmdBaseBeta);
    mEditHover = -1;
}

// ---- Calculator switch ------------------------------------------------------------------------

void frmKyuyo::ShowCalcSwitch() {
    imgEditT(0).setVisible(shell::gCalcFlg != 0);
    imgEditF(0).setVisible(shell::gCalcFlg == 0);
}

void frmKyuyo::imgEdit_Click(bool on, int16_t index) {
    if (index != 0) return;
    shell::gCalcFlg = on ? 0 : 1;
    ShowCalcSwitch();
    // The switch holds for this run either way; the user must know that the
    // ledger opens with the old one next time.
    if (!shell::SetIniDentaku(on ? "0" : "1"))
        shell::FncMsgBox("電卓の設定を保存できませんでした。", 48, "");
}

}  // namespace postings
