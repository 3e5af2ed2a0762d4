/*
 * Builds a box with a caller-set line above a fixed wait text; having no button, its caller
 * unloads it.
 */
#include "utility/frmMsg.h"

#include "data/basTable.h"

namespace utility {

frmMsg::frmMsg() : Form("frmMsg") {
    setCaption("処理中メッセージ");
    setBorderStyle(3);
    setClientSize(4800, 1320);
    lbl1.move(360, 300, 4200, 300);
    lbl2.move(360, 780, 4200, 300);
    lbl2.setCaption("処理中です・・・しばらくお待ちください");
    Load.connect([this] { data::SetFormCenter(*this, 2); });
}

}  // namespace utility
