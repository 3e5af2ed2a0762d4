#pragma once
// The ledger choice: the household's ledgers, with buttons to open one, change
// its initial settings, create a new one or end the program; it also drives
// the new-ledger wizard while no ledger exists.
#include <cstdint>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace shell {

inline constexpr const char* kNewKakeiboLine = "<<新規家計簿作成>>";

class frmSelec : public forms::Form, public IKeyget, public IFrmUnLoad, public IKakeiboMeiNotify {
  public:
    frmSelec();

    // Starts the new-ledger wizard from the hidden ledger choice.
    void WizardChk(std::int16_t value);
    void KakeiboMeiNotify(std::string& sMessage, std::int16_t& Code, std::int16_t& syori) override;
    std::string Keyget() const override { return mKey; }
    void FrmUnLoad(std::int16_t& pCancel) override;
    // Forgets an end mark set by a close request that another window refused.
    void ClearEndMark() { mEndMark = 0; }
    std::int16_t endMark() const { return mEndMark; }

    // Raised with "END" when the window unloads with its end mark set.
    forms::Event<const std::string&> Notify;

    forms::ListBox lstKName{*this, nullptr, "lstKName"};
    forms::Frame fra{*this, nullptr, "fra"};
    forms::ControlArray<forms::CommandButton> btn{*this, "btn"};
    forms::CheckBox ChkKidou{*this, nullptr, "ChkKidou"};
    forms::Label lbl{*this, nullptr, "lbl"};

    void btn_Click(std::int16_t index);

  private:
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(std::int16_t& cancel, std::int16_t unloadMode);
    void Form_Unload(std::int16_t& cancel);
    void lstKName_Click();
    void ChkKidou_Click();

    std::string mKey;
    std::int16_t mEndMark = 0;
};

}  // namespace shell
