// What the user types and chooses is what the ledger stores, with the X
// server's pointer and keys under a window manager: an amount that is no
// number is refused and never stored as 0; the category list closed without
// a choice leaves a card purchase's card and plan alone; a changed purchase
// leaves another line's card cell to open its list on the first click; a
// plan follows its purchase to another day or card. Each line is read back
// from the files.
#include <gtest/gtest.h>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "accounts/basRevoFile.h"
#include "accounts/basRevoWork.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouBook.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basSuitouFile.h"
#include "entry/frmSuitouDialog.h"
#include "platform/base/Date.h"
#include "shell/basString.h"
#include "tests/apps/ledgrix/desktop/DesktopScreen.h"
#include "tests/support/LedgerCheck.h"

namespace typedisstored {
namespace {

using cashbook::ColOf;
using cashbook::Item;
using qtui::testing::pumpUntil;

constexpr int16_t kCard = 1;       // closes on the 15th, pays the 27th of the next month
constexpr int16_t kRevoCard = 2;   // takes revolving purchases
constexpr int16_t kRevoCard2 = 3;  // takes revolving purchases too
constexpr int16_t kRice = 1;
constexpr int32_t kAmount = 10000;

enum class Kind { Cash, Instalments, Revolving };

class TypedIsStored : public desktoptest::DesktopScreen {
  protected:
    TypedIsStored() : DesktopScreen("typed-is-stored") {}

