// The helpers that act on windows: placement, topmost, system menu, byte
// limits, metrics, messages, and the IME reading capture.
#include <gtest/gtest.h>

#include "ShellTempFolder.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/sys/Paths.h"
#include "platform/sys/WindowFlags.h"
#include "shell/basFolder.h"
#include "shell/basIme.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basWinApi.h"
#include "tests/support/FileSizeCap.h"
#include "tests/support/forms/TestFixture.h"
#include "tests/support/sys/RecordingHelpViewer.h"

namespace {

using shelltest::TempFolder;

// A window with one control of each kind the helpers treat differently: a combo box whose input is
// captured, text boxes that receive readings or byte limits, and a label and a check box that take
// no limit. The tests pass it to the shell helpers and read the result back from the form, the INI
// file or a recording backend. Its placement starts from known values, given to move() as left,
// top, width and height.
class frmTest : public forms::Form {
  public:
    frmTest() : Form("frmTest") {
        setCaption("テスト");
        move(1000, 2000, 6000, 4500);
    }
    forms::ComboBox cboInput{*this, nullptr, "cboInput"};
    forms::TextBox txtYomi{*this, nullptr, "txtYomi"};
    forms::TextBox txtName{*this, nullptr, "txtName"};
    forms::Label lblInfo{*this, nullptr, "lblInfo"};
    forms::CheckBox chkFlag{*this, nullptr, "chkFlag"};
};

class ShellWindows : public forms::FormsTest {
  protected:
    TempFolder tmp;
    frmTest form;
    std::string ini() const { return tmp / "suitou.ini"; }
    // Replaces the whole file, so no key of an earlier case is left to be read.
    void store(const std::string& text) { tmp.write("suitou.ini", rt::toCp932(text)); }
};

// Each stored value is judged by itself: with Top=20000 and Left=-300 the top falls back to 100,
// but the left stays, as a window 4000 wide still reaches onto the screen. With Left=-5000 it
// would end at -1000, so the default 200 is used. Border style 1 takes the position and ignores
// the stored size.
TEST_F(ShellWindows, ReadFormPosTakesStoredPlacementWithinTheScreen) {
    struct Case {
        const char* stored;
        int border;
        std::int32_t top, left, height, width;
    };
    // Defaults: top 100, left 200, height 3000, width 4000; screen 15360 x 11520.
    const Case cases[] = {
        {"Top= 500\r\nLeft= 700\r\nHeight= 5000\r\nWidth= 7000\r\n", 2, 500, 700, 5000, 7000},
        {"Top= 20000\r\nLeft=-300\r\n", 2, 100, -300, 3000, 4000},  // too low: default top
        {"Top=1\r\nLeft=16000\r\n", 2, 1, 200, 3000, 4000},         // too far right
        {"Top=abc\r\nLeft=\r\nHeight=0\r\nWidth=x9\r\n", 2, 100, 200, 3000, 4000},  // garbage
        {"Top=-90000\r\nLeft=-5000\r\n", 2, 100, 200, 3000, 4000},  // wholly off the screen
        {"Top= 40000\r\nLeft= 33000\r\n", 2, 100, 200, 3000, 4000},
        {"Top= 500\r\nLeft= 700\r\nHeight= 5000\r\nWidth= 7000\r\n", 1, 500, 700, 4500, 6000},
    };
    forms::Screen().height = 11520;
    forms::Screen().width = 15360;
    for (const auto& c : cases) {
        store(std::string("[frmTest]\r\n") + c.stored);
        form.setBorderStyle(c.border);
        // Every case starts from the same size, so the last one can show that 6000 by 4500 was
        // left alone.
        form.move(1000, 2000, 6000, 4500);
        // The defaults go in as top, left, height, width, not in the order of move().
        shell::ReadFormPos(form, "frmTest", 100, 200, 3000, 4000, ini());
        EXPECT_EQ(form.top(), c.top) << c.stored;
        EXPECT_EQ(form.left(), c.left) << c.stored;
        EXPECT_EQ(form.height(), c.height) << c.stored;
        EXPECT_EQ(form.width(), c.width) << c.stored;
    }
}

TEST_F(ShellWindows, WideScreensKeepPositionsBeyondSixteenBits) {
    forms::Screen().width = 57600;  // 3840 pixels
    // 40000 is above 32767, the largest signed 16-bit value, yet lies within this screen of 57600
    // twips.
    store("[frmTest]\r\nTop= 300\r\nLeft= 40000\r\n");
    shell::ReadFormPos(form, "frmTest", 100, 200, 3000, 4000, ini());
    EXPECT_EQ(form.left(), 40000);
    // The screen is not part of the fixture's form, so its width is put back by hand.
    forms::Screen().width = 15360;
}

TEST_F(ShellWindows, WriteFormPosStoresTheNormalPlacement) {
    form.setBorderStyle(2);
    form.move(-300, 450, 7000, 5000);
    // The form is maximized when it is saved; WriteFormPos first sets it back to state 0, so the
    // file gets the normal placement and not the maximized one.
    form.setWindowState(2);
    ASSERT_TRUE(shell::WriteFormPos(form, "frmTest", ini()));
    EXPECT_EQ(form.windowState(), 0);
    // A positive number has a space where a negative one has its minus sign.
    EXPECT_EQ(tmp.read("suitou.ini"),
              "[frmTest]\r\nTop= 450\r\nLeft=-300\r\nHeight= 5000\r\nWidth= 7000\r\n");

    form.setBorderStyle(3);  // a dialog keeps its designed size: no size keys
    form.move(10, 20);
    tmp.write("fixed.ini", "");
    ASSERT_TRUE(shell::WriteFormPos(form, "frmTest", tmp / "fixed.ini"));
    EXPECT_EQ(tmp.read("fixed.ini"), "[frmTest]\r\nTop= 20\r\nLeft= 10\r\n");

    // A plain file stands where the folder would have to be, so the INI file can't be created.
    tmp.write("blocked", "file");
    EXPECT_FALSE(shell::WriteFormPos(form, "frmTest", tmp / "blocked/suitou.ini"));
}

TEST_F(ShellWindows, APlacementTheDiskCannotHoldWholeLeavesTheLastOne) {
    // The disk fills after the new top and left would fit but before the
    // size does: the file keeps the last placement whole, not a new corner
    // beside an old size.
    const std::string last = "[frmTest]\r\nTop= 1\r\nLeft= 2\r\nHeight= 3\r\nWidth= 4\r\n";
    tmp.write("suitou.ini", last);
    form.setBorderStyle(2);
    form.move(1000, 2000, 6000, 4500);
    {
        // The old text is 49 bytes, so the cap is 55. Each new value has four digits in place of
        // one: top and left add 6 bytes and just fit, while height and width bring the text to 61.
        // The cap ends with this block, before the file is read back.
        const testsupport::FileSizeCap cap(last.size() + 6);
        ASSERT_TRUE(cap.set());
        EXPECT_FALSE(shell::WriteFormPos(form, "frmTest", ini()));
    }
    EXPECT_EQ(tmp.read("suitou.ini"), last);
}

TEST_F(ShellWindows, TopMostShowsWithoutActivatingAndEndsWithActivation) {
    // Takes the place of the real window calls and keeps the topmost requests in order, as pairs
    // of topmost and activate.
    struct Recorder : sys::IWindowFlagsBackend {
        void setCloseEnabled(sys::WindowHandle, bool) override {}
        void setTopMost(sys::WindowHandle, bool top, bool activate) override {
            calls.push_back({top, activate});
        }
        std::vector<std::pair<bool, bool>> calls;
    } backend;
    sys::setWindowFlagsBackend(&backend);
    shell::SetFormTopMost(form, 1);
    EXPECT_TRUE(form.visible());
    EXPECT_TRUE(sys::isTopMost(static_cast<sys::WindowHandle>(form.hWnd())));
    shell::SetFormTopMost(form, 0);
    shell::SetFormTopMost(form, 7);
    EXPECT_FALSE(sys::isTopMost(static_cast<sys::WindowHandle>(form.hWnd())));
    // Topmost is set without activation and removed with it. The calls with 0 and 7 leave only one
    // record between them.
    EXPECT_EQ(backend.calls, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}}));
    // The backend is a local object, so it must be unregistered before the test returns.
    sys::setWindowFlagsBackend(nullptr);
    sys::forgetWindow(static_cast<sys::WindowHandle>(form.hWnd()));
    form.unload();
}

