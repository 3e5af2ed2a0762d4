// The period tab's result lists: their layout for each kind and comparison
// with the control states that go with it, the totals, the difference column
// and the purchase list of one card.
#include <algorithm>

#include "aggregation/LedgerScan.h"
#include "aggregation/syukei_frm.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/forms/GridModel.h"

namespace aggregation {

namespace {

// Lays out the period tab's lists and fills in what is derived from their figures.
// SetKikanSyukeiGrid picks the layout from the aggregation kind, the period mode and the
// comparison mode, then sets the option controls to match. The column count it leaves, two or
// four, is the signal SetSagaku later uses to decide whether a list has a difference to show.
// Figures pass through the grids as text, so columns 1 and 2 of lists and totals must be filled
// before SetSagaku runs. SetCreditMeisai reuses list 1 for one card's purchases.
constexpr forms::Color kRed = 192;
constexpr int32_t kGridNameWidth = 1440;
constexpr int32_t kGridAmountWidth = 1080;

// Empties the texts below the header and the row data of every data row.
void clearList(forms::FlexGrid& grid) {
    // Starting at fixedRows keeps the header texts. Row data goes back to 0 because the free rows
    // use it as an index into their table, with 0 meaning no entry.
    for (int32_t r = grid.fixedRows(); r < grid.rows(); ++r) {
        for (int32_t c = 0; c < grid.cols(); ++c) grid.setTextMatrix(r, c, "");
        grid.setRowData(r, 0);
    }
}

// The label goes in last, since the loop also empties column 0.
void clearTotal(forms::FlexGrid& total) {
    for (int32_t r = 0; r < total.rows(); ++r)
        for (int32_t c = 0; c < total.cols(); ++c) total.setTextMatrix(r, c, "");
    total.setTextMatrix(0, 0, "合計金額");
}

// Two columns without a comparison; four with one (the comparison under its
// header and "差額"), the total row following the list's widths.
void setColumns(forms::FlexGrid& grid, forms::FlexGrid& total, bool compare,
                const std::string& compareHeader) {
    // Cutting the count to two drops the comparison and difference columns, and SetSagaku then
    // passes the list over.
    if (!compare) {
        grid.setCols(2);
        total.setCols(2);
        total.setColWidth(0, grid.colWidth(0));
        return;
    }
    grid.setCols(4);
    total.setCols(4);
    total.setColWidth(0, grid.colWidth(0));
    for (int32_t c : {1, 2}) {
        grid.setColWidth(c, kGridAmountWidth);
        total.setColWidth(c, kGridAmountWidth);
    }
    grid.setTextMatrix(0, 2, compareHeader);
    grid.setTextMatrix(0, 3, "差額");
}

}  // namespace

// The names and the figures share a narrow list: the figures give up room
// down to what an amount of millions needs, then the names give way; the
// amounts, the comparison and the difference stay whole, even once the
// list scrolls.
void syukei_frm::FitNameColumn(int16_t g) {
    constexpr int32_t kNarrowestName = 720;
    constexpr int32_t kNarrowestFigure = 900;
    forms::FlexGrid& grid = grdKikanSyukei(g);
    forms::FlexGrid& total = grdTotal(g);
    // What is left for columns once both borders and a scroll bar are taken off; the bar's room is
    // reserved even while none shows, so its appearance hides no figure.
    const int32_t client =
        grid.width() - 2 * forms::FlexGrid::kBorderTwips - forms::FlexGrid::kScrollBarTwips;
    const int32_t count = grid.cols() - 1;
    // Starting width of a figure column: the fixed amount width for columns 1 and 2 of a compared
    // list, the grid's default for the rest.
    const auto designed = [&](int32_t c) {
        return count == 3 && c <= 2 ? kGridAmountWidth : forms::GridModel::kDefaultColWidth;
    };
    int32_t figures = 0;
    for (int32_t c = 1; c <= count; ++c) figures += designed(c);
    int32_t each = kGridAmountWidth;
    // Example with three figure columns: a client width of 4000 leaves 2560 beside a full name, or
    // 853 each, raised to 900; 2700 still fits beside a 720 name, so 900 stands. At 3000, three
    // times 900 exceeds 2280, so each becomes 760 and the name gets 720.
    if (count > 0 && figures > client - kGridNameWidth) {
        each = std::max((client - kGridNameWidth) / count, kNarrowestFigure);
        if (each * count > client - kNarrowestName)
            each = std::max((client - kNarrowestName) / count, 1);
    }
    figures = 0;
    for (int32_t c = 1; c <= count; ++c) {
        // The share is only a ceiling: a column designed narrower keeps its width, and the name
        // column takes what is left over.
        const int32_t width = std::min(designed(c), each);
        grid.setColWidth(c, width);
        total.setColWidth(c, width);
        figures += width;
    }
    const int32_t name = std::max(client - figures, kNarrowestName);
    grid.setColWidth(0, name);
    total.setColWidth(0, name);
}

// List 0 serves every kind; lists 1 and 2 with their totals and titles show only for kind 0. This
// also hides a purchase list that SetCreditMeisai had put in list 1.
void syukei_frm::SetKikanSyukeiGrid() {
    const bool both = mSyukeiKind == 0;
    for (int16_t g : {1, 2}) {
        grdKikanSyukei(g).setVisible(both);
        grdTotal(g).setVisible(both);
        lblTitle(g).setVisible(both);
    }
    if (mSyukeiKind == 2) {
        LayoutCreditGrid();
    } else {
        std::string header;
        if (mHikakuMode == 0 && mKikanMode == 1) header = "前月金額";
        if (mHikakuMode == 0 && mKikanMode == 2) header = "前年金額";
        if (mHikakuMode == 1) header = "予算金額";
        const int16_t last = mSyukeiKind == 0 ? 2 : 1;
        for (int16_t g = 0; g <= last; ++g) LayoutListGrid(g, header);
    }
    // Comes last because it may switch the comparison off, which starts another layout that must
    // not be overwritten by this one.
    ApplyKikanControls();
}

void syukei_frm::LayoutListGrid(int16_t g, const std::string& compareHeader) {
    forms::FlexGrid& grid = grdKikanSyukei(g);
    forms::FlexGrid& total = grdTotal(g);
    clearList(grid);
    grid.setColWidth(0, kGridNameWidth);
    grid.setTextMatrix(0, 0, g == 2 ? "口座名" : "費目");
    grid.setTextMatrix(0, 1, g == 2 ? "残高" : "金額");
    grid.setFixedAlignment(1, forms::kGridAlignCenter);
    grid.setColAlignment(1, forms::kGridAlignRight);
    // The balances keep their two columns whatever the comparison.
    if (mHikakuMode == 2 || g != 2) setColumns(grid, total, mHikakuMode != 2, compareHeader);
    if (mHikakuMode != 2 && g != 2) {
        for (int32_t c : {2, 3}) {
            grid.setFixedAlignment(c, forms::kGridAlignCenter);
            grid.setColAlignment(c, forms::kGridAlignRight);
            total.setColAlignment(c, forms::kGridAlignRight);
        }
    }
    // Follows setColumns so that columns just added to the total row are emptied too.
    clearTotal(total);
    total.setColAlignment(1, forms::kGridAlignRight);
    FitNameColumn(g);
}

void syukei_frm::LayoutCreditGrid() {
    forms::FlexGrid& grid = grdKikanSyukei(0);
    forms::FlexGrid& total = grdTotal(0);
    grid.setColWidth(0, kGridNameWidth);
    clearList(grid);
    grid.setTextMatrix(0, 0, "クレジット名");
    grid.setTextMatrix(0, 1, "金額");
    // The header is used only while a comparison is on. For cards, ApplyKikanControls leaves just
    // the month's comparison with the previous month standing.
    setColumns(grid, total, mHikakuMode != 2, mKikanMode == 1 ? "前月利用" : "前年利用");
    clearTotal(total);
    FitNameColumn(0);
}

void syukei_frm::ApplyKikanControls() {
    const bool range = mKikanMode == 0;
    const bool month = mKikanMode == 1;
    const bool year = mKikanMode == 2;
    const bool household = mSyukeiKind == 0;
    for (int16_t i = 0; i <= 3; ++i) cmb1(i).setVisible(range);
    for (int16_t i = 0; i <= 1; ++i) lbl(i).setVisible(range);
    cmb2(0).setVisible(month);
    Label3.setVisible(month);
    Label9.setVisible(year);
    if (year) {
        Label9.setCaption(std::to_string(rt::Year(data::gStartDate)) + "年" +
                          std::to_string(rt::Month(data::gStartDate)) + "月" +
                          std::to_string(rt::Day(data::gStartDate)) + "日から1年間");
    }
    opt3(0).setCaption(year ? "前年との比較" : "前月との比較");
    opt3(0).setEnabled(month || (year && household));
    opt3(1).setEnabled(!range && household);
    opt3(2).setEnabled(true);
    chkNenDataWrite.setVisible(year && household);
    cmdSyukeiItiran.setVisible(year && household);
    // Disabling an option does not deselect it, so a choice that no longer applies must be moved
    // to "no comparison" here. The budget option needs testing only for a month, since a range and
    // a non-household year are forced already.
    const bool forceNone =
        range || (year && !household) || (month && !household && opt3(1).value());
    // Selecting 比較しない raises its click, which lays the lists out again.
    if (forceNone) opt3(2).setValue(true);
}

// Column 1 takes the current total and column 2 the compared one; SetSagaku reads both back from
// the cell.
void syukei_frm::SetGoukeiCell(int16_t grid, int16_t column, int32_t total) {
    grdTotal(grid).setTextMatrix(0, column, AmountText(total));
}

// Covers lists 0 and 1 only, as balances have no difference column. Income is flagged to Sagaku
// only for list 1 of kind 0.
void syukei_frm::SetSagaku() {
    for (int16_t g = 0; g <= 1; ++g) {
        forms::FlexGrid& grid = grdKikanSyukei(g);
        if (!grid.visible() || grid.cols() < 4) continue;
        const bool incomeSide = mSyukeiKind == 0 && g == 1;
        const auto put = [](forms::FlexGrid& target, int32_t r, const SagakuCell& cell) {
            target.setTextMatrix(r, 3, cell.text);
            // The colour is written for black cells too, otherwise red from an earlier run would
            // stay.
            target.setCell(forms::CellProp::ForeColor, r, 3, r, 3,
                           cell.red ? kRed : forms::kWindowText);
        };
        for (int32_t r = 1; r < grid.rows(); ++r) {
            const std::string& a = grid.textMatrix(r, 1);
            const std::string& c = grid.textMatrix(r, 2);
            // Rows without a name are skipped unless either figure is the overflow text, which
            // still needs its difference cell written.
            if (a != kOverflowText && c != kOverflowText && grid.textMatrix(r, 0).empty()) continue;
            put(grid, r, Sagaku(a, c, incomeSide));
        }
        // The total's difference comes from the two totals, not from adding up column 3, so an
        // overflowed row does not disturb it.
        forms::FlexGrid& total = grdTotal(g);
        if (total.visible() && total.cols() >= 4)
            put(total, 0, Sagaku(total.textMatrix(0, 1), total.textMatrix(0, 2), incomeSide));
    }
}

void syukei_frm::SetCreditMeisai(int32_t from, int32_t to, int16_t cardCode) {
    struct Purchase {
        int32_t date;
        std::string himoku;
        int32_t amount;
    };
    std::vector<Purchase> taken;
    scan::LedgerLine l;
    // The scan starts at the first entry on or after the from date and stops at the first one past
    // the to date, so it relies on key 0 running in date order. Both end dates are included.
    for (bool ok = scan::ledgerFirst(0, scan::KeyValue().i32(from), l); ok && l.date <= to;
         ok = scan::ledgerNext(l)) {
        if (l.cardCode != cardCode || l.cashFlg != 1) continue;
        std::string name;
        data::FncGetHimokuName(4, l.kind, l.code1, l.code2, l.code3, name);
        taken.push_back({l.date, name, l.amount});
    }
    forms::FlexGrid& grid = grdKikanSyukei(1);
    grid.setVisible(true);
    clearList(grid);
    // One extra row for the header; with no purchases only the header remains.
    grid.setRows(static_cast<int32_t>(taken.size()) + 1);
    // Three columns keep this list below the four that SetSagaku looks for, so the amounts in
    // column 2 are never taken for a comparison.
    grid.setCols(3);
    grid.setTextMatrix(0, 0, "日付");
    grid.setTextMatrix(0, 1, "費目");
    grid.setTextMatrix(0, 2, "金額");
    grid.setColWidth(0, 1200);
    grid.setColAlignment(1, forms::kGridAlignLeft);
    grid.setColWidth(1, kGridNameWidth);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const auto r = static_cast<int32_t>(i + 1);
        grid.setTextMatrix(r, 0, rt::FormatDate(taken[i].date, "yyyy/mm/dd"));
        grid.setTextMatrix(r, 1, taken[i].himoku);
        grid.setTextMatrix(r, 2, rt::Format(taken[i].amount, "###,###,##0"));
    }
}

}  // namespace aggregation