    void SetUp() override {
        DesktopScreen::SetUp();
        // Names the X server's keys can type.
        seedCategories({{1, 0, kRice, 0, 0, 1, "rice", "rice"}});
        seedAccounts({{0, 1, "bank", "", "", "", 0, 0, ""}});
        inLedger([] {
            data::OpenCredit();
            storeCard(kCard, "card-a", 0);
            storeCard(kRevoCard, "card-b", 1);
            storeCard(kRevoCard2, "card-c", 1);
            data::CloseCredit();
        });
        // The month view, direct entry, amounts typed (no calculator).
        writeText(ledger() / "suitou.ini",
                  "[出納帳]\r\n表示=0\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    }

    static void storeCard(int16_t code, const char* name, int16_t revolving) {
        data::CreditRec& c = data::gCreditBlk.Rec;
        c = data::CreditRec{};
        c.code = code;
        shell::StrToBytes(name, rt::Field(c.name), 20);
        c.kouza = 1;
        c.simeDay = 15;
        c.payMonth = 2;
        c.payDay = 27;
        c.revoFlg = revolving;
        data::gCreditBlk.KeyNo = 0;
        ASSERT_FALSE(data::WriteCredit().failed());
    }

    // The program on the cash book, its files open.
    void start() {
        openOnDesktop();
        book_ = findForm<cashbook::frmSuitouG>("frmSuitouG");
        ASSERT_NE(book_, nullptr);
    }

    // A purchase of rice as a former save left it, written into the
    // program's open files: the line and what its kind hangs on it (three
    // instalments of a plan started a month after its first payment date).
    static void storePurchase(Kind kind, int32_t date, int32_t amount) {
        data::SuitouLine l;
        cashbook::SuitouBook::NewLine(l);
        l.date = date;
        l.seqNo = 1;
        l.kind = 1;
        l.code1 = kRice;
        l.amount = amount;
        l.cashFlg = 1;
        l.creditCode = kind == Kind::Cash ? 0 : kind == Kind::Revolving ? kRevoCard : kCard;
        l.revoFlg = kind == Kind::Revolving ? 1 : 0;
        data::gSuitouBlk.KeyNo = 5;
        data::WriteSuitou(l);
        ASSERT_EQ(data::gBtrStat, 0);
        if (kind == Kind::Revolving) {
            accounts::SetSuiRevLine(l);
            accounts::WriteSuiRev();
            ASSERT_EQ(data::gBtrStat, 0);
        }
        if (kind != Kind::Instalments) return;
        const int32_t shares[] = {3334, 3333, 3333};
        for (int16_t i = 0; i < 3; ++i) {
            data::BunkatRec rec;
            rec.kind = 1;
            rec.code1 = kRice;
            rec.card = kCard;
            rec.useDate = date;
            rec.useSeqNo = 1;
            rec.dueDate = dueAfter(date, 2 + i);
            rec.amount = shares[i];
            rec.no = static_cast<int16_t>(i + 1);
            rec.count = 3;
            data::PackBunkat(rec, data::gBunkatBlk.Rec);
            data::gBunkatBlk.KeyNo = 6;
            data::WriteBunkatu();
            ASSERT_EQ(data::gBtrStat, 0);
        }
    }
    // The 27th, months after the month of date.
    static int32_t dueAfter(int32_t date, int months) {
        return rt::DateSerial(rt::Year(date), rt::Month(date) + months, 27);
    }

    // The purchase's day, the 15th of the book's first month: the card's
    // closing day, so that the next day falls in the next cycle.
    int32_t purchaseDay() const {
        return rt::DateSerial(rt::Year(book_->mFromDate), rt::Month(book_->mFromDate), 15);
    }

    // The grid's row of the line (date, 1), or 0.
    int32_t rowOf(int32_t date) const {
        for (int32_t r = 1; r < book_->grdSuitou.rows(); ++r) {
            const int32_t i = book_->grdSuitou.rowData(r);
            if (i <= 0) continue;
            const data::SuitouLine& l = book_->mLines[static_cast<std::size_t>(i)];
            if (l.date == date && l.code1 != 0) return r;
        }
        return 0;
    }

    QPoint cellAt(int32_t row, int32_t col) {
        const forms::CellBox box = book_->grdSuitou.cellRect(row, col);
        const int k = forms::kTwipsPerPixel;
        return viewOf(book_->grdSuitou)
            ->mapToGlobal(QPoint((box.left + box.width / 2) / k, (box.top + box.height / 2) / k));
    }
    void clickCell(int32_t row, int32_t col) {
        const QPoint at = cellAt(row, col);
        desktop().clickAt(at.x(), at.y());
        desktop().quiet();
    }
    void clickOnScreen(forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        const QPoint at = w->mapToGlobal(w->rect().center());
        desktop().clickAt(at.x(), at.y());
        desktop().quiet();
    }
    void keys(const std::string& names) {
        desktop().keys(names);
        desktop().quiet();
    }

    // The book reloaded with 再表示 (which saves what it holds first).
    void redraw() {
        clickOnScreen(book_->cmdSuitouRedraw);
        ASSERT_TRUE(pumpUntil([&] { return book_->mChanged == 0; })) << "the book was not saved";
    }

    // The entry card on the line's row: card input chosen with a click, a
    // double click on the row's amount, the card up with the keys.
    entry::frmSuitouDialog* openCardOn(int32_t date) {
        clickOnScreen(book_->optInputMode(1));
        EXPECT_EQ(book_->inputMode(), 1);
        const int32_t row = rowOf(date);
        EXPECT_GT(row, 0) << "the book does not show the stored purchase";
        if (row <= 0) return nullptr;
        doubleClickCell(book_->grdSuitou, row, ColOf(Item::Sisyutu));
        entry::frmSuitouDialog& card = entry::theSuitouDialog();
        if (!pumpUntil([&] { return card.visible(); })) {
            ADD_FAILURE() << "no entry card";
            return nullptr;
        }
        EXPECT_EQ(card.cmdEdit(0).caption(), "上書き保存");
        EXPECT_TRUE(desktop().activates(top(card)));
        return &card;
    }
    // 上書き保存 clicked, back in direct entry, the book saved.
    void saveCard(entry::frmSuitouDialog& card) {
        clickOnScreen(card.cmdEdit(0));
        ASSERT_TRUE(pumpUntil([&] { return !card.visible(); })) << "the card stayed up";
        clickOnScreen(book_->optInputMode(0));
        redraw();
    }

    // The line stored on date, once, and what hangs on it.
    struct Stored {
        data::SuitouLine line;
        std::vector<std::pair<int32_t, int32_t>> plan;  // (due, amount)
        int links = 0;
    };
    static Stored storedOn(int32_t date) {
        const testsupport::LedgerContents onFile = testsupport::ReadLedgerContents();
        Stored s;
        int count = 0;
        for (const data::SuitouLine& l : onFile.lines)
            if (l.date == date && l.code1 != 0) {
                s.line = l;
                ++count;
            }
        EXPECT_EQ(count, 1) << "the purchase is not on file once";
        for (const data::BunkatRec& r : onFile.instalments)
            if (r.useDate == date && r.useSeqNo == s.line.seqNo)
                s.plan.emplace_back(r.dueDate, r.amount);
        for (const accounts::SuiRevData& r : onFile.revoLinks)
            if (r.Date == date && r.Seq == s.line.seqNo) ++s.links;
        const auto problems = testsupport::CheckLedger(onFile);
        EXPECT_TRUE(problems.empty()) << testsupport::Joined(problems);
        return s;
    }
};

// 金額 on the entry card of a stored line of 2,020 yen: text that is no whole
// number is refused with a box, the keys go back to 金額, and what is stored
// is the amount the user then leaves there, never 0.
TEST_F(TypedIsStored, AnAmountThatIsNoNumberIsRefusedAndNeverStoredAs0) {
    struct Row {
        const char* what;
        const char* keys;   // in 金額, its text all chosen, then Tab
        const char* after;  // typed once the box is answered, then Tab
        int32_t stored;
    } rows[] = {
        {"9e9 typed before the amount", "Home 9 e 9", "", 2020},
        {"letters after the figures", "1 2 a b c", "", 2020},
        {"a figure typed after the refusal", "x", "3 0 0 0", 3000},
    };
    ASSERT_NO_FATAL_FAILURE(start());
    const int32_t d = purchaseDay();
    storePurchase(Kind::Cash, d, 2020);
    ASSERT_NO_FATAL_FAILURE(redraw());
    int32_t before = 2020;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        qtui::testing::Boxes boxes;
        entry::frmSuitouDialog* card = openCardOn(d);
        ASSERT_NE(card, nullptr);
        clickOnScreen(card->txtKingaku);
        ASSERT_EQ(card->activeControl(), &card->txtKingaku);
        keys(std::string(row.keys) + " Tab");
        ASSERT_TRUE(pumpUntil([&] { return !boxes.seen().isEmpty(); })) << "no refusal";
        EXPECT_EQ(boxes.seen(), QStringList{QStringLiteral("正しい数字を入力してください。")});
        ASSERT_TRUE(desktop().activates(top(*card)));
        desktop().quiet();
        EXPECT_EQ(card->activeControl(), &card->txtKingaku) << "the keys did not go back to 金額";
        EXPECT_EQ(card->mLine.amount, before);
        if (*row.after != '\0') keys(std::string(row.after) + " Tab");
        ASSERT_NO_FATAL_FAILURE(saveCard(*card));
        EXPECT_EQ(storedOn(d).line.amount, row.stored);
        EXPECT_EQ(boxes.seen().size(), 1) << boxes.seen().join("|").toStdString();
        before = row.stored;
    }
}

// The entry card opened on a stored expense: it shows 支出 and the expense
// categories, and closing it as it opened (by Escape or 閉じる) asks
// nothing; once the amount is typed over, each way asks before it drops it.
TEST_F(TypedIsStored, TheCardOfAStoredExpenseShowsItsKindAndClosesUnchangedWithoutAQuestion) {
    ASSERT_NO_FATAL_FAILURE(start());
    const int32_t d = purchaseDay();
    storePurchase(Kind::Cash, d, 1200);
    ASSERT_NO_FATAL_FAILURE(redraw());
    const char* const ways[] = {"Escape", "閉じる"};
    for (const char* way : ways) {
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(std::string(way) + (typed ? ", amount typed over" : ", unchanged"));
            entry::frmSuitouDialog* card = openCardOn(d);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->kindOption(), 1);
            EXPECT_TRUE(card->opt(1).value());
            std::string shown;
            for (int i = 1; i <= card->treTekiyou.nodes().count(); ++i)
                shown += card->treTekiyou.nodes().item(i)->key() + " ";
            EXPECT_NE(card->treTekiyou.node("a1" + std::to_string(kRice)), nullptr)
                << "the tree is not the expense categories': " << shown;
            if (typed) keys("Home shift+End 6 5 0");
            qtui::testing::Boxes boxes;
            if (typed) boxes.expect("はい");
            if (std::string(way) == "Escape")
                keys("Escape");
            else
                clickOnScreen(card->cmdEdit(2));
            ASSERT_TRUE(pumpUntil([&] { return !card->visible(); })) << "the card stayed up";
            EXPECT_EQ(
                boxes.seen(),
                typed ? QStringList{QStringLiteral("編集中のデータがあります。画面を閉じますか？")}
                      : QStringList{});
        }
    }
    clickOnScreen(book_->optInputMode(0));
    ASSERT_NO_FATAL_FAILURE(redraw());
    EXPECT_EQ(storedOn(d).line.amount, 1200);
}

// The entry card's close question left with Escape: the card stays up with
// what was typed on it, and the Return typed next goes on in the card
// instead of answering はい; what was typed is stored.
TEST_F(TypedIsStored, EscapeOnTheCardsCloseQuestionKeepsTheCardAndWhatWasTyped) {
    ASSERT_NO_FATAL_FAILURE(start());
    const int32_t d = purchaseDay();
    storePurchase(Kind::Cash, d, 800);
    ASSERT_NO_FATAL_FAILURE(redraw());
    entry::frmSuitouDialog* card = openCardOn(d);
    ASSERT_NE(card, nullptr);
    ASSERT_EQ(card->activeControl(), &card->txtKingaku);
    keys("Home shift+End 6 5 0");
    // The question's own keys, typed inside its loop once it has them:
    // Escape, then the Return the user types on.
    QString asked;
    bool upAfterEscape = false;
    qtui::testing::whenReady(
        [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box != nullptr && box->isVisible() && box->isActiveWindow();
        },
        [&] {
            QPointer<QMessageBox> box =
                qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            asked = box->text();
            desktop().keys("Escape");
            upAfterEscape = box != nullptr && box->isVisible();
            desktop().keys("Return");
        });
    keys("Escape");
    ASSERT_TRUE(pumpUntil([&] { return !asked.isEmpty(); })) << "no question";
    EXPECT_EQ(asked, QStringLiteral("編集中のデータがあります。画面を閉じますか？"));
    EXPECT_FALSE(upAfterEscape) << "Escape left the question up";
    ASSERT_TRUE(card->visible()) << "the card was closed and what was typed dropped";
    keys("Tab");
    EXPECT_EQ(card->mLine.amount, 650);
    ASSERT_NO_FATAL_FAILURE(saveCard(*card));
    EXPECT_EQ(storedOn(d).line.amount, 650);
}

// A click on the entry card's category, on its name or on its caption, hands
// the keys to the category tree, where a category is chosen: figures typed
// next change no amount, and the amount stored is the one typed in 金額.
TEST_F(TypedIsStored, AClickOnTheCardsCategoryTakesTheKeysOutOfTheAmount) {
    struct Row {
        const char* clicked;
        std::function<forms::Control&(entry::frmSuitouDialog&)> part;
        const char* amount;  // typed in 金額 before the click
        int32_t stored;
    };
    const Row rows[] = {
        {"the name", [](entry::frmSuitouDialog& c) -> forms::Control& { return c.lblTekiyou; },
         "3 0 0 0", 3000},
        {"the caption", [](entry::frmSuitouDialog& c) -> forms::Control& { return c.lblTeki; },
         "4 0 0 0", 4000},
    };
    ASSERT_NO_FATAL_FAILURE(start());
    const int32_t d = purchaseDay();
    storePurchase(Kind::Cash, d, 2020);
    ASSERT_NO_FATAL_FAILURE(redraw());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.clicked);
        qtui::testing::Boxes boxes;
        entry::frmSuitouDialog* card = openCardOn(d);
        ASSERT_NE(card, nullptr);
        clickOnScreen(card->txtKingaku);
        ASSERT_EQ(card->activeControl(), &card->txtKingaku);
        keys(std::string("Home shift+End BackSpace ") + row.amount);
        clickOnScreen(row.part(*card));
        EXPECT_EQ(card->activeControl(), &card->treTekiyou)
            << "the keys are in "
            << (card->activeControl() ? card->activeControl()->name() : std::string("nothing"));
        keys("5 5");
        EXPECT_EQ(card->mLine.amount, row.stored);
        EXPECT_EQ(rt::Trim(card->lblTekiyou.caption()), "rice");
        ASSERT_NO_FATAL_FAILURE(saveCard(*card));
        const Stored s = storedOn(d);
        EXPECT_EQ(s.line.amount, row.stored);
        EXPECT_EQ(s.line.code1, kRice);
        EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join("|").toStdString();
    }
}

