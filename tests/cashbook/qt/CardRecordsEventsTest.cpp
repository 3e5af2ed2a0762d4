// A stored card purchase edited on the entry card as a user does it: the
// program's own registrations, the cash book's grid in card input mode, a
// double-click on the purchase's line, the card's fields typed or chosen,
// 上書き保存, then the book saved with 再表示. Whatever the line's payment kind
// and whatever is changed, the file then holds exactly the records the
// line's kind calls for: instalments that add up to the amount for a card
// purchase, a revolving link for a revolving one, nothing for cash; and no
// record is left under a place the line has left.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cstdint>
#include <map>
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
#include "data/basHimokuFile.h"
#include "data/basHoliday.h"
#include "data/basSuitouFile.h"
#include "entry/frmSuitouDialog.h"
#include "platform/base/Date.h"
#include "shell/basString.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/platform/qt/WindowInput.h"
#include "tests/support/LedgerCheck.h"
#include "tests/support/ProgramScreen.h"

namespace cardrecordsevents {
namespace {

using cashbook::ColOf;
using cashbook::Item;
using qtui::testing::settle;

enum class Kind { Cash, One, Instalments, Revolving };
enum class Edit { None, Amount, Date, Category, SameCategory, Card };

const char* name(Kind k) {
    switch (k) {
        case Kind::Cash:
            return "cash";
        case Kind::One:
            return "one payment";
        case Kind::Instalments:
            return "instalments";
        case Kind::Revolving:
            return "revolving";
    }
    return "";
}

constexpr int16_t kCard = 1;       // closes on the 15th, pays the 27th of the next month
constexpr int16_t kRevoCard = 2;   // the revolving purchases' card
constexpr int16_t kOtherCard = 3;  // closes on the 10th, pays the 5th of the next month
constexpr int32_t kAmount = 10000;
constexpr int16_t kFood = 1;    // 食費, where the purchases are
constexpr int16_t kSundry = 4;  // 雑費, the category they are moved to

class CardRecordsEvents : public testsupport::ProgramScreen {
  protected:
    CardRecordsEvents() : ProgramScreen("card-records-events") {}

