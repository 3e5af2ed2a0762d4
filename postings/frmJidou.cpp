// The automatic-entry window: creation, opening, activation and closing.
#include "postings/frmJidou.h"

#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/forms/Runtime.h"
#include "postings/JidouHooks.h"
#include "shell/Notify.h"
#include "shell/WizardPage.h"
#include "shell/basKakeiOpen.h"
#include "shell/basWinApi.h"

namespace postings {

namespace {

constexpr int32_t kJidouClientWidth = 6675;
constexpr int32_t kJidouClientHeight = 4980;
constexpr int kLabelLeft = 120;
constexpr int kFieldLeft = 1440;
constexpr int kFieldWidth = 2340;

}  // namespace

// One window object serves the whole run. Unloading does not destroy it, so state that must not
// reach the next opening is reset in Form_Unload.
frmJidou& theJidou() {
    static frmJidou window;
    return window;
}

frmJidou::frmJidou() : Form("frmJidou") {
    designControls();
    connectEvents();
}

// Runs once, from the constructor, while the lists are filled at each load. Anything added here
// stays over an unload.
void frmJidou::designControls() {
    setCaption("自動記入設定");
    setBorderStyle(3);
    setClientSize(kJidouClientWidth, kJidouClientHeight);

    lbl.add(0).setCaption("自動記入の一覧");
    lbl(0).move(120, 120, 2400, 240);
    List1.move(120, 420, 2400, 3960);

    Frame1.setCaption("（入力必須項目：支払日/入金日，費目）");
    Frame1.move(2640, 120, 3915, 4320);
    const std::pair<int16_t, const char*> captions[] = {
        {1, "支払日/入金日"}, {2, "開始月"}, {3, "費目"}, {4, "金額"},
        {5, "口座名"},        {6, "量"},     {7, "単位"}, {8, "備考"}};
    const int tops[] = {360, 780, 1200, 1620, 2040, 2640, 3060, 3480};
    for (int i = 0; i < 8; ++i) {
        forms::Label& l = lbl.add(captions[i].first, &Frame1);
        l.setCaption(captions[i].second);
        l.move(kLabelLeft, tops[i], 1260, 240);
    }
    // The array has a gap: 0 is the day and 2 the start month, with no index 1.
    for (int16_t i : {int16_t{0}, int16_t{2}}) {
        forms::ComboBox& c = cmb.add(i);
        c.setStyle(2);
        c.move(kFieldLeft, i == 0 ? 330 : 750, 900, 300);
    }
    // lblHimoku2 draws the bordered box and lblHimoku lies inset on top of it, so a click on
    // either goes to the same handler.
    lblHimoku2.setBorderStyle(1);
    lblHimoku2.move(kFieldLeft, 1170, kFieldWidth, 300);
    lblHimoku.move(kFieldLeft + 60, 1200, kFieldWidth - 120, 240);
    txtKingaku.setAlignment(forms::kAlignRight);
    txtKingaku.setGrouped(true);
    txtKingaku.move(kFieldLeft, 1590, 1500, 300);
    lbl.add(9, &Frame1).setCaption("円");
    lbl(9).move(kFieldLeft + 1560, 1620, 300, 240);
    Combo1.setStyle(2);
    Combo1.move(kFieldLeft, 2010, kFieldWidth, 300);
    // Lies on the same spot as Combo1 and starts hidden, so showing one calls for hiding the
    // other.
    lblKouza.setBorderStyle(1);
    lblKouza.setWordWrap(true);
    lblKouza.move(kFieldLeft, 2010, kFieldWidth, 480);
    lblKouza.setVisible(false);
    txtRyo.setAlignment(forms::kAlignRight);
    txtRyo.move(kFieldLeft, 2610, 900, 300);
    cmbTani.setStyle(2);
    cmbTani.move(kFieldLeft, 3030, 1500, 300);
    txtBikou.move(kFieldLeft, 3450, kFieldWidth, 300);

    const std::pair<int16_t, const char*> buttons[] = {{0, "削除"}, {1, "新規"}, {2, "登録"}};
    int left = 1080;
    for (const auto& [index, text] : buttons) {
        forms::CommandButton& b = Btn.add(index, &Frame1);
        b.setCaption(text);
        b.move(left, 3870, 840, 375);
        // Places the three buttons at 1080, 2010 and 2940; the last ends at 3780, just inside the
        // frame's width of 3915.
        left += 930;
    }
    Btn.add(3).setCaption("閉じる");
    Btn(3).move(5400, 4530, 1155, 375);
    btnPrint.setCaption("印刷");
    btnPrint.move(120, 4530, 1200, 375);
    imgPic.move(1440, 4500, 3840, 420);

    const char* navi[] = {"< 戻る", "次へ >", "完了", "ｷｬﾝｾﾙ"};
    for (int16_t i = 0; i < 4; ++i) {
        forms::CommandButton& b = BtnNavi.add(i);
        b.setCaption(navi[i]);
        // Top 5100 is below the client height of 4980, and the buttons start hidden, so the normal
        // window shows none of them.
        b.move(2100 + 1140 * i, 5100, 1080, 375);
        b.setVisible(false);
    }

    // SetJidouInputLimits reads these lengths back at load and passes them to SetMaxLenB, so a
    // limit is changed here alone.
    txtKingaku.setMaxLength(9);
    txtRyo.setMaxLength(6);
    txtBikou.setMaxLength(30);

    // The tab order follows the entry from day to remark, then its buttons, and leaves the list
    // and the print button to the end.
    int tab = 0;
    for (forms::Control* c : std::initializer_list<forms::Control*>{
             &cmb(0), &cmb(2), &lblHimoku2, &txtKingaku, &Combo1, &txtRyo, &cmbTani, &txtBikou,
             &Btn(0), &Btn(1), &Btn(2), &Btn(3), &List1, &btnPrint})
        c->setTabIndex(tab++);
}

// Connected once with the object, not at load, so a reopened window does not run its handlers
// twice.
void frmJidou::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    QueryUnload.connect([this](int16_t& c, int16_t m) { Form_QueryUnload(c, m); });
    Unload.connect([this](int16_t& c) { Form_Unload(c); });
    List1.Click.connect([this] { List1_Click(); });
    cmb.connect(&forms::Control::Click, [this](int16_t) { markChanged(); });
    lblHimoku.Click.connect([this] { lblHimoku_Click(); });
    lblHimoku2.Click.connect([this] { lblHimoku_Click(); });
    lblKouza.Click.connect([this] { lblKouza_Click(); });
    Combo1.Click.connect([this] { Combo1_Click(); });
    cmbTani.Click.connect([this] { cmbTani_Click(); });
    txtKingaku.KeyPress.connect([this](int16_t& k) { txtKingaku_KeyPress(k); });
    txtKingaku.Change.connect([this] { txtKingaku_Change(); });
    txtKingaku.GotFocus.connect([this] { shell::SetImeOpen(txtKingaku.hWnd(), 0); });
    txtRyo.KeyPress.connect([this](int16_t& k) { txtRyo_KeyPress(k); });
    txtRyo.Change.connect([this] { txtRyo_Change(); });
    txtRyo.GotFocus.connect([this] { shell::SetImeOpen(txtRyo.hWnd(), 0); });
    txtBikou.Change.connect([this] { markChanged(); });
    // The remark takes Japanese text, so the input method is opened on entry and closed on
    // leaving; the two number boxes close it on entry.
    txtBikou.GotFocus.connect([this] { shell::SetImeOpen(txtBikou.hWnd(), -1); });
    txtBikou.LostFocus.connect([this] { shell::SetImeOpen(txtBikou.hWnd(), 0); });
    Btn.connect(&forms::Control::Click, [this](int16_t index) { Btn_Click(index); });
    btnPrint.Click.connect([this] { btnPrint_Click(); });
    BtnNavi.connect(&forms::Control::Click, [this](int16_t index) { BtnNavi_Click(index); });
}

