#pragma once
// Where the entry card reaches the windows of other folders: the category
// window docked beside it, the account, card, unit and packaging registers,
// and the transfer picker. Each hook is installed by entry's registration;
// an empty one opens nothing and the card stays enabled.
#include <cstdint>
#include <functional>
#include <string>

namespace forms {
class Form;
class TreeView;
}  // namespace forms

namespace entry {

struct SuitouDialogHooks {
    // Himoku3 in edit mode docked at (top, left), shown modeless owned by the
    // main window; its tree takes over the open and selected nodes of the
    // card's tree for the kind. Its notices come through gHimokuNotify.
    std::function<bool(forms::TreeView& tree, std::int16_t kind, std::int32_t top,
                       std::int32_t left)>
        showHimokuDocked;
    // The docked category window's tree while it is loaded, else nullptr.
    std::function<forms::TreeView*()> himokuTree;
    std::function<void()> unloadHimoku;
    // SetCredit_frm in edit mode (hensyu 2), modeless owned by the card;
    // changes come back through gCreditNotify.
    std::function<bool(forms::Form& card)> showCreditRegister;
    // SetKouza_Frm from a field (hensyu 2) with its kind option ("0" or "1")
    // and whether the kind may be switched, modeless owned by the card;
    // changes come back through gKouzaNotify.
    std::function<bool(forms::Form& card, const std::string& kouzaFlag, bool editType)>
        showKouzaRegister;
    // itiran3_frm with SetMode(mode, 費目 code, own account, counter account),
    // modal; the pair comes back through Kouza2Notify.
    std::function<void(forms::Form& card, std::int16_t mode, std::int16_t code1, std::int16_t kouza,
                       std::int16_t counter)>
        showTransferPicker;
    // tani_frm in edit mode, modeless owned by the card; gTaniNotify answers.
    std::function<bool(forms::Form& card)> showTaniRegister;
    // Pack_frm in edit mode answering the card's PackNotify, modeless.
    std::function<bool(forms::Form& card)> showPackRegister;
};

SuitouDialogHooks& suitouDialogHooks();
void ResetSuitouDialogHooks();

}  // namespace entry
