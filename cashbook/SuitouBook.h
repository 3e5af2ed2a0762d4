#pragma once
// The cash book's lines in memory and what it does with them without a
// window: loading a day from the ledger file, the line checks, the totals and
// the save. frmSuitouG derives from it and answers the grid questions (which
// line each row shows, which row is current).
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "accounts/basBunkatu.h"
#include "aggregation/LedgerScan.h"
#include "cashbook/SuitouCols.h"
#include "data/LoadNameMemo.h"
#include "data/basLineCompanions.h"
#include "data/basSuitou.h"
#include "platform/records/RecordManager.h"

namespace cashbook {

using data::SuitouLine;
using data::SuitouSubLine;

// The payment plan of one card purchase: instalments 0..count-1.
struct BunkatuSchedule {
    int16_t count = 0;
    std::vector<int32_t> amounts;
    std::vector<int32_t> dates;  // due dates, day serials
};

// Overflow marks of the totals: 0 income, 1 expense, 2 cash balance.
extern std::array<int16_t, 3> gZanOver;

// Saturation value of the totals and the text shown for it.
inline constexpr int32_t kOverflowAmount = 2147483647;
inline constexpr const char* kOverflowText = "#########";

class SuitouBook {
  public:
    SuitouBook();
    virtual ~SuitouBook() = default;

    // ---- State -----------------------------------------------------------
    std::vector<SuitouLine> mLines;        // 1..mLineCnt
    data::SpareLines mSpareLines;          // the lines last let go, for the next load
    std::vector<SuitouSubLine> mSubLines;  // 1..mLineCnt
    // The date under which each line's sequence number was issued (0 for a
    // line never stored): a line found on another day needs a new number.
    std::vector<int32_t> mSeqDates;
    int32_t mLineCnt = 0;
    std::vector<BunkatuSchedule> mBunkatuTbl;  // 1..mBunkatuCnt
    int32_t mBunkatuCnt = 0;
    int32_t mBunkatuNo = 0;
    int32_t mFromDate = 0;
    int32_t mToDate = 0;
    int32_t mZenIn = 0;
    int32_t mZenOut = 0;
    int16_t mChanged = 0;
    // The last save failed: leaving asks whether to save, so the user can
    // leave without the changes or stay, whatever the save mode.
    bool mSaveFailed = false;
    int16_t mAction = 0;
    int16_t mViewMode = 0;  // 0 period, 1 day
    // The line whose card plan the cell checks just made anew (0: none): the
    // move that follows onto its card cell opens no plan window over it.
    int32_t mSkipCardLine = 0;

    // ---- Lines -------------------------------------------------------------
    // Grows the arrays by one new line (NewLine) and returns its index.
    int32_t AppendLine();
    // Releases the lines, companions and schedules.
    void ReleaseLines();
    // Marks the lines edited (mChanged and the shared edited flag).
    void MarkEdited();
    void ClearEdited();
    static void NewLine(SuitouLine& line);

    // ---- Loading -------------------------------------------------------------
    // The ledger's lines dated first..last, every one, as a walk of the date
    // key meets them: read by the load for the summary pane of the same range
    // that follows it (see LoadRange), and given up once the pane took them.
    struct RangeLines {
        bool valid = false;
        int32_t first = 0;
        int32_t last = 0;
        btr::FileVersion version;  // the ledger's when they were read
        std::vector<aggregation::scan::LedgerLine> lines;
    };
    // Appends the cash lines dated first..last in the order of key 7 (cash
    // flag, date), with their names; the companions are left to the caller.
    // Given range, they are read in one walk of the date key that fills range
    // as well; false when that could not be done (lines may have been
    // appended, range is not valid).
    bool LoadCashLines(int32_t first, int32_t last, data::LoadNameMemo& names,
                       RangeLines* range = nullptr);
    // Loads first..last: totals before first, the lines, their companions,
    // and the revolving bookkeeping of the range. withRangeLines: the summary
    // pane of first..last follows, and takes the range's lines from the load
    // (TakeRangeLines).
    void LoadRange(int32_t first, int32_t last, bool withRangeLines = false);
    // The range lines the last load read for first..last while the ledger
    // stands as they were read, else nullptr; either way given up for later
    // calls, so that they are never taken for another state of the ledger.
    const std::vector<aggregation::scan::LedgerLine>* TakeRangeLines(int32_t first, int32_t last);
    // Gives up the range lines and the load's ids with their memory: they
    // would stay as long as the month is shown, a fifth of its lines' size.
    void DropRangeLines();
    void CalcRevoCards(int32_t first, int32_t last);
    void SetRevoCardDates();

