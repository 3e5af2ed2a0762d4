/*
 * Supplies the cell entry shared by the ledger grids: reading and prefilling date cells, filtering
 * keys, moving the cursor, filling the drop-down list laid over a cell and running row operations.
 * ConnectCellEntry ties the events of the grid, list and timers to a view's CellEntryEvents, and
 * the view's handlers can then use the other functions. State such as the busy flags, the edit
 * text and the input mode stays with the caller and is passed by reference. Moves through a
 * halfway cell are made with the grid disabled, and the final step with it enabled.
 */
#include "entry/basCellEntry.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/PictureBox.h"
#include "shell/Notify.h"
#include "shell/WindowProtocol.h"
#include "shell/basIme.h"
#include "shell/basIni.h"
#include "shell/basMain.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"
#include "shell/basSkin.h"
#include "shell/basWinApi.h"
#include "shell/frmNumpad.h"

namespace entry {

// Commas are dropped first, so "1,234" gives 1234, where strtoll alone would stop at 1. Text with
// no leading number gives 0, and a number out of range is held at the limit of long long.
long long CellNumber(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c != ',') digits += c;
    if (digits.empty()) return 0;
    return std::strtoll(digits.c_str(), nullptr, 10);
}

void PrefillDateCells(std::int16_t k, bool monthCell, std::int32_t today, std::string& monthText,
                      std::string& dayText) {
    // k picks the period record, stored from index 0, so a value outside 1 to 12 must not reach
    // the table.
    if (k < 1 || k > 12) return;
    const data::KikanRec& period = data::gKikanTbl[static_cast<std::size_t>(k - 1)];
    const auto month = static_cast<std::int16_t>(std::atoi(monthText.c_str()));
    const auto day = static_cast<std::int16_t>(std::atoi(dayText.c_str()));
    const auto todayDay = static_cast<std::int16_t>(rt::Day(today));
    if (monthCell) {
        // atoi turns a blank cell into 0, so a value other than 0 means something was typed, and
        // that is kept.
        if (month != 0) return;
        if (day == 0) {
            const int ym = rt::Year(today) * 100 + rt::Month(today);
            const int first = rt::Year(period.first) * 100 + rt::Month(period.first);
            const int last = rt::Year(period.last) * 100 + rt::Month(period.last);
            // Year and month are compared as one number so that a change of year sorts correctly.
            // With a period from 202402 to 202403 and today in 202405, the period's last day is
            // the source and the cell gets 3.
            const std::int32_t source = ym < first ? period.first : ym > last ? period.last : today;
            monthText = std::to_string(rt::Month(source));
            return;
        }
        // With a day already typed, today's month is tried first; GetKikanDay is asked for another
        // month just when that date falls outside the period. If neither fits, the cell stays
        // blank.
        const std::int32_t d = rt::DateSerial(rt::Year(today), rt::Month(today), day);
        if (d >= period.first && d <= period.last) {
            monthText = std::to_string(rt::Month(today));
        } else if (const std::int32_t alt = data::GetKikanDay(k, day, 2); alt > 0) {
            monthText = std::to_string(rt::Month(alt));
        }
        return;
    }
    if (day != 0) return;
    if (month == 0) {
        // With both cells blank they are filled together or not at all, so no half date is left
        // behind.
        if (data::GetKikanDay(k, todayDay, 2) > 0) {
            monthText = std::to_string(rt::Month(today));
            dayText = std::to_string(todayDay);
        }
    } else if (data::GetKikanYear(k, month, todayDay) > 0) {
        dayText = std::to_string(todayDay);
    }
}

