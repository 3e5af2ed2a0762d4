// The card register: creation, opening, activation and closing, and the
// change notices it sends.
#include "accounts/SetCredit_frm.h"

#include "accounts/CreditHooks.h"
#include "accounts/Seam.h"
#include "accounts/basRevoFile.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "shell/Notify.h"
#include "shell/WizardPage.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMessage.h"
#include "shell/basWinApi.h"

namespace accounts {
namespace {

constexpr const char* kCreditSection = "クレジット";
constexpr int32_t kClientWidth = 6660;
constexpr int32_t kClientHeight = 4875;
constexpr int kNameBytes = 20;

}  // namespace

SetCredit_frm& theSetCredit() {
    // The window object is created at the first call and outlives each unload, so its members keep
    // their values until Form_Unload resets them.
    static SetCredit_frm window;
    return window;
}

SetCredit_frm::SetCredit_frm() : Form("SetCredit_frm") {
    designControls();
    connectEvents();
}

void SetCredit_frm::designControls() {
    setCaption("クレジットカード設定");
    setBorderStyle(3);
    setClientSize(kClientWidth, kClientHeight);
    List.move(120, 120, 2400, 4080);

    fraSettei.setCaption("設定（入力必須項目：全て）");
    fraSettei.move(2640, 120, 3900, 3360);
    // The label indexes skip 2, while the heights go by position in this table: label 3 is the
    // third entry and takes tops[2], 1410.
    const std::pair<int16_t, const char*> captions[] = {
        {0, "クレジット名"}, {1, "引落口座名"}, {3, "締日"}, {4, "引落月"}, {5, "引落日"}};
    const int tops[] = {330, 750, 1410, 1830, 2250};
    for (int i = 0; i < 5; ++i) {
        forms::Label& l = lbl.add(captions[i].first);
        l.setCaption(captions[i].second);
        l.move(120, tops[i], 1140, 240);
    }
    txt.move(1320, 300, 2400, 300);
    cmb1.setStyle(2);
    cmb1.move(1320, 720, 2400, 300);
    lblKouza.move(120, 1060, 3660, 240);
    const int widths[] = {900, 1200, 900};
    for (int16_t i = 0; i < 3; ++i) {
        forms::ComboBox& c = cmb2.add(i);
        c.setStyle(2);
        // Gives tops of 1380, 1800 and 2220, each 30 above the matching label. Box 0 is the
        // closing day, 1 the payment month and 2 the payment day; the field code relies on this
        // numbering.
        c.move(1320, 1380 + 420 * i, widths[i], 300);
    }
    Check1.setCaption("リボ払いを利用する");
    Check1.move(120, 2700, 2220, 255);
    cmdRevo.setCaption("リボ払い設定");
    cmdRevo.move(2400, 2640, 1380, 375);
    cmdRevo.setEnabled(false);

    // The table's order is the order on screen, at lefts 2640, 3640, 4640 and 5640. The first
    // number is the control index that Btn_Click switches on, so buttons can be moved here without
    // touching the handler.
    const std::pair<int16_t, const char*> buttons[] = {
        {1, "新規"}, {2, "登録"}, {0, "解約"}, {3, "閉じる"}};
    int left = 2640;
    for (const auto& [index, text] : buttons) {
        forms::CommandButton& b = Btn.add(index);
        b.setCaption(text);
        b.move(left, 3600, 900, 375);
        left += 1000;
    }
    Btn(0).setEnabled(false);
    btnPrint.setCaption("印刷");
    btnPrint.move(120, 4320, 1200, 375);
    imgPic.move(2640, 4080, 3900, 675);

    const char* navi[] = {"< 戻る", "次へ >", "完了", "ｷｬﾝｾﾙ"};
    for (int16_t i = 0; i < 4; ++i) {
        forms::CommandButton& b = BtnNavi.add(i);
        b.setCaption(navi[i]);
        // A top of 5040 lies below the normal client height of 4875. The four buttons stay hidden
        // until wizardLayout shows them.
        b.move(2100 + 1140 * i, 5040, 1080, 375);
        b.setVisible(false);
    }

    int tab = 0;
    // The position in this list is the tab order: the fields from top to bottom, the buttons from
    // left to right, then the list and the print button.
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &txt, &cmb1, &cmb2(0), &cmb2(1), &cmb2(2), &Check1, &cmdRevo, &Btn(1), &Btn(2),
             &Btn(0), &Btn(3), &List, &btnPrint})
        c->setTabIndex(tab++);
}

void SetCredit_frm::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    QueryUnload.connect([this](int16_t& c, int16_t m) { Form_QueryUnload(c, m); });
    Unload.connect([this](int16_t& c) { Form_Unload(c); });
    List.Click.connect([this] { List_Click(); });
    txt.Change.connect([this] { markChanged(); });
    txt.GotFocus.connect([this] { shell::SetImeOpen(txt.hWnd(), -1); });
    txt.LostFocus.connect([this] { shell::SetImeOpen(txt.hWnd(), 0); });
    txt.KeyPress.connect([](int16_t& key) {
        // Setting the key to 0 drops the Return keystroke before the text box handles it.
        if (key == 13) key = 0;
    });
    cmb1.Click.connect([this] { cmb1_Click(); });
    cmb2.connect(&forms::Control::Click, [this](int16_t) { markChanged(); });
    Check1.Click.connect([this] {
        cmdRevo.setEnabled(Check1.value() == forms::kChecked);
        markChanged();
    });
    cmdRevo.Click.connect([this] { cmdRevo_Click(); });
    Btn.connect(&forms::Control::Click, [this](int16_t index) { Btn_Click(index); });
    btnPrint.Click.connect([this] { btnPrint_Click(); });
    BtnNavi.connect(&forms::Control::Click, [this](int16_t index) { BtnNavi_Click(index); });
}

