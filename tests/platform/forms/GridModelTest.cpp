// The grid's cell store: FormatString, numbers, row lists, cell ranges, Clear and Sort.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "platform/forms/GridModel.h"

namespace forms {
namespace {

std::vector<std::string> column(const GridModel& m, int c) {
    std::vector<std::string> out;
    for (int r = 0; r < m.rows(); ++r) out.push_back(m.text(r, c));
    return out;
}

TEST(GridModel, FormatStringSetsColumnsHeadersAlignmentAndWidths) {
    GridModel m;
    m.setRows(3);
    m.applyFormatString("|<名前|>金額|^区分;|一|二", 1);
    ASSERT_EQ(m.cols(), 4);
    EXPECT_EQ(m.text(0, 1), "名前");
    EXPECT_EQ(m.text(0, 2), "金額");
    EXPECT_EQ(m.colAlignment(0), kGridAlignGeneral);
    EXPECT_EQ(m.colAlignment(1), kGridAlignLeft);
    EXPECT_EQ(m.colAlignment(2), kGridAlignRight);
    EXPECT_EQ(m.colAlignment(3), kGridAlignCenter);
    EXPECT_EQ(m.colWidth(1), 4 * 90 + 120);  // two double-byte characters
    EXPECT_EQ(m.colWidth(0), GridModel::kDefaultColWidth);
    EXPECT_EQ(column(m, 0), (std::vector<std::string>{"", "一", "二"}));
}

// The total height is kept as the rows change rather than added up when
// asked: after every change it is still the sum of the rows' heights.
TEST(GridModel, TotalRowHeightFollowsEveryChangeOfTheRows) {
    GridModel m;
    m.setCols(2);
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"rows added", [&] { m.setRows(6); }},
        {"one row's height", [&] { m.setRowHeight(2, 400); }},
        {"a height below zero", [&] { m.setRowHeight(3, -50); }},
        {"a row out of range", [&] { m.setRowHeight(9, 700); }},
        {"an item inserted", [&] { m.addItem("a\tb", 1); }},
        {"an item appended", [&] { m.addItem("c", -1); }},
        {"a row of its own height removed", [&] { m.removeItem(3); }},
        {"a row out of range removed", [&] { m.removeItem(40); }},
        {"rows dropped from the end", [&] { m.setRows(3); }},
        {"every row's height", [&] { m.setRowHeight(-1, 300); }},
        {"rows added after", [&] { m.setRows(5); }},
        {"rows sorted", [&] { m.sortRows(0, 4, 0); }},
        {"no rows", [&] { m.setRows(0); }},
    };
    for (const auto& [what, change] : steps) {
        change();
        int64_t sum = 0;
        for (int r = 0; r < m.rows(); ++r) sum += m.rowHeight(r);
        EXPECT_EQ(m.totalRowHeight(), sum) << what;
    }
}

TEST(GridModel, ValueMatrixReadsFormattedNumbers) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {{"-1,234.5", -1234.5}, {"1,000円", 1000}, {" 12 ", 12}, {"+3", 3},
                          {".5", 0.5},           {"", 0},           {"abc", 0},   {"-", 0}};
    GridModel m;
    for (const Case& c : cases) {
        m.setText(1, 1, c.text);
        EXPECT_DOUBLE_EQ(m.value(1, 1), c.value) << c.text;
    }
}

TEST(GridModel, RowsGrowEmptyAndAddItemSplitsTabs) {
    GridModel m;
    m.setCols(3);
    m.setRows(2);
    m.setText(1, 0, "keep");
    m.setRowData(1, 7);
    m.setRows(4);
    EXPECT_EQ(m.text(1, 0), "keep");
    EXPECT_EQ(m.text(3, 0), "");
    m.addItem("a\tb\tc\textra", 1);
    EXPECT_EQ(m.rows(), 5);
    EXPECT_EQ(m.text(1, 2), "c");
    EXPECT_EQ(m.text(2, 0), "keep");
    EXPECT_EQ(m.rowData(2), 7);  // the row data moves with its row
    m.removeItem(1);
    EXPECT_EQ(m.text(1, 0), "keep");
    m.setRows(1);
    EXPECT_EQ(m.text(1, 0), "");  // gone with its row
}