// month is rewritten only when a day was typed that does not fit the month beside it. In a period
// from 25 February to 24 March, typing day 10 beside month 2 turns the month into 3. date is
// written for Set alone, so after the other answers the caller still has its old value.
TypedDate DateOfCells(std::int16_t k, bool monthCell, std::int16_t& month, std::int16_t day,
                      std::int32_t& date) {
    if (month == 0 || day == 0) return TypedDate::Incomplete;
    std::int16_t year = data::GetKikanYear(k, month, day);
    if (year == 0) {
        // A day finds its month inside the period; a typed month is kept.
        const std::int32_t inPeriod = monthCell ? 0 : data::GetKikanDay(k, day, 2);
        if (inPeriod <= 0) return TypedDate::Outside;
        year = static_cast<std::int16_t>(rt::Year(inPeriod));
        month = static_cast<std::int16_t>(rt::Month(inPeriod));
    }
    date = rt::DateSerial(year, month, day);
    return TypedDate::Set;
}

std::string DateCellBefore(bool monthCell, std::int32_t date) {
    if (date == 0) return "";
    return std::to_string(monthCell ? rt::Month(date) : rt::Day(date));
}

// The checks work in turn on the same keyAscii, so a later one sees what an earlier one left of
// the key.
void FilterNumberKey(const std::string& editText, std::int16_t& keyAscii, std::int16_t maxLen) {
    data::ChkMinusKey(editText, keyAscii);
    data::ChkNumKeta(editText, keyAscii, maxLen);
    data::ChkNumKey(keyAscii, 0, 1);
}

bool KeyFitsBytes(const std::string& editText, std::int16_t keyAscii, int limit) {
    if (keyAscii == 8) return true;
    // A code outside 0 to 255, negative ones included, counts as a two-byte character. With 19
    // bytes typed and a limit of 20, a one-byte key still fits and a two-byte key does not.
    // Backspace (8) passes even when the field is full.
    const int typed = keyAscii > 255 || keyAscii < 0 ? 2 : 1;
    return rt::lenB(editText) + typed <= limit;
}

namespace {

void scrollToCursor(forms::FlexGrid& grid) {
    const std::int32_t col = grid.col();
    const std::int32_t row = grid.row();
    if (col < grid.leftCol() || col > grid.rightCol()) grid.setLeftCol(col);
    if (row < grid.topRow() || row > grid.bottomRow()) grid.setTopRow(row);
}

}  // namespace

// Hidden columns, those of width 0, are skipped by calling itself one column further. With column
// 3 of 5 hidden, a move from 2 recurses with 3 and lands on 4; from 4 it recurses with 5 and wraps
// to column 0 of the next row. On the last row the cursor stays where it is.
void NextGridCell(forms::FlexGrid& grid, std::int32_t col, std::int32_t row) {
    if (col < grid.cols()) {
        if (col + 1 >= grid.cols() || grid.colWidth(col + 1) == 0) {
            NextGridCell(grid, col + 1, row);
            return;
        }
        grid.setCol(col + 1);
    } else {
        if (row + 1 >= grid.rows()) return;
        // The grid is disabled for the halfway position, column 0 of the old row, and enabled
        // again before the row changes, so the arrival in the final cell happens on an enabled
        // grid.
        grid.setEnabled(false);
        grid.setCol(0);
        grid.setEnabled(true);
        grid.setRow(row + 1);
    }
    scrollToCursor(grid);
}

void PrevGridCell(forms::FlexGrid& grid, std::int32_t col, std::int32_t row) {
    if (col > 0) {
        // Column 0 is no stop on the way back, although the forward move does land on it: from
        // column 1 the call goes on to the end of the row above. Row 0 is the heading, so row 1 is
        // the top.
        if (col == 1 || grid.colWidth(col - 1) == 0) {
            PrevGridCell(grid, col - 1, row);
            return;
        }
        grid.setCol(col - 1);
    } else {
        if (row <= 1) return;
        grid.setEnabled(false);
        grid.setCol(grid.cols() - 1);
        grid.setEnabled(true);
        grid.setRow(row - 1);
    }
    scrollToCursor(grid);
}

