// Dates and revolving terms that several of the accounts tests start from.
#pragma once

#include <cstdint>

#include "accounts/Seam.h"
#include "accounts/basRevo.h"

namespace accounts::testing {

inline int32_t D(int y, int m, int d) {
    return seam::dateSerial(y, m, d);
}

// A limit of 500,000 yen at 15.00 % with three balance tiers.
inline RevoTerms tierTerms() {
    RevoTerms t;
    t.Code = 1;
    t.Limit = 500000;
    t.Rate = 1500;
    t.Upto = {0, 10000, 50000, 100000, 0, 0};
    t.Pay = {0, 3000, 5000, 10000, 0, 0};
    return t;
}

}  // namespace accounts::testing
