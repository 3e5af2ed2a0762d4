/*
 * Edits the settings of the environmental aggregation in three grids: garbage weights,
 * coefficients per kilogram and purchase items. Form_Load reads the settings into mDustItems and
 * mBuyItems and GridDisp shows them; after that each edit goes through vsGrid_AfterEdit or
 * TekiyouNotify into those copies. Only cmdOK_Click saves them, and Form_Unload discards them
 * however the window closes. The row data of a purchase row is its index in mBuyItems, with 0 for
 * a row that has no item. mFilling keeps program-made cell moves from opening an editor.
 */
#include "environment/frmSette.h"

#include "data/basTable.h"
#include "environment/KankyoHooks.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Format.h"
#include "shell/Notify.h"
#include "shell/basModalShow.h"
#include "shell/basSkin.h"
#include "shell/basSkinImages.h"
#include "shell/basString.h"
#include "shell/basWinApi.h"

namespace environment {

namespace {

// These index vsGrid and lblGrid and are passed to the grid handlers; kLabels in designControls
// follows the same order.
constexpr int16_t kDustGrid = 0;
constexpr int16_t kBuyGrid = 1;
constexpr int16_t kKiloGrid = 2;
constexpr int32_t kGridRowHeight = 260;
// Counts the heading row, so 13 leaves 12 lines for items.
constexpr int32_t kBuyRows = 13;
constexpr int kNumberChars = 8;
// Purchase grid columns.
constexpr int32_t kBuyColName = 0;
constexpr int32_t kBuyColHimoku = 1;
constexpr int32_t kBuyColTani = 2;
constexpr int32_t kBuyColCO2 = 3;
constexpr int32_t kBuyColNOx = 4;

// Rounds for display only: an item with 1.23456 shows 1.2346 but keeps its full value until that
// cell is edited, when vsGrid_AfterEdit reads the text back.
std::string coefficient(float v) {
    return rt::Format(v, "##0.0000");
}

// An emptied cell or a lone "." counts as 0.
float numberOf(const std::string& text) {
    const std::string t = rt::Trim(text);
    if (t.empty() || t == ".") return 0;
    return static_cast<float>(rt::Val(t));
}

}  // namespace

frmSette::frmSette() : Form("frmSette") {
    setCaption("環境集計の設定");
    // Must come before connectEvents, which hooks up the grids and the icon that designControls
    // adds to their arrays.
    designControls();
    connectEvents();
}

void frmSette::designControls() {
    static const char* const kLabels[] = {"生ごみ１個当たり", "購入量より計算", "生ごみ１Kg当たり"};
    for (int16_t i = 0; i <= 2; ++i) {
        lblGrid.add(i).setCaption(kLabels[i]);
        vsGrid.add(i);
    }
    lblGrid(kDustGrid).move(120, 120, 2500, 255);
    // Room for the heading and three sizes: 4 * 260 + 90 = 1130.
    vsGrid(kDustGrid).move(120, 390, 2500, 4 * kGridRowHeight + 90);
    lblGrid(kKiloGrid).move(2800, 120, 2500, 255);
    vsGrid(kKiloGrid).move(2800, 390, 2500, 2 * kGridRowHeight + 90);
    lblGrid(kBuyGrid).move(120, 1620, 2500, 255);
    vsGrid(kBuyGrid).move(120, 1890, 6660, kBuyRows * kGridRowHeight + 90);
    picTool.move(120, 5460, 600, 480);
    imgToolIcon.add(0, &picTool).move(105, 45, 390, 390);
    imgToolIcon(0).setToolTipText("行削除");
    imgToolBack.setVisible(false);
    cmdOK.setCaption("OK");
    cmdOK.move(4200, 5520, 1200, 375);
    cmdCancel.setCaption("ｷｬﾝｾﾙ ");
    cmdCancel.move(5580, 5520, 1200, 375);
    move(0, 0);
    setClientSize(7020, 6015);
}

void frmSette::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int16_t& c) { Form_Unload(c); });
    for (int16_t i = 0; i <= 2; ++i) {
        forms::FlexGrid& grid = vsGrid(i);
        // Moving to a cell opens its editor at once, except while the program itself is filling
        // the grids or moving the current cell.
        grid.RowColChange.connect([this, i] {
            if (!mFilling) GridEdit(i);
        });
        grid.DblClick.connect([this, i] { vsGrid_DblClick(i); });
        grid.GotFocus.connect([this, i] { ImeChange(i); });
        grid.KeyPressEdit.connect(
            [this, i](int32_t, int32_t c, int16_t& k) { vsGrid_KeyPressEdit(i, c, k); });
        grid.AfterEdit.connect([this, i](int32_t r, int32_t c) { vsGrid_AfterEdit(i, r, c); });
    }
    imgToolIcon.connect(&forms::Control::Click, [this](int16_t) { GridRowDel(); });
    imgToolIcon.connect(&forms::Control::MouseMove,
                        [this](int16_t i, int16_t, int16_t, float, float) {
                            if (!mToolHover) shell::FrmDispIconHover(picTool, imgToolIcon(i));
                            mToolHover = true;
                        });
    shell::ConnectIconPress(picTool, imgToolIcon);
    // Shared by the strip, the window's deactivation and the message box helper. mToolHover lets
    // it run repeatedly while the icon is cleared only once per hover.
    const auto leaveIcon = [this] {
        if (mToolHover) shell::FrmDispIconClear(picTool, imgToolIcon(0), imgToolBack);
        mToolHover = false;
    };
    picTool.MouseMove.connect([leaveIcon](int16_t, int16_t, float, float) { leaveIcon(); });
    // A window that comes up under the pointer hides the icon's leaving from
    // the strip: no icon stays lit behind that window.
    Deactivate.connect(leaveIcon);
    shell::LeaveStripAfterBox(picTool, leaveIcon);
    cmdOK.Click.connect([this] { cmdOK_Click(); });
    cmdCancel.Click.connect([this] { unload(); });
}

