// The environmental printout as display lists: the scale of a graph, the
// pages of the purchase kind, the table blocks of 12 and 13 months, the
// labels and legends of the other kinds, and print runs that are cancelled,
// fail or are asked to close.
#include <gtest/gtest.h>

#include <vector>

#include <variant>

#include "envreports/SyukeiHooks.h"
#include "envreports/frmPRSELECT2.h"
#include "platform/print/Printer.h"
#include "shell/basKakeiOpen.h"
#include "shell/basPrint.h"
#include "shell/basPrintJob.h"
#include "shell/frmPrCancel.h"
#include "tests/envreports/SyukeiFixture.h"
#include "tests/support/print/RecordingOutput.h"

namespace {

using envreports::frmKankyoSyukei;
using envreports::frmPRSELECT2;
using envreports::KankyoPrintBook;

// Keeps the strings in the order they were drawn and passes over boxes and other items.
std::vector<std::string> texts(const draw::DisplayList& page) {
    std::vector<std::string> out;
    for (const auto& item : page)
        if (const auto* t = std::get_if<draw::Text>(&item)) out.push_back(t->text);
    return out;
}

// Compares whole strings, blanks included, so "前年度 " with its trailing blank is not found by a
// search for "前年度", and a longer text that merely contains the search text adds nothing.
int count(const draw::DisplayList& page, const std::string& text) {
    int n = 0;
    for (const auto& t : texts(page)) n += t == text ? 1 : 0;
    return n;
}

std::vector<draw::Rect> boxes(const draw::DisplayList& page) {
    std::vector<draw::Rect> out;
    for (const auto& item : page)
        if (const auto* b = std::get_if<draw::Box>(&item)) out.push_back(b->rect);
    return out;
}

// Graph frames of a page, by their size.
int frames(const draw::DisplayList& page, double w, double h) {
    // Taking absolute differences makes the order of a box's corners irrelevant; both sides must
    // match within 0.01.
    int n = 0;
    for (const auto& r : boxes(page))
        n += std::abs(std::abs(r.right - r.left) - w) < 0.01 &&
                     std::abs(std::abs(r.bottom - r.top) - h) < 0.01
                 ? 1
                 : 0;
    return n;
}

// Sends the printer's output and device queries to the recorder below, so a finished job can be
// read back as pages of draw items. The printer, the cancel flag and the hooks outlive a single
// test, which is why the destructor has to put each of them back.
class PrintTest : public syukeitest::TwoYearTest {
  protected:
    PrintTest() {
        prn::printer().setOutput(&out);
        prn::printer().setDevices(&out);
        // The trailing blanks are deliberate: the page test looks for the name without them, so
        // the heading must drop the padding.
        shell::gKakeiboName = "わが家の家計簿      ";
    }
    // The recorder is a member and is destroyed right after this body, so the printer has to let
    // go of it here. A document still open is killed first, while its output is attached. The base
    // class destructor, which unloads a window left open, runs later.
    ~PrintTest() override {
        prn::printer().killDoc();
        prn::printer().setOutput(nullptr);
        prn::printer().setDevices(nullptr);
        shell::setProFlgCancel(0);
        envreports::ResetSyukeiHooks();
    }

