#pragma once
// The summing engine: category, sub-item, free-row, card-use, balance, cash
// and budget figures of the open fiscal year over any range of days. Three
// rules shape every total: a line posted from a salary slip is replaced by
// the slip's items, a card purchase counts on its purchase date or on the
// business days its instalments are debited (syukeiMode), and no sum ever
// wraps: one that leaves the 32-bit range stays at 2147483647.
//
// Dates are day serials, both bounds inclusive. The engine reads the data
// files directly and keeps nothing between calls; it moves the current key
// and position of the ledger, instalment, card, budget and salary files.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "aggregation/LedgerScan.h"
#include "data/basSuitou.h"
#include "data/basTable.h"

namespace categories {
class HimokuSnapshot;
}

namespace aggregation {

// One entry of the category lists and of the free-aggregation rows.
struct HimokuItem {
    std::string name;     // stored 20-byte name, padding included
    int16_t rowKind = 0;  // free rows: 0 income, 1 expense, 2 account movement
    int16_t code1 = 0;
    int16_t code2 = 0;
    int16_t code3 = 0;
    int32_t amount = 0;    // free rows: the row's sum
    int16_t kind = 0;      // 0 income, 1 expense
    int16_t rowState = 0;  // free rows
};

// One expanded salary slip.
struct KyuyoMeisaiKey {
    int16_t month = 0;     // calendar month of the posted line
    int16_t nameCode = 0;  // salary-name code (the line's source code)
    int16_t payKind = 0;   // 0 給与, 1 賞与
};

// ---- Module lists: entries from 1, entry 0 unused, count 0 = empty ----------
extern std::vector<HimokuItem> gInHimokuTbl;
extern int16_t gInHimokuCnt;
extern std::vector<HimokuItem> gOutHimokuTbl;
extern int16_t gOutHimokuCnt;
extern std::vector<HimokuItem> gInUchiwakeTbl;
extern int16_t gInUchiwakeCnt;
extern std::vector<HimokuItem> gOutUchiwakeTbl;
extern int16_t gOutUchiwakeCnt;
extern std::vector<HimokuItem> gInUchiwake2Tbl;
extern int16_t gInUchiwake2Cnt;
extern std::vector<HimokuItem> gOutUchiwake2Tbl;
extern int16_t gOutUchiwake2Cnt;
extern std::vector<HimokuItem> gJiyuTbl;
extern int16_t gJiyuCnt;
// Slip lists: entries 0..count, count -1 = empty.
extern std::vector<KyuyoMeisaiKey> gKyuyoMeisaiTbl;
extern int16_t gKyuyoMeisaiCnt;
extern std::vector<KyuyoMeisaiKey> gKyuyoMeisaiTbl2;
extern int16_t gKyuyoMeisaiCnt2;

// Empties the seven lists (the aggregation window does so when it closes).
void EraseSyukeiLists();

// ---- What a caller hands the engine ----------------------------------------------
// syukeiMode, the ledger's credit counting option: 1 = card purchases count on
// their purchase date; any other value = on the business days their
// instalments are debited.

// The category lists the category sums are sized by (entries from 1, count
// 0 = empty); the aggregation window passes its module lists, the cash book
// its own tables.
struct CategoryLists {
    const std::vector<HimokuItem>& out;
    int16_t outCount;
    const std::vector<HimokuItem>& in;
    int16_t inCount;
};
// The aggregation window's module lists (gOutHimokuTbl, gInHimokuTbl).
CategoryLists ModuleCategoryLists();

// ---- Category sums --------------------------------------------------------------

class UchiwakeSums;

// Sums by code1 of every line in the range. outSums / inSums are sized 0 to
// the code1 of the last entry of lists.out / lists.in (empty for an empty
// list); the slip list is rebuilt with the slips expanded. Given subItems,
// the same pass also sums every 内訳 and 内訳２ into it. Given rangeLines,
// the range's ledger lines as a walk of the date key from fromDate meets them
// up to toDate, the ledger is not read again for them.
void SyukeiHimoku(int32_t fromDate, int32_t toDate, const CategoryLists& lists, int16_t syukeiMode,
                  std::vector<int32_t>& outSums, std::vector<int32_t>& inSums, int32_t& outTotal,
                  int32_t& inTotal, std::vector<KyuyoMeisaiKey>& slipList, int16_t& slipCount,
                  UchiwakeSums* subItems = nullptr,
                  const std::vector<scan::LedgerLine>* rangeLines = nullptr);

// The slip breakdown of one in-memory line; every call starts from zero.
void SyukeiKyuyoLine(const data::SuitouLine& line, const CategoryLists& lists,
                     std::vector<int32_t>& outSums, std::vector<int32_t>& inSums, int32_t& outTotal,
                     int32_t& inTotal, std::vector<KyuyoMeisaiKey>& slipList, int16_t& slipCount);

// Adds the items of one slip by mode: 0 by code1 (item type itemType), 1 by
// code2 under code1, 3 by code3 under (code1, code2); 5, 6 and 7 add the
// items matching the free row at its level to rowSum and total. Clears nothing.
void SyukeiKyuyoMeisai(int16_t mode, int16_t month, int16_t nameCode, int16_t payKind,
                       int16_t code1, int16_t code2, const HimokuItem* row,
                       std::vector<int32_t>& sums, int32_t& total, int16_t itemType,
                       int32_t& rowSum);

// The slips posted in the range, without summing.
void SetKyuyoMeisaiList(int32_t fromDate, int32_t toDate, std::vector<KyuyoMeisaiKey>& slipList,
                        int16_t& slipCount);

// Card purchases by card (purchase date, whatever the option): sums(j) for the
// card of entry j; sized 0..cardCount.
void SyukeiCreditRiyou(int32_t fromDate, int32_t toDate,
                       const std::vector<data::CreditEntry>& cards, int16_t cardCount,
                       std::vector<int32_t>& sums);

// ---- Sub-item lists and sums ------------------------------------------------------

// The 内訳 list of entry himokuEntry of the category list of kind (1 expense,
// any other income) into gOut/gInUchiwakeTbl; order(1..count) = entries in
// display order. Categories come from the file, or from a snapshot of it
// when the caller builds many lists in a row.
void SetUchiwakeTbl(int16_t himokuEntry, int16_t kind, std::vector<int16_t>& order,
                    categories::HimokuSnapshot* snapshot = nullptr);
// The 内訳２ list of entry uchiwakeEntry of the 内訳 list of the same kind.
void SetUchiwake2Tbl(int16_t himokuEntry, int16_t uchiwakeEntry, int16_t kind,
                     std::vector<int16_t>& order, categories::HimokuSnapshot* snapshot = nullptr);

// Sums of 費目 code1 by code2 (sums 0..maxCode2); slips of the given list.
void SyukeiUchiwake(int16_t code1, int16_t maxCode2, int32_t fromDate, int32_t toDate,
                    std::vector<int32_t>& sums, int32_t& total, int16_t kind,
                    const std::vector<KyuyoMeisaiKey>& slipList, int16_t slipCount,
                    int16_t syukeiMode);
// Sums of 内訳 (code1, code2) by code3 (sums 0..maxCode3).
void SyukeiUchiwake2(int16_t code1, int16_t code2, int16_t maxCode3, int32_t fromDate,
                     int32_t toDate, std::vector<int32_t>& sums, int32_t& total, int16_t kind,
                     const std::vector<KyuyoMeisaiKey>& slipList, int16_t slipCount,
                     int16_t syukeiMode);

// The sums of every 内訳 and 内訳２ of a range at once, for a list of all
// categories: SyukeiHimoku fills it in its own pass instead of one walk per
// category. Each figure is the one SyukeiUchiwake or SyukeiUchiwake2 gives
// for the same range, option and slip list.
class UchiwakeSums {
  public:
    // Sums 0..maxCode2 of 費目 code1 of kind, by code2.
    std::vector<int32_t> Uchiwake(int16_t kind, int16_t code1, int16_t maxCode2) const;
    // Sums 0..maxCode3 of 内訳 (code1, code2) of kind, by code3.
    std::vector<int32_t> Uchiwake2(int16_t kind, int16_t code1, int16_t code2,
                                   int16_t maxCode3) const;

