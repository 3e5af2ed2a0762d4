/*
 * Saves a month's slip as fixed-layout records, the header first and then the items. Each record
 * is looked up by its full key, and the result decides between update and insert. The lookup
 * passes its key through the file's shared key block and its outcome through data::gBtrStat, so
 * the order of these calls matters.
 */
#include "postings/KyuyoKingakuRec.h"

#include "data/RecBytes.h"
#include "platform/records/RecordManager.h"

namespace postings {

void PackKyuyoKingaku(const KyuyoKingakuRec& rec, data::KyuyoBuf& buf) {
    buf.fill(0);
    data::putI16(buf.data(), 0, rec.payKind);
    data::putI16(buf.data(), 2, rec.nameCode);
    data::putI16(buf.data(), 4, rec.month);
    data::putI16(buf.data(), 6, rec.itemNo);
    // What lies from byte 8 on depends on itemNo: a header has its 2-byte slip kind there, an item
    // its 4-byte pay date and then the amount at 12.
    if (rec.itemNo == 0) {
        data::putI16(buf.data(), 8, rec.slipKind);
    } else {
        data::putI32(buf.data(), 8, rec.payDate);
        data::putI32(buf.data(), 12, rec.amount);
    }
}

KyuyoKingakuRec UnpackKyuyoKingaku(const data::KyuyoBuf& buf) {
    KyuyoKingakuRec rec;
    rec.payKind = data::getI16(buf.data(), 0);
    rec.nameCode = data::getI16(buf.data(), 2);
    rec.month = data::getI16(buf.data(), 4);
    rec.itemNo = data::getI16(buf.data(), 6);
    // Fields of the other record kind keep their default 0.
    if (rec.itemNo == 0) {
        rec.slipKind = data::getI16(buf.data(), 8);
    } else {
        rec.payDate = data::getI32(buf.data(), 8);
        rec.amount = data::getI32(buf.data(), 12);
    }
    return rec;
}

void SetKyuyoKingakuKey(int16_t keyNo, const KyuyoKingakuRec& rec) {
    auto& blk = data::gKyuyoKinBlk;
    blk.KeyNo = keyNo;
    blk.KeyBuf.clear();
    data::putI16(blk.KeyBuf.data(), 0, rec.payKind);
    data::putI16(blk.KeyBuf.data(), 2, rec.nameCode);
    // Each higher key adds a field: key 2 fills bytes 0 to 5, key 3 bytes 0 to 7.
    if (keyNo >= kKyuyoKinMonthKey) data::putI16(blk.KeyBuf.data(), 4, rec.month);
    if (keyNo >= kKyuyoKinItemKey) data::putI16(blk.KeyBuf.data(), 6, rec.itemNo);
}

namespace {

// Get-equal by the unique key; the found record, or false when there is none.
bool findRecord(const KyuyoKingakuRec& key, data::KyuyoBuf& found) {
    SetKyuyoKingakuKey(kKyuyoKinItemKey, key);
    data::ReadEqKyuyoKingaku(found);
    return data::gBtrStat == 0;
}

// False when the record was not stored.
bool insertOrUpdate(const KyuyoKingakuRec& wanted) {
    data::KyuyoBuf buf{};
    if (findRecord(wanted, buf)) {
        KyuyoKingakuRec rec = UnpackKyuyoKingaku(buf);
        rec.slipKind = wanted.slipKind;
        rec.payDate = wanted.payDate;
        rec.amount = wanted.amount;
        PackKyuyoKingaku(rec, buf);
        // Rewrites the record findRecord has just positioned on, so no other read of this file may
        // come between.
        return !data::UpdateKyuyoKingaku(buf).failed();
    }
    PackKyuyoKingaku(wanted, buf);
    return !data::WriteKyuyoKingaku(buf).failed();
}

}  // namespace

bool KyuyoHozonRecords(int16_t payKind, int16_t nameCode, int16_t month, int16_t slipKind,
                       int32_t payDate, const std::vector<KyuyoItemAmount>& items) {
    KyuyoKingakuRec rec;
    rec.payKind = payKind;
    rec.nameCode = nameCode;
    rec.month = month;
    rec.slipKind = slipKind;
    if (!insertOrUpdate(rec)) return false;
    // An item numbered 0 would match the header just stored and reset its slip kind to 0.
    for (const KyuyoItemAmount& item : items) {
        KyuyoKingakuRec r;
        r.payKind = payKind;
        r.nameCode = nameCode;
        r.month = month;
        r.itemNo = item.itemNo;
        r.payDate = payDate;
        r.amount = item.amount;
        // Records stored before the failure stay unless the caller's transaction rolls them back.
        if (!insertOrUpdate(r)) return false;
    }
    return true;
}

}  // namespace postings