    // The purchase kind printed from a table of n categories, as the window
    // hands it over.
    const prn::Job& printPurchases(int n) {
        // Row 0 and column 0 stay unused: categories start at 1, months take columns 1 to 12 and
        // the year total takes column 13, hence n + 1 rows of 14.
        std::vector<std::vector<int32_t>> tbl(static_cast<size_t>(n) + 1, std::vector<int32_t>(14));
        std::vector<std::string> names(static_cast<size_t>(n) + 1);
        for (int r = 1; r <= n; ++r) {
            for (int m = 1; m <= 12; ++m)
                tbl[static_cast<size_t>(r)][static_cast<size_t>(m)] = r * m;
            // 78 is 1 + 2 + ... + 12, so the total agrees with the months r * m; category 2 gets
            // 2, 4, ... 24 and 156.
            tbl[static_cast<size_t>(r)][13] = r * 78;
            names[static_cast<size_t>(r)] = "費目" + std::to_string(r);
        }
        book.SetTbl(tbl, names, static_cast<int16_t>(n), 13);
        book.setSyurui(0);
        // A year starting on the 1st of April spans twelve calendar months, which with the total
        // makes the 13 columns handed over above.
        book.SetMonths(4, 1);
        // Emptied first, so the one job expected below is this call's. The returned reference
        // points into the recorder and is good only until the next clear.
        out.clear();
        shell::RunPrintJob([&] { book.PR_Kankyou(nullptr); });
        EXPECT_EQ(out.jobs().size(), 1u);
        return out.jobs().back();
    }

    // The kind shown, printed through the window's print icon and the dialog.
    frmPRSELECT2& printShown(frmKankyoSyukei& w) {
        // The icon only opens the dialog; printing starts with the dialog's own button. The run is
        // over when that second click returns, so callers can look at the jobs at once and check
        // whether the dialog has closed.
        driver.click(w.imgSubToolIcon(2));
        frmPRSELECT2& dialog = envreports::thePRSELECT2();
        EXPECT_TRUE(dialog.visible());
        out.clear();
        driver.click(dialog.cmdPR(0));
        return dialog;
    }

    prn::RecordingOutput out;
    KankyoPrintBook book;
};

// The top goes up to the next whole unit of its leading digit: 1234.5 has the unit 1000 and
// becomes 2000, while 100 already fits and stays. A negative bottom beside a positive top moves to
// a whole tenth of that top, so -37 under 2000 becomes -200; alone it rounds by its own digit to
// -40. Tops below 1 or from 10,000,000 stay as they are, up to a ceiling of 2,000,000,000.
TEST_F(PrintTest, TheScaleRoundsUpTheLeadingDigit) {
    struct Case {
        float max, min, wantMax, wantMin;
    };
    const Case cases[] = {
        {7, 0, 7, 0},
        {15, 0, 20, 0},
        {100, 0, 100, 0},
        {101, 0, 200, 0},
        {950, 0, 1000, 0},
        {1234.5f, 0, 2000, 0},
        {0.35f, 0, 0.35f, 0},
        {1234, -37, 2000, -200},
        {0, -37, 0, -40},
        {0, 0, 0, 0},
        {10000000, 0, 10000000, 0},
        {12345678, 0, 12345678, 0},
        {3000000000.0f, 0, 2000000000, 0},
    };
    for (const Case& c : cases) {
        // SubScaleRound changes both arguments in place, so it works on copies and the case still
        // holds the input for the failure message.
        float max = c.max, min = c.min;
        KankyoPrintBook::SubScaleRound(max, min);
        EXPECT_FLOAT_EQ(max, c.wantMax) << c.max << " " << c.min;
        EXPECT_FLOAT_EQ(min, c.wantMin) << c.max << " " << c.min;
    }
}

TEST_F(PrintTest, TheAxisLabelsFollowTheRoundedScale) {
    struct Case {
        std::vector<float> values;
        std::vector<std::string> labels;     // printed
        std::vector<std::string> notLabels;  // not printed
    };
    // Labels step by a tenth of the larger rounded end: 200 for 2000, 4 for 40. For 0.35 the step
    // is 0.035, printed as "0.04". The absent labels lie one step outside the scale, such as
    // "2,200" or "-400", and show that the axis stops at its ends.
    const Case cases[] = {
        {{0, 1234}, {"0", "200", "1,000", "2,000"}, {"-200", "2,200"}},
        {{-37, 1234}, {"-200", "0", "2,000"}, {"-400"}},
        {{0, 0.35f}, {"0", "0.04", "0.35"}, {"1"}},
        {{-37, 0}, {"-4", "-40", "0"}, {"-44", "4"}},
        {{0, 0}, {"0"}, {"1", "-1"}},
    };
    for (const Case& c : cases) {
        book.SetMonths(4, 1);
        std::vector<envreports::ValRow> vals(1);
        for (size_t i = 0; i < c.values.size(); ++i) vals[0][i] = c.values[i];
        out.clear();
        // The graph is drawn on its own, without PR_Kankyou, so the page is prepared with
        // PrintInit inside the job first.
        shell::RunPrintJob([&] {
            shell::PrintInit();
            book.PR_KGraph(vals, 1, {}, 30, 80, 12, {{1, 1, 0}});
        });
        ASSERT_EQ(out.jobs().size(), 1u);
        const auto& page = out.jobs()[0].pages[0];
        for (const auto& l : c.labels) EXPECT_EQ(count(page, l), 1) << l;
        for (const auto& l : c.notLabels) EXPECT_EQ(count(page, l), 0) << l;
    }
}

TEST_F(PrintTest, HandedTablesAreCopiedOneColumnToTheLeft) {
    std::vector<std::vector<int32_t>> tbl(4, std::vector<int32_t>(15));
    // Each value spells its own place, row 2 column 5 being 205, so a shifted or swapped cell
    // shows in the failure.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 15; ++c)
            tbl[static_cast<size_t>(r)][static_cast<size_t>(c)] = 100 * r + c;
    book.SetTbl(tbl, {"", "a", "b", "c"}, 3, 14);
    ASSERT_EQ(book.mTbl.size(), 4u);
    // Row 0 was handed over as 0 to 14 and must not arrive; in the other rows handed column 1
    // lands in column 0, column 14 in column 13, and the last column stays zero.
    for (int c = 0; c <= 14; ++c) EXPECT_EQ(book.mTbl[0][static_cast<size_t>(c)], 0);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(book.mTbl[static_cast<size_t>(r)][0], 100 * r + 1);
        EXPECT_EQ(book.mTbl[static_cast<size_t>(r)][13], 100 * r + 14);
        EXPECT_EQ(book.mTbl[static_cast<size_t>(r)][14], 0);
    }
    EXPECT_EQ(book.mTblName[3], "c");
}

