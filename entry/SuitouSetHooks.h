#pragma once
// Where the settings hub reaches the registers and set-up windows of other
// folders. Each hook is installed by entry's registration; with an empty one
// nothing opens and the hub stays enabled.
#include <cstdint>
#include <functional>

namespace forms {
class Form;
}

namespace entry {

struct SuitouSetHooks {
    // Modeless registers owned by the hub that enable it again when they
    // close: Himoku3, SetKouza_Frm, SetCredit_frm (each hensyu 1, its mode
    // button disabled, the owner added to its relay) and frmJidou. Answers
    // whether a window is up, so that the hub disables itself.
    std::function<bool(forms::Form& hub, forms::Form& owner)> showHimoku;
    std::function<bool(forms::Form& hub, forms::Form& owner)> showKouza;
    std::function<bool(forms::Form& hub, forms::Form& owner)> showCredit;
    std::function<bool(forms::Form& hub, forms::Form& owner)> showJidou;
    // Modal lists owned by the hub: frmBikouSet (SetForm owner) and tani_frm
    // (owner added to the unit relay), both hensyu 1.
    std::function<void(forms::Form& hub, forms::Form& owner)> showBikou;
    std::function<void(forms::Form& hub, forms::Form& owner)> showTani;
    // The number of the ledger the owner view shows (its ledger list).
    std::function<std::int16_t(forms::Form& owner)> ledgerNumber;
    // Modal windows handed the owner: frmDatInit, frmNendSime,
    // frmNendoChange; frmPullDateSet takes nothing.
    std::function<void(forms::Form& hub, forms::Form& owner)> showDatInit;
    std::function<void(forms::Form& hub, forms::Form& owner)> showNendSime;
    std::function<void(forms::Form& hub, forms::Form& owner)> showNendoChange;
    std::function<void(forms::Form& hub)> showPullDateSet;
};

SuitouSetHooks& suitouSetHooks();
// Back to the empty hooks (tests).
void ResetSuitouSetHooks();

}  // namespace entry
