// The utility program as the household meets it on the Qt backend (offscreen),
// with the program's own registrations: members added with era dates in the
// register editor, the version box, the ledger's backup opened from the
// backup menu, a take-over behind the busy box (and one of a protected
// ledger), and the first-use screen.
// Every window is used through Qt mouse and key events alone; pictures of
// each stay in the test folder for a look.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "apps/ledgrix/Subsystems.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "lifecycle/frmBackup.h"
#include "platform/forms/FileLists.h"
#include "platform/forms/Runtime.h"
#include "platform/ini/Ini.h"
#include "platform/qt/QtBackend.h"
#include "platform/sys/Bus.h"
#include "platform/sys/Ime.h"
#include "platform/sys/Paths.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/frmPassword.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ProgramScreen.h"
#include "utility/Utility.h"
#include "utility/UtilityHooks.h"
#include "utility/basFiles.h"
#include "utility/basUtility.h"
#include "utility/clsUtility.h"
#include "utility/frmBackupMenu.h"
#include "utility/frmDataVerup.h"
#include "utility/frmKojin.h"
#include "utility/frmUtility.h"
#include "utility/frmVersion.h"
#include "utility/frmWelcome.h"

namespace {

namespace fs = std::filesystem;
using qtui::testing::pump;
using qtui::testing::settle;

// Fixture that plays the user. A control is traced through its form's backend window to the
// QWidget that draws it, and mouse and key events are sent to that widget. Message boxes are
// gathered in boxes, and windows that run a modal loop are handled by timers set up before the
// click that opens them.
class UtilityScreens : public testsupport::ProgramScreen {
  protected:
    UtilityScreens() : ProgramScreen("utility-screens") { firstStart_ = true; }

    // The base comes first, since the drive root lies in its temporary folder. That folder's root/
    // is the single drive the folder lists are given, and root/old stands for the older
    // installation that the take-over tests read.
    void SetUp() override {
        ProgramScreen::SetUp();
        fs::create_directories(tmp_ / "root/old");
        forms::setDriveRoots({(tmp_ / "root/").string()});
        ledgrix::RegisterSubsystems();
        utility::RegisterUtility();
        boxes = std::make_unique<qtui::testing::Boxes>();
    }
    // The order matters. Pending timers go first so that no action fires at a window being torn
    // down; then the utility object, the windows kept by the registration, the register and the
    // hooks. boxes is released after the base teardown, so it is still there while the program
    // closes.
    void TearDown() override {
        watch.clear();
        cls.reset();
        utility::ReleaseUtilityWindows();
        utility::CloseKojin();
        utility::ReleaseUtilityInstance();
        utility::ResetUtilityHooks();
        ProgramScreen::TearDown();
        boxes.reset();
        forms::setDriveRoots({});
    }

