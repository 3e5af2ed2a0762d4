/*
 * Defines the shared registries and relays, which stay unbuilt until first accessed.
 */
#include "shell/Notify.h"

namespace shell {

LazyGlobal<CtrForms> gViewForms;
LazyGlobal<CtrForms> gSubForms;
LazyGlobal<cKakeiboMei> gKakeiboMeiNotify;
LazyGlobal<BaseNotify> gBaseNotify;
LazyGlobal<cTani> gTaniNotify;
LazyGlobal<cKouza> gKouzaNotify;
LazyGlobal<CHimoku> gHimokuNotify;
LazyGlobal<cSuitouDialog> gSuitouDialogNotify;
LazyGlobal<CCREDIT> gCreditNotify;
LazyGlobal<cKyuyoMei> gKyuyoMeiNotify;
LazyGlobal<cKyuyoMeiSub> gKyuyoMeiSubNotify;

// Destroys the held objects, so pointers taken from them earlier become invalid; the next access
// builds an empty one, with a registry's cancelflag back at 0.
void ResetNotify() {
    gViewForms.reset();
    gSubForms.reset();
    gKakeiboMeiNotify.reset();
    gBaseNotify.reset();
    gTaniNotify.reset();
    gKouzaNotify.reset();
    gHimokuNotify.reset();
    gSuitouDialogNotify.reset();
    gCreditNotify.reset();
    gKyuyoMeiNotify.reset();
    gKyuyoMeiSubNotify.reset();
}

}  // namespace shell
