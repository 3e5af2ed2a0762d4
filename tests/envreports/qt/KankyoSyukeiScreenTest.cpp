// The environmental aggregation as the user reaches it: the program's own
// registrations, the ledger chosen, the garbage diary's tab, the diary's
// aggregation button, and the window used with the mouse on the Qt backend
// (offscreen); one picture per kind.
#include <gtest/gtest.h>
#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "apps/ledgrix/Subsystems.h"
#include "categories/Himoku3.h"
#include "categories/Links.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "environment/Pack_frm.h"
#include "environment/eco.h"
#include "environment/frmKankyo.h"
#include "envreports/SyukeiHooks.h"
#include "envreports/frmKCSV.h"
#include "envreports/frmKGraph.h"
#include "envreports/frmKankyoSyukei.h"
#include "envreports/frmPRSELECT2.h"
#include "lifecycle/basDatInit.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/draw/DisplayList.h"
#include "platform/forms/Input.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/FormWindow.h"
#include "platform/qt/QtBackend.h"
#include "platform/sys/Bus.h"
#include "platform/sys/Paths.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/clsKakeibo.h"
#include "shell/frmMain.h"
#include "shell/frmSelec.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ProgramScreen.h"

namespace {

namespace fs = std::filesystem;
using qtui::testing::click;
using qtui::testing::pump;
using qtui::testing::settle;

// Each test gets a fresh program and drives it through widget clicks, reading results from the
// forms' grids and flags. An ASSERT inside a helper leaves only that helper, so the helpers that
// open something return a pointer for the test to check.
class KankyoSyukeiScreen : public testsupport::ProgramScreen {
  protected:
    KankyoSyukeiScreen() : ProgramScreen("kankyo-syukei-screen") {}

    // The base fixture is set up first, then the program's registrations are made as in the real
    // start, so the views and buttons used below find their subsystems.
    void SetUp() override {
        ProgramScreen::SetUp();
        ledgrix::RegisterSubsystems();
    }
    void TearDown() override { ProgramScreen::TearDown(); }

    void chooseFirstLedger() { openFromLedgerChoice(); }

    // A raw-garbage setting and a day of the diary in the open year.
    static void putDiary() {
        // Call this only after a ledger is chosen, since the diary's day is counted from
        // data::gStartDate. The pack and dust records are written from shared globals that keep
        // their last values, so the fields are filled in before each write, zeros and empty
        // strings included. A gBtrStat of 0 means the write succeeded.
        environment::OpenPack();
        environment::gPackType = environment::kPackRawSetting;
        environment::gPackCode = 1;
        environment::gPackName = "生ごみ(大)";
        environment::gPackTani = "";
        environment::gPackRecycle = "";
        environment::gPackWeight = 0.5f;
        environment::gPackCO2 = 2;
        environment::gPackNOx = 0.5f;
        environment::gPackCode1 = environment::gPackCode2 = environment::gPackCode3 = 0;
        environment::WritePack();
        ASSERT_EQ(data::gBtrStat, 0);
        environment::OpenDust1();
        environment::gDust1Date = data::gStartDate + 1;
        // Four large pieces at the 0.5 set above give 2 kg, and at a CO2 value of 2 they give 4
        // kg. The tests' expected raw garbage figures start from here.
        environment::gDust1Large = 4;
        environment::gDust1Medium = 0;
        environment::gDust1Small = 0;
        environment::gDust1Count = 0;
        environment::gDust1Len = environment::kDust1FixedLen;
        environment::WriteDust1();
        ASSERT_EQ(data::gBtrStat, 0);
    }

