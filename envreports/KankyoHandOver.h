#pragma once
// What the aggregation window hands to its chart, CSV and print windows: the
// grids and labels they read while they work, the rows that carry a kind's
// figures and the units and labels of those figures.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/FlexGrid.h"

namespace envreports {

// The aggregation window as its companions see it. They hold it only while
// it is loaded and read its grids as shown.
class IKankyoSource {
  public:
    virtual ~IKankyoSource() = default;
    // Element `index` of the grid array of `kind` (Grid0 … Grid4).
    virtual const forms::FlexGrid& KindGrid(std::int16_t kind, std::int16_t index) const = 0;
    // The caption of the chosen item's label (lblPackName).
    virtual std::string PackNameCaption() const = 0;
    // The selected entry of the item list of kind 1 or 3; "" without one.
    virtual std::string SelectedItem(std::int16_t kind) const = 0;
};

// The name over a kind's figures in the chart and the CSV window: the chosen
// item's label for kinds 1 and 3, which hold an item; the kind's own word for
// the others, whose label still holds the item of a kind shown before.
std::string KindNameCaption(std::int16_t kind, const IKankyoSource* owner);

// The grid rows of a kind's figures: each the this-year line, with the
// previous year in the row below (kind 4: the two totals).
using KGRowTbl = std::vector<std::int16_t>;
KGRowTbl MakeGRowTbl(std::int16_t kind);

// Per figure: its unit, and the label the chart and legends give it.
using KTaniTbl = std::vector<std::array<std::string, 2>>;
// `unit` is the chosen item's unit for kinds 1 and 3; an empty one becomes
// two blanks so that captions keep their width.
KTaniTbl MakeTaniTbl(std::int16_t kind, const std::string& unit);

// The purchase table of kind 0: values [row 1..count][column 1..months + 1],
// names [1..count].
struct KSyukeiTbl {
    std::vector<std::vector<std::int32_t>> values;
    std::vector<std::string> names;
    std::int16_t count = 0;
};

// A figure as a grid shows it: thousands separators ignored; an empty cell
// or one that is not a number counts as 0.
float GridValue(const std::string& text);

// "(2002年4月1日から2003年3月31日まで)".
std::string PeriodText(std::int32_t startDate, std::int32_t endDate);

// The month numbers of the columns from the start month: "4" … "3", and a
// 13th column repeating the start month.
std::vector<std::string> MonthNumbers(std::int16_t startMonth, std::int16_t count);

}  // namespace envreports
