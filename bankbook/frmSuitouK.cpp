// The bank book window: creation, loading, activation, closing, the switch to
// another ledger and its registration as the main window's second tab.
#include "bankbook/frmSuitouK.h"
#include "bankbook/suitou_frm4.h"

#include "data/basBtrv.h"
#include "data/basKakeiFile.h"
#include "data/basKikan.h"
#include "data/basKikanFile.h"
#include "data/basTable.h"
#include "data/basViewState.h"
#include "entry/BookSummary.h"
#include "entry/LedgerChoice.h"
#include "entry/OptionStrip.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basIme.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/basNendoList.h"
#include "shell/basSkin.h"
#include "shell/basSkinImages.h"
#include "shell/basWinApi.h"
#include "shell/frmMain.h"
#include "shell/frmPassword.h"

namespace bankbook {

namespace {

constexpr const char* kDesignCaption = "口座・通帳";

}  // namespace

frmSuitouK::frmSuitouK() : Form("frmSuitouK") {
    setCaption(kDesignCaption);
    setHelpKeyword("口座・通帳");
    setKeyPreview(true);
    designControls();
    designEntryControls();
    connectEvents();
    connectEntryEvents();
}

// The reading capture's timer lives on this window: a capture still running
// when the window goes must end with it.
frmSuitouK::~frmSuitouK() {
    if (shell::gImeCombo == &cboInput) shell::ImeGetEnd();
}

void frmSuitouK::designControls() {
    cboDate.add(0).setStyle(2);
    for (int16_t i = 0; i <= 1; ++i) ssBtnMonth.add(i).setCaption(i == 0 ? "<" : ">");
    for (int16_t i = 0; i <= 2; ++i) {
        chkKoumoku.add(i);
        lblKoumoku.add(i);
        grdSyukei.add(i);
    }
    imgEditT.add(0, &picCmdBase).move(420, 45, 390, 390);
    imgEditF.add(0, &picCmdBase).move(420, 45, 390, 390);
    for (forms::Image* img : {&imgEditT(0), &imgEditF(0)})
        img->setToolTipText("電卓の表示／非表示を切替え");
    // The row icons have one look: they are always on.
    static const char* const kRowTips[] = {"行コピー", "行貼付け", "行挿入", "行削除"};
    for (int16_t i = 1; i <= 4; ++i) {
        imgEditT.add(i, &picCmdBase).move(420 + 390 * i, 45, 390, 390);
        imgEditT(i).setToolTipText(kRowTips[i - 1]);
    }
    designBars();
    cmbKSel.setStyle(2);
    cmbKSel.setPickOnly(true);
    cboKouza.setStyle(2);
    cmdSuitouRedraw.setCaption("日付順");
    lblGekkeiMsg.setCaption("支出の費目が登録されていません");
    lblGekkeiMsg.setVisible(false);
    picCmdBase.move(8000, 1560, 2415, 480);
    grdSuitou.move(30, 2040, 11000, 5000);
    grdSuitou.setCols(14);
    grdSuitou.setRows(13);
    grdSuitou.setFixedCols(0);
    grdSuitou.setFixedRows(1);
    grdSuitou.setSelectionMode(forms::kSelListBox);
    grdSuitou.setAllowUserResizing(1);
    entry::DesignSummaryGrids(grdSyukei);
    for (int16_t i = 0; i <= 2; ++i) grdSyukei(i).setVisible(false);
    cboInput.setVisible(false);
    move(0, 0, 15000, 9000);
}

// Below the tool strip: the ledger, the month and the account on the first
// line, the column options and the summary switch below them.
void frmSuitouK::designBars() {
    constexpr int32_t kTop = 1000;
    constexpr int32_t kHeight = 330;
    cmbKSel.move(30, kTop, 3000, kHeight);
    lblKName.move(30, kTop - 330, 3000, 300);
    lblKName.setVisible(false);
    cboDate(0).move(3120, kTop, 1500, kHeight);
    ssBtnMonth(0).move(4680, kTop, 360, kHeight);
    ssBtnMonth(1).move(5070, kTop, 360, kHeight);
    lblKikanData.move(5520, kTop + 45, 1980, kHeight - 45);
    cboKouza.move(6900, kTop, 2000, kHeight);
    cmdSuitouRedraw.move(9000, kTop, 900, kHeight);
    constexpr int32_t kOptTop = 1620;
    entry::PlaceOptions(
        {
            {chkKoumoku(0), lblKoumoku(0), "購入量・単位", 30, kOptTop, 1300},
            {chkKoumoku(1), lblKoumoku(1), "容器包装・容器数", 1630, kOptTop, 1650},
            {chkKoumoku(2), lblKoumoku(2), "済み/消費期限日", 3580, kOptTop, 1650},
            {chkSuitouSyukei, lblSuitouSyukei, "月計表示", 5530, kOptTop, 1000},
        },
        false);
}

void frmSuitouK::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    Resize.connect([this] { Form_Resize(); });
    QueryUnload.connect([this](int16_t& cancel, int16_t mode) { Form_QueryUnload(cancel, mode); });
    Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
    cboDate.connect(&forms::Control::Click, [this](int16_t i) { cboDate_Click(i); });
    ssBtnMonth.connect(&forms::Control::Click, [this](int16_t i) { ssBtnMonth_Click(i); });
    cboKouza.Click.connect([this] { cboKouza_Click(); });
    cmbKSel.Click.connect([this] { cmbKSel_Click(); });
    cmdSuitouRedraw.Click.connect([this] { cmdSuitouRedraw_Click(); });
    chkKoumoku.connect(&forms::Control::Click, [this](int16_t i) { chkKoumoku_Click(i); });
    lblKoumoku.connect(&forms::Control::Click, [this](int16_t i) { chkKoumoku_Click(i); });
    chkSuitouSyukei.Click.connect([this] { chkSuitouSyukei_Click(); });
    lblSuitouSyukei.Click.connect([this] { chkSuitouSyukei_Click(); });
    grdSyukei.connect(&forms::Control::DblClick, [this](int16_t i) { grdSyukei_DblClick(i); });
    grdSuitou.BeforeUserResize.connect([this](int32_t, int32_t col, int16_t&) {
        if (static_cast<std::size_t>(col) >= mColWidths.size()) mColWidths.resize(col + 1, 0);
        mColWidths[static_cast<std::size_t>(col)] = grdSuitou.colWidth(col);
    });
    grdSuitou.AfterUserResize.connect(
        [this](int32_t row, int32_t col) { grdSuitou_AfterUserResize(row, col); });
    grdSuitou.SelChange.connect([this] { MarkSelectedRows(0); });
}

