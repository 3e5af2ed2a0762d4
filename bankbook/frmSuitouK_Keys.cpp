// Keys in the grid and in its cell editor, and the one way a typed,
// calculated or taxed value goes into the line: CommitCellValue.
#include "bankbook/frmSuitouK.h"
#include "data/basFile.h"
#include "data/basHimokuFile.h"
#include "data/basKikan.h"
#include "data/basKouzaMonth.h"
#include "data/basViewState.h"
#include "entry/basCellEntry.h"
#include "entry/basNarabi.h"
#include "platform/base/Bytes.h"
#include "platform/base/Format.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"

namespace bankbook {

namespace {

using entry::kKeyBack;
using entry::kKeyDown;
using entry::kKeyEnter;
using entry::kKeyLeft;
using entry::kKeyRight;
using entry::kKeyUp;

int32_t clamp32(long long v) {
    if (v > 2147483647LL) return 2147483647;
    if (v < -2147483647LL) return -2147483647;
    return static_cast<int32_t>(v);
}

}  // namespace

// ---- Grid keys ------------------------------------------------------------------------------

void frmSuitouK::Form_KeyDown(int16_t& keyCode, int16_t) {
    if (keyCode == kKeyEnter) mEnterKey = -1;
    if (entry::IsArrowKey(keyCode)) mArrowKey = -1;
}

void frmSuitouK::Form_KeyUp(int16_t& keyCode, int16_t) {
    if (keyCode == kKeyEnter) mEnterKey = 0;
    if (entry::IsArrowKey(keyCode)) mArrowKey = 0;
}

void frmSuitouK::grdSuitou_KeyDown(int16_t& keyCode, int16_t shift) {
    const int32_t row = grdSuitou.row();
    const int32_t col = grdSuitou.col();
    if (row <= 0) return;
    if (entry::IsArrowKey(keyCode)) mCboArrowKey = -1;
    const bool lastRow = row + 1 >= grdSuitou.rows();
    switch (keyCode) {
        case kKeyUp:
        case kKeyDown:
            grdSuitou.setIsSelected(row, true);
            MarkSelectedRows(0);
            break;
        case kKeyRight:
            mCboRightKey = -1;
            mCboLeftKey = 0;
            mKeyMoveFlg = -1;
            if (col == grdSuitou.cols() - 1) {
                if (!lastRow) MoveNextCell(col, row);
            } else if (ColHidden(col + 1)) {
                MoveNextCell(col, row);
                FocusGrid();
                keyCode = 0;
            }
            break;
        case kKeyLeft:
            mCboLeftKey = -1;
            mCboRightKey = 0;
            mKeyMoveFlg = -1;
            if (col == 0 && !lastRow) {
                keyCode = 0;
                MovePrevCell(col, row);
            }
            break;
        case kKeyEnter:
            if (IsCol(col, Col::Kigen)) {
                grdSuitou.setEditable(forms::kEditNone);
                mKeyMoveFlg = -1;
                grdSuitou_DblClick();
                mKeyMoveFlg = 0;
            } else {
                MoveNextCell(col, row);
            }
            break;
        default:
            break;
    }
    if (const int op = entry::RowKeyOperation(col, keyCode, shift, mClipFlg == 1); op >= 0)
        EditKouzaRows(static_cast<int16_t>(op));
}

void frmSuitouK::grdSuitou_KeyUp(int16_t& keyCode, int16_t) {
    if (entry::IsArrowKey(keyCode)) mCboArrowKey = 0;
    mCboLeftKey = 0;
    mCboRightKey = 0;
}

// ---- Cell editor
// ----------------------------------------------------------------------------------

// The figures a number cell takes, read by its editor whenever a key comes:
// the editor is opened by the cell, by the calculator's Escape and by a key
// typed on the cell, so no opening may leave a limit for the next cell.
int16_t frmSuitouK::NumberCellLimit(int32_t col) const {
    if (IsCol(col, Col::Tuki)) return static_cast<int16_t>(ColLimit(Col::Tuki) + 1);
    if (IsCol(col, Col::Hiduke)) return static_cast<int16_t>(ColLimit(Col::Hiduke) + 1);
    if (IsCol(col, Col::Kounyu)) return ColLimit(Col::Kounyu);
    if (IsCol(col, Col::PackSu)) return ColLimit(Col::PackSu);
    return static_cast<int16_t>(ColLimit(Col::Syunyu) - 1);
}

void frmSuitouK::grdSuitou_BeforeEdit(int32_t row, int32_t col, int16_t& cancel) {
    if (col == 0 || mRowOpBusy == 1) cancel = 1;
    // A key typed on a card bill or a salary line would open the editor on
    // it: their cells take no typing (the bill changes only through its
    // statement), whatever way the cell was reached.
    const int32_t i = row > 0 && row < grdSuitou.rows() ? grdSuitou.rowData(row) : 0;
    if (TakesNoTyping(i, col)) cancel = 1;
    shell::SetImeOpen(grdSuitou.hWnd(), IsCol(col, Col::Himoku) ? 1 : 0);
}

void frmSuitouK::grdSuitou_KeyDownEdit(int32_t row, int32_t col, int16_t& keyCode, int16_t) {
    CellEditorKeyDown({
                          .grid = grdSuitou,
                          .list = cboInput,
                          .dropWithText = TimCboInput2,
                          .categoryColumn = ColOf(Col::Himoku),
                          .amountCell = IsCol(col, Col::Syunyu) || IsCol(col, Col::Sisyutu),
                          .nextCell = [this](int32_t c, int32_t r) { MoveNextCell(c, r); },
                          .focusGrid = [this] { FocusGrid(); },
                          .arrowsMarkKeyMove = false,
                      },
                      row, col, keyCode);
}

void frmSuitouK::grdSuitou_KeyPressEdit(int32_t row, int32_t col, int16_t& keyAscii) {
    const bool numeric = IsCol(col, Col::Tuki) || IsCol(col, Col::Hiduke) ||
                         IsCol(col, Col::Syunyu) || IsCol(col, Col::Sisyutu) ||
                         IsCol(col, Col::Kounyu) || IsCol(col, Col::PackSu);
    if (numeric) {
        if (keyAscii == kKeyEnter) {
            keyAscii = 0;
            entry::CommitNumberCell(grdSuitou, row, col, [&](const std::string& text) {
                return CommitCellValue(col, grdSuitou.rowData(row), text);
            });
            return;
        }
        // A key typed over the whole selected text replaces it, so it is
        // checked against an empty cell.
        entry::FilterNumberKey(grdSuitou.editTextSelected() ? std::string() : grdSuitou.editText(),
                               keyAscii, NumberCellLimit(col));
        if (keyAscii != 0 && data::gSuitouHenkou[2] == 0) MarkEdited();
        return;
    }
    if (IsCol(col, Col::Himoku) &&
        !entry::KeyFitsBytes(grdSuitou.editText(), keyAscii,
                             entry::gKouzaCols[static_cast<std::size_t>(Col::Himoku)].dataLength))
        keyAscii = 0;
}

void frmSuitouK::grdSuitou_AfterEdit(int32_t row, int32_t col) {
    if (mRowOpBusy == 1) return;
    const auto lineIndex = grdSuitou.rowData(row);
    if (IsCol(col, Col::Kigen)) {
        if (lineIndex > 0 && lineIndex <= mLineCnt) {
            const int32_t checked = grdSuitou.cell(forms::CellProp::Checked, row, col);
            mSubLines[static_cast<std::size_t>(lineIndex)].doneFlg = checked == 2 ? 0 : 1;
            MarkEdited();
        }
        return;
    }
    if (IsCol(col, Col::Himoku)) {
        mInputText = grdSuitou.textMatrix(row, col);
        return;
    }
    if (rt::Trim(grdSuitou.textMatrix(row, col)) == "-") grdSuitou.setTextMatrix(row, col, "");
    grdSuitou.setTextMatrix(row, col,
                            CommitCellValue(col, lineIndex, grdSuitou.textMatrix(row, col)));
    if (mSyukeiDisp == 1 && (IsCol(col, Col::Syunyu) || IsCol(col, Col::Sisyutu))) CalcSyukeiGrid();
}

// ---- Values into the line
// ----------------------------------------------------------------------------

bool frmSuitouK::TakesNoTyping(int32_t lineIndex, int32_t col) const {
    if (lineIndex <= 0 || lineIndex > mLineCnt) return false;
    const SuitouLine& line = mLines[static_cast<std::size_t>(lineIndex)];
    if (line.kyuyoFlg != 0) return true;
    if (line.kind != 2 || line.code1 != data::kCreditPaymentCode) return false;
    // A bill of a card that is gone has no statement: its amount is typed.
    return !(IsCol(col, Col::Sisyutu) && !FncCreditExists(line.creditCode));
}

std::string frmSuitouK::CommitCellValue(int32_t col, int32_t lineIndex, const std::string& text) {
    if (lineIndex <= 0 || lineIndex > mLineCnt) return text;
    // Whatever brings a value here (the editor, the calculator, the tax
    // button), a card bill and a salary line keep theirs.
    if (TakesNoTyping(lineIndex, col)) {
        const int32_t row = RowOfLine(lineIndex);
        return row > 0 ? grdSuitou.textMatrix(row, col) : text;
    }
    SuitouLine& line = mLines[static_cast<std::size_t>(lineIndex)];
    SuitouSubLine& sub = mSubLines[static_cast<std::size_t>(lineIndex)];
    const long long value = entry::CellNumber(text);
    const bool amount = IsCol(col, Col::Syunyu) || IsCol(col, Col::Sisyutu);
    if (amount || IsCol(col, Col::Kounyu) || IsCol(col, Col::PackSu)) {
        // A figure beyond the 32-bit fields (the calculator takes ten digits)
        // or text that is none is refused; the cell shows what the line keeps.
        int32_t typed = 0;
        if (const char* refusal = entry::TypedWholeRefusal(entry::ReadTypedWhole(text, typed))) {
            shell::FncMsgBox(refusal, 0, "");
            const int32_t kept = amount                    ? line.amount
                                 : IsCol(col, Col::Kounyu) ? line.quantity
                                                           : sub.containers;
            return kept == 0 ? "" : rt::Format(kept, amount ? "###,###,###" : "###,###");
        }
    }
    if (IsCol(col, Col::Kounyu)) {
        if (!text.empty() && value < 0) return "";
        line.quantity = text.empty() ? 0 : clamp32(value);
        MarkEdited();
        return line.quantity == 0 ? "" : rt::Format(line.quantity, "###,###");
    }
    if (IsCol(col, Col::Syunyu) || IsCol(col, Col::Sisyutu)) {
        line.amount = text.empty() ? 0 : clamp32(value);
        MarkEdited();
        MirrorTransferRow(lineIndex);
        RecalcAndShowBalances();
        return line.amount == 0 ? "" : rt::Format(line.amount, "###,###,###");
    }
    if (IsCol(col, Col::PackSu)) {
        if (text.empty()) {
            sub.containers = 0;
            MarkEdited();
            return "";
        }
        if (value <= 0) return "";
        sub.containers = clamp32(value);
        MarkEdited();
        return rt::Format(sub.containers, "###,###");
    }
    if (IsCol(col, Col::Tuki) || IsCol(col, Col::Hiduke)) {
        if (value <= 0) return "";
        int32_t row = grdSuitou.row();
        if (row <= 0 || row >= grdSuitou.rows() || grdSuitou.rowData(row) != lineIndex) {
            row = 0;
            for (int32_t r = 1; r < grdSuitou.rows(); ++r)
                if (grdSuitou.rowData(r) == lineIndex) row = r;
        }
        const int32_t before = line.date;
        std::string shown = CommitDateCell(col, row, line, text);
        if (line.date != before) MirrorTransferRow(lineIndex);
        return shown;
    }
    return text;
}

std::string frmSuitouK::CommitDateCell(int32_t col, int32_t row, SuitouLine& line,
                                       const std::string& text) {
    const bool monthCell = IsCol(col, Col::Tuki);
    const auto other = [&](Col c) {
        return row > 0
                   ? static_cast<int16_t>(entry::CellNumber(grdSuitou.textMatrix(row, ColOf(c))))
                   : int16_t{0};
    };
    const auto typed = static_cast<int16_t>(entry::CellNumber(text));
    int16_t month = monthCell ? typed : other(Col::Tuki);
    const int16_t day = monthCell ? other(Col::Hiduke) : typed;
    int32_t date = 0;
    const auto k = static_cast<int16_t>(cboDate(0).listIndex() + 1);
    switch (entry::DateOfCells(k, monthCell, month, day, date)) {
        case entry::TypedDate::Incomplete:
            return text;
        case entry::TypedDate::Outside:
            shell::FncMsgBox("入力された日付は " + cboDate(0).text() + "度の日付ではありません。",
                             0, "");
            return entry::DateCellBefore(monthCell, line.date);
        case entry::TypedDate::Set:
            break;
    }
    if (!monthCell && row > 0)
        grdSuitou.setTextMatrix(row, ColOf(Col::Tuki), std::to_string(month));
    // A line moved to another day is numbered there by the save; a date
    // typed again as it was keeps the line's number and place.
    if (date != line.date) line.seqNo = 0;
    line.date = date;
    MarkEdited();
    return text;
}

void frmSuitouK::RecalcAndShowBalances() {
    data::CalcKouzaZandaka(mLines, mLineCnt, BalanceOrder(), mKouzaSum, mZanStart);
    DispZandaka();
}

// The grid only takes the focus: a keystroke sent to it would open an empty
// editor that zeroes the amount.
void frmSuitouK::cmdZei_Click() {
    const int32_t row = grdSuitou.row();
    const int32_t col = grdSuitou.col();
    const int32_t lineIndex = row > 0 && row < grdSuitou.rows() ? grdSuitou.rowData(row) : 0;
    const bool amountCol = IsCol(col, Col::Syunyu) || IsCol(col, Col::Sisyutu);
    const std::string shown = grdSuitou.isEditing() ? grdSuitou.editText() : grdSuitou.text();
    if (amountCol && lineIndex > 0 && !rt::Trim(shown).empty()) {
        double amount = static_cast<double>(entry::CellNumber(shown));
        const std::string taxed = data::FncZeikomi(amount);
        const std::string text = CommitCellValue(col, lineIndex, taxed);
        if (grdSuitou.isEditing()) grdSuitou.setEditText(text);
        grdSuitou.setTextMatrix(row, col, text);
        if (mSyukeiDisp == 1) CalcSyukeiGrid();
    }
    FocusGrid();
}

}  // namespace bankbook
