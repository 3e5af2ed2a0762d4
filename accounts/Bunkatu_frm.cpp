// The payment-plan window: its design, opening, the card box, OK and closing.
#include "accounts/Bunkatu_frm.h"

#include "data/CardList.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "shell/basModalShow.h"
#include "shell/basWinApi.h"

namespace accounts {
namespace {

constexpr const char* kCash = "現金";
// Stands in the account label whenever the card controls are disabled, for cash as well as for a
// refused card.
constexpr const char* kNoKouza = "－－－－－－－－－－－";
constexpr forms::Color kGrey = 0x808080;
constexpr forms::Color kBlack = 0;

}  // namespace

// The window is built on the first call and the same object serves each later opening. Its members
// therefore outlive a closing, and whatever must start fresh has to be set in ShowBunkatu or
// Form_Load.
Bunkatu_frm& theBunkatu() {
    static Bunkatu_frm window;
    return window;
}

void ShowBunkatu(forms::Form& owner, int16_t revoFlag, int16_t henkouFlag,
                 std::function<void(int16_t)> actionSink) {
    Bunkatu_frm& w = theBunkatu();
    // Flags, sink and owner go in before show, because loading already passes the change flag to
    // the book and a modal show does not return until the window closes.
    w.setHenkouFlag(henkouFlag);
    w.setRevoFlag(revoFlag);
    w.setActionSink(std::move(actionSink));
    w.SetForm(owner);
    w.show(forms::kModal, &owner);
}

Bunkatu_frm::Bunkatu_frm() : Form("Bunkatu_frm") {
    designControls();
    connectEvents();
}

void Bunkatu_frm::designControls() {
    setCaption("クレジットカード支払いの設定");
    setBorderStyle(3);
    setClientSize(7800, 5700);
    const char* captions[] = {"クレジット名", "引落口座名", "リボ支払い一覧", "分割数", "回",
                              "支払開始月",   "月"};
    for (int16_t i = 0; i < 7; ++i) {
        // Labels 3 to 6 are children of frBunkatu, so they are hidden with it and their positions
        // below count from the frame's corner, not the window's.
        forms::Label& l = i >= 3 ? lbl.add(i, &frBunkatu) : lbl.add(i);
        l.setCaption(captions[i]);
    }
    lbl(0).move(120, 180, 1200, 240);
    cboCredit.setStyle(2);
    cboCredit.move(1380, 120, 3000, 300);
    lbl(1).move(120, 600, 1200, 240);
    lblKouzaNm.move(1380, 600, 3000, 240);
    optBunkatu.setCaption("一括払い、分割払い");
    optBunkatu.move(120, 1020, 2400, 255);
    optRevo.setCaption("リボ払い");
    optRevo.move(2640, 1020, 1500, 255);

    frBunkatu.setCaption("分割");
    frBunkatu.move(120, 1380, 7560, 720);
    lbl(3).move(120, 330, 700, 240);
    Txt1.add(0).move(840, 270, 600, 300);
    lbl(4).move(1500, 330, 300, 240);
    lbl(5).move(1980, 330, 1100, 240);
    Txt1.add(1).move(3120, 270, 500, 300);
    lbl(6).move(3680, 330, 300, 240);
    cmdKettei.setCaption("決定");
    cmdKettei.move(4320, 240, 900, 360);
    for (int16_t i = 0; i < 2; ++i) Txt1(i).setAlignment(forms::kAlignRight);

    frRevo.setCaption("リボ払い情報");
    // Same place and size as frBunkatu: the two frames share one area, so a view that shows one
    // has to hide the other.
    frRevo.move(120, 1380, 7560, 720);
    frRevo.setVisible(false);  // the instalment view comes first
    lblPayflag1.move(120, 330, 1200, 240);
    lblChargFlag1.move(1380, 330, 2900, 240);
    lblChargFlag2.move(4380, 330, 1900, 240);

    lbl(2).move(120, 2160, 2000, 240);
    grdList.move(120, 2400, 4200, 2640);
    grdList.setScrollBars(forms::kScrollVertical);
    grdTotal.move(4440, 2400, 3240, 330);
    grdTotal.setScrollBars(forms::kScrollNone);
    cmdRevo.setCaption("リボ払利用一覧");
    cmdRevo.move(4440, 2880, 2040, 375);

    // The array has only elements 1 and 2, and btn1_Click tells the buttons apart by these
    // numbers.
    btn1.add(1).setCaption("OK");
    btn1(1).move(5160, 5220, 1200, 375);
    btn1.add(2).setCaption("ｷｬﾝｾﾙ");
    btn1(2).move(6480, 5220, 1200, 375);
}

void Bunkatu_frm::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
    cboCredit.Click.connect([this] { cboCredit_Click(); });
    optBunkatu.Click.connect([this] {
        // The window also sets the option buttons itself. While mLoading is on, a Click raised by
        // that does nothing, and the code that set the value shows the view.
        if (!mLoading) showInstalments();
    });
    optRevo.Click.connect([this] {
        if (!mLoading) showRevolving();
    });
    Txt1.connect(&forms::Control::KeyPress,
                 [this](int16_t index, int16_t& key) { Txt1_KeyPress(index, key); });
    Txt1.connect(&forms::TextBox::Change, [this](int16_t index) { Txt1_Change(index); });
    // Figures only: the input method stays out of the boxes and the plan's cells.
    Txt1.connect(&forms::Control::GotFocus,
                 [this](int16_t index) { shell::SetImeOpen(Txt1(index).hWnd(), 0); });
    // A refused value keeps the keys in the box that holds it, as OK does.
    Txt1.connect(&forms::Control::LostFocus, [this](int16_t) {
        if (!recompute(false)) keysToRefusedBox();
    });
    grdList.DblClick.connect([this] { grdList_DblClick(); });
    grdList.KeyPressEdit.connect(
        [this](int32_t r, int32_t c, int16_t& key) { grdList_KeyPressEdit(r, c, key); });
    grdList.AfterEdit.connect([this](int32_t r, int32_t c) { grdList_AfterEdit(r, c); });
    cmdRevo.Click.connect([this] { cmdRevo_Click(); });
    btn1.connect(&forms::Control::Click, [this](int16_t index) { btn1_Click(index); });
}

