// Keys typed on, a key every 5 ms, past the key that brings up a message
// box, with the X server's keys under a window manager: the box is up before
// the window manager has given it the keys, and what is typed meanwhile is
// meant for it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "data/basBtrv.h"
#include "entry/frmSuitouDialog.h"
#include "shell/frmPassword.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"
#include "tests/support/HeldFile.h"
#include "tests/support/OwnProcess.h"

namespace keysaheadofboxtest {
namespace {

using qtui::testing::pumpUntil;

// The modal windows (message boxes and modal forms) shown, as they come up.
// One is closed here only once it has the keys and every key typed has been
// handled (done() says whether all were sent): it is then left up for a key
// that was lost, and closed so that the test can go on. A form keeps its
// window up until it is answered: cancel() answers it then.
class ModalsShown : public QObject {
  public:
    explicit ModalsShown(std::function<bool()> done, std::function<void()> cancel = {})
        : done_(std::move(done)), cancel_(std::move(cancel)) {
        qApp->installEventFilter(this);
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    QStringList boxTexts;
    bool leftUp = false;

  private:
    QWidget* up() const {
        QWidget* w = QApplication::activeModalWidget();
        return std::find(shown_.begin(), shown_.end(), w) != shown_.end() ? w : nullptr;
    }
    void poll() {
        QWidget* w = up();
        if (polling_ || w == nullptr || !w->isActiveWindow() || !done_()) return;
        polling_ = true;
        testsupport::WindowManagerSession::current()->quiet();
        polling_ = false;
        if (w != up()) return;
        leftUp = true;
        if (auto* box = qobject_cast<QMessageBox*>(w))
            box->reject();
        else if (!w->close() && cancel_)
            cancel_();
    }
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(o);
        if (e->type() != QEvent::Show || w == nullptr || !w->isWindow() ||
            w->windowModality() == Qt::NonModal)
            return false;
        shown_.push_back(w);
        if (auto* box = qobject_cast<QMessageBox*>(w)) boxTexts << box->text();
        return false;
    }
    std::function<bool()> done_;
    std::function<void()> cancel_;
    QTimer timer_;
    bool polling_ = false;
    std::vector<QPointer<QWidget>> shown_;
};

class KeysAheadOfBox : public desktoptest::DesktopScreen {
  protected:
    KeysAheadOfBox() : DesktopScreen("keys-ahead-of-box") {}
    bool allTyped() const { return std::filesystem::exists(tmp_ / "typed"); }
};

// The entry card of a new line, the keys in 金額. Each row types on past the
// key that is refused: the keys after it answer the box, once, and the card
// is left as the box's answer leaves it.
TEST_F(KeysAheadOfBox, KeysTypedOnPastARefusalAnswerItsBox) {
    struct Row {
        const char* what;
        const char* keys;  // xdotool's names, a key every 5 ms
        const char* box;
        const char* amount;  // 金額 afterwards
    };
    const Row rows[] = {
        {"an amount that is no number, left by Tab", "9 e 9 Tab Return",
         "正しい数字を入力してください。", ""},
        {"the same, the box answered by Escape", "9 e 9 Tab Escape",
         "正しい数字を入力してください。", ""},
        {"figures typed on past the key that closes the box", "9 e 9 Tab Return 7 0 0",
         "正しい数字を入力してください。", "700"},
    };
    ASSERT_NO_FATAL_FAILURE(openCardOnNewLine());
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        card.txtKingaku.setText("");
        card.txtKingaku.setFocus();
        ASSERT_EQ(card.activeControl(), &card.txtKingaku);
        ModalsShown modals([this] { return allTyped(); });
        ASSERT_NO_FATAL_FAILURE(typeMeanwhile(row.keys));
        EXPECT_FALSE(modals.leftUp) << "the box's key was lost";
        EXPECT_EQ(modals.boxTexts, QStringList{QString::fromUtf8(row.box)});
        ASSERT_TRUE(desktop().activates(top(card)));
        desktop().quiet();
        EXPECT_TRUE(card.visible());
        EXPECT_EQ(card.activeControl(), &card.txtKingaku)
            << "a key went on past the box to "
            << (card.activeControl() ? card.activeControl()->name() : std::string("nothing"));
        EXPECT_EQ(card.txtKingaku.text(), row.amount);
    }
    qtui::testing::Boxes answers;
    answers.expect("はい");
    card.cmdEdit(2).press();
    EXPECT_TRUE(pumpUntil([&] { return !card.visible(); }));
}

// A modal form rather than a box: another ledger, protected, chosen with
// Return in the book's open ledger list, its password and Return typed on at
// once. The prompt takes them and the ledger opens, with no refusal.
TEST_F(KeysAheadOfBox, KeysTypedOnPastTheKeyThatOpensAPromptAnswerIt) {
    std::filesystem::create_directories(ledger(2));
    addLedger(2, "実家", false, "abcd");
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    QWidget* field = viewOf(book->cmbKSel);
    ASSERT_NE(field, nullptr);
    const QPoint at = field->mapToGlobal(field->rect().center());
    desktop().clickAt(at.x(), at.y());
    ASSERT_TRUE(pumpUntil([&] { return book->cmbKSel.dropped(); }));
    shell::frmPassword& prompt = shell::PasswordPrompt();
    bool asked = false;
    whenShown(prompt, [&] { asked = true; });
    {
        ModalsShown modals([this] { return allTyped(); }, [&] { prompt.btn_cancel.press(); });
        ASSERT_NO_FATAL_FAILURE(typeMeanwhile("Down Return a b c d Return"));
        EXPECT_TRUE(asked) << "no password asked";
        EXPECT_FALSE(modals.leftUp) << "a key for the prompt was lost";
        EXPECT_TRUE(modals.boxTexts.isEmpty()) << modals.boxTexts.join("|").toStdString();
    }
    forms::Form* opened = shell::gFrmMain->view(0);
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return opened->caption().rfind("出納帳 - 実家", 0) == 0; }))
        << opened->caption();
}

