// A backup-only start on the Qt backend (offscreen) with the program's own
// registrations: a year is saved and restored into a new ledger through mouse
// clicks and typing, and the window's tabs and the restored-ledger dialog are
// grabbed into PNG files for a look.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "apps/ledgrix/Subsystems.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiFile.h"
#include "data/basSuitouFile.h"
#include "lifecycle/frmBackup.h"
#include "lifecycle/frmRecovSet2.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/forms/FileLists.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/QtBackend.h"
#include "platform/sys/Bus.h"
#include "platform/sys/Paths.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/clsKakeibo.h"
#include "shell/frmPassword.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/LedgerFiles.h"
#include "tests/support/ProgramScreen.h"

namespace backupscreentest {
namespace {

namespace fs = std::filesystem;

// Fixture that puts ledger 1 below a scratch drive root, so the window under test and the checks
// on disk see the same files. Each test makes its own kakeibo_ once the ledger is seeded, then
// works the window through clicks and queued box answers.
class BackupScreens : public testsupport::ProgramScreen {
  protected:
    BackupScreens() : ProgramScreen("backup-screens") { firstStart_ = true; }

    // The base set-up goes first, then the folder, the drive root and the registrations; the
    // ledger is written last of these, so that it is on disk before a test opens the backup
    // window.
    void SetUp() override {
        ProgramScreen::SetUp();
        fs::create_directories(ledger());
        forms::setDriveRoots({scratch() + "root/"});
        ledgrix::RegisterSubsystems();
        seedLedger();
        boxes = std::make_unique<qtui::testing::Boxes>();
    }
    // The base class takes the program down while the box answers and the drive root are still in
    // place. Emptying the roots afterwards keeps the scratch path from reaching later tests in the
    // same process.
    void TearDown() override {
        ProgramScreen::TearDown();
        boxes.reset();
        forms::setDriveRoots({});
    }

    // Ledger 1 with the year 2002 starting in April and one line.
    void seedLedger(const std::string& password = "") {
        // These paths are joined by plain concatenation, so each must end in a slash. They are set
        // before the calls that write the ledger's files.
        data::gDataPath = scratch() + "root/NubData5/";
        data::gKakeiPath = "kakeibo/";
        testsupport::RegisterLedger(1, "わが家", true, password);
        data::gKakeiboPath = data::gDataPath + "kakeibo/kakeibo1/";
        testsupport::WriteYearStart(2002);
        data::OpenSuitou();
        data::SuitouLine line;
        // 2 April 2002 lies in the book year that runs from April 2002 to March 2003, so the line
        // belongs to 2002; a day in March 2002 would fall outside it.
        line.date = rt::DateSerial(2002, 4, 2);
        line.seqNo = 1;
        line.kind = 1;
        line.code1 = 1;
        line.amount = 1200;
        line.cashFlg = 1;
        data::WriteSuitou(line);
        data::CloseSuitou();
    }

    // The pixel over the caption of a tab.
    static QPoint tabCaption(const forms::TabStrip& tabs, int tab) {
        // tabAt takes units of which 15 make a pixel, while the result is in pixels. The scan
        // moves 2 pixels a step and stops at the tab's left edge, then goes 4 pixels further in: a
        // hit at x = 300 gives 20 + 4 = 24, and y = 150 gives 10. With no hit the point is (0, 0),
        // and the callers' check of tab() shows the failure.
        for (float x = 0; x < tabs.width(); x += 30)
            if (tabs.tabAt(x, 150) == tab) return {static_cast<int>(x / 15) + 4, 10};
        return {};
    }

