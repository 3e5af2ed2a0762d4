// What the card register does to the card file, the revolving terms, the
// payment categories and the card table.
#include <gtest/gtest.h>

#include "RevoFileFixture.h"
#include "accounts/basCredit.h"
#include "categories/basHimoku.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"

namespace accounts {
namespace {

CreditRec card(const std::string& name, int16_t kouza = 1) {
    CreditRec rec;
    rec.name = name;
    rec.kouza = kouza;
    rec.payDay = 10;
    rec.payMonth = 2;
    rec.simeDay = 15;
    return rec;
}

std::string pad(std::string text, int bytes) {
    text.append(static_cast<size_t>(bytes - rt::AnsiLenB(text)), ' ');
    return text;
}

// The payment categories as Himoku.dat holds them: kind 2, level 1, under
// クレジット支払, looked up by their 20-byte name.
categories::HimokuRec paymentKey(const std::string& name) {
    categories::HimokuRec rec;
    rec.kind = categories::kKindTransfer;
    rec.level = categories::kLevelUchiwake;
    rec.code1 = categories::kCreditPaymentCode;
    rt::StrToBytes(name, rt::Field(rec.name.data(), rec.name.size()), categories::kHimokuNameLen);
    return rec;
}

bool findPayment(const std::string& name, PayCategory& found) {
    categories::HimokuRec rec = paymentKey(name);
    categories::SetHimokuKey(6, rec);
    categories::ReadEqHimoku(rec);
    if (data::gBtrStat != 0) return false;
    found = {rec.code2, categories::HimokuNameRaw(rec)};
    return true;
}

void renamePayment(const PayCategory& category, const std::string& newName) {
    categories::HimokuRec rec = paymentKey(category.name);
    categories::SetHimokuKey(6, rec);
    categories::ReadEqHimoku(rec);
    ASSERT_EQ(data::gBtrStat, 0);
    rt::StrToBytes(newName, rt::Field(rec.name.data(), rec.name.size()),
                   categories::kHimokuNameLen);
    categories::UpdateHimoku(rec);
    ASSERT_EQ(data::gBtrStat, 0);
}

void addPayment(int16_t code2, const std::string& name) {
    categories::HimokuRec rec = paymentKey(name);
    rec.code2 = code2;
    categories::WriteHimoku(rec);
    ASSERT_EQ(data::gBtrStat, 0);
}

class CreditRegisterTest : public testing::RevoFileFixture {
  protected:
    void SetUp() override {
        RevoFileFixture::SetUp();
        data::gCreditTbl.clear();
        data::gCreditCnt = 0;
    }