TEST_F(ShellWindows, SystemMenuCloseComesAndGoes) {
    form.show();
    const auto h = static_cast<sys::WindowHandle>(form.hWnd());
    shell::SysMenuRemove(form, 6);
    EXPECT_FALSE(sys::closeEnabled(h));
    // Position 61536 is far past the end of the menu, so the item goes last; id 0xF060 gives it
    // the close caption and enables closing again.
    shell::SysMenuInsert(form, 61536, 0x400, 0xF060);
    EXPECT_TRUE(sys::closeEnabled(h));
    EXPECT_EQ(sys::systemMenu(h).back().caption, "閉じる(&C)");
    // Position 0 puts the item first, and an id without a known caption gets an empty one.
    shell::SysMenuInsert(form, 0, 0x400, 0x1234);
    EXPECT_EQ(sys::systemMenu(h).front().caption, "");
    sys::forgetWindow(h);
    form.unload();
}

TEST_F(ShellWindows, ByteLimitsOnTextAndComboOnly) {
    // The character limit is set first to show that the byte limit replaces it: maxLength goes
    // back to 0, or five characters would still be the bound.
    form.txtName.setMaxLength(5);
    shell::SetMaxLenB(form.txtName, 20);
    EXPECT_EQ(form.txtName.maxLength(), 0);
    EXPECT_EQ(form.txtName.maxLenB(), 20);
    shell::SetMaxLenB(form.cboInput, 10);
    EXPECT_EQ(form.cboInput.maxLenB(), 10);
    shell::SetMaxLenB(form.chkFlag, 10);  // nothing to limit
    shell::SetMaxLenB(form.lblInfo, 10);
}

