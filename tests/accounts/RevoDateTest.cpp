#include <gtest/gtest.h>

#include "RevoValues.h"
#include "accounts/Seam.h"
#include "accounts/basRevoDate.h"
#include "data/basKakeiInfo.h"

namespace accounts {
namespace {

using testing::D;

class RevoDateTest : public ::testing::Test {
  protected:
    void SetUp() override { data::gStartDate = (D(2002, 4, 1)); }
};

struct PayCase {
    int32_t purchase;
    int16_t simeDay, payMonth, payDay;
    int32_t expected;
};

TEST_F(RevoDateTest, PaymentDateOfAPurchase) {
    const PayCase cases[] = {
        {D(2002, 4, 15), 15, 2, 10, D(2002, 5, 10)},  // on the closing day
        {D(2002, 4, 16), 15, 2, 10, D(2002, 6, 10)},  // a day later: next cycle
        {D(2002, 3, 20), 15, 2, 10, D(2002, 5, 10)},  // before the year's first closing
        {0, 15, 2, 10, D(2002, 5, 10)},
        {D(2003, 2, 1), 31, 2, 27, D(2003, 3, 27)},   // closing on the month's last day
        {D(2002, 11, 26), 25, 3, 5, D(2003, 2, 5)},   // two months after, across the year
        {D(2002, 6, 12), 20, 1, 10, D(2002, 6, 10)},  // same month, paid before closing
        {D(2004, 2, 1), 31, 1, 30, D(2004, 2, 29)},   // payment day clamped in a leap year
        {D(2005, 7, 31), 31, 2, 31, D(2005, 8, 31)},  // years after the fiscal start
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FncCreditPayDate(c.purchase, c.payMonth, c.payDay, c.simeDay), c.expected)
            << c.purchase;
        // The closing date of the payment date is the purchase's closing date.
        EXPECT_EQ(FncCreditSimeDate(c.expected, c.payMonth, c.simeDay),
                  FncCreditSimeFrom(c.purchase, c.simeDay));
    }
}

TEST_F(RevoDateTest, MonthStepsClampAndRestoreTheDay) {
    EXPECT_EQ(FncNextMonthDate(D(2003, 1, 31), 31), D(2003, 2, 28));
    EXPECT_EQ(FncNextMonthDate(D(2004, 1, 31), 31), D(2004, 2, 29));
    EXPECT_EQ(FncNextMonthDate(D(2003, 2, 28), 31), D(2003, 3, 31));
    EXPECT_EQ(FncPrevMonthDate(D(2003, 3, 31), 31), D(2003, 2, 28));
    EXPECT_EQ(FncNextSimeDate(D(2002, 12, 20), 20), D(2003, 1, 20));
    EXPECT_EQ(FncCreditSimeDate(D(2003, 1, 5), 3, 20), D(2002, 11, 20));
    EXPECT_EQ(FncCreditSimeDate(D(2003, 3, 27), 2, 31), D(2003, 2, 28));
}

}  // namespace
}  // namespace accounts
