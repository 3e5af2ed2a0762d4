// The card statement's corrections: the cell editor of both grids, the
// category picked for a line, and the deletion of lines.
#include "accounts/CreMeisai_frm.h"

#include "accounts/CreditHooks.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "shell/basModalShow.h"

namespace accounts {
namespace {

// Indexed by the column number of grdList1; grdList1_DblClick copies the entry into mEditLimit,
// the most digits editKeyPress lets into the cell.
constexpr int16_t kLimits[] = {0, 0, 2, 4, 2, 2, 9};
constexpr int32_t kRevoAmountCol = 6;
constexpr int16_t kRevoLimit = 9;
constexpr int16_t kExpense = 1;

}  // namespace

void CreMeisai_frm::grdList1_DblClick() {
    mActiveGrid = 0;
    const int32_t row = grdList1.row();
    const int32_t col = grdList1.col();
    if (row < 1) return;
    // Row data ties a grid row to its line in mBook, with 0 for a row that has none. The line is
    // made before any edit starts, because grdList1_AfterEdit and TekiyouNotify drop their input
    // on 0.
    if (grdList1.rowData(row) == 0) {
        grdList1.setRowData(row, mBook.AppendLine());
        grdList1.setTextMatrix(row, kMeisaiNo, std::to_string(row));
    }
    const int line = grdList1.rowData(row);
    mBook.Touch(line);
    if (col == kMeisaiHimoku) {
        openCategoryWindow();
    } else if (col >= kMeisaiKai && col <= kMeisaiAmount) {
        mEditLimit = kLimits[col];
        grdList1.editCell();
    }
}

void CreMeisai_frm::grdList2_DblClick() {
    mActiveGrid = 1;
    if (grdList2.col() != kRevoAmountCol || grdList2.row() < grdList2.fixedRows()) return;
    mEditLimit = kRevoLimit;
    grdList2.editCell();
}

void CreMeisai_frm::editKeyPress(forms::FlexGrid& grid, int16_t& key) {
    if (key == forms::kKeyBack) return;
    const std::string& text = grid.editText();
    if (key == '-') {
        const bool empty =
            &grid == &grdList2 ? grid.textMatrix(grid.row(), grid.col()).empty() : text.empty();
        if (!empty) key = 0;
        return;
    }
    // A leading minus does not use up a digit: with mEditLimit 9, "-12345678" is 9 bytes against a
    // limit of 10, so a ninth digit still fits.
    const size_t limit = static_cast<size_t>(mEditLimit) + (!text.empty() && text[0] == '-');
    if (static_cast<size_t>(rt::AnsiLenB(text)) >= limit || key < '0' || key > '9') key = 0;
}

void CreMeisai_frm::grdList1_AfterEdit(int32_t row, int32_t col) {
    const int line = grdList1.rowData(row);
    if (line == 0) return;
    // The cell is rewritten with what ApplyCell returns, so the grid shows the value as the book
    // took it and not as typed.
    grdList1.setTextMatrix(
        row, col, mBook.ApplyCell(line, static_cast<int16_t>(col), grdList1.textMatrix(row, col)));
    if (col == kMeisaiAmount) showTotal();
}

void CreMeisai_frm::grdList2_AfterEdit(int32_t row, int32_t col) {
    std::string text = rt::Trim(grdList2.textMatrix(row, col));
    // A lone minus gets through editKeyPress but is no number, so it counts as an emptied cell.
    if (text == "-") text.clear();
    grdList2.setTextMatrix(row, col, text);
    mBook.ApplyRevoCell(row, text);
    showTotal();
}

// Only this window hears the pick: the relay is emptied before it registers.
void CreMeisai_frm::openCategoryWindow() {
    // Tested before the relay is reset, so without a picker the relay keeps its present listeners.
    if (!creditHooks().showExpensePicker) return;
    shell::gHimokuNotify.reset();
    shell::gHimokuNotify->Add(*this);
    creditHooks().showExpensePicker(*this);
}

void CreMeisai_frm::TekiyouNotify(int16_t& pSyori, std::string& pMessage, int16_t& pTekiyouFlg,
                                  int16_t& pCode0, int16_t& pCode1, int16_t& pCode2,
                                  std::string& /*pTani*/, int16_t& /*pPackCode*/,
                                  int16_t& /*pPullDays*/) {
    if (pSyori != 0 || pTekiyouFlg != kExpense) return;
    // The pick goes to the row that is current when it arrives. The picker is modeless, so that
    // need not be the row that was double-clicked.
    const int32_t row = grdList1.row();
    const int line = row >= 1 ? grdList1.rowData(row) : 0;
    if (line == 0) return;
    grdList1.setText(rt::Trim(pMessage));
    mBook.PickCategory(line, pTekiyouFlg, pCode0, pCode1, pCode2);
    showTotal();
}

void CreMeisai_frm::deleteLine() {
    if (shell::FncMsgBox(kMeisaiAskDelete, 1, "") != 1) return;
    // Both double-click handlers set mActiveGrid, so the deletion goes to the grid last
    // double-clicked.
    if (mActiveGrid == 1) {
        mBook.DeleteRevo();
    } else {
        const int32_t row = grdList1.row();
        const int line = row >= 1 ? grdList1.rowData(row) : 0;
        if (line == 0) return;
        mBook.DeleteLine(line);
        // The row is blanked, not removed, so the rows below keep their places and their links to
        // the book's lines.
        for (int c = 1; c < grdList1.cols(); ++c) grdList1.setTextMatrix(row, c, "");
    }
    showTotal();
}

}  // namespace accounts