TEST_F(ShellWindows, MetricsInTwips) {
    // At 15 twips to the pixel these are 18, 16, 8 and 8 pixels.
    EXPECT_EQ(shell::GetTwipsCaption(), 270);
    EXPECT_EQ(shell::GetTwipsHScroll(), 240);
    EXPECT_EQ(shell::GetTwipsFrameX(), 120);
    EXPECT_EQ(shell::GetTwipsFrameY(), 120);
}

TEST_F(ShellWindows, ProgramThatCannotStartIsReported) {
    // The message quotes the whole command line, arguments included.
    driver.expectBox(1, "no-such-program-lgx /xの起動に失敗しました。");
    shell::ShellWait("no-such-program-lgx /x", 0);
    ASSERT_EQ(driver.shownBoxes().size(), 1u);
    EXPECT_EQ(driver.shownBoxes()[0].style, 0);
    EXPECT_EQ(driver.shownBoxes()[0].title, "家計簿");
    shell::ShellWait("true", 0);  // a program that starts: no box
}

TEST_F(ShellWindows, KillFolderStopsAtAReadOnlyFile) {
    tmp.write("old/a.dat");
    tmp.write("old/b.dat");
    ASSERT_TRUE(sys::setReadOnly(tmp / "old/b.dat", true));
    std::string folder = tmp / "old";
    driver.expectBox(1, "b.dat\r\n\r\nの属性が「読み取り専用」です。");
    // Files are deleted one by one, so a.dat is already gone when the read-only b.dat stops the
    // run; the result 1 reports that.
    EXPECT_EQ(shell::FncKillFolder(folder, 1), 1);
    EXPECT_FALSE(sys::exists(tmp / "old/a.dat"));
    EXPECT_TRUE(sys::exists(tmp / "old/b.dat"));
    EXPECT_EQ(driver.shownBoxes()[0].prompt,
              tmp / "old/b.dat\r\n\r\nの属性が「読み取り専用」です。");
    sys::setReadOnly(tmp / "old/b.dat", false);
}

TEST_F(ShellWindows, NendoOutMessageLooksForTheStartFileInTheLedgerFolder) {
    // The file name carries the last two digits of the year: start01.dat answers for 2001, and
    // 2000 finds no file, which selects the other message.
    tmp.write("kakeibo1/start01.dat");
    const auto start = rt::DateSerial(2002, 4, 1), end = rt::DateSerial(2003, 3, 31);
    driver.expectBox(1, "それ以前の年度の記入を行う場合は");
    EXPECT_EQ(shell::FncNendoOutMsg("2001", 0, start, end, tmp / "kakeibo1\\"), 1);
    driver.expectBox(1, "それ以前のデータは見つかりません。");
    EXPECT_EQ(shell::FncNendoOutMsg("2000", 0, start, end, tmp / "kakeibo1\\"), 1);
    // With 5 as the second argument the result is still 1, but no box is shown, so the count below
    // stays at two.
    EXPECT_EQ(shell::FncNendoOutMsg("2000", 5, start, end, tmp / "kakeibo1\\"), 1);  // no box
    EXPECT_EQ(driver.shownBoxes().size(), 2u);
}

TEST_F(ShellWindows, HelpKeyOpensThePageOfTheKeyword) {
    sys::RecordingHelpViewer viewer;
    sys::setHelpViewer(&viewer);
    sys::setHelpFolder(LEDGRIX_SOURCE_HELP_DIR);
    shell::ShowHelpKey(form, "資産表");
    EXPECT_EQ(viewer.shownFile, "sisan.html");
    // Both settings outlive the test while the viewer is a local object, so they are undone here.
    sys::setHelpFolder("");
    sys::setHelpViewer(nullptr);
}

