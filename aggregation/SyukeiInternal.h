#pragma once
// Pieces the engine's source files share: slip keys of posted salary lines,
// the slip-list search, and the sizing of category sum arrays.
#include <cstdint>
#include <vector>

#include "aggregation/LedgerScan.h"
#include "aggregation/basSyukei.h"

namespace aggregation::detail {

// Instalment file key: use date, then sequence.
inline constexpr int16_t kUseDateKey = 6;
// Instalments due this many days before a range may be debited inside it.
inline constexpr int32_t kDueLookBack = 31;

// Expense and income sum arrays sized from the category lists.
void DimensionCategorySums(const CategoryLists& lists, std::vector<int32_t>& outSums,
                           std::vector<int32_t>& inSums);

// The slip a salary line was posted from: calendar month of its date, its
// source code, and the pay kind named by the income 費目 of its code1.
KyuyoMeisaiKey SlipKeyOf(int16_t code1, int32_t date, int16_t sourceCode);

// Appends key unless the list holds it; true when it was appended.
bool AddSlip(const KyuyoMeisaiKey& key, std::vector<KyuyoMeisaiKey>& slipList, int16_t& slipCount);

// Expands a newly listed slip into both category arrays and totals.
void ExpandSlipIntoCategories(const KyuyoMeisaiKey& key, std::vector<int32_t>& outSums,
                              std::vector<int32_t>& inSums, int32_t& outTotal, int32_t& inTotal);

// Hands the account lines a walk of the ledger by date passes over to the
// day sums the account balances keep, so that a run asking for the balances
// at the end of each range it sums does not walk those lines again by the
// account key. It takes lines only where the walk's days carry the kept days
// on without a gap, and keeps them only once the walk has read every line of
// its days from the same state of the file; otherwise the kept days are
// dropped and the next balance walks them.
class AccountDaysFeed {
  public:
    AccountDaysFeed(int32_t fromDate, int32_t toDate);
    ~AccountDaysFeed();
    AccountDaysFeed(const AccountDaysFeed&) = delete;
    AccountDaysFeed& operator=(const AccountDaysFeed&) = delete;

    void add(const scan::LedgerLine& l) {
        if (taking_ && l.kouzaFlg == 1) take(l);
    }
    // The walk ended: readEveryLine when it read every line dated up to toDate.
    void finish(bool readEveryLine);

  private:
    void take(const scan::LedgerLine& l);
    bool taking_ = false;
    int32_t toDate_ = 0;
};

}  // namespace aggregation::detail
