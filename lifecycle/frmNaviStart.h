#pragma once
// "家計簿新規作成ウィザード開始": the wizard's first page, which tells the
// household what the wizard will ask for.
#include <cstdint>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace lifecycle {

class frmNaviStart : public forms::Form, public shell::IKeyget {
  public:
    frmNaviStart();

    std::int16_t uMode() const { return mUMode; }
    // Any value gives the page the wizard's layout and its buttons.
    void setUMode(std::int16_t v);
    std::string Keyget() const override { return name(); }

    forms::Label lbl{*this, "lbl"};
    forms::ControlArray<forms::CommandButton> BtnNavi{*this, "BtnNavi"};

  private:
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload(std::int16_t& cancel, std::int16_t mode);
    void Form_Unload(std::int16_t& cancel);
    void BtnNavi_Click(std::int16_t index);

    std::int16_t mUMode = 0;
};

frmNaviStart& theNaviStart();

// The page layout every wizard page takes: a client area of 6660 x 5600
// twips at top 1500, left 3400.
void ApplyWizardPageLayout(forms::Form& page);
// The navigation buttons of a wizard page, in their fixed order.
inline constexpr const char* kNaviCaptions[4] = {"< 戻る", "次へ >", "完了", "ｷｬﾝｾﾙ"};
inline constexpr const char* kWizardCloseRefused =
    "家計簿新規作成ウィザードを中止する場合は、[キャンセル]ボタンをクリックしてください。";
inline constexpr const char* kWizardCancelAsk =
    "家計簿の初期設定ウィザードを中止します。よろしいですか？";
// The step a page's button leads to from step a: a − 1, a + 1, finish, cancel.
std::int16_t NaviTarget(std::int16_t step, std::int16_t button);

}  // namespace lifecycle
