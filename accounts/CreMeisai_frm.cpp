// The card statement: its design, opening, OK and closing.
#include "accounts/CreMeisai_frm.h"

#include "accounts/basCreMeisai.h"
#include "accounts/basFigures.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/base/Format.h"
#include "shell/Notify.h"
#include "shell/basMain.h"
#include "shell/frmMain.h"

namespace accounts {
namespace {

// Runs the card statement window: it builds the controls, shows the book's lines in two grids, and
// passes OK on to the book and the result to the owner. ShowCreMeisai hands over the owner and
// card first, since Form_Load reads both. What the grids show comes from mBook, with each row's
// data giving its line number. The owner is disabled while the window is open and enabled again in
// Form_Unload, which OK and cancel both reach through unload.
constexpr int32_t kStartRows = 50;

}  // namespace

CreMeisai_frm& theCreMeisai() {
    // One window serves each opening, so its book and owner outlive a closing until SetForm,
    // SetData and the next Load replace them.
    static CreMeisai_frm window;
    return window;
}

void ShowCreMeisai(forms::Form& owner, int16_t card, const std::string& kouzaName, int32_t date,
                   int32_t revoKingaku) {
    CreMeisai_frm& w = theCreMeisai();
    w.SetForm(owner);
    w.SetData(card, kouzaName, date);
    w.SetRevokingaku(revoKingaku);
    forms::Form* main = shell::gFrmMain;
    // Shown modeless over the main window, or over the owner when there is none; disabling the
    // owner in Form_Load is what keeps the user from working there meanwhile.
    w.show(forms::kModeless, main != nullptr ? main : &owner);
}

CreMeisai_frm::CreMeisai_frm() : Form("CreMeisai_frm") {
    designControls();
    connectEvents();
}

void CreMeisai_frm::designControls() {
    setCaption("クレジット支払い明細");
    setBorderStyle(3);
    setClientSize(7800, 6300);
    const char* captions[] = {"クレジット名", "引落口座名", "引落日", "日"};
    for (int16_t i = 0; i < 4; ++i) Label.add(i).setCaption(captions[i]);
    Label(0).move(120, 150, 1200, 240);
    lblCreditNm.move(1380, 150, 2600, 240);
    Label(1).move(4080, 150, 1200, 240);
    lblKouzaNm.move(5340, 150, 2340, 240);
    Label(2).move(120, 510, 1200, 240);
    lblHikiDay.move(1380, 510, 360, 240);
    lblHikiDay.setAlignment(forms::kAlignRight);
    Label(3).move(1800, 510, 300, 240);
    grdList1.move(120, 840, 7560, 3480);
    grdList1.setScrollBars(forms::kScrollVertical);
    grdList2.move(120, 4380, 7560, 660);
    Label8.setCaption("合計");
    Label8.move(4800, 5160, 600, 240);
    lblTotal.move(5460, 5160, 2220, 240);
    lblTotal.setAlignment(forms::kAlignRight);
    // The index decides what a button does, not its place or order of creation: Btn_Click deletes
    // for 0, saves for 2 and closes for 1.
    Btn.add(0).setCaption("一行削除");
    Btn(0).move(120, 5760, 1200, 375);
    Btn.add(2).setCaption("OK");
    Btn(2).move(5160, 5760, 1200, 375);
    Btn.add(1).setCaption("ｷｬﾝｾﾙ");
    Btn(1).move(6480, 5760, 1200, 375);
}

void CreMeisai_frm::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
    Btn.connect(&forms::Control::Click, [this](int16_t index) { Btn_Click(index); });
    grdList1.DblClick.connect([this] { grdList1_DblClick(); });
    grdList2.DblClick.connect([this] { grdList2_DblClick(); });
    grdList1.KeyPressEdit.connect(
        [this](int32_t, int32_t, int16_t& key) { editKeyPress(grdList1, key); });
    grdList2.KeyPressEdit.connect(
        [this](int32_t, int32_t, int16_t& key) { editKeyPress(grdList2, key); });
    grdList1.AfterEdit.connect([this](int32_t r, int32_t c) { grdList1_AfterEdit(r, c); });
    grdList2.AfterEdit.connect([this](int32_t r, int32_t c) { grdList2_AfterEdit(r, c); });
    for (forms::FlexGrid* g : {&grdList1, &grdList2}) {
        // The pointer is captured by value because g is gone once the loop ends. A mouse press
        // turns on the highlight that fillGrids switched off.
        g->MouseDown.connect(
            [g](int16_t, int16_t, float, float) { g->setHighLight(forms::kHighLightWithFocus); });
    }
}

