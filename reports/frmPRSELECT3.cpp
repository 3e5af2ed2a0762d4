// The list print dialog: its controls by print mode, the depth options and
// the start of a job.
#include "reports/frmPRSELECT3.h"

#include "data/basTable.h"
#include "shell/basModalShow.h"

namespace reports {

frmPRSELECT3::frmPRSELECT3() : PrintDialog("frmPRSELECT3", 4170) {
    chkSyuusi.setCaption("収支集計");
    chkSyuusi.move(480, 1020, 1800, 300);
    chkKouza.setCaption("口座残高");
    chkKouza.move(2880, 1020, 1800, 300);
    fra.move(480, 1440, 4425, 1290);
    static const char* const kDepths[] = {"費目のみ", "費目＋内訳１", "費目＋内訳１＋内訳２"};
    for (int16_t i = 0; i <= 2; ++i) {
        // With fra as their container the options are shown and hidden along with it. Their tops
        // are 180, 540 and 900, so the last ends at 1200, inside the frame's height of 1290.
        Opt.add(i, &fra).setCaption(kDepths[i]);
        Opt(i).move(240, 180 + 360 * i, 3900, 300);
    }
    Load.connect([this] { Form_Load(); });
    chkSyuusi.Click.connect([this] { chkSyuusi_Click(); });
    Opt.connect(&forms::Control::Click, [this](int16_t i) { Opt_Click(i); });
}

// Arranges the dialog for mOpt1, so setOpt1 has to be called before it loads. The one dialog
// object serves several modes, which is why depth and visibility are set anew here.
void frmPRSELECT3::Form_Load() {
    Opt(0).setValue(true);
    mDepth = 1;
    const bool listsOfThePeriod = mOpt1 == 0;
    chkSyuusi.setVisible(listsOfThePeriod);
    chkKouza.setVisible(listsOfThePeriod);
    fra.setVisible(mOpt1 == 0 || mOpt1 == 3);
    // Only the trend prints across the sheet; the dialog is shared, so each
    // opening says it again.
    setPRCap(mOpt1 == 4 ? "Ａ４用紙　横向き　に印刷します" : "Ａ４用紙　縦向き　に印刷します");
    switch (mOpt1) {
        case 0:
            lblTitle.setCaption("表示中の集計一覧をＡ４縦向きに印刷します。");
            chkSyuusi.setValue(1);
            chkKouza.setValue(0);
            // Without accounts there are no balances to print, so the box cannot be ticked.
            chkKouza.setEnabled(data::gKouzaCnt > 0);
            break;
        case 2:
            lblTitle.setCaption("クレジット使用の一覧をＡ４縦向きに印刷します。");
            break;
        case 3:
            lblTitle.setCaption("自由集計一覧をＡ４縦向きに印刷します。");
            break;
        case 4:
            lblTitle.setCaption("表示中の集計一覧をＡ４横向きに印刷します。");
            break;
        default:
            break;
    }
    mKikanText = KikanText();
}

// The depth choice goes with the 収支集計 list and disappears when that is unticked.
void frmPRSELECT3::chkSyuusi_Click() {
    fra.setVisible(chkSyuusi.value() == 1);
}

void frmPRSELECT3::Opt_Click(int16_t index) {
    // Option indexes 0 to 2 become depths 1 to 3.
    mDepth = static_cast<int16_t>(index + 1);
}

void frmPRSELECT3::startPrinting() {
    const bool syuusi = chkSyuusi.value() == 1;
    const bool kouza = chkKouza.value() == 1;
    // Only mode 0 shows the two boxes, so only there can nothing be chosen.
    if (mOpt1 == 0 && !syuusi && !kouza) {
        shell::FncRefuse(chkSyuusi, "印刷する項目をチェックしてください");
        return;
    }
    // Indexed by mOpt1; mode 1 has no name, and the range test below keeps other values out of the
    // array.
    static const char* const kJobs[] = {"集計一覧", "", "クレジット使用一覧", "自由集計一覧",
                                        "年間推移"};
    runJob([this, syuusi, kouza] { PrintBody(syuusi, kouza); },
           mOpt1 >= 0 && mOpt1 <= 4 ? kJobs[mOpt1] : "");
}

frmPRSELECT3& thePRSELECT3() {
    static frmPRSELECT3 dialog;
    return dialog;
}

}  // namespace reports
