// The graph printout: the axis, the grid with its figures, the bars with
// their names standing upright, and the three writers.
#include "reports/PrSelect4Book.h"

#include <algorithm>
#include <cmath>

#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Format.h"
#include "platform/base/Utf8.h"
#include "platform/base/ValueAt.h"
#include "platform/draw/Color.h"
#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "reports/LineGraphBook.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"
#include "shell/basPrint.h"
#include "shell/frmPrCancel.h"

namespace reports {

namespace {

using aggregation::HimokuItem;

// The graph positions and sizes below all build on this page corner. One x unit and one y unit are
// the same length, and y grows down the page.
constexpr float kPageLeft = 10;
constexpr float kPageTop = 10;
// Thirteen slots on an axis 130 wide make a slot 10 wide. The bar widths and offsets in
// PR_GraphData and PR_Graphs are fitted to that, so a change here has to be carried into them.
constexpr int kBarsPerGraph = 13;
constexpr float kGraphX = kPageLeft + 35;
// The foot of the upper and of the lower graph; PR_Graphs picks one by its place on the page, and
// the axis rises 80 from there.
constexpr float kGraphY[2] = {kPageTop + 100, kPageTop + 225};
constexpr float kAxisHeight = 80;
constexpr float kAxisWidth = 130;
constexpr const char* kGothic = "ＭＳ ゴシック";
// Once the rounded top of the axis exceeds this, PR_Graphs counts in units of 10000 yen; at
// exactly 100000000 the figures stay in yen.
constexpr int64_t kManYenFrom = 100000000;

void gothic(double size) {
    prn::Printer& p = prn::printer();
    p.setFontName(kGothic);
    p.setFontSize(size);
}

// Names stand one character under the other; a stroke along the line would
// lie on its side.
std::string upright(char32_t c) {
    if (c == U'-' || c == U'ー' || c == U'－') return "l";
    std::string s;
    rt::utf8Append(s, c);
    return s;
}

std::string figure(double v, bool decimals) {
    return rt::Format(v, decimals ? "###,###,###,###,##0.00" : "###,###,###,###,##0");
}

}  // namespace

// The minimum is rounded by its magnitude, then pushed down to a whole number of steps, a step
// being a tenth of the rounded maximum, so that a grid line falls on the foot of the axis. With
// rounded ends of 3000 and -1000 the step is 300; 1000 leaves a remainder of 100, so the minimum
// becomes -300 * 4 = -1200.
void YMAXMin(int64_t& YMax, int64_t& YMin) {
    YMax = YMax > kScaleCap ? kScaleCap : RoundUpScale(YMax);
    if (YMin < 0) YMin = -RoundUpScale(-YMin);
    const double step = static_cast<double>(YMax) / 10;
    // A step below 1 would become zero as a whole number and make the remainder below a division
    // by zero; such small axes keep the rounded minimum.
    if (step >= 1 && YMin < 0) {
        const auto whole = static_cast<int64_t>(step);
        const int64_t magnitude = -YMin;
        if (magnitude % whole != 0) YMin = -whole * (magnitude / whole + 1);
    }
}

void PrSelect4Book::SetTbl(const std::vector<int32_t>& table) {
    mTbl = table;
}

// Marks the comparison as handed over. comparisonHanded wants this flag as well as enough
// elements, so a table that is too short still draws no comparison.
void PrSelect4Book::PreSetTbl(const std::vector<int32_t>& table) {
    mPreTbl = table;
    mHasPreTbl = true;
}

void PrSelect4Book::SubSetDispIndex(const std::vector<int16_t>& list) {
    mDispIndex = list;
}

// Kind, level and mode stay as they are. The flag goes with the tables, so that a later job
// without a comparison cannot pick up the former one.
void PrSelect4Book::ReleaseTables() {
    mTbl.clear();
    mPreTbl.clear();
    mHasPreTbl = false;
    mDispIndex.clear();
    mList.clear();
}

// A comparison is drawn only from a table that was handed over and holds
// every element the bars read; anything else would read figures that were
// never given. The budget tables come one element longer than the values.
bool PrSelect4Book::comparisonHanded(std::size_t needed) const {
    return mMode != 0 && mHasPreTbl && mPreTbl.size() >= needed;
}

// The ends start at zero and widen moves them outwards, so zero stays on the axis whatever the
// figures are. Balances and cards have their own writers at level 0; at the other levels mOpt2 no
// longer picks the writer.
void PrSelect4Book::PrintBody() {
    YMax = 0;
    YMin = 0;
    if (mSyori == 0 && mOpt2 == 2) {
        PR_Kouza();
    } else if (mSyori == 0 && mOpt2 == 4) {
        PR_Credit();
    } else {
        PR_SuitouGraph();
    }
}

void PrSelect4Book::widen(double v) {
    YMax = std::max(YMax, static_cast<int64_t>(v));
    YMin = std::min(YMin, static_cast<int64_t>(v));
}

// ---- Headings -----------------------------------------------------------------------------

void PrSelect4Book::PR_Midasi(const std::string& title, float periodRight) {
    prn::Printer& p = prn::printer();
    gothic(12);
    shell::PrintTextCenter(kPageLeft, kPageTop, kPageLeft + 180, kPageTop + 8, title);
    gothic(9);
    shell::PrintTextCenter(kPageLeft, kPageTop + 6, periodRight, kPageTop + 11, mKikanText);
    gothic(8);
    shell::PrintTextRight(kPageTop, kPageLeft + 164, kPageTop + 15,
                          "Page : " + std::to_string(p.page()));
    shell::PrintTextLeft(kPageLeft, kPageTop, kPageTop + 6, rt::Trim(shell::gKakeiboName));
}

std::string PrSelect4Book::SuitouTitle() const {
    // The lists count from 1, so the first real entry is element 1; a list holding no more than
    // element 0 gives an empty name.
    const auto firstName = [](const std::vector<HimokuItem>& list) {
        return list.size() > 1 ? rt::Trim(list[1].name) : std::string();
    };
    if (mSyori == 1) return "出納帳の集計グラフ(" + firstName(mList) + ")";
    if (mSyori == 2) {
        const bool expense = mOpt2 == 1;
        const auto& uchiwake = expense ? aggregation::gOutUchiwakeTbl : aggregation::gInUchiwakeTbl;
        return "出納帳の集計グラフ(" + firstName(uchiwake) + "-" + firstName(mList) + ")";
    }
    if (mOpt2 == 1) return "出納帳の集計グラフ(費目-支出)";
    if (mOpt2 == 3) return "出納帳の集計グラフ(自由集計)";
    return "出納帳の集計グラフ(費目-収入)";
}

void PrSelect4Book::PR_SuitouMidasi() {
    PR_Midasi(SuitouTitle(), kPageLeft + 180);
    // The same test decides the bars in PR_SuitouGraph, so heading and graph agree on whether a
    // comparison is shown. The square below has colour 11, the one that writer gives its
    // comparison bars.
    if (!comparisonHanded(mTbl.size())) return;
    static const char* const kLegends[] = {"", "予算との比較", "前月との比較", "前年との比較"};
    prn::Printer& p = prn::printer();
    gothic(9);
    shell::PrintTextLeft(kPageLeft + 146, kPageTop + 11, kPageTop + 16,
                         kLegends[mMode >= 1 && mMode <= 3 ? mMode : 0]);
    p.setDrawStyle(draw::kSolid);
    p.line(kPageLeft + 142, kPageTop + 12, kPageLeft + 145, kPageTop + 15, draw::QBColor(11),
           draw::BoxMode::FilledBox);
    gothic(8);
}

// ---- Grid and bars ------------------------------------------------------------------------

void PrSelect4Book::PR_GraphGrid(float X0, float Y0, int Xnum, const std::string& Tani) {
    prn::Printer& p = prn::printer();
    p.setDrawStyle(draw::kSolid);
    p.setDrawWidth(1);
    const draw::Color black = 0;
    p.line(X0, Y0, X0, Y0 - kAxisHeight, black);
    p.line(X0, Y0, X0 + kAxisWidth, Y0, black);
    // A tenth of the upper end; when nothing lies above zero, the negative side is divided into
    // ten instead. An axis from -1200 to 3000 has a step of 300: ten lines above zero and four
    // below.
    double step = static_cast<double>(YMax) / 10;
    double base = static_cast<double>(YMax);
    if (YMax == 0) {
        step = static_cast<double>(-YMin) / 10;
        base = static_cast<double>(-YMin);
    }
    // A top of 5 gives steps of 0.5, which whole figures could not tell apart, so the labels read
    // 0.50, 1.00 and so on.
    const bool decimals = step < 1;
    const auto label = [&](double y, const std::string& text) {
        shell::PrintTextRight(static_cast<float>(y - 2), X0 - 2, static_cast<float>(y + 2), text);
    };
    double y00 = Y0;
    if (YMin < 0) {
        // YMin is negative, so this lifts the zero line above the foot. From -1200 to 3000 the
        // scale is 80 / 4200 and zero lies about 22.9 above Y0. PR_Graphs works out the same
        // height for the bars; the two must stay alike.
        y00 = Y0 + mScale * static_cast<double>(YMin);
        p.line(X0, y00, X0 + kAxisWidth, y00, black);
        // Rounded, since the step can be a fraction and cutting the quotient off could lose the
        // lowest line.
        const auto lines = step > 0 ? std::llround(static_cast<double>(-YMin) / step) : 0;
        for (int64_t i = 1; i <= lines; ++i) {
            const double y = y00 + step * mScale * static_cast<double>(i);
            p.line(X0, y, X0 + kAxisWidth, y, black);
            label(y, figure(-(base / 10 * static_cast<double>(i)), decimals));
        }
    }
    label(y00, "0");
    const int slots = Xnum - 1;
    for (int i = 1; i <= slots; ++i) {
        const double x = X0 + kAxisWidth / static_cast<float>(Xnum) * static_cast<float>(i);
        p.line(x, y00 - 1, x, y00 + 1, black);
    }
    if (YMax > 0) {
        for (int i = 1; i <= 10; ++i) {
            const double y = y00 - step * mScale * i;
            p.line(X0, y, X0 + kAxisWidth, y, black);
            label(y, figure(base / 10 * i, decimals));
        }
    }
    shell::PrintTextRight(Y0 - 87, X0 - 5, Y0 - 83, Tani);
}

void PrSelect4Book::PR_GraphData(float X0, float Y0, const std::vector<double>& DataTbl, int XIndex,
                                 int Xnum, const std::vector<std::string>& XNameTbl, float Y00,
                                 int DataNum, int NameFlg, float XBarWidth, int ColorType) {
    prn::Printer& p = prn::printer();
    const float slot = kAxisWidth / static_cast<float>(Xnum);
    for (int s = 0; s < Xnum; ++s) {
        const int k = XIndex + s;
        // The last graph may hold fewer than 13 bars: the count given in DataNum ends it, while an
        // element missing from the table is drawn as zero.
        if (k > DataNum - 1) break;
        const float left = X0 + slot * static_cast<float>(s);
        const double value =
            static_cast<std::size_t>(k) < DataTbl.size() ? DataTbl[static_cast<std::size_t>(k)] : 0;
        // ColorType 0 colours the bars by slot, 1 to 13, starting afresh in each graph; another
        // value paints the whole series in one colour.
        const int colour = ColorType != 0 ? ColorType : s + 1;
        p.setDrawStyle(draw::kSolid);
        // For a negative value the far end falls below Y00, so the bar hangs from the zero line.
        p.line(left + 1.5, Y00, left + 1.5 + XBarWidth, Y00 - mScale * value, draw::QBColor(colour),
               draw::BoxMode::FilledBox);
        gothic(8);
        // The comparison series comes with NameFlg 0, because the main series has already written
        // the names of these slots.
        if (NameFlg != 1 || static_cast<std::size_t>(k) >= XNameTbl.size()) continue;
        double y = Y0 + 2;
        const std::string& name = XNameTbl[static_cast<std::size_t>(k)];
        std::size_t pos = 0;
        // utf8Next moves pos on by one character a turn, and the measured height of that character
        // moves y down to the next.
        while (pos < name.size()) {
            const std::string c = upright(rt::utf8Next(name, pos));
            const double h = p.textHeight(c);
            shell::PrintTextCenter(left + 2, static_cast<float>(y), left + 9,
                                   static_cast<float>(y + h), c);
            y += h;
        }
    }
}

// ---- Writers ------------------------------------------------------------------------------

void PrSelect4Book::PR_Graphs(Bars& bars, const std::string& heading, float periodRight,
                              int mainColour, int compareColour, int compareCount) {
    // The order matters: the ends are rounded in yen, then divided together with the bars, and the
    // scale is taken last, so that bars and axis share one unit. In 万円 a bar of 123456789 becomes
    // 12346.
    YMAXMin(YMax, YMin);
    mTani = "(円)";
    if (YMax > kManYenFrom) {
        mTani = "(万円)";
        const auto man = [](double v) { return v == 0 ? 0 : std::nearbyint(v / 10000); };
        YMax = static_cast<int64_t>(man(static_cast<double>(YMax)));
        YMin = static_cast<int64_t>(man(static_cast<double>(YMin)));
        for (double& v : bars.values) v = man(v);
        for (double& v : bars.compare) v = man(v);
    }
    // Both ends can lie near the 32-bit limits: the range is taken in double.
    const double range = static_cast<double>(YMax) - static_cast<double>(YMin);
    // An axis with both ends at zero has no range; a scale of 1 avoids the division by zero.
    mScale = range != 0 ? kAxisHeight / range : 1;
    const auto midasi = [&] {
        if (heading.empty()) {
            PR_SuitouMidasi();
        } else {
            PR_Midasi(heading, periodRight);
        }
    };
    midasi();
    const int last = static_cast<int>(bars.values.size()) - 1;
    // Two bars of 3 share a slot: the main one covers 1.5 to 4.5 and the comparison, shifted by 4,
    // covers 5.5 to 8.5. A bar on its own covers 1.5 to 8.5.
    const float barWidth = bars.withCompare ? 3 : 7;
    int onPage = 0;
    // Runs at least once, so that a table without bars still prints an empty grid. Thirty bars
    // start graphs at 0, 13 and 26, the third on a second page.
    for (int first = 0; first == 0 || first <= last; first += kBarsPerGraph) {
        // Pending events are handled first so that a click on cancel can reach the flag tested
        // next. A cancel returns without ending the document, which is left to the caller.
        forms::DoEvents();
        if (shell::ProFlgCancel() != 0) return;
        if (onPage == 2) {
            prn::printer().newPage();
            shell::PrintInit();
            midasi();
            onPage = 0;
        }
        const float y0 = kGraphY[onPage];
        ++onPage;
        PR_GraphGrid(kGraphX, y0, kBarsPerGraph, mTani);
        const auto y00 =
            static_cast<float>(YMin < 0 ? y0 + mScale * static_cast<double>(YMin) : y0);
        PR_GraphData(kGraphX, y0, bars.values, first, kBarsPerGraph, bars.names, y00, last + 1, 1,
                     barWidth, bars.withCompare ? mainColour : 0);
        if (bars.withCompare)
            PR_GraphData(kGraphX + 4, y0, bars.compare, first, kBarsPerGraph, bars.names, y00,
                         compareCount, 0, 3, compareColour);
    }
}

void PrSelect4Book::PR_SuitouGraph() {
    Bars bars;
    bars.withCompare = comparisonHanded(mTbl.size());
    const auto add = [&](int32_t value, const std::string& name, int32_t compare) {
        bars.values.push_back(value);
        bars.names.push_back(name);
        bars.compare.push_back(compare);
        widen(value);
        // Figures that are not drawn must not stretch the axis.
        if (bars.withCompare) widen(compare);
    };
    if (mSyori == 0 && mOpt2 == 3) {
        const int count = static_cast<int>(mTbl.size()) - 1;
        for (int i = 1; i <= count; ++i) {
            const bool named = static_cast<std::size_t>(i) < aggregation::gJiyuTbl.size();
            add(rt::ValueAt(mTbl, i),
                named ? rt::Trim(aggregation::gJiyuTbl[static_cast<std::size_t>(i)].name) : "",
                rt::ValueAt(mPreTbl, i));
        }
    } else {
        const int count = static_cast<int>(mList.size()) - 1;
        for (int i = 1; i <= count; ++i) {
            // The display list gives the order of the bars, the entry's code the element of the
            // table. If place 1 holds 3 and entry 3 has code 7, the first bar shows mTbl[7]. A
            // place outside the list gives no bar, so the later ones move up.
            const int16_t pos = rt::ValueAt(mDispIndex, i);
            if (pos < 1 || pos > count) continue;
            const HimokuItem& item = mList[static_cast<std::size_t>(pos)];
            const int code = mSyori == 0 ? item.code1 : mSyori == 1 ? item.code2 : item.code3;
            add(rt::ValueAt(mTbl, code), rt::Trim(item.name), rt::ValueAt(mPreTbl, code));
        }
    }
    const int count = static_cast<int>(bars.values.size());
    PR_Graphs(bars, "", kPageLeft + 180, 9, 11, count);
}

void PrSelect4Book::PR_Kouza() {
    // Without accounts nothing is drawn, and the flag at -1 tells the caller so.
    if (data::gKouzaCnt <= 0) {
        shell::FncMsgBox("データが登録されていませんので、印刷処理を行いませんでした。", 0, "");
        shell::setProFlgCancel(-1);
        return;
    }
    Bars bars;
    // Accounts count from 0, unlike the categories; the loop stops at the shorter of count and
    // table.
    for (int i = 0; i < data::gKouzaCnt && static_cast<std::size_t>(i) < data::gKouzaTbl.size();
         ++i) {
        bars.values.push_back(rt::ValueAt(mTbl, i));
        bars.names.push_back(rt::Trim(data::gKouzaTbl[static_cast<std::size_t>(i)].name));
        widen(rt::ValueAt(mTbl, i));
    }
    PR_Graphs(bars, "口座残高残照会", kPageLeft + 168, 0, 0, 0);
}

void PrSelect4Book::PR_Credit() {
    if (data::gCreditCnt <= 0) {
        shell::FncMsgBox("データが登録されていませんので、印刷処理を行いませんでした。", 0, "");
        shell::setProFlgCancel(-1);
        return;
    }
    Bars bars;
    // The comparison has to cover the number of cards, not the size of mTbl. When it does, both
    // series grow together and stay matched by index.
    bars.withCompare = comparisonHanded(static_cast<std::size_t>(data::gCreditCnt));
    for (int i = 0; i < data::gCreditCnt && static_cast<std::size_t>(i) < data::gCreditTbl.size();
         ++i) {
        bars.values.push_back(rt::ValueAt(mTbl, i));
        bars.names.push_back(rt::Trim(data::gCreditTbl[static_cast<std::size_t>(i)].name));
        widen(rt::ValueAt(mTbl, i));
        if (!bars.withCompare) continue;
        bars.compare.push_back(rt::ValueAt(mPreTbl, i));
        widen(rt::ValueAt(mPreTbl, i));
    }
    PR_Graphs(bars, "クレジット使用一覧", kPageLeft + 168, 9, 9,
              static_cast<int>(bars.values.size()));
}

}  // namespace reports
