// The bank book as a user reaches it: the program's own registrations on a
// test ledger, the Qt backend (offscreen), and Qt mouse events only: the tab
// of the main window opens the view, ">" moves to the next month, a transfer
// gets its accounts in the transfer window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <string>
#include <vector>

#include "accounts/CreMeisai_frm.h"
#include "accounts/SetKouza_Frm.h"
#include "accounts/basCredit.h"
#include "accounts/basKouza.h"
#include "accounts/itiran3_frm.h"
#include "bankbook/frmSuitouK.h"
#include "data/basFile.h"
#include "platform/base/Date.h"
#include "shell/basModalShow.h"
#include "shell/basString.h"
#include "shell/frmNumpad.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/platform/qt/WindowInput.h"
#include "tests/support/ProgramScreen.h"

namespace {

using qtui::testing::click;
using qtui::testing::pump;
using qtui::testing::settle;

class BankBookEvents : public testsupport::ProgramScreen {
  protected:
    BankBookEvents() : ProgramScreen("bankbook-events") {}

    // The program as it starts, on the first ledger, with the bank book's tab.
    bankbook::frmSuitouK* openBook() {
        openFromLedgerChoice();
        if (shell::gFrmMain == nullptr) return nullptr;
        clickControl(shell::gFrmMain->ImgMainTabIcon(1));
        return findForm<bankbook::frmSuitouK>("frmSuitouK");
    }

    // The grid takes the input, as its option button sets it; amounts are
    // typed into their cells, the calculator switched off by its icon.
    void chooseGridInput(bankbook::frmSuitouK& book) {
        clickControl(book.optInputMode(0));
        ASSERT_EQ(book.inputMode(), 0);
        if (book.imgEditT(0).visible()) clickControl(book.imgEditT(0));
        ASSERT_EQ(shell::gCalcFlg, 0);
    }
    // A category typed into the row's pick list and taken with Enter.
    void enterCategory(bankbook::frmSuitouK& book, int32_t row, const QString& name) {
        clickCell(book, row, bankbook::Col::Himoku);
        ASSERT_TRUE(book.cboInput.visible());
        type(name);
        key(Qt::Key_Return);
    }
    void clickCell(bankbook::frmSuitouK& book, int32_t row, bankbook::Col c) {
        clickGridCell(book, row, bankbook::ColOf(c));
    }
    void clickGridCell(bankbook::frmSuitouK& book, int32_t row, int32_t col) {
        const forms::CellBox box = book.grdSuitou.cellRect(row, col);
        qtui::testing::clickInWindow(viewOf(book.grdSuitou),
                                     {(box.left + box.width / 2) / forms::kTwipsPerPixel,
                                      (box.top + box.height / 2) / forms::kTwipsPerPixel});
    }

