// Card bills on their bank business day and the two halves of a transfer,
// on the bank book's month without a window.
#include "data/basFile.h"
#include "tests/bankbook/BankFixture.h"

namespace banktest {
namespace {

using rt::DateSerial;

class CardBillTest : public BankTest {
  protected:
    CardBillTest() {
        // Fiscal year 2024 in calendar months; two cards paying on the 31st
        // from 普通 and on the 3rd from 給与口座.
        for (int16_t k = 1; k <= 12; ++k)
            data::gKikanTbl[static_cast<std::size_t>(k - 1)] =
                data::KikanRec{2024, static_cast<int16_t>((k + 2) % 12 + 1),
                               DateSerial(2024, 3 + k, 1), DateSerial(2024, 4 + k, 0)};
        data::gCreditTbl.clear();
        data::CreditEntry a;
        a.code = 1;
        a.name = "Aカード";
        a.payHimokuCode = 11;
        a.kouzaCode = 1;
        a.payDay = 31;
        data::CreditEntry b = a;
        b.code = 2;
        b.name = "Bカード";
        b.payHimokuCode = 12;
        b.kouzaCode = 2;
        b.payDay = 3;
        data::gCreditTbl = {a, b};
        data::gCreditCnt = 2;
    }
};

constexpr int16_t kAugust = 5, kSeptember = 6, kMay = 2;

TEST_F(CardBillTest, ABillGoesOnTheCardsBusinessDayOnce) {
    struct Case {
        const char* what;
        int16_t shown, k;
        const char* item;
        int16_t answer;   // the box's answer, 0 when no box
        const char* box;  // part of its text
        int16_t refused, card, kouza;
        int32_t date;
    };
    const Case cases[] = {
        {"31 August is a Saturday: August has no payment day", 0, kAugust, "Aカード支払", 1,
         "支払日が銀行休業日のため今月は支払日がありません。", -1, 0, 0, 0},
        {"September, Yes: this month's own day", 0, kSeptember, "Aカード支払", 6,
         "前月の支払日が銀行休業日のため今月は支払日が２回あります。", 0, 1, 1,
         DateSerial(2024, 9, 30)},
        {"September, No: August's day moved in", 0, kSeptember, "Aカード支払", 7, "２回", 0, 1, 1,
         DateSerial(2024, 9, 2)},
        {"September, Cancel", 0, kSeptember, "Aカード支払", 2, "２回", -1, 0, 0, 0},
        {"3 May to 6 May are holidays", 0, kMay, "Bカード支払", 0, "", 0, 2, 2,
         DateSerial(2024, 5, 7)},
        {"shown on its own debit account", 2, kMay, "Bカード支払", 0, "", 0, 2, 2,
         DateSerial(2024, 5, 7)},
        {"shown on another account", 1, kMay, "Bカード支払", 1,
         "「Bカード支払」は引落口座が違います。", -1, 0, 0, 0},
        {"an item of no card", 0, kMay, "Cカード支払", 1,
         "「Cカード支払」のクレジットカードが見つかりません。", -1, 0, 0, 0},
    };
    Book book;
    for (const Case& c : cases) {
        if (c.answer != 0) driver.expectBox(c.answer, c.box);
        int16_t card = 0, kouza = 0;
        int32_t date = 0;
        const int16_t code2 = c.item[0] == 'B' ? 12 : 11;
        EXPECT_EQ(book.CreditChk(c.shown, c.k, 7, code2, 0, c.item, card, kouza, date), c.refused)
            << c.what;
        EXPECT_EQ(driver.pendingBoxes(), 0u) << c.what;
        if (c.refused != 0) continue;
        EXPECT_EQ(card, c.card) << c.what;
        EXPECT_EQ(kouza, c.kouza) << c.what;
        EXPECT_EQ(date, c.date) << c.what;
    }
}

TEST_F(CardBillTest, ABillAlreadyInTheMonthIsNotEnteredTwice) {
    Book book;
    // The month's settlement line of card B has the same shape as an entered bill.
    data::SuitouLine bill = account(DateSerial(2024, 5, 7), 1, 2, 7, 2, 30000);
    bill.code2 = 12;
    const int16_t i = book.add(bill);
    int16_t card = 0, kouza = 0;
    int32_t date = 0;
    driver.expectBox(1, "すでに記入されているクレジットです");
    EXPECT_EQ(book.CreditChk(0, kMay, 7, 12, 0, "Bカード支払", card, kouza, date), -1);
    // Another card's bill on the same day is no duplicate.
    EXPECT_EQ(book.CreditChk(0, kMay, 7, 11, 0, "Aカード支払", card, kouza, date), 0);
    book.at(i).rowState = data::kRowDeleted;
    EXPECT_EQ(book.CreditChk(0, kMay, 7, 12, 0, "Bカード支払", card, kouza, date), 0);
    EXPECT_EQ(date, DateSerial(2024, 5, 7));
}

TEST_F(BankTest, ANewPairNumberIsAboveEverySourceCodeOfTheMonth) {
    Book book;
    EXPECT_EQ(book.GetMaxPairNo(), 0);
    data::SuitouLine slip = account(day(4, 2), 1, 0, 1, 1, 100);
    slip.sourceCode = 57;
    slip.kyuyoFlg = 1;
    book.add(slip);
    data::SuitouLine out = account(day(4, 3), 3, 2, 5, 1, 5000);
    const int16_t i = book.add(out);
    const int16_t n = book.AddTransferPartner(i, 2, "給与口座");
    EXPECT_EQ(book.at(i).sourceCode, 58);
    const data::SuitouLine& in = book.at(n);
    EXPECT_EQ(in.sourceCode, 58);
    EXPECT_EQ(in.code1, 6);
    EXPECT_EQ(in.kouzaCode, 2);
    EXPECT_EQ(rt::Trim(in.kouzaName), "給与口座");
    EXPECT_EQ(in.date, day(4, 3));
    EXPECT_EQ(in.amount, 5000);
    // Numbered within its day by the save, not a copy of its half's number.
    EXPECT_EQ(in.seqNo, 0);
    EXPECT_EQ(book.FindTransferPartner(i), n);
    EXPECT_EQ(book.FindTransferPartner(n), i);
    // The salary slip's line shares no transfer.
    EXPECT_EQ(book.FindTransferPartner(1), 0);
    // The other side left empty: the new half stays on the line's account.
    const int16_t j = book.add(account(day(4, 4), 0, 2, 6, 2, 700));
    EXPECT_EQ(book.at(book.AddTransferPartner(j, 0, "")).kouzaCode, 2);
}

// A line an earlier paste in the cash book left flagged as posted, with no
// entry behind it, made a transfer: its halves pair by their number.
TEST_F(BankTest, ATransferOfALineFlaggedPostedWithNoEntryPairsByItsNumber) {
    Book book;
    data::SuitouLine copy = account(day(4, 3), 1, 2, 5, 1, 5000);
    copy.jidouFlg = 1;
    const int16_t i = book.add(copy);
    const int16_t n = book.AddTransferPartner(i, 2, "給与口座");
    EXPECT_EQ(book.FindTransferPartner(i), n);
    EXPECT_EQ(book.FindTransferPartner(n), i);
}

TEST_F(BankTest, BothHalvesOfATransferKeepOneAmountAndDate) {
    Book book;
    const int16_t i = book.add(account(day(4, 3), 1, 2, 5, 1, 5000));
    const int16_t n = book.AddTransferPartner(i, 2, "給与口座");
    book.at(n).seqNo = 2;
    book.at(i).amount = 6000;
    EXPECT_EQ(book.MirrorTransfer(i), n);
    EXPECT_EQ(book.at(n).amount, 6000);
    EXPECT_EQ(book.at(n).seqNo, 2) << "same day: the number stands";
    book.at(i).date = day(4, 9);
    book.MirrorTransfer(i);
    EXPECT_EQ(book.at(n).date, day(4, 9));
    EXPECT_EQ(book.at(n).seqNo, 0);
    // The month saved holds both halves.
    ASSERT_EQ(book.SuitoHozon(), 0);
    const std::vector<Stored> all = storedAll();
    ASSERT_NE(find(all, day(4, 9), 6000), nullptr);
    int halves = 0;
    for (const Stored& s : all) halves += s.date == day(4, 9) && s.amount == 6000 ? 1 : 0;
    EXPECT_EQ(halves, 2);
}

TEST_F(BankTest, AnAutomaticTransferFindsItsOtherHalfThroughItsEntry) {
    auto writeEntry = [](int16_t code, int16_t pair) {
        data::OpenJidou();
        data::gJidouBlk.Rec = data::JidouRec{};
        data::gJidouBlk.Rec.code = code;
        data::gJidouBlk.Rec.pairCode = pair;
        data::WriteJidou();
        ASSERT_EQ(data::gBtrStat, 0);
        data::CloseJidou();
    };
    writeEntry(10, 11);
    writeEntry(11, 10);
    Book book;
    data::SuitouLine out = account(day(4, 25), 1, 2, 5, 1, 3000);
    out.jidouFlg = 1;
    out.sourceCode = 10;
    data::SuitouLine in = account(day(4, 25), 2, 2, 6, 2, 3000);
    in.jidouFlg = 1;
    in.sourceCode = 11;
    // A line of the household's own with the entry's code is no partner.
    data::SuitouLine own = account(day(4, 25), 3, 2, 6, 2, 3000);
    own.sourceCode = 11;
    book.add(own);
    const int16_t i = book.add(out);
    const int16_t n = book.add(in);
    EXPECT_EQ(book.FindTransferPartner(i), n);
    EXPECT_EQ(book.FindTransferPartner(n), i);
    // Asked while another user holds the entry file open with a record of its
    // own in the shared block: the file stays open and the record theirs.
    data::OpenJidou();
    data::gJidouBlk.Rec = data::JidouRec{};
    data::gJidouBlk.Rec.code = 99;
    EXPECT_EQ(book.FindTransferPartner(i), n);
    EXPECT_EQ(data::gFileState[data::kFileJidou], data::kStateOpen);
    EXPECT_EQ(data::gJidouBlk.Rec.code, 99);
    data::CloseJidou();
    data::OpenJidou();
    data::SetCodeKey(data::gJidouBlk, 0, 10);
    data::ReadEqJidou();
    ASSERT_EQ(data::gBtrStat, 0);
    data::DeleteJidou();
    data::CloseJidou();
    EXPECT_EQ(book.FindTransferPartner(i), 0);
    EXPECT_EQ(data::gBtrStat, 0);
}

}  // namespace
}  // namespace banktest