// Gives the grids their shape and headings, and so has to run before GridDisp writes to the cells.
// The number of purchase rows is left to GridDisp, which knows the item count.
void frmSette::SetGridSize() {
    forms::FlexGrid& buy = vsGrid(kBuyGrid);
    buy.setCols(5);
    buy.setFixedCols(0);
    buy.setFixedRows(1);
    static const char* const kHeads[] = {"名称", "費目", "単位", "ＣＯ2係数", "窒素係数"};
    static const int32_t kWidths[] = {1800, 1800, 900, 900, 900};
    for (int32_t c = 0; c < 5; ++c) {
        buy.setColWidth(c, kWidths[c]);
        buy.setTextMatrix(0, c, kHeads[c]);
    }
    // Lets several rows be flagged at once, which GridRowDel reads through isSelected.
    buy.setSelectionMode(forms::kSelListBox);

    forms::FlexGrid& dust = vsGrid(kDustGrid);
    dust.setCols(2);
    dust.setRows(4);
    dust.setFixedRows(1);
    dust.setFixedCols(1);
    dust.setColWidth(0, 1200);
    dust.setColWidth(1, 1200);
    dust.setTextMatrix(0, 1, "重量(Kg)");
    static const char* const kSizes[] = {"生ごみ(大)", "生ごみ(中)", "生ごみ(小)"};
    for (int32_t r = 1; r <= 3; ++r) dust.setTextMatrix(r, 0, kSizes[r - 1]);

    forms::FlexGrid& kilo = vsGrid(kKiloGrid);
    kilo.setCols(2);
    kilo.setRows(2);
    kilo.setFixedRows(1);
    kilo.setFixedCols(0);
    kilo.setColWidth(0, 1200);
    kilo.setColWidth(1, 1200);
    kilo.setTextMatrix(0, 0, "ＣＯ2係数");
    kilo.setTextMatrix(0, 1, "窒素係数");
    for (int16_t i = 0; i <= 2; ++i)
        for (int32_t r = 0; r < vsGrid(i).rows(); ++r) vsGrid(i).setRowHeight(r, kGridRowHeight);
}

// ---- Loading ----------------------------------------------------------------------------

