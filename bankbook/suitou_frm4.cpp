// The asset table window: creation, loading, the month choice, the two lists,
// the tool icons, closing and its registration as the main window's tab 5.
#include "bankbook/suitou_frm4.h"

#include <memory>

#include "accounts/basNuberaPass.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/forms/Runtime.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"
#include "shell/basNendoList.h"
#include "shell/basPrintJob.h"
#include "shell/basSkin.h"
#include "shell/basSkinImages.h"
#include "shell/basWinApi.h"
#include "shell/frmMain.h"

namespace bankbook {

namespace {

// Shows the household's assets in two lists side by side: holdings on the left, accounts of kind 1
// with their balances on the right, each with a total grid beneath. The constructor builds and
// wires the controls; Form_Load then loads pictures, picks the working month and fills both lists.
// The left list is filled at loading only, while each month choice goes through cmbTuki_Click,
// which recalculates mZandaka and redraws the right one. mToolIdx remembers which tool icon is
// lit, and closing runs through the shared list of view forms.
constexpr const char* kSisanCaption = "資産表";
constexpr const char* kScreenPattern = "###,###,###,##0";
constexpr int32_t kListRows = 17;  // the heading and 16 rows
// Up to ten holdings fit the 17 rows as they are. From the eleventh on, DispKabu adds one row for
// each, so 11 holdings give 18 rows and six blank rows always stay below the last.
constexpr int32_t kHoldingsBeforeGrowth = 10;
constexpr int32_t kNameWidth = 2100;
constexpr int kScreenNameBytes = 20;  // the holdings' names on screen; the printout takes all 40
constexpr int kAlignCentre = 4;
constexpr int kAlignRight = 7;
constexpr int16_t kToolPrint = 0;
constexpr int16_t kToolHelp = 1;
constexpr int16_t kToolClose = 2;
// The table stands a little apart from the main window's side panel, so
// that its headings do not begin on the panel's edge.
constexpr int32_t kMargin = 120;

}  // namespace

// The controls are made first, because connectEvents passes on the strip and icons that
// designControls sets up. The pictures wait for Form_Load.
suitou_frm4::suitou_frm4() : Form("suitou_frm4") {
    setCaption(kSisanCaption);
    setHelpKeyword("資産表");
    designControls();
    connectEvents();
}

suitou_frm4::~suitou_frm4() = default;

void suitou_frm4::designControls() {
    picTool.move(0, 0, 12000, 960);
    for (int16_t i = 0; i <= 2; ++i)
        imgToolIcon.add(i, &picTool).move(300 + 600 * i, 120, 480, 720);
    imgToolIcon(kToolPrint).setToolTipText("印刷");
    imgToolIcon(kToolHelp).setToolTipText("ヘルプ");
    imgToolIcon(kToolClose).setToolTipText("閉じる");
    // Hidden holders of pictures. Form_Resize draws the tool strip from bases 0 to 4 and the
    // window's background from all six tiles; base 5 is used when an icon loses its hover look.
    for (int16_t i = 0; i <= 5; ++i) {
        imgToolBase.add(i).setVisible(false);
        imgMainTabBase.add(i).setVisible(false);
    }
    ssBtnMonth.add(0).setCaption("<");
    ssBtnMonth(0).move(kMargin + 30, 1580, 285, 285);
    cmbTuki.setStyle(2);
    cmbTuki.move(kMargin + 300, 1580, 1380, 330);
    ssBtnMonth.add(1).setCaption(">");
    ssBtnMonth(1).move(kMargin + 1665, 1580, 285, 285);
    lblKName.move(kMargin + 2100, 1620, 4000, 255);
    lbl.add(0).setCaption("ぬべら情報roz株券情報");
    lbl(0).move(kMargin, 2160, 4095, 210);
    lbl.add(1).setCaption("家計簿資産口座");
    lbl(1).move(kMargin + 4500, 2160, 4095, 210);
    for (int16_t i = 0; i <= 1; ++i) {
        // The lists begin at 120 and 4620, in line with their labels. Each total grid starts at
        // 6270, which is the list's top of 2370 plus its height of 3900, so a change to one needs
        // the other changed too.
        const int32_t left = kMargin + (i == 0 ? 0 : 4500);
        forms::FlexGrid& list = vsFlexArray1.add(i);
        list.move(left, 2370, 4095, 3900);
        list.setCols(2);
        list.setFixedCols(0);
        list.setRows(kListRows);
        list.setFixedRows(1);
        forms::FlexGrid& total = vsFlexArray2.add(i);
        total.move(left, 6270, 4095, 330);
        total.setCols(2);
        total.setFixedCols(0);
        total.setRows(1);
        total.setFixedRows(0);
        total.setScrollBars(forms::kScrollNone);
    }
    move(0, 0, 12000, 7200);
}

// The icons' MouseMove lights an icon, and the strip's own MouseMove, which comes when the pointer
// is beside the icons, puts it out again.
void suitou_frm4::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Resize.connect([this] { Form_Resize(); });
    QueryUnload.connect([this](int16_t& cancel, int16_t mode) { Form_QueryUnload(cancel, mode); });
    Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
    cmbTuki.Click.connect([this] { cmbTuki_Click(); });
    ssBtnMonth.connect(&forms::Control::Click, [this](int16_t i) { ssBtnMonth_Click(i); });
    imgToolIcon.connect(&forms::Control::Click, [this](int16_t i) { imgToolIcon_Click(i); });
    imgToolIcon.connect(&forms::Control::MouseMove, [this](int16_t i, int16_t, int16_t, float,
                                                           float) { imgToolIcon_MouseMove(i); });
    shell::ConnectIconPress(picTool, imgToolIcon);
    picTool.MouseMove.connect([this](int16_t, int16_t, float, float) { picTool_MouseMove(); });
    // A window an icon opens comes up under the pointer, and the strip never
    // sees it leave the icon: no icon stays lit behind that window.
    Deactivate.connect([this] { picTool_MouseMove(); });
    shell::LeaveStripAfterBox(picTool, [this] { picTool_MouseMove(); });
}

