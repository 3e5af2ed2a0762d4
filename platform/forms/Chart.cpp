/*
 * Turns chart data into a display list in twips, and wraps that data in a control whose edits are
 * reported by property name. paintChart lays down a white background, then either fills the area
 * with a pie or works out an axis range and one Plot rectangle. The axis, the bars or lines, the
 * category labels and the legend all take their positions from that same Plot, so space reserved
 * in plotFor has to match what the painters use. The control keeps no drawing: displayList paints
 * afresh from data_ on each call.
 */
#include "platform/forms/Chart.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/draw/Fonts.h"

namespace forms {

namespace {

constexpr draw::Color kWhite = 0xFFFFFF;
constexpr draw::Color kBlack = 0;
constexpr draw::Color kGridGrey = 0xC0C0C0;
// Space in twips between a text and its neighbour. The layout code reserves it and the painters
// step over it, so both must use this one value.
constexpr double kGap = 60;

// Measures at the default font's size and converts points to twips, the unit of the chart's
// coordinates.
double textWidth(std::string_view text) {
    return draw::textWidthPt(text, draw::Font{}.sizePt) * draw::kTwipsPerPoint;
}

draw::Text label(double x, double y, std::string_view text) {
    draw::Text t;
    t.x = x;
    t.y = y;
    t.text = std::string(text);
    t.color = kBlack;
    return t;
}

// A value axis figure, its whole part grouped by thousands as the figures of
// the windows around the chart are.
std::string axisText(double value) {
    const std::string text = chartNumberText(value);
    const std::size_t sign = !text.empty() && text.front() == '-' ? 1 : 0;
    // Without a decimal point find gives npos, which min turns into the text's length, so the
    // whole figure is grouped.
    const std::size_t end = std::min(text.find('.'), text.size());
    std::string grouped = text.substr(0, sign);
    for (std::size_t at = sign; at < end; ++at) {
        // Counts digits back from the point: "-1234567.5" becomes "-1,234,567.5". The first test
        // stops "123" from starting with a comma.
        if (at > sign && (end - at) % 3 == 0) grouped += ',';
        grouped += text[at];
    }
    return grouped + text.substr(end);
}

draw::Line line(double x1, double y1, double x2, double y2, draw::Color c, int widthPx = 1) {
    draw::Line l;
    l.p1 = {x1, y1};
    l.p2 = {x2, y2};
    l.color = c;
    l.widthPx = widthPx;
    return l;
}

// The plot area of the bar and line charts and the value-to-y mapping.
struct Plot {
    double left, top, right, bottom;
    double minimum, maximum;
    double yOf(double value) const {
        double span = maximum - minimum;
        // Y grows downwards, so larger values get smaller y. With an axis of 0 to 100, top 200 and
        // bottom 1200, the value 25 lands at 1200 - 0.25 * 1000 = 950. The span must not be zero,
        // which plotFor ensures.
        double y = bottom - (value - minimum) / span * (bottom - top);
        // Values beyond a fixed axis range stop at the plot's edge instead of running over the
        // labels.
        return std::clamp(y, top, bottom);
    }
    // With no rows the slot is the full plot width, which avoids a division by zero.
    double slot(int rows) const { return (right - left) / std::max(rows, 1); }
};

// A legend names the series when there are several to tell apart and each
// has a name; a chart whose series go unnamed keeps its legend elsewhere.
bool hasLegend(const ChartData& data) {
    if (data.columnCount() < 2) return false;
    return std::none_of(data.series().begin(), data.series().end(),
                        [](const ChartSeries& s) { return s.label.empty(); });
}

constexpr double kSwatch = 180;

// The legend's column at the right: swatch, gap, the longest name, margin.
double legendWidth(const ChartData& data, double width) {
    if (!hasLegend(data)) return 0;
    double widest = 0;
    for (const ChartSeries& s : data.series()) widest = std::max(widest, textWidth(s.label));
    // The plot keeps at least half of the chart.
    return std::min(kGap * 2 + kSwatch + widest, width / 2);
}

// One line a series from the top of the plot, as many as fit its height.
void paintLegend(draw::DisplayList& out, const ChartData& data, double left, double top,
                 double bottom) {
    const double step = Chart::kTextHeight + kGap;
    // The last entry needs no gap below it, hence the extra kGap. A plot 900 twips high takes four
    // entries: 240 * 4 = 960, which is just 900 + 60.
    for (int k = 1; k <= data.columnCount() && top + step * k <= bottom + kGap; ++k) {
        const double y = top + step * (k - 1);
        if (data.chartType() == kChart2dLine) {
            out.push_back(line(left, y + Chart::kTextHeight / 2, left + kSwatch,
                               y + Chart::kTextHeight / 2, data.seriesLineColor(k), 2));
        } else {
            draw::Box swatch;
            swatch.rect = {left, y + 30, left + kSwatch, y + Chart::kTextHeight - 30};
            swatch.color = kBlack;
            swatch.fill = data.seriesFillColor(k);
            out.push_back(swatch);
        }
        out.push_back(
            label(left + kSwatch + kGap, y, data.series()[static_cast<std::size_t>(k - 1)].label));
    }
}

Plot plotFor(const ChartData& data, const ValueAxis& axis, double width, double height) {
    Plot plot;
    plot.minimum = axis.minimum;
    // An empty or reversed range is widened to one unit so that yOf can divide by it.
    plot.maximum = axis.maximum > axis.minimum ? axis.maximum : axis.minimum + 1;
    int divisions = std::max(axis.majorDivision, 1);
    double widest = 0;
    // Uses the same values as paintValueAxis, so the left edge leaves room for the widest figure
    // that will be printed there.
    for (int i = 0; i <= divisions; ++i)
        widest = std::max(widest, textWidth(axisText(axis.minimum + (axis.maximum - axis.minimum) *
                                                                        i / divisions)));
    plot.left = Chart::kMargin + widest + kGap;
    // The right edge stays at least one twip past the left, and the bottom likewise below the top,
    // however small the chart is.
    plot.right = std::max(plot.left + 1, width - Chart::kMargin - legendWidth(data, width));
    // Half a text height is kept free because the top figure is centred on its grid line.
    plot.top = Chart::kMargin + Chart::kTextHeight / 2;
    // Row labels take 180 + 60 = 240 twips and an axis title another 240. At a height of 3000 the
    // plot ends at 2640, or at 2400 with a title.
    double below = Chart::kTextHeight + kGap;
    if (!data.axisTitle().empty()) below += Chart::kTextHeight + kGap;
    plot.bottom = std::max(plot.top + 1, height - Chart::kMargin - below);
    return plot;
}

void paintValueAxis(draw::DisplayList& out, const Plot& plot, const ValueAxis& axis) {
    int divisions = std::max(axis.majorDivision, 1);
    // Both ends are included, so 10 divisions give 11 grid lines.
    for (int i = 0; i <= divisions; ++i) {
        double value = axis.minimum + (axis.maximum - axis.minimum) * i / divisions;
        double y = plot.yOf(value);
        out.push_back(line(plot.left, y, plot.right, y, kGridGrey));
        std::string text = axisText(value);
        out.push_back(label(plot.left - kGap - textWidth(text), y - Chart::kTextHeight / 2, text));
    }
    out.push_back(line(plot.left, plot.top, plot.left, plot.bottom, kBlack));
    // The base line sits at zero, or at the nearer plot edge when zero is outside the range: an
    // axis of 20 to 80 has it at the bottom.
    double zero = plot.yOf(std::clamp(0.0, plot.minimum, plot.maximum));
    out.push_back(line(plot.left, zero, plot.right, zero, kBlack));
}

void paintCategoryLabels(draw::DisplayList& out, const ChartData& data, const Plot& plot) {
    double slot = plot.slot(data.rowCount());
    double y = plot.bottom + kGap;
    for (int r = 1; r <= data.rowCount(); ++r) {
        const std::string& text = data.rowLabelAt(r);
        // A row without a label still keeps its slot, since the centre is worked out from r.
        if (text.empty()) continue;
        double centre = plot.left + (r - 0.5) * slot;
        out.push_back(label(centre - textWidth(text) / 2, y, text));
    }
    if (!data.axisTitle().empty()) {
        double centre = (plot.left + plot.right) / 2;
        out.push_back(label(centre - textWidth(data.axisTitle()) / 2, y + Chart::kTextHeight + kGap,
                            data.axisTitle()));
    }
}

// Rows side by side; within a row one bar per series, filling 80% of the row's slot.
void paintBars(draw::DisplayList& out, const ChartData& data, const Plot& plot) {
    int series = data.columnCount();
    if (series == 0) return;
    double slot = plot.slot(data.rowCount());
    // Four series in a slot of 1000 twips get bars of 200 each, with 100 left free on either side.
    double barWidth = slot * 0.8 / series;
    double zero = plot.yOf(std::clamp(0.0, plot.minimum, plot.maximum));
    for (int r = 1; r <= data.rowCount(); ++r) {
        for (int k = 1; k <= series; ++k) {
            double x = plot.left + (r - 1) * slot + slot * 0.1 + (k - 1) * barWidth;
            double y = plot.yOf(data.value(k, r));
            draw::Box bar;
            // Ordering the two ends lets a negative value hang below the zero line while the
            // rectangle's top stays above its bottom.
            bar.rect = {x, std::min(y, zero), x + barWidth, std::max(y, zero)};
            bar.color = kBlack;
            bar.fill = data.seriesFillColor(k);
            out.push_back(bar);
        }
    }
}

void paintLines(draw::DisplayList& out, const ChartData& data, const Plot& plot) {
    double slot = plot.slot(data.rowCount());
    for (int k = 1; k <= data.columnCount(); ++k) {
        // Each step joins the centres of row r and row r + 1, so a single row draws no line at
        // all.
        for (int r = 1; r < data.rowCount(); ++r) {
            double x1 = plot.left + (r - 0.5) * slot;
            out.push_back(line(x1, plot.yOf(data.value(k, r)), x1 + slot,
                               plot.yOf(data.value(k, r + 1)), data.seriesLineColor(k), 2));
        }
    }
}

// Slices clockwise from twelve o'clock. The display list has no wedge, so each slice
// is filled with one-pixel scan lines; every scan line crosses a slice at most once
// because the angle along a horizontal line through the circle is monotonic.
void paintPie(draw::DisplayList& out, const ChartData& data, double width, double height) {
    double cx = width / 2;
    double cy = height / 2;
    double radius = std::max(0.0, std::min(width, height) / 2 - Chart::kMargin * 2);
    std::vector<double> shares;
    double total = 0;
    for (int k = 1; k <= data.columnCount(); ++k) {
        // Negative values count as an empty slice, otherwise the running fractions could go
        // backwards.
        double v = std::max(0.0, data.value(k, 1));
        shares.push_back(v);
        total += v;
    }
    if (total > 0 && radius > 0) {
        const double start = -std::numbers::pi / 2;
        std::vector<double> bounds{0};  // cumulative fractions
        // Shares of 1 and 3 give the bounds 0, 0.25 and 1.
        for (double v : shares) bounds.push_back(bounds.back() + v / total);
        auto sliceAt = [&](double dx, double dy) {
            // Finds the point's fraction of a turn from twelve o'clock. As y grows downwards,
            // atan2 increases clockwise, so a point straight to the left gives 0.75. The added 4
            // pi keeps the argument of fmod positive.
            double turn = std::atan2(dy, dx) - start;
            turn = std::fmod(turn + 4 * std::numbers::pi, 2 * std::numbers::pi) /
                   (2 * std::numbers::pi);
            for (size_t i = 0; i + 1 < bounds.size(); ++i)
                if (turn < bounds[i + 1]) return static_cast<int>(i);
            // Rounding can leave the last bound a little under 1, and a point beyond it belongs to
            // the last slice.
            return static_cast<int>(shares.size()) - 1;
        };
        // Y is the middle of a scan line, so strips reaching half a line up and down meet without
        // overlapping.
        for (double y = cy - radius + Chart::kScanTwips / 2; y < cy + radius;
             y += Chart::kScanTwips) {
            double dy = y - cy;
            // Half the chord's length: a radius of 500 at dy 300 gives 400.
            double half = std::sqrt(std::max(0.0, radius * radius - dy * dy));
            std::vector<double> xs{cx - half, cx + half};
            for (size_t i = 0; i + 1 < bounds.size(); ++i) {
                double angle = start + bounds[i] * 2 * std::numbers::pi;
                double s = std::sin(angle);
                // A slice boundary is a ray from the centre, so it meets this scan line only if it
                // points to the same half. Nearly horizontal rays are skipped because the next
                // step divides by s.
                if (std::abs(s) < 1e-9 || (s > 0) != (dy > 0)) continue;
                double x = cx + dy / s * std::cos(angle);
                if (x > cx - half && x < cx + half) xs.push_back(x);
            }
            std::sort(xs.begin(), xs.end());
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                double x0 = xs[i];
                double x1 = xs[i + 1];
                // Boundaries that meet the line at almost the same x, as around an empty slice,
                // leave slivers not worth a strip.
                if (x1 - x0 < 0.01) continue;
                int slice = sliceAt((x0 + x1) / 2 - cx, dy);
                // Neighbouring pieces of one slice become one strip. With a single series, the
                // boundary at twelve o'clock cuts the upper scan lines in two, and this joins them
                // again.
                while (i + 2 < xs.size() && sliceAt((xs[i + 1] + xs[i + 2]) / 2 - cx, dy) == slice)
                    x1 = xs[++i + 1];
                draw::FilledBox strip;
                strip.rect = {x0, y - Chart::kScanTwips / 2, x1, y + Chart::kScanTwips / 2};
                strip.color = data.seriesFillColor(slice + 1);
                out.push_back(strip);
            }
        }
        if (shares.size() > 1) {
            for (size_t i = 0; i + 1 < bounds.size(); ++i) {
                // An empty slice starts where the next one does, so its line would be drawn twice.
                if (shares[i] <= 0) continue;
                double angle = start + bounds[i] * 2 * std::numbers::pi;
                out.push_back(line(cx, cy, cx + radius * std::cos(angle),
                                   cy + radius * std::sin(angle), kBlack));
            }
        }
    }
    // Drawn even when no value is positive, so an empty pie still shows its circle.
    draw::Circle outline;
    outline.centre = {cx, cy};
    outline.r = radius;
    outline.color = kBlack;
    out.push_back(outline);
}

}  // namespace

