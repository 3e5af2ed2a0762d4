// The card bills of a month in the bank book follow what falls due: a stored
// bill is brought to the amount due or goes when nothing is due, every
// settlement day of the card gets its own bill, and the month counts as
// changed whenever a bill moved, so that leaving it stores the bills.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "accounts/basRevo.h"
#include "accounts/basRevoFile.h"
#include "data/basHimokuFile.h"
#include "tests/bankbook/BankFixture.h"
#include "tests/support/HeldFile.h"

namespace banktest {
namespace {

class CardBills : public BankTest {
  protected:
    CardBills() { accounts::OpenRevo(); }

    static data::CreditEntry card(int16_t code, int16_t payDay, int16_t revo) {
        data::CreditEntry c;
        c.code = code;
        c.kouzaCode = 1;
        c.payDay = payDay;
        c.payHimokuCode = static_cast<int16_t>(20 + code);
        c.revoFlg = revo;
        return c;
    }
    // A card bill as a former save left it in account 1.
    static data::SuitouLine bill(int32_t date, int16_t seqNo, int16_t code, int32_t amount) {
        data::SuitouLine l = account(date, seqNo, 2, data::kCreditPaymentCode, 1, amount);
        l.creditCode = code;
        l.code2 = static_cast<int16_t>(20 + code);
        return l;
    }
    // The (date, amount) of every bill of account 1 on file.
    static std::vector<std::pair<int32_t, int32_t>> storedBills() {
        std::vector<std::pair<int32_t, int32_t>> out;
        for (const Stored& s : storedAll())
            if (s.kouzaFlg == 1 && s.code1 == data::kCreditPaymentCode)
                out.emplace_back(s.date, s.amount);
        return out;
    }
};

struct Case {
    const char* name;
    int32_t billOnFile;                          // the bill stored for the 26th; 0: none
    int32_t instalment;                          // what falls due on the 26th; 0: nothing
    int32_t revolving;                           // the revolving debit of the 4th; 0: none
    std::vector<std::pair<int, int32_t>> bills;  // (day of June, amount) on file after the month
};

// All days are bank business days: 26 June 2002 is a Wednesday, 4 June a Tuesday.
const Case kCases[] = {
    {"NothingDueAnyMore", 5000, 0, 0, {}},
    {"AnotherAmountDue", 5000, 8000, 0, {{26, 8000}}},
    {"TheAmountDue", 8000, 8000, 0, {{26, 8000}}},
    {"NoBillYet", 0, 8000, 0, {{26, 8000}}},
    {"ARevolvingDebitOnAnotherDay", 8000, 8000, 700, {{4, 700}, {26, 8000}}},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class CardBillsOfJune : public CardBills, public ::testing::WithParamInterface<Case> {};

TEST_P(CardBillsOfJune, FollowWhatFallsDue) {
    const Case& c = GetParam();
    data::gCreditTbl = {card(2, 26, 1)};
    data::gCreditCnt = 1;
    if (c.billOnFile != 0) store(bill(day(6, 26), 1, 2, c.billOnFile));
    if (c.instalment != 0) storeInstalment(day(5, 10), 1, 2, day(6, 26), c.instalment, 1, 1);
    if (c.revolving != 0) {
        accounts::RevoLine debit{2, day(6, 4), 0, 0, c.revolving, 0};
        accounts::WriteRevo(debit);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (const auto& [d, amount] : c.bills) expected.emplace_back(day(6, d), amount);
    const auto before = storedBills();

    Book book;
    book.load(3);
    EXPECT_EQ(book.mHenkouFlg, before == expected ? 0 : 1) << "the month changed";
    ASSERT_EQ(book.SuitoHozon(), 0);
    EXPECT_EQ(storedBills(), expected);
    Book again;
    again.load(3);
    EXPECT_EQ(again.mHenkouFlg, 0) << "loaded again, the bills stand";
}

INSTANTIATE_TEST_SUITE_P(Bills, CardBillsOfJune, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

// The month's save stores a bill as what falls due, whatever the month held
// for it in memory. A random user once left a bill at 0 while its purchase
// fell due: a key typed on the bill's row had gone into its amount, and the
// save of the month wrote the lines as they stood.
TEST_F(CardBills, TheMonthsSaveStoresTheBillThatFallsDueNotTheOneInMemory) {
    data::gCreditTbl = {card(2, 26, 0)};
    data::gCreditCnt = 1;
    store(bill(day(6, 26), 1, 2, 8000));
    storeInstalment(day(5, 10), 1, 2, day(6, 26), 8000, 1, 1);
    Book book;
    book.load(3);
    data::SuitouLine* held = nullptr;
    for (int32_t i = 1; i <= book.mLineCnt; ++i)
        if (book.mLines[static_cast<std::size_t>(i)].creditCode == 2)
            held = &book.mLines[static_cast<std::size_t>(i)];
    ASSERT_NE(held, nullptr);
    held->amount = 0;
    book.mHenkouFlg = 1;
    ASSERT_EQ(book.SuitoHozon(), 0);
    EXPECT_EQ(storedBills(), (std::vector<std::pair<int32_t, int32_t>>{{day(6, 26), 8000}}));
}

// A save that changed instalments brings the stored bills to what falls due
// from the files alone: the card table, whose working fields the bank book's
// shown month owns, is left exactly as it was, and no bill is added.
TEST_F(CardBills, TheRefreshBringsStoredBillsToWhatFallsDueAndLeavesTheCardTable) {
    data::CreditEntry two = card(2, 26, 0);
    two.useFlg = 1;
    two.bunkatuDue = 111;
    data::CreditEntry three = card(3, 26, 0);
    three.bunkatuDue = 222;
    data::gCreditTbl = {two, three};
    data::gCreditCnt = 2;
    store(bill(day(6, 26), 1, 2, 5000));
    store(bill(day(6, 26), 2, 3, 4000));
    storeInstalment(day(5, 10), 1, 2, day(6, 26), 8000, 1, 1);
    storeInstalment(day(5, 11), 1, 3, day(7, 26), 900, 1, 1);
    const auto table = data::gCreditTbl;
    const data::WriteResult wrote = data::RefreshStoredCardBills();
    EXPECT_TRUE(wrote.wrote());
    EXPECT_EQ(storedBills(), (std::vector<std::pair<int32_t, int32_t>>{{day(6, 26), 8000}}))
        << "card 3 has nothing due on the 26th: its bill goes; July's is not added";
    ASSERT_EQ(data::gCreditTbl.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        EXPECT_EQ(data::gCreditTbl[i].useFlg, table[i].useFlg) << i;
        EXPECT_EQ(data::gCreditTbl[i].bunkatuDue, table[i].bunkatuDue) << i;
        EXPECT_EQ(data::gCreditTbl[i].revoDue, table[i].revoDue) << i;
    }
}

// What falls due cannot be read (another program is committing to the
// instalment file past the wait): the program ends at the fatal box, before
// the refresh stores anything, and the stored bill is not touched.
TEST_F(CardBills, AReadThatFailsEndsTheProgramBeforeTheRefreshStoresAnything) {
    data::gCreditTbl = {card(2, 26, 0)};
    data::gCreditCnt = 1;
    store(bill(day(6, 26), 1, 2, 5000));
    storeInstalment(day(5, 10), 1, 2, day(6, 26), 8000, 1, 1);
    const auto before = storedBills();
    data::CloseBunkatu();
    {
        testsupport::HeldFile other(testsupport::FileNamedIn(data::gKakeiboPath, "bunkat02.dat"),
                                    true);
        ASSERT_TRUE(other.held());
        driver.expectBox(1, "使用中");
        EXPECT_EQ(driver.endsProgram([] { data::RefreshStoredCardBills(); }), 1);
    }
    EXPECT_EQ(driver.shownBoxes().size(), 1u);
    data::ResetFatalEnd();
    data::OpenSuitou();
    EXPECT_EQ(storedBills(), before);
}

}  // namespace
}  // namespace banktest
