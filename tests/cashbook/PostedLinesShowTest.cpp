// Lines a window of the settings hub posts while the cash book waits behind
// it are on screen once the hub closes.
#include <gtest/gtest.h>

#include "entry/frmSuitouSet.h"
#include "tests/cashbook/CashFixture.h"

namespace cashtest {
namespace postedlinestest {
namespace {

class PostedLinesShowTest : public WindowTest {};

TEST_F(PostedLinesShowTest, AnAutomaticEntryPostedFromTheHubShowsWhenItCloses) {
    const int32_t d = day(4, 20);
    store(line(d, 1, 1, 3, 700));
    cashbook::frmSuitouG& f = open(d);

    // The hub as the program installs it for the cash book's tool.
    cashbook::suitouHooks().showSetteiHub = entry::ShowSetteiHub;
    driver.click(f.imgToolIcon(2));
    entry::frmSuitouSet& hub = entry::theSuitouSet();
    ASSERT_TRUE(hub.visible());
    // The automatic-entry window posts a month's line (its posting writes
    // the ledger file through the same routine).
    data::SuitouLine posted = line(day(4, 10), 1, 1, 3, 4500);
    posted.jidouFlg = 1;
    store(posted);

    driver.closeBox(hub);
    int shown = 0;
    for (int32_t i = 1; i <= f.mLineCnt; ++i) {
        const data::SuitouLine& l = f.mLines[static_cast<std::size_t>(i)];
        if (l.jidouFlg == 1 && l.amount == 4500 && l.date == day(4, 10)) ++shown;
    }
    EXPECT_EQ(shown, 1) << "the book shows what is on file";

    // Its next save keeps the posted line, as every later one does.
    for (int32_t i = 1; i <= f.mLineCnt; ++i)
        if (f.mLines[static_cast<std::size_t>(i)].date == d)
            f.mLines[static_cast<std::size_t>(i)].amount = 800;
    f.MarkEdited();
    int16_t cancel = 0;
    ASSERT_EQ(f.SuitoHozon(cancel), 0);
    const auto stored = storedDay(day(4, 10));
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].amount, 4500);
}

}  // namespace
}  // namespace postedlinestest
}  // namespace cashtest