draw::DisplayList paintChart(const ChartData& data, double width, double height) {
    draw::DisplayList out;
    draw::FilledBox background;
    background.rect = {0, 0, width, height};
    background.color = kWhite;
    out.push_back(background);
    if (data.chartType() == kChart2dPie) {
        paintPie(out, data, width, height);
        return out;
    }
    ValueAxis axis = data.effectiveAxis();
    Plot plot = plotFor(data, axis, width, height);
    paintValueAxis(out, plot, axis);
    if (data.chartType() == kChart2dLine) {
        paintLines(out, data, plot);
    } else {
        // Any type other than pie or line is painted as bars.
        paintBars(out, data, plot);
    }
    paintCategoryLabels(out, data, plot);
    if (hasLegend(data)) paintLegend(out, data, plot.right + kGap, plot.top, plot.bottom);
    return out;
}

Chart::Chart(Form& form, Control* container, std::string name, std::int16_t index)
    : Control(form, container, std::move(name), index) {}

void Chart::setChartType(int type) {
    data_.setChartType(type);
    changed("ChartType");
}

void Chart::setColumnCount(int n) {
    data_.setColumnCount(n);
    changed("ColumnCount");
}

void Chart::setRowCount(int n) {
    data_.setRowCount(n);
    changed("RowCount");
}

