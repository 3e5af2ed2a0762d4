#pragma once
// What the two ledger grids do alike while a cell is typed into, without a
// window: reading a cell's number, pre-filling the month and day cells,
// turning a typed month or day into a date of the accounting month, and the
// key filters of the numeric and the category cells.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "entry/basSuitouInput.h"
#include "shell/basString.h"

namespace forms {
class ComboBox;
class Control;
class FlexGrid;
class Form;
class PictureBox;
class TextBox;
class Timer;
template <class T>
class ControlArray;
}  // namespace forms

namespace shell {
class IPackNotify;
class ITaniNotify;
}  // namespace shell

namespace entry {

// ---- Keys ----------------------------------------------------------------------------
inline constexpr std::int16_t kKeyBack = 8;
inline constexpr std::int16_t kKeyEnter = 13;
inline constexpr std::int16_t kKeyLeft = 37;
inline constexpr std::int16_t kKeyUp = 38;
inline constexpr std::int16_t kKeyRight = 39;
inline constexpr std::int16_t kKeyDown = 40;
inline bool IsArrowKey(std::int16_t keyCode) {
    return keyCode >= kKeyLeft && keyCode <= kKeyDown;
}

// ---- Events -------------------------------------------------------------------------
// The grid and in-cell list events both books take alike.
class CellEntryEvents {
  public:
    virtual void grdSuitou_RowColChange() = 0;
    virtual void grdSuitou_DblClick() = 0;
    virtual void grdSuitou_MouseDown(std::int16_t button, std::int16_t shift, float x, float y) = 0;
    virtual void grdSuitou_MouseUp(std::int16_t button, std::int16_t shift, float x, float y) = 0;
    virtual void grdSuitou_AfterScroll() = 0;
    virtual void grdSuitou_KeyDown(std::int16_t& keyCode, std::int16_t shift) = 0;
    virtual void grdSuitou_KeyUp(std::int16_t& keyCode, std::int16_t shift) = 0;
    virtual void grdSuitou_KeyDownEdit(std::int32_t row, std::int32_t col, std::int16_t& keyCode,
                                       std::int16_t shift) = 0;
    virtual void grdSuitou_KeyPressEdit(std::int32_t row, std::int32_t col,
                                        std::int16_t& keyAscii) = 0;
    virtual void grdSuitou_BeforeEdit(std::int32_t row, std::int32_t col, std::int16_t& cancel) = 0;
    virtual void grdSuitou_AfterEdit(std::int32_t row, std::int32_t col) = 0;
    virtual void grdSuitou_BeforeRowColChange(std::int32_t oldRow, std::int32_t oldCol,
                                              std::int32_t newRow, std::int32_t newCol,
                                              std::int16_t& cancel) = 0;
    virtual void cboInput_KeyDown(std::int16_t& keyCode, std::int16_t shift) = 0;
    virtual void cboInput_KeyUp(std::int16_t& keyCode, std::int16_t shift) = 0;
    virtual void cboInput_Click() = 0;
    virtual void cboInput_Change() = 0;
    virtual void cboInput_CompositionLeft() = 0;
    virtual void txtHimoku_Change() = 0;

