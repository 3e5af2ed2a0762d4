// The entry card's account or card, remark, quantity, unit and packaging
// fields: what a choice writes into the line, the registers opened from a
// list's last row, and their change notices.
#include <optional>

#include "categories/basMaster.h"
#include "entry/SuitouDialogHooks.h"
#include "entry/basNarabi.h"
#include "entry/frmSuitouDialog.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Format.h"
#include "shell/Notify.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"

namespace entry {

namespace {

// True only for a selected last row with data -1. The test for i >= 0 comes first, so itemData is
// not asked when nothing is selected or the list is empty.
bool onEditRow(const forms::ComboBox& list) {
    const int i = list.listIndex();
    return i >= 0 && i == list.listCount() - 1 && list.itemData(i) == -1;
}

// Returns the first row with exactly this text, or -1. It searches every row, the edit row
// included.
int rowOfText(const forms::ComboBox& list, const std::string& text) {
    for (int i = 0; i < list.listCount(); ++i)
        if (list.list(i) == text) return i;
    return -1;
}

}  // namespace

void frmSuitouDialog::connectListEvents() {
    cboKouza.connect(&forms::Control::Click, [this](std::int16_t i) { cboKouza_Click(i); });
    cboKouza.connect(&forms::Control::LostFocus, [this](std::int16_t i) { cboKouza_LostFocus(i); });
    cboCredit.Click.connect([this] { cboCredit_Click(); });
    cboCredit.LostFocus.connect([this] { cboCredit_LostFocus(); });
    cboBikou.Change.connect([this] { cboBikou_Change(); });
    // Picking a remark from the list runs the same handler as typing one, so the line and the
    // button's face follow either way.
    cboBikou.Click.connect([this] { cboBikou_Change(); });
    cboBikou.GotFocus.connect([this] { shell::SetImeOpen(cboBikou.hWnd(), 1); });
    bikouButton.onAct([this] { RegisterBikou(); });
    cboTani.Click.connect([this] { cboTani_Click(); });
    cboPack.Click.connect([this] { cboPack_Click(); });
    for (forms::TextBox* box : {&txtRyo, &txtPackNum}) {
        // Enter is swallowed in both key events by setting the code to 0 through the reference.
        box->KeyDown.connect([](std::int16_t& code, std::int16_t) {
            if (code == forms::kKeyReturn) code = 0;
        });
        box->KeyPress.connect([](std::int16_t& ascii) {
            if (ascii == forms::kKeyReturn) ascii = 0;
        });
    }
    txtRyo.GotFocus.connect([this] { NumberBox_GotFocus(txtRyo, mLine.quantity); });
    txtPackNum.GotFocus.connect([this] { NumberBox_GotFocus(txtPackNum, mSub.containers); });
    txtRyo.LostFocus.connect([this] {
        // SubChangeRyo writes the accepted figure back into its argument, so it needs a string of
        // its own here; the result is not used further.
        std::string text = txtRyo.text();
        SubChangeRyo(text);
    });
    txtPackNum.LostFocus.connect([this] { SubChangePackNum(txtPackNum.text()); });
    lblTekiyou.MouseMove.connect(
        [this](std::int16_t, std::int16_t, float, float) { lblTekiyou_MouseMove(); });
    // The caption, the name and the frame around it act as one click target for the category.
    lblTeki.Click.connect([this] { lblTekiyou_Click(); });
    lblTekiyou.Click.connect([this] { lblTekiyou_Click(); });
    lblArea.connect(&forms::Control::Click, [this](std::int16_t) { lblTekiyou_Click(); });
    btnHensyu.Click.connect([this] { btnHensyu_Click(); });
    btnPrint.Click.connect([this] { btnPrint_Click(); });
}

// ---- Account and card ------------------------------------------------------------------------

void frmSuitouDialog::SetKouzaField(std::int16_t code, const std::string& name) {
    mLine.kouzaCode = code;
    const char* row = mSuitouType == 0 ? "ｸﾚｼﾞｯﾄ･口座" : "口座";
    // The account name is fitted to the data length of its column, and that column has a different
    // caption in each ledger.
    mLine.kouzaName =
        FixedText(name, ColumnDataLength(mSuitouType == 0 ? kViewSuitou : kViewKouza, row));
}

// A card shares kouzaName with the accounts, so this overwrites any account name the line held.
// Code 0 with an empty name stands for cash.
void frmSuitouDialog::SetCreditField(std::int16_t code, const std::string& name) {
    mLine.creditCode = code;
    mLine.kouzaName = FixedText(name, ColumnDataLength(kViewSuitou, "ｸﾚｼﾞｯﾄ･口座"));
}

void frmSuitouDialog::OpenRegister(bool opened) {
    // The card is disabled only if a register really opened. The register's notice with number 4
    // enables it again, so a register that sent none would leave the card disabled.
    if (opened) setEnabled(false);
}

void frmSuitouDialog::cboKouza_Click(std::int16_t index) {
    forms::ComboBox& list = cboKouza(index);
    if (onEditRow(list)) {
        // Added before the register opens, so that the card already receives its notices;
        // KouzaNotify removes it again on number 4.
        shell::gKouzaNotify->Add(*this);
        const auto& show = suitouDialogHooks().showKouzaRegister;
        // Lists 0 and 1 pass their own index as text. The combined list passes "0" and sets the
        // last argument instead. If no hook is set, nothing opens and the card stays enabled.
        OpenRegister(show && show(*this, index == 2 ? "0" : std::to_string(index), index == 2));
        return;
    }
    // Past this point the click belongs to a transfer line (kind 2, code1 5 or 6) in the ledger of
    // type 1. A disabled list means selectQuietly is setting the row, so no picker may open.
    if (!list.enabled() || list.listIndex() < 0 || mSuitouType != 1 || mLine.kind != 2 ||
        (mLine.code1 != 5 && mLine.code1 != 6))
        return;
    // The counter account is the other side of the pair: if the line is the first side (code1 5),
    // it is mFurikaeCode2.
    const std::int16_t counter = mLine.code1 == 5 ? mFurikaeCode2 : mFurikaeCode1;
    const auto& picker = suitouDialogHooks().showTransferPicker;
    // With a fixed mBankCode the picker gets that account and the chosen row's code is not stored.
    // Without one, the chosen account goes into the line first and is then passed on.
    if (mBankCode != 0) {
        if (picker) picker(*this, 1, mLine.code1, mBankCode, counter);
    } else {
        mLine.kouzaCode = static_cast<std::int16_t>(list.itemData(list.listIndex()));
        if (picker) picker(*this, 0, mLine.code1, mLine.kouzaCode, counter);
    }
}

void frmSuitouDialog::cboKouza_LostFocus(std::int16_t index) {
    const forms::ComboBox& list = cboKouza(index);
    const int i = list.listIndex();
    // The account enters the line when the list loses focus. No selection, a code of 0 and the
    // edit row's -1 leave the line as it is.
    if (i < 0 || list.itemData(i) <= 0) return;
    SetKouzaField(static_cast<std::int16_t>(list.itemData(i)), list.list(i));
}

void frmSuitouDialog::cboCredit_Click() {
    // Only the edit row acts on a click; a card or cash is taken over in cboCredit_LostFocus.
    if (cboCredit.listIndex() <= 0 || !onEditRow(cboCredit)) return;
    shell::gCreditNotify->Add(*this);
    const auto& show = suitouDialogHooks().showCreditRegister;
    OpenRegister(show && show(*this));
}

void frmSuitouDialog::cboCredit_LostFocus() {
    const int i = cboCredit.listIndex();
    if (i < 0) return;
    const std::int32_t code = cboCredit.itemData(i);
    // Only codes above 0 are cards and 0 is cash: the "<<編集>>" row (-1)
    // that the register leaves behind changes nothing.
    if (code > 0) {
        SetCreditField(static_cast<std::int16_t>(code), cboCredit.list(i));
    } else if (code == 0) {
        SetCreditField(0, "");
    }
}

// Takes the picker's answer. Both sides are kept for the next opening, while the line itself gets
// only its own side: with codes 3 and 7, code1 5 stores 3 and any other stores 7.
void frmSuitouDialog::Kouza2Notify(std::string& sMessage1, std::string& sMessage2,
                                   std::int16_t& Code1, std::int16_t& Code2) {
    mFurikaeCode1 = Code1;
    mFurikaeCode2 = Code2;
    mFurikaeName1 = sMessage1;
    mFurikaeName2 = sMessage2;
    const bool source = mLine.code1 == 5;
    mLine.kouzaCode = source ? Code1 : Code2;
    mLine.kouzaName =
        FixedText(source ? sMessage1 : sMessage2, ColumnDataLength(kViewKouza, "口座"));
    // SelectKouza sets the row quietly; an ordinary selection here could open the picker once
    // more.
    SelectKouza(mLine.kouzaCode, 1);
}

void frmSuitouDialog::KouzaNotify(std::string& pMessage, std::int16_t& pKouzaCode,
                                  std::int16_t& pShoriNo, std::int16_t& pOpt) {
    // Numbers 1 to 3 reload the accounts, refill the lists and pass the notice to the owner.
    // Number 4 ends the register's session. Other numbers are ignored.
    if (pShoriNo >= 1 && pShoriNo <= 3) {
        LoadKouzaList();
        std::int32_t n = 0;
        // n only takes the counts and is not read afterwards; the lists carry their own size.
        GetKouzaList(mKouzaList, n, mAssetList, n);
        FillKouzaCombos();
        shell::callIf<shell::IKouzaNotify>(
            mOwner.get(), [&](auto& w) { w.KouzaNotify(pMessage, pKouzaCode, pShoriNo, pOpt); });
    } else if (pShoriNo == 4) {
        for (std::int16_t i = 0; i < 3; ++i) {
            if (!cboKouza(i).visible()) continue;
            // Only the first visible list is looked at. Taking it off the edit row leaves no
            // account selected, so cboKouza_LostFocus will not touch the line.
            if (onEditRow(cboKouza(i))) cboKouza(i).setListIndex(-1);
            break;
        }
        shell::gKouzaNotify->Remove(mKey);
        setEnabled(true);
    }
}

void frmSuitouDialog::CreditNotify(std::string& pMessage, std::int16_t& pCreditCode,
                                   std::int16_t& pShoriNo) {
    if (pShoriNo >= 1 && pShoriNo <= 3) {
        data::LoadCreditList();
        std::int32_t n = 0;
        data::GetCreditList(mCreditList, n);
        // Refilling also puts the selection back on the cash row.
        FillCreditCombo();
        shell::callIf<shell::ICreditNotify>(
            mOwner.get(), [&](auto& w) { w.CreditNotify(pMessage, pCreditCode, pShoriNo); });
    } else if (pShoriNo == 4) {
        // Row 0 is cash. cboCredit_Click returns at once for it, so this does not open the
        // register again.
        if (onEditRow(cboCredit)) cboCredit.setListIndex(0);
        shell::gCreditNotify->Remove(mKey);
        setEnabled(true);
    }
}

// ---- Remark ------------------------------------------------------------------------------------

void frmSuitouDialog::cboBikou_Change() {
    mLine.bikou = FixedText(cboBikou.text(), ColumnDataLength(kViewSuitou, "備考"));
    bikouButton.bringToFront(2);
    // The trimmed text is used only for the comparison with the list; the line got the text as
    // typed, fitted to the column.
    const std::string text = rt::Trim(cboBikou.text());
    if (text.empty()) return;
    for (const PickItem& item : mBikouList)
        if (item.name == text) return;
    bikouButton.bringToFront(0);
}

void frmSuitouDialog::RegisterBikou() {
    const std::string text = rt::Trim(cboBikou.text());
    if (text.empty()) {
        bikouButton.bringToFront(2);
        return;
    }
    const std::int16_t code = categories::FncAddBikou(text, ColumnDataLength(kViewSuitou, "備考"));
    // A code of 0 or less means the remark was not added. Face 0 stays in front, so the button can
    // be pressed again.
    if (code <= 0) {
        bikouButton.bringToFront(0);
        return;
    }
    cboBikou.addItem(text);
    cboBikou.setItemData(cboBikou.newIndex(), code);
    // The new remark goes into the combo and into mBikouList as well. Without the second,
    // cboBikou_Change would go on treating it as unlisted.
    mBikouList.push_back({code, text});
    bikouButton.bringToFront(2);
    std::string message = text;
    // The notice takes its arguments by reference, so the numbers need variables.
    std::int16_t zero = 0, added = 2;
    shell::callIf<shell::IBikouNotify>(mOwner.get(),
                                       [&](auto& w) { w.BikouNotify(message, zero, added); });
}

// ---- Quantity and count -----------------------------------------------------------------------

void frmSuitouDialog::NumberBox_GotFocus(forms::TextBox& box, std::int32_t value) {
    // While the box has the focus the figure stands without separators: 1234 shown as "1,234"
    // becomes "1234". It is then selected whole, so typing replaces it. A value of 0 leaves the
    // text alone.
    if (value > 0) box.setText(rt::Format(value, "########0"));
    box.setSelStart(0);
    box.setSelLength(static_cast<int>(box.text().size()));
    shell::SetImeOpen(box.hWnd(), 0);
}

// A quantity or a count that is no whole number is refused with the keys
// back in its box, which shows the figure kept.
bool frmSuitouDialog::TakeTypedWhole(forms::TextBox& box, const std::string& text,
                                     std::int32_t& field) {
    std::int32_t value = 0;
    const char* refusal = TypedWholeRefusal(ReadTypedWhole(text, value));
    // The field changes only when the text is accepted, and the box is rewritten from the field in
    // either case. With 12 held and a refused entry, the box shows "12" again and the result is
    // false.
    if (refusal == nullptr) field = value;
    box.setText(field == 0 ? "" : rt::Format(field, "###,###,##0"));
    if (refusal == nullptr) return true;
    shell::FncRefuse(box, refusal);
    // Back in the box the figure is there to be typed over, as on any entry.
    if (box.hasFocus()) NumberBox_GotFocus(box, field);
    return false;
}

void frmSuitouDialog::SubChangeRyo(std::string& pRyo) {
    // On success the caller's text becomes the plain digits of the stored quantity; on refusal it
    // stays as passed in.
    if (TakeTypedWhole(txtRyo, pRyo, mLine.quantity)) pRyo = std::to_string(mLine.quantity);
}

void frmSuitouDialog::SubChangePackNum(const std::string& text) {
    TakeTypedWhole(txtPackNum, text, mSub.containers);
}

// ---- Unit and packaging -----------------------------------------------------------------------

void frmSuitouDialog::cboTani_Click() {
    const int i = cboTani.listIndex();
    if (i > 0 && onEditRow(cboTani)) {
        shell::gTaniNotify->Add(*this);
        const auto& show = suitouDialogHooks().showTaniRegister;
        OpenRegister(show && show(*this));
        return;
    }
    // Data 0 marks the blank row. It and a missing selection both store an empty unit.
    const bool named = i >= 0 && cboTani.itemData(i) != 0;
    mLine.unit = FixedText(named ? cboTani.list(i) : "", ColumnDataLength(kViewSuitou, "単位"));
}

void frmSuitouDialog::cboPack_Click() {
    const int i = cboPack.listIndex();
    if (i > 0 && onEditRow(cboPack)) {
        // No notify list is joined here, and PackNotify accordingly removes the card from none.
        const auto& show = suitouDialogHooks().showPackRegister;
        OpenRegister(show && show(*this));
        return;
    }
    if (i >= 0 && cboPack.itemData(i) != 0) {
        SetPackField(cboPack.list(i), static_cast<std::int16_t>(cboPack.itemData(i)));
    } else {
        SetPackField("", 0);
    }
}

// Keeps packaging and container count in step: code 0 means no packaging and brings the count back
// to 0.
void frmSuitouDialog::SetPackField(const std::string& name, std::int16_t code) {
    if (code != 0) {
        mSub.packName = name;
        mSub.packCode = code;
        // A newly chosen packaging starts with one container, but a count already entered is kept:
        // 3 stays 3 when the packaging changes.
        if (mSub.containers == 0) {
            mSub.containers = 1;
            txtPackNum.setText("1");
        }
        return;
    }
    mSub.packName.clear();
    mSub.packCode = 0;
    if (mSub.containers != 0) {
        mSub.containers = 0;
        txtPackNum.setText("");
    }
}

// Number 1 only refills the list. Numbers 2 and 3 refill it and select the unit named in the
// message. Number 4 selects it without a refill, leaves the notify list and enables the card.
void frmSuitouDialog::TaniNotify(std::string& pMessage, std::int16_t&, std::int16_t& pShoriNo) {
    if (pShoriNo < 1 || pShoriNo > 4) return;
    if (pShoriNo <= 3) {
        LoadTaniList();
        std::int32_t n = 0;
        GetTaniList(mTaniList, n);
        FillTaniCombo();
        if (pShoriNo == 1) return;
    }
    const std::string name = rt::Trim(pMessage);
    // An empty name, or one not in the list, clears the selection.
    cboTani.setListIndex(name.empty() ? -1 : rowOfText(cboTani, name));
    if (pShoriNo == 4) {
        shell::gTaniNotify->Remove(mKey);
        setEnabled(true);
    }
}

// Follows the same numbers as TaniNotify, for the packaging list.
void frmSuitouDialog::PackNotify(std::string& pMessage, std::int16_t&, std::int16_t& pShoriNo,
                                 std::string&, float&) {
    if (pShoriNo < 1 || pShoriNo > 4) return;
    if (pShoriNo <= 3) {
        LoadPackList();
        std::int32_t n = 0;
        GetPackList(mPackList, n);
        FillPackCombo();
        if (pShoriNo == 1) return;
    }
    const std::string name = rt::Trim(pMessage);
    cboPack.setListIndex(name.empty() ? -1 : rowOfText(cboPack, name));
    if (pShoriNo == 4) setEnabled(true);
}

}  // namespace entry
