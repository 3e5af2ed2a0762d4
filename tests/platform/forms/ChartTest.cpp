// The chart: its data members and the display lists of small bar and pie charts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "platform/forms/Chart.h"

namespace forms {
namespace {

// Checks the chart on two levels: the data grid with its current row and column, and the display
// list that paintChart builds from it for a given size. Apart from the pie, the paint tests start
// from barData, change type, axis or labels, and paint. itemsOf then copies the items of one kind
// out in painting order, so tests can index them and the list may be a temporary. Bars, lines and
// slices are compared with one another rather than with fixed coordinates. y grows downwards, so a
// taller bar has a smaller top.
template <class T>
std::vector<T> itemsOf(const draw::DisplayList& list) {
    std::vector<T> out;
    for (const draw::Item& item : list)
        if (const T* found = std::get_if<T>(&item)) out.push_back(*found);
    return out;
}

// setData and data work on the current cell, here series 1 (the column) in row 2, while value
// takes series and row explicitly, in that order.
TEST(ChartData, SeriesCountDataTextAndPaletteColours) {
    ChartData d;
    d.setRowCount(2);
    d.setColumnCount(1);
    d.setColumn(1);
    d.setRow(2);
    d.setData("12.5");
    EXPECT_EQ(d.data(), "12.5");
    d.setColumnCount(2);  // one more series keeps the data
    EXPECT_DOUBLE_EQ(d.value(1, 2), 12.5);
    EXPECT_EQ(d.seriesFillColor(2), kSeriesPalette[1]);

    struct Case {
        const char* text;
        const char* back;
    };
    // Text is kept as a number: blanks around it are dropped, and text that is no number reads
    // back as 0. 950000 and 0.0001 must come back in plain digits, without an exponent.
    const Case cases[] = {{"-3", "-3"}, {"950000", "950000"}, {"0.0001", "0.0001"}, {"abc", "0"},
                          {"", "0"},    {" 7 ", "7"}};
    for (const Case& c : cases) {
        d.setData(c.text);
        EXPECT_EQ(d.data(), c.back) << c.text;
    }

    // Going down to no series drops the 7 left by the last case, which is what gives the check for
    // 0 below its meaning.
    d.setColumnCount(0);
    EXPECT_EQ(d.columnCount(), 0);
    d.setColumnCount(17);
    EXPECT_EQ(d.seriesFillColor(17), kSeriesPalette[0]);  // the palette repeats after 16
    d.setSeriesFillColor(3, 0x123456);
    EXPECT_EQ(d.seriesFillColor(3), 0x123456);
    EXPECT_DOUBLE_EQ(d.value(1, 2), 0);  // cleared series start empty

    d.setColumn(99);  // clamped to the last series
    EXPECT_EQ(d.column(), 17);
}

// Two series over two rows: 50 and 100 in row 1, 25 and 0 in row 2. The axis runs from 0 to 100 in
// 10 divisions, so the bar for 100 has full height. Tests that need other figures overwrite them
// in the returned copy.
ChartData barData() {
    ChartData d;
    d.setChartType(kChart2dBar);
    d.setRowCount(2);
    d.setColumnCount(2);
    const double values[2][2] = {{50, 100}, {25, 0}};
    // setRowLabel names the current row, so setRow comes first. The table is indexed row first,
    // but setValue takes the series first.
    for (int r = 1; r <= 2; ++r) {
        d.setRow(r);
        d.setRowLabel(std::to_string(r) + "月");
        for (int k = 1; k <= 2; ++k) d.setValue(k, r, values[r - 1][k - 1]);
    }
    d.valueAxis() = {false, 0, 100, 10};
    return d;
}

TEST(ChartPaint, ClusteredBarsStandOnTheZeroLineInSeriesColours) {
    ChartData d = barData();
    draw::DisplayList list = paintChart(d, 4000, 3000);
    std::vector<draw::Box> bars = itemsOf<draw::Box>(list);
    ASSERT_EQ(bars.size(), 4u);
    // Row by row, series by series, each in its series' colour, side by side.
    EXPECT_EQ(bars[0].fill, kSeriesPalette[0]);
    EXPECT_EQ(bars[1].fill, kSeriesPalette[1]);
    EXPECT_EQ(bars[2].fill, kSeriesPalette[0]);
    EXPECT_DOUBLE_EQ(bars[0].rect.right, bars[1].rect.left);
    EXPECT_LT(bars[1].rect.right, bars[2].rect.left);  // a gap between the rows
    double zero = bars[0].rect.bottom;
    for (const draw::Box& b : bars) EXPECT_DOUBLE_EQ(b.rect.bottom, zero);
    // The bar for 100 is the measure: 50 has to reach half of it and 25 a quarter, whatever height
    // the plot gets.
    double full = zero - bars[1].rect.top;  // 100 reaches the axis maximum
    EXPECT_NEAR(zero - bars[0].rect.top, full / 2, 1e-9);
    EXPECT_NEAR(zero - bars[2].rect.top, full / 4, 1e-9);
    EXPECT_DOUBLE_EQ(bars[3].rect.top, zero);  // 0 is a bar without height

    // 11 grid lines with their value labels, the row labels under their rows.
    std::vector<draw::Text> texts = itemsOf<draw::Text>(list);
    std::vector<std::string> words;
    for (const draw::Text& t : texts) words.push_back(t.text);
    EXPECT_EQ(words, (std::vector<std::string>{"0", "10", "20", "30", "40", "50", "60", "70", "80",
                                               "90", "100", "1月", "2月"}));
    const draw::Text& january = texts[11];
    // A text's x is its left edge. At 90 twips a byte the label is 270 wide, so its centre is x +
    // 135, which must meet the middle of row 1's two bars.
    double barsCentre = (bars[0].rect.left + bars[1].rect.right) / 2;
    EXPECT_NEAR(january.x + 3 * 90 / 2.0, barsCentre, 1e-9);  // "1月" is 3 bytes wide
    EXPECT_GT(january.y, zero);
}

TEST(ChartPaint, LinesJoinTheRowsOfEachSeriesInItsPenColour) {
    ChartData d = barData();
    d.setChartType(kChart2dLine);
    d.setSeriesLineColor(2, 0x00AA00);
    draw::DisplayList list = paintChart(d, 4000, 3000);
    EXPECT_TRUE(itemsOf<draw::Box>(list).empty());
    std::vector<draw::Line> pens;
    // Series pens are 2 pixels wide, which tells them apart from the grid lines.
    for (const draw::Line& l : itemsOf<draw::Line>(list))
        if (l.widthPx == 2) pens.push_back(l);
    ASSERT_EQ(pens.size(), 2u);  // two rows: one segment per series
    EXPECT_EQ(pens[0].color, kSeriesPalette[0]);
    EXPECT_EQ(pens[1].color, 0x00AA00);
    EXPECT_GT(pens[0].p2.y, pens[0].p1.y);  // 50 down to 25
    EXPECT_DOUBLE_EQ(pens[0].p1.x, pens[1].p1.x);
}

// Named series are told apart beside the plot, in their own colours; a chart
// with an unnamed series, or a single one, has no legend.
TEST(ChartPaint, SeveralNamedSeriesAreNamedBesideThePlot) {
    struct Case {
        int type;
        std::vector<std::string> names;
        bool legend;
    };
    const Case cases[] = {{kChart2dBar, {"本年度", "前年度"}, true},
                          {kChart2dLine, {"食費", "住居費"}, true},
                          {kChart2dBar, {"本年度", ""}, false},
                          {kChart2dBar, {"本年度"}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names[0] + " " + std::to_string(c.names.size()));
        ChartData d = barData();
        d.setChartType(c.type);
        d.setColumnCount(static_cast<int>(c.names.size()));
        for (size_t k = 0; k < c.names.size(); ++k) {
            d.setColumn(static_cast<int>(k) + 1);
            d.setColumnLabel(c.names[k]);
        }
        const draw::DisplayList list = paintChart(d, 4000, 3000);
        // The right edge of the plot, taken from the farthest end of the horizontal 1-pixel lines.
        // What starts beyond it is taken as part of the legend.
        double plotRight = 0;
        for (const draw::Line& l : itemsOf<draw::Line>(list))
            if (l.widthPx == 1 && l.p1.y == l.p2.y) plotRight = std::max(plotRight, l.p2.x);
        std::vector<draw::Text> named;
        for (const draw::Text& t : itemsOf<draw::Text>(list))
            if (std::find(c.names.begin(), c.names.end(), t.text) != c.names.end())
                named.push_back(t);
        // One unnamed series suppresses the whole legend, so the name that is given must not show
        // up either.
        if (!c.legend) {
            EXPECT_TRUE(named.empty());
            continue;
        }
        ASSERT_EQ(named.size(), c.names.size());
        for (size_t k = 0; k < named.size(); ++k) {
            EXPECT_EQ(named[k].text, c.names[k]);
            EXPECT_GT(named[k].x, plotRight);
            // The longest names are three kanji, 6 bytes or 540 twips, so this bound keeps them
            // inside the chart's width of 4000.
            EXPECT_LE(named[k].x + 90.0 * 6, 4000);
            if (k > 0) {
                EXPECT_GT(named[k].y, named[k - 1].y);
            }
        }
        // The key of each name: a bar's fill or a line's pen, left of the name.
        std::vector<draw::Color> keys;
        if (c.type == kChart2dBar) {
            // Data bars start inside the plot, so only legend keys pass this test. A box without a
            // fill still enters the comparison, as -1.
            for (const draw::Box& b : itemsOf<draw::Box>(list))
                if (b.rect.left > plotRight) keys.push_back(b.fill.value_or(-1));
        } else {
            for (const draw::Line& l : itemsOf<draw::Line>(list))
                if (l.widthPx == 2 && l.p1.x > plotRight) keys.push_back(l.color);
        }
        EXPECT_EQ(keys, (std::vector<draw::Color>{kSeriesPalette[0], kSeriesPalette[1]}));
    }
}

TEST(ChartPaint, NegativeAndEmptyRangesStillDraw) {
    ChartData d = barData();
    // Series 2 of row 2 is painted last, as bars[3]. The axis is widened on both sides so that the
    // zero line has room below it.
    d.setValue(2, 2, -1234);
    d.valueAxis() = {false, -5000, 5000, 20};
    std::vector<draw::Box> bars = itemsOf<draw::Box>(paintChart(d, 4000, 3000));
    ASSERT_EQ(bars.size(), 4u);
    double zero = bars[0].rect.bottom;
    EXPECT_DOUBLE_EQ(bars[3].rect.top, zero);  // a negative bar hangs from the zero line
    EXPECT_GT(bars[3].rect.bottom, zero);

    // An axis whose minimum equals its maximum has no span to scale by. Dividing by it would give
    // infinite or NaN edges, which isfinite catches.
    d.valueAxis() = {false, 0, 0, 10};
    for (const draw::Item& item : paintChart(d, 4000, 3000)) {
        if (const auto* b = std::get_if<draw::Box>(&item)) {
            EXPECT_TRUE(std::isfinite(b->rect.top) && std::isfinite(b->rect.bottom));
        }
    }
}

// The value axis writes its figures grouped by thousands, signs and
// fractions kept: "200,000", never "200000".
TEST(ChartPaint, AxisFiguresAreGroupedByThousands) {
    // With 2 divisions the figures are minimum, middle and maximum, so 0 to 400000 has 200,000 in
    // between. 999 is still too short for a separator.
    const struct {
        double minimum, maximum;
        int divisions;
        std::vector<std::string> shown;
    } cases[] = {
        {0, 400000, 2, {"0", "200,000", "400,000"}},
        {-2000000, 2000000, 2, {"-2,000,000", "0", "2,000,000"}},
        {0, 999, 1, {"0", "999"}},
        {0, 2500.5, 1, {"0", "2,500.5"}},
    };
    for (const auto& c : cases) {
        ChartData d = barData();
        d.valueAxis() = {false, c.minimum, c.maximum, c.divisions};
        std::vector<std::string> texts;
        for (const draw::Text& t : itemsOf<draw::Text>(paintChart(d, 4000, 3000)))
            texts.push_back(t.text);
        for (const std::string& figure : c.shown)
            EXPECT_NE(std::find(texts.begin(), texts.end(), figure), texts.end())
                << figure << " of " << c.maximum;
    }
}

TEST(ChartPaint, PieSlicesCoverTheirShareOfTheCircle) {
    ChartData d;
    d.setChartType(kChart2dPie);
    d.setRowCount(1);
    d.setColumnCount(3);
    // The pie shares one row among its series: 1 and 3 make 4, so the slices are 0.25 and 0.75 of
    // the disc. The -5 must not enter that total.
    d.setValue(1, 1, 1);
    d.setValue(2, 1, 3);
    d.setValue(3, 1, -5);  // a negative figure takes no room
    const double width = 3000;
    const double height = 3000;
    draw::DisplayList list = paintChart(d, width, height);
    // A slice is painted as strips, so its area is the sum of the strips in its colour. Strips
    // only approximate the round edge, hence the tolerance of 0.01.
    std::map<draw::Color, double> area;
    for (const draw::FilledBox& strip : itemsOf<draw::FilledBox>(list)) {
        if (strip.rect.right - strip.rect.left >= width) continue;  // the background
        area[strip.color] +=
            (strip.rect.right - strip.rect.left) * (strip.rect.bottom - strip.rect.top);
    }
    std::vector<draw::Circle> circles = itemsOf<draw::Circle>(list);
    ASSERT_EQ(circles.size(), 1u);
    double disc = std::numbers::pi * circles[0].r * circles[0].r;
    EXPECT_NEAR(area[kSeriesPalette[0]] / disc, 0.25, 0.01);
    EXPECT_NEAR(area[kSeriesPalette[1]] / disc, 0.75, 0.01);
    // count does not insert, whereas area[...] would create the very entry whose absence is
    // checked.
    EXPECT_EQ(area.count(kSeriesPalette[2]), 0u);

    // The first slice runs clockwise from twelve o'clock: it lies in the upper right.
    for (const draw::FilledBox& strip : itemsOf<draw::FilledBox>(list)) {
        if (strip.color != kSeriesPalette[0]) continue;
        // A quarter slice ends at three o'clock, so nothing lies left of the centre or below it,
        // except that the last strip may overrun by its own height.
        EXPECT_GE(strip.rect.left, circles[0].centre.x - 1e-6);
        EXPECT_LE(strip.rect.bottom, circles[0].centre.y + Chart::kScanTwips);
    }
}

}  // namespace
}  // namespace forms