// The same through the bank book's entry card, on a line of the account.
TEST_F(TypedIsStored, TheBankBooksEntryCardRefusesAnAmountThatIsNoNumberToo) {
    ASSERT_NO_FATAL_FAILURE(start());
    clickOnScreen(shell::gFrmMain->ImgMainTabIcon(1));
    auto* bank = findForm<bankbook::frmSuitouK>("frmSuitouK");
    ASSERT_NE(bank, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return bank->visible(); }));
    const int32_t d = bank->mKikanFrom + 5;
    data::SuitouLine l;
    cashbook::SuitouBook::NewLine(l);
    l.date = d;
    l.seqNo = 1;
    l.kind = 1;
    l.code1 = kRice;
    l.amount = 2020;
    l.kouzaCode = 1;
    l.kouzaFlg = 1;
    data::gSuitouBlk.KeyNo = 5;
    data::WriteSuitou(l);
    ASSERT_EQ(data::gBtrStat, 0);
    clickOnScreen(bank->cmdSuitouRedraw);
    int32_t row = 0;
    ASSERT_TRUE(pumpUntil([&] {
        for (int32_t r = 1; r < bank->grdSuitou.rows() && row == 0; ++r) {
            const int32_t i = bank->grdSuitou.rowData(r);
            if (i > 0 && bank->mLines[static_cast<std::size_t>(i)].date == d) row = r;
        }
        return row > 0;
    })) << "the bank book does not show the stored line";
    clickOnScreen(bank->optInputMode(1));
    ASSERT_EQ(bank->inputMode(), 1);
    doubleClickCell(bank->grdSuitou, row, bankbook::ColOf(bankbook::Col::Sisyutu));
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    ASSERT_TRUE(pumpUntil([&] { return card.visible(); })) << "no entry card";
    ASSERT_TRUE(desktop().activates(top(card)));
    qtui::testing::Boxes boxes;
    clickOnScreen(card.txtKingaku);
    keys("Home 9 e 9 Tab");
    ASSERT_TRUE(pumpUntil([&] { return !boxes.seen().isEmpty(); })) << "no refusal";
    EXPECT_EQ(boxes.seen(), QStringList{QStringLiteral("正しい数字を入力してください。")});
    ASSERT_TRUE(desktop().activates(top(card)));
    desktop().quiet();
    EXPECT_EQ(card.activeControl(), &card.txtKingaku) << "the keys did not go back to 金額";
    keys("3 0 0 0 Tab");
    clickOnScreen(card.cmdEdit(0));
    ASSERT_TRUE(pumpUntil([&] { return !card.visible(); })) << "the card stayed up";
    clickOnScreen(bank->optInputMode(0));
    clickOnScreen(bank->cmdSuitouRedraw);
    ASSERT_TRUE(pumpUntil([&] { return bank->mHenkouFlg == 0; })) << "the book was not saved";
    EXPECT_EQ(storedOn(d).line.amount, 3000);
    EXPECT_EQ(boxes.seen().size(), 1) << boxes.seen().join("|").toStdString();
}

