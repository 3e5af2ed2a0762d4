// The list of saved year results.
#include "aggregation/frmKakei.h"

#include <algorithm>
#include <vector>

#include "aggregation/basSyukei.h"
#include "aggregation/basSyukeiFile.h"
#include "data/basTable.h"
#include "platform/base/Format.h"
#include "platform/draw/Color.h"
#include "platform/forms/Runtime.h"
#include "shell/Notify.h"

namespace aggregation {

namespace {

constexpr int32_t kKakeiNameWidth = 2000;
constexpr int32_t kKakeiAmountWidth = 1800;
constexpr forms::Color kTotalRowColor = draw::RGB(230, 253, 181);

// A record with all three codes 0 is a total, named by its kind. With any other kind it falls
// through to the name lookup, like an ordinary category.
std::string rowName(const SyukeiRec& r) {
    if (r.code1 == 0 && r.code2 == 0 && r.code3 == 0) {
        if (r.kind == 0) return "収入合計";
        if (r.kind == 1) return "支出合計";
    }
    std::string name;
    data::FncGetHimokuName(4, r.kind, r.code1, r.code2, r.code3, name);
    return name;
}

}  // namespace

frmKakei::frmKakei() : Form("frmKakei") {
    setCaption("年集計で保存されているデータ");
    setBorderStyle(3);
    setClientSize(4560, 5400);
    // Both columns and the scroll bar fit without a horizontal scroll.
    grdNenkan.move(120, 120, kKakeiNameWidth + kKakeiAmountWidth + 520, 4560);
    grdNenkan.setCols(2);
    grdNenkan.setFixedCols(0);
    grdNenkan.setFixedRows(1);
    grdNenkan.setSelectionMode(forms::kSelByRow);
    grdNenkan.setColAlignment(1, forms::kGridAlignRight);
    // Nothing is chosen here; a highlight would hide the coloured total row.
    grdNenkan.setHighLight(forms::kHighLightNever);
    cmdClose.setCaption("閉じる");
    cmdClose.move(3240, 4860, 1200, 375);
    cmdClose.setCancel(true);
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
    cmdClose.Click.connect([this] { cmdClose_Click(); });
}

frmKakei::~frmKakei() = default;

void frmKakei::Form_Load() {
    // Kept from load to unload, because Form_Unload takes the form out of gSubForms by this key.
    mKey = name();
    const forms::ScreenInfo& screen = forms::Screen();
    move((screen.width - width()) / 2, (screen.height - height()) / 2, width(), height());
    // The grid is laid out before it is filled: SubDispNenkan writes from row 1 down and relies on
    // the headings and the starting row count set here.
    SubSetNenkanGrid();
    SubDispNenkan();
    shell::gSubForms->Add(*this);
}

void frmKakei::SubSetNenkanGrid() {
    grdNenkan.setColWidth(0, kKakeiNameWidth);
    grdNenkan.setColWidth(1, kKakeiAmountWidth);
    // Counts of 5 and 10 give 18 rows: the heading and room for 17 records.
    grdNenkan.setRows(gInHimokuCnt + gOutHimokuCnt + 3);
    grdNenkan.setTextMatrix(0, 0, "費目");
    grdNenkan.setTextMatrix(0, 1, "集計金額");
}

void frmKakei::SubDispNenkan() {
    const std::vector<SyukeiRec> records = ReadSavedYear();
    // The file may hold 費目 deleted since the save: the list grows to the
    // records read rather than stopping at the current category lists.
    const auto needed = static_cast<int32_t>(records.size()) + 1;
    // The grid only grows here. 20 records need 21 rows with the heading, while fewer records than
    // expected leave blank rows at the end.
    if (grdNenkan.rows() < needed) grdNenkan.setRows(needed);
    int32_t r = 1;
    for (const SyukeiRec& rec : records) {
        grdNenkan.setTextMatrix(r, 0, rowName(rec));
        grdNenkan.setTextMatrix(r, 1, rt::Format(rec.amount, "###,###,###,##0"));
        // Unlike rowName, this ignores the kind, so any record with three zero codes gets the
        // total colour.
        if (rec.code1 == 0 && rec.code2 == 0 && rec.code3 == 0)
            grdNenkan.setCell(forms::CellProp::BackColor, r, 0, r, 1, kTotalRowColor);
        ++r;
    }
}

void frmKakei::cmdClose_Click() {
    unload();
}

void frmKakei::Form_Unload(int16_t& /*cancel*/) {
    shell::gSubForms->Remove(mKey);
}

// The form lives on the stack, so it has to be shown modally: a show that returned at once would
// destroy the window while it was still open.
void ShowSavedYears() {
    frmKakei w;
    w.show(forms::kModal);
}

}  // namespace aggregation
