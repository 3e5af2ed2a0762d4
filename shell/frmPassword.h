#pragma once
// The four-character password prompt of a ledger, and the check that shows it
// when the ledger is protected. A prompt ends in one of three ways: the right
// password (result 0), 中止 (1), or the host's end request closing it from
// outside (2); a wrong password keeps it open.
#include <cstdint>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace shell {

inline constexpr const char* kPasswordCaption = "パスワード入力";

class frmPassword : public forms::Form, public ISetForm {
  public:
    frmPassword();

    void setName(std::string name) { mName = std::move(name); }
    void setPass(std::string pass) { mPass = std::move(pass); }
    void SetForm(forms::Form& frm) override { mOpener = forms::FormRef(frm); }

    forms::TextBox Text1{*this, nullptr, "Text1"};
    forms::CommandButton btn_ok{*this, nullptr, "btn_ok"};
    forms::CommandButton btn_cancel{*this, nullptr, "btn_cancel"};
    forms::ControlArray<forms::Label> NameLbl{*this, "NameLbl"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl"};

  private:
    void Form_Load();
    void Form_Activate();
    void Form_Unload(std::int16_t& cancel);
    void Text1_Change();
    void btn_ok_Click();
    void btn_cancel_Click();

    std::string mName;
    std::string mPass;
    forms::FormRef mOpener;
};

// mode 1: the ledger numbered kakeiNo; mode 2: the ledger marked current.
// Returns 0 to open it (no password, no such ledger, or accepted), 1 when the
// prompt was cancelled, 2 when the host's end request closed it.
std::int16_t FncPassCheck(std::int16_t mode, std::int16_t kakeiNo, forms::Form* owner);

// What the registry holds of a ledger's password (all empty for no such
// ledger), read apart from the prompt, which waits for the user.
struct LedgerPass {
    std::int16_t flag = 0;  // 1: the ledger has a password
    std::string name;
    std::string pass;
};
LedgerPass ReadLedgerPass(std::int16_t mode, std::int16_t kakeiNo);
// The prompt for that ledger when it has a password; FncPassCheck's results.
std::int16_t FncPassCheck(const LedgerPass& ledger, forms::Form* owner);

// The same prompt for a ledger known by its name and password only (one of
// another registry than the current one); the same results.
std::int16_t FncPassAsk(const std::string& name, const std::string& pass, forms::Form* owner);

// The prompt window FncPassCheck shows (loaded only while a prompt is open).
frmPassword& PasswordPrompt();

std::int16_t GetPassResult();
void SetPassResult(std::int16_t value);

}  // namespace shell