// A card purchase in the grid: a day typed again and Return open the
// category list by themselves; Escape on it and a click elsewhere leave the
// category as it was, and with it the card and its three instalments.
TEST_F(TypedIsStored, TheCategoryListClosedWithoutAChoiceKeepsTheCard) {
    ASSERT_NO_FATAL_FAILURE(start());
    const int32_t d = purchaseDay();
    storePurchase(Kind::Instalments, d, kAmount);
    ASSERT_NO_FATAL_FAILURE(redraw());
    const Stored was = storedOn(d);
    ASSERT_EQ(was.plan.size(), 3u);
    qtui::testing::Boxes boxes;
    const int32_t row = rowOf(d);
    ASSERT_GT(row, 0);
    clickCell(row, ColOf(Item::Hiduke));
    keys("1 5 Return");
    ASSERT_TRUE(pumpUntil([&] { return book_->grdSuitou.col() == ColOf(Item::Himoku); }))
        << "Return did not move on to 費目";
    keys("Escape");
    clickCell(row + 1, ColOf(Item::Bikou));
    ASSERT_NO_FATAL_FAILURE(redraw());
    const Stored now = storedOn(d);
    EXPECT_EQ(now.line.code1, kRice);
    EXPECT_EQ(now.line.creditCode, kCard) << "the card was dropped";
    EXPECT_EQ(now.line.amount, kAmount);
    EXPECT_EQ(now.plan, was.plan) << "the plan did not stay as it was";
    EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join("|").toStdString();
}

