#pragma once
// What the two ledger views, the entry card and the payment-plan window share
// while a line is being entered: the hand-over buffer of one line, the pick
// lists read once from the master files, the empty-line test, the placement
// of a grid's cell frame and its button, and the amount formats.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/CardList.h"
#include "data/basSuitou.h"

namespace forms {
class FlexGrid;
class Control;
}  // namespace forms

namespace entry {

using data::PickItem;
using data::PickList;

// ---- Hand-over buffer ----------------------------------------------------------
void SetDialogLine(const data::SuitouLine& line, const data::SuitouSubLine& sub);
void GetDialogLine(data::SuitouLine& line, data::SuitouSubLine& sub);

// ---- Pick-list caches (cancelled accounts left out; the cards' list is the
// data layer's LoadCreditList/GetCreditList) ------------------------------------
void LoadBikouList();
void LoadKouzaList();  // both account lists
void LoadTaniList();
void LoadPackList();
void GetBikouList(PickList& list, std::int32_t& count);
void GetKouzaList(PickList& ordinary, std::int32_t& ordinaryCount, PickList& asset,
                  std::int32_t& assetCount);
void GetTaniList(PickList& list, std::int32_t& count);
void GetPackList(PickList& list, std::int32_t& count);

// True when the line and its companion hold nothing. The kind and the second
// and third category codes are not looked at.
bool FncLineEmpty(const data::SuitouLine& line, const data::SuitouSubLine& sub);

// Lays the frame over the grid's current cell, from the cell's own rectangle;
// hidden while the cell is scrolled out of view. Nothing on a disabled grid or
// on the header row. Both controls sit in the grid's container.
void SetCellShape(const forms::FlexGrid& grid, forms::Control& frame);
// Places the button at the right edge of the current cell, or just left of a
// cell in the rightmost visible column; hidden while the cell is out of view
// (the caller decides when it is shown).
void SetCellButton(const forms::FlexGrid& grid, forms::Control& button);

// Mode 0 "###,###,##0", mode 1 "########0"; a text that is no number comes back
// as it is; any other mode gives nothing.
std::optional<std::string> FncKingakuFormat(std::string_view text, std::int16_t mode);

}  // namespace entry