    // A line typed into a row: category, expense, account, then its date.
    void typeLine(bankbook::frmSuitouK& book, int32_t row, int32_t amount, const char* account,
                  int32_t date) {
        clickCell(book, row, bankbook::Col::Himoku);
        type("食費");
        key(Qt::Key_Return);
        type(QString::number(amount));
        key(Qt::Key_Return);
        clickCell(book, row, bankbook::Col::Kouza);
        type(QString::fromUtf8(account));
        key(Qt::Key_Return);
        clickCell(book, row, bankbook::Col::Tuki);
        type(QString::number(rt::Month(date)));
        key(Qt::Key_Return);
        type(QString::number(rt::Day(date)));
        key(Qt::Key_Return);
        key(Qt::Key_Escape);
    }
    std::vector<std::string> balancesShown(bankbook::frmSuitouK& book, int32_t rows) {
        std::vector<std::string> shown;
        for (int32_t r = 1; r <= rows; ++r)
            shown.push_back(book.grdSuitou.textMatrix(r, bankbook::ColOf(bankbook::Col::Zandaka)));
        return shown;
    }
};

TEST_F(BankBookEvents, TheSecondTabShowsTheBankBookAndTheNextMonthButtonMovesOn) {
    openFromLedgerChoice();
    ASSERT_TRUE(shell::gFrmMain->visible());

    clickControl(shell::gFrmMain->ImgMainTabIcon(1));
    auto* book = dynamic_cast<bankbook::frmSuitouK*>(forms::runtime().findForm("frmSuitouK"));
    ASSERT_NE(book, nullptr);
    EXPECT_TRUE(book->visible());
    EXPECT_EQ(book->caption(), "口座・通帳 - わが家の家計簿");
    EXPECT_EQ(book->cboKouza.list(0), "全口座");
    const int month = book->cboDate(0).listIndex();
    ASSERT_GE(month, 0);
    ASSERT_LT(month, 11);
    const int16_t loaded = book->mKikanNo;

    clickControl(book->ssBtnMonth(1));
    EXPECT_EQ(book->cboDate(0).listIndex(), month + 1);
    EXPECT_EQ(book->mKikanNo, loaded + 1);
    EXPECT_EQ(book->grdSuitou.rows(), 30);
    EXPECT_EQ(book->grdSuitou.textMatrix(0, 3), "費目");
}

TEST_F(BankBookEvents, ALineTypedInTheGridIsKeptWhenTheMonthIsLeft) {
    seedFood(0);
    seedAccounts({{0, 1, "普通", "", "", "", 0, 0, ""}});
    bankbook::frmSuitouK* book = openBook();
    ASSERT_NE(book, nullptr);
    qtui::testing::Boxes boxes;
    ASSERT_NO_FATAL_FAILURE(chooseGridInput(*book));
    ASSERT_NO_FATAL_FAILURE(enterCategory(*book, 1, "食費"));
    EXPECT_EQ(book->grdSuitou.textMatrix(1, bankbook::ColOf(bankbook::Col::Himoku)), "食費");
    ASSERT_EQ(book->grdSuitou.col(), bankbook::ColOf(bankbook::Col::Sisyutu));
    ASSERT_TRUE(book->grdSuitou.isEditing());
    type("1500");
    key(Qt::Key_Return);
    EXPECT_EQ(book->grdSuitou.textMatrix(1, bankbook::ColOf(bankbook::Col::Sisyutu)), "1,500");
    const int32_t i = book->grdSuitou.rowData(1);
    ASSERT_GT(i, 0);
    EXPECT_EQ(book->mLines[static_cast<std::size_t>(i)].amount, 1500);
    EXPECT_NE(book->mLines[static_cast<std::size_t>(i)].date, 0);
    clickCell(*book, 1, bankbook::Col::Kouza);
    type("普通");
    key(Qt::Key_Return);

    boxes.expect("はい");
    clickControl(book->ssBtnMonth(1));
    clickControl(book->ssBtnMonth(0));
    ASSERT_EQ(book->mLineCnt, 1);
    EXPECT_EQ(book->mLines[1].amount, 1500);
    EXPECT_EQ(book->mLines[1].code1, 1);
    EXPECT_EQ(book->mLines[1].kouzaCode, 1);
}

// A card bill already in the month is refused with its box; the line stays
// empty with the cursor on its category, and no calculator opens for the
// amount of a line that has none.
TEST_F(BankBookEvents, ACardBillEnteredTwiceOpensNoCalculatorOnTheRefusedLine) {
    seedAccounts({{0, 1, "普通", "", "", "", 0, 0, ""}});
    writeText(ledger() / "suitou.ini", "[電卓]\r\n使用=1\r\n");
    openFromLedgerChoice();
    accounts::CreditRec card;
    card.name = "Aカード";
    card.kouza = 1;
    card.simeDay = 25;
    card.payMonth = 2;
    card.payDay = 15;  // one payment day in any month, whatever its holidays
    ASSERT_EQ(accounts::AddCredit(card, false), 0);
    clickControl(shell::gFrmMain->ImgMainTabIcon(1));
    auto* book = findForm<bankbook::frmSuitouK>("frmSuitouK");
    ASSERT_NE(book, nullptr);
    ASSERT_NE(shell::gCalcFlg, 0);
    qtui::testing::Boxes boxes;
    ASSERT_NO_FATAL_FAILURE(chooseGridInput(*book));
    ASSERT_NO_FATAL_FAILURE(enterCategory(*book, 1, "Aカード支払"));
    const int32_t first = book->grdSuitou.rowData(1);
    ASSERT_GT(first, 0) << boxes.seen().join("|").toStdString();
    ASSERT_EQ(book->mLines[static_cast<std::size_t>(first)].code1, 7);
    // The bill's amount is its statement's, which opens for it: closed.
    accounts::CreMeisai_frm& statement = accounts::theCreMeisai();
    if (statement.loaded() && statement.visible())
        QTest::keyClick(viewOf(statement.grdList2)->window()->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(
        qtui::testing::pumpUntil([&] { return !statement.loaded() || !statement.visible(); }));
    ASSERT_FALSE(shell::theNumpad().loaded() && shell::theNumpad().visible());
    ASSERT_NO_FATAL_FAILURE(enterCategory(*book, 2, "Aカード支払"));
    ASSERT_FALSE(boxes.seen().isEmpty());
    EXPECT_EQ(boxes.seen().last().toStdString(), "すでに記入されているクレジットです");
    settle(50);
    EXPECT_FALSE(shell::theNumpad().loaded() && shell::theNumpad().visible())
        << "the calculator opened on the refused line";
    EXPECT_EQ(book->grdSuitou.row(), 2);
    EXPECT_EQ(book->grdSuitou.col(), bankbook::ColOf(bankbook::Col::Himoku));
    EXPECT_EQ(book->grdSuitou.textMatrix(2, bankbook::ColOf(bankbook::Col::Himoku)), "");
    const int32_t second = book->grdSuitou.rowData(2);
    EXPECT_TRUE(second <= 0 || book->mLines[static_cast<std::size_t>(second)].code1 == 0);
}

// A month whose save writes no line at all must still be left: the month
// buttons, with the deleted line gone from the file.
TEST_F(BankBookEvents, AMonthWhoseSaveWritesNoLineCanBeLeft) {
    seedFood(0);
    seedAccounts({{0, 1, "普通", "", "", "", 0, 0, ""}});
    bankbook::frmSuitouK* book = openBook();
    ASSERT_NE(book, nullptr);
    qtui::testing::Boxes boxes;
    ASSERT_NO_FATAL_FAILURE(chooseGridInput(*book));
    const int16_t month = book->mKikanNo;
    clickCell(*book, 1, bankbook::Col::Himoku);
    type("食費");
    key(Qt::Key_Return);
    type("800");
    key(Qt::Key_Return);
    clickCell(*book, 1, bankbook::Col::Kouza);
    type("普通");
    key(Qt::Key_Return);
    boxes.expect("はい");
    clickControl(book->ssBtnMonth(1));
    clickControl(book->ssBtnMonth(0));
    ASSERT_EQ(book->mKikanNo, month);
    ASSERT_EQ(book->mLineCnt, 1);

    // The month's only line, and the latest on file, deleted by its row mark
    // and the Delete key.
    clickGridCell(*book, 1, 0);
    key(Qt::Key_Delete);
    ASSERT_EQ(book->mLines[1].rowState, data::kRowDeleted);
    boxes.expect("はい");
    clickControl(book->ssBtnMonth(1));
    EXPECT_EQ(book->mKikanNo, month + 1) << "the deleted line's month cannot be left";
    clickControl(book->ssBtnMonth(0));
    ASSERT_EQ(book->mKikanNo, month);
    EXPECT_EQ(book->mLineCnt, 0) << "the deleted line is still on file";

    // A row with a date and no category is not stored and does not hold the
    // month either.
    clickCell(*book, 1, bankbook::Col::Tuki);
    type(QString::number(rt::Month(book->mKikanFrom)));
    key(Qt::Key_Return);
    type(QString::number(rt::Day(book->mKikanFrom)));
    key(Qt::Key_Return);
    const int32_t i = book->grdSuitou.rowData(1);
    ASSERT_GT(i, 0);
    ASSERT_EQ(book->mLines[static_cast<std::size_t>(i)].date, book->mKikanFrom);
    boxes.expect("はい");
    clickControl(book->ssBtnMonth(1));
    EXPECT_EQ(book->mKikanNo, month + 1) << "a dated row without a category holds the month";
    EXPECT_TRUE(boxes.seen().filter("保存できません").isEmpty())
        << boxes.seen().join("|").toStdString();
}

// A transfer typed in the grid gets its two accounts in the transfer window;
// both halves are on file once the month is left.
TEST_F(BankBookEvents, ATransferEnteredThroughTheTransferWindowKeepsBothHalves) {
    seedAccounts({{0, 1, "普通", "", "", "", 0, 0, ""}, {0, 2, "給与口座", "", "", "", 0, 0, ""}});
    bankbook::frmSuitouK* book = openBook();
    ASSERT_NE(book, nullptr);
    qtui::testing::Boxes boxes;
    ASSERT_NO_FATAL_FAILURE(chooseGridInput(*book));
    ASSERT_NO_FATAL_FAILURE(enterCategory(*book, 1, "口座振替（出金）"));
    ASSERT_EQ(book->grdSuitou.textMatrix(1, bankbook::ColOf(bankbook::Col::Himoku)),
              "口座振替（出金）");
    ASSERT_EQ(book->grdSuitou.col(), bankbook::ColOf(bankbook::Col::Sisyutu));
    type("5000");
    key(Qt::Key_Return);

    accounts::itiran3_frm& picker = accounts::theItiran3();
    bool answered = false;
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        qtui::FormWindow* window = backend_->windowOf(picker);
        if (!picker.visible() || window == nullptr || !window->window()->isVisible()) return;
        timer->stop();
        timer->deleteLater();
        // From the first account to the last, by keys: the first list has
        // the focus, Tab gives it to the second.
        QWidget* dialog = window->window();
        qtui::testing::press(dialog, Qt::Key_Home);
        qtui::testing::press(dialog, Qt::Key_Tab);
        qtui::testing::press(dialog, Qt::Key_End);
        settle(20);
        answered = true;
        clickControl(picker.Btn(0));
    });
    timer->start();
    clickCell(*book, 1, bankbook::Col::Kouza);
    settle(100);
    ASSERT_TRUE(answered);
    EXPECT_EQ(book->grdSuitou.textMatrix(1, bankbook::ColOf(bankbook::Col::Kouza)), "普通");
    EXPECT_EQ(book->grdSuitou.textMatrix(2, bankbook::ColOf(bankbook::Col::Kouza)), "給与口座");
    EXPECT_EQ(book->grdSuitou.textMatrix(2, bankbook::ColOf(bankbook::Col::Syunyu)), "5,000");

