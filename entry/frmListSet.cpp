/*
 * Edits the shown and hidden columns of one menu as two list boxes, with each column's width kept
 * as the item data of its entry. Choosing a menu fills both lists from the ini section of that
 * name; moving, reordering and typing a width change only the lists until WriteNarabi turns them
 * back into keys. mWidthIndex remembers which shown entry the width box belongs to, so a typed
 * width is stored before entries are hidden or reordered. Choosing another menu writes the one
 * being left, and OK writes the current one.
 */
#include "entry/frmListSet.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "data/basTable.h"
#include "entry/basCellEntry.h"
#include "entry/basNarabi.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/ini/Ini.h"
#include "shell/Notify.h"
#include "shell/basIni.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"
#include "shell/basWinApi.h"
#include "shell/frmMain.h"

namespace entry {

namespace {

// These two columns keep their width and cannot be hidden, though the up and down buttons still
// move them.
bool fixedColumn(const std::string& caption) {
    const std::string c = rt::Trim(caption);
    return c == "日付" || c == "月";
}

}  // namespace

frmListSet& theListSet() {
    static frmListSet window;
    return window;
}

frmListSet::frmListSet() : Form("frmListSet") {
    setCaption("項目の並び替え");
    setBorderStyle(3);
    setClientSize(6600, 5400);
    lbl.add(0).move(120, 180, 900, 300);
    lbl(0).setCaption("メニュー");
    cmb.move(1080, 120, 2400, 300);
    // Both frames already exist here: the initialisers of List0 and List1 create them through
    // frame().
    fra(0).move(120, 600, 2760, 4080);
    fra(0).setCaption("表示しない項目");
    fra(1).move(3000, 600, 3480, 4080);
    fra(1).setCaption("表示する項目");
    List0.move(120, 300, 2520, 3120);
    List1.move(120, 300, 2160, 3120);
    Btn.add(0, &fra(0)).move(120, 3510, 2520, 420);
    Btn(0).setCaption("表示する→");
    Btn.add(1, &fra(1)).move(120, 3510, 2160, 420);
    Btn(1).setCaption("←表示しない");
    btn2.add(0).move(2400, 300, 960, 420);
    btn2(0).setCaption("上へ");
    btn2.add(1).move(2400, 780, 960, 420);
    btn2(1).setCaption("下へ");
    lbl.add(1, &fra(1)).move(2400, 1500, 960, 270);
    lbl(1).setCaption("表示幅");
    Sizetxt.move(2400, 1800, 600, 330);
    lbl.add(2, &fra(1)).move(3060, 1830, 400, 270);
    lbl(2).setCaption("文字");
    btn3.add(0).move(4080, 4860, 1140, 420);
    btn3(0).setCaption("OK");
    btn3.add(1).move(5340, 4860, 1140, 420);
    btn3(1).setCaption("ｷｬﾝｾﾙ");

    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int16_t& c) { Form_Unload(c); });
    cmb.Click.connect([this] { cmb_Click(); });
    List0.Click.connect([this] { listClick(0); });
    List1.Click.connect([this] { listClick(1); });
    Btn.connect(&forms::Control::Click, [this](int16_t i) { moveItem(i); });
    btn2.connect(&forms::Control::Click, [this](int16_t i) { swap(i); });
    Sizetxt.GotFocus.connect([this] { shell::SetImeOpen(Sizetxt.hWnd(), 0); });
    Sizetxt.KeyPress.connect([](int16_t& k) { shell::KeyChkNum(k, 0); });
    Sizetxt.KeyDown.connect([this](int16_t& k, int16_t) { Sizetxt_KeyDown(k); });
    Sizetxt.LostFocus.connect([this] { (void)storeWidth(); });
    btn3.connect(&forms::Control::Click, [this](int16_t i) {
        // The order is written before the owner is told, so that the new settings are in place by
        // then. Cancel skips both, but a menu left earlier through the combo has already been
        // written.
        if (i == 0) {
            WriteNarabi();
            forms::Form* owner = mOwner.get();
            shell::callIf<shell::IPosNotify>(owner, [](auto& w) { w.PosNotify(); });
        }
        unload();
        // The hub that opened the column window comes back in front.
        if (forms::Form* hub = forms::runtime().findForm("frmSuitouSet");
            hub != nullptr && hub->loaded()) {
            hub->show(forms::kModeless);
        }
    });
}

void frmListSet::SetForm(forms::Form& frm) {
    mOwner = forms::FormRef(frm);
}

