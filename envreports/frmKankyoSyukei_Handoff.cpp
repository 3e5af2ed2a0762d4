// The aggregation window hands the kind it shows to its chart, its CSV
// window and its print dialog, and lets them read its grids.
#include "envreports/frmKCSV.h"
#include "envreports/frmKankyoSyukei.h"

namespace envreports {

const forms::FlexGrid& frmKankyoSyukei::KindGrid(int16_t kind, int16_t index) const {
    switch (kind) {
        case 1:
            return Grid1(index);
        case 2:
            return Grid2(index);
        case 3:
            return Grid3(index);
        case 4:
            return Grid4(index);
        default:
            return Grid0(index);
    }
}

std::string frmKankyoSyukei::SelectedItem(int16_t kind) const {
    const forms::ListBox* list = kind == 1 ? &List1 : kind == 3 ? &List3 : nullptr;
    if (list == nullptr || list->listIndex() < 0) return "";
    return list->list(list->listIndex());
}

// No check: the CSV window writes whatever the kind's grids show.
void frmKankyoSyukei::CmdCSV_Click() {
    frmKCSV& csv = theKCSV();
    csv.SetForm(*this);
    csv.setSyurui(mSyurui);
    csv.setMCount(static_cast<int16_t>(mHimokuCnt + 1));
    csv.show(forms::kModal, this);
}

}  // namespace envreports