    boxes.expect("はい");
    clickControl(book->ssBtnMonth(1));
    clickControl(book->ssBtnMonth(0));
    ASSERT_EQ(book->mLineCnt, 2);
    const data::SuitouLine& a = book->mLines[1];
    const data::SuitouLine& b = book->mLines[2];
    EXPECT_EQ(a.amount, 5000);
    EXPECT_EQ(b.amount, 5000);
    EXPECT_EQ(a.sourceCode, b.sourceCode);
    EXPECT_NE(a.sourceCode, 0);
    EXPECT_EQ(a.kouzaCode + b.kouzaCode, 3);
    EXPECT_EQ(a.code1 + b.code1, 11);
}

// With one account shown, a deposit or withdrawal of the other account kind
// is refused in the program's ordinary box: it does not hold the modal flag
// by which the main window refuses to close under a system box.
TEST_F(BankBookEvents, AnAccountKindRefusalIsAnOrdinaryBox) {
    seedAccounts({{0, 1, "普通", "", "", "", 0, 0, ""}, {1, 3, "財形", "", "", "", 0, 0, ""}});
    bankbook::frmSuitouK* book = openBook();
    ASSERT_NE(book, nullptr);
    ASSERT_NO_FATAL_FAILURE(chooseGridInput(*book));
    struct Shown {
        QString text, title;
        int16_t modalFlag = -1;
    };
    std::vector<Shown> shown;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible()) return;
        shown.push_back({box->text(), box->windowTitle(), shell::GetModalFlag()});
        box->buttons().value(0)->click();
    });
    poll.start();
    struct Case {
        const char* account;
        const char* category;
        const char* refusal;
    };
    const Case cases[] = {
        {"財形", "口座引出し",
         "財形 は資産口座なので「口座引出し」「口座預入れ」は入力できません。"},
        {"普通", "資産口座預入れ",
         "普通 は通常口座なので「資産口座引出し」「資産口座預入れ」は入力できません。"},
    };
    // Taken with Enter or with a click on the open list: told once either
    // way, though the click also moves the cursor on.
    for (const bool byMouse : {false, true})
        for (const Case& c : cases) {
            shown.clear();
            for (int n = 0; n < book->cboKouza.listCount(); ++n)
                if (rt::Trim(book->cboKouza.list(n)) == c.account) book->cboKouza.setListIndex(n);
            ASSERT_EQ(rt::Trim(book->cboKouza.text()), c.account);
            clickCell(*book, 1, bankbook::Col::Himoku);
            ASSERT_TRUE(book->cboInput.visible()) << c.category;
            type(QString::fromUtf8(c.category));
            if (byMouse) {
                ASSERT_TRUE(book->cboInput.dropped()) << c.category;
                QWidget* list = qtui::testing::openList();
                ASSERT_NE(list, nullptr) << c.category;
                click(list, {10, 5});
            } else {
                key(Qt::Key_Return);
            }
            ASSERT_EQ(shown.size(), 1u) << c.category << (byMouse ? " by mouse" : " by Enter");
            EXPECT_TRUE(shown[0].text.startsWith(QString::fromUtf8(c.refusal)))
                << shown[0].text.toStdString();
            EXPECT_EQ(shown[0].title.toStdString(), forms::App().title);
            EXPECT_EQ(shown[0].modalFlag, 0) << c.category;
            const int32_t i = book->grdSuitou.rowData(1);
            EXPECT_TRUE(i <= 0 || book->mLines[static_cast<std::size_t>(i)].code1 == 0)
                << c.category;
            key(Qt::Key_Escape);
        }
}

