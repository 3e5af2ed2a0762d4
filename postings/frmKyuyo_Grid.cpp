// The three grids of the slip: laying out the items of the earner's slip
// kind, showing the month's amounts, and the amount input through the cell
// editor or the calculator, with the totals kept up to date.
#include <algorithm>
#include <optional>

#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Format.h"
#include "platform/records/RecordManager.h"
#include "postings/frmKyuyo.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"
#include "shell/basWinApi.h"
#include "shell/frmNumpad.h"

namespace postings {

namespace k = data::kyuyo_rec;

namespace {

constexpr int32_t kEmptyRows = 16;
constexpr int16_t kAmountDigits = 9;
constexpr int16_t kDepositGrid = 2;

std::string formatted(int32_t amount) {
    return rt::Format(amount, "###,###,##0");
}

// The amount in a cell or the calculator's figure: a blank, or a lone minus
// sign, is 0, grouping commas are no part of the number. Anything that is no
// whole number of the slip's 32 bits (a calculator's fraction such as 12.5, a
// product past the field) is refused with the message rather than cut or
// saturated into a figure nobody typed.
std::optional<int32_t> amountOf(const std::string& text) {
    int32_t amount = 0;
    if (const char* refusal = shell::TypedWholeRefusal(shell::ReadTypedWhole(text, amount))) {
        shell::FncMsgBox(refusal, 0, "");
        return std::nullopt;
    }
    return amount;
}

}  // namespace

void frmKyuyo::connectGridEvents() {
    grdKyuyo.connect(&forms::Control::DblClick, [this](int16_t g) { grdKyuyo_DblClick(g); });
    for (int16_t g = 0; g <= 2; ++g) {
        forms::FlexGrid& grid = grdKyuyo(g);
        grid.RowColChange.connect([this, g] {
            if (mLayoutBusy == 0 && loaded()) StartInput(g);
        });
        grid.KeyPressEdit.connect(
            [this, g](int32_t row, int32_t, int16_t& key) { grdKyuyo_KeyPressEdit(g, row, key); });
        grid.AfterEdit.connect([this, g](int32_t row, int32_t) { grdKyuyo_AfterEdit(g, row); });
        // Keys typed while the calculator is up for the slip are the calculator's.
        grid.KeyDown.connect([this](int16_t& code, int16_t shift) {
            shell::theNumpad().TakeKeyDown(*this, code, shift);
        });
        grid.KeyPress.connect(
            [this](int16_t& ascii) { shell::theNumpad().TakeKeyPress(*this, ascii); });
    }
}

void frmKyuyo::GridTitleSet() {
    for (int16_t g = 0; g <= 2; ++g) {
        forms::FlexGrid& grid = grdKyuyo(g);
        grid.setTextMatrix(0, 0, "費目");
        if (g == kDepositGrid) {
            grid.setTextMatrix(0, 1, "口座名");
            grid.setTextMatrix(0, 2, "金額");
        } else {
            grid.setTextMatrix(0, 1, "金額");
        }
        grid.setColAlignment(g == kDepositGrid ? 2 : 1, 7);
    }
    ApplyColWidths();
}

// The names take their full widths while the amount column keeps room for
// nine digits; a narrower window takes the room from the names.
void frmKyuyo::ApplyColWidths() {
    constexpr int32_t kAmountRoom = 1500;
    for (int16_t g = 0; g <= 2; ++g) {
        forms::FlexGrid& grid = grdKyuyo(g);
        const int32_t names = std::max<int32_t>(grid.width() - kAmountRoom, 1200);
        if (g == kDepositGrid) {
            const int32_t first = std::min<int32_t>(1800, names * 9 / 19);
            grid.setColWidth(0, first);
            grid.setColWidth(1, std::min<int32_t>(2000, names - first));
        } else {
            grid.setColWidth(0, std::min<int32_t>(2000, names));
        }
    }
}

void frmKyuyo::ClearGrids() {
    mLayoutBusy = 1;
    for (int16_t g = 0; g <= 2; ++g) {
        forms::FlexGrid& grid = grdKyuyo(g);
        grid.clear(forms::kClearScrollable, forms::kClearEverything);
        grid.setTopRow(1);
        grid.setRows(kEmptyRows);
        for (int32_t r = 0; r < grid.rows(); ++r) grid.setRowData(r, 0);
    }
    mLayoutBusy = 0;
}

// No earner left: empty grids, lists and totals.
void frmKyuyo::ClearSlip() {
    mKyuyoCode = 0;
    mKyuyoName.clear();
    mItems.clear();
    mItemCnt = 0;
    mCalcItem = -1;
    mHenkouFlg = 0;
    mSubGuard = 1;
    cboNameSub.clear();
    mSubGuard = 0;
    ClearGrids();
    lblKingaku.setCaption("");
    lbl(0).setCaption("");
    cmdSuitou.setEnabled(false);
}

void frmKyuyo::KyuyoLayoutRead() {
    if (cboName.listIndex() < 0) return;
    mLayoutBusy = 1;
    for (int16_t g = 0; g <= 2; ++g) {
        forms::FlexGrid& grid = grdKyuyo(g);
        grid.clear(forms::kClearEverywhere, forms::kClearEverything);
        for (int32_t r = 0; r < grid.rows(); ++r) grid.setRowData(r, 0);
        grid.setRows(kEmptyRows);
    }
    GridTitleSet();
    mItemCnt = 0;
    mItems.clear();
    mCalcItem = -1;
    for (int16_t& n : mGridRowCount) n = 0;
    auto& blk = data::gKyuyoBlk;
    blk.KeyNo = 1;
    blk.KeyBuf.clear();
    data::putI16(blk.KeyBuf.data(), 0, 0);
    data::putI16(blk.KeyBuf.data(), 2, mKyuyoCode);
    data::KyuyoBuf rec{};
    data::ReadEqKyuyo(rec);
    if (data::gBtrStat != btr::kOk) {
        mLayoutBusy = 0;
        shell::FncMsgBox("名前データが呼び出せません", 0, "");
        return;
    }
    mShikyuKouza = data::getI16(rec.data(), k::kPayKouza);
    ShowPayMethod();
    ReadLayout();
    for (int16_t i = 0; i < mItemCnt; ++i) {
        KyuyoSetItem& item = mItems[static_cast<std::size_t>(i)];
        const int16_t g = item.totalKind;
        if (g < 0 || g > 2) continue;
        forms::FlexGrid& grid = grdKyuyo(g);
        const int32_t row = mGridRowCount[g] + 1;
        item.gridRow = static_cast<int16_t>(row);
        grid.setRows(grid.rows() + 1);
        std::string name;
        data::FncGetHimokuName(4, g, item.code1, item.code2, item.code3, name);
        grid.setTextMatrix(row, 0, rt::Trim(name));
        grid.setRowData(row, i + 1);
        if (g == kDepositGrid) {
            std::string kouza;
            data::FncGetKouzaName(1, item.kouzaCode, kouza);
            grid.setTextMatrix(row, 1, rt::Trim(kouza));
        }
        ++mGridRowCount[g];
        grid.setRows(grid.rows() + 1);
    }
    mLayoutBusy = 0;
}

void frmKyuyo::LoadSlip() {
    KyuyoLayoutRead();
    const int month = cboDate(0).listIndex();
    int16_t payDay = 0;
    if (month >= 0)
        ReadKyuyoKingaku(MonthOf(month), payDay, PayKind(), mKyuyoCode, mItems, mItemCnt);
    KingakuDisp();
    int32_t net = 0, income = 0, deduction = 0, deposit = 0;
    Totals(net, income, deduction, deposit);
    cboDate(1).setListIndex(payDay > 0 ? payDay - 1 : -1);
    ShowNetPay();
    if (net != 0 || income != 0 || deduction != 0 || deposit != 0) cmdSuitou.setEnabled(true);
}

void frmKyuyo::KingakuDisp() {
    for (int16_t i = 0; i < mItemCnt; ++i) ShowItemAmount(i);
}

void frmKyuyo::ShowItemAmount(int16_t item) {
    const KyuyoSetItem& it = mItems[static_cast<std::size_t>(item)];
    if (it.totalKind < 0 || it.totalKind > 2 || it.gridRow <= 0) return;
    grdKyuyo(it.totalKind)
        .setTextMatrix(it.gridRow, it.totalKind == kDepositGrid ? 2 : 1, formatted(it.amount));
}

// The net pay is grouped like every figure of the slip, whether it comes
// from the file, a copy or an input, on screen and on the printout.
void frmKyuyo::ShowNetPay() {
    lblKingaku.setCaption(formatted(NetPay()));
}

int16_t frmKyuyo::ItemOfRow(int16_t grid, int32_t row) const {
    const forms::FlexGrid& g = grdKyuyo(grid);
    if (row < 0 || row >= g.rows()) return -1;
    const int32_t item = g.rowData(row) - 1;
    return item >= 0 && item < mItemCnt ? static_cast<int16_t>(item) : int16_t{-1};
}

// The amount double-clicked is the one asked for: when the click before it
// did not make that cell current (the window was being activated, or the
// cell was already current in another grid), it becomes current now, and
// the move starts the input on it.
void frmKyuyo::grdKyuyo_DblClick(int16_t grid) {
    forms::FlexGrid& g = grdKyuyo(grid);
    const int32_t row = g.mouseRow();
    if (row >= g.fixedRows() && row < g.rows() && row != g.row() && ItemOfRow(grid, row) >= 0) {
        g.setRow(row);
        if (g.row() == row) return;
    }
    StartInput(grid);
}

void frmKyuyo::StartInput(int16_t grid) {
    mLastGrid = grid;
    forms::FlexGrid& g = grdKyuyo(grid);
    const int16_t item = ItemOfRow(grid, g.row());
    if (item < 0) return;
    // An amount takes figures, whether the grid or the calculator takes
    // them: keys the grid hands the calculator must not become a composition.
    shell::SetImeOpen(g.hWnd(), 0);
    if (shell::gCalcFlg != 0) {
        g.setEditable(forms::kEditNone);
        std::string value = g.text();
        std::string plain;
        for (char c : value)
            if (c != ',') plain += c;
        // Only the value asked for here, for this item, is taken back.
        mCalcItem = item;
        shell::ShowNumpad(*this, plain, kAmountDigits);
        // Beside the amount, clear of the tool bar and the month buttons.
        const forms::CellBox cell = g.cellRect(g.row(), g.col());
        shell::PlaceNumpadBeside(g, cell.left, cell.top, cell.width, cell.height);
        return;
    }
    // Typed figures open the amount again, as in the books, once Return has
    // taken the last one.
    g.setEditable(forms::kEditKeyboard);
    g.editCell();
}

void frmKyuyo::TakeCellAmount(int16_t grid, int32_t row, const std::string& text) {
    const int16_t item = ItemOfRow(grid, row);
    if (item < 0) return;
    if (const std::optional<int32_t> amount = amountOf(text))
        SetAmount(item, *amount);
    else
        ShowItemAmount(item);
    ShowNetPay();
}

void frmKyuyo::grdKyuyo_KeyPressEdit(int16_t grid, int32_t row, int16_t& keyAscii) {
    forms::FlexGrid& g = grdKyuyo(grid);
    if (keyAscii == 13) {
        keyAscii = 0;
        TakeCellAmount(grid, row, g.isEditing() ? g.editText() : g.textMatrix(row, g.col()));
        mHenkouFlg = 1;
        return;
    }
    // A key typed over the whole selected text replaces it, so it is
    // checked against an empty field.
    const std::string text = g.editTextSelected() ? std::string() : g.editText();
    data::ChkMinusKey(text, keyAscii);
    data::ChkNumKeta(text, keyAscii, kAmountDigits);
    data::ChkNumKey(keyAscii, 0, 1);
    mHenkouFlg = 1;
}

void frmKyuyo::grdKyuyo_AfterEdit(int16_t grid, int32_t row) {
    const int16_t item = ItemOfRow(grid, row);
    if (item < 0) return;
    forms::FlexGrid& g = grdKyuyo(grid);
    const int32_t col = grid == kDepositGrid ? 2 : 1;
    TakeCellAmount(grid, row, g.textMatrix(row, col));
    ShowItemAmount(item);
    mHenkouFlg = 1;
    cmdSuitou.setEnabled(false);
}

void frmKyuyo::CalcNotify(std::string& sMessage) {
    const int16_t item = mCalcItem;
    mCalcItem = -1;
    if (!sMessage.empty() && item >= 0 && item < mItemCnt) {
        if (const std::optional<int32_t> amount = amountOf(sMessage)) SetAmount(item, *amount);
        ShowItemAmount(item);
        ShowNetPay();
    }
    shell::theNumpad().hide();
}

}  // namespace postings
