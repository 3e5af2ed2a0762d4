/*
 * Runs the remarks window, where the user picks, adds, replaces or deletes entries of the remarks
 * file. Loading copies the file into the list, with each row carrying its code as item data.
 * Changes go to the file through the shared block first and reach the list only when the write
 * succeeded, after which the owner is told. Closing reports the selected row to the owner, so
 * SetForm has to be called before that for the report to arrive.
 */
#include "categories/frmBikouSet.h"

#include "categories/basMaster.h"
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

constexpr const char* kBikouSection = "備考";

// Decodes the whole fixed-width field, stored padding included, which is why rows are trimmed
// wherever their text is used for editing or searching.
std::string remarkText(const data::BikouRec& rec) {
    return rt::fromCp932Lenient(
        std::string_view(reinterpret_cast<const char*>(rec.text.data()), rec.text.size()));
}

}  // namespace

frmBikouSet& theBikouSet() {
    static frmBikouSet window;
    return window;
}

frmBikouSet::frmBikouSet() : Form("frmBikouSet") {
    setCaption("備考");
    setBorderStyle(3);
    setClientSize(3465, 3885);
    List1.move(60, 80, 3330, 2010);
    btn2.setCaption("閉じる");
    btn2.move(2280, 2265, 1095, 370);
    txtBikou.move(105, 2835, 3255, 375);
    insert.setCaption("追加");
    insert.move(330, 3375, 825, 370);
    update.setCaption("置換");
    update.move(1320, 3375, 825, 370);
    update.setEnabled(false);
    del.setCaption("削除");
    del.move(2325, 3375, 825, 370);
    del.setEnabled(false);
    txtBikou.setTabIndex(0);
    insert.setTabIndex(1);
    update.setTabIndex(2);
    del.setTabIndex(3);
    List1.setTabIndex(4);
    btn2.setTabIndex(5);

    Load.connect([this] { Form_Load(); });
    QueryUnload.connect([this](int16_t& c, int16_t m) { Form_QueryUnload(c, m); });
    Unload.connect([this](int16_t& c) { Form_Unload(c); });
    btn2.Click.connect([this] { unload(); });
    List1.Click.connect([this] { List1_Click(); });
    insert.Click.connect([this] { insert_Click(); });
    update.Click.connect([this] { update_Click(); });
    del.Click.connect([this] { del_Click(); });
    txtBikou.GotFocus.connect([this] { shell::SetImeOpen(txtBikou.hWnd(), -1); });
    txtBikou.LostFocus.connect([this] { shell::SetImeOpen(txtBikou.hWnd(), 0); });
    // Enter is dropped here, so it never reaches the one-line remark box as a character.
    txtBikou.KeyPress.connect([](int16_t& k) {
        if (k == 13) k = 0;
    });
}

void frmBikouSet::SetForm(forms::Form& frm) {
    mOwner = forms::FormRef();
    mOwner = forms::FormRef(frm);
}

void frmBikouSet::Form_Load() {
    shell::ReadFormPos(*this, kBikouSection, 1500, 2000, height(), width(), shell::gSuitouIni);
    // Outside the editing mode the list opens with a blank row of code 0, which lets the user
    // choose to have no remark.
    if (mHensyu == 0) {
        List1.addItem(std::string(kBikouWidth, ' '));
        List1.setItemData(List1.newIndex(), 0);
    }
    data::gBikouBlk.KeyBuf.clear();
    // Key 0 is the code, so remarks are added in the order of their codes.
    data::gBikouBlk.KeyNo = 0;
    for (data::ReadFstBikou(); data::gBtrStat == btr::kOk; data::ReadNxtBikou()) {
        List1.addItem(remarkText(data::gBikouBlk.Rec));
        // newIndex names the row just added wherever the list placed it, so the code stays with
        // its text.
        List1.setItemData(List1.newIndex(), data::gBikouBlk.Rec.code);
    }
    focusText();
    shell::gSubForms->Add(*this);
    shell::SetMaxLenB(txtBikou, kBikouWidth);
}

void frmBikouSet::Form_QueryUnload(int16_t& /*cancel*/, int16_t /*mode*/) {
    // A failure to save the position is only reported; the window still closes.
    if (!shell::WriteFormPos(*this, kBikouSection, shell::gSuitouIni)) shell::ShowPlaceNotSaved();
}

// Reports the selected row with its code, or empty text and 0 when nothing is selected. The owner
// must be told before mOwner is cleared at the end.
void frmBikouSet::Form_Unload(int16_t& /*cancel*/) {
    const int at = List1.listIndex();
    std::string text = at >= 0 ? rt::Trim(List1.list(at)) : std::string();
    const auto code = at >= 0 ? static_cast<int16_t>(List1.itemData(at)) : int16_t{0};
    notifyOwner(text, code, 4);
    shell::SetImeOpen(txtBikou.hWnd(), 0);
    shell::gSubForms->Remove(name());
    mOwner = forms::FormRef();
}