void frmSette::Form_Load() {
    data::SetFormCenter(*this, 1);
    shell::FrmDispScale(*this, 0);
    // Held until the grids are filled, since sizing and filling can change the current cell and
    // RowColChange would then start editing.
    mFilling = true;
    SetGridSize();
    imgToolIcon(0).setPicture(forms::Picture{shell::SkinFolder() + "editoff4.png"});
    imgToolBack.setPicture(forms::Picture{shell::SkinFolder() + "toolbase5.png"});
    // Set before the window is registered anywhere: Keyget hands this key out, and Form_Unload
    // uses it to remove the window again.
    mKey = name();
    ReadSetteItems(mDustItems, mBuyItems);
    // Element 0 is a placeholder, so 5 elements mean 4 items, numbered 1 to 4.
    mBuyCount = mBuyItems.empty() ? 0 : static_cast<int16_t>(mBuyItems.size() - 1);
    GridDisp();
    mFilling = false;
    shell::gSubForms->Add(*this);
}

void frmSette::GridDisp() {
    forms::FlexGrid& dust = vsGrid(kDustGrid);
    // The size code is used directly as the index, so ReadSetteItems has to leave at least four
    // elements in mDustItems.
    for (int32_t code = 1; code <= 3; ++code)
        dust.setTextMatrix(code, 1,
                           rt::Format(mDustItems[static_cast<std::size_t>(code)].Weight, "##0.00"));
    forms::FlexGrid& kilo = vsGrid(kKiloGrid);
    // The coefficients per kilogram have no record of their own; they are kept in the first size's
    // record. Zero is shown as a blank cell.
    const SetteItem& large = mDustItems[1];
    kilo.setTextMatrix(1, 0, large.CO2 > 0 ? coefficient(large.CO2) : "");
    kilo.setTextMatrix(1, 1, large.NOx > 0 ? coefficient(large.NOx) : "");

    forms::FlexGrid& buy = vsGrid(kBuyGrid);
    // 5 items give the minimum of 13 rows; 13 items give 15, which is the heading, the items and
    // one blank row for a new entry.
    buy.setRows(mBuyCount < kBuyRows ? kBuyRows : mBuyCount + 2);
    for (int32_t r = 1; r < buy.rows(); ++r) {
        buy.setRowHeight(r, kGridRowHeight);
        // Clears the link left from an earlier fill; a stale index would send edits of a blank row
        // to some item.
        buy.setRowData(r, 0);
        for (int32_t c = 0; c < buy.cols(); ++c) buy.setTextMatrix(r, c, "");
    }
    for (int16_t i = 1; i <= mBuyCount; ++i) {
        const SetteItem& item = mBuyItems[static_cast<std::size_t>(i)];
        // Declared inside the loop, so the name found for one row cannot carry over to the next.
        // The item holds only the three codes, not this name.
        std::string himoku;
        data::FncGetHimokuName(4, 1, item.Code1, item.Code2, item.Code3, himoku);
        buy.setTextMatrix(i, kBuyColName, item.Name);
        buy.setTextMatrix(i, kBuyColHimoku, rt::Trim(himoku));
        buy.setTextMatrix(i, kBuyColTani, item.Tani);
        buy.setTextMatrix(i, kBuyColCO2, coefficient(item.CO2));
        buy.setTextMatrix(i, kBuyColNOx, coefficient(item.NOx));
        // From here on the row finds its item by this index, not by its position in the grid.
        buy.setRowData(i, i);
    }
}

// ---- Editing ------------------------------------------------------------------------------

void frmSette::ImeChange(int16_t index) {
    // Only the item name is Japanese text; the other typed cells are numbers, so the input method
    // is switched off for them.
    const bool name = index == kBuyGrid && vsGrid(index).col() == kBuyColName;
    shell::SetImeOpen(vsGrid(index).hWnd(), name ? 1 : 0);
}

// Opens the editor on the current cell, if it may be typed in. The category and unit of a purchase
// item are refused because they come from the picker through TekiyouNotify. The editable setting
// belongs to the whole grid, so it is set anew for each cell.
void frmSette::GridEdit(int16_t index) {
    forms::FlexGrid& grid = vsGrid(index);
    if (grid.row() < grid.fixedRows() || grid.col() < grid.fixedCols()) return;
    const int32_t col = grid.col();
    const bool editable =
        index != kBuyGrid || col == kBuyColName || col == kBuyColCO2 || col == kBuyColNOx;
    grid.setEditable(editable ? forms::kEditKeyboardMouse : forms::kEditNone);
    if (!editable) return;
    ImeChange(index);
    grid.editCell();
}