    static PayCategory category(const std::string& name) {
        PayCategory found;
        EXPECT_TRUE(findPayment(pad(name, 20), found)) << name;
        return found;
    }
};

TEST_F(CreditRegisterTest, CodesFollowTheHighestOnFile) {
    CreditRec a = card("A");
    ASSERT_EQ(AddCredit(a, false), 0);
    EXPECT_EQ(a.code, 1);
    CreditRec b = card("B");
    CreditRec c = card("C");
    AddCredit(b, false);
    AddCredit(c, false);
    EXPECT_EQ(CancelCredit(3), CreditCancelResult::Cancelled);
    CreditRec d = card("D");
    AddCredit(d, false);
    EXPECT_EQ(d.code, 4);
    ASSERT_EQ(data::gCreditTbl.size(), 4u);
    EXPECT_EQ(data::gCreditTbl[3].code, 4);  // added after the cancelled card
}

TEST_F(CreditRegisterTest, RenamingACardRenamesItsCategoryInPlace) {
    CreditRec rec = card("ＡＢＣ");
    AddCredit(rec, false);
    const PayCategory before = category("ＡＢＣ支払");
    rec.name = "ＸＹＺ";
    EXPECT_EQ(ChangeCredit(rec, false), CreditChangeResult::Changed);
    const PayCategory after = category("ＸＹＺ支払");
    EXPECT_EQ(after.code2, before.code2);
    PayCategory none;
    EXPECT_FALSE(findPayment(pad("ＡＢＣ支払", 20), none));
    const data::CreditEntry& entry = data::gCreditTbl[0];
    EXPECT_EQ(entry.name, pad("ＸＹＺ", 20));
    EXPECT_EQ(entry.payHimokuName, pad("ＸＹＺ支払", 20));
    EXPECT_EQ(entry.payHimokuCode, before.code2);
}

TEST_F(CreditRegisterTest, CategoriesAreReusedOrCreated) {
    addPayment(1, pad("OLD支払", 20));  // left by an older card
    CreditRec old = card("OLD");
    AddCredit(old, false);
    EXPECT_EQ(data::gCreditTbl[0].payHimokuCode, 1);  // taken over, not duplicated

    // A nine-character name leaves room for "支" only.
    CreditRec longName = card("カカカカカカカカカ");
    AddCredit(longName, false);
    EXPECT_EQ(data::gCreditTbl[1].payHimokuName, "カカカカカカカカカ支");
    EXPECT_EQ(data::gCreditTbl[1].payHimokuCode, 2);

    // A category renamed elsewhere: the card's next save makes a new one.
    renamePayment(category("OLD支払"), pad("別名", 20));
    EXPECT_EQ(ChangeCredit(old, false), CreditChangeResult::Changed);
    EXPECT_EQ(category("OLD支払").code2, 3);
}

// Payment categories need not be stored in code order (the category window
// adds its own under the same 費目): a new one follows the highest code.
TEST_F(CreditRegisterTest, ANewCategoryTakesTheCodeAfterTheHighest) {
    addPayment(5, pad("X支払", 20));
    addPayment(2, pad("Y支払", 20));
    CreditRec z = card("Z");
    ASSERT_EQ(AddCredit(z, false), 0);
    EXPECT_EQ(category("Z支払").code2, 6);
}

// With 内訳 code 32767 taken the next code would wrap to a negative one: the
// card is saved, the user is told, and no category is added.
TEST_F(CreditRegisterTest, NoCategoryIsAddedOnceTheLastCodeIsTaken) {
    addPayment(32767, pad("X支払", 20));
    CreditRec z = card("Z");
    driver.expectBox(1, kCategoryCodesFull);
    ASSERT_EQ(AddCredit(z, false), 0);
    PayCategory none;
    EXPECT_FALSE(findPayment(pad("Z支払", 20), none));
    ASSERT_EQ(data::gCreditTbl.size(), 1u);
    EXPECT_EQ(data::gCreditTbl[0].payHimokuCode, 0);
}

TEST_F(CreditRegisterTest, CancellingChangesOnlyTheFlag) {
    CreditRec a = card("A");
    CreditRec b = card("B");
    AddCredit(a, false);
    AddCredit(b, false);
    EXPECT_EQ(CancelCredit(1), CreditCancelResult::Cancelled);
    EXPECT_EQ(CancelCredit(1), CreditCancelResult::AlreadyCancelled);
    EXPECT_EQ(CancelCredit(9), CreditCancelResult::NotFound);
    ASSERT_EQ(data::gCreditTbl.size(), 2u);
    EXPECT_EQ(data::gCreditTbl[1].code, 1);
    EXPECT_EQ(data::gCreditTbl[1].cancelFlg, 1);
    category("A支払");  // stays
    CreditRec stored;
    seam::creditReadEq(1, stored);
    CreditRec expected = a;
    expected.kaiyaku = 1;
    EXPECT_EQ(stored, expected);
    a.name = "A2";
    EXPECT_EQ(ChangeCredit(a, false), CreditChangeResult::Cancelled);
}

TEST_F(CreditRegisterTest, RevolvingTermsAreInsertedThenUpdated) {
    RevoTerms terms;
    terms.Limit = 300000;
    terms.Rate = 1500;
    terms.Upto[1] = 10000;
    terms.Pay[1] = 3000;
    SetCredit2Vars(terms);
    CreditRec rec = card("VISA");
    ASSERT_EQ(AddCredit(rec, true), 0);
    EXPECT_EQ(data::gFileState[kCredit2FileNo], 1);  // created by the first write

    terms.Limit = 500000;
    SetCredit2Vars(terms);
    EXPECT_EQ(ChangeCredit(rec, true), CreditChangeResult::Changed);

    // Clearing the box leaves the record on file.
    SetCredit2Vars(RevoTerms{});
    EXPECT_EQ(ChangeCredit(rec, false), CreditChangeResult::Changed);

    Credit2Key.clear();
    PutKeyI16(Credit2Key, 0, rec.code);
    Credit2Key.setStoredKeyNumber(0);
    ReadEqCredit2();
    ASSERT_EQ(data::gBtrStat, 0);
    terms.Code = rec.code;
    EXPECT_EQ(CurRevoTerms, terms);

    // A card without terms reads as zeros.
    PutKeyI16(Credit2Key, 0, 99);
    ReadEqCredit2();
    EXPECT_EQ(data::gBtrStat, 4);
    EXPECT_EQ(CurRevoTerms, RevoTerms{});
}

}  // namespace
}  // namespace accounts
