/*
 * Shows the opening page of the wizard and turns a press on one of its buttons into the wizard's
 * next step number. Storing a mode loads the page, places it beside the step list and reveals its
 * buttons. A click unloads the page and hands the target step to the shell, so the page never
 * opens its successor itself.
 */
#include "lifecycle/frmNaviStart.h"

#include <algorithm>

#include "lifecycle/frmNavi.h"
#include "platform/forms/Runtime.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"

namespace lifecycle {

namespace {

constexpr std::int32_t kPageWidth = 6660;
constexpr std::int32_t kPageHeight = 5600;
constexpr std::int32_t kPageTop = 1500;
constexpr std::int32_t kPageLeft = 3400;

}  // namespace

// The page stands beside the list of steps, moved on by as much as the
// desktop made the list wider than designed to show its whole title.
void ApplyWizardPageLayout(forms::Form& page) {
    const frmNavi& navi = theNavi();
    // Only a list wider than its design moves the page: a scale width of 3400 gives 250 and a left
    // of 3650, while a narrower or unloaded list leaves it at 3400.
    const std::int32_t wider = navi.loaded() ? navi.scaleWidth() - kNaviClientWidth : 0;
    const std::int32_t left = kPageLeft + std::max<std::int32_t>(wider, 0);
    // Frame and caption are added to the outer size so that the client area keeps its full 6660 by
    // 5600.
    page.move(left, kPageTop, kPageWidth + shell::GetTwipsFrameX(),
              kPageHeight + shell::GetTwipsFrameY() + shell::GetTwipsCaption());
}

// From step 2, button 0 gives 1 and button 1 gives 3; the last two ignore the step.
std::int16_t NaviTarget(std::int16_t step, std::int16_t button) {
    switch (button) {
        case 0:
            return static_cast<std::int16_t>(step - 1);
        case 1:
            return static_cast<std::int16_t>(step + 1);
        case 2:
            return shell::kWizardFinish;
        default:
            return shell::kWizardCancel;
    }
}

frmNaviStart& theNaviStart() {
    static frmNaviStart page;
    return page;
}

frmNaviStart::frmNaviStart() : Form("frmNaviStart") {
    setCaption("家計簿新規作成ウィザード開始");
    setBorderStyle(1);
    setClientSize(kPageWidth, kPageHeight);
    forms::Font gothic;
    gothic.name = "ＭＳ ゴシック";
    setFont(gothic);
    lbl.move(480, 600, 5700, 3600);
    lbl.setWordWrap(true);
    lbl.setFontSize(11);
    lbl.setCaption(std::string("家計簿を使う際に必要な設定を始めます。") + "\r\n" +
                   "口座やクレジットカード、給与明細票などの設定を行いますので、お手元にお使いの"
                   "通帳やクレジットカードや給与明細票を準備しておくと操作がスムーズに進みます。"
                   "ここでおこなう設定は､全て後で行うことができますが、今行えば家計簿を入力する"
                   "時の効率が良くなります。");
    for (std::int16_t i = 0; i < 4; ++i) {
        BtnNavi.add(i).move(1140 + i * 1380, 5040, 1260, 420);
        BtnNavi(i).setCaption(kNaviCaptions[i]);
        BtnNavi(i).setFont(gothic);
        BtnNavi(i).setVisible(false);
    }
    BtnNavi(0).setEnabled(false);

    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    QueryUnload.connect([this](std::int16_t& c, std::int16_t m) { Form_QueryUnload(c, m); });
    Unload.connect([this](std::int16_t& c) { Form_Unload(c); });
    BtnNavi.connect(&forms::Control::Click, [this](std::int16_t i) { BtnNavi_Click(i); });
}

void frmNaviStart::setUMode(std::int16_t v) {
    ensureLoaded();
    mUMode = v;
    ApplyWizardPageLayout(*this);
    // Button 2 stays hidden here, since finishing is not offered on the first page.
    for (std::int16_t i : {0, 1, 3}) BtnNavi(i).setVisible(true);
}

void frmNaviStart::Form_Load() {
    shell::gSubForms->Add(*this);
}

void frmNaviStart::Form_Activate() {
    shell::SubFormsEnable(name(), 0);
}

void frmNaviStart::Form_QueryUnload(std::int16_t& cancel, std::int16_t mode) {
    if (mode == forms::kFormControlMenu) {
        shell::FncMsgBox(kWizardCloseRefused, 0, "");
        cancel = 1;
    }
}

void frmNaviStart::Form_Unload(std::int16_t&) {
    shell::SubFormsEnable(name(), -1);
    shell::gSubForms->Remove(Keyget());
}

void frmNaviStart::BtnNavi_Click(std::int16_t index) {
    // The step is copied before it is cleared, and the page is unloaded before the shell is told
    // to move on.
    const std::int16_t step = mUMode;
    mUMode = 0;
    unload();
    shell::SetNaviMode(NaviTarget(step, index));
}

}  // namespace lifecycle
