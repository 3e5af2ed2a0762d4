// Keys typed while the program is busy, past the key that brings up a message
// box: the program reads them all at once, before the box is up, and Qt would
// hand them to the window the box then blocks, which drops them. They are
// meant for the box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QMessageBox>
#include <QTimer>

#include <string>

#include "entry/frmSuitouDialog.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace keyspastablocktest {
namespace {

using qtui::testing::pumpUntil;

// Counts the message boxes shown, as each is shown: a box the keys answer at
// once may come and go between two polls. A box still up once it has the
// keys and every key typed has been handled is closed here, so that the test
// goes on: a key meant for it was lost.
class BoxLeftUp : public QObject {
  public:
    BoxLeftUp() {
        QApplication::instance()->installEventFilter(this);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] { poll(); });
        timer_.start(20);
    }
    int shown = 0;
    bool leftUp = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched) != nullptr)
            ++shown;
        return false;
    }

  private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (polling_ || box == nullptr || !box->isActiveWindow()) return;
        polling_ = true;
        testsupport::WindowManagerSession::current()->quiet();
        polling_ = false;
        if (QApplication::activeModalWidget() != box) return;
        leftUp = true;
        box->reject();
    }
    QTimer timer_;
    bool polling_ = false;
};

class KeysPastABlock : public desktoptest::DesktopScreen {
  protected:
    KeysPastABlock() : DesktopScreen("keys-past-a-block") {}
};

// The entry card of a new line, the keys in 金額: an amount that is no number
// is refused with a box as Tab leaves the field; Return answers the box and
// the figures after it are the amount.
TEST_F(KeysPastABlock, KeysReadBeforeABoxCameUpAnswerIt) {
    ASSERT_NO_FATAL_FAILURE(openCardOnNewLine());
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    card.txtKingaku.setText("");
    card.txtKingaku.setFocus();
    ASSERT_EQ(card.activeControl(), &card.txtKingaku);
    desktop().quiet();
    BoxLeftUp box;
    ASSERT_NO_FATAL_FAILURE(typeWhileBusy("9 e 9 Tab Return 7 0 0"));
    ASSERT_TRUE(pumpUntil([] { return QApplication::activeModalWidget() == nullptr; }));
    desktop().quiet();
    EXPECT_EQ(box.shown, 1);
    EXPECT_FALSE(box.leftUp) << "the Return typed past the refused key never reached its box";
    EXPECT_EQ(card.activeControl(), &card.txtKingaku);
    EXPECT_EQ(card.txtKingaku.text(), "700");
    qtui::testing::Boxes answers;
    answers.expect("はい");
    card.cmdEdit(2).press();
    EXPECT_TRUE(pumpUntil([&] { return !card.visible(); }));
}

}  // namespace
}  // namespace keyspastablocktest
