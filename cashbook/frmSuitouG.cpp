// The cash book window: creation, activation, closing, its registrations and
// the switch to another ledger.
#include "cashbook/frmSuitouG.h"

#include "cashbook/SuitouLinks.h"
#include "data/basBtrv.h"
#include "data/basKakeiFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basKikanFile.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "data/basViewState.h"
#include "entry/BookSummary.h"
#include "entry/LedgerChoice.h"
#include "entry/OptionStrip.h"
#include "entry/basSuitouInput.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "platform/forms/ScopeExit.h"
#include "shell/Notify.h"
#include "shell/basIme.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"
#include "shell/basNendoList.h"
#include "shell/basSkin.h"
#include "shell/basSkinImages.h"
#include "shell/basString.h"
#include "shell/basWinApi.h"
#include "shell/frmMain.h"
#include "shell/frmNumpad.h"
#include "shell/frmPassword.h"

namespace cashbook {

namespace {

// The bare title. SetCaptions adds " - " and the ledger's name to it for this window, and
// Form_Load puts it in brackets into the main window's title.
constexpr const char* kDesignCaption = "出納帳";
// The tax button stands beside one grid row: as high as the row, wide enough
// for its caption.
constexpr int32_t kZeiWidth = 495;
constexpr int32_t kZeiHeight = 280;

}  // namespace

// The controls are built before the handlers are connected, so none of the property changes made
// in designControls reaches a handler of this class.
frmSuitouG::frmSuitouG() : Form("frmSuitouG") {
    setCaption(kDesignCaption);
    setHelpKeyword("出納帳");
    setKeyPreview(true);
    designControls();
    connectEvents();
    connectEditEvents();
    connectToolEvents();
}

frmSuitouG::~frmSuitouG() = default;

// Elements of a control array exist only once add has made them, so the loops that add them come
// before the two layout methods and the lines that address them by index.
void frmSuitouG::designControls() {
    // In each pair index 0 is the "<" button, the period view or direct input, and index 1 the ">"
    // button, the day view or card entry. cboDate(0) picks the accounting period; cboDate(1) is
    // shown in the day view only.
    for (int16_t i = 0; i <= 1; ++i) {
        cboDate.add(i).setStyle(2);
        cmdMonth.add(i).setCaption(i == 0 ? "<" : ">");
        cmdDay.add(i).setCaption(i == 0 ? "<" : ">");
        optKikan.add(i);
        optInputMode.add(i);
    }
    for (int16_t i = 0; i <= 2; ++i) {
        chkKoumoku.add(i);
        lbl.add(i);
        grdSyukei.add(i);
    }
    for (int16_t i = 0; i <= 5; ++i) {
        // The icons are 480 wide at a step of 600, which leaves 120 between them: icon 0 covers
        // 300 to 780 and icon 1 starts at 900.
        imgToolIcon.add(i, &picTool).move(300 + 600 * i, 120, 480, 720);
        imgToolBase.add(i).setVisible(false);
        imgMainTabBase.add(i).setVisible(false);
    }
    picCmdBaseBeta.setVisible(false);
    // The array has no element 0: the bottom strip is p(1), so code that walks p must not start
    // from 0.
    p.add(1);
    for (int16_t i = 0; i <= 1; ++i) {
        lblInputMode.add(i);
        lblKikan.add(i);
    }
    for (int16_t i = 0; i <= 2; ++i) lblKoumoku.add(i);
    designDateBar();
    designOptionStrip();
    picTool.move(0, 0, 12000, 960);
    picCmdBase.move(8000, 1560, 2415, 480);
    p(1).move(30, 7000, 11800, 375);
    lbl(0).setCaption("今日の収入合計");
    lbl(1).setCaption("今日の支出合計");
    lbl(2).setCaption("現金残高");
    // The places follow the image index, not the order on screen. Image 5 stands leftmost at 30,
    // and images 0 to 4 follow from 420 at a step of 390, which is also their width, so they
    // touch.
    static const int32_t kEditLeft[] = {420, 810, 1200, 1590, 1980, 30};
    static const char* const kEditTips[] = {"電卓の表示／非表示を切替え",
                                            "行コピー",
                                            "行貼付け",
                                            "行挿入",
                                            "行削除",
                                            "費目一覧の表示／非表示を切替え(直接入力のみ有効)"};
    for (int16_t i = 0; i <= 5; ++i) {
        // Each tool has two images on the same spot. For the calculator (0) and the category list
        // (5) they show on and off, and code that shows one of them must hide the other.
        for (forms::Image* img : {&imgEditT.add(i, &picCmdBase), &imgEditF.add(i, &picCmdBase)}) {
            img->move(kEditLeft[i], 45, 390, 390);
            img->setToolTipText(kEditTips[i]);
        }
    }
    // Both switches start in the off picture. Form_Load sets them from the stored settings through
    // ToggleHimokuList and ApplyCalcImages.
    imgEditT(0).setVisible(false);
    imgEditT(5).setVisible(false);
    cmbKSel.setStyle(2);
    cmbKSel.setPickOnly(true);
    cmdZei.setCaption("外税");
    cmdZei.move(0, 0, kZeiWidth, kZeiHeight);
    // The tax is added by a click only: Tab from an amount never stops on the
    // button, where the Return that moves on would add it.
    cmdZei.setTabStop(false);
    cmdSuitouRedraw.setCaption("日付順");
    lblGekkeiMsg.setCaption("支出の費目が登録されていません");
    lblGekkeiMsg.setVisible(false);
    grdSuitou.move(30, 2040, 11000, 5000);
    grdSuitou.setCols(13);
    grdSuitou.setRows(13);
    grdSuitou.setFixedCols(0);
    grdSuitou.setFixedRows(1);
    grdSuitou.setAllowUserResizing(forms::kResizeColumns);
    entry::DesignSummaryGrids(grdSyukei);
    cboInput.setStyle(0);
    cboInput.setVisible(false);
    cmdZei.setVisible(false);
    shaWaku.setVisible(false);
    txtHimoku.setVisible(false);
    grdSuitou.setSelectionMode(forms::kSelListBox);
    TimCboInput.setInterval(100);
    TimCboInput.setEnabled(false);
    TimCboInput2.setInterval(100);
    TimCboInput2.setEnabled(false);
    move(0, 0, 15000, 9000);
}

// Between the tool bar and the grid: the ledger and date choice on the first
// line, the option strip below it, left of the edit toolbar.
void frmSuitouG::designDateBar() {
    // A label is set 45 lower than the boxes beside it and made 45 less high, so both end on the
    // same line: 1045 + 285 and 1000 + 330 are both 1330.
    constexpr int32_t kTop = 1000;
    constexpr int32_t kHeight = 330;
    cmbKSel.move(30, kTop, 3000, kHeight);
    cboDate(0).move(3120, kTop, 1500, kHeight);
    cboDate(1).move(4680, kTop, 840, kHeight);
    cmdMonth(0).move(5580, kTop, 360, kHeight);
    cmdMonth(1).move(5970, kTop, 360, kHeight);
    cmdDay(0).move(6420, kTop, 360, kHeight);
    cmdDay(1).move(6810, kTop, 360, kHeight);
    // The weekday of the day view and the period of the period view share
    // the place after the buttons; only one of them is shown.
    lblYoubi.move(7260, kTop + 45, 600, kHeight - 45);
    // The frame runs from 7260 to 9360 and its text from 7320 to 9300, 60 inside it on either
    // side. ApplyViewControls shows and hides the two together.
    lblKikanWaku.move(7260, kTop, 2100, kHeight);
    lblKikanData.move(7320, kTop + 45, 1980, kHeight - 45);
    cmdSuitouRedraw.move(9450, kTop, 900, kHeight);
}

void frmSuitouG::designOptionStrip() {
    // The first line of options stands at 1380, just under the date bar, which ends at 1330. The
    // second follows 330 lower at 1710.
    entry::PlaceOptions(
        {
            {optKikan(0), lblKikan(0), "期間表示", 30, 1380, 900},
            {optKikan(1), lblKikan(1), "日表示", 1230, 1380, 700},
            {optInputMode(0), lblInputMode(0), "直接入力", 2280, 1380, 1000},
            {optInputMode(1), lblInputMode(1), "カード式入力", 3580, 1380, 1300},
            {chkKoumoku(0), lblKoumoku(0), "購入量・単位", 30, 1710, 1300},
            {chkKoumoku(1), lblKoumoku(1), "容器包装・容器数", 1630, 1710, 1650},
            {chkKoumoku(2), lblKoumoku(2), "済み/消費期限日", 3580, 1710, 1650},
            {chkSuitouSyukei, lblSuitouSyukei, "月計表示", 5530, 1710, 1000},
        },
        true);
}

// The totals in the bottom strip, in front of it.
void frmSuitouG::placeTotalLabels(int32_t stripTop) {
    const int32_t top = stripTop + 30;
    struct Place {
        forms::Label& label;
        int32_t left;
        int32_t width;
    };
    // Each caption is followed by its amount: the first caption runs from 90 to 1490 and its
    // amount starts at 1500. A longer caption needs the amount beside it moved too.
    const Place places[] = {{lbl(0), 90, 1400},   {lblInSum, 1500, 1500},
                            {lbl(1), 3150, 1400}, {lblOutSum, 4560, 1500},
                            {lbl(2), 6210, 900},  {lblZandaka, 7110, 1700}};
    for (const Place& pl : places) {
        pl.label.move(pl.left, top, pl.width, 255);
        pl.label.zOrder(0);
    }
}

void frmSuitouG::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    // The cancel argument is a reference, so what Form_QueryUnload writes into it goes back to the
    // one who raised the event and can stop the closing.
    QueryUnload.connect([this](int16_t& cancel, int16_t mode) { Form_QueryUnload(cancel, mode); });
    Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
    KeyDown.connect([this](int16_t& code, int16_t shift) { Form_KeyDown(code, shift); });
    // Keys typed while the calculator is up for the grid are the calculator's.
    KeyPress.connect([this](int16_t& ascii) {
        if (activeControl() == &grdSuitou) shell::theNumpad().TakeKeyPress(*this, ascii);
    });
    KeyUp.connect([this](int16_t& code, int16_t shift) { Form_KeyUp(code, shift); });
    optKikan.connect(&forms::Control::Click, [this](int16_t i) { optKikan_Click(i); });
    cboDate.connect(&forms::Control::Click, [this](int16_t i) { cboDate_Click(i); });
    cmdMonth.connect(&forms::Control::Click, [this](int16_t i) { cmdMonth_Click(i); });
    cmdDay.connect(&forms::Control::Click, [this](int16_t i) { cmdDay_Click(i); });
    cmbKSel.Click.connect([this] { cmbKSel_Click(); });
    cmdSuitouRedraw.Click.connect([this] { cmdSuitouRedraw_Click(); });
    cmdZei.Click.connect([this] { cmdZei_Click(); });
    chkSuitouSyukei.Click.connect([this] { chkSuitouSyukei_Click(); });
    grdSyukei.connect(&forms::Control::DblClick, [this](int16_t i) { grdSyukei_DblClick(i); });
}

