// The payment plan's rules: shares, due dates, grid corrections, the
// revolving schedule and the result of OK.
#include "accounts/BunkatuBook.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "accounts/Seam.h"
#include "accounts/basFigures.h"
#include "accounts/basRevoDate.h"
#include "accounts/basRevoFile.h"
#include "accounts/basRevoKikan.h"
#include "accounts/basRevoRead.h"
#include "data/basBtrv.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Format.h"

namespace accounts {
namespace {

// The two limits meet: 12 payments give the fixed 14 rows, and 13 payments with no more than 13
// fees give 13 + 1, also 14, so the grid grows smoothly from its minimum.
constexpr int32_t kRevoMinRows = 14;
constexpr int16_t kRevoFewLines = 13;

}  // namespace

// The count is judged before the month, so two empty boxes bring the count's message. Ranges are
// tested on the typed number first and the count again after conversion: 0.4 is above 0 but
// converts to 0 and is refused. The two outputs are written before that last test, so use them
// only when nullptr comes back.
const char* ScheduleRefusal(const std::string& countText, const std::string& monthText,
                            int16_t& count, int16_t& month) {
    const std::optional<double> c = BoxNumber(countText);
    if (!c) return kBunkatuNoCount;
    if (*c >= kBunkatuMax + 1) return kBunkatuTooMany;
    if (*c <= 0) return kBunkatuNoCount;
    const std::optional<double> m = BoxNumber(monthText);
    if (!m || *m < 1 || *m > 12) return kBunkatuNoMonth;
    count = rt::CIntSat(*c);
    month = rt::CIntSat(*m);
    if (count < 1 || count > kBunkatuMax) return count < 1 ? kBunkatuNoCount : kBunkatuTooMany;
    if (month < 1 || month > 12) return kBunkatuNoMonth;
    return nullptr;
}

int32_t RevoGridRows(int16_t payCount, int16_t feeCount) {
    if (payCount < kRevoFewLines) return kRevoMinRows;
    return std::max(payCount, feeCount) + 1;
}

// ---- BunkatuBook ---------------------------------------------------------------

const char* BunkatuBook::readCard(int16_t code) {
    mCard = data::CreditRec{};
    if (!data::FncGetCredit(mCard, code)) {
        mConsistent = false;
        return kBunkatuNoCard;
    }
    // Only a card with revoFlg 1 has its terms read. For other cards mTerms keeps what an earlier
    // card left, so check revoCapable() before relying on it.
    if (mCard.revoFlg == 1) {
        Credit2Key.clear();
        PutKeyI16(Credit2Key, 0, code);
        Credit2Key.setStoredKeyNumber(0);
        ReadEqCredit2();
        // gBtrStat is shared by the data layer, so it has to be tested before another read
        // replaces it; 0 means the record was found.
        if (data::gBtrStat != 0) {
            mConsistent = false;
            return kBunkatuNoTerms;
        }
        GetCredit2Vars(mTerms);
    }
    mConsistent = true;
    return nullptr;
}

const char* BunkatuBook::Open(int16_t henkouFlag) {
    mHenkouFlag = henkouFlag;
    GetRevoLine(mLine);
    // These two only satisfy the call. The card and the total that the book works with come from
    // the line, and just the plan is kept from here.
    int16_t card = 0;
    int32_t amount = 0;
    GetRevoDetail(card, amount, mPlan);
    mTotal = mLine.amount;
    mCardCode = mLine.creditCode;
    // Each list holds one blank element while its count is 0, so take the number of lines from
    // mPayCount and mFeeCount, not from the vector's size.
    mPayLines.assign(1, RevoLine{});
    mFeeLines.assign(1, RevoLine{});
    mPayCount = mFeeCount = 0;
    mRevoFailed = false;
    return readCard(mCardCode);
}

int32_t BunkatuBook::PurchaseDate() const {
    return mLine.date != 0 ? mLine.date : data::gDate;
}

int32_t BunkatuBook::DefaultPayDate() const {
    return FncCreditPayDate(PurchaseDate(), mCard.payMonth, mCard.payDay, mCard.simeDay);
}

// Kingaku and Dates carry one element more than Count, with 0 at the end: a purchase of 5000
// becomes Count 1 and amounts {5000, 0}. mCard must be read beforehand, because the due date
// follows its payment cycle.
void BunkatuBook::defaultPlan() {
    mPlan = BunkatuPlan{};
    mPlan.Count = 1;
    mPlan.Total = mLine.amount;
    mPlan.Kingaku = {mLine.amount, 0};
    mPlan.Dates = {DefaultPayDate(), 0};
    mTotal = mLine.amount;
}

void BunkatuBook::EnsurePlan() {
    if (mLine.bunkatuNo != 0 && mPlan.Count > 0) return;
    defaultPlan();
    SetRevoDetail(mPlan);
    // The nonzero number makes the next call return early, so switching between the views does not
    // replace a plan already corrected in the grid.
    mLine.bunkatuNo = -1;
}

const char* BunkatuBook::Recompute(const std::string& countText, const std::string& monthText) {
    int16_t n = 0;
    int16_t month = 0;
    // Refusal comes before the first change to mPlan, which is what lets the window go on showing
    // the old schedule.
    if (const char* refusal = ScheduleRefusal(countText, monthText, n, month)) return refusal;
    const size_t size = static_cast<size_t>(n) + 1;
    mPlan.Kingaku.resize(size, 0);
    mPlan.Dates.resize(size, 0);
    mPlan.Count = n;
    const std::vector<int32_t> shares = SplitInstalments(mTotal, n);
    const std::vector<int32_t> dates = InstalmentDates(DefaultPayDate(), month, n, mCard.payDay);
    for (size_t i = 0; i < shares.size(); ++i) {
        mPlan.Kingaku[i] = shares[i];
        mPlan.Dates[i] = dates[i];
    }
    mPlan.Total = AmountTotal();
    return nullptr;
}

// Overflow is tested before each addition, because a signed sum past the limit is undefined in
// C++. With 2000000000 and 200000000 the second step would pass 2147483647, so that limit is
// returned.
int32_t BunkatuBook::AmountTotal() const {
    int32_t total = 0;
    for (int16_t i = 0; i < mPlan.Count && i < static_cast<int>(mPlan.Kingaku.size()); ++i) {
        if (rt::addOverflows(total, mPlan.Kingaku[i])) return std::numeric_limits<int32_t>::max();
        total += mPlan.Kingaku[i];
    }
    return total;
}

// Dates are stored as one packed number, so a correction splits the stored date, replaces one part
// and joins it again. An unusable year or month leaves the date alone and hands back the stored
// part, which restores the cell.
std::string BunkatuBook::ApplyCell(int32_t row, int16_t col, const std::string& text) {
    if (row < 1 || row > mPlan.Count) return text;
    const size_t i = static_cast<size_t>(row - 1);
    int32_t& date = mPlan.Dates[i];
    const int y = seam::yearOf(date);
    const int m = seam::monthOf(date);
    const int d = seam::dayOf(date);
    const std::optional<double> typed = BoxNumber(text);
    switch (col) {
        case kColYear:
            if (!typed || *typed < kFirstTypedYear) return rt::CStr(static_cast<int32_t>(y));
            date = seam::dateSerial(rt::CIntSat(*typed), m, d);
            return rt::CStr(static_cast<int32_t>(rt::CIntSat(*typed)));
        case kColMonth:
            if (!typed || *typed < 1 || *typed > 12) return rt::CStr(static_cast<int32_t>(m));
            date = seam::dateSerial(y, rt::CIntSat(*typed), d);
            return rt::CStr(static_cast<int32_t>(rt::CIntSat(*typed)));
        case kColDay: {
            if (typed && *typed < 0) return "";
            int day = typed ? rt::CIntSat(*typed) : 0;
            // An empty or unreadable day arrives as 0 and is raised to 1 before the limit for that
            // year and month is applied.
            day = seam::dayLimit(y, m, std::max(day, 1));
            date = seam::dateSerial(y, m, day);
            return rt::CStr(static_cast<int32_t>(day));
        }
        case kColAmount: {
            mPlan.Kingaku[i] = typed ? rt::CLngSat(*typed) : 0;
            // The total follows the grid: if shares of 3000, 3000 and 3000 become 4000, 3000 and
            // 3000, mTotal is 10000, and a later Recompute shares out 10000 rather than the line's
            // amount.
            mTotal = AmountTotal();
            mPlan.Total = mTotal;
            return rt::Format(mPlan.Kingaku[i], "###,###,##0");
        }
        default:
            return text;
    }
}

void BunkatuBook::LoadRevo() {
    mPayLines.assign(1, RevoLine{});
    mFeeLines.assign(1, RevoLine{});
    mPayCount = mFeeCount = 0;
    mRevoFailed = false;
    // Stored lines are read only for a line already marked revolving and opened with change flag
    // 0. Every other case builds a schedule, and only building can set mRevoFailed.
    if (mLine.revoFlg != 1 || mHenkouFlag != 0) {
        mRevoFailed = !GetRevoSchedule(mPayLines, mFeeLines, mPayCount, mFeeCount);
    } else {
        ReadRevoLinesOfCard(mCardCode, mPayLines, mFeeLines, mPayCount, mFeeCount);
    }
}

const char* BunkatuBook::ChangeCard(int16_t code) {
    if (code == mCardCode) return nullptr;
    mCardCode = code;
    mPayLines.assign(1, RevoLine{});
    mFeeLines.assign(1, RevoLine{});
    mPayCount = mFeeCount = 0;
    mRevoFailed = false;
    // Cash changes the code and empties the revolving lists but keeps the line, card record and
    // plan. Choosing a card afterwards differs from code 0, so it goes through the full change
    // below.
    if (code == 0) {
        mConsistent = true;
        return nullptr;
    }
    mLine.creditCode = code;
    mLine.revoFlg = 0;
    SetRevoLine(mLine);
    const char* refusal = readCard(code);
    if (refusal != nullptr) return refusal;
    // This has to follow readCard, since the due date depends on the new card. It also sets mTotal
    // back to the line's amount, dropping grid corrections.
    defaultPlan();
    SetRevoDetail(mPlan);
    mLine.bunkatuNo = -1;
    return nullptr;
}

BunkatuResult BunkatuBook::Result(bool revoChosen, int16_t boxCard, const std::string& boxText,
                                  const char*& refusal) const {
    refusal = nullptr;
    BunkatuResult r;
    // A box that disagrees with the book yields kind None without a message, so nothing is
    // reported for a card whose plan was not loaded.
    if (!mConsistent || boxCard != mCardCode) return r;
    if (boxCard == 0) {
        r.kind = BunkatuResult::Kind::Cash;
        return r;
    }
    r.cardName = boxText;
    r.card = boxCard;
    if (revoChosen) {
        if (mRevoFailed) {
            refusal = kBunkatuRevoFailed;
            return r;
        }
        r.kind = BunkatuResult::Kind::Revolving;
        return r;
    }
    r.kind = BunkatuResult::Kind::Instalments;
    r.count = mPlan.Count;
    r.amounts = mPlan.Kingaku;
    r.dates = mPlan.Dates;
    // Both arrays are brought to count + 1 elements, so a count of 3 gives four. The max keeps a
    // negative count from turning into a huge size.
    r.amounts.resize(static_cast<size_t>(std::max<int16_t>(r.count, 0)) + 1, 0);
    r.dates.resize(r.amounts.size(), 0);
    r.total = mTotal;
    return r;
}

}  // namespace accounts
