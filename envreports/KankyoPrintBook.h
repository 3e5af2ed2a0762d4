#pragma once
// The A4 printout of the environmental aggregation without its dialog: the
// tables handed over, the page's text and value rows, the page layout of
// each kind and the drawing of the header, line graphs, legends and month
// table on the program's printer. Lengths are millimetres.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "envreports/KankyoHandOver.h"

namespace envreports {

// Colour number of the 16-colour palette, printer line width, mark (1
// circle, 2 cross, else none).
struct SeriesStyle {
    std::int16_t color = 0;
    std::int16_t width = 1;
    std::int16_t mark = 0;
};

using HyouRow = std::array<std::string, 14>;
using ValRow = std::array<float, 14>;

class KankyoPrintBook {
  public:
    // ---- Hand-over: copies, so a later change in the opener prints nothing
    // new.
    // Rows 1..Cnt; column j takes Tbl's column j + 1 for j < NumCnt.
    void SetTbl(const std::vector<std::vector<std::int32_t>>& Tbl,
                const std::vector<std::string>& NameTbl, std::int16_t Cnt, std::int16_t NumCnt);
    void SetGRow(const KGRowTbl& pGRow, std::int16_t pGNum);
    void SetTani(const KTaniTbl& pTani, std::int16_t pTNum);
    std::int16_t syurui() const { return mSyurui; }
    void setSyurui(std::int16_t GraphSyurui) { mSyurui = GraphSyurui; }

    // The month columns of the open fiscal year.
    void SetMonths(std::int16_t startMonth, std::int16_t startDay);

    // ---- Filling the page's rows.
    void SubTblToHyou(const std::vector<std::vector<std::int32_t>>& tbl, int rowCnt, int baseRow);
    void SubTblToVal(const std::vector<std::vector<std::int32_t>>& tbl, int rowCnt, int baseRow);
    void SubGridToHyou(const forms::FlexGrid& months, const forms::FlexGrid& totals);
    void SubHyouToVal(const std::vector<HyouRow>& hyou, int row, std::vector<ValRow>& vals,
                      int valRow) const;
    void SubSetTuki(std::vector<std::string>& tuki) const;

    // ---- Page and graph primitives.
    void PR_Header(const std::string& title);
    void SubSetLayout(std::int16_t kind);
    void PR_Hyou(std::int16_t kind, const std::vector<HyouRow>& rows,
                 const std::vector<std::string>& labels);
    void PR_KGraph(const std::vector<ValRow>& vals, int seriesCnt,
                   const std::vector<std::string>& labels, float x, float y, int pointCnt,
                   const std::vector<SeriesStyle>& styles);
    void SubGetMaxMin(const ValRow& row, float& maxValue, float& minValue) const;
    static void SubScaleRound(float& maxValue, float& minValue);
    void PR_KAxis(float x, float y, int tickCnt);
    void PR_KLine(float x, float y, const ValRow& vals, int pointCnt,
                  const std::vector<std::string>& labels, float zeroY,
                  const std::vector<SeriesStyle>& styles, int s);
    static void PR_Mark(int type, float x, float y, int color, float size);
    void PR_Hanrei(const std::vector<SeriesStyle>& styles, int s,
                   const std::vector<std::string>& names, int k, float x, float y);
    void PR_HanreiZen(const std::vector<SeriesStyle>& styles, int s, const KTaniTbl& labels, int k,
                      float x, float y);

    // ---- The report: every page of the kind, the last one left open.
    // Kinds 1 to 4 read the opener's grids and list before their first graph.
    void PR_Kankyou(const IKankyoSource* owner);
    // The printed title of the kind, which also names the job (its PDF).
    std::string JobTitle() const;
    void PR_HyouWaku(std::int16_t kind);

    // ---- State, read by tests.
    float mOrgX = 10, mOrgY = 10;
    float mMin = 0, mMax = 0, mScale = 1;
    float mGraphH = 40, mGraphW = 65;
    std::int16_t mStartMonth = 4;
    std::int16_t mMonthCnt = 12;
    std::int16_t mSyurui = 0;
    std::vector<float> mGraphX, mGraphY;
    std::array<float, 10> mColX{};
    std::vector<float> mRowY;
    std::int16_t mColCnt = 9;
    std::int16_t mRowCnt = 0;
    KGRowTbl mGRow;
    KTaniTbl mTani;
    std::vector<HyouRow> mHyou;
    std::vector<ValRow> mVal;
    std::vector<std::string> mTuki;
    std::vector<SeriesStyle> mSeries;
    std::vector<std::vector<std::int32_t>> mTbl;
    std::vector<std::string> mTblName;
    std::int16_t mTblCnt = 0;
    std::vector<std::string> mPageName;

  protected:
    void ClearTables();

  private:
    void printKind0();
    void frameAndCaption(int slot, float w, float h, const std::string& caption, float a);
    std::vector<std::string> rowLabels(std::int16_t kind) const;
};

}  // namespace envreports
