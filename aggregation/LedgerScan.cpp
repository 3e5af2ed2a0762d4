/*
 * Turns keyed reads of the ledger and instalment files into plain structs and yes-or-no answers. A
 * caller builds a KeyValue and passes it to a First function; setKey copies it into the file's
 * global block, the read fills that block's record, and the fields are copied out. The Next
 * functions carry on from there. Each read leaves its result in data::gBtrStat, shared by all the
 * files, so it must be tested before another read. purchaseLineCounted uses the same ledger block
 * as the ledger walks and disturbs a walk in progress.
 */
#include "aggregation/LedgerScan.h"

#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basHoliday.h"
#include "data/basSuitou.h"
#include "platform/base/Date.h"
#include "platform/records/RecordManager.h"

namespace aggregation::scan {
namespace {

constexpr int16_t kLedgerDateSeqKey = 5;
constexpr int16_t kCardCodeKey = 0;

Instalment instalmentOf(const data::BunkatBuf& buf) {
    const data::BunkatRec b = data::UnpackBunkat(buf);
    Instalment r;
    r.kind = b.kind;
    r.code3 = b.code3;
    r.code2 = b.code2;
    r.code1 = b.code1;
    r.cardCode = b.card;
    r.useDate = b.useDate;
    r.useSeqNo = b.useSeqNo;
    r.dueDate = b.dueDate;
    r.amount = b.amount;
    return r;
}

template <class Block>
void setKey(Block& blk, int16_t keyNo, const KeyValue& key) {
    // The buffer is cleared first so that a short key does not carry the tail of a longer one set
    // before it.
    blk.KeyNo = keyNo;
    blk.KeyBuf.clear();
    blk.KeyBuf.set(key.data(), static_cast<std::size_t>(key.size()));
}

}  // namespace

// The fields read straight from the record's bytes, as SuitouRecToLine reads
// them: a whole line made for each record, its texts' strings made and freed
// with it, cost the trend run over two years three per cent of its time.
LedgerLine ledgerLineOf(const uint8_t* b) {
    namespace r = data::suitou_rec;
    LedgerLine l;
    l.kind = b[r::kKind];
    l.code3 = data::getI16(b, r::kCode3);
    l.code2 = data::getI16(b, r::kCode2);
    l.code1 = data::getI16(b, r::kCode1);
    l.date = data::getI32(b, r::kDate);
    l.cardCode = data::getI16(b, r::kCreditCode);
    l.kouzaCode = data::getI16(b, r::kKouzaCode);
    l.seqNo = data::getI16(b, r::kSeqNo);
    l.sourceCode = data::getI16(b, r::kSourceCode);
    l.amount = data::getI32(b, r::kAmount);
    l.cashFlg = b[r::kCashFlg];
    l.kouzaFlg = b[r::kKouzaFlg];
    l.kyuyoFlg = b[r::kKyuyoFlg];
    return l;
}

// Each part is appended at size_, so the order of calls is the order of the key's segments;
// together they must fit the 32 bytes of bytes_. For example, i32 then i16 gives a six-byte key.
KeyValue& KeyValue::byte(int value) {
    bytes_[size_++] = static_cast<uint8_t>(value);
    return *this;
}
KeyValue& KeyValue::i16(int value) {
    data::putI16(bytes_, size_, static_cast<int16_t>(value));
    size_ += 2;
    return *this;
}
KeyValue& KeyValue::i32(int32_t value) {
    data::putI32(bytes_, size_, value);
    size_ += 4;
    return *this;
}

// False covers the end of the file as well as a failed read; line then keeps its old value.
bool ledgerFirst(int16_t keyNo, const KeyValue& key, LedgerLine& line) {
    setKey(data::gSuitouBlk, keyNo, key);
    data::ReadGeSuitou();
    if (data::gBtrStat != btr::kOk) return false;
    line = ledgerLineOf(data::gSuitouBlk.Rec.data());
    return true;
}

bool ledgerNext(LedgerLine& line) {
    data::ReadNxtSuitou();
    if (data::gBtrStat != btr::kOk) return false;
    line = ledgerLineOf(data::gSuitouBlk.Rec.data());
    return true;
}

bool ledgerWalk(LedgerLine& line, LineVisitor take, void* context) {
    data::WalkNxtSuitou(
        [take, context](const uint8_t* rec) { return take(context, ledgerLineOf(rec)); });
    // An ok status here means that take declined a line, which is still in the block and is
    // unpacked from there.
    if (data::gBtrStat != btr::kOk) return false;
    line = ledgerLineOf(data::gSuitouBlk.Rec.data());
    return true;
}

bool instalmentFirst(int16_t keyNo, const KeyValue& key, Instalment& rec) {
    setKey(data::gBunkatBlk, keyNo, key);
    data::ReadGeBunkatu();
    if (data::gBtrStat != btr::kOk) return false;
    rec = instalmentOf(data::gBunkatBlk.Rec);
    return true;
}

bool instalmentNext(Instalment& rec) {
    data::ReadNxtBunkatu();
    if (data::gBtrStat != btr::kOk) return false;
    rec = instalmentOf(data::gBunkatBlk.Rec);
    return true;
}

int32_t debitDay(int32_t dueDate) {
    return data::FncHolidayShift(static_cast<int16_t>(rt::Year(dueDate)),
                                 static_cast<int16_t>(rt::Month(dueDate)),
                                 static_cast<int16_t>(rt::Day(dueDate)), 0);
}

bool cardOnFile(int16_t cardCode) {
    setKey(data::gCreditBlk, kCardCodeKey, KeyValue().i16(cardCode));
    data::ReadEqCredit();
    return data::gBtrStat == btr::kOk;
}

bool purchaseLineCounted(const Instalment& rec) {
    setKey(data::gSuitouBlk, kLedgerDateSeqKey, KeyValue().i32(rec.useDate).i16(rec.useSeqNo));
    data::ReadEqSuitou();
    if (data::gBtrStat != btr::kOk) return false;
    const LedgerLine l = ledgerLineOf(data::gSuitouBlk.Rec.data());
    // Date and sequence alone do not prove it is the same purchase, so the category codes and the
    // card must agree as well.
    return l.kind == rec.kind && l.code1 == rec.code1 && l.code2 == rec.code2 &&
           l.code3 == rec.code3 && l.cardCode == rec.cardCode;
}

}  // namespace aggregation::scan