// A card purchase's amount or day typed again and Return in the grid, then a
// click on another line's card cell: the list of cards opens on that first
// click, and the card chosen there is stored. What spares the purchase's own
// card cell its set-up after the cell's check is the purchase's alone.
TEST_F(TypedIsStored, AnotherLinesCardCellOpensItsListAfterAPurchaseChanged) {
    struct Row {
        const char* what;
        Item cell;
        int32_t day, amount;  // the purchase's after the keys: days moved, amount
    };
    const Row rows[] = {{"amount", Item::Sisyutu, 0, 20000}, {"day", Item::Hiduke, 2, kAmount}};
    ASSERT_NO_FATAL_FAILURE(start());
    int32_t d = purchaseDay();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        storePurchase(Kind::Instalments, d, kAmount);
        storePurchase(Kind::Cash, d + 1, kAmount);
        ASSERT_NO_FATAL_FAILURE(redraw());
        const int32_t purchase = rowOf(d);
        ASSERT_GT(purchase, 0);
        clickCell(purchase, ColOf(r.cell));
        std::string typed;
        for (char c : std::to_string(r.cell == Item::Hiduke ? rt::Day(d + r.day) : r.amount))
            typed += std::string(1, c) + " ";
        keys(typed + "Return");
        ASSERT_TRUE(pumpUntil([&] { return book_->grdSuitou.col() != ColOf(r.cell); }))
            << "Return did not move on";
        const int32_t cash = rowOf(d + 1);
        ASSERT_GT(cash, 0);
        clickCell(cash, ColOf(Item::Kouza));
        ASSERT_TRUE(pumpUntil([&] {
            return book_->cboInput.visible() && book_->grdSuitou.row() == cash &&
                   book_->grdSuitou.col() == ColOf(Item::Kouza);
        })) << "no list of cards on the first click";
        desktop().lettersNext();
        keys("c a r d minus a Return");
        ASSERT_NO_FATAL_FAILURE(redraw());
        EXPECT_EQ(storedOn(d + 1).line.creditCode, kCard);
        const Stored bought = storedOn(d + r.day);
        EXPECT_EQ(bought.line.amount, r.amount);
        EXPECT_EQ(bought.plan.size(), 3u);
        d += 7;
    }
}

