// The backup window's year list after a restore, on the Qt backend with the
// program's own registrations: a year saved, lost from the ledger, and
// restored into it by mouse clicks is listed again on the backup tab.
#include <gtest/gtest.h>

#include <QTimer>
#include <QWidget>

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
#include "platform/base/Date.h"
#include "platform/forms/FileLists.h"
#include "platform/forms/Runtime.h"
#include "shell/clsKakeibo.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/LedgerFiles.h"
#include "tests/support/ProgramScreen.h"

namespace backupyearstest {
namespace {

namespace fs = std::filesystem;

// Fixture with one ledger, without a password, that holds a single line in the year 2002. That
// year is the only one the window can list, so the counts of 1 in the test are exact.
class BackupYears : public testsupport::ProgramScreen {
  protected:
    BackupYears() : ProgramScreen("backup-years") { firstStart_ = true; }

    // The path globals are set before the ledger's files are written, and the book is closed again
    // before the program opens it.
    void SetUp() override {
        ProgramScreen::SetUp();
        fs::create_directories(ledger());
        forms::setDriveRoots({scratch() + "root/"});
        ledgrix::RegisterSubsystems();
        data::gDataPath = scratch() + "root/NubData5/";
        data::gKakeiPath = "kakeibo/";
        testsupport::RegisterLedger(1, "わが家", true, "");
        data::gKakeiboPath = data::gDataPath + "kakeibo/kakeibo1/";
        testsupport::WriteYearStart(2002);
        data::OpenSuitou();
        data::SuitouLine line;
        line.date = rt::DateSerial(2002, 4, 2);
        line.seqNo = 1;
        line.kind = 1;
        line.code1 = 1;
        line.amount = 1200;
        line.cashFlg = 1;
        data::WriteSuitou(line);
        data::CloseSuitou();
        boxes = std::make_unique<qtui::testing::Boxes>();
    }
    // The box answers outlive the program's own tear-down, and the drive roots are cleared last so
    // that no later test sees the scratch folder.
    void TearDown() override {
        ProgramScreen::TearDown();
        boxes.reset();
        forms::setDriveRoots({});
    }

    static QPoint tabCaption(const forms::TabStrip& tabs, int tab) {
        // Steps through the strip in tabAt's units, 15 to a pixel, and returns a pixel point 4 to
        // the right of the first hit: x = 600 gives 44. If no tab matches, the result is (0, 0).
        for (float x = 0; x < tabs.width(); x += 30)
            if (tabs.tabAt(x, 150) == tab) return {static_cast<int>(x / 15) + 4, 10};
        return {};
    }

    std::unique_ptr<qtui::testing::Boxes> boxes;
};

TEST_F(BackupYears, ARestoredYearIsListedOnTheBackupTab) {
    kakeibo_ = std::make_unique<shell::clsKakeibo>();
    kakeibo_->BackUpShow();
    qtui::testing::settle(50);
    auto* window = dynamic_cast<lifecycle::frmBackup*>(forms::runtime().findForm("frmBackup"));
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->visible());
    ASSERT_EQ(window->cmbNen.text(), "2002");
    boxes->expect("OK");
    boxes->expect("OK");
    clickControl(window->cmdOk);
    // The test stops here without an archive, because the next step deletes the only other copy of
    // the year.
    ASSERT_TRUE(fs::exists(data::gDataPath + "家計2002(わが家).lzh"))
        << boxes->seen().join("|").toStdString();

    // The year's book is lost; the backup brings it back into the same ledger.
    fs::remove(ledger() / "suitou02.dat");
    clickControl(window->tabBackup, tabCaption(window->tabBackup, 1));
    ASSERT_EQ(window->tabBackup.tab(), 1);
    ASSERT_EQ(window->fileList.listCount(), 1);
    clickControl(window->fileList, {20, 8});
    // Choice 0 is already set when the tab opens, so it is checked and not clicked; it sends the
    // year back into the ledger it came from.
    ASSERT_TRUE(window->optRec(0).value());
    QTimer dialogTimer;
    dialogTimer.setInterval(30);
    // The restore's dialog is confirmed from the timer because the click on cmdOk does not return
    // until the run is over. The name is left as it stands, so a repeated tick needs no guard: it
    // clicks only while the dialog is visible.
    QObject::connect(&dialogTimer, &QTimer::timeout, [&] {
        auto* dialog =
            dynamic_cast<lifecycle::frmRecovSet2*>(forms::runtime().findForm("frmRecovSet2"));
        if (dialog != nullptr && dialog->visible()) clickControl(dialog->Btn(0));
    });
    dialogTimer.start();
    boxes->expect("OK");
    boxes->expect("OK");
    clickControl(window->cmdOk);
    dialogTimer.stop();
    ASSERT_TRUE(fs::exists(ledger() / "suitou02.dat")) << boxes->seen().join("|").toStdString();

    clickControl(window->tabBackup, tabCaption(window->tabBackup, 0));
    ASSERT_EQ(window->tabBackup.tab(), 0);
    // Exactly one entry: an empty list would mean the restored year was missed, and two would mean
    // it was added to a list that had not been cleared.
    ASSERT_EQ(window->cmbNen.listCount(), 1) << "the ledger's years are listed again";
    EXPECT_EQ(window->cmbNen.text(), "2002");
    // The list's content alone does not prove that a user sees it, so the widget itself must be
    // visible after the change of tabs.
    QWidget* years = viewOf(window->cmbNen);
    ASSERT_NE(years, nullptr);
    EXPECT_TRUE(years->isVisible());
    clickControl(window->cmdCancel);
    EXPECT_FALSE(boxes->pending());
}

}  // namespace
}  // namespace backupyearstest
