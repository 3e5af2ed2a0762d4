/*
 * Builds and runs the ledger settings window, in its own short layout or as a taller wizard page.
 * Loading fills the boxes with defaults or with the ledger numbered mHensyu; from then on the
 * boxes hold the values, and input() gathers them unparsed for the check and the save. The month
 * periods are kept in mKikan and the chosen preset in mSelTekiyo, both beside the boxes. The
 * window is a single object that outlives its unloading, so the number must be set before it loads
 * and leftover state is cleared on the way out. While the category preview is open, the global
 * ledger path points at a scratch folder and is put back when the preview reports its closing.
 */
#include "lifecycle/frmSyokiSet.h"

#include <string>

#include "categories/CHimoku.h"
#include "categories/Himoku3.h"
#include "categories/basHimoku.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikanFile.h"
#include "data/frmKikanSet.h"
#include "environment/eco.h"
#include "lifecycle/frmNavi.h"
#include "lifecycle/frmNaviStart.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/draw/Color.h"
#include "platform/forms/Runtime.h"
#include "platform/sys/FileSwitch.h"
#include "platform/sys/Paths.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"
#include "shell/basWinApi.h"

namespace lifecycle {

namespace {

constexpr std::int32_t kSyokiClientWidth = 6660;
constexpr std::int32_t kWizardHeight = 5600;
// The short layout ends where the preset frame would begin: the year frame reaches down to 2970,
// and the buttons at 3060 with a height of 420 end at 3480, inside 3600. It therefore works only
// while applyLayout hides the preset and budget frames.
constexpr std::int32_t kOwnHeight = 3600;
constexpr std::int32_t kButtonTopWizard = 5040;
constexpr std::int32_t kButtonTopOwn = 3060;
constexpr std::int16_t kPresetFrame = 3;
constexpr std::int16_t kBudgetFrame = 4;
const draw::Color kDisabledBack = draw::RGB(192, 192, 192);
const draw::Color kEnabledBack = draw::RGB(255, 255, 255);

// Cuts any fraction off the number in a box. Callers check the range themselves: showLimit and
// cmbDate_Click both refuse a year below 100, so a half-typed "20" goes no further.
std::int32_t numberIn(const std::string& text) {
    return rt::CLngSat(rt::Fix(rt::Val(text)));
}

}  // namespace

// Constructed on the first call and kept until the program ends. Unloading does not reset the
// members, so whatever must not carry over to the next opening is cleared explicitly.
frmSyokiSet& theSyokiSet() {
    static frmSyokiSet window;
    return window;
}

void ShowInitialSettings(std::int16_t hensyu, forms::Form* owner, forms::Form* shownBy) {
    frmSyokiSet& window = theSyokiSet();
    // Must precede show, because Form_Load decides by this number between the defaults of a new
    // ledger and loadExisting. A null owner leaves mOwner untouched, which is empty after an
    // unload.
    window.setHensyu(hensyu);
    if (owner != nullptr) window.SetForm(*owner);
    window.show(forms::kModeless, shownBy);
}

frmSyokiSet::frmSyokiSet() : Form("frmSyokiSet") {
    design();
    connectEvents();
}

void frmSyokiSet::design() {
    setCaption("初期設定");
    setBorderStyle(3);
    setClientSize(kSyokiClientWidth, kWizardHeight);
    forms::Font gothic;
    gothic.name = "ＭＳ ゴシック";
    setFont(gothic);

    lblTitle.move(120, 60, 6420, 240);
    lblTitle.setCaption("新規作成する家計簿の設定をしてください");
    static const char* const kFrames[] = {"家計簿の名前(全角１０文字)", "家計簿の会計年度",
                                          "ﾊﾟｽﾜｰﾄﾞ(半角英数4文字)", "費目の種類", "予算"};
    // The five frames exist already: the member initializers of the controls they hold created
    // them through frame(), so no add is needed here, unlike the arrays further down.
    Frame1(0).move(120, 330, 3240, 600);
    Frame1(1).move(120, 990, 6420, 1980);
    Frame1(2).move(3480, 330, 3060, 600);
    Frame1(3).move(120, 3000, 6420, 1500);
    Frame1(4).move(120, 4530, 6420, 480);
    for (std::int16_t i = 0; i < 5; ++i) Frame1(i).setCaption(kFrames[i]);

    txtKName.move(120, 240, 3000, 300);

    chkPass.move(120, 270, 1080, 240);
    chkPass.setCaption("設定する");
    txtPass.move(1320, 240, 900, 300);
    txtPass.setPasswordChar("*");

    txtNen.move(120, 240, 600, 300);
    struct Caption {
        std::int32_t left, top, width;
        const char* text;
    };
    static const Caption kLabels[] = {{750, 270, 240, "年"},
                                      {1710, 270, 240, "月"},
                                      {2670, 270, 240, "日"},
                                      {2970, 270, 240, "～"},
                                      {3900, 270, 240, "年"},
                                      {4620, 270, 240, "月"},
                                      {5340, 270, 240, "日"},
                                      {1080, 660, 1800, "年度データとします"},
                                      {3000, 660, 1320, "開始時現金残高"},
                                      {5820, 660, 240, "円"}};
    for (std::int16_t i = 0; i < 10; ++i) {
        const Caption& c = kLabels[i];
        Label1.add(i).move(c.left, c.top, c.width, 240);
        Label1(i).setCaption(c.text);
    }
    cmbDate.add(0).move(1020, 240, 660, 300);
    cmbDate.add(1).move(1980, 240, 660, 300);
    for (std::int16_t i = 0; i < 2; ++i) cmbDate(i).setStyle(2);
    static const std::int32_t kLimitLeft[] = {3270, 4170, 4890};
    static const std::int32_t kLimitWidth[] = {600, 420, 420};
    for (std::int16_t i = 0; i < 3; ++i) {
        txtLimit.add(i).move(kLimitLeft[i], 240, kLimitWidth[i], 300);
        txtLimit(i).setLocked(true);
        txtLimit(i).setTabStop(false);
    }
    CmbNendo.move(120, 630, 900, 300);
    CmbNendo.setStyle(2);
    txtZandaka.move(4380, 630, 1380, 300);
    txtZandaka.setAlignment(forms::kAlignRight);
    txtZandaka.setGrouped(true);
    lbl.move(120, 930, 4260, 1020);
    lbl.setWordWrap(true);
    lbl.setCaption(
        "家計簿の締め日は１年単位です。　　指定の年月日から１年が経過すると、次年度へのデータに繰"
        "り越す必要が　ありますので、きりの良い日付を　　指定してください。");
    cmdKikanSet.move(4440, 1110, 1860, 420);
    cmdKikanSet.setCaption("月ごとの区切り設定");

    for (std::int16_t i = 0; i < kPresetCount; ++i) {
        // Three options to a row. Option 4 gets column 4 % 3 = 1 and row 4 / 3 = 1, which puts it
        // at left 2220, top 540. The index doubles as the preset number everywhere else, so the
        // order must match kPresetCaptions.
        Opt2.add(i).move(120 + (i % 3) * 2100, 270 + (i / 3) * 270, 2040, 240);
        Opt2(i).setCaption(kPresetCaptions[i]);
    }
    // No handler is connected yet, so this does not reach Opt2_Click; mSelTekiyo starts at 0 and
    // agrees with it.
    Opt2(0).setValue(true);
    Check1.move(120, 1110, 3600, 270);
    Check1.setCaption("環境家計簿用のﾃﾞﾌｫﾙﾄﾃﾞｰﾀを使う");
    Check1.setValue(forms::kChecked);
    btnTekiyo.move(4980, 1050, 1320, 360);
    btnTekiyo.setCaption("費目の内容");

    chkYosan.move(120, 190, 3600, 240);
    chkYosan.setCaption("予算を立てて家計簿をつける");
    chkYosan.setValue(forms::kChecked);

    Btn.add(0).move(3900, kButtonTopWizard, 1200, 420);
    Btn(0).setCaption("OK");
    Btn.add(1).move(5220, kButtonTopWizard, 1200, 420);
    Btn(1).setCaption("ｷｬﾝｾﾙ");
    for (std::int16_t i = 0; i < 4; ++i) {
        // These share the row of the two Btn buttons at the wizard height. applyLayout shows one
        // set or the other, never both.
        BtnNavi.add(i).move(1140 + i * 1380, kButtonTopWizard, 1260, 420);
        BtnNavi(i).setCaption(kNaviCaptions[i]);
        BtnNavi(i).setVisible(false);
    }
    imgPic.move(6120, 30, 480, 270);
    // Runs after the last add, so that the elements of the control arrays are reached as well.
    for (forms::Control* c : controls()) c->setFont(gothic);
    // Has to follow the loop, whose setFont would replace the smaller size.
    lbl.setFontSize(8);
}

void frmSyokiSet::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    QueryUnload.connect([this](std::int16_t& c, std::int16_t m) { Form_QueryUnload(c, m); });
    Unload.connect([this](std::int16_t& c) { Form_Unload(c); });

