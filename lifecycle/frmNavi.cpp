// The wizard's controller: its steps, the pages it shows beside itself, the
// cancel that removes a ledger it created, and the finish that announces it.
#include "lifecycle/frmNavi.h"

#include <array>
#include <memory>
#include <string>

#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "lifecycle/BackupBook.h"
#include "lifecycle/KeptFiles.h"
#include "lifecycle/SwitchUndo.h"
#include "lifecycle/basNewBK.h"
#include "lifecycle/basSyoki.h"
#include "lifecycle/frmNaviStart.h"
#include "lifecycle/frmSyokiSet.h"
#include "platform/draw/Color.h"
#include "platform/records/FileHold.h"
#include "platform/sys/FileSwitch.h"
#include "platform/sys/Paths.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basKakeiOpen.h"
#include "shell/basModalShow.h"
#include "shell/basSkinImages.h"

namespace lifecycle {

namespace {

constexpr std::int16_t kStepCount = 5;  // the labelled steps 2-6
constexpr std::int16_t kFirstPageStep = 3;

const std::array<const char*, kStepCount> kStepCaptions = {
    "初期設定", "口座設定", "クレジットカード設定", "自動記入設定", "給与明細票設定"};

const std::array<const char*, kStepCount> kStepInfo = {
    "家計簿の名前・パスワード・どんな費目を使うか・家計簿の１年をいつからにするか を設定します。",
    "家計簿で使用する通常口座と資産口座の設定を行います。設定エリアの口座名・支店名などを入力し["
    "登録]ボタンをクリックしてください。",
    "家計簿で使用するクレジットカードの設定を行います。　設定エリアのカード名・引落口座名などを入"
    "力し[登録]ボタンをクリックしてください。",
    "毎月決まった日におこる収入や支出(光熱費や家賃など)の設定を行います。         ｢開始月｣で選択"
    "した月から毎月、｢支払日/入金日｣で選択した日付に出納帳へ記入されます。ここでは主に定額のもの"
    "を設定しますが、金額は後で出納帳での変更が可能ですので光熱費などの記入に利用すると便利です。",
    "給与の明細を家計簿に記入する際の設定を行います。給与明細の名前を設定してから、収入・支出・口"
    "座預入の各項目を設定してください。",
};

const draw::Color kRequiredBack = draw::RGB(171, 241, 199);
const draw::Color kLaterBack = draw::RGB(158, 231, 252);
const draw::Color kCurrentLabel = draw::RGB(0, 0, 128);
const draw::Color kOtherLabel = draw::RGB(0, 0, 0);

constexpr std::int32_t kCaptionHeight = 480;
constexpr std::int32_t kHeadRoom = kCaptionHeight + 60;
constexpr std::int32_t kNaviClientHeight = 5600 + kHeadRoom;
constexpr std::int32_t kRowHeight = 360;

bool hasPage(std::int16_t step) {
    return step <= kStepSettings || static_cast<bool>(shell::WizardPageOf(step));
}

// Removes the ledger the wizard made: its entry in the registry and its
// folder go together, so that neither a kill nor a failure in between leaves
// a folder no registry lists, nor a listed ledger whose folder is half gone.
// Nor does a file go from under another program's write: the ledger stays,
// listed and whole, while another program writes it.
void removeCreatedLedger(std::int16_t kakeiNo) {
    const std::string folder = shell::KakeiboFolder(kakeiNo);
    const auto notRemoved = [](const std::string& why) {
        return "作成した家計簿を削除できませんでした。\n" + why +
               "\n家計簿はそのまま残っています。";
    };
    sys::FileSwitch sw(SwitchWorkFolder("wizard-cancel"));
    // Told once the guard has put the registry back: "" when the ledger
    // went, or when it stays for a reason a box has told already.
    struct Failure {
        std::string text;
        std::int32_t style = 48;
    };
    const Failure failure = [&]() -> Failure {
        btr::FileHold hold;
        // The registry is closed before the switch puts it back: a file put
        // back under an open one would be taken for another program's.
        SwitchUndo undo(&sw, [] { data::CloseKankyou(); });
        if (!sw.begin()) return {notRemoved("作業フォルダを作成できませんでした。")};
        const bool hasFolder = sys::dirExists(folder);
        if (hasFolder) {
            if (const std::string busy = HoldReplacedFiles({folder}, hold); !busy.empty())
                return {notRemoved(busy)};
        }
        if (const std::string busy = KeepRegistry(sw); !busy.empty()) return {notRemoved(busy)};
        data::OpenKankyou();
        data::gKankyouBlk.KeyNo = 1;
        data::gKankyouBlk.KeyBuf.clear();
        data::gKankyouBlk.KeyBuf[0] = static_cast<std::uint8_t>(kakeiNo);
        data::ReadEqKankyou();
        // A ledger the registry does not list keeps its folder; a removal the
        // registry refused was told by the record layer.
        if (data::gBtrStat != btr::kOk || data::DeleteKankyou().failed()) return {};
        data::CloseKankyou();
        if (hasFolder) {
            std::string dropped = sys::resolvePath(folder);
            while (dropped.size() > 1 && dropped.back() == '/') dropped.pop_back();
            sw.drop(dropped);
        }
        if (undo.commit()) return {};
        // The registry no longer lists the ledger; the next start removes
        // what is left of its folder.
        if (sw.leftForNextStart())
            return {std::string("ウィザードのキャンセル処理中にエラーが発生しました(") + "75" +
                        ")" + "\n" + "手動で次のフォルダを削除してください。" + "\n\n" + folder,
                    0};
        return {notRemoved("削除した内容をディスクに書き込めませんでした。")};
    }();
    if (!failure.text.empty()) shell::FncMsgBox(failure.text, failure.style, "");
}

void cleanScratch() {
    // What a failed clean-up leaves is cleaned at the next start of the
    // wizard; a link planted at its name goes without being followed.
    (void)sys::removeOwnFolder(ScratchFolder());
}

}  // namespace

frmNavi& theNavi() {
    static frmNavi navi;
    return navi;
}

void ShowNewLedgerWizard(forms::Form& owner) {
    frmNavi& navi = theNavi();
    navi.show(forms::kModeless, &owner);
    navi.setUMode(kStepStart);
}

frmNavi::frmNavi() : Form("frmNavi") {
    design();
    Load.connect([this] { Form_Load(); });
    QueryUnload.connect([this](std::int16_t& c, std::int16_t m) { Form_QueryUnload(c, m); });
    Unload.connect([this](std::int16_t& c) { Form_Unload(c); });
}

void frmNavi::design() {
    setCaption("家計簿新規作成ウィザード");
    setBorderStyle(1);
    setClientSize(kNaviClientWidth, kNaviClientHeight);
    setBackColor(kRequiredBack);
    forms::Font gothic;
    gothic.name = "ＭＳ ゴシック";
    gothic.size = 9;
    setFont(gothic);
    imgDef.add(0).move(0, 0, 240, 240);
    imgDef.add(1).move(0, 0, 240, 240);
    for (std::int16_t i = 0; i < 2; ++i) imgDef(i).setVisible(false);

    // The window is too narrow for the window manager to show its caption
    // whole in the title bar: the window shows it above the steps, in two
    // lines where one does not hold it.
    lblCaption.move(120, 120, 2910, kCaptionHeight);
    lblCaption.setCaption(caption());
    lblCaption.setBackStyle(0);
    lblTitle.add(0).move(120, kHeadRoom + 120, 2910, 240);
    lblTitle(0).setCaption("必ず設定します");
    lblTitle.add(1).move(120, kHeadRoom + 900, 2910, 240);
    lblTitle(1).setCaption("これ以下は、後から設定できます。");
    for (std::int16_t k = 0; k < kStepCount; ++k) {
        const std::int32_t top = kHeadRoom + (k == 0 ? 420 : 1200 + (k - 1) * kRowHeight);
        img.add(k).move(240, top, 240, 240);
        lbl.add(k).move(540, top, 2160, 240);
        lbl(k).setCaption(kStepCaptions[static_cast<std::size_t>(k)]);
        imgPic.add(k).move(2760, top, 300, 240);
        imgPic(k).setCaption("◀");
        imgPic(k).setForeColor(kCurrentLabel);
        imgPic(k).setVisible(false);
    }
    for (std::int16_t i = 0; i < 2; ++i) lblTitle(i).setBackStyle(0);
    fra.move(120, kHeadRoom + 2700, 2910, 2780);
    fra.setCaption("説明");
    fra.setBackColor(kLaterBack);
    lblInfo.move(120, 300, 2670, 2360);
    lblInfo.setWordWrap(true);
    lblInfo.setBackStyle(0);
    for (forms::Control* c : controls()) c->setFont(gothic);
    lblCaption.setFontBold(true);
    for (std::int16_t k = 0; k < kStepCount; ++k) {
        lbl(k).setBackStyle(0);
        imgPic(k).setBackStyle(0);
    }
}

void frmNavi::Form_Load() {
    move(50, 1500);
    mUMode = 0;
    mSelTekiyo = -1;
    mKakeiNo = 0;
    imgDef(0).setPicture({shell::SkinFolder() + "optoff.png"});
    imgDef(1).setPicture({shell::SkinFolder() + "opton.png"});
    for (std::int16_t k = 0; k < kStepCount; ++k) {
        img(k).setPicture(imgDef(0).picture());
        // A step whose window is not part of the program is passed over.
        lbl(k).setEnabled(hasPage(static_cast<std::int16_t>(k + kStepSettings)));
    }
    cleanScratch();
    shell::gKakeiboMeiNotify->Add(*this);
}

void frmNavi::Form_QueryUnload(std::int16_t& cancel, std::int16_t mode) {
    if (mode == forms::kFormControlMenu) {
        shell::FncMsgBox(kWizardCloseRefused, 0, "");
        cancel = 1;
    }
}

void frmNavi::Form_Unload(std::int16_t&) {
    cleanScratch();
    shell::gKakeiboMeiNotify->Remove(Keyget());
    mUMode = 0;
}

void frmNavi::markStep(std::int16_t step, bool current) {
    if (step < kStepSettings || step > shell::kWizardLastStep) return;
    const auto k = static_cast<std::int16_t>(step - kStepSettings);
    img(k).setPicture(imgDef(current ? 1 : 0).picture());
    lbl(k).setForeColor(current ? kCurrentLabel : kOtherLabel);
    lbl(k).setFontBold(current);
    imgPic(k).setVisible(current);
}

void frmNavi::setUMode(std::int16_t m) {
    const std::int16_t o = mUMode;
    // A step without a page is passed over in the direction of travel; past
    // the last page the ledger is finished.
    if (m >= kFirstPageStep && m <= shell::kWizardLastStep) {
        const std::int16_t direction = m >= o ? 1 : -1;
        while (m >= kFirstPageStep && m <= shell::kWizardLastStep && !hasPage(m))
            m = static_cast<std::int16_t>(m + direction);
        if (m > shell::kWizardLastStep) m = shell::kWizardFinish;
    }
    if (o != m) markStep(o, false);
    markStep(m, true);
    const bool required = m == kStepStart || m == kStepSettings;
    if (m <= shell::kWizardLastStep) {
        setBackColor(required ? kRequiredBack : kLaterBack);
        fra.setBackColor(required ? kRequiredBack : kLaterBack);
    }
    if (m == shell::kWizardCancel) {
        cancelWizard();
        return;
    }
    if (m == shell::kWizardFinish) {
        finishWizard();
        return;
    }
    lblInfo.setCaption(m >= kStepSettings ? kStepInfo[static_cast<std::size_t>(m - kStepSettings)]
                                          : "");
    mUMode = m;
    openPage(m, o);
}

void frmNavi::openPage(std::int16_t m, std::int16_t o) {
    if (m == kStepStart) {
        frmNaviStart& start = theNaviStart();
        start.setUMode(kStepStart);
        start.show(forms::kModeless, this);
        return;
    }
    if (m == kStepSettings) {
        frmSyokiSet& page = theSyokiSet();
        if (o == kStepStart && mKakeiNo == 0) {
            page.setHensyu(-1);
        } else if (o > kStepSettings) {
            // Back from a later page: the ledger created on this page.
            page.setHensyu(mKakeiNo);
        }
        page.setUMode(kStepSettings);
        page.setSelTekiyo(mSelTekiyo);
        page.show(forms::kModeless, this);
        return;
    }
    if (const shell::WizardPage& page = shell::WizardPageOf(m)) page(*this, m);
}

void frmNavi::cancelWizard() {
    const std::int16_t step = mUMode;
    if ((theSyokiSet().hensyu() > 0 && step == kStepStart) || step > kStepStart) {
        shell::CloseAllFiles();
        if (mKakeiNo > 0) removeCreatedLedger(mKakeiNo);
    }
    mKakeiNo = 0;
    shell::gKakeiboMeiNotify->Notify("", std::string(), std::int16_t{0}, std::int16_t{4});
    unload();
}

void frmNavi::finishWizard() {
    const std::int16_t n = mKakeiNo;
    shell::ReadKakeiInfo(n);
    const std::string name = shell::gKakeiboName;
    shell::gKakeiboMeiNotify->Notify("", name, n, std::int16_t{2});
    shell::gKakeiboMeiNotify->Notify("", name, n, std::int16_t{4});
    if (loaded()) unload();
}

}  // namespace lifecycle
