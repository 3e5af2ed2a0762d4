/*
 * Shows the recycle kinds in a list and lets the user add, rename and delete them, storing each
 * change at once. Form_Load fills the list from the records and keeps each kind's code as item
 * data, which is how the handlers get from a selected row back to its record. Records pass through
 * the shared gRecycle fields and gBtrStat, so a handler fills or reads those fields right before
 * it writes. A stored change updates the list and is reported to the opener through Notify, and
 * closing sends a last report before the references are dropped.
 */
#include "environment/Recycle_frm.h"

#include <limits>

#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "environment/eco.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"

namespace environment {

namespace {

constexpr const char* kRecycleSection = "リサイクル種類";
constexpr int32_t kRecycleEditHeight = 3310;
constexpr int32_t kClientWidth = 2865;

}  // namespace

Recycle_frm::Recycle_frm() : Form("Recycle_frm") {
    setCaption("リサイクル種類");
    designControls();
    Load.connect([this] { Form_Load(); });
    QueryUnload.connect([this](int16_t& c, int16_t m) { Form_QueryUnload(c, m); });
    Unload.connect([this](int16_t& c) { Form_Unload(c); });
    List1.Click.connect([this] { List1_Click(); });
    insert.Click.connect([this] { insert_Click(); });
    update.Click.connect([this] { update_Click(); });
    del.Click.connect([this] { del_Click(); });
    btn2.Click.connect([this] { unload(); });
    // Enter is swallowed by zeroing the key code, so it never reaches the name box.
    Text1.KeyPress.connect([](int16_t& k) {
        if (k == 13) k = 0;
    });
    Text1.GotFocus.connect([this] { shell::SetImeOpen(Text1.hWnd(), 1); });
    Text1.LostFocus.connect([this] { shell::SetImeOpen(Text1.hWnd(), 0); });
}

void Recycle_frm::designControls() {
    List1.move(60, 60, 2745, 1800);
    btn1.setCaption("選択ﾓｰﾄﾞへ");
    btn1.move(60, 1920, 1500, 375);
    btn2.setCaption("閉じる");
    btn2.move(1620, 1920, 1185, 375);
    Text1.move(60, 2400, 2745, 330);
    insert.setCaption("追加");
    insert.move(60, 2820, 885, 375);
    update.setCaption("置換");
    update.move(990, 2820, 885, 375);
    del.setCaption("削除");
    del.move(1920, 2820, 885, 375);
    move(2000, 1500, kClientWidth, kRecycleEditHeight);
}

void Recycle_frm::Form_Load() {
    // The position is restored first and the size set afterwards, so the fixed layout size wins.
    shell::ReadFormPos(*this, kRecycleSection, 1500, 2000, height(), width(), shell::gSuitouIni);
    // Every opener edits; the selection mode is not offered.
    setHeight(shell::GetTwipsCaption() + shell::GetTwipsFrameY() + kRecycleEditHeight);
    setWidth(shell::GetTwipsFrameX() + kClientWidth);
    update.setEnabled(false);
    del.setEnabled(false);
    Text1.setText("");
    List1.clear();
    gRecycleKey.clear();
    gRecycleKey.setStoredKeyNumber(0);
    // Walks the kinds by key 0 until a read returns a non-zero status; that status is the normal
    // end of the loop, so it is reset afterwards.
    for (ReadFstRecycle(); data::gBtrStat == 0; ReadNxtRecycle()) {
        List1.addItem(gRecycleName);
        List1.setItemData(List1.newIndex(), gRecycleCode);
    }
    data::gBtrStat = 0;
    shell::SetMaxLenB(Text1, kRecycleNameBytes);
    btn1.setEnabled(false);
    shell::gSubForms->Add(*this);
}

// With no selection (index -1) the name box is emptied and both buttons go off. They also stay off
// for a kind whose name is blank.
void Recycle_frm::List1_Click() {
    const int at = List1.listIndex();
    Text1.setText(at >= 0 ? rt::Trim(List1.list(at)) : std::string());
    const bool named = !rt::Trim(Text1.text()).empty();
    update.setEnabled(named);
    del.setEnabled(named);
}

// Loads the record with this code into the shared gRecycle fields and makes it the current one,
// which the following update or delete works on. The status is cleared either way, so only the
// return value tells whether the kind exists.
bool Recycle_frm::ReadKind(int16_t code) {
    gRecycleKey.clear();
    data::putI16(gRecycleKey.data(), 0, code);
    gRecycleKey.setStoredKeyNumber(0);
    ReadEqRecycle();
    const bool found = data::gBtrStat == 0;
    data::gBtrStat = 0;
    return found;
}

void Recycle_frm::AfterChange() {
    Text1.setText("");
    List1.setListIndex(-1);
    update.setEnabled(false);
    del.setEnabled(false);
    if (Text1.visible()) Text1.setFocus();
}

// A new kind takes the highest stored code plus one: after 12 comes 13, and an empty file starts
// at 1. Deleting the highest kind therefore frees its code for the next insert.
void Recycle_frm::insert_Click() {
    const std::string name = rt::Trim(Text1.text());
    if (name.empty()) return;
    gRecycleKey.clear();
    gRecycleKey.setStoredKeyNumber(0);
    ReadLstRecycle();
    // Held in 32 bits so that 32767 + 1 is caught by the check below instead of wrapping when
    // narrowed.
    const int32_t code = data::gBtrStat == 0 ? gRecycleCode + 1 : 1;
    data::gBtrStat = 0;
    if (code > std::numeric_limits<int16_t>::max()) {
        shell::FncMsgBox("これ以上登録できません。", 48, "");
        return;
    }
    gRecycleCode = static_cast<int16_t>(code);
    gRecycleName = name;
    gRecycleKey.clear();
    data::putI16(gRecycleKey.data(), 0, gRecycleCode);
    gRecycleKey.setStoredKeyNumber(0);
    if (!WriteRecycle().failed()) {
        Notify(name, static_cast<int16_t>(code), 2);
        List1.addItem(name);
        List1.setItemData(List1.newIndex(), code);
    }
    data::gBtrStat = 0;
    AfterChange();
}

void Recycle_frm::update_Click() {
    const int at = List1.listIndex();
    const std::string name = rt::Trim(Text1.text());
    if (at < 0 || name.empty()) return;
    const auto code = static_cast<int16_t>(List1.itemData(at));
    // Must come before the name is assigned, because the read overwrites gRecycleName.
    if (!ReadKind(code)) return;
    gRecycleName = name;
    if (!UpdateRecycle().failed()) {
        List1.setList(at, name);
        // An open packaging window would otherwise offer, and store, the old name.
        Notify(name, code, 3);
    }
    data::gBtrStat = 0;
    AfterChange();
}

// Found by its code: two kinds may share a name, and the list loses the
// selected one.
void Recycle_frm::del_Click() {
    const int at = List1.listIndex();
    if (at < 0) return;
    const auto code = static_cast<int16_t>(List1.itemData(at));
    // A kind no longer in the file ends the handler here, leaving the list and the buttons as they
    // were.
    if (!ReadKind(code)) return;
    if (!DeleteRecycle().failed()) {
        Notify(rt::Trim(Text1.text()), code, 1);
        List1.removeItem(at);
        Text1.setText("");
    }
    data::gBtrStat = 0;
    insert.setEnabled(true);
    update.setEnabled(false);
    del.setEnabled(false);
    List1.setListIndex(-1);
    if (Text1.visible()) Text1.setFocus();
}

// The text and numbers are taken by value because RecycleNotify receives them by reference; what
// the opener writes into them stays in these copies. Without an opener nothing is sent.
void Recycle_frm::Notify(std::string text, int16_t code, int16_t syori) {
    forms::Form* opener = mOpener.get();
    if (opener == nullptr) return;
    shell::callIf<shell::IRecycleNotify>(
        opener, [&](shell::IRecycleNotify& w) { w.RecycleNotify(text, code, syori); });
}

// A failed save of the position is only reported; cancel stays untouched, so the window still
// closes.
void Recycle_frm::Form_QueryUnload(int16_t& /*cancel*/, int16_t /*mode*/) {
    if (!shell::WriteFormPos(*this, kRecycleSection, shell::gSuitouIni)) shell::ShowPlaceNotSaved();
}

// Reports the selected kind, or an empty name with code 0 when none is selected, as after every
// completed change. This has to happen before mOpener is cleared, since Notify sends nothing
// without it.
void Recycle_frm::Form_Unload(int16_t& /*cancel*/) {
    const int at = List1.listIndex();
    if (at >= 0)
        Notify(rt::Trim(List1.list(at)), static_cast<int16_t>(List1.itemData(at)), 4);
    else
        Notify("", 0, 4);
    if (forms::Form* menu = mReturnTo.get()) menu->setEnabled(true);
    mReturnTo = forms::FormRef();
    shell::SetImeOpen(Text1.hWnd(), 0);
    mOpener = forms::FormRef();
    shell::gSubForms->Remove(Keyget());
}

// One window serves every opening, which is why closing must drop the opener and menu of the last
// use.
Recycle_frm& theRecycleFrm() {
    static Recycle_frm window;
    return window;
}

}  // namespace environment
