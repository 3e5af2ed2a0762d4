// The keys of the in-cell list, the one handling both books run: Enter
// commits through the book's notices by column, text and shift; an arrow at
// the edge of the text leaves the list as Enter would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/CategoryNotices.h"
#include "entry/PickListBook.h"
#include "platform/forms/Controls.h"
#include "platform/forms/FlexGrid.h"
#include "platform/forms/Form.h"
#include "tests/support/forms/TestFixture.h"

namespace {

class PickForm : public forms::Form {
  public:
    PickForm() : Form("frmPick") {}
    forms::ComboBox list{*this, "cboInput"};
};

class PickListArrow : public forms::FormsTest {};

// Right leaves when the caret is at the end with nothing selected and runs Enter with shift 2.
// Left leaves at the start and runs Enter with shift 1, which commits without moving on; it then
// goes back a cell only if nothing is held as typed or a listed entry is chosen. Any other caret
// position keeps the key inside the text, and Up is not handled at all.
TEST_F(PickListArrow, AnArrowAtTheEdgeOfTheTextLeavesTheList) {
    struct Case {
        const char* what;
        std::int16_t key;
        int selStart, selLength;
        std::string typed;  // what the book holds as typed once Enter ran
                            // (the caret counts the two characters of 食費)
        bool listed;        // a listed entry is chosen
        std::vector<int> enters;
        bool previous;
        // The pressed arrow's flag becomes -1 and the other 0, also when the caret stays inside
        // the text; Up leaves both at their starting 5.
        std::int16_t left, right;
    };
    const Case cases[] = {
        {"right at the end goes on", 39, 2, 0, "食費", false, {2}, false, 0, -1},
        {"right inside the text stays", 39, 1, 0, "食費", false, {}, false, 0, -1},
        {"right over a selection stays", 39, 0, 2, "食費", false, {}, false, 0, -1},
        {"left at the start, nothing typed, goes back", 37, 0, 0, "", false, {1}, true, -1, 0},
        {"left at the start, an entry chosen, goes back", 37, 0, 0, "食費", true, {1}, true, -1, 0},
        {"left at the start, unlisted text, stays", 37, 0, 0, "食費", false, {1}, false, -1, 0},
        {"left inside the text stays", 37, 1, 0, "", false, {}, false, -1, 0},
        {"up is the list's own", 38, 0, 0, "", false, {}, false, 5, 5},
    };
    for (const Case& c : cases) {
        PickForm form;
        form.show();
        // The style must accept text that is not an entry, or 外食 could not be set below.
        form.list.setStyle(0);
        form.list.addItem("食費");
        // A listed name selects its entry; 外食 is typed, not listed.
        form.list.setText(c.listed ? "食費" : "外食");
        ASSERT_EQ(form.list.listIndex() >= 0, c.listed) << c.what;
        form.list.setSelStart(c.selStart);
        form.list.setSelLength(c.selLength);
        // Makes sure the control took the caret position; a caret moved elsewhere would test a
        // different case.
        ASSERT_EQ(form.list.selStart(), c.selStart) << c.what;
        // 5 is a value the handling does not set, so an untouched flag can be told from one set to
        // 0 or -1.
        std::int16_t left = 5, right = 5, keyMove = 0;
        std::string typed;
        std::vector<int> enters;
        std::vector<std::int16_t> keyMoveDuringEnter;
        bool previous = false;
        entry::LeavePickListByArrow(
            form.list, c.key, {left, right, keyMove}, typed,
            [&](std::int16_t shift) {
                enters.push_back(shift);
                // Sampled inside the call, since the flag is -1 just while Enter runs and is back
                // at 0 when the function returns.
                keyMoveDuringEnter.push_back(keyMove);
                // Set here and not before the call, so the choice to go back has to be made on
                // what Enter left behind.
                typed = c.typed;
            },
            [&] { previous = true; });
        EXPECT_EQ(enters, c.enters) << c.what;
        for (std::int16_t during : keyMoveDuringEnter) EXPECT_EQ(during, -1) << c.what;
        EXPECT_EQ(keyMove, 0) << c.what;
        EXPECT_EQ(previous, c.previous) << c.what;
        EXPECT_EQ(left, c.left) << c.what;
        EXPECT_EQ(right, c.right) << c.what;
        form.unload();
    }
}

// A book that writes down what Enter asked of it.
class EnterBook : public forms::Form, public entry::PickListBook {
  public:
    EnterBook() : Form("frmEnterBook") {
        grid.setRows(3);
        grid.setCols(8);
        // The tests read and write the category cell at row 1, column kCol, so the cursor has to
        // stand there.
        grid.select(1, kCol);
        list.setStyle(0);
        // Not 0 at the start, so a test can see that Enter clears it.
        mCboArrowKey = -1;
    }
    static constexpr std::int32_t kCol = 2;
    // Differs from kCol and lies within the 8 columns, so a jump to the amount shows in the
    // cursor's column.
    static constexpr std::int32_t kAmountCol = 6;
    forms::FlexGrid grid{*this, "grdSuitou"};
    forms::ComboBox list{*this, "cboInput"};
    // Holds the calls in the order they came, so a comparison checks the sequence as well as the
    // values.
    std::vector<std::string> log;
    using PickListBook::mCboArrowKey;
    using PickListBook::mCboClickOff;
    using PickListBook::mCboRightKey;
    using PickListBook::mClickedIndex;
    using PickListBook::mInputText;
    using PickListBook::PickListCellLeft;
    // The answer the category register gives: true when the name was registered there.
    bool registers = false;
    // The first two numbers are what the notice logs as "1/3". 会費 stands under both 0 and 1 with
    // the same code, so its name alone does not decide which one is meant.
    std::vector<entry::HimokuCand> categories = {{0, 4, 0, 0, "会費", "", 0, 0},
                                                 {1, 4, 0, 0, "会費", "", 0, 0},
                                                 {1, 3, 0, 0, "食費", "個", 0, 3}};