TEST_F(PrintTest, PurchasesPrintTwelveCategoriesAPageInTwoGraphs) {
    struct Case {
        int categories;
        std::vector<int> graphsPerPage;
    };
    // Six categories fill a graph and two graphs a page. Thirteen therefore need a second page
    // with one graph for the single category left, and 25 need a third.
    const Case cases[] = {
        {6, {1}}, {7, {2}}, {12, {2}}, {13, {2, 1}}, {25, {2, 2, 1}},
    };
    for (const Case& c : cases) {
        const prn::Job& job = printPurchases(c.categories);
        ASSERT_EQ(job.pages.size(), c.graphsPerPage.size()) << c.categories;
        for (size_t p = 0; p < job.pages.size(); ++p) {
            const auto& page = job.pages[p];
            EXPECT_EQ(frames(page, 88, 60), c.graphsPerPage[p]) << c.categories << " page " << p;
            EXPECT_EQ(count(page, "Page : " + std::to_string(p + 1)), 1);
            EXPECT_EQ(count(page, "(2002年4月1日から2003年3月31日まで)"), 1);
            EXPECT_EQ(count(page, "わが家の家計簿"), 1);
            // With 25 categories the third page has p = 2, so first is 25 and last is min(25, 36)
            // = 25.
            const int first = 12 * static_cast<int>(p) + 1;
            const int last = std::min(c.categories, first + 11);
            for (int r = first; r <= last; ++r) {
                // The legend and the row label in both blocks.
                EXPECT_EQ(count(page, "費目" + std::to_string(r)), 3) << r;
                // The year total stands in the second block only. It is looked for without a
                // thousands mark, as 1014 for category 13, unlike the axis labels.
                EXPECT_EQ(count(page, std::to_string(r * 78)), 1) << r;
            }
            // The next category belongs to the following page, or does not exist after the last
            // one.
            EXPECT_EQ(count(page, "費目" + std::to_string(last + 1)), 0);
        }
    }
}

