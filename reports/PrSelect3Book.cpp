// The aggregation lists: the page heading, the column and page breaks, and
// the four writers.
#include "reports/PrSelect3Book.h"

#include "categories/HimokuReader.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Format.h"
#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "reports/basPrSyukeiSuii.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"
#include "shell/basPrint.h"
#include "shell/frmPrCancel.h"

namespace reports {

namespace {

using aggregation::HimokuItem;

constexpr float kL = 10;  // left margin
constexpr float kT = 10;  // top margin
constexpr float kColumnWidth = 90;
// The body starts at 25. Rows count from 0, so 48 rows of 5 and 30 rows of 8 both end at 25 + 240
// = 265, which leaves 5 units above the frame bottom at 270.
constexpr float kBodyTop = kT + 15;
constexpr float kFrameBottom = kT + 260;
constexpr float kSyuusiRow = 5;
constexpr float kItiranRow = 8;
constexpr int kSyuusiLastRow = 47;
constexpr int kItiranLastRow = 29;
constexpr const char* kMincho = "ＭＳ 明朝";

void font(double size, bool bold) {
    prn::Printer& p = prn::printer();
    p.setFontName(kMincho);
    p.setFontSize(size);
    p.setFontBold(bold);
}

// Column 0 starts at 10 and column 1 at 100, where PR_Midasi draws the dividing line.
float columnX(int column) {
    return kL + kColumnWidth * static_cast<float>(column);
}

float rowTop(int row, float height) {
    return kBodyTop + height * static_cast<float>(row);
}

// An index outside the table counts as 0, so a code or row without a stored sum prints as 0.
int32_t at(const std::vector<int32_t>& v, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < v.size()
               ? v[static_cast<std::size_t>(index)]
               : 0;
}

const HimokuItem* entry(const std::vector<HimokuItem>& list, int index) {
    return index >= 0 && static_cast<std::size_t>(index) < list.size()
               ? &list[static_cast<std::size_t>(index)]
               : nullptr;
}

int16_t orderAt(const std::vector<int16_t>& order, int k) {
    return k >= 0 && static_cast<std::size_t>(k) < order.size() ? order[static_cast<std::size_t>(k)]
                                                                : 0;
}

// Pending window events are run first, so that a cancel the user has just asked for can reach the
// flag before it is read.
bool cancelled() {
    forms::DoEvents();
    return shell::ProFlgCancel() != 0;
}

}  // namespace

std::string KikanText() {
    // Numbers are not padded: April prints as 4月, not 04月.
    const auto n = [](int16_t v) { return std::to_string(v); };
    return "(" + n(data::GetFrYear()) + "年" + n(data::GetFrMonth()) + "月" + n(data::GetFrDay()) +
           "日から" + n(data::GetToYear()) + "年" + n(data::GetToMonth()) + "月" +
           n(data::GetToDay()) + "日まで)";
}

std::string ItiranAmount(int32_t amount) {
    const std::string text = rt::Format(static_cast<double>(amount), "###,###,###,###,##0");
    // 2147483647 is where saturating sums stop, so it stands for a figure too large to show and is
    // printed as number signs.
    return text == "2,147,483,647" ? "#########" : text;
}

// Entry i belongs to row i, counted from 0. The last entry is not copied and stays 0: {5, 7, 9} is
// kept as {5, 7, 0}, so the figures to print must come before it.
void PrSelect3Book::SetTbl(const std::vector<int32_t>& table) {
    mTbl.assign(table.empty() ? 1 : table.size(), 0);
    for (std::size_t i = 0; i + 1 < table.size(); ++i) mTbl[i] = table[i];
    mHasTbl = !table.empty();
}

// Here the rows count from 1. Entry 0 is not copied, and {0, 100, 200} gives two rows.
void PrSelect3Book::SetFreeTbl(const std::vector<int32_t>& table) {
    mTbl.assign(table.empty() ? 1 : table.size(), 0);
    for (std::size_t i = 1; i < table.size(); ++i) mTbl[i] = table[i];
    mHasTbl = !table.empty();
}

void PrSelect3Book::SubSetDispIndex(int16_t which, const std::vector<int16_t>& list) {
    if (which == 0) mInJun = list;
    if (which == 1) mOutJun = list;
}

void PrSelect3Book::SetHimokuLists(const std::vector<HimokuItem>& in, int16_t inCnt,
                                   const std::vector<HimokuItem>& out, int16_t outCnt) {
    // Kept as copies, from which PR_SyuusiItiran refills the shared category lists before it sums.
    mInList = in;
    mInCnt = inCnt;
    mOutList = out;
    mOutCnt = outCnt;
}

// The category lists and their counts stay. With mHasTbl false, PR_JiyuItiran reports that there
// is no data until a table is set again.
void PrSelect3Book::ReleaseTables() {
    mTbl.clear();
    mHasTbl = false;
    mInJun.clear();
    mOutJun.clear();
    mSlips.clear();
    mSlipCnt = -1;
}

void PrSelect3Book::noData() {
    shell::FncMsgBox("データが登録されていませんので、印刷処理を行いませんでした。", 0, "");
    // Callers learn of the refusal through this flag: PrintBody tests it before it starts the
    // second list.
    shell::setProFlgCancel(-1);
}

// The two switches matter only for mOpt1 0, where either list or both can be printed; the other
// choices ignore them.
void PrSelect3Book::PrintBody(bool syuusi, bool kouza) {
    switch (mOpt1) {
        case 0:
            if (syuusi) PR_SyuusiItiran();
            // A list that refused has discarded the job; the next would only
            // say so a second time.
            if (kouza && shell::ProFlgCancel() == 0) {
                // The second list needs a page of its own only if the first one was printed;
                // otherwise the current page is still unused.
                if (syuusi) {
                    prn::printer().newPage();
                    shell::PrintInit();
                }
                PR_KouzaItiran();
            }
            break;
        case 2:
            PR_CreditItiran();
            break;
        case 3:
            PR_JiyuItiran();
            break;
        case 4:
            PrSuiiPrint();
            break;
        default:
            break;
    }
}

// ---- Page frame ---------------------------------------------------------------------------

void PrSelect3Book::PR_Midasi(const std::string& title) {
    prn::Printer& p = prn::printer();
    // font sets the weight each time, so the current one is read here and passed on. A page break
    // in the middle of a list therefore keeps the list's weight. The size is left at 8, which is
    // why the row writers set their own font.
    const bool bold = p.fontBold();
    font(12, bold);
    shell::PrintTextCenter(kL, kT, kL + 180, kT + 8, title);
    font(9, bold);
    shell::PrintTextCenter(kL, kT + 6, kL + 180, kT + 11, mKikanText);
    font(8, bold);
    shell::PrintTextRight(kT, kL + 180, kT + 15, "Page : " + std::to_string(p.page()));
    p.setDrawStyle(draw::kSolid);
    p.setDrawWidth(1);
    p.line(kL + 90, kBodyTop, kL + 90, kFrameBottom);
    shell::PrintTextLeft(kL, kT, kT + 6, rt::Trim(shell::gKakeiboName));
}

// Makes room for a block of rows that must stay together and leaves the cell where the block
// begins; moving past it is up to the writers. With lastRow 47, a block of 2 fits at row 46, but
// at row 47 it goes to the top of the next column. After column 1 a new page with its heading is
// started. The result is true in every case, so a false from nextRow means cancelled.
bool PrSelect3Book::fitRows(Cell& at, int rows, int lastRow, const std::string& title) {
    if (at.row + rows - 1 > lastRow) {
        ++at.column;
        at.row = 0;
    }
    if (at.column > 1) {
        prn::printer().newPage();
        shell::PrintInit();
        PR_Midasi(title);
        at = {};
    }
    return true;
}

bool PrSelect3Book::nextRow(Cell& at, int lastRow, const std::string& title) {
    // Tested before making room, so that no new page is started once the user has cancelled.
    if (cancelled()) return false;
    return fitRows(at, 1, lastRow, title);
}

// ---- 収支集計 -----------------------------------------------------------------------------

void PrSelect3Book::PR_SyuusiItiran() {
    prn::printer().setFontBold(false);
    // One side without categories still has a list worth printing.
    if (mInCnt <= 0 && mOutCnt <= 0) {
        noData();
        return;
    }
    static const char* const kTitles[] = {"費目別の集計(費目)", "費目別の集計(費目＋内訳)",
                                          "費目別の集計(費目＋内訳＋内訳２)"};
    // A depth outside 1 to 3 takes the first title.
    const std::string title = kTitles[mDepth >= 1 && mDepth <= 3 ? mDepth - 1 : 0];
    PR_Midasi(title);
    int32_t from = 0;
    int32_t to = 0;
    data::GetFrToDate(from, to);
    // The sub-item lists are built from the engine's category lists, which
    // other windows refill for their own sums.
    aggregation::gInHimokuTbl = mInList;
    aggregation::gInHimokuCnt = mInCnt;
    aggregation::gOutHimokuTbl = mOutList;
    aggregation::gOutHimokuCnt = mOutCnt;
    std::vector<int32_t> outSums;
    std::vector<int32_t> inSums;
    int32_t outTotal = 0;
    int32_t inTotal = 0;
    // The 内訳 rows of every category come from the same pass over the
    // range, and their names from one read of the category file.
    aggregation::UchiwakeSums subSums;
    // The sub-item sums are asked for only from depth 2 on; at depth 1 the null pointer leaves
    // them out.
    aggregation::SyukeiHimoku(from, to, {mOutList, mOutCnt, mInList, mInCnt}, shell::gSyukeiMode,
                              outSums, inSums, outTotal, inTotal, mSlips, mSlipCnt,
                              mDepth >= 2 ? &subSums : nullptr);
    categories::HimokuSnapshot snapshot;
    // Both sections write through this one cell, so the expenses go on below the income total
    // instead of starting a new page.
    Cell cell;
    PR_SyuusiSection(0, cell, title, inSums, inTotal, subSums, snapshot);
    // The section returns nothing, so a cancel inside it can only be seen from the flag.
    if (shell::ProFlgCancel() != 0) return;
    PR_SyuusiSection(1, cell, title, outSums, outTotal, subSums, snapshot);
}

// Prints one side as a boxed heading, the category rows with up to two nested levels, and a total.
// Rows follow the display order, while amounts are looked up by code: pos selects the entry in the
// list, and its code1 selects the sum. A cancel returns at once, so the total line is not printed.
void PrSelect3Book::PR_SyuusiSection(int16_t kind, Cell& cell, const std::string& title,
                                     const std::vector<int32_t>& sums, int32_t total,
                                     const aggregation::UchiwakeSums& subSums,
                                     categories::HimokuSnapshot& snapshot) {
    prn::Printer& p = prn::printer();
    // The heading takes two rows and is kept in one piece. At row 0 its box runs from 28 to 34,
    // inside the 10 units of those rows.
    fitRows(cell, 2, kSyuusiLastRow, title);
    const float x = columnX(cell.column);
    const float top = rowTop(cell.row, kSyuusiRow) + 3;
    const float bottom = rowTop(cell.row + 2, kSyuusiRow) - 1;
    p.setDrawStyle(draw::kSolid);
    p.setDrawWidth(1);
    p.line(x + 2, top, x + 27, bottom, std::nullopt, draw::BoxMode::Box);
    font(11, false);
    shell::PrintTextCenter(x + 2, top, x + 27, bottom, kind == 0 ? " 収　入 " : " 支　出 ");
    cell.row += 2;

    const std::vector<HimokuItem>& list = kind == 0 ? mInList : mOutList;
    const std::vector<int16_t>& jun = kind == 0 ? mInJun : mOutJun;
    const int16_t count = kind == 0 ? mInCnt : mOutCnt;
    const std::vector<HimokuItem>& subs =
        kind == 0 ? aggregation::gInUchiwakeTbl : aggregation::gOutUchiwakeTbl;
    // The counts and tables are bound as references because SetUchiwakeTbl and SetUchiwake2Tbl
    // fill the shared ones inside the loop; copies taken here would hold the contents from before
    // those calls.
    const int16_t& subCnt = kind == 0 ? aggregation::gInUchiwakeCnt : aggregation::gOutUchiwakeCnt;
    const std::vector<HimokuItem>& subs2 =
        kind == 0 ? aggregation::gInUchiwake2Tbl : aggregation::gOutUchiwake2Tbl;
    const int16_t& sub2Cnt =
        kind == 0 ? aggregation::gInUchiwake2Cnt : aggregation::gOutUchiwake2Cnt;
    for (int k = 1; k <= count; ++k) {
        const int16_t pos = orderAt(jun, k);
        const HimokuItem* himoku = entry(list, pos);
        if (himoku == nullptr) continue;
        if (!nextRow(cell, kSyuusiLastRow, title)) return;
        PR_SyuusiGyou(cell, 0, rt::Trim(himoku->name), at(sums, himoku->code1));
        if (mDepth < 2) continue;
        std::vector<int16_t> order;
        aggregation::SetUchiwakeTbl(pos, kind, order, &snapshot);
        // A category with a single sub-item, or none, gets no sub-rows; its own row already stands
        // for it. The same holds one level down.
        if (subCnt <= 1) continue;
        // The sub-item tables count from 1, so the index subCnt is the last entry, and its code2
        // goes along with the request. The result is indexed by code2, not by position.
        const std::vector<int32_t> byCode2 =
            subSums.Uchiwake(kind, himoku->code1, subs[static_cast<std::size_t>(subCnt)].code2);
        // The loop works on copies, so its entries and its end stay fixed while SetUchiwake2Tbl
        // works on the shared tables.
        const std::vector<HimokuItem> subList = subs;
        const int16_t subCount = subCnt;
        for (int j = 1; j <= subCount; ++j) {
            const int16_t subPos = orderAt(order, j);
            const HimokuItem* sub = entry(subList, subPos);
            if (sub == nullptr) continue;
            if (!nextRow(cell, kSyuusiLastRow, title)) return;
            PR_SyuusiGyou(cell, 1, rt::Trim(sub->name), at(byCode2, sub->code2));
            if (mDepth < 3) continue;
            std::vector<int16_t> order2;
            aggregation::SetUchiwake2Tbl(pos, subPos, kind, order2, &snapshot);
            if (sub2Cnt <= 1) continue;
            const std::vector<int32_t> sums2 = subSums.Uchiwake2(
                kind, himoku->code1, sub->code2, subs2[static_cast<std::size_t>(sub2Cnt)].code3);
            // This level calls nothing that refills the lists, so it can read the shared table
            // directly.
            for (int i = 1; i <= sub2Cnt; ++i) {
                const HimokuItem* sub2 = entry(subs2, orderAt(order2, i));
                if (sub2 == nullptr) continue;
                if (!nextRow(cell, kSyuusiLastRow, title)) return;
                PR_SyuusiGyou(cell, 2, rt::Trim(sub2->name), at(sums2, sub2->code3));
            }
        }
    }
    p.setFontBold(true);
    // No room is asked for here. After a full column the total lands on row 48, from 265 to 270,
    // and ends exactly on the frame bottom. The next section then finds no room and moves to the
    // next column.
    PR_SyuusiGyou(cell, 0, "合　計", total);
    p.setFontBold(false);
}

// The level, 0 to 2, indexes the three tables below: deeper levels are indented further and get a
// lighter rule. The weight set by the caller is kept, which is how the total comes out bold. This
// writer moves the cell down itself.
void PrSelect3Book::PR_SyuusiGyou(Cell& cell, int level, const std::string& name, int32_t amount) {
    static constexpr float kRuleFrom[] = {1, 6, 9};
    static constexpr float kTextFrom[] = {2, 7, 12};
    static constexpr int kRuleStyle[] = {draw::kSolid, draw::kDash, draw::kDot};
    prn::Printer& p = prn::printer();
    const float x = columnX(cell.column);
    const float top = rowTop(cell.row, kSyuusiRow);
    const float bottom = rowTop(cell.row + 1, kSyuusiRow);
    font(10, p.fontBold());
    p.setDrawWidth(1);
    p.setDrawStyle(kRuleStyle[level]);
    p.line(x + kRuleFrom[level], bottom, x + 86, bottom);
    shell::PrintTextLeft(x + kTextFrom[level], top, bottom, name);
    shell::PrintTextRight(top, x + 86, bottom, ItiranAmount(amount));
    ++cell.row;
}

// ---- 口座残高照会, クレジット利用の集計 ---------------------------------------------------

void PrSelect3Book::PR_ItiranGyou(const Cell& cell, float rowHeight, int rule,
                                  const std::string& name, int32_t amount) {
    // Unlike PR_SyuusiGyou, this writer leaves the cell alone, so callers that print several rows
    // have to advance it themselves.
    prn::Printer& p = prn::printer();
    const float x = columnX(cell.column);
    const float top = rowTop(cell.row, rowHeight);
    const float bottom = rowTop(cell.row + 1, rowHeight);
    font(10, p.fontBold());
    p.setDrawWidth(1);
    p.setDrawStyle(rule);
    p.line(x + 1, bottom, x + 86, bottom);
    shell::PrintTextLeft(x + 2, top, bottom, name);
    shell::PrintTextRight(top, x + 86, bottom, ItiranAmount(amount));
}

// False means only that there were no names. A cancelled list still returns true, and the cancel
// shows in the flag.
bool PrSelect3Book::PR_Itiran(const std::string& title, const std::vector<std::string>& names) {
    if (names.empty()) {
        noData();
        return false;
    }
    // Set before the heading, which takes over the current weight, so heading and rows are both
    // bold.
    prn::printer().setFontBold(true);
    PR_Midasi(title);
    Cell cell;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Leaves the loop rather than the method, so that bold is switched off again below.
        if (!nextRow(cell, kItiranLastRow, title)) break;
        PR_ItiranGyou(cell, kItiranRow, draw::kDot, names[i], at(mTbl, static_cast<int>(i)));
        ++cell.row;
    }
    prn::printer().setFontBold(false);
    return true;
}