// A row's texts go in from their first column, the others stay; texts past
// the last column and rows outside the grid are left out.
TEST(GridModel, RowTextsFillFromTheirColumnAndStopAtTheEdge) {
    GridModel m;
    m.setCols(4);
    m.setRows(3);
    m.setText(1, 0, "mark");
    m.setText(1, 1, "old");
    std::vector<std::string> texts{"a", "", "a longer text than fits in place", "extra"};
    m.setRowTexts(1, 1, texts);
    EXPECT_EQ(m.text(1, 0), "mark");
    EXPECT_EQ(m.text(1, 1), "a");
    EXPECT_EQ(m.text(1, 2), "");
    EXPECT_EQ(m.text(1, 3), "a longer text than fits in place");
    EXPECT_EQ(column(m, 1), (std::vector<std::string>{"", "a", ""}));
    std::vector<std::string> outside{"x"};
    m.setRowTexts(3, 0, outside);
    m.setRowTexts(-1, 0, outside);
    EXPECT_EQ(m.rows(), 3);
    EXPECT_EQ(column(m, 0), (std::vector<std::string>{"", "mark", ""}));
}

// A row holds only its cells with text: a text taken from a cell of the same
// row, short or long, lands whole wherever the new cell goes in the row; an
// emptied cell reads empty, and the columns cut away take their texts.
TEST(GridModel, TextsCopiedWithinARowAndEmptiedCellsReadBack) {
    for (const std::string& source : {std::string("短い"), std::string(40, 'x')}) {
        GridModel m;
        m.setCols(6);
        m.setRows(2);
        m.setText(1, 2, source);
        m.setText(1, 5, "last");
        m.setText(1, 0, m.text(1, 2));  // goes in before its source
        m.setText(1, 4, m.text(1, 2));  // between the source and the last
        m.setCellText({1, 1, 1, 3}, m.text(1, 2));
        EXPECT_EQ(column(m, 2)[1], source);
        for (int c : {0, 1, 3, 4}) EXPECT_EQ(m.text(1, c), source) << c;
        m.setText(1, 2, "");
        m.setCell(CellProp::Text, {1, 3, 1, 3}, 42);
        EXPECT_EQ(m.text(1, 2), "");
        EXPECT_EQ(m.value(1, 3), 42);
        m.setCols(3);
        m.setCols(6);
        EXPECT_EQ(m.text(1, 1), source);
        EXPECT_EQ(m.text(1, 4), "");
        EXPECT_EQ(m.text(1, 5), "");
    }
}

TEST(GridModel, CellRangesWriteEveryCellAndReadTheFirstCorner) {
    GridModel m;
    m.setCols(4);
    m.setRows(4);
    m.setCell(CellProp::BackColor, {3, 3, 1, 2}, 0xFF);
    EXPECT_EQ(m.cellInt(CellProp::BackColor, 1, 2), 0xFF);
    EXPECT_EQ(m.cellInt(CellProp::BackColor, 3, 3), 0xFF);
    EXPECT_EQ(m.cellInt(CellProp::BackColor, 0, 2), 0);
    m.setCell(CellProp::Checked, {2, 1, 2, 1}, kCellUnchecked);
    EXPECT_EQ(m.cellInt(CellProp::Checked, 2, 1), kCellUnchecked);
    // Beyond the grid nothing is written and nothing read.
    m.setCell(CellProp::ForeColor, {2, 2, 9, 9}, 5);
    EXPECT_EQ(m.cellInt(CellProp::ForeColor, 3, 3), 5);
    EXPECT_EQ(m.cellInt(CellProp::ForeColor, 9, 9), 0);
}