// ---- Creation -------------------------------------------------------------------

void frmSuitouG::Form_Load() {
    shell::FrmDispScale(*this, 0);
    LoadSkinPictures();
    if (shell::gFrmMain != nullptr) {
        shell::gFrmMain->setCaption(std::string("家計簿（") + kDesignCaption + "）");
    }
    // Stays 0 until the last line of the load. While it is 0, a ledger switch does not write the
    // pull-date list for the ledger it leaves.
    mLoadFlg = 0;
    mKSelIndex = -1;
    // Keyget hands out this key and Form_Unload removes the registrations by it, so it is set
    // before the window is added to the view forms and the ledger name notices.
    mKey = name();
    shell::gViewForms->Add(*this);
    shell::gKakeiboMeiNotify->Add(*this);
    if (shell::gFrmMain != nullptr) {
        shell::frmMain& main = *shell::gFrmMain;
        move(0, 0, main.width() - main.Picture1.width() - shell::GetTwipsFrameX(),
             main.height() - shell::GetTwipsFrameY() - shell::GetTwipsCaption());
    }
    mCharWidth = static_cast<float>(textWidth("B"));
    entry::ReadNarabi(entry::kViewSuitou);
    FillLedgerCombo();

    // Only a stored "1" opens the day view; any other text gives the period view.
    mViewMode = static_cast<int16_t>(shell::GetIniSuitouDisp() == "1" ? 1 : 0);
    optKikan_Click(mViewMode);
    ApplyViewControls(mViewMode);
    SetupGrid(0);
    SetKoumokuOptPics();
    ApplyStoredInputMode();
    // Set to the opposite of what is wanted, because ToggleHimokuList flips it. A stored "0" is
    // entered as 1 and comes out as 0, list off; any other text is entered as 0 and comes out as
    // 1, list on.
    mHimokuListDisp = shell::GetIniHimokuList() == "0" ? 1 : 0;
    ToggleHimokuList();
    shell::gCalcFlg = static_cast<int16_t>(shell::GetIniDentaku() == "0" ? 0 : 1);
    ApplyCalcImages();
    SetCaptions();
    LoadPickLists();
    mLoadFlg = 0;
    ClearEdited();
    // -1 means that the pointer is over no icon of the strip.
    mToolStrip.hovered = -1;
    mEditStrip.hovered = -1;
    ShowYear();
    // A stored "0" gives 1 here and any other text gives 0, the opposite of the setting, before
    // the click handler of the option runs.
    mSyukeiDisp = shell::GetIniGekkei() == "0" ? 1 : 0;
    chkSuitouSyukei_Click();
    refresh();
    suitouHooks().loadHimokuList();
    shell::ImeGetStart(cboInput, txtHimoku);
    mLoadFlg = 1;
}

