#pragma once
// The annual trend's tables: one record per accounting month of a fiscal year
// (elements 1 to 12) and the year (element 13), and the copy of this year's
// table that the trend line graph reads while it is open.
#include <cstdint>
#include <vector>

namespace aggregation {

struct SuiiRec {
    std::vector<int32_t> HimokuIn;   // by income 費目 code
    std::vector<int32_t> HimokuOut;  // by expense 費目 code
    std::vector<int32_t> Kouza;      // by position in gKouzaTbl, one spare element
    int32_t HimokuInTotal = 0;
    int32_t HimokuOutTotal = 0;
    int32_t KouzaTotal = 0;
};

// Elements 0 to 13; element 0 is never used.
using SuiiTable = std::vector<SuiiRec>;
inline constexpr int kSuiiYear = 13;

// A table of 14 records sized for the highest income and expense codes and the
// number of accounts, every figure 0.
SuiiTable NewSuiiTable(int16_t highInCode, int16_t highOutCode, int16_t kouzaCnt);

// The line graph's copy.
extern SuiiTable gSuiiTbl;
// gSuiiTbl becomes an independent copy of tbl.
void SetSyukeiSuiiTbl(const SuiiTable& tbl);

}  // namespace aggregation
