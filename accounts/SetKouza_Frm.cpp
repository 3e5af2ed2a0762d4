// The account register's creation, loading, modes, the wizard page, closing
// and the entry point its openers use.
#include "accounts/SetKouza_Frm.h"

#include "accounts/KouzaBook.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/forms/Runtime.h"
#include "shell/CtrForms.h"
#include "shell/Notify.h"
#include "shell/WizardPage.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMessage.h"
#include "shell/basSkinImages.h"
#include "shell/basWinApi.h"

namespace accounts {

namespace {

constexpr const char* kKouzaSection = "口座";
constexpr int32_t kDefaultTop = 1500;
constexpr int32_t kDefaultLeft = 2000;
// The selection window ends between controls: the buttons reach 2820 + 1095 = 3915, inside 4035,
// and the picture starts at 4080; the list reaches 390 + 1860 = 2250, inside 2370, and the input
// frame starts at 2400.
constexpr int32_t kSelectWidth = 4035;
constexpr int32_t kSelectHeight = 2370;
constexpr int32_t kEditWidth = 6660;
constexpr int32_t kEditHeight = 4875;
// The wizard's buttons start at 5000 and end at 5375, below the edit height of 4875, so this
// height is what brings them into view.
constexpr int32_t kWizardHeight = 5600;
constexpr int32_t kWizardTop = 1500;
constexpr int32_t kWizardLeft = 3400;
constexpr int32_t kCardOffset = 500;  // below and right of the card register

constexpr int16_t kWizardPage = 3;
constexpr int16_t kFromCardRegister = 4;

const char* const kBoxLabels[6] = {"口座名", "支店名", "名義人", "口座番号", "残高", "メモ"};
const char* const kNaviCaptions[4] = {"< 戻る", "次へ >", "完了", "ｷｬﾝｾﾙ"};

// Set by OpenKouzaRegister ahead of loading and emptied by Form_Unload, which reads it to enable
// the settings hub again.
forms::FormRef gOwner;

}  // namespace

// One instance lives for the whole run, so its fields outlast an unload; what must not reach the
// next opening has to be reset in Form_Unload or set again by the opener.
SetKouza_Frm& theSetKouzaFrm() {
    static SetKouza_Frm window;
    return window;
}

// design comes first because connectEvents addresses the txt elements by index, and they exist
// only once design has added them.
SetKouza_Frm::SetKouza_Frm() : Form("SetKouza_Frm") {
    design();
    connectEvents();
}

void SetKouza_Frm::design() {
    setCaption("口座設定");
    setBorderStyle(3);
    setClientSize(kEditWidth, kEditHeight);
    lblList.setCaption("口座一覧");
    lblList.move(120, 120, 1500, 240);
    List.move(120, 390, 2580, 1860);
    opt.add(0).setCaption("通常口座");
    opt(0).move(2820, 390, 1095, 270);
    opt.add(1).setCaption("資産口座");
    opt(1).move(2820, 690, 1095, 270);
    btnPrint.setCaption("印刷");
    btnPrint.move(2820, 1080, 1095, 375);
    btn2.setCaption("編集ﾓｰﾄﾞへ");
    btn2.move(2820, 1485, 1095, 375);
    Btn.add(1).setCaption("閉じる");
    Btn(1).move(2820, 1890, 1095, 375);
    // The picture lies right of the button column, so the narrow selection
    // window leaves it out.
    imgPic.move(4080, 120, 2460, 2130);
    imgPic.setStretch(true);

    fraInput.setCaption("設定（入力必須項目：口座名）");
    fraInput.move(120, 2400, 6420, 2385);
    for (int16_t i = 0; i < 5; ++i) {
        lbl.add(i).setCaption(kBoxLabels[i]);
        lbl(i).move(120, 310 + i * 340, 900, 240);
        txt.add(i).move(1050, 280 + i * 340, 2300, 300);
    }
    txt(4).setWidth(1500);
    txt(4).setAlignment(forms::kAlignRight);
    txt(4).setGrouped(true);
    lbl.add(6).setCaption("円");
    lbl(6).move(2620, 1670, 300, 240);
    lbl.add(5).setCaption(kBoxLabels[5]);
    lbl(5).move(3600, 310, 900, 240);
    txt.add(5).move(3600, 580, 2700, 1340);
    txt(5).setMultiLine(true);
    const std::pair<int16_t, const char*> editButtons[3] = {{2, "新規"}, {3, "登録"}, {0, "解約"}};
    for (int i = 0; i < 3; ++i) {
        const auto& [index, caption] = editButtons[i];
        Btn.add(index, &fraInput).setCaption(caption);
        Btn(index).move(3600 + i * 920, 1980, 850, 330);
    }
    Btn(0).setEnabled(false);
    for (int16_t i = 0; i < 4; ++i) {
        BtnNavi.add(i).setCaption(kNaviCaptions[i]);
        BtnNavi(i).move(1800 + i * 1200, 5000, 1100, 375);
        BtnNavi(i).setVisible(false);
    }
    int tab = 0;
    for (int16_t i : {0, 1, 2, 3, 4, 5}) txt(i).setTabIndex(tab++);
    for (int16_t i : {2, 3, 0}) Btn(i).setTabIndex(tab++);
    List.setTabIndex(tab++);
    opt(0).setTabIndex(tab++);
    opt(1).setTabIndex(tab++);
    btnPrint.setTabIndex(tab++);
    btn2.setTabIndex(tab++);
    Btn(1).setTabIndex(tab++);
}

void SetKouza_Frm::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    QueryUnload.connect([this](int16_t& cancel, int16_t mode) { Form_QueryUnload(cancel, mode); });
    Unload.connect([this](int16_t& cancel) { Form_Unload(cancel); });
    List.Click.connect([this] { List_Click(); });
    opt.connect(&forms::Control::Click, [this](int16_t i) { opt_Click(i); });
    btnPrint.Click.connect([this] { btnPrint_Click(); });
    btn2.Click.connect([this] { btn2_Click(); });
    Btn.connect(&forms::Control::Click, [this](int16_t i) { Btn_Click(i); });
    BtnNavi.connect(&forms::Control::Click, [this](int16_t i) { BtnNavi_Click(i); });
    for (int16_t i = 0; i < 6; ++i) {
        txt(i).Change.connect([this, i] { txt_Change(i); });
        txt(i).KeyPress.connect([this, i](int16_t& k) { txt_KeyPress(i, k); });
        txt(i).GotFocus.connect([this, i] { txt_GotFocus(i); });
        txt(i).LostFocus.connect([this, i] { shell::SetImeOpen(txt(i).hWnd(), 0); });
    }
}