void frmSuitouG::FillLedgerCombo() {
    // cmbKSel_Click passes this flag on as quiet, so that a selection made while the list is being
    // filled is not taken for the user's switch to another ledger.
    mKSelFlg = 1;
    cmbKSel.clear();
    data::SetKakeiboList(cmbKSel);
    // The entry for making a new ledger is added only while the list holds fewer than six. Its
    // item data is -1, where the other entries carry their ledger number.
    if (cmbKSel.listCount() < 6) {
        cmbKSel.addItem(kNewKakeiboEntry);
        cmbKSel.setItemData(cmbKSel.newIndex(), -1);
    }
    // With nothing selected the index is -1 and mOpenKakeiNo keeps its former value.
    mKSelIndex = static_cast<int16_t>(cmbKSel.listIndex());
    if (mKSelIndex >= 0) mOpenKakeiNo = static_cast<int16_t>(cmbKSel.itemData(mKSelIndex));
    mKSelFlg = 0;
}

void frmSuitouG::SetCaptions() {
    setCaption(std::string(kDesignCaption) + " - " + rt::Trim(shell::gKakeiboName));
}

void frmSuitouG::ApplyViewControls(int16_t mode) {
    // 1 is the day view and any other value the period view. Every control below is set in both
    // cases, so the method can be called again whatever was shown before.
    const bool day = mode == 1;
    // In the day view all lines have the same date, so the date column is folded to width 0 rather
    // than removed. ColOf finds the column by its item, so no fixed position is assumed here.
    grdSuitou.setColWidth(ColOf(Item::Hiduke), day ? 0 : 450);
    cboDate(1).setVisible(day);
    cmdDay(0).setVisible(day);
    cmdDay(1).setVisible(day);
    lblYoubi.setVisible(day);
    cmdSuitouRedraw.setVisible(!day);
    lbl(0).setCaption(day ? "今日の収入合計" : "今月の収入合計");
    lbl(1).setCaption(day ? "今日の支出合計" : "今月の支出合計");
    lblKikanWaku.setVisible(!day);
    lblKikanData.setVisible(!day);
    SetOptPicture(optKikan(0), !day);
    SetOptPicture(optKikan(1), day);
}

