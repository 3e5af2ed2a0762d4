#pragma once
// The year's slips of one earner "給与明細の一覧": a row per salary and bonus
// slip with its totals and whether it was posted, and the totals of the
// salaries, the bonuses and both. Read once, when the window loads.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/forms/FlexGrid.h"
#include "platform/forms/Forms.h"

namespace postings {

// One slip of the list.
struct KyuyoListRow {
    std::string date;  // "2002年 4月25日"
    int16_t payKind = 0;
    int32_t income = 0;
    int32_t expense = 0;
    int32_t deposit = 0;
    int32_t net = 0;
    bool posted = false;
};

// The salary slips of the open fiscal year in the order of their pay dates,
// then the bonus slips in calendar-month order; salaryRows counts the first.
// A month whose slip has no item record has no row.
std::vector<KyuyoListRow> ReadKyuyoListRows(int16_t code, const std::string& name, int& salaryRows);

class frmKyuyoList : public forms::Form {
  public:
    frmKyuyoList();

    // Set before the window loads.
    void setNamae(const std::string& name) { mNamae = name; }
    void setNamaeCode(int16_t code) { mNamaeCode = code; }

    forms::Label lbl{*this, "lbl"};
    forms::Label lblName{*this, "lblName"};
    forms::FlexGrid grdList1{*this, "grdList1"};
    forms::FlexGrid grdList2{*this, "grdList2"};
    forms::CommandButton cmdClose{*this, "cmdClose"};

  private:
    void Form_Load();
    void Form_Unload(int16_t& cancel);
    void TitleSet();

    std::string mNamae;
    int16_t mNamaeCode = 0;
};

// The one list window.
frmKyuyoList& theKyuyoList();

}  // namespace postings
