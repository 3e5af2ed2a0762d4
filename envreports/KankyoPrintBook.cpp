// The environmental printout: hand-over copies, the page's rows, the layout
// of each kind, the graph and table primitives and the report writer.
#include "envreports/KankyoPrintBook.h"

#include <algorithm>
#include <cmath>

#include "data/basKakeiInfo.h"
#include "envreports/KankyoSyukeiBook.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Format.h"
#include "platform/draw/Color.h"
#include "platform/draw/Fonts.h"
#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "shell/basKakeiOpen.h"
#include "shell/basPrint.h"
#include "shell/frmPrCancel.h"

namespace envreports {

namespace {

// Turns the figures handed over into text rows and value rows and draws them as line graphs and a
// two-block month table. Kind 0 goes from mTbl to mHyou and mVal directly; the other kinds copy
// the grids to mHyou first and read mVal back out of those texts. SubSetLayout has to run before
// the grid copy and the table drawing, because both depend on mRowCnt. PR_KGraph sets mMax, mMin
// and mScale, which the axis and the lines then share. Page y grows downwards, so a larger figure
// is drawn at a smaller y.
constexpr float kMarkSize = 0.5f;
constexpr int kTableRows = 12;  // rows of one purchase page

// An index outside the vector yields a shared default element instead of failing. That element is
// static, so callers may keep the result as a reference.
template <class T>
const T& at(const std::vector<T>& v, int i) {
    static const T none{};
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : none;
}

float atf(const std::vector<float>& v, int i) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : 0.0f;
}

// Rows may differ in length; a cell outside the table or past the end of its row counts as 0.
std::int32_t cell(const std::vector<std::vector<std::int32_t>>& tbl, int r, int c) {
    if (r < 0 || static_cast<size_t>(r) >= tbl.size()) return 0;
    const auto& row = tbl[static_cast<size_t>(r)];
    return c >= 0 && static_cast<size_t>(c) < row.size() ? row[static_cast<size_t>(c)] : 0;
}

prn::Printer& P() {
    return prn::printer();
}

void line(float x1, float y1, float x2, float y2, int color = 0) {
    P().line(x1, y1, x2, y2, draw::QBColor(color));
}

// The leading digit of the value's single-precision text goes up by one
// unless the rest is zero: 15 gives 20, 100 stays, 0.35 stays. From
// 10,000,000 on the text is in exponent form and the value stays.
float leadingDigitRound(float value) {
    const std::string text = rt::CStr(value);
    const std::string whole = text.substr(0, text.find('.'));
    if (whole.size() <= 1 || rt::Val(whole.substr(1)) == 0) return value;
    const int first = whole[0] - '0';
    // Catches a text that does not begin with a digit, such as one with a minus sign.
    if (first < 0 || first > 9) return value;
    // A leading 9 carries over: 95 gives (9 + 1) * 10 = 100.
    return static_cast<float>((first + 1) * std::pow(10.0, static_cast<double>(whole.size() - 1)));
}

// Offset from the page origin of a graph frame's lower left corner; the frame extends upwards from
// it.
struct Slot {
    float x;
    float y;
};
// `rows` holds the horizontal rules, not the rows: row r lies between rule r and rule r + 1, and
// row 0 carries the month headings. The 1 mm steps are blank separator rows. They still count as
// rows, so the positions must stay in step with the row numbers of MakeGRowTbl and the labels
// printed beside them.
struct Layout {
    std::vector<Slot> slots;
    std::vector<float> rows;
};

Layout layoutOf(std::int16_t kind) {
    switch (kind) {
        case 0: {
            Layout l{{{0, 100}, {92, 100}}, {120}};
            // Adds 13 rules to the first one, which makes one heading row and kTableRows body
            // rows.
            for (float y = 127; y <= 187; y += 5) l.rows.push_back(y);
            return l;
        }
        case 1:
            return {{{0, 80}, {0, 145}, {92, 80}, {92, 145}},
                    {153, 160, 165, 170, 171, 176, 181, 182, 187, 192, 193, 198, 203}};
        case 2:
            return {{{0, 80}, {0, 145}, {92, 145}},
                    {153, 160, 165, 170, 175, 176, 181, 186, 187, 192, 197, 198, 203, 208}};
        case 3:
            return {
                {{0, 100}, {92, 100}},
                {120, 127, 132, 137, 142, 147, 148, 153, 158, 163, 168, 169, 174, 179, 184, 189}};
        case 4:
            return {{{0, 130}}, {160, 167, 172, 177}};
        default:
            return {};
    }
}

}  // namespace