// ---- Public members ------------------------------------------------------------

void SetKouza_Frm::setUMode(int16_t v) {
    // Before loading, the value is only stored and Form_Load acts on it through applyOpening; on a
    // loaded window the wizard layout is applied at once.
    mUMode = v;
    if (v == kWizardPage && loaded()) applyWizardPage();
}

// Anything that does not read as 1 becomes 0, which keeps the flag a valid index into the two
// options.
void SetKouza_Frm::setProKouzaFlag(const std::string& v) {
    mKouzaFlag = rt::Val(v) == 1 ? 1 : 0;
}

int16_t SetKouza_Frm::shownKind() const {
    return opt(0).value() ? 0 : 1;
}

// ---- Loading ---------------------------------------------------------------------

void SetKouza_Frm::Form_Load() {
    // The saved place is read first so that applyOpening can override it for the card register's
    // offset or the wizard page.
    shell::ReadFormPos(*this, kKouzaSection, kDefaultTop, kDefaultLeft, height(), width(),
                       shell::gSuitouIni);
    // A year file that was open already stays open for its other users.
    mZanOpened = data::gFileState[data::kFileZan] != data::kStateOpen;
    // Has to follow the state test, since Form_Unload closes the file only when it was not yet
    // open at that point.
    data::OpenZandaka();
    imgPic.setPicture(forms::Picture{shell::SkinFolder() + "kouzapic.png"});
    shell::gSubForms->Add(*this);
    const int limits[6] = {kKouzaTextLen, kKouzaTextLen,    kKouzaTextLen,
                           kKouzaTextLen, kKouzaBalanceLen, kKouzaMemoLen};
    for (int16_t i = 0; i < 6; ++i) shell::SetMaxLenB(txt(i), limits[i]);
    applyOpening();
}

