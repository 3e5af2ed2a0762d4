// The list of revolving uses: its design and the rows it shows.
#include "accounts/frmCreditRevoList.h"

#include "accounts/CreditRevoListBook.h"
#include "data/basTable.h"

namespace accounts {

// The window is built on the first call and then reused, so the code given to setCode stays until
// the next one is set.
frmCreditRevoList& theCreditRevoList() {
    static frmCreditRevoList window;
    return window;
}

frmCreditRevoList::frmCreditRevoList() : Form("frmCreditRevoList") {
    setCaption("リボ払い利用一覧");
    setBorderStyle(3);
    setClientSize(5400, 4200);
    vsFlexArray1.move(120, 120, 5160, 3360);
    vsFlexArray1.setScrollBars(forms::kScrollVertical);
    Command1.setCaption("閉じる");
    Command1.move(4080, 3660, 1200, 375);
    Load.connect([this] { Form_Load(); });
    Command1.Click.connect([this] { unload(); });
}

// The rows are built once per load from mCode, so a code set after loading does not change what is
// shown.
void frmCreditRevoList::Form_Load() {
    data::SetFormCenter(*this, 1);
    // The window object outlives a showing, so rows of the card listed before must go first.
    vsFlexArray1.clear();
    vsFlexArray1.setCols(3);
    vsFlexArray1.setFixedCols(0);
    vsFlexArray1.setRows(1);
    vsFlexArray1.setFixedRows(1);
    vsFlexArray1.setColWidth(0, 1200);
    vsFlexArray1.setColWidth(1, 2100);
    vsFlexArray1.setTextMatrix(0, 0, "利用日");
    vsFlexArray1.setTextMatrix(0, 1, "費目");
    vsFlexArray1.setTextMatrix(0, 2, "利用金額");
    const std::vector<RevoUseRow> rows = CreditRevoRows(mCode);
    // Row 0 is the heading: three uses make four rows, and a card without uses leaves the heading
    // alone.
    vsFlexArray1.setRows(static_cast<int32_t>(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        for (int c = 0; c < 3; ++c)
            vsFlexArray1.setTextMatrix(static_cast<int32_t>(i) + 1, c,
                                       rows[i][static_cast<size_t>(c)]);
    }
}

}  // namespace accounts
