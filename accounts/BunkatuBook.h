// The payment plan of one card purchase as the payment-plan window keeps it:
// the card, the instalment schedule with its shares and dates, the corrections
// made in its grid, the revolving schedule, and what OK reports. No window is
// needed, so the rules are checked on their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "accounts/basBunkatu.h"
#include "accounts/basRevo.h"
#include "accounts/basRevoWork.h"
#include "data/basFile.h"
#include "data/basSuitou.h"

namespace accounts {

inline constexpr int16_t kBunkatuMax = 120;
inline constexpr const char* kBunkatuNoCount = "分割数を入力してください";
inline constexpr const char* kBunkatuTooMany = "分割数が多すぎます";
inline constexpr const char* kBunkatuNoMonth = "支払開始月を入力してください";
inline constexpr const char* kBunkatuNoCard = "クレジットカードのデータが異常です。";
inline constexpr const char* kBunkatuNoTerms = "クレジットカードの追加データが異常です。";
inline constexpr const char* kBunkatuRevoFailed =
    "リボ払いの支払予定が作成できないため、リボ払いにできません。";

// The refusal of the two number boxes, nullptr when they pass (count and
// month then hold their values).
const char* ScheduleRefusal(const std::string& countText, const std::string& monthText,
                            int16_t& count, int16_t& month);

// The grid's rows in the revolving view.
int32_t RevoGridRows(int16_t payCount, int16_t feeCount);

// Columns of the instalment grid.
enum BunkatuCol : int16_t { kColNo = 0, kColYear = 1, kColMonth = 2, kColDay = 3, kColAmount = 4 };

// What OK hands the owner.
struct BunkatuResult {
    enum class Kind { None, Cash, Instalments, Revolving };
    Kind kind = Kind::None;
    std::string cardName;  // the card box's text
    int16_t card = 0;
    int16_t count = 0;
    std::vector<int32_t> amounts;
    std::vector<int32_t> dates;
    int32_t total = 0;
};

class BunkatuBook {
  public:
    // Takes the engine's current line and plan and reads the line's card and,
    // for a revolving card, its terms. Returns the message to show, nullptr
    // when both were found.
    const char* Open(int16_t henkouFlag);

    // Makes the one-instalment plan of the line once per opening.
    void EnsurePlan();
    // Shares the purchase total over the typed count from the typed month;
    // the refusal's message leaves the plan as it was.
    const char* Recompute(const std::string& countText, const std::string& monthText);
    // Applies a grid cell of instalment row (1..count); returns what the cell
    // shows afterwards.
    std::string ApplyCell(int32_t row, int16_t col, const std::string& text);
    // Builds (or reads) the card's revolving schedule.
    void LoadRevo();
    // Another card of the card box (0 = cash). Returns a message when the new
    // card's revolving terms are missing.
    const char* ChangeCard(int16_t code);

    // The purchase date the schedule starts from.
    int32_t PurchaseDate() const;
    // The payment date of the purchase under the card's cycle.
    int32_t DefaultPayDate() const;

    // OK: what to report, or kind None with the message to show (nullptr when
    // the window should just stay).
    BunkatuResult Result(bool revoChosen, int16_t boxCard, const std::string& boxText,
                         const char*& refusal) const;

    const data::SuitouLine& line() const { return mLine; }
    const data::CreditRec& card() const { return mCard; }
    const RevoTerms& terms() const { return mTerms; }
    const BunkatuPlan& plan() const { return mPlan; }
    int16_t cardCode() const { return mCardCode; }
    bool consistent() const { return mConsistent; }
    bool revoCapable() const { return mCard.revoFlg == 1 && mConsistent; }
    int32_t purchaseTotal() const { return mTotal; }
    const std::vector<RevoLine>& payLines() const { return mPayLines; }
    const std::vector<RevoLine>& feeLines() const { return mFeeLines; }
    int16_t payCount() const { return mPayCount; }
    int16_t feeCount() const { return mFeeCount; }
    bool revoFailed() const { return mRevoFailed; }
    // The amount column's total (held at 2147483647 on overflow).
    int32_t AmountTotal() const;

  private:
    void defaultPlan();
    const char* readCard(int16_t code);

    data::SuitouLine mLine;
    data::CreditRec mCard;
    RevoTerms mTerms;
    BunkatuPlan mPlan;
    int32_t mTotal = 0;
    int16_t mCardCode = 0;
    int16_t mHenkouFlag = 0;
    bool mConsistent = false;
    std::vector<RevoLine> mPayLines{RevoLine{}};
    std::vector<RevoLine> mFeeLines{RevoLine{}};
    int16_t mPayCount = 0;
    int16_t mFeeCount = 0;
    bool mRevoFailed = false;
};

}  // namespace accounts