void Bunkatu_frm::SetForm(forms::Form& frm) {
    mOwner = forms::FormRef(frm);
}

// Each entry carries its card code as item data, which is what selectCard, cboCredit_Click and OK
// read back; the text is never used to find a card. Cash is added last with code 0, the value the
// book takes as no card.
void Bunkatu_frm::fillCardBox() {
    data::LoadCreditList();
    data::PickList cards;
    int32_t count = 0;
    data::GetCreditList(cards, count);
    cboCredit.clear();
    for (int32_t i = 0; i < count && i < static_cast<int32_t>(cards.size()); ++i) {
        cboCredit.addItem(cards[static_cast<size_t>(i)].name);
        cboCredit.setItemData(cboCredit.listCount() - 1, cards[static_cast<size_t>(i)].code);
    }
    cboCredit.addItem(kCash);
    cboCredit.setItemData(cboCredit.listCount() - 1, 0);
}

// A card the window selects itself changes nothing else.
void Bunkatu_frm::selectCard(int16_t code) {
    mSelecting = true;
    // A code missing from the list selects nothing. If the box then has no current entry, OK stops
    // at its index test.
    for (int i = 0; i < cboCredit.listCount(); ++i) {
        if (cboCredit.itemData(i) == code) {
            cboCredit.setListIndex(i);
            break;
        }
    }
    mSelecting = false;
}

void Bunkatu_frm::showKouzaName() {
    std::string name;
    data::FncGetKouzaName(1, mBook.card().kouza, name);
    // Call this after enableCardControls, which overwrites the same label and would wipe the name.
    lblKouzaNm.setCaption(rt::RTrim(name));
}

void Bunkatu_frm::Form_Load() {
    mLoading = true;
    setCaption("クレジットカード支払いの設定");
    fillCardBox();
    frBunkatu.setVisible(false);
    frRevo.setVisible(false);
    lbl(2).setVisible(false);
    cmdRevo.setVisible(false);
    grdList.clear();
    grdTotal.clear();
    // The book is opened before a card is selected, because it supplies the card code, and the
    // refusal is held back until the box shows which card it concerns.
    const char* refusal = mBook.Open(mHenkouFlag);
    enableCardControls(true);
    selectCard(mBook.cardCode());
    if (refusal != nullptr) {
        shell::FncMsgBox(refusal, 0, "");
        // No consistent plan: only ｷｬﾝｾﾙ and another card are left.
        enableCardControls(false);
        btn1(1).setEnabled(false);
        mLoading = false;
        return;
    }
    btn1(1).setEnabled(true);
    optRevo.setEnabled(mBook.card().revoFlg == 1);
    showKouzaName();
    // The line's own mark replaces the flag the owner passed in, so the first view shown always
    // matches the purchase as recorded.
    mRevoFlag = mBook.line().revoFlg == 1 ? 1 : 0;
    if (mRevoFlag == 1) {
        setCaption("リボ払い");
        optRevo.setValue(true);
        showRevolving();
    } else {
        optBunkatu.setValue(true);
        showInstalments();
    }
    // Three places are enough for the largest count, 120, and two for month 12. Values that fit
    // but are too large, such as 121, are left for ScheduleRefusal.
    shell::SetMaxLenB(Txt1(0), 3);
    shell::SetMaxLenB(Txt1(1), 2);
    mLoading = false;
}

