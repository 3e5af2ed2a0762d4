// The main window's tabs and close requests, its shut-down writes, the skin
// routines, and the comma lists.
#include <gtest/gtest.h>

#include <fstream>

#include "platform/base/Bytes.h"
#include "platform/ini/Ini.h"
#include "shell/basIni.h"
#include "shell/basSkin.h"
#include "shell/basWinApi.h"
#include "shell/frmMain.h"
#include "tests/shell/StartupFixture.h"
#include "tests/shell/TabView.h"

namespace shelltest {
namespace {

// Fixture with one ledger and a test view behind every tab. The factories count their calls in
// created and note the newest object in views, so a test can tell a reloaded view from a new one.
class MainWindowTest : public StartupTest {
  protected:
    MainWindowTest() {
        addKakeibo(1, "わが家", true);
        for (std::int16_t i = 0; i < shell::kViewCount; ++i) {
            // The factory hands the view over to its caller and keeps a bare pointer. An entry in
            // views must not be used after the main window has let go of that view.
            shell::RegisterMainView(i, [this, i] {
                ++created[i];
                // The salary slips (2) and the aggregation (3) raise no ULoadForm.
                auto v = std::make_unique<TabView>("view" + std::to_string(i), i != 2 && i != 3);
                views[i] = v.get();
                return v;
            });
        }
        // Comes after the registrations, because the first tab's view is created during the start.
        startMain();
        main = shell::gFrmMain;
    }
    shell::frmMain* main = nullptr;
    TabView* views[shell::kViewCount] = {};
    int created[shell::kViewCount] = {};
};

TEST_F(MainWindowTest, TabSwitchClosesTheOldViewFirst) {
    ASSERT_NE(main, nullptr);
    ASSERT_EQ(created[0], 1);
    TabView* cash = views[0];
    EXPECT_EQ(main->ImgMainTabIcon(0).left(), 330);  // selected: two pixels further left
    EXPECT_FALSE(main->imgSisanHide.visible()) << "the sixth tab has its view";

    driver.click(main->ImgMainTabIcon(0));  // the current tab asks nothing
    EXPECT_EQ(cash->asked, 0);

    // A refusing view stops the switch before anything else happens: the tab stays at 0 and the
    // factory of tab 1 is not called.
    cash->refuse = true;
    driver.click(main->ImgMainTabIcon(1));
    EXPECT_EQ(main->currentTab(), 0);
    EXPECT_EQ(created[1], 0);
    EXPECT_TRUE(main->imgMainTab1(0).visible());

    cash->refuse = false;
    driver.click(main->ImgMainTabIcon(1));
    EXPECT_EQ(main->currentTab(), 1);
    EXPECT_EQ(main->view(0), nullptr);
    EXPECT_TRUE(views[1]->visible());
    EXPECT_FALSE(main->imgMainTab1(0).visible());
    EXPECT_TRUE(main->imgMainTab1(1).visible());
    EXPECT_EQ(main->ImgMainTabIcon(0).left(), 360);
    EXPECT_EQ(main->ImgMainTabIcon(1).left(), 330);
}

TEST_F(MainWindowTest, AViewClosedByItselfIsRecreatedOnlyWhenItSaidSo) {
    // The cash ledger raises ULoadForm: a new object next time.
    views[0]->unload();
    EXPECT_EQ(main->view(0), nullptr);
    main->BtnMenuClick(0);
    EXPECT_EQ(created[0], 2);

    // The salary slips view closes without telling: the old object loads anew.
    driver.click(main->ImgMainTabIcon(2));
    // Kept so that the next checks can compare addresses: the main window must still hold this
    // very object and load it again, with the creation count staying at 1.
    TabView* slips = views[2];
    slips->unload();
    EXPECT_EQ(main->view(2), slips);
    main->BtnMenuClick(2);
    EXPECT_EQ(created[2], 1);
    EXPECT_TRUE(slips->loaded());

    // Closed through a tab switch, its reference is emptied.
    driver.click(main->ImgMainTabIcon(0));
    EXPECT_EQ(main->view(2), nullptr);
    driver.click(main->ImgMainTabIcon(2));
    EXPECT_EQ(created[2], 2);
}

TEST_F(MainWindowTest, CloseRequestAsksOnlyTheFirstOpenView) {
    // The flag goes in and out. Starting from 7 shows that a set modal flag writes 1 by itself,
    // without a view being asked.
    std::int16_t cancel = 7;
    shell::SetModalFlag(1);
    main->FrmUnLoad(cancel);
    EXPECT_EQ(cancel, 1);
    EXPECT_EQ(views[0]->asked, 0);
    shell::SetModalFlag(0);

    views[0]->refuse = true;
    cancel = 0;
    main->FrmUnLoad(cancel);
    EXPECT_EQ(cancel, 1);
    EXPECT_NE(main->view(0), nullptr);

    views[0]->refuse = false;
    // Goes in as 1 from the refusal before and comes back as 0, so a view that agrees clears the
    // flag as well as closing.
    main->FrmUnLoad(cancel);
    EXPECT_EQ(cancel, 0);
    EXPECT_EQ(main->view(0), nullptr);

    cancel = 5;  // with no view open the caller's value stays
    main->FrmUnLoad(cancel);
    EXPECT_EQ(cancel, 5);
}

TEST_F(MainWindowTest, TimerSwitchesOnceToTheBudgetTab) {
    shell::gGoYosan = 0;
    main->Timer1.setEnabled(true);
    // The timer runs for 1000 ms: nothing has happened at 999, and one more millisecond makes it
    // fire.
    driver.advance(999);
    EXPECT_EQ(main->currentTab(), 0);
    driver.advance(1);
    EXPECT_EQ(main->currentTab(), 3);
    EXPECT_EQ(shell::gGoYosan, 1);
    EXPECT_FALSE(main->Timer1.enabled());
    EXPECT_EQ(created[3], 1);
    // The timer switched itself off after firing, so a further five seconds must not create the
    // view again.
    driver.advance(5000);
    EXPECT_EQ(created[3], 1);
}

TEST_F(MainWindowTest, TheEnvironmentalAggregationIsSharedAndSaysWhenItCloses) {
    // Owned by the test, while the main window gets a plain pointer through the registration. It
    // raises ULoadForm, which is why its unload empties the reference.
    TabView shared("frmKankyoSyukei", true);
    shell::RegisterSharedMainView(6, [&] { return &shared; });
    main->BtnMenuClick(6);
    EXPECT_TRUE(shared.visible());
    EXPECT_EQ(main->view(6), &shared);
    shared.unload();
    EXPECT_EQ(main->view(6), nullptr);
}

TEST_F(MainWindowTest, ResizeKeepsTheMinimumSizeAndFitsTheView) {
    main->move(0, 0, 9000, 5000);
    // Both sides are raised to the minimum: 9000 x 5000 becomes 12000 x 7215.
    EXPECT_EQ(main->width(), 12000);
    EXPECT_EQ(main->height(), 7215);
    main->move(0, 0, 14000, 9000);
    // The view gets the window's width less 1440 twips and the frame, and the height less the
    // frame and the caption.
    EXPECT_EQ(views[0]->width(), 14000 - 1440 - shell::GetTwipsFrameX());
    EXPECT_EQ(views[0]->height(), 9000 - shell::GetTwipsFrameY() - shell::GetTwipsCaption());
    // In window state 1 the minimum is not applied, so the width of 3000 is kept.
    main->setWindowState(1);
    main->move(0, 0, 3000, 2000);
    EXPECT_EQ(main->width(), 3000);
}

TEST_F(MainWindowTest, ShutDownWritesTheColumnListsAndThePlacement) {
    using Column = shell::LedgerHooks::Column;
    // The hook supplies the columns that the shut-down writes as pairs of number and shown flag.
    // Hidden column 4 becomes "4,0", and the reversed account list shows that the given order is
    // kept.
    shell::ledgerHooks().columnLists = [](std::vector<Column>& cash, std::vector<Column>& account) {
        for (std::int16_t i = 0; i < 10; ++i) cash.push_back({i, i != 4});
        for (std::int16_t i = 0; i < 11; ++i)
            account.push_back({static_cast<std::int16_t>(10 - i), true});
    };
    main->move(300, 600, 13000, 8000);
    main->unload();
    const std::string ini = ledgerFolder(1) + "suitou.ini";
    EXPECT_EQ(ini::ReadIniStr("現金出納", "項目表示", "", 256, ini),
              "0,0,1,1,2,1,3,1,4,0,5,1,6,1,7,1,8,1,9,1");
    EXPECT_EQ(ini::ReadIniStr("口座出納", "項目表示", "", 256, ini),
              "10,1,9,1,8,1,7,1,6,1,5,1,4,1,3,1,2,1,1,1,0,1");
    // The calculator choice is stored where it is changed, under one key.
    EXPECT_EQ(ini::ReadIniInt("ｵﾌﾟｼｮﾝ", "電卓", -1, ini), -1);
    EXPECT_EQ(ini::ReadIniInt("Kakeibo", "Width", 0, ini), 13000);
    EXPECT_EQ(kakeiboEnds, 1);
}

TEST_F(MainWindowTest, ShutDownThatCannotWriteTellsOnceAndStillEnds) {
    // An ordinary file takes the place of the folder, so that no ini file can be created below it.
    std::ofstream(ledgerFolder(1) + "plain-file") << "x";
    shell::gSuitouIni = ledgerFolder(1) + "plain-file/suitou.ini";  // a folder that cannot exist
    // The expected box is announced before the unload that raises it. No pending box afterwards
    // means that it did appear.
    driver.expectBox(forms::kOK, "年度と画面の設定を保存できませんでした。");
    main->unload();
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    EXPECT_FALSE(main->loaded());
    EXPECT_EQ(kakeiboEnds, 1);
}

TEST_F(MainWindowTest, DefaultPlacementFollowsTheSuiteMenu) {
    // The unload stores a placement, which would win over the menu's position. The ini file is
    // therefore removed before the second start.
    main->unload();
    EXPECT_EQ(kakeiboEnds, 1);
    // The next run reads the menu's position when the ledger has no placement.
    std::filesystem::remove(ledgerFolder(1) + "suitou.ini");
    writeText(tmp / "prog/MenuPos.ini", "[Position]\r\nTop=500\r\nLeft=200\r\nHeight=900\r\n");
    kakeiboEnds = 0;
    startMain();
    ASSERT_NE(shell::gFrmMain, nullptr);
    // The window opens right below the menu, 500 + 900 = 1400, with the same left edge.
    EXPECT_EQ(shell::gFrmMain->top(), 1400);
    EXPECT_EQ(shell::gFrmMain->left(), 200);
    EXPECT_EQ(shell::gFrmMain->width(), 12000);
}

// On a larger screen the window opens larger than its design, so the cash
// book shows all its columns; a stored placement still wins.
TEST_F(MainWindowTest, ALargerScreenOpensALargerWindow) {
    main->unload();
    std::filesystem::remove(ledgerFolder(1) + "suitou.ini");
    // The screen size is global, so it is copied here and put back at the end for the tests that
    // follow.
    const forms::ScreenInfo kept = forms::Screen();
    forms::Screen().width = 1920 * 15;
    forms::Screen().height = 1080 * 15;
    startMain();
    ASSERT_NE(shell::gFrmMain, nullptr);
    // 15000 x 9000 twips are 1000 x 600 pixels, well below the pretended screen of 1920 x 1080.
    EXPECT_EQ(shell::gFrmMain->width(), 15000);
    EXPECT_EQ(shell::gFrmMain->height(), 9000);
    forms::Screen() = kept;
}

// A tab without a view keeps the view that is shown.
TEST_F(MainWindowTest, ATabWithoutItsViewKeepsTheViewShown) {
    // Taking the factory away after the start has an effect, so the main window looks it up at the
    // click. It must do so before asking the open view to close.
    shell::RegisterMainView(3, nullptr);
    driver.click(main->ImgMainTabIcon(3));
    EXPECT_EQ(main->currentTab(), 0);
    EXPECT_TRUE(views[0]->visible());
    EXPECT_EQ(views[0]->asked, 0);
}

// The sixth tab stays covered while nothing answers it, and the cover keeps
// its place on the sidebar.
TEST_F(StartupTest, TheSixthTabIsCoveredOnlyWhileItHasNoView) {
    addKakeibo(1, "わが家", true);
    for (std::int16_t i = 0; i < 5; ++i)
        shell::RegisterMainView(
            i, [i] { return std::make_unique<TabView>("view" + std::to_string(i), true); });
    startMain();
    shell::frmMain* main = shell::gFrmMain;
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(main->imgSisanHide.visible());
    EXPECT_EQ(main->imgSisanHide.top(), main->ImgMainTabIcon(5).top() - 90);
    EXPECT_EQ(main->imgSisanHide.height(), 930);
}

// ---- Skin ---------------------------------------------------------------------

class SkinForm : public forms::Form {
  public:
    SkinForm() : Form("frmSkin") {
        box.move(0, 0, 3000, 2000);
        for (auto* i : {&p1, &p2, &p3, &p4, &p5, &p6, &icon}) i->move(0, 0, 600, 450);
        p1.setPicture({"p1"});
        p2.setPicture({"p2"});
        p5.setPicture({"p5"});
        icon.move(300, 150, 600, 450);
    }
    forms::PictureBox box{*this, nullptr, "box"};
    forms::Image p1{*this, nullptr, "p1"}, p2{*this, nullptr, "p2"}, p3{*this, nullptr, "p3"},
        p4{*this, nullptr, "p4"}, p5{*this, nullptr, "p5"}, p6{*this, nullptr, "p6"};
    forms::Image icon{*this, &box, "icon"};
};

// Picks the pictures out of the box's drawing in the order they were drawn and skips items of
// other types.
std::vector<draw::Picture> pictures(const forms::PictureBox& box) {
    std::vector<draw::Picture> out;
    for (const auto& item : box.drawing())
        if (auto* p = std::get_if<draw::Picture>(&item)) out.push_back(*p);
    return out;
}

class SkinTest : public forms::FormsTest {};

TEST_F(SkinTest, BackTileRows) {
    SkinForm f;
    f.ensureLoaded();
    f.box.setHeight(500);  // less than one tile of 70 pixels (1050 twips) each way
    f.box.setWidth(800);
    shell::FrmDispBackTile(f.box, 0, f.p1, f.p2, f.p3, f.p4, f.p5, f.p6, 70);
    auto drawn = pictures(f.box);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].image, "p1");