    // A purchase item and a packaging kind with a purchase each, in the open
    // year.
    static void putPackaging() {
        // Like putDiary, this needs an open ledger, because the purchase is dated from
        // data::gStartDate.
        environment::OpenPack();
        // Sets the shared record fields anew for each call, so the second record inherits nothing
        // from the first. Only the type, code, name, unit and category differ between the two.
        auto setting = [](int16_t type, int16_t code, const char* name, const char* unit,
                          int16_t himoku) {
            environment::gPackType = type;
            environment::gPackCode = code;
            environment::gPackName = name;
            environment::gPackTani = unit;
            environment::gPackRecycle = "";
            environment::gPackWeight = 0;
            environment::gPackCO2 = 0.5f;
            environment::gPackNOx = 0;
            environment::gPackCode1 = himoku;
            environment::gPackCode2 = environment::gPackCode3 = 0;
            environment::WritePack();
            ASSERT_EQ(data::gBtrStat, 0);
        };
        // Both records use code 1 and are told apart by their type. The purchase item is tied to
        // category 3 through gPackCode1, while the kind has no category.
        setting(environment::kPackPurchase, 1, "牛乳", "本", 3);
        setting(environment::kPackKind, 1, "缶", "個", 0);
        environment::OpenDust2();
        environment::gDust2Date = data::gStartDate + 2;
        // Refers to the packaging kind written above with code 1, so that record has to exist for
        // these 6 recycled and 2 discarded pieces to have a name.
        environment::gDust2PackCode = 1;
        environment::gDust2Recycle = 6;
        environment::gDust2Discard = 2;
        environment::WriteDust2();
        ASSERT_EQ(data::gBtrStat, 0);
    }

    // Returns standard output only, after waiting at most 60 seconds. A program that cannot be
    // started yields an empty string, so the callers' searches for expected text fail instead of
    // passing unnoticed.
    static std::string run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        p.waitForFinished(60000);
        return QString::fromUtf8(p.readAllStandardOutput()).toStdString();
    }

    // Finds the Qt widget that stands for a control, going by way of the form's window. A form
    // without a window gives nullptr, so the form has to be shown before its controls can be
    // clicked.
    QWidget* widget(forms::Form& form, forms::Control& control) {
        qtui::FormWindow* window = backend_->windowOf(form);
        if (window == nullptr) return nullptr;
        return reinterpret_cast<QWidget*>(window->viewOf(control));
    }

    // A new ledger's packaging kinds as the program delivers them, the raw
    // garbage of putDiary and ten cans thrown away; the window opened by the
    // diary's button. can is the cans' row of the packaging list.
    envreports::frmKankyoSyukei* openWithTenCans() {
        // The order matters here. The pack file is closed before the standard one is copied in,
        // and putDiary then opens it again and adds its raw garbage setting to the delivered
        // kinds.
        chooseFirstLedger();
        environment::ClosePack();
        if (!lifecycle::CopyStandardPack(data::gKakeiboPath)) return nullptr;
        putDiary();
        click(widget(*shell::gFrmMain, shell::gFrmMain->ImgMainTabIcon(4)));
        settle(50);
        // The click on tab 4 is what creates the view, so it is looked up only afterwards; a
        // different or absent view gives nullptr from the cast.
        auto* diary = dynamic_cast<environment::frmKankyo*>(shell::gFrmMain->view(4));
        if (diary == nullptr) return nullptr;
        click(widget(*diary, diary->imgToolIcon(0)));
        settle(50);
        envreports::frmKankyoSyukei& w = envreports::theKankyoSyukei();
        if (!w.visible()) return nullptr;
        for (size_t i = 0; i < w.PackTbl().size(); ++i)
            if (w.PackTbl()[i].PackName == "アルミ缶") can = static_cast<int>(i);
        // Rejects -1, the name not being found, and also row 0: the tests pick row 0 as the other
        // row to move away to, so the cans must be somewhere else.
        if (can <= 0) return nullptr;
        canCode = w.PackTbl()[static_cast<size_t>(can)].PackCode;
        // The cans are written while the window is already open, so they show up only in what it
        // aggregates after this point. The tests therefore choose a kind before they read any
        // figure.
        environment::OpenDust2();
        environment::gDust2Date = data::gStartDate + 2;
        environment::gDust2PackCode = canCode;
        environment::gDust2Recycle = 0;
        environment::gDust2Discard = 10;
        environment::WriteDust2();
        return data::gBtrStat == 0 ? &w : nullptr;
    }

    // Down the list until the row is hit: each click picks the row under it.
    void pickRow(forms::Form& form, forms::ListBox& list, int row) {
        // Clicks every 4 pixels from the top and looks at the list's own selection after each
        // click, so no row height has to be known. The rows above the wanted one are selected on
        // the way, with whatever their selection sets off. The list is not scrolled, so a row
        // outside the visible part ends in the failure below.
        QWidget* view = widget(form, list);
        ASSERT_NE(view, nullptr);
        for (int y = 4; y < view->height() - 4; y += 4) {
            click(view, QPoint(20, y));
            settle(5);
            if (list.listIndex() == row) return;
        }
        FAIL() << "row " << row << " not reached";
    }

