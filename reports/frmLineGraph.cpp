// The trend line graph: creation, the list of rows with their ticks, the
// drawing and the window's placement.
#include "reports/frmLineGraph.h"

#include "aggregation/basGraphParts.h"
#include "aggregation/basSyukeiSuii.h"
#include "data/basKikan.h"
#include "platform/base/Bytes.h"
#include "platform/draw/Color.h"
#include "platform/forms/ChartData.h"
#include "shell/Notify.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"

namespace reports {

namespace {

constexpr forms::Color kBlack = draw::RGB(0, 0, 0);
constexpr const char* kSection = "折れ線グラフ";

}  // namespace

frmLineGraph::frmLineGraph() : Form("frmLineGraph") {
    setCaption("年間推移グラフ");
    // A fixed border: the window keeps its designed size, and only its
    // place is stored.
    setBorderStyle(3);
    setClientSize(10800, 7020);
    aggregation::DesignGraphKinds(fraSyukeiKind, optSyukeiKind, 120);
    Label1.setCaption("表示する費目をチェックして描画ボタンを押してください");
    Label1.move(5040, 240, 5640, 255);
    aggregation::DesignGraphUnit(lblTani, lbl);
    grhLine.setChartType(forms::kChart2dLine);
    grhLine.move(60, 870, 7905, 5655);
    aggregation::DesignGraphNameList(grdHimokuList, 2300);
    // The boxes take clicks and the space bar; the names are not for editing.
    grdHimokuList.setEditable(forms::kEditKeyboard);
    cmdGraphDraw.setCaption("描画");
    cmdGraphDraw.move(7950, 6570, 1230, 375);
    btnClose.setCaption("閉じる");
    btnClose.move(9435, 6570, 1230, 375);
    btnClose.setCancel(true);

    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    QueryUnload.connect([this](int16_t& cancel, int16_t mode) { Form_QueryUnload(cancel, mode); });
    Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
    optSyukeiKind.connect(&forms::Control::Click, [this](int16_t i) { optSyukeiKind_Click(i); });
    // F2 would start editing the cell's text; a key code of 0 swallows it.
    grdHimokuList.KeyDown.connect([](int16_t& keyCode, int16_t) {
        if (keyCode == forms::kKeyF2) keyCode = 0;
    });
    grdHimokuList.KeyPress.connect([](int16_t& keyAscii) {
        if (keyAscii != forms::kKeySpace) keyAscii = 0;
    });
    // Column 1 holds the box together with the name. Column 0 is the colour legend and must not be
    // entered.
    grdHimokuList.BeforeEdit.connect([](int32_t, int32_t c, int16_t& cancel) {
        if (c != 1) cancel = 1;
    });
    grdHimokuList.AfterEdit.connect(
        [this](int32_t r, int32_t c) { grdHimokuList_AfterEdit(r, c); });
    // SubGraphDraw builds its axis from mGraphMax and mGraphMin, so the scale step has to come
    // first.
    cmdGraphDraw.Click.connect([this] {
        SubGraphScale();
        SubGraphDraw();
    });
    btnClose.Click.connect([this] { unload(); });
}

void frmLineGraph::Form_Load() {
    shell::ReadFormPos(*this, kSection, 1400, 100, 0, 0, shell::gSuitouIni);
    mSyukeiKind = 0;
    optSyukeiKind(0).setValue(true);
    // Filled here directly, so that the list does not depend on whether setting the option above
    // raises its Click.
    SubSetHimokuList();
    shell::gSubForms->Add(*this);
}

void frmLineGraph::Form_Activate() {
    shell::SubFormsEnable(name(), 0);
}

// A place that cannot be saved is only reported. The cancel argument is left alone, so the window
// still closes.
void frmLineGraph::Form_QueryUnload(int16_t&, int16_t) {
    if (!shell::WriteFormPos(*this, kSection, shell::gSuitouIni)) shell::ShowPlaceNotSaved();
}

void frmLineGraph::Form_Unload(int16_t&) {
    aggregation::gSuiiTbl.clear();
    shell::gSubForms->Remove(name());
    shell::SubFormsEnable(name(), -1);
}

// Changing the kind rebuilds the list and so drops the ticks; the chart keeps its old lines until
// the next drawing.
void frmLineGraph::optSyukeiKind_Click(int16_t index) {
    mSyukeiKind = index;
    SubSetHimokuList();
}

// Mirrors the box just changed into mDrawFlg, which is what SubGraphDraw reads. Other columns and
// rows outside the flags are ignored.
void frmLineGraph::grdHimokuList_AfterEdit(int32_t row, int32_t col) {
    if (col != 1 || row < 0 || static_cast<std::size_t>(row) >= mDrawFlg.size()) return;
    mDrawFlg[static_cast<std::size_t>(row)] =
        grdHimokuList.cell(forms::CellProp::Checked, row, 1) == forms::kCellChecked ? 1 : 0;
}

void frmLineGraph::SubSetHimokuList() {
    grdHimokuList.clear();
    const std::vector<Row> rows = Rows();
    const auto count = static_cast<int32_t>(rows.size());
    grdHimokuList.setRows(count);
    for (int32_t i = 0; i < count; ++i) {
        grdHimokuList.setTextMatrix(i, 1, rt::Trim(rows[static_cast<std::size_t>(i)].name));
        // The row data is what SubGraphDraw hands to Value, so drawing needs neither the name nor
        // the row's position.
        grdHimokuList.setRowData(i, rows[static_cast<std::size_t>(i)].datum);
    }
    grdHimokuList.setColWidth(0, 200);
    // One element more than there are rows, so the vector is not empty even without rows; the
    // extra one stays 0.
    mDrawFlg.assign(static_cast<std::size_t>(count) + 1, 0);
    // Without rows the range below would end at row -1.
    if (count == 0) return;
    // Starts each box unticked, in step with the zeros in mDrawFlg.
    grdHimokuList.setCell(forms::CellProp::Checked, 0, 1, count - 1, 1, forms::kCellUnchecked);
    grdHimokuList.setCol(0);
    grdHimokuList.refresh();
}

// Redraws the chart from nothing: axis first, then one chart column per ticked row and one chart
// row per month. From a maximum of 1000000 the amounts are shown in units of ten thousand, so
// 999999 stays as it is and 1000000 is plotted as 100.
void frmLineGraph::SubGraphDraw() {
    const double factor = mGraphMax < 1000000 ? 1.0 : 1.0 / 10000;
    lbl.setCaption(factor == 1.0 ? "（円）" : "（万円）");
    grhLine.setAxisTitle(AxisTitle());
    // Takes away the lines of the previous drawing.
    grhLine.setColumnCount(0);
    grhLine.setValueAxisAuto(false);
    double high = mGraphMax * factor;
    // Both limits carry the same factor as the data; otherwise the lines would leave the axis.
    const double low = mGraphMin * factor;
    // A kind of nothing but zeros still needs an axis to draw on.
    if (high == low) high = low + 10;
    grhLine.setValueAxisMaximum(high);
    grhLine.setValueAxisMinimum(low);
    grhLine.setValueAxisMajorDivision(10);
    grhLine.setRowCount(mKikanCnt);
    int series = 0;
    const int32_t rows = grdHimokuList.rows();
    for (int32_t i = 0; i < rows; ++i) {
        if (static_cast<std::size_t>(i) >= mDrawFlg.size() ||
            mDrawFlg[static_cast<std::size_t>(i)] != 1) {
            // Black in column 0 means no line, and also wipes the colour a row had in an earlier
            // drawing.
            grdHimokuList.setCell(forms::CellProp::BackColor, i, 0, i, 0, kBlack);
            continue;
        }
        // Counts only drawn rows: with list rows 2 and 5 ticked, they become chart columns 1 and
        // 2.
        ++series;
        grhLine.setColumnCount(series);
        grhLine.setColumn(series);
        const int32_t datum = grdHimokuList.rowData(i);
        for (int j = 1; j <= mKikanCnt; ++j) {
            grhLine.setRow(j);
            grhLine.setData(forms::chartNumberText(Value(datum, j) * factor));
            // The month labels belong to the chart rows, which the lines share, so the first line
            // sets them for the rest. Chart rows count from 1 and gKikanTbl from 0.
            if (series == 1)
                grhLine.setRowLabel(
                    std::to_string(data::gKikanTbl[static_cast<std::size_t>(j - 1)].month) + "月");
        }
        // The colour is asked for once the column exists, so the list cell matches its line.
        grdHimokuList.setCell(forms::CellProp::BackColor, i, 0, i, 0,
                              grhLine.seriesLineColor(series));
    }
    // By now the chart is already empty, so the message comes with a blank chart.
    if (series == 0) shell::FncMsgBox("表示する費目を選んでください。", 0, "");
}

frmLineGraph& theLineGraph() {
    static frmLineGraph window;
    return window;
}

}  // namespace reports
