#include "data/frmKikanSet.h"

#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/forms/ModalBox.h"

namespace data {

namespace {

constexpr int kPeriods = 12;
constexpr int kCombos = 11;  // periods 1-11 end where the user says; period 12 at the year's end
constexpr int kDaysListed = 39;  // a period of 2 to 40 days
constexpr int kRowHeight = 330;
enum Column { kColMonth = 0, kColBlank = 1, kColFirst = 2, kColLast = 3, kColDays = 4 };
enum Button : std::int16_t { kOK = 0, kCancel = 1 };

std::string twoWide(int n) {
    std::string text = std::to_string(n);
    return text.size() < 2 ? " " + text : text;
}

// Month labels in the grid and the combos carry one trailing space.
std::string monthLabel(int year, int month) {
    return KikanLabel(year, month, 0, 1) + " ";
}

std::string dayLabel(std::int32_t date) {
    return KikanLabel(rt::Year(date), rt::Month(date), rt::Day(date), 2);
}

std::int32_t lengthOf(const KikanRec& period) {
    return period.last - period.first + 1;
}

// The day before the same day of the following month.
std::int32_t monthAfter(std::int32_t first) {
    return rt::DateSerial(rt::Year(first), rt::Month(first) + 1, rt::Day(first)) - 1;
}

}  // namespace

std::string KikanLabel(int year, int month, int day, int mode) {
    std::string label = std::to_string(year) + "年" + twoWide(month) + "月";
    if (mode == 2) label += twoWide(day) + "日";
    return label;
}

frmKikanSet::frmKikanSet() : Form("frmKikanSet") {
    layout();
    Load.connect([this] { Form_Load(); });
    cboKaisiMonth.Click.connect([this] { cboKaisiMonth_Click(); });
    cboMonth.connect(&forms::Control::Click, [this](std::int16_t i) { cboMonth_Click(i); });
    cmdEdit.connect(&forms::Control::Click, [this](std::int16_t i) { cmdEdit_Click(i); });
}

void frmKikanSet::layout() {
    setCaption("会計期間の月の区切り");
    setBorderStyle(3);
    setClientSize(5900, 6300);
    lblNendo.add(0).move(120, 120, 5600, 255);
    lblNendo.add(1).move(120, 420, 5600, 255);
    Label1.setCaption("月ごとに記入期間（出納帳や集計の期間）を設定できます");
    Label1.move(120, 720, 5600, 255);
    lblMsg.setCaption("１ヶ月は40日まで設定可能");
    lblMsg.move(120, 1000, 5600, 255);
    grdKikan.move(120, 1320, 5660, 4380);
    grdKikan.setRows(kPeriods + 1);
    grdKikan.setCols(5);
    grdKikan.setFixedRows(1);
    grdKikan.setFixedCols(0);
    grdKikan.setScrollBars(forms::kScrollNone);
    // The end-date column holds a combo: its longest day ("2026年12月31日")
    // with the drop-down arrow beside it.
    constexpr int kWidths[] = {1350, 60, 1700, 1800, 690};
    for (int c = 0; c < 5; ++c) grdKikan.setColWidth(c, kWidths[c]);
    grdKikan.setTextMatrix(0, kColMonth, "月");
    grdKikan.setTextMatrix(0, kColFirst, "区切り");
    grdKikan.setTextMatrix(0, kColDays, "日数");
    cboKaisiMonth.setStyle(2);
    for (int i = 0; i < kCombos; ++i) cboMonth.add(static_cast<std::int16_t>(i)).setStyle(2);
    cmdEdit.add(kOK).setCaption("OK");
    cmdEdit(kOK).move(3060, 5820, 1260, 375);
    cmdEdit.add(kCancel).setCaption("ｷｬﾝｾﾙ");
    cmdEdit(kCancel).move(4500, 5820, 1260, 375);
}

frmKikanSet& theKikanSet() {
    static frmKikanSet window;
    return window;
}

// ---- Load ------------------------------------------------------------------

void frmKikanSet::Form_Load() {
    GetKikanWork(tbl_, nendo_, first_, last_);
    lblNendo(0).setCaption(std::to_string(nendo_) + "年度データの会計期間は");
    lblNendo(1).setCaption(rt::FormatDate(first_, "yyyy年m月d日") + " ～ " +
                           rt::FormatDate(last_, "yyyy年m月d日"));
    grdKikan.setRowHeight(-1, kRowHeight);
    placeCombos();
    CalcKikanTable(first_, tbl_);

    const int year = rt::Year(first_);
    const int month = rt::Month(first_);
    cboKaisiMonth.clear();
    cboKaisiMonth.addItem(monthLabel(year, month));
    const std::int32_t next = rt::DateSerial(year, month + 1, 1);
    cboKaisiMonth.addItem(monthLabel(rt::Year(next), rt::Month(next)));
    const int labelled = cboKaisiMonth.findItem(monthLabel(tbl_[0].year, tbl_[0].month));
    cboKaisiMonth.setListIndex(labelled < 0 ? 0 : labelled);
    showTable();
}

// The combos lie over their cells, wherever the grid puts them.
void frmKikanSet::placeCombos() {
    auto overCell = [this](forms::ComboBox& combo, int r, int c) {
        const forms::CellBox box = grdKikan.cellRect(r, c);
        combo.move(grdKikan.left() + box.left, grdKikan.top() + box.top, box.width, box.height);
    };
    overCell(cboKaisiMonth, 1, kColMonth);
    for (int i = 0; i < kCombos; ++i)
        overCell(cboMonth(static_cast<std::int16_t>(i)), i + 1, kColLast);
}

// Every boundary, first day, combo selection and length as the table says;
// the combos are disabled meanwhile, so their selection rule stays out.
void frmKikanSet::showTable() {
    for (int i = 0; i < kCombos; ++i) {
        forms::ComboBox& combo = cboMonth(static_cast<std::int16_t>(i));
        combo.setEnabled(false);
        fillDays(i);
        showFirstDay(i + 1);
        selectLastDay(i);
        combo.setEnabled(true);
    }
    showFirstDay(kPeriods);
    grdKikan.setTextMatrix(kPeriods, kColFirst, dayLabel(tbl_[kPeriods - 1].first) + " ～ ");
    grdKikan.setTextMatrix(kPeriods, kColLast, dayLabel(tbl_[kPeriods - 1].last));
    showLengths();
}

// The 39 days after the first day of period i + 1.
void frmKikanSet::fillDays(int i) {
    forms::ComboBox& combo = cboMonth(static_cast<std::int16_t>(i));
    combo.clear();
    const std::int32_t first = tbl_[static_cast<std::size_t>(i)].first;
    for (std::int32_t d = first + 1; d <= first + kDaysListed; ++d) {
        combo.addItem(dayLabel(d));
        combo.setItemData(combo.newIndex(), d);
    }
}

void frmKikanSet::selectLastDay(int i) {
    const KikanRec& period = tbl_[static_cast<std::size_t>(i)];
    const std::int32_t index = period.last - period.first - 1;
    cboMonth(static_cast<std::int16_t>(i))
        .setListIndex(index >= 0 && index < kDaysListed ? index : -1);
}

// Period k (1-12) in grid row k.
void frmKikanSet::showFirstDay(int k) {
    grdKikan.setTextMatrix(k, kColFirst,
                           dayLabel(tbl_[static_cast<std::size_t>(k - 1)].first) + " ～");
}

void frmKikanSet::showLengths() {
    for (int k = 1; k <= kPeriods; ++k)
        grdKikan.setTextMatrix(
            k, kColDays, std::to_string(lengthOf(tbl_[static_cast<std::size_t>(k - 1)])) + "日間");
}

// ---- Labels and boundaries -------------------------------------------------

void frmKikanSet::cboKaisiMonth_Click() {
    const int offset = cboKaisiMonth.listIndex() == 1 ? 1 : 0;
    for (int k = 0; k < kPeriods; ++k) {
        const std::int32_t month =
            rt::DateSerial(rt::Year(first_), rt::Month(first_) + offset + k, 1);
        KikanRec& period = tbl_[static_cast<std::size_t>(k)];
        period.year = static_cast<std::int16_t>(rt::Year(month));
        period.month = static_cast<std::int16_t>(rt::Month(month));
        if (k > 0) grdKikan.setTextMatrix(k + 1, kColMonth, monthLabel(period.year, period.month));
    }
}

void frmKikanSet::cboMonth_Click(std::int16_t index) {
    if (!cboMonth(index).enabled()) return;
    if (running_) {
        refused_ = !applyBoundary(index) || refused_;
        return;
    }
    // The user's own choice: the run through the later periods is one change,
    // kept whole or put back whole.
    const KikanTable before = tbl_;
    running_ = true;
    refused_ = false;
    refused_ = !applyBoundary(index) || refused_;
    running_ = false;
    if (refused_) {
        tbl_ = before;
        showTable();
    }
}

// Period i + 1 ends on the chosen day; every later period up to 11 runs a
// month from the day after, and period 12 to the fiscal year's end. False
// when the choice is refused (its message shown).
bool frmKikanSet::applyBoundary(int i) {
    forms::ComboBox& combo = cboMonth(static_cast<std::int16_t>(i));
    if (combo.listIndex() < 0) return true;
    const std::int32_t chosen = combo.itemData(combo.listIndex());
    if (chosen >= last_) {
        forms::ModalMsgBox("会計期間の終了日を超えた日付は設定できません", forms::kOKOnly, "");
        return false;
    }
    KikanRec& period = tbl_[static_cast<std::size_t>(i)];
    KikanRec& next = tbl_[static_cast<std::size_t>(i + 1)];
    period.last = chosen;
    next.first = chosen + 1;
    showFirstDay(i + 2);
    if (i < kCombos - 1) {
        fillDays(i + 1);
        next.last = monthAfter(next.first);
        selectLastDay(i + 1);  // runs this rule for the next period
    }
    const bool accepted = !periodTooLong(i + 2);
    if (next.first >= next.last) next.last = monthAfter(next.first);
    showLengths();
    if (i == kCombos - 1)
        grdKikan.setTextMatrix(kPeriods, kColFirst, dayLabel(next.first) + " ～ ");
    return accepted;
}

// Period k (1-12) longer than 40 days is refused with a message.
bool frmKikanSet::periodTooLong(int k) {
    const KikanRec& period = tbl_[static_cast<std::size_t>(k - 1)];
    if (period.first >= period.last || lengthOf(period) <= kKikanMaxDays) return false;
    forms::ModalMsgBox(std::to_string(period.year) + "年" + std::to_string(period.month) +
                           "月度が 40日を越えてしまいます。元に戻します。",
                       forms::kOKOnly, "");
    return true;
}

// ---- OK and cancel ---------------------------------------------------------

void frmKikanSet::cmdEdit_Click(std::int16_t index) {
    if (index == kOK) {
        if (!checkForOK()) return;
        SetKikanWork(tbl_, nendo_, first_, last_);
    }
    unload();
}

bool frmKikanSet::checkForOK() {
    for (const KikanRec& period : tbl_) {
        if (lengthOf(period) > kKikanMaxDays) {
            forms::ModalMsgBox("会計期間は１ヶ月に４０日以内で設定してください。", forms::kOKOnly,
                               "");
            return false;
        }
        if (period.last > last_) {
            forms::ModalMsgBox("会計期間の最終日を越えている月があります。", forms::kOKOnly, "");
            return false;
        }
    }
    return true;
}

}  // namespace data