    txtKName.GotFocus.connect([this] { shell::SetImeOpen(txtKName.hWnd(), 1); });
    // Each handler copies the pointer, since the loop variable is gone by the time a box gets the
    // focus.
    for (forms::TextBox* box : {&txtNen, &txtZandaka, &txtPass})
        box->GotFocus.connect([box] { shell::SetImeOpen(box->hWnd(), 0); });
    txtNen.Change.connect([this] { txtNen_Change(); });
    txtNen.LostFocus.connect([this] { txtNen_LostFocus(); });
    txtNen.KeyPress.connect([](std::int16_t& k) { shell::KeyChkNum(k, 0); });
    txtZandaka.Change.connect([this] { shell::RefuseUnreadWhole(txtZandaka); });
    txtZandaka.KeyPress.connect([](std::int16_t& k) { shell::KeyChkNum(k, 0); });
    txtZandaka.KeyDown.connect([](std::int16_t& k, std::int16_t) { shell::KeyChkTab(k); });
    // The last day is computed, never typed; Escape still leaves the window.
    txtLimit.connect(&forms::Control::KeyDown, [](std::int16_t, std::int16_t& k, std::int16_t) {
        if (k != forms::kKeyEscape) k = 0;
    });
    txtLimit.connect(&forms::Control::KeyPress, [](std::int16_t, std::int16_t& k) {
        if (k != forms::kKeyEscape) k = 0;
    });
    cmbDate.connect(&forms::Control::Click, [this](std::int16_t i) { cmbDate_Click(i); });
    chkPass.Click.connect([this] { chkPass_Click(); });
    Opt2.connect(&forms::Control::Click, [this](std::int16_t i) { Opt2_Click(i); });
    cmdKikanSet.Click.connect([this] { cmdKikanSet_Click(); });
    btnTekiyo.Click.connect([this] { btnTekiyo_Click(); });
    Btn.connect(&forms::Control::Click, [this](std::int16_t i) { Btn_Click(i); });
    BtnNavi.connect(&forms::Control::Click, [this](std::int16_t i) { BtnNavi_Click(i); });
}

