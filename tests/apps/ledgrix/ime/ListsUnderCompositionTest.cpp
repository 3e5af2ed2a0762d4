// Japanese typed into the lists of the books' cells and of the entry card as
// a Japanese user types it, through the real input method of the test's
// desktop (tests/support/InputMethodSession.h): the composition goes on while
// a list is down, and what was converted is read back from the ledger's file.
#include <gtest/gtest.h>
#include <QString>

#include <algorithm>
#include <functional>
#include <string>

#include "bankbook/KouzaBook.h"
#include "bankbook/frmSuitouK.h"
#include "cashbook/SuitouCols.h"
#include "cashbook/frmSuitouG.h"
#include "entry/frmSuitouDialog.h"
#include "platform/base/Bytes.h"
#include "tests/apps/ledgrix/desktop/BookScreen.h"
#include "tests/support/LedgerCheck.h"

namespace listsundercomposition {
namespace {

using qtui::testing::pumpUntil;

using desktoptest::Book;
using desktoptest::books;

// The button that has the book save what was typed: the next day in the
// cash book's day view, where 日付順 is not shown; 再表示 in the bank book.
forms::CommandButton& saveButton(const Book& b, forms::Form& view) {
    if (auto* cash = dynamic_cast<cashbook::frmSuitouG*>(&view)) return cash->cmdDay(1);
    return b.redraw(view);
}

class ListsUnderComposition : public desktoptest::BookScreen {
  protected:
    ListsUnderComposition() : BookScreen("lists-under-composition") {}

    void SetUp() override {
        BookScreen::SetUp();
        // Three expense categories whose readings begin alike, and one
        // whose name the X server's keys type.
        seedCategories({{1, 0, 1, 0, 0, 1, "食費", "しょくひ"},
                        {1, 0, 2, 0, 0, 2, "消耗品", "しょうもうひん"},
                        {1, 0, 3, 0, 0, 3, "交際費", "こうさいひ"},
                        {1, 0, 4, 0, 0, 4, "rice", "rice"}});
        accounts::KouzaRec bank;
        bank.code = 1;
        bank.name = "bank";
        seedAccounts({bank});
        // The day view, amounts typed (no calculator).
        writeText(ledger() / "suitou.ini",
                  "[出納帳]\r\n表示=1\r\n入力モード=0\r\n[電卓]\r\n使用=0\r\n");
    }

