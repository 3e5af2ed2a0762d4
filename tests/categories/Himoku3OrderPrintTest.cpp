// The display-order frame of the category window and the category list
// printout.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "platform/print/Printer.h"
#include "shell/basKakeiOpen.h"
#include "shell/frmPRSELECT.h"
#include "shell/frmPrCancel.h"
#include "tests/categories/CategoryFixture.h"
#include "tests/support/print/RecordingOutput.h"
#include "tests/support/sys/RecordingBus.h"

namespace cattest {
namespace {

using namespace categories;

// Two 費目 and three 内訳 of 食費, stored with orders that match their codes. A test that moves entries
// can then tell order from code: the codes stay put and the order field alone changes.
class OrderTest : public CategoryTest {
  protected:
    void SetUp() override {
        put(rec(1, 0, 1, 0, 0, "食費", 1));
        put(rec(1, 0, 2, 0, 0, "住居", 2));
        put(rec(1, 1, 1, 1, 0, "A", 1));
        put(rec(1, 1, 1, 2, 0, "B", 2));
        put(rec(1, 1, 1, 3, 0, "C", 3));
    }
    // Reads the stored order back from the file, not from the window, for an entry of kind 1 with
    // code3 0. That covers 費目 (level 0) and 内訳 (level 1). A missing record fails the test here,
    // and the value returned then means nothing.
    int16_t orderOf(int16_t level, int16_t c1, int16_t c2) {
        HimokuRec r;
        EXPECT_TRUE(find(1, level, c1, c2, 0, &r));
        return r.order;
    }
};

// Moving works on the list alone; cmdSort(2) moves the selected entry up, cmdSort(1) moves it down
// and cmdSort(0) writes the result. Storing numbers the entries from 1 in list order, so C, A, B
// become 1, 2, 3 while their code2 values stay 3, 1, 2.
TEST_F(OrderTest, ArrowsMoveTheEntryAndStoringWritesTheListOrder) {
    Himoku3& w = openWindow(1, 1);
    clickText(w, "a11");
    ASSERT_EQ(listTexts(w.lstEdit), (std::vector<std::string>{"A", "B", "C"}));
    // Nothing selected: no button does anything.
    for (int16_t i = 0; i < 3; ++i) w.cmdSort(i).Click();
    EXPECT_EQ(orderOf(1, 1, 3), 3);

    // C starts at index 2, so two clicks bring it to the top. The third has to be a no-op that
    // keeps both the selection and the input boxes on C.
    driver.selectItem(w.lstEdit, 2);
    driver.click(w.cmdSort(2));
    driver.click(w.cmdSort(2));
    driver.click(w.cmdSort(2));  // already first
    EXPECT_EQ(listTexts(w.lstEdit), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(w.lstEdit.listIndex(), 0);
    EXPECT_EQ(w.txtTekiyou.text(), "C");
    EXPECT_EQ(orderOf(1, 1, 3), 3) << "nothing is stored before 並び替え";

    driver.click(w.cmdSort(0));
    EXPECT_EQ(orderOf(1, 1, 3), 1);
    EXPECT_EQ(orderOf(1, 1, 1), 2);
    EXPECT_EQ(orderOf(1, 1, 2), 3);
    EXPECT_EQ(childTexts(w.treTekiyou.node("a11")), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(listTexts(w.lstEdit), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(w.lstEdit.listIndex(), -1);
    EXPECT_TRUE(listener.heard.empty()) << "only the 費目 order is announced";

    // Storing cleared the selection, so an entry must be chosen again; otherwise the click on the
    // down button would be ignored for lack of a selection and would prove nothing about the lower
    // end.
    driver.selectItem(w.lstEdit, 2);
    driver.click(w.cmdSort(1));  // already last
    EXPECT_EQ(listTexts(w.lstEdit), (std::vector<std::string>{"C", "A", "B"}));
}

// At the top level storing goes further than for 内訳: the kind is loaded again, the sibling list is
// emptied and the opener is told. The parent node is still the root afterwards.
TEST_F(OrderTest, StoringTheHimokuOrderReloadsTheKindAndAnnouncesIt) {
    Himoku3& w = openWindow(1, 1);
    clickText(w, "a");
    ASSERT_EQ(listTexts(w.lstEdit), (std::vector<std::string>{"食費", "住居"}));
    driver.selectItem(w.lstEdit, 1);
    driver.click(w.cmdSort(2));
    driver.click(w.cmdSort(0));
    // 住居 has code1 2 and moved to the top, so it gets order 1; 食費 with code1 1 gets order 2.
    EXPECT_EQ(orderOf(0, 2, 0), 1);
    EXPECT_EQ(orderOf(0, 1, 0), 2);
    EXPECT_EQ(childTexts(w.treTekiyou.node("a")), (std::vector<std::string>{"住居", "食費"}));
    EXPECT_EQ(w.lstEdit.listCount(), 0);
    EXPECT_EQ(w.parentNode(), w.treTekiyou.node("a"));
    ASSERT_EQ(listener.heard.size(), 1u);
    const Heard& h = listener.heard[0];
    EXPECT_EQ(h.syori, kSyoriReordered);
    EXPECT_EQ(h.kind, 1);
    // A reorder concerns no single category, so the notice carries 999 as code1 and 0 for the
    // lower codes instead of a real entry's codes.
    EXPECT_EQ(std::vector<int16_t>({h.code1, h.code2, h.code3}), std::vector<int16_t>({999, 0, 0}));
    EXPECT_EQ(h.tani, "");
}

// Choosing a list entry in select mode takes the same route as picking in the tree: the opener is
// notified and the window hides. The name arrives padded, hence the Trim before comparing.
TEST_F(OrderTest, AListClickInSelectModePicksWithTheBoxesValues) {
    Himoku3& w = openWindow(0, 1);
    clickIcon(w, "a11");  // fills the list from the 費目's children
    ASSERT_EQ(listTexts(w.lstEdit), (std::vector<std::string>{"A", "B", "C"}));
    // The list is hidden in select mode; code can still choose an entry.
    w.lstEdit.setListIndex(1);
    ASSERT_EQ(listener.heard.size(), 1u);
    const Heard& h = listener.heard[0];
    EXPECT_EQ(h.syori, kSyoriPicked);
    EXPECT_EQ(rt::Trim(h.message), "B");
    EXPECT_EQ(h.code2, 2);
    EXPECT_EQ(h.pack, 0);  // packaging 0 selects the blank item
    EXPECT_FALSE(w.visible());
}

// ---- Printout ------------------------------------------------------------------------

class PrintTest : public CategoryTest {
  protected:
    // The printer is shared by the whole program, so both its output and its device list are
    // pointed at the recorder before a test prints. The blanks after the ledger name are
    // deliberate: where() compares whole texts, so finding 我が家 shows that the printout drops them.
    PrintTest() {
        prn::printer().setOutput(&out);
        prn::printer().setDevices(&out);
        shell::gKakeiboName = "我が家  ";
    }
    // The document is killed while the recorder is still attached, then both pointers are cleared.
    // This body runs before the member `out` is destroyed, so the printer does not keep a pointer
    // to a dead recorder.
    ~PrintTest() override {
        prn::printer().killDoc();
        prn::printer().setOutput(nullptr);
        prn::printer().setDevices(nullptr);
        shell::gKakeiboName.clear();
    }

    // Pages count from 1, columns and rows from 0.
    struct Where {
        std::size_t page;
        int column;
        int row;
    };
    // Page, column and row of the first text equal to `text` (rows of the
    // body; -1 in the heading band).
    std::optional<Where> where(const std::string& text) const {
        const auto& pages = out.jobs().at(0).pages;
        for (std::size_t p = 0; p < pages.size(); ++p) {
            for (const draw::Item& item : pages[p]) {
                const auto* t = std::get_if<draw::Text>(&item);
                if (t == nullptr || t->text != text) continue;
                // Font size is in points and y in millimetres, so half the text height is
                // converted before being added. Rows are 5 mm high from y = 25. An entry in row 2
                // has its middle at 37.5, giving 2.5 - 0.25 and thus row 2; a heading over rows 0
                // and 1 has its middle at 30, giving 1 - 0.25 and thus row 0, the upper of the
                // two.
                const double middle = t->y + t->font.sizePt * 25.4 / 72 / 2;
                // An entry is centred in its row, a heading on the line
                // between its two rows.
                const int row = static_cast<int>(std::floor((middle - 25) / 5 - 0.25));
                const int column = static_cast<int>(std::floor((t->x - 10) / 60));
                return Where{p + 1, column, row};
            }
        }
        return std::nullopt;
    }
    // Adds 収1 to 収count with matching code1 values. One transaction encloses the whole batch, so
    // the records are not committed one by one.
    void addIncome(int count) {
        btr::beginTransaction();
        for (int i = 1; i <= count; ++i)
            put(rec(0, 0, static_cast<int16_t>(i), 0, 0, "収" + std::to_string(i)));
        btr::endTransaction();
    }
    // Calls PRStart directly, without the print dialog. Exactly one job is expected, so a test
    // that prints repeatedly must clear the recorder in between.
    void print() {
        Himoku3& w = openWindow(1, 0);
        w.PRStart(0);
        ASSERT_EQ(out.jobs().size(), 1u);
    }

    prn::RecordingOutput out;
};

// With the heading in rows 0 and 1, the first column holds 収1 to 収47, the second 収48 to 収96 and
// the third 収97 to 収145. 収146 therefore opens page 2.
TEST_F(PrintTest, ColumnsOf49RowsAndANewPageAfterTheThirdColumn) {
    addIncome(150);
    print();
    ASSERT_EQ(out.jobs()[0].pages.size(), 2u);
    // The heading takes rows 0 and 1 of the first column.
    EXPECT_EQ(where(" 収　入 ")->row, 0);
    auto first = where("収1");
    EXPECT_EQ(std::make_tuple(first->page, first->column, first->row), std::make_tuple(1u, 0, 2));
    auto top = where("収48");
    EXPECT_EQ(std::make_tuple(top->page, top->column, top->row), std::make_tuple(1u, 1, 0));
    auto last = where("収145");
    EXPECT_EQ(std::make_tuple(last->page, last->column, last->row), std::make_tuple(1u, 2, 48));
    auto next = where("収146");
    EXPECT_EQ(std::make_tuple(next->page, next->column, next->row), std::make_tuple(2u, 0, 0));
    EXPECT_TRUE(where("Page : 2").has_value());
    EXPECT_EQ(where("Page : 2")->page, 2u);
    EXPECT_EQ(where("我が家")->page, 1u);
    // Row -3 stands for a text middle between 11.25 and 16.25 mm, well above the body that begins
    // at 25 mm.
    EXPECT_EQ(where("我が家")->row, -3) << "the ledger name sits in the heading band";
}

// A heading takes two rows and wants one more for its first item, but a lack of room matters just
// where the next column would be on another page. In the earlier columns the items may be
// separated from their heading.
TEST_F(PrintTest, AKindHeadingNeedsThreeRowsOnlyInTheLastColumn) {
    struct Case {
        int incomes;
        Where heading;
        Where firstItem;
    };
    // The rows used before the 口座入出 heading are the incomes plus 2 for their own heading. 143
    // gives 145 = 2 * 49 + 47, 141 gives 143 = 2 * 49 + 45, and 94 gives 96 = 49 + 47.
    const Case cases[] = {
        // Row 47 of the last column: the heading goes to the next page.
        {143, {2, 0, 0}, {2, 0, 2}},
        // Row 45 of the last column leaves room.
        {141, {1, 2, 45}, {1, 2, 47}},
        // Rows 47 and 48 of the second column take the heading; its items
        // continue at the top of the next column.
        {94, {1, 1, 47}, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.incomes);
        addIncome(c.incomes);
        print();
        auto heading = where("口座入出");
        ASSERT_TRUE(heading.has_value());
        EXPECT_EQ(std::make_tuple(heading->page, heading->column, heading->row),
                  std::make_tuple(c.heading.page, c.heading.column, c.heading.row));
        auto item = where("口座預入れ");
        ASSERT_TRUE(item.has_value());
        EXPECT_EQ(std::make_tuple(item->page, item->column, item->row),
                  std::make_tuple(c.firstItem.page, c.firstItem.column, c.firstItem.row));
        // Each pass must start from the same state: the window closed, no recorded job and no
        // income left. Leftover incomes would shift every row of the next case.
        theHimoku3().unload();
        out.clear();
        HimokuRec r = rec(0, 0, 0, 0, 0, "");
        btr::beginTransaction();
        for (int16_t i = 1; i <= c.incomes; ++i) {
            // The code is set anew on each pass because r also receives the record read.
            // DeleteHimoku takes no key, so the read before it determines which record goes.
            r.code1 = i;
            SetHimokuKey(4, r);
            ReadEqHimoku(r);
            DeleteHimoku();
        }
        btr::endTransaction();
    }
}

// Each level is indented 7 mm further than the one above: 13, 20, 27.
TEST_F(PrintTest, LevelsAreIndentedAndRuledByTheirOwnStyles) {
    put(rec(1, 0, 1, 0, 0, "食費"));
    put(rec(1, 1, 1, 1, 0, "野菜"));
    put(rec(1, 2, 1, 1, 1, "トマト"));
    print();
    const auto& page = out.jobs()[0].pages[0];
    // Looks at the first page alone and returns -1 for a text that is not there, which no expected
    // position equals.
    auto textX = [&](const std::string& s) {
        for (const draw::Item& item : page)
            if (const auto* t = std::get_if<draw::Text>(&item); t && t->text == s) return t->x;
        return -1.0;
    };
    EXPECT_DOUBLE_EQ(textX("食費"), 13);
    EXPECT_DOUBLE_EQ(textX("野菜"), 20);
    EXPECT_DOUBLE_EQ(textX("トマト"), 27);
    int dashDot = 0, dotted = 0;
    for (const draw::Item& item : page) {
        if (const auto* l = std::get_if<draw::Line>(&item)) {
            if (l->style == draw::kDashDot) ++dashDot;
            // The start position is part of the test, so dotted lines that begin elsewhere are not
            // counted.
            if (l->style == draw::kDot && l->p1.x == 18) ++dotted;
        }
    }
    EXPECT_EQ(dashDot, 11);  // 食費 and the ten transfer items
    EXPECT_EQ(dotted, 1);
}

// Follows the whole way from the button: the dialog opens with its title and the window as owner,
// and its first button makes it unload and print through the window.
TEST_F(PrintTest, ThePrintButtonHandsTheJobToThePrintDialog) {
    sys::RecordingBus bus;
    sys::setBus(&bus);
    Himoku3& w = openWindow(1, 1);
    driver.click(w.btnPrint);
    shell::frmPRSELECT& dialog = shell::thePRSELECT();
    ASSERT_TRUE(dialog.visible());
    EXPECT_EQ(dialog.TitleCap(), "費目の一覧を Ａ４縦向きに印刷します");
    EXPECT_EQ(dialog.owner(), &w);
    driver.click(dialog.cmdPR(0));
    EXPECT_FALSE(dialog.loaded());
    ASSERT_EQ(out.jobs().size(), 1u);
    EXPECT_TRUE(where("口座入出").has_value());
    // The bus is a local object, so the global pointer to it is taken back before it goes out of
    // scope.
    sys::setBus(nullptr);
}

// The title is still printed in wizard mode; the ledger name alone is left out. The mode is set
// back at the end because the tests share one window.
TEST_F(PrintTest, AWizardPageLeavesTheLedgerNameOut) {
    Himoku3& w = openWindow(1, 0);
    w.setUMode(2);
    w.PRStart(0);
    ASSERT_EQ(out.jobs().size(), 1u);
    EXPECT_FALSE(where("我が家").has_value());
    EXPECT_TRUE(where("費目(費目・内訳・内訳２)").has_value());
    w.setUMode(0);
}

TEST_F(PrintTest, CancellingDiscardsTheDocument) {
    addIncome(3);
    Himoku3& w = openWindow(1, 0);
    // The flag is raised from inside DoEvents, so the cancel arrives while PRStart is already
    // running. PRStart must then drop the document and also reset the flag, or the next printout
    // would start out cancelled.
    driver.onDoEvents(2, [] { shell::setProFlgCancel(1); });
    w.PRStart(0);
    EXPECT_TRUE(out.jobs().empty());
    EXPECT_EQ(shell::ProFlgCancel(), 0);
}

}  // namespace
}  // namespace cattest