void Chart::setData(std::string_view text) {
    // Writes to the current point, so setColumn and setRow have to be called first. The two label
    // setters depend on the current row and column in the same way.
    data_.setData(text);
    changed("Data");
}

void Chart::setRowLabel(std::string_view label) {
    data_.setRowLabel(label);
    changed("RowLabel");
}

void Chart::setColumnLabel(std::string_view label) {
    data_.setColumnLabel(label);
    changed("ColumnLabel");
}

void Chart::setAxisTitle(std::string_view title) {
    data_.setAxisTitle(title);
    changed("AxisTitle");
}

void Chart::setValueAxisAuto(bool v) {
    data_.valueAxis().autoScale = v;
    changed("ValueAxis");
}

void Chart::setValueAxisMinimum(double v) {
    // Stored at once, but the drawn range ignores it while autoScale is on.
    data_.valueAxis().minimum = v;
    changed("ValueAxis");
}

void Chart::setValueAxisMaximum(double v) {
    data_.valueAxis().maximum = v;
    changed("ValueAxis");
}

void Chart::setValueAxisMajorDivision(int n) {
    data_.valueAxis().majorDivision = std::max(n, 1);
    changed("ValueAxis");
}

void Chart::setSeriesFillColor(int k, Color rgb) {
    data_.setSeriesFillColor(k, rgb);
    changed("SeriesColor");
}

void Chart::setSeriesLineColor(int k, Color rgb) {
    data_.setSeriesLineColor(k, rgb);
    changed("SeriesColor");
}

draw::DisplayList Chart::displayList() const {
    return paintChart(data_, width(), height());
}

void Chart::saveDesign() {
    Control::saveDesign();
    // Copies everything in the data, including the current column and row.
    design_ = data_;
}

void Chart::restoreDesign() {
    Control::restoreDesign();
    // Before the first saveDesign the saved copy is a default one, so restoring then leaves a
    // chart without series or rows.
    data_ = design_;
}

}  // namespace forms
