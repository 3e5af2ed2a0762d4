/*
 * Moves budget records between YosanRec and a fixed byte layout, and opens the budget file named
 * after data::gNendo. PackYosanRec, UnpackYosanRec and SetYosanKey0 share the offsets of the first
 * eight bytes, so a change to one must be made in all three.
 */
#include "reports/basYosanFile.h"

#include "data/RecBytes.h"
#include "data/basFile.h"

namespace reports {

void PackYosanRec(const YosanRec& rec, YosanBuf& buf) {
    buf.fill(0);
    buf[0] = rec.month;
    buf[1] = rec.kind;
    // The codes go in as code3, code2, code1, the reverse of the parameter order in SetYosanKey0.
    data::putI16(buf.data(), 2, rec.code3);
    data::putI16(buf.data(), 4, rec.code2);
    data::putI16(buf.data(), 6, rec.code1);
    data::putI32(buf.data(), 8, rec.amount);
}

YosanRec UnpackYosanRec(const YosanBuf& buf) {
    YosanRec rec;
    rec.month = buf[0];
    rec.kind = buf[1];
    rec.code3 = data::getI16(buf.data(), 2);
    rec.code2 = data::getI16(buf.data(), 4);
    rec.code1 = data::getI16(buf.data(), 6);
    rec.amount = data::getI32(buf.data(), 8);
    return rec;
}

void OpenYosan() {
    // The creation layer opens a file it has just created through the
    // owner's open routine, so it must know this one.
    static const bool registered = [] {
        // Runs on the first call only, because the static is initialised once.
        data::RegisterFile(data::kFileYosan, data::gYosanBlk, OpenYosan, data::CloseYosan);
        return true;
    }();
    (void)registered;
    data::BtrOpenFile(data::kFileYosan, data::gYosanBlk, data::gKakeiboPath,
                      data::NendoDatName("Yosan", data::gNendo), data::kYosanRecLen, "Open　yosan");
}

void SetYosanKey0(uint8_t month, uint8_t kind, int16_t code1, int16_t code2, int16_t code3) {
    auto& blk = data::gYosanBlk;
    blk.KeyNo = 0;
    // Only eight bytes are set below, so leftovers of an earlier key go first.
    blk.KeyBuf.clear();
    blk.KeyBuf[0] = month;
    blk.KeyBuf[1] = kind;
    data::putI16(blk.KeyBuf.data(), 2, code3);
    data::putI16(blk.KeyBuf.data(), 4, code2);
    data::putI16(blk.KeyBuf.data(), 6, code1);
}

}  // namespace reports