// ---- Creation --------------------------------------------------------------------

void frmSuitouK::Form_Load() {
    shell::FrmDispScale(*this, 0);
    if (shell::gFrmMain != nullptr)
        shell::gFrmMain->setCaption(std::string("家計簿（") + kDesignCaption + "）");
    mLoadFlg = 0;
    mKakeiIdx = -1;
    mKey = name();
    shell::gViewForms->Add(*this);
    shell::gKakeiboMeiNotify->Add(*this);
    mCharWidth = static_cast<float>(textWidth("B"));
    FillLedgerCombo();
    entry::ReadNarabi(entry::kViewKouza);
    InitKouzaGrid(0);
    SetKoumokuOptPics();
    mInputMode = shell::GetIniInputMode() == "0" ? 0 : 1;
    mHimokuDisp = shell::GetIniHimokuList() == "1" ? 1 : 0;
    shell::gCalcFlg = static_cast<int16_t>(shell::GetIniDentaku() == "0" ? 0 : 1);
    ApplyCalcImages();
    LoadSkinPictures();
    ApplyStoredInputMode();
    shell::gCalcFlg = static_cast<int16_t>(shell::GetIniDentaku() == "0" ? 0 : 1);
    ApplyCalcImages();
    mToolStrip.hovered = -1;
    mEditStrip.hovered = -1;
    SetCaptions();
    if (shell::gFrmMain != nullptr) {
        shell::frmMain& main = *shell::gFrmMain;
        move(0, 0, main.width() - main.Picture1.width() - shell::GetTwipsFrameX(),
             main.height() - shell::GetTwipsFrameY() - shell::GetTwipsCaption());
    }
    ClearEdited();
    LoadPickLists();
    FillLedgerLists();
    mSyukeiDisp = shell::GetIniGekkei() == "0" ? 1 : 0;
    chkSuitouSyukei_Click();
    shell::ImeGetStart(cboInput, txtHimoku);
    PaintToolStrip();
    mLoadFlg = 1;
}

