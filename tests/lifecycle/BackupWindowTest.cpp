// The backup window driven as the household uses it, and the restored-ledger
// dialog's dates and name.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "lifecycle/frmBackup.h"
#include "lifecycle/frmRecovSet2.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/sys/FileSwitch.h"
#include "platform/sys/Paths.h"
#include "shell/frmPassword.h"
#include "tests/lifecycle/BackupFixture.h"
#include "tests/support/HeldFile.h"
#include "tests/support/KillSweep.h"

namespace {

using lifecycletest::BackupTest;

// Drives the backup window and the restored-ledger dialog by clicks and checks the files and
// settings they leave. BackupWindow gives its tests two ledgers, 1 with the years 2002 and 2003
// and 3 with no year made, and helpers that open the window, change its tab and find an archive in
// its list. Message boxes and modal dialogs are answered by expectations and scripts handed to the
// driver; they must be in place before the click that brings them up, because that click runs the
// whole job. The restore tests first make their own archive through the same window, then compare
// the ledger's files with it.
class BackupWindow : public BackupTest {
  protected:
    BackupWindow() {
        addKakeibo(1, "家族", true);
        addKakeibo(3, "実家", false);
        makeYear(1, 2002, 4, someLines());
        makeYear(1, 2003, 4, {{2003, 4, 1, 1, 1, 1, 0, 0, 100, "", ""}});
    }
    // Runs before the window member and the base fixture are destroyed, so the window unloads
    // while the test's folders still stand. A test may already have unloaded it, hence the check.
    ~BackupWindow() override {
        if (window.loaded()) window.unload();
    }
    // A failed ASSERT here returns from this helper only; the calling test goes on and is marked
    // as failed.
    void open() {
        window.show(forms::kModeless);
        ASSERT_TRUE(window.visible());
    }
    // Finds the caption by probing the tab strip at height 100 in steps of 60 and clicks the first
    // point that tabAt gives to the wanted tab. A caption narrower than a step could be passed
    // over, which ends in the failure below rather than a click on the wrong tab.
    void chooseTab(int tab) {
        for (float x = 0; x < window.tabBackup.width(); x += 60) {
            if (window.tabBackup.tabAt(x, 100) == tab) {
                driver.click(window.tabBackup, x, 100);
                return;
            }
        }
        ADD_FAILURE() << "no caption of tab " << tab;
    }
    // Compares the file name taken out of the list entry, not the entry's whole text. Returns -1
    // when the archive is not listed, so callers assert on the index before selecting it.
    int entryOf(const std::string& fileName) const {
        for (int i = 0; i < window.fileList.listCount(); ++i)
            if (lifecycle::EntryFileName(window.fileList.list(i)) == fileName) return i;
        return -1;
    }
    lifecycle::frmBackup window;
};

TEST_F(BackupWindow, LoadsWithTheCurrentLedgerItsYearsAndTheDataRoot) {
    open();
    EXPECT_EQ(window.cmbKSel.listCount(), 2);
    EXPECT_EQ(rt::Trim(window.cmbKSel.text()), "家族");
    ASSERT_EQ(window.cmbNen.listCount(), 2);
    EXPECT_EQ(window.cmbNen.list(0), "2002");
    EXPECT_EQ(window.cmbNen.list(1), "2003");
    EXPECT_EQ(window.txtCsv.text(), "出納帳.csv");
    EXPECT_FALSE(window.txtCsv.visible());
    EXPECT_EQ(window.mode(), 1);
    // backupFolder() comes without the closing slash that dataRoot() carries.
    EXPECT_EQ(window.backupFolder() + "/", dataRoot());
    chooseTab(1);
    EXPECT_EQ(window.mode(), 2);
    chooseTab(0);
    // Choosing the CSV type shows the file name box but leaves the mode at 1; only the tab changes
    // the mode.
    driver.click(window.optFileType(1));
    EXPECT_EQ(window.mode(), 1);
    EXPECT_TRUE(window.txtCsv.visible());
}

// A protected ledger lists its years only once its password is given, and
// the password is not asked again for the run.
class ProtectedBackupWindow : public BackupTest {
  protected:
    // The ledgers get different years, 2002 in ledger 1 and 2003 in ledger 3, so the year list
    // shows whose years it holds.
    ProtectedBackupWindow() {
        addKakeibo(1, "家族", true, "pw");
        addKakeibo(3, "実家", false);
        makeYear(1, 2002, 4, someLines());
        makeYear(3, 2003, 4, someLines());
    }
    ~ProtectedBackupWindow() override {
        if (window.loaded()) window.unload();
    }
    lifecycle::frmBackup window;
};

TEST_F(ProtectedBackupWindow, ListsTheYearsOnlyAfterThePassword) {
    int prompts = 0;
    // Set before the window is shown, since loading it with the protected ledger chosen already
    // brings up the prompt. Cancelling leaves the year list empty.
    driver.onModal(shell::PasswordPrompt(), [&](forms::Form&) {
        ++prompts;
        driver.click(shell::PasswordPrompt().btn_cancel);
    });
    window.show(forms::kModeless);
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(window.cmbNen.listCount(), 0);

    // Already in place when the unprotected ledger is selected, so a needless prompt there would
    // raise the count to 2 and fail the check that follows.
    driver.onModal(shell::PasswordPrompt(), [&](forms::Form&) {
        ++prompts;
        driver.type(shell::PasswordPrompt().Text1, "pw");
        driver.click(shell::PasswordPrompt().btn_ok);
    });
    driver.selectItem(window.cmbKSel, 1);  // the unprotected ledger asks nothing
    EXPECT_EQ(prompts, 1);
    EXPECT_EQ(window.cmbNen.listCount(), 1);
    driver.selectItem(window.cmbKSel, 0);
    EXPECT_EQ(prompts, 2);
    ASSERT_EQ(window.cmbNen.listCount(), 1);
    EXPECT_EQ(window.cmbNen.list(0), "2002");
}

TEST_F(BackupWindow, BacksUpAYearThenRestoresItIntoANewLedger) {
    open();
    driver.selectItem(window.cmbNen, 0);
    // The texts given to expectBox are parts of the prompts, not the whole of them.
    driver.expectBox(forms::kOK, "バックアップファイルを作成します。");
    driver.expectBox(forms::kOK, "データのバックアップを終了しました。");
    driver.click(window.cmdOk);
    // The archive's name is built from the year and the ledger's name, here 2002 and 家族.
    const std::string archive = dataRoot() + "家計2002(家族).lzh";
    ASSERT_TRUE(exists(archive));
    EXPECT_TRUE(window.cmdOk.enabled());
    EXPECT_TRUE(window.cmdCancel.enabled());

    // Saving the same year again asks before replacing.
    driver.expectBox(forms::kOK, "バックアップファイルを作成します。");
    driver.expectBox(forms::kCancel, "年度のバックアップファイルがあります。");
    // Cancelling at the second box ends the job, so no closing message is expected this time.
    driver.click(window.cmdOk);

    chooseTab(1);
    const int entry = entryOf("家計2002(家族).lzh");
    ASSERT_GE(entry, 0) << "the new archive is listed at once";
    driver.selectItem(window.fileList, entry);
    driver.click(window.optRec(1));
    driver.expectBox(forms::kOK, "新しい家計簿を作成します。");
    // This box answers the script's first OK, which is pressed with the name emptied.
    driver.expectBox(forms::kOK, "家計簿の名前を指定してください");
    driver.expectBox(forms::kOK, "データのリカバリを終了しました。");
    driver.onModal("frmRecovSet2", [this](forms::Form& f) {
        auto& dialog = static_cast<lifecycle::frmRecovSet2&>(f);
        EXPECT_EQ(dialog.txtKakeiName.text(), "家族");
        EXPECT_EQ(dialog.cmbDate(0).text(), "4");
        // The first OK is refused for want of a name and must leave the dialog open; the second,
        // with 控え typed in, closes it and lets the restore go on.
        dialog.txtKakeiName.setText("");
        driver.click(dialog.Btn(0));
        driver.type(dialog.txtKakeiName, "控え");
        driver.click(dialog.Btn(0));
    });
    driver.click(window.cmdOk);

    // The new ledger takes number 4, although 2 is free between 1 and 3.
    EXPECT_EQ(ledgerNumbers(), (std::vector<int>{1, 3, 4}));
    ASSERT_TRUE(shell::ReadKakeiInfo(4));
    EXPECT_EQ(rt::Trim(shell::gKakeiboName), "控え");
    // Both files hold the year 2002, so the archive's round trip must give back the same bytes.
    EXPECT_TRUE(sameFile(ledgerFolder(4) + "suitou02.dat", ledgerFolder(1) + "suitou02.dat"));
    EXPECT_EQ(window.cmbKSel.listCount(), 3);
    // The item data carries the ledger number, which differs from the list index: index 2 is
    // ledger 4.
    EXPECT_EQ(window.cmbKSel.itemData(2), 4);
    EXPECT_TRUE(window.optRec(0).value());
    // The year list names the years of the ledger still chosen, 家族.
    ASSERT_EQ(window.cmbNen.listCount(), 2);
    EXPECT_EQ(window.cmbNen.list(0), "2002");
    EXPECT_EQ(window.cmbNen.list(1), "2003");
    window.unload();
    // Unloading the window also clears away the working folder under the ledgers' folder.
    EXPECT_FALSE(exists(kakeiFolder() + "tmp"));
}

// A restore whose files cannot be put in place says so, and not that it is
// done; the next start finishes it.
TEST_F(BackupWindow, ARestoreThatCannotBeSwitchedInIsNotReportedDone) {
    open();
    driver.selectItem(window.cmbNen, 0);
    driver.expectBox(forms::kOK, "バックアップファイルを作成します。");
    driver.expectBox(forms::kOK, "データのバックアップを終了しました。");
    driver.click(window.cmdOk);
    const std::string saved = bytesOf(ledgerFolder(1) + "suitou02.dat");
    // With the file gone, finding it later with the saved bytes can only be the restore's doing.
    std::filesystem::remove(ledgerFolder(1) + "suitou02.dat");

    chooseTab(1);
    const int entry = entryOf("家計2002(家族).lzh");
    ASSERT_GE(entry, 0);
    driver.selectItem(window.fileList, entry);
    const std::string ledger = ledgerFolder(1);
    // Drops the closing slash before adding the suffix, so that the folder is renamed beside
    // itself and not to a name inside it.
    const std::string away = ledger.substr(0, ledger.size() - 1) + "-away";
    driver.expectBox(forms::kOK, "のデータを選択したバックアックデータに置き換えます。");
    driver.expectBox(forms::kOK, "リカバリを最後まで終えられませんでした。");
    // The dialog is the last stop before the files are put in place, so the folder vanishes after
    // the restore has begun. The locals captured by reference outlive the script, because the
    // click below returns only when the job is over.
    driver.onModal("frmRecovSet2", [&](forms::Form& f) {
        // The ledger's folder is gone when the files are to be put in it.
        std::filesystem::rename(ledger, away);
        driver.click(static_cast<lifecycle::frmRecovSet2&>(f).Btn(0));
    });
    driver.click(window.cmdOk);

    // The folder must be back before the recovery, which stands here for the next start. It
    // reports 1, the one switch left pending.
    std::filesystem::rename(away, ledger);
    EXPECT_EQ(sys::recoverSwitches(dataRoot()), 1);
    EXPECT_TRUE(bytesOf(ledger + "suitou02.dat") == saved) << "the restore was not finished";
}

// A disk that cannot take the restored files: nothing is switched in, the
// message says so rather than promising to go on at the next start, and the
// ledger stays as it was, also after that start.
TEST_F(BackupWindow, ARestoreWhoseFilesCannotReachTheDiskLeavesTheLedgerAsItWas) {
    open();
    driver.selectItem(window.cmbNen, 0);
    driver.expectBox(forms::kOK, "バックアップファイルを作成します。");
    driver.expectBox(forms::kOK, "データのバックアップを終了しました。");
    driver.click(window.cmdOk);
    const std::string ledger = ledgerFolder(1);
    std::filesystem::remove(ledger + "suitou02.dat");
    // Taken after the file is removed, so a restore that got through even in part would show as a
    // difference.
    const killtest::Tree before = killtest::tree(ledger);

    chooseTab(1);
    const int entry = entryOf("家計2002(家族).lzh");
    ASSERT_GE(entry, 0);
    driver.selectItem(window.fileList, entry);
    // The hook is set for the whole process; clearing it in a destructor keeps it from reaching
    // later tests, however this one is left.
    struct Unhook {
        ~Unhook() { sys::setSyncHook({}); }
    } unhook;
    // Returning false makes the sync of that path fail. Only paths naming suitou02.dat are hit;
    // other files reach the disk as usual.
    sys::setSyncHook(
        [](const std::string& path) { return path.find("suitou02.dat") == std::string::npos; });
    driver.expectBox(forms::kOK, "のデータを選択したバックアックデータに置き換えます。");
    driver.expectBox(forms::kOK, "リカバリに失敗しました。");
    driver.onModal("frmRecovSet2", [&](forms::Form& f) {
        driver.click(static_cast<lifecycle::frmRecovSet2&>(f).Btn(0));
    });
    driver.click(window.cmdOk);
    // The disk works again before the recovery below, so a switch wrongly left pending would now
    // be carried out and change the tree.
    sys::setSyncHook({});

    EXPECT_EQ(killtest::tree(ledger), before);
    sys::recoverSwitches(dataRoot());
    EXPECT_EQ(killtest::tree(ledger), before);
}

// Another program is in the middle of a write to one of the ledger's files
// when the restore would replace them: the restore waits for it as a save
// would, then refuses naming the file, and leaves every file as it was,
// those it would have replaced before that one too, also after the next
// start. Once the other program is done the same restore goes through.
TEST_F(BackupWindow, ARestoreRefusesWhileAnotherProgramWritesTheLedger) {
    open();
    driver.selectItem(window.cmbNen, 0);
    driver.expectBox(forms::kOK, "バックアップファイルを作成します。");
    driver.expectBox(forms::kOK, "データのバックアップを終了しました。");
    driver.click(window.cmdOk);
    const std::string ledger = ledgerFolder(1);
    const std::string saved = bytesOf(ledger + "suitou02.dat");
    // The household goes on writing after the backup.
    makeYear(1, 2002, 4, {{2002, 6, 1, 1, 1, 1, 0, 0, 500, "", "後から"}});
    // The ledger's files are closed before the tree is read and before the restore tries to
    // replace them.
    closeAll();
    const killtest::Tree before = killtest::tree(dataRoot());
    // Were the bytes still those of the backup, the final comparison could not tell a restore from
    // no restore.
    ASSERT_NE(bytesOf(ledger + "suitou02.dat"), saved);

    chooseTab(1);
    const int entry = entryOf("家計2002(家族).lzh");
    ASSERT_GE(entry, 0);
    // One restore of the same archive, told apart only by the message it should end with. It
    // selects the entry anew on each run, and the closing box is the last one shown.
    const auto restore = [&](const std::string& told) {
        driver.selectItem(window.fileList, entry);
        driver.expectBox(forms::kOK, "のデータを選択したバックアックデータに置き換えます。");
        driver.expectBox(forms::kOK, told);
        driver.onModal("frmRecovSet2", [&](forms::Form& f) {
            driver.click(static_cast<lifecycle::frmRecovSet2&>(f).Btn(0));
        });
        driver.click(window.cmdOk);
    };
    {
        // The hold lasts until the end of this block, so the recovery further down runs with the
        // file free again.
        testsupport::HeldFile other(ledger + "suitou02.dat");
        ASSERT_TRUE(other.held());
        restore("ほかのプログラムが家計簿を使用中です。");
        EXPECT_NE(driver.shownBoxes().back().prompt.find("suitou02.dat"), std::string::npos)
            << driver.shownBoxes().back().prompt;
    }
    // Zero pending means that the expected boxes really came up, the refusal among them.
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    // Compares the whole data root, not just the ledger, so leftover working files would be
    // noticed too.
    EXPECT_EQ(killtest::tree(dataRoot()), before);
    sys::recoverSwitches(dataRoot());
    EXPECT_EQ(killtest::tree(dataRoot()), before);
    // Held by another process, the refusal names that program and its
    // process number, so that the user knows which one to end.
    {
        // The holder is now a separate process, whose number is worked into the expected text.
        testsupport::HeldByAnotherProcess other(ledger + "suitou02.dat");
        ASSERT_TRUE(other.held());
        restore("ほかのプログラム「test_lifecycle」（プロセス番号 " + std::to_string(other.pid()) +
                "）が家計簿を使用中です。");
    }
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    EXPECT_EQ(killtest::tree(dataRoot()), before);

    restore("データのリカバリを終了しました。");
    EXPECT_TRUE(bytesOf(ledger + "suitou02.dat") == saved);
}

TEST_F(BackupWindow, RunsStopOnWhatIsMissing) {
    open();
    chooseTab(1);
    driver.expectBox(forms::kOK, "ファイルを選んでください。");
    driver.click(window.cmdOk);
    // A fifth ledger is the last.
    for (int n : {2, 4, 5}) addKakeibo(n, "家計" + std::to_string(n), false);
    // The ledgers were added while the window was open; loading it again makes it read the
    // registry with all five.
    window.unload();
    open();
    chooseTab(1);
    driver.expectBox(forms::kOK, "すでに５つの家計簿が設定されています。");
    driver.click(window.optRec(1));
    // The refused choice falls back to restoring into an existing ledger.
    EXPECT_TRUE(window.optRec(0).value());
}

TEST_F(BackupWindow, ADriveThatIsNotReadyKeepsTheFolderShown) {
    // The second root is never created here, which is what makes that drive not ready. The roots
    // are set before the window loads its drive list.
    forms::setDriveRoots({tmp.path(), tmp / "unplugged/"});
    open();
    const std::string before = window.backupFolder();
    driver.expectBox(forms::kOK, "デバイスが用意されていません。");
    window.Drive1.userSelect(1);
    EXPECT_EQ(window.backupFolder(), before);
    // The drive box itself must return to the first root, or it would disagree with the folder
    // shown.
    EXPECT_EQ(window.Drive1.drive(), tmp.path());
}

TEST_F(BackupWindow, ARegistryWithoutLedgersOffersOnlyANewOne) {
    // Removed before the window opens, so it loads with no registry to read.
    std::filesystem::remove(kakeiFolder() + "kankyou.dat");
    open();
    EXPECT_EQ(window.cmbKSel.listCount(), 0);
    EXPECT_EQ(window.cmbNen.listCount(), 0);
    driver.expectBox(forms::kOK, "家計簿名を選択してください");
    driver.click(window.cmdOk);
    chooseTab(1);
    // With no ledger to replace, the new-ledger option is preset, and the other option and the
    // ledger list are disabled.
    EXPECT_TRUE(window.optRec(1).value());
    EXPECT_FALSE(window.optRec(0).enabled());
    EXPECT_FALSE(window.cmbKSel.enabled());
}

TEST_F(BackupWindow, ExportsTheYearAsCsvAfterAskingToReplace) {
    open();
    driver.click(window.optFileType(1));
    driver.expectBox(forms::kOK, "バックアップファイルを作成します。");
    driver.expectBox(forms::kOK, "作成しました。");
    driver.click(window.cmdOk);
    const std::string csv = dataRoot() + "出納帳.csv";
    ASSERT_TRUE(exists(csv));
    // The export is written in code page 932 with its texts in quotes, so the UTF-8 text sought is
    // converted first.
    EXPECT_NE(bytesOf(csv).find(rt::toCp932("\"朝市\"")), std::string::npos);
    driver.expectBox(forms::kOK, "バックアップファイルを作成します。");
    driver.expectBox(forms::kCancel, "同名のファイルがあります。");
    driver.click(window.cmdOk);
}

// ---- The restored-ledger dialog --------------------------------------------------

class RecovSet2 : public forms::FormsTest {
  protected:
    // Hands the dialog its inputs before showing it, then runs the script inside the modal loop.
    // The script must close the dialog, since the show returns only then; an edit of 0 hides the
    // name box.
    void show(std::int32_t start, std::int16_t edit,
              std::function<void(lifecycle::frmRecovSet2&)> script) {
        dialog.setPNendo(2002);
        dialog.setPKname("家族");
        dialog.setPKNameEdit(edit);
        dialog.setPSdate(start);
        driver.onModal(
            dialog, [script](forms::Form& f) { script(static_cast<lifecycle::frmRecovSet2&>(f)); });
        dialog.show(forms::kModal);
    }
    static std::string end(const lifecycle::frmRecovSet2& d) {
        return d.txtLimit(0).text() + "/" + d.txtLimit(1).text() + "/" + d.txtLimit(2).text();
    }
    lifecycle::frmRecovSet2 dialog;
};

TEST_F(RecovSet2, ListsShowTheStartAndTheLastDayFollows) {
    // The picks are list indexes counted from 0: month index 1 is February and day index 30 is the
    // 31st. In the third case the start is 2002/1/31; picking February cuts the day to 28, and the
    // end is the day before the same date a year on, 2003/2/27.
    struct Case {
        std::int32_t start;
        int pickMonth;  // -1: none
        int pickDay;
        const char* shownStart;
        const char* shownEnd;
        const char* what;
    } cases[] = {
        {0, -1, -1, "2002/1/1", "2002/12/31", "no start: New Year's Day of the year"},
        {rt::DateSerial(2001, 4, 1), -1, -1, "2001/4/1", "2002/3/31", "a year from April"},
        {rt::DateSerial(2002, 1, 31), 1, -1, "2002/2/28", "2003/2/27", "month 2 after day 31"},
        {rt::DateSerial(2002, 2, 1), -1, 30, "2002/2/28", "2003/2/27", "day 31 in February"},
    };
    for (const Case& c : cases) {
        show(c.start, 0, [&](lifecycle::frmRecovSet2& d) {
            if (c.pickMonth >= 0) driver.selectItem(d.cmbDate(0), c.pickMonth);
            if (c.pickDay >= 0) driver.selectItem(d.cmbDate(1), c.pickDay);
            EXPECT_EQ(d.cmbNen.text() + "/" + d.cmbDate(0).text() + "/" + d.cmbDate(1).text(),
                      c.shownStart)
                << c.what;
            EXPECT_EQ(end(d), c.shownEnd) << c.what;
            EXPECT_FALSE(d.txtKakeiName.visible()) << c.what;
            driver.click(d.Btn(0));
        });
        const std::string start = c.shownStart;
        // Read after the dialog has closed: the start it hands back must be the corrected date
        // that the lists showed.
        EXPECT_EQ(rt::FormatDate(dialog.pSdate(), "yyyy/m/d"), start) << c.what;
        // OK leaves the dialog loaded, so it is unloaded here for the next case to load it afresh
        // with its own start.
        dialog.unload();
    }
}

TEST_F(RecovSet2, TheCloseBoxConfirmsLikeOkWithTheNameCheck) {
    show(rt::DateSerial(2002, 4, 1), 1, [this](lifecycle::frmRecovSet2& d) {
        EXPECT_EQ(d.txtKakeiName.text(), "家族");
        // A name of blanks alone counts as no name.
        d.txtKakeiName.setText(" ");
        driver.expectBox(forms::kOK, "家計簿の名前を指定してください");
        driver.closeBox(d);
        // The refused close must leave the dialog open for another try.
        EXPECT_TRUE(d.visible());
        d.txtKakeiName.setText("新しい家計簿");
        driver.closeBox(d);
    });
    EXPECT_EQ(dialog.pKname(), "新しい家計簿");
    // Closing only hides the dialog, so its caller can still read the name and date from it and
    // has to unload it.
    EXPECT_TRUE(dialog.loaded());
    dialog.unload();
}

}  // namespace