    void SetUp() override {
        ProgramScreen::SetUp();
        // The month view, amounts typed (no calculator).
        writeText(ledger(1) / "suitou.ini",
                  "[出納帳]\r\n表示=0\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
        seedAccounts({{0, 1, "普通", "", "", "", 0, 0, ""}});
        seedCategories({{1, 0, kFood, 0, 0, 1, "食費", "しょくひ"},
                        {1, 0, kSundry, 0, 0, 2, "雑費", "ざっぴ"}});
        inLedger([] {
            data::OpenCredit();
            storeCard(kCard, "カードA", 15, 2, 27);
            storeCard(kRevoCard, "カードB", 15, 2, 27);
            storeCard(kOtherCard, "カードC", 10, 2, 5);
            data::CloseCredit();
        });
    }

    static void storeCard(int16_t code, const char* cardName, int16_t sime, int16_t payMonth,
                          int16_t payDay) {
        data::CreditRec& c = data::gCreditBlk.Rec;
        c = data::CreditRec{};
        c.code = code;
        shell::StrToBytes(cardName, rt::Field(c.name), 20);
        c.kouza = 1;
        c.simeDay = sime;
        c.payMonth = payMonth;
        c.payDay = payDay;
        data::gCreditBlk.KeyNo = 0;
        ASSERT_FALSE(data::WriteCredit().failed());
    }

    // The purchase as a former save left it, written into the program's open
    // files: the line and the records its kind hangs on it.
    static void storePurchase(Kind kind, int32_t date) {
        data::SuitouLine l;
        cashbook::SuitouBook::NewLine(l);
        l.date = date;
        l.seqNo = 1;
        l.kind = 1;
        l.code1 = kFood;
        l.amount = kAmount;
        l.cashFlg = 1;
        l.creditCode = kind == Kind::Cash ? 0 : kind == Kind::Revolving ? kRevoCard : kCard;
        l.revoFlg = kind == Kind::Revolving ? 1 : 0;
        data::gSuitouBlk.KeyNo = 5;
        data::WriteSuitou(l);
        ASSERT_EQ(data::gBtrStat, 0);
        const auto due = [&](int months) {
            return rt::DateSerial(rt::Year(date), rt::Month(date) + months, 27);
        };
        switch (kind) {
            case Kind::One:
                storeInstalment(date, due(1), kAmount, 1, 1);
                break;
            case Kind::Instalments:
                storeInstalment(date, due(1), kAmount / 2, 1, 2);
                storeInstalment(date, due(2), kAmount / 2, 2, 2);
                break;
            case Kind::Revolving:
                accounts::SetSuiRevLine(l);
                accounts::WriteSuiRev();
                ASSERT_EQ(data::gBtrStat, 0);
                break;
            case Kind::Cash:
                break;
        }
    }
    static void storeInstalment(int32_t useDate, int32_t dueDate, int32_t amount, int16_t no,
                                int16_t count) {
        data::BunkatRec rec;
        rec.kind = 1;
        rec.code1 = kFood;
        rec.card = kCard;
        rec.useDate = useDate;
        rec.useSeqNo = 1;
        rec.dueDate = dueDate;
        rec.amount = amount;
        rec.no = no;
        rec.count = count;
        data::PackBunkat(rec, data::gBunkatBlk.Rec);
        data::gBunkatBlk.KeyNo = 6;
        data::WriteBunkatu();
        ASSERT_EQ(data::gBtrStat, 0);
    }

    // The grid row that shows the line of (date, 1), or 0.
    int32_t rowOf(int32_t date) const {
        for (int32_t r = 1; r < book_->grdSuitou.rows(); ++r) {
            const int32_t i = book_->grdSuitou.rowData(r);
            if (i <= 0) continue;
            const data::SuitouLine& l = book_->mLines[static_cast<std::size_t>(i)];
            if (l.date == date && l.seqNo == 1 && l.code1 != 0) return r;
        }
        return 0;
    }

    static void mouseAt(QWidget* w, QPoint at, bool twice) {
        ASSERT_NE(w, nullptr);
        QWindow* win = w->window()->windowHandle();
        ASSERT_NE(win, nullptr);
        const QPoint p = win->mapFromGlobal(w->mapToGlobal(at));
        if (twice)
            QTest::mouseDClick(win, Qt::LeftButton, Qt::NoModifier, p);
        else
            qtui::testing::clickInWindow(w, at);
        settle(40);
    }
    void clickOn(forms::Control& c) {
        QWidget* w = viewOf(c);
        ASSERT_NE(w, nullptr) << c.name();
        mouseAt(w, w->rect().center(), false);
    }
    // The entry card on the grid's row, by a double-click in card input mode.
    void openCardOn(int32_t row) {
        const forms::CellBox box = book_->grdSuitou.cellRect(row, ColOf(Item::Sisyutu));
        mouseAt(viewOf(book_->grdSuitou),
                {(box.left + box.width / 2) / forms::kTwipsPerPixel,
                 (box.top + box.height / 2) / forms::kTwipsPerPixel},
                true);
    }
    // A click on a node's name in the card's tree, as the tree draws it.
    void clickNodeName(entry::frmSuitouDialog& card, const std::string& key) {
        const std::vector<forms::TreeNode*> shown = card.treTekiyou.nodes().visibleNodes();
        int row = -1;
        for (std::size_t i = 0; i < shown.size(); ++i)
            if (shown[i]->key() == key) row = static_cast<int>(i) - card.treTekiyou.topIndex();
        ASSERT_GE(row, 0) << key;
        const forms::TreeNode* node =
            shown[static_cast<std::size_t>(row + card.treTekiyou.topIndex())];
        const int x = (card.treTekiyou.imageLeft(node) + card.treTekiyou.imageWidthTwips() + 150) /
                      forms::kTwipsPerPixel;
        const int y = (row * forms::TreeView::kRowTwips + forms::TreeView::kRowTwips / 2) /
                      forms::kTwipsPerPixel;
        mouseAt(viewOf(card.treTekiyou), QPoint(x, y), false);
    }
    // The card's list of cards reached with Tab from the amount, the arrow
    // keys to the card's row, then Tab on.
    void chooseCard(entry::frmSuitouDialog& card, const std::string& cardName) {
        forms::ComboBox& cards = card.cboCredit;
        ASSERT_TRUE(cards.visible());
        int wanted = -1;
        for (int i = 0; i < cards.listCount(); ++i)
            if (rt::Trim(cards.list(i)) == cardName) wanted = i;
        ASSERT_GE(wanted, 0) << cardName;
        clickOn(card.txtKingaku);
        key(Qt::Key_Tab);
        ASSERT_TRUE(cards.hasFocus());
        for (int i = cards.listIndex(); i < wanted; ++i) key(Qt::Key_Down);
        for (int i = cards.listIndex(); i > wanted; --i) key(Qt::Key_Up);
        ASSERT_EQ(cards.listIndex(), wanted);
        key(Qt::Key_Tab);
        ASSERT_FALSE(cards.hasFocus());
    }
    void typeAmount(entry::frmSuitouDialog& card, int32_t amount) {
        clickOn(card.txtKingaku);
        key(Qt::Key_End);
        for (int i = 0; i < 10; ++i) key(Qt::Key_Backspace);
        type(QString::number(amount));
    }
};

TEST_F(CardRecordsEvents, EveryEditOnTheEntryCardLeavesTheRecordsTheLinesKindCallsFor) {
    struct Case {
        Kind from;
        Edit edit;
        Kind to;
        const char* what;
    } cases[] = {
        {Kind::Cash, Edit::Card, Kind::One, "a card makes a one-payment purchase"},
        {Kind::One, Edit::Amount, Kind::One, "its one payment follows the amount"},
        {Kind::One, Edit::Date, Kind::One, "moved, its plan moves along"},
        {Kind::One, Edit::Category, Kind::Cash, "a category drops card and plan"},
        {Kind::One, Edit::Card, Kind::One, "another card, one payment"},
        {Kind::Instalments, Edit::None, Kind::Instalments, "confirmed unchanged, keeps its plan"},
        {Kind::Instalments, Edit::Amount, Kind::Instalments, "the plan follows the amount"},
        {Kind::Instalments, Edit::Category, Kind::Cash, "a category drops it all"},
        {Kind::Instalments, Edit::SameCategory, Kind::Instalments,
         "its own category chosen again keeps the plan"},
        {Kind::Instalments, Edit::Card, Kind::Instalments, "the plan goes to the other card"},
        {Kind::Revolving, Edit::None, Kind::Revolving, "confirmed unchanged, stays revolving"},
        {Kind::Revolving, Edit::Amount, Kind::Revolving,
         "stays revolving without an instalment beside it"},
        {Kind::Revolving, Edit::Date, Kind::Revolving, "moved, still revolving"},
        {Kind::Revolving, Edit::Category, Kind::Cash, "a category drops the link"},
        {Kind::Revolving, Edit::SameCategory, Kind::Revolving,
         "its own category chosen again, still revolving"},
        {Kind::Revolving, Edit::Card, Kind::One, "a card without revolving: one payment, told"},
    };
    qtui::testing::Boxes boxes;
    startOnCashBook();
    clickOn(book_->optInputMode(1));
    ASSERT_EQ(book_->inputMode(), 1);
    // Each purchase on a day of its own, the day after a moved one free for it.
    int32_t days = 0;
    for (const Case& c : cases) days += c.edit == Edit::Date ? 2 : 1;
    ASSERT_GE(book_->mToDate - book_->mFromDate + 1, days);
    int32_t date = book_->mFromDate;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(name(c.from)) + " → " + name(c.to) + ": " + c.what);
        const int32_t d = date;
        date += c.edit == Edit::Date ? 2 : 1;
        storePurchase(c.from, d);
        if (HasFatalFailure()) return;
        clickOn(book_->cmdSuitouRedraw);
        const int32_t row = rowOf(d);
        ASSERT_GT(row, 0) << "the book does not show the stored purchase";

