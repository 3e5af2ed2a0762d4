/*
 * Reads account lines and instalments by placing a key in the shared file blocks and walking on
 * until a record falls outside the range, and looks up display names. The revolving work is passed
 * to two routines that must be registered first; until then there are no debits and carryRevolving
 * returns Nothing. The reads move gSuitouBlk and gBunkatBlk and leave their last status in
 * gBtrStat.
 */
#include "data/KouzaMonthSeam.h"

#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"

namespace data::kouza_month {
namespace {

RevoDebitsReader& revoReader() {
    static RevoDebitsReader reader;
    return reader;
}

int32_t i32At(const uint8_t* p) {
    return rt::getInt32LE(rt::ConstField(p, 4));
}

}  // namespace

void forEachAccountRecord(int32_t first, int32_t last,
                          const std::function<void(const uint8_t* rec)>& each) {
    // Key 8 puts the account flag first: a record without it ends the run.
    const auto take = [&](const uint8_t* rec) {
        if (i32At(rec + suitou_rec::kDate) > last || rec[suitou_rec::kKouzaFlg] != 1) return false;
        each(rec);
        return true;
    };
    gSuitouBlk.KeyNo = 8;
    gSuitouBlk.KeyBuf.clear();
    // The key is the flag byte followed by the date in four bytes, so the search lands on the
    // first flagged line dated first or later.
    gSuitouBlk.KeyBuf[0] = 1;
    rt::putInt32LE(rt::Field(gSuitouBlk.KeyBuf.data() + 1, 4), first);
    ReadGeSuitou();
    // The record found by the search is handed over here, and the walk continues behind it until
    // take returns false.
    if (gBtrStat == 0 && take(gSuitouBlk.Rec.data())) WalkNxtSuitou(take);
}

std::vector<Instalment> instalmentsDue(int32_t due) {
    std::vector<Instalment> out;
    gBunkatBlk.KeyNo = 7;
    gBunkatBlk.KeyBuf.clear();
    rt::putInt32LE(rt::Field(gBunkatBlk.KeyBuf.data(), 4), due);
    ReadEqBunkatu();
    for (; gBtrStat == 0; ReadNxtBunkatu()) {
        const BunkatRec rec = UnpackBunkat(gBunkatBlk.Rec);
        // Several instalments can share a due date; the first other date ends the run.
        if (rec.dueDate != due) break;
        out.push_back({rec.card, rec.amount});
    }
    return out;
}

std::string himokuName(int16_t kind, int16_t code1, int16_t code2, int16_t code3) {
    std::string name;
    FncGetHimokuName(4, kind, code1, code2, code3, name);
    return name;
}

std::string kouzaName(int16_t code) {
    std::string name;
    FncGetKouzaName(1, code, name);
    return name;
}

void RegisterRevoDebits(RevoDebitsReader reader) {
    revoReader() = std::move(reader);
}

void revoDebitsByDay(int32_t start, int32_t end, int16_t card, std::vector<RevoDebit>& debits,
                     bool& overflowed) {
    // Reset before the check, so without a reader the caller gets an empty list and not old
    // contents.
    debits.clear();
    overflowed = false;
    if (revoReader()) revoReader()(start, end, card, debits, overflowed);
}

namespace {
RevoCarrier& revoCarrier() {
    static RevoCarrier carrier;
    return carrier;
}
}  // namespace

void RegisterRevoCarry(RevoCarrier carrier) {
    revoCarrier() = std::move(carrier);
}

WriteResult carryRevolving(int16_t next, int32_t start) {
    return revoCarrier() ? revoCarrier()(next, start) : WriteResult::Nothing();
}

}  // namespace data::kouza_month
