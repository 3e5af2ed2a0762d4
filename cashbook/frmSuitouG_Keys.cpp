// Keys in the grid and in its cell editor, and the order in which the
// cursor moves from cell to cell.
#include "cashbook/frmSuitouG.h"
#include "data/basTable.h"
#include "entry/basCellEntry.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "shell/basWinApi.h"

namespace cashbook {

namespace {

using entry::kKeyDown;
using entry::kKeyEnter;
using entry::kKeyLeft;
using entry::kKeyRight;
using entry::kKeyUp;

}  // namespace

// The figures a number cell takes, read by its editor whenever a key comes:
// the editor is opened by the cell, by the calculator's Escape and by a key
// typed on the cell, so no opening may leave a limit for the next cell.
int16_t frmSuitouG::NumberCellLimit(int32_t col) const {
    if (IsCol(col, Item::Tuki) || IsCol(col, Item::Hiduke)) return 3;
    if (IsCol(col, Item::Kounyu) || IsCol(col, Item::PackSu)) return 6;
    return 9;
}

// Every step forward from a cell goes through here: the Right and Enter keys, the cell editor, the
// calculator's value, the category and the calendar.
void frmSuitouG::NextEditCell(int32_t col, int32_t row) {
    entry::NextGridCell(grdSuitou, col, row);
}

void frmSuitouG::PrevEditCell(int32_t col, int32_t row) {
    entry::PrevGridCell(grdSuitou, col, row);
}

// A key dealt with here is set to 0 through the reference, so the row operation lookup at the end
// sees 0 as well and cannot act on it a second time.
void frmSuitouG::grdSuitou_KeyDown(int16_t& keyCode, int16_t shift) {
    const int32_t row = grdSuitou.row();
    const int32_t col = grdSuitou.col();
    if (row <= 0) return;
    // The flag stays at -1 while an arrow key is held down; grdSuitou_KeyUp puts it back to 0.
    if (entry::IsArrowKey(keyCode)) mCboArrowKey = -1;
    switch (keyCode) {
        case kKeyUp:
        case kKeyDown:
            grdSuitou.setIsSelected(row, true);
            MarkSelRows(0);
            break;
        case kKeyRight:
            mCboRightKey = -1;
            mCboLeftKey = 0;
            // In the last column the key never reaches the grid. With 10 rows, row 8 steps on
            // because 9 < 10, while on row 9 the cursor stays where it is.
            if (col == grdSuitou.cols() - 1) {
                if (row + 1 < grdSuitou.rows()) NextEditCell(col, row);
                keyCode = 0;
            } else if (ColHidden(col + 1)) {
                // A hidden column must not take the cursor, so NextEditCell picks the cell instead
                // of the grid's own move.
                NextEditCell(col, row);
                keyCode = 0;
            }
            break;
        case kKeyLeft:
            mCboLeftKey = -1;
            mCboRightKey = 0;
            if (col == 0) {
                keyCode = 0;
                if (row + 1 < grdSuitou.rows()) PrevEditCell(0, row);
            }
            break;
        case kKeyEnter:
            keyCode = 0;
            if (IsCol(col, Item::Kouza)) {
                grdSuitou_DblClick();
            } else if (IsCol(col, Item::Kigen)) {
                // Editing is switched off first, and mKeyMoveFlg is -1 just for the length of the
                // call, so that the double-click code can tell the Enter key from the mouse.
                grdSuitou.setEditable(forms::kEditNone);
                mKeyMoveFlg = -1;
                grdSuitou_DblClick();
                mKeyMoveFlg = 0;
            } else {
                NextEditCell(col, row);
            }
            break;
        default:
            break;
    }
    // Runs after the switch for every key on a data row. A negative result means the key stands
    // for no row operation.
    if (const int op = entry::RowKeyOperation(col, keyCode, shift, mCopyFlg == 1); op >= 0)
        RowOperation(static_cast<int16_t>(op));
}

void frmSuitouG::grdSuitou_KeyUp(int16_t& keyCode, int16_t) {
    // The left and right marks fall with any key released, the arrow mark only with an arrow key.
    if (entry::IsArrowKey(keyCode)) mCboArrowKey = 0;
    mCboLeftKey = 0;
    mCboRightKey = 0;
}

void frmSuitouG::grdSuitou_KeyUpEdit(int32_t, int32_t, int16_t& keyCode, int16_t shift) {
    grdSuitou_KeyUp(keyCode, shift);
}

void frmSuitouG::grdSuitou_KeyDownEdit(int32_t row, int32_t col, int16_t& keyCode, int16_t) {
    CellEditorKeyDown({
                          .grid = grdSuitou,
                          .list = cboInput,
                          .dropWithText = TimCboInput2,
                          .categoryColumn = ColOf(Item::Himoku),
                          .amountCell = IsCol(col, Item::Syunyu) || IsCol(col, Item::Sisyutu),
                          .nextCell = [this](int32_t c, int32_t r) { NextEditCell(c, r); },
                          .focusGrid =
                              [this] {
                                  // Tested when the editor asks for the focus, not when the key
                                  // came, since the window may have been hidden or disabled in
                                  // between.
                                  if (visible() && grdSuitou.effectivelyEnabled())
                                      grdSuitou.setFocus();
                              },
                          .arrowsMarkKeyMove = true,
                      },
                      row, col, keyCode);
}

void frmSuitouG::grdSuitou_KeyPressEdit(int32_t row, int32_t col, int16_t& keyAscii) {
    // The row's data is the index of its line in mLines, which need not equal the row number.
    const int32_t lineIndex = grdSuitou.rowData(row);
    const bool numeric = IsCol(col, Item::Hiduke) || IsCol(col, Item::Syunyu) ||
                         IsCol(col, Item::Sisyutu) || IsCol(col, Item::Kounyu) ||
                         IsCol(col, Item::PackSu);
    if (numeric) {
        if (keyAscii == kKeyEnter) {
            keyAscii = 0;
            entry::CommitNumberCell(grdSuitou, row, col, [&](const std::string& text) {
                return CheckCellValue(col, lineIndex, text);
            });
            return;
        }
        // A key typed over the whole selected text replaces it, so it is
        // checked against an empty cell.
        entry::FilterNumberKey(grdSuitou.editTextSelected() ? std::string() : grdSuitou.editText(),
                               keyAscii, NumberCellLimit(col));
        // A refused key comes back as 0, so only a key that changes the text marks the book as
        // edited.
        if (keyAscii != 0) MarkEdited();
        return;
    }
    // The limit of 20 is in bytes, so a double-byte character uses up two of them.
    if (IsCol(col, Item::Himoku) && !entry::KeyFitsBytes(grdSuitou.editText(), keyAscii, 20))
        keyAscii = 0;
}

void frmSuitouG::grdSuitou_BeforeEdit(int32_t, int32_t col, int16_t& cancel) {
    // Column 0 is never edited, and no cell is while a row operation runs.
    if (col == 0 || mRowOpFlg == 1) cancel = 1;
    shell::SetImeOpen(grdSuitou.hWnd(), IsCol(col, Item::Himoku) ? 1 : 0);
}

void frmSuitouG::grdSuitou_AfterEdit(int32_t row, int32_t col) {
    // A row operation may be moving lines about, so nothing is written back to them meanwhile.
    if (mRowOpFlg == 1) return;
    const int32_t lineIndex = grdSuitou.rowData(row);
    if (IsCol(col, Item::Kigen)) {
        if (lineIndex > 0 && lineIndex <= mLineCnt) {
            // Check state 2 stands for not done and gives 0; every other state gives 1. Index 0 of
            // the line arrays holds no line, hence the test from 1 to mLineCnt.
            const int32_t checked = grdSuitou.cell(forms::CellProp::Checked, row, col);
            mSubLines[static_cast<std::size_t>(lineIndex)].doneFlg = checked == 2 ? 0 : 1;
            MarkEdited();
        }
        return;
    }
    if (IsCol(col, Item::Himoku)) {
        // Only the typed text is kept here; the line gets its category codes in TekiyouNotifySub.
        mInputText = grdSuitou.textMatrix(row, col);
        return;
    }
    // A minus sign with no figures after it counts as an empty cell, and is cleared before
    // CheckCellValue sees the text.
    if (rt::Trim(grdSuitou.textMatrix(row, col)) == "-") grdSuitou.setTextMatrix(row, col, "");
    grdSuitou.setTextMatrix(row, col,
                            CheckCellValue(col, lineIndex, grdSuitou.textMatrix(row, col)));
    if (mSyukeiDisp == 1 && (IsCol(col, Item::Syunyu) || IsCol(col, Item::Sisyutu)))
        RefreshSyukeiPane();
}

void frmSuitouG::grdSuitou_BeforeRowColChange(int32_t oldRow, int32_t oldCol, int32_t, int32_t,
                                              int16_t& cancel) {
    if (mLineCnt <= 0) return;
    PickListCellLeft(
        grdSuitou, cboInput, oldRow, oldCol,
        [this](int32_t row) -> const std::string* {
            // The pointer leads into mLines and holds only until the lines are next resized; a row
            // without a line gives null.
            const int32_t i = grdSuitou.rowData(row);
            return i > 0 && i <= mLineCnt ? &mLines[static_cast<std::size_t>(i)].himokuName
                                          : nullptr;
        },
        cancel);
}

}  // namespace cashbook
