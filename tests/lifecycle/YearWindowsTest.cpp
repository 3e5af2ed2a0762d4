// The year-end, year-switch and data-clearing windows, opened as the settings
// hub opens them and used through their controls.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "data/NendoSwitch.h"
#include "entry/SuitouSetHooks.h"
#include "lifecycle/Lifecycle.h"
#include "lifecycle/basSyoki.h"
#include "lifecycle/frmDatInit.h"
#include "lifecycle/frmNendSime.h"
#include "lifecycle/frmNendoChange.h"
#include "platform/ini/Ini.h"
#include "platform/sys/FileSwitch.h"
#include "platform/sys/Paths.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "tests/lifecycle/YearEndFixture.h"
#include "tests/support/HeldFile.h"
#include "tests/support/KillSweep.h"

namespace {

using namespace yearendtest;
using lifecycle::theDatInit;
using lifecycle::theNendoChange;
using lifecycle::theNendSime;

// These are the standard message-box return codes. A test hands one to expectBox as the answer to
// give when the box with that text comes up.
constexpr std::int16_t kOk = 1, kCancel = 2, kYes = 6, kNo = 7;

// Base of all the tests here. It builds a small 2002 ledger, then lets a test open each window
// through the hook the hub would use and drive it by script. What a window did is read back from
// the ledger files, the open year in gNendo, the counters of owner and whether hub is still
// loaded.
class YearWindows : public YearEndTest {
  protected:
    // The hooks are reset before LinkYearWindows fills them, so nothing linked by an earlier test
    // remains. The records are written before loadTables, which brings the tables in memory into
    // line with them.
    YearWindows() {
        entry::ResetSuitouSetHooks();
        lifecycle::LinkYearWindows();
        hub.show(forms::kModeless);
        owner.ensureLoaded();
        addAccount(1, 100000);
        addOpening(0, 5000);
        data::gStartZan = 5000;
        // The fourth argument tells spending from receipt: this line takes 3000 out and the next
        // brings 1000 in. With the opening 5000 that leaves 5000 - 3000 + 1000 = 3000, the cash
        // the carry-over window proposes.
        addLine(day(2002, 5, 1), 1, 1, 3, 3000);
        addLine(day(2003, 3, 1), 1, 0, 3, 1000);
        // This one automatic entry is what fills the next year: a carry-over turns it into 12
        // lines there, each with the automatic flag set.
        addJidou(1, 1, 3, 1000, 0, 25, 4);
        loadTables();
        shell::gKakeiboName = "わが家";
    }
    // The windows are reached through global accessors and do not belong to the fixture, so one
    // that a failed script left loaded has to be unloaded here or the next test would start with
    // it. The loaded check keeps an accessor's window that is already gone from being unloaded
    // twice.
    ~YearWindows() override {
        for (forms::Form* f :
             {static_cast<forms::Form*>(&theNendSime()),
              static_cast<forms::Form*>(&theNendoChange()),
              static_cast<forms::Form*>(&theDatInit()), &hub, static_cast<forms::Form*>(&owner)})
            if (f->loaded()) f->unload();
        entry::ResetSuitouSetHooks();
    }

    // Opens a window through the hub's hook; script uses it while it is up.
    void openNendSime(std::function<void(lifecycle::frmNendSime&)> script) {
        // The script is registered before the hook is called, because the hook shows the window
        // modally and control comes back only when it is gone. The script therefore has to close
        // the window itself, by a button that ends it. The plain Form handed in is ignored in
        // favour of the typed accessor, which gives access to the controls.
        driver.onModal(theNendSime(), [script](forms::Form&) { script(theNendSime()); });
        entry::suitouSetHooks().showNendSime(hub, owner);
    }
    void openNendoChange(std::function<void(lifecycle::frmNendoChange&)> script) {
        driver.onModal(theNendoChange(), [script](forms::Form&) { script(theNendoChange()); });
        entry::suitouSetHooks().showNendoChange(hub, owner);
    }
    void openDatInit(std::function<void(lifecycle::frmDatInit&)> script) {
        driver.onModal(theDatInit(), [script](forms::Form&) { script(theDatInit()); });
        entry::suitouSetHooks().showDatInit(hub, owner);
    }
    // The old text is cleared directly, but the new text goes in through the driver as typing, so
    // the box's own filtering of what is typed takes part. Setting the text outright would not
    // test that.
    void retype(forms::TextBox& box, const std::string& text) {
        box.setText("");
        driver.type(box, text);
    }
    // The tests ask for one file in different letter case, such as zan03.dat and Zan03.dat, so
    // this goes through the sys lookup and not through a plain comparison of names.
    bool has(const std::string& name) const { return sys::fileExists(ledgerFile(name)); }
    // Every file of the next year made by a carry-over, and the year open
    // again where it was.
    void nextYearMadeAndLeft() {
        // A carry-over leaves the new year open, so 2002 has to be switched back to and its tables
        // loaded again before a test can carry over from it a second time. Both steps also report
        // to owner, so a test using this helper must take its baseline of owner.changes
        // afterwards.
        lifecycle::RunKurikosi(0, 2003, 4, 1, "0", &owner, nullptr);
        ASSERT_EQ(data::gNendo, 2003);
        lifecycle::SubNendoKirikae(2002, &owner, nullptr);
        loadTables();
        for (const char* name : {"start03.dat", "suitou03.dat", "suirev03.dat", "zan03.dat"})
            ASSERT_TRUE(std::filesystem::exists(testsupport::FileNamedIn(data::gKakeiboPath, name)))
                << name;
    }