    // The pass's side: the range it sums, then every amount it counts.
    void Begin(int32_t fromDate, int32_t toDate, int16_t syukeiMode);
    void AddLedgerLine(int16_t kind, int16_t code1, int16_t code2, int16_t code3, int32_t amount);
    void AddInstalment(int16_t kind, int16_t code1, int16_t code2, int16_t code3, int32_t amount);
    void AddSlipItem(int16_t itemType, int16_t code1, int16_t code2, int16_t code3, int32_t amount);
    void End(const std::vector<KyuyoMeisaiKey>& slipList, int16_t slipCount);

  private:
    // What was added to one figure, gains and losses apart: while neither
    // leaves the 32-bit range, no order of adding them saturates and the
    // figure is their sum, whatever order the walks per category would take.
    struct Amounts {
        int64_t gains = 0;
        int64_t losses = 0;
    };
    static void add(std::unordered_map<uint64_t, Amounts>& figures, uint64_t key, int32_t amount);
    // False when some figure of 0..max under prefix may have saturated.
    static bool exact(const std::unordered_map<uint64_t, Amounts>& figures, uint64_t prefix,
                      int16_t max, std::vector<int32_t>& sums);

    std::unordered_map<uint64_t, Amounts> byCode2_;
    std::unordered_map<uint64_t, Amounts> byCode3_;
    int32_t from_ = 0;
    int32_t to_ = -1;
    int16_t mode_ = 0;
    std::vector<KyuyoMeisaiKey> slips_;
    int16_t slipCount_ = -1;
};

// ---- Free-aggregation rows ------------------------------------------------------------

// Adds the row's amounts of the range to rowSum and total, and rebuilds the
// slip list for the range.
void SyukeiJiyu(const HimokuItem& row, int32_t& rowSum, int32_t fromDate, int32_t toDate,
                int32_t& total, std::vector<KyuyoMeisaiKey>& slipList, int16_t& slipCount,
                int16_t syukeiMode);

// ---- Balances and cash ------------------------------------------------------------------

// balances(i) = opening balance of accounts[i] plus the account lines from the
// fiscal-year start (gStartYear/Month/Day) to limitDate; sized 0..count.
void SyukeiKouzaZandaka(int32_t limitDate, const std::vector<data::KouzaEntry>& accounts,
                        int16_t count, std::vector<int32_t>& balances);
// Takes the instalments debited from the start to limitDate off the debit
// accounts of their cards.
void SyukeiBunkatuHikiotosi(int32_t limitDate, const std::vector<data::KouzaEntry>& accounts,
                            int16_t count, std::vector<int32_t>& balances,
                            const std::vector<data::CreditEntry>& cards, int16_t cardCount);
// Stores each revolving card's payment of [fromDate, toDate] on its entry
// (revoDue) and takes it off the card's debit account; a payment past the
// 32-bit range leaves the entry as it was and the account at 2147483647.
// Cards that do not pay by revolving deduct nothing.
void SyukeiRevoHikiotosi(int32_t fromDate, int32_t toDate,
                         const std::vector<data::KouzaEntry>& accounts, int16_t count,
                         std::vector<int32_t>& balances, std::vector<data::CreditEntry>& cards,
                         int16_t cardCount);
// Cash in and out of the cash lines from gStartDate to limitDate.
void SyukeiGenkin(int32_t limitDate, int32_t& outTotal, int32_t& inTotal);

// ---- Budget figures --------------------------------------------------------------------

// The budget of the category for the month (the budget file opened by
// OpenYosan); 0 when there is none.
int32_t FncYosanGaku(int16_t kind, int16_t code1, int16_t code2, int16_t code3, int16_t month,
                     int16_t mode);
// column(r) = the budget of list entry r (r from 1), sized 0..highCode1 + 1.
void SyukeiYosanTbl(std::vector<int32_t>& column, int16_t month, int16_t periodMode,
                    const std::vector<HimokuItem>& list, int16_t highCode1, int16_t rowBase);

}  // namespace aggregation