    // Hands over its own parts, so neither PickParts nor the column member decides what Enter does
    // here; PickListCellLeft is the call that needs the member.
    void enter(entry::PickColumn column, data::PickList entries, std::int16_t shift) {
        PickListKeyDown(grid, list, parts(column, std::move(entries)), entry::kKeyEnter, shift);
    }
    // The moves to the next and previous cell are just logged and leave the grid alone. A changed
    // cursor column in a test therefore comes from the Enter handling itself. The named
    // initialisers must stay in the order in which PickListParts declares its members.
    entry::PickListParts parts(entry::PickColumn column, data::PickList entries) {
        return {
            .column = column,
            .categories = categories,
            .entries = std::move(entries),
            .commitAccount =
                [this](std::string& name, std::int16_t code) {
                    log.push_back("account " + name + " " + std::to_string(code));
                },
            .amountColumn = [] { return kAmountCol; },
            .nextCell = [this] { log.push_back("next"); },
            .previousCell = [this] { log.push_back("previous"); },
            .registerCategory =
                [this] {
                    log.push_back("register");
                    return registers;
                },
            .addRemark =
                [this](const std::string& text) {
                    log.push_back("add " + text);
                    // The list is rebuilt with the new remark as its one entry, but the entry is
                    // not chosen, so the Enter handling has to show the text again.
                    list.clear();
                    list.addItem(text);
                    return true;
                },
        };
    }

    // Does nothing, so the list keeps exactly the entries a test has put in.
    void FillInputList(std::int32_t, const std::string&, std::int16_t, std::int16_t) override {}
    // Gives the same kind for whichever grid column is asked.
    entry::PickColumn PickColumnAt(std::int32_t) const override { return column; }
    entry::PickListParts PickParts() override { return parts(column, {}); }
    data::PickList AccountEntries(std::int16_t) const override { return {}; }
    // The text is ignored: all candidates come back, in their order, so the first of two equal
    // names stays first.
    std::vector<entry::HimokuCand> CategoriesFor(const std::string&) const override {
        return categories;
    }
    int PickTextLimit(entry::PickColumn) const override { return 20; }
    void ShowRegister(const std::string&) override {}
    void ShowCategoryRegister(const std::string&) override {}
    entry::PickColumn column = entry::PickColumn::Other;