        std::vector<std::pair<int32_t, int32_t>> storedPlan;  // (due, amount)
        for (const data::BunkatRec& r : testsupport::ReadLedgerContents().instalments)
            if (r.useDate == d && r.useSeqNo == 1) storedPlan.emplace_back(r.dueDate, r.amount);

        openCardOn(row);
        entry::frmSuitouDialog& card = entry::theSuitouDialog();
        ASSERT_TRUE(card.visible());
        ASSERT_EQ(card.cmdEdit(0).caption(), "上書き保存");
        const qsizetype boxesBefore = boxes.seen().size();
        int32_t amount = kAmount;
        int32_t movedTo = d;
        switch (c.edit) {
            case Edit::None:
                break;
            case Edit::Amount:
                amount = 12000;
                typeAmount(card, amount);
                break;
            case Edit::Date:
                clickOn(card.cmdDate(1));
                movedTo = d + 1;
                ASSERT_EQ(card.mLine.date, movedTo);
                break;
            case Edit::Category:
                clickOn(card.opt(1));
                clickNodeName(card, "a1" + std::to_string(kSundry));
                ASSERT_EQ(card.lblTekiyou.caption(), "雑費");
                break;
            case Edit::SameCategory:
                clickOn(card.opt(1));
                clickNodeName(card, "a1" + std::to_string(kFood));
                ASSERT_EQ(card.lblTekiyou.caption(), "食費");
                break;
            case Edit::Card:
                chooseCard(card, "カードC");
                break;
        }
        if (HasFatalFailure()) return;
        clickOn(card.cmdEdit(0));
        ASSERT_FALSE(card.visible());
        const QStringList told = boxes.seen().mid(boxesBefore);
        // Where the plan cannot go along, the user is told.
        const char* notice =
            c.from == Kind::Revolving && c.edit == Edit::Card  ? "リボ払いを利用しない"
            : c.from != Kind::Cash && c.edit == Edit::Category ? "費目を変更したため"
                                                               : nullptr;
        if (notice != nullptr) {
            ASSERT_EQ(told.size(), 1);
            EXPECT_TRUE(told.front().contains(QString::fromUtf8(notice)))
                << told.front().toStdString();
        } else {
            EXPECT_TRUE(told.isEmpty()) << told.join("|").toStdString();
        }
        clickOn(book_->cmdSuitouRedraw);
        ASSERT_EQ(book_->mChanged, 0) << "the book was not saved";