void frmSette::vsGrid_KeyPressEdit(int16_t index, int32_t col, int16_t& key) {
    // While the whole text is selected the key replaces it.
    const forms::FlexGrid& grid = vsGrid(index);
    const std::string text = grid.editTextSelected() ? std::string() : grid.editText();
    if (index == kBuyGrid && col == kBuyColName) {
        shell::KeyChkLenB(text, key, kPackNameBytes);
        // A double-byte character must not cross the limit either.
        if (key > 0x7f && rt::AnsiLenB(text) + 2 > kPackNameBytes) key = 0;
        return;
    }
    // Second guard for the category and unit columns: should an editor be open there, its keys are
    // dropped.
    if (index == kBuyGrid && col != kBuyColCO2 && col != kBuyColNOx) {
        key = 0;
        return;
    }
    // A refused key comes back as 0, and the length check is then skipped.
    shell::KeyChkDecimal(key, text);
    if (key != 0) shell::KeyChkLenB(text, key, kNumberChars);
}

// A row without an item gets one: a double click, or an edit typed into a
// blank row, starts a new purchase item.
int32_t frmSette::NewBuyItem(int32_t row) {
    forms::FlexGrid& buy = vsGrid(kBuyGrid);
    // Index 0 means "no item" in the row data, so an empty list first gets its placeholder. The
    // first new item is then number 1, and mBuyCount stays one less than the size of the list.
    if (mBuyItems.empty()) mBuyItems.emplace_back();
    mBuyItems.emplace_back();
    ++mBuyCount;
    buy.setRowData(row, mBuyCount);
    return mBuyCount;
}

// Carries a finished edit from the cell into the working copy. Nothing reaches the stored settings
// here.
void frmSette::vsGrid_AfterEdit(int16_t index, int32_t row, int32_t col) {
    forms::FlexGrid& grid = vsGrid(index);
    const std::string text = grid.textMatrix(row, col);
    const std::string trimmed = rt::Trim(text);
    const bool zero = trimmed.empty() || trimmed == ".";
    // The purchase grid is left out because "." could be an item name there; its number columns
    // are blanked further down.
    if (zero && index != kBuyGrid) grid.setTextMatrix(row, col, "");
    if (index == kDustGrid) {
        if (row >= 1 && row <= 3) mDustItems[static_cast<std::size_t>(row)].Weight = numberOf(text);
        return;
    }
    if (index == kKiloGrid) {
        (col == 0 ? mDustItems[1].CO2 : mDustItems[1].NOx) = numberOf(text);
        return;
    }
    int32_t item = grid.rowData(row);
    if (item == 0) {
        // Leaving a blank row's cell empty must not create an item.
        if (trimmed.empty()) return;
        item = NewBuyItem(row);
    }
    // Taken only after NewBuyItem, which may reallocate the list and would leave an earlier
    // reference dangling.
    SetteItem& it = mBuyItems[static_cast<std::size_t>(item)];
    if (col == kBuyColName) {
        it.Name = rt::AnsiCutB(trimmed, kPackNameBytes);
    } else if (col == kBuyColCO2 || col == kBuyColNOx) {
        if (zero) grid.setTextMatrix(row, col, "");
        (col == kBuyColCO2 ? it.CO2 : it.NOx) = numberOf(text);
    }
}

void frmSette::vsGrid_DblClick(int16_t index) {
    forms::FlexGrid& grid = vsGrid(index);
    if (index != kBuyGrid) {
        GridEdit(index);
        return;
    }
    const int32_t row = grid.row();
    if (row < 1) return;
    // Happens before the column is looked at, so a double click on a blank purchase row creates an
    // item in whichever column it lands.
    if (grid.rowData(row) == 0) NewBuyItem(row);
    if (grid.col() != kBuyColHimoku) {
        GridEdit(index);
        return;
    }
    // Registration comes before the picker is shown, so an answer given while show is still
    // running already finds this window.
    shell::gHimokuNotify.reset();
    shell::gHimokuNotify->Add(*this);
    if (const auto& show = kankyoHooks().showHimokuPicker) {
        show(*this);
    } else {
        // Without a picker no answer can come, so the registration is taken back at once.
        shell::gHimokuNotify->Remove(mKey);
    }
}