// ---- Public members ------------------------------------------------------------

void frmSyokiSet::setUMode(std::int16_t v) {
    // Storing the mode loads the window, with the ledger its opener chose.
    ensureLoaded();
    // Form_Load may just have run with the previous mode, so the layout is applied again for the
    // new one. On a window that is only hidden, the typed values stay as they are.
    mUMode = v;
    applyLayout();
}

// Called both on loading and on each change of mode. Every property that differs is set in both
// directions, so the window can switch either way without being rebuilt.
void frmSyokiSet::applyLayout() {
    const bool wizard = mUMode != 0;
    if (wizard) {
        ApplyWizardPageLayout(*this);
    } else {
        setClientSize(kSyokiClientWidth, kOwnHeight);
    }
    for (std::int16_t i = 0; i < 2; ++i) {
        Btn(i).setVisible(!wizard);
        Btn(i).setTop(wizard ? kButtonTopWizard : kButtonTopOwn);
    }
    for (std::int16_t i = 0; i < 4; ++i) BtnNavi(i).setVisible(wizard);
    Frame1(kPresetFrame).setVisible(wizard);
    Frame1(kBudgetFrame).setVisible(wizard);
    imgPic.setVisible(!wizard);
}

void frmSyokiSet::setSelTekiyo(std::int16_t v) {
    // The wizard holds -1 while no preset is chosen; that falls back to option 0 instead of
    // indexing the array with a negative number.
    const std::int16_t index = v < 0 ? std::int16_t{0} : v;
    Opt2(index).setValue(true);
    // Ticking an option that was ticked already raises no Click.
    Opt2_Click(index);
}

