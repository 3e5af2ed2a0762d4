// The breakdown by 内訳２.
#include "aggregation/syukei3_frm.h"

#include "aggregation/syukei2_frm.h"

namespace aggregation {

// Shows one 内訳 by its 内訳２, disabling the syukei2 window on load and, on unload, giving it the
// focus if it is still loaded and visible.
syukei3_frm::syukei3_frm() : UchiwakeWindow("syukei3_frm", 2) {
    design("内訳２集計", "＜内訳＞");
}

syukei3_frm::~syukei3_frm() = default;

void syukei3_frm::LoadStart() {
    theSyukei2Frm().setEnabled(false);
}

void syukei3_frm::UnloadEnd() {
    syukei2_frm& back = theSyukei2Frm();
    if (back.loaded() && back.visible()) back.setFocus();
}

syukei3_frm& theSyukei3Frm() {
    static syukei3_frm window;
    return window;
}

}  // namespace aggregation
