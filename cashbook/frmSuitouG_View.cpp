// Period and day views: the date combos, moves between periods and days
// inside the fiscal year, loading and the grid.
#include <array>
#include <cmath>
#include <functional>

#include "accounts/basRevoWork.h"
#include "cashbook/frmSuitouG.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basTable.h"
#include "data/basViewState.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/forms/Runtime.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basMessage.h"
#include "shell/basNendoList.h"
#include "shell/basWinApi.h"

namespace cashbook {

namespace {

// Turns the date combos, the month and day buttons and the view switch into a range of ledger
// lines, loads that range and fills the grid, totals and card figures from it. View mode 0 shows
// one of twelve periods and mode 1 a single day. Moves first have SuitoHozon store the entry in
// hand, then set the working date and combos and end in ShowChosenDate or directly in ShowKikan or
// ShowDay. While combos are set by code, mDateComboFlg at 1 keeps ShowChosenDate from loading.
// Each grid row carries the index of its line, with 0 for a row without one, and row texts may be
// made later from that index.
constexpr int32_t kRowHeight = 280;

// Pads with a space, not a zero: 4 becomes " 4". The combos are searched by this text, so the
// padding has to agree with their entries.
std::string twoDigits(int v) {
    return (v < 10 ? " " : "") + std::to_string(v);
}

// The callers pass the neighbouring fiscal year, with direction 0 for a move back and 1 for a move
// forward.
void showNendoOut(int16_t nendo, int16_t direction) {
    shell::FncNendoOutMsg(std::to_string(nendo), direction, data::gStartDate, data::gEndDate,
                          data::gKakeiboPath);
}

// Sets the date and its three parts together, since some callers compare the whole date and others
// read the month or day alone.
void setWorkingDate(int32_t date) {
    data::gDate = date;
    data::gYear = static_cast<int16_t>(rt::Year(date));
    data::gMonth = static_cast<int16_t>(rt::Month(date));
    data::gDay = static_cast<int16_t>(rt::Day(date));
}

}  // namespace

// ---- Date combos ----------------------------------------------------------------------

std::string frmSuitouG::MonthEntryText(int year, int month) const {
    return std::to_string(year) + "年" + twoDigits(month) + "月";
}

void frmSuitouG::SetMonthDayCombo() {
    shell::SetMonthDayCombo(cboDate(0), cboDate(1), mViewMode == 0 ? 0 : 1);
}

void frmSuitouG::SetDateCombos() {
    // The flag ends at 0 whatever it was on entry, so a caller that needs it up afterwards must
    // raise it again.
    mDateComboFlg = 1;
    if (mViewMode == 0) {
        cboDate(0).setListIndex(data::GetKikanMonth(data::gDate) - 1);
    } else {
        // The day view looks its entries up by text; a text that is not in the list leaves the
        // selection as it is.
        const int m =
            cboDate(0).findItem(MonthEntryText(rt::Year(data::gDate), rt::Month(data::gDate)));
        if (m >= 0) cboDate(0).setListIndex(m);
        const int d = cboDate(1).findItem(twoDigits(data::gDay) + "日");
        if (d >= 0) cboDate(1).setListIndex(d);
    }
    mDateComboFlg = 0;
}

// In the period view the first combo is enough; the day view needs both.
bool frmSuitouG::HasChosenDate() const {
    if (cboDate(0).listIndex() < 0) return false;
    return mViewMode == 0 || cboDate(1).listIndex() >= 0;
}

void frmSuitouG::ShowKikanLabel(int16_t period) {
    // Periods count from 1 while the table counts from 0. An out-of-range number, such as the 0
    // that comes from an unselected combo, leaves the old caption.
    if (period < 1 || period > 12) return;
    const data::KikanRec& k = data::gKikanTbl[static_cast<std::size_t>(period - 1)];
    lblKikanData.setCaption(rt::FormatDate(k.first, "m/d") + "～" + rt::FormatDate(k.last, "m/d"));
}

void frmSuitouG::SetYoubi() {
    lblYoubi.setCaption(rt::FormatDate(data::gDate, "aaa"));
}

// Brings a working date outside the fiscal year into it, keeping its month
// and day where the year allows.
void frmSuitouG::NormaliseWorkingDate() {
    if (data::gDate != 0 && data::gDate >= data::gStartDate && data::gDate <= data::gEndDate)
        return;
    // A month or day not set yet falls back to the first month of the year and to day 1.
    int16_t month = data::gMonth > 0 ? data::gMonth : data::gStartMonth;
    int16_t day = data::gDay > 0 ? data::gDay : 1;
    int32_t d = rt::DateSerial(data::gStartYear, month, day);
    int year = data::gStartYear;
    // A date too early in the starting year is tried in the year's last calendar year. With a year
    // from 1 April 2024 to 31 March 2025, 10 February first gives 10 February 2024 and then 10
    // February 2025, which lies inside.
    if (d < data::gStartDate) {
        year = rt::Year(data::gEndDate);
    } else if (d > data::gEndDate) {
        year = rt::Year(data::gStartDate);
        month = static_cast<int16_t>(rt::Month(d));
        day = static_cast<int16_t>(rt::Day(d));
    }
    d = rt::DateSerial(year, month, day);
    // The limits catch what the change of year could not bring inside, so the working date ends
    // within the fiscal year.
    if (d < data::gStartDate) d = data::gStartDate;
    if (d > data::gEndDate) d = data::gEndDate;
    setWorkingDate(d);
}

// ---- Loading and showing ------------------------------------------------------------------

void frmSuitouG::ShowChosenDate() {
    if (mDateComboFlg == 1) return;
    // An editor left open over a cell would stand over another day's line.
    HideInputBox();
    if (mViewMode == 0) {
        const int period = cboDate(0).listIndex();
        // The list index goes straight into the period table, so an empty selection or one past
        // the twelfth has to stop here.
        if (period < 0 || period > 11) return;
        const data::KikanRec& k = data::gKikanTbl[static_cast<std::size_t>(period)];
        data::SetFrYear(k.year);
        data::SetFrMonth(k.month);
        data::SetFrDay(1);
        ShowKikan(k.first, k.last);
    } else {
        if (cboDate(0).listIndex() < 0 || cboDate(1).listIndex() < 0) return;
        // Month data above 12 carries into the next calendar year: 14 with a starting year of 2024
        // is February 2025.
        const int32_t d =
            rt::DateSerial(data::gStartYear, cboDate(0).itemData(cboDate(0).listIndex()),
                           cboDate(1).itemData(cboDate(1).listIndex()));
        // The working date comes first, because the SetFr calls below copy the parts it sets.
        setWorkingDate(d);
        data::SetFrYear(data::gYear);
        data::SetFrMonth(data::gMonth);
        data::SetFrDay(data::gDay);
        ShowDay(d);
        SetYoubi();
    }
    for (data::CreditEntry& card : data::gCreditTbl) card.revoChanged = 0;
}

// The day's highest number is reset before the load, and the change mark is cleared once the lines
// are in. The card figures are worked out for the same single day.
void frmSuitouG::ShowDay(int32_t day) {
    data::gDayMaxNo[1] = 0;
    LoadRange(day, day);
    RecalcTotals();
    data::gSuitouHenkou[1] = 0;
    FillGrid();
    CalcRevoCards(day, day);
    SetRevoCardDates();
}

// The lines have to be loaded before FillGrid, and the kept range has to last until FillGrid has
// filled the pane, so the drop cannot move above it.
void frmSuitouG::ShowKikan(int32_t first, int32_t last) {
    // The summary pane that FillGrid fills sums the same range: one walk of
    // the ledger serves both.
    LoadRange(first, last, PaneSumsRange(first, last));
    FillGrid();
    // What the pane did not take is not kept past the switch.
    DropRangeLines();
    CalcRevoCards(first, last);
    SetRevoCardDates();
    RecalcTotals();
}

// True when the summary pane is open, has expense categories and stands on a period with exactly
// these two dates. Lines kept for any other range would give the pane wrong sums, so both ends are
// compared.
bool frmSuitouG::PaneSumsRange(int32_t first, int32_t last) const {
    if (mSyukeiDisp != 1 || mHimokuOutTbl.empty()) return false;
    const int16_t period = SummaryPeriod();
    if (period < 1 || period > 12) return false;
    const data::KikanRec& k = data::gKikanTbl[static_cast<std::size_t>(period - 1)];
    return k.first == first && k.last == last;
}

// Zandaka_Kei zeroes both sums and the overflow marks itself, so this can be called after any
// change without preparation.
void frmSuitouG::RecalcTotals() {
    int32_t in = 0;
    int32_t out = 0;
    Zandaka_Kei(in, out);
    ShowTotals(in, out);
}

// ---- Grid ----------------------------------------------------------------------------------

void frmSuitouG::SetupGrid(int16_t mode) {
    grdSuitou.setRows(13);
    // Mode 0 also sets the column count and the current row; mode 1 lays out again a grid that
    // already has them.
    if (mode == 0) {
        grdSuitou.setCols(13);
        grdSuitou.setRow(0);
    }
    grdSuitou.setColWidth(0, 500);
    grdSuitou.setTextMatrix(0, 0, "選択");
    const ColumnTable& cols = gSuitouCols();
    for (int i = 0; i < kItemCount; ++i) {
        const ColumnSetting& c = cols[static_cast<std::size_t>(i)];
        const auto item = static_cast<Item>(i);
        int32_t width = 0;
        // Month and day columns ignore their stored width: they are three characters wide in the
        // period view and hidden in the day view, where each line has the same date. Other columns
        // use their stored width in characters, and 0 hides them. With a character width of 100,
        // these two get 420 and a column of 10 characters gets 1120.
        if (item == Item::Tuki || item == Item::Hiduke) {
            width = mViewMode == 0 ? static_cast<int32_t>(std::lround(3 * mCharWidth + 120)) : 0;
        } else if (c.width != 0) {
            width = static_cast<int32_t>(std::lround(c.width * mCharWidth + 120));
        }
        grdSuitou.setColWidth(c.position, width);
        grdSuitou.setTextMatrix(0, c.position, c.caption);
    }
    for (int32_t r = 0; r < grdSuitou.rows(); ++r) grdSuitou.setRowHeight(r, kRowHeight);
    // Rounded to the nearest row, not down: a height of 4300 gives 15 rows and 4340 gives 16.
    data::gGridRows =
        static_cast<int16_t>(std::lround(static_cast<double>(grdSuitou.height()) / kRowHeight));
}

namespace {

// Whether the items' columns are grid columns 1 to kItemCount, one each: a
// row's texts are then its cells from column 1, and a row can be made
// whole from its line when it is first needed.
bool ItemsFillColumns() {
    uint32_t covered = 0;
    for (int i = 0; i < kItemCount; ++i) {
        const int16_t col = ColOf(static_cast<Item>(i));
        if (col < 1 || col > kItemCount) return false;
        // Each column sets one bit, so a column used twice leaves another bit clear. Three items
        // on columns 1, 2 and 2 would give binary 011 instead of 111.
        covered |= 1u << (col - 1);
    }
    return covered == (1u << kItemCount) - 1;
}

}  // namespace

void frmSuitouG::RowTextsOf(int32_t lineIndex, std::array<std::string, kItemCount>& texts,
                            const std::function<void(int16_t, const std::string&)>& outside) const {
    // Lines and sub-lines are parallel lists: one index picks both halves of the same entry.
    const SuitouLine& line = mLines[static_cast<std::size_t>(lineIndex)];
    const SuitouSubLine& sub = mSubLines[static_cast<std::size_t>(lineIndex)];
    // A text whose column lies outside the array goes to the callback, so the caller decides what
    // becomes of it. Fields that are not put stay empty strings, which blank their cells when the
    // row is written.
    auto put = [&](Item item, std::string text) {
        const int16_t col = ColOf(item);
        if (col >= 1 && col <= kItemCount)
            texts[static_cast<std::size_t>(col - 1)] = std::move(text);
        else
            outside(col, text);
    };
    put(Item::Tuki, std::to_string(rt::Month(line.date)));
    put(Item::Hiduke, std::to_string(rt::Day(line.date)));
    put(Item::Himoku, rt::Trim(line.himokuName));
    // The amount goes into either the income or the expense column, and the other one stays blank.
    put(AmountItemOf(line), FormatAmountCell(line.amount));
    put(Item::Kouza, rt::Trim(line.kouzaName));
    if (line.quantity > 0) put(Item::Kounyu, GroupedNumber(line.quantity));
    put(Item::Tani, rt::Trim(line.unit));
    put(Item::Bikou, rt::Trim(line.bikou));
    if (sub.useByDate != 0) put(Item::Kigen, " " + rt::FormatDate(sub.useByDate, "yyyy/mm/dd"));
    put(Item::Pack, rt::Trim(sub.packName));
    if (sub.containers > 0) put(Item::PackSu, GroupedNumber(sub.containers));
}

int frmSuitouG::UseByCheckOf(int32_t lineIndex) const {
    const SuitouSubLine& sub = mSubLines[static_cast<std::size_t>(lineIndex)];
    // 0 means there is no use-by date and the callers set no check; 1 is a date marked as done and
    // 2 a date still open.
    if (sub.useByDate == 0) return 0;
    return sub.doneFlg == 1 ? 1 : 2;
}

void frmSuitouG::FillRow(int32_t row, int32_t lineIndex, bool madeWhenNeeded) {
    // The line index goes in first, since MakeRow has nothing else to tell it which line a pending
    // row stands for.
    grdSuitou.setRowData(row, lineIndex);
    if (madeWhenNeeded) {
        grdSuitou.setRowPending(row);
        return;
    }
    // The row's texts by column, from column 1 (column 0 belongs to the view),
    // given to the grid at once.
    std::array<std::string, kItemCount> texts;
    RowTextsOf(lineIndex, texts, [&](int16_t col, const std::string& text) {
        grdSuitou.setTextMatrix(row, col, text);
    });
    grdSuitou.setRowTexts(row, 1, texts);
    if (const int check = UseByCheckOf(lineIndex); check != 0)
        grdSuitou.setCell(forms::CellProp::Checked, row, ColOf(Item::Kigen), row,
                          ColOf(Item::Kigen), check);
}

void frmSuitouG::MakeRow(forms::GridModel& model, int32_t row) const {
    // The row shows its line as the line is when the row is first needed:
    // a line changed behind a row never read or drawn shows the change.
    const int32_t lineIndex = model.rowData(row);
    // Rows without a line carry 0, and a pending row may be asked for when the lists no longer
    // reach its index. Such a row is left as it is.
    if (lineIndex < 1 || lineIndex > mLineCnt ||
        static_cast<std::size_t>(lineIndex) >= mSubLines.size())
        return;
    std::array<std::string, kItemCount> texts;
    // Nothing can fall outside the array here: FillGrid hands over this maker only when
    // ItemsFillColumns has found each item on a column of its own.
    RowTextsOf(lineIndex, texts, [](int16_t, const std::string&) {});
    model.setRowTexts(row, 1, texts);
    if (const int check = UseByCheckOf(lineIndex); check != 0) {
        const int col = ColOf(Item::Kigen);
        model.setCell(forms::CellProp::Checked, {row, col, row, col}, check);
    }
}

void frmSuitouG::FillGrid() {
    grdSuitou.setRedraw(false);
    // Shrinking to the heading row first drops the old rows, so their texts and checks do not show
    // under the new lines.
    grdSuitou.setRows(1);
    grdSuitou.setRows(30);
    for (int32_t r = 1; r < grdSuitou.rows(); ++r) {
        grdSuitou.setRowData(r, 0);
        grdSuitou.setTextMatrix(r, 0, "");
        grdSuitou.setIsSelected(r, false);
    }
    // No line for row 1 yet: the rows are about to be filled.
    grdSuitou.setEnabled(false);
    grdSuitou.select(1, 0);
    grdSuitou.setText("");
    grdSuitou.setEnabled(true);
    // Thirty rows hold the heading and 29 lines. Beyond that one row per line is needed plus the
    // heading, so 40 lines take 41 rows.
    if (mLineCnt > 29) grdSuitou.setRows(mLineCnt + 1);
    // The column layout is the same for every row of a fill: asked once, and
    // the row maker handed over once, not for each of a month's lines.
    const bool madeWhenNeeded = ItemsFillColumns();
    if (madeWhenNeeded)
        grdSuitou.setRowMaker([this](forms::GridModel& model, int r) { MakeRow(model, r); }, 1,
                              kItemCount);
    int32_t n = 0;
    for (int32_t i = 1; i <= mLineCnt; ++i) {
        const SuitouLine& line = mLines[static_cast<std::size_t>(i)];
        if (line.code1 == 0 || line.rowState == data::kRowDeleted) continue;
        FillRow(++n, i, madeWhenNeeded);
    }
    data::gSuitouHenkou[1] = 0;
    // While the search window is open, the scroll position and selection are left alone.
    if (!suitouHooks().isSearchOpen()) {
        // Counts the rows that fit under the heading and above a horizontal scroll bar. With a
        // height of 4760 and a bar of 240, 4240 / 280 gives 15. For 40 filled rows the top row
        // becomes 40 - 15 + 2 = 27, which puts the entry row 41 last in sight.
        int32_t fit = (grdSuitou.height() - kRowHeight - shell::GetTwipsHScroll()) / kRowHeight;
        if (fit < 0) fit = 0;
        if (fit < 2) {
            grdSuitou.setTopRow(n < 3 ? 1 : n);
        } else {
            grdSuitou.setTopRow(fit < n ? n - fit + 2 : 1);
        }
        // The entry row needs a place after the last line. With 29 filled rows of 30, row 30 does
        // not exist yet, so five rows are added before it is marked.
        if (n + 1 >= grdSuitou.rows()) grdSuitou.setRows(grdSuitou.rows() + 5);
        grdSuitou.setTextMatrix(n + 1, 0, " ●");
        grdSuitou.setIsSelected(n + 1, true);
        grdSuitou.select(n + 1, 0);
    }
    // Row -1 stands for all rows, so those added during the fill get the same height.
    grdSuitou.setRowHeight(-1, kRowHeight);
    grdSuitou.setRedraw(true);
    if (mSyukeiDisp == 1) FillSyukeiPane();
}

// Returns 0 when the line has no row, which cannot be mistaken for a hit because row 0 is the
// heading. An index of 0 would match the first row without a line, so callers should pass a real
// line.
int32_t frmSuitouG::RowOfLine(int32_t lineIndex) const {
    for (int32_t r = 1; r < grdSuitou.rows(); ++r)
        if (grdSuitou.rowData(r) == lineIndex) return r;
    return 0;
}

// The list follows the rows from top to bottom and keeps a 0 for each row without a line.
std::vector<int32_t> frmSuitouG::GridLineOrder() const {
    std::vector<int32_t> order;
    for (int32_t r = 1; r < grdSuitou.rows(); ++r) order.push_back(grdSuitou.rowData(r));
    return order;
}

// Lines count from 1, so 0 covers the heading, a row out of range and a row with no line alike.
int32_t frmSuitouG::CurrentRowLine() const {
    const int32_t r = grdSuitou.row();
    if (r <= 0 || r >= grdSuitou.rows()) return 0;
    return grdSuitou.rowData(r);
}

void frmSuitouG::SetBusy(bool busy) {
    forms::Screen().mousePointer = busy ? 11 : 0;
}

void frmSuitouG::SetKoumokuOptPics() {
    // A group counts as shown when at least one of its columns has a width, so a half-hidden pair
    // still has its option on.
    auto shown = [](Item item) { return gSuitouCols()[static_cast<std::size_t>(item)].width != 0; };
    SetOptPicture(chkKoumoku(0), shown(Item::Kounyu) || shown(Item::Tani));
    SetOptPicture(chkKoumoku(1), shown(Item::Pack) || shown(Item::PackSu));
    SetOptPicture(chkKoumoku(2), shown(Item::Kigen));
}

void frmSuitouG::ReadSyukeiHimoku() {
    mHimokuOutTbl = suitouHooks().summaryHimoku(1);
    mHimokuInTbl = suitouHooks().summaryHimoku(0);
    mSyukeiHimoku.clear();
    // Pairs each category's order with its place in the expense table, then sorts the pairs and
    // leaves the table alone. Orders 3, 1, 2 give the places 1, 2, 0, and equal orders keep the
    // table's sequence. The places hold only as long as that table is not rearranged.
    for (std::size_t i = 0; i < mHimokuOutTbl.size(); ++i)
        mSyukeiHimoku.emplace_back(mHimokuOutTbl[i].order, static_cast<int16_t>(i));
    std::stable_sort(mSyukeiHimoku.begin(), mSyukeiHimoku.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
}

// ---- View option, date combos, moves ---------------------------------------------------

void frmSuitouG::optKikan_Click(int16_t index) {
    if (!HasChosenDate() || index == mViewMode) return;
    int16_t cancel = 0;
    if (SuitoHozon(cancel) == 1) {
        // The click may already have changed the look of the options, so a stopped save puts the
        // controls back to the view still in force.
        ApplyViewControls(mViewMode);
        return;
    }
    // The columns change with the view: an editor left open would stand over
    // another column of another line.
    HideInputBox();
    mViewMode = index;
    if (index == 1) {
        // The day view opens on the date of the line under the cursor. This has to be read before
        // ReleaseLines further down, and the date is then brought inside the fiscal year.
        const int32_t current = CurrentRowLine();
        if (current > 0 && mLines[static_cast<std::size_t>(current)].date > 0)
            setWorkingDate(mLines[static_cast<std::size_t>(current)].date);
        NormaliseWorkingDate();
    }
    ApplyViewControls(index);
    grdSuitou.setColWidth(ColOf(Item::Tuki), index == 1 ? 0 : 450);
    if (index == 1) SetYoubi();
    // A setting that cannot be stored brings a message, but the view still changes for now.
    if (!shell::SetIniSuitouDisp(index == 1 ? "1" : "0")) shell::ShowSettingNotSaved("表示");
    ReleaseLines();
    // The combos are refilled for the new view with loading held back; the range is then shown
    // directly below.
    mDateComboFlg = 1;
    SetMonthDayCombo();
    SetDateCombos();
    mDateComboFlg = 0;
    if (index == 0) {
        const int period = cboDate(0).listIndex();
        ShowKikanLabel(static_cast<int16_t>(period + 1));
        if (period >= 0) {
            const data::KikanRec& k = data::gKikanTbl[static_cast<std::size_t>(period)];
            ShowKikan(k.first, k.last);
        }
    } else {
        grdSuitou.setColWidth(ColOf(Item::Hiduke), 0);
        ShowDay(data::gDate);
    }
}

void frmSuitouG::cboDate_Click(int16_t index) {
    if (index == 0 && mViewMode == 0 && cboDate(0).listIndex() >= 0)
        ShowKikanLabel(static_cast<int16_t>(cboDate(0).listIndex() + 1));
    if (!HasChosenDate()) return;
    // The month in force before the click serves twice: choosing it again does nothing, and a
    // stopped save selects it again.
    const std::string workingMonth = MonthEntryText(data::gYear, data::gMonth);
    const int chosenDay =
        cboDate(1).listIndex() >= 0 ? cboDate(1).itemData(cboDate(1).listIndex()) : 0;
    if (index == 0 && cboDate(0).text() == workingMonth) return;
    if (index == 1 && chosenDay == data::gDay) return;
    int16_t cancel = 0;
    if (SuitoHozon(cancel) == 1) {
        // The former value is put back instead of 0, since this click may come from code that is
        // itself holding the flag up.
        const int saved = mDateComboFlg;
        mDateComboFlg = 1;
        if (index == 0) {
            const int m = cboDate(0).findItem(workingMonth);
            if (m >= 0) cboDate(0).setListIndex(m);
        } else {
            cboDate(1).setListIndex(data::gDay - 1);
        }
        mDateComboFlg = static_cast<int16_t>(saved);
        return;
    }
    if (mViewMode == 1) {
        const int monthNo = cboDate(0).itemData(cboDate(0).listIndex());
        // In a year that starts on 15 April, April with day 10 falls before the start. The message
        // names the previous year and the day combo returns to the day in force, or to the year's
        // first or last day if the month was what changed.
        const int32_t d = rt::DateSerial(data::gStartYear, monthNo, chosenDay);
        if (d < data::gStartDate || d > data::gEndDate) {
            const bool before = d < data::gStartDate;
            showNendoOut(static_cast<int16_t>(data::gNendo + (before ? -1 : 1)), before ? 0 : 1);
            // The nested click of the day combo shows the day chosen here.
            const int day =
                index == 1 ? data::gDay : rt::Day(before ? data::gStartDate : data::gEndDate);
            cboDate(1).setListIndex(day - 1);
            return;
        }
    }
    if (index == 0 && mViewMode == 0) {
        const data::KikanRec& k = data::gKikanTbl[static_cast<std::size_t>(cboDate(0).listIndex())];
        data::gYear = k.year;
        data::gMonth = k.month;
        data::gDay = static_cast<int16_t>(rt::Day(rt::Today()));
        // A working date already inside the period stays. Otherwise today's day number is tried in
        // the first month, then in the last, and finally the period's first day is taken. For 25
        // March to 24 April and a 10th, 10 March is too early and 10 April fits.
        if (data::gDate < k.first || data::gDate > k.last) {
            int32_t d = rt::DateSerial(rt::Year(k.first), rt::Month(k.first), data::gDay);
            if (d < k.first || d > k.last)
                d = rt::DateSerial(rt::Year(k.last), rt::Month(k.last), data::gDay);
            if (d < k.first || d > k.last) d = k.first;
            data::gDate = d;
        }
    } else {
        const int monthNo = cboDate(0).itemData(cboDate(0).listIndex());
        // Day 1 lets a month above 12 carry into the next year without the chosen day interfering;
        // the day is then limited for that year and month.
        const int32_t firstOfMonth = rt::DateSerial(data::gStartYear, monthNo, 1);
        const auto year = static_cast<int16_t>(rt::Year(firstOfMonth));
        const auto month = static_cast<int16_t>(rt::Month(firstOfMonth));
        const int16_t day = shell::FncDayLimit(year, month, static_cast<int16_t>(chosenDay));
        // The combo is corrected to the limited day with loading held back, so ShowChosenDate
        // below reads the same date as the working date.
        if (day != chosenDay) {
            const int saved = mDateComboFlg;
            mDateComboFlg = 1;
            cboDate(1).setListIndex(day - 1);
            mDateComboFlg = static_cast<int16_t>(saved);
        }
        setWorkingDate(rt::DateSerial(year, month, day));
    }
    ShowChosenDate();
}

void frmSuitouG::cmdMonth_Click(int16_t index) {
    int16_t cancel = 0;
    if (SuitoHozon(cancel) == 1) return;
    const bool back = index == 0;
    if (mViewMode == 0) {
        const int period = cboDate(0).listIndex();
        // Periods 0 and 11 are the ends of the fiscal year. An unselected combo, at -1, also stops
        // a move back.
        if ((back && period <= 0) || (!back && period >= 11)) {
            showNendoOut(static_cast<int16_t>(data::gNendo + (back ? -1 : 1)), back ? 0 : 1);
            return;
        }
    } else {
        // Month 0 or 13 carries over: one back from January 2025 gives December 2024. The day is
        // limited to that month before the date is held against the year's ends.
        const int32_t firstOfMonth = rt::DateSerial(data::gYear, data::gMonth + (back ? -1 : 1), 1);
        const auto y = static_cast<int16_t>(rt::Year(firstOfMonth));
        const auto m = static_cast<int16_t>(rt::Month(firstOfMonth));
        const int32_t test = rt::DateSerial(y, m, shell::FncDayLimit(y, m, data::gDay));
        if ((back && test < data::gStartDate) || (!back && test > data::gEndDate)) {
            showNendoOut(static_cast<int16_t>(data::gNendo + (back ? -1 : 1)), back ? 0 : 1);
            return;
        }
    }
    mDateComboFlg = 1;
    if (mViewMode == 1) cboDate(1).setListIndex(data::gDay - 1);
    // Both combos are set while loading is held back, so the move costs one load, and a step past
    // either end of the list leaves the month combo where it is.
    const int next = cboDate(0).listIndex() + (back ? -1 : 1);
    if (next >= 0 && next < cboDate(0).listCount()) cboDate(0).setListIndex(next);
    mDateComboFlg = 0;
    ShowChosenDate();
}

void frmSuitouG::cmdDay_Click(int16_t index) {
    int16_t cancel = 0;
    if (SuitoHozon(cancel) == 1) return;
    const bool back = index == 0;
    // The first and last day of the year stop the move, so the date computed below stays inside
    // the year.
    if (back && data::gDate <= data::gStartDate) {
        showNendoOut(static_cast<int16_t>(data::gNendo - 1), 0);
        return;
    }
    if (!back && data::gDate >= data::gEndDate) {
        showNendoOut(static_cast<int16_t>(data::gNendo + 1), 1);
        return;
    }
    const int32_t next = data::gDate + (back ? -1 : 1);
    mDateComboFlg = 1;
    // The month combo moves only when the step crosses a month end: from 30 April to 1 May it goes
    // one entry on, and the day combo goes to index 0.
    if (rt::Month(next) != rt::Month(data::gDate)) {
        const int m = cboDate(0).listIndex() + (back ? -1 : 1);
        if (m >= 0 && m < cboDate(0).listCount()) cboDate(0).setListIndex(m);
    }
    cboDate(1).setListIndex(rt::Day(next) - 1);
    mDateComboFlg = 0;
    setWorkingDate(next);
    ShowChosenDate();
}

}  // namespace cashbook