void frmSuitouG::SetOptPicture(forms::PictureBox& pic, bool on) {
    shell::SetOptionPicture(pic, on);
}

// The click of an input option changes the mode only when it differs, so the
// opposite mode is set first.
void frmSuitouG::ApplyStoredInputMode() {
    // A stored text other than "0" or "1" leaves the input mode and its option pictures as they
    // are.
    const std::string stored = shell::GetIniInputMode();
    if (stored == "0") {
        mInputMode = 1;
        optInputMode_Click(0);
    } else if (stored == "1") {
        mInputMode = 0;
        optInputMode_Click(1);
    }
}

void frmSuitouG::ToggleHimokuList() {
    // Flips the flag, swaps the two images and stores the result. A caller that wants a certain
    // state must set the opposite one first, as Form_Load and SetUpOpenedLedger do.
    if (mHimokuListDisp == 1) {
        mHimokuListDisp = 0;
        imgEditT(5).setVisible(false);
        imgEditF(5).setVisible(true);
    } else {
        mHimokuListDisp = 1;
        imgEditT(5).setVisible(true);
        imgEditF(5).setVisible(false);
        // The list window opens at once only in direct input (mode 0) with the current cell in the
        // category column. Otherwise only the flag, the images and the setting change.
        if (grdSuitou.col() == ColOf(Item::Himoku) && mInputMode == 0 &&
            shell::gFrmMain != nullptr) {
            // The window's picks come back through the category relay.
            shell::gHimokuNotify.reset();
            shell::gHimokuNotify->Add(*this);
            suitouHooks().showHimokuList(*shell::gFrmMain);
        }
    }
    // Written on every flip, so loading the window writes the setting back as well. When the write
    // fails the user is told, but the list stays as just switched.
    if (!shell::SetIniHimokuList(mHimokuListDisp == 1 ? "1" : "0"))
        shell::ShowSettingNotSaved("費目一覧の表示");
}

