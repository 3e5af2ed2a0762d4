/*
 * Builds the settings window from a table of buttons and sends a click on one of them to the
 * window it stands for. ShowSetteiHub hands over the cash book view first and then shows the hub,
 * so Btn_Click always has the view whose ledger the opened window works on. Windows of other
 * modules are reached through hooks that may be empty, and an empty hook makes its button do
 * nothing. The owner is held from SetForm until Form_Unload, which uses it for the last notices
 * before letting go.
 */
#include "entry/frmSuitouSet.h"

#include "entry/SuitouSetHooks.h"
#include "entry/frmListSet.h"
#include "entry/frmSetHozon.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/frmKidou.h"
#include "shell/frmMain.h"
#include "shell/frmNumpadSet.h"

namespace entry {

namespace {

// One button: index is both its place in the control array and the case in Btn_Click, frame picks
// the caption in kFrames. The order of the table, not the index, gives the place inside a frame,
// so 14 sits beside 8. An index without a case falls to the default and does nothing.
struct ButtonDef {
    int16_t index;
    int16_t frame;
    const char* caption;
};

constexpr ButtonDef kButtons[] = {
    {0, 0, "費　目"},        {1, 0, "口  座"},      {2, 0, "ｸﾚｼﾞｯﾄｶｰﾄﾞ"},    {3, 0, "自動記入"},
    {4, 0, "備  考"},        {5, 0, "単  位"},      {6, 1, "電　卓"},        {7, 1, "保存モード"},
    {8, 2, "項目並替"},      {14, 2, "消費期限"},   {9, 3, "家計簿選択"},    {10, 4, "初期設定"},
    {11, 4, "ﾃﾞｰﾀの初期化"}, {12, 4, "次年度繰越"}, {13, 4, "他年度呼出し"},
};
constexpr const char* kFrames[] = {"出納帳", "操作", "表示", "起動時", "初期＆ﾃﾞｰﾀ処理"};

constexpr float kButtonW = 1500;
constexpr float kButtonH = 400;
constexpr float kGap = 90;

}  // namespace

frmSuitouSet& theSuitouSet() {
    static frmSuitouSet window;
    return window;
}

frmSuitouSet::frmSuitouSet() : Form("frmSuitouSet") {
    setCaption("設定");
    setBorderStyle(3);
    // Frames stacked down the window, buttons two to a row inside each.
    float top = 120;
    // The bound must equal the number of captions in kFrames, and a button whose frame lies
    // outside it is never created.
    for (int16_t f = 0; f < 5; ++f) {
        int16_t count = 0;
        for (const ButtonDef& b : kButtons) count += b.frame == f ? 1 : 0;
        // Rounds up, so an odd button gets a row of its own: six buttons give 3 rows and a height
        // of 300 + 3 * 490 = 1770, one button gives 1 row and 790.
        const int16_t rows = static_cast<int16_t>((count + 1) / 2);
        const float height = 300 + rows * (kButtonH + kGap);
        fra.add(f).move(120, top, 2 * kButtonW + 3 * kGap + 120, height);
        fra(f).setCaption(kFrames[f]);
        int16_t at = 0;
        for (const ButtonDef& b : kButtons) {
            if (b.frame != f) continue;
            forms::CommandButton& btn = Btn.add(b.index, &fra(f));
            // Even places go left, odd ones right: the third button (at = 2) lands at x 120, y 270
            // + 490 = 760.
            btn.move(120 + (at % 2) * (kButtonW + kGap), 270 + (at / 2) * (kButtonH + kGap),
                     kButtonW, kButtonH);
            btn.setCaption(b.caption);
            ++at;
        }
        top += height + 90;
    }
    // Right-aligned with the frames: 2010 + 1500 = 3510, which is also 120 plus the frame width of
    // 3390.
    Btn.add(99).move(2 * kButtonW + 3 * kGap + 240 - kButtonW, top, kButtonW, kButtonH);
    Btn(99).setCaption("閉じる");
    Btn(99).setCancel(true);
    setClientSize(2 * kButtonW + 3 * kGap + 360, top + kButtonH + 120);

    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    Unload.connect([this](int16_t& c) { Form_Unload(c); });
    Btn.connect(&forms::Control::Click, [this](int16_t i) { Btn_Click(i); });
}

void frmSuitouSet::SetForm(forms::Form& frm) {
    mOwner = forms::FormRef(frm);
}

void frmSuitouSet::Form_Load() {
    // The call comes before the hub joins the list, so the hub itself is not yet among the windows
    // it covers.
    shell::gSubForms->AllHide("");
    shell::gSubForms->Add(*this);
}

void frmSuitouSet::Form_Activate() {
    shell::SubFormsEnable(name(), 0);
}

void frmSuitouSet::Form_Unload(int16_t& /*cancel*/) {
    // Fetched once, as both notices below need the owner; mOwner is cleared only at the end.
    forms::Form* owner = mOwner.get();
    if (owner != nullptr) {
        shell::callIf<shell::IProSetteiDispFlag>(owner,
                                                 [](auto& w) { w.setProSetteiDispFlag(false); });
    }
    shell::gSubForms->AllClose(name());
    shell::gSubForms->Remove(name());
    shell::SubFormsEnable(name(), 1);
    if (owner != nullptr && owner->name() == "frmSuitouG" && shell::gHimokuNotify.exists()) {
        shell::callIf<shell::IKeyget>(owner,
                                      [](auto& w) { shell::gHimokuNotify->Remove(w.Keyget()); });
    }
    mOwner = forms::FormRef();
}

void frmSuitouSet::Btn_Click(int16_t index) {
    SuitouSetHooks& h = suitouSetHooks();
    forms::Form* owner = mOwner.get();
    // Every button but closing works for the view that opened the hub.
    if (owner == nullptr && index != 99) return;
    // The hook's result decides whether the hub is locked: when it returns false the hub stays
    // usable.
    const auto modeless = [&](const std::function<bool(forms::Form&, forms::Form&)>& show) {
        if (!show) return;
        // The register enables the hub again when it closes.
        if (show(*this, *owner)) setEnabled(false);
    };
    const auto modal = [&](const std::function<void(forms::Form&, forms::Form&)>& show) {
        if (!show) return;
        show(*this, *owner);
    };
    switch (index) {
        case 0:
            modeless(h.showHimoku);
            break;
        case 1:
            modeless(h.showKouza);
            break;
        case 2:
            modeless(h.showCredit);
            break;
        case 3:
            modeless(h.showJidou);
            break;
        case 4:
            modal(h.showBikou);
            break;
        case 5:
            modal(h.showTani);
            break;
        case 6: {
            // Built at the first click and kept for later ones, so the owner has to be set again
            // before each show.
            static shell::frmNumpadSet numpadSet;
            numpadSet.SetForm(*owner);
            numpadSet.show(forms::kModal, this);
            break;
        }
        case 7:
            theSetHozon().show(forms::kModal, this);
            break;
        case 8: {
            // The view that opened the hub is the one whose grid follows the
            // new columns, whatever view was registered first.
            frmListSet& w = theListSet();
            w.SetForm(*owner);
            w.show(forms::kModal, this);
            break;
        }
        case 9: {
            static shell::frmKidou kidou;
            kidou.show(forms::kModal, this);
            break;
        }
        case 10: {
            // Needs two hooks: one shows the window, the other turns the owner into its ledger
            // number. If either is empty the click is ignored.
            const auto& show = shell::setupWindows().showInitialSettings;
            if (!show || !h.ledgerNumber) break;
            show(h.ledgerNumber(*owner), owner, this);
            break;
        }
        case 11:
            modal(h.showDatInit);
            break;
        case 12:
            modal(h.showNendSime);
            break;
        case 13:
            modal(h.showNendoChange);
            break;
        case 14:
            if (h.showPullDateSet) {
                h.showPullDateSet(*this);
            }
            break;
        case 99:
            unload();
            break;
        default:
            break;
    }
}

void ShowSetteiHub(forms::Form& owner) {
    frmSuitouSet& hub = theSuitouSet();
    hub.SetForm(owner);
    hub.show(forms::kModeless, shell::gFrmMain);
}

}  // namespace entry
