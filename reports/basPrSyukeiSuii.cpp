// The annual trend printout: the hand-over, the year totals, the rows and
// total rows of the three sections and the page frame drawn once a page's
// last row is known.
#include "reports/basPrSyukeiSuii.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "data/basBtrv.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/base/ValueAt.h"
#include "platform/draw/Color.h"
#include "platform/print/Printer.h"
#include "shell/basKakeiOpen.h"
#include "shell/basPrint.h"

namespace reports {

namespace {

using aggregation::HimokuItem;
using aggregation::SuiiRec;
using aggregation::SuiiTable;

// The mark of a saturated sum. A true total of exactly this figure looks the same and prints as
// number signs too.
constexpr int32_t kSat = 2147483647;
constexpr int kYear = aggregation::kSuiiYear;
// The last row for a category that has others after it. Row 34 is kept free for a total row, so a
// section that ends on row 33 still gets its total on the same page.
constexpr int kLastRowOfPage = 33;
constexpr float kHeaderTop = 20;
constexpr float kRowHeight = 5;
constexpr float kMonthLeft = 44;
constexpr float kMonthWidth = 15.7F;
constexpr int kThick = 4;

// Filled by the SetPrSuii calls and read by the print; it lives as long as the program, so values
// from an earlier print stay until they are set again.
struct State {
    SuiiTable tbl, zen, yosan;
    std::vector<int16_t> inOrder, outOrder;
    std::vector<HimokuItem> inList, outList;
    int16_t inCnt = 0, outCnt = 0;
    // The months use elements 1 to 12; the heading does not read element 0.
    std::array<int32_t, 13> from{};
    int16_t count = 12;
    int16_t hikaku = 2;
};

State& state() {
    static State s;
    return s;
}

// X0 .. X5.
constexpr std::array<float, 6> kColX = {15,
                                        15 + 29,
                                        15 + 29 + 188.5F,
                                        15 + 29 + 188.5F + 15,
                                        15 + 29 + 188.5F + 30,
                                        15 + 29 + 188.5F + 45};

// Row 0 is the heading row at 20 and the data rows start at 25; a row ends where rowTop(row + 1)
// begins.
float rowTop(int row) {
    return kHeaderTop + kRowHeight * static_cast<float>(row);
}

// The shared empty record keeps the returned reference valid when a table is short or was not
// handed over.
const SuiiRec& element(const SuiiTable& t, int k) {
    static const SuiiRec empty;
    return k >= 0 && static_cast<std::size_t>(k) < t.size() ? t[static_cast<std::size_t>(k)]
                                                            : empty;
}

// A sum that stops at 2147483647 once it has left the 32-bit range.
void addTo(int32_t& sum, bool& full, int32_t v) {
    // Once full, later amounts are ignored; otherwise a negative one could pull the sum back to a
    // figure that looks valid. 2000000000 plus 200000000 stops at 2147483647, and a further
    // -500000000 leaves it there.
    if (full) return;
    if (rt::addOverflows(sum, v)) {
        sum = kSat;
        full = true;
        return;
    }
    sum += v;
}

enum class Section { Income, Expense, Account };

class TrendPrint {
  public:
    explicit TrendPrint(State& s) : s_(s) {}
    void Print();

  private:
    // Gives a pointer that can be written through, because Print puts the year totals into the
    // comparison table as well. Null means that no comparison is printed.
    SuiiTable* comparison() {
        if (s_.hikaku == 1) return &s_.yosan;
        if (s_.hikaku == 0) return &s_.zen;
        return nullptr;
    }
    void pen(int width, int style) {
        prn::printer().setDrawWidth(width);
        prn::printer().setDrawStyle(style);
    }
    void fontSize(double pt) { prn::printer().setFontSize(pt); }
    void PrSuiiPage(int kind, int q);
    void headerLabels(int row);
    void PrSuiiCellFont(int64_t v);
    void amountCell(float right, int row, int64_t v);
    void dashCell(float left, float right, int row);
    void cells(Section section, int row, const std::function<int32_t(const SuiiRec&)>& value);
    void categoryRow(Section section, int k, int last, const std::string& name,
                     const std::function<int32_t(const SuiiRec&)>& value);
    void totalRow(Section section, const std::string& label,
                  const std::function<int32_t(const SuiiRec&)>& value);
    void sectionHeading(const std::string& heading, double labelSize);