void frmSuitouG::ApplyCalcImages() {
    imgEditT(0).setVisible(shell::gCalcFlg == 1);
    imgEditF(0).setVisible(shell::gCalcFlg != 1);
}

void frmSuitouG::LoadPickLists() {
    // The entry card copies its account and card lists from these caches.
    entry::LoadKouzaList();
    data::LoadCreditList();
    mTaniList = suitouHooks().taniList();
    mPackList = suitouHooks().packList();
    mBikouList = suitouHooks().bikouList();
    // The lists are filled by appending and this method runs again after a ledger switch, so
    // without the clearing the entries of the former ledger would stay.
    mKouzaList.clear();
    mAssetList.clear();
    // Accounts of kind 1 go to the asset list, all others to the ordinary account list, each in
    // the order of the table.
    for (const data::KouzaEntry& k : data::gKouzaTbl) {
        (k.kind == 1 ? mAssetList : mKouzaList).push_back(k);
    }
    mCreditList = data::gCreditTbl;
}

// ---- Activation and keys -----------------------------------------------------------

void frmSuitouG::DropSixthLedgerEntry() {
    if (cmbKSel.listCount() > 5) cmbKSel.removeItem(5);
}

void frmSuitouG::Form_Activate() {
    DropSixthLedgerEntry();
}

void frmSuitouG::Form_KeyDown(int16_t& keyCode, int16_t shift) {
    // With the grid active the calculator is asked first. A key it takes sets neither the arrow
    // nor the Enter mark.
    if (activeControl() == &grdSuitou && shell::theNumpad().TakeKeyDown(*this, keyCode, shift))
        return;
    // Key codes 37 to 40 are the four arrows and 13 is Enter. The marks are -1 while set and 0
    // otherwise.
    if (keyCode >= 37 && keyCode <= 40) {
        mArrowKey = -1;
    } else if (keyCode == 13) {
        mEnterKey = -1;
    }
}

void frmSuitouG::Form_KeyUp(int16_t& keyCode, int16_t /*shift*/) {
    // The arrow mark falls only when an arrow is released, the Enter mark when any key is.
    if (keyCode >= 37 && keyCode <= 40) mArrowKey = 0;
    mEnterKey = 0;
}

// ---- Members other windows call ---------------------------------------------------

// Another window changed the year (initial settings, the year change, both
// opened from the settings hub): the hub stays up over the book, which holds
// back what the hub's windows send (mSetteiDisp) until the hub closes.
void frmSuitouG::ChangeNendo() {
    mKeepSubForms = true;
    // Lowers the flag however the method is left, so that later moves in the grid are not taken
    // for part of the reload.
    const forms::ScopeExit keep([this] { mKeepSubForms = false; });
    ShowYear();
}

