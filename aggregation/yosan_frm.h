#pragma once
// 予算集計設定: how card purchases enter every total of the open ledger, on
// their purchase date or on the dates their payments are withdrawn. Kept in
// shell::gSyukeiMode and in "suitou.ini" [ｵﾌﾟｼｮﾝ] 集計; every way of closing
// stores the option shown.
#include <cstdint>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace aggregation {

class yosan_frm : public forms::Form, public shell::IKeyget {
  public:
    yosan_frm();
    ~yosan_frm() override;

    std::string Keyget() const override { return mKey; }

    forms::Frame fra{*this, nullptr, "fra"};
    forms::ControlArray<forms::OptionButton> optSyukei{*this, "optSyukei"};
    forms::Label lbl{*this, nullptr, "lbl"};
    forms::CommandButton btnClose{*this, nullptr, "btnClose"};

    void btnClose_Click();

  private:
    void Form_Load();
    void Form_QueryUnload(int16_t& cancel, int16_t unloadMode);
    void Form_Unload(int16_t& cancel);
    // Sets gSyukeiMode from the options and writes it; false when the file
    // could not be written.
    bool StoreChoice();

    std::string mKey;
};

// The single dialog, created on first use.
yosan_frm& theYosanFrm();

}  // namespace aggregation