    f.box.setWidth(3000);  // one row, two columns: p1 tiles then p2 flush right
    shell::FrmDispBackTile(f.box, 0, f.p1, f.p2, f.p3, f.p4, f.p5, f.p6, 70);
    drawn = pictures(f.box);
    // Tiles of 1050 twips start at 0 and 1050, and p2 goes to 1950, partly over the second tile.
    // Three pictures and not four also show that the earlier drawing was cleared.
    ASSERT_EQ(drawn.size(), 3u);
    EXPECT_EQ(drawn[0].image, "p1");
    EXPECT_EQ(drawn[1].image, "p1");
    EXPECT_EQ(drawn[2].image, "p2");
    EXPECT_EQ(drawn[2].x, 3000 - 1050);
}

TEST_F(SkinTest, IconPressAndReleaseAndFit) {
    SkinForm f;
    f.ensureLoaded();
    // A press moves the icon by 15 twips, one pixel, and remembers the box's handle. The release
    // moves it back only while that handle is set.
    shell::FrmDispIconDown(f.box, f.icon);
    EXPECT_EQ(f.icon.left(), 315);
    EXPECT_EQ(shell::gIconDownHwnd, f.box.hWnd());
    shell::FrmDispIconUp(f.box, f.icon);
    EXPECT_EQ(f.icon.left(), 300);
    EXPECT_EQ(shell::gIconDownHwnd, 0);
    shell::FrmDispIconUp(f.box, f.icon);  // a second release does nothing
    EXPECT_EQ(f.icon.left(), 300);

    EXPECT_FLOAT_EQ(shell::FrmDispTabIconLeft(1), 330);
    EXPECT_FLOAT_EQ(shell::FrmDispTabIconLeft(0), 360);
    EXPECT_FLOAT_EQ(shell::FrmDispTabIconLeft(2), 0);

    // The left edge is set in any case, but the width would become negative here, so the old 600
    // stays.
    shell::FrmDispCtlFit(1, 0, f, f.p3, 100, 99999);  // a margin larger than the form
    EXPECT_EQ(f.p3.left(), 100);
    EXPECT_EQ(f.p3.width(), 600);
    shell::FrmDispCtlFit(1, 0, f, f.p3, 100, 200);
    // The left position and the right margin are both taken off: 100 + 200 = 300.
    EXPECT_EQ(f.p3.width(), f.width() - 300);
}