// The cash book's pictures: its print, help and close icons stand for ours.
void suitou_frm4::LoadSkinPictures() {
    const std::string folder = shell::SkinFolder();
    const auto picture = [&folder](const std::string& stem) {
        return forms::Picture{folder + stem + ".png"};
    };
    imgToolIcon(kToolPrint).setPicture(picture("toolicon1"));
    imgToolIcon(kToolHelp).setPicture(picture("toolicon4"));
    imgToolIcon(kToolClose).setPicture(picture("toolicon5"));
    for (int16_t i = 0; i <= 5; ++i) {
        imgToolBase(i).setPicture(picture("toolbase" + std::to_string(i)));
        imgMainTabBase(i).setPicture(picture("backtile" + std::to_string(i)));
    }
}

// ---- Loading ------------------------------------------------------------------------------

void suitou_frm4::Form_Load() {
    // DispKabu tests this for 1 after reading the holdings, so it starts from 0 at each loading.
    mPassLock = 0;
    shell::FrmDispScale(*this, 0);
    LoadSkinPictures();
    // Without a main window the form keeps the size and place from designControls.
    if (shell::gFrmMain != nullptr) {
        shell::frmMain& main = *shell::gFrmMain;
        main.setCaption(std::string("家計簿（") + caption() + "）");
        move(0, 0, main.width() - main.Picture1.width() - shell::GetTwipsFrameX(),
             main.height() - shell::GetTwipsFrameY() - shell::GetTwipsCaption());
    }
    // The combo needs its items before SelectWorkingMonth looks through them. That choice already
    // fills the account list, and InitSisanGrids afterwards writes only headings and layout, so
    // the amounts stay.
    shell::SetCalendarMonthCombo(cmbTuki);
    lblKName.setCaption(rt::Trim(shell::gKakeiboName));
    SelectWorkingMonth();
    InitSisanGrids();
    // -1 means that no icon is lit.
    mToolIdx = -1;
    DispKabu();
    // Form_Unload takes the form out of this list again.
    shell::gViewForms->Add(*this);
}

// The working month's item; a working date outside the year (it should not
// be) gives the nearer end of the list.
void suitou_frm4::SelectWorkingMonth() {
    const int n = cmbTuki.listCount();
    if (n == 0) return;
    const std::string wanted = shell::MonthItemText(data::gYear, data::gMonth);
    int chosen = -1;
    for (int k = 0; k < n && chosen < 0; ++k)
        if (cmbTuki.list(k) == wanted) chosen = k;
    if (chosen < 0) {
        // Counting in months makes dates comparable across years: March 2024 is 24291 and April
        // 2023 is 24280, so a March 2024 date lies after an April 2023 start and takes the last
        // item.
        const int32_t working = data::gYear * 12 + data::gMonth;
        const int32_t first = data::gStartYear * 12 + data::gStartMonth;
        chosen = working < first ? 0 : n - 1;
    }
    // Choosing the item that is already chosen is not relied on to raise Click, so the handler is
    // called directly; otherwise the balances might not be worked out at loading.
    if (cmbTuki.listIndex() == chosen) {
        cmbTuki_Click();
    } else {
        cmbTuki.setListIndex(chosen);
    }
}

