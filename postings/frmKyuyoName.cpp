/*
 * Edits the stored earners through a list and a text box, and tells the rest of the program about
 * each change. Loading fills the list from storage with the earner's code as item data, and a
 * click copies the name into the box that add and rename read. A successful change sends its
 * notice (1 delete, 2 add, 3 rename) and then unloads the window, which sends notice 4 from
 * Form_Unload, so one change gives two notices. The single static instance keeps its fields
 * between openings, so loading sets the list, buttons and layout afresh.
 */
#include "postings/frmKyuyoName.h"

#include "platform/base/Bytes.h"
#include "postings/KyuyoNameBook.h"
#include "shell/Notify.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"
#include "shell/basWinApi.h"

namespace postings {

namespace {

constexpr const char* kNameSection = "給与名前";
constexpr const char* kTooMany = "名前を登録できるのは5人までです。";
constexpr const char* kTaken = "同じ名前がすでに登録されています。";
constexpr const char* kPosted = "この給与明細は出納帳へ転記されているので削除することはできません";
constexpr const char* kAskDelete =
    "削除すると、過去の給与明細の設定も全て削除されます。\r\n削除を続けてよろしいですか？";
constexpr int32_t kEditHeight = 3345;
constexpr int32_t kSelectHeight = 3800;

}  // namespace

frmKyuyoName& theKyuyoName() {
    static frmKyuyoName window;
    return window;
}

frmKyuyoName::frmKyuyoName() : Form("frmKyuyoName") {
    setCaption("給与明細の名前");
    setBorderStyle(3);
    setClientSize(2880, kEditHeight);
    List1.move(60, 90, 2760, 1620);
    btn1.move(105, 1845, 1215, 370);
    btn1.setVisible(false);
    btn2.setCaption("閉じる");
    btn2.move(1560, 1845, 1215, 370);
    Text1.move(90, 2400, 1800, 315);
    cmdInsert.setCaption("追加");
    cmdUpdate.setCaption("置換");
    cmdDel.setCaption("削除");
    int32_t left = 75;
    for (forms::CommandButton* b : {&cmdInsert, &cmdUpdate, &cmdDel}) {
        b->move(left, 2880, 810, 370);
        left += 975;
    }
    // The steps of 975 put the buttons at 75, 1050 and 2025. The last is drawn back to 1965 so
    // that it ends at 2775, level with the right edge of 閉じる.
    cmdDel.setLeft(1965);
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &List1, &Text1, &cmdInsert, &cmdUpdate, &cmdDel, &btn1, &btn2})
        c->setFontName("ＭＳ ゴシック");
    Text1.setTabIndex(0);
    cmdInsert.setTabIndex(1);
    cmdUpdate.setTabIndex(2);
    cmdDel.setTabIndex(3);
    List1.setTabIndex(4);
    btn2.setTabIndex(5);

    Load.connect([this] { Form_Load(); });
    QueryUnload.connect([this](int16_t& c, int16_t m) { Form_QueryUnload(c, m); });
    Unload.connect([this](int16_t& c) { Form_Unload(c); });
    List1.Click.connect([this] { List1_Click(); });
    cmdInsert.Click.connect([this] { cmdInsert_Click(); });
    cmdUpdate.Click.connect([this] { cmdUpdate_Click(); });
    cmdDel.Click.connect([this] { cmdDel_Click(); });
    btn1.Click.connect([this] { btn1_Click(); });
    btn2.Click.connect([this] { unload(); });
    Text1.GotFocus.connect([this] { shell::SetImeOpen(Text1.hWnd(), -1); });
    Text1.LostFocus.connect([this] { shell::SetImeOpen(Text1.hWnd(), 0); });
    Text1.KeyPress.connect([](int16_t& key) {
        if (key == 13) key = 0;
    });
}

void frmKyuyoName::SetForm(forms::Form& frm) {
    mOwner = forms::FormRef(frm);
}

void frmKyuyoName::Form_Load() {
    shell::ReadFormPos(*this, kNameSection, 1500, 2000, height(), width(), shell::gSuitouIni);
    // btn1_Click switches away from the layout in mLayoutFlg, so the flag is first set to the
    // opposite of the one wanted: mHensyu 1 gives 0 here, and the call ends in the edit layout
    // with the flag at 1. It runs after the position is read, so the height it sets is the one
    // that stays.
    mLayoutFlg = mHensyu == 0 ? 1 : 0;
    btn1_Click();
    btn1.setVisible(false);
    List1.clear();
    for (const KyuyoEarner& n : ReadKyuyoNames()) {
        List1.addItem(n.name);
        List1.setItemData(List1.newIndex(), n.code);
    }
    cmdUpdate.setEnabled(false);
    cmdDel.setEnabled(false);
    cmdInsert.setEnabled(List1.listCount() != kKyuyoNameMax);
    shell::SetMaxLenB(Text1, kKyuyoNameBytes);
    shell::gSubForms->Add(*this);
}

