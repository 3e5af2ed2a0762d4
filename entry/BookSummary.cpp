/*
 * Three stacked grids are made to look like one table: grid 0 is the head, grid 1 the body, grid 2
 * the foot. DesignSummaryGrids sets their shape, and ShowSummaryGrids later places and shows them,
 * so the design has to come first.
 */
#include "entry/BookSummary.h"

#include "platform/forms/ControlArray.h"
#include "platform/forms/FlexGrid.h"

namespace entry {

void DesignSummaryGrids(forms::ControlArray<forms::FlexGrid>& grids) {
    grids(0).move(11030, 2040, 4170, 615);
    // Each top is the one above plus its height, 2040 + 615 = 2655 and 2655 + 3000 = 5655, so no
    // gap shows.
    grids(1).move(11030, 2655, 4170, 3000);
    grids(2).move(11030, 5655, 4170, 645);
    grids(0).setFormatString("費目        |合計金額 |予算金額 |予算比較");
    grids(0).setRows(2);
    grids(1).setRows(0);
    grids(1).setCols(4);
    grids(1).setFixedRows(0);
    grids(2).setRows(2);
    grids(2).setCols(4);
    grids(2).setFixedRows(0);
    // The head and foot always hold their two rows; a bar would only cover
    // the last column.
    grids(0).setScrollBars(forms::kScrollNone);
    grids(2).setScrollBars(forms::kScrollNone);
}

void ShowSummaryGrids(forms::ControlArray<forms::FlexGrid>& grids, std::int32_t left,
                      std::int32_t headTop, std::int32_t rowsTop, std::int32_t width,
                      std::int32_t rowsHeight) {
    grids(0).move(left, headTop, width, grids(0).height());
    grids(1).move(left, rowsTop, width, rowsHeight);
    grids(2).move(left, rowsTop + rowsHeight, width, grids(2).height());
    for (std::int16_t i = 0; i <= 2; ++i) {
        grids(i).setVisible(true);
        // Heights reach the rows present now; body rows added later are not covered.
        for (std::int32_t r = 0; r < grids(i).rows(); ++r) grids(i).setRowHeight(r, 280);
    }
    grids(0).setTextMatrix(1, 0, "収入合計");
    grids(2).setTextMatrix(0, 0, "支出合計");
    grids(2).setTextMatrix(1, 0, "収支差額");
}

}  // namespace entry
