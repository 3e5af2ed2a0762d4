/*
 * Checks how shell::FncGridSum adds up a grid column from a start row over a number of rows: texts
 * are read as numbers, rounded and summed within the 32-bit range.
 */
#include <gtest/gtest.h>

#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "shell/basFolder.h"

namespace {

class frmGrid : public forms::Form {
  public:
    frmGrid() : Form("frmGrid") {}
    forms::FlexGrid grdList{*this, "grdList"};
};

TEST(FncGridSum, RoundsEachCellToAWholeNumber) {
    frmGrid form;
    form.grdList.setRows(8);
    form.grdList.setCols(3);
    const char* cells[] = {"1,200", "", "abc", "99.5", "-0.5", "12abc", "2147483647"};
    for (int r = 0; r < 7; ++r) form.grdList.setTextMatrix(r + 1, 2, cells[r]);
    // Row 0 stays unused. Rows 1 to 4 give 1200 + 0 + 0 + 100.
    EXPECT_EQ(shell::FncGridSum(form.grdList, 2, 1, 4), 1300);
    EXPECT_EQ(shell::FncGridSum(form.grdList, 2, 5, 2), 11);          // -1 (half away) + 12
    EXPECT_EQ(shell::FncGridSum(form.grdList, 2, 1, 7), 2147483647);  // saturates
    EXPECT_EQ(shell::FncGridSum(form.grdList, 2, 1, 0), 0);
}

}  // namespace
