// Lines of the bank book left without their account by a user who moves on,
// with the X server's keys under a window manager: such a line is never
// stored, never dropped without a word, and the keys go back to it.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <ostream>
#include <string>
#include <vector>

#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "categories/basHimoku.h"
#include "shell/frmNumpad.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"

namespace unfinishedlines {
namespace {

using qtui::testing::pumpUntil;

constexpr const char* kNoAccount = "口座が記入されていないデータがあります";
// The item 口座振替（出金） every ledger has, by a name the X keys can type.
constexpr const char* kTransferOut = "furikae";
constexpr const char* kLeaveThemOut = "口座のないデータは保存せずに閉じますか？";

struct Row {
    const char* what;
    const char* category;  // typed, then Return
    const char* keys;      // xdotool's names, after the category
    bool transfer;         // the account cell opens the transfer window
    // What the user types once the refusal has sent the keys to the line:
    // an account into the list, or the two accounts of the transfer window.
    const char* mend;
    std::vector<desktoptest::StoredLine> stored;  // kind, code1 and account of each
};
void PrintTo(const Row& r, std::ostream* os) {
    *os << r.what;
}

// The texts of the boxes that come up, one entry a box, left to be answered.
class BoxWatch {
  public:
    BoxWatch() {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible() || box == last_) return;
            last_ = box;
            seen_ << box->text();
        });
        timer_.start(5);
    }
    const QStringList& seen() const { return seen_; }
    void clear() { seen_.clear(); }

  private:
    QTimer timer_;
    QPointer<QMessageBox> last_;
    QStringList seen_;
};

class UnfinishedLines : public desktoptest::DesktopScreen {
  protected:
    UnfinishedLines() : DesktopScreen("unfinished") {}
    void TearDown() override {
        if (shell::theNumpad().loaded()) shell::theNumpad().unload();
        DesktopScreen::TearDown();
    }
    // Two accounts, an expense category and the transfer item; the
    // book showing every account, direct entry, the calculator off.
    bankbook::frmSuitouK* openBook() {
        seedCategories({{1, 0, 1, 0, 0, 1, "rice", "rice"}});
        inLedger([] {
            categories::OpenHimoku(data::gKakeiboPath);
            categories::HimokuRec item;
            categories::ReadHimokuByCodes(2, 0, bankbook::kTransferOut, 0, 0, item);
            ASSERT_EQ(data::gBtrStat, 0) << "no transfer item";
            shell::StrToBytes(kTransferOut, rt::Field(item.name), 20);
            EXPECT_FALSE(categories::UpdateHimoku(item).failed());
            categories::CloseHimoku();
        });
        accounts::KouzaRec bank, post;
        bank.code = 1;
        bank.name = "bank";
        post.code = 2;
        post.name = "post";
        seedAccounts({bank, post});
        writeText(ledger() / "suitou.ini",
                  "[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
        openOnDesktop();
        clickControl(shell::gFrmMain->ImgMainTabIcon(1));
        auto* book = findForm<bankbook::frmSuitouK>("frmSuitouK");
        EXPECT_NE(book, nullptr);
        if (book != nullptr) {
            EXPECT_EQ(book->cboKouza.itemData(book->cboKouza.listIndex()), 0)
                << "not every account";
        }
        return book;
    }
    // A new line on row: the category typed and taken, then keys.
    void typeLine(bankbook::frmSuitouK& book, int32_t row, const char* category, const char* keys) {
        forms::FlexGrid& grid = book.grdSuitou;
        const int32_t himoku = bankbook::ColOf(bankbook::Col::Himoku);
        clickCell(grid, row, himoku);
        desktop().typeLetters(category);
        desktop().keys("Return");
        ASSERT_TRUE(pumpUntil([&] { return rt::Trim(grid.textMatrix(row, himoku)) == category; }))
            << "no category taken: cell " << grid.textMatrix(row, himoku) << ", list "
            << book.cboInput.text();
        desktop().keys(keys);
        desktop().quiet();
    }
    // Keys for the next box, once it is up and has them. A box (and the
    // transfer window) runs a loop of its own inside the click or key that
    // raised it: what the user does there is done from inside that loop.
    static void whenBox(const char* keys) {
        qtui::testing::whenReady(
            [] {
                QWidget* box = QApplication::activeModalWidget();
                return qobject_cast<QMessageBox*>(box) != nullptr && box->isVisible();
            },
            [keys] {
                if (desktop().activates(QApplication::activeModalWidget())) desktop().keys(keys);
            });
    }
    // Keys for the transfer window, once it is up and has them.
    void whenTransferWindow(const char* keys) {
        qtui::testing::whenReady(transferWindowUp, [this, keys] {
            if (desktop().activates(top(*forms::runtime().findForm("itiran3_frm"))))
                desktop().keys(keys);
        });
    }
    // A real click on a button of the program.
    void clickButton(forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr);
        const QPoint at = w->mapToGlobal(w->rect().center());
        desktop().clickAt(at.x(), at.y());
    }
    // The transfer window, once it is up.
    static bool transferWindowUp() {
        forms::Form* w = forms::runtime().findForm("itiran3_frm");
        return w != nullptr && w->loaded() && w->visible();
    }
    // The keys are in the grid or in its list, on the line's account cell.
    bool keysOnAccountCell(bankbook::frmSuitouK& book, int32_t row) {
        if (QApplication::activeModalWidget() != nullptr || !top(book)->isActiveWindow())
            return false;
        const bool inGrid =
            book.grdSuitou.hasFocus() || (book.cboInput.visible() && book.cboInput.hasFocus());
        return inGrid && book.grdSuitou.row() == row &&
               book.grdSuitou.col() == bankbook::ColOf(bankbook::Col::Kouza);
    }
    static std::string focusText(bankbook::frmSuitouK& book) {
        return book.activeControl() != nullptr ? book.activeControl()->name() : "nothing";
    }
    static std::string describe(const std::vector<desktoptest::StoredLine>& lines) {
        std::string s;
        for (const desktoptest::StoredLine& l : lines)
            s += "[kind " + std::to_string(l.kind) + ", category " + std::to_string(l.code1) +
                 ", account " + std::to_string(l.kouza) + ", " + std::to_string(l.amount) + " yen]";
        return s;
    }
};

