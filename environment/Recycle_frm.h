#pragma once
// The recycle kinds リサイクル種類 ("Recycle.dat"): a code and a name each.
// Always an editor; added, deleted and renamed kinds and the closing (4) go to
// the opener's RecycleNotify. The opener opens the file.
#include <cstdint>
#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace environment {

class Recycle_frm : public forms::Form, public shell::IKeyget, public shell::ISetForm {
  public:
    Recycle_frm();

    void setHensyu(int16_t mode) { mHensyu = mode; }
    void SetForm(forms::Form& frm) override { mOpener = forms::FormRef(frm); }
    // The menu that disabled itself to open this window gets its input back
    // when the window closes.
    void setReturnTo(forms::Form& menu) { mReturnTo = forms::FormRef(menu); }
    std::string Keyget() const override { return "Recycle_frm"; }

    forms::ListBox List1{*this, "List1"};
    forms::CommandButton btn1{*this, "btn1"};
    forms::CommandButton btn2{*this, "btn2"};
    forms::TextBox Text1{*this, "Text1"};
    forms::CommandButton insert{*this, "insert"};
    forms::CommandButton update{*this, "update"};
    forms::CommandButton del{*this, "del"};

  private:
    void designControls();
    void Form_Load();
    void Form_QueryUnload(int16_t& cancel, int16_t mode);
    void Form_Unload(int16_t& cancel);
    void List1_Click();
    void insert_Click();
    void update_Click();
    void del_Click();
    void AfterChange();
    bool ReadKind(int16_t code);
    void Notify(std::string text, int16_t code, int16_t syori);

    int16_t mHensyu = 0;
    forms::FormRef mOpener;
    forms::FormRef mReturnTo;
};

// The one recycle-kinds window.
Recycle_frm& theRecycleFrm();

}  // namespace environment
