// The first start of the program on the Qt backend (offscreen), with the
// program's own registrations: the wizard's pages are clicked and typed into
// as a household would, grabbed into PNG files for a look, and the new ledger
// opens in the cash book.
#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "apps/ledgrix/Subsystems.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiFile.h"
#include "lifecycle/frmNavi.h"
#include "lifecycle/frmNaviStart.h"
#include "lifecycle/frmSyokiSet.h"
#include "platform/base/Bytes.h"
#include "platform/forms/Runtime.h"
#include "platform/qt/QtBackend.h"
#include "platform/sys/Bus.h"
#include "platform/sys/Paths.h"
#include "shell/Notify.h"
#include "shell/ShellHooks.h"
#include "shell/basKakeiOpen.h"
#include "shell/basMain.h"
#include "shell/clsKakeibo.h"
#include "shell/frmMain.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ProgramScreen.h"

namespace wizardscreentest {
namespace {

namespace fs = std::filesystem;

// Runs the program in its first-start state and drives its real widgets. One test goes from
// MainShow through the start page and the settings page until the main window and the cash book
// are up; the other opens the settings page alone on a ledger it registers itself. Both reach the
// forms through shared accessors such as theNavi(), so the fixture has to unload what a test
// leaves loaded before the next one starts.
class WizardScreens : public testsupport::ProgramScreen {
  protected:
    WizardScreens() : ProgramScreen("wizard-screens") { firstStart_ = true; }

    void SetUp() override {
        ProgramScreen::SetUp();
        ledgrix::RegisterSubsystems();
    }
    void TearDown() override {
        // A failed ASSERT leaves the test body at once with wizard windows still up, so they are
        // unloaded here, before the base class takes the program down. A form that has already
        // closed itself is skipped.
        for (forms::Form* f : {static_cast<forms::Form*>(&lifecycle::theSyokiSet()),
                               static_cast<forms::Form*>(&lifecycle::theNaviStart()),
                               static_cast<forms::Form*>(&lifecycle::theNavi())})
            if (f->loaded()) f->unload();
        ProgramScreen::TearDown();
    }

    // Pending events run first, so the picture shows the control's latest state. A control without
    // a view gives a null image; its height is 0, so drawsIn then finds nothing and returns false.
    QImage grabControl(forms::Control& control) {
        qtui::testing::settle(50);
        QWidget* view = viewOf(control);
        return view != nullptr ? view->grab().toImage() : QImage();
    }
    // Whether some pixel of the control, its text's core, is near the colour.
    bool drawsIn(forms::Control& control, QColor colour) {
        const QImage image = grabControl(control);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                // The three channel differences are summed: against (0,0,128) a pixel of
                // (10,10,140) is off by 32 and counts, one of (20,20,128) is off by 40 and does
                // not. Black and dark blue are 128 apart, so neither passes for the other.
                if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                        std::abs(c.blue() - colour.blue()) <
                    40)
                    return true;
            }
        return false;
    }
};

