// The bank book printout as display lists: which lines print and where, the
// page break after 47 rows, the texts of a row, nothing to print, cancelling.
#include <gtest/gtest.h>

#include <variant>

#include "bankbook/frmSuitouK.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basKouzaMonth.h"
#include "data/basTable.h"
#include "environment/eco.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"
#include "platform/draw/Fonts.h"
#include "platform/print/Printer.h"
#include "shell/frmMain.h"
#include "shell/frmPrCancel.h"
#include "tests/shell/StartupFixture.h"
#include "tests/support/PrintedTexts.h"
#include "tests/support/print/RecordingOutput.h"

namespace banktest {
namespace kouzaprinttest {
namespace {

using testsupport::printed::countText;
using testsupport::printed::findText;

// Fixture for printing without a real printer. The shared printer writes to the recording output
// held here, so a test fills the view with its own lines, calls print() and reads back the display
// lists. The rows and millimetre positions expected below are worked out from those lists.
class KouzaPrintTest : public shelltest::StartupTest {
  protected:
    KouzaPrintTest() {
        prn::printer().setOutput(&out);
        prn::printer().setDevices(&out);
    }
    // The printer and the cancel flag outlive a test. An open document is dropped first, then the
    // printer lets go of its pointers to the recording output, which is destroyed with the
    // fixture. A cancel flag left set would carry over into the next test.
    ~KouzaPrintTest() override {
        prn::printer().killDoc();
        prn::printer().setOutput(nullptr);
        prn::printer().setDevices(nullptr);
        shell::setProFlgCancel(0);
    }

    // The view on the second month of the year, its lines replaced by those
    // the test gives.
    bankbook::frmSuitouK& openView() {
        addKakeibo(1, "わが家", true);
        // The book reads the packaging kinds of its lines.
        environment::RegisterEnvironmentFiles();
        bankbook::RegisterBankbook();
        startMain();
        // Account code 1 stands at index 0 and code 2 at index 1. The balance overflow flags use
        // the same index, so flag 1 belongs to account code 2.
        data::gKouzaTbl = {data::KouzaEntry{0, "普通", 1, 0, 0},
                           data::KouzaEntry{0, "給与口座", 2, 0, 0}};
        data::gKouzaCnt = 2;
        shell::gFrmMain->BtnMenuClick(1);
        auto* view = dynamic_cast<bankbook::frmSuitouK*>(shell::gFrmMain->view(1));
        EXPECT_NE(view, nullptr);
        // List index 1 is the month that inMonth() reads from gKikanTbl[1]; the two must stay the
        // same, or the lines would be dated outside the month shown.
        view->cboDate(0).setListIndex(1);
        data::gZandakaOver.assign(2, 0);
        clear(*view);
        return *view;
    }
    // Dates are day numbers: d = 1 gives the first day of the month, d = 3 two days later. Nothing
    // checks d against the length of the month.
    int32_t inMonth(int d) const { return data::gKikanTbl[1].first + d - 1; }
    // The balance is fixed at 1000 and is not computed from the amount, so each row of an account
    // that has not overflowed shows "1,000". Giving another amount keeps the two columns apart
    // when a text is looked up.
    static data::SuitouLine line(int32_t date, int16_t kouza, int16_t kind, int16_t code1,
                                 int32_t amount) {
        data::SuitouLine l;
        l.date = date;
        l.kind = kind;
        l.code1 = code1;
        l.himokuName = "食費";
        l.kouzaCode = kouza;
        l.kouzaName = kouza == 1 ? "普通" : "給与口座";
        l.amount = amount;
        l.zandaka = 1000;
        return l;
    }
    static void clear(bankbook::frmSuitouK& f) {
        // Element 0 is a placeholder, since lines count from 1. mLineCnt leaves it out, so an
        // empty book has one element and a count of 0.
        f.mLines.assign(1, data::SuitouLine{});
        f.mSubLines.assign(1, data::SuitouSubLine{});
        f.mLineCnt = 0;
    }
    static void add(bankbook::frmSuitouK& f, const data::SuitouLine& l) {
        f.mLines.push_back(l);
        ++f.mLineCnt;
        // The companion lines run parallel to the lines; the resize gives the new line an empty
        // companion at the same index.
        f.mSubLines.resize(f.mLines.size());
    }
    void print(bankbook::frmSuitouK& f) {
        // Jobs of an earlier print are dropped, so that job 0, which pages() reads, is the one
        // made now.
        out.clear();
        f.PRStart(0);
    }

    // at(0) throws when nothing was printed, so the tests check the number of jobs before they
    // call this.
    const std::vector<draw::DisplayList>& pages() const { return out.jobs().at(0).pages; }
    // The row a text stands in: 0 and 1 are the column titles.
    static int rowOf(const draw::Text& t) { return static_cast<int>((t.y - 25) / 5); }
    // The text width comes in points and the position in millimetres: 72 pt are 25.4 mm.
    // Right-aligned amounts are compared by this end, because their start moves with the number of
    // digits.
    static double rightOf(const draw::Text& t) {
        return t.x + draw::textWidthPt(t.text, t.font.sizePt) * 25.4 / 72;
    }

