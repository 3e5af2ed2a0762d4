// The ledger checker on hand-made ledgers: a whole one passes, and each kind
// of disagreement between a line and the records around it is named.
#include <gtest/gtest.h>

#include <functional>

#include "data/basKouzaMonth.h"
#include "tests/cashbook/CashFixture.h"
#include "tests/support/LedgerCheck.h"

namespace cashtest {
namespace ledgerchecktest {
namespace {

class LedgerCheckTest : public CashTest {
  protected:
    // Card 1 closes on the 15th and is debited on the 27th of the next month.
    LedgerCheckTest() { storeCard(1, 15, 2, 27); }

    // The business day card 1 debits in July.
    static int32_t julyDebit() {
        data::CreditEntry card;
        card.code = 1;
        card.payDay = 27;
        std::vector<int32_t> dates;
        int16_t n = 0;
        data::GetCreditPayDateList(dates, n, day(7, 1), day(7, 31), card);
        return n > 0 ? dates[0] : 0;
    }

    static data::SuitouLine cardBill(int32_t date, int32_t amount) {
        data::SuitouLine l = line(date, 1, 2, 7, amount, 1);
        l.kouzaFlg = 1;
        return l;
    }

    // A cash line, a purchase on card 1 paid at once, a revolving purchase
    // and the July bill of card 1.
    void storeWholeLedger() {
        store(line(day(6, 5), 1, 1, 3, 800));
        store(line(day(6, 10), 1, 1, 3, 3000, 1));
        storeInstalment(day(6, 10), 1, 1, day(7, 27), 3000, 1, 1);
        data::SuitouLine revo = line(day(6, 12), 1, 1, 4, 5000, 1);
        revo.revoFlg = 1;
        store(revo);
        storeRevoLink(revo);
        store(cardBill(julyDebit(), 3000));
    }
};

TEST_F(LedgerCheckTest, EachDisagreementIsNamed) {
    const struct Case {
        const char* what;
        std::function<void()> spoil;
        std::vector<std::string> named;  // every one appears in the findings
    } cases[] = {
        {"a whole ledger", [] {}, {}},
        {"an instalment record without its line",
         [] { storeInstalment(day(6, 20), 4, 1, day(7, 27), 700, 1, 1); },
         {"2002/06/20 #4: instalment 1 of card 1 hangs on no line"}},
        {"a revolving purchase with an instalment record",
         [] { storeInstalment(day(6, 12), 1, 1, day(7, 27), 5000, 1, 1); },
         {"2002/06/12 #1: a revolving purchase has 1 instalment record(s)"}},
        {"a revolving link without its line",
         [] {
             data::SuitouLine gone = line(day(6, 14), 2, 1, 4, 900, 1);
             gone.revoFlg = 1;
             storeRevoLink(gone);
         },
         {"2002/06/14 #2: a revolving link of card 1 hangs on no line"}},
        {"a card purchase without instalment records",
         [] { store(line(day(6, 11), 1, 1, 3, 1200, 1)); },
         {"2002/06/11 #1: a card purchase has no instalment record"}},
        {"a cash line with an instalment record",
         [] { storeInstalment(day(6, 5), 1, 1, day(7, 27), 800, 1, 1); },
         {"2002/06/05 #1: a line without a card has 1 instalment record(s)"}},
        {"a companion without its line",
         [] { storeCompanion(day(6, 21), 3, 0, day(6, 30)); },
         {"2002/06/21 #3: a companion record hangs on no line"}},
        {"a card bill that is not what falls due",
         [] {
             store(line(day(6, 11), 1, 1, 3, 1000, 1));
             storeInstalment(day(6, 11), 1, 1, day(7, 27), 1000, 1, 1);
         },
         {": the card bill says 3000, 4000 falls due"}},
        {"instalments that do not add up to the purchase, and the month's total off with them",
         [] { storeInstalment(day(6, 10), 1, 1, day(8, 27), 1000, 2, 2); },
         {"2002/06/10 #1: the instalments add up to 4000, the line says 3000",
          "2002/06/10 #1: instalment 1 of 1 among 2"}},
        {"an instalment of another category: the month's total is off",
         [] {
             store(line(day(6, 25), 1, 1, 3, 2000, 1));
             data::BunkatRec rec;
             rec.kind = 1;
             rec.code1 = 5;
             rec.card = 1;
             rec.useDate = day(6, 25);
             rec.useSeqNo = 1;
             rec.dueDate = day(8, 27);
             rec.amount = 2000;
             rec.no = 1;
             rec.count = 1;
             data::PackBunkat(rec, data::gBunkatBlk.Rec);
             data::gBunkatBlk.KeyNo = 6;
             ASSERT_FALSE(data::WriteBunkatu().failed());
         },
         {"2002/06/25 #1: instalment 1 names another card or category than its line",
          "2002/6: the month's expenses total 12800, its lines 10800"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell::CloseAllFiles();
        closeAll();
        environment::CloseSuiSub();
        accounts::CloseSuiRev();
        std::filesystem::remove_all(data::gKakeiboPath);
        std::filesystem::create_directories(data::gKakeiboPath);
        testsupport::OpenCashBookFiles();
        accounts::OpenSuiRev();
        storeCard(1, 15, 2, 27);
        ASSERT_NE(julyDebit(), 0);
        storeWholeLedger();
        c.spoil();
        const std::vector<std::string> found = testsupport::CheckLedger();
        if (c.named.empty()) {
            EXPECT_TRUE(found.empty()) << testsupport::Joined(found);
        }
        for (const std::string& n : c.named) {
            bool seen = false;
            for (const std::string& f : found) seen = seen || f.find(n) != std::string::npos;
            EXPECT_TRUE(seen) << "not named: " << n << "\nfound:\n" << testsupport::Joined(found);
        }
    }
}

}  // namespace
}  // namespace ledgerchecktest
}  // namespace cashtest