std::int16_t frmSyokiSet::FncSyokiHozon() {
    SyokiInput in = input();
    // The qualified name is required: inside the class the plain one finds this member, which
    // takes no arguments. The function may change its argument, so the name goes back into the box
    // whether or not the save succeeded.
    const std::int16_t result = lifecycle::FncSyokiHozon(in);
    txtKName.setText(in.name);
    if (in.name.empty()) {
        if (visible()) txtKName.setFocus();
        return result;
    }
    // The periods are taken over only after a successful save; a refused one leaves mKikan as the
    // user last set it. The preset comes back only in the wizard, the one layout that offers it.
    if (result == 0) {
        mKikan = in.kikan;
        if (mUMode != 0) mSelTekiyo = in.selTekiyo;
    }
    return result;
}

SyokiInput frmSyokiSet::input() const {
    SyokiInput in;
    in.hensyu = mHensyu;
    in.name = txtKName.text();
    in.passOn = chkPass.value() == forms::kChecked;
    in.pass = txtPass.text();
    in.startYear = txtNen.text();
    in.month = cmbDate(0).text();
    in.day = cmbDate(1).text();
    in.dataYear = CmbNendo.text();
    in.cash = txtZandaka.text();
    in.kikan = mKikan;
    in.uMode = mUMode;
    in.selTekiyo = mSelTekiyo;
    in.naviSelTekiyo = theNavi().SelTekiyo();
    // The enabled state is tested before the tick, because a greyed check box can still be ticked.
    // With preset 3 chosen and the box ticked, the result is Disabled, not Ticked.
    in.eco = !Check1.enabled()                   ? EcoDefaults::Disabled
             : Check1.value() == forms::kChecked ? EcoDefaults::Ticked
                                                 : EcoDefaults::Unticked;
    in.yosan = chkYosan.value() == forms::kChecked;
    return in;
}

// ---- Loading and closing -----------------------------------------------------

void frmSyokiSet::Form_Load() {
    // Keyget hands out this key, so it is set before the window joins gSubForms; Form_Unload
    // removes the window under the same key.
    mKey = name();
    shell::gSubForms->Add(*this);
    // Cleared first because the same object can be loaded again, and the months would otherwise be
    // able to appear twice.
    cmbDate(0).clear();
    for (int m = 1; m <= 12; ++m) cmbDate(0).addItem(std::to_string(m));
    cmbDate(1).clear();
    for (int d = 1; d <= 31; ++d) cmbDate(1).addItem(std::to_string(d));
    if (mHensyu < 0) {
        const std::int32_t thisYear = rt::Year(rt::Today());
        // The year goes in before month and day, since their Click handlers read it. For 2024 with
        // 1 January, the day's Click makes showLimit fill in 31 December 2024.
        txtNen.setText(std::to_string(thisYear));
        cmbDate(0).setListIndex(0);
        cmbDate(1).setListIndex(0);
        fillNendoList(thisYear, 0);
        txtPass.setEnabled(false);
        txtPass.setBackColor(kDisabledBack);
        // mKikan survives an unload, so a new ledger must not inherit the periods of the one
        // edited before.
        data::ClearKikanTable(mKikan);
    } else {
        loadExisting();
    }
    // Lengths are in bytes: 20 bytes are the ten full-width characters promised by the frame's
    // caption.
    shell::SetMaxLenB(txtKName, 20);
    shell::SetMaxLenB(txtNen, 4);
    shell::SetMaxLenB(txtLimit(0), 4);
    shell::SetMaxLenB(txtLimit(1), 2);
    shell::SetMaxLenB(txtLimit(2), 2);
    shell::SetMaxLenB(txtZandaka, 9);
    shell::SetMaxLenB(txtPass, 4);
    applyLayout();
    // Centred only after applyLayout, because the height depends on the layout. As a wizard page
    // the window is not positioned here.
    if (mUMode == 0)
        move((forms::Screen().width - width()) / 2, (forms::Screen().height - height()) / 2);
}