// The card box and the two buttons are not in the list, so another card or ｷｬﾝｾﾙ stays within
// reach when the rest is disabled. The call also resets the account label, and it leaves the
// revolving frame disabled whichever value is passed.
void Bunkatu_frm::enableCardControls(bool enabled) {
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &lbl(1), &lblKouzaNm, &optBunkatu, &optRevo, &frBunkatu, &lbl(3), &lbl(4), &lbl(5),
             &lbl(6), &Txt1(0), &Txt1(1), &cmdKettei, &lbl(2), &grdList, &grdTotal, &cmdRevo})
        c->setEnabled(enabled);
    lblKouzaNm.setCaption(enabled ? "" : kNoKouza);
    grdList.setForeColor(enabled ? kBlack : kGrey);
    grdTotal.setForeColor(enabled ? kBlack : kGrey);
    frRevo.setEnabled(false);
    lblPayflag1.setEnabled(false);
    lblChargFlag1.setEnabled(false);
    lblChargFlag2.setEnabled(false);
}

void Bunkatu_frm::cboCredit_Click() {
    if (mSelecting || mLoading) return;
    const int at = cboCredit.listIndex();
    if (at < 0) return;
    const auto code = static_cast<int16_t>(cboCredit.itemData(at));
    // Picking the current card again must not reach the code below, which would rebuild the view
    // and return to instalments.
    if (code == mBook.cardCode()) return;
    const char* refusal = mBook.ChangeCard(code);
    if (code == 0) {
        lblKouzaNm.setCaption("");
        Txt1(0).setText("");
        Txt1(1).setText("");
        for (forms::FlexGrid* g : {&grdList, &grdTotal}) g->clear(forms::kClearScrollable);
        enableCardControls(false);
        // Cash is a valid answer, so OK stays usable. The emptied number boxes do not block it,
        // because recompute returns true at once when the book's card code is 0.
        btn1(1).setEnabled(true);
        return;
    }
    enableCardControls(true);
    showKouzaName();
    if (refusal != nullptr) {
        shell::FncMsgBox(refusal, 0, "");
        btn1(1).setEnabled(false);
        return;
    }
    btn1(1).setEnabled(true);
    optRevo.setEnabled(mBook.card().revoFlg == 1);
    // The flag silences the option's Click, and the call after it shows the plan exactly once,
    // whether or not the option was already chosen.
    mLoading = true;
    optBunkatu.setValue(true);
    mLoading = false;
    showInstalments();
}

void Bunkatu_frm::btn1_Click(int16_t index) {
    forms::Form* owner = mOwner.get();
    if (index == 2) {
        // The sink is called before unload, since Form_Unload clears it.
        if (mActionSink) mActionSink(1);
        unload();
        return;
    }
    // A number box left with a new value recomputes before the plan is read;
    // a refused value keeps the window open with the box to correct.
    if (!recompute(false)) {
        keysToRefusedBox();
        return;
    }
    const int at = cboCredit.listIndex();
    // Without a current entry there is no item data to compare with the book's card.
    if (at < 0) return;  // a card the box does not show is never reported
    const char* refusal = nullptr;
    const BunkatuResult r = mBook.Result(
        optRevo.value(), static_cast<int16_t>(cboCredit.itemData(at)), cboCredit.list(at), refusal);
    if (refusal != nullptr) {
        shell::FncMsgBox(refusal, 0, "");
        return;
    }
    // The box and the book do not agree on a usable card, and there is no message for this; the
    // window just stays open.
    if (r.kind == BunkatuResult::Kind::None) return;
    if (owner != nullptr) {
        std::string name = r.kind == BunkatuResult::Kind::Cash ? std::string() : r.cardName;
        int16_t card = r.kind == BunkatuResult::Kind::Cash ? int16_t{0} : r.card;
        int16_t shori = 0;
        // The owner hears of the card first and of the payment details second. For cash the name
        // is empty and the code 0, and this is the only notice sent.
        shell::callIf<shell::ICreditNotify>(
            owner, [&](shell::ICreditNotify& w) { w.CreditNotify(name, card, shori); });
        if (r.kind == BunkatuResult::Kind::Instalments) {
            // For 9000 in three instalments the owner gets count 3, total 9000 and arrays of four
            // elements, so it should go by the count and not by the array size.
            int16_t count = r.count;
            std::vector<int32_t> amounts = r.amounts;
            std::vector<int32_t> dates = r.dates;
            int32_t total = r.total;
            shell::callIf<shell::IBunkatuNotify>(owner, [&](shell::IBunkatuNotify& w) {
                w.BunkatuNotify(count, amounts, dates, total);
            });
        } else if (r.kind == BunkatuResult::Kind::Revolving) {
            int16_t code = r.card;
            shell::callIf<shell::IRevoNotify>(owner,
                                              [&](shell::IRevoNotify& w) { w.RevoNotify(code); });
        }
    }
    unload();
}

// Runs for OK and ｷｬﾝｾﾙ alike. Owner and sink are dropped because this window object lives on
// after closing, and the sink may hold a pointer to the owner's view. The card box can be emptied
// here, as the next Form_Load fills it again.
void Bunkatu_frm::Form_Unload(int16_t& /*cancel*/) {
    if (forms::Form* owner = mOwner.get()) owner->setEnabled(true);
    mOwner = forms::FormRef();
    mActionSink = nullptr;
    cboCredit.clear();
}

}  // namespace accounts
