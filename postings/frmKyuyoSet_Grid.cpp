// The salary-slip set-up window's three item grids: their rows, the pickers
// their double-click opens and the row deletion.
#include <algorithm>

#include "platform/base/Bytes.h"
#include "postings/KyuyoSetHooks.h"
#include "postings/frmKyuyoSet.h"
#include "shell/Notify.h"
#include "shell/basModalShow.h"

namespace postings {

namespace {

constexpr int32_t kColWidth = 1800;
// SubGridDisp takes the larger of this and the item count plus 2, that is the header, the items
// and one blank row to add to. With 5 items the grid has 14 rows, with 20 items it has 22.
constexpr int32_t kMinRows = 14;  // the header and 13 rows at least
constexpr const char* const kHeaders[] = {"収 入 項 目", "支 出 項 目", "口 座 預 入"};

}  // namespace

// 0 is income and 1 deductions; other values fall through to the bank deposits, so callers check
// the range themselves.
forms::FlexGrid& frmKyuyoSet::grid(int16_t itemType) {
    return itemType == 0 ? grdSyunyu : itemType == 1 ? grdSisyutu : grdKouza;
}

void frmKyuyoSet::SubGridInit() {
    for (int16_t t = 0; t < kKyuyoItemTypes; ++t) {
        forms::FlexGrid& g = grid(t);
        g.setCols(1);
        g.setFixedCols(0);
        g.setFixedRows(1);
        g.setColWidth(0, kColWidth);
        g.setTextMatrix(0, 0, kHeaders[t]);
    }
}

// Row data ties a row to its item: it holds the 1-based index for koumoku, and 0 means a blank
// row. Item i is put on row i, and a deleted item leaves its row blank, with data 0.
void frmKyuyoSet::SubGridDisp() {
    for (int16_t t = 0; t < kKyuyoItemTypes; ++t) {
        forms::FlexGrid& g = grid(t);
        const int16_t count = mKoumokuCnt[static_cast<std::size_t>(t)];
        g.setRows(std::max<int32_t>(kMinRows, count + 2));
        for (int32_t r = 1; r < g.rows(); ++r) {
            g.setTextMatrix(r, 0, "");
            g.setRowData(r, 0);
        }
        for (int16_t i = 1; i <= count; ++i) {
            const KyuyoSetItem& item = koumoku(t, i);
            if (item.deleted != 0) continue;
            g.setTextMatrix(i, 0, item.name);
            g.setRowData(i, i);
        }
        g.setTopRow(1);
        // Row 0 is the header. The handlers want a row of at least 1, so nothing can be filled in
        // or deleted until a row is chosen.
        g.setRow(0);
    }
}

// Empties the display only: the row counts and the items in koumoku stay. Callers that show
// another selection read the items and run SubGridDisp afterwards.
void frmKyuyoSet::clearGrids() {
    for (int16_t t = 0; t < kKyuyoItemTypes; ++t) {
        forms::FlexGrid& g = grid(t);
        for (int32_t r = 1; r < g.rows(); ++r) {
            g.setTextMatrix(r, 0, "");
            g.setRowData(r, 0);
        }
        g.setTopRow(1);
    }
}

void frmKyuyoSet::grid_DblClick(int16_t itemType) {
    shell::gSubForms->AllHide(mKey);
    forms::FlexGrid& g = grid(itemType);
    const int32_t row = g.row();
    if (row < 1) return;
    // A blank row gets its item before the picker opens, because the notices find their target
    // through the row data. The grid grows by one row to make up for the blank one used.
    if (g.rowData(row) == 0) {
        const int16_t index = AddKoumoku(itemType);
        g.setRows(g.rows() + 1);
        g.setRowData(row, index);
    }
    // 1 to 3 name the grid last double-clicked, and cmbKouza_Click sets 4 for its account editor.
    // The notices and the row deletion go by this value, not by the focus.
    mInputKind = static_cast<int16_t>(itemType + 1);
    if (itemType < 2) {
        const auto& show = kyuyoSetHooks().showHimokuPicker;
        if (!show) return;
        // Emptied first, so that this window is the one listener for the coming pick.
        shell::gHimokuNotify.reset();
        shell::gHimokuNotify->Add(*this);
        show(*this, itemType);
    } else {
        const auto& show = kyuyoSetHooks().showKouzaPicker;
        if (!show) return;
        shell::gKouzaNotify.reset();
        shell::gKouzaNotify->Add(*this);
        show(*this);
    }
}

// Writes a picked category into the current row's item and its cell. The grid is not fixed by the
// notice alone: the type picked has to match the grid that was double-clicked.
void frmKyuyoSet::TekiyouNotify(int16_t& pSyori, std::string& pMessage, int16_t& pTekiyouFlg,
                                int16_t& pCode0, int16_t& pCode1, int16_t& pCode2,
                                std::string& /*pTani*/, int16_t& /*pPackCode*/,
                                int16_t& /*pPullDays*/) {
    if (pSyori != 0) return;
    if (cboName.listIndex() < 0 || editEntryChosen()) {
        shell::FncMsgBox("先に給与明細の名前を選択、または<<編集>>をおこなってください。", 0, "");
        return;
    }
    // With the income grid double-clicked mInputKind is 1. A pick of type 0 passes, as 0 + 1 = 1,
    // while a deduction of type 1 gives 2 and is refused.
    if (mInputKind != pTekiyouFlg + 1 || pTekiyouFlg > 1) {
        shell::FncMsgBox("項目の種類が違います", 0, "");
        return;
    }
    forms::FlexGrid& g = grid(pTekiyouFlg);
    const int32_t index = g.row() >= 1 ? g.rowData(g.row()) : 0;
    if (index < 1) return;
    KyuyoSetItem& item = koumoku(pTekiyouFlg, static_cast<int16_t>(index));
    item.itemType = pTekiyouFlg;
    item.code1 = pCode0;
    item.code2 = pCode1;
    item.code3 = pCode2;
    item.name = pMessage;
    g.setTextMatrix(g.row(), 0, pMessage);
    // Listening ends with the first accepted pick; another one needs a new double-click. The
    // refusals above return earlier and leave the window listening.
    if (shell::gHimokuNotify.exists()) shell::gHimokuNotify->Remove(mKey);
    mNaviHenkou = 1;
    mHozonHenkou = 1;
}

// Serves two senders. With mInputKind 4 the notice comes from the account editor and changes the
// entries of cmbKouza; otherwise it is a pick for the deposit grid.
void frmKyuyoSet::KouzaNotify(std::string& pMessage, int16_t& pKouzaCode, int16_t& pShoriNo,
                              int16_t& pOpt) {
    if (mInputKind == 4) {
        // The account editor of the payment combo.
        switch (pShoriNo) {
            case 1:
                // The bound stops before the last entry, so <<編集>> cannot be removed.
                for (int i = 0; i < cmbKouza.listCount() - 1; ++i)
                    if (cmbKouza.itemData(i) == pKouzaCode) {
                        cmbKouza.removeItem(i);
                        break;
                    }
                break;
            case 2:
                // The new account takes over the <<編集>> entry and a fresh one is appended, which
                // keeps it last: A, B, <<編集>> becomes A, B, new, <<編集>>.
                for (int i = 0; i < cmbKouza.listCount(); ++i) {
                    if (cmbKouza.itemData(i) != 0) continue;
                    cmbKouza.setList(i, pMessage);
                    cmbKouza.setItemData(i, pKouzaCode);
                    break;
                }
                cmbKouza.addItem("<<編集>>");
                cmbKouza.setItemData(cmbKouza.newIndex(), 0);
                break;
            case 3:
                for (int i = 0; i < cmbKouza.listCount() - 1; ++i)
                    if (cmbKouza.itemData(i) == pKouzaCode) {
                        cmbKouza.setList(i, rt::Trim(pMessage));
                        // Selects the renamed account through putBack, so cmbKouza_Click does not
                        // treat it as a choice by the user.
                        putBack(cmbKouza, i);
                        break;
                    }
                break;
            case 4:
                if (shell::gKouzaNotify.exists()) shell::gKouzaNotify->Remove(mKey);
                break;
            default:
                break;
        }
        return;
    }
    if (pShoriNo == 4) {
        if (shell::gKouzaNotify.exists()) shell::gKouzaNotify->Remove(mKey);
        return;
    }
    if (pShoriNo != 0 || pKouzaCode == 0) return;
    if (cboName.listIndex() < 0 || editEntryChosen()) {
        shell::FncMsgBox("先に給与明細の名前を選択、または<<編集>>をおこなってください。", 0, "");
        return;
    }
    if (mInputKind != 3) return;
    const int32_t row = grdKouza.row();
    // The index comes from the row data, since after a deletion row numbers and item indexes no
    // longer agree.
    const int32_t index = row >= 1 ? grdKouza.rowData(row) : 0;
    if (index < 1) return;
    KyuyoSetItem& item = koumoku(2, static_cast<int16_t>(index));
    item.itemType = 2;
    item.code1 = pOpt == 0 ? int16_t{1} : int16_t{3};
    item.code2 = 0;
    item.code3 = 0;
    item.kouzaCode = pKouzaCode;
    item.name = pMessage;
    grdKouza.setTextMatrix(row, 0, pMessage);
    // A picked account is a change like a picked category: leaving without
    // saving asks first.
    mNaviHenkou = 1;
    mHozonHenkou = 1;
}

void frmKyuyoSet::imgEditT_Click() {
    // Acts on the grid last double-clicked. Nothing happens before the first double-click or while
    // mInputKind is still 4 from the account editor.
    if (mInputKind < 1 || mInputKind > 3) return;
    const auto type = static_cast<int16_t>(mInputKind - 1);
    forms::FlexGrid& g = grid(type);
    const int32_t row = g.row();
    if (row < 1 || g.rowData(row) == 0) return;
    // The item is only marked and keeps its place, so the indexes in the other rows stay valid.
    // Deleting row 2 of items 1, 2, 3 leaves rows 1 and 2 with data 1 and 3. The blank row added
    // below keeps the row count.
    koumoku(type, static_cast<int16_t>(g.rowData(row))).deleted = 3;
    g.removeItem(row);
    g.addItem("");
    g.setRowData(g.rows() - 1, 0);
    mNaviHenkou = 1;
    mHozonHenkou = 1;
}

}  // namespace postings
