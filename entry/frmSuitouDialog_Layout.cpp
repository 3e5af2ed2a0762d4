// The entry card's fields: where they stand, which are enabled by the owner's
// columns, how a held line is shown, a cleared card, and the pick lists.
#include "entry/frmSuitouDialog.h"

#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "entry/basNarabi.h"
#include "platform/base/Bytes.h"
#include "platform/base/Format.h"
#include "shell/basNendoList.h"
#include "shell/basSkinImages.h"

namespace entry {

namespace {

// Caption of the last row in the lists that lead to a register. Code recognises the row by its
// item data -1 and its last position, not by this text.
constexpr const char* kEditRow = "<<編集>>";
constexpr std::int32_t kLabelLeft = 3960;
constexpr std::int32_t kFieldLeft = 5040;

// A row the card selects itself is set with the list disabled, so that the
// list's click handler stays idle; the list keeps the state it had.
void selectQuietly(forms::ListControl& list, int index) {
    const bool wasEnabled = list.enabled();
    // cboKouza_Click tests enabled() before it calls the transfer picker, so an account the card
    // selects itself does not bring the picker up.
    list.setEnabled(false);
    list.setListIndex(index);
    list.setEnabled(wasEnabled);
}

// The caption sits 40 units below the top of its row so that it lines up with the field beside it:
// a row at 600 gets its label at 640.
void label(forms::Label& l, const char* caption, std::int32_t left, std::int32_t top,
           std::int32_t width = 1000) {
    l.setCaption(caption);
    l.move(left, top + 40, width, 270);
}

// Gives the position of the first item with this code, or -1 if there is none. For the account
// lists this is also the combo row, because FillKouzaCombos puts no extra row in front.
int indexOfCode(const PickList& list, std::int16_t code) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].code == code) return static_cast<int>(i);
    return -1;
}

// Builds a list as an optional first row with data 0, the items with their codes, and an optional
// edit row with data -1. Three cards with first row and edit row give rows 0 to 4: row 0 is cash,
// rows 1 to 3 the cards, row 4 the edit row. The click and focus handlers tell the rows apart by
// these data values.
void fillWithEdges(forms::ComboBox& combo, const PickList& list, const char* first, bool editRow) {
    combo.clear();
    // A null pointer means no first row at all, while an empty string still adds a blank row with
    // data 0, which the unit and packaging lists use for "none chosen".
    if (first != nullptr) {
        combo.addItem(first);
        combo.setItemData(combo.newIndex(), 0);
    }
    for (const PickItem& item : list) {
        combo.addItem(item.name);
        combo.setItemData(combo.newIndex(), item.code);
    }
    if (editRow) {
        combo.addItem(kEditRow);
        combo.setItemData(combo.newIndex(), -1);
    }
}

}  // namespace

