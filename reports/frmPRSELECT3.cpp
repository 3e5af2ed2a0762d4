// The list print dialog: its controls by print mode, the depth options and
// the three buttons.
#include "reports/frmPRSELECT3.h"

#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/forms/Runtime.h"
#include "reports/PrintDialogJob.h"
#include "shell/Notify.h"
#include "shell/PrintServices.h"
#include "shell/basModalShow.h"

namespace reports {

namespace {

enum Button : int16_t { kStart = 0, kSetup = 1, kClose = 2 };

}  // namespace

frmPRSELECT3::frmPRSELECT3() : Form("frmPRSELECT3") {
    setCaption("印刷");
    setBorderStyle(3);
    setClientSize(5385, 4170);
    lblTitle.setCaption("○○を印刷します");
    lblTitle.setAlignment(forms::kAlignCenter);
    lblTitle.move(0, 240, 5385, 300);
    lblPRType.setCaption("Ａ４用紙　縦向き　に印刷します");
    lblPRType.setAlignment(forms::kAlignCenter);
    lblPRType.move(0, 600, 5385, 300);
    chkSyuusi.setCaption("収支集計");
    chkSyuusi.move(480, 1020, 1800, 300);
    chkKouza.setCaption("口座残高");
    chkKouza.move(2880, 1020, 1800, 300);
    fra.move(480, 1440, 4425, 1290);
    static const char* const kDepths[] = {"費目のみ", "費目＋内訳１", "費目＋内訳１＋内訳２"};
    for (int16_t i = 0; i <= 2; ++i) {
        Opt.add(i, &fra).setCaption(kDepths[i]);
        Opt(i).move(240, 180 + 360 * i, 3900, 300);
    }
    static const char* const kButtons[] = {"印刷開始", "ﾌﾟﾘﾝﾀの設定", "閉じる"};
    for (int16_t i = kStart; i <= kClose; ++i) {
        cmdPR.add(i).setCaption(kButtons[i]);
        cmdPR(i).move(210 + 1740 * i, 3570, 1500, 370);
    }
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
    chkSyuusi.Click.connect([this] { chkSyuusi_Click(); });
    Opt.connect(&forms::Control::Click, [this](int16_t i) { Opt_Click(i); });
    cmdPR.connect(&forms::Control::Click, [this](int16_t i) { cmdPR_Click(i); });
}

void frmPRSELECT3::setTitleCap(std::string text) {
    titleCap_ = std::move(text);
    lblTitle.setCaption(rt::Trim(titleCap_));
}

void frmPRSELECT3::setPRCap(std::string text) {
    prCap_ = std::move(text);
    lblPRType.setCaption(rt::Trim(prCap_));
}

void frmPRSELECT3::Form_Load() {
    const auto& screen = forms::Screen();
    move((screen.width - width()) / 2, (screen.height - height()) / 2);
    Opt(0).setValue(true);
    mDepth = 1;
    switch (mOpt1) {
        case 0:
            lblTitle.setCaption("表示中の集計一覧をＡ４縦向きに印刷します。");
            fra.setVisible(true);
            chkSyuusi.setVisible(true);
            chkKouza.setVisible(true);
            chkSyuusi.setValue(1);
            chkKouza.setValue(0);
            chkKouza.setEnabled(data::gKouzaCnt > 0);
            break;
        case 2:
            fra.setVisible(false);
            chkSyuusi.setVisible(false);
            chkKouza.setVisible(false);
            lblTitle.setCaption("クレジット使用の一覧をＡ４縦向きに印刷します。");
            break;
        case 3:
            fra.setVisible(true);
            chkSyuusi.setVisible(false);
            chkKouza.setVisible(false);
            lblTitle.setCaption("自由集計一覧をＡ４縦向きに印刷します。");
            break;
        case 4:
            lblTitle.setCaption("表示中の集計一覧をＡ４横向きに印刷します。");
            fra.setVisible(false);
            chkSyuusi.setVisible(false);
            chkKouza.setVisible(false);
            break;
        default:
            break;
    }
    mKikanText = KikanText();
    shell::gSubForms->Add(*this);
}

void frmPRSELECT3::Form_Activate() {
    shell::printSubFormsEnable(name(), 0);
}

void frmPRSELECT3::Form_Unload(int16_t&) {
    ReleaseTables();
    shell::gSubForms->Remove(name());
    shell::printSubFormsEnable(name(), -1);
}

void frmPRSELECT3::chkSyuusi_Click() {
    fra.setVisible(chkSyuusi.value() == 1);
}

void frmPRSELECT3::Opt_Click(int16_t index) {
    mDepth = static_cast<int16_t>(index + 1);
}

void frmPRSELECT3::cmdPR_Click(int16_t index) {
    switch (index) {
        case kStart: {
            const bool syuusi = chkSyuusi.value() == 1;
            const bool kouza = chkKouza.value() == 1;
            if (mOpt1 == 0 && !syuusi && !kouza) {
                shell::FncMsgBox("印刷する項目をチェックしてください", 0, "");
                return;
            }
            static const char* const kJobs[] = {"集計一覧", "", "クレジット使用一覧",
                                                "自由集計一覧", "年間推移"};
            const std::string job = mOpt1 >= 0 && mOpt1 <= 4 ? kJobs[mOpt1] : "";
            RunDialogPrintJob(
                *this, [this, syuusi, kouza] { PrintBody(syuusi, kouza); }, job);
            break;
        }
        case kSetup:
            RunPrinterSetup();
            break;
        case kClose:
            unload();
            break;
        default:
            break;
    }
}

frmPRSELECT3& thePRSELECT3() {
    static frmPRSELECT3 dialog;
    return dialog;
}

}  // namespace reports
