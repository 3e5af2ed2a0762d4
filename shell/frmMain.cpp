#include "shell/frmMain.h"

#include <string>

#include "data/basBtrv.h"
#include "data/basKakeiInfo.h"
#include "platform/base/Bytes.h"
#include "platform/base/Conv.h"
#include "platform/forms/Runtime.h"
#include "platform/ini/Ini.h"
#include "platform/sys/Help.h"
#include "shell/Notify.h"
#include "shell/basFolder.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/basMessage.h"
#include "shell/basModalShow.h"
#include "shell/basSkin.h"
#include "shell/basSkinImages.h"
#include "shell/basWinApi.h"
#include "shell/frmNumpad.h"

namespace shell {

std::int16_t gGoYosan = 0;

namespace {

constexpr std::int16_t kTabCount = 6;
constexpr std::int16_t kAssetTab = 5;
constexpr std::int32_t kMinWidth = 12000;
constexpr std::int32_t kMinHeight = 7215;
// Without a stored placement the window opens at its design size; a screen
// with room for more gets the size that shows every column of the cash book
// beside its summary, instead of cutting the grid short.
constexpr std::int32_t kDesignWidth = 12000;
constexpr std::int32_t kDesignHeight = 7220;
constexpr std::int32_t kRoomyWidth = 15000;
constexpr std::int32_t kRoomyHeight = 9000;
constexpr std::int32_t kRoomyScreenWidth = 19200;   // 1280 pixels
constexpr std::int32_t kRoomyScreenHeight = 13500;  // 900 pixels
constexpr int kHourglass = 11;

// The order in which a close request looks for the open view.
constexpr std::int16_t kCloseOrder[] = {0, 1, 2, 3, 4, 6, 5};

}  // namespace

frmMain::frmMain() : Form("frmMain") {
    setCaption("家計簿");
    setMdiParent(true);
    move(0, 1400, 12000, 7220);

    Picture1.setAlign(3);
    Picture1.setBorderStyle(0);
    Picture1.move(0, 0, 1440, 7220);
    imgTopic.move(0, 0, 1260, 960);
    imgTopic.setPicture({SkinImage(kSkinTopic)});
    imgTopicSub.move(270, 120, 840, 720);
    imgTopicSub.setPicture({SkinImage(kSkinTopicSub)});
    imgToolLeft.move(1260, 0, 180, 960);
    imgToolLeft.setPicture({SkinImage(kSkinToolLeft)});
    for (std::int16_t i = 0; i < kTabCount; ++i) {
        forms::Image& strip = imgMainTab1.add(i);
        strip.move(0, 960, 1440, 5715);
        strip.setPicture({SkinTabStrip(i)});
        strip.setVisible(i == 0);
    }
    static constexpr std::int32_t kIconTops[kTabCount] = {1140, 2100, 3060, 3960, 4920, 5820};
    for (std::int16_t i = 0; i < kTabCount; ++i) {
        forms::Image& icon = ImgMainTabIcon.add(i);
        icon.move(360, kIconTops[i], 840, 750);
        icon.setPicture({SkinTabIcon(i)});
    }
    imgMainTab2.add(0).move(0, 6660, 1440, 930);
    imgMainTab2(0).setPicture({SkinImage(kSkinSidePiece)});
    imgMainTab2.add(1).move(0, 8160, 1440, 165);
    imgMainTab2(1).setPicture({SkinImage(kSkinSideCap)});
    imgSisanHide.move(0, 5730, 1440, 930);
    imgSisanHide.setPicture({SkinImage(kSkinSidePiece)});
    imgSisanHide.setVisible(false);
    Timer1.setInterval(1000);
    Timer1.setEnabled(false);

    Load.connect([this] { Form_Load(); });
    Resize.connect([this] { Form_Resize(); });
    QueryUnload.connect([this](std::int16_t& c, std::int16_t m) { Form_QueryUnload(c, m); });
    Unload.connect([this](std::int16_t& c) { Form_Unload(c); });
    Picture1.Resize.connect([this] { Picture1_Resize(); });
    Timer1.Tick.connect([this] { Timer1_Timer(); });
    ImgMainTabIcon.connect(&forms::Control::Click, [this](std::int16_t i) { TabClick(i); });
    imgMainTab1.connect(&forms::Control::Click, [this](std::int16_t i) { TabClick(i); });
}

frmMain::~frmMain() {
    // A view still loaded goes before the window it lives in.
    for (ViewSlot& slot : mViews) {
        if (slot.owned && slot.owned->loaded()) slot.owned->unload();
    }
}

forms::Form* frmMain::view(std::int16_t index) const {
    if (index < 0 || index >= kViewCount) return nullptr;
    return mViews[static_cast<std::size_t>(index)].get();
}

void frmMain::Form_Load() {
    FrmDispScale(*this, -1);
    const std::string menuIni = gAppPath + "MenuPos.ini";
    const ini::OneLook look(menuIni);
    const std::int32_t menuTop = ReadIniInt("Position", "Top", 1400, menuIni);
    const std::int32_t menuLeft = ReadIniInt("Position", "Left", 0, menuIni);
    const std::int32_t menuHeight = ReadIniInt("Position", "Height", 0, menuIni);
    const forms::ScreenInfo& screen = forms::Screen();
    const std::int32_t width = screen.width >= kRoomyScreenWidth ? kRoomyWidth : kDesignWidth;
    const std::int32_t height = screen.height >= kRoomyScreenHeight ? kRoomyHeight : kDesignHeight;
    ReadFormPos(*this, "Kakeibo", menuTop + menuHeight, menuLeft, height, width, gSuitouIni);
    ImgMainTabIcon(mCurrentTab).setLeft(static_cast<std::int32_t>(FrmDispTabIconLeft(1)));
    // The cover hides the sixth tab only while no asset table stands behind it;
    // every window the program has must stay reachable.
    if (!MainViewFactory(kAssetTab) && !SharedMainView(kAssetTab)) {
        imgSisanHide.setVisible(true);
        imgSisanHide.zOrder(0);  // above the sixth tab's strip and icon
    }
}

void frmMain::Form_Resize() {
    if (windowState() == 1) return;
    if (width() < kMinWidth) setWidth(kMinWidth);
    if (height() < kMinHeight) setHeight(kMinHeight);
    Picture1.setHeight(scaleHeight());
    if (gViewForms->COUNT() >= 1) {
        if (forms::Form* first = gViewForms->Item(static_cast<std::int16_t>(1))) {
            first->setWidth(width() - Picture1.width() - GetTwipsFrameX());
            first->setHeight(height() - GetTwipsFrameY() - GetTwipsCaption());
        }
    }
}

void frmMain::Picture1_Resize() {
    const auto top = rt::CIntSat(imgTopicSub.height() + imgMainTab1(0).height());
    FrmDispSideBar(Picture1, top, imgMainTab2(0), imgMainTab2(1));
}

void frmMain::TabClick(std::int16_t index) {
    if (index == mCurrentTab) return;
    // A tab without a view leaves the view on screen as it is.
    if (index >= 0 && index < kViewCount && !mViews[static_cast<std::size_t>(index)].get() &&
        !SharedMainView(index) && !MainViewFactory(index)) {
        return;
    }
    std::int16_t cancel = 0;
    FrmUnLoad(cancel);
    if (cancel == 1) return;
    forms::Screen().mousePointer = kHourglass;
    BtnMenuClick(index);
    forms::Screen().mousePointer = 0;
    if (gViewForms->cancelflag() == -1) return;
    if (imgMainTab1.exists(mCurrentTab)) {
        imgMainTab1(mCurrentTab).setVisible(false);
        ImgMainTabIcon(mCurrentTab).setLeft(static_cast<std::int32_t>(FrmDispTabIconLeft(0)));
    }
    mCurrentTab = index;
    if (imgMainTab1.exists(index)) {
        imgMainTab1(index).setVisible(true);
        ImgMainTabIcon(index).setLeft(static_cast<std::int32_t>(FrmDispTabIconLeft(1)));
    }
}

void frmMain::BtnMenuClick(std::int16_t index) {
    if (index < 0 || index >= kViewCount) return;
    mReleased.clear();
    // A view lives in the main window: showing one shows the frame first.
    if (!visible()) show(forms::kModeless);
    ViewSlot& slot = mViews[static_cast<std::size_t>(index)];
    if (!slot.get()) {
        if (const SharedViewProvider& provider = SharedMainView(index)) {
            slot.shared = provider();
        } else if (const ViewFactory& factory = MainViewFactory(index)) {
            slot.owned = factory();
        }
        forms::Form* created = slot.get();
        if (!created) return;  // no view of this kind yet: the client area stays empty
        // Every owned view lives in this window's client area; a shared view
        // is a top-level window of its own, reached from other windows too.
        if (!slot.shared && !created->loaded()) created->setMdiChild(true);
        callIf<IULoadForm>(created, [&](IULoadForm& v) {
            slot.uloadConnection =
                v.ULoadFormEvent().connect([this, index] { ViewUnloaded(index); });
        });
    }
    forms::Form* view = slot.get();
    if (index == 4) callIf<IStartDate>(view, [](IStartDate& v) { v.setStartDate(data::gDate); });
    view->show(forms::kModeless);
}

void frmMain::ViewUnloaded(std::int16_t index) {
    EmptyView(index);
}

void frmMain::EmptyView(std::int16_t index) {
    ViewSlot& slot = mViews[static_cast<std::size_t>(index)];
    forms::Form* view = slot.get();
    if (view && slot.uloadConnection != 0) {
        callIf<IULoadForm>(
            view, [&](IULoadForm& v) { v.ULoadFormEvent().disconnect(slot.uloadConnection); });
    }
    // The view may still be inside its own unload: destroy it later.
    if (slot.owned) mReleased.push_back(std::move(slot.owned));
    slot = ViewSlot{};
}

void frmMain::FrmUnLoad(std::int16_t& pCancel) {
    if (GetModalFlag() == 1) {
        pCancel = 1;
        return;
    }
    for (std::int16_t index : kCloseOrder) {
        forms::Form* view = mViews[static_cast<std::size_t>(index)].get();
        if (!view) continue;
        std::int16_t c = 0;
        callIf<IFrmUnLoad>(view, [&](IFrmUnLoad& v) { v.FrmUnLoad(c); });
        if (c == 1) {
            pCancel = 1;
        } else {
            pCancel = 0;
            EmptyView(index);
        }
        return;
    }
}

void frmMain::SubGoYosan() {
    gGoYosan = 1;
    TabClick(3);
}

void frmMain::Timer1_Timer() {
    Timer1.setEnabled(false);
    SubGoYosan();
}

void frmMain::Form_QueryUnload(std::int16_t&, std::int16_t) {
    // The views save their lines next: an amount still in the calculator
    // belongs in the line it was opened for.
    if (theNumpad().loaded()) theNumpad().HandOverShown();
    const std::string nendoIni = rt::Trim(data::gKakeiboPath) + "nendo.ini";
    // Each folder's writes stop at its first refusal, so a folder another
    // program holds locked delays the close by one wait, not by one per key.
    const bool ledgerKept = WriteIniStr("年度", "年度", std::to_string(data::gNendo), nendoIni) &&
                            WriteFormPos(*this, "Kakeibo", gSuitouIni) && WriteColumnLists();
    const std::string kakeiIni = data::gDataPath + data::gKakeiPath + "kakei.ini";
    const std::string screenWidth = std::to_string(forms::Screen().width);
    const std::string screenHeight = std::to_string(forms::Screen().height);
    const ini::KeyValue screen[] = {{"ScreenWidth", screenWidth}, {"ScreenHeight", screenHeight}};
    const bool screenKept = ini::WriteIniKeys("Win", screen, kakeiIni);
    mEndNotSaved = !ledgerKept || !screenKept;
}

bool frmMain::WriteColumnLists() {
    const auto& columnLists = ledgerHooks().columnLists;
    if (!columnLists) return true;  // no column tables are kept without the ledger views
    std::vector<LedgerHooks::Column> cash, account;
    columnLists(cash, account);
    auto write = [](const char* section, const std::vector<LedgerHooks::Column>& columns,
                    bool firstHidden) {
        if (columns.empty()) return true;
        std::vector<std::string> items;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            items.push_back(std::to_string(columns[i].position));
            const bool shown = columns[i].shown && !(firstHidden && i == 0);
            items.push_back(shown ? "1" : "0");
        }
        std::string text;
        JoinComma(items, text, static_cast<std::int16_t>(columns.size()));
        return WriteIniStr(section, "項目表示", text, gSuitouIni);
    };
    return write("現金出納", cash, true) && write("口座出納", account, false);
}

void frmMain::Form_Unload(std::int16_t&) {
    sys::quitHelp();
    OneSettingNotice once;
    if (mEndNotSaved) ShowSettingNotSaved("年度と画面");
    mEndNotSaved = false;
    SubEndSyori(*this);
    ULoadForm();
}

}  // namespace shell
