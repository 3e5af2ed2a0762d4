// The salary-slip set-up window: creation, opening, activation and closing.
#include "postings/frmKyuyoSet.h"

#include "data/basTable.h"
#include "shell/Notify.h"
#include "shell/WizardPage.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basSkin.h"
#include "shell/basSkinImages.h"
#include "shell/basWinApi.h"
#include "shell/frmMain.h"

namespace postings {

namespace {

constexpr int32_t kSetClientWidth = 6660;
constexpr int32_t kSetClientHeight = 5055;

}  // namespace

frmKyuyoSet& theKyuyoSet() {
    static frmKyuyoSet window;
    return window;
}

frmKyuyoSet::frmKyuyoSet() : Form("frmKyuyoSet") {
    designControls();
    connectEvents();
}

void frmKyuyoSet::designControls() {
    setCaption("給与明細票設定");
    setBorderStyle(3);
    setClientSize(kSetClientWidth, kSetClientHeight);

    lbl.add(0).setCaption("給与明細の名前");
    lbl(0).move(120, 150, 1440, 240);
    cboName.setStyle(2);
    cboName.move(120, 420, 2520, 300);
    lbl.add(1).setCaption("明細の種類");
    lbl(1).move(120, 870, 1440, 240);
    cboNameSub.setStyle(2);
    cboNameSub.move(120, 1140, 2520, 300);
    cmdKyuyoNameSub.setCaption("種類名の変更");
    cmdKyuyoNameSub.move(2760, 1110, 1380, 375);

    Frame1.setCaption("支給方法");
    Frame1.move(2760, 60, 3780, 960);
    optSikyu1.setCaption("現金支給");
    optSikyu1.move(120, 270, 1260, 255);
    optSikyu2.setCaption("口座振込み");
    optSikyu2.move(120, 600, 1260, 255);
    cmbKouza.setStyle(2);
    cmbKouza.move(1440, 570, 2220, 300);

    // Each grid is 2100 wide with a gap of 60, so they start at 120, 2280 and 4440. The last ends
    // at 6540, which leaves the same margin of 120 to the client width of 6660.
    int left = 120;
    for (forms::FlexGrid* g : {&grdSyunyu, &grdSisyutu, &grdKouza}) {
        g->move(left, 1620, 2100, 2760);
        left += 2160;
    }
    picCmdBase.move(120, 4500, 600, 480);
    imgEditT.add(0, &picCmdBase).move(105, 45, 390, 390);
    imgEditT(0).setToolTipText("行削除");
    picCmdBaseBeta.setVisible(false);
    imgPic.move(840, 4500, 2400, 480);
    btnHozon.setCaption("登録");
    btnHozon.move(4320, 4560, 1035, 375);
    btnClose.setCaption("閉じる");
    btnClose.move(5505, 4560, 1035, 375);

    const char* navi[] = {"< 戻る", "次へ >", "完了", "ｷｬﾝｾﾙ"};
    // "次へ >" lies beyond the page's right edge: this is the wizard's last page.
    const int naviLeft[] = {2100, 7000, 3240, 4380};
    // At top 5100 the buttons lie below the normal client height of 5055, and they stay hidden
    // until wizardLayout shows them.
    for (int16_t i = 0; i < 4; ++i) {
        forms::CommandButton& b = BtnNavi.add(i);
        b.setCaption(navi[i]);
        b.move(naviLeft[i], 5100, 1080, 375);
        b.setVisible(false);
    }
}

void frmKyuyoSet::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    QueryUnload.connect([this](int16_t& c, int16_t m) { Form_QueryUnload(c, m); });
    Unload.connect([this](int16_t& c) { Form_Unload(c); });
    cboName.Click.connect([this] { cboName_Click(); });
    cboName.DropDown.connect([this] { shell::gSubForms->AllHide(mKey); });
    cboNameSub.Click.connect([this] { cboNameSub_Click(); });
    cmdKyuyoNameSub.Click.connect([this] { cmdKyuyoNameSub_Click(); });
    optSikyu1.Click.connect([this] { mNaviHenkou = 1; });
    optSikyu2.Click.connect([this] { mNaviHenkou = 1; });
    cmbKouza.Click.connect([this] { cmbKouza_Click(); });
    cmbKouza.DropDown.connect([this] { shell::gSubForms->AllHide(mKey); });
    grdSyunyu.DblClick.connect([this] { grid_DblClick(0); });
    grdSisyutu.DblClick.connect([this] { grid_DblClick(1); });
    grdKouza.DblClick.connect([this] { grid_DblClick(2); });
    imgEditT.connect(&forms::Control::Click, [this](int16_t) { imgEditT_Click(); });
    imgEditT.connect(&forms::Control::MouseDown, [this](int16_t i, int16_t, int16_t, float, float) {
        shell::FrmDispIconDown(picCmdBase, imgEditT(i));
    });
    imgEditT.connect(&forms::Control::MouseUp, [this](int16_t i, int16_t, int16_t, float, float) {
        shell::FrmDispIconUp(picCmdBase, imgEditT(i));
    });
    imgEditT.connect(&forms::Control::MouseMove, [this](int16_t i, int16_t, int16_t, float, float) {
        shell::FrmDispIconMove(
            picCmdBase, [this](int16_t k) -> forms::Image& { return imgEditT(k); }, mIconIdx, i,
            picCmdBaseBeta);
    });
    // Shared by the strip's own mouse move, Deactivate and LeaveStripAfterBox, so the lit icon and
    // mIconIdx are put back the same way by whichever fires.
    const auto leaveIcons = [this] {
        shell::FrmDispIconLeave(
            picCmdBase, [this](int16_t k) -> forms::Image& { return imgEditT(k); }, mIconIdx,
            picCmdBaseBeta);
    };
    picCmdBase.MouseMove.connect([leaveIcons](int16_t, int16_t, float, float) { leaveIcons(); });
    // A window an icon opens comes up under the pointer, and the strip never
    // sees it leave the icon: no icon stays lit behind that window.
    Deactivate.connect(leaveIcons);
    shell::LeaveStripAfterBox(picCmdBase, leaveIcons);
    btnHozon.Click.connect([this] { btnHozon_Click(); });
    btnClose.Click.connect([this] { unload(); });
    BtnNavi.connect(&forms::Control::Click, [this](int16_t index) { BtnNavi_Click(index); });
}