// Receives the picker's choice and puts it in the row that is current when the answer arrives. A
// nonzero pSyori changes nothing and leaves the window registered; otherwise the picker is hidden,
// the registration ends and the current cell moves down one row.
void frmSette::TekiyouNotify(int16_t& pSyori, std::string& pMessage, int16_t& /*pTekiyouFlg*/,
                             int16_t& pCode0, int16_t& pCode1, int16_t& pCode2, std::string& pTani,
                             int16_t& /*pPackCode*/, int16_t& /*pPullDays*/) {
    if (pSyori != 0) return;
    forms::FlexGrid& buy = vsGrid(kBuyGrid);
    const int32_t row = buy.row();
    if (row >= 1) {
        int32_t item = buy.rowData(row);
        // The row may have lost its item to GridRowDel since the double click, or another row may
        // be current by now.
        if (item == 0) item = NewBuyItem(row);
        buy.setTextMatrix(row, kBuyColHimoku, rt::Trim(pMessage));
        buy.setTextMatrix(row, kBuyColTani, rt::Trim(pTani));
        SetteItem& it = mBuyItems[static_cast<std::size_t>(item)];
        it.Code1 = pCode0;
        it.Code2 = pCode1;
        it.Code3 = pCode2;
        it.Tani = rt::Trim(pTani);
    }
    if (const auto& hide = kankyoHooks().hideHimokuPicker) hide();
    shell::gHimokuNotify->Remove(mKey);
    // The move below needs a next row. With 13 rows and an answer in row 12, a 14th is added and
    // row 13 becomes current.
    if (row == buy.rows() - 1) {
        buy.setRows(buy.rows() + 1);
        buy.setRowHeight(buy.rows() - 1, kGridRowHeight);
        buy.setRowData(buy.rows() - 1, 0);
    }
    if (row >= 1) {
        // Without the flag, this move would open an editor in the next row.
        mFilling = true;
        buy.setRow(row + 1);
        mFilling = false;
    }
}

// Deletes the flagged rows or, when none is flagged, the current one. An item is only marked as
// deleted and stays in mBuyItems, because erasing it would shift the indexes held in the other
// rows' data. The grid row is emptied, not removed, and typing in it later starts a new item.
void frmSette::GridRowDel() {
    forms::FlexGrid& buy = vsGrid(kBuyGrid);
    const bool anyFlagged = buy.selectedRows() > 0;
    for (int32_t r = 1; r < buy.rows(); ++r) {
        const bool chosen = anyFlagged ? buy.isSelected(r) : r == buy.row();
        if (!chosen) continue;
        const int32_t item = buy.rowData(r);
        if (item > 0 && static_cast<std::size_t>(item) < mBuyItems.size())
            mBuyItems[static_cast<std::size_t>(item)].State = kSetteDeleted;
        buy.setIsSelected(r, false);
        for (int32_t c = 0; c < buy.cols(); ++c) buy.setTextMatrix(r, c, "");
        buy.setRowData(r, 0);
    }
}

// ---- Saving and closing ----------------------------------------------------------------

void frmSette::cmdOK_Click() {
    // Created before saving so that it covers the save: if an error box has already been shown,
    // the general message is left out.
    const data::ErrorBoxWatch boxes;
    if (!SaveSetteItems(mDustItems, mBuyItems)) {
        if (!boxes.told())
            shell::FncMsgBox("環境集計の設定を保存できませんでした。変更内容は保存されていません。",
                             48, "");
        // The window stays open with the working copies intact, so the user can try again.
        return;
    }
    unload();
}

// Runs after a successful OK as well as after a cancel, so clearing the copies is also what drops
// unsaved edits.
void frmSette::Form_Unload(int16_t& /*cancel*/) {
    mDustItems.clear();
    mBuyItems.clear();
    mBuyCount = 0;
    // The reference is null when no menu was set. It is cleared afterwards so that the next
    // opening does not enable a menu left over from this one.
    if (forms::Form* menu = mReturnTo.get()) menu->setEnabled(true);
    mReturnTo = forms::FormRef();
    shell::gHimokuNotify->Remove(mKey);
    shell::gSubForms->AllClose(mKey);
    shell::gSubForms->Remove(mKey);
}

frmSette& theSette() {
    static frmSette window;
    return window;
}

}  // namespace environment
