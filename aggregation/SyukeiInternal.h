#pragma once
// Pieces the engine's source files share: slip keys of posted salary lines,
// the slip-list search, and the sizing of category sum arrays.
#include <cstdint>
#include <vector>

#include "aggregation/LedgerScan.h"
#include "aggregation/basSyukei.h"

namespace aggregation::detail {

// Instalment file key: use date, then sequence.
inline constexpr int16_t kUseDateKey = 6;
// Instalments due this many days before a range may be debited inside it.
inline constexpr int32_t kDueLookBack = 31;

// Expense and income sum arrays sized from the category lists.
void DimensionCategorySums(const CategoryLists& lists, std::vector<int32_t>& outSums,
                           std::vector<int32_t>& inSums);

// The slip a salary line was posted from: calendar month of its date, its
// source code, and the pay kind named by the income 費目 of its code1.
KyuyoMeisaiKey SlipKeyOf(int16_t code1, int32_t date, int16_t sourceCode);

// Appends key unless the list holds it; true when it was appended.
bool AddSlip(const KyuyoMeisaiKey& key, std::vector<KyuyoMeisaiKey>& slipList, int16_t& slipCount);

// Expands a newly listed slip into both category arrays and totals.
void ExpandSlipIntoCategories(const KyuyoMeisaiKey& key, std::vector<int32_t>& outSums,
                              std::vector<int32_t>& inSums, int32_t& outTotal, int32_t& inTotal);

}  // namespace aggregation::detail
