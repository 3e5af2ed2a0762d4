#pragma once
// What the entry card knows without its screen: the line and companion it
// edits, the owner's period, the pick lists it copied, the transfer pair, and
// the rules on them (layout, input checks, date moves, amounts, use-by dates).
// tests/entry run it with no window.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/basSuitou.h"
#include "entry/basCellEntry.h"
#include "entry/basSuitouInput.h"

namespace entry {

inline constexpr std::int16_t kLayoutNone = -1;

// Which account or card list a line uses (0 ordinary accounts, 1 asset
// accounts, 2 cash or card, 3 cash only, 4 transfer), or kLayoutNone.
std::int16_t FncLayoutNo(std::int16_t suitouType, std::int16_t kind, std::int16_t code1);

// Use-by values: 0 none given, -1 cleared, a day serial otherwise.
inline bool IsPullDate(std::int32_t v) {
    return v != 0 && v != -1;
}

// One step of a use-by stepper (index 0 months, 1 days) from a date; back is
// the down arrow. False when the step would leave 1990 behind.
bool StepPullDate(std::int32_t from, std::int16_t index, bool back, std::int32_t& to);

// The two texts of the use-by boxes for a value; false for 0 (keep what shows).
bool PullDateTexts(std::int32_t v, std::string& yearMonth, std::string& day);

// The codes of a category tree node's key ("a", "a12", "a12b3", "a12b3c4").
struct NodeKey {
    std::int16_t kind = 0;
    std::int16_t code1 = 0, code2 = 0, code3 = 0;
    std::int16_t level = -1;  // -1 the top node, 0 費目, 1 内訳, 2 内訳２
};
NodeKey SubNodeKeyParse(std::string_view key);

// A text as a fixed field of width code page 932 bytes: cut at a character
// boundary and padded with blanks.
std::string FixedText(std::string_view text, int width);

class SuitouDialogBook {
  public:
    // ---- Set by the owner before each opening.
    std::int16_t mSuitouType = 0;  // 0 cash ledger, 1 account ledger
    std::int16_t mBankCode = 0;    // the account ledger's account, 0 none
    std::int32_t mFrDate = 0;
    std::int32_t mToDate = 0;

    // ---- The line being edited.
    std::int16_t mEditFlg = 0;  // 1 when the held line already had a category
    data::SuitouLine mLine;
    data::SuitouSubLine mSub;
    // -1 when the use-by date was set on the card by hand, 0 otherwise; kept
    // beside the companion, which has no field for it.
    std::int16_t mPullMark = 0;

    // ---- Copies of the shared pick lists, taken at each opening.
    PickList mKouzaList, mAssetList, mCreditList, mTaniList, mPackList, mBikouList;

    // ---- Transfer pair handed back with every result.
    std::int16_t mFurikaeCode1 = 0, mFurikaeCode2 = 0;
    std::string mFurikaeName1, mFurikaeName2;

    std::int16_t FncLayoutNo() const;
    bool IsCardPayment() const { return mLine.kind == 2 && mLine.code1 == 7; }
    // The message that refuses OK and 次の入力へ, "" when the line may go.
    std::string InputRefusal() const;
    // The line made ready for the next entry (date and a few fields kept).
    void ClearDialogLine();
    void ClearFurikae();
    // The line's date moves; a use-by date taken from the category moves along.
    void MoveDate(std::int32_t newDate);
    // The amount from a typed whole number; text that is none, or one beyond
    // the 32-bit amount, leaves the amount as it was and says why.
    TypedWhole SetAmountFromText(std::string_view text);
    // The amount as the box shows it: "" for 0, else "###,###,##0".
    std::string AmountText() const;
    // The tax-inclusive text of a typed amount, or "" when it is 0 or no
    // whole number.
    static std::string OutsideTax(std::string_view text);
    // The use-by value chosen in the calendar: a date, -1 cleared, 0 nothing.
    void TakeCalendarDate(std::int32_t v);
    // The Delete key on a stepper.
    void ClearPullDate();
};

}  // namespace entry
