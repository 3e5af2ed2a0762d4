// The ledger checker on hand-made ledgers: a whole one passes, and each kind
// of disagreement between a line and the records around it is named.
#include <gtest/gtest.h>

#include <functional>

#include "accounts/basRevoFile.h"
#include "data/RecBytes.h"
#include "data/basHoliday.h"
#include "data/basKouzaMonth.h"
#include "postings/KyuyoKingakuRec.h"
#include "tests/cashbook/CashFixture.h"
#include "tests/support/LedgerCheck.h"

namespace cashtest {
namespace ledgerchecktest {
namespace {

class LedgerCheckTest : public CashTest {
  protected:
    // Card 1 closes on the 15th and is debited on the 27th of the next month
    // from account 1.
    LedgerCheckTest() { storeDebitCard(); }

    // Kept apart from the constructor because the test deletes the ledger folder before each case,
    // card record included, and has to store the card again.
    static void storeDebitCard() { storeCard(1, 15, 2, 27, 1); }

    // The bank's business day of a date.
    static int32_t business(int32_t date) {
        return data::FncHolidayShift(static_cast<int16_t>(rt::Year(date)),
                                     static_cast<int16_t>(rt::Month(date)),
                                     static_cast<int16_t>(rt::Day(date)), 0);
    }

    // The business day card 1 debits in July.
    static int32_t julyDebit() {
        // Only the code and the payment day are filled in; the July range passed below decides
        // which month's debit comes back.
        data::CreditEntry card;
        card.code = 1;
        card.payDay = 27;
        std::vector<int32_t> dates;
        int16_t n = 0;
        data::GetCreditPayDateList(dates, n, day(7, 1), day(7, 31), card);
        // 0 stands for no payment date in July. The test asserts against it before building the
        // ledger, since the bill line is stored on this date.
        return n > 0 ? dates[0] : 0;
    }

    // A bill is a line of kind 2 that carries the card's code, while a purchase on the card is of
    // kind 1. It moves from the cash book to account 1, the account storeDebitCard names. The line
    // is always number 1 of its day, which the case that changes the bill's account relies on.
    static data::SuitouLine cardBill(int32_t date, int32_t amount) {
        data::SuitouLine l = line(date, 1, 2, 7, amount, 1);
        l.cashFlg = 0;
        l.kouzaFlg = 1;
        l.kouzaCode = 1;
        return l;
    }

