#pragma once
// The budget file "Yosan<yy>.dat" of the open ledger's fiscal year: its
// 12-byte record, its opening, and the key value its readers fill. Creation
// (CreateYosanFile) and the record operations are the data layer's.
#include <array>
#include <cstdint>
#include <vector>

#include "aggregation/basSyukei.h"
#include "data/basTable.h"

namespace aggregation {

inline constexpr int16_t kYosanIncome = 0;
inline constexpr int16_t kYosanExpense = 1;
inline constexpr int16_t kYosanSavings = 3;  // code1 holds the account code

struct YosanRec {
    uint8_t month = 0;  // calendar month naming the accounting period
    uint8_t kind = 0;
    int16_t code3 = 0;
    int16_t code2 = 0;
    int16_t code1 = 0;
    int32_t amount = 0;
};
using YosanBuf = std::array<uint8_t, 12>;

void PackYosanRec(const YosanRec& rec, YosanBuf& buf);
YosanRec UnpackYosanRec(const YosanBuf& buf);

// Opens the budget file unless it is open or known to be absent; a missing
// file is marked absent and reads as empty until the first insert creates it.
// The first call also makes this open the one the creation layer uses.
void OpenYosan();

// Key 0 (month, kind, code3, code2, code1) in the file's shared key buffer.
void SetYosanKey0(uint8_t month, uint8_t kind, int16_t code1, int16_t code2, int16_t code3);

// result(code1) = the budgets of the 費目 of entries 1..count of list for the
// calendar month, or for every month 1 to 12 when singleMonth is false; sized
// 0 to size + 1 (size: the highest code of the list), every sum saturating.
void SumYosanTbl(std::vector<int32_t>& result, int16_t month, bool singleMonth,
                 const std::vector<HimokuItem>& list, int16_t count, int16_t size);
// result(p) = the savings goals of the account at position p (0 to count − 1).
void SumYosanKouza(std::vector<int32_t>& result, int16_t month, bool singleMonth,
                   const std::vector<data::KouzaEntry>& accounts, int16_t count);

}  // namespace aggregation