// Adds to whatever the list already holds, so a caller wanting a fresh list clears it first. A
// non-empty text keeps just the names that begin with it. The closing kAddItem entry comes even
// when no name matches, and its data of -1 sets it apart from entries carrying a code or 0.
void FillPickItems(forms::ComboBox& list, const PickList& entries, const std::string& text,
                   bool withCode) {
    for (const PickItem& e : entries) {
        if (!text.empty() && e.name.rfind(text, 0) != 0) continue;
        list.addItem(e.name);
        list.setItemData(list.newIndex(), withCode ? e.code : 0);
    }
    list.addItem(kAddItem);
    list.setItemData(list.newIndex(), -1);
}

void SetListText(forms::ComboBox& list, forms::Control& reading, const std::string& text,
                 std::int16_t& fillBusy, std::string& editText) {
    // fillBusy is -1 while the text is put in by code, so a Change handler that tests it can tell
    // this from typing. It ends at 0 whatever it was before, so calls inside a caller's own busy
    // stretch end that stretch too.
    fillBusy = -1;
    shell::ImeGetEnd();
    list.setText(text);
    editText = text;
    shell::ImeGetStart(list, reading);
    fillBusy = 0;
}

// The heading row is refused before anything is touched. An unknown mode runs no operation but
// still marks the rows again. busy stays 1 until the cursor is back, so handlers that test it can
// ignore the moves made here.
void RunRowOperation(forms::FlexGrid& grid, std::int16_t& busy, std::int16_t mode,
                     const RowOperations& ops) {
    const std::int32_t current = grid.row();
    if (current <= 0) return;
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    busy = 1;
    switch (mode) {
        case 0:
            ops.copy();
            break;
        case 1:
            ops.paste();
            break;
        case 2:
            ops.remove();
            break;
        case 3:
            ops.insert();
            break;
        default:
            break;
    }
    ops.markRows();
    grid.setEnabled(false);
    // Removing rows can leave fewer than before, so the old row is selected again only if it still
    // exists.
    if (current < grid.rows()) grid.setRow(current);
    grid.setEnabled(true);
    busy = 0;
    grid.setRedraw(redraw);
}

// The answers are the mode numbers RunRowOperation takes: 2 for Delete, 0 for Ctrl+C, 1 for Ctrl+V
// once something was copied, and -1 for no operation. Keys count in column 0 alone, where the
// cursor stands for the whole row.
int RowKeyOperation(std::int32_t col, std::int16_t keyCode, std::int16_t shift, bool copied) {
    constexpr std::int16_t kKeyDelete = 46;
    constexpr std::int16_t kKeyC = 67;
    constexpr std::int16_t kKeyV = 86;
    constexpr std::int16_t kShiftCtrl = 2;
    if (col != 0) return -1;
    if (keyCode == kKeyDelete) return 2;
    if ((shift & kShiftCtrl) == 0) return -1;
    if (keyCode == kKeyC) return 0;
    if (keyCode == kKeyV && copied) return 1;
    return -1;
}

void MarkGridRows(forms::FlexGrid& grid, std::int16_t mode, std::int32_t first, std::int32_t last,
                  const char* mark) {
    const bool redraw = grid.redraw();
    grid.setRedraw(false);
    // Only the marks that change are written: a month's thousands of rows
    // are marked again at every fill and every change of the selection.
    const auto put = [&grid](std::int32_t r, std::string_view text) {
        if (grid.textMatrix(r, 0) != text) grid.setTextMatrix(r, 0, text);
    };
    // Mode 0 rebuilds the marks of all rows from the selection, clearing those no longer selected.
    // Other modes add first to last to what is marked and leave the other rows alone.
    if (mode == 0) {
        for (std::int32_t r = 1; r < grid.rows(); ++r) {
            const bool selected = grid.isSelected(r);
            put(r, selected ? mark : "");
            grid.setIsSelected(r, selected);
        }
    } else {
        for (std::int32_t r = std::max<std::int32_t>(first, 1); r <= last && r < grid.rows(); ++r) {
            put(r, mark);
            grid.setIsSelected(r, true);
        }
    }
    grid.setRedraw(redraw);
}

