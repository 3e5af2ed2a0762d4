// A message box answered by its button's letter, with the X server's keys
// under a window manager: the letter answers the box at once, and the keys
// typed right after it go to the window below, not to the box.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <filesystem>
#include <string>

#include "entry/frmSuitouDialog.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace letteranswers {
namespace {

using qtui::testing::pumpUntil;

class LetterAnswers : public desktoptest::DesktopScreen {
  protected:
    LetterAnswers() : DesktopScreen("letter-answers") {}
    static QMessageBox* boxUp() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        return box != nullptr && box->isVisible() ? box : nullptr;
    }
};

// The entry card of a new line with an amount typed, closed by its button:
// it asks whether to close with the edit. Each row answers いいえ by its
// letter and types on at once: the card stays with its edit.
TEST_F(LetterAnswers, TheCloseQuestionAnsweredByItsLetterKeepsTheEdit) {
    struct Row {
        const char* what;
        const char* keys;  // xdotool's names, a key every 5 ms
        const char* amount;
    };
    const Row rows[] = {
        {"Return typed on", "n Return", "500"},
    };
    ASSERT_NO_FATAL_FAILURE(openCardOnNewLine());
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        card.txtKingaku.setText("");
        card.txtKingaku.setFocus();
        ASSERT_EQ(card.activeControl(), &card.txtKingaku);
        desktop().type("500");
        ASSERT_EQ(card.txtKingaku.text(), "500");
        // Once the box has the keys, they come a key every 5 ms from another
        // process, as a hand's would, while the box's loop runs.
        const std::filesystem::path typed = tmp_ / "typed";
        std::filesystem::remove(typed);
        bool asked = false;
        qtui::testing::whenReady([] { return boxUp() != nullptr && boxUp()->isActiveWindow(); },
                                 [&] {
                                     asked = true;
                                     desktop().run("sh -c 'xdotool key --delay 5 " +
                                                   std::string(row.keys) + "; touch " +
                                                   typed.string() + "' >/dev/null 2>&1 &");
                                 });
        // The Return after the letter goes to the card's close button, which
        // has had the keys since its click, and asks again: いいえ, once the
        // keys are all out.
        QTimer again;
        again.setInterval(20);
        QObject::connect(&again, &QTimer::timeout, [&] {
            if (!std::filesystem::exists(typed) || boxUp() == nullptr) return;
            for (QAbstractButton* b : boxUp()->buttons())
                if (b->text().startsWith(QString::fromUtf8("いいえ"))) {
                    b->click();
                    return;
                }
        });
        again.start();
        // A click through the X server: the box's loop runs in what it sets off.
        QWidget* close = viewOf(card.cmdEdit(2));
        ASSERT_NE(close, nullptr);
        const QPoint at = close->mapToGlobal(close->rect().center());
        desktop().clickAt(at.x(), at.y());
        ASSERT_TRUE(pumpUntil([&] { return std::filesystem::exists(typed); })) << "no keys sent";
        desktop().quiet();
        EXPECT_TRUE(asked) << "no close question";
        ASSERT_TRUE(card.visible()) << "the card closed and dropped the edit";
        ASSERT_TRUE(desktop().activates(top(card)));
        desktop().quiet();
        EXPECT_EQ(card.txtKingaku.text(), row.amount);
    }
    qtui::testing::Boxes answers;
    answers.expect("はい");
    card.cmdEdit(2).press();
    EXPECT_TRUE(pumpUntil([&] { return !card.visible(); }));
}

}  // namespace
}  // namespace letteranswers