// "<<追加>>" of the account cell opens the real account register with the
// typed name; the account registered there goes into the row.
TEST_F(BankBookEvents, AnAccountAddedFromTheAccountCellGoesIntoTheRow) {
    seedFood(0);
    seedAccounts({{0, 1, "普通", "", "", "", 0, 0, ""}});
    bankbook::frmSuitouK* book = openBook();
    ASSERT_NE(book, nullptr);
    ASSERT_NO_FATAL_FAILURE(chooseGridInput(*book));
    clickCell(*book, 1, bankbook::Col::Himoku);
    type("食費");
    key(Qt::Key_Return);
    type("700");
    key(Qt::Key_Return);
    clickCell(*book, 1, bankbook::Col::Kouza);
    ASSERT_TRUE(book->cboInput.visible());
    type("貯金");
    ASSERT_EQ(book->cboInput.listCount(), 1);
    ASSERT_EQ(book->cboInput.list(0), "<<追加>>");

    accounts::SetKouza_Frm& reg = accounts::theSetKouzaFrm();
    bool registered = false;
    qtui::testing::whenModal<QWidget>([&](QWidget*) {
        EXPECT_EQ(reg.caption(), "口座設定");
        EXPECT_EQ(reg.txt(0).text(), "貯金");
        qtui::FormWindow* w = backend_->windowOf(reg);
        ASSERT_NE(w, nullptr);
        QWidget* add = w->viewOf(reg.Btn(3));
        qtui::testing::click(add, add->rect().center());
        settle(30);
        registered = reg.List.listCount() == 2;
        QWidget* close = w->viewOf(reg.Btn(1));
        qtui::testing::click(close, close->rect().center());
    });
    key(Qt::Key_Return);
    settle(100);
    ASSERT_TRUE(registered);
    EXPECT_FALSE(reg.loaded());
    const int32_t i = book->grdSuitou.rowData(1);
    ASSERT_GT(i, 0);
    const data::SuitouLine& line = book->mLines[static_cast<std::size_t>(i)];
    EXPECT_EQ(rt::Trim(line.kouzaName), "貯金");
    EXPECT_EQ(line.kouzaCode, 2);
    EXPECT_EQ(book->grdSuitou.textMatrix(1, bankbook::ColOf(bankbook::Col::Kouza)), "貯金");
    EXPECT_EQ(book->grdSuitou.textMatrix(1, bankbook::ColOf(bankbook::Col::Sisyutu)), "700");
    EXPECT_EQ(book->grdSuitou.textMatrix(1, bankbook::ColOf(bankbook::Col::Zandaka)), "-700");
}

