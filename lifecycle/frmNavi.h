#pragma once
// "家計簿新規作成ウィザード": the narrow window at the left of the screen that
// leads a household through a new ledger's settings. It lists the steps,
// marks the current one and describes it, while the step's own window is
// shown beside it as a page. The ledger is created when the household leaves
// the settings page forwards; a cancel afterwards removes it again.
#include <cstdint>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "shell/WindowProtocol.h"

namespace lifecycle {

// The list of steps' client width as designed; the pages stand beside it.
inline constexpr std::int32_t kNaviClientWidth = 3150;

inline constexpr std::int16_t kStepStart = 1;
inline constexpr std::int16_t kStepSettings = 2;

class frmNavi : public forms::Form, public shell::IKeyget, public shell::IKakeiboMeiNotify {
  public:
    frmNavi();

    // The current step (1-6); storing a value moves the wizard there (98
    // cancels, 99 finishes).
    std::int16_t uMode() const { return mUMode; }
    void setUMode(std::int16_t m);
    std::int16_t SelTekiyo() const { return mSelTekiyo; }
    void setSelTekiyo(std::int16_t v) { mSelTekiyo = v; }
    std::int16_t KakeiNo() const { return mKakeiNo; }
    void setKakeiNo(std::int16_t v) { mKakeiNo = v; }

    // Registered in the ledger-list relay with an empty key, which every
    // sender passes as its source: the relay never calls back here.
    std::string Keyget() const override { return ""; }
    void KakeiboMeiNotify(std::string&, std::int16_t&, std::int16_t&) override {}

    forms::Label lblCaption{*this, "lblCaption"};
    forms::ControlArray<forms::Label> lblTitle{*this, "lblTitle"};
    forms::ControlArray<forms::Label> lbl{*this, "lbl"};
    forms::ControlArray<forms::Image> img{*this, "img"};
    forms::ControlArray<forms::Label> imgPic{*this, "imgPic"};
    forms::ControlArray<forms::Image> imgDef{*this, "imgDef"};
    forms::Frame fra{*this, "fra"};
    forms::Label lblInfo{*this, &fra, "lblInfo"};

  private:
    void design();
    void Form_Load();
    void Form_QueryUnload(std::int16_t& cancel, std::int16_t mode);
    void Form_Unload(std::int16_t& cancel);
    void markStep(std::int16_t step, bool current);
    void openPage(std::int16_t m, std::int16_t o);
    void cancelWizard();
    void finishWizard();

    std::int16_t mUMode = 0;
    std::int16_t mSelTekiyo = -1;
    std::int16_t mKakeiNo = 0;
};

// The one wizard.
frmNavi& theNavi();

// Shows the wizard modeless with the given owner and starts it at step 1.
void ShowNewLedgerWizard(forms::Form& owner);

}  // namespace lifecycle