// ---- Hand-over ----------------------------------------------------------------

void KankyoPrintBook::SetTbl(const std::vector<std::vector<std::int32_t>>& Tbl,
                             const std::vector<std::string>& NameTbl, std::int16_t Cnt,
                             std::int16_t NumCnt) {
    // Row 0 stays blank because rows and names count from 1, while the columns move from 1-based
    // to 0-based. The year total in source column months + 1 thus lands at index mMonthCnt, where
    // SubTblToHyou looks for it, provided NumCnt includes it. Source cells that do not exist
    // become 0.
    const auto rows = static_cast<size_t>(std::max<int>(Cnt, 0)) + 1;
    const auto cols = static_cast<size_t>(std::max<int>(NumCnt, 0)) + 1;
    mTbl.assign(rows, std::vector<std::int32_t>(cols));
    mTblName.assign(rows, "");
    for (int i = 1; i <= Cnt; ++i) {
        for (int j = 0; j < NumCnt; ++j)
            mTbl[static_cast<size_t>(i)][static_cast<size_t>(j)] = cell(Tbl, i, j + 1);
        mTblName[static_cast<size_t>(i)] = at(NameTbl, i);
    }
    mTblCnt = Cnt;
}

// pGNum is the highest index, not a count: 3 copies four entries. Entries the source lacks become
// 0.
void KankyoPrintBook::SetGRow(const KGRowTbl& pGRow, std::int16_t pGNum) {
    mGRow.resize(static_cast<size_t>(std::max<int>(pGNum, 0)) + 1);
    for (int i = 0; i <= pGNum; ++i) mGRow[static_cast<size_t>(i)] = at(pGRow, i);
}

// pTNum is the highest index here too; missing entries become a pair of empty texts.
void KankyoPrintBook::SetTani(const KTaniTbl& pTani, std::int16_t pTNum) {
    mTani.resize(static_cast<size_t>(std::max<int>(pTNum, 0)) + 1);
    for (int i = 0; i <= pTNum; ++i) mTani[static_cast<size_t>(i)] = at(pTani, i);
}

void KankyoPrintBook::SetMonths(std::int16_t startMonth, std::int16_t startDay) {
    mStartMonth = startMonth;
    mMonthCnt = MonthCountOf(startDay);
}

void KankyoPrintBook::ClearTables() {
    mHyou.clear();
    mVal.clear();
    mTuki.clear();
    mSeries.clear();
    mTbl.clear();
    mTblName.clear();
    mPageName.clear();
}

// ---- The page's rows ------------------------------------------------------------

void KankyoPrintBook::SubTblToHyou(const std::vector<std::vector<std::int32_t>>& tbl, int rowCnt,
                                   int baseRow) {
    // Starts from blank rows, so a short last page shows nothing of the page before. Row 0 is the
    // heading row and stays empty.
    mHyou.assign(kTableRows + 1, HyouRow{});
    for (int r = 1; r <= std::min(rowCnt, kTableRows); ++r)
        for (int c = 0; c <= mMonthCnt && c < 14; ++c)
            mHyou[static_cast<size_t>(r)][static_cast<size_t>(c)] =
                std::to_string(cell(tbl, baseRow + r, c));
}

// Value rows count from 0 and table rows from 1, hence the extra + 1: with baseRow 12, value row 0
// takes table row 13. Rows beyond rowCnt may keep older values, so the caller has to pass the same
// count to PR_KGraph.
void KankyoPrintBook::SubTblToVal(const std::vector<std::vector<std::int32_t>>& tbl, int rowCnt,
                                  int baseRow) {
    mVal.resize(kTableRows + 1);
    for (int r = 0; r < std::min(rowCnt, kTableRows + 1); ++r)
        for (int c = 0; c <= mMonthCnt && c < 14; ++c)
            mVal[static_cast<size_t>(r)][static_cast<size_t>(c)] =
                static_cast<float>(cell(tbl, baseRow + r + 1, c));
}