void SetCredit_frm::Form_Load() {
    shell::ReadFormPos(*this, kCreditSection, 1500, 2000, height(), width(), shell::gSuitouIni);
    setCaption("クレジットカード設定");
    // Height and width are worked out from the client constants plus caption and frame, so they
    // replace any size that ReadFormPos may have applied.
    setHeight(shell::GetTwipsCaption() + shell::GetTwipsFrameY() + kClientHeight);
    setWidth(shell::GetTwipsFrameX() + kClientWidth);

    data::SetKouzaCombo(3, cmb1, 1);
    // The edit item has to stay last and carry 0. SubDataDisp, openKouzaRegister and KouzaNotify
    // all take index listCount() - 1 to be this item.
    cmb1.addItem(kKouzaEditItem);
    cmb1.setItemData(cmb1.newIndex(), 0);

    // Cancelled cards are held back until the walk ends, so they follow the live ones. If card 2
    // of cards 1, 2 and 3 is cancelled, the list reads 1, 3, 2. A row therefore says nothing about
    // the code, which is kept as item data.
    std::vector<CreditRec> cancelled;
    data::gCreditBlk.KeyNo = 0;
    for (data::ReadFstCredit(); data::gBtrStat == 0; data::ReadNxtCredit()) {
        const CreditRec card = CreditFromFields(data::gCreditBlk.Rec);
        if (card.kaiyaku == 1) {
            cancelled.push_back(card);
            continue;
        }
        List.addItem(card.name);
        List.setItemData(List.newIndex(), card.code);
    }
    for (const CreditRec& card : cancelled) {
        List.addItem(kCancelledMark + card.name);
        List.setItemData(List.newIndex(), card.code);
    }

    const char* months[] = {"当月", "翌月", "翌々月"};
    for (int16_t m = 0; m < 3; ++m) {
        cmb2(1).addItem(months[m]);
        cmb2(1).setItemData(cmb2(1).newIndex(), m + 1);
    }
    // Both day boxes hold 1 to 31 without gaps, so the day is the list index plus 1. SubDataDisp
    // and cardOfFields convert on that basis.
    for (int day = 1; day <= 31; ++day) {
        cmb2(0).addItem(std::to_string(day));
        cmb2(2).addItem(std::to_string(day));
    }
    shell::gSubForms->Add(*this);
    SubDataClear();
    SubRevoClear();

    // A text set by the opener is either the name of a listed card, which is then selected, or the
    // start of a new card's name. Cancelled cards carry the mark in the list, so their plain name
    // does not match.
    if (!mEditText.empty()) {
        txt.setText(mEditText);
        for (int i = 0; i < List.listCount(); ++i) {
            if (rt::Trim(List.list(i)) != mEditText) continue;
            List.setListIndex(i);
            mChanged = false;
            break;
        }
    }
    shell::SetMaxLenB(txt, kNameBytes);
}

void SetCredit_frm::Form_Activate() {
    // Applies in wizard mode alone; Form_Unload makes the opposite call with -1.
    if (mUMode != 0 && enabled()) shell::SubFormsEnable(name(), 0);
}

void SetCredit_frm::Form_QueryUnload(int16_t& cancel, int16_t mode) {
    // A refused close returns before the position is written. A failed write further down only
    // shows a message, and the window still closes.
    if (shell::RefuseWizardPageClose(mUMode, mode)) {
        cancel = 1;
        return;
    }
    if (!shell::WriteFormPos(*this, kCreditSection, shell::gSuitouIni)) shell::ShowPlaceNotSaved();
}

void SetCredit_frm::Form_Unload(int16_t& /*cancel*/) {
    if (mHensyu == 1) creditHooks().enableSetteiHub();
    shell::SetImeOpen(txt.hWnd(), 0);
    shell::SubFormsEnable(name(), -1);
    hide();
    // The closing notice carries the selected entry and its code, or an empty text and 0 when
    // nothing is selected.
    const int at = List.listIndex();
    if (at >= 0) {
        notify(List.list(at), static_cast<int16_t>(List.itemData(at)), 4);
    } else {
        notify("", 0, 4);
    }
    shell::gSubForms->Remove(name());
    mPrintModal = 0;
    // The next opener sets its own text and mode.
    mEditText.clear();
    mUMode = 0;
    // The index belongs to the account box as it was filled for this opening. Form_Load fills the
    // box anew, and an old index could then point at another account.
    mKouzaChoice = -1;
}

// shori tells the listeners what happened: 1 a card was cancelled, 2 added, 3 changed, 4 the
// register is closing.
void SetCredit_frm::notify(std::string message, int16_t code, int16_t shori) {
    std::string source;
    shell::gCreditNotify->Notify(source, message, code, shori);
}

}  // namespace accounts
