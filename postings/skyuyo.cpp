/*
 * Reads a salary slip and adds it up. The steps build on each other: the month's header record
 * gives the slip kind, the slip kind selects the layout items, the month's records fill amounts
 * into those items, and the items are summed into four totals. The layout has to be loaded before
 * the amounts, because an amount whose item number is not in the array is dropped. The readers put
 * their key into a shared block and take gBtrStat as the outcome of the read just made, so it must
 * be tested before the next read.
 */
#include "postings/skyuyo.h"

#include "data/RecBytes.h"
#include "data/basFile.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/records/RecordManager.h"

namespace postings {
namespace {

// "Kyuyo.dat" slip rows.
constexpr int16_t kSlipRowKind = 1;
constexpr int16_t kLayoutKey = 1;  // record kind and salary-name code
// "kyuyo<yy>.dat".
constexpr int16_t kMonthKey = 2;  // pay kind, name, month
constexpr int16_t kItemKey = 3;   // pay kind, name, month, item number

// The item number is written for the month key too, where callers pass 0. Clearing the buffer
// first keeps bytes of an earlier key out of this one.
void setAmountKey(int16_t keyNo, int16_t payKind, int16_t nameCode, int16_t month, int16_t itemNo) {
    auto& blk = data::gKyuyoKinBlk;
    blk.KeyNo = keyNo;
    blk.KeyBuf.clear();
    data::putI16(blk.KeyBuf.data(), 0, payKind);
    data::putI16(blk.KeyBuf.data(), 2, nameCode);
    data::putI16(blk.KeyBuf.data(), 4, month);
    data::putI16(blk.KeyBuf.data(), 6, itemNo);
}

KyuyoSetItem layoutItemOf(const data::KyuyoBuf& rec) {
    KyuyoSetItem item;
    item.itemType = rec[4];
    // The codes lie in the record in reverse order: code3 at offset 5, code2 at 7, code1 at 9.
    item.code1 = data::getI16(rec.data(), 9);
    item.code2 = data::getI16(rec.data(), 7);
    item.code3 = data::getI16(rec.data(), 5);
    item.itemNo = data::getI16(rec.data(), 13);
    item.totalKind = item.itemType;
    if (item.itemType == 2) item.kouzaCode = data::getI16(rec.data(), 11);
    return item;
}

bool sameMonth(const data::KyuyoBuf& rec, int16_t payKind, int16_t nameCode, int16_t month) {
    return data::getI16(rec.data(), 0) == payKind && data::getI16(rec.data(), 2) == nameCode &&
           data::getI16(rec.data(), 4) == month;
}

// Only the first item with the number gets the amount. If two records carry the same number, the
// later one overwrites the earlier.
void giveAmount(std::vector<KyuyoSetItem>& items, int16_t count, int16_t itemNo, int32_t amount) {
    for (int16_t i = 0; i < count && i < static_cast<int16_t>(items.size()); ++i) {
        if (items[i].itemNo == itemNo) {
            items[i].amount = amount;
            return;
        }
    }
}

}  // namespace

int16_t ReadKyuyoSyurui(int16_t payKind, int16_t nameCode, int16_t month) {
    setAmountKey(kItemKey, payKind, nameCode, month, 0);
    data::KyuyoBuf rec{};
    data::ReadEqKyuyoKingaku(rec);
    if (data::gBtrStat != btr::kOk) return 0;
    // Offset 8 means the slip kind only in the header, item number 0; in item records a 32-bit pay
    // date starts there.
    return data::getI16(rec.data(), 8);
}

void ReadKyuyoLayout(int16_t nameCode, int16_t slipKind, std::vector<KyuyoSetItem>& items,
                     int16_t& count) {
    items.clear();
    auto& blk = data::gKyuyoBlk;
    blk.KeyNo = kLayoutKey;
    blk.KeyBuf.clear();
    data::putI16(blk.KeyBuf.data(), 0, kSlipRowKind);
    data::putI16(blk.KeyBuf.data(), 2, nameCode);
    data::KyuyoBuf rec{};
    data::ReadEqKyuyo(rec);
    while (data::gBtrStat == btr::kOk && data::getI16(rec.data(), 0) == kSlipRowKind &&
           data::getI16(rec.data(), 2) == nameCode) {
        // The key covers the record kind and salary name only, so records of other slip kinds turn
        // up in between and are passed over without ending the walk.
        if (data::getI16(rec.data(), 15) == slipKind) items.push_back(layoutItemOf(rec));
        data::ReadNxtKyuyo(rec);
    }
    count = static_cast<int16_t>(items.size());
}

bool ReadKyuyoKingaku(int16_t month, int16_t& payDay, int16_t payKind, int16_t nameCode,
                      std::vector<KyuyoSetItem>& items, int16_t count) {
    // Done before the read, so the amounts are 0 even when the month has no record and false is
    // returned.
    for (int16_t i = 0; i < count && i < static_cast<int16_t>(items.size()); ++i)
        items[i].amount = 0;
    setAmountKey(kMonthKey, payKind, nameCode, month, 0);
    data::KyuyoBuf rec{};
    data::ReadEqKyuyoKingaku(rec);
    if (data::gBtrStat != btr::kOk) return false;
    int32_t lastPayDate = 0;
    bool anyItem = false;
    while (data::gBtrStat == btr::kOk && sameMonth(rec, payKind, nameCode, month)) {
        const int16_t itemNo = data::getI16(rec.data(), 6);
        // The header record belongs to the same month but has neither pay date nor amount, so it
        // must not reach the reads below.
        if (itemNo >= 1) {
            lastPayDate = data::getI32(rec.data(), 8);
            anyItem = true;
            giveAmount(items, count, itemNo, data::getI32(rec.data(), 12));
        }
        data::ReadNxtKyuyoKingaku(rec);
    }
    payDay = anyItem ? static_cast<int16_t>(rt::Day(lastPayDate)) : 0;
    return true;
}

void FncKyuyoTotal(int32_t& net, int32_t& income, int32_t& deduction, int32_t& deposit,
                   const std::vector<KyuyoSetItem>& items, int16_t count) {
    net = income = deduction = deposit = 0;
    for (int16_t i = 0; i < count && i < static_cast<int16_t>(items.size()); ++i) {
        int32_t& sum = items[i].totalKind == 0   ? income
                       : items[i].totalKind == 1 ? deduction
                                                 : deposit;
        sum = rt::satAdd32(sum, items[i].amount);
    }
    // Worked out in 64 bits so that the range check sees the true result. Income 300000, deduction
    // 50000 and deposit 200000 leave a net of 50000.
    const int64_t exact = static_cast<int64_t>(income) - deduction - deposit;
    if (exact > INT32_MAX) {
        net = INT32_MAX;
    } else if (exact < INT32_MIN) {
        net = -2147483646;
    } else {
        net = static_cast<int32_t>(exact);
    }
}

}  // namespace postings
