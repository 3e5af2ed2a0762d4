#pragma once
// The graph printout on A4 portrait: the bars of the graph window's kind in
// graphs of 13, two graphs a page, with the comparison bars beside them when
// a comparison table came with the values. The writers draw on the program's
// printer inside a job that their caller brackets.
#include <cstdint>
#include <string>
#include <vector>

#include "aggregation/basSyukei.h"

namespace reports {

// The value axis of a graph: the ends rounded to one significant digit plus
// one, the minimum taken on to a whole number of steps. Wide enough for any
// two 32-bit figures.
void YMAXMin(int64_t& YMax, int64_t& YMin);

class PrSelect4Book {
  public:
    int16_t mOpt2 = 0;   // 0 income, 1 expense, 2 balances, 3 free rows, 4 cards
    int16_t mSyori = 0;  // 0 費目, 1 内訳, 2 内訳２
    int16_t mMode = 0;   // comparison: 0 none, 1 budget, 2 previous month, 3 previous year

    void SetTbl(const std::vector<int32_t>& table);
    void PreSetTbl(const std::vector<int32_t>& table);
    void SubSetDispIndex(const std::vector<int16_t>& list);
    // The category list the values are indexed by (entries from 1).
    void SetList(const std::vector<aggregation::HimokuItem>& list) { mList = list; }
    void ReleaseTables();

    // The job's body for the graph kind and level.
    void PrintBody();

    void PR_SuitouGraph();
    void PR_Kouza();
    void PR_Credit();
    void PR_GraphGrid(float X0, float Y0, int Xnum, const std::string& Tani);
    void PR_GraphData(float X0, float Y0, const std::vector<double>& DataTbl, int XIndex, int Xnum,
                      const std::vector<std::string>& XNameTbl, float Y00, int DataNum, int NameFlg,
                      float XBarWidth, int ColorType);

    std::string mKikanText;

    // The axis of the job in progress.
    int64_t YMax = 0;
    int64_t YMin = 0;
    double mScale = 1;

  private:
    struct Bars {
        std::vector<double> values;
        std::vector<std::string> names;
        std::vector<double> compare;
        bool withCompare = false;
    };
    void PR_Midasi(const std::string& title, float periodRight);
    void PR_SuitouMidasi();
    std::string SuitouTitle() const;
    // The graphs of all bars, two a page; false when cancelled.
    void PR_Graphs(Bars& bars, const std::string& heading, float periodRight, int mainColour,
                   int compareColour, int compareCount);
    void widen(double v);
    bool comparisonHanded(std::size_t needed) const;

    std::vector<int32_t> mTbl;
    std::vector<int32_t> mPreTbl;
    bool mHasPreTbl = false;
    std::vector<int16_t> mDispIndex;
    std::vector<aggregation::HimokuItem> mList;
    std::string mTani;
};

}  // namespace reports