// The pictures come from the skin folder the build draws, so they are set when
// the window loads rather than carried in its design.
void frmSuitouK::LoadSkinPictures() {
    const std::string folder = shell::SkinFolder();
    const auto picture = [&folder](const char* stem, int index) {
        return forms::Picture{folder + stem + std::to_string(index) + ".png"};
    };
    // Search, print, help and close of the cash book's strip.
    static constexpr int kToolPictures[] = {0, 1, 4, 5};
    for (int16_t i = 0; i <= 3; ++i)
        imgToolIcon(i).setPicture(picture("toolicon", kToolPictures[i]));
    for (int16_t i = 0; i <= 5; ++i) imgToolBase(i).setPicture(picture("toolbase", i));
    for (int16_t i : {0, 5}) imgEditF(i).setPicture(picture("editoff", i));
    for (int16_t i = 0; i <= 5; ++i) imgEditT(i).setPicture(picture("editon", i));
    picCmdBaseBeta.setPicture(forms::Picture{folder + "cmdbase.png"});
}

// The month combo, the account combo and the balances of the open ledger;
// the load and every ledger switch fill them afresh.
void frmSuitouK::FillLedgerLists() {
    data::ReadKikanTable(data::gKikanTbl);
    data::CalcKikanTable(data::gStartDate, data::gKikanTbl);
    shell::SetNendoCurDate();
    mDateBusy = 1;
    cboDate(0).clear();
    shell::SetKikanCombo(cboDate(0));
    SelectCurrentKikan();
    FillKouzaCombo();
    mDateBusy = 0;
    ShowKouzaKikan();
}

void frmSuitouK::FillKouzaCombo() {
    mKouzaCode = 0;
    cboKouza.clear();
    cboKouza.addItem(kAllKouza);
    cboKouza.setItemData(cboKouza.newIndex(), 0);
    data::SetKouzaCombo(3, cboKouza, 0);
    cboKouza.setListIndex(0);
}

void frmSuitouK::FillLedgerCombo() {
    mKSelBusy = 1;
    cmbKSel.clear();
    data::SetKakeiboList(cmbKSel);
    if (cmbKSel.listCount() < 6) {
        cmbKSel.addItem(kNewKakeiboEntry);
        cmbKSel.setItemData(cmbKSel.newIndex(), -1);
    }
    mKakeiIdx = static_cast<int16_t>(cmbKSel.listIndex());
    mKSelBusy = 0;
    lblKName.setCaption(cmbKSel.listIndex() >= 0 ? rt::Trim(cmbKSel.list(cmbKSel.listIndex()))
                                                 : "");
}

void frmSuitouK::SetCaptions() {
    setCaption(std::string(kDesignCaption) + " - " + rt::Trim(shell::gKakeiboName));
}

void frmSuitouK::ApplyCalcImages() {
    imgEditT(0).setVisible(shell::gCalcFlg == 1);
    imgEditF(0).setVisible(shell::gCalcFlg != 1);
}

void frmSuitouK::SetBusy(bool busy) {
    forms::Screen().mousePointer = busy ? 11 : 0;
}

// A line of no account shows only among every account's lines: the view goes
// there (the lines are kept, nothing is saved) and the cursor to its account,
// whose rules then offer the accounts as on any arrival there.
void frmSuitouK::ShowLineWithoutAccount(int32_t index) {
    if (!loaded()) return;
    if (RowOfLine(index) <= 0 && mKouzaCode != 0 && cboKouza.listCount() > 0) {
        cboKouza.setListIndex(0);
        cboKouza_Click();
    }
    const int32_t row = RowOfLine(index);
    if (row <= 0) return;
    const int32_t col = ColOf(Col::Kouza);
    // Row and column are set with the grid disabled, so that the rules run
    // once, on the cell reached, and not on a cell passed on the way.
    grdSuitou.setEnabled(false);
    grdSuitou.setRow(row);
    if (!ColHidden(col)) grdSuitou.setCol(col);
    grdSuitou.setEnabled(true);
    if (row < grdSuitou.topRow() || row > grdSuitou.bottomRow()) grdSuitou.setTopRow(row);
    FocusGrid();
    if (!ColHidden(col)) grdSuitou_RowColChange();
}

// ---- Activation ---------------------------------------------------------------------

void frmSuitouK::DropSixthLedgerEntry() {
    if (cmbKSel.listCount() > 5) cmbKSel.removeItem(5);
}

void frmSuitouK::Form_Activate() {
    DropSixthLedgerEntry();
    // The account register may have changed the accounts while the view
    // waited. Only the balances follow: refilling the grid would drop the cell
    // being edited, such as the account cell the register was opened from.
    if (FollowKouzaTable()) DispZandaka();
}

bool frmSuitouK::IsSearchOpen() const {
    return shell::gSubForms->Index("Search_frm") > 0;
}

// ---- Ledger list ------------------------------------------------------------------------