// The entry card on a stored card purchase: the plan the user chose goes
// with it. Moved a day on, past the card's closing day, the three
// instalments fall a month later, each as it was; a revolving purchase moved
// to another card that takes revolving payments stays revolving.
TEST_F(TypedIsStored, APlanFollowsItsPurchaseToAnotherDayOrCard) {
    ASSERT_NO_FATAL_FAILURE(start());
    const int32_t d = purchaseDay();
    {
        SCOPED_TRACE("three instalments moved a day on");
        storePurchase(Kind::Instalments, d, kAmount);
        ASSERT_NO_FATAL_FAILURE(redraw());
        qtui::testing::Boxes boxes;
        entry::frmSuitouDialog* card = openCardOn(d);
        ASSERT_NE(card, nullptr);
        clickOnScreen(card->cmdDate(1));
        ASSERT_EQ(card->mLine.date, d + 1);
        ASSERT_NO_FATAL_FAILURE(saveCard(*card));
        const Stored now = storedOn(d + 1);
        EXPECT_EQ(now.line.creditCode, kCard);
        EXPECT_EQ(now.line.revoFlg, 0);
        const std::vector<std::pair<int32_t, int32_t>> want{
            {dueAfter(d, 3), 3334}, {dueAfter(d, 4), 3333}, {dueAfter(d, 5), 3333}};
        EXPECT_EQ(now.plan, want);
        EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join("|").toStdString();
    }
    {
        SCOPED_TRACE("revolving, on another revolving card");
        const int32_t e = d + 7;
        storePurchase(Kind::Revolving, e, kAmount);
        ASSERT_NO_FATAL_FAILURE(redraw());
        qtui::testing::Boxes boxes;
        entry::frmSuitouDialog* card = openCardOn(e);
        ASSERT_NE(card, nullptr);
        forms::ComboBox& cards = card->cboCredit;
        ASSERT_TRUE(cards.visible());
        int wanted = -1;
        for (int i = 0; i < cards.listCount(); ++i)
            if (cards.itemData(i) == kRevoCard2) wanted = i;
        ASSERT_GE(wanted, 0);
        clickOnScreen(card->txtKingaku);
        keys("Tab");
        ASSERT_TRUE(cards.hasFocus());
        for (int i = cards.listIndex(); i < wanted; ++i) keys("Down");
        ASSERT_EQ(cards.listIndex(), wanted);
        keys("Tab");
        ASSERT_NO_FATAL_FAILURE(saveCard(*card));
        const Stored now = storedOn(e);
        EXPECT_EQ(now.line.creditCode, kRevoCard2);
        EXPECT_EQ(now.line.revoFlg, 1) << "the purchase is no longer revolving";
        EXPECT_TRUE(now.plan.empty()) << "a revolving purchase is billed by its link only";
        EXPECT_EQ(now.links, 1);
        EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join("|").toStdString();
    }
}