TEST_F(SkinTest, SideBarRepeatsThePieceAndMovesTheCap) {
    SkinForm f;
    f.ensureLoaded();
    // The height is 9235. From (9235 - 6435 - 930) / 930, rounded down, comes 2, and the pieces 0
    // to 2 are drawn.
    f.box.setHeight(6435 + 930 * 3 + 10);
    shell::FrmDispSideBar(f.box, 6435, f.p5, f.p6);
    const auto drawn = pictures(f.box);
    ASSERT_EQ(drawn.size(), 3u);  // count = floor((h - top - step) / step) = 2, drawn 0..2
    EXPECT_EQ(drawn[0].y, 6435 + 930);
    EXPECT_EQ(f.p6.top(), f.box.height() - 165);
}

TEST(CommaList, SplitAndJoin) {
    struct Case {
        const char* text;
        std::int16_t count;
        std::vector<std::string> items;
    };
    // A comma at the end closes the last item and does not start an empty one, so "a,,b," has
    // three items and "," has one. Blanks are kept.
    const Case cases[] = {
        {"a,,b,", 3, {"a", "", "b"}},
        {"14,C:\\old\\ , 3", 3, {"14", "C:\\old\\ ", " 3"}},
        {"13", 1, {"13"}},
        {",", 1, {""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> items;
        std::int16_t count = -1;
        shell::SplitComma(items, c.text, count);
        EXPECT_EQ(count, c.count) << c.text;
        // The count and not the vector's size says how many items are valid, so the vector is cut
        // to it before comparing.
        items.resize(static_cast<std::size_t>(count));
        EXPECT_EQ(items, c.items) << c.text;
    }
    std::vector<std::string> untouched{"x"};
    std::int16_t count = -1;
    // Empty text gives a count of 0 and leaves the vector as it was, so old items can still be in
    // it.
    shell::SplitComma(untouched, "", count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(untouched, std::vector<std::string>{"x"});

    std::string text;
    // The last argument is not a plain number of items: 2 joins all four, and 0 still writes the
    // first.
    shell::JoinComma({"1", "0", "2", "1"}, text, 2);
    EXPECT_EQ(text, "1,0,2,1");
    shell::JoinComma({"7", "1"}, text, 0);
    EXPECT_EQ(text, "7");
}

}  // namespace
}  // namespace shelltest