// What the opener's settings decide: the mode, the kind and its list, the
// name typed elsewhere. Run at load, and again when an opener finds the
// window still loaded (a picker hides itself after a pick).
void SetKouza_Frm::applyOpening() {
    // mEditMode is set to the opposite of the mode wanted, because btn2_Click below flips it: a
    // picker starts from 1 and ends in selection mode 0, another opening starts from 0 and ends in
    // edit mode 1.
    if (mUMode == 0 && mHensyu == 0) {
        setCaption("口座");
        btn2.setEnabled(true);
        mEditMode = 1;
    } else {
        setCaption("口座設定");
        btn2.setEnabled(mHensyu != 1 && mHensyu != 2);
        mEditMode = 0;
    }
    btn2_Click();
    showWindowButtons();
    Btn(1).setCaption(mUMode == kFromCardRegister ? "戻る" : "閉じる");
    if (mUMode == kFromCardRegister) {
        if (forms::Form* cards = forms::runtime().findForm("SetCredit_frm"))
            move(cards->left() + kCardOffset, cards->top() + kCardOffset);
    }
    // Both ways have to end in opt_Click, which fills the list: an option already selected would
    // not change, so its handler is called directly; otherwise selecting it is left to raise the
    // click.
    if (opt(mKouzaFlag).value()) {
        opt_Click(mKouzaFlag);
    } else {
        opt(mKouzaFlag).setValue(true);
    }
    opt(0).setEnabled(mEditType != 0);
    opt(1).setEnabled(mEditType != 0);
    mInputDirty = 0;
    // A name typed elsewhere counts as unregistered input unless the list holds it; spaces around
    // either text are ignored, and the first match is selected and the flag cleared.
    if (!mEditText.empty()) {
        txt(0).setText(mEditText);
        for (int i = 0; i < List.listCount(); ++i) {
            if (rt::Trim(List.list(i)) != rt::Trim(mEditText)) continue;
            List.setListIndex(i);
            mInputDirty = 0;
            break;
        }
    }
    // Comes last, since it replaces the size set by btn2_Click and hides buttons that
    // showWindowButtons has just shown.
    if (mUMode == kWizardPage) applyWizardPage();
}

// The window's own buttons, as an opener other than the wizard finds them.
void SetKouza_Frm::showWindowButtons() {
    btnPrint.setVisible(true);
    Btn(1).setVisible(true);
    btn2.setVisible(true);
    for (int16_t i = 0; i < 4; ++i) BtnNavi(i).setVisible(false);
}

void SetKouza_Frm::applyWizardPage() {
    setClientSize(kEditWidth, kWizardHeight);
    move(kWizardLeft, kWizardTop);
    btnPrint.setVisible(false);
    Btn(1).setVisible(false);
    btn2.setVisible(false);
    imgPic.setVisible(false);
    for (int16_t i = 0; i < 4; ++i) BtnNavi(i).setVisible(true);
}

void SetKouza_Frm::Form_Activate() {
    if (enabled() && mUMode != 0 && mUMode != kFromCardRegister) shell::SubFormsEnable(name(), 0);
}

// ---- Modes and kinds -----------------------------------------------------------

void SetKouza_Frm::btn2_Click() {
    // The button's caption names the mode the next click leads to, not the current one.
    const bool toEdit = mEditMode == 0;
    if (toEdit) {
        setClientSize(kEditWidth, kEditHeight);
        btn2.setCaption("選択ﾓｰﾄﾞへ");
        mEditMode = 1;
        // Entering edit mode drops the selection, so that typed input is registered as a new
        // account.
        List.setListIndex(-1);
    } else {
        setClientSize(kSelectWidth, kSelectHeight);
        btn2.setCaption("編集ﾓｰﾄﾞへ");
        mEditMode = 0;
    }
    fraInput.setVisible(toEdit);
    imgPic.setVisible(toEdit && mUMode != kWizardPage);
}

