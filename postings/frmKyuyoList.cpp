/*
 * Gathers one earner's slips, salaries first and bonuses after, and fills one grid with them and
 * another with their sums. ReadKyuyoListRows tries the twelve months for each pay kind through
 * readSlip; Form_Load writes the rows, then sums the columns from the cells it has just filled.
 * The number of salary rows marks where the bonuses begin, both in the vector and, shifted by the
 * heading row, in the grid.
 */
#include "postings/frmKyuyoList.h"

#include <algorithm>

#include "data/basKakeiInfo.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "postings/KyuyoBook.h"
#include "postings/skyuyo.h"
#include "shell/Notify.h"
#include "shell/basFolder.h"
#include "shell/basNendoList.h"

namespace postings {

namespace {

constexpr const char* kListAmountFormat = "###,###,###,##0";

std::string amountText(int32_t amount) {
    return rt::Format(amount, kListAmountFormat);
}

// The slip of a month and pay kind; false when the month has no item record.
bool readSlip(int16_t payKind, int16_t code, const std::string& name, int16_t month,
              KyuyoListRow& row) {
    // The slip kind of this month selects the layout, and the layout supplies the items that the
    // amounts are read into and the totals taken from, so these calls depend on their order.
    const int16_t slipKind = ReadKyuyoSyurui(payKind, code, month);
    std::vector<KyuyoSetItem> items;
    int16_t count = 0;
    ReadKyuyoLayout(code, slipKind, items, count);
    int16_t payDay = 0;
    // A pay day of 0 also counts as no slip, since no date could be built from it.
    if (!ReadKyuyoKingaku(month, payDay, payKind, code, items, count) || payDay == 0) return false;
    FncKyuyoTotal(row.net, row.income, row.expense, row.deposit, items, count);
    // Only month and day are known so far. The start year is tried first, and a date before the
    // start of the fiscal year moves on by one: with a start of 21 April 2002, 25 April stays in
    // 2002, while 10 April and 25 January fall in 2003.
    int year = data::gStartYear;
    if (rt::DateSerial(year, month, payDay) < data::gStartDate) ++year;
    const int32_t payDate = rt::DateSerial(year, month, payDay);
    row.payKind = payKind;
    row.date = shell::MonthItemText(year, month) + shell::DayItemText(payDay);
    row.posted = KyuyoBook::FncKyuyoTenkiCheck(payKind, name, code, payDate);
    return true;
}

}  // namespace

// The sort compares the date text, which follows the calendar because a one-digit month is padded
// with a space: "2002年 4月25日" comes before "2002年12月25日".
std::vector<KyuyoListRow> ReadKyuyoListRows(int16_t code, const std::string& name,
                                            int& salaryRows) {
    std::vector<KyuyoListRow> rows;
    for (int16_t month = 1; month <= 12; ++month) {
        KyuyoListRow row;
        if (readSlip(kPaySalary, code, name, month, row)) rows.push_back(row);
    }
    // The months were read from January; the rows follow the fiscal year.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const KyuyoListRow& a, const KyuyoListRow& b) { return a.date < b.date; });
    // Counted between the two loops, because once the bonuses are added the size covers both
    // kinds.
    salaryRows = static_cast<int>(rows.size());
    for (int16_t month = 1; month <= 12; ++month) {
        KyuyoListRow row;
        if (readSlip(kPayBonus, code, name, month, row)) rows.push_back(row);
    }
    return rows;
}

frmKyuyoList& theKyuyoList() {
    static frmKyuyoList window;
    return window;
}

frmKyuyoList::frmKyuyoList() : Form("frmKyuyoList") {
    setCaption("給与明細の一覧");
    setBorderStyle(3);
    setClientSize(8610, 5235);
    lbl.setCaption("給与明細の名前：");
    lbl.move(120, 90, 1560, 225);
    lblName.move(1695, 90, 4000, 225);
    grdList1.setRows(17);
    grdList1.setCols(8);
    grdList1.setFixedRows(1);
    grdList1.setFixedCols(0);
    grdList2.setRows(3);
    grdList2.setCols(7);
    grdList2.setFixedRows(0);
    grdList2.setFixedCols(1);
    grdList2.setScrollBars(forms::kScrollNone);
    // The slips show in whole rows, and the totals all three, 総合計 included.
    const int32_t border = 2 * forms::FlexGrid::kBorderTwips;
    const int32_t row = grdList1.rowHeight(0);
    grdList1.move(90, 315, 8430, border + (3435 - border) / row * row);
    grdList2.move(90, 3765, 8430, border + grdList2.rows() * row);
    cmdClose.setCaption("閉じる");
    cmdClose.move(7290, 4725, 1230, 375);
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&lbl, &lblName, &grdList1, &grdList2, &cmdClose})
        c->setFontName("ＭＳ ゴシック");
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int16_t& c) { Form_Unload(c); });
    cmdClose.Click.connect([this] { unload(); });
}