void frmSuitouG::ShowYear() {
    // The order matters: the period table is read, then worked out from the start date, and only
    // then are the date lists filled and the lines of the chosen date shown.
    data::ReadKikanTable(data::gKikanTbl);
    data::CalcKikanTable(data::gStartDate, data::gKikanTbl);
    shell::SetNendoCurDate();
    // Raised while code, not the user, sets the date lists, and lowered before ShowChosenDate
    // loads the lines once for the finished choice.
    mDateComboFlg = 1;
    SetMonthDayCombo();
    SetDateCombos();
    mDateComboFlg = 0;
    ShowChosenDate();
}

// The hub's windows (automatic entries, initial settings, the card
// statements behind the card register) may have posted lines while the book
// waited behind them: the book shows what is on file again, unless it holds
// edits of its own, which its save keeps apart from the posted lines.
void frmSuitouG::setProSetteiDispFlag(bool v) {
    mSetteiDisp = v;
    if (!v && loaded() && mChanged == 0 && LedgerWrittenElsewhere()) SuitouRedraw();
}

void frmSuitouG::SuitouRedraw() {
    // Edits are not saved here. setProSetteiDispFlag calls this only when nothing has been
    // changed, and a new caller must see to the same.
    if (mSyukeiDisp == 1) ReadSyukeiHimoku();
    if (mViewMode == 1) {
        ShowDay(data::gDate);
        return;
    }
    // The place in the list is the index into the period table, 0 to 11. With no period chosen it
    // is -1, and the grid stays as it is.
    const int period = cboDate(0).listIndex();
    if (period < 0 || period > 11) return;
    const data::KikanRec& k = data::gKikanTbl[static_cast<std::size_t>(period)];
    ShowKikan(k.first, k.last);
}

void frmSuitouG::KakeiboMeiNotify(std::string& sMessage, int16_t& Code, int16_t& syori) {
    auto indexOf = [this](int16_t code) { return entry::LedgerIndex(cmbKSel, code); };
    // The codes handled are 2 to add a ledger, 3 to rename one, 4 to select one and 6 to remove
    // one; any other is ignored. For 3, 4 and 6 a ledger that is not in the list changes no entry.
    switch (syori) {
        case 2: {
            entry::AddLedgerEntry(cmbKSel, sMessage, Code);
            break;
        }
        case 3: {
            const int i = indexOf(Code);
            if (i < 0) break;
            cmbKSel.setList(i, sMessage);
            cmbKSel.setListIndex(i);
            break;
        }
        case 4: {
            if (Code != 0) {
                const int i = indexOf(Code);
                if (i >= 0) cmbKSel.setListIndex(i);
            } else {
                // Code 0 names no ledger, so the selection goes back to the former one. mKSelIndex
                // is first put on the last entry: with four entries and ledger 1 open it becomes
                // 3, and then entry 1 is selected again.
                const int16_t previous = mKSelIndex;
                mKSelIndex = static_cast<int16_t>(cmbKSel.listCount() - 1);
                cmbKSel.setListIndex(previous);
            }
            DropSixthLedgerEntry();
            break;
        }
        case 6: {
            const int i = indexOf(Code);
            if (i >= 0) cmbKSel.removeItem(i);
            break;
        }
        default:
            break;
    }
}

// ---- Ledger switch ---------------------------------------------------------------------

void frmSuitouG::cmbKSel_Click() {
    // The switch itself is shared code. What is passed in is the list, the open ledger and the
    // steps that are the cash book's own.
    entry::SwitchLedger({
        .view = *this,
        .list = cmbKSel,
        .openIndex = mKSelIndex,
        .openLedger = mOpenKakeiNo,
        .quiet = mKSelFlg,
        .save =
            [this] {
                int16_t cancel = 0;
                // SuitoHozon returns 1 when the user's lines must stay on screen; that becomes
                // false here. The cancel value it also fills in is not used.
                return SuitoHozon(cancel) != 1;
            },
        .leaving =
            [this] {
                if (mLoadFlg == 1) suitouHooks().writePullDateList();
            },
        // The cash book alone marks itself unloaded while its wizard is up:
        // the wizard's report then opens the new ledger as at a start.
        .wizard = [this](bool up) { mLoadFlg = up ? 0 : 1; },
        .opened = [this] { SetUpOpenedLedger(); },
    });
}

