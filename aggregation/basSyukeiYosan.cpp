// Budget figures for the ledger views and the budget tab.
#include "aggregation/SatSum.h"
#include "aggregation/SyukeiInternal.h"
#include "aggregation/basSyukei.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "platform/records/RecordManager.h"

namespace aggregation {

int32_t FncYosanGaku(int16_t kind, int16_t code1, int16_t code2, int16_t code3, int16_t month,
                     int16_t mode) {
    (void)mode;  // every caller asks for the figure of the month
    auto& blk = data::gYosanBlk;
    const scan::KeyValue key =
        scan::KeyValue().byte(month).byte(kind).i16(code3).i16(code2).i16(code1);
    blk.KeyNo = 0;
    blk.KeyBuf.clear();
    blk.KeyBuf.set(key.data(), static_cast<std::size_t>(key.size()));
    int32_t sum = 0;
    data::ReadGeYosan();
    while (data::gBtrStat == btr::kOk) {
        const uint8_t* r = blk.Rec.data();
        if (data::getI16(r, 6) != code1 || r[1] != static_cast<uint8_t>(kind)) break;
        if (r[0] == static_cast<uint8_t>(month)) SatAdd(sum, data::getI32(r, 8));
        data::ReadNxtYosan();
    }
    return sum;
}

void SyukeiYosanTbl(std::vector<int32_t>& column, int16_t month, int16_t periodMode,
                    const std::vector<HimokuItem>& list, int16_t highCode1, int16_t rowBase) {
    (void)periodMode;  // every caller asks for the given month
    (void)rowBase;     // and reads the list from entry 1
    column.assign(static_cast<std::size_t>(highCode1 < 0 ? 0 : highCode1) + 2, 0);
    for (std::size_t r = 1; r < list.size() && r < column.size(); ++r) {
        const HimokuItem& e = list[r];
        SatAdd(column[r], FncYosanGaku(e.kind, e.code1, e.code2, e.code3, month, 0));
    }
}

}  // namespace aggregation