void frmSuitouK::KakeiboMeiNotify(std::string& sMessage, int16_t& Code, int16_t& syori) {
    auto indexOf = [this](int16_t code) { return entry::LedgerIndex(cmbKSel, code); };
    switch (syori) {
        case 2: {
            if (entry::AddLedgerEntry(cmbKSel, sMessage, Code) <= mKakeiIdx) ++mKakeiIdx;
            break;
        }
        case 3: {
            const int i = indexOf(Code);
            if (i < 0) break;
            cmbKSel.setList(i, sMessage);
            if (i == mKakeiIdx) lblKName.setCaption(rt::Trim(sMessage));
            cmbKSel.setListIndex(i);
            break;
        }
        case 4: {
            const int i = Code != 0 ? indexOf(Code) : mKakeiIdx;
            if (i >= 0) cmbKSel.setListIndex(i);
            break;
        }
        case 6: {
            const int i = indexOf(Code);
            if (i < 0) break;
            // The stored index follows the open ledger when one before it goes.
            if (i < mKakeiIdx) --mKakeiIdx;
            mKSelBusy = 1;
            cmbKSel.removeItem(i);
            if (mKakeiIdx >= 0 && mKakeiIdx < cmbKSel.listCount()) cmbKSel.setListIndex(mKakeiIdx);
            mKSelBusy = 0;
            break;
        }
        default:
            break;
    }
}

void frmSuitouK::cmbKSel_Click() {
    entry::SwitchLedger({
        .view = *this,
        .list = cmbKSel,
        .openIndex = mKakeiIdx,
        .openLedger = static_cast<int16_t>(mKakeiIdx >= 0 ? cmbKSel.itemData(mKakeiIdx) : 0),
        .quiet = mKSelBusy,
        .save = [this] { return SuitoHozon() != 1; },
        // Only the cash book writes the best-before list as it leaves a
        // ledger, and only it marks itself unloaded while the wizard is up.
        .leaving = nullptr,
        .wizard = nullptr,
        .opened = [this] { SetUpOpenedLedger(); },
    });
}

void frmSuitouK::SetUpOpenedLedger() {
    lblKName.setCaption(rt::Trim(cmbKSel.list(mKakeiIdx)));
    SetCaptions();
    entry::ReadNarabi(entry::kViewKouza);
    InitKouzaGrid(0);
    SetKoumokuOptPics();
    shell::gCalcFlg = static_cast<int16_t>(shell::GetIniDentaku() == "0" ? 0 : 1);
    ApplyCalcImages();
    if (mSyukeiDisp == 1) ReadSyukeiHimoku();
    LoadPickLists();
    FillLedgerLists();
    mLoadFlg = 1;
}

// ---- Closing ---------------------------------------------------------------------------------

void frmSuitouK::Form_QueryUnload(int16_t& cancel, int16_t /*unloadMode*/) {
    if (!mCloseAnswered && SuitoHozon(true) == 1) {
        cancel = 1;
        shell::gViewForms->cancelflag(-1);
    }
}

void frmSuitouK::FrmUnLoad(int16_t& pCancel) {
    if (shell::GetModalFlag() == 1) {
        pCancel = 1;
        return;
    }
    if (SuitoHozon(true) == 1) {
        pCancel = 1;
        shell::gViewForms->cancelflag(-1);
        return;
    }
    // Edits the user chose not to save stay marked in the bank book: the
    // unload must not ask about them a second time.
    mCloseAnswered = true;
    unload();
    mCloseAnswered = false;
}

void frmSuitouK::Form_Unload(int16_t& /*cancel*/) {
    shell::gViewForms->cancelflag(0);
    shell::gSubForms->AllClose(mKey);
    mLines.assign(1, SuitouLine{});
    mSpareLines = {};  // a closed book keeps no lines for a next load
    mSubLines.assign(1, SuitouSubLine{});
    mLineCnt = 0;
    mKouzaSum.clear();
    data::gZandakaOver.clear();
    shell::gViewForms->Remove(mKey);
    shell::gKakeiboMeiNotify->Remove(mKey);
    shell::gTaniNotify->Remove(mKey);
    shell::gKouzaNotify->Remove(mKey);
    shell::gSuitouDialogNotify->Remove(mKey);
    if (shell::gHimokuNotify.exists()) shell::gHimokuNotify->Remove(mKey);
    if (shell::gBaseNotify.exists()) shell::gBaseNotify->Remove(mKey);
    if (shell::gImeCombo == &cboInput) shell::ImeGetEnd();
    ULoadForm();
}

void RegisterBankbook() {
    LinkEntryWindows();
    shell::RegisterMainView(1, [] { return std::make_unique<frmSuitouK>(); });
    RegisterSisan();
}

}  // namespace bankbook