    // Logs the flag and the first code and accepts the category by returning true; the remaining
    // arguments do not show up in the log.
    bool TekiyouNotifySub(const std::string& pMessage, std::int16_t pTekiyouFlg,
                          std::int16_t pCode0, std::int16_t, std::int16_t, const std::string&,
                          std::int16_t, std::int16_t) override {
        log.push_back("category " + pMessage + " " + std::to_string(pTekiyouFlg) + "/" +
                      std::to_string(pCode0));
        return true;
    }
    void TaniNotify(std::string& pMessage, std::int16_t&, std::int16_t& pShoriNo) override {
        log.push_back("unit " + pMessage + " " + std::to_string(pShoriNo));
    }
    void PackNotify(std::string& pMessage, std::int16_t& pPackCode, std::int16_t& pShoriNo,
                    std::string&, float&) override {
        log.push_back("pack " + pMessage + " " + std::to_string(pPackCode) + " " +
                      std::to_string(pShoriNo));
    }
    void BikouNotify(std::string& sMessage, std::int16_t& Code, std::int16_t& shori) override {
        log.push_back("remark " + sMessage + " " + std::to_string(Code) + " " +
                      std::to_string(shori));
    }

  protected:
    void StepOnAfterCategory() override { log.push_back("step on"); }
    // No summary is shown in these tests, so there is nothing for the empty FillSummaryAgain to
    // refill.
    bool SummaryShown() const override { return false; }
    void FillSummaryAgain() override {}
};

class PickListEnter : public forms::FormsTest {};

// Shift 1 commits and stays, 0 and 2 commit and go to the next cell. The exception is a category
// with plain Enter, which jumps to the amount column and hides the list. An empty text is a commit
// too: it clears the field with an empty name and code 0.
TEST_F(PickListEnter, EachColumnCommitsThroughItsNoticeAndMovesByShift) {
    using entry::PickColumn;
    using Log = std::vector<std::string>;
    // Code and name pairs. The account and packaging notices pass the code on (缶 gives "pack 缶 3
    // 0"), the unit notice logs none, and a listed remark is reported with 0 and 5, not with its
    // own code 1.
    const data::PickList accounts = {{1, "普通預金"}, {2, "定期預金"}};
    const data::PickList units = {{1, "個"}};
    const data::PickList packs = {{3, "缶"}};
    const data::PickList remarks = {{1, "特売"}};
    struct Case {
        const char* what;
        PickColumn column;
        data::PickList entries;
        std::string text;
        std::int16_t shift;
        Log log;
        std::int32_t col;  // where the cursor is after
        bool listShown;
    };
    // In the first case 食費 is found as the third candidate, 1 and 3, which logs "category 食費 1/3";
    // the cursor then goes from column 2 to 6 without a "next", as that move is not made through
    // nextCell.
    const Case cases[] = {
        {"a category, plain Enter: on to the amount of its side",
         PickColumn::Category,
         {},
         "食費",
         0,
         {"category 食費 1/3"},
         EnterBook::kAmountCol,
         false},
        {"a category, Shift: stays",
         PickColumn::Category,
         {},
         "食費",
         1,
         {"category 食費 1/3"},
         EnterBook::kCol,
         true},
        {"a category, Ctrl: next cell",
         PickColumn::Category,
         {},
         "食費",
         2,
         {"category 食費 1/3", "next"},
         EnterBook::kCol,
         true},
        {"a name listed twice: the first",
         PickColumn::Category,
         {},
         "会費",
         1,
         {"category 会費 0/4"},
         EnterBook::kCol,
         true},
        {"no category: cleared, and on",
         PickColumn::Category,
         {},
         "",
         0,
         {"category  0/0", "step on", "next"},
         EnterBook::kCol,
         true},
        {"no category, Shift: cleared, stays",
         PickColumn::Category,
         {},
         "",
         1,
         {"category  0/0", "step on"},
         EnterBook::kCol,
         true},
        {"an account",
         PickColumn::Account,
         accounts,
         "定期預金",
         0,
         {"account 定期預金 2", "next"},
         EnterBook::kCol,
         true},
        {"no account clears it",
         PickColumn::Account,
         accounts,
         "",
         2,
         {"account  0", "next"},
         EnterBook::kCol,
         true},
        {"an account, Shift: stays",
         PickColumn::Account,
         accounts,
         "普通預金",
         1,
         {"account 普通預金 1"},
         EnterBook::kCol,
         true},
        {"a unit", PickColumn::Unit, units, "個", 0, {"unit 個 0", "next"}, EnterBook::kCol, true},
        {"a packaging kind",
         PickColumn::Pack,
         packs,
         "缶",
         0,
         {"pack 缶 3 0", "next"},
         EnterBook::kCol,
         true},
        {"a listed remark",
         PickColumn::Remark,
         remarks,
         "特売",
         0,
         {"remark 特売 0 5", "next"},
         EnterBook::kCol,
         true},
        {"no remark", PickColumn::Remark, remarks, "", 1, {"remark  0 5"}, EnterBook::kCol, true},
        {"another column", PickColumn::Other, {}, "食費", 0, {}, EnterBook::kCol, true},
    };
    for (const Case& c : cases) {
        EnterBook book;
        book.show();
        // Shown beforehand, so that the check below can tell whether Enter has hidden the list.
        book.list.setVisible(true);
        // The control gets text but no entries, so a name can be found only in the entries or
        // categories handed over with the parts.
        book.list.setText(c.text);
        book.enter(c.column, c.entries, c.shift);
        EXPECT_EQ(book.log, c.log) << c.what;
        EXPECT_EQ(book.grid.col(), c.col) << c.what;
        EXPECT_EQ(book.list.visible(), c.listShown) << c.what;
        EXPECT_EQ(book.mCboArrowKey, 0) << c.what;
        // Set to -1 just for the jump to the amount column; a move through nextCell leaves it 0.
        EXPECT_EQ(book.mCboRightKey, c.col == EnterBook::kAmountCol ? -1 : 0) << c.what;
        book.unload();
    }
}

// A name the list does not hold commits nothing: "<<追加>>" is chosen for
// an account, unit or packaging kind, and the category register is offered
// for a category, whose row is emptied when it is declined.
TEST_F(PickListEnter, AnUnlistedNameIsOfferedForItsRegister) {
    for (const entry::PickColumn column :
         {entry::PickColumn::Account, entry::PickColumn::Unit, entry::PickColumn::Pack}) {
        EnterBook book;
        book.show();
        book.list.addItem("普通預金");
        book.list.addItem("<<追加>>");
        book.list.setText("貯金");
        book.enter(column, {{1, "普通預金"}}, 0);
        // An empty log also shows that the cursor was not sent on: the user has to deal with the
        // chosen "<<追加>>" first.
        EXPECT_TRUE(book.log.empty());
        EXPECT_EQ(book.list.listIndex(), 1);
        book.unload();
    }
    for (const bool registers : {false, true}) {
        EnterBook book;
        book.show();
        book.registers = registers;
        // The name is put into the cell as well as the list, so the test can see both being
        // emptied.
        book.grid.setTextMatrix(1, EnterBook::kCol, "雑費");
        book.list.setText("雑費");
        book.enter(entry::PickColumn::Category, {}, 0);
        // Even when the name has been registered, this Enter neither commits it nor moves on; the
        // text just stays in place for the next one.
        EXPECT_EQ(book.log, std::vector<std::string>{"register"});
        // The test never sets this member, so the name found in it on a yes was stored there by
        // Enter.
        EXPECT_EQ(book.mInputText, registers ? "雑費" : "");
        EXPECT_EQ(book.list.text(), registers ? "雑費" : "");
        EXPECT_EQ(book.grid.textMatrix(1, EnterBook::kCol), registers ? "雑費" : "");
        book.unload();
    }
}

// A click commits the category under the mouse, also when its name is
// listed again under another kind; the next key goes by the name again.
TEST_F(PickListEnter, AClickCommitsTheCategoryUnderTheMouse) {
    EnterBook book;
    book.show();
    book.list.setText("会費");
    // An index into the categories: 1 is the second 会費, the one a search by name would not reach.
    book.mClickedIndex = 1;
    book.enter(entry::PickColumn::Category, {}, 1);
    // The first Enter used up the click and set the index back to -1, so this one searches by name
    // and finds the first 会費, 0/4. Shift 1 keeps the cursor in the cell between the two.
    book.enter(entry::PickColumn::Category, {}, 1);
    EXPECT_EQ(book.log, (std::vector<std::string>{"category 会費 1/4", "category 会費 0/4"}));
    EXPECT_EQ(book.mClickedIndex, -1);
    book.unload();
}

// A remark not on file goes into the row whatever the answer; yes adds it
// to the remark file first, and the list then shows it.
TEST_F(PickListEnter, AnUnknownRemarkIsOfferedForTheListAndGoesInAnyway) {
    for (const std::int16_t answer : {forms::kYes, forms::kNo}) {
        EnterBook book;
        book.show();
        book.list.setText("まとめ買い");
        std::int16_t clickOffDuringQuestion = 0;
        // The flag is read while the question is open, as it is -1 just for that time; once Enter
        // has returned it is 0 again, and a check made then would miss it.
        driver.expectBox(answer, "よく使う備考は登録しておくと便利です。",
                         [&] { clickOffDuringQuestion = book.mCboClickOff; });
        book.enter(entry::PickColumn::Remark, {{1, "特売"}}, 0);
        const std::vector<std::string> expected =
            answer == forms::kYes
                ? std::vector<std::string>{"add まとめ買い", "remark まとめ買い 0 5", "next"}
                : std::vector<std::string>{"remark まとめ買い 0 5", "next"};
        EXPECT_EQ(book.log, expected);
        EXPECT_EQ(clickOffDuringQuestion, -1);
        EXPECT_EQ(book.mCboClickOff, 0);
        // Holds for both answers: after yes the list was cleared and refilled in between, so the
        // text had to be set anew.
        EXPECT_EQ(book.list.text(), "まとめ買い");
        book.unload();
    }
}

// The cursor leaving a cell: what was typed is committed when the list holds
// it; an unregistered category declined for the register cancels the move
// and empties the cell, the open editor and the list alike, so that nothing
// puts the refused name back. Typed into the list or, the list hidden, into
// the cell.
TEST_F(PickListEnter, ACategoryRefusedAsTheCellIsLeftIsEmptiedEverywhere) {
    struct Case {
        const char* what;
        bool listShown;
        std::string typed;
        // The expected result, which also decides whether the question is expected: 1 goes with an
        // unregistered name and the answer no.
        std::int16_t cancel;
        std::vector<std::string> log;
    };
    // A listed name left in the list is committed even though it equals the line's own, and
    // without "next", as the cursor is already on its way. With the list hidden, a cell that holds
    // the line's own category has nothing to commit.
    const Case cases[] = {
        {"in the list, unregistered", true, "おやつ", 1, {}},
        {"in the cell, unregistered", false, "おやつ", 1, {}},
        {"in the list, listed", true, "食費", 0, {"category 食費 1/3"}},
        {"in the cell, the line's own", false, "食費", 0, {}},
    };
    const std::string lineCategory = "食費";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EnterBook book;
        book.show();
        // Needed here because leaving a cell asks the book itself for the kind of the column; no
        // parts are handed over.
        book.column = entry::PickColumn::Category;
        book.list.setVisible(c.listShown);
        if (c.listShown) {
            book.list.addItem("食費");
            // With the list shown, the typed name is taken from this member; the control's text is
            // not set in this test.
            book.mInputText = c.typed;
        }
        // The name is put into the cell and then into the open editor. Emptying just the cell
        // would not be enough, since the editor could write the refused name back when it closes.
        book.grid.setTextMatrix(1, EnterBook::kCol, c.typed);
        book.grid.editCell();
        book.grid.setEditText(c.typed);
        if (c.cancel == 1) driver.expectBox(forms::kNo, "入力された内容は、未登録です。");
        std::int16_t cancel = 0;
        // The lambda returns the address of lineCategory, which is declared outside the loop and
        // so outlives the call. It stands for the category the row's line already has.
        book.PickListCellLeft(
            book.grid, book.list, 1, EnterBook::kCol, [&](std::int32_t) { return &lineCategory; },
            cancel);
        EXPECT_EQ(cancel, c.cancel);
        EXPECT_EQ(book.log, c.log);
        if (c.cancel == 1) {
            EXPECT_EQ(book.grid.textMatrix(1, EnterBook::kCol), "");
            EXPECT_EQ(book.grid.editText(), "") << "the editor keeps the refused name";
            if (c.listShown) {
                EXPECT_EQ(book.list.text(), "");
            }
            EXPECT_EQ(book.mInputText, "");
        }
        book.unload();
    }
}

}  // namespace
