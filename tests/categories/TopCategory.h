#pragma once
// A top-level category (費目) written straight into the open ledger's
// "Himoku.dat", for tests that need one to pick, list or sum.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "categories/basHimoku.h"
#include "data/basBtrv.h"
#include "platform/base/Bytes.h"
#include "shell/basString.h"

namespace cattest {

inline void putTopCategory(int16_t kind, int16_t code1, const std::string& name, int16_t order) {
    categories::HimokuRec r = categories::HimokuKeyRec(kind, 0, code1, 0, 0);
    shell::StrToBytes(name, rt::Field(r.name), 20);
    r.order = order;
    categories::SetHimokuKey(4, r);
    categories::WriteHimoku(r);
    ASSERT_EQ(data::gBtrStat, 0) << name;
}

}  // namespace cattest