class LeavingTheMonth : public UnfinishedLines, public ::testing::WithParamInterface<Row> {};

// Each row leaves a new line without its account and goes to the next month
// with a click: the month stays with the one message, answered by Return, the
// keys come back on the line's account cell (its list or the transfer
// window) and nothing is on file; a transfer window closed by Escape there
// leaves the keys on the cell, and the next try says it once more. With the
// account typed, the month is left and the line stored with it.
// Each row leaves a new line without its account and goes to the next month
// with a click: the month stays with the one message, answered by Return, the
// keys come back on the line's account cell (its list or the transfer
// window) and nothing is on file; a transfer window closed by Escape there
// leaves the keys on the cell, and the next try says it once more. With the
// account typed, the month is left and the line stored with it.
TEST_P(LeavingTheMonth, ALineThatNamesNoAccountHoldsTheMonthUntilItNamesOne) {
    const Row row = GetParam();
    bankbook::frmSuitouK* book = openBook();
    ASSERT_NE(book, nullptr);
    forms::FlexGrid& grid = book->grdSuitou;
    const int month = book->cboDate(0).listIndex();
    ASSERT_NO_FATAL_FAILURE(typeLine(*book, 1, row.category, row.keys));
    const int32_t kouza = bankbook::ColOf(bankbook::Col::Kouza);
    if (row.transfer) {
        whenTransferWindow("Escape");
        clickCell(grid, 1, kouza);
        ASSERT_TRUE(pumpUntil([] { return !transferWindowUp(); })) << "Escape kept the window";
    }

    // One try at the next month: the one message, answered by Return; the
    // transfer window that then comes up gets its keys.
    const auto leaveMonth = [&](int tries, const char* transferKeys) {
        SCOPED_TRACE("try " + std::to_string(tries));
        BoxWatch boxes;
        whenBox("Return");
        if (row.transfer) whenTransferWindow(transferKeys);
        ASSERT_NO_FATAL_FAILURE(clickButton(book->ssBtnMonth(1)));
        desktop().quiet();
        ASSERT_EQ(boxes.seen().size(), 1) << boxes.seen().join("|").toStdString();
        EXPECT_EQ(boxes.seen().front().toStdString(), kNoAccount);
        EXPECT_EQ(book->cboDate(0).listIndex(), month) << "the month was left";
        EXPECT_TRUE(storedLines().empty()) << describe(storedLines());
    };
    if (row.transfer) {
        ASSERT_NO_FATAL_FAILURE(leaveMonth(1, "Escape"));
        ASSERT_TRUE(pumpUntil([&] { return !transferWindowUp() && keysOnAccountCell(*book, 1); }))
            << "the keys are not on the account: row " << grid.row() << ", col " << grid.col()
            << " (account " << kouza << "), keys in " << focusText(*book);
        ASSERT_NO_FATAL_FAILURE(leaveMonth(2, row.mend));
    } else {
        ASSERT_NO_FATAL_FAILURE(leaveMonth(1, ""));
        ASSERT_TRUE(pumpUntil([&] { return keysOnAccountCell(*book, 1); }))
            << "the keys are not on the account: row " << grid.row() << ", col " << grid.col()
            << " (account " << kouza << "), keys in " << focusText(*book);
        desktop().lettersNext();
        desktop().keys(row.mend);
    }
    ASSERT_TRUE(pumpUntil([&] {
        return !transferWindowUp() && rt::Trim(grid.textMatrix(1, kouza)) == "bank";
    })) << "the account typed never went in";
    desktop().quiet();
    qtui::testing::Boxes boxes;
    ASSERT_NO_FATAL_FAILURE(clickButton(book->ssBtnMonth(1)));
    ASSERT_TRUE(pumpUntil([&] { return book->cboDate(0).listIndex() != month; }))
        << "the month stayed: " << boxes.seen().join("|").toStdString();
    const std::vector<desktoptest::StoredLine> stored = storedLines();
    ASSERT_EQ(stored.size(), row.stored.size()) << describe(stored);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].code1, row.stored[i].code1) << describe(stored);
        EXPECT_EQ(stored[i].kouza, row.stored[i].kouza) << describe(stored);
    }
}

