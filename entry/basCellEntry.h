#pragma once
// What the two ledger grids do alike while a cell is typed into, without a
// window: reading a cell's number, pre-filling the month and day cells,
// turning a typed month or day into a date of the accounting month, and the
// key filters of the numeric and the category cells.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "entry/basSuitouInput.h"

namespace forms {
class ComboBox;
class Control;
class FlexGrid;
}  // namespace forms

namespace entry {

// The number in a cell's text as the ledgers read it: thousands separators
// left out, an optional leading minus, the digits up to the first other
// character ("1,050" is 1050); 0 when there is none.
long long CellNumber(std::string_view text);

// The month and day cells when the cursor enters one of them on a row of
// accounting month k: the texts are changed only where the ledgers fill them
// in (today's month or day where it fits the month, else the month's nearest
// edge); an accounting month outside 1..12 fills nothing.
void PrefillDateCells(std::int16_t k, bool monthCell, std::int32_t today, std::string& monthText,
                      std::string& dayText);

// A month or day typed into accounting month k with the other cell's value.
enum class TypedDate {
    Incomplete,  // the other cell is empty: the text stays, no date yet
    Set,         // date is the day; month is the month the row must show
    Outside,     // no such day in the accounting month
};
TypedDate DateOfCells(std::int16_t k, bool monthCell, std::int16_t& month, std::int16_t day,
                      std::int32_t& date);

// The key filter of a numeric cell: a minus only first, at most maxLen
// characters (one more after a minus), digits and backspace; a refused key
// becomes 0.
void FilterNumberKey(const std::string& editText, std::int16_t& keyAscii, std::int16_t maxLen);
// False when the typed character would take the text past limit bytes of code
// page 932 (backspace always fits).
bool KeyFitsBytes(const std::string& editText, std::int16_t keyAscii, int limit);

// The cursor's step after a value went in: to the next visible column of the
// row, past the last column to column 0 of the next row (none after the last
// row). The column is set with the grid disabled, so that only the final row
// change runs the view's cell-entry rules; the new cell is scrolled into view.
void NextGridCell(forms::FlexGrid& grid, std::int32_t col, std::int32_t row);
// The step back: to the previous visible column, passing over column 0; from
// column 0 to the last column of the row above (none on row 1).
void PrevGridCell(forms::FlexGrid& grid, std::int32_t col, std::int32_t row);

// ---- Row operations ---------------------------------------------------------------
// The row operation a key in the grid asks for: 2 delete (Delete), 0 copy
// (Ctrl+C), 1 paste (Ctrl+V, only with rows copied); -1 none. The ledgers
// act on rows only while the cursor is in the selection column 0.
int RowKeyOperation(std::int32_t col, std::int16_t keyCode, std::int16_t shift, bool copied);
// The selection column's marks: mode 0 marks every row the grid has selected
// and clears the rest; mode 1 selects and marks rows first to last.
void MarkGridRows(forms::FlexGrid& grid, std::int16_t mode, std::int32_t first, std::int32_t last,
                  const char* mark);
// No row selected and no current row.
void ClearGridRowSelection(forms::FlexGrid& grid);

// ---- The in-cell list --------------------------------------------------------------
inline constexpr const char* kAddItem = "<<追加>>";

// The entries of a pick list whose names begin with the text (all for an
// empty text), with their codes as item data when withCode, then "<<追加>>"
// with item data -1.
void FillPickItems(forms::ComboBox& list, const PickList& entries, const std::string& text,
                   bool withCode);
// The list's text set with the reading capture paused, so that setting it
// does not fill the list again; editText takes the text as well.
void SetListText(forms::ComboBox& list, forms::Control& reading, const std::string& text,
                 std::int16_t& fillBusy, std::string& editText);
// Ends in-cell editing before a tool acts: frame and list hidden, the cursor
// on column 0 with what the editor held dropped.
void EndGridEdit(forms::FlexGrid& grid, forms::Control& frame, forms::ComboBox& list);
// Card input: the rows are entered through the entry card, so the in-cell
// frame, the tax button and the list go and the grid takes no typing.
void LeaveCellEntry(forms::FlexGrid& grid, forms::Control& frame, forms::Control& tax,
                    forms::ComboBox& list);

// The text padded with blanks to a record field's bytes.
std::string PaddedText(std::string_view text, std::size_t bytes);

}  // namespace entry