void frmSyokiSet::loadExisting() {
    // Comes first: the name and password below are taken from the globals once this ledger has
    // been read. gSuitouIni is then pointed at the ledger's own folder before the year, start date
    // and cash are read.
    shell::ReadKakeiInfo(mHensyu);
    const std::string name = rt::Trim(shell::gKakeiboName);
    txtKName.setText(name);
    if (shell::gKakeiboPassFlg == 1) {
        chkPass.setValue(forms::kChecked);
        txtPass.setText(rt::Trim(shell::gKakeiboPass));
    } else {
        chkPass.setValue(forms::kUnchecked);
        txtPass.setText("");
        // The box may have been unticked already, in which case setting it raises no Click, so the
        // handler that greys the password field is called directly.
        chkPass_Click();
    }
    shell::gSuitouIni = rt::Trim(data::gKakeiboPath) + "suitou.ini";
    data::gNendo = static_cast<std::int16_t>(numberIn(data::FncGetNendo()));
    // A start that could not be stored has been told; the window shows it
    // and its save stores it.
    (void)data::ReadStartInfo();
    data::ReadGenkinZandaka();
    // The ledger's own periods, also when another ledger was open last.
    data::ReadKikanTable(mKikan);
    data::CalcKikanTable(data::gStartDate, mKikan);
    txtNen.setText(std::to_string(data::gStartYear));
    // List positions count from 0: a start on 1 April selects entries 3 and 0. The year is already
    // in its box, as the day's Click needs it to limit the day.
    cmbDate(0).setListIndex(data::gStartMonth - 1);
    cmbDate(1).setListIndex(data::gStartDay - 1);
    txtZandaka.setText(std::to_string(data::gStartZan));
    // The list offers only the start year and the one after it. With a start in 2023, a data year
    // of 2024 selects entry 1, and any other value falls back to entry 0.
    fillNendoList(data::gStartYear, data::gNendo == data::gStartYear + 1 ? 1 : 0);
    showLimit();
    lblTitle.setCaption("家計簿 <" + name + "> の設定をしてください");
}

void frmSyokiSet::Form_Activate() {
    // Form_Unload makes the counterpart call with 1; the two must stay paired.
    shell::SubFormsEnable(name(), 0);
}

void frmSyokiSet::Form_QueryUnload(std::int16_t& cancel, std::int16_t mode) {
    // Only the close box is handled here. An unload() from the buttons' code passes, so the wizard
    // can still close its own page while the user cannot close it past the wizard.
    if (mode != forms::kFormControlMenu) return;
    if (mUMode != 0) {
        shell::FncMsgBox(kWizardCloseRefused, 0, "");
        cancel = 1;
        return;
    }
    shell::gKakeiboMeiNotify->Notify("", std::string(), std::int16_t{0}, std::int16_t{4});
}

void frmSyokiSet::Form_Unload(std::int16_t&) {
    shell::gSubForms->Remove(mKey);
    shell::gKakeiboMeiNotify->Remove(mKey);
    shell::SubFormsEnable(name(), 1);
    // The window object lives on, so without this a later opening that names no owner would still
    // send ChangeNendo to the old one.
    mOwner = forms::FormRef();
}

// ---- Field behaviour -------------------------------------------------------------