        // The purchase is the only line of its day; a save may give it a new
        // number, and nothing may then hang on the old one.
        const testsupport::LedgerContents onFile = testsupport::ReadLedgerContents();
        std::vector<data::SuitouLine> ofDay;
        for (const data::SuitouLine& l : onFile.lines)
            if (l.date == movedTo) ofDay.push_back(l);
        ASSERT_EQ(ofDay.size(), 1u) << "the purchase is not on file once";
        const data::SuitouLine& stored = ofDay.front();
        const auto linksAt = [&](int32_t at, int16_t seqNo) {
            return std::count_if(
                onFile.revoLinks.begin(), onFile.revoLinks.end(),
                [&](const accounts::SuiRevData& r) { return r.Date == at && r.Seq == seqNo; });
        };
        const auto planAt = [&](int32_t at, int16_t seqNo) {
            std::vector<data::BunkatRec> plan;
            for (const data::BunkatRec& r : onFile.instalments)
                if (r.useDate == at && r.useSeqNo == seqNo) plan.push_back(r);
            return plan;
        };
        if (stored.date != d || stored.seqNo != 1) {
            EXPECT_TRUE(std::none_of(
                onFile.lines.begin(), onFile.lines.end(),
                [&](const data::SuitouLine& l) { return l.date == d && l.seqNo == 1; }))
                << "the line is still at its old place";
            EXPECT_TRUE(planAt(d, 1).empty()) << "instalments left at the old place";
            EXPECT_EQ(linksAt(d, 1), 0) << "a revolving link left at the old place";
        }
        const std::vector<data::BunkatRec> plan = planAt(stored.date, stored.seqNo);
        const auto link = linksAt(stored.date, stored.seqNo);
        EXPECT_EQ(stored.amount, amount);
        int32_t sum = 0;
        for (const data::BunkatRec& r : plan) sum += r.amount;
        switch (c.to) {
            case Kind::Cash:
                EXPECT_EQ(stored.code1, kSundry);
                EXPECT_EQ(stored.creditCode, 0);
                EXPECT_EQ(stored.revoFlg, 0);
                EXPECT_TRUE(plan.empty());
                EXPECT_EQ(link, 0);
                break;
            case Kind::One:
            case Kind::Instalments:
                EXPECT_NE(stored.creditCode, 0);
                if (c.edit == Edit::Card) {
                    EXPECT_EQ(stored.creditCode, kOtherCard);
                }
                EXPECT_EQ(stored.revoFlg, 0);
                EXPECT_EQ(plan.size(), c.to == Kind::One ? 1u : 2u);
                if (c.edit == Edit::None || c.edit == Edit::SameCategory) {
                    std::vector<std::pair<int32_t, int32_t>> kept;
                    for (const data::BunkatRec& r : plan) kept.emplace_back(r.dueDate, r.amount);
                    EXPECT_EQ(kept, storedPlan) << "the plan was not kept as it stood";
                }
                EXPECT_EQ(sum, amount) << "the bill must charge what was bought";
                EXPECT_EQ(link, 0);
                break;
            case Kind::Revolving:
                EXPECT_EQ(stored.creditCode, kRevoCard);
                EXPECT_EQ(stored.revoFlg, 1);
                EXPECT_TRUE(plan.empty()) << "a revolving purchase is billed by its link only";
                EXPECT_EQ(link, 1);
                break;
        }
        const auto problems = testsupport::CheckLedger(onFile);
        EXPECT_TRUE(problems.empty()) << testsupport::Joined(problems);
    }