  protected:
    ~CellEntryEvents() = default;
};

// The controls of in-cell entry. The two timers drop the list down a moment
// after it is shown; the second one also puts listText back into it, the
// text the view keeps while the list refills.
struct CellEntryControls {
    forms::FlexGrid& grid;
    forms::ComboBox& list;
    forms::TextBox& reading;
    forms::Timer& dropTimer;
    forms::Timer& dropTimerWithText;
    const std::string& listText;
};
// Connects the events both books take to their handlers, and the timers.
void ConnectCellEntry(const CellEntryControls& controls, CellEntryEvents& handlers);
// In card input, a cell that keeps its own way of entry (the use-by check,
// a card's account) is entered as direct input enters it, without the
// cell's frame.
void EnterAsDirectInput(std::int16_t& inputMode, CellEntryEvents& view, forms::Control& frame);

// A mouse button up on a book's grid; returns the view's mKeyMoveFlg. On a
// use-by cell with a date, a click right of its done box (past 400 twips
// from the cell's left, x in the grid's twips) asks a double click for the
// date picker (-1); elsewhere an empty cell asks it and a filled one does
// not. -1 switches direct editing off, bar on the cell the calculator fills
// for the view (calcCol, the click having opened it): the figures typed
// after its Escape go into that cell, as when it was reached by keys. 0
// closes the date picker and allows direct editing where the view takes it
// (direct entry, or the use-by cell).
std::int16_t GridMouseUp(forms::FlexGrid& grid, const forms::Form& view, bool useByCell, float x,
                         bool directEntry, std::int32_t calcCol,
                         const std::function<void()>& unloadDatePicker);

// The amount cell the calculator is opened on is left to the figures typed
// after the calculator's Escape, as the cell's editor takes them: the grid
// editable, with the keys (not the pick list that chose the category, now
// hidden), and the input method off, so that a figure opens the editor
// instead of a composition.
void LeaveCellToFigures(forms::Form& view, forms::FlexGrid& grid);

// A typed whole number as the ledgers store it (shell/basString.h).
using shell::kNotANumber;
using shell::kNumberOutOfRange;
using shell::ReadTypedWhole;
using shell::TypedWhole;
using shell::TypedWholeRefusal;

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

// The date a line without one takes when a category is chosen on a row of
// accounting month k: today's day of that month, else the month's nearest
// day to it; 0 for a month outside 1..12.
std::int32_t DateForUndatedLine(std::int16_t k, std::int32_t today);

// A month or day typed into accounting month k with the other cell's value.
enum class TypedDate {
    Incomplete,  // the other cell is empty: the text stays, no date yet
    Set,         // date is the day; month is the month the row must show
    Outside,     // no such day in the accounting month
};
TypedDate DateOfCells(std::int16_t k, bool monthCell, std::int16_t& month, std::int16_t day,
                      std::int32_t& date);
// What a month cell (or day cell) showed for the line's date before a typed
// value was refused: the month or day of date, empty for a line without one.
std::string DateCellBefore(bool monthCell, std::int32_t date);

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
// Enter in an amount cell goes on to column col of the row below: false
// on the last row, where the cursor stays.
bool DownToColumn(forms::FlexGrid& grid, std::int32_t row, std::int32_t col);
// Enter in a number cell: the text of the cell the key was typed in (the
// Enter may have moved the cursor already), a lone minus taken for empty,
// goes through check and back into that cell.
void CommitNumberCell(forms::FlexGrid& grid, std::int32_t row, std::int32_t col,
                      const std::function<std::string(const std::string&)>& check);
// The step back: to the previous visible column, passing over column 0; from
// column 0 to the last column of the row above (none on row 1).
void PrevGridCell(forms::FlexGrid& grid, std::int32_t col, std::int32_t row);

// ---- Row operations ---------------------------------------------------------------
// The row operation a key in the grid asks for: 2 delete (Delete), 0 copy
// (Ctrl+C), 1 paste (Ctrl+V, only with rows copied); -1 none. The ledgers
// act on rows only while the cursor is in the selection column 0.
int RowKeyOperation(std::int32_t col, std::int16_t keyCode, std::int16_t shift, bool copied);
// What a book does for each row operation, and the marks after one.
struct RowOperations {
    std::function<void()> copy, paste, remove, insert;
    // The selection column's marks made again from the grid's selection.
    std::function<void()> markRows;
};
// Row operation mode (0 copy, 1 paste, 2 delete, 3 insert) from the grid's
// current row (none on the heading row). Repainting is off and busy is 1
// meanwhile, so that the cell editor stays closed and edits are ignored;
// then the marks follow the selection and the cursor goes back to its row
// with the grid disabled, which enters no cell.
void RunRowOperation(forms::FlexGrid& grid, std::int16_t& busy, std::int16_t mode,
                     const RowOperations& ops);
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
// The control covers the grid's current cell, measured by the grid itself
// whatever the screen density; hidden while the cell is scrolled out of
// view.
void CoverCell(const forms::FlexGrid& grid, forms::Control& cover);
// A unit or a packaging chosen in the list goes into the row as the unit or
// packaging window's own notice (processing 0) would put it.
void CommitPickedUnit(shell::ITaniNotify& view, std::string& name);
void CommitPickedPack(shell::IPackNotify& view, std::string& name, std::int16_t& code);
// A category typed into the list that is not registered: the user is asked
// to register it; open shows the category register, modal, and gives the
// text it registers. The list is then filled from that text again and shows
// the new category; false when the user declined or no entry has the name.
bool RegisterTypedCategory(forms::ComboBox& list, const std::function<std::string()>& open);
// Ends in-cell editing before a tool acts: frame and list hidden, the cursor
// on column 0 with what the editor held dropped.
void EndGridEdit(forms::FlexGrid& grid, forms::Control& frame, forms::ComboBox& list);
// The input-mode option clicked: mode follows index and is kept in the
// settings. Card input (1) is entered through the entry card, so the in-cell
// frame, the tax button and the list go and the grid takes no typing. True
// when direct input (0) was chosen and the view is to set up its cell.
bool SwitchInputMode(std::int16_t& mode, std::int16_t index, forms::FlexGrid& grid,
                     forms::Control& frame, forms::Control& tax, forms::ComboBox& list,
                     forms::ControlArray<forms::PictureBox>& options);

// The text padded with blanks to a record field's bytes.
std::string PaddedText(std::string_view text, std::size_t bytes);

}  // namespace entry
