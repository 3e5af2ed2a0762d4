// The garbage diary window: creation, loading, the day shown and saved, date
// moves inside the fiscal year, the grids' entry rules, packaging-kind
// changes, the tool icons, closing and its registration as tab 4.
#include "environment/frmKankyo.h"

#include <memory>

#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basKakeiInfo.h"
#include "environment/eco.h"
#include "environment/frmKankyoSet.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/forms/Runtime.h"
#include "shell/Notify.h"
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
#include "shell/basString.h"
#include "shell/basWinApi.h"
#include "shell/frmMain.h"

namespace environment {

namespace {

constexpr const char* kDesignCaption = "環境家計簿";
constexpr const char* kSaveFailed =
    "ごみの記録を保存できませんでした。変更内容は保存されていません。";
// Twenty is just the starting size of the kinds grid, heading included: SubPackRead resizes it to
// the kinds it finds. The other grid keeps its size, one heading above the item rows.
constexpr int32_t kKindRows = 20;
constexpr int32_t kOtherRows = kDiaryOtherRows + 1;
// Limits in bytes. With digit keys only, a size box holds up to 99 and a kind's quantity up to
// 999; 30 and 40 are the widths of an item's name and remark in the diary record.
constexpr int kPieceBytes = 2;
constexpr int16_t kQuantityBytes = 3;
constexpr int16_t kOtherNameBytes = 30;
constexpr int16_t kOtherRemarkBytes = 40;
// The last three must stay consecutive, as SubDayClear empties them by counting from
// kColUndisposed to kColDiscarded, and the order must match the headings in SubGridInit.
constexpr int32_t kColName = 0;
constexpr int32_t kColUndisposed = 1;
constexpr int32_t kColRecycled = 2;
constexpr int32_t kColDiscarded = 3;

std::string dateText(int32_t date) {
    return rt::FormatDate(date, "yyyy/mm/dd");
}

void refuse(const std::string& before, int32_t date, const char* after) {
    shell::FncMsgBox(before + dateText(date) + after, 0, "");
}

// An empty box counts as 0, and a number outside the 32-bit range is held at the nearest end.
int32_t number(const std::string& text) {
    return rt::CLngSat(rt::Val(rt::Trim(text)));
}

}  // namespace

frmKankyo::frmKankyo() : Form("frmKankyo") {
    setCaption(kDesignCaption);
    setHelpKeyword("環境家計簿");
    // Comes before connectEvents, which attaches handlers to array elements that exist only once
    // designControls has added them.
    designControls();
    connectEvents();
}

frmKankyo::~frmKankyo() = default;

void frmKankyo::designControls() {
    picTool.move(0, 0, 12000, 960);
    static const char* const kTips[] = {"集計", "印刷", "設定", "ヘルプ", "閉じる"};
    for (int16_t i = 0; i <= 4; ++i) {
        // The icons stand 600 apart, at 300, 900, 1500, 2100 and 2700. The index is also the case
        // number in imgToolIcon_Click, so tip, picture and action share one order.
        imgToolIcon.add(i, &picTool).move(300 + 600 * i, 120, 480, 720);
        imgToolIcon(i).setToolTipText(kTips[i]);
    }
    for (int16_t i = 0; i <= 5; ++i) {
        imgToolBase.add(i).setVisible(false);
        imgMainTabBase.add(i).setVisible(false);
    }
    constexpr int32_t kBar = 1100;
    ssBtnMonth.add(0).setCaption("<");
    ssBtnMonth(0).move(30, kBar, 285, 300);
    cmbTuki.setStyle(2);
    cmbTuki.move(330, kBar, 1380, 300);
    ssBtnMonth.add(1).setCaption(">");
    ssBtnMonth(1).move(1725, kBar, 285, 300);
    ssBtnDay.add(0).setCaption("<");
    ssBtnDay(0).move(2130, kBar, 285, 300);
    cmbHi.setStyle(2);
    cmbHi.move(2430, kBar, 800, 300);
    ssBtnDay.add(1).setCaption(">");
    ssBtnDay(1).move(3245, kBar, 285, 300);
    lblYoubi.move(3600, kBar + 45, 400, 255);
    lblKName.move(4200, kBar + 45, 4000, 255);

    fraDust.setCaption("生ごみ個数");
    fraDust.move(30, 1600, 1500, 1500);
    static const char* const kSizes[] = {"小 ", "中 ", "大 "};
    // Large on top, small at the bottom; made from the top down, so that Tab
    // walks the boxes in the order they are read.
    for (int16_t i = 2; i >= 0; --i) {
        // Gives 300 for large (2), 680 for medium (1) and 1060 for small (0), so the index keeps
        // its meaning for SubDayRead while the screen order is reversed.
        const int32_t top = 300 + 380 * (2 - i);
        lblSize.add(i, &fraDust).setCaption(kSizes[i]);
        lblSize(i).move(120, top + 45, 300, 255);
        txtDustNum.add(i, &fraDust).move(450, top, 600, 300);
        txtDustNum(i).setMaxLength(kPieceBytes);
        lblKo.add(i, &fraDust).setCaption("個");
        lblKo(i).move(1100, top + 45, 300, 255);
    }
    forms::FlexGrid& kinds = vsGrid.add(0);
    kinds.move(1650, 1600, 5450, 4300);
    kinds.setCols(4);
    kinds.setFixedCols(0);
    kinds.setRows(kKindRows);
    kinds.setFixedRows(1);
    forms::FlexGrid& others = vsGrid.add(1);
    others.move(7200, 1600, 5100, 3600);
    others.setCols(2);
    others.setFixedCols(0);
    others.setRows(kOtherRows);
    others.setFixedRows(1);
    move(0, 0, 12500, 7200);
}

void frmKankyo::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Resize.connect([this] { Form_Resize(); });
    QueryUnload.connect([this](int16_t& cancel, int16_t mode) { Form_QueryUnload(cancel, mode); });
    Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
    cmbTuki.Click.connect([this] { cmbTuki_Click(); });
    cmbHi.Click.connect([this] { cmbHi_Click(); });
    ssBtnMonth.connect(&forms::Control::Click, [this](int16_t i) { ssBtnMonth_Click(i); });
    ssBtnDay.connect(&forms::Control::Click, [this](int16_t i) { ssBtnDay_Click(i); });
    txtDustNum.connect(&forms::Control::GotFocus,
                       [this](int16_t i) { shell::SetImeOpen(txtDustNum(i).hWnd(), 0); });
    txtDustNum.connect(&forms::Control::KeyPress,
                       [](int16_t, int16_t& key) { shell::KeyChkDigit(key); });
    for (int16_t i = 0; i <= 1; ++i) {
        forms::FlexGrid& grid = vsGrid(i);
        grid.DblClick.connect([this, i] { vsGrid_DblClick(i); });
        grid.KeyPressEdit.connect(
            [this, i](int32_t r, int32_t c, int16_t& k) { vsGrid_KeyPressEdit(i, r, c, k); });
        grid.GotFocus.connect([this, i] { vsGrid_Ime(i); });
        grid.RowColChange.connect([this, i] { vsGrid_Ime(i); });
    }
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

// The aggregation run, print, settings, help and close pictures of the skin.
void frmKankyo::LoadSkinPictures() {
    const std::string folder = shell::SkinFolder();
    const auto picture = [&folder](const std::string& stem) {
        return forms::Picture{folder + stem + ".png"};
    };
    static const char* const kIcons[] = {"toolrun", "toolicon1", "toolicon2", "toolicon4",
                                         "toolicon5"};
    for (int16_t i = 0; i <= 4; ++i) imgToolIcon(i).setPicture(picture(kIcons[i]));
    for (int16_t i = 0; i <= 5; ++i) {
        imgToolBase(i).setPicture(picture("toolbase" + std::to_string(i)));
        imgMainTabBase(i).setPicture(picture("backtile" + std::to_string(i)));
    }
}

// ---- Loading --------------------------------------------------------------------------

void frmKankyo::Form_Load() {
    shell::FrmDispScale(*this, 0);
    LoadSkinPictures();
    lblKName.setCaption(rt::Trim(shell::gKakeiboName));
    if (shell::gFrmMain != nullptr) {
        shell::frmMain& main = *shell::gFrmMain;
        main.setCaption(std::string("家計簿（") + caption() + "）");
        move(0, 0, main.width() - main.Picture1.width() - shell::GetTwipsFrameX(),
             main.height() - shell::GetTwipsFrameY() - shell::GetTwipsCaption());
    }
    OpenDust1();
    OpenDust2();
    OpenPack();
    OpenSuiSub();
    // The diary never shows a day outside the fiscal year.
    if (mStartDate < data::gStartDate) mStartDate = data::gStartDate;
    if (mStartDate > data::gEndDate) mStartDate = data::gEndDate;
    mNen = static_cast<int16_t>(rt::Year(mStartDate));
    mTuki = static_cast<int16_t>(rt::Month(mStartDate));
    mHi = static_cast<int16_t>(rt::Day(mStartDate));
    // Filling a list or selecting in it can raise its Click. While this is set, cmbTuki_Click and
    // cmbHi_Click return at once, so no half-built day gets saved or shown.
    mListBusy = true;
    shell::SetCalendarMonthCombo(cmbTuki);
    cmbHi.clear();
    // The list has 31 entries whatever the month, which lets ShowListTexts take the day minus one
    // as the list index.
    for (int d = 1; d <= 31; ++d) {
        cmbHi.addItem(shell::DayItemText(d));
        cmbHi.setItemData(cmbHi.newIndex(), d);
    }
    mListBusy = false;
    // Goes before SubDayDisp because it sets mPackCnt and the row codes needed to place a day's
    // figures.
    SubPackRead();
    SubGridInit();
    SubDayDisp();
    shell::gViewForms->Add(*this);
    mToolIdx = -1;
    for (int16_t i = 0; i <= 2; ++i) shell::SetMaxLenB(txtDustNum(i), kPieceBytes);
}

// Fills one row per packaging kind by walking Pack.dat from the first record whose type is
// kPackKind. The walk uses key number 2 and relies on that order keeping records of one type
// together.
void frmKankyo::SubPackRead() {
    mPackCnt = 0;
    forms::FlexGrid& grid = vsGrid(0);
    gPackKey.clear();
    data::putI16(gPackKey.data(), 0, kPackKind);
    gPackKey.setStoredKeyNumber(2);
    // The status has to be tested too: at the end of the file ReadNxtPack unpacks an empty record,
    // whose type 0 equals kPackKind, so the type alone would not end the loop.
    for (ReadEqPack(); data::gBtrStat == 0 && gPackType == kPackKind; ReadNxtPack()) {
        ++mPackCnt;
        grid.setRows(mPackCnt + 1);
        grid.setTextMatrix(mPackCnt, kColName, gPackName);
        grid.setRowData(mPackCnt, gPackCode);
    }
    data::gBtrStat = 0;
}

void frmKankyo::SubGridInit() {
    forms::FlexGrid& kinds = vsGrid(0);
    static const char* const kKindHeads[] = {"家庭ごみ", "未処分量", "ﾘｻｲｸﾙ数量", "捨てた数量"};
    static const int32_t kKindWidths[] = {2150, 1000, 1000, 1000};
    for (int32_t c = 0; c < 4; ++c) {
        kinds.setTextMatrix(0, c, kKindHeads[c]);
        kinds.setColWidth(c, kKindWidths[c]);
    }
    forms::FlexGrid& others = vsGrid(1);
    others.setTextMatrix(0, 0, "その他ごみ(粗大ごみ等)");
    others.setColWidth(0, 2800);
    others.setTextMatrix(0, 1, "備考");
    others.setColWidth(1, 2000);
}

// Entry r - 1 belongs to grid row r. Rows whose code PackNotify set to 0 stay in the list, because
// a day's figures are matched to the codes by position.
std::vector<int16_t> frmKankyo::RowCodes() const {
    std::vector<int16_t> codes;
    for (int32_t r = 1; r <= mPackCnt; ++r)
        codes.push_back(static_cast<int16_t>(vsGrid(0).rowData(r)));
    return codes;
}

int32_t frmKankyo::ShownDate() const {
    return rt::DateSerial(mNen, mTuki, mHi);
}

// ---- Showing, reading and saving a day ---------------------------------------------------

void frmKankyo::ShowListTexts() {
    mListBusy = true;
    const std::string month = shell::MonthItemText(mNen, mTuki);
    // A month that is not in the list leaves this at -1, which clears the selection; both list
    // handlers then return early until a month is chosen.
    int found = -1;
    for (int k = 0; k < cmbTuki.listCount() && found < 0; ++k)
        if (cmbTuki.list(k) == month) found = k;
    cmbTuki.setListIndex(found);
    cmbHi.setListIndex(mHi >= 1 && mHi <= 31 ? mHi - 1 : -1);
    mListBusy = false;
}

// Redraws everything for the date in mNen, mTuki and mHi. Clearing comes before reading because
// SubDayRead writes just the item rows the day has; the undisposed column is filled last, from its
// own calculation.
void frmKankyo::SubDayDisp() {
    ShowListTexts();
    lblYoubi.setCaption(rt::FormatDate(ShownDate(), "aaa"));
    SubDayClear();
    SubDayRead();
    SubMisyobunDisp();
}

void frmKankyo::SubDayClear() {
    for (int16_t i = 0; i <= 2; ++i) txtDustNum(i).setText("");
    for (int32_t r = 1; r <= mPackCnt; ++r)
        for (int32_t c = kColUndisposed; c <= kColDiscarded; ++c) vsGrid(0).setTextMatrix(r, c, "");
    for (int32_t r = 1; r < vsGrid(1).rows(); ++r)
        for (int32_t c = 0; c < 2; ++c) vsGrid(1).setTextMatrix(r, c, "");
}

void frmKankyo::SubDayRead() {
    // The kinds come back in the order of the codes passed, so index r goes to grid row r + 1.
    const DiaryDay day = ReadDiaryDay(ShownDate(), RowCodes());
    txtDustNum(0).setText(DiaryCountText(day.small));
    txtDustNum(1).setText(DiaryCountText(day.medium));
    txtDustNum(2).setText(DiaryCountText(day.large));
    for (std::size_t i = 0; i < day.items.size() && i < kDiaryOtherRows; ++i) {
        vsGrid(1).setTextMatrix(static_cast<int32_t>(i) + 1, 0, day.items[i].name);
        vsGrid(1).setTextMatrix(static_cast<int32_t>(i) + 1, 1, day.items[i].remark);
    }
    for (std::size_t r = 0; r < day.kinds.size(); ++r) {
        const auto row = static_cast<int32_t>(r) + 1;
        vsGrid(0).setTextMatrix(row, kColRecycled, DiaryCountText(day.kinds[r].recycled));
        vsGrid(0).setTextMatrix(row, kColDiscarded, DiaryCountText(day.kinds[r].discarded));
    }
}

// Stores the shown day and answers whether the caller may leave it. A form that is not loaded has
// nothing to store and answers true, so it does not hold the caller up.
bool frmKankyo::SubDayWrite() {
    if (!loaded()) return true;
    DiaryDay day;
    // Clamped in two steps: number() to 32 bits, then CIntSat to the 16 bits of the diary's count
    // fields.
    day.small = rt::CIntSat(number(txtDustNum(0).text()));
    day.medium = rt::CIntSat(number(txtDustNum(1).text()));
    day.large = rt::CIntSat(number(txtDustNum(2).text()));
    for (int32_t r = 1; r < vsGrid(1).rows() && r <= kDiaryOtherRows; ++r)
        day.items.push_back({vsGrid(1).textMatrix(r, 0), vsGrid(1).textMatrix(r, 1)});
    for (int32_t r = 1; r <= mPackCnt; ++r)
        day.kinds.push_back({number(vsGrid(0).textMatrix(r, kColRecycled)),
                             number(vsGrid(0).textMatrix(r, kColDiscarded))});
    // Set up before the write so that told() covers it: if an error box has already come up during
    // the write, kSaveFailed is not shown as well.
    const data::ErrorBoxWatch boxes;
    if (WriteDiaryDay(ShownDate(), day, RowCodes())) return true;
    if (!boxes.told()) shell::FncMsgBox(kSaveFailed, 48, "");
    return false;
}

void frmKankyo::SubMisyobunDisp() {
    forms::Screen().mousePointer = 11;
    const std::vector<int16_t> codes = RowCodes();
    // This is what was left when the shown day began, so the range ends the day before: for 10 May
    // it runs to 9 May, and on the fiscal year's first day it is empty.
    const std::vector<int32_t> left = DiaryUndisposed(data::gStartDate, ShownDate() - 1, codes);
    for (std::size_t r = 0; r < codes.size(); ++r) {
        if (codes[r] == 0) continue;
        vsGrid(0).setTextMatrix(static_cast<int32_t>(r) + 1, kColUndisposed,
                                rt::Format(left[r], "#,###,###,##0"));
    }
    forms::Screen().mousePointer = 0;
}

// ---- Date moves ------------------------------------------------------------------------

void frmKankyo::MoveTo(int32_t date) {
    // cmbTuki_Click compares the picked date with mStartDate, so it has to follow each move.
    mStartDate = date;
    // The parts are taken back from the serial, so they form a real date: 31 picked in April
    // arrives as 1 May and is kept as month 5, day 1.
    mNen = static_cast<int16_t>(rt::Year(date));
    mTuki = static_cast<int16_t>(rt::Month(date));
    mHi = static_cast<int16_t>(rt::Day(date));
    SubDayDisp();
}

void frmKankyo::cmbHi_Click() {
    if (mListBusy || cmbHi.listIndex() < 0 || cmbTuki.listIndex() < 0) return;
    const auto day = static_cast<int16_t>(cmbHi.itemData(cmbHi.listIndex()));
    if (day == mHi) return;
    // Saved before the move, as the same boxes and grids are about to hold the next day.
    if (!SubDayWrite()) {
        ShowListTexts();  // the day shown stays, with what was typed
        return;
    }
    MoveToPicked(rt::DateSerial(mNen, mTuki, day), "記入開始より前なので、");
}

void frmKankyo::cmbTuki_Click() {
    if (mListBusy || cmbHi.listIndex() < 0 || cmbTuki.listIndex() < 0) return;
    const auto month = static_cast<int>(cmbTuki.itemData(cmbTuki.listIndex()));
    // The year passed is gStartYear for each item, so in a fiscal year that runs past December the
    // item data has to count on, 13 giving January of the following year.
    const int32_t date = rt::DateSerial(data::gStartYear, month, mHi);
    if (date == mStartDate) return;
    if (!SubDayWrite()) {
        ShowListTexts();
        return;
    }
    MoveToPicked(date, "記入開始日より前なので、");
}

// A day outside the year is refused and the lists go back to the day shown.
void frmKankyo::MoveToPicked(int32_t date, const char* beforeStart) {
    // Both callers have stored the day already, so the SubDayDisp after a refusal reads back what
    // was typed.
    if (date < data::gStartDate) {
        refuse(beforeStart, date, " は指定することができません。");
        SubDayDisp();
    } else if (date > data::gEndDate) {
        refuse("記入終了日より後なので、", date, " は指定することができません。");
        SubDayDisp();
    } else {
        MoveTo(date);
    }
}

// Saves before checking the limits, so the entries are stored even if the move is refused. Index 0
// goes back a day, the other forward; the first and last day of the year can be shown, and only a
// step beyond them is refused.
void frmKankyo::ssBtnDay_Click(int16_t index) {
    if (!SubDayWrite()) return;
    const int32_t shown = ShownDate();
    if (index == 0) {
        if (shown <= data::gStartDate) {
            refuse("記入開始日より前なので、", shown - 1, " は指定することができません。");
            return;
        }
        MoveTo(shown - 1);
    } else {
        if (shown >= data::gEndDate) {
            refuse("記入終了日より後なので、", shown + 1, " は指定することができません。");
            return;
        }
        MoveTo(shown + 1);
    }
}

void frmKankyo::ssBtnMonth_Click(int16_t index) {
    if (!SubDayWrite()) return;
    if (index == 0) {
        // Month 0 becomes December of the year before, as 13 below becomes January of the next, so
        // the year needs no handling of its own.
        const int32_t date = rt::DateSerial(mNen, mTuki - 1, mHi);
        // The check is on the day, not the month: if the year starts on 10 April, going back from
        // 5 May gives 5 April and is refused.
        if (date < data::gStartDate) {
            refuse("記入開始より前なので、", date, " は指定することが出来ません。");
            return;
        }
        MoveTo(date);
    } else {
        const int32_t date = rt::DateSerial(mNen, mTuki + 1, mHi);
        if (date > data::gEndDate) {
            refuse("記入終了日より後なので、", date, " は指定することが出来ません。");
            return;
        }
        MoveTo(date);
    }
}

// ---- Grid entry --------------------------------------------------------------------------

// A row whose kind was deleted while shown has no code to be saved under, so
// it takes no entry.
void frmKankyo::vsGrid_DblClick(int16_t index) {
    forms::FlexGrid& grid = vsGrid(index);
    const int32_t col = grid.col();
    const bool editable = index == 1
                              ? (col == 0 || col == 1)
                              : ((col == kColRecycled || col == kColDiscarded) && grid.row() >= 1 &&
                                 grid.row() <= mPackCnt && grid.rowData(grid.row()) != 0);
    grid.setEditable(editable ? forms::kEditKeyboardMouse : forms::kEditNone);
    if (editable) grid.editCell();
}

void frmKankyo::vsGrid_KeyPressEdit(int16_t index, int32_t /*row*/, int32_t col, int16_t& key) {
    const std::string text = vsGrid(index).editText();
    if (index == 0) {
        // Editing stays switched on while the cursor moves, so a key can still arrive in the name
        // or undisposed column; setting it to 0 drops it.
        if (col != kColRecycled && col != kColDiscarded) {
            key = 0;
            return;
        }
        shell::KeyChkDigit(key);
        if (key != 0) shell::KeyChkLenB(text, key, kQuantityBytes);
        return;
    }
    // Counted in bytes, not characters, because the record fields are 30 and 40 bytes wide.
    shell::KeyChkLenB(text, key, col == 0 ? kOtherNameBytes : kOtherRemarkBytes);
}

void frmKankyo::vsGrid_Ime(int16_t index) {
    shell::SetImeOpen(vsGrid(index).hWnd(), index == 1 ? 1 : 0);
}

// ---- Packaging kinds changed elsewhere ----------------------------------------------------

void frmKankyo::PackNotify(std::string& pMessage, int16_t& pPackCode, int16_t& pShoriNo,
                           std::string& /*pTani*/, float& /*pCO2*/) {
    // Brings the grid into line with a change to the kinds: pShoriNo 1 takes a kind out, 2 adds
    // one at the end and 3 renames one. Other numbers do nothing, and in 1 and 3 a code that no
    // row carries is ignored.
    forms::FlexGrid& grid = vsGrid(0);
    const auto rowOf = [&grid](int16_t code) {
        for (int32_t r = 1; r < grid.rows(); ++r)
            if (grid.rowData(r) == code) return r;
        return int32_t{-1};
    };
    switch (pShoriNo) {
        case 1: {
            const int32_t r = rowOf(pPackCode);
            if (r < 0) return;
            // The row stays, without a code: its figures are no longer kept.
            grid.setRow(r);
            // With code 0, SubMisyobunDisp skips the row and vsGrid_DblClick refuses it. mPackCnt
            // is not lowered, so the rows below keep their places in RowCodes.
            grid.setRowData(r, 0);
            grid.setTextMatrix(r, grid.col(), "");
            break;
        }
        case 2:
            // The new kind is read from the current-record fields, so whoever announces it must
            // still have it in gPackName and gPackCode.
            ++mPackCnt;
            grid.setRows(mPackCnt + 1);
            grid.setTextMatrix(mPackCnt, kColName, gPackName);
            grid.setRowData(mPackCnt, gPackCode);
            break;
        case 3: {
            const int32_t r = rowOf(pPackCode);
            if (r >= 0) grid.setTextMatrix(r, kColName, pMessage);
            break;
        }
        default:
            break;
    }
}

// ---- Tools ------------------------------------------------------------------------------

void frmKankyo::imgToolIcon_Click(int16_t index) {
    switch (index) {
        case 0:
            SubToolSyukei();
            break;
        case 1:
            SubToolPrint();
            break;
        case 2:
            theKankyoSet().show(forms::kModeless, shell::gFrmMain);
            break;
        case 3:
            shell::ShowHelpKey(*this, helpKeyword());
            break;
        case 4:
            SubToolEnd();
            break;
        default:
            break;
    }
}

void frmKankyo::SubToolSyukei() {
    // Stored first, so that the aggregation can find the shown day in the files.
    if (!SubDayWrite()) return;
    const shell::SharedViewProvider& provider = shell::SharedMainView(6);
    forms::Form* aggregation = provider ? provider() : nullptr;
    if (aggregation == nullptr) return;
    aggregation->show(forms::kModeless, shell::gFrmMain);
}

void frmKankyo::SubToolPrint() {
    if (!SubDayWrite()) return;
    mPrintDate = ShownDate();
    shell::OpenPrintDialog(*this,
                           std::to_string(rt::Year(mPrintDate)) + "年" +
                               std::to_string(rt::Month(mPrintDate)) +
                               "月のごみの記入を Ａ４縦向きに印刷します",
                           0, shell::gFrmMain);
}

void frmKankyo::SubToolEnd() {
    unload();
    // Form_Unload refuses the unload when the day cannot be stored; the form is then still loaded
    // and the main window stays. A cancel flag of -1 stops the close as well.
    if (loaded() || shell::gViewForms->cancelflag() == -1) return;
    if (shell::gFrmMain != nullptr) shell::gFrmMain->unload();
}

void frmKankyo::imgToolIcon_MouseMove(int16_t index) {
    // Mouse moves arrive again and again over one icon, so drawing happens only when the icon
    // changes, and the old one is cleared before the new one is lit.
    if (mToolIdx != -1 && mToolIdx != index)
        shell::FrmDispIconClear(picTool, imgToolIcon(mToolIdx), imgToolBase(5));
    if (mToolIdx != index) shell::FrmDispIconHover(picTool, imgToolIcon(index));
    mToolIdx = index;
}

void frmKankyo::picTool_MouseMove() {
    if (mToolIdx == -1) return;
    shell::FrmDispIconClear(picTool, imgToolIcon(mToolIdx), imgToolBase(5));
    mToolIdx = -1;
}

// ---- Layout and closing ---------------------------------------------------------------

void frmKankyo::Form_Resize() {
    if (!loaded()) return;
    picTool.setAutoRedraw(true);
    shell::FrmDispCtlFit(1, 0, *this, picTool, 0, 0);
    shell::FrmDispToolBar(picTool, imgToolBase(0), imgToolBase(1), imgToolBase(2), imgToolBase(3),
                          imgToolBase(4), 5);
    picTool.setAutoRedraw(false);
    shell::FrmDispBackTile(*this, 960, imgMainTabBase(0), imgMainTabBase(1), imgMainTabBase(2),
                           imgMainTabBase(3), imgMainTabBase(4), imgMainTabBase(5), 70);
}

void frmKankyo::FrmUnLoad(int16_t& pCancel) {
    // Refused while the modal flag is set. Otherwise pCancel tells the caller whether the form is
    // really gone, since Form_Unload can keep it open.
    if (shell::GetModalFlag() == 1) {
        pCancel = 1;
        return;
    }
    unload();
    pCancel = loaded() ? 1 : 0;
}

// A place that could not be stored is only reported; cancel stays untouched and the close goes on.
void frmKankyo::Form_QueryUnload(int16_t& /*cancel*/, int16_t /*unloadMode*/) {
    // Never read back: the diary always covers the main window.
    if (!shell::WriteFormPos(*this, "ごみ記入", shell::gSuitouIni)) shell::ShowPlaceNotSaved();
}

void frmKankyo::Form_Unload(int16_t& cancel) {
    // The window stays with what was typed when it cannot be stored.
    if (!SubDayWrite()) {
        cancel = 1;
        return;
    }
    // Past this point the close goes ahead. The garbage files are closed only now, because
    // SubDayWrite above still needs them.
    shell::gViewForms->cancelflag(0);
    CloseDust1();
    CloseDust2();
    shell::gViewForms->Remove(mKey);
    ULoadForm();
}

void RegisterKankyoView() {
    // Registers a maker, not a form: a new window is built each time the maker is called.
    shell::RegisterMainView(4, [] { return std::make_unique<frmKankyo>(); });
}

}  // namespace environment