void frmKyuyoSet::SetForm(forms::Form& frm) {
    mCallFrm = forms::FormRef(frm);
}

// Both values are list positions, not stored codes. SubKyuyoMeiRead uses the first during loading
// and cboName_Click the second whenever an earner is selected, so a call after loading does not
// move the earner selection.
void frmKyuyoSet::KyuyoSetChange(int16_t pCode, int16_t pFlg) {
    mNameIdx = pCode;
    mSubIdx = pFlg;
}

// The order matters: selecting an earner in SubKyuyoMeiRead runs cboName_Click, which needs the
// grids set up and the account list filled to show that earner's payment account and items.
void frmKyuyoSet::Form_Load() {
    shell::FrmDispScale(*this, 0);
    // The row deletion wears the ledgers' own 行削除 picture, so one look
    // means one action across the windows; the skin folder is known only
    // once the program has started.
    imgEditT(0).setPicture(forms::Picture{shell::SkinFolder() + "editon4.png"});
    picCmdBaseBeta.setPicture(forms::Picture{shell::SkinFolder() + "cmdbase.png"});
    mIconIdx = -1;
    data::SetFormCenter(*this, 1);
    mKey = name();
    // Kept apart from mUMode and taken here, which works because setUMode stores the step before
    // it loads the window.
    mWizardPage = mUMode != 0;
    ClearKoumoku();
    SubGridInit();
    SubGridDisp();
    data::SetKouzaCombo(0, cmbKouza, 0);
    cmbKouza.addItem("<<編集>>");
    // Data 0 marks the <<編集>> entry, and the entry has to stay last: cmbKouza_Click recognises it
    // by position, KouzaNotify by both.
    cmbKouza.setItemData(cmbKouza.newIndex(), 0);
    for (int16_t c = 0; c < kKyuyoSubKinds; ++c) {
        cboNameSub.addItem(KyuyoSubDefaultName(c));
        cboNameSub.setItemData(cboNameSub.newIndex(), c);
    }
    // While the box is disabled cboNameSub_Click returns at once, so this first selection reads no
    // items before an earner is known.
    cboNameSub.setEnabled(false);
    cboNameSub.setListIndex(0);
    cboNameSub.setEnabled(true);
    // With -1 no real index counts as already shown, so the first slip kind selected is loaded and
    // not skipped as unchanged.
    mNowNameIdx = -1;
    mNowSubIdx = -1;
    SubKyuyoMeiRead();
    shell::gSubForms->Add(*this);
    shell::gKyuyoMeiNotify->Add(*this);
    // Reset after the lists are filled, so that selections made while loading do not count as the
    // user's changes.
    mFirstActivate = 0;
    mNaviHenkou = 0;
    mHozonHenkou = 0;
}