void frmSyokiSet::fillNendoList(std::int32_t startYear, int select) {
    CmbNendo.clear();
    CmbNendo.addItem(std::to_string(startYear));
    CmbNendo.addItem(std::to_string(startYear + 1));
    // A negative select is what listIndex() returns when nothing is chosen; it becomes the first
    // entry.
    CmbNendo.setListIndex(select < 0 ? 0 : select);
}

void frmSyokiSet::showLimit() {
    const std::int32_t year = numberIn(txtNen.text());
    const std::int32_t month = numberIn(cmbDate(0).text());
    const std::int32_t day = numberIn(cmbDate(1).text());
    // Nothing to show while the boxes are incomplete.
    if (year < 100 || year > 9998 || month < 1 || day < 1) return;
    // The last day is the day before the same date one year on. A start on 1 April 2023 gives 1
    // April 2024 minus 1, which is 31 March 2024. The upper bound of 9998 above keeps year + 1
    // within four digits.
    const std::int32_t last =
        rt::DateSerial(static_cast<int>(year + 1), static_cast<int>(month), static_cast<int>(day)) -
        1;
    txtLimit(0).setText(std::to_string(rt::Year(last)));
    txtLimit(1).setText(std::to_string(rt::Month(last)));
    txtLimit(2).setText(std::to_string(rt::Day(last)));
}

void frmSyokiSet::txtNen_Change() {
    // The list is still empty when Form_Load first sets the year. While the user types, only the
    // first entry follows; the second is recomputed when the focus leaves. Changing 2023 to 2024
    // shows 2024 twice until then, and 2025 afterwards. The selection is put back because
    // replacing an entry may drop it.
    if (CmbNendo.listCount() > 0) {
        const int selected = CmbNendo.listIndex();
        CmbNendo.setList(0, txtNen.text());
        if (selected >= 0) CmbNendo.setListIndex(selected);
    }
    showLimit();
}

void frmSyokiSet::txtNen_LostFocus() {
    const std::string text = rt::Trim(txtNen.text());
    if (text.empty()) return;
    // The current selection is read before the call, since fillNendoList empties the list. A blank
    // year returned earlier and leaves the list alone.
    fillNendoList(numberIn(text), CmbNendo.listIndex());
}

void frmSyokiSet::cmbDate_Click(std::int16_t index) {
    // Index 1 is the day box. Choosing a month goes straight to showLimit without touching the
    // day.
    if (index == 1 && cmbDate(1).listIndex() >= 0) {
        const std::int32_t year = numberIn(txtNen.text());
        const std::int32_t month = numberIn(cmbDate(0).text());
        if (year >= 100 && year <= 9999 && month >= 1 && month <= 12) {
            // The range test above must come first: it keeps the year small enough for the 16-bit
            // casts. If the answer for day 31 of February 2023 is 28, entry 27 is selected.
            const std::int16_t limited = shell::FncDayLimit(
                static_cast<std::int16_t>(year), static_cast<std::int16_t>(month),
                static_cast<std::int16_t>(cmbDate(1).listIndex() + 1));
            // Selecting the limited day raises Click again, which ends here.
            if (limited != cmbDate(1).listIndex() + 1) {
                cmbDate(1).setListIndex(limited - 1);
                return;
            }
        }
    }
    showLimit();
}

// Unticking greys the field but keeps its text, so ticking again brings the old password back,
// selected as a whole to be typed over.
void frmSyokiSet::chkPass_Click() {
    if (chkPass.value() != forms::kChecked) {
        txtPass.setEnabled(false);
        txtPass.setBackColor(kDisabledBack);
        return;
    }
    txtPass.setEnabled(true);
    txtPass.setBackColor(kEnabledBack);
    // This also runs while loadExisting fills the window, before it is shown, when there is
    // nothing to focus.
    if (visible()) {
        txtPass.setFocus();
        txtPass.setSelStart(0);
        txtPass.setSelLength(static_cast<int>(txtPass.text().size()));
    }
}

