/*
 * Shows the save mode as two option buttons and keeps it in gHozonMode and the ini file. Loading
 * reads the file into the global and the buttons; unloading takes the mode back from the buttons
 * and writes it, so the OK button only has to unload.
 */
#include "entry/frmSetHozon.h"

#include <string>

#include "data/basTable.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"

namespace entry {

namespace {

constexpr const char* kSection = "出納帳の保存";
constexpr const char* kKey = "モード";

}  // namespace

frmSetHozon& theSetHozon() {
    static frmSetHozon window;
    return window;
}

frmSetHozon::frmSetHozon() : Form("frmSetHozon") {
    setCaption("保存モードの設定");
    setBorderStyle(3);
    setClientSize(4680, 2400);
    fraMode.setCaption("保存モードの設定");
    fraMode.move(120, 120, 4440, 1620);
    // The index is the stored mode itself: 1 asks, 0 saves without asking.
    optMode.add(1).move(240, 300, 1800, 300);
    optMode(1).setCaption("確認モード");
    optMode.add(0).move(2280, 300, 1800, 300);
    optMode(0).setCaption("自動モード");
    lblNote.move(240, 720, 3960, 780);
    lblNote.setCaption(
        "「確認モード」に設定すると出納帳のデータ保存(年月日めくり、閉じるなど)の時に毎回、"
        "保存の確認メッセージを表示します。");
    Btn.add(0).move(3480, 1860, 1080, 400);
    Btn(0).setCaption("OK");
    Btn(0).setDefault(true);

    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int16_t& c) { Form_Unload(c); });
    Btn.connect(&forms::Control::Click, [this](int16_t) { unload(); });
}

void frmSetHozon::Form_Load() {
    data::SetFormCenter(*this, 2);
    shell::gHozonMode = shell::ReadIniInt(kSection, kKey, 0, shell::gSuitouIni);
    // Any nonzero value selects the asking mode, so a stored 5 left alone is written back as 1.
    if (shell::gHozonMode != 0) {
        optMode(1).setValue(true);
    } else {
        optMode(0).setValue(true);
    }
}

void frmSetHozon::Form_Unload(int16_t& /*cancel*/) {
    shell::gHozonMode = optMode(0).value() ? 0 : 1;
    // The global is already set here, so the choice holds for this run even when the write fails.
    if (!shell::WriteIniStr(kSection, kKey, std::to_string(shell::gHozonMode), shell::gSuitouIni)) {
        shell::FncMsgBox("保存モードを書き込めませんでした。", 48, "");
    }
}

}  // namespace entry
