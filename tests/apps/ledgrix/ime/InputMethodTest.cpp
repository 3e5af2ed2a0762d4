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
    // Whatever the engine puts first: the field holds what it committed.
    const QString converted = desktop().convert();
    EXPECT_FALSE(converted.isEmpty());
    EXPECT_NE(converted, QStringLiteral("かいもの")) << "space converted nothing";
    EXPECT_EQ(desktop().commitComposition(), converted);
    EXPECT_EQ(card.cboBikou.text(), converted.toStdString());
    desktop().switchInputMethod(false);
}

// A composition still open when the user clicks another field stays in its
// own field as it shows, converted or not, and the click goes on to the
// field clicked.
TEST_F(InputMethod, AClickElsewhereLeavesTheCompositionInItsField) {
    ASSERT_NO_FATAL_FAILURE(openCardOnNewLine());
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    struct Row {
        const char* what;
        bool converted;
    };
    const Row rows[] = {
        {"kana", false},
        {"converted", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        card.cboBikou.setText("");
        card.txtKingaku.setText("");
        ASSERT_NO_FATAL_FAILURE(clickOn(card.cboBikou));
        ASSERT_EQ(card.activeControl(), &card.cboBikou);
        desktop().switchInputMethod(true);
        desktop().typeRomaji("kaimono", QStringLiteral("かいもの"));
        // What the preedit shows as the click comes is what must stay.
        QString shown = QStringLiteral("かいもの");
        if (row.converted) {
            shown = desktop().convert();
            EXPECT_NE(shown, QStringLiteral("かいもの")) << "space converted nothing";
        }
        ASSERT_NO_FATAL_FAILURE(clickOn(card.txtKingaku));
        EXPECT_EQ(card.activeControl(), &card.txtKingaku);
        EXPECT_EQ(card.cboBikou.text(), shown.toStdString());
        EXPECT_EQ(card.txtKingaku.text(), "");
        desktop().type("500");
        EXPECT_EQ(card.txtKingaku.text(), "500");
    }
}

// The window's close asked for while a composition is open decides on the
// composition as typed: the card asks before it throws the remark away.
TEST_F(InputMethod, ClosingTheCardDuringACompositionAsksFirst) {
    ASSERT_NO_FATAL_FAILURE(openCardOnNewLine());
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    ASSERT_NO_FATAL_FAILURE(clickOn(card.cboBikou));
    desktop().switchInputMethod(true);
    desktop().typeRomaji("kaimono", QStringLiteral("かいもの"));
    qtui::testing::Boxes boxes;
    boxes.expect("いいえ");
    // The window manager's close, as its title bar's button.
    desktop().keys("alt+F4");
    pumpUntil([&] { return !boxes.pending(); });
    EXPECT_EQ(boxes.seen(),
              QStringList{QStringLiteral("編集中のデータがあります。画面を閉じますか？")});
    EXPECT_TRUE(card.visible());
    EXPECT_EQ(card.cboBikou.text(), "かいもの");
}

}  // namespace
}  // namespace inputmethodtest
