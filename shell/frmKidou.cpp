/*
 * Shows one check box for a stored start-up setting: loading fills it from the setting, and OK
 * writes it back and closes the window.
 */
#include "shell/frmKidou.h"

#include <cstdlib>
#include <string>

#include "data/basTable.h"
#include "platform/base/Conv.h"
#include "shell/basIni.h"
#include "shell/basMessage.h"

namespace shell {

frmKidou::frmKidou() : Form("frmKidou") {
    setCaption("起動時の設定");
    setBorderStyle(3);
    setClientSize(4200, 1200);
    ChkKidou.move(240, 180, 3720, 300);
    ChkKidou.setCaption("起動時に家計簿選択画面を表示する");
    btn.add(99).move(2880, 660, 1080, 360);
    btn(99).setCaption("OK");
    btn(99).setDefault(true);
    Load.connect([this] { Form_Load(); });
    btn.connect(&forms::Control::Click, [this](std::int16_t i) { btn_Click(i); });
}

void frmKidou::Form_Load() {
    data::SetFormCenter(*this, 2);
    ChkKidou.setValue(rt::CIntSat(rt::Val(GetIniKakeiSelect())));
}

void frmKidou::btn_Click(std::int16_t) {
    // abs drops the sign, so a box value of -1 is stored as 1. A failed write is reported, and the
    // window closes either way.
    if (!SetIniKakeiSelect(std::to_string(std::abs(ChkKidou.value()))))
        ShowSettingNotSaved("起動時の家計簿選択");
    unload();
}

}  // namespace shell
