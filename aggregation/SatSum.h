#pragma once
// Every running sum of the summing engine goes through these two helpers, so
// that no total ever wraps: an addition or subtraction that leaves the 32-bit
// range leaves 2147483647 behind, whatever the direction, and later amounts
// are added to that value as to any other.
#include <cstdint>
#include <vector>

#include "platform/base/Conv.h"

namespace aggregation {

inline constexpr int32_t kSatMax = 2147483647;

inline void SatAdd(int32_t& sum, int32_t amount) {
    sum = rt::satAdd32(sum, amount);
}

inline void SatSub(int32_t& sum, int32_t amount) {
    const int64_t exact = static_cast<int64_t>(sum) - amount;
    sum = (exact > INT32_MAX || exact < INT32_MIN) ? kSatMax : static_cast<int32_t>(exact);
}

// Adds to the element of code and to the total. A code outside the array (a
// category missing from the list the array was sized from) still reaches the
// total.
inline void SatAddAt(std::vector<int32_t>& sums, int code, int32_t amount, int32_t& total) {
    if (code >= 0 && static_cast<std::size_t>(code) < sums.size()) SatAdd(sums[code], amount);
    SatAdd(total, amount);
}

}  // namespace aggregation
