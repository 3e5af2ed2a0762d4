#include "entry/basCellEntry.h"

#include <algorithm>
#include <cstdlib>

#include "data/basKikan.h"
#include "data/basTable.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "shell/basIme.h"

namespace entry {

long long CellNumber(std::string_view text) {
    std::string digits;
    for (char c : text)
        if (c != ',') digits += c;
    if (digits.empty()) return 0;
    return std::strtoll(digits.c_str(), nullptr, 10);
}

void PrefillDateCells(std::int16_t k, bool monthCell, std::int32_t today, std::string& monthText,
                      std::string& dayText) {
    if (k < 1 || k > 12) return;
    const data::KikanRec& period = data::gKikanTbl[static_cast<std::size_t>(k - 1)];
    const auto month = static_cast<std::int16_t>(std::atoi(monthText.c_str()));
    const auto day = static_cast<std::int16_t>(std::atoi(dayText.c_str()));
    const auto todayDay = static_cast<std::int16_t>(rt::Day(today));
    if (monthCell) {
        if (month != 0) return;
        if (day == 0) {
            const int ym = rt::Year(today) * 100 + rt::Month(today);
            const int first = rt::Year(period.first) * 100 + rt::Month(period.first);
            const int last = rt::Year(period.last) * 100 + rt::Month(period.last);
            const std::int32_t source = ym < first ? period.first : ym > last ? period.last : today;
            monthText = std::to_string(rt::Month(source));
            return;
        }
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
        if (data::GetKikanDay(k, todayDay, 2) > 0) {
            monthText = std::to_string(rt::Month(today));
            dayText = std::to_string(todayDay);
        }
    } else if (data::GetKikanYear(k, month, todayDay) > 0) {
        dayText = std::to_string(todayDay);
    }
}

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

void FilterNumberKey(const std::string& editText, std::int16_t& keyAscii, std::int16_t maxLen) {
    data::ChkMinusKey(editText, keyAscii);
    data::ChkNumKeta(editText, keyAscii, maxLen);
    data::ChkNumKey(keyAscii, 0, 1);
}

bool KeyFitsBytes(const std::string& editText, std::int16_t keyAscii, int limit) {
    if (keyAscii == 8) return true;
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

void NextGridCell(forms::FlexGrid& grid, std::int32_t col, std::int32_t row) {
    if (col < grid.cols()) {
        if (col + 1 >= grid.cols() || grid.colWidth(col + 1) == 0) {
            NextGridCell(grid, col + 1, row);
            return;
        }
        grid.setCol(col + 1);
    } else {
        if (row + 1 >= grid.rows()) return;
        grid.setEnabled(false);
        grid.setCol(0);
        grid.setEnabled(true);
        grid.setRow(row + 1);
    }
    scrollToCursor(grid);
}

void PrevGridCell(forms::FlexGrid& grid, std::int32_t col, std::int32_t row) {
    if (col > 0) {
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
    fillBusy = -1;
    shell::ImeGetEnd();
    list.setText(text);
    editText = text;
    shell::ImeGetStart(list, reading);
    fillBusy = 0;
}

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
    if (mode == 0) {
        for (std::int32_t r = 1; r < grid.rows(); ++r) {
            const bool selected = grid.isSelected(r);
            grid.setTextMatrix(r, 0, selected ? mark : "");
            grid.setIsSelected(r, selected);
        }
    } else {
        for (std::int32_t r = std::max<std::int32_t>(first, 1); r <= last && r < grid.rows(); ++r) {
            grid.setTextMatrix(r, 0, mark);
            grid.setIsSelected(r, true);
        }
    }
    grid.setRedraw(redraw);
}

void ClearGridRowSelection(forms::FlexGrid& grid) {
    const auto light = grid.highLight();
    grid.setHighLight(forms::kHighLightNever);
    for (std::int32_t r = 1; r < grid.rows(); ++r) grid.setIsSelected(r, false);
    grid.setHighLight(light);
}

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

void LeaveCellEntry(forms::FlexGrid& grid, forms::Control& frame, forms::Control& tax,
                    forms::ComboBox& list) {
    frame.setVisible(false);
    tax.setVisible(false);
    list.setVisible(false);
    grid.setEditable(forms::kEditNone);
}

std::string PaddedText(std::string_view text, std::size_t bytes) {
    std::string out(text);
    while (out.size() < bytes) out += ' ';
    return out;
}

}  // namespace entry
