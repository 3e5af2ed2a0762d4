#pragma once
// The cell store of the flex grid: rows, columns, texts and per-cell formatting.
// It raises no events; the grid control wraps it with the cursor and the event order.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace forms {

// Alignment codes of the grid (left, centre, right, vertically centred).
enum GridAlign : int {
    kGridAlignLeft = 1,
    kGridAlignCenter = 4,
    kGridAlignRight = 7,
    kGridAlignGeneral = 9
};

// Check box state of a cell.
enum GridCheck : int { kCellNoCheck = 0, kCellChecked = 1, kCellUnchecked = 2 };

// Properties reachable through Cell(prop, r1, c1, r2, c2).
enum class CellProp { Text, ForeColor, BackColor, Checked, Alignment };

// Clear(where, what).
enum ClearWhere : int { kClearEverywhere = 0, kClearScrollable = 1, kClearSelection = 2 };
enum ClearWhat : int { kClearEverything = 0, kClearText = 1, kClearFormatting = 2 };

// What a cell shows beside its text.
struct CellFormat {
    int32_t foreColor = 0;  // 0: the grid's colour
    int32_t backColor = 0;  // 0: the grid's colour
    int checked = kCellNoCheck;
    int alignment = -1;  // -1: the column's alignment
    bool operator==(const CellFormat&) const = default;
};

// A row keeps only the texts of its cells that have one, and the formats of
// its few formatted cells, each by column: a month of lines fills thousands
// of rows in which half the cells stay empty and hardly one is formatted,
// and a text and a format in every cell were most of a row's memory, and
// most of a month's first fill went to writing that memory the first time.
struct GridRow {
    std::vector<std::pair<int, std::string>> texts;   // ascending by column, none empty
    std::vector<std::pair<int, CellFormat>> formats;  // ascending by column
    int height = -1;                                  // -1: the default height
    int32_t data = 0;
    bool selected = false;
    bool pending = false;  // the row maker's cells are still to be made
};

struct GridColumn {
    int width = -1;  // -1: the default width
    bool hidden = false;
    int alignment = kGridAlignGeneral;
    int fixedAlignment = -1;  // -1: as the column
};

// A rectangular range of cells, corners in any order.
struct CellRange {
    int r1, c1, r2, c2;
    int top() const { return r1 < r2 ? r1 : r2; }
    int bottom() const { return r1 < r2 ? r2 : r1; }
    int left() const { return c1 < c2 ? c1 : c2; }
    int right() const { return c1 < c2 ? c2 : c1; }
};

class GridModel {
  public:
    static constexpr int kDefaultRowHeight = 255;
    static constexpr int kDefaultColWidth = 960;

    // Makes the cells of a row marked pending, through the model it is given
    // (which raises nothing): called once, as the row is first read or
    // written in the maker's columns.
    using RowMaker = std::function<void(GridModel& model, int row)>;

    GridModel();

    int rows() const { return static_cast<int>(rows_.size()); }
    int cols() const { return static_cast<int>(cols_.size()); }
    void setRows(int n);  // growing adds empty rows, shrinking drops rows from the end
    void setCols(int n);

    bool validCell(int r, int c) const { return r >= 0 && r < rows() && c >= 0 && c < cols(); }

    // Content; out-of-range reads give empty values, out-of-range writes are ignored.
    // A text read stays valid until the next write to its row.
    const std::string& text(int r, int c) const;
    void setText(int r, int c, std::string_view text);
    // Moves texts into row r from column firstCol on, as many as the row
    // holds: a fill of whole rows takes its texts without a copy of each.
    void setRowTexts(int r, int firstCol, std::span<std::string> texts);
    // Rows marked pending get their cells in columns firstCol..lastCol from
    // the maker when one of those cells is first read or written: a month of
    // thousands of lines shows a few dozen of them, and making every row's
    // texts up front was most of a month switch. A pending row marked again,
    // or given another row number (which the maker reads), is made first, as
    // an eager fill would have been.
    void setRowMaker(RowMaker maker, int firstCol, int lastCol);
    void setRowPending(int r);
    bool rowPending(int r) const { return r >= 0 && r < rows() && rows_[r].pending; }
    double value(int r, int c) const;
    int32_t rowData(int r) const;
    void setRowData(int r, int32_t value);

    // Cell(prop, r1, c1, r2, c2): reads the first corner, writes the whole range.
    int32_t cellInt(CellProp prop, int r, int c) const;
    void setCell(CellProp prop, const CellRange& range, int32_t value);
    void setCellText(const CellRange& range, std::string_view text);
    // The cell's format; the default one for an unformatted or missing cell.
    const CellFormat& format(int r, int c) const;

    // Geometry.
    int rowHeight(int r) const;
    void setRowHeight(int r, int twips);  // r = -1 sets every row
    // The rows' heights added up, kept as they change: a month's grid asked
    // it for every cell drawn in its last column (whether the rows need a
    // scroll bar), and each time it read the height of every row.
    int64_t totalRowHeight() const { return totalRowHeight_; }
    int colWidth(int c) const;  // 0 when hidden
    int storedColWidth(int c) const;
    void setColWidth(int c, int twips);  // c = -1 sets every column
    bool colHidden(int c) const;
    void setColHidden(int c, bool hidden);
    int colAlignment(int c) const;
    void setColAlignment(int c, int alignment);
    int fixedAlignment(int c) const;
    void setFixedAlignment(int c, int alignment);
    int effectiveAlignment(int r, int c, int fixedRows, int fixedCols) const;

    // Row list operations.
    void addItem(std::string_view tabText, int at);  // at = -1 appends
    void removeItem(int r);
    bool isSelected(int r) const;
    void setSelected(int r, bool selected);

    // "|<a|>b|^c": one column per segment, alignment by its first character, header texts in
    // row 0 when the grid has a fixed row; after ";" ("|x|y") the texts of column 0 of rows 1, 2...
    void applyFormatString(std::string_view format, int fixedRows);

    void clear(const CellRange& range, int what);
    // Stable, ascending by the text of column col, comparing code page 932 bytes.
    void sortRows(int firstRow, int lastRow, int col);

  private:
    // Makes a pending row's cells when column c is one of the maker's; the
    // cells of a row are thereby always what an eager fill would have left.
    void make(int r, int c) const {
        if (rows_[r].pending && c >= makerFirst_ && c <= makerLast_) makeRow(r);
    }
    void makeRow(int r) const;
    // Sets the text of a cell of a valid row, dropping it when empty.
    void putText(GridRow& row, int c, std::string&& text);
    // The stored format of a cell of a valid row, made when it has none.
    CellFormat& formatToSet(int r, int c);
    // Drops the stored format of a cell left with the default one.
    void dropDefaultFormat(int r, int c);

    // Mutable: a read of a pending row makes its cells.
    mutable std::vector<GridRow> rows_;
    std::vector<GridColumn> cols_;
    int64_t totalRowHeight_ = 0;
    RowMaker maker_;
    int makerFirst_ = 0;
    int makerLast_ = -1;
};

// Reads a number the way the grid's ValueMatrix does: blanks and "," ignored, a sign, digits,
// one "."; anything unreadable gives 0.
double parseGridNumber(std::string_view text);

}  // namespace forms
