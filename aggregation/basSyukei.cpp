/*
 * Adds up ledger lines, salary slips and card instalments over a range of days into sums indexed
 * by category code. A ledger walk comes first: ordinary lines are added directly, while a salary
 * line is turned into a slip key and its slip's items are added once. Card instalments follow,
 * chosen by purchase date or by debit day so that they complement what the walk counted. The slip
 * list built on the way is handed back to the caller, and the breakdown sums can be fed in the
 * same pass.
 */
#include "aggregation/basSyukei.h"

#include <algorithm>

#include "aggregation/SatSum.h"
#include "aggregation/SyukeiInternal.h"
#include "categories/HimokuReader.h"
#include "data/basBtrv.h"
#include "data/basHimokuFile.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/records/RecordManager.h"
#include "postings/skyuyo.h"

namespace aggregation {

std::vector<HimokuItem> gInHimokuTbl;
int16_t gInHimokuCnt = 0;
std::vector<HimokuItem> gOutHimokuTbl;
int16_t gOutHimokuCnt = 0;
std::vector<HimokuItem> gInUchiwakeTbl;
int16_t gInUchiwakeCnt = 0;
std::vector<HimokuItem> gOutUchiwakeTbl;
int16_t gOutUchiwakeCnt = 0;
std::vector<HimokuItem> gInUchiwake2Tbl;
int16_t gInUchiwake2Cnt = 0;
std::vector<HimokuItem> gOutUchiwake2Tbl;
int16_t gOutUchiwake2Cnt = 0;
std::vector<HimokuItem> gJiyuTbl;
int16_t gJiyuCnt = 0;
std::vector<KyuyoMeisaiKey> gKyuyoMeisaiTbl;
int16_t gKyuyoMeisaiCnt = -1;
std::vector<KyuyoMeisaiKey> gKyuyoMeisaiTbl2;
int16_t gKyuyoMeisaiCnt2 = -1;

namespace {

// The walks stop at the first date past their range, so both keys must deliver their records in
// date order.
constexpr int16_t kLedgerDateKey = 0;
constexpr int16_t kDueDateKey = 7;

// Sized by the code of the last entry, which therefore has to be the highest: a last code1 of 12
// gives 13 zeros, indexes 0 to 12. A count of 0 or one that does not fit the list gives an empty
// vector.
std::vector<int32_t> sumsFor(const std::vector<HimokuItem>& list, int16_t count) {
    if (count <= 0 || static_cast<std::size_t>(count) >= list.size()) return {};
    return std::vector<int32_t>(static_cast<std::size_t>(list[count].code1) + 1, 0);
}

// A line that is neither income nor expense, such as an account movement, changes no sum and no
// total.
void addByKind(int16_t kind, int16_t code1, int32_t amount, std::vector<int32_t>& outSums,
               std::vector<int32_t>& inSums, int32_t& outTotal, int32_t& inTotal) {
    if (kind == data::kKindIncome) SatAddAt(inSums, code1, amount, inTotal);
    if (kind == data::kKindExpense) SatAddAt(outSums, code1, amount, outTotal);
}

// Modes 0, 1 and 3 filter by the codes passed in. Modes 5, 6 and 7 ignore those and compare with
// the free row, each adding one code to the test of the mode before. Mode 5 refuses a null row,
// and the && then keeps modes 6 and 7 from reading through it. Other modes take nothing.
bool itemTaken(int16_t mode, const postings::KyuyoSetItem& item, int16_t code1, int16_t code2,
               const HimokuItem* row, int16_t itemType) {
    switch (mode) {
        case 0:
            return item.itemType == itemType;
        case 1:
            return item.itemType == itemType && item.code1 == code1;
        case 3:
            return item.itemType == itemType && item.code1 == code1 && item.code2 == code2;
        case 5:
            return row != nullptr && item.itemType == row->rowKind && item.code1 == row->code1;
        case 6:
            return itemTaken(5, item, code1, code2, row, itemType) && item.code2 == row->code2;
        case 7:
            return itemTaken(6, item, code1, code2, row, itemType) && item.code3 == row->code3;
        default:
            return false;
    }
}

// Gives the code one level below the mode's filter. It applies to modes 0, 1 and 3 only, as the
// free-row modes have a single sum.
int16_t elementCode(int16_t mode, const postings::KyuyoSetItem& item) {
    return mode == 0 ? item.code1 : mode == 1 ? item.code2 : item.code3;
}

// Step 3 of the category sums, purchase basis: instalments whose purchase
// line is no longer in the ledger as it was bought.
void instalmentsByPurchase(int32_t fromDate, int32_t toDate, std::vector<int32_t>& outSums,
                           std::vector<int32_t>& inSums, int32_t& outTotal, int32_t& inTotal,
                           UchiwakeSums* subItems) {
    scan::Instalment r;
    for (bool ok =
             scan::instalmentFirst(detail::kUseDateKey, scan::KeyValue().i32(fromDate).i16(1), r);
         ok && r.useDate <= toDate; ok = scan::instalmentNext(r)) {
        // A purchase whose line the ledger walk already counted is passed over here, or it would
        // be counted twice.
        if (!scan::cardOnFile(r.cardCode) || scan::purchaseLineCounted(r)) continue;
        addByKind(r.kind, r.code1, r.amount, outSums, inSums, outTotal, inTotal);
        if (subItems != nullptr)
            subItems->AddInstalment(r.kind, r.code1, r.code2, r.code3, r.amount);
    }
}

// Step 4: every instalment debited inside the range.
void instalmentsByDebit(int32_t fromDate, int32_t toDate, std::vector<int32_t>& outSums,
                        std::vector<int32_t>& inSums, int32_t& outTotal, int32_t& inTotal,
                        UchiwakeSums* subItems) {
    scan::Instalment r;
    // Starts some days early because an instalment due just before the range can be debited inside
    // it, for example one due on a Saturday when the range opens on the Monday.
    for (bool ok = scan::instalmentFirst(kDueDateKey,
                                         scan::KeyValue().i32(fromDate - detail::kDueLookBack), r);
         ok; ok = scan::instalmentNext(r)) {
        const int32_t debit = scan::debitDay(r.dueDate);
        // Ends the walk on the debit day, not the due date. This relies on debit days not going
        // backwards as due dates advance.
        if (debit > toDate) break;
        // An early debit only skips the record, since later ones in the look-back may still fall
        // inside the range.
        if (debit < fromDate || !scan::cardOnFile(r.cardCode)) continue;
        addByKind(r.kind, r.code1, r.amount, outSums, inSums, outTotal, inTotal);
        if (subItems != nullptr)
            subItems->AddInstalment(r.kind, r.code1, r.code2, r.code3, r.amount);
    }
}

// The items of one slip with their amounts for its month.
std::vector<postings::KyuyoSetItem> slipItems(int16_t month, int16_t nameCode, int16_t payKind) {
    // The slip's kind selects its layout, and the layout's items then receive their amounts, so
    // the three reads must keep this order.
    const int16_t slipKind = postings::ReadKyuyoSyurui(payKind, nameCode, month);
    std::vector<postings::KyuyoSetItem> items;
    int16_t count = 0;
    postings::ReadKyuyoLayout(nameCode, slipKind, items, count);
    int16_t payDay = 0;
    postings::ReadKyuyoKingaku(month, payDay, payKind, nameCode, items, count);
    // Cuts the items to the count read. A negative count is treated as 0.
    items.resize(static_cast<std::size_t>(std::max<int16_t>(count, 0)));
    return items;
}

}  // namespace

// The lists are held by reference but the counts are copied. After the module lists are rebuilt a
// new value has to be taken, or count and list disagree.
CategoryLists ModuleCategoryLists() {
    return {gOutHimokuTbl, gOutHimokuCnt, gInHimokuTbl, gInHimokuCnt};
}

// Lists and counts are reset together, since a count left behind would point past its list. The
// two slip lists are not touched.
void EraseSyukeiLists() {
    for (auto* list : {&gInHimokuTbl, &gOutHimokuTbl, &gInUchiwakeTbl, &gOutUchiwakeTbl,
                       &gInUchiwake2Tbl, &gOutUchiwake2Tbl, &gJiyuTbl})
        list->clear();
    gInHimokuCnt = gOutHimokuCnt = gInUchiwakeCnt = gOutUchiwakeCnt = 0;
    gInUchiwake2Cnt = gOutUchiwake2Cnt = gJiyuCnt = 0;
}

namespace detail {

void DimensionCategorySums(const CategoryLists& lists, std::vector<int32_t>& outSums,
                           std::vector<int32_t>& inSums) {
    outSums = sumsFor(lists.out, lists.outCount);
    inSums = sumsFor(lists.in, lists.inCount);
}

// Tells salary from bonus by the trimmed name of the income category: 給与 gives kPaySalary, any
// other name kPayBonus. The key has the month without the year, so lines twelve months apart would
// share one key.
KyuyoMeisaiKey SlipKeyOf(int16_t code1, int32_t date, int16_t sourceCode) {
    std::string name;
    categories::HimokuNameOf(data::kKindIncome, code1, 0, 0, name);
    KyuyoMeisaiKey key;
    key.month = static_cast<int16_t>(rt::Month(date));
    key.nameCode = sourceCode;
    key.payKind = rt::Trim(name) == "給与" ? postings::kPaySalary : postings::kPayBonus;
    return key;
}

// Returns true only for a slip not yet listed. One slip can post several lines, and callers expand
// it on the first of them only. slipCount is the last index, not a size: from -1 the first slip
// raises it to 0 and the list is resized to 1.
bool AddSlip(const KyuyoMeisaiKey& key, std::vector<KyuyoMeisaiKey>& slipList, int16_t& slipCount) {
    for (int16_t i = 0; i <= slipCount && i < static_cast<int16_t>(slipList.size()); ++i) {
        const KyuyoMeisaiKey& k = slipList[i];
        if (k.month == key.month && k.nameCode == key.nameCode && k.payKind == key.payKind)
            return false;
    }
    ++slipCount;
    slipList.resize(static_cast<std::size_t>(slipCount) + 1);
    slipList[slipCount] = key;
    return true;
}

// Runs through the slip twice, once for its expense items and once for its income items, because
// mode 0 takes one item type at a time.
void ExpandSlipIntoCategories(const KyuyoMeisaiKey& key, std::vector<int32_t>& outSums,
                              std::vector<int32_t>& inSums, int32_t& outTotal, int32_t& inTotal) {
    int32_t unused = 0;
    SyukeiKyuyoMeisai(0, key.month, key.nameCode, key.payKind, 0, 0, nullptr, outSums, outTotal,
                      data::kKindExpense, unused);
    SyukeiKyuyoMeisai(0, key.month, key.nameCode, key.payKind, 0, 0, nullptr, inSums, inTotal,
                      data::kKindIncome, unused);
}

}  // namespace detail

// The caller sizes sums beforehand. In mode 1 with code1 3, an item with codes 3 and 2 and the
// amount 500 adds 500 to sums[2] and to total.
void SyukeiKyuyoMeisai(int16_t mode, int16_t month, int16_t nameCode, int16_t payKind,
                       int16_t code1, int16_t code2, const HimokuItem* row,
                       std::vector<int32_t>& sums, int32_t& total, int16_t itemType,
                       int32_t& rowSum) {
    for (const postings::KyuyoSetItem& item : slipItems(month, nameCode, payKind)) {
        if (!itemTaken(mode, item, code1, code2, row, itemType)) continue;
        // The free-row modes add to one row's sum, so sums is left alone.
        if (mode >= 5) {
            SatAdd(rowSum, item.amount);
            SatAdd(total, item.amount);
        } else {
            SatAddAt(sums, elementCode(mode, item), item.amount, total);
        }
    }
}

void SyukeiHimoku(int32_t fromDate, int32_t toDate, const CategoryLists& lists, int16_t syukeiMode,
                  std::vector<int32_t>& outSums, std::vector<int32_t>& inSums, int32_t& outTotal,
                  int32_t& inTotal, std::vector<KyuyoMeisaiKey>& slipList, int16_t& slipCount,
                  UchiwakeSums* subItems, const std::vector<scan::LedgerLine>* rangeLines) {
    // All results start afresh, whatever the caller passes in. slipCount must be -1 before the
    // first AddSlip.
    detail::DimensionCategorySums(lists, outSums, inSums);
    outTotal = inTotal = 0;
    slipList.clear();
    slipCount = -1;
    const bool purchaseBasis = syukeiMode == 1;
    if (subItems != nullptr) subItems->Begin(fromDate, toDate, syukeiMode);
    detail::AccountDaysFeed accountDays(fromDate, toDate);
    // Lines outside a salary slip are taken where the record manager read
    // them; a slip's line stops the walk, as its slip reads other files.
    const auto sumLine = [&](const scan::LedgerLine& l) {
        // Declining has to come before anything is added: a line that stopped the walk is put to
        // sumLine again in the loop below, and its account day is then recorded once, by sumSlip.
        if (l.date > toDate || l.kyuyoFlg == 1) return false;
        accountDays.add(l);
        // On the debit basis card lines are left out here and counted through instalmentsByDebit.
        // A purchase of 30000 paid in three parts then adds only the parts debited inside the
        // range.
        if (l.cardCode == 0 || purchaseBasis) {
            addByKind(l.kind, l.code1, l.amount, outSums, inSums, outTotal, inTotal);
            // Lines of other salary marks count in their category but in no breakdown.
            if (subItems != nullptr && l.kyuyoFlg == 0)
                subItems->AddLedgerLine(l.kind, l.code1, l.code2, l.code3, l.amount);
        }
        return true;
    };
    // A line sumLine declined: a salary slip's, counted through its slip.
    const auto sumSlip = [&](const scan::LedgerLine& l) {
        accountDays.add(l);
        const KyuyoMeisaiKey key = detail::SlipKeyOf(l.code1, l.date, l.sourceCode);
        // Further lines of a listed slip still count for the account days but add no amounts.
        if (!detail::AddSlip(key, slipList, slipCount)) return;
        detail::ExpandSlipIntoCategories(key, outSums, inSums, outTotal, inTotal);
        if (subItems == nullptr) return;
        for (const postings::KyuyoSetItem& item : slipItems(key.month, key.nameCode, key.payKind))
            subItems->AddSlipItem(item.itemType, item.code1, item.code2, item.code3, item.amount);
    };
    // The lines given must end at toDate, since any line sumLine declines is handled here as a
    // slip's line.
    if (rangeLines != nullptr) {
        for (const scan::LedgerLine& l : *rangeLines)
            if (!sumLine(l)) sumSlip(l);
        accountDays.finish(true);
    } else {
        scan::LedgerLine l;
        bool ok = scan::ledgerFirst(kLedgerDateKey, scan::KeyValue().i32(fromDate), l);
        for (; ok && l.date <= toDate; ok = scan::ledgerWalk(l, sumLine))
            if (!sumLine(l)) sumSlip(l);
        // The walk is complete if it stopped on a line past toDate or at the end of the file. Any
        // other status means it broke off early. The status is read at once, before another file
        // call can change it.
        accountDays.finish(ok || data::gBtrStat == btr::kEndOfFile);
    }
    // Must use the same flag as sumLine, so that the instalments fill exactly the part the walk
    // left out.
    if (purchaseBasis) {
        instalmentsByPurchase(fromDate, toDate, outSums, inSums, outTotal, inTotal, subItems);
    } else {
        instalmentsByDebit(fromDate, toDate, outSums, inSums, outTotal, inTotal, subItems);
    }
    // Comes last, when the slip list is complete.
    if (subItems != nullptr) subItems->End(slipList, slipCount);
}

// A line that is not from a salary slip returns with zeroed sums, zero totals and an empty slip
// list. For a slip's line the whole slip is expanded, not just that line.
void SyukeiKyuyoLine(const data::SuitouLine& line, const CategoryLists& lists,
                     std::vector<int32_t>& outSums, std::vector<int32_t>& inSums, int32_t& outTotal,
                     int32_t& inTotal, std::vector<KyuyoMeisaiKey>& slipList, int16_t& slipCount) {
    detail::DimensionCategorySums(lists, outSums, inSums);
    outTotal = inTotal = 0;
    slipList.clear();
    slipCount = -1;
    if (line.kyuyoFlg != 1) return;
    const KyuyoMeisaiKey key = detail::SlipKeyOf(line.code1, line.date, line.sourceCode);
    detail::AddSlip(key, slipList, slipCount);
    detail::ExpandSlipIntoCategories(key, outSums, inSums, outTotal, inTotal);
}

void SetKyuyoMeisaiList(int32_t fromDate, int32_t toDate, std::vector<KyuyoMeisaiKey>& slipList,
                        int16_t& slipCount) {
    slipList.clear();
    slipCount = -1;
    scan::LedgerLine l;
    for (bool ok = scan::ledgerFirst(kLedgerDateKey, scan::KeyValue().i32(fromDate), l);
         ok && l.date <= toDate; ok = scan::ledgerNext(l)) {
        // AddSlip drops repeats, so its result is not needed here.
        if (l.kyuyoFlg == 1)
            detail::AddSlip(detail::SlipKeyOf(l.code1, l.date, l.sourceCode), slipList, slipCount);
    }
}

// Card entries are matched from index 0, so with three cards sums has four elements and sums[3]
// stays 0. A negative count gives a single zero.
void SyukeiCreditRiyou(int32_t fromDate, int32_t toDate,
                       const std::vector<data::CreditEntry>& cards, int16_t cardCount,
                       std::vector<int32_t>& sums) {
    sums.assign(static_cast<std::size_t>(cardCount < 0 ? 0 : cardCount) + 1, 0);
    scan::LedgerLine l;
    for (bool ok = scan::ledgerFirst(kLedgerDateKey, scan::KeyValue().i32(fromDate), l);
         ok && l.date <= toDate; ok = scan::ledgerNext(l)) {
        // Only lines with a card code and no account flag count as card use.
        if (l.kouzaFlg != 0 || l.cardCode == 0) continue;
        for (int16_t j = 0; j < cardCount && j < static_cast<int16_t>(cards.size()); ++j) {
            if (cards[j].code == l.cardCode) {
                SatAdd(sums[j], l.amount);
                // The first entry with the code takes the amount, so a code listed twice is not
                // counted twice.
                break;
            }
        }
    }
}

}  // namespace aggregation
