// Choosing and showing a month: the month and account combos, the month
// buttons, the grid set-up and fill, row marks and the in-cell list's place.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "bankbook/frmSuitouK.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basKikanFile.h"
#include "data/basTable.h"
#include "data/basViewState.h"
#include "platform/base/Date.h"
#include "shell/basIni.h"
#include "shell/basMain.h"
#include "shell/basNendoList.h"
#include "shell/basWinApi.h"

namespace bankbook {

namespace {

std::string twoDigits(int v) {
    return (v < 10 ? " " : "") + std::to_string(v);
}

void showNendoOut(int16_t nendo, int16_t direction) {
    shell::FncNendoOutMsg(std::to_string(nendo), direction, data::gStartDate, data::gEndDate,
                          data::gKakeiboPath);
}

// The working date in month k: today's day of month where it fits.
int32_t workingDateIn(const data::KikanRec& k) {
    const int d = rt::Day(rt::Today());
    int32_t date = rt::DateSerial(rt::Year(k.first), rt::Month(k.first), d);
    if (date >= k.first && date <= k.last) return date;
    date = rt::DateSerial(rt::Year(k.last), rt::Month(k.last), d);
    if (date >= k.first && date <= k.last) return date;
    return k.first;
}

}  // namespace

// ---- Month and account --------------------------------------------------------------

void frmSuitouK::SelectCurrentKikan() {
    int m = data::GetKikanMonth(data::gKDate);
    if (m == 0) {
        data::gKDate = data::gDate;
        m = data::GetKikanMonth(data::gKDate);
    }
    if (m > 0) cboDate(0).setListIndex(m - 1);
}

std::string frmSuitouK::LoadedMonthText() const {
    if (mKikanNo < 1 || mKikanNo > 12) return "";
    const data::KikanRec& k = data::gKikanTbl[static_cast<std::size_t>(mKikanNo - 1)];
    return std::to_string(k.year) + "年" + twoDigits(k.month) + "月";
}

void frmSuitouK::ShowKouzaKikan() {
    if (cboDate(0).listIndex() < 0 || cboKouza.listIndex() < 0) return;
    const int k = cboDate(0).listIndex() + 1;
    const data::KikanRec& period = data::gKikanTbl[static_cast<std::size_t>(k - 1)];
    shell::gKYear = static_cast<int16_t>(rt::Year(period.first));
    shell::gKMonth = static_cast<int16_t>(rt::Month(period.first));
    data::gKDate = workingDateIn(period);
    LoadKouzaPeriod(mKouzaCode);
    data::SetFrYear(shell::gKYear);
    data::SetFrMonth(shell::gKMonth);
}

void frmSuitouK::LoadKouzaPeriod(int16_t kouzaCode) {
    LoadKouzaMonth(static_cast<int16_t>(cboDate(0).listIndex() + 1));
    const int16_t changed = mHenkouFlg;
    DispKouzaLines(kouzaCode, 1);
    data::gSuitouHenkou[2] = 0;
    mHenkouFlg = changed;
}

void frmSuitouK::cboDate_Click(int16_t /*index*/) {
    const int i = cboDate(0).listIndex();
    if (i >= 0 && i < 12) {
        const data::KikanRec& k = data::gKikanTbl[static_cast<std::size_t>(i)];
        lblKikanData.setCaption(
            std::to_string(rt::Month(k.first)) + "/" + std::to_string(rt::Day(k.first)) + "～" +
            std::to_string(rt::Month(k.last)) + "/" + std::to_string(rt::Day(k.last)));
    }
    if (mDateBusy == 1 || i < 0 || cboKouza.listIndex() < 0) return;
    if (cboDate(0).list(i) == LoadedMonthText()) return;
    if (SuitoHozon() == 1) {
        const int loaded = cboDate(0).findItem(LoadedMonthText());
        if (loaded >= 0) cboDate(0).setListIndex(loaded);
        return;
    }
    ShowKouzaKikan();
}

void frmSuitouK::ssBtnMonth_Click(int16_t index) {
    if (SuitoHozon() == 1) return;
    // What was not saved is dropped, so the month combo finds nothing to save.
    ClearEdited();
    const int i = cboDate(0).listIndex();
    if (i < 0) return;
    if (index == 0) {
        if (i == 0) {
            showNendoOut(static_cast<int16_t>(data::gNendo - 1), 0);
            return;
        }
        cboDate(0).setListIndex(i - 1);
    } else {
        if (i >= cboDate(0).listCount() - 1) {
            showNendoOut(static_cast<int16_t>(data::gNendo + 1), 1);
            return;
        }
        cboDate(0).setListIndex(i + 1);
    }
}

void frmSuitouK::cboKouza_Click() {
    if (cboDate(0).listIndex() < 0 || cboKouza.listIndex() < 0) return;
    const auto code = static_cast<int16_t>(cboKouza.itemData(cboKouza.listIndex()));
    if (code == mKouzaCode) return;
    mKouzaCode = code;
    DispKouzaLines(mKouzaCode, 2);
}

// A window of the settings hub may have posted lines while the book waited
// behind it: the month is shown as it is on file again, unless the book holds
// edits of its own (its save leaves the posted lines alone).
void frmSuitouK::setProSetteiDispFlag(bool v) {
    mSetteiDisp = v ? -1 : 0;
    if (!v && loaded() && mHenkouFlg == 0 && mKikanNo != 0 && LedgerWrittenElsewhere())
        ShowKouzaKikan();
}

void frmSuitouK::cmdSuitouRedraw_Click() {
    if (SuitoHozon() == 1) return;
    ShowKouzaKikan();
}

// ---- Grid -------------------------------------------------------------------------------------

void frmSuitouK::InitKouzaGrid(int16_t mode) {
    grdSuitou.setRows(13);
    if (mode == 0) {
        grdSuitou.setCols(14);
        grdSuitou.setRow(0);
    }
    grdSuitou.setColWidth(0, 500);
    grdSuitou.setTextMatrix(0, 0, "選択");
    mColWidths.assign(14, 0);
    mColWidths[0] = 500;
    for (int i = 0; i < kColCount; ++i) {
        const entry::ColumnDef& c = entry::gKouzaCols[static_cast<std::size_t>(i)];
        const auto item = static_cast<Col>(i);
        const int chars = item == Col::Tuki || item == Col::Hiduke ? 3 : c.width;
        const int32_t width =
            chars == 0 ? 0 : static_cast<int32_t>(std::lround(chars * mCharWidth + 120));
        if (c.position < 1 || c.position > 13) continue;
        grdSuitou.setColWidth(c.position, width);
        grdSuitou.setTextMatrix(0, c.position, c.caption);
        mColWidths[static_cast<std::size_t>(c.position)] = width;
    }
    for (int32_t r = 0; r < grdSuitou.rows(); ++r) grdSuitou.setRowHeight(r, kRowHeight);
    data::gGridRows =
        static_cast<int16_t>(std::lround(static_cast<double>(grdSuitou.height()) / kRowHeight));
}

namespace {

// Whether the items' columns are grid columns 1 to kColCount, one each: a
// row's texts are then its cells from column 1, and a row can be made whole
// from its line when it is first needed.
bool ColsFillGrid() {
    uint32_t covered = 0;
    for (int i = 0; i < kColCount; ++i) {
        const int col = ColOf(static_cast<Col>(i));
        if (col < 1 || col > kColCount) return false;
        covered |= 1u << (col - 1);
    }
    return covered == (1u << kColCount) - 1;
}

}  // namespace

void frmSuitouK::FillRow(int32_t row, int32_t lineIndex) {
    grdSuitou.setRowData(row, lineIndex);
    if (ColsFillGrid()) {
        // Made by MakeRow when the row is first read or drawn: a cell at a
        // time, each copied and announced to the view, and then every row's
        // texts at once were most of a month's fill.
        grdSuitou.setRowMaker([this](forms::GridModel& model, int r) { MakeRow(model, r); }, 1,
                              kColCount);
        grdSuitou.setRowPending(row);
        return;
    }
    // A column table that leaves a grid column to no item sets the cells one
    // by one, so that such a column keeps what it holds.
    const RowTexts texts = CellTexts(lineIndex);
    for (int i = 0; i < kColCount; ++i)
        grdSuitou.setTextMatrix(row, ColOf(static_cast<Col>(i)),
                                texts.cells[static_cast<std::size_t>(i)]);
    if (texts.check != 0) SetSumiCheck(row, texts.check);
}

void frmSuitouK::MakeRow(forms::GridModel& model, int32_t row) const {
    const int32_t lineIndex = model.rowData(row);
    if (lineIndex < 1 || lineIndex > mLineCnt ||
        static_cast<std::size_t>(lineIndex) >= mSubLines.size())
        return;
    RowTexts texts = CellTexts(lineIndex);
    // The row's texts by grid column from column 1 (column 0 belongs to the
    // view), given to the grid at once.
    std::array<std::string, kColCount> byColumn;
    for (int i = 0; i < kColCount; ++i)
        byColumn[static_cast<std::size_t>(ColOf(static_cast<Col>(i)) - 1)] =
            std::move(texts.cells[static_cast<std::size_t>(i)]);
    model.setRowTexts(row, 1, byColumn);
    if (texts.check != 0) {
        const int col = ColOf(Col::Kigen);
        model.setCell(forms::CellProp::Checked, {row, col, row, col}, texts.check);
    }
}

void frmSuitouK::DispKouzaLines(int16_t kouzaCode, int16_t mode) {
    // The cursor placed by the fill is not a cell the user entered: no line
    // is bound to the empty row until the user reaches it.
    const bool wasEnabled = grdSuitou.enabled();
    grdSuitou.setEnabled(false);
    grdSuitou.setRedraw(false);
    grdSuitou.setRows(1);
    grdSuitou.setRows(30);
    for (int32_t r = 1; r < 30; ++r) {
        grdSuitou.setRowData(r, 0);
        grdSuitou.setIsSelected(r, false);
    }
    grdSuitou.setRow(1);
    grdSuitou.setCol(0);
    grdSuitou.setTextMatrix(1, 0, "");
    // The cursor now stands in the selection column, where no list, frame or
    // tax button belongs: one left from the cell before would stand over
    // another month's or account's line.
    cboInput.setVisible(false);
    shaWaku.setVisible(false);
    cmdZei.setVisible(false);
    if (mLineCnt > grdSuitou.rows() - 1) grdSuitou.setRows(mLineCnt + 1);
    // The fill shows the lines in their own order, which rows typed, pasted
    // or inserted between others had not followed: the balances follow it.
    data::CalcKouzaZandaka(mLines, mLineCnt, mKouzaSum, mZanStart);
    const std::vector<int32_t> shown = ShownLines(kouzaCode);
    int32_t n = 0;
    for (int32_t i : shown) FillRow(++n, i);
    if (!IsSearchOpen()) ScrollToEnd(n);
    grdSuitou.setRowHeight(-1, kRowHeight);
    grdSuitou.setRedraw(true);
    grdSuitou.setEnabled(wasEnabled);
    if (mSyukeiDisp == 1) {
        if (mode == 1) {
            CalcSyukei();
        } else {
            CalcSyukeiGrid();
        }
    }
}

// Shows the last lines with the first empty row below them marked.
void frmSuitouK::ScrollToEnd(int32_t n) {
    const int32_t fit = (grdSuitou.height() - kRowHeight - shell::GetTwipsHScroll()) / kRowHeight;
    const int32_t v = std::max<int32_t>(fit, 0);
    if (v < 2) {
        grdSuitou.setTopRow(n < 3 ? 1 : n);
    } else {
        grdSuitou.setTopRow(v < n ? n - v + 2 : 1);
    }
    if (n > 0) {
        if (grdSuitou.rows() - 1 < n + 1) grdSuitou.setRows(grdSuitou.rows() + 5);
        grdSuitou.setIsSelected(n + 1, true);
        grdSuitou.setRow(n + 1);
    } else {
        grdSuitou.setIsSelected(1, true);
        grdSuitou.setRow(1);
    }
    grdSuitou.setCol(0);
    MarkSelectedRows(0);
}

void frmSuitouK::SetSumiCheck(int32_t row, int16_t state) {
    const int32_t col = ColOf(Col::Kigen);
    grdSuitou.setCell(forms::CellProp::Checked, row, col, row, col, state);
}

// The in-cell list covers the current cell, measured by the grid itself.
void frmSuitouK::PlaceInputList() {
    entry::CoverCell(grdSuitou, cboInput);
}

}  // namespace bankbook