    // Turns the cash line that line() makes into one of the account book only. A caller that needs
    // the line in both books, like the deposit from cash, sets cashFlg again afterwards.
    static data::SuitouLine onAccount(int32_t date, int16_t seqNo, int16_t kind, int16_t code1,
                                      int16_t kouza, int32_t amount) {
        data::SuitouLine l = line(date, seqNo, kind, code1, amount);
        l.cashFlg = 0;
        l.kouzaFlg = 1;
        l.kouzaCode = kouza;
        return l;
    }
    // Category code 5 is the outgoing half and 6 the incoming one, and both carry the same source
    // number. Cases that add another transfer use source number 2, which keeps it distinct from
    // the pair of 7 June that has number 1.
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
        // Entry 1 gives category 5 on account 1, and entry 2 gives category 6 on account 2: the
        // entry number doubles as the account. These values have to match what
        // storeAutomaticEntries writes into the entries, because the checker compares a line with
        // its entry.
        data::SuitouLine l =
            onAccount(date, seqNo, 2, entry == 1 ? int16_t{5} : int16_t{6}, entry, amount);
        l.jidouFlg = 1;
        // For an automatic line the source is the entry's own number, so the two halves carry 1
        // and 2 rather than one shared number as in transferHalf.
        l.sourceCode = entry;
        return l;
    }
    // Entries 1 and 2: a transfer of 6000 on the 15th from June; entry 3:
    // 1500 of expenses in cash on the 10th from June.
    static void storeAutomaticEntries() {
        data::OpenJidou();
        for (const int16_t code : {1, 2, 3}) {
            // The block is cleared for every entry, so entry 3 does not inherit the pair code or
            // the account that entry 2 left in it.
            data::gJidouBlk.Rec = data::JidouRec{};
            data::JidouRec& e = data::gJidouBlk.Rec;
            e.code = code;
            if (code < 3) {
                // 3 - code makes the two entries name each other: entry 1 gets 2 and entry 2 gets
                // 1.
                e.pairCode = static_cast<int16_t>(3 - code);
                e.b0 = 2;
                e.w5 = code == 1 ? 5 : 6;
                e.w7 = code;
                e.d31 = 6000;
                e.b39 = 15;
            } else {
                e.b0 = 1;
                e.w5 = 3;
                e.d31 = 1500;
                e.b39 = 10;
            }
            e.b40 = 6;
            data::gJidouBlk.KeyNo = 0;
            ASSERT_FALSE(data::WriteJidou().failed());
        }
        data::CloseJidou();
        // 15 June 2002 is a Saturday, so the halves are stored on the shifted business day. Cases
        // that look them up have to use business() as well.
        store(automaticHalf(business(day(6, 15)), 1, 1, 6000));
        store(automaticHalf(business(day(6, 15)), 2, 2, 6000));
        store(automaticExpense(day(6, 10), 1500));
    }
    static data::SuitouLine automaticExpense(int32_t date, int32_t amount) {
        // Sequence number 2, because number 1 of 10 June is the card purchase that
        // storeWholeLedger stores.
        data::SuitouLine l = line(date, 2, 1, 3, amount);
        l.jidouFlg = 1;
        l.sourceCode = 3;
        return l;
    }
    // A salary posting: the net pay in cash, or a deposit line on account 2.
    static data::SuitouLine salary(int32_t date, int16_t earner, int32_t amount = 150000,
                                   int16_t seqNo = 1, bool deposit = false) {
        // The default of 150000 is the net pay of the slip in storeWholeLedger: 200000 of income
        // less the 50000 deposited. The deposit line is a second line with the same category and
        // earner, told apart by its book and account.
        data::SuitouLine l = line(date, seqNo, 0, 9, amount);
        l.kyuyoFlg = 1;
        l.sourceCode = earner;
        if (deposit) {
            l.cashFlg = 0;
            l.kouzaFlg = 1;
            l.kouzaCode = 2;
        }
        return l;
    }
    // Earner 1's slip: item 1 income (給与), item 2 a deposit to account 2.
    static void storeSlipLayout() {
        data::OpenKyuyo();
        for (const int16_t item : {1, 2}) {
            // The buffer starts zeroed for each item, so fields not set here are zero. Both items
            // carry category 9, the one salary() puts on its lines; only the item type and the
            // account set the deposit apart.
            data::KyuyoBuf rec{};
            data::putI16(rec.data(), data::kyuyo_rec::kKind, 1);
            data::putI16(rec.data(), data::kyuyo_rec::kNameCode, 1);
            rec[data::kyuyo_rec::kItemType] = item == 1 ? 0 : 2;
            data::putI16(rec.data(), data::kyuyo_rec::kCode1, 9);
            data::putI16(rec.data(), data::kyuyo_rec::kItemKouza, item == 1 ? 0 : 2);
            data::putI16(rec.data(), data::kyuyo_rec::kItemNo, item);
            data::gKyuyoBlk.KeyNo = 0;
            ASSERT_FALSE(data::WriteKyuyo(rec).failed());
        }
    }
    static void storeSlip(int16_t month, int32_t date, int32_t pay, int32_t deposit) {
        data::OpenKyuyoKingaku();
        // The pairs are item number and amount, and the numbers must be those of storeSlipLayout:
        // 1 for the income, 2 for the deposit. The amounts go in as given, without any posting
        // line being made or changed.
        ASSERT_TRUE(postings::KyuyoHozonRecords(0, 1, month, 0, date, {{1, pay}, {2, deposit}}));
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
        // Categories and accounts come first because the lines below refer to them, and the
        // checker names a line whose category or account is not on file. Category 5 of kind 1 is
        // left out on purpose of the set: a case uses it as one that is missing.
        storeHimoku(0, 9, "給与", 1);
        storeHimoku(1, 3, "食費", 1);
        storeHimoku(1, 4, "雑費", 2);
        storeAccount(1);
        storeAccount(2);
        data::SuitouLine deposit = onAccount(day(6, 6), 1, 2, 1, 1, 10000);
        // A deposit from cash leaves the cash book and enters the account book, so this one line
        // is flagged for both.
        deposit.cashFlg = 1;
        store(deposit);
        store(transferHalf(day(6, 7), 1, 5, 1, 5000));
        store(transferHalf(day(6, 7), 2, 6, 2, 5000));
        storeAutomaticEntries();
        storeSlipLayout();
        storeSlip(5, day(5, 25), 200000, 50000);
        store(salary(day(5, 25), 1));
        store(salary(day(5, 25), 1, 50000, 2, true));
        store(line(day(6, 5), 1, 1, 3, 800));
        store(line(day(6, 10), 1, 1, 3, 3000, 1));
        // The purchase of 10 June is before the closing on the 15th, so it falls due on 27 July.
        // The record keeps the plain 27th, while the bill line below sits on the business day that
        // julyDebit returns.
        storeInstalment(day(6, 10), 1, 1, day(7, 27), 3000, 1, 1);
        data::SuitouLine revo = line(day(6, 12), 1, 1, 4, 5000, 1);
        revo.revoFlg = 1;
        store(revo);
        // A revolving purchase has a link in place of instalment records. Its 5000 is not part of
        // July's bill, which covers only the 3000 of the purchase paid at once.
        storeRevoLink(revo);
        store(cardBill(julyDebit(), 3000));
    }