    State& s_;
    int row_ = 0;
    int pageNo_ = 0;
};

void TrendPrint::PrSuiiCellFont(int64_t v) {
    if (v < 1000000) {
        fontSize(7);
    } else if (v < kSat) {
        fontSize(6);
    }
}

// An amount that no 32-bit figure holds, or the saturated one, is shown as
// number signs rather than as a wrong figure.
void TrendPrint::amountCell(float right, int row, int64_t v) {
    // The amount comes in 64 bits since a difference can leave the 32-bit range: 2000000000
    // against -500000000 is 2500000000 and prints as signs. Such a cell keeps the font size set
    // last.
    const bool signs = v >= kSat || v < INT32_MIN;
    if (!signs) PrSuiiCellFont(v);
    const std::string text = signs ? "######" : rt::Format(static_cast<double>(v), "###,###,##0");
    shell::PrintTextRight(rowTop(row), right, rowTop(row + 1), text);
}

void TrendPrint::dashCell(float left, float right, int row) {
    shell::PrintTextCenter(left, rowTop(row), right, rowTop(row + 1), "-");
}

// Fills one row from left to right: twelve months, the year, the compared year and the difference.
// value picks the figure out of a record, so the same code serves categories, accounts and totals.
void TrendPrint::cells(Section section, int row,
                       const std::function<int32_t(const SuiiRec&)>& value) {
    for (int m = 1; m <= 12; ++m) {
        const float left = kMonthLeft + kMonthWidth * static_cast<float>(m - 1);
        amountCell(left + kMonthWidth, row, value(element(s_.tbl, m)));
    }
    const int32_t year = value(element(s_.tbl, kYear));
    amountCell(kColX[3], row, year);
    const SuiiTable* other = comparison();
    if (other == nullptr) {
        dashCell(kColX[3], kColX[4], row);
        dashCell(kColX[4], kColX[5], row);
        return;
    }
    const int32_t compare = value(element(*other, kYear));
    amountCell(kColX[4], row, compare);
    // Balances of opposite sign near the limits differ by more than 32 bits.
    const int64_t d =
        section == Section::Expense ? int64_t{compare} - year : int64_t{year} - compare;
    amountCell(kColX[5], row, d);
}

void TrendPrint::categoryRow(Section section, int k, int last, const std::string& name,
                             const std::function<int32_t(const SuiiRec&)>& value) {
    prn::Printer& p = prn::printer();
    ++row_;
    fontSize(7);
    shell::PrintTextLeft(kColX[0], rowTop(row_), rowTop(row_ + 1), "　" + rt::Trim(name));
    // The line lies on the row's upper edge. In the expense and account sections the first one is
    // solid to part the rows from the heading; the first income row lies directly under the page's
    // heading row.
    pen(1, k == 1 && section != Section::Income ? draw::kSolid : draw::kDot);
    p.line(kColX[0], rowTop(row_), kColX[5], rowTop(row_));
    cells(section, row_, value);
    // The page is closed here when more rows follow. Row 0 belongs to the heading, so the next row
    // lands on 1; after the last category the total row still goes onto this page.
    if (row_ == kLastRowOfPage && k != last) {
        PrSuiiPage(2, kLastRowOfPage + 1);
        row_ = 0;
        pen(1, draw::kSolid);
    }
}

void TrendPrint::totalRow(Section section, const std::string& label,
                          const std::function<int32_t(const SuiiRec&)>& value) {
    prn::Printer& p = prn::printer();
    pen(kThick, draw::kSolid);
    ++row_;
    p.setFillStyle(draw::kFillSolid);
    p.setFillColor(draw::RGB(200, 200, 200));
    p.line(kColX[0], rowTop(row_), kColX[5], rowTop(row_ + 1), 0, draw::BoxMode::Box);
    // The filling is switched off again at once, so that it cannot spread to shapes drawn later.
    // The line after it goes over the grey box to keep the upper edge visible.
    p.setFillStyle(draw::kFillTransparent);
    p.line(kColX[0], rowTop(row_), kColX[5], rowTop(row_));
    fontSize(7);
    shell::PrintTextLeft(kColX[0], rowTop(row_), rowTop(row_ + 1), label);
    cells(section, row_, value);
}

void TrendPrint::sectionHeading(const std::string& heading, double labelSize) {
    prn::Printer& p = prn::printer();
    // A heading needs room for rows below it, so from row 32 on it moves to a new page. The -1
    // makes it land on row 0, the heading row, where the first category then follows on row 1.
    if (row_ >= 32) {
        PrSuiiPage(2, row_ + 1);
        row_ = -1;
    }
    ++row_;
    fontSize(7);
    shell::PrintTextLeft(kColX[0], rowTop(row_), rowTop(row_ + 1), heading);
    // On row 0 the column labels are left out here, because PrSuiiPage writes them there when it
    // closes the page.
    if (row_ > 1) {
        fontSize(labelSize);
        headerLabels(row_);
    }
    pen(kThick, draw::kSolid);
    p.line(kColX[0], rowTop(row_), kColX[5], rowTop(row_));
    pen(1, draw::kSolid);
}

void TrendPrint::headerLabels(int row) {
    const float top = rowTop(row);
    const float bottom = rowTop(row + 1);
    shell::PrintTextCenter(kColX[2], top, kColX[3], bottom, "合　計");
    static const char* const kCompare[] = {"前　年", "予　算", "　　　"};
    static const char* const kDiff[] = {"比　較", "比　較", "　　　"};
    // A mode outside 0 to 2 falls back to the blank labels, in step with the dashes that cells
    // prints without a comparison.
    const int h = s_.hikaku >= 0 && s_.hikaku <= 2 ? s_.hikaku : 2;
    shell::PrintTextCenter(kColX[3], top, kColX[4], bottom, kCompare[h]);
    shell::PrintTextCenter(kColX[4], top, kColX[5], bottom, kDiff[h]);
    for (int m = 1; m <= 12; ++m) {
        const float left = kMonthLeft + kMonthWidth * static_cast<float>(m - 1);
        shell::PrintTextCenter(left, top, left + kMonthWidth, bottom,
                               rt::FormatDate(s_.from[static_cast<std::size_t>(m)], "yyyy年mm月"));
    }
}

// Draws the frame after the rows, since the vertical lines need the foot q, one past the last row
// used. kind 2 goes on to a new page; with 1 the page is the last and the document is left open
// for Print to end.
void TrendPrint::PrSuiiPage(int kind, int q) {
    prn::Printer& p = prn::printer();
    const float bottom = rowTop(q);
    fontSize(15);
    shell::PrintTextCenter(kColX[0], 7, kColX[5], 17,
                           "年　間　推　移 (" + std::to_string(data::gNendo) + "年度)");
    fontSize(10);
    shell::PrintTextLeft(kColX[0], 15, 19, rt::Trim(shell::gKakeiboName));
    shell::PrintTextRight(15, kColX[5], 19,
                          "出力日：" + rt::FormatDate(rt::Today(), "yyyy年mm月dd日"));
    ++pageNo_;
    // The page number sits below the frame: a page filled up to the total on row 34 ends at
    // rowTop(35) = 195, while a foot at 34 ends at 190.
    const float pageTop = q == 35 ? 195 : 190;
    shell::PrintTextRight(pageTop, kColX[5], pageTop + 5, "page : " + std::to_string(pageNo_));
    pen(kThick, draw::kSolid);
    p.line(kColX[0], kHeaderTop, kColX[5], kHeaderTop);
    p.line(kColX[0], kHeaderTop + kRowHeight, kColX[5], kHeaderTop + kRowHeight);
    // Twelve months of 15.7 end at 232.4 and this column line is drawn at 233, so the two make a
    // double line before the year's total.
    for (float x : {kColX[0], kColX[1], kColX[2] + 0.5F, kColX[3], kColX[4], kColX[5]})
        p.line(x, kHeaderTop, x, bottom);
    fontSize(8);
    headerLabels(0);
    for (int m = 1; m <= 12; ++m) {
        const float x = kMonthLeft + kMonthWidth * static_cast<float>(m);
        p.line(x, kHeaderTop, x, bottom);
    }
    p.line(kColX[0], bottom, kColX[5], bottom);
    if (kind == 2) {
        p.newPage();
        // The new page keeps millimetres; the rows set their own pens and sizes.
    }
}

void TrendPrint::Print() {
    prn::Printer& p = prn::printer();
    // A job attribute: the printer goes back to the set-up's orientation when
    // the document ends.
    p.setOrientation(prn::kLandscape);
    shell::PrintInit();
    p.setScaleMode(draw::kMillimetres);
    pageNo_ = 0;
    row_ = 0;
    fontSize(7);
    // The totals must be in the year element before the rows are printed, as the total rows read
    // them from there. The comparison table gets its own.
    PrSuiiYearTotal(s_.tbl);
    if (SuiiTable* other = comparison()) PrSuiiYearTotal(*other);
    shell::PrintTextLeft(kColX[0], rowTop(0), rowTop(1), "収入");
    pen(1, draw::kSolid);

    // Finds the entry shown at place k. An entry that cannot be found gives null, and its row is
    // still printed, with an empty name and -1 as its code.
    const auto code = [](const std::vector<HimokuItem>& list, const std::vector<int16_t>& order,
                         int k) {
        const int16_t pos = static_cast<std::size_t>(k) < order.size()
                                ? order[static_cast<std::size_t>(k)]
                                : int16_t{0};
        return pos >= 0 && static_cast<std::size_t>(pos) < list.size()
                   ? &list[static_cast<std::size_t>(pos)]
                   : nullptr;
    };
    for (int k = 1; k <= s_.inCnt; ++k) {
        const HimokuItem* item = code(s_.inList, s_.inOrder, k);
        const int c = item != nullptr ? item->code1 : -1;
        categoryRow(Section::Income, k, s_.inCnt, item != nullptr ? item->name : "",
                    [c](const SuiiRec& r) { return rt::ValueAt(r.HimokuIn, c); });
    }
    totalRow(Section::Income, "収入合計", [](const SuiiRec& r) { return r.HimokuInTotal; });
    sectionHeading("支出", 8);
    for (int k = 1; k <= s_.outCnt; ++k) {
        const HimokuItem* item = code(s_.outList, s_.outOrder, k);
        const int c = item != nullptr ? item->code1 : -1;
        categoryRow(Section::Expense, k, s_.outCnt, item != nullptr ? item->name : "",
                    [c](const SuiiRec& r) { return rt::ValueAt(r.HimokuOut, c); });
    }
    totalRow(Section::Expense, "支出合計", [](const SuiiRec& r) { return r.HimokuOutTotal; });
    sectionHeading("口座残高", 7);
    // The smaller of count and table size keeps the name lookup in range; k counts rows from 1,
    // the account table from 0.
    const int accounts = std::min<int>(data::gKouzaCnt, static_cast<int>(data::gKouzaTbl.size()));
    for (int k = 1; k <= accounts; ++k) {
        categoryRow(Section::Account, k, accounts,
                    data::gKouzaTbl[static_cast<std::size_t>(k - 1)].name,
                    [k](const SuiiRec& r) { return rt::ValueAt(r.Kouza, k - 1); });
    }
    totalRow(Section::Account, "口座残高合計", [](const SuiiRec& r) { return r.KouzaTotal; });
    PrSuiiPage(1, row_ + 1);
    (void)p.endDoc();
    // The orders are used up by the print, so SetPrSuiiSumTbl has to be called again before the
    // next one.
    s_.inOrder.clear();
    s_.outOrder.clear();
}

}  // namespace

void SetPrSuiiHikaku(int16_t mode) {
    state().hikaku = mode;
}

// Keeps a copy: 0 the values of the year, 1 the previous year, 2 the budget. Another number is
// ignored.
void SetPrSuiiTbl(const SuiiTable& tbl, int16_t which) {
    if (which == 0) state().tbl = tbl;
    if (which == 1) state().zen = tbl;
    if (which == 2) state().yosan = tbl;
}

void SetPrSuiiDispIndex(const std::array<int32_t, 13>& from, int16_t count) {
    state().from = from;
    state().count = count;
}

// 0 sets the income side and 1 the expense side. order counts from 1 and holds places in list;
// count says how many of them are printed and summed.
void SetPrSuiiSumTbl(int16_t which, const std::vector<int16_t>& order,
                     const std::vector<HimokuItem>& list, int16_t count) {
    State& s = state();
    if (which == 0) {
        s.inOrder = order;
        s.inList = list;
        s.inCnt = count;
    } else if (which == 1) {
        s.outOrder = order;
        s.outList = list;
        s.outCnt = count;
    }
}

// Sums the year element over the categories in display order, so one that is not listed stays out
// of the total. The orders and lists must therefore be set first. The sums start from zero, so a
// repeated call with the same lists gives the same result.
void PrSuiiYearTotal(SuiiTable& tbl) {
    // A table too short to hold the year element is left untouched.
    if (tbl.size() <= static_cast<std::size_t>(kYear)) return;
    State& s = state();
    SuiiRec& year = tbl[static_cast<std::size_t>(kYear)];
    const auto total = [](const std::vector<HimokuItem>& list, const std::vector<int16_t>& order,
                          int16_t count, const std::vector<int32_t>& values) {
        int32_t sum = 0;
        bool full = false;
        for (int k = 1; k <= count; ++k) {
            const int16_t pos = static_cast<std::size_t>(k) < order.size()
                                    ? order[static_cast<std::size_t>(k)]
                                    : int16_t{0};
            if (pos < 0 || static_cast<std::size_t>(pos) >= list.size()) continue;
            addTo(sum, full, rt::ValueAt(values, list[static_cast<std::size_t>(pos)].code1));
        }
        return sum;
    };
    year.HimokuInTotal = total(s.inList, s.inOrder, s.inCnt, year.HimokuIn);
    year.HimokuOutTotal = total(s.outList, s.outOrder, s.outCnt, year.HimokuOut);
    int32_t kouza = 0;
    bool full = false;
    for (int j = 0; j < data::gKouzaCnt; ++j) addTo(kouza, full, rt::ValueAt(year.Kouza, j));
    year.KouzaTotal = kouza;
}

// Ends its own document, so the caller's job bracket finds none left to close. The SetPrSuii calls
// have to come before it.
void PrSuiiPrint() {
    TrendPrint(state()).Print();
}

}  // namespace reports
