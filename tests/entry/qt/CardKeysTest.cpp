// The entry card by keys alone: it opens with the keys in the amount, Tab
// runs down the line's fields to the buttons and on round the card, and
// every stop on the way is drawn as the one with the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWindow>

#include <string>
#include <vector>

#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "entry/frmSuitouDialog.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/ProgramScreen.h"

namespace {

using cashbook::ColOf;
using cashbook::Item;

class CardKeys : public testsupport::ProgramScreen {
  protected:
    CardKeys() : ProgramScreen("entry-card-keys") {}

    void SetUp() override {
        ProgramScreen::SetUp();
        writeText(ledger() / "suitou.ini",
                  "[出納帳]\r\n表示=0\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
        seedFood();
        answerEveryBox();
    }

    // The card on a new line of the cash book, from a double-click in card
    // input mode.
    entry::frmSuitouDialog& openCard() {
        startOnCashBook();
        clickControl(book_->optInputMode(1));
        const forms::CellBox box = book_->grdSuitou.cellRect(1, ColOf(Item::Himoku));
        QWidget* grid = viewOf(book_->grdSuitou);
        const QPoint at((box.left + box.width / 2) / forms::kTwipsPerPixel,
                        (box.top + box.height / 2) / forms::kTwipsPerPixel);
        QWindow* win = grid->window()->windowHandle();
        QTest::mouseDClick(win, Qt::LeftButton, Qt::NoModifier,
                           win->mapFromGlobal(grid->mapToGlobal(at)));
        qtui::testing::settle(40);
        return entry::theSuitouDialog();
    }

    // Where a stop shows its focus, in its window: the control itself, and
    // for a use-by stepper the date boxes it moves, which light up for it.
    QRect shownFocusArea(entry::frmSuitouDialog& card, forms::Control& c) {
        const auto area = [&](forms::Control& of) {
            QWidget* v = viewOf(of);
            return v == nullptr ? QRect() : QRect(v->mapTo(v->window(), QPoint(0, 0)), v->size());
        };
        QRect r = area(c);
        if (c.name() == "scrPullDate") r |= area(card.txtPullDate(0)) | area(card.txtPullDate(1));
        return r;
    }
    QImage windowPicture(entry::frmSuitouDialog& card) {
        return backend_->windowOf(card)->window()->grab().toImage().convertToFormat(
            QImage::Format_RGB32);
    }
};

TEST_F(CardKeys, OpensInTheAmountAndTabRunsDownTheFieldsShowingEachStop) {
    entry::frmSuitouDialog& card = openCard();
    ASSERT_TRUE(card.visible());
    EXPECT_EQ(card.activeControl(), &card.txtKingaku)
        << (card.activeControl() ? card.activeControl()->name() : "nothing");
    // The kind chosen last stays the kind's one stop.
    const std::int16_t kind = card.kindOption();
    const std::vector<forms::Control*> expected = {
        &card.txtKingaku,     &card.cboCredit,  &card.cboBikou,   &card.scrPullDate(0),
        &card.scrPullDate(1), &card.txtRyo,     &card.cboTani,    &card.cboPack,
        &card.txtPackNum,     &card.cmdEdit(0), &card.cmdEdit(1), &card.cmdEdit(2),
        &card.cboDate(0),     &card.cmdDate(0), &card.cmdDate(1), &card.opt(kind),
        &card.treTekiyou,     &card.btnHensyu,  &card.btnPrint,   &card.cmdCloseTree,
        &card.txtKingaku};
    const auto named = [](forms::Control* c) {
        return c == nullptr ? std::string("nothing")
                            : c->name() + (c->index() >= 0 ? "(" + std::to_string(c->index()) + ")"
                                                           : std::string());
    };
    std::string seen = named(card.activeControl());
    for (std::size_t i = 1; i < expected.size(); ++i) {
        forms::Control* at = card.activeControl();
        ASSERT_NE(at, nullptr) << seen;
        const QRect area = shownFocusArea(card, *at);
        const QImage focused = windowPicture(card).copy(area);
        key(Qt::Key_Tab);
        ASSERT_NE(card.activeControl(), at) << "Tab stayed on " << named(at);
        seen += " > " + named(card.activeControl());
        EXPECT_TRUE(windowPicture(card).copy(area) != focused)
            << named(at) << " looks the same with the focus and without it";
        ASSERT_TRUE(card.visible()) << seen;
    }
    std::string wanted = named(expected.front());
    for (std::size_t i = 1; i < expected.size(); ++i) wanted += " > " + named(expected[i]);
    EXPECT_EQ(seen, wanted);
    EXPECT_TRUE(boxTexts_.isEmpty()) << boxTexts_.join("|").toStdString();
}

}  // namespace