    // Settles first so that pending painting is done before the picture is taken. The file goes
    // into the test's temporary folder.
    void shoot(forms::Form& form, const std::string& file) {
        settle(30);
        const QImage shot = backend_->windowOf(form)->window()->grab().toImage();
        EXPECT_FALSE(shot.isNull());
        shot.save(QString::fromStdString((tmp_ / file).string()));
    }
    // The row of the cans in the packaging list, which is not the same number as canCode, the code
    // stored in their records. Both are set by openWithTenCans.
    int can = -1;
    int16_t canCode = 0;
};

// Follows the user's path from the main window's tab to the diary's button, then checks that the
// window stands on its own and blocks both the main window and the diary until it is closed.
TEST_F(KankyoSyukeiScreen, TheDiarysButtonOpensTheWindowOnTopOfTheOthers) {
    chooseFirstLedger();
    putDiary();
    QWidget* diaryTab = widget(*shell::gFrmMain, shell::gFrmMain->ImgMainTabIcon(4));
    ASSERT_NE(diaryTab, nullptr);
    click(diaryTab);
    settle(50);
    auto* diary = dynamic_cast<environment::frmKankyo*>(shell::gFrmMain->view(4));
    ASSERT_NE(diary, nullptr);
    click(widget(*diary, diary->imgToolIcon(0)));
    settle(50);
    envreports::frmKankyoSyukei& w = envreports::theKankyoSyukei();
    ASSERT_TRUE(w.visible());
    qtui::FormWindow* window = backend_->windowOf(w);
    ASSERT_NE(window, nullptr);
    // Without a subwindow the form is a top-level window and not a child inside the main window's
    // area.
    EXPECT_EQ(window->subWindow(), nullptr);
    EXPECT_FALSE(shell::gFrmMain->enabled());
    EXPECT_FALSE(diary->enabled());
    shoot(w, "kind0.png");
    // Starts at 1 because kind 0 is what the window shows on opening, and its picture is already
    // taken.
    for (int16_t kind = 1; kind <= 4; ++kind) {
        click(widget(w, w.opt(kind)));
        settle(20);
        EXPECT_EQ(w.syurui(), kind);
        shoot(w, "kind" + std::to_string(kind) + ".png");
    }
    // Four large pieces of 0.5 kg at 2 kg CO2 a kilogram.
    EXPECT_EQ(w.Grid2(0).textMatrix(5, 1), "2");
    EXPECT_EQ(w.Grid4(0).textMatrix(1, 1), "4.00");
    // Raw garbage is the only source with a record here, so the total equals its share.
    EXPECT_EQ(w.Grid4(3).textMatrix(1, 0), "4.00");
    // Unticking raw garbage drops its share at once.
    click(widget(w, w.chk(0)));
    settle(20);
    // With the only source unticked the total reads a bare "0", not "0.00".
    EXPECT_EQ(w.Grid4(3).textMatrix(1, 0), "0");
    click(widget(w, w.cmdClose));
    settle(50);
    EXPECT_FALSE(w.loaded());
    EXPECT_TRUE(shell::gFrmMain->enabled());
    EXPECT_TRUE(diary->enabled());
}

// Opens the same window from the main menu instead of the diary. View 6 has to be the very object
// theKankyoSyukei returns, and the main window must let go of it on closing, or view(6) would
// still point to a closed form.
TEST_F(KankyoSyukeiScreen, TheSeventhViewIsATopLevelWindowAndIsDroppedWhenClosed) {
    chooseFirstLedger();
    shell::gFrmMain->BtnMenuClick(6);
    settle(50);
    envreports::frmKankyoSyukei& w = envreports::theKankyoSyukei();
    ASSERT_EQ(shell::gFrmMain->view(6), &w);
    ASSERT_TRUE(w.visible());
    EXPECT_EQ(backend_->windowOf(w)->subWindow(), nullptr);
    click(widget(w, w.cmdClose));
    settle(50);
    EXPECT_EQ(shell::gFrmMain->view(6), nullptr);
}