TEST_F(WizardScreens, AFirstStartLeadsThroughTheWizardIntoTheCashBook) {
    kakeibo_ = std::make_unique<shell::clsKakeibo>();
    kakeibo_->MainShow();
    qtui::testing::settle(50);
    lifecycle::frmNaviStart& start = lifecycle::theNaviStart();
    lifecycle::frmNavi& navi = lifecycle::theNavi();
    ASSERT_TRUE(start.visible());
    ASSERT_TRUE(navi.visible());
    const QImage startPage = grab(start, scratch() + "wizard-start.png");
    // 6660 / 15 is 444, the least width in pixels the page may have.
    EXPECT_GE(startPage.width(), 6660 / 15);
    EXPECT_FALSE(grab(navi, scratch() + "wizard-navi-step1.png").isNull());

    clickControl(start.BtnNavi(1));
    lifecycle::frmSyokiSet& page = lifecycle::theSyokiSet();
    // Fatal, because everything below types into this page and clicks on it.
    ASSERT_TRUE(page.visible());
    EXPECT_EQ(navi.uMode(), 2);
    EXPECT_FALSE(grab(navi, scratch() + "wizard-navi-step2.png").isNull());
    EXPECT_FALSE(grab(page, scratch() + "wizard-settings.png").isNull());
    // The page holds the input, yet the steps read as steps: the current one
    // dark blue, the others black, the description black.
    EXPECT_FALSE(navi.enabled());
    EXPECT_TRUE(drawsIn(navi.lbl(0), QColor(0, 0, 128)));
    for (forms::Control* other :
         {static_cast<forms::Control*>(&navi.lbl(1)), static_cast<forms::Control*>(&navi.lblInfo)})
        EXPECT_TRUE(drawsIn(*other, Qt::black)) << other->name();

    // Two different passwords look the same in the box.
    clickControl(page.chkPass);
    QWidget* pass = viewOf(page.txtPass);
    ASSERT_NE(pass, nullptr);
    // The click on the check box alone has to bring the focus here; the key presses below rely on
    // it.
    ASSERT_TRUE(page.txtPass.hasFocus());
    std::vector<QImage> typed;
    for (const char* secret : {"ab", "xy"}) {
        // The two pointers stand on the first and the second character of the string, so "ab" is
        // sent as a press of a and then a press of b.
        for (const char* c : {secret, secret + 1})
            qtui::testing::press(pass, 0, QString(QChar(*c)));
        typed.push_back(grabControl(page.txtPass));
        // Two characters were typed, so two backspaces empty the box and the second picture also
        // shows exactly two characters.
        for (int i = 0; i < 2; ++i) qtui::testing::press(pass, Qt::Key_Backspace);
    }
    EXPECT_EQ(page.txtPass.text(), "");
    EXPECT_TRUE(typed[0] == typed[1]) << "the password shows as typed";
    // A second click turns the check box back, so the wizard goes on with the password box empty.
    clickControl(page.chkPass);

    QWidget* name = viewOf(page.txtKName);
    ASSERT_NE(name, nullptr);
    qtui::testing::click(name, name->rect().center());
    // Each of these characters takes several bytes in UTF-8, so it is converted as a whole string;
    // the single-char conversion used for the password only suits ASCII.
    for (const char* c : {"わ", "が", "家"}) qtui::testing::press(name, 0, QString::fromUtf8(c));
    qtui::testing::settle(50);
    EXPECT_EQ(page.txtKName.text(), "わが家");
    clickControl(page.Opt2(6));
    EXPECT_EQ(page.SelTekiyo(), 6);
    clickControl(page.BtnNavi(2));

    EXPECT_FALSE(navi.loaded());
    ASSERT_NE(shell::gFrmMain, nullptr);
    EXPECT_TRUE(shell::gFrmMain->visible());
    forms::Form* cash = forms::runtime().findForm("frmSuitouG");
    ASSERT_NE(cash, nullptr);
    EXPECT_TRUE(cash->visible());
    const std::vector<data::KankyouRec> ledgers = data::ReadKankyouList();
    // Fatal, since the next line reads entry 0; exactly one also shows that the wizard made no
    // second ledger.
    ASSERT_EQ(ledgers.size(), 1u);
    EXPECT_EQ(rt::Trim(ledgers[0].name), "わが家");
    EXPECT_EQ(shell::FncDefaultKakeiNo(), 1);
    EXPECT_FALSE(grab(*shell::gFrmMain, scratch() + "wizard-new-ledger.png").isNull());
}

TEST_F(WizardScreens, TheSettingsOnTheirOwn) {
    // Paths are joined by plain concatenation, so both parts end in a slash. The ledger's number 1
    // has to agree in the folder kakeibo1, the registration and the call that shows the settings.
    data::gDataPath = scratch() + "root/NubData5/";
    data::gKakeiPath = "kakeibo/";
    fs::create_directories(data::gDataPath + "kakeibo/kakeibo1");
    testsupport::RegisterLedger(1, "わが家の家計簿", true);
    lifecycle::ShowInitialSettings(1, nullptr);
    lifecycle::frmSyokiSet& page = lifecycle::theSyokiSet();
    ASSERT_TRUE(page.visible());
    const QImage image = grab(page, scratch() + "settings.png");
    EXPECT_GE(image.width(), 6660 / 15);
    // 5600 / 15 is 373 in whole numbers, so the page may be at most 372 pixels high.
    EXPECT_LT(image.height(), 5600 / 15);  // no preset and budget frames
    clickControl(page.Btn(1));
    EXPECT_FALSE(page.loaded());
}

}  // namespace
}  // namespace wizardscreentest