// The highlight is switched off during the loop and then put back as it was. The marks in column 0
// stay; MarkGridRows with mode 0 clears them afterwards.
void ClearGridRowSelection(forms::FlexGrid& grid) {
    const auto light = grid.highLight();
    grid.setHighLight(forms::kHighLightNever);
    for (std::int32_t r = 1; r < grid.rows(); ++r) grid.setIsSelected(r, false);
    grid.setHighLight(light);
}

bool DownToColumn(forms::FlexGrid& grid, std::int32_t row, std::int32_t col) {
    if (row + 1 >= grid.rows()) return false;
    // The row moves while the grid is disabled and the column after it is enabled, so the halfway
    // cell is not entered on an enabled grid.
    grid.setEnabled(false);
    grid.setRow(row + 1);
    grid.setEnabled(true);
    grid.setCol(col);
    return true;
}

void CommitNumberCell(forms::FlexGrid& grid, std::int32_t row, std::int32_t col,
                      const std::function<std::string(const std::string&)>& check) {
    // While this very cell is being edited, the editor's text is the current one, and it is read
    // from and written back there; the stored cell text would be out of date. A lone minus sign is
    // no number and reaches check as an empty text.
    const bool here = grid.isEditing() && grid.row() == row && grid.col() == col;
    std::string text = here ? grid.editText() : grid.textMatrix(row, col);
    if (rt::Trim(text) == "-") text.clear();
    text = check(text);
    if (here) {
        grid.setEditText(text);
    } else {
        grid.setTextMatrix(row, col, text);
    }
}

// The handlers keep references to the view, the controls and the list text, so these have to
// outlive the connections.
void ConnectCellEntry(const CellEntryControls& c, CellEntryEvents& h) {
    forms::FlexGrid& grid = c.grid;
    grid.RowColChange.connect([&h] { h.grdSuitou_RowColChange(); });
    grid.DblClick.connect([&h] { h.grdSuitou_DblClick(); });
    grid.MouseDown.connect([&h](std::int16_t b, std::int16_t s, float x, float y) {
        h.grdSuitou_MouseDown(b, s, x, y);
    });
    grid.MouseUp.connect([&h](std::int16_t b, std::int16_t s, float x, float y) {
        h.grdSuitou_MouseUp(b, s, x, y);
    });
    grid.AfterScroll.connect([&h](std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
        h.grdSuitou_AfterScroll();
    });
    grid.KeyDown.connect([&h](std::int16_t& k, std::int16_t s) { h.grdSuitou_KeyDown(k, s); });
    grid.KeyUp.connect([&h](std::int16_t& k, std::int16_t s) { h.grdSuitou_KeyUp(k, s); });
    grid.KeyDownEdit.connect([&h](std::int32_t r, std::int32_t col, std::int16_t& k,
                                  std::int16_t s) { h.grdSuitou_KeyDownEdit(r, col, k, s); });
    grid.KeyPressEdit.connect([&h](std::int32_t r, std::int32_t col, std::int16_t& k) {
        h.grdSuitou_KeyPressEdit(r, col, k);
    });
    grid.BeforeEdit.connect([&h](std::int32_t r, std::int32_t col, std::int16_t& cancel) {
        h.grdSuitou_BeforeEdit(r, col, cancel);
    });
    grid.AfterEdit.connect(
        [&h](std::int32_t r, std::int32_t col) { h.grdSuitou_AfterEdit(r, col); });
    grid.BeforeRowColChange.connect(
        [&h](std::int32_t r0, std::int32_t c0, std::int32_t r1, std::int32_t c1,
             std::int16_t& cancel) { h.grdSuitou_BeforeRowColChange(r0, c0, r1, c1, cancel); });
    forms::ComboBox& list = c.list;
    list.KeyDown.connect([&h](std::int16_t& k, std::int16_t s) { h.cboInput_KeyDown(k, s); });
    list.KeyUp.connect([&h](std::int16_t& k, std::int16_t s) { h.cboInput_KeyUp(k, s); });
    list.Click.connect([&h] { h.cboInput_Click(); });
    list.Change.connect([&h] { h.cboInput_Change(); });
    list.CompositionLeft.connect([&h] { h.cboInput_CompositionLeft(); });
    list.GotFocus.connect([&list] { shell::SetImeOpen(list.hWnd(), 1); });
    c.reading.Change.connect([&h] { h.txtHimoku_Change(); });
    forms::Timer& first = c.dropTimer;
    // The timer switches itself off at its first tick, so each start opens the list once. The list
    // may have been hidden in the meantime, hence the visible test.
    first.Tick.connect([&first, &list] {
        first.setEnabled(false);
        if (list.visible()) list.showDropDown(true);
    });
    forms::Timer& second = c.dropTimerWithText;
    const std::string& text = c.listText;
    second.Tick.connect([&second, &list, &text] {
        second.setEnabled(false);
        if (list.visible()) list.showDropDown(true);
        // The text is set after the list has dropped, so that it is what the box ends up showing.
        // It is read through a reference at the tick, not copied when the timer is connected.
        list.setText(text);
    });
}

