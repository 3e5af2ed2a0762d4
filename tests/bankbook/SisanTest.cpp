// The asset table: its months, the month-end balances of the asset accounts
// with card debits taken off, the totals with their overflow, the holdings
// behind the safe keeper's password, and the list sizes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "accounts/basRevo.h"
#include "accounts/basRevoFile.h"
#include "platform/forms/ScopeExit.h"
#include "platform/records/RecordManager.h"
#include "shell/frmPassword.h"
#include "tests/bankbook/SisanFixture.h"
#include "tests/support/HeldFile.h"

namespace banktest {
namespace {

using Texts = std::vector<std::string>;

// A year that starts after the 1st runs into a thirteenth calendar month: from 25 April 2002 it
// ends in April 2003, so the list must name April twice, told apart by the year.
TEST_F(SisanTest, MonthsOfTheYearAndTheirLastDays) {
    struct Case {
        const char* what;
        int16_t startDay;
        int count;
        const char* first;
        const char* last;
    };
    const Case cases[] = {
        {"a year from the 1st", 1, 12, "2002年 4月", "2003年 3月"},
        {"a year from the 25th touches 13 months", 25, 13, "2002年 4月", "2003年 4月"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The start day has to be set before the window opens, since the month list is checked
        // straight after opening.
        data::SetStartGlobals(2002, 4, c.startDay);
        bankbook::suitou_frm4& f = open();
        // A wrong count stops the test here, because the checks below use the count as an index.
        ASSERT_EQ(f.cmbTuki.listCount(), c.count);
        EXPECT_EQ(f.cmbTuki.list(0), c.first);
        EXPECT_EQ(f.cmbTuki.list(c.count - 1), c.last);
        EXPECT_EQ(f.cmbTuki.itemData(0), 4);
        // Month numbers run on past December instead of starting again at 1: the last item is 15
        // (March 2003) in a list of 12 and 16 (April 2003) in a list of 13.
        EXPECT_EQ(f.cmbTuki.itemData(c.count - 1), 3 + c.count);
        EXPECT_EQ(f.cmbTuki.list(f.cmbTuki.listIndex()), "2002年 6月") << "the working month";
        f.unload();
    }
    // MonthEnd takes the same running numbers, so 13 and 14 are January and February of 2003, the
    // year after the start year.
    EXPECT_EQ(bankbook::SisanBook::MonthEnd(12), rt::DateSerial(2002, 12, 31));
    EXPECT_EQ(bankbook::SisanBook::MonthEnd(13), rt::DateSerial(2003, 1, 31));
    EXPECT_EQ(bankbook::SisanBook::MonthEnd(14), rt::DateSerial(2003, 2, 28));
}

// Each balance is the opening amount plus every line up to the end of the chosen month, so one set
// of lines gives different figures as the month moves.
TEST_F(SisanTest, BalancesAtTheEndOfTheChosenMonth) {
    // Account 1 opens at 100,000. This income falls on the last day of June and must still count
    // in June, giving 105,000, while the expense of 1 July must not.
    store(account(day(6, 30), 1, 0, 3, 1, 5000));
    store(account(day(7, 1), 1, 1, 3, 1, 3000));   // the next month
    store(account(day(12, 31), 1, 2, 4, 3, 700));  // 資産口座引出し
    store(account(day(1, 5), 1, 2, 3, 3, 1000));   // 資産口座預入れ, the next year
    bankbook::suitou_frm4& f = open();
    // Only the asset accounts, closed ones too, in table order.
    EXPECT_EQ(filled(f.vsFlexArray1(1), 0), (Texts{"定期預金", "積立預金"}));
    EXPECT_EQ(filled(f.vsFlexArray1(1), 1), (Texts{"105,000", "20,000"}));
    EXPECT_EQ(f.vsFlexArray2(1).textMatrix(0, 0), "合計金額");
    EXPECT_EQ(f.vsFlexArray2(1).textMatrix(0, 1), "125,000");
    EXPECT_EQ(f.vsFlexArray1(1).textMatrix(0, 0), "種類");
    EXPECT_EQ(f.vsFlexArray1(1).textMatrix(0, 1), "金額");

    // Index 0 is April, so 8 is December. Account 1 is now 105,000 - 3,000 = 102,000, and account
    // 3 is 20,000 - 700 = 19,300, its line on the 31st included.
    f.cmbTuki.setListIndex(8);  // December
    EXPECT_EQ(filled(f.vsFlexArray1(1), 1), (Texts{"102,000", "19,300"}));
    driver.click(f.ssBtnMonth(1));  // January of the next year
    EXPECT_EQ(f.cmbTuki.listIndex(), 9);
    // The deposit of 5 January lifts account 3 from 19,300 to 20,300, which shows that the month
    // after December is read from the next calendar year.
    EXPECT_EQ(filled(f.vsFlexArray1(1), 1), (Texts{"102,000", "20,300"}));
    EXPECT_EQ(f.vsFlexArray2(1).textMatrix(0, 1), "122,300");

    // The buttons stop at either end of the list.
    f.cmbTuki.setListIndex(11);
    driver.click(f.ssBtnMonth(1));
    EXPECT_EQ(f.cmbTuki.listIndex(), 11);
    f.cmbTuki.setListIndex(0);
    driver.click(f.ssBtnMonth(0));
    EXPECT_EQ(f.cmbTuki.listIndex(), 0);
    // April ends before the first stored line, so the opening amounts show unchanged.
    EXPECT_EQ(filled(f.vsFlexArray1(1), 1), (Texts{"100,000", "20,000"}));
}

// Balances and total are kept within 32 bits, and a figure that cannot be shown becomes a row of #
// signs.
TEST_F(SisanTest, AnOverflowedBalanceAndTheTotalAfterIt) {
    struct Case {
        const char* what;
        std::vector<int32_t> opening;  // of accounts 1, 3 and 4 (all asset accounts)
        Texts rows;
        const char* total;
    };
    // 2,147,483,647 itself shows as overflowed in a row, yet still enters the total as a number.
    // After -100 the sum is 2,147,483,547, which fits and is shown. After 100 it passes the range,
    // and the total then stays overflowed: the later -500 does not bring it back.
    const Case cases[] = {
        {"the total passes the range",
         {2147483000, 1000, 5},
         {"2,147,483,000", "1,000", "5"},
         "########"},
        {"an overflowed row after positive ones",
         {100, 2147483647, -500},
         {"100", "########", "-500"},
         "########"},
        {"an overflowed row after a negative total",
         {-100, 2147483647, 0},
         {"-100", "########", "0"},
         "2,147,483,547"},
        {"no asset account", {}, {}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ordinary account's 50,000 must appear in neither the rows nor the total; in the last
        // case it is the only account, and the total is 0.
        data::gKouzaTbl = {data::KouzaEntry{0, "給与口座", 2, 50000, 0}};
        int16_t code = 3;
        // Braced initialisers are evaluated left to right, so the name reads the code before
        // code++ raises it. With a parenthesised call that order would not be guaranteed.
        for (int32_t opening : c.opening)
            data::gKouzaTbl.push_back(
                data::KouzaEntry{1, "資産" + std::to_string(code), code++, opening, 0});
        bankbook::suitou_frm4& f = open();
        EXPECT_EQ(filled(f.vsFlexArray1(1), 1), c.rows);
        EXPECT_EQ(f.vsFlexArray2(1).textMatrix(0, 1), c.total);
        f.unload();
    }
}

TEST_F(SisanTest, TheAccountListGrowsPastSixteenAccounts) {
    // The grid has a heading row and at least 16 rows below it. 15 and 16 accounts both give 17
    // rows, and from the 17th account on there is one row more than there are accounts.
    for (const auto& [accounts, rows] : {std::pair{15, 17}, {16, 17}, {17, 18}, {20, 21}}) {
        SCOPED_TRACE(accounts);
        data::gKouzaTbl.clear();
        for (int16_t i = 1; i <= accounts; ++i)
            data::gKouzaTbl.push_back(data::KouzaEntry{1, "口座" + std::to_string(i), i, i, 0});
        bankbook::suitou_frm4& f = open();
        EXPECT_EQ(f.vsFlexArray1(1).rows(), rows);
        // With 15 accounts one row stays blank, and it must not be counted as an account.
        EXPECT_EQ(filled(f.vsFlexArray1(1), 0).size(), static_cast<std::size_t>(accounts));
        f.unload();
    }
}

// Card payments reach the balance on their due day through the card's debit account, without a
// bank book line of their own.
TEST_F(SisanTest, ACardPaidFromAnAssetAccountTakesItsDebitsOff) {
    // Card 5 pays from the asset account 1 on the 10th: instalments due on
    // 10 May and 10 June, and a revolving payment on 10 July.
    data::CreditEntry card;
    card.code = 5;
    card.kouzaCode = 1;
    card.payDay = 10;
    card.revoFlg = 1;
    data::gCreditTbl = {card};
    data::gCreditCnt = 1;
    storeInstalment(day(4, 20), 1, 5, day(5, 10), 4000, 1, 2);
    storeInstalment(day(4, 20), 1, 5, day(6, 10), 4000, 2, 2);
    accounts::RevoLine pay{5, day(7, 10), 0, 0, 2500, 0};
    accounts::WriteRevo(pay);
    ASSERT_EQ(data::gBtrStat, 0);
    // A settlement line the bank book stored is not counted a second time.
    data::SuitouLine settled = account(day(5, 10), 1, 2, 7, 1, 4000);
    // The card code marks the line as card 5's settlement of the May instalment. Counted again, it
    // would bring June down to 88,000.
    settled.creditCode = 5;
    store(settled);
    bankbook::suitou_frm4& f = open();
    // June has both instalments behind it: 100,000 - 4,000 - 4,000 = 92,000. May has only the
    // first, and July also loses the revolving 2,500, leaving 89,500.
    EXPECT_EQ(f.vsFlexArray1(1).textMatrix(1, 1), "92,000");
    driver.click(f.ssBtnMonth(0));  // May
    EXPECT_EQ(f.vsFlexArray1(1).textMatrix(1, 1), "96,000");
    f.cmbTuki.setListIndex(3);  // July
    EXPECT_EQ(f.vsFlexArray1(1).textMatrix(1, 1), "89,500");
    // The open ledger's card table is left as it was.
    EXPECT_EQ(data::gCreditTbl[0].revoDue, card.revoDue);
}

// A holding's value is its price times its quantity, here 100 times i, so row 12 shows 1,200.
TEST_F(SisanTest, HoldingsBesideTheAccounts) {
    std::vector<std::vector<uint8_t>> holdings;
    for (int16_t i = 1; i <= 12; ++i)
        holdings.push_back(safekeeper::holding(i, "銘柄" + std::to_string(i), 100, i));
    // 70,000 times 70,000 is 4,900,000,000, beyond 32 bits, so both this row and the total
    // overflow. The name is two characters longer than the 20 bytes the list shows.
    holdings.push_back(safekeeper::holding(13, "とても長い名前の銘柄です", 70000, 70000));
    safekeeper::writeKabu(holdings);
    bankbook::suitou_frm4& f = open();
    const forms::FlexGrid& list = f.vsFlexArray1(0);
    // Ten holdings fit in the 17 rows; the 11th, 12th and 13th add one each.
    EXPECT_EQ(list.rows(), 17 + 3) << "one more row from the 11th holding on";
    EXPECT_EQ(rt::Trim(list.textMatrix(1, 0)), "銘柄1");
    EXPECT_EQ(rt::lenB(list.textMatrix(1, 0)), 20) << "the name's first 20 bytes, untrimmed";
    EXPECT_EQ(list.textMatrix(12, 1), "1,200");
    EXPECT_EQ(list.textMatrix(13, 0), "とても長い名前の銘柄");
    EXPECT_EQ(list.textMatrix(13, 1), "########");
    EXPECT_EQ(f.vsFlexArray2(0).textMatrix(0, 1), "########");
    EXPECT_EQ(f.mPassLock, 0);
    // The holdings file must be closed again once the table has been filled.
    EXPECT_EQ(data::gFileState[data::kFileMinaKabu], data::kStateClosed);
}

TEST_F(SisanTest, TheSafeKeepersPasswordGuardsTheHoldings) {
    safekeeper::writeKabu({safekeeper::holding(1, "東京電力", 1200, 100)});
    safekeeper::writeMina("ab", '1');
    struct Case {
        const char* what;
        std::function<void(forms::Form&)> answer;
        bool locked;
    };
    const Case cases[] = {
        {"cancelled", [this](forms::Form&) { driver.click(shell::PasswordPrompt().btn_cancel); },
         true},
        {"the right password",
         [this](forms::Form&) {
             driver.type(shell::PasswordPrompt().Text1, "ab");
             driver.click(shell::PasswordPrompt().btn_ok);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The box and the prompt come up while the window opens, so both answers must be in place
        // before open() is called.
        driver.expectBox(forms::kOK, "rozにパスワードが設定されています。");
        driver.onModal(shell::PasswordPrompt(), c.answer);
        bankbook::suitou_frm4& f = open();
        const forms::FlexGrid& list = f.vsFlexArray1(0);
        EXPECT_EQ(f.mPassLock, c.locked ? 1 : 0);
        if (c.locked) {
            // The notice is split over the two cells of the first row. The total is left blank,
            // not "0", so that locked holdings do not look like having none.
            EXPECT_EQ(list.textMatrix(1, 0), "      パスワードの為、");
            EXPECT_EQ(list.textMatrix(1, 1), "参照できません");
            EXPECT_EQ(list.backColor(), 0xE0E0E0);
            EXPECT_EQ(f.vsFlexArray2(0).backColor(), 0xE0E0E0);
            EXPECT_EQ(f.vsFlexArray2(0).textMatrix(0, 1), "");
        } else {
            EXPECT_EQ(rt::Trim(list.textMatrix(1, 0)), "東京電力");
            EXPECT_EQ(f.vsFlexArray2(0).textMatrix(0, 1), "120,000");
            EXPECT_NE(list.backColor(), 0xE0E0E0);
        }
        // The accounts show either way.
        EXPECT_EQ(f.vsFlexArray1(1).textMatrix(1, 0), "定期預金");
        f.unload();
    }
}

// A missing, an empty and an unreadable file all end alike: no rows, a total of "0", no lock and
// no box.
TEST_F(SisanTest, NoReadableHoldingsFileShowsATotalOfNothing) {
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"no file", [] {}},
        {"an empty file", [] { safekeeper::writeKabu({}); }},
        {"another manager's file",
         [this] {
             // The temporary stream is destroyed at the end of this statement, so the text is
             // written and the file closed before the window opens.
             std::ofstream(root_ + "/nub/kabu.dat", std::ios::binary)
                 << "an older record manager's pages";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the case before left; removing a file that is not there is no error.
        std::filesystem::remove(root_ + "/nub/kabu.dat");
        c.make();
        bankbook::suitou_frm4& f = open();
        EXPECT_TRUE(filled(f.vsFlexArray1(0), 0).empty());
        EXPECT_EQ(f.vsFlexArray2(0).textMatrix(0, 1), "0");
        EXPECT_EQ(f.mPassLock, 0);
        f.unload();
    }
    EXPECT_TRUE(driver.shownBoxes().empty());
}

// Another program holds the safe keeper's password file past the record
// layer's wait as the asset table reads the holdings: the table waits for it
// once, then one box names the file and the program that holds it, and the
// program ends there. A second wait lets the other program go, so that a
// table that waits again goes on instead of waiting for ever.
TEST_F(SisanTest, AHeldPasswordFileIsWaitedForOnceAndItsHolderNamed) {
    safekeeper::writeKabu({safekeeper::holding(1, "東京電力", 1200, 100)});
    safekeeper::writeMina("ab", '1');
    testsupport::HeldByAnotherProcess other(root_ + "/nub/Mina.dat");
    ASSERT_TRUE(other.held());
    const pid_t holder = other.pid();
    // The wait must outlast the delay before the notice, or the hook below would never be called.
    // The extra 200 ms keep the test short.
    btr::setBusyTimeoutMs(btr::kLockWaitNoticeMs + 200);
    int waits = 0;
    btr::setLockWaitNotice([&](bool waiting) {
        // Only the start of a wait is counted, since the hook is also told when waiting is false.
        if (waiting && ++waits > 1) other.release();
    });
    // The hook refers to waits and other, which are locals. Declared after them, this guard runs
    // before they are destroyed, also when an ASSERT leaves the test early.
    const forms::ScopeExit unhook([] { btr::setLockWaitNotice({}); });
    driver.expectBox(forms::kOK, "Mina.dat");
    EXPECT_EQ(driver.endsProgram([&] { open(); }), 1);
    EXPECT_EQ(waits, 1) << "the table waited for the password file again";
    ASSERT_EQ(driver.shownBoxes().size(), 1u);
    const std::string& told = driver.shownBoxes()[0].prompt;
    EXPECT_NE(told.find("プロセス番号 " + std::to_string(holder)), std::string::npos) << told;
    EXPECT_NE(told.find("「test_bankbook」"), std::string::npos) << told;
    // The fatal end was provoked on purpose and must not carry over into tests that run later in
    // the same process.
    data::ResetFatalEnd();
}

}  // namespace
}  // namespace banktest