void frmListSet::Form_Load() {
    data::SetFormCenter(*this, 2);
    SetNarabiViews();
    cmb.clear();
    for (int i = 1; i <= 2; ++i) {
        cmb.addItem(shell::ReadIniStr("メニュー", "項目" + std::to_string(i),
                                      gNarabiViews[static_cast<std::size_t>(i)], 256,
                                      shell::gSuitouIni));
    }
    // With no section name, the Click raised by the next line loads the first menu without writing
    // anything first.
    mSection.clear();
    cmb.setListIndex(0);
    shell::gSubForms->Add(*this);
    shell::SetMaxLenB(Sizetxt, 2);
}

void frmListSet::Form_Unload(int16_t& /*cancel*/) {
    shell::gSubForms->Remove(name());
    mNames.clear();
    mSection.clear();
    mWidthIndex = -1;
}

void frmListSet::cmb_Click() {
    // mSection still names the menu whose entries are in the lists, so they are written before
    // being cleared.
    if (!mSection.empty()) WriteNarabi();
    List0.clear();
    List1.clear();
    std::vector<std::string> captions;
    std::vector<int16_t> widths;
    int16_t count = 0;
    GetNarabiDefault(static_cast<int16_t>(cmb.listIndex() + 1), captions, widths, count);
    mNames.assign(static_cast<std::size_t>(count) + 1, std::string());
    const std::string section = rt::Trim(cmb.text());
    for (int p = 1; p <= count; ++p) {
        int k = shell::ReadIniInt(section, "順番" + std::to_string(p), p, shell::gSuitouIni);
        // A stored number out of range falls back to the position itself: with 8 columns, a 12 at
        // position 3 becomes 3.
        if (k < 1 || k > count) k = p;
        // The default has the stored form of caption, width and flag, so a shown column "摘要" 12
        // wide reads "摘要,12:1".
        const std::string def = captions[static_cast<std::size_t>(p)] + "," +
                                std::to_string(widths[static_cast<std::size_t>(p)]) + ":1";
        const std::string value =
            shell::ReadIniStr(section, "項目" + std::to_string(k), def, 127, shell::gSuitouIni);
        std::string caption;
        int16_t width = 9;
        int16_t visible = 1;
        SplitNarabiItem(value, caption, width, visible);
        mNames[static_cast<std::size_t>(k)] = caption;
        forms::ListBox& list = visible == 1 ? List1 : List0;
        list.addItem(caption);
        list.setItemData(list.newIndex(), width);
    }
    if (List0.listCount() > 0) List0.setListIndex(0);
    if (List1.listCount() > 0) selectShown(0);
    mSection = section;
}

void frmListSet::selectShown(int at) {
    // Selecting the entry that is already selected may raise no Click, so the handler is called
    // directly to refill the width box.
    if (List1.listIndex() == at) {
        listClick(1);
    } else {
        List1.setListIndex(at);  // raises Click
    }
}

void frmListSet::listClick(int16_t index) {
    if (index != 1) return;
    const int at = List1.listIndex();
    if (at < 0) return;
    mWidthIndex = at;
    if (fixedColumn(List1.list(at))) {
        // The 5 is for display only: storeWidth ignores a disabled box, so the stored width stays
        // as it was.
        Sizetxt.setText("5");
        Sizetxt.setEnabled(false);
        Btn(1).setEnabled(false);
        return;
    }
    Sizetxt.setEnabled(true);
    Btn(1).setEnabled(true);
    Sizetxt.setText(std::to_string(List1.itemData(at)));
    // While Form_Load fills the lists the window is not yet shown, so the focus is left alone.
    if (visible()) Sizetxt.setFocus();
    Sizetxt.setSelStart(0);
    Sizetxt.setSelLength(static_cast<int>(Sizetxt.text().size()));
}

// The typed width goes to the entry the box was filled from; false when the
// text is no number and the stored width came back.
bool frmListSet::storeWidth() {
    if (List1.listIndex() < 0 || mWidthIndex < 0 || mWidthIndex >= List1.listCount()) return true;
    if (!Sizetxt.enabled()) return true;
    const std::string text = rt::Trim(Sizetxt.text());
    const bool number = !text.empty() && std::all_of(text.begin(), text.end(),
                                                     [](char c) { return c >= '0' && c <= '9'; });
    if (!number) {
        shell::FncMsgBox("正しい数字を入力してください。", 0, "");
        const int back = mWidthIndex;
        selectShown(back);
        return false;
    }
    // Only digits get here, and Form_Load limits typing to two bytes, so a typed figure is 99 at
    // most; a 0 is raised to 1 below.
    int width = std::stoi(text);
    if (width < 1) {
        width = 1;
        Sizetxt.setText("1");
    }
    List1.setItemData(mWidthIndex, width);
    return true;
}