    // The stored line of (date, sequence number) changed in place.
    static void change(int32_t date, int16_t seqNo,
                       const std::function<void(data::SuitouLine&)>& f) {
        // Looks the line up by date and sequence number: the key holds the date in its first four
        // bytes and the number in the next two. A line that is not there fails the assertion
        // before anything is deleted.
        data::gSuitouBlk.KeyNo = 5;
        data::gSuitouBlk.KeyBuf.clear();
        data::putI32(data::gSuitouBlk.KeyBuf.data(), 0, date);
        data::putI16(data::gSuitouBlk.KeyBuf.data(), 4, seqNo);
        data::ReadEqSuitou();
        ASSERT_EQ(data::gBtrStat, 0);
        data::SuitouLine l;
        data::ClearSuitouLine(l);
        data::SuitouRecToLine(data::gSuitouBlk.Rec, l);
        // The record is deleted and stored again rather than updated, and f runs between the two,
        // on a copy taken before the deletion. Fields that f leaves alone keep their stored
        // values.
        ASSERT_FALSE(data::DeleteSuitou().failed());
        f(l);
        store(l);
    }
    // An instalment as a card statement adds it: no line, count 0.
    static void storeAdded(int32_t useDate, int16_t seqNo, int16_t kind, int16_t code1,
                           int32_t due) {
        // The count of 0 is what marks the record as added on a statement. With a count of 1, as
        // in the case of 20 June, an instalment without a line is named as hanging on none. The
        // amount of 0 adds nothing to what falls due.
        data::BunkatRec rec;
        rec.kind = kind;
        rec.code1 = code1;
        rec.card = 1;
        rec.useDate = useDate;
        rec.useSeqNo = seqNo;
        rec.dueDate = due;
        rec.amount = 0;
        rec.no = 1;
        rec.count = 0;
        data::PackBunkat(rec, data::gBunkatBlk.Rec);
        data::gBunkatBlk.KeyNo = 6;
        ASSERT_FALSE(data::WriteBunkatu().failed());
    }
};

// Each planting changes one record through the record layer; the checker
// must name it. The plantings marked whole are what the program itself
// leaves (a card statement's changes, sums past the cap) and must pass.
TEST_F(LedgerCheckTest, EachDisagreementIsNamed) {
    // The actions are lambdas so that their dates are worked out and their records written only
    // when the loop runs them, after the ledger has been rebuilt. An expected text that starts
    // with a colon leaves out the date and number, mostly where the line sits on a shifted
    // business day.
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
             // This line is never stored; it only supplies the date, number and card for the link,
             // which is then left without a line.
             data::SuitouLine gone = line(day(6, 14), 2, 1, 4, 900, 1);
             gone.revoFlg = 1;
             storeRevoLink(gone);
         },
         {"2002/06/14 #2: a revolving link of card 1 hangs on no line"}},
        {"a revolving purchase that lost its link's amount",
         [] { change(day(6, 12), 1, [](data::SuitouLine& l) { l.amount = 50000; }); },
         {"2002/06/12 #1: the revolving link says 5000, the line 50000"}},
        {"a revolving schedule that charges for more than its uses",
         [] {
             // The payment of 9000 is more than the single revolving use of 5000 in the ledger.
             // The case opens the schedule file itself, and the loop closes it before the folder
             // is deleted for the next case.
             accounts::OpenRevo();
             accounts::RevoLine pay{1, day(7, 27), 0, 0, 9000, 0};
             ASSERT_FALSE(accounts::WriteRevo(pay).failed());
         },
         {"card 1: the revolving schedule pays 9000, its uses come to 5000"}},
        {"a revolving schedule a statement took a payment off (whole)",
         [] {
             accounts::OpenRevo();
             // 2000 paid and 3000 still owed make up the 5000 used, so the payments stay within
             // the uses and nothing is named.
             accounts::RevoLine pay{1, day(7, 27), 0, 0, 2000, 3000};
             ASSERT_FALSE(accounts::WriteRevo(pay).failed());
         },
         {}},
        {"a cash line with an instalment record",
         [] { storeInstalment(day(6, 5), 1, 1, day(7, 27), 800, 1, 1); },
         {"2002/06/05 #1: a line without a card purchase has 1 instalment record(s)"}},
        {"a companion without its line",
         [] { storeCompanion(day(6, 21), 3, 0, day(6, 30)); },
         {"2002/06/21 #3: a companion record hangs on no line"}},
        {"a card bill that is not what falls due",
         [] {
             // Bought on 11 June, before the closing day, this also falls due on 27 July. The
             // amount due becomes 3000 + 1000 = 4000 while the bill line still says 3000.
             store(line(day(6, 11), 1, 1, 3, 1000, 1));
             storeInstalment(day(6, 11), 1, 1, day(7, 27), 1000, 1, 1);
         },
         {": the card bill says 3000, 4000 falls due"}},
        {"a card bill on a day its card debits nothing",
         [] { store(cardBill(day(7, 10), 3000)); },
         {"2002/07/10 #1: a card bill on a day card 1 debits nothing"}},
        {"a card bill on another account than its card's",
         [] { change(julyDebit(), 1, [](data::SuitouLine& l) { l.kouzaCode = 2; }); },
         {": a bill of card 1 on account 2, the card debits account 1"}},
        {"instalments whose numbers do not agree",
         [] { storeInstalment(day(6, 10), 1, 1, day(8, 27), 1000, 2, 2); },
         {"2002/06/10 #1: instalment 2 of 2 among 2"}},
        {"instalments no statement shows that do not add up to their line",
         [] {
             // The instalment is due on 27 April 2003, after the fiscal year's end, so no
             // statement of this year can account for the missing 500. The case of 25 June below
             // has a shortfall too, but is due in August and passes.
             store(line(day(6, 26), 1, 1, 3, 2000, 1));
             storeInstalment(day(6, 26), 1, 1, day(4, 27) + 365, 1500, 1, 1);
         },
         {"2002/06/26 #1: the instalments add up to 1500, the line says 2000"}},
        // The first of three due in the year may have gone on a statement;
        // the third, due after it, cannot have.
        {"an instalment after the year gone from its plan",
         [] {
             // Only number 2 of 3 is stored, due on 27 May 2003; numbers 1 and 3 are both absent.
             store(line(day(3, 10), 1, 1, 3, 3000, 1));
             storeInstalment(day(3, 10), 1, 1, day(5, 27) + 365, 1000, 2, 3);
         },
         {"2003/03/10 #1: instalments due after the year, which no statement shows, differ "
          "from their plan"}},
        {"an instalment of a category not on file",
         [] {
             // The record is packed by hand because storeInstalment takes no category. Date,
             // number, card and amount all match the line, so category 5 against the line's 3 is
             // the only difference.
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
         {"2002/06/25 #1: instalment 1 names another card or category than its line"}},
        {"an instalment a statement corrected and one it added (whole)",
         [] {
             // The line says 2000 and its instalment 1200, yet this must pass: it is due on 27
             // August, within the year, where a statement may have corrected it. The second record
             // has no line, but its count of 0 and a due date on the card's payment day make it a
             // valid addition.
             store(line(day(6, 25), 1, 1, 3, 2000, 1));
             storeInstalment(day(6, 25), 1, 1, day(8, 27), 1200, 1, 1);
             storeAdded(day(6, 2), 5, 1, 4, day(8, 27));
         },
         {}},
        {"an instalment added on a statement of income",
         [] { storeAdded(day(6, 2), 5, 0, 9, day(8, 27)); },
         {"2002/06/02 #5: instalment 1 of card 1, added on a statement, is of no expense "
          "category on file"}},
        {"an instalment added on a statement due on no payment day",
         [] { storeAdded(day(6, 2), 5, 1, 4, day(8, 26)); },
         {"2002/06/02 #5: instalment 1 of card 1, added on a statement, falls due on 2002/08/26"}},
        {"a line in neither book",
         [] { change(day(6, 5), 1, [](data::SuitouLine& l) { l.cashFlg = 0; }); },
         {"2002/06/05 #1: a line in neither book"}},
        {"a line of a category not on file",
         [] { change(day(6, 5), 1, [](data::SuitouLine& l) { l.code1 = 8; }); },
         {"2002/06/05 #1: a line of category 1/8/0/0, which is not on file"}},
        {"a line of a kind that does not exist",
         [] { change(day(6, 5), 1, [](data::SuitouLine& l) { l.kind = 3; }); },
         {"2002/06/05 #1: a line of kind 3"}},
        {"a line of a card not on file",
         [] { change(day(6, 5), 1, [](data::SuitouLine& l) { l.creditCode = 4; }); },
         {"2002/06/05 #1: a line of card 4, which is not on file"}},
        {"a line outside its year",
         [] { store(line(day(4, 1) - 1, 1, 1, 3, 500)); },
         {"2002/03/31 #1: a line outside its fiscal year"}},
        {"a deposit from cash that the cash book does not show",
         [] { store(onAccount(day(6, 8), 1, 2, 1, 1, 3000)); },
         {"2002/06/08 #1: a deposit or withdrawal is not in both books"}},
        {"an account line of an account that is not on file",
         [] { store(onAccount(day(6, 8), 1, 1, 3, 9, 3000)); },
         {"2002/06/08 #1: an account line of account 9, which is not on file"}},
        {"a transfer that leaves one account and never arrives",
         [] {
             // Only the outgoing half is stored. Source number 2 keeps it from being taken for
             // part of the transfer of 7 June.
             data::SuitouLine out = transferHalf(day(6, 9), 1, 5, 1, 700);
             out.sourceCode = 2;
             store(out);
         },
         {"2002/06/09 #1: a transfer's outgoing half has no incoming half"}},
        {"a transfer's halves that disagree",
         [] {
             // Both halves share source number 2 and the date, so they are recognised as one
             // transfer and the finding can give both amounts, 5000 and 4000.
             data::SuitouLine out = transferHalf(day(6, 9), 1, 5, 1, 5000);
             data::SuitouLine in = transferHalf(day(6, 9), 2, 6, 2, 4000);
             out.sourceCode = in.sourceCode = 2;
             store(out);
             store(in);
         },
         {"2002/06/09 #1: a transfer of 5000 arrives as 4000 on 2002/06/09"}},
        {"a transfer's halves on one account",
         [] { change(day(6, 7), 2, [](data::SuitouLine& l) { l.kouzaCode = 1; }); },
         {"2002/06/07 #1: a transfer leaves and enters account 1"}},
        {"an automatic transfer that leaves one account and never arrives",
         [] { store(automaticHalf(business(day(7, 15)), 1, 1, 6000)); },
         {": a half of automatic transfer 1 of 6000 has no other half of entry 2 beside it"}},
        {"an automatic transfer's halves that disagree",
         [] {
             // The halves of an automatic transfer have to agree in amount to count as a pair.
             // With 6000 against 5000, the finding is therefore the same as when the second half
             // is absent, unlike the typed transfer above.
             store(automaticHalf(business(day(7, 15)), 1, 1, 6000));
             store(automaticHalf(business(day(7, 15)), 2, 2, 5000));
         },
         {": a half of automatic transfer 1 of 6000 has no other half of entry 2 beside it"}},
        {"an automatic transfer's half on the other half's account",
         [] { change(business(day(6, 15)), 2, [](data::SuitouLine& l) { l.kouzaCode = 1; }); },
         {": a line of automatic entry 2 says 2/6 account 1, the entry 2/6 account 2"}},
        {"an automatic line whose amount the user retyped (whole)",
         [] { change(day(6, 10), 2, [](data::SuitouLine& l) { l.amount = 1600; }); },
         {}},
        {"an automatic line whose entry is gone",
         [] { store(automaticHalf(day(6, 16), 1, 4, 6000)); },
         {"2002/06/16 #1: a line of automatic entry 4, which is not on file"}},
        {"an automatic line of another category than its entry",
         [] { change(day(6, 10), 2, [](data::SuitouLine& l) { l.code1 = 4; }); },
         {"2002/06/10 #2: a line of automatic entry 3 says 1/4"}},
        {"an automatic line on a day its entry does not post on",
         [] { store(automaticExpense(day(7, 11), 1500)); },
         {"2002/07/11 #2: a line of automatic entry 3 on a day the entry does not post on"}},
        {"an automatic line before its entry's start month",
         [] { store(automaticExpense(day(5, 10), 1500)); },
         {"2002/05/10 #2: a line of automatic entry 3 on a day the entry does not post on"}},
        {"an automatic line in the wrong book",
         [] { change(day(6, 10), 2, [](data::SuitouLine& l) { l.kouzaFlg = 1; }); },
         {"2002/06/10 #2: a line of automatic entry 3 in the wrong book"}},
        {"a salary posting without its slip",
         [] { store(salary(day(7, 25), 1)); },
         {"2002/07/25 #1: a salary posting of earner 1 has no stored slip for its month"}},
        {"a salary posting of another pay kind than its stored slip",
         [] {
             // Both lines of the posting move to category 8, so they still agree with each other
             // and differ only from the stored slip. Category 8 of income is put on file as well,
             // or the lines would refer to a missing category.
             change(day(5, 25), 1, [](data::SuitouLine& l) { l.code1 = 8; });
             change(day(5, 25), 2, [](data::SuitouLine& l) { l.code1 = 8; });
             storeHimoku(0, 8, "賞与", 2);
         },
         {"2002/05/25 #1: a salary posting of earner 1 has no stored slip for its month"}},
        {"a salary posting whose slip was saved again without posting it (whole)",
         [] { storeSlip(5, day(5, 25), 260000, 60000); },
         {}},
        {"a salary posting's net pay in both books",
         [] { change(day(5, 25), 1, [](data::SuitouLine& l) { l.kouzaFlg = 1; }); },
         {"2002/05/25 #1: a salary posting's net pay is not one income line in one book"}},
        {"a salary deposit line in the cash book",
         [] { change(day(5, 25), 2, [](data::SuitouLine& l) { l.cashFlg = 1; }); },
         {"2002/05/25 #2: a salary deposit line off its account or its pay day"}},
        {"month totals past the cap (whole)",
         [] {
             // Each amount fits in 32 bits, but the two expenses add up to 4000000000, past the
             // limit of 2147483647. The checker has to accept such totals, also with a negative
             // line and a large income in the same month.
             store(line(day(9, 1), 1, 1, 3, 2000000000));
             store(line(day(9, 2), 1, 1, 4, 2000000000));
             store(line(day(9, 3), 1, 1, 3, -5));
             store(line(day(9, 4), 1, 0, 9, 2000000000));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every file has to be closed before the folder is removed, and the files are opened again
        // on the new, empty folder before anything is stored. The automatic entries' file is not
        // in this list because storeAutomaticEntries closes it after writing.
        shell::CloseAllFiles();
        closeAll();
        environment::CloseSuiSub();
        accounts::CloseSuiRev();
        data::CloseKyuyoKingaku();
        data::CloseKyuyo();
        accounts::CloseRevo();
        std::filesystem::remove_all(data::gKakeiboPath);
        std::filesystem::create_directories(data::gKakeiboPath);
        testsupport::OpenCashBookFiles();
        accounts::OpenSuiRev();
        // The card the constructor stored went with the old folder. It has to be back before the
        // ledger is built, as the purchases and the bill refer to it.
        storeDebitCard();
        ASSERT_NE(julyDebit(), 0);
        storeWholeLedger();
        c.spoil();
        const std::vector<std::string> found = testsupport::CheckLedger();
        // An empty list means the ledger must pass without a single finding. A case with expected
        // texts checks only that each one occurs within some finding, so further findings that the
        // same change causes do not fail it.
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
