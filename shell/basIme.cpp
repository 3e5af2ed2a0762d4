#include "shell/basIme.h"

#include <memory>

#include "platform/base/StrConv.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace shell {

forms::ComboBox* gImeCombo = nullptr;
forms::Control* gImeTarget = nullptr;
std::int16_t gImeDropFlg = 0;

namespace {

constexpr int kDropDelayMs = 300;

// The delay timer lives on the captured combo's form while the capture runs,
// so it runs on the runtime's clock like every other timer of the window.
std::unique_ptr<forms::Timer>& dropTimer() {
    static std::unique_ptr<forms::Timer> timer;
    return timer;
}

void armDropTimer() {
    auto& timer = dropTimer();
    if (!timer) return;
    timer->setInterval(kDropDelayMs);  // a new period, also when already armed
    timer->setEnabled(true);
}

void setTargetText(const std::string& text) {
    if (gImeTarget == nullptr) return;
    if (auto* box = dynamic_cast<forms::TextBox*>(gImeTarget)) {
        box->setText(text);
    } else if (auto* combo = dynamic_cast<forms::ComboBox*>(gImeTarget)) {
        combo->setText(text);
    } else if (auto* label = dynamic_cast<forms::Label*>(gImeTarget)) {
        label->setCaption(text);
    }
}

sys::WindowHandle handleOf(const forms::Control& control) {
    return static_cast<sys::WindowHandle>(control.hWnd());
}

}  // namespace

void ImeGetStart(forms::ComboBox& combo, forms::Control& target) {
    gImeCombo = &combo;
    gImeTarget = &target;
    auto& timer = dropTimer();
    timer = std::make_unique<forms::Timer>(combo.form(), "tmrImeDrop");
    timer->setEnabled(false);
    timer->Tick.connect([] { SubImeTimer(); });
    if (gImeDropFlg == 1) armDropTimer();  // a request made before a restart
    sys::imeStartCapture(handleOf(combo), [](sys::CompositionKind kind, const std::string& r) {
        FncImeWndProc(kind, r);
    });
}

void ImeGetEnd() {
    if (gImeCombo == nullptr) return;
    sys::imeEndCapture(handleOf(*gImeCombo));
    dropTimer().reset();
    gImeCombo = nullptr;
}

void FncImeWndProc(sys::CompositionKind kind, const std::string& reading) {
    // Every message to the edit field is swallowed while its combo is hidden.
    if (gImeCombo == nullptr || !gImeCombo->visible()) return;
    switch (kind) {
        case sys::CompositionKind::Cancel:
            setTargetText("");
            return;
        case sys::CompositionKind::Result:
            return;  // the result clause passes on unchanged
        case sys::CompositionKind::Update:
            gImeDropFlg = 1;
            armDropTimer();
            setTargetText(rt::StrConv(reading, rt::kWide | rt::kHiragana));
            return;
    }
}

void SubImeTimer() {
    if (dropTimer()) dropTimer()->setEnabled(false);  // one tick per request
    if (gImeDropFlg != 1 || gImeCombo == nullptr) return;
    gImeCombo->showDropDown(true);
    gImeDropFlg = 0;
}

}  // namespace shell
