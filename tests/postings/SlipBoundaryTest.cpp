// A fiscal year from 25 April 2002 lists April twice; the slip stored under
// April belongs to one of the two, and the other is refused once it has
// been posted.
#include <gtest/gtest.h>

#include "tests/postings/SlipFixture.h"

namespace slipstest {
namespace {

using postings::kNendoFree;
using postings::kNendoOther;
using postings::kNendoOtherPosted;
using postings::kPayBonus;
using postings::kPaySalary;

class SlipBoundary : public SlipTest {
  protected:
    SlipBoundary() : SlipTest(25) {
        addEarner(1, "花子");
        addRow(1, 0, 1, 0, 1);
        book.SetSlipOwner(1, "花子", 0, 0);
        book.ReadLayout();
        book.SetAmount(0, 200000);
    }
    Book book;
};

TEST_F(SlipBoundary, TheStoredSlipBelongsToTheOccurrenceOfItsPayDay) {
    struct Case {
        const char* what;
        int16_t monthData;  // the entry the slip was saved for
        int16_t payDay;
        bool post;
        int16_t asked2002, asked2003;
    };
    const Case cases[] = {
        {"paid on the 25th: the first April", 4, 25, false, kNendoFree, kNendoOther},
        {"… and posted", 4, 25, true, kNendoFree, kNendoOtherPosted},
        {"paid on the 24th: the last April", 16, 24, false, kNendoOther, kNendoFree},
        {"… and posted", 16, 24, true, kNendoOtherPosted, kNendoFree},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(book.KyuyoHozon(kPaySalary, c.monthData, c.payDay));
        // The two Aprils' postings lie a year apart: no question.
        if (c.post) {
            ASSERT_TRUE(book.KyuyoTenki(kPaySalary, c.monthData, c.payDay));
        }
        EXPECT_EQ(book.FncKyuyoNendoCheck(kPaySalary, 4, 2002, 0), c.asked2002);
        EXPECT_EQ(book.FncKyuyoNendoCheck(kPaySalary, 4, 2003, 0), c.asked2003);
        // The bonus of April is another slip, with nothing stored.
        EXPECT_EQ(book.FncKyuyoNendoCheck(kPayBonus, 4, 2003, 0), kNendoFree);
        EXPECT_EQ(book.FncKyuyoNendoCheck(kPayBonus, 4, 2002, 0), kNendoFree);
        // Other months never conflict.
        EXPECT_EQ(book.FncKyuyoNendoCheck(kPaySalary, 5, 2003, 0), kNendoFree);
    }
    EXPECT_TRUE(driver.shownBoxes().empty());  // switch 0 shows nothing
}

TEST_F(SlipBoundary, TheMessagesOfBothOutcomes) {
    ASSERT_TRUE(book.KyuyoHozon(kPaySalary, 16, 24));
    driver.expectBox(1,
                     "4月分の給与は2003年4月で登録されています｡\r\n\r\n"
                     "2002年4月の給与を登録すると､2003年4月の給与明細は削除されます。\r\n"
                     "2002年4月の給与は前年度で登録および転記をおこなってください。");
    EXPECT_EQ(book.FncKyuyoNendoCheck(kPaySalary, 4, 2002, 1), kNendoOther);
    ASSERT_TRUE(book.KyuyoTenki(kPaySalary, 16, 24));
    driver.expectBox(1,
                     "4月分の給与は2003年4月で出納帳に転記されています｡\r\n"
                     "2002年4月の給与は前年度で登録および転記をおこなってください｡");
    EXPECT_EQ(book.FncKyuyoNendoCheck(kPaySalary, 4, 2002, 1), kNendoOtherPosted);
    // A plain box of the application: not system-modal.
    ASSERT_EQ(driver.shownBoxes().size(), 2u);
    EXPECT_EQ(driver.shownBoxes()[1].style, 0);
    EXPECT_EQ(driver.shownBoxes()[1].title, "家計簿");

    EXPECT_EQ(postings::KyuyoNendoMessage(kNendoOtherPosted, kPayBonus, 4, 2002, 2003),
              "4月分の賞与は2002年4月で出納帳に転記されています｡\r\n"
              "2003年4月の賞与は次年度で登録および転記をおこなってください｡");
}

TEST_F(SlipBoundary, HeaderWithoutItemsAndAYearFromThe1stAreFree) {
    postings::KyuyoHozonRecords(kPaySalary, 1, 4, 0, 0, {});
    EXPECT_EQ(book.FncKyuyoNendoCheck(kPaySalary, 4, 2003, 1), kNendoFree);
    ASSERT_TRUE(book.KyuyoHozon(kPaySalary, 4, 25));
    data::SetStartGlobals(2002, 4, 1);
    EXPECT_EQ(book.FncKyuyoNendoCheck(kPaySalary, 4, 2003, 1), kNendoFree);
}

}  // namespace
}  // namespace slipstest
