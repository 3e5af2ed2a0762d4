// Row marks, copy, paste, insert and delete of grid rows with their lines,
// the 済み check box of a row, and the edit toolbar.
#include "accounts/basRevoWork.h"
#include "cashbook/frmSuitouG.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "entry/basCellEntry.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"

namespace cashbook {

// Works on the ledger grid's rows together with the line records behind them. A row's data holds
// the index of its line in mLines and mSubLines, 1 to mLineCnt, and a row without a line holds 0.
// Toolbar clicks reach copy, paste, insert and delete through RowOperation; copy fills the mCopy
// members and paste reads them, so a paste adds nothing until a copy has found a row with a line.
// Paste and delete change the lines in memory, mark the book edited and refresh the totals,
// leaving the ledger records to the save.
void frmSuitouG::MarkSelRows(int16_t mode, int32_t first, int32_t last) {
    entry::MarkGridRows(grdSuitou, mode, first, last, "●");
}

// Row 0 and below are ignored. RowPaste passes 1 for a line whose doneFlg is set and 2 for one
// that only has text in the Kigen column. The grid is disabled while the cell changes, and its
// current column is set back afterwards.
void frmSuitouG::SetSumiCheck(int32_t row, int16_t state) {
    if (row <= 0) return;
    const int32_t col = ColOf(Item::Kigen);
    const int32_t before = grdSuitou.col();
    grdSuitou.setEnabled(false);
    grdSuitou.setCell(forms::CellProp::Checked, row, col, row, col, state);
    grdSuitou.setCol(before);
    grdSuitou.setEnabled(true);
}

void frmSuitouG::RowOperation(int16_t mode) {
    entry::RunRowOperation(grdSuitou, mRowOpFlg, mode,
                           {.copy = [this] { RowCopy(); },
                            .paste = [this] { RowPaste(); },
                            .remove = [this] { RowDelete(); },
                            .insert = [this] { RowInsert(); },
                            .markRows = [this] { MarkSelRows(0); }});
}

void frmSuitouG::RowCopy() {
    mCopyFlg = 0;
    mCopyCnt = 0;
    mCopyLines.clear();
    mCopySubLines.clear();
    mCopyTexts.clear();
    const int32_t kouzaCol = ColOf(Item::Kouza);
    for (int32_t r = 1; r < grdSuitou.rows(); ++r) {
        if (!grdSuitou.isSelected(r)) continue;
        const int32_t idx = grdSuitou.rowData(r);
        // A selected row without a line is passed over, so mCopyCnt can be smaller than the number
        // of selected rows.
        if (idx <= 0 || idx > mLineCnt) continue;
        SuitouLine line = mLines[static_cast<std::size_t>(idx)];
        std::vector<std::string> texts(13);
        for (int32_t c = 0; c <= 12 && c < grdSuitou.cols(); ++c)
            texts[static_cast<std::size_t>(c)] = rt::Trim(grdSuitou.textMatrix(r, c));
        // A copy does not stay a card purchase: card, instalment plan and revolving mark are
        // dropped together, and the account column's text goes with them.
        if (line.creditCode != 0) {
            line.creditCode = 0;
            line.bunkatuNo = 0;
            line.revoFlg = 0;
            texts[static_cast<std::size_t>(kouzaCol)].clear();
        }
        mCopyLines.push_back(line);
        mCopySubLines.push_back(mSubLines[static_cast<std::size_t>(idx)]);
        mCopyTexts.push_back(texts);
        ++mCopyCnt;
    }
    if (mCopyCnt > 0) mCopyFlg = 1;
}

void frmSuitouG::RowPaste() {
    for (int32_t r = 1; r < grdSuitou.rows(); ++r) grdSuitou.setIsSelected(r, false);
    if (mCopyFlg != 1) return;
    // The kept copies themselves are reset, so a second paste starts from the same cleared fields.
    // With seqNo at 0 the save issues a new number for the day instead of reusing the source
    // line's.
    for (SuitouLine& l : mCopyLines) {
        l.creditCode = 0;
        l.seqNo = 0;
        l.bunkatuNo = 0;
        l.sourceCode = 0;
        l.rowState = 0;
        l.revoFlg = 0;
        l.revoEntry = 0;
        // A copy is the household's own entry: flagged as a posting with no
        // entry or slip behind it, it would be counted by a slip that does
        // not exist and removed when the year's automatic entries are posted
        // again.
        l.jidouFlg = 0;
        // With this flag at 0 the summary adds the copy's own amount in SumByHimoku, not once per
        // slip in SumKyuyoByHimoku.
        l.kyuyoFlg = 0;
    }
    const int32_t at = grdSuitou.row();
    const int32_t kigenCol = ColOf(Item::Kigen);
    // Every row goes in at the same position and pushes the earlier ones down, so the copies are
    // taken from last to first: with A, B and C, C is inserted first and A last, and the grid
    // reads A, B, C.
    for (int32_t n = mCopyCnt; n >= 1; --n) {
        const auto b = static_cast<std::size_t>(n - 1);
        grdSuitou.addItem("", at);
        const int32_t i = AppendLine();
        mLines[static_cast<std::size_t>(i)] = mCopyLines[b];
        mSubLines[static_cast<std::size_t>(i)] = mCopySubLines[b];
        grdSuitou.setRowData(at, i);
        bool kigenWritten = false;
        for (int32_t c = 0; c <= 12 && c < grdSuitou.cols(); ++c) {
            const std::string& t = mCopyTexts[b][static_cast<std::size_t>(c)];
            if (t.empty() || c == 0) continue;
            grdSuitou.setTextMatrix(at, c, c == kigenCol ? " " + t : t);
            if (c == kigenCol) kigenWritten = true;
        }
        grdSuitou.setRow(at);
        if (mSubLines[static_cast<std::size_t>(i)].doneFlg == 1) {
            SetSumiCheck(at, 1);
        } else if (kigenWritten) {
            SetSumiCheck(at, 2);
        }
        // The copied texts still show the source line's date. In mode 1 the line takes the shown
        // day; otherwise it keeps its day number in the month chosen in the list, and the month
        // and day cells are rewritten to match. The date in mCopyLines stays as copied, so a later
        // paste into another month starts from the original day.
        SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (mViewMode == 1) {
            line.date = data::gDate;
        } else {
            const auto k = static_cast<int16_t>(cboDate(0).listIndex() + 1);
            line.date = data::GetKikanDay(k, static_cast<int16_t>(rt::Day(mCopyLines[b].date)), 1);
            grdSuitou.setTextMatrix(at, ColOf(Item::Tuki), std::to_string(rt::Month(line.date)));
            grdSuitou.setTextMatrix(at, ColOf(Item::Hiduke), std::to_string(rt::Day(line.date)));
        }
        grdSuitou.setIsSelected(at, true);
    }
    for (int32_t r = 0; r < grdSuitou.rows(); ++r) grdSuitou.setRowHeight(r, 280);
    MarkEdited();
    RecalcTotals();
    if (mSyukeiDisp == 1) RefreshSyukeiPane();
    if (visible() && grdSuitou.effectivelyVisible() && grdSuitou.effectivelyEnabled())
        grdSuitou.setFocus();
}

// Marks the lines as deleted instead of erasing them, because the other rows refer to their lines
// by index. The save then removes the stored record of such a line and does not insert it again.
void frmSuitouG::RowDelete() {
    const int32_t current = grdSuitou.row();
    std::vector<int32_t> rows;
    for (int32_t r = 1; r < grdSuitou.rows(); ++r) {
        if (!grdSuitou.isSelected(r)) continue;
        const int32_t idx = grdSuitou.rowData(r);
        if (idx <= 0 || idx > mLineCnt) continue;
        SuitouLine& line = mLines[static_cast<std::size_t>(idx)];
        line.rowState = data::kRowDeleted;
        // SaveRevoSchedule rebuilds only cards with revoChanged set, so without this mark the
        // card's payments would still include the deleted purchase.
        if (line.revoFlg != 0) {
            for (data::CreditEntry& c : data::gCreditTbl)
                if (c.code == line.creditCode) {
                    c.revoChanged = 1;
                    break;
                }
            if (r == current) accounts::ClearRevoLine();
        }
        MarkEdited();
        rows.push_back(r);
    }
    // Rows are removed from the bottom up so that the collected numbers stay valid: with rows 3
    // and 5, removing 3 first would turn 5 into 4. Blank rows at the end then restore the former
    // row count.
    const int32_t count = grdSuitou.rows();
    for (auto it = rows.rbegin(); it != rows.rend(); ++it) grdSuitou.removeItem(*it);
    while (grdSuitou.rows() < count) grdSuitou.addItem("");
    for (int32_t r = 0; r < grdSuitou.rows(); ++r) grdSuitou.setRowHeight(r, 280);
    if (current < grdSuitou.rows()) grdSuitou.setIsSelected(current, true);
    RecalcTotals();
    if (mSyukeiDisp == 1) RefreshSyukeiPane();
}

// Adds only an empty row. Its data of 0 means no line yet, so no total changes and the book is not
// marked edited.
void frmSuitouG::RowInsert() {
    const int32_t at = grdSuitou.row();
    grdSuitou.addItem("", at);
    grdSuitou.setRowData(at, 0);
    grdSuitou.setIsSelected(at, true);
    for (int32_t r = 0; r < grdSuitou.rows(); ++r) grdSuitou.setRowHeight(r, 280);
}

void frmSuitouG::imgEdit_Click(int16_t index, bool onImage) {
    switch (index) {
        case 5:
            ToggleHimokuList();
            break;
        case 0:
            shell::gCalcFlg = onImage ? 0 : 1;
            ApplyCalcImages();
            // The switch holds for this run either way; the user must know
            // that the ledger opens with the old one next time.
            if (!shell::SetIniDentaku(shell::gCalcFlg == 1 ? "1" : "0"))
                shell::FncMsgBox("電卓の設定を保存できませんでした。", 48, "");
            break;
        case 1:
            HideInputBox();
            RowOperation(0);
            break;
        case 2:
            HideInputBox();
            RowOperation(1);
            break;
        case 3:
            // Buttons 3 and 4 pass modes 3 and 2, so the mode cannot be derived from the button
            // index.
            HideInputBox();
            RowOperation(3);
            break;
        case 4:
            HideInputBox();
            RowOperation(2);
            break;
        default:
            break;
    }
}

}  // namespace cashbook