    // A bare form under the hub's name, which the hooks receive as the window they were opened
    // from. A finished carry-over, year switch or reload unloads it, while leaving by cancel keeps
    // it loaded, so its loaded state shows which way a window ended.
    forms::Form hub{"frmSuitouSet"};
};

// ---- 次年度繰越し処理 -------------------------------------------------------------

TEST_F(YearWindows, CarryOverProposesTheNextYearAndRunsIt) {
    openNendSime([&](lifecycle::frmNendSime& w) {
        EXPECT_EQ(w.Label1.caption(), "2002年度データの繰越し処理を行います");
        EXPECT_EQ(w.txtData(0).text(), "2003");
        EXPECT_EQ(w.txtData(1).text(), "4");
        EXPECT_EQ(w.txtData(2).text(), "1");
        EXPECT_EQ(w.txtData(3).text(), "3000") << "5000 - 3000 + 1000";
        // The text given is a part of the message and need not be all of it: other tests wait for
        // this same closing box by its sentence about the carry-over being finished.
        driver.expectBox(kOk, "現在のデータは2003年度のデータです。");
        driver.click(w.Btn(0));
    });
    EXPECT_FALSE(theNendSime().loaded());
    EXPECT_FALSE(hub.loaded()) << "the hub closes after a carry-over";
    EXPECT_EQ(data::gNendo, 2003);
    EXPECT_EQ(owner.changes, 1);
    // All 12 lines come from the automatic entry; the two lines of 2002 are not copied. The
    // balance below is read at offset 2 of the first record of the new year's zan file and has to
    // equal the 3000 the window proposed.
    EXPECT_EQ(records("suitou", 2003).size(), 12u);
    EXPECT_EQ(data::getI32(bytes(records("zan", 2003)[0]), 2), 3000);
}

// A minus typed after the carried cash's digits is refused and the figure
// stays, so the new year starts with it and not with 0.
TEST_F(YearWindows, CarryOverRefusesAMinusAfterTheCashDigits) {
    openNendSime([&](lifecycle::frmNendSime& w) {
        ASSERT_EQ(w.txtData(3).text(), "3000");
        driver.focus(w.txtData(3));
        // The caret goes behind the four digits of 3000, so the key would make "3000-". A minus in
        // front of the digits is allowed, as the "-120" case of the filter test shows; only its
        // place makes it wrong here.
        w.txtData(3).setSelStart(4);
        driver.expectBox(kOk, "正しい数字を入力してください。");
        driver.type(w.txtData(3), "-");
        EXPECT_EQ(w.txtData(3).text(), "3000");
        EXPECT_EQ(w.activeControl(), &w.txtData(3));
        driver.expectBox(kOk, "現在のデータは2003年度のデータです。");
        driver.click(w.Btn(0));
    });
    EXPECT_EQ(data::gNendo, 2003);
    EXPECT_EQ(data::getI32(bytes(records("zan", 2003)[0]), 2), 3000);
}

// Each case clears a box, types into it and compares what is left. A year of 2099 or 0 is emptied
// while 2098 stays, a month of 13 is pulled down to 12 and a day of 45 to 31. Cash keeps a leading
// minus and turns "00" into "0", and letters drop out, so "1a2" becomes "12". The year box lets
// 2098 through although the button later refuses anything above 2089, so the two limits are
// separate checks.
TEST_F(YearWindows, CarryOverBoxesFilterWhatIsTyped) {
    struct Case {
        std::int16_t box;
        const char* typed;
        const char* shown;
    } cases[] = {
        {0, "2099", ""}, {0, "2098", "2098"}, {0, "0", ""},     {1, "13", "12"},
        {1, "0", ""},    {2, "0", ""},        {2, "45", "31"},  {3, "-120", "-120"},
        {3, "00", "0"},  {0, "-5", "5"},      {3, "1a2", "12"},
    };
    openNendSime([&](lifecycle::frmNendSime& w) {
        for (const Case& c : cases) {
            retype(w.txtData(c.box), c.typed);
            EXPECT_EQ(w.txtData(c.box).text(), c.shown) << c.box << " " << c.typed;
        }
        driver.click(w.Btn(1));
    });
    EXPECT_FALSE(has("start03.dat"));
}

// A carry-over that fails (here a next year's start file it cannot remove)
// is not told as finished: one box says it was not done, the open year stays,
// and the window stays for the user to try again or leave.
TEST_F(YearWindows, AFailedCarryOverIsNotToldAsFinished) {
    // A read-only file under the name the carry-over has to remove makes the run fail at a known
    // place. It stays read-only for both runs below and is made writable again at the end.
    const std::string startFile = ledgerFile("start03.dat");
    std::ofstream(startFile) << "x";
    ASSERT_TRUE(sys::setReadOnly(startFile, true));
    openNendSime([&](lifecycle::frmNendSime& w) {
        // Counting the boxes before and after the click proves that exactly one was shown. Waiting
        // for the failure box alone would not notice a second box that claimed success.
        const std::size_t told = driver.shownBoxes().size();
        driver.expectBox(kOk, "次年度繰越ができませんでした。");
        driver.click(w.Btn(0));
        EXPECT_EQ(driver.shownBoxes().size(), told + 1);
        EXPECT_TRUE(w.visible());
        driver.click(w.Btn(1));
    });
    EXPECT_EQ(data::gNendo, 2002);
    EXPECT_EQ(owner.changes, 0);

    // The user chose to replace the next year's own ledger: it is there
    // still after the run that failed.
    {
        // The braces limit the switch of year: the line added inside them goes to the 2003 ledger,
        // and once next is destroyed the open year is 2002 again, from which the window below must
        // start.
        data::NendoSwitch next(2003);
        data::OpenSuitou();
        addLine(day(2003, 4, 3), 1, 1, 3, 777);
    }
    const auto nextLedger = records("suitou", 2003);
    ASSERT_EQ(nextLedger.size(), 1u);
    openNendSime([&](lifecycle::frmNendSime& w) {
        // No is the answer that replaces the next year's ledger, so this run would have removed
        // the 777 line had it succeeded. Comparing the records afterwards shows that the failure
        // left it in place.
        driver.expectBox(kNo, "→ [いいえ]");
        driver.expectBox(kOk, "次年度繰越ができませんでした。");
        driver.click(w.Btn(0));
        driver.click(w.Btn(1));
    });
    EXPECT_EQ(records("suitou", 2003), nextLedger);
    EXPECT_EQ(data::gNendo, 2002);
    sys::setReadOnly(startFile, false);
}

// The fixed limits are tested first, and an empty year falls under the lower one. Then the year is
// measured against the open 2002: the same year and three years on are refused, which leaves 2003
// and 2004. A refusal keeps the window up, so one opening serves every case.
TEST_F(YearWindows, CarryOverRefusesYearsOutsideTheLedger) {
    struct Case {
        const char* year;
        const char* message;
    } cases[] = {
        {"", "家計簿のデータ年度は1990年以降です。"},
        {"1989", "家計簿のデータ年度は1990年以降です。"},
        {"2090", "家計簿のデータ年度は2089年以前です。"},
        {"2002", "範囲外の年指定です。"},
        {"2005", "範囲外の年指定です。"},
    };
    openNendSime([&](lifecycle::frmNendSime& w) {
        for (const Case& c : cases) {
            retype(w.txtData(0), c.year);
            driver.expectBox(kOk, c.message);
            driver.click(w.Btn(0));
            EXPECT_TRUE(w.visible()) << c.year;
        }
        // With 2004 typed, the start date becomes 1 April 2004 while the year opened is numbered
        // 2003, one on from 2002. The closing box names that 2003 as well.
        retype(w.txtData(0), "2004");
        retype(w.txtData(1), "4");
        driver.expectBox(kOk, "2003年度");
        driver.click(w.Btn(0));
    });
    EXPECT_EQ(data::gNendo, 2003) << "two years on is still accepted";
    EXPECT_EQ(data::gStartDate, day(2004, 4, 1));
}

// The same question is answered in its three ways. Cancel returns to the window with nothing
// written, Yes carries over but leaves the next year's ledger as it is, and No replaces that
// ledger by the automatic postings.
TEST_F(YearWindows, NextYearDataAsksWhatToDo) {
    // The next year already has a line of its own.
    {
        data::NendoSwitch next(2003);
        data::OpenSuitou();
        addLine(day(2003, 4, 3), 1, 1, 3, 777);
    }
    const auto nextLedger = records("suitou", 2003);
    openNendSime([&](lifecycle::frmNendSime& w) {
        driver.expectBox(kCancel, "既に次年度のデータが存在します。");
        driver.click(w.Btn(0));
        EXPECT_TRUE(w.visible());
        EXPECT_EQ(records("suitou", 2003), nextLedger);
        EXPECT_FALSE(has("start03.dat"));
        driver.expectBox(kYes, "→ [はい]");
        driver.expectBox(kOk, "次年度繰越処理が終了しました。");
        driver.click(w.Btn(0));
    });
    EXPECT_EQ(records("suitou", 2003), nextLedger) << "kept, nothing posted";

    // The run answered with Yes has opened 2003 and closed the hub. Both are put back so that the
    // last answer starts from the same place as the first two.
    lifecycle::SubNendoKirikae(2002, &owner, nullptr);
    loadTables();
    hub.show(forms::kModeless);
    openNendSime([&](lifecycle::frmNendSime& w) {
        driver.expectBox(kNo, "→ [いいえ]");
        driver.expectBox(kOk, "次年度繰越処理が終了しました。");
        driver.click(w.Btn(0));
    });
    // Twelve and not thirteen: the 777 line is gone and only the automatic postings remain, which
    // the flag checked on every record confirms.
    const auto after = records("suitou", 2003);
    ASSERT_EQ(after.size(), 12u) << "the next year's ledger was replaced by the postings";
    for (const std::string& r : after) EXPECT_EQ(bytes(r)[data::suitou_rec::kJidouFlg], 1);
}

// Another program is in the middle of a write to one of the next year's
// files, one the carry-over removes or one it writes in place: the carry-over
// refuses naming it, and every file stays as it was, also after the next start.
TEST_F(YearWindows, AFileAnotherProgramWritesStopsTheCarryOver) {
    // The three files are tried one after another on the same ledger. That works because each
    // refusal must leave the tree equal to the first snapshot, so no set-up is needed between
    // rounds.
    nextYearMadeAndLeft();
    const killtest::Tree before = killtest::tree(data::gKakeiboPath);
    const int changes = owner.changes;
    for (const char* name : {"start03.dat", "suitou03.dat", "suirev03.dat"}) {
        SCOPED_TRACE(name);
        hub.show(forms::kModeless);
        const std::string file = testsupport::FileNamedIn(data::gKakeiboPath, name);
        {
            // The hold lasts for this block only. It has to cover the whole life of the window,
            // and it ends before the trees are compared and the recovery is run.
            testsupport::HeldFile other(file);
            ASSERT_TRUE(other.held());
            openNendSime([&](lifecycle::frmNendSime& w) {
                driver.expectBox(kNo, "既に次年度のデータが存在します。");
                driver.expectBox(kOk, "ほかのプログラムが家計簿を使用中です。");
                driver.click(w.Btn(0));
                EXPECT_TRUE(w.visible());
                driver.click(w.Btn(1));
            });
        }
        EXPECT_EQ(driver.pendingBoxes(), 0u);
        // The file name looked for in the message is taken from the path found on the disk, so the
        // spelling is the one the ledger really uses and not the one in the list above.
        const std::string told = driver.shownBoxes().back().prompt;
        EXPECT_NE(told.find(std::filesystem::path(file).filename().string()), std::string::npos);
        EXPECT_NE(told.find("そのまま残っています"), std::string::npos);
        EXPECT_EQ(data::gNendo, 2002);
        EXPECT_EQ(owner.changes, changes);
        EXPECT_TRUE(killtest::tree(data::gKakeiboPath) == before);
        // Recovery of switches is what the next start does with an unfinished change. Running it
        // here and comparing again shows that the refused run left no record behind that would
        // alter a file later.
        sys::recoverSwitches(data::gDataPath);
        EXPECT_TRUE(killtest::tree(data::gKakeiboPath) == before);
    }
}

// The next year's files the carry-over removes are held against every other
// program from before the copy that keeps them for a kill to the switch.
TEST_F(YearWindows, TheFilesTheCarryOverRemovesStayHeldThroughTheirKeptCopy) {
    nextYearMadeAndLeft();
    hub.show(forms::kModeless);
    std::vector<std::string> files;
    for (const char* name : {"start03.dat", "zan03.dat", "revo03.dat", "suitou03.dat"})
        files.push_back(testsupport::FileNamedIn(data::gKakeiboPath, name));
    // The value -1 means that the hook never saw a kept copy. The 0 expected at the end can
    // therefore only come from a count really taken at that moment, with none of the files free
    // for another program.
    int atTheCopy = -1;
    // The hook is told each path as it is brought to the disk and returns true to let the work go
    // on. Only paths with "keep" in them are of interest, and a later one overwrites the count of
    // an earlier one.
    sys::setSyncHook([&](const std::string& path) {
        if (path.find("keep") != std::string::npos)
            atTheCopy = testsupport::FreeForAnotherProgram(files);
        return true;
    });
    openNendSime([&](lifecycle::frmNendSime& w) {
        driver.expectBox(kNo, "既に次年度のデータが存在します。");
        driver.expectBox(kOk, "次年度繰越処理が終了しました。");
        driver.click(w.Btn(0));
    });
    // The hook holds references to locals of this test, so it must be emptied before they go out
    // of scope.
    sys::setSyncHook({});
    EXPECT_EQ(atTheCopy, 0);
    EXPECT_EQ(data::gNendo, 2003);
}

// The same refusal killed at every change it makes on its way (it makes none
// before it refuses): the next start finds everything as it was.
TEST_F(YearWindows, ARefusedCarryOverLeavesEverythingAsItWasWhereverItIsKilled) {
    nextYearMadeAndLeft();
    // The files are closed before the folder is copied, so the copy is taken of a ledger that
    // nobody has open. Every round of the sweep is restored from this copy.
    shell::CloseAllFiles();
    testsupport::TempFolder pristine("pristine");
    const std::string root = data::gDataPath;
    std::filesystem::copy(root, pristine.dir(), std::filesystem::copy_options::recursive);
    const killtest::Refusal r = killtest::sweepRefusal(
        [&] {
            // The order matters: open files are closed before their folder is wiped, and the
            // ledger is opened again only when the copied files are in place.
            shell::CloseAllFiles();
            std::filesystem::remove_all(root);
            std::filesystem::copy(pristine.dir(), root, std::filesystem::copy_options::recursive);
            shell::OpenLedgerFiles();
        },
        [&] {
            // The hold is taken anew in every round, because the round before it replaced the file
            // on the disk. The answer is Yes here, so the refusal is shown to come even when the
            // next year's own ledger is to be kept.
            testsupport::HeldFile other(
                testsupport::FileNamedIn(data::gKakeiboPath, "suirev03.dat"));
            hub.show(forms::kModeless);
            openNendSime([&](lifecycle::frmNendSime& w) {
                driver.expectBox(kYes, "既に次年度のデータが存在します。");
                driver.expectBox(kOk, "ほかのプログラムが家計簿を使用中です。");
                driver.click(w.Btn(0));
                driver.click(w.Btn(1));
            });
        },
        [&] { return killtest::tree(root); });
    EXPECT_EQ(r.failure, "");
    EXPECT_EQ(r.changes, 0) << "the refusal comes before the first change";
}

// ---- 他年度データの呼び出し ---------------------------------------------------------

TEST_F(YearWindows, OtherYearListsStartFilesAndSwitches) {
    // The carry-over gives the folder a second start file and leaves 2003 open, which is the year
    // the window must then show as selected.
    lifecycle::RunKurikosi(0, 2003, 4, 1, "0", &owner, nullptr);
    ASSERT_EQ(data::gNendo, 2003);
    // Only names with two digits after "start" and the .dat ending count as years. start80.dat is
    // listed as 2080 and not 1980, while startab.dat and start.ini are passed over.
    for (const char* name : {"start80.dat", "startab.dat", "start.ini"})
        std::ofstream(ledgerFile(name)) << "x";
    openNendoChange([&](lifecycle::frmNendoChange& w) {
        EXPECT_EQ(w.lblTitle.caption(), "現在のデータは2003年のデータです");
        std::vector<std::string> listed;
        for (int i = 0; i < w.cmbNen.listCount(); ++i) listed.push_back(w.cmbNen.list(i));
        EXPECT_EQ(listed, (std::vector<std::string>{"2002", "2003", "2080"}));
        EXPECT_EQ(w.cmbNen.text(), "2003");
        driver.click(w.Btn(1));
    });
    EXPECT_EQ(data::gNendo, 2003) << "cancel changes nothing";
    EXPECT_EQ(ini::ReadIniInt("年度", "年度", 0, ledgerFile("nendo.ini")), 2003);
    EXPECT_TRUE(hub.loaded());

    openNendoChange([&](lifecycle::frmNendoChange& w) {
        // Item 0 is 2002, the first of the sorted list. Afterwards owner has counted two changes,
        // one from the carry-over and one from this switch; the cancelled window in between added
        // none.
        driver.selectItem(w.cmbNen, 0);
        driver.click(w.Btn(0));
    });
    EXPECT_EQ(data::gNendo, 2002);
    EXPECT_EQ(data::gStartDate, day(2002, 4, 1));
    EXPECT_EQ(data::gStartZan, 5000);
    EXPECT_EQ(ini::ReadIniInt("年度", "年度", 0, ledgerFile("nendo.ini")), 2002);
    EXPECT_EQ(owner.changes, 2);
    EXPECT_FALSE(hub.loaded());
}

TEST_F(YearWindows, OtherYearWithoutStartFilesOnlyReloads) {
    // This window builds its list from the start files, so without start02.dat there is nothing to
    // choose. The button then still reloads the open year, which counts as one change and closes
    // the hub.
    std::filesystem::remove(sys::resolvePath(ledgerFile("start02.dat")));
    openNendoChange([&](lifecycle::frmNendoChange& w) {
        EXPECT_EQ(w.lblTitle.caption(), "データありません");
        EXPECT_EQ(w.cmbNen.listCount(), 0);
        driver.click(w.Btn(0));
    });
    EXPECT_EQ(data::gNendo, 2002);
    EXPECT_EQ(data::gStartDate, day(2002, 4, 1)) << "the open year stays as it was";
    EXPECT_EQ(owner.changes, 1);
    EXPECT_FALSE(hub.loaded());
}

// ---- データの初期化 ------------------------------------------------------------------

class DataInit : public YearWindows {
  protected:
    // Adds to the base ledger what the clearing window works on: a private copy of the template
    // folder, a second year and some extra files. The copy lets a test delete a template without
    // touching the program's own folder. The instalment is entered before the carry-over, and the
    // tests rely on Bunkat files of both years.
    DataInit() {
        const std::string kakdef = root_ + "/app/kakdef/";
        std::filesystem::create_directories(kakdef);
        for (const auto& e :
             std::filesystem::directory_iterator(std::string(LEDGRIX_PROGRAM_DIR) + "kakdef/"))
            std::filesystem::copy_file(e.path(), kakdef + e.path().filename().string());
        shell::gAppPath = root_ + "/app/";
        addInstalment(1, day(2002, 5, 1), 1, 1, day(2002, 6, 10), 1000);
        // A second year and the files every clearing must leave alone.
        lifecycle::RunKurikosi(0, 2003, 4, 1, "0", &owner, nullptr);
        lifecycle::SubNendoKirikae(2002, &owner, nullptr);
        // The content is only a letter, since these files are checked by name. Several do go in
        // some case: dust102.dat and Syukei02.dat when 2002 is cleared, Yosan02.dat and
        // Recycle.dat when every year is. Kikan02.dat and suitou.ini are expected only among the
        // files kept.
        for (const char* name : {"Yosan02.dat", "Kikan02.dat", "suitou.ini", "dust102.dat",
                                 "Syukei02.dat", "Recycle.dat"})
            std::ofstream(ledgerFile(name)) << "x";
    }
    // The program path is a global, so it is emptied for the tests that follow. The base
    // destructor runs after this one and unloads the windows.
    ~DataInit() override { shell::gAppPath.clear(); }

