#pragma once
// The cash book's defaults for the routines of the category store, the
// summing engine and the budget file, and the registration of the windows of
// other subsystems it opens.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "aggregation/LedgerScan.h"
#include "cashbook/SuitouHooks.h"

namespace cashbook {

// The level-0 categories of a kind in the order of key 2.
std::vector<SummaryHimoku> LedgerSummaryHimoku(int16_t kind);
void EngineSyukeiHimoku(int32_t first, int32_t last, const std::vector<SummaryHimoku>& outTbl,
                        const std::vector<SummaryHimoku>& inTbl, std::vector<int32_t>& outSums,
                        std::vector<int32_t>& inSums,
                        const std::vector<aggregation::scan::LedgerLine>* rangeLines = nullptr);
void EngineSyukeiKyuyoLine(const data::SuitouLine& line, std::vector<int32_t>& outSums,
                           std::vector<int32_t>& inSums);
// One budget per entry of each table for the month number (0 without a
// budget file): the income table's first, then the expense table's.
std::pair<std::vector<int32_t>, std::vector<int32_t>> BudgetsOf(
    int16_t month, const std::vector<SummaryHimoku>& inTable,
    const std::vector<SummaryHimoku>& outTable);
// Categories of every kind and level whose name or reading begins with the
// text's hiragana, katakana or half-width form, or whose name is the text.
std::vector<HimokuCand> HimokuCandidates(const std::string& text);
std::vector<PickEntry> TaniPickList();
std::vector<PickEntry> BikouPickList();
std::vector<PickEntry> PackPickList();
// A packaging kind as "name(unit)"; false when the code is not on file.
bool PackText(int16_t code, std::string& text);

// The pop-up calculator and the date picker for the cash book.
void ShowCalculator(forms::Form& opener, const std::string& atai, int16_t textLen);
void ShowDatePicker(forms::Form& opener, int32_t date);
void UnloadDatePicker();

// Points the sub-window hooks at the category window, the units list and
// the remarks list.
void LinkCategoryWindows();

}  // namespace cashbook