void CreMeisai_frm::SetForm(forms::Form& frm) {
    mOwner = forms::FormRef(frm);
}

void CreMeisai_frm::SetData(int16_t pCode, const std::string& pKouzaNm, int32_t pSerdate) {
    mBook.SetData(pCode, pKouzaNm, pSerdate);
}

bool CreMeisai_frm::keepsTotals() const {
    forms::Form* owner = mOwner.get();
    // Stays 0 when there is no owner or it does not offer IProSuitouSyukei, and the book then
    // works without sums per category.
    int16_t keeps = 0;
    shell::callIf<shell::IProSuitouSyukei>(
        owner, [&](shell::IProSuitouSyukei& w) { keeps = w.ProSuitouSyukei(); });
    return keeps == 1;
}

void CreMeisai_frm::Form_Load() {
    const int32_t unit = shell::gColWidth;
    // Six widths for seven columns: the amount column is not given one here.
    const int widths1[] = {4, 20, 4, 6, 4, 4};
    grdList1.setCols(7);
    grdList1.setRows(kStartRows);
    grdList1.setFixedRows(1);
    grdList1.setFixedCols(1);
    for (int c = 0; c < 6; ++c) grdList1.setColWidth(c, widths1[c] * unit);
    const char* heads[] = {"No", "費目", "回", "年", "月", "日", "金額"};
    for (int c = 0; c < 7; ++c) grdList1.setTextMatrix(0, c, heads[c]);
    // A width of 0 also hides the column. The unused middle columns keep the amount at index 6,
    // the same as in the purchase grid.
    const int widths2[] = {4, 20, 18, 0, 0, 0, 14};
    grdList2.setCols(7);
    grdList2.setRows(2);
    // Row 0, the principal, is a fixed row and the first three columns are fixed, which leaves the
    // fee's amount as the one visible cell open to typing.
    grdList2.setFixedRows(1);
    grdList2.setFixedCols(3);
    for (int c = 0; c < 7; ++c) {
        grdList2.setColWidth(c, widths2[c] * unit);
        grdList2.setColHidden(c, widths2[c] == 0);
    }
    mKey = name();
    std::string cardName;
    data::FncGetCreditName(0, mBook.card(), cardName);
    lblCreditNm.setCaption(cardName);
    lblKouzaNm.setCaption(mBook.kouzaName());
    // Has to come before fillGrids and showTotal, which read the lines, the revolving flag and the
    // amounts it sets.
    mBook.Load(keepsTotals());
    lblHikiDay.setCaption(rt::Format(rt::Day(mBook.payDate()), "#0"));
    fillGrids();
    showTotal();
    mActiveGrid = 0;
    mEditLimit = 0;
    shell::gSubForms->Add(*this);
    if (forms::Form* owner = mOwner.get()) owner->setEnabled(false);
}