// Runs each test with a capture going from the combo box to txtYomi. The form is shown before the
// capture starts, and the capture ends before the form is unloaded, so it never outlasts its
// controls.
class ShellImeCapture : public ShellWindows {
  protected:
    void SetUp() override {
        sys::imeReset();
        shell::gImeDropFlg = 0;
        form.show();
        form.cboInput.DropDown.connect([this] { ++dropDowns; });
        shell::ImeGetStart(form.cboInput, form.txtYomi);
    }
    void TearDown() override {
        shell::ImeGetEnd();
        form.unload();
        sys::imeReset();
        ShellWindows::TearDown();
    }
    // Sends a composition to the combo box's window as an input method would; the result is false
    // when no capture takes it.
    bool compose(const std::string& reading,
                 sys::CompositionKind kind = sys::CompositionKind::Update) {
        return sys::imeCompose(static_cast<sys::WindowHandle>(form.cboInput.hWnd()), kind, reading);
    }
    int dropDowns = 0;
};

TEST_F(ShellImeCapture, TargetFollowsTheReadingAndTheListOpensAfterTheLastUpdate) {
    // Half-width katakana, hiragana and full-width katakana all reach the target as hiragana.
    for (const char* reading : {"ｼ", "ｼｮ", "しょく", "ショクヒ"}) {
        ASSERT_TRUE(compose(reading));
        // 200 ms is short of the 300 ms delay, so the list stays closed between updates. After the
        // last one, 200 + 100 ms reaches the delay and the list opens once.
        driver.advance(200);
    }
    EXPECT_EQ(form.txtYomi.text(), "しょくひ");
    EXPECT_EQ(dropDowns, 0);  // each update restarted the 300 ms
    driver.advance(100);
    EXPECT_EQ(dropDowns, 1);
    EXPECT_TRUE(form.cboInput.dropped());
    driver.advance(1000);
    EXPECT_EQ(dropDowns, 1);  // once per request
}

TEST_F(ShellImeCapture, CancelEmptiesTheTargetAndResultsPassThrough) {
    compose("ｼｮｸ");
    // A result with an empty reading leaves the target as it was.
    compose("", sys::CompositionKind::Result);
    EXPECT_EQ(form.txtYomi.text(), "しょく");
    // The text sent with a cancel is not used; the target is emptied whatever it says.
    compose("ignored", sys::CompositionKind::Cancel);
    EXPECT_EQ(form.txtYomi.text(), "");
}

TEST_F(ShellImeCapture, HiddenComboAndEndedCaptureChangeNothing) {
    form.cboInput.setVisible(false);
    compose("ｱ");
    EXPECT_EQ(form.txtYomi.text(), "");
    form.cboInput.setVisible(true);

    shell::ImeGetEnd();
    // Once the capture has ended, the composition finds no taker.
    EXPECT_FALSE(compose("ｲ"));
    form.cboInput.setText("食費");  // code changes the text between end and start
    shell::ImeGetStart(form.cboInput, form.txtYomi);
    EXPECT_TRUE(compose("ｳ"));
    EXPECT_EQ(form.txtYomi.text(), "う");
    // The restarted capture writes only to its target and keeps the text that code put in the
    // combo box.
    EXPECT_EQ(form.cboInput.text(), "食費");
}

TEST_F(ShellImeCapture, WithoutAnInputMethodNothingIsWritten) {
    form.txtYomi.setText("そのまま");
    // Time passes with no composition at all, so neither the target nor the list may change.
    driver.advance(1000);
    EXPECT_EQ(form.txtYomi.text(), "そのまま");
    EXPECT_EQ(dropDowns, 0);
}

// A modal dialog disables the other shown windows; hidden ones stay enabled,
// so that showing them later never leaves them dead. Its end enables all but itself.
TEST_F(ShellWindows, SubFormsEnableSkipsHiddenWindows) {
    forms::Form dialog("frmPRSELECT"), shownOther("frmMain"), hiddenOther("frmSuitouG");
    dialog.show();
    shownOther.show();
    // Loaded but never shown, which is what sets this form apart from shownOther.
    hiddenOther.ensureLoaded();
    // Flag 0 starts the modal state and -1 ends it. The order matters: the second case begins with
    // frmMain disabled by the first, so it proves that the window is enabled again.
    const struct {
        std::int16_t flag;
        bool dialogEnabled, shownEnabled, hiddenEnabled;
    } cases[] = {{0, true, false, true}, {-1, false, true, true}};
    for (const auto& c : cases) {
        shell::SubFormsEnable("frmPRSELECT", c.flag);
        EXPECT_EQ(dialog.enabled(), c.dialogEnabled) << c.flag;
        EXPECT_EQ(shownOther.enabled(), c.shownEnabled) << c.flag;
        EXPECT_EQ(hiddenOther.enabled(), c.hiddenEnabled) << c.flag;
    }
    // The three forms are locals, so they are unloaded before they go out of scope.
    for (forms::Form* f : {&dialog, &shownOther, &hiddenOther}) f->unload();
}

}  // namespace