// Page rows take the same row numbers as the grid, up to the mRowCnt of the current layout. Column
// 0 of the month grid is skipped, and the year total comes from column 0 of the second grid. Cells
// outside a grid become empty text.
void KankyoPrintBook::SubGridToHyou(const forms::FlexGrid& months, const forms::FlexGrid& totals) {
    mHyou.resize(static_cast<size_t>(std::max<int>(mRowCnt, 1)));
    auto text = [](const forms::FlexGrid& g, int r, int c) {
        return r < g.rows() && c < g.cols() ? g.textMatrix(r, c) : std::string();
    };
    for (int r = 1; r < mRowCnt; ++r) {
        HyouRow& row = mHyou[static_cast<size_t>(r)];
        for (int c = 0; c < mMonthCnt && c < 14; ++c)
            row[static_cast<size_t>(c)] = text(months, r, c + 1);
        // The total sits right behind the months: index 12 with 12 months, index 13, the last
        // place in the row, with 13.
        if (mMonthCnt < 14) row[static_cast<size_t>(mMonthCnt)] = text(totals, r, 0);
    }
}

// Leaves out the year total, which would otherwise stretch the graph's scale. The resize also
// shortens `vals`, so the rows of one graph must be filled in ascending order: filling row 0 after
// row 1 would drop row 1.
void KankyoPrintBook::SubHyouToVal(const std::vector<HyouRow>& hyou, int row,
                                   std::vector<ValRow>& vals, int valRow) const {
    vals.resize(static_cast<size_t>(valRow) + 1);
    const HyouRow& source = at(hyou, row);
    for (int c = 0; c < mMonthCnt && c < 14; ++c)
        vals[static_cast<size_t>(valRow)][static_cast<size_t>(c)] =
            GridValue(source[static_cast<size_t>(c)]);
}

void KankyoPrintBook::SubSetTuki(std::vector<std::string>& tuki) const {
    tuki = MonthNumbers(mStartMonth, mMonthCnt);
}

// ---- Page primitives ------------------------------------------------------------

void KankyoPrintBook::PR_Header(const std::string& title) {
    prn::Printer& p = P();
    p.setFontName(draw::kGothicFontName);
    p.setFontSize(12);
    shell::PrintTextCenter(mOrgX, mOrgY, mOrgX + 180, mOrgY + 8, title);
    p.setFontSize(9);
    shell::PrintTextCenter(mOrgX, mOrgY, mOrgX + 180, mOrgY + 17,
                           PeriodText(data::gStartDate, data::gEndDate));
    p.setFontSize(8);
    // The number is the printer's current page, so the header has to be printed after the page
    // change.
    shell::PrintTextRight(mOrgY, mOrgX + 175, mOrgY + 15, "Page : " + std::to_string(p.page()));
    shell::PrintTextLeft(mOrgX, mOrgY + 3, mOrgY + 3, rt::Trim(shell::gKakeiboName));
}

void KankyoPrintBook::SubSetLayout(std::int16_t kind) {
    mColX[0] = 0;
    // Column edges: the label column is 43 mm wide and each further column 17 mm, so edge 1 is at
    // 43 and edge 9 at 179.
    for (int i = 1; i <= 9; ++i)
        mColX[static_cast<size_t>(i)] = 43.0f + 17.0f * static_cast<float>(i - 1);
    mColCnt = 9;
    const Layout l = layoutOf(kind);
    // An unknown kind keeps the rows and graph slots set before.
    if (l.rows.empty()) return;
    mGraphX.clear();
    mGraphY.clear();
    for (const Slot& s : l.slots) {
        mGraphX.push_back(s.x);
        mGraphY.push_back(s.y);
    }
    mRowY = l.rows;
    // One less than the number of rules: kind 0 has 14 rules and so rows 0 to 12, with mRowCnt 13.
    mRowCnt = static_cast<std::int16_t>(l.rows.size() - 1);
}