// A line typed into a row inserted above an earlier one runs its balance in
// the order the rows show, as the month shows them once it is loaded again.
TEST_F(BankBookEvents, RunningBalancesFollowTheRowsOnScreen) {
    seedFood(0);
    seedAccounts({{0, 1, "普通", "", "", "", 0, 0, ""}});
    bankbook::frmSuitouK* book = openBook();
    ASSERT_NE(book, nullptr);
    qtui::testing::Boxes boxes;
    ASSERT_NO_FATAL_FAILURE(chooseGridInput(*book));
    // Two days of one calendar month within the period, so that a month and
    // a day name each.
    const int32_t early = book->mKikanFrom;
    const int32_t late =
        std::min(book->mKikanTo, rt::DateSerial(rt::Year(early), rt::Month(early) + 1, 0));
    ASSERT_GT(late, early);
    typeLine(*book, 1, 800, "普通", late);
    ASSERT_EQ(book->grdSuitou.textMatrix(1, bankbook::ColOf(bankbook::Col::Zandaka)), "-800");
    clickGridCell(*book, 1, 0);
    clickControl(book->imgEditT(3));
    ASSERT_EQ(book->grdSuitou.rowData(1), 0) << "no row was inserted above the line";
    typeLine(*book, 1, 500, "普通", early);
    ASSERT_GT(book->grdSuitou.rowData(1), book->grdSuitou.rowData(2));
    for (int32_t r = 1; r <= 2; ++r)
        ASSERT_EQ(book->mLines[static_cast<std::size_t>(book->grdSuitou.rowData(r))].date,
                  r == 1 ? early : late)
            << r;
    const std::vector<std::string> expected = {"-500", "-1,300"};
    EXPECT_EQ(balancesShown(*book, 2), expected);

    boxes.expect("はい");
    clickControl(book->ssBtnMonth(1));
    clickControl(book->ssBtnMonth(0));
    ASSERT_EQ(book->mLineCnt, 2);
    EXPECT_EQ(balancesShown(*book, 2), expected) << "after loading the month again";
}