    // ---- Checks and schedules ------------------------------------------------
    // -1 when every line with a category has a date, else 0.
    int16_t CheckNoDateLine() const;
    void AddBunkatuSchedule(const SuitouLine& line);
    void Bunkatu_Read(int32_t pSeridate, int16_t pDataNo);

    // A line's payment plan as a value: its kind, what it was computed from,
    // and its instalments (none for cash or a revolving purchase).
    struct LinePlan {
        data::PayKind kind = data::PayKind::Cash;
        accounts::PlanBasis basis;
        std::vector<int32_t> amounts;
        std::vector<int32_t> dates;
    };
    // What a plan of the line is computed from: its purchase date (the shown
    // day in the day view), amount and card.
    accounts::PlanBasis PlanBasisOf(const SuitouLine& line) const;
    // A card just chosen for a cash line: one payment of its amount, due
    // when the card's cycle says.
    void AddCardPayment(SuitouLine& line);
    // The plan of line idx as it stands; a stored plan the book has not read
    // yet is read in.
    LinePlan PlanOfLine(int32_t idx);
    // Line idx changed its date, amount or card: the plan the user chose
    // (`before`) follows it, recomputed as the plan window computes one. A
    // revolving purchase stays revolving on a card that takes revolving
    // payments; on one that does not it becomes a one-payment purchase, and
    // the message that tells the user so is answered (nullptr otherwise).
    const char* FollowLinePlan(int32_t idx, const LinePlan& before);

    // ---- Totals ----------------------------------------------------------------
    void Zandaka_Kei(int32_t& w_insum, int32_t& w_outsum);
    // The cash balance after the shown lines; sets gZanOver[2].
    int32_t CashBalance(int32_t inSum, int32_t outSum);

    // ---- Saving ------------------------------------------------------------------
    // 0: the caller may go on; 1: it must stay (cancelled, an undated line, or
    // the save failed and was undone).
    int16_t SuitoHozon(int16_t& pCancel);
    void SetRevoLineTbl();
    // True when lines were inserted into or deleted from the ledger file since
    // the book loaded or saved: another window posted lines it does not show.
    bool LedgerWrittenElsewhere() const;
    // Takes the card off a line with its plan and revolving mark; the card's
    // revolving schedule is rebuilt on the next save. Answers the card dropped.
    int16_t DropLineCard(SuitouLine& line);

  protected:
    // Line index of each grid data row, in row order (0 for an empty row).
    virtual std::vector<int32_t> GridLineOrder() const;
    // Line index of the grid's current row, 0 for none.
    virtual int32_t CurrentRowLine() const { return 0; }
    // The day the day view shows.
    virtual int32_t ShownDay() const;
    virtual void SetBusy(bool /*busy*/) {}

  private:
    // The names of the lines' categories, accounts and cards, kept from one
    // load to the next while their files stand unchanged.
    data::LoadNameMemo mNames;
    // The (date, sequence) of every record the book read or wrote, sorted: a
    // save removes only these, never a line another window posted meanwhile.
    std::vector<uint64_t> mOnFile;
    uint64_t mWritesSeen = 0;
    RangeLines mRangeLines;
    // How many lines the last load read for the pane: the next month's
    // lines are room for about as many.
    std::size_t mRangeLinesRead = 0;
    // A load's record ids: the cash lines' by key 7 and as the date walk met
    // them.
    std::vector<int64_t> mCashIds;
    std::vector<int64_t> mWalkIds;
    std::vector<std::pair<int64_t, int32_t>> mIdPlaces;
    std::vector<int32_t> mKeyOrder;

    bool PutInKeyOrder(int32_t base);

    bool WriteShownDays();
    bool SaveSuitouDay(int32_t day);
    bool DeleteStoredDay(int32_t day);
    bool InsertLinesOfDay(int32_t day);
    bool KeepsInstalments(int32_t day, const data::SuitouRec& rec) const;
    bool ShownByBook(int32_t day, int16_t seqNo) const;
    void NoteSavedRange(int32_t first, int32_t last);
    void AddOnePayment(SuitouLine& line);
    bool SaveBunkatuLine(const SuitouLine& line);
    bool SaveRevoSchedule();
    bool StoreCompanions();
};

// Which amount column a line shows its amount in (収入 or 支出).
Item AmountItemOf(const SuitouLine& line);
// "###,###,##0", "#########" for the overflow value, "" for 0.
std::string FormatAmountCell(int32_t amount);
// A count or an amount with its thousands grouped ("1,234", "-5,000", "0").
std::string GroupedNumber(int64_t value);
// "###,###,###,###,##0" trimmed and "円"; the overflow text when over.
std::string FormatTotalLabel(int32_t amount, bool over);

}  // namespace cashbook