// Prints only the texts, in whatever font is set. The months are split over two blocks: 6 and 6,
// or 7 and 6 when there are 13. The lower block lies D below the upper one, which is the table
// height plus a 5 mm gap (72 mm for kind 0), and ends with the year total between edges 7 and 9.
void KankyoPrintBook::PR_Hyou(std::int16_t, const std::vector<HyouRow>& rows,
                              const std::vector<std::string>& labels) {
    if (mRowCnt < 1) return;
    const int block = mMonthCnt == 12 ? 6 : 7;
    const float D = atf(mRowY, mRowCnt) - atf(mRowY, 0) + 5;
    auto X = [this](int i) { return mOrgX + mColX[static_cast<size_t>(std::clamp(i, 0, 9))]; };
    auto Y = [this](int i) { return mOrgY + atf(mRowY, i); };
    for (int i = 0; i < mMonthCnt; ++i) {
        const bool upper = i < block;
        const int col = upper ? i + 1 : i - block + 1;
        const float dy = upper ? 0 : D;
        shell::PrintTextCenter(X(col), Y(0) + dy, X(col + 1), Y(1) + dy, at(labels, i) + " 月");
    }
    shell::PrintTextCenter(X(7), Y(0) + D, X(9), Y(1) + D, "年 合 計");
    for (int r = 1; r < mRowCnt; ++r) {
        const HyouRow& row = at(rows, r);
        for (int c = 0; c < mMonthCnt; ++c) {
            const bool upper = c < block;
            const float dy = upper ? 0 : D;
            // Month c fills the column between edges c + 1 and c + 2 and is set against the right
            // one; the lower block starts again at edge 1.
            shell::PrintTextRight(Y(r) + dy, X(upper ? c + 2 : c - block + 2), Y(r + 1) + dy,
                                  row[static_cast<size_t>(c)]);
        }
        shell::PrintTextRight(Y(r) + D, X(9), Y(r + 1) + D, row[static_cast<size_t>(mMonthCnt)]);
    }
}

// ---- Graphs -------------------------------------------------------------------

void KankyoPrintBook::SubGetMaxMin(const ValRow& row, float& maxValue, float& minValue) const {
    for (int i = 0; i < mMonthCnt && i < 14; ++i) {
        const float v = row[static_cast<size_t>(i)];
        if (maxValue < v) maxValue = v;
        if (minValue > v) minValue = v;
    }
}

void KankyoPrintBook::SubScaleRound(float& maxValue, float& minValue) {
    if (maxValue > 2000000000.0f)
        maxValue = 2000000000.0f;
    else
        maxValue = leadingDigitRound(maxValue);
    if (minValue < 0) minValue = -leadingDigitRound(std::fabs(minValue));
    const float step = maxValue / 10;
    if (step >= 1 && minValue < 0) {
        const double m = std::nearbyint(std::fabs(minValue));
        const double s = std::nearbyint(step);
        // Moves the minimum down to a whole number of steps, so that the lowest rule meets the
        // bottom of the graph. With a maximum of 40 the step is 4, and -5 becomes -(1 + 1) * 4 =
        // -8.
        if (s != 0 && std::fmod(m, s) != 0)
            minValue = -static_cast<float>((std::floor(std::fabs(minValue) / step) + 1) * step);
    }
}

void KankyoPrintBook::PR_KGraph(const std::vector<ValRow>& vals, int seriesCnt,
                                const std::vector<std::string>& labels, float x, float y,
                                int pointCnt, const std::vector<SeriesStyle>& styles) {
    P().setFontSize(8);
    mMax = 0;
    mMin = 0;
    // All series are measured before anything is drawn, as they share one scale. Rounding again
    // after each series refits the minimum when a later series raises the maximum and with it the
    // step.
    for (int s = 0; s < seriesCnt; ++s) {
        SubGetMaxMin(at(vals, s), mMax, mMin);
        SubScaleRound(mMax, mMin);
    }
    // Millimetres per unit: 0 to 100 on a height of 40 gives 0.4. When every figure is 0 the scale
    // is 1, which avoids a division by zero.
    mScale = mMax - mMin > 0 ? mGraphH / (mMax - mMin) : 1;
    // The progress box's cancel is taken here, once per graph.
    forms::DoEvents();
    if (shell::ProFlgCancel() == -1) return;
    PR_KAxis(x, y, pointCnt);
    // Negative figures lift the zero line off the bottom: from -8 to 40 on 40 mm, it lies about
    // 6.7 mm higher.
    const float zeroY = mMin >= 0 ? y : y + mMin * mScale;
    for (int s = 0; s < seriesCnt; ++s)
        PR_KLine(x, y, at(vals, s), pointCnt, labels, zeroY, styles, s);
}