// Presets 0 and 6 to 8 leave the environmental check box usable, 1 to 5 grey it without changing
// its tick. mSelTekiyo set here decides which template the preview opens and what the save
// receives.
void frmSyokiSet::Opt2_Click(std::int16_t index) {
    // Packaging kinds and units belong to the household presets.
    Check1.setEnabled(index == 0 || index >= 6);
    mSelTekiyo = index;
}

void frmSyokiSet::cmdKikanSet_Click() {
    SyokiValues v;
    // The periods can only be divided inside a valid fiscal year, so the same check the save input
    // goes through comes first, and a refusal never opens the editor.
    if (!FncSyokiCheck(input(), v)) return;
    const std::int32_t first = rt::DateSerial(v.startYear, v.month, v.day);
    const std::int32_t last = rt::DateSerial(v.startYear + 1, v.month, v.day) - 1;
    // The editor works on a shared work area filled here from mKikan. Showing it modally holds
    // this method until it closes; only then is the area read back. The year and dates returned
    // are not needed, and the ledger itself gets the periods only with the next save.
    data::SetKikanWork(mKikan, v.dataYear, first, last);
    data::frmKikanSet& editor = data::theKikanSet();
    editor.show(forms::kModal, this);
    std::int16_t year = 0;
    std::int32_t from = 0, to = 0;
    data::GetKikanWork(mKikan, year, from, to);
    if (editor.loaded()) editor.unload();
}

// ---- The category preview ------------------------------------------------------------

void frmSyokiSet::btnTekiyo_Click() {
    mPreviewPreset = static_cast<std::int16_t>(mSelTekiyo + 1);
    categories::Himoku3& preview = categories::theHimoku3();
    // An open preview and the category, unit, packaging and recycling files are closed while the
    // path still names their folder; afterwards the path can change and the preview opens the
    // scratch copies.
    if (preview.loaded()) preview.unload();
    categories::CloseHimoku();
    data::CloseTani();
    environment::ClosePack();
    environment::CloseRecycle();

    // Each way out must put this path back: both failure exits below do so at once, and
    // TekiyouNotify does it when the preview closes.
    mKeptPath = data::gKakeiboPath;
    // The scratch folder is the program's own: a link planted at its name is
    // removed rather than written through.
    if (!sys::ownFolder(ScratchFolder(), false)) {
        shell::FncMsgBox("ファイル参照のエラーです", 0, "");
        data::gKakeiboPath = mKeptPath;
        return;
    }
    data::gKakeiboPath = ScratchFolder();
    // Holds the copy left by an earlier preview of the same preset. If it exists it is renamed to
    // Himoku.dat, so those edits reappear; otherwise the untouched template is copied in. Closing
    // the preview renames the file back.
    const std::string working = ScratchFolder() + HimokuTemplateName(mSelTekiyo);
    const std::string target = ScratchFolder() + "Himoku.dat";
    const bool ready = sys::fileExists(working)
                           ? sys::renamePath(working, target)
                           : sys::copyFile(KakdefFolder() + HimokuTemplateName(mSelTekiyo), target);
    if (!ready) {
        shell::FncMsgBox("ファイル参照のエラーです", 0, "");
        // The ledger's folder comes back at once: the scratch folder must not
        // receive what the household saves next.
        data::gKakeiboPath = mKeptPath;
        return;
    }

    // Reset first so that only this window hears the preview; TekiyouNotify depends on being
    // registered before the preview can close.
    categories::gHimokuNotify.reset();
    categories::gHimokuNotify->Add(*this);
    preview.setHensyu(2);
    preview.setProPrintModal(1);
    preview.setUMode(1);
    preview.ensureLoaded();
    preview.setCaption(std::string("費目") + "の内容 「" + Opt2(mSelTekiyo).caption() + "」");
    // Placed flush with the right edge of the screen, level with this window. The width is known
    // because the preview is loaded already.
    preview.move(forms::Screen().width - preview.width(), top());
    preview.show(forms::kModeless, this);
}