void frmSuitouDialog::designFields() {
    cboDate.add(0).setStyle(2);
    cboDate(0).move(kFieldLeft, 120, 2280, 300);
    cmdDate.add(0).setCaption("<");
    cmdDate(0).move(7380, 105, 420, 330);
    cmdDate.add(1).setCaption(">");
    cmdDate(1).move(7830, 105, 420, 330);
    lblYoubi.move(8340, 160, 420, 270);

    label(lblTeki, "費　目", kLabelLeft, 600);
    // The name label draws the box itself: created before the frame, it
    // would lie under an opaque one.
    lblArea.add(0).setBackStyle(0);
    // The frame takes the same rectangle as lblTekiyou, and a click on either leads to the same
    // handler.
    lblArea(0).move(kFieldLeft, 600, 4620, 360);
    lblTekiyou.setBorderStyle(1);
    lblTekiyou.setBackColor(forms::kWindowBackground);
    lblTekiyou.move(kFieldLeft, 600, 4620, 360);
    imgHimoku.add(0).move(kFieldLeft, 990, 4620, 240);
    imgHimoku(0).setPicture(forms::Picture{shell::SkinFolder() + "cardhint0.png"});
    imgHimoku.add(1).move(kFieldLeft, 990, 4620, 240);
    imgHimoku(1).setPicture(forms::Picture{shell::SkinFolder() + "cardhint1.png"});
    // Both hint pictures lie on the same spot, so one of them starts hidden.
    imgHimoku(1).setVisible(false);

    label(lblKingaku, "金　額", kLabelLeft, 1320);
    txtKingaku.setAlignment(forms::kAlignRight);
    txtKingaku.setMaxLength(9);
    txtKingaku.move(kFieldLeft, 1320, 2100, 330);
    sotozeiButton.design(7260, 1320, 720, 330);
    dentakuButton.design(8100, 1320, 480, 330);

    label(lblBank, "取　扱", kLabelLeft, 1800);
    cboCredit.setStyle(2);
    cboCredit.move(kFieldLeft, 1800, 3000, 300);
    // The three account lists share one place with cboCredit. SubDispLine, SelectKouza and
    // ClearDialogControls set their visibility so that one of the four shows.
    for (std::int16_t i = 0; i < 3; ++i) {
        cboKouza.add(i).setStyle(2);
        cboKouza(i).move(kFieldLeft, 1800, 3000, 300);
    }

    label(lblBikou, "備　考", kLabelLeft, 2280);
    cboBikou.move(kFieldLeft, 2280, 3720, 300);
    bikouButton.design(8880, 2265, 780, 330);

    label(lblPullDate, "消費期限", kLabelLeft, 2760);
    for (std::int16_t i = 0; i < 2; ++i) {
        // The boxes are locked against typing and left out of the tab order; the date changes
        // through the steppers, the calendar or the Delete key.
        txtPullDate.add(i).setLocked(true);
        txtPullDate(i).setTabStop(false);
        // The range runs to both sides of 0, where ResetSteppers puts the position, so a stepper
        // can move either way. The position is no date part; scrPullDate_Change only compares it
        // with the last one.
        scrPullDate.add(i).setMin(-999);
        scrPullDate(i).setMax(999);
    }
    txtPullDate(0).move(kFieldLeft, 2760, 1260, 330);
    scrPullDate(0).move(6330, 2745, 255, 360);
    txtPullDate(1).move(6660, 2760, 600, 330);
    scrPullDate(1).move(7290, 2745, 255, 360);
    kigenButton.design(7680, 2760, 480, 330);

    label(lblRyo, "購入量", kLabelLeft, 3240);
    txtRyo.setAlignment(forms::kAlignRight);
    txtRyo.setMaxLength(6);
    txtRyo.move(kFieldLeft, 3240, 1260, 330);
    label(lblTani, "単　位", 6480, 3240, 840);
    cboTani.setStyle(2);
    cboTani.move(7380, 3240, 2280, 300);

    label(lblPack, "容器包装", kLabelLeft, 3720);
    cboPack.setStyle(2);
    cboPack.move(kFieldLeft, 3720, 2520, 300);
    label(lblPackNum, "容器数", 7680, 3720, 840);
    txtPackNum.setAlignment(forms::kAlignRight);
    txtPackNum.setMaxLength(6);
    txtPackNum.move(8580, 3720, 1080, 330);
}

// ---- Field states --------------------------------------------------------------------------

void frmSuitouDialog::EnableGroup(std::initializer_list<forms::Control*> controls, bool on) {
    for (forms::Control* c : controls) c->setEnabled(on);
}

// Mode 0 enables each field whose column has a width in the current ledger's view; a column of
// width 0 counts as hidden. Any other mode disables all these fields, whatever the columns.
void frmSuitouDialog::SubFieldEnable(std::int16_t mode) {
    const std::int16_t view = mSuitouType == 0 ? kViewSuitou : kViewKouza;
    auto shown = [&](const char* caption) { return mode == 0 && ColumnWidth(view, caption) != 0; };
    EnableGroup({&lblTeki, &lblArea(0), &lblTekiyou}, shown("費目"));
    // The one amount box serves both income and expense, so it needs both columns: if either has
    // width 0, the amount and its two buttons are disabled.
    const bool amount = shown("収入") && shown("支出");
    EnableGroup({&lblKingaku, &txtKingaku}, amount);
    sotozeiButton.setEnabled(amount);
    dentakuButton.setEnabled(amount);
    EnableGroup({&lblBank, &cboCredit, &cboKouza(0), &cboKouza(1), &cboKouza(2)},
                shown(mSuitouType == 0 ? "ｸﾚｼﾞｯﾄ･口座" : "口座"));
    const bool remark = shown("備考");
    EnableGroup({&lblBikou, &cboBikou}, remark);
    bikouButton.setEnabled(remark);
    if (remark) {
        // Face 2 is the resting state. Face 0 comes to the front only for a remark that is not
        // empty and not yet in mBikouList, the same rule cboBikou_Change applies while typing.
        bikouButton.bringToFront(2);
        const std::string text = rt::Trim(cboBikou.text());
        bool listed = false;
        for (const PickItem& item : mBikouList) listed = listed || item.name == text;
        if (!text.empty() && !listed) bikouButton.bringToFront(0);
    } else if (mode == 0 || mSuitouType == 0) {
        // Reached with the remark disabled. With a nonzero mode and a nonzero mSuitouType neither
        // branch runs, and the button keeps the face it had.
        bikouButton.bringToFront(2);
    }
    const bool pull = shown("済み/消費期限日");
    EnableGroup({&lblPullDate, &txtPullDate(0), &txtPullDate(1), &scrPullDate(0), &scrPullDate(1)},
                pull);
    kigenButton.setEnabled(pull);
    EnableGroup({&lblRyo, &txtRyo}, shown("購入量"));
    EnableGroup({&lblTani, &cboTani}, shown("単位"));
    EnableGroup({&lblPack, &cboPack}, shown("容器包装"));
    EnableGroup({&lblPackNum, &txtPackNum}, shown("容器数"));
}