TEST_F(PrintTest, EachKindPrintsItsTableInTwoBlocks) {
    struct Case {
        int16_t kind;
        int startDay;
        double block1Right;  // from the paper's origin
        int tableRows;
        double frameW, frameH;
        int graphs;
    };
    const Case cases[] = {
        {1, 1, 10 + 145, 11, 88, 60, 4}, {1, 21, 10 + 162, 11, 88, 60, 4},
        {2, 1, 10 + 145, 12, 88, 60, 3}, {3, 21, 10 + 162, 14, 88, 60, 2},
        {4, 1, 10 + 145, 2, 128, 80, 1}, {4, 21, 10 + 162, 2, 128, 80, 1},
    };
    for (const Case& c : cases) {
        // Set before the window opens, because the period decides its month columns. From the 21st
        // the year runs to 20 April and touches thirteen calendar months.
        data::SetStartGlobals(2002, 4, static_cast<int16_t>(c.startDay));
        frmKankyoSyukei& w = openWindow();
        driver.click(w.opt(c.kind));
        printShown(w);
        ASSERT_EQ(out.jobs().size(), 1u) << c.kind;
        const auto& job = out.jobs()[0];
        ASSERT_EQ(job.pages.size(), 1u);
        const auto& page = job.pages[0];
        EXPECT_EQ(frames(page, c.frameW, c.frameH), c.graphs) << c.kind;
        // Block 1 ends where its last month does; block 2 always at 179 mm.
        int block1 = 0, block2 = 0;
        for (const auto& r : boxes(page)) {
            // Only boxes starting at the table's left edge, 10 mm from the paper's, are compared,
            // so others cannot be taken for a block.
            if (std::abs(r.left - 10) > 0.01) continue;
            block1 += std::abs(r.right - c.block1Right) < 0.01 ? 1 : 0;
            block2 += std::abs(r.right - 189) < 0.01 ? 1 : 0;
        }
        EXPECT_EQ(block1, 1) << c.kind << " from the " << c.startDay;
        EXPECT_EQ(block2, 1) << c.kind << " from the " << c.startDay;
        EXPECT_EQ(count(page, "年 合 計"), 1);
        // From the 1st, the last column is March, seen once; from the 21st, April heads both the
        // first and the thirteenth column.
        EXPECT_EQ(count(page, (c.startDay == 1 ? "3" : "4") + std::string(" 月")),
                  c.startDay == 1 ? 1 : 2);
        // Unloaded so that the next case opens a window for its own start day.
        w.unload();
    }
}

TEST_F(PrintTest, LabelsAndLegendsNameTheFiguresOfTheKind) {
    // Stored before the window opens so that the list offers it. Its unit is empty, which is why
    // the expected labels have blank brackets.
    setting({environment::kPackPurchase, 2, "水", "", 0.1f, 0, 4});
    struct Label {
        const char* text;
        int times;
    };
    struct KindCase {
        int16_t kind;
        bool secondItem;  // the list's second item (水) picked after the kind
        std::vector<Label> labels;
    };
    // The 7.00 of kind 4 is 2.00 for raw garbage (4 kg at 0.5), 2.00 for milk (5 at 0.4) and 3.00
    // for cans (30 at 0.1).
    const KindCase cases[] = {
        {1,
         true,
         {{"購入量より環境計算", 1},
          {"【 水 】", 1},
          {" 購入量(  ) ", 1},
          {" 購入量         (  )", 2},
          {" 料金           (円)", 2},
          {"   前年度窒素", 2}}},
        {3,
         false,
         {{"購入量", 1},
          {"ﾘｻｲｸﾙ量", 1},
          {"廃棄量", 1},
          {"購入分", 1},
          {"ﾘｻｲｸﾙ分", 1},
          {"廃棄分", 1},
          {"前年度 ", 6},
          {" 購入した数量(個)", 2},
          {"30", 3}}},  // the cell, the year total, the top of the scale
        {4, false, {{"ＣＯ2排出量", 1}, {"窒素酸化物排出量", 1}, {" 排出量(Kg) ", 1}, {"7.00", 1}}},
    };
    frmKankyoSyukei& w = openWindow();
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.kind);
        driver.click(w.opt(c.kind));
        if (c.secondItem) driver.selectItem(w.List1, 1);
        printShown(w);
        ASSERT_EQ(out.jobs().size(), 1u);
        const auto& page = out.jobs()[0].pages[0];
        for (const Label& l : c.labels) EXPECT_EQ(count(page, l.text), l.times) << l.text;
    }
}

