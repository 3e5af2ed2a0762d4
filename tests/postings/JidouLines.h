// The ledger lines an automatic entry posted, read back by their source.
#pragma once

#include <cstdint>
#include <vector>

#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basSuitou.h"

namespace jidoutest {

// One 32-bit field of each open-year line entry `code` posted, in date order.
inline std::vector<int32_t> fieldOfLines(int16_t code, int offset) {
    namespace r = data::suitou_rec;
    std::vector<int32_t> out;
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 6;
    blk.KeyBuf.clear();
    blk.KeyBuf[0] = 1;
    data::putI16(blk.KeyBuf.data(), 2, code);
    for (data::ReadGeSuitou(); data::gBtrStat == 0; data::ReadNxtSuitou()) {
        const uint8_t* rec = blk.Rec.data();
        if (rec[r::kJidouFlg] != 1 || data::getI16(rec, r::kSourceCode) != code) break;
        out.push_back(data::getI32(rec, offset));
    }
    return out;
}

// The dates of the open year's lines entry `code` posted, in date order.
inline std::vector<int32_t> linesOf(int16_t code) {
    return fieldOfLines(code, data::suitou_rec::kDate);
}

// The amounts of the open year's lines entry `code` posted, in date order.
inline std::vector<int32_t> amountsOf(int16_t code) {
    return fieldOfLines(code, data::suitou_rec::kAmount);
}

}  // namespace jidoutest
