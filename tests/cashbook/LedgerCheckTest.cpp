// The ledger checker on hand-made ledgers: a whole one passes, and each kind
// of disagreement between a line and the records around it is named.
#include <gtest/gtest.h>

#include <functional>

#include "data/basKouzaMonth.h"
#include "postings/KyuyoKingakuRec.h"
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

    static data::SuitouLine onAccount(int32_t date, int16_t seqNo, int16_t kind, int16_t code1,
                                      int16_t kouza, int32_t amount) {
        data::SuitouLine l = line(date, seqNo, kind, code1, amount);
        l.cashFlg = 0;
        l.kouzaFlg = 1;
        l.kouzaCode = kouza;
        return l;
    }
    static data::SuitouLine transferHalf(int32_t date, int16_t seqNo, int16_t code1, int16_t kouza,
                                         int32_t amount) {
        data::SuitouLine l = onAccount(date, seqNo, 2, code1, kouza, amount);
        l.sourceCode = 1;
        return l;
    }
    // A half of the automatic transfer whose entries 1 (out) and 2 (in)
    // name each other.
    static data::SuitouLine automaticHalf(int32_t date, int16_t seqNo, int16_t entry,
                                          int32_t amount) {
        data::SuitouLine l =
            onAccount(date, seqNo, 2, entry == 1 ? int16_t{5} : int16_t{6}, entry, amount);
        l.jidouFlg = 1;
        l.sourceCode = entry;
        return l;
    }
    static void storeAutomaticTransfer() {
        data::OpenJidou();
        for (const int16_t code : {1, 2}) {
            data::gJidouBlk.Rec = data::JidouRec{};
            data::JidouRec& e = data::gJidouBlk.Rec;
            e.code = code;
            e.pairCode = static_cast<int16_t>(3 - code);
            e.b0 = 2;
            e.w5 = code == 1 ? 5 : 6;
            e.w7 = code;
            e.d31 = 6000;
            e.b39 = 15;
            e.b40 = 6;
            data::gJidouBlk.KeyNo = 0;
            ASSERT_FALSE(data::WriteJidou().failed());
        }
        data::CloseJidou();
        store(automaticHalf(day(6, 15), 1, 1, 6000));
        store(automaticHalf(day(6, 15), 2, 2, 6000));
    }
    static data::SuitouLine salary(int32_t date, int16_t earner) {
        data::SuitouLine l = line(date, 1, 0, 9, 200000);
        l.kyuyoFlg = 1;
        l.sourceCode = earner;
        return l;
    }
    static void storeAccount(int16_t code) {
        data::gKouzaBlk.Rec = data::KouzaRec{};
        data::gKouzaBlk.Rec.code = code;
        data::gKouzaBlk.KeyNo = 1;
        data::gKouzaBlk.DataLen = 147;
        ASSERT_FALSE(data::WriteKouza().failed());
    }

    // A cash line, a purchase on card 1 paid at once, a revolving purchase
    // and the July bill of card 1; a deposit from cash, a transfer between
    // two accounts, an automatic transfer posted from its two entries, and
    // May's salary posted from its stored slip.
    void storeWholeLedger() {
        storeAccount(1);
        storeAccount(2);
        data::SuitouLine deposit = onAccount(day(6, 6), 1, 2, 1, 1, 10000);
        deposit.cashFlg = 1;
        store(deposit);
        store(transferHalf(day(6, 7), 1, 5, 1, 5000));
        store(transferHalf(day(6, 7), 2, 6, 2, 5000));
        storeAutomaticTransfer();
        data::OpenKyuyoKingaku();
        ASSERT_TRUE(postings::KyuyoHozonRecords(0, 1, 5, 0, day(5, 25), {{1, 200000}}));
        store(salary(day(5, 25), 1));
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
        {"a deposit from cash that the cash book does not show",
         [] { store(onAccount(day(6, 8), 1, 2, 1, 1, 3000)); },
         {"2002/06/08 #1: a deposit or withdrawal is not in both books"}},
        {"an account line of an account that is not on file",
         [] { store(onAccount(day(6, 8), 1, 1, 3, 9, 3000)); },
         {"2002/06/08 #1: an account line of account 9, which is not on file"}},
        {"a transfer that leaves one account and never arrives",
         [] {
             data::SuitouLine out = transferHalf(day(6, 9), 1, 5, 1, 700);
             out.sourceCode = 2;
             store(out);
         },
         {"2002/06/09 #1: a transfer's outgoing half has no incoming half"}},
        {"a transfer's halves that disagree",
         [] {
             data::SuitouLine out = transferHalf(day(6, 9), 1, 5, 1, 5000);
             data::SuitouLine in = transferHalf(day(6, 9), 2, 6, 2, 4000);
             out.sourceCode = in.sourceCode = 2;
             store(out);
             store(in);
         },
         {"2002/06/09 #1: a transfer of 5000 arrives as 4000 on 2002/06/09"}},
        {"an automatic transfer that leaves one account and never arrives",
         [] { store(automaticHalf(day(6, 16), 1, 1, 6000)); },
         {"2002/06/16 #1: a half of automatic transfer 1 of 6000 has no other half of entry 2 "
          "beside it"}},
        {"an automatic transfer's halves that disagree",
         [] {
             store(automaticHalf(day(6, 16), 1, 1, 6000));
             store(automaticHalf(day(6, 16), 2, 2, 5000));
         },
         {"2002/06/16 #1: a half of automatic transfer 1 of 6000 has no other half",
          "2002/06/16 #2: a half of automatic transfer 2 of 5000 has no other half"}},
        {"an automatic transfer's line whose entry is gone",
         [] { store(automaticHalf(day(6, 16), 1, 3, 6000)); },
         {"2002/06/16 #1: a half of automatic transfer 3, which is not on file"}},
        {"a salary posting without its slip",
         [] { store(salary(day(7, 25), 1)); },
         {"2002/07/25 #1: a salary posting of earner 1 has no stored slip for its month"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell::CloseAllFiles();
        closeAll();
        environment::CloseSuiSub();
        accounts::CloseSuiRev();
        data::CloseKyuyoKingaku();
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
