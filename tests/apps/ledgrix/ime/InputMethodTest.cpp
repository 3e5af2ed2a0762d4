// Japanese typed into the program through a real input method, as a
// Japanese user types: fcitx5 with anthy through Qt's own plugin, real keys
// through the X server (see tests/support/InputMethodSession.h).
#include <gtest/gtest.h>

#include <QPoint>
#include <QString>
#include <QWidget>

#include "entry/frmSuitouDialog.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace inputmethodtest {
namespace {

using qtui::testing::pumpUntil;

class InputMethod : public desktoptest::DesktopScreen {
  protected:
    InputMethod() : DesktopScreen("input-method") {}

    // A real click in the control, near its left end: a box's text, not a
    // list's button.
    void clickOn(forms::Control& c) {
        QWidget* view = viewOf(c);
        ASSERT_NE(view, nullptr) << c.name();
        const QPoint at = view->mapToGlobal(QPoint(8, view->height() / 2));
        desktop().clickAt(at.x(), at.y());
    }
};

// The remark of the entry card takes a converted word whole: romaji become
// kana in the preedit, space converts, Return commits.
TEST_F(InputMethod, ARemarkIsTypedConvertedAndCommitted) {
    ASSERT_NO_FATAL_FAILURE(openCardOnNewLine());
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    ASSERT_NO_FATAL_FAILURE(clickOn(card.cboBikou));
    ASSERT_EQ(card.activeControl(), &card.cboBikou);
    ASSERT_FALSE(card.cboBikou.dropped());
    desktop().switchInputMethod(true);
    desktop().typeRomaji("kaimono", QStringLiteral("かいもの"));
    EXPECT_EQ(desktop().convert(), QStringLiteral("買物"));
    EXPECT_EQ(desktop().commitComposition(), QStringLiteral("買物"));
    EXPECT_EQ(card.cboBikou.text(), "買物");
    desktop().switchInputMethod(false);
}

}  // namespace
}  // namespace inputmethodtest
