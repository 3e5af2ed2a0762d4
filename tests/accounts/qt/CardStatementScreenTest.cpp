// The card statement as the household reaches it: the bank book's payment
// line of a revolving card, clicked in its amount cell, opens the statement;
// what is deleted there and confirmed with OK stays deleted on file.
#include <gtest/gtest.h>

#include <QTest>

#include "accounts/CreMeisai_frm.h"
#include "accounts/Seam.h"
#include "accounts/basKouza.h"
#include "accounts/basRevoFile.h"
#include "accounts/basRevoRead.h"
#include "bankbook/frmSuitouK.h"
#include "data/basFile.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "platform/base/Date.h"
#include "tests/platform/qt/WindowInput.h"
#include "tests/support/ProgramScreen.h"

namespace {

using qtui::testing::pump;
using qtui::testing::settle;

constexpr int16_t kCard = 2;
constexpr int16_t kAccount = 1;

class CardStatementScreen : public testsupport::ProgramScreen {
  protected:
    CardStatementScreen() : ProgramScreen("card-statement-screen") {}

    void TearDown() override {
        if (accounts::theCreMeisai().loaded()) accounts::theCreMeisai().unload();
        ProgramScreen::TearDown();
    }

    // An account and a revolving card debited from it, before the program
    // opens the ledger.
    void seedCard() {
        data::gKakeiboPath = (tmp_ / "root/NubData5/kakeibo/kakeibo1/").string();
        data::OpenKouza();
        accounts::WriteKouzaRec(accounts::KouzaRec{0, kAccount, "みずほ", "", "", "", 0, 0, ""});
        ASSERT_EQ(data::gBtrStat, 0);
        data::CloseKouza();
        data::OpenCredit();
        accounts::CreditRec card;
        card.code = kCard;
        card.name = "JCB";
        card.kouza = kAccount;
        card.simeDay = 15;
        card.payMonth = 2;
        card.payDay = 10;
        card.revo = 1;
        ASSERT_EQ(accounts::seam::creditInsert(card), 0);
        data::CloseCredit();
        data::gFileState.reset();
        data::gKakeiboPath.clear();
    }

    // The month's revolving payment and fee, and the bank book's line that
    // debits them, in the year the program has open.
    void seedPayment(int32_t payDate) {
        accounts::OpenRevo();
        for (int16_t kind : {int16_t{0}, int16_t{1}}) {
            accounts::RevoLine line{kCard, payDate, kind, 0, kind == 0 ? 200000 : 1052, 0};
            accounts::WriteRevo(line);
            ASSERT_EQ(data::gBtrStat, 0);
        }
        data::OpenSuitou();
        data::SuitouLine bill;
        bill.date = payDate;
        bill.seqNo = 1;
        bill.kind = 2;
        bill.code1 = 7;
        bill.kouzaCode = kAccount;
        bill.creditCode = kCard;
        bill.kouzaName = "みずほ";
        bill.amount = 201052;
        data::WriteSuitou(bill);
        ASSERT_EQ(data::gBtrStat, 0);
    }

    static std::pair<int32_t, int32_t> revoOnFile(int32_t payDate) {
        accounts::RevoLine pay{kCard, payDate, 0, 0, -1, 0};
        accounts::RevoLine fee{kCard, payDate, 1, 0, -1, 0};
        accounts::FncRevoMeisai(kCard, payDate, payDate, pay, fee);
        return {pay.Kingaku, fee.Kingaku};
    }

    // Leaves the month and comes back, so the book reads it from the files.
    void reloadMonth(bankbook::frmSuitouK& book) {
        const bool first = book.cboDate(0).listIndex() == 0;
        clickControl(book.ssBtnMonth(first ? 1 : 0));
        clickControl(book.ssBtnMonth(first ? 0 : 1));
    }

    void clickCell(bankbook::frmSuitouK& book, int32_t row, bankbook::Col c) {
        const forms::CellBox box = book.grdSuitou.cellRect(row, bankbook::ColOf(c));
        qtui::testing::clickInWindow(viewOf(book.grdSuitou),
                                     {(box.left + box.width / 2) / forms::kTwipsPerPixel,
                                      (box.top + box.height / 2) / forms::kTwipsPerPixel});
    }

    void doubleClickCell(forms::FlexGrid& grid, int32_t row, int32_t col) {
        const forms::CellBox box = grid.cellRect(row, col);
        QWidget* w = viewOf(grid);
        ASSERT_NE(w, nullptr);
        QWindow* win = w->window()->windowHandle();
        ASSERT_NE(win, nullptr);
        const QPoint at = win->mapFromGlobal(
            w->mapToGlobal(QPoint((box.left + box.width / 2) / forms::kTwipsPerPixel,
                                  (box.top + box.height / 2) / forms::kTwipsPerPixel)));
        QTest::mouseDClick(win, Qt::LeftButton, Qt::NoModifier, at);
        settle(50);
    }
};

// The household deletes the revolving payment and fee of a month with
// 一行削除, confirms with OK, and opens the statement again: they are gone,
// from the window, from the bank book's line and from the file.
TEST_F(CardStatementScreen, RevolvingLinesDeletedWithOkStayDeleted) {
    seedCard();
    openFromLedgerChoice();
    clickControl(shell::gFrmMain->ImgMainTabIcon(1));
    auto* book = dynamic_cast<bankbook::frmSuitouK*>(forms::runtime().findForm("frmSuitouK"));
    ASSERT_NE(book, nullptr);
    ASSERT_TRUE(book->visible());
    const int32_t payDate = book->mKikanFrom + 9;
    seedPayment(payDate);
    reloadMonth(*book);
    ASSERT_EQ(book->mLineCnt, 1);
    ASSERT_EQ(book->grdSuitou.textMatrix(1, bankbook::ColOf(bankbook::Col::Sisyutu)), "201,052");

    accounts::CreMeisai_frm& statement = accounts::theCreMeisai();
    clickCell(*book, 1, bankbook::Col::Sisyutu);
    ASSERT_TRUE(statement.visible());
    ASSERT_EQ(statement.lblTotal.caption(), "201,052");
    doubleClickCell(statement.grdList2, 1, 6);
    QTest::keyClick(viewOf(statement.grdList2)->window()->windowHandle(), Qt::Key_Escape);
    settle(30);
    qtui::testing::Boxes boxes;
    boxes.expect("OK");
    clickControl(statement.Btn(0));
    EXPECT_EQ(statement.lblTotal.caption(), "0");
    clickControl(statement.Btn(2));
    EXPECT_FALSE(statement.loaded());
    EXPECT_EQ(book->grdSuitou.textMatrix(1, bankbook::ColOf(bankbook::Col::Sisyutu)), "0");
    EXPECT_EQ(revoOnFile(payDate), std::make_pair(-1, -1));

    boxes.expect("はい");  // the bank book keeps its changed line
    reloadMonth(*book);
    ASSERT_EQ(book->mLineCnt, 1);
    EXPECT_EQ(book->mLines[1].amount, 0);
    clickCell(*book, 1, bankbook::Col::Sisyutu);
    ASSERT_TRUE(statement.visible());
    EXPECT_EQ(statement.lblTotal.caption(), "0");
    EXPECT_EQ(statement.grdList2.textMatrix(0, 6), "0");
    EXPECT_EQ(statement.grdList2.textMatrix(1, 6), "0");
    clickControl(statement.Btn(1));
    EXPECT_TRUE(boxes.seen().contains("支払い項目を削除します"))
        << boxes.seen().join("|").toStdString();
}

}  // namespace