// The last argument tells the owner what happened: 1 for a delete, 2 for an add, 3 for a replace
// and 4 for closing. A missing owner, or one that does not implement IBikouNotify, is passed over
// silently.
void frmBikouSet::notifyOwner(std::string& text, int16_t code, int16_t shori) {
    forms::Form* owner = mOwner.get();
    auto* listener = dynamic_cast<IBikouNotify*>(owner);
    if (listener == nullptr) return;
    listener->BikouNotify(text, code, shori);
}

void frmBikouSet::focusText() {
    // Form_Load calls this too, when the window may not be showing yet; focus is then left alone.
    if (visible() && txtBikou.effectivelyVisible() && txtBikou.effectivelyEnabled())
        txtBikou.setFocus();
}

void frmBikouSet::List1_Click() {
    const int at = List1.listIndex();
    if (at < 0) {
        update.setEnabled(false);
        return;
    }
    const std::string text = rt::Trim(List1.list(at));
    txtBikou.setText(text);
    focusText();
    // The blank row trims to nothing, so both buttons go off and it can be neither replaced nor
    // deleted.
    update.setEnabled(!text.empty());
    del.setEnabled(!text.empty());
}

void frmBikouSet::afterChange() {
    txtBikou.setText("");
    update.setEnabled(false);
    del.setEnabled(false);
    focusText();
}

void frmBikouSet::insert_Click() {
    std::string text = rt::Trim(txtBikou.text());
    if (text.empty()) return;
    int16_t code = 0;
    // Must come before the record is filled, because finding the code reads the last remark into
    // the same block.
    if (!NewBikouCode(code)) return;
    auto& blk = data::gBikouBlk;
    shell::StrToBytes(text, rt::Field(blk.Rec.text), kBikouWidth);
    blk.Rec.code = code;
    rt::putInt16LE(rt::Field(blk.KeyBuf.data(), 2), code);
    blk.KeyNo = 0;
    // A failure the user chose to carry on after leaves the list as it was.
    if (data::WriteBikou().failed()) return;
    List1.addItem(text);
    List1.setItemData(List1.newIndex(), code);
    // The new row stays selected, so closing the window right after an add reports this remark
    // with its real code, whereas the add notice below carries 0.
    List1.setListIndex(List1.newIndex());
    notifyOwner(text, 0, 2);
    // Runs last so that the box ends up empty even if selecting the row put the text back into it.
    afterChange();
}

// Positions on the first record of the text in key-1 order.
bool frmBikouSet::readByText(const std::string& text) {
    auto& blk = data::gBikouBlk;
    // Clears what a longer or different earlier key may have left beyond the 30 bytes written
    // next.
    blk.KeyBuf.clear();
    shell::StrToBytes(text, rt::Field(blk.KeyBuf.data(), btr::KeyBuf::kKeyBytes), kBikouWidth);
    blk.KeyNo = 1;
    // On success the record is in the block and is the file's current one, which the update or
    // delete that follows acts on.
    data::ReadEqBikou();
    return data::gBtrStat == btr::kOk;
}

void frmBikouSet::update_Click() {
    const int at = List1.listIndex();
    std::string text = rt::Trim(txtBikou.text());
    if (at < 0 || text.empty()) return;
    if (!readByText(rt::Trim(List1.list(at)))) return;
    auto& blk = data::gBikouBlk;
    // Only the text is replaced in the record just read, so the remark keeps its code.
    shell::StrToBytes(text, rt::Field(blk.Rec.text), kBikouWidth);
    blk.KeyNo = 1;
    if (data::UpdateBikou().failed()) return;
    List1.setList(at, text);
    // Selects by text from the top, so the first equal row wins. The comparison is exact: a row
    // still carrying its stored padding does not match the trimmed text.
    for (int i = 0; i < List1.listCount(); ++i) {
        if (List1.list(i) == text) {
            List1.setListIndex(i);
            break;
        }
    }
    notifyOwner(text, 0, 3);
    afterChange();
}

void frmBikouSet::del_Click() {
    const int at = List1.listIndex();
    if (at < 0) return;
    // Copied before the row is removed, since the owner is told afterwards. It receives the text
    // as listed, not trimmed.
    std::string shown = List1.list(at);
    if (!readByText(rt::Trim(shown))) return;
    if (data::DeleteBikou().failed()) return;
    List1.removeItem(at);
    txtBikou.setText("");
    insert.setEnabled(true);
    update.setEnabled(false);
    del.setEnabled(false);
    notifyOwner(shown, 0, 1);
    focusText();
}

}  // namespace categories
