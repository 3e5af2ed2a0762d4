/*
 * Pins the byte layout of the revolving terms, schedule and use records by packing known values,
 * reading them back at fixed offsets and then unpacking them again. The same conversion functions
 * work both ways: 0 packs into the buffer, 1 unpacks from it.
 */
#include <gtest/gtest.h>

#include <string>

#include "accounts/basRevoFile.h"
#include "platform/base/Bytes.h"
#include "platform/base/Cp932.h"

namespace accounts {
namespace {

int16_t i16(const uint8_t* p) {
    return rt::getInt16LE(rt::ConstField(p, 2));
}
int32_t i32(const uint8_t* p) {
    return rt::getInt32LE(rt::ConstField(p, 4));
}

TEST(RevoRecordTest, TermsKeepTheirFileOrder) {
    RevoTerms t;
    t.Code = 4;
    t.Limit = 300000;
    t.Rate = 1500;
    t.ChargInc = 1;
    t.ChargLater = 1;
    t.Payment = 1;
    t.Upto = {0, 5000, 2, 3, 4, 5};
    t.Pay = {0, 6, 7, 8, 9, 10};
    t.Teiritu = 300;
    // ChgCredit2Rec receives just the buffer and the direction; the values travel through shared
    // variables, which must be set first.
    SetCredit2Vars(t);
    uint8_t rec[kCredit2RecLen];
    ChgCredit2Rec(rec, 0);
    EXPECT_EQ(i16(rec + 0), 4);
    EXPECT_EQ(i32(rec + 2), 300000);
    EXPECT_EQ(i16(rec + 6), 1500);
    EXPECT_EQ(i16(rec + 8), 1);   // fee included
    EXPECT_EQ(i16(rec + 10), 1);  // method
    // Offset 12 holds Upto[1]: slot 0 is not stored, so five steps fill 12 to 31 and Pay follows
    // at 32.
    EXPECT_EQ(i32(rec + 12), 5000);
    EXPECT_EQ(i32(rec + 28), 5);
    EXPECT_EQ(i32(rec + 32), 6);
    EXPECT_EQ(i32(rec + 48), 10);
    EXPECT_EQ(i16(rec + 52), 300);  // percentage
    EXPECT_EQ(i16(rec + 54), 1);    // fee paid later
    for (int i = 56; i < kCredit2RecLen; ++i) EXPECT_EQ(rec[i], 0);
    // Blanks the shared variables so the comparison can succeed only with values read from the
    // record.
    SetCredit2Vars(RevoTerms{});
    ChgCredit2Rec(rec, 1);
    RevoTerms back;
    GetCredit2Vars(back);
    EXPECT_EQ(back, t);
}

TEST(RevoRecordTest, ScheduleAndUseRecords) {
    RevoLine line{2, 37500, 1, 0, 1233, 0};
    uint8_t rec[kRevoRecLen];
    ChgRevoRec(rec, line, 0);
    EXPECT_EQ(i16(rec + 0), 2);
    EXPECT_EQ(i32(rec + 2), 37500);
    EXPECT_EQ(i16(rec + 6), 1);
    EXPECT_EQ(i32(rec + 12), 1233);
    RevoLine back;
    ChgRevoRec(rec, back, 1);
    EXPECT_EQ(back, line);

    SuiRevData use{37386, 3, 1, 10, 20, 30, 2, 8000};
    uint8_t srec[kSuiRevRecLen];
    ChgSuiRevRec(srec, use, 0);
    EXPECT_EQ(srec[0], 1);
    // The three codes 10, 20 and 30 are stored in reverse, the last one first.
    EXPECT_EQ(i16(srec + 1), 30);
    EXPECT_EQ(i16(srec + 3), 20);
    EXPECT_EQ(i16(srec + 5), 10);
    EXPECT_EQ(i32(srec + 7), 37386);
    EXPECT_EQ(i16(srec + 11), 2);
    EXPECT_EQ(i16(srec + 15), 3);
    EXPECT_EQ(i32(srec + 33), 8000);
    SuiRevData useBack;
    ChgSuiRevRec(srec, useBack, 1);
    EXPECT_EQ(useBack, use);
}

}  // namespace
}  // namespace accounts
