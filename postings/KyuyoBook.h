#pragma once
// One salary slip without its window: the earner, the items of the slip
// layout with the amounts typed in, the save of a month into
// "kyuyo<yy>.dat", the posting of the net pay and the bank deposits into the
// ledger, and the check of the start month that a fiscal year not starting
// on the 1st covers twice. frmKyuyo derives from it; tests drive it alone.
#include <cstdint>
#include <string>
#include <vector>

#include "categories/basHimoku.h"
#include "postings/skyuyo.h"

namespace postings {

// The net-pay line of a posting stays inside nine digits.
inline constexpr int32_t kTenkiLimit = 999999999;

// Outcomes of the start-month check.
inline constexpr int16_t kNendoFree = 0;
inline constexpr int16_t kNendoOther = 1;        // stored for the other occurrence
inline constexpr int16_t kNendoOtherPosted = 2;  // … and posted into the ledger

// "給与" or "賞与".
std::string KyuyoWord(int16_t payKind);

// The pay date of a month entry (months counted from January of gStartYear,
// so 13 and above lie in the next year) and a day lowered to that month's
// length.
int32_t KyuyoPayDate(int16_t monthData, int16_t day);

// The income 内訳 that a slip of the earner posts to: the trimmed name
// followed by "給与" or "賞与". False when the category tree lacks it.
bool ReadKyuyoHimoku(const std::string& name, int16_t payKind, categories::HimokuRec& rec);

// The text the start-month check shows for outcome 1 or 2; storedYear is the
// year the slip belongs to, askedYear the year of the entry asked about.
std::string KyuyoNendoMessage(int16_t outcome, int16_t payKind, int16_t month, int16_t storedYear,
                              int16_t askedYear);

class KyuyoBook {
  public:
    virtual ~KyuyoBook() = default;

    // ---- The earner shown.
    int16_t KyuyoCode() const { return mKyuyoCode; }
    const std::string& KyuyoName() const { return mKyuyoName; }
    int16_t ShikyuKouza() const { return mShikyuKouza; }
    int16_t SyuruiCode() const { return mSyuruiCode; }
    int16_t HenkouFlg() const { return mHenkouFlg; }
    const std::vector<KyuyoSetItem>& Items() const { return mItems; }
    int16_t ItemCount() const { return mItemCnt; }

    // Chooses the earner and slip kind the slip belongs to (tests; the
    // window sets them from its lists).
    void SetSlipOwner(int16_t code, const std::string& name, int16_t kouza, int16_t syurui);
    // Reads the layout of the earner's slip kind; amounts 0.
    void ReadLayout();
    // Item i takes the amount; the slip counts as changed.
    void SetAmount(int16_t item, int32_t amount);

    // The slip's totals (FncKyuyoTotal over the items).
    void Totals(int32_t& net, int32_t& income, int32_t& deduction, int32_t& deposit) const;
    int32_t NetPay() const;

    // Saves the items for the month entry and pay day as pay kind payKind:
    // refused with the fiscal-year message when the pay date lies outside
    // the open year; otherwise the header and every item in one transaction.
    // The changed mark is left to the caller.
    bool KyuyoHozon(int16_t payKind, int16_t monthData, int16_t payDay);

    // Posts the items for the month entry and pay day: the net-pay line and
    // one line per bank deposit, in place of the lines posted earlier for
    // the same earner, month and pay kind (after the question). Deleting the
    // old lines and writing the new ones is one transaction.
    bool KyuyoTenki(int16_t payKind, int16_t monthData, int16_t payDay);

    // Whether the records stored under the start month belong to the other
    // of its two occurrences (see the outcomes above); msgSwitch 1 shows
    // the message of outcomes 1 and 2 in a plain box.
    int16_t FncKyuyoNendoCheck(int16_t payKind, int16_t month, int16_t year,
                               int16_t msgSwitch) const;
    // True when the ledger holds a line posted from the slip of the earner
    // (name, code) and pay kind on payDate.
    static bool FncKyuyoTenkiCheck(int16_t payKind, const std::string& name, int16_t code,
                                   int32_t payDate);

  protected:
    int16_t mKyuyoCode = 0;
    std::string mKyuyoName;  // trimmed
    int16_t mShikyuKouza = 0;
    int16_t mSyuruiCode = 0;
    std::vector<KyuyoSetItem> mItems;
    int16_t mItemCnt = 0;
    int16_t mHenkouFlg = 0;
};

}  // namespace postings