void frmSyokiSet::TekiyouNotify(std::int16_t& pSyori, std::string&, std::int16_t&, std::int16_t&,
                                std::int16_t&, std::int16_t&, std::string&, std::int16_t&,
                                std::int16_t&) {
    // Only the closing matters here; other messages of the preview are ignored, and the path stays
    // on the scratch folder until then.
    if (pSyori != categories::kSyoriClosed) return;
    const std::string scratch = ScratchFolder();
    // A failed rename only loses the edits of this preview.
    (void)sys::renamePath(
        scratch + "Himoku.dat",
        scratch + HimokuTemplateName(static_cast<std::int16_t>(mPreviewPreset - 1)));
    data::gKakeiboPath = mKeptPath;
    setEnabled(true);
    categories::gHimokuNotify->Remove(mKey);
}

// ---- Buttons -------------------------------------------------------------------------

void frmSyokiSet::Btn_Click(std::int16_t index) {
    if (index == 1) {
        unload();
        return;
    }
    // A result of 1 keeps the window open with its values, and nobody is notified.
    if (FncSyokiHozon() == 1) return;
    const std::string name = rt::Trim(txtKName.text());
    // Read only after the save, from the environment record and not from mHensyu.
    const std::int16_t n = data::gKankyouBlk.Rec[data::kankyou_rec::kKakeiNo];
    shell::gKakeiboMeiNotify->Notify("", name, n, std::int16_t{3});
    shell::gKakeiboMeiNotify->Notify("", name, n, std::int16_t{4});
    // The reference yields null once the owner is gone, and callIf passes over an owner that does
    // not implement IChangeNendo.
    if (forms::Form* owner = mOwner.get())
        shell::callIf<shell::IChangeNendo>(owner, [](auto& w) { w.ChangeNendo(); });
    // The listeners above run code of other windows, which may have closed this one already.
    if (loaded()) unload();
}

void frmSyokiSet::BtnNavi_Click(std::int16_t index) {
    frmNavi& navi = theNavi();
    // Once the wizard holds a preset, the pages may not leave with another one. The old choice is
    // ticked again and the page stays. Cancelling, index 3, is exempt.
    if (index <= 2 && navi.SelTekiyo() != -1 && navi.SelTekiyo() != mSelTekiyo) {
        shell::FncMsgBox(std::string("[") + "費目" + "の種類]を変更することは出来ません。" +
                             "\n\n" + "[" + "費目" +
                             "の種類]を変更する場合は [ｷｬﾝｾﾙ]ボタンをクリックし" + "\n" +
                             "家計簿新規作成ウィザードを最初からやり直して下さい。",
                         0, "");
        setSelTekiyo(navi.SelTekiyo());
        return;
    }
    switch (index) {
        case 0:
            // Hidden and not unloaded, so the values typed so far are still there when the user
            // comes forward again. Nothing is saved on the way back.
            hide();
            navi.setSelTekiyo(mSelTekiyo);
            mUMode = 0;
            navi.setUMode(kStepStart);
            return;
        case 1:
        case 2: {
            if (FncSyokiHozon() == 1) return;
            // Files of the ledger open so far are closed before the newly saved one is opened in
            // their place.
            shell::CloseAllFiles();
            std::int16_t n = data::gKankyouBlk.Rec[data::kankyou_rec::kKakeiNo];
            // A refusal has told the household; the wizard goes on with the
            // ledger it registered.
            (void)shell::FncKakeiOpen(n);
            navi.setSelTekiyo(mSelTekiyo);
            navi.setKakeiNo(n);
            // Kept aside because mUMode is cleared before NaviTarget needs the step to work out
            // the next page. The wizard is told last, when this window is already gone.
            const std::int16_t step = mUMode;
            mUMode = 0;
            unload();
            navi.setUMode(NaviTarget(step, index));
            return;
        }
        default:
            // Any answer but yes leaves the page untouched.
            if (shell::FncMsgBox(kWizardCancelAsk, 4, "") != forms::kYes) return;
            mUMode = 0;
            unload();
            navi.setUMode(shell::kWizardCancel);
            return;
    }
}

}  // namespace lifecycle
