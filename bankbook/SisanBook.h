#pragma once
// The asset table without a window: the month-end balances of the ledger's
// accounts, the safe keeper's holdings, and the texts both lists show and
// print. suitou_frm4 derives from it.
#include <cstdint>
#include <string>
#include <vector>

#include "accounts/basKinkoban.h"

namespace bankbook {

// Sums and balances past the signed 32-bit range.
inline constexpr int32_t kSisanOverflow = 2147483647;
inline constexpr const char* kSisanOverflowText = "########";

// The amount as the table shows it ("###,###,###,##0") or prints it
// ("###,###,###,###,##0"); an overflowed one as "########".
std::string SisanAmountText(int32_t amount, const char* pattern);
// total + amount, unless total already overflowed; an overflow gives 2147483647.
int32_t SisanAddTotal(int32_t total, int32_t amount);

class SisanBook {
  public:
    virtual ~SisanBook() = default;

    // One per gKouzaTbl entry, same index; 2147483647 for an overflowed one.
    std::vector<int32_t> mZandaka;
    // 1 when the password gate locked the holdings at load.
    uint8_t mPassLock = 0;

    // The last day of month m, counted from January of the fiscal start year
    // (13 and up run into the following year).
    static int32_t MonthEnd(int16_t m);
    // Every account's balance at the end of the day: its opening balance and
    // its lines from the fiscal-year start, less the card instalments and
    // revolving payments debited from it up to that day.
    void CalcZandaka(int32_t date);
    // The asset accounts' (kind 1) balances summed in table order.
    int32_t AssetTotal() const;
    // The safe keeper's holdings, when the gate lets them be shown (0);
    // mPassLock says otherwise.
    std::vector<accounts::KabuHolding> ReadHoldings(int16_t passResult);
};

}  // namespace bankbook
