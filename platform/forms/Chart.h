#pragma once
// The chart control: 2-D bar (one row of N series, or clustered rows), 2-D line and
// 2-D pie (the series of row 1 are the slices), drawn by our own painter into a
// display list in twips from the chart's top-left corner. Member names follow the
// original component: ColumnCount are the series, RowCount the categories.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/draw/DisplayList.h"
#include "platform/forms/ChartData.h"
#include "platform/forms/Control.h"

namespace forms {

class Chart : public Control {
  public:
    // Text of the chart: 9 pt gothic, 90 twips per code page 932 byte, 180 twips high.
    static constexpr double kMargin = 120;
    static constexpr double kTextHeight = 180;
    // The pie is filled in scan lines one pixel high.
    static constexpr double kScanTwips = 15;

    Chart(Form& form, Control* container, std::string name, std::int16_t index = kNoIndex);
    Chart(Form& form, std::string name, std::int16_t index = kNoIndex)
        : Chart(form, nullptr, std::move(name), index) {}

    std::string_view typeName() const override { return "Chart"; }

    int chartType() const { return data_.chartType(); }
    void setChartType(int type);

    int columnCount() const { return data_.columnCount(); }
    void setColumnCount(int n);
    int rowCount() const { return data_.rowCount(); }
    void setRowCount(int n);
    int column() const { return data_.column(); }
    void setColumn(int k) { data_.setColumn(k); }
    int row() const { return data_.row(); }
    void setRow(int r) { data_.setRow(r); }
    std::string data() const { return data_.data(); }
    void setData(std::string_view text);
    const std::string& rowLabel() const { return data_.rowLabel(); }
    void setRowLabel(std::string_view label);
    const std::string& columnLabel() const { return data_.columnLabel(); }
    void setColumnLabel(std::string_view label);
    // The category axis title.
    const std::string& axisTitle() const { return data_.axisTitle(); }
    void setAxisTitle(std::string_view title);

    // The value axis.
    bool valueAxisAuto() const { return data_.valueAxis().autoScale; }
    void setValueAxisAuto(bool v);
    double valueAxisMinimum() const { return data_.valueAxis().minimum; }
    void setValueAxisMinimum(double v);
    double valueAxisMaximum() const { return data_.valueAxis().maximum; }
    void setValueAxisMaximum(double v);
    int valueAxisMajorDivision() const { return data_.valueAxis().majorDivision; }
    void setValueAxisMajorDivision(int n);

    // SeriesCollection(k).DataPoints(-1).Brush.FillColor and the pen colour of series k.
    Color seriesFillColor(int k) const { return data_.seriesFillColor(k); }
    void setSeriesFillColor(int k, Color rgb);
    Color seriesLineColor(int k) const { return data_.seriesLineColor(k); }
    void setSeriesLineColor(int k, Color rgb);

    const ChartData& chartData() const { return data_; }

    // The chart as drawn now, for the painter and for tests.
    draw::DisplayList displayList() const;

    void saveDesign() override;
    void restoreDesign() override;

  private:
    ChartData data_;
    ChartData design_;
};

// Draws chart data into a width x height area, in twips.
draw::DisplayList paintChart(const ChartData& data, double width, double height);

}  // namespace forms