// The option must already be selected, as fillList reads the kind from the buttons through
// shownKind and not from index. The flag is cleared after the boxes, because emptying them passes
// through txt_Change.
void SetKouza_Frm::opt_Click(int16_t index) {
    mKouzaFlag = index;
    fillList();
    // Input typed for the other kind is not registered as one of this kind.
    clearBoxes();
    Btn(0).setEnabled(false);
    mInputDirty = 0;
}

void SetKouza_Frm::fillList() {
    List.clear();
    // A picker gets a blank first entry with code 0, so that choosing no account is possible;
    // List_Click and registerInput treat code 0 as no account.
    if (mHensyu == 0) {
        List.addItem(std::string(kKouzaTextLen, ' '));
        List.setItemData(List.newIndex(), 0);
    }
    for (const KouzaListEntry& e : ReadKouzaList(shownKind(), mHensyu == 1 || mHensyu == 2)) {
        List.addItem(e.text);
        List.setItemData(List.newIndex(), e.code);
    }
}

// ---- The wizard page -------------------------------------------------------------

void SetKouza_Frm::BtnNavi_Click(int16_t index) {
    if (shell::WizardPageMayLeave(index, mInputDirty == 1))
        shell::LeaveWizardPage(*this, mUMode, index);
}

// ---- Closing -------------------------------------------------------------------

void SetKouza_Frm::Form_QueryUnload(int16_t& cancel, int16_t mode) {
    // A refused close returns before the position is written; the window opened from the card
    // register is exempt from the wizard's refusal.
    if (mUMode != kFromCardRegister && shell::RefuseWizardPageClose(mUMode, mode)) {
        cancel = 1;
        return;
    }
    if (!shell::WriteFormPos(*this, kKouzaSection, shell::gSuitouIni)) shell::ShowPlaceNotSaved();
}

// The mode is read for the hub and the other windows before it is reset to 0. With nothing
// selected the listeners get an empty text and code 0; the final 4 tells a closing from the values
// 0 to 3 sent by the list and the buttons.
void SetKouza_Frm::Form_Unload(int16_t& /*cancel*/) {
    if (mZanOpened) data::CloseZandaka();
    mZanOpened = false;
    if (mUMode == 0 && mHensyu == 1) {
        if (forms::Form* hub = gOwner.get()) hub->setEnabled(true);
    }
    if (mUMode != kFromCardRegister) shell::SubFormsEnable(name(), 1);
    mUMode = 0;
    hide();
    const int at = List.listIndex();
    notify(at >= 0 ? List.list(at) : std::string(),
           at >= 0 ? static_cast<int16_t>(List.itemData(at)) : int16_t{0}, 4);
    shell::gSubForms->Remove(name());
    shell::SetImeOpen(txt(0).hWnd(), 0);
    mPrintModal = 0;
    mEditText.clear();
    gOwner = forms::FormRef();
}

// ---- The openers' entry point ------------------------------------------------------

void OpenKouzaRegister(const KouzaRegisterOpening& how, forms::Form* owner, int modal) {
    SetKouza_Frm& w = theSetKouzaFrm();
    // A register still loaded is not unloaded here: its unload notice would
    // send away the opener that has just registered to hear this one.
    const bool wasLoaded = w.loaded();
    gOwner = owner != nullptr ? forms::FormRef(*owner) : forms::FormRef();
    // The settings go in before ensureLoaded, because Form_Load reads them through applyOpening.
    w.setHensyu(how.hensyu);
    w.setProKouzaFlag(std::to_string(how.kouzaFlag));
    w.setProEditType(how.editType);
    w.setProEditText(how.editText);
    w.setProPrintModal(how.printModal);
    w.setUMode(how.uMode);
    w.ensureLoaded();
    // A window already loaded gets no Form_Load, so the settings are applied here instead.
    if (wasLoaded) w.applyOpening();
    // Has to follow applyOpening, which shows the print button again through showWindowButtons.
    if (how.hidePrint) w.btnPrint.setVisible(false);
    w.show(modal, owner);
}

}  // namespace accounts
