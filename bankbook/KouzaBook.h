#pragma once
// The bank book's month without a window: every account line of one
// accounting month (all accounts, whichever the grid shows), the opening and
// running balance of each account, the card settlement lines, the cell texts,
// the summary sums and the save. frmSuitouK derives from it.
#include <cstdint>
#include <string>
#include <vector>

#include "data/basKouzaMonth.h"
#include "data/basSuitou.h"
#include "entry/basNarabi.h"

namespace bankbook {

using data::SuitouLine;
using data::SuitouSubLine;

inline constexpr int32_t kOverflowAmount = 2147483647;
inline constexpr const char* kOverflowText = "#########";

// The thirteen columns, in the column table's row order.
enum class Col : int {
    Tuki = 0,  // 月
    Hiduke,    // 日付
    Himoku,    // 費目
    Syunyu,    // 収入
    Sisyutu,   // 支出
    Kouza,     // 口座
    Bikou,     // 備考
    Zandaka,   // 残高
    Kigen,     // 済み/消費期限日
    Kounyu,    // 購入量
    Tani,      // 単位
    Pack,      // 容器包装
    PackSu,    // 容器数
};
inline constexpr int kColCount = entry::kKouzaColCount;

// Grid column of a column (its position in gKouzaCols).
int32_t ColOf(Col c);
// Most bytes a column's cell takes.
int16_t ColLimit(Col c);

// Position of an account code in gKouzaTbl; -1 when it is not there.
int AccountIndex(int16_t code);

// True when the line counts as money in (収入 column), false for money out.
bool IsMoneyIn(const SuitouLine& line);

// One half of a transfer between two of the household's accounts: the
// automatic entries (kind 2) of money moved out of one and into the other.
inline constexpr int16_t kTransferOut = 5;
inline constexpr int16_t kTransferIn = 6;
bool IsTransferLine(const SuitouLine& line);
// The category a card's bill is entered under: the card's name and 支払, as
// the card register names it (20 bytes at most).
std::string CreditPayItemName(const data::CreditEntry& card);

// The texts of one grid row by column; index = Col.
struct RowTexts {
    std::vector<std::string> cells;  // kColCount entries
    int16_t check = 0;               // 0 no box, 1 checked, 2 unchecked
};

class KouzaBook {
  public:
    KouzaBook() = default;
    virtual ~KouzaBook() = default;

    // ---- State -------------------------------------------------------------
    std::vector<SuitouLine> mLines;        // 1..mLineCnt
    data::SpareLines mSpareLines;          // the lines last let go, for the next load
    std::vector<SuitouSubLine> mSubLines;  // 1..mLineCnt
    int32_t mLineCnt = 0;
    int32_t mKikanFrom = 0;
    int32_t mKikanTo = 0;
    int16_t mKikanNo = 0;            // the loaded accounting month, 1..12, 0 none
    std::vector<int32_t> mZanStart;  // one per gKouzaTbl entry (+1)
    std::vector<data::KouzaTotal> mKouzaSum;
    int16_t mHenkouFlg = 0;
    // The last save failed: leaving asks whether to save, so the user can
    // leave without the changes or stay, whatever the save mode.
    bool mSaveFailed = false;
    uint32_t mKouzaTblSeen = 0;  // data::gKouzaTblChanges when the balances were made

    // Loads accounting month k (1-12) of the open fiscal year: opening
    // balances, the lines with settlement lines, companions, running balances.
    void LoadKouzaMonth(int16_t k);
    // The opening balances of the loaded month again, and the running ones.
    void RecalcBalances();
    // Work the balances out again when the account register changed the table.
    bool FollowKouzaTable();
    // Marks the month changed (both marks).
    void MarkEdited();
    void ClearEdited();

    // Line indexes the grid shows for an account (0 = all), in line order.
    std::vector<int32_t> ShownLines(int16_t kouzaCode) const;
    RowTexts CellTexts(int32_t lineIndex) const;

    // False when a line that is not deleted has a category and no date.
    bool FncAllDated() const;
    // The first line the user can still give an account that is not
    // deleted, has a category and names no account; 0 when there is none.
    // Salary lines and card bills take no typing and are not asked about.
    int32_t FirstLineWithoutAccount() const;
    // One more line, empty, at the end; its index.
    int32_t AppendLine();

    // ---- Transfers ---------------------------------------------------------------
    // The largest source field of the month's lines: a new pair number is one
    // above it, so it differs from every source code of the month.
    int16_t GetMaxPairNo() const;
    // The other half of the transfer on line index, 0 when there is none.
    int32_t FindTransferPartner(int32_t index) const;
    // Creates the other half of the transfer on line index (which gets a new
    // pair number): the opposite item, on the other account when one is
    // given, else on the line's own. Returns its index.
    int32_t AddTransferPartner(int32_t index, int16_t otherCode, const std::string& otherName);
    // Gives the other half the line's amount and date, so that the two
    // accounts agree. Returns the partner, 0 when there is none.
    int32_t MirrorTransfer(int32_t index);

    // ---- Card payments --------------------------------------------------------------
    // Whether a card bill (category code0/code1/code2, the payment item name)
    // may be entered in accounting month k while account kouzaShown (0 all)
    // is shown. Answers -1 after showing why not, else 0 with the card, its
    // debit account and the business day the line must carry.
    int16_t CreditChk(int16_t kouzaShown, int16_t k, int16_t code0, int16_t code1, int16_t code2,
                      const std::string& itemName, int16_t& creditCode, int16_t& kouzaCode,
                      int32_t& payDay) const;

    // ---- Summary sums --------------------------------------------------------
    // sums[code1] += amount of the lines of a kind (not deleted, not salary).
    void SumKouzaLines(std::vector<int32_t>& sums, int16_t kind) const;
    // The salary-posted lines through their slips, each line on its own.
    void SumKyuyoLines(std::vector<int32_t>& outSums, std::vector<int32_t>& inSums) const;

    // ---- Saving ----------------------------------------------------------------
    // 0: the caller may go on; 1: it must stop (Cancel, an undated line, a
    // line that names no account, or a save that failed and was undone).
    // Leaving the view asks about a line that names no account instead of
    // refusing it: はい stores the other lines without it (and without the
    // other half of its transfer), いいえ stays with the keys on the line.
    int16_t SuitoHozon(bool leaving = false);
    // True when lines were inserted into or deleted from the ledger file since
    // the month was loaded or saved: another window posted lines.
    bool LedgerWrittenElsewhere() const;

  protected:
    virtual void SetBusy(bool /*busy*/) {}
    // The save was refused for the account of line index: the view puts the
    // keys where the user can give it one.
    virtual void ShowLineWithoutAccount(int32_t /*index*/) {}
    // The order the running balances take the lines in: the order the user
    // sees them in. Without a grid, the lines' own order.
    virtual std::vector<int32_t> BalanceOrder() const;

  private:
    // The (date, sequence) of every record of the month the book read or
    // wrote, sorted: its save removes only these.
    std::vector<uint64_t> mOnFile;
    uint64_t mWritesSeen = 0;
    void NoteLinesOnFile(bool saved);
    bool SaveKouzaPeriod();
    bool DeleteStoredMonth();
    bool InsertLines();
};

}  // namespace bankbook