// Needed once per loading: the later fills write from row 1 down and into the second cell of the
// total, and never touch what is set here.
void suitou_frm4::InitSisanGrids() {
    for (int16_t i = 0; i <= 1; ++i) {
        forms::FlexGrid& list = vsFlexArray1(i);
        list.setTextMatrix(0, 0, "種類");
        list.setTextMatrix(0, 1, "金額");
        list.setColWidth(0, kNameWidth);
        // The amounts take the rest of the grid: a column of the default
        // width cuts 「参照できません」 and amounts of a billion yen.
        list.setExtendLastCol(true);
        list.setFixedAlignment(0, kAlignCentre);
        list.setFixedAlignment(1, kAlignCentre);
        list.setColAlignment(1, kAlignRight);
        forms::FlexGrid& total = vsFlexArray2(i);
        total.setTextMatrix(0, 0, "合計金額");
        total.setColWidth(0, kNameWidth);
        total.setExtendLastCol(true);
        total.setColAlignment(1, kAlignRight);
    }
}

// ---- Month choice -------------------------------------------------------------------------

void suitou_frm4::cmbTuki_Click() {
    const int k = cmbTuki.listIndex();
    if (k < 0) return;
    // CalcZandaka must come first, since the display reads the balances it leaves in mZandaka.
    CalcZandaka(MonthEnd(static_cast<int16_t>(cmbTuki.itemData(k))));
    DispKouzaZandaka();
}

// Button 0 goes back and button 1 forward. At either end of the list, or with no month chosen,
// nothing happens. The new index raises the combo's Click, which does the recalculation.
void suitou_frm4::ssBtnMonth_Click(int16_t index) {
    const int k = cmbTuki.listIndex();
    if (index == 0 && k > 0) cmbTuki.setListIndex(k - 1);
    if (index == 1 && k >= 0 && k < cmbTuki.listCount() - 1) cmbTuki.setListIndex(k + 1);
}

// ---- The two lists ------------------------------------------------------------------------

void suitou_frm4::DispKouzaZandaka() {
    forms::FlexGrid& list = vsFlexArray1(1);
    const auto count = static_cast<int32_t>(data::gKouzaTbl.size());
    list.setRows(kListRows);  // rows of an earlier month go
    // Sized for all accounts, even those skipped below, so r cannot pass the last row: 5 accounts
    // keep the 17 rows, 20 accounts give 21 with the heading.
    list.setRows(count < kListRows - 1 ? kListRows : count + 1);
    int32_t r = 1;
    // Balance j belongs to account j, so the index runs over every account while r moves on only
    // for a listed one. The second bound stops the loop if there are fewer balances than accounts.
    for (std::size_t j = 0; j < data::gKouzaTbl.size() && j < mZandaka.size(); ++j) {
        if (data::gKouzaTbl[j].kind != 1) continue;
        list.setTextMatrix(r, 0, data::gKouzaTbl[j].name);
        list.setTextMatrix(r, 1, SisanAmountText(mZandaka[j], kScreenPattern));
        ++r;
    }
    vsFlexArray2(1).setTextMatrix(0, 1, SisanAmountText(AssetTotal(), kScreenPattern));
}

void suitou_frm4::DispKabu() {
    forms::FlexGrid& list = vsFlexArray1(0);
    list.setRows(kListRows);
    forms::Screen().mousePointer = 0;
    const std::vector<accounts::KabuHolding> holdings = ReadHoldings(accounts::FncKinkobanPass());
    // When locked, both grids change colour and the first row carries the lock texts. The early
    // return leaves the total's amount unwritten, so no figure appears for holdings that were not
    // read.
    if (mPassLock == 1) {
        list.setBackColor(kSisanLockColour);
        vsFlexArray2(0).setBackColor(kSisanLockColour);
        list.setTextMatrix(1, 0, kSisanLockText0);
        list.setTextMatrix(1, 1, kSisanLockText1);
        return;
    }
    int32_t total = 0;
    int32_t r = 1;
    for (const accounts::KabuHolding& h : holdings) {
        if (r > kHoldingsBeforeGrowth) list.setRows(list.rows() + 1);
        // The limit counts bytes, so 20 leaves room for ten full-width characters.
        list.setTextMatrix(r, 0, rt::AnsiLeftB(h.name, kScreenNameBytes));
        list.setTextMatrix(r, 1, SisanAmountText(h.value, kScreenPattern));
        ++r;
        total = SisanAddTotal(total, h.value);
    }
    vsFlexArray2(0).setTextMatrix(0, 1, SisanAmountText(total, kScreenPattern));
}