void frmKyuyoList::TitleSet() {
    static const char* const kHeads[] = {"月",       "日",           "種類",       "収入合計",
                                         "支出合計", "口座預入合計", "差引き残高", "転記"};
    // Column 1 is only 7 twips wide and gets no values, as the date in column 0 already holds the
    // day.
    static const int32_t kWidths[] = {1620, 7, 540, 1350, 1350, 1350, 1350, 540};
    for (int c = 0; c < 8; ++c) {
        grdList1.setTextMatrix(0, c, kHeads[c]);
        grdList1.setColWidth(c, kWidths[c]);
    }
    grdList1.setColAlignment(0, 4);
    static const int32_t kTotalWidths[] = {1620, 540, 1350, 1350, 1350, 1350, 810};
    static const char* const kTotalHeads[][2] = {
        {"合計", "給与"}, {"合計", "賞与"}, {"総合計", ""}};
    for (int c = 0; c < 7; ++c) grdList2.setColWidth(c, kTotalWidths[c]);
    for (int r = 0; r < 3; ++r) {
        grdList2.setTextMatrix(r, 0, kTotalHeads[r][0]);
        grdList2.setTextMatrix(r, 1, kTotalHeads[r][1]);
    }
}

void frmKyuyoList::Form_Load() {
    shell::gSubForms->Add(*this);
    lblName.setCaption(mNamae);
    TitleSet();
    int salaryRows = 0;
    const std::vector<KyuyoListRow> rows = ReadKyuyoListRows(mNamaeCode, mNamae, salaryRows);
    int32_t r = 1;
    for (const KyuyoListRow& row : rows) {
        // The grid is built with 17 rows, one of them the heading, so 16 slips fit, but two kinds
        // over twelve months can give 24. A seventeenth slip has r = 17 and adds a row before its
        // cells are written.
        if (r >= grdList1.rows()) grdList1.setRows(grdList1.rows() + 1);
        grdList1.setTextMatrix(r, 0, row.date);
        grdList1.setTextMatrix(r, 2, KyuyoWord(row.payKind));
        grdList1.setTextMatrix(r, 3, amountText(row.income));
        grdList1.setTextMatrix(r, 4, amountText(row.expense));
        grdList1.setTextMatrix(r, 5, amountText(row.deposit));
        grdList1.setTextMatrix(r, 6, amountText(row.net));
        grdList1.setTextMatrix(r, 7, row.posted ? "済み" : "");
        ++r;
    }
    const auto bonusRows = static_cast<int16_t>(rows.size() - static_cast<size_t>(salaryRows));
    // Columns 2 to 5 of the totals match columns 3 to 6 of the slips, which have the extra day
    // column. The sums take a first row and a row count: with 12 salaries and 2 bonuses, 12 rows
    // from row 1 and 2 rows from row 13.
    for (int16_t c = 2; c <= 5; ++c) {
        const int32_t salary = shell::FncGridSum(grdList1, static_cast<int16_t>(c + 1), 1,
                                                 static_cast<int16_t>(salaryRows));
        const int32_t bonus = shell::FncGridSum(grdList1, static_cast<int16_t>(c + 1),
                                                static_cast<int16_t>(salaryRows + 1), bonusRows);
        grdList2.setTextMatrix(0, c, amountText(salary));
        grdList2.setTextMatrix(1, c, amountText(bonus));
        // Adds the two totals written just above, so it must come after them.
        grdList2.setTextMatrix(2, c, amountText(shell::FncGridSum(grdList2, c, 0, 2)));
    }
}

void frmKyuyoList::Form_Unload(int16_t& /*cancel*/) {
    shell::gSubForms->Remove(name());
}

}  // namespace postings