void frmSuitouG::SetUpOpenedLedger() {
    // mKSelIndex must already point at the newly opened ledger, since its number is read from that
    // entry.
    mOpenKakeiNo = static_cast<int16_t>(cmbKSel.itemData(mKSelIndex));
    SetCaptions();
    entry::ReadNarabi(entry::kViewSuitou);
    SetupGrid(0);
    // The summary counts as off while the year is loaded again; the ledger's own setting is
    // applied after that, further down.
    mSyukeiDisp = 0;
    // The lines held for the former ledger are let go before ShowYear loads those of the new one.
    ReleaseLines();
    ShowYear();
    SetKoumokuOptPics();
    mSyukeiDisp = shell::GetIniGekkei() == "0" ? 1 : 0;
    chkSuitouSyukei_Click();
    optKikan_Click(static_cast<int16_t>(shell::GetIniSuitouDisp() == "1" ? 1 : 0));
    ApplyStoredInputMode();
    if (shell::GetIniInputMode() == "0") ReadSyukeiHimoku();
    mHimokuListDisp = shell::GetIniHimokuList() == "0" ? 1 : 0;
    ToggleHimokuList();
    // The ledger just opened keeps its own calculator setting.
    shell::gCalcFlg = static_cast<int16_t>(shell::GetIniDentaku() == "0" ? 0 : 1);
    ApplyCalcImages();
    LoadPickLists();
    // Ends the unloaded state that the wizard callback of cmbKSel_Click may have set.
    mLoadFlg = 1;
}

void frmSuitouG::cmdSuitouRedraw_Click() {
    int16_t cancel = 0;
    // Showing the date again replaces the lines in the grid, so they are saved first. If the save
    // is stopped the grid stays as it is.
    if (SuitoHozon(cancel) == 1) return;
    ShowChosenDate();
}

// ---- Closing ------------------------------------------------------------------------------

void frmSuitouG::Form_QueryUnload(int16_t& cancel, int16_t /*unloadMode*/) {
    suitouHooks().closeSearch();
    int16_t c = 0;
    // A stopped save keeps the window open, and the flag of -1 tells the view forms that the
    // closing was called off. Form_Unload sets it back to 0.
    if (SuitoHozon(c) == 1) {
        cancel = 1;
        shell::gViewForms->cancelflag(-1);
    }
}

void frmSuitouG::FrmUnLoad(int16_t& pCancel) {
    // While a modal window is up the request is turned down before anything is saved, and the view
    // forms' cancel flag is left alone.
    if (shell::GetModalFlag() == 1) {
        pCancel = 1;
        return;
    }
    int16_t c = 0;
    if (SuitoHozon(c) == 1) {
        pCancel = 1;
        shell::gViewForms->cancelflag(-1);
        return;
    }
    unload();
}

void frmSuitouG::Form_Unload(int16_t& /*cancel*/) {
    shell::gViewForms->cancelflag(0);
    // The windows opened under this key are closed first, while the book and its registrations are
    // still there.
    shell::gSubForms->AllClose(mKey);
    // This is not a member of the window, so it would carry its values over to the next cash book
    // if it were not cleared.
    gZanOver = {0, 0, 0};
    ReleaseLines();
    mSpareLines = {};  // a closed book keeps no lines for a next load
    shell::gViewForms->Remove(mKey);
    shell::gKakeiboMeiNotify->Remove(mKey);
    shell::gTaniNotify->Remove(mKey);
    shell::gKouzaNotify->Remove(mKey);
    shell::gSuitouDialogNotify->Remove(mKey);
    suitouHooks().unloadSuitouDialog();
    shell::ImeGetEnd();
    // Raised last, so whoever listens finds the lines released and the registrations removed.
    ULoadForm();
}

void RegisterCashbook() {
    // Only the maker is handed over here. The window itself comes into being when the main window
    // calls it for tab 0.
    shell::RegisterMainView(0, [] { return std::make_unique<frmSuitouG>(); });
    LinkCategoryWindows();
}

}  // namespace cashbook