// A new ledger's packaging kinds as the program delivers them, figured in
// kilograms; settings changed while the window is open count at the next
// aggregation, also for the raw garbage weighed before the change.
TEST_F(KankyoSyukeiScreen, EmissionsAreKilogramsAndFollowTheSettingsOfTheirAggregation) {
    envreports::frmKankyoSyukei* opened = openWithTenCans();
    ASSERT_NE(opened, nullptr);
    envreports::frmKankyoSyukei& w = *opened;

    click(widget(w, w.opt(2)));
    settle(20);
    // 4 pieces x 0.5 kg x 2 = 4.
    EXPECT_EQ(w.Grid2(1).textMatrix(8, 0), "4");
    click(widget(w, w.opt(3)));
    settle(20);
    pickRow(w, w.List3, can);
    EXPECT_EQ(w.Grid3(1).textMatrix(11, 0), "10");
    // The exact figure is 1.1, and this grid shows it as a whole number. Kind 4 shows two
    // decimals.
    EXPECT_EQ(w.Grid3(1).textMatrix(13, 0), "1");  // 10 x 0.11 kg

    // Changes one coefficient in the settings file behind the window's back. The key is the type
    // at byte 0 and the code at byte 2, both 16 bits wide. The record is read first so that the
    // other globals hold its own values when UpdatePack writes them back; only the CO2 value
    // differs.
    auto setCO2 = [](int16_t type, int16_t code, float co2) {
        environment::gPackKey.clear();
        data::putI16(environment::gPackKey.data(), 0, type);
        data::putI16(environment::gPackKey.data(), 2, code);
        environment::gPackKey.setStoredKeyNumber(4);
        environment::ReadEqPack();
        ASSERT_EQ(data::gBtrStat, 0);
        environment::gPackCO2 = co2;
        environment::UpdatePack();
        ASSERT_EQ(data::gBtrStat, 0);
    };
    setCO2(environment::kPackKind, canCode, 0.5f);
    setCO2(environment::kPackRawSetting, 1, 3);
    // Moving to another row and back makes the window figure the cans anew, now 10 x 0.5 = 5.
    pickRow(w, w.List3, 0);
    pickRow(w, w.List3, can);
    EXPECT_EQ(w.Grid3(1).textMatrix(13, 0), "5");

    click(widget(w, w.opt(4)));
    settle(20);
    // With this source chosen the discarded cans count towards the total next to the raw garbage.
    click(widget(w, w.S4Opt(1)));
    settle(20);
    // Raw garbage 2 kg x 3, the cans 10 x 0.5.
    EXPECT_EQ(w.Grid4(3).textMatrix(1, 0), "11.00");
    shoot(w, "kilograms.png");
    click(widget(w, w.cmdClose));
    settle(50);
}