    prn::RecordingOutput out;
};

TEST_F(KouzaPrintTest, FortySevenRowsAPageAndNoPageForOtherAccountsAlone) {
    struct Case {
        const char* what;
        int shown;   // lines of account 1
        int others;  // lines of account 2 after them
        // 0 stands for all accounts. With 1, the five lines of account 2 after a full page must
        // not open a second, empty page.
        int16_t account;
        std::size_t pages;
    };
    const Case cases[] = {
        {"47 lines fill one page", 47, 0, 0, 1},
        {"the 48th starts page 2", 48, 0, 0, 2},
        {"47 of the shown account, then other accounts only", 47, 5, 1, 1},
        {"all accounts: the others print too", 47, 5, 0, 2},
    };
    bankbook::frmSuitouK& f = openView();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear(f);
        // The amounts are unique and tell the rows apart: line i prints 100 + i, so the 47th shows
        // 146. The days start again after 28, so the dates are not ascending and the rows are
        // expected in the order of adding.
        for (int i = 0; i < c.shown; ++i) add(f, line(inMonth(1 + i % 28), 1, 1, 3, 100 + i));
        for (int i = 0; i < c.others; ++i) add(f, line(inMonth(29), 2, 1, 3, 9000 + i));
        f.cboKouza.setListIndex(c.account == 0 ? 0 : 1);
        ASSERT_EQ(f.kouzaCode(), c.account);
        print(f);
        ASSERT_EQ(out.jobs().size(), 1u);
        ASSERT_EQ(pages().size(), c.pages);
        EXPECT_EQ(out.jobs()[0].title, "口座・通帳");
        for (std::size_t p = 0; p < c.pages; ++p) {
            EXPECT_NE(findText(pages()[p], "Page : " + std::to_string(p + 1)), nullptr);
            EXPECT_EQ(countText(pages()[p], "費目"), 1) << "the column titles on every page";
        }
        // The first line in row 2, the 47th in row 48.
        const draw::Text* first = findText(pages()[0], "100");
        const draw::Text* last = findText(pages()[0], "146");
        ASSERT_NE(first, nullptr);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(rowOf(*first), 2);
        EXPECT_EQ(rowOf(*last), 48);
        if (c.pages == 2) {
            // The first row of page 2 is either the 48th line of account 1, 100 + 47 = 147, or the
            // first line of account 2, 9000. The row count starts again at 2, below the titles.
            const draw::Text* next = findText(pages()[1], c.shown == 48 ? "147" : "9,000");
            ASSERT_NE(next, nullptr);
            EXPECT_EQ(rowOf(*next), 2);
        }
    }
}

TEST_F(KouzaPrintTest, TheTextsOfARowAndTheHeading) {
    bankbook::frmSuitouK& f = openView();
    data::SuitouLine out1 = line(inMonth(3), 1, 2, 2, 3000);  // 口座引出し
    out1.himokuName = "口座引出し";
    out1.quantity = 2;
    out1.unit = "ｷﾛｸﾞﾗﾑ";
    add(f, out1);
    data::SuitouLine in1 = line(inMonth(4), 1, 2, 1, 5000);  // 口座預入れ
    in1.himokuName = "口座預入れ";
    in1.unit = "リットル瓶";  // 10 bytes
    add(f, in1);
    data::SuitouLine gone = line(inMonth(5), 1, 1, 3, 777);
    gone.rowState = data::kRowDeleted;
    add(f, gone);
    add(f, line(0, 1, 1, 3, 888));  // no date yet
    data::SuitouLine refund = line(inMonth(12), 1, 1, 3, -1500);
    refund.bikou = "返品した分の払い戻し金額";  // 24 bytes
    add(f, refund);
    // The largest 32-bit value stands in for an amount too wide for its column. Kind 0 puts it on
    // the income side, while the refund of kind 1 goes to the expense side.
    data::SuitouLine huge = line(inMonth(13), 2, 0, 3, 2147483647);
    huge.zandaka = 2147483647;
    huge.bikou = "十一文字の備考です。";  // 20 bytes: still 7 pt
    add(f, huge);
    // Set after openView(), which clears the flags. Index 1 is account 2, the account of the last
    // line only.
    data::gZandakaOver[1] = 1;
    print(f);
    ASSERT_EQ(out.jobs().size(), 1u);
    ASSERT_EQ(pages().size(), 1u);
    const draw::DisplayList& page = pages()[0];
    EXPECT_NE(findText(page, "口座・通帳（" + std::to_string(data::GetFrYear()) + "年" +
                                 std::to_string(data::GetFrMonth()) + "月分）･･･全口座"),
              nullptr);
    const std::string range = rt::FormatDate(data::gKikanTbl[1].first, "yyyy/m/d") + "～" +
                              rt::FormatDate(data::gKikanTbl[1].last, "yyyy/m/d");
    const draw::Text* heading = findText(page, range);
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->font.sizePt, 9);