    std::unique_ptr<qtui::testing::Boxes> boxes;
};

// A protected ledger: the password comes first, typed into the prompt, and
// only then the window lists the ledger's years; the backup asks it no more.
TEST_F(BackupScreens, AProtectedLedgerShowsItsYearsOnlyAfterThePassword) {
    // SetUp has already registered this ledger without a password, so the files are closed and the
    // ledger list is removed before it is seeded again with "pw".
    shell::CloseAllFiles();
    std::filesystem::remove(scratch() + "root/NubData5/kakeibo/kankyou.dat");
    seedLedger("pw");
    kakeibo_ = std::make_unique<shell::clsKakeibo>();
    int prompts = 0;
    // Starts as true so that the check below fails if the callback never runs.
    bool yearsShownBefore = true;
    // Set up before BackUpShow, because the prompt has to be answered while that call or the
    // settling after it is running.
    qtui::testing::whenReady(
        [] {
            forms::Form* prompt = forms::runtime().findForm("frmPassword");
            return prompt != nullptr && prompt->visible();
        },
        [&] {
            ++prompts;
            auto* backup =
                dynamic_cast<lifecycle::frmBackup*>(forms::runtime().findForm("frmBackup"));
            yearsShownBefore = backup != nullptr && backup->cmbNen.listCount() > 0;
            shell::frmPassword& prompt = shell::PasswordPrompt();
            QWidget* text = viewOf(prompt.Text1);
            // A failed ASSERT in here leaves only the callback; the test body goes on and fails at
            // its own checks.
            ASSERT_NE(text, nullptr);
            qtui::testing::click(text, text->rect().center());
            for (const char* c : {"p", "w"}) qtui::testing::press(text, 0, QString::fromUtf8(c));
            clickControl(prompt.btn_ok);
        });
    kakeibo_->BackUpShow();
    qtui::testing::settle(50);
    auto* window = dynamic_cast<lifecycle::frmBackup*>(forms::runtime().findForm("frmBackup"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->visible());
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(yearsShownBefore);
    EXPECT_EQ(window->cmbNen.text(), "2002");

    // Both answers are queued ahead of the click, since the boxes come up while the click is still
    // being handled.
    boxes->expect("OK");
    boxes->expect("OK");
    clickControl(window->cmdOk);
    EXPECT_TRUE(fs::exists(data::gDataPath + "家計2002(わが家).lzh"))
        << boxes->seen().join("|").toStdString();
    EXPECT_EQ(prompts, 1);
}

TEST_F(BackupScreens, SavesAYearAndRestoresItIntoANewLedger) {
    kakeibo_ = std::make_unique<shell::clsKakeibo>();
    int ends = 0;
    // Connected before the window opens, so that the count covers its whole life; it must be
    // exactly 1 after Cancel.
    kakeibo_->BackupEnd.connect([&] { ++ends; });
    kakeibo_->BackUpShow();
    qtui::testing::settle(50);
    auto* window = dynamic_cast<lifecycle::frmBackup*>(forms::runtime().findForm("frmBackup"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->visible());
    EXPECT_EQ(window->cmbNen.text(), "2002");
    EXPECT_FALSE(grab(*window, scratch() + "backup-tab0.png").isNull());

    boxes->expect("OK");
    boxes->expect("OK");
    clickControl(window->cmdOk);
    const std::string archive = data::gDataPath + "家計2002(わが家).lzh";
    EXPECT_TRUE(fs::exists(archive)) << boxes->seen().join("|").toStdString();

    clickControl(window->tabBackup, tabCaption(window->tabBackup, 1));
    ASSERT_EQ(window->tabBackup.tab(), 1);
    // The one entry is the archive just saved, which makes the click near the top of the list land
    // on row 0.
    ASSERT_EQ(window->fileList.listCount(), 1);
    EXPECT_FALSE(grab(*window, scratch() + "backup-tab1.png").isNull());
    clickControl(window->fileList, {20, 8});
    EXPECT_EQ(window->fileList.listIndex(), 0);
    // Choice 1 restores into a ledger of its own, which the checks below find as kakeibo2; ledger
    // 1 stays in the list.
    clickControl(window->optRec(1), {8, 8});
    ASSERT_TRUE(window->optRec(1).value());

    // The dialog comes up inside the run: name the ledger there.
    QTimer dialogTimer;
    bool named = false;
    dialogTimer.setInterval(30);
    QObject::connect(&dialogTimer, &QTimer::timeout, [&] {
        auto* dialog =
            dynamic_cast<lifecycle::frmRecovSet2*>(forms::runtime().findForm("frmRecovSet2"));
        // The timer ticks every 30 ms and may fire again while the typing below handles events.
        // The flag is set before the first key, so the name is typed only once.
        if (named || dialog == nullptr || !dialog->visible()) return;
        named = true;
        grab(*dialog, scratch() + "recovset2.png");
        QWidget* name = viewOf(dialog->txtKakeiName);
        ASSERT_NE(name, nullptr);
        qtui::testing::click(name, name->rect().center());
        // The click may put the caret inside the name already shown. End moves it behind the last
        // character, so the typed text is appended: "わが家" becomes "わが家の控え".
        qtui::testing::press(name, Qt::Key_End);
        for (const char* c : {"の", "控", "え"})
            qtui::testing::press(name, 0, QString::fromUtf8(c));
        clickControl(dialog->Btn(0));
    });
    dialogTimer.start();
    boxes->expect("OK");
    boxes->expect("OK");
    clickControl(window->cmdOk);
    dialogTimer.stop();
    EXPECT_TRUE(named);

    const std::vector<data::KankyouRec> ledgers = data::ReadKankyouList();
    // An ASSERT, because the next line reads the second element.
    ASSERT_EQ(ledgers.size(), 2u) << boxes->seen().join("|").toStdString();
    EXPECT_EQ(rt::Trim(ledgers[1].name), "わが家の控え");
    EXPECT_TRUE(fs::exists(data::gDataPath + "kakeibo/kakeibo2/suitou02.dat"));
    EXPECT_EQ(window->cmbKSel.listCount(), 2);

    clickControl(window->cmdCancel);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(boxes->pending());
}

// The captions on the tabs stand on the tab's own page, not on darker
// boxes of their own: past the end of its text a caption shows what the
// page beside it shows.
TEST_F(BackupScreens, CaptionsOnTheTabsShowThePageBehindThem) {
    kakeibo_ = std::make_unique<shell::clsKakeibo>();
    kakeibo_->BackUpShow();
    qtui::testing::settle(50);
    auto* backup = dynamic_cast<lifecycle::frmBackup*>(forms::runtime().findForm("frmBackup"));
    ASSERT_NE(backup, nullptr);
    for (int16_t i : {0, 1, 2}) {
        QWidget* view = viewOf(backup->lbl(i));
        ASSERT_NE(view, nullptr) << i;
        QWidget* window = view->window();
        // The whole window is grabbed, not the label alone, so that the picture also holds the
        // page around the label.
        const QImage shot = window->grab().toImage();
        const QPoint origin = view->mapTo(window, QPoint(0, 0));
        const int y = origin.y() + view->height() / 2;
        // Compares a point 2 pixels inside the label's right edge with one just outside its left
        // edge, at half height. For a label at x = 100 that is 80 wide, these are x = 178 and x =
        // 99. The caption must end before the first point, or its text colour would be compared.
        EXPECT_EQ(shot.pixelColor(origin.x() + view->width() - 2, y).name().toStdString(),
                  shot.pixelColor(origin.x() - 1, y).name().toStdString())
            << backup->lbl(i).caption();
    }
    backup->unload();
}

}  // namespace
}  // namespace backupscreentest
