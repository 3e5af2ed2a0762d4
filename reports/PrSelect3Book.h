#pragma once
// The aggregation lists on A4 portrait, two columns a page: income and
// expense by category (down to 内訳 and 内訳２), the account balances, the card
// use and the free rows, from what the aggregation window hands over. It
// draws on the program's printer inside a job that its caller brackets.
#include <cstdint>
#include <string>
#include <vector>

#include "aggregation/basSyukei.h"

namespace reports {

// "(2002年4月1日から2003年3月31日まで)" from the shared period.
std::string KikanText();

// An amount as the lists print it; the saturated sum prints "#########".
std::string ItiranAmount(int32_t amount);

class PrSelect3Book {
  public:
    // 0 income/expense and balances, 2 card use, 3 free rows, 4 annual trend.
    int16_t mOpt1 = 0;
    // 1 費目, 2 with 内訳, 3 with 内訳 and 内訳２.
    int16_t mDepth = 1;

    // Elements 0 to n-1 of table, kept in 0..n (the last stays 0).
    void SetTbl(const std::vector<int32_t>& table);
    // Rows 1..n of table, kept in 0..n.
    void SetFreeTbl(const std::vector<int32_t>& table);
    // 0 the income display list, 1 the expense one (positions from 1).
    void SubSetDispIndex(int16_t which, const std::vector<int16_t>& list);
    // The category lists the display lists point into (entries from 1).
    void SetHimokuLists(const std::vector<aggregation::HimokuItem>& in, int16_t inCnt,
                        const std::vector<aggregation::HimokuItem>& out, int16_t outCnt);
    void ReleaseTables();

    // The writers; each draws on the open document and leaves the cancel flag
    // at -1 when it found nothing to print.
    void PR_SyuusiItiran();
    void PR_KouzaItiran();
    void PR_CreditItiran();
    void PR_JiyuItiran();

    // The whole body of a job of the current mode; syuusi and kouza are the
    // two boxes of mode 0.
    void PrintBody(bool syuusi, bool kouza);

    std::string mKikanText;

  private:
    struct Cell {
        int column = 0;
        int row = 0;
    };
    void PR_Midasi(const std::string& title);
    // Before a data row: false when the job was cancelled.
    bool nextRow(Cell& at, int lastRow, const std::string& title);
    bool fitRows(Cell& at, int rows, int lastRow, const std::string& title);
    // The section of one kind; its 内訳 rows take their sums from subSums and
    // their names from the snapshot.
    void PR_SyuusiSection(int16_t kind, Cell& at, const std::string& title,
                          const std::vector<int32_t>& sums, int32_t total,
                          const aggregation::UchiwakeSums& subSums,
                          categories::HimokuSnapshot& snapshot);
    void PR_SyuusiGyou(Cell& at, int level, const std::string& name, int32_t amount);
    void PR_ItiranGyou(const Cell& at, float rowHeight, int rule, const std::string& name,
                       int32_t amount);
    bool PR_Itiran(const std::string& title, const std::vector<std::string>& names);
    void noData();

    std::vector<int32_t> mTbl;
    bool mHasTbl = false;
    std::vector<int16_t> mInJun, mOutJun;
    std::vector<aggregation::HimokuItem> mInList, mOutList;
    int16_t mInCnt = 0, mOutCnt = 0;
    std::vector<aggregation::KyuyoMeisaiKey> mSlips;
    int16_t mSlipCnt = -1;
};

}  // namespace reports