// A day typed into a day cell that holds one is the line's new day, however
// the cell's editor was opened: each row clicks the day cell of a stored
// line (its editor opens), closes the editor with Escape, opens it again its
// own way and types the new day and Return. Never is the day typed added to
// the old one (1 then 5 made the 15th).
struct DayOpening {
    const char* what;
    int16_t was, typed;  // days of the book's first month
    std::function<void(forms::FlexGrid&, int32_t row, int32_t col)> open;
};

class DayTypedOver : public TypedIsStored {
  protected:
    void clickGridCell(forms::FlexGrid& grid, int32_t row, int32_t col) {
        const forms::CellBox box = grid.cellRect(row, col);
        const int k = forms::kTwipsPerPixel;
        const QPoint at = viewOf(grid)->mapToGlobal(
            QPoint((box.left + box.width / 2) / k, (box.top + box.height / 2) / k));
        desktop().clickAt(at.x(), at.y());
        desktop().quiet();
    }
    // The first 1st of a month in the book's range, with room for the rows'
    // days after it.
    static int32_t firstOfMonthIn(int32_t from, int32_t to) {
        const int32_t first =
            rt::Day(from) == 1 ? from : rt::DateSerial(rt::Year(from), rt::Month(from) + 1, 1);
        EXPECT_LE(first + 8, to) << "the book's range holds no days 1 to 9 of a month";
        return first;
    }
    std::vector<DayOpening> openings() {
        return {
            {"a click on the cell again", 1, 5,
             [this](forms::FlexGrid& g, int32_t r, int32_t c) { clickGridCell(g, r, c); }},
            {"F2", 2, 6, [this](forms::FlexGrid&, int32_t, int32_t) { keys("F2"); }},
            {"a double click on the cell", 3, 7,
             [this](forms::FlexGrid& g, int32_t r, int32_t c) {
                 doubleClickCell(g, r, c);
                 desktop().quiet();
             }},
        };
    }
    // What is on file on each day of the rows: the line once on its typed
    // day, none on its old one.
    static void expectMoved(const std::vector<DayOpening>& rows, int32_t first) {
        const testsupport::LedgerContents onFile = testsupport::ReadLedgerContents();
        for (const DayOpening& o : rows) {
            SCOPED_TRACE(o.what);
            const auto on = [&](int16_t day) {
                return std::count_if(onFile.lines.begin(), onFile.lines.end(),
                                     [&](const data::SuitouLine& l) {
                                         return l.date == first + day - 1 && l.code1 != 0;
                                     });
            };
            EXPECT_EQ(on(o.typed), 1) << "not on the typed day " << o.typed;
            EXPECT_EQ(on(o.was), 0) << "still on day " << o.was;
        }
        const auto problems = testsupport::CheckLedger(onFile);
        EXPECT_TRUE(problems.empty()) << testsupport::Joined(problems);
    }
};