// The icons of the tool strip and the edit strip sink while pressed, rise
// again, and keep the hover border where the mouse went.
TEST_F(BankBookEvents, StripIconsShowTheirPressedFaceAndHover) {
    bankbook::frmSuitouK* book = openBook();
    ASSERT_NE(book, nullptr);
    forms::Image& list = book->imgEditT(5).visible() ? book->imgEditT(5) : book->imgEditF(5);
    for (forms::Image* icon : {&book->imgToolIcon(2), &list}) {
        QWidget* view = viewOf(*icon);
        ASSERT_NE(view, nullptr) << icon->name();
        QWindow* win = view->window()->windowHandle();
        const QPoint centre = win->mapFromGlobal(view->mapToGlobal(view->rect().center()));
        const int32_t up = icon->left();
        QTest::mouseMove(win, centre);
        QTest::mousePress(win, Qt::LeftButton, {}, centre);
        settle(20);
        const int32_t down = icon->left();
        QTest::mouseRelease(win, Qt::LeftButton, {}, centre);
        settle(50);
        EXPECT_GT(down, up) << icon->name();
        EXPECT_EQ(icon->left(), up) << icon->name();
    }
    EXPECT_EQ(book->toolHover(), 2);
    EXPECT_EQ(book->editHover(), 5);
}

}  // namespace
