// The salary slip window: creation, loading, the tool strip's background,
// the relay notices, closing and its registration as the main window's
// third tab.
#include "postings/frmKyuyo.h"

#include "data/basKakeiInfo.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/basNendoList.h"
#include "shell/basSkin.h"
#include "shell/basSkinImages.h"
#include "shell/basWinApi.h"
#include "shell/frmMain.h"
#include "shell/frmNumpad.h"

namespace postings {

namespace {

constexpr const char* kCaption = "給与明細票";
constexpr const char* kSection = "給与";
constexpr const char* kAskSave = "変更が登録されていません。登録しますか？";

}  // namespace

frmKyuyo::frmKyuyo() : Form("frmKyuyo") {
    setCaption(kCaption);
    designControls();
    connectEvents();
    connectGridEvents();
}

frmKyuyo::~frmKyuyo() = default;

void frmKyuyo::designControls() {
    picTool.move(0, 0, 12000, 960);
    for (int16_t i = 0; i <= 5; ++i) {
        imgToolBase.add(i).setVisible(false);
        imgMainTabBase.add(i).setVisible(false);
    }
    static const char* const kCaptions[] = {"",       "分",   "支給日：",   "種類：",     "収入",
                                            "支出",   "口座預入れ", "差引支給額", "円", "明細種類："};
    for (int16_t i = 0; i <= 9; ++i) lbl.add(i).setCaption(kCaptions[i]);
    constexpr int32_t kRow1 = 1080;
    constexpr int32_t kRow2 = 1560;
    constexpr int32_t kHeight = 330;
    lblKName.move(120, kRow1 + 45, 2600, 285);
    cboName.setStyle(2);
    cboName.move(2760, kRow1, 2600, kHeight);
    lbl(9).move(5520, kRow1 + 45, 1100, 285);
    cboNameSub.setStyle(2);
    cboNameSub.move(6600, kRow1, 2600, kHeight);
    lbl(0).move(9360, kRow1 + 45, 3000, 285);
    for (int16_t i = 0; i <= 1; ++i) {
        cboDate.add(i).setStyle(2);
        cmdMonth.add(i).setCaption(i == 0 ? "<" : ">");
    }
    cboDate(0).move(120, kRow2, 1500, kHeight);
    cmdMonth(0).move(1650, kRow2, 360, kHeight);
    cmdMonth(1).move(2040, kRow2, 360, kHeight);
    lbl(1).move(2460, kRow2 + 45, 300, 285);
    lbl(2).move(2880, kRow2 + 45, 900, 285);
    cboDate(1).move(3780, kRow2, 900, kHeight);
    lbl(3).move(4920, kRow2 + 45, 700, 285);
    Option1.setCaption("給与");
    Option1.move(5640, kRow2, 900, kHeight);
    Option1.setValue(true);
    Option2.setCaption("賞与");
    Option2.move(6600, kRow2, 900, kHeight);
    imgEditT.move(11700, kRow2 - 60, 390, 390);
    imgEditF.move(11700, kRow2 - 60, 390, 390);
    for (forms::Image* img : {&imgEditT, &imgEditF})
        img->setToolTipText("電卓の表示／非表示を切替え");
    designGrids();
    lbl(7).move(8040, 6120, 1300, 285);
    lblKingaku.move(9360, 6075, 2200, kHeight);
    lblKingaku.setAlignment(1);
    lblKingaku.setBorderStyle(1);
    lbl(8).move(11640, 6120, 300, 285);
    cmdDsk.setCaption("登録");
    cmdDsk.move(8040, 6720, 1500, 450);
    cmdSuitou.setCaption("出納帳へ転記");
    cmdSuitou.move(9720, 6720, 2200, 450);
    move(0, 0, 15000, 9000);
}

void frmKyuyo::designGrids() {
    struct Place {
        int32_t left, top, width, height;
    };
    static const Place kGrids[] = {
        {120, 2340, 3800, 4500}, {4080, 2340, 3800, 4500}, {8040, 2340, 5200, 3500}};
    for (int16_t g = 0; g <= 2; ++g) {
        forms::FlexGrid& grid = grdKyuyo.add(g);
        const Place& p = kGrids[g];
        grid.move(p.left, p.top, p.width, p.height);
        grid.setCols(g == 2 ? 3 : 2);
        grid.setRows(g == 2 ? 12 : 16);
        grid.setFixedRows(1);
        grid.setFixedCols(g == 2 ? 2 : 1);
        grid.setExtendLastCol(true);
        lbl(static_cast<int16_t>(4 + g)).move(p.left, p.top - 330, 2000, 285);
    }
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
    Option1.Click.connect([this] { Option_Click(kPaySalary); });
    Option2.Click.connect([this] { Option_Click(kPayBonus); });
    cmdDsk.Click.connect([this] { cmdDsk_Click(); });
    cmdSuitou.Click.connect([this] { cmdSuitou_Click(); });
}

// ---- Creation --------------------------------------------------------------------

void frmKyuyo::Form_Load() {
    shell::FrmDispScale(*this, 0);
    if (shell::gFrmMain != nullptr)
        shell::gFrmMain->setCaption(std::string("家計簿（") + kCaption + "）");
    lblKName.setCaption(rt::Trim(shell::gKakeiboName));
    mKey = name();
    shell::gBaseNotify->Add(*this);
    if (shell::gFrmMain != nullptr) {
        shell::frmMain& main = *shell::gFrmMain;
        move(0, 0, main.width() - main.Picture1.width() - shell::GetTwipsFrameX(),
             main.height() - shell::GetTwipsFrameY() - shell::GetTwipsCaption());
    }
    LoadSkinPictures();
    mHenkouFlg = 0;
    mMonthIndex = -1;
    mPrevName = -1;
    mPrevSub = -1;
    mCalcItem = -1;
    shell::SetMonthDayCombo2(cboDate(0), cboDate(1));
    GridTitleSet();
    cmdSuitou.setEnabled(false);
    if (KyuyoMeiRead() > 0) {
        cboName.setListIndex(0);
        SelectMonthOfPeriodStart();
    }
    shell::gCalcFlg = static_cast<int16_t>(shell::GetIniDentaku() == "0" ? 0 : 1);
    imgEditT.setVisible(shell::gCalcFlg != 0);
    imgEditF.setVisible(shell::gCalcFlg == 0);
    shell::gViewForms->Add(*this);
    shell::gKyuyoMeiNotify->Add(*this);
    shell::gKyuyoMeiSubNotify->Add(*this);
    mToolHover = -1;
    mHenkouFlg = 0;
}

// The pictures come from the skin folder the build draws, so they are set
// when the window loads rather than carried in its design.
void frmKyuyo::LoadSkinPictures() {
    const std::string folder = shell::SkinFolder();
    const auto picture = [&folder](const char* stem, int16_t index) {
        return forms::Picture{folder + stem + std::to_string(index) + ".png"};
    };
    for (int16_t i = 0; i <= 5; ++i) {
        imgToolBase(i).setPicture(picture("toolbase", i));
        imgMainTabBase(i).setPicture(picture("backtile", i));
    }
    imgEditT.setPicture(picture("editon", 0));
    imgEditF.setPicture(picture("editoff", 0));
}

void frmKyuyo::Form_Resize() {
    shell::FrmDispCtlFit(1, 0, *this, picTool, 0, 0);
    picTool.setAutoRedraw(true);
    shell::FrmDispToolBar(picTool, imgToolBase(0), imgToolBase(1), imgToolBase(2), imgToolBase(3),
                          imgToolBase(4), 6);
    picTool.setAutoRedraw(false);
    shell::FrmDispBackTile(*this, 960, imgMainTabBase(0), imgMainTabBase(1), imgMainTabBase(2),
                           imgMainTabBase(3), imgMainTabBase(4), imgMainTabBase(5), 70);
}

// ---- Relay notices -------------------------------------------------------------------

void frmKyuyo::KyuyoMeiNotify(std::string& sMessage, int16_t& pCode, int16_t& pSyori) {
    auto indexOf = [this](int16_t code) {
        for (int i = 0; i < cboName.listCount(); ++i)
            if (cboName.itemData(i) == code) return i;
        return -1;
    };
    switch (pSyori) {
        case 1: {
            const int at = indexOf(pCode);
            if (at < 0) break;
            mNameGuard = 1;
            cboName.removeItem(at);
            cboName.setListIndex(-1);
            mNameGuard = 0;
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
    if (syori != 3 || pCode != mKyuyoCode) return;
    for (int i = 0; i < cboNameSub.listCount(); ++i) {
        if (cboNameSub.itemData(i) == pCodeSub) cboNameSub.setList(i, sMessage);
    }
}

// ---- Closing ---------------------------------------------------------------------------

void frmKyuyo::FrmUnLoad(int16_t& pCancel) {
    if (shell::GetModalFlag() == 1) {
        pCancel = 1;
        return;
    }
    pCancel = 0;
    unload();
    if (shell::gViewForms->cancelflag() == -1) pCancel = 1;
}

void frmKyuyo::Form_QueryUnload(int16_t& /*cancel*/, int16_t /*unloadMode*/) {
    // A placement that cannot be stored only costs the position next time.
    (void)shell::WriteFormPos(*this, kSection, shell::gSuitouIni);
}

void frmKyuyo::Form_Unload(int16_t& cancel) {
    if (mHenkouFlg == 1) {
        const int16_t answer = shell::FncMsgBox(kAskSave, 3, "");
        if (answer == 2 || (answer == 6 && !SaveShown())) {
            shell::gViewForms->cancelflag(-1);
            cancel = 1;
            return;
        }
    }
    mHenkouFlg = 0;
    shell::gViewForms->cancelflag(0);
    shell::gSubForms->AllClose(mKey);
    if (mCalcItem >= 0 && shell::theNumpad().visible()) shell::theNumpad().hide();
    mItems.clear();
    mItemCnt = 0;
    mCalcItem = -1;
    shell::gViewForms->Remove(mKey);
    shell::gKyuyoMeiNotify->Remove(mKey);
    shell::gKyuyoMeiSubNotify->Remove(mKey);
    shell::gBaseNotify->Remove(mKey);
}

void RegisterKyuyo() {
    shell::RegisterMainView(2, [] { return std::make_unique<frmKyuyo>(); });
}

}  // namespace postings
