// The automatic-entry window's list and editor: filling the list, showing an
// entry, and the empty editor of a new one.
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "postings/basJidou.h"
#include "postings/frmJidou.h"

namespace postings {

namespace {

// The list box item with that ItemData, -1 when none; `skip` is passed over.
int itemWithData(const forms::ListControl& list, int32_t data, int skip = -1) {
    for (int i = 0; i < list.listCount(); ++i)
        if (i != skip && list.itemData(i) == data) return i;
    return -1;
}

}  // namespace

// Takes the four category values in the order b0, w5, w3, w1 of a record, which is also the order
// of mKind and mCode1 to mCode3, so stored entries and the editor's pick are named alike.
std::string frmJidou::himokuName(int16_t kind, int16_t code1, int16_t code2, int16_t code3) const {
    std::string name;
    data::FncGetHimokuName(4, kind, code1, code2, code3, name);
    return rt::Trim(name);
}

// Each row carries the entry's code as ItemData. selectedCode, List1_Click and deleteEntry find
// the record by that code and not by the row's position or text, which two entries may share.
void frmJidou::FillJidouList() {
    List1.clear();
    data::gJidouBlk.KeyNo = 0;
    for (data::ReadFstJidou(); data::gBtrStat == 0; data::ReadNxtJidou()) {
        const data::JidouRec e = gJidou();
        List1.addItem(himokuName(e.b0, e.w5, e.w3, e.w1));
        List1.setItemData(List1.newIndex(), e.code);
    }
}

// 0 means that no row is chosen; saveEntry passes it on to SaveJidou as it is.
int16_t frmJidou::selectedCode() const {
    const int at = List1.listIndex();
    return at >= 0 ? static_cast<int16_t>(List1.itemData(at)) : int16_t{0};
}

// A combo box without a choice leaves its field at JidouInput's default. Amount and quantity go on
// as typed text. A transfer's accounts are not taken from here: they stand in mKouza and mKouza2.
JidouInput frmJidou::editorInput() {
    JidouInput in;
    if (cmb(0).listIndex() >= 0) in.day = static_cast<int16_t>(cmb(0).itemData(cmb(0).listIndex()));
    if (cmb(2).listIndex() >= 0)
        in.startMonth = static_cast<int16_t>(cmb(2).itemData(cmb(2).listIndex()));
    if (Combo1.listIndex() >= 0)
        in.kouza = static_cast<int16_t>(Combo1.itemData(Combo1.listIndex()));
    // A lone minus sign is no quantity: the box is emptied as it is stored.
    if (rt::Trim(txtRyo.text()) == "-") txtRyo.setText("");
    in.quantity = txtRyo.text();
    in.amount = txtKingaku.text();
    in.unit = cmbTani.text();
    in.bikou = txtBikou.text();
    return in;
}

// Reads the shared record gJidou(), so the entry must already be loaded there, as List1_Click does
// through ShowStoredEntry.
void frmJidou::ShowJidouEntry() {
    const data::JidouRec& e = gJidou();
    txtBikou.setText(rt::Trim(rt::BytesToStr(rt::ConstField(e.bikou.data(), e.bikou.size()))));
    txtKingaku.setText(std::to_string(e.d31));
    txtRyo.setText(std::to_string(e.d17));
    // Day and start month count from 1 while the rows count from 0: b39 = 25 chooses row 24. This
    // needs the rows to stand in order from 1. A value outside the list leaves the box as it was.
    if (e.b39 >= 1 && e.b39 <= cmb(0).listCount()) cmb(0).setListIndex(e.b39 - 1);
    if (e.b40 >= 1 && e.b40 <= cmb(2).listCount()) cmb(2).setListIndex(e.b40 - 1);
    // The record keeps the unit as fixed-length text and not as a code, so it is looked up by its
    // trimmed text. A unit no longer in the box gives -1, no choice.
    const std::string unit = rt::Trim(rt::BytesToStr(rt::ConstField(e.unit.data(), e.unit.size())));
    int unitAt = -1;
    for (int i = 0; i < cmbTani.listCount() && unitAt < 0; ++i)
        if (rt::Trim(cmbTani.list(i)) == unit) unitAt = i;
    cmbTani.setListIndex(unitAt);
}

void frmJidou::List1_Click() {
    const int at = List1.listIndex();
    if (at < 0) return;
    // On success the entry stands in gJidou(), which ShowJidouEntry reads, and in mShown, which
    // deleteEntry uses later for its question.
    if (ShowStoredEntry(static_cast<int16_t>(List1.itemData(at)))) {
        ShowJidouEntry();
        const data::JidouRec e = mShown;
        lblHimoku.setCaption(himokuName(e.b0, e.w5, e.w3, e.w1));
        Btn(0).setEnabled(true);
        if (!IsJidouTransfer(e.b0, e.w5)) {
            showKouzaBox(false);
            // The last item, "<<編集>>", has ItemData 0. It is skipped so that an entry with w7 = 0
            // cannot land on it, since choosing it makes Combo1_Click open the account register.
            Combo1.setListIndex(itemWithData(Combo1, e.w7, Combo1.listCount() - 1));
        } else {
            std::string own;
            const int ownAt = e.w7 != 0 ? itemWithData(Combo1, e.w7) : -1;
            if (ownAt >= 0) own = Combo1.list(ownAt);
            lblKouza.setCaption(own);
            mKouza = e.w7;
            mKouza2 = 0;
            showKouzaBox(true);
            // The partner is the other half of the transfer. Without a row for it, mKouza2 stays 0
            // and the label shows this entry's own account alone.
            const int partnerAt = itemWithData(List1, e.pairCode, at);
            if (partnerAt >= 0) {
                // The partner is read into the same gJidou() buffer, so the shown entry is set
                // aside here and put back once the partner's values are taken.
                const data::JidouRec kept = gJidou();
                data::SetCodeKey(data::gJidouBlk, 0, e.pairCode);
                data::ReadEqJidou();
                if (data::gBtrStat == 0) {
                    const data::JidouRec& p = gJidou();
                    mKind2 = p.b0;
                    mCode1_2 = p.w5;
                    mCode2_2 = p.w3;
                    mCode3_2 = p.w1;
                    mKouza2 = p.w7;
                    const int otherAt = itemWithData(Combo1, p.w7);
                    if (otherAt >= 0) {
                        // A partner with w5 = 6 is the receiving side, so the entry's own account
                        // comes first: own A and partner B give A over B, while w5 = 5 gives B
                        // over A.
                        const std::string other = Combo1.list(otherAt);
                        // The account the money leaves is always on the first line.
                        lblKouza.setCaption(p.w5 == 6 ? own + "\r" + other : other + "\r" + own);
                    }
                }
                gJidou() = kept;
            }
        }
    }
    // Filling the boxes can run their handlers, which call markChanged, so the flag is cleared
    // after everything else.
    mChanged = 0;
}

void frmJidou::ClearJidouEntry() {
    cmb(0).setListIndex(-1);
    cmbTani.setListIndex(-1);
    // The month counts from 1 and the rows from 0: a start month of 4 chooses row 3.
    if (data::gStartMonth >= 1 && data::gStartMonth <= cmb(2).listCount())
        cmb(2).setListIndex(data::gStartMonth - 1);
    if (Combo1.listCount() > 0) Combo1.setListIndex(0);
    txtBikou.setText("");
    txtKingaku.setText("");
    txtRyo.setText("");
    lblHimoku.setCaption("");
    lblKouza.setCaption("");
    // mCode1 has to return to 0 here, because TekiyouNotify refuses a transfer category while it
    // holds anything else.
    mKind = mCode1 = mCode2 = mCode3 = 0;
    mKind2 = mCode1_2 = mCode2_2 = mCode3_2 = 0;
    // A new transfer starts without accounts: the last pick's pair would be
    // saved silently under an empty account box.
    mKouza = mKouza2 = 0;
    // With no row chosen selectedCode gives 0, so the next save no longer points at the entry
    // shown before.
    List1.setListIndex(-1);
    mShown = data::JidouRec{};
    data::JidouRec& e = gJidou();
    e.b0 = e.w5 = e.w3 = e.w1 = 0;
    Btn(0).setEnabled(false);
    mChanged = 0;
}

}  // namespace postings