// Copies the held line into the controls. Zero amounts, zero quantities and empty names are
// skipped rather than blanked, so the card has to be cleared first if values of an earlier line
// must not remain.
void frmSuitouDialog::SubDispLine() {
    shell::SetDateCombo(cboDate(0), mFrDate, mToDate);
    const bool oneDay = mFrDate == mToDate;
    // With a period of a single day there is no other day to step to.
    cmdDate(0).setEnabled(!oneDay);
    cmdDate(1).setEnabled(!oneDay);
    std::int32_t date = mLine.date;
    if (date < mFrDate || date > mToDate) date = mSuitouType == 0 ? data::gDate : data::gKDate;
    // A working date outside the loaded period (it cannot be chosen) falls
    // back to the period's first day.
    if (date < mFrDate || date > mToDate) date = mFrDate;
    // The list holds one row per day from mFrDate, so the row is the distance in days: a date four
    // days after the first selects row 4. The checks above keep the result from going negative or
    // past the period.
    if (cboDate(0).listCount() > 0) cboDate(0).setListIndex(static_cast<int>(date - mFrDate));

    lblTekiyou.setCaption(rt::Trim(mLine.himokuName));
    if (mLine.amount != 0) txtKingaku.setText(rt::Format(mLine.amount, "###,###,###,##0"));

    switch (FncLayoutNo()) {
        case 0:
        case 1:
            // The layout number gives the starting choice only. SelectKouza then switches to the
            // list that really holds the code, and leaves this choice standing if neither does.
            cboKouza(0).setVisible(FncLayoutNo() == 0);
            cboKouza(1).setVisible(FncLayoutNo() == 1);
            cboKouza(2).setVisible(false);
            cboCredit.setVisible(false);
            SelectKouza(mLine.kouzaCode, 0);
            break;
        case 2: {
            for (std::int16_t i = 0; i < 3; ++i) cboKouza(i).setVisible(false);
            cboCredit.setVisible(true);
            // The card is looked up by the name in the line, not by its code. A name no longer in
            // the list leaves the selection as it was.
            const std::string name = rt::Trim(mLine.kouzaName);
            if (!name.empty()) {
                const int row = cboCredit.findItem(name);
                if (row >= 0) selectQuietly(cboCredit, row);
            }
            break;
        }
        case 3:
            for (std::int16_t i = 0; i < 3; ++i) cboKouza(i).setVisible(false);
            cboCredit.setVisible(true);
            if (cboCredit.listCount() > 0) selectQuietly(cboCredit, 0);
            // Row 0 is the cash row, and here it is fixed. SubFieldEnable(0) would enable the list
            // again if it ran after this with the column shown.
            cboCredit.setEnabled(false);
            break;
        case 4: {
            cboKouza(0).setVisible(false);
            cboKouza(1).setVisible(false);
            cboKouza(2).setVisible(true);
            cboCredit.setVisible(false);
            SelectKouza(mLine.kouzaCode, 1);
            // Stays 0 if the owner does not offer IProGetFurikaeKouza.
            std::int16_t other = 0;
            shell::callIf<shell::IProGetFurikaeKouza>(
                mOwner.get(), [&](auto& w) { other = w.ProGetFurikaeKouza(); });
            // A transfer has two sides, and code1 tells which one this line is: 5 means the first,
            // otherwise the second. With account 3 on the line and 7 as the other, code1 5 gives
            // the pair 3 and 7, code1 6 gives 7 and 3.
            mFurikaeCode1 = mLine.code1 == 5 ? mLine.kouzaCode : other;
            mFurikaeCode2 = mLine.code1 == 5 ? other : mLine.kouzaCode;
            data::FncGetKouzaName(1, mFurikaeCode1, mFurikaeName1);
            data::FncGetKouzaName(1, mFurikaeCode2, mFurikaeName2);
            break;
        }
        default:
            break;
    }

    cboBikou.setText(rt::Trim(mLine.bikou));
    if (mSub.useByDate != 0) ShowPullDate(mSub.useByDate);
    if (mLine.quantity > 0) txtRyo.setText(rt::Format(mLine.quantity, "###,###,###,##0"));
    auto selectName = [](forms::ComboBox& list, const std::string& name) {
        if (name.empty()) return;
        // The bound leaves out the last row, which is the edit row: with a blank row, two units
        // and the edit row, only rows 0 to 2 are compared. An unknown name selects nothing.
        for (int i = 0; i + 1 < list.listCount(); ++i) {
            if (list.list(i) == name) {
                list.setListIndex(i);
                return;
            }
        }
    };
    selectName(cboTani, rt::Trim(mLine.unit));
    selectName(cboPack, rt::Trim(mSub.packName));
    if (mSub.containers > 0) txtPackNum.setText(rt::Format(mSub.containers, "###,###,###,##0"));
}

