/*
 * Drives the print dialog from button press to finished job, with recorders standing in for the
 * printer and the message bus. Pressing the start button announces the job, calls the owner
 * window's PRStart and closes the dialog, all before the click returns. Tests therefore look at
 * the middle of a job through callbacks hooked to the DoEvents calls in the owner's loop. The
 * cancel flag is shared between the progress box and that loop. The dialog, the progress box and
 * the printer are shared objects too, so each test has to leave them unloaded and reset.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/forms/Input.h"
#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "platform/print/PrinterSetup.h"
#include "shell/Notify.h"
#include "shell/PrintServices.h"
#include "shell/basPrint.h"
#include "shell/frmPRSELECT.h"
#include "shell/frmPrCancel.h"
#include "tests/support/forms/TestFixture.h"
#include "tests/support/print/RecordingOutput.h"
#include "tests/support/sys/RecordingBus.h"

namespace shell {
namespace {

// A printable window that follows the print job protocol: a page break
// after every three records, DoEvents and the cancel flag before each record.
class frmOwner : public forms::Form, public IPRStart {
  public:
    frmOwner() : Form("frmOwner") {}

    // Prints five records by default: 0 to 2 on the first page, then a break before record 3.
    void PRStart(std::int16_t) override {
        ++calls;
        forms::Screen().mousePointer = 11;
        PrintInit();
        for (int i = 0; i < records; ++i) {
            // The yield comes before the flag check so that a press on the cancel button is
            // handled first and stops the job before the next record is placed.
            forms::DoEvents();
            if (ProFlgCancel() == -1) break;
            if (i > 0 && i % 3 == 0) {
                prn::printer().newPage();
                // Run again after newPage, as at the start of the job, before anything is placed
                // on the new page.
                PrintInit();
            }
            PrintTextLeft(10, 10 + 5 * i, 15 + 5 * i, "明細" + std::to_string(i));
        }
        if (ProFlgCancel() != 0) {
            // The document is dropped before endDoc, so a cancelled job never reaches the output,
            // not even the records already placed.
            prn::printer().killDoc();
            prn::printer().endDoc();
        } else {
            prn::printer().endDoc();
        }
        // Without this a cancelled job would leave -1 behind, and a following job that loads no
        // progress box would stop at its first record.
        setProFlgCancel(0);
        forms::Screen().mousePointer = 0;
    }

    // Counts entries, so a test can tell that a press started the job exactly once or not at all.
    int calls = 0;
    int records = 5;
};

// State noted while the job runs. It has to be copied out then, because the dialog and the box are
// unloaded by the time the click returns.
struct Seen {
    bool boxRegistered = false;
    bool dialogVisible = false;
    bool progressVisible = false;
    bool ownerEnabled = true;
};

class PrintDialogTest : public forms::FormsTest {
  protected:
    // One recorder serves both as the output that receives jobs and as the list of devices.
    PrintDialogTest() {
        prn::printer().setOutput(&out);
        prn::printer().setDevices(&out);
        sys::setBus(&bus);
        dialog.setTitleCap("口座一覧を Ａ４縦向きに印刷します");
        dialog.setPRCap("[ﾌﾟﾘﾝﾀの設定]をご確認ください");
    }
    // Windows are unloaded while the recorders are still connected. The recorders are then
    // detached, because they are members of the fixture and the printer and bus settings outlive
    // it.
    void TearDown() override {
        if (dialog.loaded()) dialog.unload();
        if (thePrCancel().loaded()) thePrCancel().unload();
        if (owner.loaded()) owner.unload();
        prn::printer().killDoc();
        prn::printer().clearError();
        prn::printer().setOutput(nullptr);
        prn::printer().setDevices(nullptr);
        prn::setPrinterSetupDialog(nullptr);
        sys::setBus(nullptr);
        setPrintSubFormsEnable(nullptr);
        ResetNotify();
        setProFlgCancel(0);
        forms::FormsTest::TearDown();
    }

    // Opens the dialog the way a modeless printable window does.
    void openFromOwner() {
        owner.show();
        // Names the window whose PRStart the start button will call. Without it the button prints
        // nothing.
        dialog.SetForm(owner);
        dialog.show(forms::kModeless, &owner);
    }
    // What the windows look like at the first yield of the print loop.
    void watchFirstRecord() {
        // The first yield comes before record 0, when the dialog has already made its window
        // changes but nothing is printed yet.
        driver.onDoEvents(1, [this] {
            seen.dialogVisible = dialog.visible();
            seen.boxRegistered = gSubForms->Index("frmPrCancel") > 0;
            // Asks for visible only once the box is known to be loaded.
            seen.progressVisible = thePrCancel().loaded() && thePrCancel().visible();
            seen.ownerEnabled = owner.enabled();
        });
    }
    // Returns the parameters in sending order and checks on the way that every message has the one
    // registered id, so a stray message fails the test.
    std::vector<std::int32_t> nubMenuParams() const {
        std::vector<std::int32_t> params;
        for (const auto& m : bus.sent) {
            EXPECT_EQ(m.id, sys::registerMessage("NUBMENU_MESSAGE"));
            params.push_back(m.wParam);
        }
        return params;
    }

    prn::RecordingOutput out;
    sys::RecordingBus bus;
    // A reference to the shared dialog, so captions and load state would carry over between tests
    // without the constructor and TearDown.
    frmPRSELECT& dialog = thePRSELECT();
    frmOwner owner;
    Seen seen;
};

TEST_F(PrintDialogTest, ShowsTheTrimmedCaptionsCentredOnTheScreen) {
    std::vector<std::pair<std::string, int>> locks;
    // Replaces the call that locks other windows, so the test sees the dialog's name with 0 when
    // it opens and -1 when it closes. The list is a local, so the dialog is unloaded within the
    // test.
    setPrintSubFormsEnable(
        [&](const std::string& name, std::int16_t flag) { locks.emplace_back(name, flag); });
    dialog.setTitleCap("  家計簿を印刷します  ");
    dialog.show();
    EXPECT_EQ(gSubForms->Index("frmPRSELECT"), 1);
    EXPECT_EQ(dialog.caption(), "印刷");
    EXPECT_EQ(dialog.lblTitle.caption(), "家計簿を印刷します");
    EXPECT_EQ(dialog.lblPRType.caption(), "[ﾌﾟﾘﾝﾀの設定]をご確認ください");
    EXPECT_EQ(dialog.left(), (forms::Screen().width - dialog.width()) / 2);
    EXPECT_EQ(dialog.top(), (forms::Screen().height - dialog.height()) / 2);
    // Captions set before loading are shown at load; this one is set afterwards and must appear
    // without reopening.
    dialog.setPRCap("Ａ４横");  // a loaded dialog shows it at once
    EXPECT_EQ(dialog.lblPRType.caption(), "Ａ４横");
    EXPECT_EQ(dialog.cmdPR(0).caption(), "印刷開始");
    EXPECT_EQ(dialog.cmdPR(1).caption(), "ﾌﾟﾘﾝﾀの設定");
    EXPECT_EQ(dialog.cmdPR(2).caption(), "閉じる");
    dialog.unload();
    using Lock = std::pair<std::string, int>;
    EXPECT_EQ(locks, (std::vector<Lock>{{"frmPRSELECT", 0}, {"frmPRSELECT", -1}}));
    EXPECT_EQ(gSubForms->COUNT(), 0);
}

TEST_F(PrintDialogTest, PrintsThroughTheOwnerBehindTheProgressBox) {
    openFromOwner();
    EXPECT_FALSE(owner.enabled());  // the dialog locks the other windows
    // Must be arranged before the click, since the whole job runs inside it.
    watchFirstRecord();
    driver.click(dialog.cmdPR(0));

    EXPECT_EQ(owner.calls, 1);
    EXPECT_FALSE(seen.dialogVisible);
    EXPECT_TRUE(seen.progressVisible);
    EXPECT_TRUE(seen.boxRegistered);
    EXPECT_FALSE(seen.ownerEnabled);
    EXPECT_EQ(nubMenuParams(), (std::vector<std::int32_t>{10, 11}));
    EXPECT_FALSE(dialog.loaded());
    EXPECT_FALSE(thePrCancel().loaded());
    EXPECT_TRUE(owner.enabled());
    EXPECT_EQ(gSubForms->COUNT(), 0);
    ASSERT_EQ(out.jobs().size(), 1u);
    const auto& pages = out.jobs()[0].pages;
    ASSERT_EQ(pages.size(), 2u);  // records 0-2, then 3-4
    EXPECT_EQ(pages[0].size(), 3u);
    // Three records fill page one, so the second page begins with record 3.
    EXPECT_EQ(std::get<draw::Text>(pages[1][0]).text, "明細3");
    // PrintTextLeft indents by 1 mm: the box starts at x 10 and the text at 11.
    EXPECT_NEAR(std::get<draw::Text>(pages[1][0]).x, 11, 1e-6);
}

TEST_F(PrintDialogTest, WithoutAnOwnerItStillAnnouncesShowsTheBoxAndCloses) {
    dialog.show();
    driver.click(dialog.cmdPR(0));
    EXPECT_EQ(nubMenuParams(), (std::vector<std::int32_t>{10, 11}));
    EXPECT_FALSE(dialog.loaded());
    EXPECT_FALSE(thePrCancel().loaded());
    EXPECT_TRUE(out.jobs().empty());
    // No yield took place, which shows that no print loop ran.
    EXPECT_EQ(driver.doEventsCount(), 0);
}

// Answering no lets all records print as one job. Answering yes sets the flag, the loop breaks,
// and no job arrives.
TEST_F(PrintDialogTest, TheCancelQuestionStopsTheJobOnlyOnYes) {
    struct Case {
        std::int16_t answer;
        std::size_t jobs;
    };
    for (const Case c : {Case{forms::kNo, 1}, Case{forms::kYes, 0}}) {
        out.clear();
        openFromOwner();
        // The second yield precedes record 1, so record 0 is already placed and a yes has to
        // discard it as well.
        driver.onDoEvents(2, [this, c] {
            // The answer is queued before the button is clicked, because the question is asked
            // inside that click.
            driver.expectBox(c.answer, "印刷をキャンセルします。よろしいですか？");
            driver.click(thePrCancel().cmdCancel);
        });
        driver.click(dialog.cmdPR(0));
        EXPECT_EQ(out.jobs().size(), c.jobs) << c.answer;
        ASSERT_FALSE(driver.shownBoxes().empty());
        EXPECT_EQ(driver.shownBoxes().back().title, "印刷中止確認ﾒｯｾｰｼﾞ");
        EXPECT_EQ(driver.shownBoxes().back().style & 0xFF, 36);
        EXPECT_EQ(ProFlgCancel(), 0);
        EXPECT_FALSE(prn::printer().hasDocument());
        // Unloaded so that the next case opens the owner anew.
        owner.unload();
    }
}

// For a modal owner the dialog remains visible during the job and no progress box is loaded. It
// must then withstand a second press and its own close box until the job ends.
TEST_F(PrintDialogTest, AModalOwnerPrintsOnceWhileTheDialogStaysUp) {
    owner.show();
    dialog.setProPrintModal(1);
    dialog.SetForm(owner);
    // Starts as true so that the test also fails if the callback never runs.
    bool secondPressTaken = true;
    bool closedMidJob = false;
    driver.onDoEvents(1, [&] {
        seen.dialogVisible = dialog.visible();
        seen.progressVisible = thePrCancel().loaded();
        secondPressTaken = forms::input::click(dialog.cmdPR(0));
        dialog.cmdPR(0).press();  // even a press from code starts nothing
        forms::input::closeBox(dialog);
        closedMidJob = !dialog.loaded();
    });
    // Registered before show, because a modal show returns only after the dialog has closed.
    driver.onModal(dialog, [&](forms::Form&) { driver.click(dialog.cmdPR(0)); });
    dialog.show(forms::kModal, &owner);

    EXPECT_EQ(owner.calls, 1);
    EXPECT_TRUE(seen.dialogVisible);
    EXPECT_FALSE(seen.progressVisible);
    EXPECT_FALSE(secondPressTaken);
    EXPECT_FALSE(closedMidJob);
    EXPECT_EQ(out.jobs().size(), 1u);
    EXPECT_FALSE(dialog.loaded());
    EXPECT_EQ(dialog.ProPrintModal(), 0);  // cleared by the unload
    EXPECT_EQ(nubMenuParams(), (std::vector<std::int32_t>{10, 11}));
}

TEST_F(PrintDialogTest, APrinterFailureAbandonsTheJobWithAMessageAndRestoresTheWindows) {
    out.failWith("プリンタ Laser に印刷できません。");
    openFromOwner();
    // The message appears within the click, so its answer must be waiting beforehand.
    driver.expectBox(forms::kOK, "プリンタ Laser に印刷できません。");
    driver.click(dialog.cmdPR(0));
    // Stops the test here if no box was shown, as the next line reads the first one.
    ASSERT_EQ(driver.shownBoxes().size(), 1u);
    EXPECT_EQ(driver.shownBoxes()[0].style & 0xFF, forms::kExclamation);
    EXPECT_FALSE(dialog.loaded());
    EXPECT_FALSE(thePrCancel().loaded());
    EXPECT_TRUE(owner.enabled());
    EXPECT_FALSE(prn::printer().hasDocument());
    // PRStart changed the pointer on entry, so 0 means it was put back despite the failure.
    EXPECT_EQ(forms::Screen().mousePointer, 0);
    EXPECT_EQ(nubMenuParams(), (std::vector<std::int32_t>{10, 11}));
}

TEST_F(PrintDialogTest, TheProgressBoxShowsItselfAsItLoadsAndClearsTheFlag) {
    // A cancel left over from earlier must not stop the next job, so loading the box has to clear
    // it.
    setProFlgCancel(-1);
    thePrCancel().ensureLoaded();
    EXPECT_TRUE(thePrCancel().visible());
    EXPECT_EQ(thePrCancel().ProFlgCancel(), 0);
    EXPECT_EQ(thePrCancel().caption(), "印刷中");
    thePrCancel().unload();
    setProFlgCancel(-1);  // plain shared state: readable with the box unloaded
    EXPECT_EQ(ProFlgCancel(), -1);
}

TEST_F(PrintDialogTest, SetupAndCloseButtons) {
    // Ignores the offered printers, picks PDF each time and counts how often it was asked.
    struct PickPdf : prn::IPrinterSetupDialog {
        int shown = 0;
        std::optional<prn::PrinterChoice> choose(const std::vector<prn::PrinterInfo>&,
                                                 const prn::PrinterChoice&) override {
            ++shown;
            return prn::PrinterChoice{"PDF"};
        }
    } setup;
    prn::setPrinterSetupDialog(&setup);
    // Set before the dialog opens, so that it starts on Laser with the folder label hidden.
    out.setPrinters({{"Laser", "", ""}}, "Laser");
    out.setPdfFolder("/home/user/書類");
    openFromOwner();
    // A printer says nothing of a folder; the PDF writer names its own.
    EXPECT_FALSE(dialog.lblPdf.visible());
    // Choosing a printer sends the same pair of messages as a job does, but keeps the dialog open
    // and updates the label.
    driver.click(dialog.cmdPR(1));
    EXPECT_EQ(setup.shown, 1);
    EXPECT_EQ(prn::printer().deviceName(), "PDF");
    EXPECT_TRUE(dialog.lblPdf.visible());
    EXPECT_EQ(dialog.lblPdf.caption(), "PDFの保存先: /home/user/書類");
    EXPECT_EQ(nubMenuParams(), (std::vector<std::int32_t>{10, 11}));
    EXPECT_TRUE(dialog.loaded());
    driver.click(dialog.cmdPR(2));
    EXPECT_FALSE(dialog.loaded());
    EXPECT_TRUE(owner.enabled());
    EXPECT_EQ(owner.calls, 0);
}

}  // namespace
}  // namespace shell
