// The report writer of the environmental printout: what goes on each page
// of a kind, the graph frames and the ruled month table with its labels.
#include <algorithm>

#include "envreports/KankyoPrintBook.h"
#include "platform/base/Bytes.h"
#include "platform/draw/Fonts.h"
#include "platform/print/Printer.h"
#include "shell/basPrint.h"

namespace envreports {

namespace {

// Prints a complete report for the kind in mSyurui, with PR_Kankyou as the way in. Months, units
// and graph rows, or for kind 0 the purchase table, must be handed over first. Kind 0 spreads its
// table over as many pages as it needs, while the other kinds copy the owner's grids and fit on
// one page. On each page the graphs come first, then the ruled table, then its figures. The
// working rows and mGRow are emptied at the end, so the graph rows have to be set again before
// another report of kinds 1 to 4.
constexpr int kPageRows = 12;
constexpr int kGraphRows = 6;

// Each caption ends with an open bracket; the unit and the closing bracket are added when the
// graph is drawn.
struct KindText {
    const char* title;
    std::vector<const char*> captions;  // per graph slot
};

const KindText kKinds[5] = {
    {"購入量の集計", {}},
    {"購入量より環境計算", {" 購入量(", " 料金(", " CO2排出量(", " 窒素排出量("}},
    {"生ごみの集計", {" 重量(", " CO2排出量(", " 窒素排出量("}},
    {"家庭ごみの集計", {" 数量(", " CO2排出量("}},
    {"ＣＯ2、窒素酸化物 排出量の集計", {" 排出量("}},
};

}  // namespace

// Entry i labels table row i + 1. The empty entries stand for the narrow separator rows of the
// layout, so adding or removing a label shifts all those below it against the figures.
std::vector<std::string> KankyoPrintBook::rowLabels(std::int16_t kind) const {
    const std::string unit = mTani.empty() ? std::string() : mTani[0][0];
    switch (kind) {
        case 0:
            return mPageName;
        case 1:
            // Padding in front and cutting from the right keeps the label's width whatever the
            // unit: "Kg" gives nine blanks and "(Kg)".
            return {" 購入量" + rt::AnsiRightB(std::string(13, ' ') + "(" + unit + ")", 13),
                    "   前年度購入量",
                    "",
                    " 料金           (円)",
                    "   前年度料金",
                    "",
                    " ＣＯ2排出量    (Kg)",
                    "   前年度ＣＯ2",
                    "",
                    " 窒素酸化物     (Kg)",
                    "   前年度窒素"};
        case 2:
            return {" 生ごみ個数 大  (個)",
                    " 生ごみ個数 中  (個)",
                    " 生ごみ個数 小  (個)",
                    "",
                    " 重量合計       (Kg)",
                    "   前年度重量",
                    "",
                    " ＣＯ2排出量    (Kg)",
                    "   前年度ＣＯ2",
                    "",
                    " 窒素酸化物     (Kg)",
                    "   前年度窒素"};
        case 3:
            return {" 購入した数量(" + unit + ")",
                    "   前年度数量",
                    " ＣＯ2排出量    (Kg)",
                    "   前年度ＣＯ2",
                    "",
                    " ﾘｻｲｸﾙした数量(" + unit + ")",
                    "   前年度数量",
                    " ＣＯ2排出量    (Kg)",
                    "   前年度ＣＯ2",
                    "",
                    " 捨てた数量(" + unit + ")",
                    "   前年度数量",
                    " ＣＯ2排出量    (Kg)",
                    "   前年度ＣＯ2"};
        case 4:
            return {" ＣＯ2排出量(Kg)", "  窒素酸化物(Kg)"};
        default:
            return {};
    }
}

// Rules both blocks of the table and prints the same row labels in each. It reads mRowY directly,
// so SubSetLayout must have filled it. The font it sets is also the one PR_Hyou prints the figures
// in.
void KankyoPrintBook::PR_HyouWaku(std::int16_t kind) {
    if (mRowCnt < 1) return;
    const std::vector<std::string> labels = rowLabels(kind);
    prn::Printer& p = prn::printer();
    p.setFontName(draw::kMinchoFontName);
    p.setFontSize(9);
    p.setDrawWidth(1);
    p.setDrawStyle(draw::kSolid);
    const int L = mRowCnt;
    auto X = [this](int i) { return mOrgX + mColX[static_cast<size_t>(std::clamp(i, 0, 9))]; };
    auto Y = [this, L](int i) { return mOrgY + mRowY[static_cast<size_t>(std::clamp(i, 0, L))]; };
    const float D = mRowY[static_cast<size_t>(L)] - mRowY[0] + 5;
    // Right edge of the upper block: 7 for six months, 8 for seven. The lower block always runs to
    // edge 9 to hold the year total.
    const int R = mMonthCnt == 12 ? mColCnt - 2 : mColCnt - 1;
    p.line(X(0), Y(0), X(R), Y(L), 0, draw::BoxMode::Box);
    p.line(X(0), Y(0) + D, X(9), Y(L) + D, 0, draw::BoxMode::Box);
    // Together with the rule at edge 7 this makes a double line before the year total.
    p.line(X(7) + 1, Y(0) + D, X(7) + 1, Y(L) + D, 0);
    for (int i = 1; i <= L; ++i) {
        p.line(X(0), Y(i), X(R), Y(i), 0);
        p.line(X(0), Y(i) + D, X(9), Y(i) + D, 0);
    }
    auto throughBoth = [&](float x) {
        p.line(x, Y(0), x, Y(L), 0);
        p.line(x, Y(0) + D, x, Y(L) + D, 0);
    };
    for (int i = 1; i < R; ++i) throughBoth(X(i));
    // With six months the loop above stops at edge 6. The upper block already ends at edge 7 with
    // its box, so only the lower one still needs this rule.
    if (R == 7) p.line(X(7), Y(0) + D, X(7), Y(L) + D, 0);
    // A second rule 1 mm to the left sets the label column off with a double line.
    throughBoth(X(1) - 1);
    for (int i = 1; i < L; ++i) {
        const std::string label =
            static_cast<size_t>(i - 1) < labels.size() ? labels[static_cast<size_t>(i - 1)] : "";
        if (label.empty()) continue;
        shell::PrintTextLeft(X(0), Y(i), Y(i + 1), label);
        shell::PrintTextLeft(X(0), Y(i) + D, Y(i + 1) + D, label);
    }
}

void KankyoPrintBook::frameAndCaption(int slot, float w, float h, const std::string& caption,
                                      float a) {
    const float X = mOrgX + mGraphX[static_cast<size_t>(slot)];
    const float Y = mOrgY + mGraphY[static_cast<size_t>(slot)];
    prn::printer().setDrawStyle(draw::kSolid);
    prn::printer().setDrawWidth(1);
    // Drawn upwards from the slot's position, which is the frame's lower left corner.
    prn::printer().line(X, Y, X + w, Y - h, 0, draw::BoxMode::Box);
    // The caption goes half a text height above the top of the frame.
    if (!caption.empty()) shell::PrintTextLeft(X + 2, Y - h - a / 2, Y - h - a / 2, caption);
}

void KankyoPrintBook::printKind0() {
    prn::Printer& p = prn::printer();
    PR_Header(kKinds[0].title);
    p.setFontSize(8);
    // The six series of a graph share their styles; the second graph reuses
    // the first six.
    mSeries.assign(static_cast<size_t>(std::max<int>(mTblCnt, kGraphRows)), SeriesStyle{});
    // Line width repeats every two series and mark every three, so the six combinations all differ
    // although the colour is the same.
    for (int i = 0; i < kGraphRows; ++i)
        mSeries[static_cast<size_t>(i)] = {1, static_cast<std::int16_t>(i % 2 == 0 ? 1 : 3),
                                           static_cast<std::int16_t>(i % 3)};
    // Rounds up: 13 rows make 2 pages. An empty table still gives one page with header and ruled
    // table.
    const int pages = std::max(1, (mTblCnt + kPageRows - 1) / kPageRows);
    for (int k = 0; k < pages; ++k) {
        const int left = mTblCnt - kPageRows * k;
        auto graph = [&](int slot, int count, int base) {
            if (count <= 0) return;
            SubTblToVal(mTbl, count, base);
            frameAndCaption(slot, 88, 60, "", 0);
            // The legend stands in two columns of three, 40 mm apart. Styles start again at 0 in
            // each graph, while names go on from `base`.
            for (int i = 0; i < count; ++i)
                PR_Hanrei(
                    mSeries, i, mTblName, base + i,
                    mOrgX + mGraphX[static_cast<size_t>(slot)] + 40.0f * static_cast<float>(i / 3),
                    mOrgY + 20 + 7.0f * static_cast<float>(i % 3));
            const float X = mOrgX + mGraphX[static_cast<size_t>(slot)];
            const float Y = mOrgY + mGraphY[static_cast<size_t>(slot)];
            PR_KGraph(mVal, count, mTuki, X + 16, Y - 8, mMonthCnt, mSeries);
        };
        // Six rows go to the left graph and the rest of the page to the right one. With 20 rows
        // the first page draws 6 and 6, the second 6 and 2.
        graph(0, std::min(left, kGraphRows), kPageRows * k);
        if (left > kGraphRows)
            graph(1, std::min(left - kGraphRows, kGraphRows), kPageRows * k + kGraphRows);
        const int t = std::min(left, kPageRows);
        SubTblToHyou(mTbl, t, kPageRows * k);
        // Cleared for each page, so a short last page does not repeat earlier names. PR_HyouWaku
        // takes its labels from here, so this has to come before it.
        mPageName.assign(13, "");
        for (int i = 0; i < t; ++i)
            mPageName[static_cast<size_t>(i)] =
                static_cast<size_t>(kPageRows * k + i + 1) < mTblName.size()
                    ? mTblName[static_cast<size_t>(kPageRows * k + i + 1)]
                    : "";
        PR_HyouWaku(0);
        PR_Hyou(0, mHyou, mTuki);
        if (k + 1 < pages) {
            p.newPage();
            shell::PrintInit();
            // Besides the title, this brings back the graph font, which PR_HyouWaku replaced for
            // the table.
            PR_Header(kKinds[0].title);
            p.setFontSize(8);
        }
    }
}

// Treats a kind outside 0 to 4 as 0, just as PR_Kankyou does, so the job name matches the printed
// title.
std::string KankyoPrintBook::JobTitle() const {
    return kKinds[mSyurui >= 0 && mSyurui <= 4 ? mSyurui : 0].title;
}

void KankyoPrintBook::PR_Kankyou(const IKankyoSource* owner) {
    prn::Printer& p = prn::printer();
    const std::int16_t kind = mSyurui >= 0 && mSyurui <= 4 ? mSyurui : 0;
    shell::PrintInit();
    // Has to come before SubGridToHyou, which copies as many rows as the layout has.
    SubSetLayout(kind);
    p.setFontSize(8);
    // Kind 4 has a single, larger graph. The axes start 16 mm in from the left of the frame and 8
    // mm above its bottom, so these sizes must stay within W and H.
    mGraphH = kind == 4 ? 60 : 40;
    mGraphW = kind == 4 ? 98 : 65;
    SubSetTuki(mTuki);
    if (kind == 0) {
        // Kind 0 prints from the copied table and needs no owner; the other kinds print nothing
        // without one.
        printKind0();
    } else if (owner != nullptr) {
        const KindText& text = kKinds[kind];
        PR_Header(text.title);
        if (kind == 1 || kind == 3) {
            p.setFontSize(12);
            shell::PrintTextLeft(mOrgX, mOrgY + 14, mOrgY + 14,
                                 "【 " + owner->SelectedItem(kind) + " 】");
        }
        // Kind 4 shows its months in grid 2 and its totals in grid 3; the others use grids 0 and
        // 1.
        const std::int16_t first = kind == 4 ? 2 : 0;
        SubGridToHyou(owner->KindGrid(kind, first), owner->KindGrid(kind, first + 1));
        p.setFontSize(8);
        // Measured after the font size is set, since the caption offset depends on it.
        const float a = static_cast<float>(p.textHeight("A"));
        const float W = kind == 4 ? 128 : 88;
        const float H = kind == 4 ? 80 : 60;
        auto gRow = [this](int i) {
            return static_cast<size_t>(i) < mGRow.size() ? mGRow[static_cast<size_t>(i)] : 0;
        };
        auto caption = [&](int slot) {
            const std::string unit =
                static_cast<size_t>(slot) < mTani.size() ? mTani[static_cast<size_t>(slot)][0] : "";
            return std::string(text.captions[static_cast<size_t>(slot)]) + unit + ") ";
        };
        auto origin = [&](int slot) {
            return std::pair{mOrgX + mGraphX[static_cast<size_t>(slot)],
                             mOrgY + mGraphY[static_cast<size_t>(slot)]};
        };
        if (kind == 1 || kind == 2) {
            // This year gets the thick line and the previous year a thin one in the brighter shade
            // of the same colour.
            mSeries = {{1, 3, 1}, {9, 1, 1}};
            const int slots = kind == 1 ? 4 : 3;
            for (int g = 0; g < slots; ++g) {
                const auto [X, Y] = origin(g);
                frameAndCaption(g, W, H, caption(g), a);
                p.setFontSize(8);
                PR_HanreiZen(mSeries, 0, mTani, g, X, Y - 60);
                // Kind 2's first row list entry is the counts by size, which
                // have no graph.
                const int entry = kind == 1 ? g : g + 1;
                // This year's figures, with the previous year in the row below: the first graph of
                // kind 2 uses entry 1 and so rows 5 and 6.
                SubHyouToVal(mHyou, gRow(entry), mVal, 0);
                SubHyouToVal(mHyou, gRow(entry) + 1, mVal, 1);
                PR_KGraph(mVal, 2, mTuki, X + 16, Y - 8, mMonthCnt, mSeries);
            }
        } else if (kind == 3) {
            // Three pairs of this year and previous year, in the order of the legends below; the
            // mark tells the pairs apart.
            mSeries = {{1, 3, 0}, {9, 1, 0}, {2, 3, 1}, {10, 1, 1}, {5, 3, 2}, {13, 1, 2}};
            const char* const legends[2][3] = {{"購入量", "ﾘｻｲｸﾙ量", "廃棄量"},
                                               {"購入分", "ﾘｻｲｸﾙ分", "廃棄分"}};
            for (int g = 0; g < 2; ++g) {
                const auto [X, Y] = origin(g);
                frameAndCaption(g, W, H, caption(g), a);
                for (int q = 0; q < 3; ++q) {
                    // Row entries alternate between quantity and CO2, so graph 0 takes entries 0,
                    // 2 and 4 (rows 1, 6 and 11) and graph 1 takes 1, 3 and 5 (rows 3, 8 and 13).
                    SubHyouToVal(mHyou, gRow(g + 2 * q), mVal, 2 * q);
                    SubHyouToVal(mHyou, gRow(g + 2 * q) + 1, mVal, 2 * q + 1);
                }
                for (int q = 0; q < 3; ++q) {
                    if (static_cast<size_t>(g) < mTani.size())
                        mTani[static_cast<size_t>(g)][1] = legends[g][q];
                    PR_HanreiZen(mSeries, 2 * q, mTani, g, X + 25.0f * static_cast<float>(q),
                                 Y - 60);
                }
                PR_KGraph(mVal, 6, mTuki, X + 16, Y - 8, mMonthCnt, mSeries);
            }
        } else {
            // Kind 4 compares two totals of the same year, so its series are not year pairs and
            // each has its own name.
            mSeries = {{1, 3, 0}, {2, 3, 1}};
            const std::vector<std::string> names{"", "ＣＯ2排出量", "窒素酸化物排出量"};
            const auto [X, Y] = origin(0);
            frameAndCaption(0, W, H, caption(0), a);
            SubHyouToVal(mHyou, gRow(0), mVal, 0);
            SubHyouToVal(mHyou, gRow(1), mVal, 1);
            PR_Hanrei(mSeries, 0, names, 0, X, Y - 80);
            PR_Hanrei(mSeries, 1, names, 1, X + 30, Y - 80);
            PR_KGraph(mVal, 2, mTuki, X + 16, Y - 8, mMonthCnt, mSeries);
        }
        // Comes before PR_Hyou, which prints in the font and size set here.
        PR_HyouWaku(kind);
        PR_Hyou(kind, mHyou, mTuki);
    }
    // The purchase table and the units are kept; only what belongs to this printout is dropped.
    mVal.clear();
    mHyou.clear();
    mTuki.clear();
    mColX = {};
    mRowY.clear();
    mGRow.clear();
}

}  // namespace envreports