// The boxes shown, each answered here by a real Return once it has the keys
// and every key typed before has been handled; the first box's coming up
// also types a Return at once, before it is on the screen, as a hand typing
// on while the program is busy does.
class EarlyReturn : public QObject {
  public:
    EarlyReturn() {
        qApp->installEventFilter(this);
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    QStringList boxTexts;
    // Whether the first box was still up once the key typed before it had
    // been handled.
    bool firstStayed = false;

  private:
    bool eventFilter(QObject* o, QEvent* e) override {
        auto* box = qobject_cast<QMessageBox*>(o);
        if (e->type() != QEvent::Show || box == nullptr) return false;
        boxTexts << box->text();
        // The Show event comes before the window is mapped.
        if (boxTexts.size() == 1)
            testsupport::WindowManagerSession::current()->run("xdotool key Return");
        return false;
    }
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (polling_ || box == nullptr || !box->isActiveWindow()) return;
        polling_ = true;
        testsupport::WindowManagerSession::current()->quiet();
        if (box == QApplication::activeModalWidget() && box->isVisible()) {
            if (box->text() == boxTexts.front()) firstStayed = true;
            testsupport::WindowManagerSession::current()->keys("Return");
        }
        polling_ = false;
    }
    QTimer timer_;
    bool polling_ = false;
};

// A save meets a file another program holds past the wait: the user typing
// on meanwhile never answers the box that says the change was not saved. A
// Return typed before the box was on the screen is dropped; one typed once
// it is up answers it.
TEST_F(KeysAheadOfBox, AKeyTypedBeforeAnErrorBoxNeverAnswersIt) {
    if (!testsupport::runsInItsOwnProcess()) return;
    seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"}});
    writeText(ledger() / "suitou.ini",
              "[出納帳]\r\n表示=0\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    QWidget* redraw = viewOf(book->cmdSuitouRedraw);
    const QPoint button = redraw->mapToGlobal(redraw->rect().center());
    // A line typed into the grid's first empty row.
    const auto typeLine = [&] {
        forms::FlexGrid& grid = book->grdSuitou;
        int32_t row = 1;
        while (row + 1 < grid.rows() && grid.rowData(row) > 0 &&
               book->mLines[static_cast<std::size_t>(grid.rowData(row))].code1 != 0)
            ++row;
        const forms::CellBox cell = grid.cellRect(row, cashbook::ColOf(cashbook::Item::Hiduke));
        const int k = forms::kTwipsPerPixel;
        const QPoint at = viewOf(grid)->mapToGlobal(
            QPoint((cell.left + cell.width / 2) / k, (cell.top + cell.height / 2) / k));
        desktop().clickAt(at.x(), at.y());
        desktop().keys("1 5 Return");
        desktop().lettersNext();
        desktop().keys("r i c e Return 1 0 0 0 Return");
        ASSERT_NE(book->mChanged, 0) << "the line was not typed";
    };
    // The first line makes the year's line file.
    ASSERT_NO_FATAL_FAILURE(typeLine());
    desktop().clickAt(button.x(), button.y());
    ASSERT_TRUE(pumpUntil([&] { return book->mChanged == 0; })) << "the book was not saved";
    ASSERT_NO_FATAL_FAILURE(typeLine());
    std::filesystem::path lines;
    for (const auto& e : std::filesystem::directory_iterator(ledger()))
        if (e.path().filename().string().rfind("suitou", 0) == 0 && e.path().extension() == ".dat")
            lines = e.path();
    ASSERT_FALSE(lines.empty());
    testsupport::HeldFile held(lines.string());
    ASSERT_TRUE(held.held());
    EarlyReturn boxes;
    // The program ends at the box's answer, which may come while the click
    // itself is still being delivered on a busy machine.
    int ended = -1;
    try {
        desktop().clickAt(button.x(), button.y());
        pumpUntil([] { return false; }, 20000);
    } catch (const forms::ProgramEnded& e) {
        ended = e.code;
    }
    ASSERT_EQ(ended, 1) << "the program did not end";
    desktop().quiet();
    ASSERT_FALSE(boxes.boxTexts.isEmpty()) << "no box";
    EXPECT_TRUE(boxes.boxTexts.front().contains(QStringLiteral("ほかのプログラムが使用中です")))
        << boxes.boxTexts.front().toStdString();
    EXPECT_TRUE(boxes.firstStayed) << "the key typed before the box answered it unseen";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    held.release();
    data::ResetFatalEnd();
}

}  // namespace
}  // namespace keysaheadofboxtest
