// The transfer picker: its design, the rows it fills and fixes, and its answer.
#include "accounts/itiran3_frm.h"

#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"

namespace accounts {
namespace {

constexpr int16_t kSourceIsOwn = 5;
constexpr const char* kClosedMark = "(解約済)";

// The account's name from the account file, closed ones included, marked.
std::string closedName(int16_t code) {
    // Serves codes that findCode does not find among the open accounts. Trimming comes first so
    // that no padding stands between the name and the mark.
    std::string name;
    data::FncGetKouzaName(1, code, name);
    return rt::Trim(name) + kClosedMark;
}

// Searches by the code kept as item data, since a position in the combo says nothing about the
// account code. A code that is not listed, such as a closed account's, gives -1.
int findCode(const forms::ComboBox& combo, int16_t code) {
    for (int i = 0; i < combo.listCount(); ++i)
        if (combo.itemData(i) == code) return i;
    return -1;
}

}  // namespace

itiran3_frm& theItiran3() {
    // The one window outlives its unload, so fields left from one opening would reach the next;
    // that is why Form_Unload has to reset them.
    static itiran3_frm window;
    return window;
}

itiran3_frm::itiran3_frm() : Form("itiran3_frm") {
    designControls();
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
    Btn.connect(&forms::Control::Click, [this](int16_t index) { Btn_Click(index); });
}

void itiran3_frm::designControls() {
    setCaption("口座振替");
    setBorderStyle(3);
    setClientSize(4680, 2280);
    const char* captions[] = {"口座", "から", "口座", "へ"};
    for (int16_t i = 0; i < 4; ++i) {
        forms::Label& l = lbl.add(i);
        l.setCaption(captions[i]);
        // Captions run row by row: i = 3 gives row 1, so へ lands at left 3720, top 240 + 840 =
        // 1080.
        const int row = i / 2;
        l.move(i % 2 == 0 ? 120 : 3720, 240 + row * 840, i % 2 == 0 ? 600 : 600, 240);
    }
    for (int16_t row = 0; row < 2; ++row) {
        forms::ComboBox& combo = cmb.add(row);
        combo.setStyle(2);
        combo.move(720, 180 + row * 840, 2900, 300);
        forms::Label& fixed = lblKouzaNm.add(row);
        // The fixed name shares its row's place with the combo; showRows leaves just one of the
        // two visible.
        fixed.move(720, 225 + row * 840, 2900, 255);
        fixed.setVisible(false);
    }
    lblKaiyaku.move(720, 540, 2900, 240);
    lblKaiyaku.setVisible(false);
    lblKaiyaku2.move(720, 1380, 2900, 240);
    lblKaiyaku2.setVisible(false);
    Btn.add(0).setCaption("OK");
    Btn(0).move(1920, 1800, 1200, 375);
    Btn.add(1).setCaption("ｷｬﾝｾﾙ");
    Btn(1).move(3240, 1800, 1200, 375);
}

void itiran3_frm::SetForm(forms::Form& frm) {
    mOwner = forms::FormRef(frm);
}

void itiran3_frm::SetMode(int16_t& pKouzaMode, int16_t& pTekiyoCode, int16_t& pKouzaCode,
                          int16_t& pKouzaCode2) {
    mMode = pKouzaMode;
    mTekiyoCode = pTekiyoCode;
    // With both rows free, mCode1 belongs to row 0, the source, and mCode2 to row 1. The own
    // account arrives first, so when it is the destination the two change places: own 3 and other
    // 8 become mCode1 = 8 and mCode2 = 3. The parameters are references, so the caller's variables
    // are swapped too.
    if (mMode == 0 && mTekiyoCode != kSourceIsOwn) std::swap(pKouzaCode, pKouzaCode2);
    mCode1 = pKouzaCode;
    mCode2 = pKouzaCode2;
    // Openers may load the window first: its rows then follow this opening,
    // not what the load found left from the last one.
    if (loaded()) showRows();
}

void itiran3_frm::Form_Load() {
    showRows();
    shell::gSubForms->Add(*this);
}

void itiran3_frm::showRows() {
    // Both rows start again from a filled combo with their labels hidden, because a new SetMode on
    // a loaded window may fix the other row or none.
    for (int16_t row = 0; row < 2; ++row) {
        cmb(row).clear();
        data::SetKouzaCombo(3, cmb(row), 1);
        cmb(row).setVisible(true);
        lblKouzaNm(row).setVisible(false);
        closedLabel(row).setVisible(false);
    }
    if (mMode != 0) {
        const int16_t fixedRow = mTekiyoCode == kSourceIsOwn ? 0 : 1;
        const int16_t freeRow = 1 - fixedRow;
        // Both combos were filled by the same call, so cmb(0) serves for the lookup whichever row
        // is fixed.
        const int at = findCode(cmb(0), mCode1);
        const std::string name = at >= 0 ? cmb(0).list(at) : closedName(mCode1);
        cmb(fixedRow).setVisible(false);
        lblKouzaNm(fixedRow).setCaption(name);
        lblKouzaNm(fixedRow).setVisible(true);
        if (mCode2 != 0) preselect(freeRow, mCode2);
    } else {
        if (mCode1 != 0) preselect(0, mCode1);
        if (mCode2 != 0) preselect(1, mCode2);
    }
}

void itiran3_frm::preselect(int16_t row, int16_t code) {
    const int at = findCode(cmb(row), code);
    if (at >= 0) {
        cmb(row).setListIndex(at);
        return;
    }
    closedLabel(row).setCaption(closedName(code));
    closedLabel(row).setVisible(true);
}

void itiran3_frm::Btn_Click(int16_t index) {
    if (index == 0) {
        forms::Form* owner = mOwner.get();
        if (owner == nullptr) return;
        // A free row with nothing selected hands over an empty name and code 0.
        std::string names[2];
        int16_t codes[2] = {0, 0};
        for (int16_t row = 0; row < 2; ++row) {
            const int at = cmb(row).listIndex();
            if (at < 0) continue;
            names[row] = cmb(row).list(at);
            codes[row] = static_cast<int16_t>(cmb(row).itemData(at));
        }
        // The fixed row's combo is hidden, so its name and code come from the label and mCode1,
        // replacing whatever the loop stored.
        if (mMode != 0) {
            const int16_t fixedRow = mTekiyoCode == kSourceIsOwn ? 0 : 1;
            names[fixedRow] = lblKouzaNm(fixedRow).caption();
            codes[fixedRow] = mCode1;
        }
        // The answer goes out before unload, which runs Form_Unload and so drops the owner and
        // zeroes the codes.
        shell::callIf<shell::IKouza2Notify>(owner, [&](shell::IKouza2Notify& w) {
            w.Kouza2Notify(names[0], names[1], codes[0], codes[1]);
        });
    }
    unload();
}

void itiran3_frm::Form_Unload(int16_t& /*cancel*/) {
    mOwner = forms::FormRef();
    mMode = mTekiyoCode = mCode1 = mCode2 = 0;
    shell::gSubForms->Remove(name());
}

}  // namespace accounts