std::int32_t DateForUndatedLine(std::int16_t k, std::int32_t today) {
    if (k < 1 || k > 12) return 0;
    const auto d = static_cast<std::int16_t>(rt::Day(today));
    const data::KikanRec& period = data::gKikanTbl[static_cast<std::size_t>(k - 1)];
    // Month k of the start year is just a first try. A period that lies in another calendar year,
    // or starts or ends within the month, can leave that date outside, and GetKikanDay then
    // supplies the day.
    const std::int32_t date = rt::DateSerial(data::gStartYear, k, d);
    if (date < period.first || date > period.last) return data::GetKikanDay(k, d, 1);
    return date;
}

// The cell's box is relative to the grid, so the grid's own position is added. The cover is hidden
// when its cell has scrolled off to the left or top, but it is never shown here; that is left to
// the caller.
void CoverCell(const forms::FlexGrid& grid, forms::Control& cover) {
    const std::int32_t row = grid.row();
    const std::int32_t col = grid.col();
    if (col < grid.leftCol() || row < grid.topRow()) {
        cover.setVisible(false);
        return;
    }
    const forms::CellBox box = grid.cellRect(row, col);
    cover.move(grid.left() + box.left, grid.top() + box.top, box.width, box.height);
}

// Hands a picked unit to the view's own TaniNotify, so a pick and a notice from the unit register
// take the same path.
void CommitPickedUnit(shell::ITaniNotify& view, std::string& name) {
    std::int16_t code = 0;
    std::int16_t processing = 0;
    view.TaniNotify(name, code, processing);
}

void CommitPickedPack(shell::IPackNotify& view, std::string& name, std::int16_t& code) {
    std::int16_t processing = 0;
    std::string unit;
    float co2 = 0;
    view.PackNotify(name, code, processing, unit, co2);
}

bool RegisterTypedCategory(forms::ComboBox& list, const std::function<std::string()>& open) {
    // Button set 4 is Yes/No and the answer 7 is No, which leaves the list and the typed text
    // untouched.
    if (shell::FncMsgBox("入力された内容は、未登録です。登録作業をおこないますか？", 4, "") == 7)
        return false;
    shell::gSubForms->AllHide("");
    shell::SetModalFlag(1);
    const std::string kept = open();
    shell::SetModalFlag(0);
    // Clearing first makes the second setText a real change even if the box already shows the kept
    // name. The search below then needs the new name in the list; if it is not there, the result
    // is false although the window was opened.
    list.setText("");
    list.setText(kept);
    for (int i = 0; i < list.listCount(); ++i) {
        if (list.list(i) != kept) continue;
        list.setText(list.list(i));
        return true;
    }
    return false;
}

