// One free-aggregation row summed over a period: the ledger lines of its
// category and everything under it, its card purchases by the credit option,
// and the items of the salary slips posted in the period.
#include "aggregation/SatSum.h"
#include "aggregation/SyukeiInternal.h"
#include "aggregation/basSyukei.h"

namespace aggregation {
namespace {

// Turns a row's codes into a level, and from that into the key number, start key and match test
// that the ledger and instalment walks share. SyukeiJiyu lists the slips, walks the ledger, runs
// either the purchase or the debit pass, and then adds the slips. Amounts are added to rowSum and
// total without clearing them first, so the caller sets their starting values and can carry total
// across rows.
enum class Level { Himoku, Uchiwake, Uchiwake2 };

// The deepest code that is not 0 decides: codes 5, 2, 0 give Uchiwake.
Level levelOf(const HimokuItem& row) {
    if (row.code3 != 0) return Level::Uchiwake2;
    if (row.code2 != 0) return Level::Uchiwake;
    return Level::Himoku;
}

// Keys and matching of a row at its level.
struct RowScope {
    const HimokuItem& row;
    Level level;
    bool purchaseBasis;  // card purchases count on their purchase date

    int16_t ledgerKeyNo() const {
        return level == Level::Himoku ? 1 : level == Level::Uchiwake ? 2 : 3;
    }
    // The third level is key 4 here but key 3 in the ledger. Both numbers must fit the field order
    // that key() builds.
    int16_t instalmentKeyNo() const {
        return level == Level::Himoku ? 1 : level == Level::Uchiwake ? 2 : 4;
    }
    int16_t slipMode() const {
        return level == Level::Himoku ? 5 : level == Level::Uchiwake ? 6 : 7;
    }
    scan::KeyValue key(int32_t date) const {
        scan::KeyValue k;
        k.byte(row.rowKind);
        if (level == Level::Uchiwake2) k.i16(row.code3);
        if (level != Level::Himoku) k.i16(row.code2);
        return k.i16(row.code1).i32(date);
    }
    // Codes below the row's level are ignored: a row with codes 5, 2, 0 takes a line with 5, 2, 7
    // but not one with 5, 3, 0.
    bool matches(int16_t kind, int16_t c1, int16_t c2, int16_t c3) const {
        if (kind != row.rowKind || c1 != row.code1) return false;
        if (level != Level::Himoku && c2 != row.code2) return false;
        return level != Level::Uchiwake2 || c3 == row.code3;
    }
};

void addToRow(int32_t amount, int32_t& rowSum, int32_t& total) {
    SatAdd(rowSum, amount);
    SatAdd(total, amount);
}

void rowLedgerPass(const RowScope& s, int32_t fromDate, int32_t toDate, int32_t& rowSum,
                   int32_t& total) {
    scan::LedgerLine l;
    for (bool ok = scan::ledgerFirst(s.ledgerKeyNo(), s.key(fromDate), l);
         ok && l.date <= toDate && s.matches(l.kind, l.code1, l.code2, l.code3);
         ok = scan::ledgerNext(l)) {
        // Salary lines are left out because the slip loop in SyukeiJiyu adds the slip items;
        // taking both would count them twice.
        if (l.kyuyoFlg != 0) continue;
        if (l.cardCode == 0 || s.purchaseBasis) addToRow(l.amount, rowSum, total);
    }
}

void rowDebitPass(const RowScope& s, int32_t fromDate, int32_t toDate, int32_t& rowSum,
                  int32_t& total) {
    scan::Instalment r;
    for (bool ok =
             scan::instalmentFirst(s.instalmentKeyNo(), s.key(fromDate - detail::kDueLookBack), r);
         ok && s.matches(r.kind, r.code1, r.code2, r.code3); ok = scan::instalmentNext(r)) {
        const int32_t debit = scan::debitDay(r.dueDate);
        // The walk runs by due date, so stopping here relies on debit days not falling as due
        // dates rise. A debit before fromDate is only skipped, since the walk starts early.
        if (debit > toDate) break;
        if (debit >= fromDate && scan::cardOnFile(r.cardCode)) addToRow(r.amount, rowSum, total);
    }
}

void rowPurchasePass(const RowScope& s, int32_t fromDate, int32_t toDate, int32_t& rowSum,
                     int32_t& total) {
    scan::Instalment r;
    for (bool ok =
             scan::instalmentFirst(detail::kUseDateKey, scan::KeyValue().i32(fromDate).i16(1), r);
         ok && r.useDate <= toDate; ok = scan::instalmentNext(r)) {
        // The use-date key mixes the categories, so a mismatch is skipped here, whereas the other
        // two passes end on it.
        if (!s.matches(r.kind, r.code1, r.code2, r.code3) || !scan::cardOnFile(r.cardCode))
            continue;
        if (!scan::purchaseLineCounted(r)) addToRow(r.amount, rowSum, total);
    }
}

}  // namespace

void SyukeiJiyu(const HimokuItem& row, int32_t& rowSum, int32_t fromDate, int32_t toDate,
                int32_t& total, std::vector<KyuyoMeisaiKey>& slipList, int16_t& slipCount,
                int16_t syukeiMode) {
    SetKyuyoMeisaiList(fromDate, toDate, slipList, slipCount);
    const RowScope scope{row, levelOf(row), syukeiMode == 1};
    rowLedgerPass(scope, fromDate, toDate, rowSum, total);
    if (scope.purchaseBasis) {
        rowPurchasePass(scope, fromDate, toDate, rowSum, total);
    } else {
        rowDebitPass(scope, fromDate, toDate, rowSum, total);
    }
    std::vector<int32_t> noSums;
    // slipCount is the last index, not a number of slips: 0 means one slip, -1 none.
    for (int16_t i = 0; i <= slipCount && i < static_cast<int16_t>(slipList.size()); ++i) {
        const KyuyoMeisaiKey& k = slipList[i];
        SyukeiKyuyoMeisai(scope.slipMode(), k.month, k.nameCode, k.payKind, row.code1, row.code2,
                          &row, noSums, total, row.rowKind, rowSum);
    }
}

}  // namespace aggregation
