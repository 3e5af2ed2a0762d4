// The tab control, the common dialog over a scripted backend, and the drive, folder and
// file lists over a scratch folder.
#include <gtest/gtest.h>

#include <deque>

#include "platform/forms/CommonDialog.h"
#include "platform/forms/ComplexInput.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FileLists.h"
#include "platform/forms/TabStrip.h"
#include "tests/platform/forms/EventLog.h"
#include "tests/platform/sys/TempFolder.h"
#include "tests/support/forms/TestFixture.h"

namespace forms::testing {
namespace {

// Every label has the tab as its container, and the constructor assigns one label to each page.
// picBudget is hidden by its own Visible before it joins page 2, so a test can tell a control
// hidden by the program from one hidden because its page is not selected.
class TabForm : public Form {
  public:
    TabForm() : Form("frmTab") {
        move(0, 0, 6000, 5000);
        tab.move(0, 0, 5000, 4000);
        tab.setTabs(3);
        tab.setTabCaption(0, "期間集計");
        tab.setTabCaption(1, "年間推移");
        tab.setTabCaption(2, "予算");
        picBudget.setVisible(false);  // hidden by the program, not by the tab
        tab.addToTab(0, picPeriod);
        tab.addToTab(1, picTrend);
        tab.addToTab(2, picBudget);
    }
    // Declared ahead of the labels: members are constructed in declaration order and destroyed in
    // reverse, so the tab exists before any label is attached to it and is still there when the
    // labels go.
    TabStrip tab{*this, nullptr, "tab"};
    Label picPeriod{*this, &tab, "picPeriod"};
    Label picTrend{*this, &tab, "picTrend"};
    Label picBudget{*this, &tab, "picBudget"};
};

class TabStripTest : public FormsTest {};

TEST_F(TabStripTest, ClickCarriesThePreviousTabAndPanelsFollow) {
    TabForm f;
    f.show();
    std::vector<int> previous;
    // Connected after show(), so only the tab changes made below are recorded. The argument is the
    // tab being left: going 0 to 1 records 0, and going on to 2 records 1.
    f.tab.Click.connect([&](std::int16_t p) { previous.push_back(p); });

    f.tab.setTab(1);
    f.tab.setTab(1);  // the same tab: nothing
    EXPECT_EQ(previous, (std::vector<int>{0}));
    // A control on an unselected page is hidden through its page only. effectivelyVisible() takes
    // the page into account, while visible() still returns what the program set.
    EXPECT_FALSE(f.picPeriod.effectivelyVisible());
    EXPECT_TRUE(f.picPeriod.visible());  // its own Visible is left alone
    EXPECT_TRUE(f.picTrend.effectivelyVisible());

    // tabClick reports true for both clicks, the second one included, so its result says that the
    // click was delivered and not that the tab changed. The recorded list is what shows the single
    // change.
    ASSERT_TRUE(input::tabClick(f.tab, 2));
    ASSERT_TRUE(input::tabClick(f.tab, 2));  // a click on the current tab changes nothing
    EXPECT_EQ(previous, (std::vector<int>{0, 1}));
    EXPECT_FALSE(f.picTrend.effectivelyVisible());
    EXPECT_FALSE(f.picBudget.effectivelyVisible());  // the program's own hiding is kept

    f.tab.setTab(0);
    EXPECT_TRUE(f.picPeriod.effectivelyVisible());
    EXPECT_EQ(f.tab.tabCaption(1), "年間推移");
}

// A dialog backend that answers from a queue.
class ScriptedDialogs : public DialogBackend {
  public:
    // Each fileDialog call uses up one entry, and nullopt plays the user's cancel. An answer must
    // be queued before the dialog opens, because front() on an empty deque is undefined.
    std::deque<std::optional<FileDialogAnswer>> answers;
    std::deque<bool> printerAnswers;
    // A copy of each request is kept in call order, so a test can check afterwards what the
    // control handed over.
    std::vector<FileDialogRequest> requests;