void frmJidou::setOpener(forms::Form* opener) {
    mOpener = opener != nullptr ? forms::FormRef(*opener) : forms::FormRef();
}

void frmJidou::Form_Load() {
    data::SetFormCenter(*this, 1);
    mKey = name();
    // Taken from mUMode, so the mode must be set before the window loads. Form_Unload uses it to
    // leave the opener alone for a wizard page.
    mWizardPage = mUMode != 0;
    // The file must be open before the list is filled from it.
    data::OpenJidou();
    FillJidouList();

    for (int d = 1; d <= 31; ++d) {
        cmb(0).addItem(std::to_string(d));
        cmb(0).setItemData(cmb(0).newIndex(), d);
    }
    for (int m = 1; m <= 12; ++m) {
        cmb(2).addItem(std::to_string(m));
        cmb(2).setItemData(cmb(2).newIndex(), m);
    }
    // Months sit one below their number in the list, so a start month of 4 selects index 3. A
    // value outside 1 to 12 leaves the selection alone.
    if (data::gStartMonth >= 1 && data::gStartMonth <= 12)
        cmb(2).setListIndex(data::gStartMonth - 1);

    data::SetTaniCombo(cmbTani);
    Combo1.addItem(kJidouCashItem);
    Combo1.setItemData(Combo1.newIndex(), 0);
    data::SetKouzaCombo(3, Combo1, 0);
    Combo1.addItem("<<編集>>");
    // The edit item carries 0 just like the cash item, so the item data cannot tell the two apart.
    Combo1.setItemData(Combo1.newIndex(), 0);

    cmb(0).setListIndex(-1);
    cmbTani.setListIndex(-1);
    Combo1.setListIndex(-1);
    Btn(0).setEnabled(false);
    ClearJidouEntry();
    // A fresh entry starts on cash, the first item added; this follows ClearJidouEntry so that the
    // choice stands.
    Combo1.setListIndex(0);

    shell::gSubForms->Add(*this);
    // Comes after the fills and selections above, whose events may have marked the entry as
    // changed.
    mChanged = 0;
    SetJidouInputLimits();
}

