// Copy, paste, insert and delete of grid rows with their lines, and the row
// marks of the selection column. A transfer moves whole: pasted halves are
// tied under a fresh pair number, and deleting one half deletes the other.
#include "bankbook/frmSuitouK.h"
#include "data/basKikan.h"
#include "entry/basCellEntry.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"

namespace bankbook {

namespace {

constexpr const char* kRowMark = " ●";
// The selection column and the twelve columns after it.
constexpr int32_t kClipCols = 14;

}  // namespace

bool frmSuitouK::IsLinePastable(const SuitouLine& line) {
    return !(line.kind == 2 && line.code1 == 7) && line.kyuyoFlg == 0;
}

void frmSuitouK::MarkSelectedRows(int16_t mode, int32_t first, int32_t last) {
    entry::MarkGridRows(grdSuitou, mode, first, last, kRowMark);
}

void frmSuitouK::EditKouzaRows(int16_t mode) {
    entry::RunRowOperation(grdSuitou, mRowOpBusy, mode,
                           {.copy = [this] { CopyRows(); },
                            .paste = [this] { PasteRows(); },
                            .remove = [this] { DeleteRows(); },
                            .insert = [this] { InsertRow(); },
                            .markRows = [this] { MarkSelectedRows(0); }});
}

void frmSuitouK::CopyRows() {
    mClipFlg = 0;
    mClipCnt = 0;
    mClipLines.clear();
    mClipSubLines.clear();
    mClipTexts.clear();
    mClipSource.clear();
    mClipPartner.clear();
    mClipPartnerKouza.clear();
    mClipPartnerName.clear();
    for (int32_t r = 1; r < grdSuitou.rows(); ++r) {
        const int32_t i = grdSuitou.rowData(r);
        if (!grdSuitou.isSelected(r) || i <= 0 || i > mLineCnt) continue;
        std::vector<std::string> texts(kClipCols);
        for (int32_t c = 0; c < kClipCols && c < grdSuitou.cols(); ++c)
            texts[static_cast<std::size_t>(c)] = rt::Trim(grdSuitou.textMatrix(r, c));
        mClipLines.push_back(mLines[static_cast<std::size_t>(i)]);
        mClipSubLines.push_back(mSubLines[static_cast<std::size_t>(i)]);
        mClipTexts.push_back(std::move(texts));
        // A half copied without its other half is completed on the account
        // the other half had.
        const int32_t n = IsTransferLine(mLines[static_cast<std::size_t>(i)])
                              ? FindTransferPartner(i)
                              : int32_t{0};
        mClipSource.push_back(i);
        mClipPartner.push_back(n);
        mClipPartnerKouza.push_back(n == 0 ? 0 : mLines[static_cast<std::size_t>(n)].kouzaCode);
        mClipPartnerName.push_back(
            n == 0 ? std::string() : rt::Trim(mLines[static_cast<std::size_t>(n)].kouzaName));
        ++mClipCnt;
    }
    MakeClipPairMap();
    if (mClipCnt > 0) mClipFlg = 1;
}

// By the lines the copies came from, so that an automatic transfer, whose
// halves carry different codes, is found as well.
void frmSuitouK::MakeClipPairMap() {
    mClipPair.assign(mClipLines.size(), -1);
    for (std::size_t a = 0; a < mClipLines.size(); ++a) {
        if (mClipPartner[a] == 0) continue;
        for (std::size_t b = 0; b < mClipLines.size(); ++b)
            if (b != a && mClipSource[b] == mClipPartner[a]) {
                mClipPair[a] = static_cast<int>(b);
                break;
            }
    }
}

void frmSuitouK::ResetClipLines() {
    for (SuitouLine& l : mClipLines) {
        l.seqNo = 0;
        l.zandaka = 0;
        l.sourceCode = 0;
        l.rowState = 0;
        // A copy is the household's own entry: an automatic entry's code
        // would tie it to that entry instead of its new pair number.
        l.jidouFlg = 0;
    }
}

void frmSuitouK::ClearRowSelection() {
    entry::ClearGridRowSelection(grdSuitou);
}

void frmSuitouK::PasteRows() {
    ClearRowSelection();
    if (mClipFlg != 1) return;
    ResetClipLines();
    const int32_t p = grdSuitou.row();
    const auto k = static_cast<int16_t>(cboDate(0).listIndex() + 1);
    const int32_t kigenCol = ColOf(Col::Kigen);
    const int32_t zanCol = ColOf(Col::Zandaka);
    for (int32_t n = mClipCnt; n >= 1; --n) {
        const auto b = static_cast<std::size_t>(n - 1);
        if (!IsLinePastable(mClipLines[b])) continue;
        grdSuitou.addItem("", p);
        const int32_t i = AppendLine();
        mLines[static_cast<std::size_t>(i)] = mClipLines[b];
        mSubLines[static_cast<std::size_t>(i)] = mClipSubLines[b];
        grdSuitou.setRowData(p, i);
        const std::vector<std::string>& texts = mClipTexts[b];
        for (int32_t c = 1; c < kClipCols && c < grdSuitou.cols(); ++c) {
            const std::string& t = texts[static_cast<std::size_t>(c)];
            // The balance is worked out again below.
            if (t.empty() || c == zanCol) continue;
            grdSuitou.setTextMatrix(p, c, c == kigenCol ? " " + t : t);
        }
        if (mClipSubLines[b].doneFlg == 1) {
            SetSumiCheck(p, 1);
        } else if (!texts[static_cast<std::size_t>(kigenCol)].empty()) {
            SetSumiCheck(p, 2);
        }
        SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        line.date = data::GetKikanDay(k, static_cast<int16_t>(rt::Day(mClipLines[b].date)), 1);
        grdSuitou.setTextMatrix(p, ColOf(Col::Tuki), std::to_string(rt::Month(line.date)));
        grdSuitou.setTextMatrix(p, ColOf(Col::Hiduke), std::to_string(rt::Day(line.date)));
        if (IsTransferLine(line) && line.sourceCode == 0) {
            if (mClipPair[b] >= 0) {
                line.sourceCode = static_cast<int16_t>(GetMaxPairNo() + 1);
                mClipLines[static_cast<std::size_t>(mClipPair[b])].sourceCode = line.sourceCode;
            } else {
                // A half on its own would be a transfer to nowhere.
                const int32_t partner =
                    AddTransferPartner(i, mClipPartnerKouza[b], mClipPartnerName[b]);
                if (mKouzaCode == 0) {
                    grdSuitou.addItem("", p + 1);
                    FillRow(p + 1, partner);
                }
            }
        }
        grdSuitou.setIsSelected(p, true);
    }
    for (int32_t r = 0; r < grdSuitou.rows(); ++r) grdSuitou.setRowHeight(r, kRowHeight);
    MarkEdited();
    // The copies carry their source's balances; the pasted amounts move them.
    RecalcAndShowBalances();
    if (mSyukeiDisp == 1) CalcSyukeiGrid();
    FocusGrid();
}

void frmSuitouK::DeleteRows() {
    const int32_t r0 = grdSuitou.row();
    std::vector<int32_t> removed;
    for (int32_t r = 1; r < grdSuitou.rows(); ++r) {
        if (!grdSuitou.isSelected(r)) continue;
        const int32_t i = grdSuitou.rowData(r);
        if (i > 0 && i <= mLineCnt) {
            SuitouLine& line = mLines[static_cast<std::size_t>(i)];
            const int32_t n = IsTransferLine(line) ? FindTransferPartner(i) : 0;
            line.rowState = data::kRowDeleted;
            if (n != 0) {
                mLines[static_cast<std::size_t>(n)].rowState = data::kRowDeleted;
                // The other half's row stays, empty, where it was.
                if (const int32_t pr = RowOfLine(n); pr > 0 && !grdSuitou.isSelected(pr)) {
                    for (int32_t c = 1; c < grdSuitou.cols(); ++c)
                        grdSuitou.setTextMatrix(pr, c, "");
                    SetSumiCheck(pr, 0);
                    grdSuitou.setRowData(pr, 0);
                }
            }
        }
        MarkEdited();
        removed.push_back(r);
    }
    for (auto it = removed.rbegin(); it != removed.rend(); ++it) grdSuitou.removeItem(*it);
    // The balance column shows what is left.
    RecalcAndShowBalances();
    if (mSyukeiDisp == 1) CalcSyukeiGrid();
    for (std::size_t n = 0; n < removed.size(); ++n) grdSuitou.addItem("");
    for (int32_t r = 0; r < grdSuitou.rows(); ++r) grdSuitou.setRowHeight(r, kRowHeight);
    if (r0 < grdSuitou.rows()) grdSuitou.setIsSelected(r0, true);
}

void frmSuitouK::InsertRow() {
    const int32_t at = grdSuitou.row();
    grdSuitou.addItem("", at);
    grdSuitou.setRowData(at, 0);
    grdSuitou.setIsSelected(at, true);
    for (int32_t r = 0; r < grdSuitou.rows(); ++r) grdSuitou.setRowHeight(r, kRowHeight);
}

}  // namespace bankbook