    std::optional<FileDialogAnswer> fileDialog(const FileDialogRequest& request) override {
        requests.push_back(request);
        auto answer = answers.front();
        answers.pop_front();
        return answer;
    }
    // The flags are ignored and the next queued answer is returned: true for a confirmed setup,
    // false for a cancel. Like the file answers, it must be queued beforehand.
    bool printerSetup(std::int32_t) override {
        bool answer = printerAnswers.front();
        printerAnswers.pop_front();
        return answer;
    }
};

class CommonDialogTest : public FormsTest {
  protected:
    // The constructor body runs after the members are built, so the backend registered here is
    // already complete.
    CommonDialogTest() { setDialogBackend(&dialogs); }
    // The destructor body runs before the members are destroyed, so the dialogs lose their pointer
    // to the backend while it still exists.
    ~CommonDialogTest() override { setDialogBackend(nullptr); }
    ScriptedDialogs dialogs;
    Form f{"frmDlg"};
    CommonDialog dlg{f, nullptr, "CommonDialog1"};
};

TEST_F(CommonDialogTest, OpenHandsTheRequestAndTakesTheAnswer) {
    // The filter text is cut at each bar and read in pairs of description and patterns: four
    // pieces here, so two filters in the request.
    dlg.setFilter("CSV(*.csv)|*.csv|すべて(*.*)|*.*");
    dlg.setFilterIndex(1);
    dlg.setInitDir("/data");
    dialogs.answers.push_back(FileDialogAnswer{"/data/環境01.csv", 1});
    EXPECT_EQ(dlg.showOpen(), 0);
    EXPECT_EQ(dlg.fileName(), "/data/環境01.csv");
    EXPECT_EQ(dlg.fileTitle(), "環境01.csv");
    ASSERT_EQ(dialogs.requests.size(), 1u);
    const FileDialogRequest& r = dialogs.requests[0];
    EXPECT_FALSE(r.save);
    ASSERT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(r.filters[0].description, "CSV(*.csv)");
    EXPECT_EQ(r.filters[1].patterns, "*.*");
    EXPECT_EQ(r.initDir, "/data");
}

TEST_F(CommonDialogTest, CancelIsAStatusOrAnEmptyName) {
    struct Case {
        bool cancelError;
        int action;
        int status;
    };
    // With CancelError on, a cancel comes back as kCancelErrorNumber; with it off, the status is 0
    // and for file dialogs the emptied name is the only sign of the cancel.
    const Case cases[] = {{true, kActionOpen, kCancelErrorNumber},
                          {false, kActionOpen, 0},
                          {true, kActionSave, kCancelErrorNumber},
                          {true, kActionPrinter, kCancelErrorNumber},
                          {false, kActionPrinter, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.action) + (c.cancelError ? " CancelError" : ""));
        dlg.setCancelError(c.cancelError);
        // A name is set first, so that finding it empty afterwards proves the cancel cleared it.
        dlg.setFileName("before.csv");
        // Only the queue that this action reads gets an answer, so none is left over to be taken
        // by a later case.
        if (c.action == kActionPrinter) {
            dialogs.printerAnswers.push_back(false);
        } else {
            dialogs.answers.push_back(std::nullopt);
        }
        EXPECT_EQ(dlg.setAction(c.action), c.status);
        if (c.action != kActionPrinter) {
            EXPECT_EQ(dlg.fileName(), "");
        }
    }
    dialogs.printerAnswers.push_back(true);
    dlg.setFlags(kCdlPrintSetup);
    EXPECT_EQ(dlg.setAction(kActionPrinter), 0);

    // Without a backend every dialog is a cancel.
    setDialogBackend(nullptr);
    // The last case of the table left CancelError off, and then a cancel would return 0 like a
    // success. It is switched on to make the cancel visible.
    dlg.setCancelError(true);
    EXPECT_EQ(dlg.showSave(), kCancelErrorNumber);
}

class FileListsTest : public FormsTest {
  protected:
    FileListsTest() {
        // The names cover upper and lower case extensions, a text file that no pattern takes, a
        // name with a leading dot, and archives inside subfolders that must not show up in the
        // list of Backup.
        tmp.write("Backup/家計2024.ZIP");
        tmp.write("Backup/家計2023.lzh");
        tmp.write("Backup/memo.txt");
        tmp.write("Backup/a.zip");
        tmp.write("Backup/.hidden.zip");
        tmp.write("Backup/Sub/x.zip");
        tmp.write("Backup/beta/y.zip");
        // The second root is never created, so it acts as a drive that is not ready. tmp.path()
        // already ends in a slash, which is why names are appended to it directly.
        setDriveRoots({tmp.path(), tmp.path() + "missing-mount"});
    }
    // The roots are set through a free function and not on an object of this fixture, so they are
    // cleared here to keep them from reaching later tests.
    ~FileListsTest() override { setDriveRoots({}); }
    systest::TempFolder tmp;
    Form f{"frmFiles"};
    DirListBox dir{f, nullptr, "Dir1"};
    FileListBox fil{f, nullptr, "File1"};
};

TEST_F(FileListsTest, FileListMatchesPatternsWhateverTheCaseSorted) {
    int changes = 0;
    fil.Change.connect([&] { ++changes; });
    fil.setPath(tmp.path() + "BACKUP");  // resolved to the stored spelling
    EXPECT_EQ(fil.path(), tmp.path() + "Backup");
    fil.setPattern("*.zip;*.LZH");
    std::vector<std::string> names;
    for (int i = 0; i < fil.listCount(); ++i) names.push_back(fil.list(i));
    EXPECT_EQ(names, (std::vector<std::string>{"a.zip", "家計2023.lzh", "家計2024.ZIP"}));
    // One Change came from setPath and one from setPattern. The name with the leading dot is
    // absent from the list although it ends in .zip.
    EXPECT_EQ(changes, 2);

    // Setting the same pattern re-reads the folder without a Change.
    tmp.write("Backup/b.zip");
    fil.setPattern("*.zip;*.LZH");
    EXPECT_EQ(fil.listCount(), 4);
    EXPECT_EQ(changes, 2);

    try {
        fil.setPath(tmp.path() + "nowhere");
        // Reached only when setPath returns normally, so a missing exception fails the test
        // instead of passing unnoticed.
        ADD_FAILURE() << "a missing folder was taken";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), kErrPathNotFound);
    }
}