desktoptest::StoredLine line(int16_t code1, int16_t kouza) {
    desktoptest::StoredLine l;
    l.code1 = code1;
    l.kouza = kouza;
    return l;
}

INSTANTIATE_TEST_SUITE_P(Lines, LeavingTheMonth,
                         ::testing::Values(Row{"a category, no amount, no account",
                                               "rice",
                                               "Escape",
                                               false,
                                               "b a n k Return",
                                               {line(1, 1)}},
                                           Row{"a category and an amount, no account",
                                               "rice",
                                               "1 0 0 0 Return",
                                               false,
                                               "b a n k Return",
                                               {line(1, 1)}},
                                           Row{"a transfer whose window was closed by Escape",
                                               kTransferOut,
                                               "5 0 0 0 Return",
                                               true,
                                               "Down Tab Down Down Return",
                                               {line(5, 1), line(6, 2)}}));

// The book is left (the main window closed by the window manager) while one
// line names no account and a transfer's window was closed by Escape: the
// close asks once; いいえ (Return) keeps the window with the keys on the first
// such line, はい (its letter) closes it and stores the finished line alone.
TEST_F(UnfinishedLines, ClosingAsksOnceAndStoresTheFinishedLinesAlone) {
    bankbook::frmSuitouK* book = openBook();
    ASSERT_NE(book, nullptr);
    forms::FlexGrid& grid = book->grdSuitou;
    const int32_t kouza = bankbook::ColOf(bankbook::Col::Kouza);
    ASSERT_NO_FATAL_FAILURE(typeLine(*book, 1, "rice", "1 5 0 0 Return"));
    clickCell(grid, 1, kouza);
    desktop().typeLetters("bank");
    desktop().keys("Return");
    ASSERT_TRUE(pumpUntil([&] { return rt::Trim(grid.textMatrix(1, kouza)) == "bank"; }));
    ASSERT_NO_FATAL_FAILURE(typeLine(*book, 2, "rice", "9 0 0 Return"));
    ASSERT_NO_FATAL_FAILURE(typeLine(*book, 3, kTransferOut, "2 0 0 0 Return"));
    whenTransferWindow("Escape");
    clickCell(grid, 3, kouza);
    ASSERT_TRUE(pumpUntil([] { return !transferWindowUp(); })) << "Escape kept the window";
    desktop().quiet();

    QWidget* main = top(*shell::gFrmMain);
    const auto close = [&](const char* answer) {
        BoxWatch boxes;
        ASSERT_TRUE(desktop().activates(main));
        whenBox(answer);
        desktop().keys("alt+F4");
        desktop().quiet();
        ASSERT_EQ(boxes.seen().size(), 1) << boxes.seen().join("|").toStdString();
        EXPECT_TRUE(boxes.seen().front().startsWith(QString::fromUtf8(kNoAccount)) &&
                    boxes.seen().front().contains(QString::fromUtf8(kLeaveThemOut)))
            << boxes.seen().front().toStdString();
    };
    ASSERT_NO_FATAL_FAILURE(close("Return"));
    ASSERT_TRUE(pumpUntil([&] { return keysOnAccountCell(*book, 2); }))
        << "the keys are not on the line: row " << grid.row() << ", col " << grid.col();
    EXPECT_TRUE(shell::gFrmMain != nullptr && shell::gFrmMain->loaded());
    EXPECT_TRUE(storedLines().empty()) << describe(storedLines());

    ASSERT_NO_FATAL_FAILURE(close("y"));
    ASSERT_TRUE(pumpUntil([] { return shell::gFrmMain == nullptr || !shell::gFrmMain->loaded(); }))
        << "the window stayed";
    const std::vector<desktoptest::StoredLine> stored = storedLines();
    ASSERT_EQ(stored.size(), 1u) << describe(stored);
    EXPECT_EQ(stored[0].code1, 1);
    EXPECT_EQ(stored[0].kouza, 1);
    EXPECT_EQ(stored[0].amount, 1500);
}

}  // namespace
}  // namespace unfinishedlines
