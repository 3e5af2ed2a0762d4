// The revolving work state: the purchase being entered, the ledger view's other
// revolving lines, the saved uses summed by closing month, and the hand-over of
// a purchase and its payment plan between the ledger view and the plan window.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "accounts/Seam.h"
#include "accounts/basRevo.h"
#include "data/basSuitou.h"

namespace accounts {

using data::SuitouLine;

// A purchase's payments as the ledger views keep them; both lists 0..Count.
struct BunkatuPlan {
    int16_t Count = 0;
    int32_t Total = 0;
    std::vector<int32_t> Kingaku{0};
    std::vector<int32_t> Dates{0};
};

// Saved uses of one card by closing month; arrays 0..13, index 0 unused.
struct RevoMonthSlot {
    int16_t Code = 0;
    int16_t Count = 0;
    std::array<int32_t, 14> SimeDate{};
    std::array<int32_t, 14> Kingaku{};
};

extern SuitouLine RevoCurLine;
extern std::vector<SuitouLine> RevoLineList;  // entries 1..RevoLineMax
extern int32_t RevoLineMax;
extern std::vector<RevoMonthSlot> RevoMonthTbl;  // slots 1..RevoMonthCnt
extern int16_t RevoMonthCnt;
// One entry per card-table entry: the date from whose first payment date the
// card's stored schedule is rewritten; 0 = not set.
extern std::vector<int32_t> gRevoStartDate;

void SetRevoLine(const SuitouLine& line);
void ClearRevoLine();
void GetRevoLine(SuitouLine& line);
void SetRevoLineList(const SuitouLine& line, int32_t n);
void DelRevoLineList(int32_t n);
void ClearRevoLineList();
void SetRevoDetail(const BunkatuPlan& plan);
void GetRevoDetail(int16_t& card, int32_t& amount, BunkatuPlan& plan);
void SetSuiRevLine(const SuitouLine& line);
void SyukeiRevoRiyou(int32_t from, int32_t to, int16_t slot, int16_t card);
void SyukeiRevoKurikosi(int32_t start, int16_t slot, int16_t card, int16_t& found);
void ClearRevoWork();

// The month-use list of CurRevoTerms.Code (entries 1..count).
void BuildRevoMonthUse(std::vector<RevoMonthUse>& list, int16_t& count);
// The same; overflowed tells that a total did not fit in 32 bits (it is then
// held at 2147483647).
void BuildRevoMonthUse(std::vector<RevoMonthUse>& list, int16_t& count, bool& overflowed);

// The gRevoStartDate entry of the card-table entry of a card; 0 when none.
int32_t RevoStartDateOf(int16_t card);
// Sets the card's entry of gRevoStartDate (0 clears it): a save that changed
// purchases of several days rebuilds the card's schedule from the first
// payment of the earliest of them, not from the current line's alone.
void SetRevoStartDate(int16_t card, int32_t date);

// A job outside the cash book took revolving uses of card off the file (the
// lines an automatic entry or a salary slip had posted, which the user had
// paid by revolving): the card's stored schedule is built again from the uses
// left on file alone. The work state of a book open meanwhile is kept.
data::WriteResult RebuildRevoScheduleFromFile(int16_t card);

// The revolving work state of a book left open meanwhile, put back on
// leaving: work on a card's schedule from the files alone keeps it.
class KeptWorkState {
  public:
    KeptWorkState()
        : current_(RevoCurLine),
          lines_(RevoLineList),
          lineMax_(RevoLineMax),
          months_(RevoMonthTbl),
          monthCnt_(RevoMonthCnt),
          terms_(CurRevoTerms),
          pay_(RevoPayTbl),
          fee_(RevoFeeTbl),
          payCnt_(RevoPayCnt),
          feeCnt_(RevoFeeCnt),
          startDates_(gRevoStartDate) {}
    ~KeptWorkState() {
        RevoCurLine = current_;
        RevoLineList = std::move(lines_);
        RevoLineMax = lineMax_;
        RevoMonthTbl = std::move(months_);
        RevoMonthCnt = monthCnt_;
        CurRevoTerms = terms_;
        RevoPayTbl = std::move(pay_);
        RevoFeeTbl = std::move(fee_);
        RevoPayCnt = payCnt_;
        RevoFeeCnt = feeCnt_;
        gRevoStartDate = std::move(startDates_);
    }
    KeptWorkState(const KeptWorkState&) = delete;
    KeptWorkState& operator=(const KeptWorkState&) = delete;

  private:
    SuitouLine current_;
    std::vector<SuitouLine> lines_;
    int32_t lineMax_;
    std::vector<RevoMonthSlot> months_;
    int16_t monthCnt_;
    RevoTerms terms_;
    std::vector<RevoLine> pay_, fee_;
    int16_t payCnt_, feeCnt_;
    std::vector<int32_t> startDates_;
};

}  // namespace accounts
