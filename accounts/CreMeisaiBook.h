// What one card debits on one date, as the card statement keeps it: the
// instalments due in the payment date's month, the month's revolving payment
// and fee, the corrections made to them, and the rewrite of the instalment
// and revolving files on OK. No window is needed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "accounts/basRevo.h"

namespace accounts {

inline constexpr const char* kMeisaiNoRewrite = "書き換えできません。";
inline constexpr const char* kMeisaiAskDelete = "支払い項目を削除します";
inline constexpr const char* kMeisaiSaveFailed =
    "クレジット支払い明細を保存できませんでした。変更内容は保存されていません。";

// Edit states of a statement line.
inline constexpr int16_t kMeisaiAsRead = 0;
inline constexpr int16_t kMeisaiChanged = 1;
inline constexpr int16_t kMeisaiAdded = 2;
inline constexpr int16_t kMeisaiDeleted = 3;

// Columns of the purchase grid.
enum MeisaiCol : int16_t {
    kMeisaiNo = 0,
    kMeisaiHimoku = 1,
    kMeisaiKai = 2,
    kMeisaiYear = 3,
    kMeisaiMonth = 4,
    kMeisaiDay = 5,
    kMeisaiAmount = 6
};

// One instalment record with its edit state.
struct MeisaiLine {
    int32_t useDate = 0;
    int16_t useSeq = 0;  // 0 for a line added here
    int16_t kind = 0;
    int16_t code1 = 0;
    int16_t code2 = 0;
    int16_t code3 = 0;
    int16_t card = 0;
    int32_t amount = 0;
    int16_t no = 0;  // which instalment (回)
    int32_t due = 0;
    int16_t count = 0;  // number of instalments
    int16_t state = kMeisaiAsRead;
    int32_t readDate = 0;
    int16_t readNo = 0;
};

class CreMeisaiBook {
  public:
    // The card, the debit account's name and the settlement line's date,
    // which is turned back into the card's nominal payment date.
    void SetData(int16_t card, const std::string& kouzaNm, int32_t serdate);
    // Reads the month's instalments and, for a revolving card, its revolving
    // lines; keepsTotals makes it take the sums per 費目 code.
    void Load(bool keepsTotals);

    // First and last day of the statement's range.
    int32_t FirstDate() const;
    int32_t LastDate() const;

    // ---- Corrections (line numbers from 1).
    // Appends an empty line due on the payment date; its number.
    int AppendLine();
    // A double-click on a deleted line empties its codes and amount.
    void Touch(int line);
    void PickCategory(int line, int16_t kind, int16_t code1, int16_t code2, int16_t code3);
    // Applies a cell; returns what the cell shows.
    std::string ApplyCell(int line, int16_t col, const std::string& text);
    // The fee row's amount (row 1); any other row changes no amount.
    void ApplyRevoCell(int32_t row, const std::string& text);
    void DeleteLine(int line);
    void DeleteRevo();

    // The total shown: lines not deleted with a 費目 code, and the revolving
    // lines not deleted; held at 2147483647.
    int32_t Total() const;

    // OK: writes the changes in one transaction. On success total and perCat
    // (the change per 費目 code, empty unless keepsTotals) describe what the
    // files now hold; false when nothing was kept.
    bool Save(bool keepsTotals, int32_t& total, std::vector<int32_t>& perCat);

    int16_t card() const { return mCard; }
    const std::string& kouzaName() const { return mKouzaNm; }
    int32_t payDate() const { return mPayDate; }
    int16_t revoFlg() const { return mRevoFlg; }
    int lineCount() const { return static_cast<int>(mLines.size()); }
    const MeisaiLine& lineAt(int line) const { return mLines[static_cast<size_t>(line - 1)]; }
    const RevoLine& payLine() const { return mPayLine; }
    const RevoLine& feeLine() const { return mFeeLine; }
    bool payDeleted() const { return mPayDeleted; }
    bool feeDeleted() const { return mFeeDeleted; }
    bool changed() const { return mLinesChanged; }
    const std::vector<int32_t>& openingSums() const { return mOpeningSums; }

  private:
    bool saveLines(std::vector<MeisaiLine>& kept);
    bool saveRevo();
    std::vector<int32_t> sumsOf(const std::vector<MeisaiLine>& lines) const;

    int16_t mCard = 0;
    std::string mKouzaNm;
    int32_t mPayDate = 0;
    int16_t mRevoFlg = 0;
    std::vector<MeisaiLine> mLines;
    std::vector<MeisaiLine> mAsRead;  // parallel to mLines, for lines from the file
    RevoLine mPayLine;
    RevoLine mFeeLine;
    bool mPayDeleted = false;
    bool mFeeDeleted = false;
    bool mLinesChanged = false;
    bool mRevoChanged = false;
    int16_t mHighCode = 0;
    std::vector<int32_t> mOpeningSums;  // by 費目 code 0..mHighCode
};

// The highest 費目 code among the open ledger's expense categories; 0 when
// it has none.
int16_t HighestExpenseCode();

}  // namespace accounts