    // Deleted and undated lines take no row.
    EXPECT_EQ(findText(page, "777"), nullptr);
    EXPECT_EQ(findText(page, "888"), nullptr);
    struct Expect {
        const char* text;
        int row;
        double rightOrLeft;  // the text's end (amounts) or start (names), mm
        bool right;
        double size;
    };
    // Positions are the 10 mm left margin plus the column edge, then 1 mm inwards: an expense
    // amount ends at 10 + 91 - 1 = 100 mm, a unit starts at 10 + 45.5 + 1 = 56.5 mm. The refund is
    // in row 4 straight after row 3, although two skipped lines were added between them. Longer
    // texts get a smaller font to fit their column.
    const Expect expected[] = {
        {"3,000", 2, 10 + 91 - 1, true, 7},      // out of the account: 支出
        {"2", 2, 10 + 44 - 1, true, 7},          // quantity
        {"ｷﾛｸﾞﾗﾑ", 2, 10 + 45.5 + 1, false, 7},  // 6 bytes
        {"5,000", 3, 10 + 73 - 1, true, 7},      // into the account: 収入
        {"リットル瓶", 3, 10 + 45.5 + 1, false, 6.3},
        {"-1,500", 4, 10 + 91 - 1, true, 7},  // a negative amount keeps its sign
        {"返品した分の払い戻し金額", 4, 10 + 151 + 1, false, 5.2},
        {"#########", 5, 10 + 73 - 1, true, 7},  // an overflowed amount
        {"十一文字の備考です。", 5, 10 + 151 + 1, false, 7},
        {"普通", 2, 10 + 93 + 1, false, 7},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.text);
        const draw::Text* t = findText(page, e.text);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(rowOf(*t), e.row);
        EXPECT_DOUBLE_EQ(t->font.sizePt, e.size);
        EXPECT_NEAR(e.right ? rightOf(*t) : t->x, e.rightOrLeft, 0.05);
    }
    // Month and day are padded with a space to two places, so 3 becomes " 3" and 12 stays "12".
    const auto two = [](int v) { return (v < 10 ? " " : "") + std::to_string(v); };
    EXPECT_NE(findText(page, two(rt::Month(inMonth(3))) + "/" + two(rt::Day(inMonth(3)))), nullptr);
    // The overflowed account's balance, and the others' balances.
    EXPECT_EQ(countText(page, "#########"), 2);
    // Three printed lines belong to account 1: the withdrawal, the deposit and the refund. The
    // deleted and undated ones add no balance.
    EXPECT_EQ(countText(page, "1,000"), 3);
}

TEST_F(KouzaPrintTest, NothingPrintableGivesTheMessageAndNoDocument) {
    bankbook::frmSuitouK& f = openView();
    struct Case {
        const char* what;
        // Runs after the book is emptied and the choice is back on all accounts, so a case may
        // pick an account without affecting the next one.
        std::function<void()> make;
    };
    const Case cases[] = {
        {"no lines", [] {}},
        {"only another account's lines",
         [&] {
             add(f, line(inMonth(2), 2, 1, 3, 500));
             f.cboKouza.setListIndex(1);
         }},
        {"only deleted or undated lines",
         [&] {
             data::SuitouLine l = line(inMonth(2), 1, 1, 3, 500);
             l.rowState = data::kRowDeleted;
             add(f, l);
             add(f, line(0, 1, 1, 3, 500));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clear(f);
        f.cboKouza.setListIndex(0);
        c.make();
        // The expected box is announced before printing, because it comes up inside PRStart.
        driver.expectBox(forms::kOK, "データが登録されていませんので、印刷処理を行いませんでした");
        print(f);
        EXPECT_TRUE(out.jobs().empty());
        EXPECT_FALSE(prn::printer().hasDocument());
        EXPECT_EQ(shell::ProFlgCancel(), 0);
    }
}

TEST_F(KouzaPrintTest, CancellingDiscardsThePagesAlreadyMade) {
    bankbook::frmSuitouK& f = openView();
    // 60 lines need two pages, 47 rows and then 13, so there is a finished page to throw away.
    for (int i = 0; i < 60; ++i) add(f, line(inMonth(1 + i % 28), 1, 1, 3, 100 + i));
    // PRStart returns only when printing has ended, so the cancel has to come from within its
    // event processing.
    driver.onDoEvents(55, [] { shell::setProFlgCancel(-1); });
    print(f);
    EXPECT_TRUE(out.jobs().empty());
    EXPECT_FALSE(prn::printer().hasDocument());
    // The flag must be back at 0 after a cancelled run, or the next printing would start out
    // cancelled.
    EXPECT_EQ(shell::ProFlgCancel(), 0);
}

}  // namespace
}  // namespace kouzaprinttest
}  // namespace banktest