void frmJidou::SetJidouInputLimits() {
    for (forms::TextBox* box : {&txtRyo, &txtKingaku, &txtBikou})
        shell::SetMaxLenB(*box, box->maxLength());
}

void frmJidou::Form_Activate() {
    // A category picker left open goes when the user comes back here.
    if (jidouHooks().hideHimoku) jidouHooks().hideHimoku();
    shell::SubFormsEnable(name(), 0);
}

void frmJidou::Form_QueryUnload(int16_t& cancel, int16_t mode) {
    if (shell::RefuseWizardPageClose(mUMode, mode)) cancel = 1;
}

void frmJidou::Form_Unload(int16_t& /*cancel*/) {
    shell::SetImeOpen(txtKingaku.hWnd(), 0);
    if (!mWizardPage) {
        // The reference is asked again here, as the opener may be gone by now.
        if (forms::Form* opener = mOpener.get()) opener->setEnabled(true);
    }
    mOpener = forms::FormRef();
    if (shell::gTaniNotify.exists()) shell::gTaniNotify->Remove(mKey);
    data::CloseJidou();
    shell::gSubForms->AllClose(name());
    shell::gSubForms->Remove(name());
    shell::SubFormsEnable(name(), -1);
    // Without this reset, a later opening through ShowJidou would load as a wizard page again.
    mUMode = 0;
    mWizardPage = false;
    mTaniChoice = -1;
    mKouzaChoice = -1;
}

void frmJidou::setUMode(int16_t step) {
    // Stored before ensureLoaded, because Form_Load reads it. Step 0 clears the mode without
    // loading the window.
    mUMode = step;
    if (step == 0) return;
    ensureLoaded();
    wizardLayout();
}

bool ShowJidou(forms::Form& opener) {
    frmJidou& w = theJidou();
    // On a window already loaded, the opener is not replaced: the form that opened it first is the
    // one enabled again at closing.
    if (!w.loaded()) {
        w.setOpener(&opener);
        w.ensureLoaded();
    }
    w.show(forms::kModeless, &opener);
    return true;
}

void ShowJidouWizardPage(forms::Form& wizard, int16_t step) {
    frmJidou& w = theJidou();
    // The wizard is passed as owner when showing but not as opener, and any opener left from
    // before is dropped.
    w.setOpener(nullptr);
    w.setUMode(step);
    w.show(forms::kModeless, &wizard);
}

}  // namespace postings
