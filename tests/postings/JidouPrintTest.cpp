// The automatic-entry list as display lists: 47 entries a page, the page
// head, the row texts, a cancelled job and an empty file.
#include <gtest/gtest.h>

#include <variant>

#include "postings/frmJidou.h"
#include "shell/frmPrCancel.h"
#include "tests/postings/JidouFixture.h"
#include "tests/support/PrintRecording.h"

namespace jidoutest {
namespace {

// Prints the entry list through PRStart and inspects the recorded jobs, page by page, for their
// texts. Entries are written to the entry file through the shared record postings::gJidou(), and
// the fixture's category gives them a name to print. Recorded jobs pile up in out, so a test that
// counts the jobs of a later print clears it first.
class JidouPrint : public JidouTest, protected testsupport::PrintRecording {
  protected:
    // Kind 1, code 3 is what the stored entries carry, so counting this name on a page counts its
    // rows.
    JidouPrint() { storeHimoku(1, 3, "食費"); }

    static void storeEntries(int count) {
        for (int i = 1; i <= count; ++i) {
            data::JidouRec& e = postings::gJidou();
            e = data::JidouRec{};
            e.code = static_cast<int16_t>(i);
            e.b0 = 1;
            e.w5 = 3;
            // Days cycle through 1 to 28, so entry 28 gets 28, entry 29 gets 1 and entry 47 gets
            // 19.
            e.b39 = static_cast<int16_t>((i - 1) % 28 + 1);
            e.b40 = 4;
            e.d31 = i * 100;
            e.unit.fill(' ');
            e.bikou.fill(' ');
            data::WriteJidou();
            // A failed assertion leaves just this helper; the calling test goes on.
            ASSERT_EQ(data::gBtrStat, 0);
        }
    }

    void print() { postings::theJidou().PRStart(0); }
};

TEST_F(JidouPrint, FortySevenEntriesFillAPageAndTheFortyEighthStartsTheNext) {
    storeEntries(47);
    print();
    ASSERT_EQ(out.jobs().size(), 1u);
    EXPECT_EQ(out.jobs()[0].title, "自動記入一覧");
    ASSERT_EQ(out.jobs()[0].pages.size(), 1u);
    const draw::DisplayList& one = out.jobs()[0].pages[0];
    EXPECT_EQ(timesPrinted(one, "食費"), 47);
    EXPECT_NE(find(one, "Page : 1"), nullptr);
    EXPECT_NE(find(one, "我が家"), nullptr);
    EXPECT_NE(find(one, "4,700円"), nullptr);

    out.clear();
    data::JidouRec& e = postings::gJidou();
    // Only the code and the amount change. The kind and category are those still in the shared
    // record, and the row needs them to print the category name.
    e.code = 48;
    e.d31 = 4800;
    data::WriteJidou();
    print();
    ASSERT_EQ(out.jobs().size(), 1u);
    const auto& pages = out.jobs()[0].pages;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(timesPrinted(pages[0], "食費"), 47);
    EXPECT_EQ(timesPrinted(pages[1], "食費"), 1);
    EXPECT_NE(find(pages[1], "Page : 2"), nullptr);
    EXPECT_NE(find(pages[1], "自動記入一覧"), nullptr);
    EXPECT_NE(find(pages[1], "口座名"), nullptr);
    // The 48th entry takes the first row under the new page's captions.
    const draw::Text* first = find(pages[0], "100円");
    // Amounts are the code times 100, so these two texts mark entry 1 and entry 48, the first row
    // of each page.
    const draw::Text* next = find(pages[1], "4,800円");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(next, nullptr);
    EXPECT_DOUBLE_EQ(next->y, first->y);
}

TEST_F(JidouPrint, RowsShowTheAccountAndTheAmountAsStored) {
    struct Row {
        int16_t kouza;
        int32_t amount;
        const char* amountText;
        const char* account;  // nullptr: the column stays empty
    } rows[] = {
        {0, 0, "0円", nullptr},          {1, -500, "-500円", "みずほ"},
        {9, 1200, "1,200円", nullptr},  // an account no longer on file
        {0, 68000, "68,000円", nullptr}, {0, -1234567, "-1,234,567円", nullptr},
    };
    int16_t code = 0;
    for (const Row& r : rows) {
        data::JidouRec& e = postings::gJidou();
        e = data::JidouRec{};
        e.code = ++code;
        e.b0 = 1;
        e.w5 = 3;
        e.w7 = r.kouza;
        e.b39 = 31;
        e.b40 = 2;
        e.d31 = r.amount;
        e.unit.fill(' ');
        e.bikou.fill(' ');
        data::WriteJidou();
    }
    print();
    ASSERT_EQ(out.jobs().size(), 1u);
    const draw::DisplayList& page = out.jobs()[0].pages[0];
    for (const Row& r : rows) EXPECT_EQ(timesPrinted(page, r.amountText), 1) << r.amountText;
    EXPECT_EQ(timesPrinted(page, "みずほ"), 1);
    // Day 31 with month 2 is printed as stored, once for each of the five rows, and not fitted to
    // the length of February.
    EXPECT_EQ(timesPrinted(page, "31"), 5);
    EXPECT_EQ(timesPrinted(page, "2"), 5);
}

TEST_F(JidouPrint, ACancelledJobAndAnEmptyFilePrintNothing) {
    storeEntries(5);
    // The cancel flag is raised from inside the running print, at an event pump, because the job
    // has to be under way when it is cancelled.
    driver.onDoEvents(2, [] { shell::setProFlgCancel(1); });
    print();
    EXPECT_TRUE(out.jobs().empty());
    EXPECT_EQ(shell::ProFlgCancel(), 0);
    print();  // the next job starts with the flag cleared
    EXPECT_EQ(out.jobs().size(), 1u);

    emptyFiles();
    out.clear();
    // The message box comes up during print(), so it has to be announced beforehand.
    driver.expectBox(1, "データが登録されていませんので、印刷処理を行いませんでした。");
    print();
    EXPECT_TRUE(out.jobs().empty());
    EXPECT_EQ(shell::ProFlgCancel(), 0);
}

}  // namespace
}  // namespace jidoutest