    // The bank book, reached by its tab and stepped on with ">" over the
    // months where the purchases fall due, charges each card what its
    // instalments on file say, and stores its bills as they fall due.
    std::map<int16_t, int64_t> due;
    const testsupport::LedgerContents before = testsupport::ReadLedgerContents();
    for (const data::BunkatRec& r : before.instalments) due[r.card] += r.amount;
    const int32_t firstDay = book_->mFromDate;
    clickOn(shell::gFrmMain->ImgMainTabIcon(1));
    auto* bank = findForm<bankbook::frmSuitouK>("frmSuitouK");
    ASSERT_NE(bank, nullptr);
    ASSERT_TRUE(bank->visible());
    ASSERT_LE(bank->mKikanFrom, firstDay);
    std::map<int16_t, int64_t> billed;
    for (int month = 0; month < 5; ++month) {
        if (month > 0) {
            const int32_t from = bank->mKikanFrom;
            clickOn(bank->ssBtnMonth(1));
            ASSERT_GT(bank->mKikanFrom, from) << "\">\" did not move on";
        }
        for (int32_t i = 1; i <= bank->mLineCnt; ++i) {
            const data::SuitouLine& l = bank->mLines[static_cast<std::size_t>(i)];
            if (l.rowState != data::kRowDeleted && testsupport::IsCardBill(l) &&
                l.creditCode != kRevoCard)
                billed[l.creditCode] += l.amount;
        }
    }
    EXPECT_EQ(billed, due) << "the bank book's bills are not what the instalments say";
    clickOn(shell::gFrmMain->ImgMainTabIcon(0));
    book_ = findForm<cashbook::frmSuitouG>("frmSuitouG");
    const auto problems = testsupport::CheckLedger();
    EXPECT_TRUE(problems.empty()) << testsupport::Joined(problems);
    EXPECT_EQ(boxes.seen().size(), 4) << boxes.seen().join("|").toStdString();
}

// A purchase's amount changed and saved in the cash book: the bill the bank
// book stored for the month it falls due in charges the new amount at once,
// before the bank book shows that month again (its search lists the stored
// bill as it stands).
TEST_F(CardRecordsEvents, ABillOnFileFollowsAnAmountSavedInTheCashBook) {
    qtui::testing::Boxes boxes;
    startOnCashBook();
    clickOn(book_->optInputMode(1));
    ASSERT_EQ(book_->inputMode(), 1);
    const int32_t d = book_->mFromDate;
    storePurchase(Kind::One, d);
    if (HasFatalFailure()) return;
    // The bill as the bank book stored it when it last showed that month.
    const int32_t due = rt::DateSerial(rt::Year(d), rt::Month(d) + 1, 27);
    data::SuitouLine bill;
    data::ClearSuitouLine(bill);
    bill.date = data::FncHolidayShift(static_cast<int16_t>(rt::Year(due)),
                                      static_cast<int16_t>(rt::Month(due)), 27, 0);
    bill.seqNo = 1;
    bill.kind = 2;
    bill.code1 = data::kCreditPaymentCode;
    bill.creditCode = kCard;
    bill.kouzaCode = 1;
    bill.kouzaFlg = 1;
    bill.amount = kAmount;
    data::gSuitouBlk.KeyNo = 5;
    ASSERT_FALSE(data::WriteSuitou(bill).failed());
    ASSERT_TRUE(testsupport::CheckLedger().empty())
        << testsupport::Joined(testsupport::CheckLedger());

    clickOn(book_->cmdSuitouRedraw);
    const int32_t row = rowOf(d);
    ASSERT_GT(row, 0) << "the book does not show the stored purchase";
    openCardOn(row);
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    ASSERT_TRUE(card.visible());
    typeAmount(card, 12000);
    clickOn(card.cmdEdit(0));
    ASSERT_FALSE(card.visible());
    clickOn(book_->cmdSuitouRedraw);
    ASSERT_EQ(book_->mChanged, 0) << "the book was not saved";

    const testsupport::LedgerContents onFile = testsupport::ReadLedgerContents();
    std::vector<int32_t> billed;
    for (const data::SuitouLine& l : onFile.lines)
        if (testsupport::IsCardBill(l) && l.date == bill.date) billed.push_back(l.amount);
    EXPECT_EQ(billed, std::vector<int32_t>{12000}) << "the stored bill is not what falls due";
    const auto problems = testsupport::CheckLedger(onFile);
    EXPECT_TRUE(problems.empty()) << testsupport::Joined(problems);
    EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join("|").toStdString();
}

}  // namespace
}  // namespace cardrecordsevents