void KankyoPrintBook::PR_KAxis(float x, float y, int tickCnt) {
    prn::Printer& p = P();
    p.setDrawStyle(draw::kSolid);
    p.setFontSize(8);
    line(x, y, x, y - mGraphH);
    line(x, y, x + mGraphW, y);
    float step = mMax / 10;
    // Without positive figures the step comes from the minimum. If both limits are 0 the step
    // stays 0, but then neither labelled loop runs.
    if (step == 0) step = std::fabs(mMin) / 10;
    const char* pattern = step >= 1 ? "###,###,###,###,##0" : "###,###,###,###,##0.00";
    auto label = [&](float at, float value) {
        line(x, at, x + mGraphW, at);
        shell::PrintTextRight(at, x, at, rt::Format(value, pattern));
    };
    float y0 = y;
    if (mMin < 0) {
        y0 = y + mMin * mScale;
        line(x, y0, x + mGraphW, y0);
        const auto n = static_cast<int>(std::nearbyint(std::fabs(mMin / step)));
        for (int i = 1; i <= n; ++i)
            label(y0 + step * mScale * static_cast<float>(i), -(step * static_cast<float>(i)));
    }
    shell::PrintTextRight(y0, x, y0, "0");
    for (int i = 1; i < tickCnt; ++i) {
        // Ticks mark the month positions that PR_KLine uses; the last month falls on the right
        // edge and gets none.
        const float tx = x + mGraphW / static_cast<float>(tickCnt) * static_cast<float>(i);
        line(tx, y0 - 1, tx, y0 + 1);
    }
    if (mMax > 0)
        for (int i = 1; i <= 10; ++i)
            label(y0 - step * mScale * static_cast<float>(i), step * static_cast<float>(i));
}

void KankyoPrintBook::PR_KLine(float x, float y, const ValRow& vals, int pointCnt,
                               const std::vector<std::string>& labels, float zeroY,
                               const std::vector<SeriesStyle>& styles, int s) {
    if (pointCnt < 1) return;
    const SeriesStyle style = at(styles, s);
    const float w = mGraphW / static_cast<float>(pointCnt);
    auto X = [&](int j) { return x + w * static_cast<float>(j + 1); };
    // The index is held at 13, the last element of a value row, in case there are more points than
    // that.
    auto Y = [&](int j) { return zeroY - mScale * vals[static_cast<size_t>(std::min(j, 13))]; };
    auto markAndLabel = [&](int j) {
        PR_Mark(style.mark, X(j), Y(j), style.color, kMarkSize);
        P().setFontSize(8);
        // Month labels hang from the bottom of the graph, not from the zero line, and each series
        // prints them again in the same place.
        shell::PrintTextCenter(X(j) - w, y + 2, X(j) + w, y + 7, at(labels, j));
    };
    for (int j = 0; j + 1 < pointCnt; ++j) {
        P().setDrawWidth(style.width);
        line(X(j), Y(j), X(j + 1), Y(j + 1), style.color);
        markAndLabel(j);
    }
    // The last point starts no segment, so it gets its mark here; with one point this is all that
    // is drawn.
    markAndLabel(pointCnt - 1);
}

void KankyoPrintBook::PR_Mark(int type, float x, float y, int color, float size) {
    if (type == 1) {
        P().circle(x, y, size, draw::QBColor(color));
    } else if (type == 2) {
        line(x - size, y - size, x + size, y + size, color);
        line(x - size, y + size, x + size, y - size, color);
    }
}

// Style and name are indexed separately: in a second graph of kind 0, style 0 goes with name 7.
// Names count from 1, hence k + 1.
void KankyoPrintBook::PR_Hanrei(const std::vector<SeriesStyle>& styles, int s,
                                const std::vector<std::string>& names, int k, float x, float y) {
    const SeriesStyle style = at(styles, s);
    P().setDrawWidth(style.width);
    line(x + 10, y + 4, x + 15, y + 4, style.color);
    PR_Mark(style.mark, x + 10, y + 4, style.color, kMarkSize);
    PR_Mark(style.mark, x + 15, y + 4, style.color, kMarkSize);
    shell::PrintTextLeft(x + 15, y + 4, y + 4, at(names, k + 1));
}

// Expects the previous year's style right behind this year's. Each one-name list begins with a
// blank because PR_Hanrei reads from index 1.
void KankyoPrintBook::PR_HanreiZen(const std::vector<SeriesStyle>& styles, int s,
                                   const KTaniTbl& labels, int k, float x, float y) {
    PR_Hanrei(styles, s, {"", at(labels, k)[1]}, 0, x, y);
    PR_Hanrei(styles, s + 1, {"", "前年度 "}, 0, x, y + 3);
}

}  // namespace envreports
