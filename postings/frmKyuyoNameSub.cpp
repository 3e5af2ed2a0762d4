// The slip-kind rename window.
#include "postings/frmKyuyoNameSub.h"

#include <algorithm>

#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"

namespace postings {

namespace {
// A limit in bytes, not characters: it goes to SetMaxLenB in Form_Load.
constexpr int kNameBytes = 20;
}

frmKyuyoNameSub& theKyuyoNameSub() {
    static frmKyuyoNameSub window;
    return window;
}

frmKyuyoNameSub::frmKyuyoNameSub() : Form("frmKyuyoNameSub") {
    setCaption("明細種類の名前変更");
    setBorderStyle(3);
    setClientSize(4200, 1350);
    lbl.setCaption("「給与明細の名前」１つ目の明細種類の名前");
    lbl.move(120, 120, 3960, 240);
    txtKyuyoNameSub.move(120, 420, 2880, 300);
    cmdOk.setCaption("OK");
    cmdOk.move(3120, 390, 960, 375);
    cmdOk.setDefault(true);
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int16_t&) { shell::gSubForms->Remove(name()); });
    cmdOk.Click.connect([this] { cmdOk_Click(); });
    txtKyuyoNameSub.GotFocus.connect([this] { shell::SetImeOpen(txtKyuyoNameSub.hWnd(), -1); });
}

// Reads mName and mNo once, so the caller has to set both before the window loads; later changes
// would not reach the box or the label.
void frmKyuyoNameSub::Form_Load() {
    data::SetFormCenter(*this, 1);
    txtKyuyoNameSub.setText(mName);
    shell::gSubForms->Add(*this);
    shell::SetMaxLenB(txtKyuyoNameSub, kNameBytes);
    static const char* const kDigits[] = {"１", "２", "３", "４", "５"};
    // The index is zero-based and clamped to the five digits: 0 gives "１", 4 gives "５", and 7
    // would also give "５" instead of reading past the array.
    lbl.setCaption(std::string(kDigits[std::clamp<int16_t>(mNo, 0, 4)]) + "つめの明細種類の名前");
}

void frmKyuyoNameSub::cmdOk_Click() {
    // Taken over before the blank test, so a refused blank stays in mName if the window is then
    // closed another way. cmdKyuyoNameSub_Click therefore tests for blank again.
    mName = txtKyuyoNameSub.text();
    if (rt::Trim(mName).empty()) {
        shell::FncRefuse(txtKyuyoNameSub, "給与明細の種類名を正しく設定してください");
        return;
    }
    unload();
}

}  // namespace postings