    static std::vector<std::string> items(const forms::ComboBox& list) {
        std::vector<std::string> shown;
        for (int i = 0; i < list.listCount(); ++i) shown.push_back(rt::Trim(list.list(i)));
        return shown;
    }
    // Whether a line as asked for comes to be on file (the book saves as it
    // handles the click that has it save).
    static bool lineOnFile(const std::function<bool(const data::SuitouLine&)>& wanted) {
        return pumpUntil([&] {
            const auto lines = testsupport::ReadLedgerContents().lines;
            return std::any_of(lines.begin(), lines.end(), wanted);
        });
    }
    // The input method answers over its bus after the X server: the
    // composition is waited for, or anything that shows it went astray (a
    // commit, text in the field).
    bool composes(forms::ComboBox& list, const QString& preedit) {
        const auto astray = [&] {
            return !desktop().committed().isEmpty() || !list.text().empty();
        };
        return pumpUntil([&] { return desktop().preedit() == preedit || astray(); },
                         testsupport::WindowManagerSession::kAnswerMs) &&
               !astray();
    }
    std::string seen(forms::ComboBox& list) {
        return "composing \"" + desktop().preedit().toStdString() + "\", committed \"" +
               desktop().committed().toStdString() + "\", field \"" + list.text() + "\"";
    }
};

// The category typed by its reading: しょ composed in the category cell drops
// the list of the categories so read without ending the composition, and the
// list follows the reading as it goes on (しょくひ); space converts it, Return
// commits 食費, and Return enters it. The line on file has it. In both books.
TEST_F(ListsUnderComposition, ACategoryTypedByItsReadingIsFoundConvertedAndEntered) {
    qtui::testing::Boxes boxes;
    openOnDesktop();
    int32_t amount = 1200;
    for (const Book& b : books()) {
        SCOPED_TRACE(b.name);
        forms::Form& view = open(b);
        forms::FlexGrid& grid = b.grid(view);
        forms::ComboBox& list = b.list(view);
        ASSERT_NO_FATAL_FAILURE(enterCell(grid, list, 1, b.himoku));
        desktop().switchInputMethod(true);
        desktop().forgetComposition();
        desktop().type("sho");
        ASSERT_TRUE(composes(list, "しょ")) << seen(list);
        ASSERT_TRUE(pumpUntil([&] { return list.dropped(); })) << "the list never dropped";
        EXPECT_EQ(items(list), (std::vector<std::string>{"食費", "消耗品"}));
        desktop().type("kuhi");
        ASSERT_TRUE(composes(list, "しょくひ")) << "the list ended the composition: " << seen(list);
        EXPECT_EQ(items(list), std::vector<std::string>{"食費"}) << "found by the reading so far";
        EXPECT_TRUE(list.dropped());

        EXPECT_EQ(desktop().convert(), QStringLiteral("食費")) << seen(list);
        EXPECT_EQ(desktop().commitComposition(), QStringLiteral("食費")) << seen(list);
        ASSERT_TRUE(pumpUntil([&] { return list.text() == "食費"; })) << seen(list);
        EXPECT_TRUE(list.dropped()) << "the list follows the committed name";
        // The amount is typed with the input method off.
        desktop().switchInputMethod(false);
        desktop().keys("Return");
        ASSERT_TRUE(pumpUntil([&] { return rt::Trim(grid.textMatrix(1, b.himoku)) == "食費"; }))
            << grid.textMatrix(1, b.himoku);

        clickCell(grid, 1, b.amount);
        desktop().type(std::to_string(amount));
        desktop().keys("Return");
        realClick(saveButton(b, view));
        EXPECT_TRUE(lineOnFile([&](const data::SuitouLine& l) {
            return l.amount == amount && l.kind == 1 && l.code1 == 1;
        })) << "no line of 食費 for "
            << amount << " on file";
        amount += 100;
    }
    EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join("|").toStdString();
}

// A remark typed in Japanese into the remark cell, whose list is down as the
// cell opens, or closed by the user first and dropped again by the reading:
// かいもの composed, converted with space, committed with Return
// and entered with Return is the remark on file. In both books.
TEST_F(ListsUnderComposition, ARemarkTypedInJapaneseIsStoredConverted) {
    qtui::testing::Boxes boxes;
    openOnDesktop();
    int32_t amount = 500;
    for (const Book& b : books()) {
        for (const bool closedFirst : {false, true}) {
            SCOPED_TRACE(std::string(b.name) + (closedFirst ? ", list closed first" : ""));
            forms::Form& view = open(b);
            forms::FlexGrid& grid = b.grid(view);
            forms::ComboBox& list = b.list(view);
            // A line of its own, typed with the input method off: a category
            // by its name, an amount.
            const int32_t row = freeRow(grid, b.himoku);
            ASSERT_NO_FATAL_FAILURE(enterCell(grid, list, row, b.himoku));
            // The cell switches the input method on; the user switches it off.
            ASSERT_TRUE(pumpUntil([] { return testsupport::InputMethodSession::on(); }));
            desktop().switchInputMethod(false);
            desktop().type("rice");
            desktop().keys("Return");
            ASSERT_TRUE(
                pumpUntil([&] { return rt::Trim(grid.textMatrix(row, b.himoku)) == "rice"; }));
            clickCell(grid, row, b.amount);
            desktop().type(std::to_string(amount));
            desktop().keys("Return");

            ASSERT_NO_FATAL_FAILURE(enterCell(grid, list, row, b.bikou));
            ASSERT_TRUE(pumpUntil([&] { return list.dropped(); })) << "the list opens down";
            if (closedFirst) {
                desktop().keys("Escape");
                ASSERT_TRUE(pumpUntil([&] { return !list.dropped(); }));
            }
            desktop().switchInputMethod(true);
            desktop().forgetComposition();
            desktop().type("kaimono");
            ASSERT_TRUE(composes(list, "かいもの")) << seen(list);
            // Down again a moment after the composition changed.
            ASSERT_TRUE(pumpUntil([&] { return list.dropped(); }));
            // Whatever the engine puts first: the remark is what it committed.
            const QString converted = desktop().convert();
            ASSERT_FALSE(converted.isEmpty()) << seen(list);
            EXPECT_EQ(desktop().commitComposition(), converted) << seen(list);
            const std::string word = converted.toStdString();
            ASSERT_TRUE(pumpUntil([&] { return list.text() == word; })) << seen(list);
            desktop().switchInputMethod(false);
            // Not kept in the list of remarks.
            boxes.expect("いいえ");
            desktop().keys("Return");
            ASSERT_TRUE(pumpUntil([&] { return rt::Trim(grid.textMatrix(row, b.bikou)) == word; }))
                << grid.textMatrix(row, b.bikou);
            realClick(saveButton(b, view));
            EXPECT_TRUE(lineOnFile([&](const data::SuitouLine& l) {
                return l.amount == amount && rt::Trim(l.bikou) == word;
            })) << "no line of "
                << amount << " with its remark on file";
            amount += 100;
        }
    }
}

// The same on the entry card: かいもの typed into the remark field with its
// list dropped by the user, converted and committed, is the remark of
// the line the card hands the cash book, and so on file.
TEST_F(ListsUnderComposition, ARemarkTypedInJapaneseOnTheEntryCardIsStoredConverted) {
    qtui::testing::Boxes boxes;
    openOnDesktop();
    auto* book = findForm<cashbook::frmSuitouG>("frmSuitouG");
    ASSERT_NE(book, nullptr);
    clickControl(book->optInputMode(1));
    ASSERT_EQ(book->inputMode(), 1);
    doubleClickCell(book->grdSuitou, 1, cashbook::ColOf(cashbook::Item::Himoku));
    entry::frmSuitouDialog& card = entry::theSuitouDialog();
    ASSERT_TRUE(pumpUntil([&] { return card.visible(); })) << "no card";
    ASSERT_TRUE(desktop().activates(top(card)));

    // 食費 chosen in the tree of expenses, an amount typed.
    realClick(card.opt(1));
    ASSERT_TRUE(pumpUntil([&] { return card.kindOption() == 1; }));
    forms::TreeView& tree = card.treTekiyou;
    const auto nodes = tree.nodes().visibleNodes();
    const auto food = std::find_if(nodes.begin(), nodes.end(), [](forms::TreeNode* n) {
        return rt::Trim(n->text()) == "食費";
    });
    ASSERT_NE(food, nodes.end());
    const int row = static_cast<int>(food - nodes.begin()) - tree.topIndex();
    const QPoint name = viewOf(tree)->mapToGlobal(
        QPoint((tree.imageLeft(*food) + tree.imageWidthTwips() + 150) / forms::kTwipsPerPixel,
               (row * forms::TreeView::kRowTwips + 120) / forms::kTwipsPerPixel));
    desktop().clickAt(name.x(), name.y());
    ASSERT_TRUE(pumpUntil([&] { return card.lblTekiyou.caption() == "食費"; }))
        << card.lblTekiyou.caption();
    realClick(card.txtKingaku);
    desktop().type("800");
    ASSERT_TRUE(pumpUntil([&] { return card.txtKingaku.text() == "800"; }))
        << card.txtKingaku.text();

    // The remark: the input method on in its field, then the list dropped.
    QWidget* field = viewOf(card.cboBikou);
    ASSERT_NE(field, nullptr);
    const QPoint text = field->mapToGlobal(QPoint(8, field->height() / 2));
    desktop().clickAt(text.x(), text.y());
    ASSERT_EQ(card.activeControl(), &card.cboBikou);
    desktop().switchInputMethod(true);
    const QPoint arrow = field->mapToGlobal(QPoint(field->width() - 6, field->height() / 2));
    desktop().clickAt(arrow.x(), arrow.y());
    ASSERT_TRUE(pumpUntil([&] { return card.cboBikou.dropped(); }));
    desktop().forgetComposition();
    desktop().type("kaimono");
    ASSERT_TRUE(composes(card.cboBikou, "かいもの")) << seen(card.cboBikou);
    const QString converted = desktop().convert();
    ASSERT_FALSE(converted.isEmpty()) << seen(card.cboBikou);
    EXPECT_EQ(desktop().commitComposition(), converted) << seen(card.cboBikou);
    const std::string word = converted.toStdString();
    ASSERT_TRUE(pumpUntil([&] { return card.cboBikou.text() == word; })) << seen(card.cboBikou);
    desktop().switchInputMethod(false);

    realClick(card.cmdEdit(0));
    ASSERT_TRUE(pumpUntil([&] { return !card.visible(); }));
    realClick(book->cmdDay(1));
    EXPECT_TRUE(lineOnFile([&](const data::SuitouLine& l) {
        return l.amount == 800 && l.code1 == 1 && rt::Trim(l.bikou) == word;
    })) << "no line of 食費 for 800 with its remark on file";
    EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join("|").toStdString();
}

// A category committed by its reading and the amount typed at once after
// it, a key every 5 ms and every 150 ms: Return commits おかし, Return enters
// it, and the figures go to the amount, not into a composition in the
// category the second Return leaves. In both books, read back from the file.
TEST_F(ListsUnderComposition, TheAmountTypedRightAfterACommittedCategoryIsTheAmount) {
    // A name written in kana commits as it is read, whatever the engine's
    // dictionary holds.
    seedCategories({{1, 0, 5, 0, 0, 5, "おかし", "おかし"}});
    qtui::testing::Boxes boxes;
    openOnDesktop();
    int32_t amount = 324;
    for (const int pace : {5, 150}) {
        for (const Book& b : books()) {
            SCOPED_TRACE(std::string(b.name) + ", a key every " + std::to_string(pace) + " ms");
            forms::Form& view = open(b);
            forms::FlexGrid& grid = b.grid(view);
            forms::ComboBox& list = b.list(view);
            int32_t row = 1;
            while (row + 1 < grid.rows() && !rt::Trim(grid.textMatrix(row, b.himoku)).empty())
                ++row;
            ASSERT_NO_FATAL_FAILURE(enterCell(grid, list, row, b.himoku));
            std::string figures;
            for (const char c : std::to_string(amount)) figures += std::string(1, c) + " ";
            ASSERT_NO_FATAL_FAILURE(
                typeMeanwhile("o k a s i Return Return " + figures + "Return", pace));
            EXPECT_EQ(rt::Trim(grid.textMatrix(row, b.himoku)), "おかし");
            EXPECT_EQ(rt::Trim(grid.textMatrix(row, b.amount)), std::to_string(amount));
            desktop().resetInputMethod();
            realClick(saveButton(b, view));
            EXPECT_TRUE(lineOnFile([&](const data::SuitouLine& l) {
                return l.amount == amount && l.kind == 1 && l.code1 == 5;
            })) << "no line of おかし for "
                << amount << " on file";
            ++amount;
        }
    }
    EXPECT_TRUE(boxes.seen().isEmpty()) << boxes.seen().join("|").toStdString();
}

}  // namespace
}  // namespace listsundercomposition