void frmKyuyoSet::Form_Activate() {
    if (!editEntryChosen()) {
        shell::gSubForms->AllHide(mKey);
        shell::SubFormsEnable(mKey, 0);
    }
    // A count of 1 means there is no earner, only <<編集>>, which SubKyuyoMeiRead leaves unselected.
    // Selecting it here runs cboName_Click and so opens the name editor. mFirstActivate limits
    // this to once per load, otherwise coming back from the editor would open it again.
    if (cboName.listCount() == 1 && mFirstActivate == 0) {
        mFirstActivate = 1;
        cboName.setListIndex(0);
    }
}

// A refused wizard close stops here without a question. Outside the wizard, unsaved item changes
// lead to askSave, and both Cancel and a failed save keep the window open.
void frmKyuyoSet::Form_QueryUnload(int16_t& cancel, int16_t mode) {
    if (shell::RefuseWizardPageClose(mUMode, mode)) {
        cancel = 1;
        return;
    }
    if (!mWizardPage && mHozonHenkou == 1 && !askSave()) cancel = 1;
}

// The window object is static and outlives its closing, so the opener, mode, indexes and flags are
// reset for the next opening. tellOpener has to run first: it reads the opener from mCallFrm and
// the selected index from cboName, and both are emptied further down.
void frmKyuyoSet::Form_Unload(int16_t& /*cancel*/) {
    shell::SubFormsEnable(mKey, -1);
    tellOpener(0);
    ClearKoumoku();
    shell::gSubForms->AllClose(mKey);
    shell::gSubForms->Remove(mKey);
    if (shell::gKyuyoMeiNotify.exists()) shell::gKyuyoMeiNotify->Remove(mKey);
    mCallFrm = forms::FormRef();
    // Zero before the lists are cleared, so a Click from the clearing could not bring up the save
    // question.
    mHozonHenkou = 0;
    mUMode = 0;
    mWizardPage = false;
    mNameIdx = 0;
    mSubIdx = 0;
    cboName.clear();
    cboNameSub.clear();
    cmbKouza.clear();
}

// The step is stored before ensureLoaded because Form_Load derives mWizardPage from it, and the
// layout follows because it works on the loaded window. Step 0 only stores the mode; it neither
// loads the window nor restores the normal layout.
void frmKyuyoSet::setUMode(int16_t step) {
    mUMode = step;
    if (step == 0) return;
    ensureLoaded();
    wizardLayout();
}

void ShowKyuyoSet(forms::Form& opener, int16_t nameIdx, int16_t subIdx) {
    frmKyuyoSet& w = theKyuyoSet();
    // An open window keeps its opener, its selection and its unsaved changes; a second call only
    // shows it again.
    if (!w.loaded()) {
        w.SetForm(opener);
        w.KyuyoSetChange(nameIdx, subIdx);
    }
    w.show(forms::kModeless, shell::gFrmMain);
}

void ShowKyuyoSetWizardPage(forms::Form& wizard, int16_t step) {
    frmKyuyoSet& w = theKyuyoSet();
    // Loads and lays out the page before it is shown.
    w.setUMode(step);
    w.show(forms::kModeless, &wizard);
}

}  // namespace postings
