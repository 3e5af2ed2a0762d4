#pragma once
// The summary pane both books show beside their grid: a head with the
// income total, the category rows, and a foot with the expense total and the
// balance, each against the budget.
#include <cstdint>

namespace forms {
class FlexGrid;
template <class T>
class ControlArray;
}  // namespace forms

namespace entry {

// The pane's three grids as both books lay them out at first, hidden.
void DesignSummaryGrids(forms::ControlArray<forms::FlexGrid>& grids);

// The pane shown from left on, width wide: the head at headTop, the rows at
// rowsTop rowsHeight high, the foot under them; every row one grid row
// high, the fixed captions in place.
void ShowSummaryGrids(forms::ControlArray<forms::FlexGrid>& grids, std::int32_t left,
                      std::int32_t headTop, std::int32_t rowsTop, std::int32_t width,
                      std::int32_t rowsHeight);

}  // namespace entry
