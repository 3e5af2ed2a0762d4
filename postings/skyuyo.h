#pragma once
// Reading salary slips: the slip kind of a month, the items of a slip layout
// from "Kyuyo.dat", a month's amounts from "kyuyo<yy>.dat", and the four
// totals of a slip. The readers use the shared record buffers of both files;
// a caller walking one of them reads its position again afterwards.
#include <cstdint>
#include <string>
#include <vector>

namespace postings {

// One item of a slip. Items live in a caller-owned array from index 0.
struct KyuyoSetItem {
    int16_t itemType = 0;  // 0 income, 1 deduction, 2 bank deposit
    int16_t code1 = 0;
    int16_t code2 = 0;
    int16_t code3 = 0;
    int16_t kouzaCode = 0;  // deposit account of a type-2 item, else 0
    int16_t itemNo = 0;     // links the item to its amount records
    int32_t amount = 0;
    int16_t totalKind = 0;  // the group the totals add the item to
    int16_t gridRow = 0;
    int16_t deleted = 0;  // 3 = deleted (set-up window only)
    std::string name;     // set-up window only
};

inline constexpr int16_t kPaySalary = 0;  // 給与
inline constexpr int16_t kPayBonus = 1;   // 賞与

// The slip kind stored in the month's header record, 0 when there is none.
int16_t ReadKyuyoSyurui(int16_t payKind, int16_t nameCode, int16_t month);

// The items of the layout (salary name, slip kind) in key order; with no
// items the array is emptied and count is 0.
void ReadKyuyoLayout(int16_t nameCode, int16_t slipKind, std::vector<KyuyoSetItem>& items,
                     int16_t& count);

// The month's amounts into items 0..count-1 (0 where no record is stored).
// False when the month has no record at all (payDay untouched); otherwise
// payDay is the day of the month of the last pay date read, 0 when only the
// header was found.
bool ReadKyuyoKingaku(int16_t month, int16_t& payDay, int16_t payKind, int16_t nameCode,
                      std::vector<KyuyoSetItem>& items, int16_t count);

// The slip's income, deduction and deposit sums, each stopping at 2147483647
// on overflow, and net = income - deduction - deposit, which becomes
// 2147483647 above the 32-bit range and -2147483646 below it.
void FncKyuyoTotal(int32_t& net, int32_t& income, int32_t& deduction, int32_t& deposit,
                   const std::vector<KyuyoSetItem>& items, int16_t count);

}  // namespace postings