TEST_F(DayTypedOver, InTheCashBook) {
    ASSERT_NO_FATAL_FAILURE(start());
    const int32_t first = firstOfMonthIn(book_->mFromDate, book_->mToDate);
    const std::vector<DayOpening> rows = openings();
    for (const DayOpening& o : rows) storePurchase(Kind::Cash, first + o.was - 1, kAmount);
    ASSERT_NO_FATAL_FAILURE(redraw());
    qtui::testing::Boxes boxes;
    const int32_t hi = ColOf(Item::Hiduke);
    for (const DayOpening& o : rows) {
        SCOPED_TRACE(o.what);
        const int32_t row = rowOf(first + o.was - 1);
        ASSERT_GT(row, 0);
        clickGridCell(book_->grdSuitou, row, hi);
        keys("Escape");
        ASSERT_FALSE(book_->grdSuitou.isEditing());
        o.open(book_->grdSuitou, row, hi);
        ASSERT_TRUE(book_->grdSuitou.isEditing());
        keys(std::to_string(o.typed) + " Return");
        ASSERT_NO_FATAL_FAILURE(redraw());
    }
    expectMoved(rows, first);
    EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join("|").toStdString();
}

TEST_F(DayTypedOver, InTheBankBook) {
    ASSERT_NO_FATAL_FAILURE(start());
    clickOnScreen(shell::gFrmMain->ImgMainTabIcon(1));
    auto* bank = findForm<bankbook::frmSuitouK>("frmSuitouK");
    ASSERT_NE(bank, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return bank->visible(); }));
    const int32_t first = firstOfMonthIn(bank->mKikanFrom, bank->mKikanTo);
    const std::vector<DayOpening> rows = openings();
    for (const DayOpening& o : rows) {
        data::SuitouLine l;
        cashbook::SuitouBook::NewLine(l);
        l.date = first + o.was - 1;
        l.seqNo = 1;
        l.kind = 1;
        l.code1 = kRice;
        l.amount = kAmount;
        l.kouzaCode = 1;
        l.kouzaFlg = 1;
        data::gSuitouBlk.KeyNo = 5;
        data::WriteSuitou(l);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    const auto redrawBank = [&] {
        clickOnScreen(bank->cmdSuitouRedraw);
        ASSERT_TRUE(pumpUntil([&] { return bank->mHenkouFlg == 0; })) << "the book was not saved";
    };
    ASSERT_NO_FATAL_FAILURE(redrawBank());
    qtui::testing::Boxes boxes;
    const int32_t hi = bankbook::ColOf(bankbook::Col::Hiduke);
    for (const DayOpening& o : rows) {
        SCOPED_TRACE(o.what);
        int32_t row = 0;
        for (int32_t r = 1; r < bank->grdSuitou.rows() && row == 0; ++r) {
            const int32_t i = bank->grdSuitou.rowData(r);
            if (i > 0 && bank->mLines[static_cast<std::size_t>(i)].date == first + o.was - 1)
                row = r;
        }
        ASSERT_GT(row, 0);
        clickGridCell(bank->grdSuitou, row, hi);
        keys("Escape");
        ASSERT_FALSE(bank->grdSuitou.isEditing());
        o.open(bank->grdSuitou, row, hi);
        ASSERT_TRUE(bank->grdSuitou.isEditing());
        keys(std::to_string(o.typed) + " Return");
        ASSERT_NO_FATAL_FAILURE(redrawBank());
    }
    expectMoved(rows, first);
    EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join("|").toStdString();
}

}  // namespace
}  // namespace typedisstored