void PrSelect3Book::PR_KouzaItiran() {
    // The names must keep the order and number of the account table, since PR_Itiran pairs name i
    // with amount i. Leaving one out would shift the amounts after it.
    std::vector<std::string> names;
    for (int i = 0; i < data::gKouzaCnt && static_cast<std::size_t>(i) < data::gKouzaTbl.size();
         ++i)
        names.push_back(rt::Trim(data::gKouzaTbl[static_cast<std::size_t>(i)].name));
    PR_Itiran("口座残高照会", names);
}

void PrSelect3Book::PR_CreditItiran() {
    // The pairing by position holds for the credit table too.
    std::vector<std::string> names;
    for (int i = 0; i < data::gCreditCnt && static_cast<std::size_t>(i) < data::gCreditTbl.size();
         ++i)
        names.push_back(rt::Trim(data::gCreditTbl[static_cast<std::size_t>(i)].name));
    PR_Itiran("クレジット利用の集計", names);
}

// ---- 自由集計 -----------------------------------------------------------------------------

void PrSelect3Book::PR_JiyuItiran() {
    // Entry 0 is not a row, so a table of three entries prints two rows.
    const int n = mHasTbl ? static_cast<int>(mTbl.size()) - 1 : 0;
    if (n <= 0) {
        noData();
        return;
    }
    const std::string title = "自由集計";
    prn::printer().setFontBold(false);
    PR_Midasi(title);
    // Only the first page begins at this cell; after a page break fitRows goes on from a default
    // one.
    Cell cell{0, 2};
    int32_t sum = 0;
    for (int k = 1; k <= n; ++k) {
        if (!nextRow(cell, kSyuusiLastRow, title)) return;
        const HimokuItem* row = entry(aggregation::gJiyuTbl, k);
        // A row without an entry in gJiyuTbl is printed with an empty name, so that its amount,
        // which is part of the total, can still be seen.
        PR_ItiranGyou(cell, kSyuusiRow, draw::kSolid, row != nullptr ? rt::Trim(row->name) : "",
                      at(mTbl, k));
        ++cell.row;
    }
    // The sum stops at the 32-bit limit instead of wrapping round, and ItiranAmount then prints
    // number signs for it.
    for (int k = 1; k <= n; ++k) sum = rt::satAdd32(sum, at(mTbl, k));
    prn::printer().setFontBold(true);
    // As in PR_SyuusiSection, the total asks for no room and may use the strip below row 47.
    PR_ItiranGyou(cell, kSyuusiRow, draw::kSolid, "合　計", sum);
    prn::printer().setFontBold(false);
}

}  // namespace reports