    // Gives null when the form has no backend window. Callers check the result before sending
    // events.
    QWidget* viewOf(forms::Control& c) {
        qtui::FormWindow* w = backend_->windowOf(c.form());
        return w != nullptr ? w->viewOf(c) : nullptr;
    }
    // Returns after the events have settled. When the click opens a modal window it returns only
    // once that window has closed, so whenUp must be set before it. A failed ASSERT here leaves
    // this helper, not the test.
    void click(forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        qtui::testing::click(w, w->rect().center());
        settle(30);
    }
    // Clicks into the box and types without clearing it, so text already there is not removed by
    // this helper.
    void type(forms::Control& c, const std::string& text) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        qtui::testing::click(w, w->rect().center());
        for (const QChar ch : QString::fromStdString(text)) {
            // A digit gets its real key code, so '5' becomes Qt::Key_0 + 5, which is Qt::Key_5.
            // Other characters, such as Japanese names, have no key code and travel as text with
            // key 0.
            const int key = ch.isDigit() ? Qt::Key_0 + ch.digitValue() : 0;
            qtui::testing::press(w, key, QString(ch));
        }
        settle(10);
    }
    // Chooses an era by keyboard. The target row is looked up first, so an era missing from the
    // list fails here with its name.
    void pickEra(forms::ComboBox& combo, const std::string& era) {
        const int row = combo.findItem(era);
        ASSERT_GE(row, 0) << era;
        QWidget* field = viewOf(combo);
        ASSERT_NE(field, nullptr);
        // A click opens the list; it is closed again and the arrow keys walk.
        qtui::testing::click(field, field->rect().center());
        settle(10);
        // The opened list is a child of the field but a window of its own, hence the isWindow
        // test. Escape closes it so that the arrow keys below reach the field.
        for (QWidget* w : field->findChildren<QWidget*>())
            if (w->isWindow() && w->isVisible()) qtui::testing::press(w, Qt::Key_Escape);
        settle(10);
        // The direction is judged again after each press. Eight presses are the limit, so a combo
        // that ignores the keys ends the loop and fails the check below instead of hanging.
        for (int i = 0; i < 8 && combo.listIndex() != row; ++i)
            qtui::testing::press(field, combo.listIndex() < row ? Qt::Key_Down : Qt::Key_Up);
        settle(10);
        EXPECT_EQ(combo.text(), era);
    }
    // Waits for painting to settle, then saves the window's picture under the test folder. The
    // check fails on an empty picture, not on what it shows.
    void grab(forms::Form& form, const char* file) {
        settle(50);
        qtui::FormWindow* window = backend_->windowOf(form);
        ASSERT_NE(window, nullptr) << form.name();
        const QImage image = window->window()->grab().toImage();
        EXPECT_FALSE(image.isNull()) << file;
        image.save(QString::fromStdString((tmp_ / file).string()));
    }
    // Runs action once the window named formName is up: a modal window's own
    // loop runs the timer.
    void whenUp(const char* formName, std::function<void(forms::Form&)> action) {
        auto timer = std::make_unique<QTimer>();
        // The raw pointer stays valid after the unique_ptr moves into watch, because the timer
        // object itself does not move.
        QTimer* t = timer.get();
        t->setInterval(30);
        // The name is captured as a pointer, so it must outlive the timer; the callers pass
        // literals. The action is copied, but what it captures by reference must still exist when
        // it fires.
        QObject::connect(t, &QTimer::timeout, [t, formName, action] {
            forms::Form* form = forms::runtime().findForm(formName);
            if (form == nullptr || !form->visible()) return;
            // Stopped before the action runs: the action's clicks process events, and a running
            // timer would start the same action again inside itself.
            t->stop();
            action(*form);
        });
        t->start();
        watch.push_back(std::move(timer));
    }

    std::unique_ptr<qtui::testing::Boxes> boxes;
    std::unique_ptr<utility::clsUtility> cls;
    // Owns the timers until TearDown, including those that have already fired. A stopped one does
    // not react when a window of the same name opens later.
    std::vector<std::unique_ptr<QTimer>> watch;
};

