// The aggregation window's screenless part: texts and differences of the
// result lists, the chosen period, the free rows and their file, the category
// lists, budgets of a period, the accounting months and the previous year.
#include "aggregation/SyukeiBook.h"

#include <algorithm>
#include <cctype>

#include "aggregation/SatSum.h"
#include "aggregation/basYosanFile.h"
#include "categories/HimokuReader.h"
#include "data/NendoSwitch.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/basSort.h"

namespace aggregation {

namespace {

// Rows are stored under numbered keys, 摘要1, 摘要2 and so on, beside the count. LoadJiyu and SaveJiyu
// must use the same names, or stored rows are no longer found.
constexpr const char* kJiyuSection = "自由集計";
constexpr const char* kJiyuCountKey = "摘要数";
constexpr const char* kJiyuRowKey = "摘要";

// A message box of the listing rules and the period checks: OK, no title.
void say(const std::string& text) {
    shell::FncMsgBox(text, 0, "");
}

}  // namespace

std::string AmountText(int32_t amount) {
    // A true sum of exactly 2147483647 cannot be told from a saturated one and shows as overflow
    // too.
    if (amount == kSatMax) return kOverflowText;
    return rt::Format(amount, "###,###,##0");
}

int64_t CellAmount(const std::string& text) {
    int64_t value = 0;
    bool negative = false;
    bool digits = false;
    for (char ch : rt::Trim(text)) {
        // A minus sign counts only before the first digit. Any other character except a comma ends
        // the reading, so "12-3" gives 12 and "#########" gives 0.
        if (ch == '-' && !digits && !negative) {
            negative = true;
        } else if (ch >= '0' && ch <= '9') {
            digits = true;
            value = value * 10 + (ch - '0');
            // Stopping here keeps the next multiplication by ten within 64 bits; the remaining
            // digits of such a text are dropped.
            if (value > INT64_MAX / 100) break;
        } else if (ch != ',') {
            break;
        }
    }
    return negative ? -value : value;
}

SagakuCell Sagaku(const std::string& amountText, const std::string& compareText, bool incomeSide) {
    // This test has to come before the parsing, because CellAmount would read the overflow text as
    // 0 and yield a believable but false difference.
    if (amountText == kOverflowText || compareText == kOverflowText) return {kOverflowText, false};
    if (rt::Trim(compareText).empty()) return {};
    const int64_t a = CellAmount(amountText);
    const int64_t c = CellAmount(compareText);
    // With 12,000 against a comparison of 10,000, the income side gives 2,000, while the expense
    // side gives -2,000 and is marked red.
    const int64_t d = incomeSide ? a - c : c - a;
    // The upper bound is one below INT32_MAX so that a difference of exactly 2147483647 shows as
    // overflow, just as AmountText shows that amount.
    if (d > INT32_MAX - 1 || d < INT32_MIN) return {kOverflowText, false};
    return {rt::Format(static_cast<double>(d), "###,###,##0"), d < 0};
}

ChosenPeriod ChoosePeriod(int16_t fromMonth, int16_t fromDay, int16_t toMonth, int16_t toDay) {
    ChosenPeriod p;
    // Both bounds are built from the calendar year in which the fiscal year starts. With a start
    // in April 2023, month 14 and day 10 give 10 February 2024.
    const int y = rt::Year(data::gStartDate);
    p.from = rt::DateSerial(y, fromMonth, fromDay);
    if (p.from < data::gStartDate) {
        p.from = data::gStartDate;
        p.outOfRange = true;
    }
    p.to = rt::DateSerial(y, toMonth, toDay);
    if (p.to > data::gEndDate) {
        p.to = data::gEndDate;
        p.outOfRange = true;
    }
    // Equal bounds are a valid period of one day. A start after gEndDate is not moved, but it is
    // caught here because the end is never later than gEndDate.
    p.contradictory = p.to < p.from;
    return p;
}

// ---- Free rows ----------------------------------------------------------------------

bool FncJiyuCheck(const std::vector<HimokuItem>& table, int16_t count, int16_t code1, int16_t code2,
                  int16_t code3) {
    // Finds the first entry that passes the test, passing over those with rowState 3. Entry 0 is a
    // placeholder, and the size check protects against a count larger than the table.
    const auto live = [&](auto test) -> const HimokuItem* {
        for (int16_t i = 1; i <= count && static_cast<std::size_t>(i) < table.size(); ++i) {
            const HimokuItem& e = table[static_cast<std::size_t>(i)];
            if (e.rowState != 3 && test(e)) return &e;
        }
        return nullptr;
    };
    if (live([&](const HimokuItem& e) {
            return e.code1 == code1 && e.code2 == code2 && e.code3 == code3;
        })) {
        say("同じ費目が設定されています。");
        return false;
    }
    // A row with both lower codes 0 stands for the whole 費目, including everything beneath it.
    const auto isHimoku = [&](const HimokuItem& e) {
        return e.code1 == code1 && e.code2 == 0 && e.code3 == 0;
    };
    // A whole 費目 would include the amounts of any row already listed under the same code1. With
    // (5,2,0) listed, (5,0,0) is refused.
    if (code2 == 0 && code3 == 0) {
        if (live([&](const HimokuItem& e) { return e.code1 == code1; })) {
            say("この費目は集計に矛盾をきたします！");
            return false;
        }
        return true;
    }
    // A row at the second level clashes with its whole 費目 and with any row under the same code2.
    // With (5,2,3) listed, (5,2,0) is refused but (5,3,0) is accepted.
    if (code3 == 0) {
        const HimokuItem* e = live([&](const HimokuItem& x) {
            return isHimoku(x) || (x.code1 == code1 && x.code2 == code2);
        });
        if (e == nullptr) return true;
        // The message follows the first clashing row in table order, even if a later one clashes
        // in another way.
        say(isHimoku(*e) ? "この費目は既に同じ費目が設定されています。！"
                         : "この費目は集計に矛盾をきたします！");
        return false;
    }
    // At the lowest level only the two enclosing rows clash. With (5,2,3) listed, (5,2,4) is
    // accepted; with (5,2,0) or (5,0,0) listed, it is not.
    const HimokuItem* e = live([&](const HimokuItem& x) {
        return isHimoku(x) || (x.code1 == code1 && x.code2 == code2 && x.code3 == 0);
    });
    if (e == nullptr) return true;
    say(isHimoku(*e) ? "この費目は既に同じ費目が設定されています。！"
                     : "この費目は既に同じ内訳が設定されています。！");
    return false;
}

// The file name is joined on directly, so gKakeiboPath must already end with a separator.
std::string JiyuPath() {
    return data::gKakeiboPath + "Jiyu.dat";
}

void LoadJiyu(const std::string& path, std::vector<HimokuItem>& table, int16_t& count) {
    // Entry 0 is a filler that lets rows be numbered from 1; count stays one less than the table's
    // size.
    table.assign(1, HimokuItem{});
    count = 0;
    const int16_t n = shell::ReadIniInt(kJiyuSection, kJiyuCountKey, 0, path);
    for (int16_t i = 1; i <= n; ++i) {
        const std::string value =
            shell::ReadIniStr(kJiyuSection, kJiyuRowKey + std::to_string(i), "", 256, path);
        std::vector<std::string> parts;
        int16_t parted = 0;
        shell::SplitComma(parts, value, parted);
        // A value cut short (edited by hand, or a key missing below the
        // count) names no category: the row is left out like a deleted one.
        if (value.empty() || parted < 4 || parts.size() < 4) continue;
        int16_t v[4];
        for (int k = 0; k < 4; ++k) v[k] = rt::CIntSat(rt::Val(parts[static_cast<std::size_t>(k)]));
        std::string name;
        // Rows left out close the gap: if the second of three stored rows has lost its category,
        // count becomes 2 and the third row becomes entry 2. The name is looked up afresh, since
        // the file holds codes only.
        if (!data::FncGetHimokuName(4, v[0], v[1], v[2], v[3], name)) continue;
        HimokuItem e;
        e.name = rt::Trim(name);
        e.rowKind = v[0];
        e.code1 = v[1];
        e.code2 = v[2];
        e.code3 = v[3];
        table.push_back(e);
        ++count;
    }
}

bool SaveJiyu(const std::string& path, const std::vector<HimokuItem>& table, int16_t count) {
    // The count and its rows in one replace of the file: a save cut off
    // part-way must not leave the new count over the old rows.
    std::vector<std::string> names{kJiyuCountKey};
    std::vector<std::string> values{std::to_string(count)};
    // LoadJiyu reads no further than the stored count, so row keys left from a longer earlier list
    // would not come back.
    for (int16_t i = 1; i <= count && static_cast<std::size_t>(i) < table.size(); ++i) {
        const HimokuItem& e = table[static_cast<std::size_t>(i)];
        names.push_back(kJiyuRowKey + std::to_string(i));
        values.push_back(std::to_string(e.rowKind) + "," + std::to_string(e.code1) + "," +
                         std::to_string(e.code2) + "," + std::to_string(e.code3));
    }
    std::vector<ini::KeyValue> keys;
    // names and values run in parallel with the count first, so every push to one needs its
    // partner in the other.
    for (std::size_t k = 0; k < names.size(); ++k) keys.push_back({names[k], values[k]});
    return ini::WriteIniKeys(kJiyuSection, keys, path);
}

// ---- Category lists ---------------------------------------------------------------------

void LoadHimokuList(int16_t kind, std::vector<HimokuItem>& list, int16_t& count,
                    std::vector<int16_t>& order) {
    list.assign(1, HimokuItem{});
    count = 0;
    std::vector<shell::IdxPair> pairs(1);
    categories::HimokuRec from;
    from.kind = kind;
    // The walk starts at the given kind and ends at the first record of another kind or level. It
    // therefore relies on key 2 keeping the top-level records of a kind together at the front.
    categories::WalkHimoku(2, from, [&](const categories::HimokuRec& rec) {
        if (rec.kind != kind || rec.level != 0) return false;
        HimokuItem e;
        e.name = categories::HimokuNameRaw(rec);
        e.code1 = rec.code1;
        e.kind = kind;
        list.push_back(e);
        ++count;
        shell::IdxPair p;
        p.value = rec.order;
        p.index = count;
        pairs.push_back(p);
        return true;
    });
    // Only the pairs are sorted; list itself stays in the order read. Entries 1, 2, 3 with order
    // values 30, 10, 20 give a display order of 2, 3, 1.
    shell::SortIdxPair(pairs, 1, count);
    order.assign(static_cast<std::size_t>(count) + 1, 0);
    for (int16_t k = 1; k <= count; ++k) order[static_cast<std::size_t>(k)] = pairs[k].index;
}

// ---- The book ------------------------------------------------------------------------------

void SyukeiBook::SuiiMonths() {
    mSuiiCnt = 12;
    for (int k = 1; k <= 12; ++k) {
        // gKikanTbl counts from 0 while this class's month arrays count from 1, hence the shift.
        // ReadYosanTbl takes its months from mSuiiMonth, so this method has to run before it.
        const data::KikanRec& r = data::gKikanTbl[static_cast<std::size_t>(k - 1)];
        const auto i = static_cast<std::size_t>(k);
        mSuiiFrom[i] = r.first;
        mSuiiTo[i] = r.last;
        mSuiiMonth[i] = r.month;
        mSuiiRange[i] =
            rt::FormatDate(r.first, "yyyy/mm/dd") + "～" + rt::FormatDate(r.last, "yyyy/mm/dd");
        mSuiiTitle[i] = rt::Format(r.year, "####") + "/" + rt::Format(r.month, "##");
    }
}

void SyukeiBook::ReadYosanTbl(int16_t mode, int16_t period) {
    // The list is in code order, so its last entry holds the highest code1; an empty list gives 0.
    const int16_t highIn = mInCnt > 0 ? mInList[static_cast<std::size_t>(mInCnt)].code1 : 0;
    const int16_t highOut = mOutCnt > 0 ? mOutList[static_cast<std::size_t>(mOutCnt)].code1 : 0;
    const int16_t accounts = std::max<int16_t>(data::gKouzaCnt, 0);
    if (mode == 0) {
        // Later calls keep the table as first read. After a change to the budgets, the months or
        // the lists, it is read again only once mYosanSuiiLoaded no longer holds 1.
        if (mYosanSuiiLoaded == 1) return;
        mYosanSuiiTbl.resize(kSuiiYear + 1);
        for (int k = 1; k <= 12; ++k) {
            SuiiRec& rec = mYosanSuiiTbl[static_cast<std::size_t>(k)];
            const int16_t month = mSuiiMonth[static_cast<std::size_t>(k)];
            if (mOutCnt > 0)
                aggregation::SumYosanTbl(rec.HimokuOut, month, true, mOutList, mOutCnt, highOut);
            if (mInCnt > 0)
                aggregation::SumYosanTbl(rec.HimokuIn, month, true, mInList, mInCnt, highIn);
            if (accounts > 0)
                aggregation::SumYosanKouza(rec.Kouza, month, true, data::gKouzaTbl, accounts);
        }
        mYosanSuiiLoaded = 1;
        return;
    }
    // Any period outside 1 to 12, not just 0, selects the whole year.
    const bool single = period >= 1 && period <= 12;
    const int16_t month = single ? mSuiiMonth[static_cast<std::size_t>(period)] : 0;
    // The sums below are skipped for an empty list, so without clearing, the budgets of an earlier
    // call would remain.
    mYosanOut.clear();
    mYosanIn.clear();
    if (mOutCnt > 0) aggregation::SumYosanTbl(mYosanOut, month, single, mOutList, mOutCnt, highOut);
    if (mInCnt > 0) aggregation::SumYosanTbl(mYosanIn, month, single, mInList, mInCnt, highIn);
    aggregation::SumYosanKouza(mYosanKouza, month, single, data::gKouzaTbl, accounts);
}

void SyukeiBook::UseOwnLists() const {
    gInHimokuTbl = mInList;
    gInHimokuCnt = mInCnt;
    gOutHimokuTbl = mOutList;
    gOutHimokuCnt = mOutCnt;
}

void SyukeiBook::SubHimokuListSet() {
    // When the lists are already loaded this returns without touching the engine's lists; a caller
    // that needs them restored calls UseOwnLists itself.
    if (mHimokuListFlg == 1) return;
    LoadHimokuList(1, mOutList, mOutCnt, mOutJun);
    LoadHimokuList(0, mInList, mInCnt, mInJun);
    UseOwnLists();
    mHimokuListFlg = 1;
}

bool ReadYearRange(int32_t& from, int32_t& to) {
    data::OpenStart();
    bool found = data::gFileState[data::kFileStart] == data::kStateOpen;
    data::StartRec start;
    if (found) {
        data::SetCodeKey(data::gStartBlk, 0, data::gNendo);
        data::ReadEqStart();
        found = data::gBtrStat == 0;
        if (found) start = data::UnpackStart(data::gStartBlk.Rec);
        // The outcome is already held in found, so the shared status is reset and a missing year
        // does not look like a read error to later code.
        data::gBtrStat = 0;
    }
    data::CloseStart();
    if (!found) return false;
    from = rt::DateSerial(start.year, start.month, start.day);
    // Twelve months on, less one day, gives the last day whatever the month's length: a start on 1
    // April 2023 ends on 31 March 2024.
    to = rt::DateSerial(start.year, start.month + 12, start.day) - 1;
    return true;
}

bool SyukeiBook::FncZennenSyukei(std::vector<int32_t>& outSums, std::vector<int32_t>& inSums,
                                 int32_t& outTotal, int32_t& inTotal) {
    // The switch must come before ReadYearRange, which looks up gNendo, and must live until the
    // sums are done; its destructor puts the open year back on either return.
    data::NendoSwitch previous(static_cast<int16_t>(data::gNendo - 1));
    int32_t from = 0;
    int32_t to = 0;
    if (!ReadYearRange(from, to)) {
        say("前年度データがありません");
        return false;
    }
    data::OpenSuitou();
    data::OpenBunkatu();
    data::OpenKyuyoKingaku();
    // The earlier year is summed over this window's own category lists, so its amounts line up
    // with the columns they are compared with.
    UseOwnLists();
    SyukeiHimoku(from, to, ModuleCategoryLists(), shell::gSyukeiMode, outSums, inSums, outTotal,
                 inTotal, gKyuyoMeisaiTbl2, gKyuyoMeisaiCnt2);
    return true;
}

// Empties only the amount and budget vectors; totals, the trend tables, the category lists and
// their loaded flags are left as they are.
void SyukeiBook::EraseResults() {
    for (auto* v : {&mInKingaku, &mOutKingaku, &mKouzaZandaka, &mCreditRiyou, &mCreditZenRiyou,
                    &mInZenKingaku, &mOutZenKingaku, &mJiyuKingaku, &mJiyuZenKingaku, &mYosanIn,
                    &mYosanOut, &mYosanKouza})
        v->clear();
}

}  // namespace aggregation
