// The card register's buttons: saving a new or changed card, a new entry,
// cancelling a card, the unsaved-changes question and the revolving terms.
#include "accounts/Seam.h"
#include "accounts/SetCredit_frm.h"
#include "accounts/basRevoFile.h"
#include "accounts/frmRevo.h"
#include "platform/base/Bytes.h"
#include "platform/base/Utf8.h"
#include "shell/basModalShow.h"

namespace accounts {
namespace {

constexpr std::size_t kNameChars = 16;
constexpr const char* kMissingNew = "全ての項目に入力をおこなってください";
constexpr const char* kMissing = "全ての項目に入力を行なってください";
constexpr const char* kSameName = "同じ名前のクレジットがすでに登録されています。";

void say(const char* text) {
    shell::FncMsgBox(text, 0, "");
}

}  // namespace

void SetCredit_frm::Btn_Click(int16_t index) {
    switch (index) {
        case 0:
            cancelCard();
            break;
        case 1:
            // Goes on only when there was nothing to save, the save succeeded or the user gave up
            // the changes; the same holds for closing below.
            if (askUnsaved()) newCard();
            break;
        case 2:
            saveCard();
            break;
        case 3:
            if (askUnsaved()) unload();
            break;
        default:
            break;
    }
}

bool SetCredit_frm::saveCard() {
    // The list selection alone decides: with no entry selected the fields are a new card,
    // otherwise they replace the selected one.
    return List.listIndex() < 0 ? saveNewCard() : saveChangedCard();
}

bool SetCredit_frm::saveNewCard() {
    if (forms::Control* field = unfilledField()) {
        refuse(kMissingNew, field);
        return false;
    }
    const std::string name = rt::Trim(txt.text());
    if (rt::utf8Length(name) > kNameChars) {
        refuse("クレジット名は８桁以内にして下さい。", &txt);
        return false;
    }
    // 0 is the code of a card not yet saved, so no stored card is meant to be left out of the
    // comparison.
    if (seam::creditNameTaken(name, 0)) {
        refuse(kSameName, &txt);
        return false;
    }
    // All-zero terms would fail every schedule, so a new card is checked as a
    // changed one is.
    if (Check1.value() == forms::kChecked) SubRevoCheck();
    // Built after SubRevoCheck, which may untick Check1; card.revo is read from that box. The card
    // goes into AddCredit with code 0, and the list entry uses the code it holds afterwards.
    CreditRec card = cardOfFields();
    const int16_t status = AddCredit(card, card.revo == 1);
    if (status == -1) say("これ以上クレジットカードを登録できません。");
    if (status != 0) return false;
    List.addItem(card.name);
    List.setItemData(List.newIndex(), card.code);
    afterSave();
    notify(List.text(), card.code, 2);
    return true;
}

bool SetCredit_frm::saveChangedCard() {
    if (forms::Control* field = unfilledField()) {
        refuse(kMissing, field);
        return false;
    }
    const int at = List.listIndex();
    CreditRec card = cardOfFields();
    // Two cards of one name would share one payment category.
    if (seam::creditNameTaken(card.name, card.code)) {
        refuse(kSameName, &txt);
        return false;
    }
    if (Check1.value() == forms::kChecked) SubRevoCheck();
    // The card was built before SubRevoCheck ran, so the flag is read again in case the check has
    // unticked the box.
    card.revo = Check1.value() == forms::kChecked ? 1 : 0;
    switch (ChangeCredit(card, card.revo == 1)) {
        case CreditChangeResult::Cancelled:
            say("このクレジットカードは解約されています");
            return false;
        case CreditChangeResult::NotStored:
            return false;
        case CreditChangeResult::Added:
            List.addItem(card.name);
            List.setItemData(List.newIndex(), card.code);
            afterSave();
            notify(List.text(), card.code, 2);
            return true;
        case CreditChangeResult::Changed:
            List.setList(at, card.name);
            afterSave();
            notify(card.name, card.code, 3);
            return true;
    }
    return false;
}

void SetCredit_frm::afterSave() {
    SubDataClear();
    SubRevoClear();
    Btn(0).setEnabled(false);
    // Dropping the selection makes the next save a new card, because saveCard goes by the list
    // index. List_Click ignores -1, so the emptied fields stay empty.
    List.setListIndex(-1);
    if (visible() && txt.effectivelyVisible() && txt.effectivelyEnabled()) txt.setFocus();
}

void SetCredit_frm::newCard() {
    SubDataClear();
    SubRevoClear();
    List.setListIndex(-1);
    Btn(0).setEnabled(false);
    if (visible() && txt.effectivelyVisible() && txt.effectivelyEnabled()) txt.setFocus();
}

void SetCredit_frm::cancelCard() {
    const int at = List.listIndex();
    if (at >= 0) {
        const auto code = static_cast<int16_t>(List.itemData(at));
        CreditRec card;
        // The record is read afresh, so that a card already cancelled on file is refused before
        // the user is asked.
        if (seam::creditReadEq(code, card) != 0) {
            say("情報の取得に失敗しました。");
            return;
        }
        if (card.kaiyaku == 1) {
            say("既に解約されています。");
            return;
        }
        if (shell::FncMsgBox("このクレジットカードを解約します。解約後は復活することできません。"
                             "解約しますか？",
                             1, "解約") != 1)
            return;
        if (CancelCredit(code) == CreditCancelResult::Cancelled) {
            // The text is taken before the entry is removed. The card then reappears at the end
            // with the mark, as Form_Load would place it, while the notice carries the name as it
            // stood in the list before.
            const std::string text = List.list(at);
            List.removeItem(at);
            List.addItem(kCancelledMark + text);
            List.setItemData(List.newIndex(), code);
            notify(text, code, 1);
            SubDataClear();
            SubRevoClear();
        }
    }
    Btn(0).setEnabled(false);
    if (visible() && txt.effectivelyVisible() && txt.effectivelyEnabled()) txt.setFocus();
}

bool SetCredit_frm::askUnsaved() {
    if (!mChanged) return true;
    switch (shell::FncMsgBox("登録されていないクレジットカードデータがあります。登録しますか？",
                             35 + forms::kYesAtSessionEnd, "")) {
        // 6 saves first and 7 goes on without saving; any other answer stops the pressed button's
        // action and keeps the fields.
        case 6:
            if (forms::Control* field = unfilledField()) {
                refuse(kMissing, field);
                return false;
            }
            // A save a check refused keeps the fields, so nothing typed is lost.
            return saveCard();
        case 7:
            return true;
        default:
            return false;
    }
}

void SetCredit_frm::cmdRevo_Click() {
    frmRevo& w = theRevo();
    // A card not yet saved is passed as 0. The dialog is modal, so SubRevoCheck below judges the
    // terms as they stand once it has closed.
    w.setCCode(selectedCode());
    w.show(forms::kModal, this);
    SubRevoCheck();
    markChanged();
}

void SetCredit_frm::SubRevoCheck() {
    RevoTerms terms;
    GetCredit2Vars(terms);
    // Rate and Upto[1] are needed in both cases; Payment 0 also needs Pay[1], any other Payment
    // needs Teiritu. With Payment 0, Rate 15, Upto[1] 100000 and Pay[1] 0 the terms are
    // incomplete, so the box is unticked and the card is saved without the revolving option.
    bool clear = terms.Rate == 0;
    if (terms.Payment == 0) {
        clear = clear || terms.Upto[1] == 0 || terms.Pay[1] == 0;
    } else {
        clear = clear || terms.Upto[1] == 0 || terms.Teiritu == 0;
    }
    if (!clear) return;
    Check1.setValue(forms::kUnchecked);
    cmdRevo.setEnabled(false);
    markChanged();
}

}  // namespace accounts