// Kind 0's category picker reaches the packaging editor, so a coefficient
// can change while the window is open: a kind shown before is aggregated
// again when shown again, and the totals keep the sources the user chose.
TEST_F(KankyoSyukeiScreen, KindsShownBeforeFollowACoefficientChangedMeanwhile) {
    envreports::frmKankyoSyukei* opened = openWithTenCans();
    ASSERT_NE(opened, nullptr);
    envreports::frmKankyoSyukei& w = *opened;

    // Settles after the click so that the window has handled the choice before its grids are read.
    auto kind = [&](int16_t k) {
        click(widget(w, w.opt(k)));
        settle(20);
    };
    // Kinds 2, 3 and 4 are all shown once before anything changes. Without that there would be no
    // earlier figures that could wrongly be kept, and the checks at the end would prove nothing.
    kind(2);
    EXPECT_EQ(w.Grid2(1).textMatrix(8, 0), "4");  // 2 kg at 2 kg CO2 a kilogram
    kind(3);
    pickRow(w, w.List3, can);
    EXPECT_EQ(w.Grid3(1).textMatrix(13, 0), "1");  // 10 x 0.11 kg
    kind(4);
    click(widget(w, w.S4Opt(1)));
    settle(20);
    // Raw garbage 2 kg x 2 = 4.00 and the cans 10 x 0.11 = 1.10.
    EXPECT_EQ(w.Grid4(3).textMatrix(1, 0), "5.10");

    // The can's coefficient changed in the packaging editor, reached from the
    // category picker of kind 0; the raw garbage's in the settings file.
    kind(0);
    // The cell's rectangle is in the form's units, 15 to a pixel. The few pixels added put the
    // point inside the cell and off its border.
    const forms::CellBox cell = w.Grid0(0).cellRect(1, 0);
    const QPoint at(cell.left / 15 + 5, cell.top / 15 + 4);
    QWidget* grid = widget(w, w.Grid0(0));
    ASSERT_NE(grid, nullptr);
    // Qt reports a double click as press, release, double click, release, with the double click
    // taking the place of the second press. The whole sequence is sent so that the grid sees what
    // a real mouse would produce.
    qtui::testing::mouse(grid, QEvent::MouseButtonPress, at);
    qtui::testing::mouse(grid, QEvent::MouseButtonRelease, at);
    qtui::testing::mouse(grid, QEvent::MouseButtonDblClick, at);
    qtui::testing::mouse(grid, QEvent::MouseButtonRelease, at);
    settle(50);
    categories::Himoku3& picker = categories::theHimoku3();
    ASSERT_TRUE(picker.visible());
    // Set only near the end of the callback. An ASSERT in there leaves just the callback, so this
    // flag tells the test whether the edit got that far.
    bool edited = false;
    // Has to be in place before showPackEditor opens the form it waits for.
    qtui::testing::whenShown("Pack_frm", [&](forms::Form&) {
        environment::Pack_frm& pack = environment::thePackFrm();
        int row = -1;
        for (int i = 0; i < pack.List1.listCount(); ++i)
            if (pack.List1.list(i) == "アルミ缶") row = i;
        pickRow(pack, pack.List1, row);
        ASSERT_EQ(pack.List1.listIndex(), row);
        QWidget* co2 = widget(pack, pack.Text2);
        ASSERT_NE(co2, nullptr);
        click(co2);
        // Selects the old coefficient so that the typed text replaces it instead of being added to
        // it.
        qtui::testing::press(co2, Qt::Key_A, {}, Qt::ControlModifier);
        // Typed key by key as a user would. A digit's key is counted from Key_0, so '5' becomes
        // Key_5, and the period has a key of its own.
        for (const char c : std::string("0.5"))
            qtui::testing::press(co2, c == '.' ? Qt::Key_Period : Qt::Key_0 + (c - '0'),
                                 QString(QChar(c)));
        click(widget(pack, pack.Btn(2)));
        settle(20);
        edited = true;
        click(widget(pack, pack.Btn(3)));
    });
    // Opened through the link the categories use for the editor, with the picker as its owner.
    categories::Links().showPackEditor(picker, "");
    settle(20);
    ASSERT_TRUE(edited);
    click(widget(picker, picker.btn(2)));
    settle(20);
    // The same key layout as for any pack record: type at byte 0, code 1 at byte 2. Reading before
    // updating keeps the weight of 0.5 and the name as putDiary wrote them.
    environment::gPackKey.clear();
    data::putI16(environment::gPackKey.data(), 0, environment::kPackRawSetting);
    data::putI16(environment::gPackKey.data(), 2, 1);
    environment::gPackKey.setStoredKeyNumber(4);
    environment::ReadEqPack();
    ASSERT_EQ(data::gBtrStat, 0);
    environment::gPackCO2 = 3;
    environment::UpdatePack();
    ASSERT_EQ(data::gBtrStat, 0);

    kind(3);
    // The row chosen earlier is still selected and is not clicked again, so the new 5 below can
    // only come from showing the kind again.
    EXPECT_EQ(w.List3.listIndex(), can);
    EXPECT_EQ(w.Grid3(1).textMatrix(13, 0), "5");
    kind(2);
    // 2 kg x 3 = 6, where the first showing gave 4.
    EXPECT_EQ(w.Grid2(1).textMatrix(8, 0), "6");
    kind(4);
    EXPECT_TRUE(w.S4Opt(1).value()) << "the source chosen stays";
    EXPECT_EQ(w.Grid4(3).textMatrix(1, 0), "11.00");  // 2 kg x 3 and 10 x 0.5
    shoot(w, "changed.png");
    click(widget(w, w.cmdClose));
    settle(50);
}