// One session through the four menu entries. Each window must give the menu back before the next
// entry is clicked.
TEST_F(UtilityScreens, TheMenuAndEachWindowItOpens) {
    cls = std::make_unique<utility::clsUtility>();
    int ends = 0;
    cls->UtilityEnd.connect([&] { ++ends; });
    ASSERT_TRUE(cls->MainShow());
    auto* menu = static_cast<utility::frmUtility*>(utility::gFrmUtility);
    ASSERT_TRUE(menu->visible());
    grab(*menu, "menu.png");

    // Set after the closing click inside the action, so it proves the action ran to its end.
    bool edited = false;
    whenUp("frmKojin", [&](forms::Form& f) {
        auto& editor = static_cast<utility::frmKojin&>(f);
        // The years are counted in the era: 昭和55 is 1980, 平成2 is 1990 and 令和3 is 2021. The last is
        // checked against the stored record further down.
        const struct {
            const char *name, *era, *year, *month, *day;
        } members[] = {{"山田太郎", "昭和", "55", "5", "5"},
                       {"山田花子", "平成", "2", "6", "1"},
                       {"山田一郎", "令和", "3", "4", "10"}};
        // Names are typed in Japanese, dates in digits.
        click(editor.Text1);
        EXPECT_EQ(sys::imeOpenRequested(editor.Text1.hWnd()), true);
        click(editor.TxtBirth(1));
        EXPECT_EQ(sys::imeOpenRequested(editor.TxtBirth(1).hWnd()), false);
        for (const auto& m : members) {
            type(editor.Text1, m.name);
            pickEra(editor.reki_cmb, m.era);
            type(editor.TxtBirth(0), m.year);
            type(editor.TxtBirth(1), m.month);
            type(editor.TxtBirth(2), m.day);
            click(editor.cmdInsert);
        }
        // Each insert must have added one row, so three members give three rows.
        EXPECT_EQ(editor.List1.listCount(), 3);
        QWidget* list = viewOf(editor.List1);
        ASSERT_NE(list, nullptr);
        // A point near the top of the list, which lands in its first row. The arrow keys then walk
        // to row 2, the third member, and the boxes must follow the selection.
        qtui::testing::click(list, QPoint(20, 6));
        settle(10);
        EXPECT_EQ(editor.List1.listIndex(), 0);
        for (int i = 0; i < 5 && editor.List1.listIndex() != 2; ++i)
            qtui::testing::press(list, Qt::Key_Down);
        settle(30);
        EXPECT_EQ(editor.reki_cmb.text(), "令和");
        EXPECT_EQ(editor.TxtBirth(0).text(), "3");
        grab(editor, "kojin.png");
        // Closes the editor, which lets the modal show and so the menu click below return.
        click(editor.btn2);
        edited = true;
    });
    // Runs the whole action above before it returns, as the editor is modal.
    click(menu->cmdSyori(0));
    EXPECT_TRUE(edited);
    // Reads the third member back from the file itself, not from the editor. Key number 0 looks up
    // by member number; numbering starts at 000001, so the third insert holds 000003.
    utility::OpenKojin();
    utility::gKojinKeyNo = 0;
    utility::gKojinKey = "000003";
    utility::ReadEqKojin();
    EXPECT_EQ(utility::gKojinName, "山田一郎");
    EXPECT_EQ(utility::gKojinYear, 2021);
    EXPECT_EQ(utility::gKojinReki, "1");
    utility::CloseKojin();

    bool versionSeen = false;
    whenUp("frmVersion", [&](forms::Form& f) {
        auto& box = static_cast<utility::frmVersion&>(f);
        grab(box, "version.png");
        // A click on the label must close the box; otherwise the menu click below would not
        // return.
        click(box.lbl(0));
        versionSeen = true;
    });
    click(menu->cmdSyori(3));
    EXPECT_TRUE(versionSeen);

    // The ledger's backup window opens beside the waiting backup menu, takes
    // input (no window of ours holds a modal loop) and gives the menu back.
    click(menu->cmdSyori(1));
    // The cast gives null both when no such form is up and when it is of another type, and the
    // assert catches either.
    auto* backupMenu =
        dynamic_cast<utility::frmBackupMenu*>(forms::runtime().findForm("frmBackupMenu"));
    ASSERT_NE(backupMenu, nullptr);
    EXPECT_FALSE(menu->enabled());
    grab(*backupMenu, "backupmenu.png");
    click(backupMenu->cmdEdit(0));
    auto* backup = dynamic_cast<lifecycle::frmBackup*>(forms::runtime().findForm("frmBackup"));
    ASSERT_NE(backup, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(backupMenu->enabled());
    grab(*backup, "backup.png");
    // Cancelling the ledger's window must enable the backup menu again. Closing that menu then
    // enables the main menu through its Unload handler.
    click(backup->cmdCancel);
    EXPECT_TRUE(backupMenu->enabled());
    click(backupMenu->cmdEdit(1));
    EXPECT_TRUE(menu->enabled());

    click(menu->cmdSyori(2));
    auto* takeOver =
        dynamic_cast<utility::frmDataVerup*>(forms::runtime().findForm("frmDataVerup"));
    ASSERT_NE(takeOver, nullptr);
    EXPECT_FALSE(menu->enabled());
    // The expected caption is passed through SubDirNameChange instead of being spelled out, so the
    // test does not depend on where the temporary folder lies.
    std::string rootName, rootShown = (tmp_ / "root/").string();
    utility::SubDirNameChange(rootName, rootShown);
    EXPECT_EQ(takeOver->lblDir.caption(), rootShown) << "the folder list starts at the drive";
    // The folder is set in code, not clicked in the list. The version choice that follows must
    // enable the item checked below.
    takeOver->Dir1.setPath((tmp_ / "root/old").string());
    click(takeOver->optVer(2));
    EXPECT_TRUE(takeOver->optKoumoku(2).enabled());
    grab(*takeOver, "dataverup.png");
    // The busy box is up while the ledger takes the old folder over.
    auto& takeOverHook = shell::setupWindows().dataVerUp;
    // A copy, not a reference: the hook is replaced next, and a reference would make the wrapper
    // call itself.
    const auto realTakeOver = takeOverHook;
    bool busySeen = false;
    takeOverHook = [&](const std::string& folder, std::int16_t version) {
        forms::Form* busy = forms::runtime().findForm("frmMsg");
        // Looked for inside the hook because the box is gone again by the time the click returns,
        // as the check after it demands.
        busySeen = busy != nullptr && busy->visible();
        if (busy != nullptr) grab(*busy, "msg.png");
        return realTakeOver(folder, version);
    };
    click(takeOver->cmdEdit(0));
    settle(50);
    EXPECT_TRUE(busySeen);
    EXPECT_EQ(forms::runtime().findForm("frmMsg"), nullptr);
    EXPECT_TRUE(boxes->seen().contains("データの引継ぎが終了しました。"))
        << boxes->seen().join("|").toStdString();
    click(takeOver->cmdEdit(1));
    EXPECT_TRUE(menu->enabled());

    // The ledger has run in this process; the utility's boxes keep its title.
    whenUp("frmKojin", [&](forms::Form& f) {
        auto& editor = static_cast<utility::frmKojin&>(f);
        // With no name typed, the insert is refused with a message. That message is the second
        // text whose title is checked below.
        click(editor.cmdInsert);
        click(editor.btn2);
    });
    click(menu->cmdSyori(0));
    // The first text was shown at the end of the take-over, the second by the register editor
    // after it. Both must carry the utility's title although ledger code ran in between.
    for (const char* said : {"データの引継ぎが終了しました。", "名前を入力して下さい"})
        EXPECT_EQ(boxes->titleOf(said).toStdString(), "ユーティリティ") << said;

    click(menu->cmdEdit);
    // Exactly one end is expected: none from the windows closed earlier, one from the menu's own
    // button.
    EXPECT_EQ(ends, 1);
}

// A member shown from the list has its name and date typed over after
// Ctrl+A in each box, so the next member does not keep the shown date; a
// digit that makes no date is said, not dropped quietly, and the date stored
// is the one the boxes show.
TEST_F(UtilityScreens, DatesAreTypedOverAndADigitThatMakesNoDateIsSaidAndNotStored) {
    cls = std::make_unique<utility::clsUtility>();
    ASSERT_TRUE(cls->MainShow());
    auto* menu = static_cast<utility::frmUtility*>(utility::gFrmUtility);
    bool edited = false;
    whenUp("frmKojin", [&](forms::Form& f) {
        auto& editor = static_cast<utility::frmKojin&>(f);
        // The pointer into the box, Ctrl+A, then the keys.
        const auto retype = [&](forms::Control& c, const QString& text) {
            // The view is looked up anew on each call and checked, as in type().
            QWidget* w = viewOf(c);
            ASSERT_NE(w, nullptr) << c.name();
            qtui::testing::click(w, w->rect().center());
            // Ctrl+A carries the control character 1 as its text, as a keyboard would send it.
            // With the old text selected, the first typed character replaces it.
            qtui::testing::press(w, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
            for (const QChar ch : text)
                qtui::testing::press(w, ch.isDigit() ? Qt::Key_0 + ch.digitValue() : 0,
                                     QString(ch));
            settle(10);
        };
        type(editor.Text1, "山田太郎");
        // No era is picked in this test; the year is typed as a western one and is expected back
        // unchanged.
        type(editor.TxtBirth(0), "1980");
        type(editor.TxtBirth(1), "5");
        type(editor.TxtBirth(2), "15");
        click(editor.cmdInsert);
        ASSERT_EQ(editor.List1.listCount(), 1);
        QWidget* list = viewOf(editor.List1);
        ASSERT_NE(list, nullptr);
        // Selecting the row shows the stored member in the boxes, which sets up the old date that
        // must be typed over.
        qtui::testing::click(list, QPoint(20, 6));
        settle(10);
        ASSERT_EQ(editor.TxtBirth(2).text(), "15");

        retype(editor.Text1, QString::fromUtf8("山田花子"));
        retype(editor.TxtBirth(0), "1990");
        retype(editor.TxtBirth(1), "2");
        // No complaint yet: the day box still holds 15, and 15 February 1990 is a date.
        EXPECT_TRUE(boxes->seen().isEmpty()) << boxes->seen().join("|").toStdString();
        // The 3 gives 3 February, which is a date. The 0 would give 30 February, so it is refused
        // with a message and the box keeps 3.
        retype(editor.TxtBirth(2), "30");
        EXPECT_EQ(boxes->seen(), QStringList{QString::fromUtf8("生年月日を入力して下さい")});
        EXPECT_EQ(editor.TxtBirth(2).text(), "3");
        // What is left of the refused date is not stored as if it were one.
        click(editor.cmdInsert);
        EXPECT_EQ(editor.List1.listCount(), 1);
        // The refused insert says the same message a second time and adds no row.
        EXPECT_EQ(boxes->seen().size(), 2) << boxes->seen().join("|").toStdString();
        // Completing the day as 28 makes the date good again, and the insert that follows must
        // bring the list to two rows.
        retype(editor.TxtBirth(2), "28");
        EXPECT_EQ(editor.Text1.text(), "山田花子");
        EXPECT_EQ(editor.TxtBirth(0).text(), "1990");
        EXPECT_EQ(editor.TxtBirth(1).text(), "2");
        EXPECT_EQ(editor.TxtBirth(2).text(), "28");
        click(editor.cmdInsert);
        EXPECT_EQ(editor.List1.listCount(), 2);
        click(editor.btn2);
        edited = true;
    });
    click(menu->cmdSyori(0));
    ASSERT_TRUE(edited);
    // Two boxes in total, one for the refused digit and one for the refused insert. The good
    // insert added none.
    EXPECT_EQ(boxes->seen(), QStringList(2, QString::fromUtf8("生年月日を入力して下さい")));
    utility::OpenKojin();
    utility::gKojinKeyNo = 0;
    // The refused insert used up no number: the last stored member is 000001, so the next one is
    // 000002.
    utility::gKojinKey = "000002";
    utility::ReadEqKojin();
    EXPECT_EQ(utility::gKojinName, "山田花子");
    EXPECT_EQ(utility::gKojinYear, 1990);
    EXPECT_EQ(utility::gKojinMonth, 2);
    EXPECT_EQ(utility::gKojinDay, 28);
    utility::CloseKojin();
    click(menu->cmdEdit);
}

TEST_F(UtilityScreens, TheFirstUseScreen) {
    cls = std::make_unique<utility::clsUtility>();
    int ends = 0;
    cls->UtilityEnd.connect([&] { ++ends; });
    ASSERT_TRUE(cls->MainShowFirst());
    auto* welcome = static_cast<utility::frmWelcome*>(utility::gFrmWelcome);
    ASSERT_TRUE(welcome->visible());
    grab(*welcome, "welcome.png");

    // The take-over opened from here gives the screen back when it closes.
    click(welcome->cmdSyori(0));
    auto* takeOver =
        dynamic_cast<utility::frmDataVerup*>(forms::runtime().findForm("frmDataVerup"));
    ASSERT_NE(takeOver, nullptr);
    EXPECT_FALSE(welcome->enabled());
    click(takeOver->cmdEdit(1));
    settle(100);
    EXPECT_TRUE(welcome->enabled());
    // The pointer is still good after closing, because the registration keeps the unloaded window
    // object until the next opening or its release.
    EXPECT_FALSE(takeOver->loaded());
    // Searches the Qt widgets themselves by title, since a form can count as unloaded while its
    // widget is shown.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w->windowTitle() == "旧バージョンデータの引継ぎ")
            << "the closed take-over is on screen again";

    click(welcome->cmdEdit);
    EXPECT_EQ(ends, 1);
    // Finishing the first-use screen must leave the mark in the ini file. The default is empty, so
    // a missing entry fails the check.
    EXPECT_EQ(ini::ReadIniStr("起動", "起動", "", 16, utility::gNubMenuIni), "1");
}

// An older installation with a protected ledger: its password is typed into
// the ledger's own prompt, and the current ledgers go only after a yes.
TEST_F(UtilityScreens, ATakeOverAsksThePasswordAndBeforeReplacingTheLedgers) {
    // Two data sets: an older installation whose ledger lies in k2, and a current ledger with a
    // marker file. The marker's folder must be gone after the take-over.
    const fs::path old = tmp_ / "root/old";
    const fs::path kakei = tmp_ / "root/NubData5/kakeibo";
    fs::create_directories(old / "k2");
    // The unnamed stream is closed at the end of the statement, so the file is complete before it
    // is read.
    std::ofstream(old / "k2/NENDO.INI") << "[年度]\r\n年度=2002\r\n";
    fs::create_directories(kakei / "kakeibo1");
    std::ofstream(kakei / "kakeibo1/mark.txt") << "current";
    shell::SubInitCommon();
    // Saved after SubInitCommon. The paths point at the old installation just long enough to write
    // its ledger record there, and are restored before the program starts.
    const std::string keepData = data::gDataPath, keepKakei = data::gKakeiPath;
    data::gDataPath = old.string() + "/";
    data::gKakeiPath = "";
    data::KankyouRec rec;
    // The record describes ledger 2 as protected with a password, which is what makes the
    // take-over prompt.
    rec.kakeiNo = 2;
    rec.name = "旧家計";
    rec.passFlg = 1;
    rec.pass = "ab12";
    rec.folder = (old / "k2").string();
    data::OpenKankyou();
    // The record is packed into the shared block first; the write then stores that block.
    data::PackKankyou(rec, data::gKankyouBlk.Rec);
    data::WriteKankyou();
    data::CloseKankyou();
    data::gDataPath = keepData;
    data::gKakeiPath = keepKakei;

    cls = std::make_unique<utility::clsUtility>();
    ASSERT_TRUE(cls->MainShow());
    auto* menu = static_cast<utility::frmUtility*>(utility::gFrmUtility);
    click(menu->cmdSyori(2));
    auto* takeOver =
        dynamic_cast<utility::frmDataVerup*>(forms::runtime().findForm("frmDataVerup"));
    ASSERT_NE(takeOver, nullptr);
    takeOver->Dir1.setPath(old.string());
    click(takeOver->optVer(2));
    int prompts = 0;
    bool replaceAskedBefore = false;
    // Set up before the click, as the prompt appears while the take-over is running.
    qtui::testing::whenReady(
        [] {
            forms::Form* prompt = forms::runtime().findForm("frmPassword");
            return prompt != nullptr && prompt->visible();
        },
        [&] {
            ++prompts;
            // An empty list here means the password was asked before the question about deleting
            // the current ledgers.
            replaceAskedBefore = !boxes->seen().isEmpty();
            shell::frmPassword& prompt = shell::PasswordPrompt();
            EXPECT_EQ(prompt.NameLbl(1).caption(), "「旧家計」");
            grab(prompt, "password.png");
            type(prompt.Text1, "ab12");
            click(prompt.btn_ok);
        });
    // The answer to the replacement question must be ready before the click that leads to it.
    boxes->expect("はい");
    click(takeOver->cmdEdit(0));
    settle(50);
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(replaceAskedBefore);
    const QStringList seen = boxes->seen();
    // Just two boxes, in this order: the warning, answered with yes, and the closing message.
    ASSERT_EQ(seen.size(), 2) << seen.join("|").toStdString();
    EXPECT_TRUE(seen[0].startsWith("今の家計簿のデータはすべて削除され"));
    EXPECT_EQ(seen[1], "データの引継ぎが終了しました。");
    // The current ledger is gone and the old ledger 2 stands in kakeibo2. Its file was made as
    // NENDO.INI and is expected as nendo.ini.
    EXPECT_FALSE(fs::exists(kakei / "kakeibo1"));
    EXPECT_TRUE(fs::exists(kakei / "kakeibo2/nendo.ini"));
    click(takeOver->cmdEdit(1));
    click(menu->cmdEdit);
}

}  // namespace
