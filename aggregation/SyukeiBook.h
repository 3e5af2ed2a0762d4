#pragma once
// What the aggregation window knows without a screen: the state a run leaves
// (amounts, totals, budgets and the comparison flags the graph, print and
// drill-downs read), the accounting months of the trend, the chosen period
// and its checks, the texts and differences of the result lists, the free
// rows with their listing rules and their file "Jiyu.dat", the category lists
// in display order, and the previous fiscal year's totals.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "aggregation/basSyukei.h"
#include "aggregation/basSyukeiSuii.h"

namespace aggregation {

inline constexpr const char* kOverflowText = "#########";

// An amount as the result lists show it: "###,###,##0", or "#########" for the
// saturated value 2147483647.
std::string AmountText(int32_t amount);
// The whole number a list cell shows: "," groups are read through (the cell
// "12,000" is 12000); an empty cell reads 0.
int64_t CellAmount(const std::string& text);

// Column 3 of a result row from the texts of columns 1 and 2: d = a − c on the
// income side, c − a elsewhere, red when negative. A saturated operand, or a
// difference past the 32-bit range, gives "#########"; an empty comparison
// (nothing to compare with) leaves the difference empty.
struct SagakuCell {
    std::string text;
    bool red = false;
};
SagakuCell Sagaku(const std::string& amountText, const std::string& compareText, bool incomeSide);

// A free range of days chosen as month values (from gStartMonth, above 12 in
// the next calendar year) and days of the fiscal year.
struct ChosenPeriod {
    int32_t from = 0;
    int32_t to = 0;
    bool outOfRange = false;  // a bound was moved into the fiscal year
    bool contradictory = false;
};
// The start is raised to the fiscal-year start and the end lowered to its
// end; the end is taken as chosen otherwise, so an end before the start is a
// contradiction wherever it lies.
ChosenPeriod ChoosePeriod(int16_t fromMonth, int16_t fromDay, int16_t toMonth, int16_t toDay);

// ---- Free rows ------------------------------------------------------------------

// Whether the category may be listed beside the live entries 1..count of
// table; otherwise the reason has been shown.
bool FncJiyuCheck(const std::vector<HimokuItem>& table, int16_t count, int16_t code1, int16_t code2,
                  int16_t code3);
// The rows stored in the INI file path (section "自由集計"), entries from 1;
// rows whose category is gone, or whose value has fewer than four parts, are
// left out.
void LoadJiyu(const std::string& path, std::vector<HimokuItem>& table, int16_t& count);
// Stores entries 1..count; false when the file could not be written.
bool SaveJiyu(const std::string& path, const std::vector<HimokuItem>& table, int16_t count);
// "Jiyu.dat" of the open ledger.
std::string JiyuPath();

// ---- Category lists ---------------------------------------------------------------

// The 費目 of a kind (0 income, 1 expense) in code order, entries from 1, and
// order(1..count) = their entries in display order.
void LoadHimokuList(int16_t kind, std::vector<HimokuItem>& list, int16_t& count,
                    std::vector<int16_t>& order);

// The first and last day of fiscal year gNendo from its start file; false
// when the file or the year's record is missing. Callers that want another
// year switch gNendo under a data::NendoSwitch first.
bool ReadYearRange(int32_t& from, int32_t& to);

class SyukeiBook {
  public:
    // ---- Options of the period tab.
    int16_t mSyukeiKind = 0;  // 0 収支集計, 1 自由集計, 2 クレジット使用一覧
    int16_t mHikakuMode = 2;  // 0 previous month or year, 1 budget, 2 none
    int16_t mKikanMode = 0;   // 0 期間指定, 1 月指定, 2 年指定

    // ---- Category lists (copies of the engine's lists as this window loaded them).
    int16_t mHimokuListFlg = 0;
    std::vector<HimokuItem> mInList, mOutList;
    int16_t mInCnt = 0, mOutCnt = 0;
    std::vector<int16_t> mInJun, mOutJun;

    // ---- Results of the last run.
    std::vector<int32_t> mInKingaku, mOutKingaku, mInZenKingaku, mOutZenKingaku;
    int32_t mInGoukei = 0, mOutGoukei = 0, mInZenGoukei = 0, mOutZenGoukei = 0;
    std::vector<int32_t> mYosanIn, mYosanOut, mYosanKouza;
    std::vector<int32_t> mKouzaZandaka;
    int32_t mKouzaGoukei = 0;
    std::vector<int32_t> mCreditRiyou, mCreditZenRiyou;
    int16_t mJiyuCnt = 0;
    std::vector<int32_t> mJiyuKingaku, mJiyuZenKingaku;
    int32_t mJiyuGoukei = 0, mJiyuZenGoukei = 0;
    int16_t mZenNenNasi = 0;

    // ---- Annual trend and budgets.
    SuiiTable mSuiiTbl, mZenSuiiTbl, mYosanSuiiTbl;
    int16_t mSuiiCnt = 0;
    std::array<int32_t, 13> mSuiiFrom{}, mSuiiTo{};
    std::array<int16_t, 13> mSuiiMonth{};
    std::array<std::string, 13> mSuiiRange, mSuiiTitle;
    int16_t mSuiiDone = 0;
    int16_t mYosanSuiiLoaded = 0;
    int16_t mYosanChanged = 0;

    // The accounting months of the open fiscal year from gKikanTbl.
    void SuiiMonths();
    // mode 0: the budget table of the trend (mYosanSuiiTbl), once; mode 1: the
    // budgets of accounting month period (the year for 0) into mYosanIn,
    // mYosanOut and mYosanKouza, by code and by account position.
    void ReadYosanTbl(int16_t mode, int16_t period);
    // Puts this window's category lists back into the engine's lists, which
    // other windows fill for their own sums.
    void UseOwnLists() const;
    // Loads both category lists unless they are loaded.
    void SubHimokuListSet();
    // The previous fiscal year's category totals; false (with the message
    // shown) when that year has no start file or no start record. The open
    // year's files, gNendo and the fiscal-year dates are as before on return.
    bool FncZennenSyukei(std::vector<int32_t>& outSums, std::vector<int32_t>& inSums,
                         int32_t& outTotal, int32_t& inTotal);
    // Empties the results and lists when the window closes.
    void EraseResults();
};

}  // namespace aggregation