// The chart, the CSV file and the printout of each kind, reached through the
// window's own icons and buttons; every printout an A4 PDF read back.
TEST_F(KankyoSyukeiScreen, EachKindIsChartedWrittenAsCsvAndPrinted) {
    ::setenv("LEDGRIX_PRINT_DIR", (tmp_ / "pdf").c_str(), 1);
    chooseFirstLedger();
    putDiary();
    // Written before the window opens, so that every kind has something to chart, write and print.
    putPackaging();
    // Picking categories is the category window's part: the links arrive
    // through the relay as that window would send them.
    envreports::syukeiHooks().showExpensePicker = [](forms::Form&) {};
    shell::gFrmMain->BtnMenuClick(6);
    settle(50);
    envreports::frmKankyoSyukei& w = envreports::theKankyoSyukei();
    ASSERT_TRUE(w.visible());
    // Links thirteen rows. The double click marks the row as waiting for a category, and
    // TekiyouNotify then delivers one, so the two must alternate. The last, 費目13, is looked for
    // again in the chart's legend and in the printout.
    for (int32_t r = 1; r <= 13; ++r) {
        w.Grid0(0).select(r, 0);
        forms::input::dblClick(w.Grid0(0));
        std::string name = "費目" + std::to_string(r), unit = "個";
        int16_t syori = 0, flg = 1, c0 = static_cast<int16_t>(r), c1 = 0, c2 = 0, pack = 0,
                pull = 0;
        w.TekiyouNotify(syori, name, flg, c0, c1, c2, unit, pack, pull);
    }
    click(widget(w, w.imgSubToolIcon(0)));
    settle(20);

    // The CSV file and the printout word some titles differently, as for kind 1 with 環境集計 against
    // 環境計算, so each has its own table. The printed title also gives the PDF its file name.
    const char* const csvTitles[5] = {"購入量の集計", "購入量より環境集計", "生ごみの集計",
                                      "家庭ごみの集計", "ＣＯ2･窒素酸化物排出量の集計"};
    const char* const printTitles[5] = {"購入量の集計", "購入量より環境計算", "生ごみの集計",
                                        "家庭ごみの集計", "ＣＯ2、窒素酸化物 排出量の集計"};
    qtui::testing::Boxes boxes;
    for (int16_t kind = 0; kind <= 4; ++kind) {
        // Kind 0 is already showing when the loop starts.
        if (kind > 0) click(widget(w, w.opt(kind)));
        settle(20);
        // The chart: the close button ends its modal loop.
        envreports::frmKGraph& chart = envreports::theKGraph();
        // Shows that the callback ran. The chart is closed again by the time the click returns, so
        // it cannot be checked from outside.
        bool charted = false;
        // Set up before the click that opens the chart, because that click does not return until
        // the chart is closed. It waits for the Qt window as well as for the form to be visible,
        // since the picture and the click need both.
        qtui::testing::whenReady(
            [&] { return chart.visible() && backend_->windowOf(chart) != nullptr; },
            [&] {
                charted = true;
                EXPECT_GT(chart.Grh.columnCount(), 0);
                // This year against last, and the six household series, named.
                std::vector<std::string> named;
                // Reads the legend from the texts in the chart's display list, which have to match
                // exactly, unit and spacing included. Their order and other texts do not matter.
                for (const draw::Item& item : chart.Grh.displayList())
                    if (const auto* t = std::get_if<draw::Text>(&item)) named.push_back(t->text);
                const std::vector<std::string> legends[5] = {
                    {"費目1(個)", "費目13(個)"},
                    {"本年度", "前年度"},
                    {"本年度  重量", "前年度  重量"},
                    {"本年度   購入", "本年度 ﾘｻｲｸﾙ", "本年度 捨てた", "前年度   購入",
                     "前年度 ﾘｻｲｸﾙ", "前年度 捨てた"},
                    {"ＣＯ2", "窒素"}};
                for (const std::string& name : legends[kind])
                    EXPECT_NE(std::find(named.begin(), named.end(), name), named.end())
                        << kind << " " << name;
                if (kind == 0 || kind == 3) shoot(chart, "chart" + std::to_string(kind) + ".png");
                click(widget(chart, chart.Btn(0)));
            });
        click(widget(w, w.imgSubToolIcon(1)));
        settle(20);
        EXPECT_TRUE(charted) << kind;
        EXPECT_FALSE(chart.loaded());

        // The CSV file under the name offered.
        envreports::frmKCSV& csv = envreports::theKCSV();
        // Stays empty if the dialog never came up, which the check after the click reports before
        // the file is opened.
        std::string offered;
        qtui::testing::whenReady(
            [&] { return csv.visible() && backend_->windowOf(csv) != nullptr; },
            [&] {
                offered = csv.Text1.text();
                if (kind == 0) shoot(csv, "csv.png");
                // The message box comes up during the click on the start button, so the answer to
                // it has to be arranged first.
                boxes.expect("OK");
                click(widget(csv, csv.CmdStart));
            });
        click(widget(w, w.CmdCSV));
        settle(50);
        ASSERT_FALSE(offered.empty()) << kind;
        // Read as raw bytes, because the file is in code page 932 and is converted only for the
        // comparison. The title stands in the first line.
        std::ifstream in(offered, std::ios::binary);
        std::string first;
        std::getline(in, first);
        EXPECT_NE(rt::fromCp932(first).find(csvTitles[kind]), std::string::npos) << kind;

        // The printout: the dialog is modeless, the PDF is written at once.
        click(widget(w, w.imgSubToolIcon(2)));
        settle(50);
        envreports::frmPRSELECT2& dialog = envreports::thePRSELECT2();
        ASSERT_TRUE(dialog.visible()) << kind;
        EXPECT_FALSE(w.enabled());
        if (kind == 0) shoot(dialog, "print.png");
        // The folder shown is the one given in LEDGRIX_PRINT_DIR.
        EXPECT_EQ(dialog.lblPdf.caption(), "PDFの保存先: " + (tmp_ / "pdf").string());
        // Removes the PDFs of the kind before, so that the single file counted below belongs to
        // this one. The folder itself goes too, which is why its existence is tested before it is
        // listed.
        fs::remove_all(tmp_ / "pdf");
        click(widget(dialog, dialog.cmdPR(0)));
        settle(50);
        EXPECT_FALSE(dialog.loaded());
        EXPECT_TRUE(w.enabled());
        std::vector<fs::path> pdfs;
        if (fs::exists(tmp_ / "pdf"))
            for (const auto& e : fs::directory_iterator(tmp_ / "pdf"))
                if (e.path().extension() == ".pdf") pdfs.push_back(e.path());
        ASSERT_EQ(pdfs.size(), 1u) << kind;
        EXPECT_EQ(pdfs[0].filename(), std::string(printTitles[kind]) + "-1.pdf");
        const QString pdf = QString::fromStdString(pdfs[0].string());
        // pdfinfo puts the paper's name in parentheses after the page size.
        const std::string info = run("pdfinfo", {pdf});
        EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
        // The final "-" sends the text to standard output, where run picks it up; -layout keeps
        // the words of a line together as printed.
        const std::string text = run("pdftotext", {"-layout", pdf, "-"});
        EXPECT_NE(text.find(printTitles[kind]), std::string::npos) << text;
        EXPECT_NE(text.find("わが家の家計簿"), std::string::npos) << kind;
        EXPECT_NE(text.find("Page : 1"), std::string::npos) << kind;
        // Compares two truths, so it works both ways: kind 0 must run to a second page and the
        // other kinds must not.
        EXPECT_EQ(text.find("Page : 2") != std::string::npos, kind == 0) << kind;
        // The opening parenthesis is part of the printed period, which begins with the first day
        // of the open year.
        const std::string period = rt::FormatDate(data::gStartDate, "(yyyy年m月d日");
        EXPECT_NE(text.find(period), std::string::npos) << kind;
        if (kind == 0) {
            // The last linked row must not be lost at the page break.
            EXPECT_NE(text.find("費目13"), std::string::npos);
        }
        if (kind == 2) {
            EXPECT_NE(text.find("生ごみ個数 大"), std::string::npos);
        }
    }
    click(widget(w, w.cmdClose));
    settle(50);
    ::unsetenv("LEDGRIX_PRINT_DIR");
}

}  // namespace
