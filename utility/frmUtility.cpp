/*
 * Shows four buttons with explanations and passes each click to a hook that opens the matching
 * window. One index ties together a button, its label and its case in cmdSyori_Click, so the three
 * must change together. The form is listed in gSubForms from load to unload, and ULoadForm then
 * tells listeners that it has gone.
 */
#include "utility/frmUtility.h"

#include <string>

#include "data/basTable.h"
#include "utility/UtilityHooks.h"
#include "utility/basUtility.h"

namespace utility {

frmUtility::frmUtility() : Form("frmUtility") {
    setCaption("ユーティリティ");
    setBorderStyle(3);
    setClientSize(6900, 5200);
    const char* captions[] = {"個人登録", "バックアップ\nリカバリ", "旧データ\n引継ぎ",
                              "バージョン"};
    const int tops[] = {180, 1260, 2340, 3420};
    const int labelTops[] = {240, 1260, 2400, 3480};
    for (std::int16_t i = 0; i < 4; ++i) {
        cmdSyori.add(i).move(360, tops[i], 1005, 915);
        cmdSyori(i).setCaption(captions[i]);
        lbl.add(i).move(1590, labelTops[i], 4900, 900);
        lbl(i).setWordWrap(true);
    }
    // Only this text is set here; Form_Load fills labels 0, 2 and 3.
    lbl(1).setCaption(
        "データのバックアップ/リカバリをおこないます。　　バックアップしておけばデータファイルが"
        "破壊されたり削除されたりしても、データを元に戻すことができます。");
    Line1.add(0).setPoints(150, 4470, 6750, 4470);
    Line1.add(1).setPoints(150, 4500, 6750, 4500);
    Line1(1).setBorderColor(forms::kWindowBackground);
    cmdEdit.move(5430, 4680, 1230, 375);
    cmdEdit.setCaption("閉じる");
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](std::int16_t&) { Form_Unload(); });
    cmdSyori.connect(&forms::Control::Click, [this](std::int16_t i) { cmdSyori_Click(i); });
    cmdEdit.Click.connect([this] { unload(); });
}

void frmUtility::Form_Load() {
    data::SetFormCenter(*this, 2);
    gSubForms().Add(*this);
    lbl(0).setCaption(std::string("「") + kEditionName +
                      "」の共通のﾃﾞｰﾀとして個人の登録をしておくと便利です。");
    lbl(2).setCaption(kTakeOverText);
    lbl(3).setCaption(std::string("お使いの「") + kEditionName +
                      "」のバージョン情報を表示します。");
}

void frmUtility::Form_Unload() {
    gSubForms().Remove(name());
    // Raised last, when the form is already off the gSubForms list.
    ULoadForm();
}

void frmUtility::FrmUnLoad(std::int16_t& pCancel) {
    pCancel = FncShownCancel(*this);
}

// The hooks are looked up at each click, so one set after the form was built still counts. A hook
// left empty makes its button do nothing, and an unknown index returns before the pointer is used.
// The hook receives this form as its argument.
void frmUtility::cmdSyori_Click(std::int16_t index) {
    const UtilityHooks& hooks = utilityHooks();
    const std::function<void(forms::Form&)>* open = nullptr;
    switch (index) {
        case 0:
            open = &hooks.kojin;
            break;
        case 1:
            open = &hooks.backupMenu;
            break;
        case 2:
            open = &hooks.dataVerup;
            break;
        case 3:
            open = &hooks.version;
            break;
        default:
            return;
    }
    if (*open) (*open)(*this);
}

}  // namespace utility