void frmSuitouDialog::ClearDialogControls() {
    ResetSteppers();
    lblTekiyou.setCaption("");
    txtKingaku.setText("");
    if (cboCredit.listCount() > 0) cboCredit.setListIndex(0);
    // Cleared quietly, as any row the card sets itself. Index -1 means no account is chosen.
    for (std::int16_t i = 0; i < 3; ++i) selectQuietly(cboKouza(i), -1);
    ShowPullDate(-1);
    txtRyo.setText("");
    cboTani.setListIndex(-1);
    cboPack.setListIndex(-1);
    txtPackNum.setText("");
    cboBikou.setText("");
    const bool cash = mSuitouType == 0;
    // Until a line is displayed, the cash ledger shows the card list and the other ledger the
    // first account list.
    cboKouza(0).setVisible(!cash);
    cboKouza(1).setVisible(false);
    cboKouza(2).setVisible(false);
    cboCredit.setVisible(cash);
}

// ---- Lists ---------------------------------------------------------------------------------

void frmSuitouDialog::FillKouzaCombos() {
    // Ordinary accounts come first and assets after them. SelectKouza computes its row in the
    // combined list from this order, so the two must change together.
    PickList both = mKouzaList;
    both.insert(both.end(), mAssetList.begin(), mAssetList.end());
    fillWithEdges(cboKouza(0), mKouzaList, nullptr, true);
    fillWithEdges(cboKouza(1), mAssetList, nullptr, true);
    fillWithEdges(cboKouza(2), both, nullptr, true);
}

void frmSuitouDialog::FillCreditCombo() {
    fillWithEdges(cboCredit, mCreditList, "現金", true);
    selectQuietly(cboCredit, 0);
}

// Selects the account with this code. Mode 0 uses the separate lists and shows the one that holds
// it; any other mode uses the combined list cboKouza(2).
void frmSuitouDialog::SelectKouza(std::int16_t code, std::int16_t mode) {
    const int ordinary = indexOfCode(mKouzaList, code);
    const int asset = indexOfCode(mAssetList, code);
    if (mode == 0) {
        // An unknown code changes neither selection nor visibility in this mode. In the combined
        // mode the list is still shown, only without a new selection.
        if (ordinary < 0 && asset < 0) return;
        // A code found in both lists is taken as an ordinary account.
        const std::int16_t shown = ordinary >= 0 ? 0 : 1;
        selectQuietly(cboKouza(shown), ordinary >= 0 ? ordinary : asset);
        cboKouza(shown).setVisible(true);
        cboKouza(shown == 0 ? 1 : 0).setVisible(false);
        cboKouza(2).setVisible(false);
        cboCredit.setVisible(false);
        return;
    }
    cboKouza(0).setVisible(false);
    cboKouza(1).setVisible(false);
    cboCredit.setVisible(false);
    cboKouza(2).setVisible(true);
    if (ordinary >= 0) {
        selectQuietly(cboKouza(2), ordinary);
    } else if (asset >= 0) {
        // Assets follow all ordinary accounts: with 4 ordinary accounts, the asset at position 2
        // is row 6.
        selectQuietly(cboKouza(2), static_cast<int>(mKouzaList.size()) + asset);
    }
}

void frmSuitouDialog::FillBikouCombo() {
    // No edit row here: new remarks are typed into the box and registered with bikouButton.
    fillWithEdges(cboBikou, mBikouList, nullptr, false);
}

void frmSuitouDialog::FillTaniCombo() {
    // The blank first row carries data 0, which cboTani_Click stores as an empty unit.
    fillWithEdges(cboTani, mTaniList, "", true);
}

void frmSuitouDialog::FillPackCombo() {
    fillWithEdges(cboPack, mPackList, "", true);
}

}  // namespace entry