// ---- Tools --------------------------------------------------------------------------------

void suitou_frm4::imgToolIcon_Click(int16_t index) {
    switch (index) {
        case kToolPrint:
            ToolPrint();
            break;
        case kToolHelp:
            shell::ShowHelpKey(*this, helpKeyword());
            break;
        case kToolClose:
            ToolClose();
            break;
        default:
            break;
    }
}

void suitou_frm4::ToolPrint() {
    shell::OpenPrintDialog(*this, "資産表を Ａ４縦向きに印刷します", 0, shell::gFrmMain);
}

// The unload passes through Form_QueryUnload and Form_Unload, which resets the cancel flag to 0. A
// flag of -1 means that closing was refused, and the main window then stays. After the unload only
// globals are used, not the form's own members.
void suitou_frm4::ToolClose() {
    unload();
    if (shell::gViewForms->cancelflag() == -1) return;
    if (shell::gFrmMain != nullptr) shell::gFrmMain->unload();
}

// Moving from icon 0 to icon 2 clears 0, lights 2 and stores 2. Further moves over the same icon
// change nothing, which avoids redrawing it each time.
void suitou_frm4::imgToolIcon_MouseMove(int16_t index) {
    if (mToolIdx != -1 && mToolIdx != index)
        shell::FrmDispIconClear(picTool, imgToolIcon(mToolIdx), imgToolBase(5));
    if (mToolIdx != index) shell::FrmDispIconHover(picTool, imgToolIcon(index));
    mToolIdx = index;
}

void suitou_frm4::picTool_MouseMove() {
    // With nothing lit there is no icon to clear, and -1 is not a valid index into the icons.
    if (mToolIdx == -1) return;
    shell::FrmDispIconClear(picTool, imgToolIcon(mToolIdx), imgToolBase(5));
    mToolIdx = -1;
}

// ---- Layout and closing -------------------------------------------------------------------

void suitou_frm4::Form_Resize() {
    // The pictures drawn here are loaded in Form_Load, so an earlier resize is ignored.
    if (!loaded()) return;
    picTool.setAutoRedraw(true);
    shell::FrmDispCtlFit(1, 0, *this, picTool, 0, 0);
    shell::FrmDispToolBar(picTool, imgToolBase(0), imgToolBase(1), imgToolBase(2), imgToolBase(3),
                          imgToolBase(4), 3);
    picTool.setAutoRedraw(false);
    shell::FrmDispBackTile(*this, 960, imgMainTabBase(0), imgMainTabBase(1), imgMainTabBase(2),
                           imgMainTabBase(3), imgMainTabBase(4), imgMainTabBase(5), 70);
}

// Refuses with pCancel 1 while a modal window is open; otherwise it unloads the form and reports
// 0.
void suitou_frm4::FrmUnLoad(int16_t& pCancel) {
    if (shell::GetModalFlag() == 1) {
        pCancel = 1;
        return;
    }
    unload();
    pCancel = 0;
}

void suitou_frm4::Form_QueryUnload(int16_t& /*cancel*/, int16_t /*unloadMode*/) {
    // A failed save of the position is only reported; it does not hold up closing.
    if (!shell::WriteFormPos(*this, "資産", shell::gSuitouIni)) shell::ShowPlaceNotSaved();
}

void suitou_frm4::Form_Unload(int16_t& /*cancel*/) {
    // Tells ToolClose that the closing went through. The form leaves the shared list by its key
    // before ULoadForm, which comes last because nothing of the form is needed after it.
    shell::gViewForms->cancelflag(0);
    mZandaka.clear();
    shell::gViewForms->Remove(mKey);
    ULoadForm();
}

// Registers only a maker for tab 5; a window comes into being each time that maker is called.
void RegisterSisan() {
    shell::RegisterMainView(5, [] { return std::make_unique<suitou_frm4>(); });
}

}  // namespace bankbook
