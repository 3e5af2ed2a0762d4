#pragma once
// The utility menu: the household register, backup and recovery, the
// take-over of an older version's data and the version box.
#include <cstdint>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Event.h"
#include "platform/forms/Form.h"

namespace utility {

// The suite's edition name shown in the explanations.
inline constexpr const char* kEditionName = "ぽこたの家計簿＆料理";
inline constexpr const char* kTakeOverText =
    "「ぽこたのぬべら情報」の旧ﾊﾞｰｼﾞｮﾝのインストールフォルダを指定し、"
    "データを「ぽこたの家計簿＆料理」に読み込みます。";

class frmUtility : public forms::Form {
  public:
    frmUtility();

    // pCancel = 1 while a common message box is up or the menu is disabled.
    void FrmUnLoad(std::int16_t& pCancel);

    forms::ControlArray<forms::CommandButton> cmdSyori{*this, "cmdSyori"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    forms::ControlArray<forms::Line> Line1{*this, "Line1"};
    forms::CommandButton cmdEdit{*this, nullptr, "cmdEdit"};

    forms::Event<> ULoadForm;

  private:
    void Form_Load();
    void Form_Unload();
    void cmdSyori_Click(std::int16_t index);
};

}  // namespace utility
