/*
 * Lets the user pick a ledger and passes the choice on to opening, initial settings or the
 * new-ledger wizard. Loading fills the list and registers the window with two relays; buttons,
 * double click, Return, the wizard start and the closing notice of a name change then lead to
 * btn_Click, which acts on the selected line. The item data of a line holds its ledger number, or
 * -1 for the new-ledger line. An end mark, set on the ways out of the program, makes the unload
 * raise "END".
 */
#include "shell/frmSelec.h"

#include <cstdlib>
#include <string>

#include "data/basBtrv.h"
#include "data/basKakeiFile.h"
#include "platform/base/Conv.h"
#include "platform/forms/Runtime.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"
#include "shell/frmMain.h"
#include "shell/frmPassword.h"

namespace shell {

namespace {

// Limit on ledgers, and so also the index of the new-ledger line once a fifth ledger has been
// inserted before it.
constexpr std::int16_t kMaxKakeibo = 5;
constexpr int kHourglass = 11;

}  // namespace

frmSelec::frmSelec() : Form("frmSelec") {
    setCaption("家計簿 （家計簿選択＆初期設定）");
    setBorderStyle(3);
    setControlBox(false);
    setClientSize(6000, 3900);
    forms::Font gothic;
    gothic.name = "ＭＳ ゴシック";
    setFont(gothic);
    lbl.move(240, 180, 5520, 240);
    lbl.setCaption("リストの中からお使いになる家計簿を選択してください");
    lstKName.move(240, 480, 3300, 2460);
    fra.move(3780, 420, 1980, 1320);
    fra.setCaption("既存家計簿の");
    static const char* const kCaptions[] = {"オープン", "初期設定", "新規作成", "家計簿終了"};
    // The indexes are the ones btn_Click switches on: 0 open, 1 settings, 2 new ledger, 3 end.
    btn.add(0, &fra).move(180, 300, 1620, 420);
    btn.add(1, &fra).move(180, 780, 1620, 420);
    btn.add(2).move(3960, 1920, 1620, 420);
    btn.add(3).move(3960, 2520, 1620, 420);
    for (std::int16_t i = 0; i < 4; ++i) btn(i).setCaption(kCaptions[i]);
    ChkKidou.move(240, 3180, 5520, 300);
    ChkKidou.setCaption("起動時にこの画面を表示する");
    ChkKidou.setValue(forms::kChecked);
    for (forms::Control* c : controls()) c->setFont(gothic);

    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    QueryUnload.connect([this](std::int16_t& c, std::int16_t m) { Form_QueryUnload(c, m); });
    Unload.connect([this](std::int16_t& c) { Form_Unload(c); });
    lstKName.Click.connect([this] { lstKName_Click(); });
    lstKName.DblClick.connect([this] {
        if (btn(0).enabled()) btn_Click(0);
    });
    // Return on the list opens the chosen ledger, as a double click does.
    lstKName.KeyPress.connect([this](std::int16_t& key) {
        if (key != forms::kKeyReturn) return;
        // The key is cleared first, because btn_Click may unload this window.
        key = 0;
        if (btn(0).enabled()) btn_Click(0);
    });
    ChkKidou.Click.connect([this] { ChkKidou_Click(); });
    btn.connect(&forms::Control::Click, [this](std::int16_t i) { btn_Click(i); });
}

void frmSelec::Form_Load() {
    mEndMark = 0;
    gKakeiboPass = "";
    gKakeiboPassFlg = 0;
    data::SetKakeiboList(lstKName);
    // Three ledgers give four lines, the last one for a new ledger. Five ledgers leave no room for
    // another, so that line is left out and the button is disabled.
    if (lstKName.listCount() < kMaxKakeibo) {
        lstKName.addItem(kNewKakeiboLine);
        lstKName.setItemData(lstKName.newIndex(), -1);
    } else {
        btn(2).setEnabled(false);
    }
    if (lstKName.listCount() == 1) lstKName.setListIndex(0);
    if (lstKName.listIndex() == -1) {
        btn(0).setEnabled(false);
        btn(1).setEnabled(false);
    }
    // The key is stored so that Form_Unload leaves both relays under the key that Keyget reports.
    mKey = name();
    gViewForms->Add(*this);
    gKakeiboMeiNotify->Add(*this);
    ChkKidou.setValue(rt::CIntSat(rt::Val(GetIniKakeiSelect())));
}

void frmSelec::Form_Activate() {
    // With four ledgers and the new-ledger line, a fifth ledger makes six lines; index 5 is then
    // the new-ledger line, which has to go because the limit is reached.
    if (lstKName.listCount() >= kMaxKakeibo + 1) {
        lstKName.removeItem(kMaxKakeibo);
        btn(2).setEnabled(false);
    }
    if (lstKName.listIndex() == -1 && lstKName.listCount() > 0) lstKName.setListIndex(0);
}

void frmSelec::lstKName_Click() {
    const int i = lstKName.listIndex();
    const bool ledger = i >= 0 && lstKName.itemData(i) != -1;
    // Settings stays enabled on the new-ledger line too, since btn_Click turns that choice into
    // the wizard. Opening needs a real ledger.
    btn(1).setEnabled(true);
    btn(0).setEnabled(ledger);
}

void frmSelec::ChkKidou_Click() {
    // Two lines mean at least one ledger beside the new-ledger line. Below that the box is forced
    // back to checked, with a message only if the user can see the window.
    if (lstKName.listCount() >= 2) return;
    if (ChkKidou.value() == forms::kUnchecked && visible()) {
        FncMsgBox("家計簿を１つでも作成していないと、このチェックをはずすことができません", 0, "");
    }
    ChkKidou.setValue(forms::kChecked);
}

void frmSelec::btn_Click(std::int16_t index) {
    const int selected = lstKName.listIndex();
    const std::int16_t kakeiNo =
        selected >= 0 ? static_cast<std::int16_t>(lstKName.itemData(selected)) : 0;
    // Runs before the index is looked at, so even a refused or cancelled choice has closed the
    // files.
    CloseAllFiles();
    // WizardChk relies on this: it asks for settings on the first line and gets the wizard when
    // that is the new-ledger line.
    if (index == 1 && selected >= 0 && kakeiNo == -1) index = 2;

    const std::string noChoice = lstKName.listCount() > 0 ? "" : "家計簿を新規登録してください。";
    switch (index) {
        case 0: {
            if (selected < 0 || kakeiNo <= 0) {
                FncRefuse(lstKName,
                          noChoice.empty() ? "オープンする家計簿を選択してください。" : noChoice);
                return;
            }
            const std::int16_t r = FncPassCheck(1, kakeiNo, this);
            if (r == 1) {
                // Cancelling from a hidden window counts as ending: the unload that follows in
                // KakeiboMeiNotify then raises "END".
                if (!visible()) mEndMark = 1;
                show(forms::kModeless);
                return;
            }
            // The prompt was closed by the host's end request, so the window is not shown again.
            if (r == 2) return;
            std::int16_t n = kakeiNo;
            if (FncKakeiOpen(n) != 0) {
                show(forms::kModeless);  // the ledger stays closed; another can be chosen
                return;
            }
            forms::Screen().mousePointer = kHourglass;
            unload();
            if (gFrmMain) gFrmMain->BtnMenuClick(0);
            forms::Screen().mousePointer = 0;
            return;
        }
        case 1: {
            if (selected < 0) {
                FncRefuse(lstKName,
                          noChoice.empty() ? "設定する家計簿を選択してください。" : noChoice);
                return;
            }
            const std::int16_t r = FncPassCheck(1, kakeiNo, this);
            if (r == 1) {
                show(forms::kModeless);
                return;
            }
            if (r == 2) return;
            // The hook may be unset. The window is then shown, as WizardChk may have hidden it.
            if (const auto& settings = setupWindows().showInitialSettings) {
                settings(kakeiNo, nullptr, nullptr);
            } else {
                show(forms::kModeless);
            }
            return;
        }
        case 2:
            if (const auto& wizard = setupWindows().showNewLedgerWizard) {
                wizard(*this);
            } else {
                // Without the wizard a hidden ledger choice would leave nothing on screen.
                show(forms::kModeless);
            }
            return;
        case 3:
            // Set before unload, because Form_Unload reads the mark.
            mEndMark = 1;
            unload();
            return;
        default:
            return;
    }
}

void frmSelec::WizardChk(std::int16_t) {
    ensureLoaded();
    hide();
    // Called by hand to trim the list, as the window has just been hidden and is not being
    // activated.
    Form_Activate();
    if (lstKName.listCount() > 0) lstKName.setListIndex(0);
    btn_Click(1);
}

// Takes ledger changes by syori: 2 adds a ledger, 3 renames one and selects it, 4 ends the
// exchange and decides what happens to this window.
void frmSelec::KakeiboMeiNotify(std::string& sMessage, std::int16_t& Code, std::int16_t& syori) {
    switch (syori) {
        case 2: {
            // Inserts before the last line to keep the new-ledger line at the bottom: with two
            // ledgers and that line, the count is 3 and the new name goes in at 2.
            const int at = lstKName.listCount() > 0 ? lstKName.listCount() - 1 : 0;
            lstKName.addItem(sMessage, at);
            lstKName.setItemData(lstKName.newIndex(), Code);
            return;
        }
        case 3:
            for (int i = 0; i < lstKName.listCount(); ++i) {
                if (lstKName.itemData(i) == Code) {
                    lstKName.setList(i, sMessage);
                    lstKName.setListIndex(i);
                    break;
                }
            }
            return;
        case 4: {
            int line = 0;
            if (Code != 0) {
                for (int i = 0; i < lstKName.listCount(); ++i)
                    if (lstKName.itemData(i) == Code) line = i;
            }
            if (lstKName.listCount() > 0) lstKName.setListIndex(line);
            if (visible()) {
                show(forms::kModeless);
            } else if (Code != 0) {
                btn_Click(0);
                // A successful opening has already unloaded the window, hence the test.
                if (loaded()) unload();
            } else {
                btn_Click(3);
                if (loaded()) unload();
            }
            return;
        }
        default:
            return;
    }
}

// Refuses the close while the modal flag is 1 or frmNavi is found. Otherwise it sets the end mark
// ahead of the unload, which ClearEndMark takes back if another window refuses.
void frmSelec::FrmUnLoad(std::int16_t& pCancel) {
    if (GetModalFlag() == 1) {
        pCancel = 1;
    } else if (forms::runtime().findForm("frmNavi")) {
        pCancel = 1;
    } else {
        mEndMark = 1;
    }
}

void frmSelec::Form_QueryUnload(std::int16_t&, std::int16_t unloadMode) {
    // A failed save is reported but does not hold up the close.
    if (!SetIniKakeiSelect(std::to_string(std::abs(ChkKidou.value()))))
        ShowSettingNotSaved("起動時の家計簿選択");
    // An unload made by code keeps the mark as it is; other closes count as ending the program.
    if (unloadMode != forms::kFormCode) mEndMark = 1;
}

void frmSelec::Form_Unload(std::int16_t&) {
    gViewForms->Remove(mKey);
    gKakeiboMeiNotify->Remove(mKey);
    if (mEndMark == 1) Notify("END");
}

}  // namespace shell