// The layout switch: the edit layout is the shorter window.
void frmKyuyoName::btn1_Click() {
    // The constants are client heights, while setHeight takes the whole window, so caption and
    // frame are added.
    const int32_t frame = shell::GetTwipsCaption() + shell::GetTwipsFrameY();
    if (mLayoutFlg == 0) {
        setHeight(kEditHeight + frame);
        mLayoutFlg = 1;
        btn1.setCaption("選択ﾓｰﾄﾞへ");
        cmdDel.setEnabled(false);
        cmdUpdate.setEnabled(false);
    } else {
        setHeight(kSelectHeight + frame);
        mLayoutFlg = 0;
        btn1.setCaption("編集ﾓｰﾄﾞへ");
    }
    Text1.setText("");
}

void frmKyuyoName::Form_QueryUnload(int16_t& /*cancel*/, int16_t /*mode*/) {
    // A failed save only brings up a message; cancel is left alone and the window still closes.
    if (!shell::WriteFormPos(*this, kNameSection, shell::gSuitouIni)) shell::ShowPlaceNotSaved();
}

void frmKyuyoName::Form_Unload(int16_t& /*cancel*/) {
    const int at = List1.listIndex();
    // This goes out on every close. A rename or delete has emptied the box and dropped the
    // selection by then, so the notice carries an empty name and code 0.
    notify(rt::Trim(Text1.text()), at >= 0 ? static_cast<int16_t>(List1.itemData(at)) : 0, 4);
    shell::SetImeOpen(Text1.hWnd(), 0);
    shell::gSubForms->Remove(name());
    mOwner = forms::FormRef();
}

void frmKyuyoName::notify(const std::string& name, int16_t code, int16_t syori) {
    // The relay's receivers take their arguments by reference, so they are given local copies and
    // the caller's name cannot change.
    std::string message = name;
    shell::gKyuyoMeiNotify->Notify("", message, code, syori);
}

void frmKyuyoName::List1_Click() {
    const int at = List1.listIndex();
    // With nothing selected the box is emptied, which in turn disables 置換 and 削除.
    Text1.setText(at >= 0 ? rt::Trim(List1.list(at)) : std::string());
    const bool picked = !rt::Trim(Text1.text()).empty();
    cmdUpdate.setEnabled(picked);
    cmdDel.setEnabled(picked);
}

void frmKyuyoName::cmdInsert_Click() {
    if (List1.listCount() >= kKyuyoNameMax) {
        shell::FncMsgBox(kTooMany, 0, "");
        return;
    }
    const std::string text = rt::Trim(Text1.text());
    if (text.empty()) return;
    // Two earners of one name would share their categories: deleting one
    // would take the other's with it.
    if (KyuyoNameTaken(text, -1)) {
        shell::FncMsgBox(kTaken, 0, "");
        return;
    }
    const int16_t code = NewKyuyoNameCode();
    // If storing fails, the window stays open with the text in place and no notice is sent.
    if (!AddKyuyoName(code, text)) return;
    notify(text, code, 2);
    unload();
}

void frmKyuyoName::cmdUpdate_Click() {
    const int at = List1.listIndex();
    const std::string text = rt::Trim(Text1.text());
    // The selected row gives the code and the box gives the new name, so both are needed.
    if (at < 0 || text.empty()) return;
    const auto code = static_cast<int16_t>(List1.itemData(at));
    // The same name again stays allowed: it rebuilds the earner's categories.
    if (KyuyoNameTaken(text, code)) {
        shell::FncMsgBox(kTaken, 0, "");
        return;
    }
    if (!RenameKyuyoName(code, text)) return;
    notify(text, code, 3);
    Text1.setText("");
    cmdDel.setEnabled(false);
    List1.setListIndex(-1);
    unload();
}

void frmKyuyoName::cmdDel_Click() {
    const int at = List1.listIndex();
    if (at < 0 || rt::Trim(Text1.text()).empty()) return;
    // The name comes from the list because the box may have been edited since the click; the box
    // only has to be filled.
    const std::string shown = rt::Trim(List1.list(at));
    const auto code = static_cast<int16_t>(List1.itemData(at));
    if (KyuyoNamePosted(shown, code)) {
        shell::FncMsgBox(kPosted, 0, "");
        return;
    }
    // Style 1 shows OK and Cancel, and an answer of 2 is Cancel.
    if (shell::FncMsgBox(kAskDelete, 1, "") == 2) return;
    if (!DeleteKyuyoName(shown, code)) return;
    List1.removeItem(at);
    Text1.setText("");
    cmdDel.setEnabled(false);
    List1.setListIndex(-1);
    notify(shown, code, 1);
    unload();
}

}  // namespace postings
