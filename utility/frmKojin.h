#pragma once
// The household register editor: the members in number order, and a member's
// name, sex and birth date (西暦 or an era) to add, replace or delete.
#include <cstdint>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace utility {

class frmKojin : public forms::Form {
  public:
    frmKojin();

    // 0 select mode (a pick is announced), 1 edit mode.
    std::int16_t hensyu() const { return mHensyu; }
    void hensyu(std::int16_t mode) { mHensyu = mode; }
    std::string keyget() const { return name(); }
    void ChgFrmStyle();

    forms::ListBox List1{*this, nullptr, "List1"};
    forms::CommandButton btn1{*this, nullptr, "btn1"};
    forms::CommandButton btn2{*this, nullptr, "btn2"};
    forms::ControlArray<forms::Label> lblCap{*this, "lblCap"};
    forms::TextBox Text1{*this, "Text1"};
    forms::ControlArray<forms::OptionButton> Opt{*this, "Opt"};
    forms::ComboBox reki_cmb{*this, nullptr, "reki_cmb"};
    forms::ControlArray<forms::TextBox> TxtBirth{*this, "TxtBirth"};
    forms::CommandButton cmdInsert{*this, nullptr, "cmdInsert"};
    forms::CommandButton cmdUpdate{*this, nullptr, "cmdUpdate"};
    forms::CommandButton cmdDel{*this, nullptr, "cmdDel"};

  private:
    void Form_Load();
    void Form_Unload();
    void List1_Click();
    void cmdInsert_Click();
    void cmdUpdate_Click();
    void cmdDel_Click();
    void reki_cmb_Click();
    void TxtBirth_KeyUp(std::int16_t index);

    void SubKojinClear();
    void SubBirthDisp();
    void KojinSetBuf();
    // The checks both the addition and the replacement run; true = stop.
    bool birthOrNameMissing();
    bool FncNameDupCheck(const std::string& number);
    bool WriteKojin();
    bool UpdateKojin();
    bool DelKojin();
    std::string selectedNumber() const;
    // The register was closed by a failure the user has been told of: the
    // editor cannot go on with it.
    bool registerLost();
    void notify(std::int16_t code, std::string name, std::string no);
    void setYearLength();

    std::int16_t mHensyu = 1;
    std::string mBefReki;
    bool mLoading = false;
    bool mLost = false;  // the register was closed by a failure
    // The birth box whose digit was refused and said, -1 for none: the date
    // left over is not the one the user meant until that box changes again.
    std::int16_t mRefusedBox = -1;
};

}  // namespace utility
