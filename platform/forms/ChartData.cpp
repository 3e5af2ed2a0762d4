/*
 * Stores a chart's table and answers for any position in it. The row labels fix the number of
 * rows, and each series holds exactly that many values, so the two count setters resize them
 * together. A 1-based current column and row select the point that the text and label accessors
 * work on. Outside the table, reads give zero or empty text and writes do nothing. effectiveAxis
 * works out the range to draw without changing the stored axis.
 */
#include "platform/forms/ChartData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace forms {

namespace {

constexpr int32_t rgb(int r, int g, int b) {
    return (b << 16) | (g << 8) | r;
}

// Handed out by reference when there is no such row or series, so it has to outlive the call.
const std::string kNoText;

double parseChartNumber(std::string_view text) {
    std::string copy;
    for (char ch : text)
        if (ch != ' ') copy += ch;
    if (copy.empty()) return 0;
    char* end = nullptr;
    double value = std::strtod(copy.c_str(), &end);
    // strtod stops at the first character it can't use, so "12abc" gives 12. Text without a
    // leading number, infinities and NaN give 0.
    if (end == copy.c_str() || !std::isfinite(value)) return 0;
    return value;
}

// Rounds a range end outwards to a step of 1, 2 or 5 times a power of ten.
double niceCeil(double value) {
    // The logarithm below needs a positive value.
    if (value <= 0) return 0;
    // For 130 the power is 100; 1 * 100 is too small and 2 * 100 fits, so the result is 200.
    double power = std::pow(10.0, std::floor(std::log10(value)));
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (value <= step * power) return step * power;
    return 10 * power;
}

}  // namespace

const std::array<int32_t, 16> kSeriesPalette = {
    rgb(0, 0, 255),   rgb(255, 0, 0),   rgb(0, 160, 0),     rgb(255, 192, 0),
    rgb(128, 0, 192), rgb(0, 192, 192), rgb(255, 128, 192), rgb(128, 64, 0),
    rgb(0, 64, 128),  rgb(192, 192, 0), rgb(255, 96, 0),    rgb(96, 160, 255),
    rgb(0, 96, 64),   rgb(192, 0, 96),  rgb(128, 128, 128), rgb(64, 255, 128),
};

std::string chartNumberText(double value) {
    if (value == 0) return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6f", value);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    // A tiny negative value prints as "-0.000000" and is trimmed to "-0", which is shown without
    // its sign.
    return text == "-0" ? "0" : text;
}

void ChartData::setColumnCount(int n) {
    n = std::max(n, 0);
    while (columnCount() > n) series_.pop_back();
    while (columnCount() < n) {
        ChartSeries added;
        added.fillColor = kSeriesPalette[columnCount() % kSeriesPalette.size()];
        added.lineColor = added.fillColor;
        // A new series starts with a zero for each existing row, which keeps value's indexing
        // within range.
        added.values.assign(rowLabels_.size(), 0.0);
        series_.push_back(std::move(added));
    }
    // Shrinking may leave the current column past the end, so it is pulled back. With no series it
    // stays at 1.
    column_ = std::clamp(column_, 1, std::max(columnCount(), 1));
}

void ChartData::setRowCount(int n) {
    n = std::max(n, 0);
    rowLabels_.resize(n);
    for (ChartSeries& one : series_) one.values.resize(n, 0.0);
    row_ = std::clamp(row_, 1, std::max(rowCount(), 1));
}

void ChartData::setColumn(int k) {
    column_ = std::clamp(k, 1, std::max(columnCount(), 1));
}

void ChartData::setRow(int r) {
    row_ = std::clamp(r, 1, std::max(rowCount(), 1));
}

ChartSeries* ChartData::currentSeries() {
    // The current column is 1 even without series, so callers must expect null.
    return column_ >= 1 && column_ <= columnCount() ? &series_[column_ - 1] : nullptr;
}

const ChartSeries* ChartData::currentSeries() const {
    return column_ >= 1 && column_ <= columnCount() ? &series_[column_ - 1] : nullptr;
}

double ChartData::value(int column, int row) const {
    if (column < 1 || column > columnCount() || row < 1 || row > rowCount()) return 0;
    return series_[column - 1].values[row - 1];
}

void ChartData::setValue(int column, int row, double value) {
    if (column < 1 || column > columnCount() || row < 1 || row > rowCount()) return;
    series_[column - 1].values[row - 1] = value;
}

std::string ChartData::data() const {
    return chartNumberText(value(column_, row_));
}

void ChartData::setData(std::string_view text) {
    setValue(column_, row_, parseChartNumber(text));
}

const std::string& ChartData::rowLabel() const {
    return rowLabelAt(row_);
}

const std::string& ChartData::rowLabelAt(int row) const {
    return row >= 1 && row <= rowCount() ? rowLabels_[row - 1] : kNoText;
}

void ChartData::setRowLabel(std::string_view label) {
    if (row_ >= 1 && row_ <= rowCount()) rowLabels_[row_ - 1] = std::string(label);
}

const std::string& ChartData::columnLabel() const {
    const ChartSeries* current = currentSeries();
    return current ? current->label : kNoText;
}

void ChartData::setColumnLabel(std::string_view label) {
    if (ChartSeries* current = currentSeries()) current->label = std::string(label);
}

int32_t ChartData::seriesFillColor(int k) const {
    return k >= 1 && k <= columnCount() ? series_[k - 1].fillColor : 0;
}

void ChartData::setSeriesFillColor(int k, int32_t color) {
    if (k >= 1 && k <= columnCount()) series_[k - 1].fillColor = color;
}

int32_t ChartData::seriesLineColor(int k) const {
    return k >= 1 && k <= columnCount() ? series_[k - 1].lineColor : 0;
}

void ChartData::setSeriesLineColor(int k, int32_t color) {
    if (k >= 1 && k <= columnCount()) series_[k - 1].lineColor = color;
}

ValueAxis ChartData::effectiveAxis() const {
    if (!axis_.autoScale) return axis_;
    // Starting both ends at 0 keeps zero on the axis even if all values lie on one side of it.
    double low = 0;
    double high = 0;
    for (const ChartSeries& one : series_) {
        for (double v : one.values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    ValueAxis drawn = axis_;
    drawn.maximum = niceCeil(high);
    // Rounds the low end away from zero by mirroring it: -30 becomes 30, then 50, then -50.
    drawn.minimum = -niceCeil(-low);
    // With no data or only zeros both ends are 0, and the axis becomes 0 to 1.
    if (drawn.maximum == drawn.minimum) drawn.maximum = drawn.minimum + 1;
    drawn.majorDivision = 10;
    return drawn;
}

}  // namespace forms
