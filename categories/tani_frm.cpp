/*
 * Lists the unit records and lets the user pick, add, replace or delete them through the shared
 * block gTaniBlk. Form_Load fills List1, each row carrying its record's code as item data; the
 * change handlers set up key and record in the block, call the file routine and alter the list
 * only if that call did not fail. Picks, changes and the closing go out through notify. Set
 * mHensyu before the window loads, since Form_Load derives the starting mode and the blank row
 * from it.
 */
#include "categories/tani_frm.h"

#include "categories/CHimoku.h"
#include "categories/basMaster.h"
#include "categories/cTani.h"
#include "data/basFile.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basMessage.h"
#include "shell/basString.h"
#include "shell/basWinApi.h"

namespace categories {

namespace {

constexpr const char* kTaniSection = "単位";
// Select mode ends between the controls: the mode buttons reach down to 1860 + 375 = 2235 and
// Text1 starts at 2400, so 2275 cuts off the editing part.
constexpr int32_t kSelectHeight = 2275;
constexpr int32_t kEditHeight = 3360;

// Decodes the whole field, so padding in the record stays in the row; the handlers trim a row's
// text before using it.
std::string unitText(const data::TaniRec& rec) {
    return rt::fromCp932Lenient(
        std::string_view(reinterpret_cast<const char*>(rec.text.data()), rec.text.size()));
}

void putTextKey(const std::string& text) {
    shell::StrToBytes(text, rt::Field(data::gTaniBlk.KeyBuf.data(), btr::KeyBuf::kKeyBytes),
                      kTaniWidth);
}

}  // namespace

// The window object outlives each unload, so mHensyu keeps its last value until a caller sets it
// again.
tani_frm& theTaniFrm() {
    static tani_frm window;
    return window;
}

tani_frm::tani_frm() : Form("tani_frm") {
    setCaption("単位");
    setBorderStyle(3);
    setClientSize(2850, 3405);
    List1.move(60, 90, 2715, 1620);
    btn1.setCaption("編集ﾓｰﾄﾞへ");
    btn1.move(90, 1860, 1170, 375);
    btn2.setCaption("閉じる");
    btn2.move(1590, 1860, 1170, 375);
    Text1.move(140, 2400, 2580, 315);
    cmdInsert.setCaption("追加");
    cmdInsert.move(90, 2880, 825, 375);
    cmdUpdate.setCaption("置換");
    cmdUpdate.move(1025, 2880, 825, 375);
    cmdDel.setCaption("削除");
    cmdDel.move(1950, 2880, 825, 375);
    Text1.setTabIndex(0);
    cmdInsert.setTabIndex(1);
    cmdUpdate.setTabIndex(2);
    cmdDel.setTabIndex(3);
    List1.setTabIndex(4);
    btn1.setTabIndex(5);
    btn2.setTabIndex(6);

    Load.connect([this] { Form_Load(); });
    QueryUnload.connect([this](int16_t& c, int16_t m) { Form_QueryUnload(c, m); });
    Unload.connect([this](int16_t& c) { Form_Unload(c); });
    btn1.Click.connect([this] { btn1_Click(); });
    btn2.Click.connect([this] { unload(); });
    List1.Click.connect([this] { List1_Click(); });
    cmdInsert.Click.connect([this] { cmdInsert_Click(); });
    cmdUpdate.Click.connect([this] { cmdUpdate_Click(); });
    cmdDel.Click.connect([this] { cmdDel_Click(); });
    // Form_Unload closes the IME as well, for a window that goes while Text1 still has the focus.
    Text1.GotFocus.connect([this] { shell::SetImeOpen(Text1.hWnd(), -1); });
    Text1.LostFocus.connect([this] { shell::SetImeOpen(Text1.hWnd(), 0); });
    Text1.KeyPress.connect([](int16_t& k) {
        if (k == 13) k = 0;
    });
}

void tani_frm::Form_Load() {
    shell::ReadFormPos(*this, kTaniSection, 1500, 2000, height(), width(), shell::gSuitouIni);
    // Set to the opposite of the wanted mode because btn1_Click toggles it: mHensyu 0 gives 1 here
    // and 0, select mode, after the call.
    mEditMode = mHensyu == 0 ? 1 : 0;
    btn1_Click();
    if (mHensyu == 0) {
        // Picking this row reports an empty text with code 0; in edit mode its empty text keeps
        // replace and delete disabled.
        List1.addItem(std::string(kTaniWidth, ' '));
        List1.setItemData(List1.newIndex(), 0);
    }
    data::gTaniBlk.KeyBuf.clear();
    data::gTaniBlk.KeyNo = 0;
    // Key 0 is the unit code, so rows follow code order. Any status other than kOk ends the fill,
    // not just the end of the file.
    for (data::ReadFstTani(); data::gBtrStat == btr::kOk; data::ReadNxtTani()) {
        List1.addItem(unitText(data::gTaniBlk.Rec));
        List1.setItemData(List1.newIndex(), data::gTaniBlk.Rec.code);
    }
    shell::SetMaxLenB(Text1, kTaniWidth);
    shell::gSubForms->Add(*this);
}

void tani_frm::btn1_Click() {
    const int32_t chrome = shell::GetTwipsCaption() + shell::GetTwipsFrameY();
    if (mEditMode == 0) {
        setHeight(chrome + kEditHeight);
        mEditMode = 1;
        btn1.setCaption("選択ﾓｰﾄﾞへ");
        // Replace and delete need a selected row with text, so they wait for List1_Click to enable
        // them.
        cmdDel.setEnabled(false);
        cmdUpdate.setEnabled(false);
    } else {
        setHeight(chrome + kSelectHeight);
        mEditMode = 0;
        btn1.setCaption("編集ﾓｰﾄﾞへ");
    }
    Text1.setText("");
}

// The cancel argument is left alone: a position that cannot be saved is reported but does not keep
// the window open.
void tani_frm::Form_QueryUnload(int16_t& /*cancel*/, int16_t /*mode*/) {
    if (!shell::WriteFormPos(*this, kTaniSection, shell::gSuitouIni)) shell::ShowPlaceNotSaved();
}

void tani_frm::Form_Unload(int16_t& /*cancel*/) {
    const int at = List1.listIndex();
    if (at >= 0) {
        notify(rt::Trim(List1.list(at)), static_cast<int16_t>(List1.itemData(at)), kSyoriClosed);
    } else {
        notify("", 0, kSyoriClosed);
    }
    shell::SetImeOpen(Text1.hWnd(), 0);
    shell::gSubForms->Remove(name());
}

// The parameters are copies, so the values the handlers still need for List1 stay intact whatever
// Notify does with its arguments.
void tani_frm::notify(std::string text, int16_t code, int16_t shori) {
    gTaniNotify->Notify(name(), text, code, shori);
}

// Hides instead of unloading, as the handlers go on to update List1 after this call.
void tani_frm::hideInPickerMode() {
    if (mHensyu == 0) hide();
}

void tani_frm::focusText() {
    if (visible() && Text1.effectivelyVisible() && Text1.effectivelyEnabled()) Text1.setFocus();
}

void tani_frm::List1_Click() {
    const int at = List1.listIndex();
    if (at < 0) return;
    const std::string text = rt::Trim(List1.list(at));
    if (mEditMode == 1) {
        Text1.setText(text);
        focusText();
        cmdUpdate.setEnabled(!text.empty());
        cmdDel.setEnabled(!text.empty());
        return;
    }
    // A pick hides the window whatever mHensyu is, unlike the change handlers, which go through
    // hideInPickerMode.
    notify(text, static_cast<int16_t>(List1.itemData(at)), kSyoriPicked);
    hide();
}

void tani_frm::cmdInsert_Click() {
    const std::string text = rt::Trim(Text1.text());
    if (text.empty()) return;
    int16_t code = 0;
    // Without a new code nothing is written and the typed text stays in place.
    if (!NewTaniCode(code)) return;
    auto& blk = data::gTaniBlk;
    shell::StrToBytes(text, rt::Field(blk.Rec.text), kTaniWidth);
    blk.Rec.code = code;
    rt::putInt16LE(rt::Field(blk.KeyBuf.data(), 2), code);
    blk.KeyNo = 0;
    if (!data::WriteTani().failed()) {
        notify(text, code, kSyoriAdded);
        hideInPickerMode();
        List1.addItem(text);
        List1.setItemData(List1.newIndex(), code);
        List1.setListIndex(List1.newIndex());
    }
    focusText();
}

void tani_frm::cmdUpdate_Click() {
    const int at = List1.listIndex();
    const std::string text = rt::Trim(Text1.text());
    if (at < 0 || text.empty()) return;
    auto& blk = data::gTaniBlk;
    blk.KeyBuf.clear();
    rt::putInt16LE(rt::Field(blk.KeyBuf.data(), 2), static_cast<int16_t>(List1.itemData(at)));
    blk.KeyNo = 0;
    // Fetches the stored record by the row's code, so that only its text is replaced and its code
    // is kept. Item data 7, for example, is searched as key bytes 07 00.
    data::ReadEqTani();
    if (data::gBtrStat != btr::kOk) return;
    shell::StrToBytes(text, rt::Field(blk.Rec.text), kTaniWidth);
    putTextKey(text);
    blk.KeyNo = 1;
    if (!data::UpdateTani().failed()) {
        notify(text, blk.Rec.code, kSyoriChanged);
        hideInPickerMode();
        List1.setList(at, text);
    }
    focusText();
}

void tani_frm::cmdDel_Click() {
    const int at = List1.listIndex();
    if (at < 0) return;
    const std::string text = rt::Trim(List1.list(at));
    auto& blk = data::gTaniBlk;
    blk.KeyBuf.clear();
    putTextKey(text);
    blk.KeyNo = 1;
    // Looks the record up by text through key 1, where cmdUpdate_Click goes by code; the code
    // reported afterwards comes from the record block, not from the row.
    data::ReadEqTani();
    if (data::gBtrStat != btr::kOk) return;
    if (!data::DeleteTani().failed()) {
        notify(text, blk.Rec.code, kSyoriDeleted);
        hideInPickerMode();
        List1.removeItem(at);
        Text1.setText("");
    }
    cmdInsert.setEnabled(true);
    cmdUpdate.setEnabled(false);
    cmdDel.setEnabled(false);
    focusText();
}

}  // namespace categories