// The cursor goes to column 0 before the texts are cleared, so setText("") empties that cell and
// not the one just left. The row test spares the heading.
void EndGridEdit(forms::FlexGrid& grid, forms::Control& frame, forms::ComboBox& list) {
    frame.setVisible(false);
    list.setVisible(false);
    grid.setCol(0);
    if (grid.editable() != forms::kEditNone) {
        if (grid.isEditing()) grid.setEditText("");
        if (grid.row() > 0) grid.setText("");
    }
    grid.setCol(0);
}

std::int16_t GridMouseUp(forms::FlexGrid& grid, const forms::Form& view, bool useByCell, float x,
                         bool directEntry, std::int32_t calcCol,
                         const std::function<void()>& unloadDatePicker) {
    std::int16_t keyMove = 0;
    if (useByCell && !grid.text().empty()) {
        const forms::CellBox box = grid.cellRect(grid.row() > 0 ? grid.row() : 1, grid.mouseCol());
        // In a filled use-by cell the place of the click decides: with the cell's left edge at
        // 1000, a click at 1300 gives 0 for editing and one at 1500 gives -1 for moving. Other
        // cells give -1 when empty and 0 when filled.
        keyMove = x - static_cast<float>(box.left) > 400 ? -1 : 0;
    } else {
        keyMove = grid.text().empty() ? -1 : 0;
    }
    if (keyMove == -1) {
        // Editing is switched off for a plain move, except in the calculation column while the
        // number pad serves this view.
        if (grid.col() != calcCol || !shell::theNumpad().worksFor(view))
            grid.setEditable(forms::kEditNone);
        return keyMove;
    }
    if (unloadDatePicker) unloadDatePicker();
    grid.setEditable(directEntry ? forms::kEditKeyboardMouse : forms::kEditNone);
    return keyMove;
}

void LeaveCellToFigures(forms::Form& view, forms::FlexGrid& grid) {
    grid.setEditable(forms::kEditKeyboardMouse);
    shell::SetImeOpen(grid.hWnd(), 0);
    // Focus is asked for only when the view shows and the grid can take it.
    if (view.visible() && grid.effectivelyEnabled()) grid.setFocus();
}

// The view's handler runs once as if in mode 0, then the frame is hidden and the mode becomes 1.
// The mode has to change last, or the handler would already act on 1.
void EnterAsDirectInput(std::int16_t& inputMode, CellEntryEvents& view, forms::Control& frame) {
    inputMode = 0;
    view.grdSuitou_RowColChange();
    frame.setVisible(false);
    inputMode = 1;
}

// True tells the caller that a mode other than 1 was chosen and its controls are still to be set
// up. False means either no change or that mode 1 was fully set here. A failed save shows a
// message, but the switch still holds.
bool SwitchInputMode(std::int16_t& mode, std::int16_t index, forms::FlexGrid& grid,
                     forms::Control& frame, forms::Control& tax, forms::ComboBox& list,
                     forms::ControlArray<forms::PictureBox>& options) {
    if (index == mode) return false;
    mode = index;
    if (!shell::SetIniInputMode(index == 1 ? "1" : "0")) shell::ShowSettingNotSaved("入力モード");
    if (index != 1) return true;
    frame.setVisible(false);
    tax.setVisible(false);
    list.setVisible(false);
    grid.setEditable(forms::kEditNone);
    shell::SetOptionPicture(options(0), false);
    shell::SetOptionPicture(options(1), true);
    return false;
}

// Counts the bytes of the string as held, where FixedText measures with rt::lenB, and returns a
// longer text uncut.
std::string PaddedText(std::string_view text, std::size_t bytes) {
    std::string out(text);
    while (out.size() < bytes) out += ' ';
    return out;
}

}  // namespace entry