TEST(GridModel, ClearTakesItsScopeAndKind) {
    struct Case {
        const char* what;
        CellRange range;
        int kind;
        bool headerText, bodyText, bodyColour, bodyCheck;
    };
    const Case cases[] = {
        {"everything everywhere", {0, 0, 2, 2}, kClearEverything, false, false, false, false},
        {"text of the scrollable part", {1, 1, 2, 2}, kClearText, true, false, true, true},
        {"formatting of the scrollable part",
         {1, 1, 2, 2},
         kClearFormatting,
         true,
         true,
         false,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GridModel m;
        m.setCols(3);
        m.setRows(3);
        m.setText(0, 1, "見出し");
        m.setText(2, 2, "本文");
        m.setCell(CellProp::BackColor, {2, 2, 2, 2}, 0xFF);
        m.setCell(CellProp::Checked, {2, 2, 2, 2}, kCellChecked);
        m.clear(c.range, c.kind);
        EXPECT_EQ(!m.text(0, 1).empty(), c.headerText);
        EXPECT_EQ(!m.text(2, 2).empty(), c.bodyText);
        EXPECT_EQ(m.cellInt(CellProp::BackColor, 2, 2) != 0, c.bodyColour);
        EXPECT_EQ(m.cellInt(CellProp::Checked, 2, 2) != 0, c.bodyCheck);
    }
}

TEST(GridModel, SortIsStableAscendingByCodePage932Bytes) {
    GridModel m;
    m.setCols(2);
    m.setRows(7);
    // Half-width katakana (0xB1) sorts before the kanji 漾 (0xE040), unlike UTF-8 order.
    const char* keys[] = {"header", "b", "漾", "a", "ｱ", "a", "last"};
    for (int r = 0; r < 7; ++r) {
        m.setText(r, 0, keys[r]);
        m.setRowData(r, r);
    }
    m.setCell(CellProp::Checked, {2, 1, 2, 1}, kCellChecked);  // on 漾's row
    m.sortRows(5, 1, 0);                                       // rows 1..5, corners in any order
    EXPECT_EQ(column(m, 0), (std::vector<std::string>{"header", "a", "a", "b", "ｱ", "漾", "last"}));
    EXPECT_EQ(m.rowData(1), 3);  // equal keys keep their order
    EXPECT_EQ(m.rowData(2), 5);
    // A cell's format moves with its row.
    EXPECT_EQ(m.cellInt(CellProp::Checked, 5, 1), kCellChecked);
    EXPECT_EQ(m.cellInt(CellProp::Checked, 2, 1), kCellNoCheck);
}

// A format stays with its cell while other cells of the row change, and goes
// with the column that held it.
TEST(GridModel, FormatsStayWithTheirCellsAndGoWithTheirColumns) {
    GridModel m;
    m.setCols(4);
    m.setRows(2);
    m.setCell(CellProp::ForeColor, {1, 3, 1, 3}, 7);
    m.setCell(CellProp::BackColor, {1, 1, 1, 1}, 9);
    m.setCell(CellProp::Alignment, {1, 2, 1, 2}, kGridAlignRight);
    m.setCell(CellProp::BackColor, {1, 1, 1, 1}, 0);  // back to the grid's colour
    m.setText(1, 3, "x");
    EXPECT_EQ(m.cellInt(CellProp::ForeColor, 1, 3), 7);
    EXPECT_EQ(m.cellInt(CellProp::BackColor, 1, 1), 0);
    EXPECT_EQ(m.effectiveAlignment(1, 2, 1, 0), kGridAlignRight);
    EXPECT_EQ(m.cellInt(CellProp::ForeColor, 0, 3), 0);
    m.setCols(3);
    m.setCols(4);
    EXPECT_EQ(m.cellInt(CellProp::ForeColor, 1, 3), 0);
    EXPECT_EQ(m.text(1, 3), "");
    EXPECT_EQ(m.effectiveAlignment(1, 2, 1, 0), kGridAlignRight);
}

// ---- Rows made when first needed ----------------------------------------------

// The maker of the tests below: row r's cells 1 to 3 from the number it
// holds, cell 2 emptied, and a check box in cell 3 for an odd number.
void makeFromData(GridModel& m, int r) {
    const std::string n = std::to_string(m.rowData(r));
    std::vector<std::string> texts{"a" + n, "", "c" + n};
    m.setRowTexts(r, 1, texts);
    if (m.rowData(r) % 2 != 0) m.setCell(CellProp::Checked, {r, 3, r, 3}, kCellChecked);
}

// Two grids of five rows and five columns whose rows 1 to 4 hold 11 to 14:
// the first made at once, the second left pending; every row starts with a
// text in column 2 that the maker empties.
std::pair<GridModel, GridModel> filledAtOnceAndPending() {
    std::pair<GridModel, GridModel> grids;
    for (GridModel* m : {&grids.first, &grids.second}) {
        m->setCols(5);
        m->setRows(5);
        m->setRowMaker(makeFromData, 1, 3);
        for (int r = 1; r <= 4; ++r) {
            m->setText(r, 2, "before");
            m->setRowData(r, 10 + r);
            if (m == &grids.first)
                makeFromData(*m, r);
            else
                m->setRowPending(r);
        }
    }
    return grids;
}

// Whatever comes first after the fill, a write, a format, a change of the
// rows or columns or a second fill, the pending grid then reads as the grid
// made at once, text and format of every cell.
TEST(GridModel, PendingRowsReadAsRowsMadeAtOnce) {
    const std::pair<const char*, std::function<void(GridModel&)>> steps[] = {
        {"nothing", [](GridModel&) {}},
        {"a maker's cell written", [](GridModel& m) { m.setText(2, 1, "typed"); }},
        {"a maker's cell emptied", [](GridModel& m) { m.setText(3, 3, ""); }},
        {"a maker's cell given a cell of its own row",
         [](GridModel& m) {
             m.setText(4, 4, "yy");
             m.setText(4, 1, m.text(4, 4));
         }},
        {"a maker's cell numbered",
         [](GridModel& m) {
             m.setCell(CellProp::Text, {1, 1, 1, 1}, 7);
         }},
        {"a range written",
         [](GridModel& m) {
             m.setCellText({1, 0, 4, 1}, "all");
         }},
        {"texts from column 0",
         [](GridModel& m) {
             std::vector<std::string> texts{"m", "x"};
             m.setRowTexts(4, 0, texts);
         }},
        {"a format over the check",
         [](GridModel& m) {
             m.setCell(CellProp::BackColor, {1, 3, 1, 3}, 5);
         }},
        {"the check cleared",
         [](GridModel& m) {
             m.setCell(CellProp::Checked, {3, 3, 3, 3}, 0);
         }},
        {"texts cleared",
         [](GridModel& m) {
             m.clear({1, 1, 2, 2}, kClearText);
         }},
        {"formats cleared",
         [](GridModel& m) {
             m.clear({1, 3, 4, 3}, kClearFormatting);
         }},
        {"rows sorted",
         [](GridModel& m) {
             m.setText(1, 4, "z");
             m.sortRows(1, 4, 4);
         }},
        {"rows sorted by a maker's column", [](GridModel& m) { m.sortRows(1, 4, 3); }},
        {"an item inserted", [](GridModel& m) { m.addItem("i\tj", 2); }},
        {"a row removed", [](GridModel& m) { m.removeItem(1); }},
        {"columns cut and grown",
         [](GridModel& m) {
             m.setCols(2);
             m.setCols(5);
         }},
        {"a format string", [](GridModel& m) { m.applyFormatString("|<x|y|z;|p|q", 1); }},
        {"a row filled again",
         [](GridModel& m) {
             // The grid made at once makes the row again, the other marks it again.
             m.setRowData(1, 20);
             if (m.rowPending(2))
                 m.setRowPending(1);
             else
                 makeFromData(m, 1);
         }},
        {"rows cut and filled again with other numbers",
         [](GridModel& m) {
             // As a month's switch: the rows left pending by the last fill
             // are dropped, and their places filled from other lines.
             const bool lazy = m.rowPending(2);
             m.setRows(2);
             m.setRows(6);
             for (int r = 1; r <= 5; ++r) {
                 m.setRowData(r, 31 + r);
                 if (lazy)
                     m.setRowPending(r);
                 else
                     makeFromData(m, r);
             }
         }},
    };
    for (const auto& [what, step] : steps) {
        auto [atOnce, pending] = filledAtOnceAndPending();
        step(atOnce);
        step(pending);
        ASSERT_EQ(pending.rows(), atOnce.rows()) << what;
        ASSERT_EQ(pending.cols(), atOnce.cols()) << what;
        for (int r = 0; r < atOnce.rows(); ++r)
            for (int c = 0; c < atOnce.cols(); ++c) {
                EXPECT_EQ(pending.text(r, c), atOnce.text(r, c)) << what << " " << r << "," << c;
                EXPECT_EQ(pending.format(r, c), atOnce.format(r, c))
                    << what << " " << r << "," << c;
            }
    }
}

// A row is made once, when a cell of the maker's columns is first read or
// written: marks in column 0, heights, selection and the rows' numbers
// make none, so a month's fill makes only the rows drawn.
TEST(GridModel, PendingRowsAreMadeOnlyForTheirOwnColumns) {
    GridModel m;
    m.setCols(5);
    m.setRows(4);
    std::vector<int> made;
    m.setRowMaker(
        [&made](GridModel& model, int r) {
            made.push_back(r);
            makeFromData(model, r);
        },
        1, 3);
    for (int r = 1; r <= 3; ++r) {
        m.setRowData(r, r);
        m.setRowPending(r);
    }
    m.setText(1, 0, "●");
    m.setSelected(2, true);
    m.setRowHeight(-1, 300);
    EXPECT_EQ(m.text(3, 4), "");
    EXPECT_EQ(m.format(2, 0), CellFormat{});
    EXPECT_EQ(m.rowData(2), 2);
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(m.text(2, 1), "a2");
    EXPECT_EQ(m.text(2, 3), "c2");
    EXPECT_EQ(made, std::vector<int>{2});
    EXPECT_TRUE(m.rowPending(1));
    EXPECT_FALSE(m.rowPending(2));
    EXPECT_EQ(m.cellInt(CellProp::Checked, 1, 3), kCellChecked);
    EXPECT_EQ(made, (std::vector<int>{2, 1}));
    EXPECT_EQ(m.text(1, 0), "●");
}

}  // namespace
}  // namespace forms
