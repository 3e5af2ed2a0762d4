// The new-ledger wizard's narrow side window on the Qt backend (offscreen),
// started as a first start starts it: its caption, which a title bar that
// narrow cuts short, is drawn whole inside the window, at each step, and the
// window still leaves its pages uncovered.
#include <gtest/gtest.h>
#include <QWidget>

#include <memory>
#include <string>

#include "apps/ledgrix/Subsystems.h"
#include "lifecycle/frmNavi.h"
#include "lifecycle/frmNaviStart.h"
#include "lifecycle/frmSyokiSet.h"
#include "platform/qt/ControlView.h"
#include "shell/clsKakeibo.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ProgramScreen.h"

namespace wizardtitlescreentest {
namespace {

class WizardTitle : public testsupport::ProgramScreen {
  protected:
    WizardTitle() : ProgramScreen("wizard-title") { firstStart_ = true; }

    void SetUp() override {
        ProgramScreen::SetUp();
        ledgrix::RegisterSubsystems();
    }
    void TearDown() override {
        for (forms::Form* f : {static_cast<forms::Form*>(&lifecycle::theSyokiSet()),
                               static_cast<forms::Form*>(&lifecycle::theNaviStart()),
                               static_cast<forms::Form*>(&lifecycle::theNavi())})
            if (f->loaded()) f->unload();
        ProgramScreen::TearDown();
    }

    // The caption is drawn whole: every line the label draws, inside the
    // label, making up the whole caption; and the window ends short of the
    // page beside it.
    void expectTitleWhole(lifecycle::frmNavi& navi, forms::Form& page) {
        auto* view = dynamic_cast<qtui::ControlView*>(viewOf(navi.lblCaption));
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(view->isVisible());
        const QStringList lines = view->shownLines();
        EXPECT_EQ(lines.join(QString()).toStdString(), navi.caption())
            << lines.join(QStringLiteral("|")).toStdString();
        const QList<QRect> ink = view->inkBoxes();
        EXPECT_FALSE(ink.isEmpty());
        for (const QRect& word : ink)
            EXPECT_TRUE(view->rect().contains(word))
                << "a word drawn at " << word.x() << "," << word.y() << " " << word.width() << "x"
                << word.height() << " in a label " << view->width() << "x" << view->height();
        // A line ends between phrases: the katakana word stays whole.
        const QString word = QStringLiteral("ウィザード");
        for (const QString& line : lines) {
            if (line.contains(word.front()) || line.contains(word.back())) {
                EXPECT_TRUE(line.contains(word)) << line.toStdString();
            }
        }
        EXPECT_LE(navi.left() + navi.width(), page.left()) << page.name();
    }
};

TEST_F(WizardTitle, TheSideWindowShowsItsCaptionWholeBesideItsPages) {
    kakeibo_ = std::make_unique<shell::clsKakeibo>();
    kakeibo_->MainShow();
    qtui::testing::settle(50);
    lifecycle::frmNaviStart& start = lifecycle::theNaviStart();
    lifecycle::frmNavi& navi = lifecycle::theNavi();
    ASSERT_TRUE(start.visible());
    ASSERT_TRUE(navi.visible());
    EXPECT_EQ(navi.caption(), "家計簿新規作成ウィザード");
    {
        SCOPED_TRACE("the start page");
        expectTitleWhole(navi, start);
    }
    clickControl(start.BtnNavi(1));
    lifecycle::frmSyokiSet& settings = lifecycle::theSyokiSet();
    ASSERT_TRUE(settings.visible());
    ASSERT_EQ(navi.uMode(), 2);
    {
        SCOPED_TRACE("the settings page");
        expectTitleWhole(navi, settings);
    }
}

}  // namespace
}  // namespace wizardtitlescreentest
