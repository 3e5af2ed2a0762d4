/*
 * Converts budget records to and from their stored bytes, fills the shared key buffer for a
 * lookup, and adds budgets up into tables by category code or account position. Both sums reset
 * their result, then take each month's amount from FncYosanGaku. That call loads key 0 and moves
 * the file's position itself, so a key set through SetYosanKey0 does not outlive a sum.
 */
#include "aggregation/basYosanFile.h"

#include "data/RecBytes.h"
#include "data/basFile.h"
#include "platform/base/Conv.h"

namespace aggregation {

// Bytes 0 to 7 follow the order of key 0, and FncYosanGaku reads code1 at 6 and the amount at 8. A
// changed offset must change there, in UnpackYosanRec and in SetYosanKey0 too.
void PackYosanRec(const YosanRec& rec, YosanBuf& buf) {
    buf.fill(0);
    buf[0] = rec.month;
    buf[1] = rec.kind;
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
        // Runs on the first call only, as the initialiser of a function static, and before the
        // open below.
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
    blk.KeyBuf.clear();
    blk.KeyBuf[0] = month;
    blk.KeyBuf[1] = kind;
    data::putI16(blk.KeyBuf.data(), 2, code3);
    data::putI16(blk.KeyBuf.data(), 4, code2);
    data::putI16(blk.KeyBuf.data(), 6, code1);
}

namespace {

template <class Each>
void eachMonth(int16_t month, bool singleMonth, Each each) {
    // The month counts only for a single month; otherwise it is ignored.
    if (singleMonth) {
        each(month);
        return;
    }
    for (int16_t m = 1; m <= 12; ++m) each(m);
}

}  // namespace

void SumYosanTbl(std::vector<int32_t>& result, int16_t month, bool singleMonth,
                 const std::vector<HimokuItem>& list, int16_t count, int16_t size) {
    result.assign(static_cast<std::size_t>(size < 0 ? 0 : size) + 2, 0);
    for (int16_t j = 1; j <= count && static_cast<std::size_t>(j) < list.size(); ++j) {
        const HimokuItem& e = list[static_cast<std::size_t>(j)];
        // Entries sharing a code1 add into one cell. With size 5 the cells are 0 to 6, so a code1
        // of 7 is skipped.
        if (e.code1 < 0 || static_cast<std::size_t>(e.code1) >= result.size()) continue;
        int32_t& cell = result[static_cast<std::size_t>(e.code1)];
        eachMonth(month, singleMonth, [&](int16_t m) {
            cell = rt::satAdd32(cell, FncYosanGaku(e.kind, e.code1, e.code2, e.code3, m, 0));
        });
    }
}

void SumYosanKouza(std::vector<int32_t>& result, int16_t month, bool singleMonth,
                   const std::vector<data::KouzaEntry>& accounts, int16_t count) {
    // A count of 3 gives five cells: 0 to 2 are filled, and the last two stay 0.
    result.assign(static_cast<std::size_t>(count < 0 ? 0 : count) + 2, 0);
    for (int16_t p = 0; p < count && static_cast<std::size_t>(p) < accounts.size(); ++p) {
        int32_t& cell = result[static_cast<std::size_t>(p)];
        const int16_t code = accounts[static_cast<std::size_t>(p)].code;
        eachMonth(month, singleMonth, [&](int16_t m) {
            cell = rt::satAdd32(cell, FncYosanGaku(kYosanSavings, code, 0, 0, m, 0));
        });
    }
}

}  // namespace aggregation