void CreMeisai_frm::fillRow(int32_t row) {
    const int line = grdList1.rowData(row);
    for (int c = 1; c < 7; ++c) grdList1.setTextMatrix(row, c, "");
    // Row data 0 means no line belongs here, and the row stays blank.
    if (line == 0) return;
    const MeisaiLine& l = mBook.lineAt(line);
    grdList1.setTextMatrix(row, kMeisaiNo, std::to_string(row));
    // A deleted line keeps its number but shows empty cells, so its row remains available for a
    // new entry.
    if (l.state == kMeisaiDeleted) return;
    std::string name;
    if (l.code1 != 0) {
        data::FncGetHimokuName(4, l.kind, l.code1, l.code2, l.code3, name);
        grdList1.setTextMatrix(row, kMeisaiHimoku, rt::Trim(name));
    }
    grdList1.setTextMatrix(row, kMeisaiKai, rt::Format(l.no, "###"));
    // A line without a date shows blank cells instead of the date that serial 0 stands for.
    if (l.useDate != 0) {
        grdList1.setTextMatrix(row, kMeisaiYear, rt::Format(rt::Year(l.useDate), "####"));
        grdList1.setTextMatrix(row, kMeisaiMonth, rt::Format(rt::Month(l.useDate), "##"));
        grdList1.setTextMatrix(row, kMeisaiDay, rt::Format(rt::Day(l.useDate), "##"));
    }
    grdList1.setTextMatrix(row, kMeisaiAmount, rt::Format(l.amount, kAmountFormat));
}

void CreMeisai_frm::fillGrids() {
    grdList1.setHighLight(forms::kHighLightNever);
    grdList2.setHighLight(forms::kHighLightNever);
    // One row is taken by the headings: 49 lines fit the 50 starting rows, while 50 lines raise
    // the count to 51.
    if (mBook.lineCount() >= grdList1.rows()) grdList1.setRows(mBook.lineCount() + 1);
    for (int32_t r = 1; r < grdList1.rows(); ++r) {
        grdList1.setRowData(r, r <= mBook.lineCount() ? r : 0);
        fillRow(r);
    }
    for (int c = 0; c < 7; ++c) {
        grdList2.setTextMatrix(0, c, "");
        grdList2.setTextMatrix(1, c, "");
    }
    if (mBook.revoFlg() == 1) {
        grdList2.setTextMatrix(0, 1, "リボ利用支払い");
        grdList2.setTextMatrix(0, 2, "元金支払い");
        grdList2.setTextMatrix(0, 6, rt::Format(mBook.payLine().Kingaku, kAmountFormat));
        grdList2.setTextMatrix(1, 2, "手数料");
        grdList2.setTextMatrix(1, 6, rt::Format(mBook.feeLine().Kingaku, kAmountFormat));
        grdList2.setEnabled(true);
    } else {
        grdList2.setEnabled(false);
    }
}

void CreMeisai_frm::showTotal() {
    // Taken from the book rather than the cells, so a correction must reach the book before this
    // is called.
    lblTotal.setCaption(rt::Format(mBook.Total(), kAmountFormat));
}

void CreMeisai_frm::Btn_Click(int16_t index) {
    switch (index) {
        case 0:
            deleteLine();
            break;
        case 2:
            save();
            break;
        default:
            unload();
            break;
    }
}

void CreMeisai_frm::save() {
    const bool keeps = keepsTotals();
    int32_t total = 0;
    std::vector<int32_t> perCat;
    // On failure the window stays open with the corrections still in the book, so the user can try
    // again or cancel.
    if (!mBook.Save(keeps, total, perCat)) return;
    if (forms::Form* owner = mOwner.get()) {
        shell::callIf<shell::ICreMeisai>(owner,
                                         [&](shell::ICreMeisai& w) { w.CreMeisai(total, perCat); });
    }
    // Comes after the owner has received the total, because Form_Unload lets go of mOwner.
    unload();
}

void CreMeisai_frm::Form_Unload(int16_t& /*cancel*/) {
    // Windows registered under this one's name are closed before its own entry is removed.
    shell::gSubForms->AllClose(name());
    shell::gSubForms->Remove(name());
    // Enabled before the reference is dropped on the next line; the other way round the owner
    // would stay disabled.
    if (forms::Form* owner = mOwner.get()) owner->setEnabled(true);
    mOwner = forms::FormRef();
}

}  // namespace accounts