void frmListSet::Sizetxt_KeyDown(int16_t& keyCode) {
    if ((keyCode != kKeyUp && keyCode != kKeyDown) || List1.listCount() == 0) return;
    // A width typed and left with an arrow is kept, as leaving the box keeps it.
    if (!storeWidth()) {
        keyCode = 0;
        return;
    }
    const int at = List1.listIndex();
    const int last = List1.listCount() - 1;
    // The ends do not wrap: up from the first entry stays there. With nothing selected, up starts
    // at the last entry and down at the first.
    int next = at;
    if (keyCode == kKeyUp) {
        next = at < 0 ? last : std::max(at - 1, 0);
    } else {
        next = at < 0 ? 0 : std::min(at + 1, last);
    }
    keyCode = 0;
    selectShown(next);
}

void frmListSet::moveItem(int16_t from) {
    forms::ListBox& src = from == 0 ? List0 : List1;
    forms::ListBox& dst = from == 0 ? List1 : List0;
    const int at = src.listIndex();
    if (at < 0) return;
    if (from == 1 && List1.listCount() == 1) return;
    // The typed width must be stored before the item data is read, or the entry would move with
    // its old width.
    if (from == 1) (void)storeWidth();
    const std::string caption = src.list(at);
    const int32_t width = src.itemData(at);
    int to = dst.listCount();
    // A column being shown goes in front of the selected shown one, or to the end when none is
    // selected.
    if (from == 0 && List1.listIndex() >= 0) to = List1.listIndex();
    dst.addItem(caption, to);
    dst.setItemData(to, width);
    // An entry inserted at or before the box's own entry pushes that one down: after an insert at
    // 2, index 2 becomes 3.
    if (from == 0 && to <= mWidthIndex) ++mWidthIndex;
    src.removeItem(at);
    // The box's entry is gone; -1 keeps a later storeWidth from writing its width to the entry
    // that took its place.
    if (from == 1) mWidthIndex = -1;
    if (src.listCount() == 0) {
        src.setListIndex(-1);
    } else if (from == 1) {
        List1.setListIndex(-1);
        selectShown(std::min(at, src.listCount() - 1));
    } else {
        src.setListIndex(std::min(at, src.listCount() - 1));
    }
    if (List1.listIndex() < 0) Sizetxt.setText("");
}

void frmListSet::swap(int16_t dir) {
    const int at = List1.listIndex();
    if (at < 0) return;
    (void)storeWidth();
    // Removing first and inserting at the target works both ways: when entry 1 moves down, the old
    // entry 2 slides to 1 and the moved one lands behind it at 2.
    const int other = dir == 0 ? at - 1 : at + 1;
    if (other < 0 || other >= List1.listCount()) return;
    const std::string caption = List1.list(at);
    const int32_t width = List1.itemData(at);
    List1.removeItem(at);
    List1.addItem(caption, other);
    List1.setItemData(other, width);
    List1.setListIndex(-1);
    selectShown(other);
}

void frmListSet::WriteNarabi() {
    (void)storeWidth();
    // One position counter runs through both lists, so hidden columns follow the shown ones: shown
    // items 3 and 1 with hidden item 2 give 順番1=3, 順番2=1 and 順番3=2.
    int p = 1;
    // The order is written in one replace of the file: an order half written
    // would name one column twice and lose another.
    std::vector<std::pair<std::string, std::string>> keys;
    const auto write = [&](forms::ListBox& list, const char* flag) {
        for (int i = 0; i < list.listCount(); ++i) {
            const std::string caption = rt::Trim(list.list(i));
            int k = 0;
            for (std::size_t n = 1; n < mNames.size(); ++n) {
                if (rt::Trim(mNames[n]) == caption) {
                    k = static_cast<int>(n);
                    break;
                }
            }
            // A caption without an item number is left out and uses up no position.
            if (k == 0) continue;
            keys.emplace_back("順番" + std::to_string(p), std::to_string(k));
            keys.emplace_back("項目" + std::to_string(k),
                              caption + "," + std::to_string(list.itemData(i)) + flag);
            ++p;
        }
    };
    write(List1, ":1");
    write(List0, ":0");
    if (!ini::WriteIniKeys(mSection, keys, shell::gSuitouIni))
        shell::FncMsgBox("項目の並びを書き込めませんでした。", 48, "");
}

}  // namespace entry
