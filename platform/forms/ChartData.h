#pragma once
// The data of a chart: series (columns) by categories (rows), labels, the value axis
// and the series colours. The chart control draws it; this part is free of any surface.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// Chart types in use.
enum ChartType : int { kChart2dBar = 1, kChart2dLine = 3, kChart2dPie = 14 };

// Default series colours, 0x00BBGGRR; series k takes entry (k - 1) mod 16. Fixed here so
// that a colour read back is the colour drawn.
extern const std::array<int32_t, 16> kSeriesPalette;

struct ChartSeries {
    std::string label;
    int32_t fillColor = 0;
    int32_t lineColor = 0;
    std::vector<double> values;  // one per row
};

struct ValueAxis {
    bool autoScale = true;
    double minimum = 0;
    double maximum = 100;
    int majorDivision = 10;
};

class ChartData {
  public:
    int chartType() const { return chartType_; }
    void setChartType(int type) { chartType_ = type; }

    // Series: 0 removes them all; a larger count adds series with the default colours.
    int columnCount() const { return static_cast<int>(series_.size()); }
    void setColumnCount(int n);
    int rowCount() const { return static_cast<int>(rowLabels_.size()); }
    void setRowCount(int n);

    // The current point, 1-based; values outside the counts are clamped.
    int column() const { return column_; }
    void setColumn(int k);
    int row() const { return row_; }
    void setRow(int r);

    // The value of the current point as text: "." decimal, a leading "-" allowed; text
    // that is not a number stores 0.
    std::string data() const;
    void setData(std::string_view text);
    double value(int column, int row) const;
    void setValue(int column, int row, double value);

    const std::string& rowLabel() const;
    void setRowLabel(std::string_view label);
    const std::string& rowLabelAt(int row) const;
    const std::string& columnLabel() const;
    void setColumnLabel(std::string_view label);

    const std::string& axisTitle() const { return axisTitle_; }
    void setAxisTitle(std::string_view title) { axisTitle_ = std::string(title); }

    ValueAxis& valueAxis() { return axis_; }
    const ValueAxis& valueAxis() const { return axis_; }

    // SeriesCollection(k).DataPoints(-1).Brush.FillColor and the series' pen colour.
    int32_t seriesFillColor(int k) const;
    void setSeriesFillColor(int k, int32_t rgb);
    int32_t seriesLineColor(int k) const;
    void setSeriesLineColor(int k, int32_t rgb);

    const std::vector<ChartSeries>& series() const { return series_; }

    // The axis range drawn: the set one, or with autoScale one that holds 0 and every value.
    ValueAxis effectiveAxis() const;

  private:
    ChartSeries* currentSeries();
    const ChartSeries* currentSeries() const;

    int chartType_ = kChart2dBar;
    std::vector<ChartSeries> series_;
    std::vector<std::string> rowLabels_;
    int column_ = 1;
    int row_ = 1;
    std::string axisTitle_;
    ValueAxis axis_;
};

// Number text as the chart gives it back: no exponent, no trailing zeros ("95", "-0.5").
std::string chartNumberText(double value);

}  // namespace forms