// The progress box's cancel is taken at a graph; whatever was drawn never
// reaches the printer, and the windows are usable again.
TEST_F(PrintTest, ACancelAtTheSecondGraphPrintsNothing) {
    frmKankyoSyukei& w = openWindow();
    driver.click(w.opt(1));
    // Runs at the second yield of the print run, when drawing has already begun.
    driver.onDoEvents(2, [] { shell::setProFlgCancel(-1); });
    frmPRSELECT2& dialog = printShown(w);
    EXPECT_TRUE(out.jobs().empty());
    EXPECT_FALSE(prn::printer().hasDocument());
    EXPECT_FALSE(dialog.loaded());
    EXPECT_FALSE(shell::thePrCancel().loaded());
    EXPECT_TRUE(w.enabled());
}

TEST_F(PrintTest, AFailingPrinterIsReportedAndUnlocksTheWindows) {
    frmKankyoSyukei& w = openWindow();
    driver.click(w.opt(2));
    out.failWith("用紙がありません");
    // Announced before the click, since the box comes up while the click is still being handled.
    driver.expectBox(1, "印刷できませんでした。印刷を中止します。\n用紙がありません");
    frmPRSELECT2& dialog = printShown(w);
    EXPECT_TRUE(out.jobs().empty());
    EXPECT_FALSE(prn::printer().hasDocument());
    EXPECT_FALSE(dialog.loaded());
    EXPECT_FALSE(shell::thePrCancel().loaded());
    EXPECT_TRUE(w.enabled());
    // With the failure lifted the same window prints again, so the failed run left nothing behind
    // that blocks the next.
    out.failWith("");
    printShown(w);
    EXPECT_EQ(out.jobs().size(), 1u);
}

// Closing requests that arrive while the writer yields at a graph are
// refused: the dialog's tables would go from under it.
TEST_F(PrintTest, CloseRequestsWaitForTheWriter) {
    frmKankyoSyukei& w = openWindow();
    driver.click(w.opt(3));
    // Proves that the callback ran; if the writer never yielded, the checks inside it would be
    // skipped unnoticed.
    bool asked = false;
    driver.onDoEvents(1, [&] {
        frmPRSELECT2& dialog = envreports::thePRSELECT2();
        int16_t cancel = 0;
        // Both ways of closing are tried: the handler answers through its argument, unload through
        // its result.
        dialog.FrmUnLoad(cancel);
        EXPECT_EQ(cancel, 1);
        EXPECT_FALSE(dialog.unload());
        EXPECT_TRUE(dialog.loaded());
        asked = true;
    });
    // The refused requests do not disturb the run: its job still comes out, and the dialog closes
    // by itself afterwards.
    frmPRSELECT2& dialog = printShown(w);
    EXPECT_TRUE(asked);
    EXPECT_EQ(out.jobs().size(), 1u);
    EXPECT_FALSE(dialog.loaded());
}

}  // namespace