TEST_F(FileListsTest, FolderListShowsSubfoldersAndRaisesChange) {
    int changes = 0;
    dir.Change.connect([&] { ++changes; });
    // The lower case name and the trailing slash are both normalised: the path becomes the stored
    // spelling "Backup" with no slash at the end.
    dir.setPath(tmp.path() + "backup/");
    ASSERT_EQ(dir.listCount(), 2);
    // The order ignores case: compared by bytes, "Sub" would come before "beta", since capitals
    // have the lower codes.
    EXPECT_EQ(dir.list(0), tmp.path() + "Backup/beta");
    EXPECT_EQ(dir.list(1), tmp.path() + "Backup/Sub");
    dir.userOpen(1);
    EXPECT_EQ(dir.path(), tmp.path() + "Backup/Sub");
    dir.userOpenParent();
    EXPECT_EQ(dir.path(), tmp.path() + "Backup");
    // One Change each for setPath, userOpen and userOpenParent.
    EXPECT_EQ(changes, 3);
}

TEST_F(FileListsTest, DrivesAreTheConfiguredRootsAndOneNotReadyIsError68) {
    DriveListBox drv{f, nullptr, "Drive1"};
    ASSERT_EQ(drv.listCount(), 2);
    EXPECT_EQ(drv.drive(), tmp.path());
    int changes = 0;
    drv.Change.connect([&] { ++changes; });
    // The folder lies under the first root, which is already the current drive, so the selection
    // stays and no Change is raised.
    drv.setDrive(tmp.path() + "Backup/Sub");  // the drive that holds the folder
    EXPECT_EQ(changes, 0);
    try {
        // Setting a drive by code checks that it can be read, so a path under the missing root
        // throws, unlike the user's pick below.
        drv.setDrive(tmp.path() + "missing-mount/x");
        ADD_FAILURE() << "a drive that is not ready was taken";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), kErrDeviceUnavailable);
    }
    // The user may pick it: the Change handler is the one that finds it unreadable.
    drv.userSelect(1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(drv.listIndex(), 1);
}

TEST_F(FileListsTest, AFolderListFollowsTheDriveAndOneNotReadyPutsTheDriveBack) {
    DriveListBox drv{f, nullptr, "Drive1"};
    dir.setPath(tmp.path() + "Backup");
    int driveChanges = 0;
    drv.Change.connect([&] { ++driveChanges; });
    EXPECT_TRUE(drv.leadFolders(dir));
    // The folder list keeps its path without a final slash while the root has one, hence the slash
    // added for the comparison.
    EXPECT_EQ(dir.path() + "/", tmp.path());

    // The folder is moved off the root again, so that the failed switch below can be seen to leave
    // it where it was.
    dir.setPath(tmp.path() + "Backup");
    drv.userSelect(1);  // the mount that is not there
    ASSERT_EQ(driveChanges, 1);
    // leadFolders returns false instead of throwing, sets the drive list back to the first root,
    // index 0, and leaves the folder list's path untouched.
    EXPECT_FALSE(drv.leadFolders(dir));
    EXPECT_EQ(drv.listIndex(), 0);
    EXPECT_EQ(dir.path(), tmp.path() + "Backup");
    // Going back is no pick of the user's, so the handler is not run again.
    EXPECT_EQ(driveChanges, 1);
}

}  // namespace
}  // namespace forms::testing