    // Lists every file of the ledger folder, not only those ending in .dat, and gives names alone.
    // Comparing two lists shows files that came or went, but not changed contents.
    std::vector<std::string> datFiles() const {
        std::vector<std::string> names;
        for (const std::string& n : sys::listNames(data::gKakeiboPath + "*.*")) names.push_back(n);
        return names;
    }
    // Reads in binary mode so that no line ending is translated and a comparison is byte for byte.
    // A file that cannot be opened gives an empty string.
    std::string bytesOf(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

TEST_F(DataInit, WhatEachClearingDeletesAndKeeps) {
    // The cases run in this order on one ledger and build on each other: Zan02.dat and Zan03.dat
    // must survive the single years to be there for the clearing of all. The redraws are a running
    // total, so clearing 2003 adds none because 2002 is the open year, and the two later cases add
    // one each.
    struct Case {
        int year;  // -1: all data
        std::vector<std::string> gone, kept;
        int redraws;
    } cases[] = {
        {2003,
         {"suitou03.dat", "Bunkat03.dat", "Revo03.dat"},
         {"suitou02.dat", "Zan03.dat", "start03.dat", "Kouza.dat", "suitou.ini"},
         0},
        {2002,
         {"suitou02.dat", "dust102.dat", "Syukei02.dat"},
         {"Zan02.dat", "Yosan02.dat", "Kikan02.dat", "start02.dat", "Jidou.dat", "Kouza.dat"},
         1},
        {-1,
         {"Kouza.dat", "Jidou.dat", "Zan02.dat", "Zan03.dat", "Yosan02.dat", "Recycle.dat"},
         {"start02.dat", "start03.dat", "Kikan02.dat", "suitou.ini", "nendo.ini"},
         2},
    };
    for (const Case& c : cases) {
        // Each file that should vanish is first shown to exist; otherwise a name that was never
        // made would pass as deleted.
        for (const std::string& n : c.gone) ASSERT_TRUE(has(n)) << n;
        openDatInit([&](lifecycle::frmDatInit& w) {
            EXPECT_EQ(w.lbl(0).caption(), "出納帳の名前＝わが家");
            if (c.year < 0) {
                driver.click(w.opt(1));
                EXPECT_FALSE(w.cmbNen.enabled());
                driver.expectBox(kOk, "すべての年度の出納帳データと設定データを削除します。");
            } else {
                const int at = w.cmbNen.findItem(std::to_string(c.year));
                ASSERT_GE(at, 0);
                driver.selectItem(w.cmbNen, at);
                driver.expectBox(kOk,
                                 std::to_string(c.year) + "年度の出納帳データを初期化します。");
            }
            driver.expectBox(kOk, "データの初期化が終了しました。");
            driver.click(w.CmdInst);
            // The clearing closes the ledger and leaves it closed until the window ends. The check
            // after the window is gone shows the other half, the files being open again.
            EXPECT_EQ(data::gFileState[data::kFileSuitou], data::kStateClosed)
                << "the files stay closed while the window is up";
            driver.click(w.cmdClose);
        });
        for (const std::string& n : c.gone) EXPECT_FALSE(has(n)) << c.year << " " << n;
        for (const std::string& n : c.kept) EXPECT_TRUE(has(n)) << c.year << " " << n;
        EXPECT_EQ(owner.redraws, c.redraws) << c.year;
        EXPECT_EQ(data::gFileState[data::kFileHimoku], data::kStateOpen) << "reopened";
    }
    // No preset was picked, so the first template is the one copied. The accounts and categories
    // are reset only by the last case, the clearing of all years, so these checks belong after the
    // loop.
    EXPECT_EQ(bytesOf(sys::resolvePath(ledgerFile("himoku.dat"))),
              bytesOf(shell::gAppPath + "kakdef/Himoku1.dat"));
    EXPECT_EQ(bytesOf(sys::resolvePath(ledgerFile("pack.dat"))),
              bytesOf(shell::gAppPath + "kakdef/pack1.dat"));
    EXPECT_EQ(data::gKouzaCnt, 0) << "the account table follows the cleared ledger";
}

TEST_F(DataInit, PresetsDecideTheEnvironmentalDefaults) {
    openDatInit([&](lifecycle::frmDatInit& w) {
        EXPECT_FALSE(w.Opt2(0).enabled()) << "one year: no preset";
        driver.click(w.opt(1));
        // The entries follow the preset buttons 0 to 8. Presets 0, 6, 7 and 8 offer the
        // environmental defaults and tick them at once; for 1 to 5 the box is disabled and
        // unticked. Walking from 0 through 5 to 6 also shows that the tick comes back after having
        // been taken away.
        const bool household[] = {true, false, false, false, false, false, true, true, true};
        for (std::int16_t i = 0; i < 9; ++i) {
            driver.click(w.Opt2(i));
            EXPECT_EQ(w.chk.enabled(), household[i]) << i;
            EXPECT_EQ(w.chk.value() == forms::kChecked, household[i]) << i;
        }
        // Button index 3 stands for template 4, as the files are numbered from 1. The first box is
        // expected without a text, so whatever it says is accepted.
        driver.click(w.Opt2(3));
        driver.expectBox(kOk);
        driver.expectBox(kOk, "データの初期化が終了しました。");
        driver.click(w.CmdInst);
        driver.click(w.cmdClose);
    });
    EXPECT_EQ(bytesOf(sys::resolvePath(ledgerFile("himoku.dat"))),
              bytesOf(shell::gAppPath + "kakdef/Himoku4.dat"));
    EXPECT_FALSE(has("pack.dat")) << "no environmental defaults for this preset";
}

TEST_F(DataInit, RefusalsChangeNothing) {
    const auto before = datFiles();
    // A read-only file behind missing ones stops the run.
    ASSERT_FALSE(has("kyuyo02.dat"));
    // The file was created as Syukei02.dat. resolvePath turns the lower-case name into the one on
    // the disk, so that the attribute lands on the existing file.
    ASSERT_TRUE(sys::setReadOnly(sys::resolvePath(ledgerFile("syukei02.dat")), true));
    openDatInit([&](lifecycle::frmDatInit& w) {
        // Two refusals in one window: first the user cancels at the question, then the question is
        // accepted and the read-only file stops the run. No year is chosen, so the window's own
        // proposal of 2002 is used. The list of names compared afterwards covers both.
        driver.expectBox(kCancel, "2002年度の出納帳データを初期化します。");
        driver.click(w.CmdInst);
        driver.expectBox(kOk);
        driver.expectBox(kOk, "syukei02.dat\r\n\r\nの属性が「読み取り専用」になっているため");
        driver.click(w.CmdInst);
        driver.click(w.cmdClose);
    });
    EXPECT_EQ(datFiles(), before);
    EXPECT_EQ(owner.redraws, 0);
    sys::setReadOnly(sys::resolvePath(ledgerFile("syukei02.dat")), false);
}

// Another program is in the middle of a write to a file the clearing would
// delete: the clearing refuses naming it, and every file stays as it was,
// also after the next start.
TEST_F(DataInit, AFileAnotherProgramWritesStopsTheClearing) {
    const killtest::Tree before = killtest::tree(data::gKakeiboPath);
    {
        // The file is held for as long as the window is up and let go before the folder is
        // compared, once directly and once after the recovery a next start would do.
        testsupport::HeldFile other(sys::resolvePath(ledgerFile("suitou02.dat")));
        ASSERT_TRUE(other.held());
        openDatInit([&](lifecycle::frmDatInit& w) {
            const int at = w.cmbNen.findItem("2002");
            ASSERT_GE(at, 0);
            driver.selectItem(w.cmbNen, at);
            driver.expectBox(kOk, "2002年度の出納帳データを初期化します。");
            driver.expectBox(kOk, "ほかのプログラムが家計簿を使用中です。");
            driver.click(w.CmdInst);
            driver.click(w.cmdClose);
        });
    }
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    EXPECT_NE(driver.shownBoxes().back().prompt.find("suitou02.dat"), std::string::npos);
    EXPECT_TRUE(killtest::tree(data::gKakeiboPath) == before);
    sys::recoverSwitches(data::gDataPath);
    EXPECT_TRUE(killtest::tree(data::gKakeiboPath) == before);
    EXPECT_EQ(owner.redraws, 0);
}

// The files the clearing deletes are still held against every other program
// once the copy that keeps them for a kill has been made, right before they
// go.
TEST_F(DataInit, TheFilesItDeletesStayHeldThroughTheirKeptCopy) {
    std::vector<std::string> files;
    // The record files of 2002 the clearing deletes (its other files are
    // stand-ins of text, which nobody can lock).
    for (const char* name : {"suitou02.dat", "Bunkat02.dat"}) {
        files.push_back(sys::resolvePath(ledgerFile(name)));
        ASSERT_TRUE(std::filesystem::exists(files.back())) << name;
    }
    // Starts at -1 so that a run without any kept copy fails the check for 0 instead of passing
    // it.
    int atTheCopy = -1;
    sys::setSyncHook([&](const std::string& path) {
        // The folder of the kept copies is the last of them brought to the
        // disk, once they are all made.
        if (path.find("keep") != std::string::npos)
            atTheCopy = testsupport::FreeForAnotherProgram(files);
        return true;
    });
    openDatInit([&](lifecycle::frmDatInit& w) {
        const int at = w.cmbNen.findItem("2002");
        ASSERT_GE(at, 0);
        driver.selectItem(w.cmbNen, at);
        driver.expectBox(kOk, "2002年度の出納帳データを初期化します。");
        driver.expectBox(kOk, "データの初期化が終了しました。");
        driver.click(w.CmdInst);
        driver.click(w.cmdClose);
    });
    sys::setSyncHook({});
    EXPECT_EQ(atTheCopy, 0);
    for (const std::string& f : files) EXPECT_FALSE(std::filesystem::exists(f)) << f;
}

TEST_F(DataInit, AnEmptyLedgerHasNoYearToClear) {
    // The list of years comes from the suitou files here, not from the start files as in the
    // year-switch window. start02.dat is still present, yet nothing is offered and the button only
    // reports that there is no data.
    for (const std::string& n : sys::listNames(data::gKakeiboPath + "suitou??.dat"))
        std::filesystem::remove(data::gKakeiboPath + n);
    openDatInit([&](lifecycle::frmDatInit& w) {
        EXPECT_EQ(w.cmbNen.listCount(), 0);
        driver.expectBox(kOk, "初期化する出納帳データが見つかりません。");
        driver.click(w.CmdInst);
        driver.click(w.cmdClose);
    });
    EXPECT_TRUE(has("start02.dat"));
}

TEST_F(DataInit, ATemplateThatCannotBeCopiedIsNamed) {
    // Only the fixture's private copy of the template is removed. The clearing still runs to its
    // end and names the full path of the ledger file it could not fill, in place of the usual
    // closing box.
    std::filesystem::remove(shell::gAppPath + "kakdef/Himoku1.dat");
    openDatInit([&](lifecycle::frmDatInit& w) {
        driver.click(w.opt(1));
        driver.expectBox(kOk, "すべての年度");
        driver.expectBox(kOk, "次のファイルは初期化できませんでした。\r\n\r\n" +
                                  data::gKakeiboPath + "himoku.dat");
        driver.click(w.CmdInst);
        driver.click(w.cmdClose);
    });
    EXPECT_EQ(data::gFileState[data::kFileHimoku], data::kStateOpen)
        << "the category file starts again from its built-in items";
}

// The button takes pack2.dat, whereas clearing all years with the first preset takes pack1.dat. It
// asks nothing and clears nothing else, so no box is expected.
TEST_F(DataInit, StandardPackagingReplacesTheLedgersKinds) {
    openDatInit([&](lifecycle::frmDatInit& w) {
        driver.click(w.CmdAddPack);
        driver.click(w.cmdClose);
    });
    EXPECT_EQ(bytesOf(sys::resolvePath(ledgerFile("pack.dat"))),
              bytesOf(shell::gAppPath + "kakdef/pack2.dat"));
}

// Another program in the middle of a write to the packaging kinds keeps the
// standard set from being put over them.
TEST_F(DataInit, TheStandardPackagingWaitsForAnotherProgramsWrite) {
    const std::string pack = sys::resolvePath(ledgerFile("pack.dat"));
    // The ledger gets a packaging file with real records, since a file of plain text could not be
    // held. Its content must differ from pack2.dat, which is checked next, or an overwritten file
    // would look the same as an untouched one.
    std::filesystem::copy_file(sys::resolvePath(shell::gAppPath + "kakdef/tani.dat"), pack,
                               std::filesystem::copy_options::overwrite_existing);
    const std::string before = bytesOf(pack);
    ASSERT_TRUE(before != bytesOf(shell::gAppPath + "kakdef/pack2.dat"));
    {
        testsupport::HeldFile other(pack);
        ASSERT_TRUE(other.held());
        openDatInit([&](lifecycle::frmDatInit& w) {
            driver.expectBox(kOk, "ほかのプログラムが家計簿を使用中です。");
            driver.click(w.CmdAddPack);
            driver.click(w.cmdClose);
        });
    }
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    EXPECT_TRUE(bytesOf(pack) == before);
}

// Killed at any change, clearing every year leaves all the data or the
// cleared ledger, after the next start. The kill points are shared out among
// kDataInitSlices tests, so that they run side by side.
constexpr int kDataInitSlices = 3;

// Joins the prepared ledger of DataInit with a slice number as parameter, so every slice builds
// its own ledger and depends on no other.
class KilledDataInit : public DataInit, public ::testing::WithParamInterface<int> {};

TEST_P(KilledDataInit, LeavesAllOrNothing) {
    shell::CloseAllFiles();
    testsupport::TempFolder pristine("pristine");
    const std::string root = data::gDataPath;
    std::filesystem::copy(root, pristine.dir(), std::filesystem::copy_options::recursive);
    const killtest::Tally t = killtest::sweep(
        "data initialisation",
        [&] {
            // Puts the ledger back for each kill. The files stay closed afterwards, unlike in the
            // sweep of the refused carry-over, which opens them again.
            shell::CloseAllFiles();
            std::filesystem::remove_all(root);
            std::filesystem::copy(pristine.dir(), root, std::filesystem::copy_options::recursive);
        },
        [&] {
            openDatInit([&](lifecycle::frmDatInit& w) {
                driver.click(w.opt(1));
                driver.expectBox(kOk, "すべての年度の出納帳データと設定データを削除します。");
                driver.expectBox(kOk, "データの初期化が終了しました。");
                driver.click(w.CmdInst);
                driver.click(w.cmdClose);
            });
        },
        [&] { return killtest::tree(root); }, 3, 15, {GetParam(), kDataInitSlices});
    // No kill may leave a mixture. The other two counts guard the sweep itself: each slice has to
    // see kills that end with the old data and kills that end with the cleared ledger, or its
    // points did not reach both sides of the switch.
    EXPECT_EQ(t.half, 0) << t.firstHalf;
    EXPECT_GT(t.old, 0);
    EXPECT_GT(t.made, 0);
}

// The range excludes its end, so 3 slices get the numbers 0, 1 and 2, matching the slice count
// handed to the sweep.
INSTANTIATE_TEST_SUITE_P(DataInit, KilledDataInit, ::testing::Range(0, kDataInitSlices));

// Another program takes every record file it can at any change of clearing
// every year, and keeps them past the wait: the clearing ends at one box,
// the program's end or the job's refusal, with all the data or the cleared
// ledger after the next start.
TEST_F(DataInit, FilesTakenByAnotherProgramAtAnyChangeEndAtOneBoxWithAllOrNothing) {
    shell::CloseAllFiles();
    testsupport::TempFolder pristine("pristine");
    const std::string root = data::gDataPath;
    std::filesystem::copy(root, pristine.dir(), std::filesystem::copy_options::recursive);
    const killtest::HeldTally t = killtest::sweepHeld(
        root,
        [&] {
            shell::CloseAllFiles();
            std::filesystem::remove_all(root);
            std::filesystem::copy(pristine.dir(), root, std::filesystem::copy_options::recursive);
        },
        [&](const killtest::EndHere& endHere) {
            // The driver runs the window in a frame that can be ended from within, as the program
            // may stop part way. The two boxes expected inside are those of an undisturbed run;
            // what was really told is handed to the sweep through toldBoxes, which judges the
            // single box.
            return driver.endsProgramHeld(endHere, [&] {
                openDatInit([&](lifecycle::frmDatInit& w) {
                    driver.click(w.opt(1));
                    driver.expectBox(kOk, "すべての年度の出納帳データと設定データを削除します。");
                    driver.expectBox(kOk, "データの初期化が終了しました。");
                    driver.click(w.CmdInst);
                    driver.click(w.cmdClose);
                });
            });
        },
        [&] { return driver.toldBoxes(); }, [&] { return killtest::tree(root); });
    EXPECT_EQ(t.failure, "");
    // A sweep in which the files were never taken at a harmful moment would find no failure
    // either, so at least one run must have ended the program.
    EXPECT_GT(t.ended, 0) << "the files taken never ended the program";
}

}  // namespace
