#include <gtest/gtest.h>

#include <string>

#include "accounts/basCredit.h"
#include "accounts/basKouza.h"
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

std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

TEST(KouzaRecordTest, LengthFollowsTheMemo) {
    const std::pair<std::string, uint32_t> cases[] = {
        {"", 147},
        {"  ", 147},              // blanks only count as empty
        {repeat("あ", 10), 167},  // 20 bytes of double-byte text
        {repeat("x", 800), 947},
        {repeat("x", 900), 947},  // cut to the field
        {repeat("x", 795), 942},
    };
    for (const auto& [memo, length] : cases) {
        KouzaRec rec;
        rec.code = 1;
        rec.name = "普通預金";
        rec.memo = memo;
        KouzaBuf buf;
        EXPECT_EQ(PackKouza(rec, buf), length) << memo.size();
        const KouzaRec back = UnpackKouza(buf, length);
        EXPECT_EQ(back.memo, rt::AnsiCutB(rt::Trim(memo), 800));
    }
}

TEST(KouzaRecordTest, FieldsAtTheirOffsetsAndReservedBytesZero) {
    KouzaRec rec{1, 7, "みずほ", "本店", "山田太郎", "1234567", -5000, 1, "メモ"};
    KouzaBuf buf;
    buf.fill(0xEE);
    const uint32_t length = PackKouza(rec, buf);
    EXPECT_EQ(i16(&buf[0]), 1);
    EXPECT_EQ(i16(&buf[2]), 7);
    EXPECT_EQ(rt::fromCp932(std::string(reinterpret_cast<char*>(&buf[4]), 6)), "みずほ");
    EXPECT_EQ(buf[10], ' ');
    EXPECT_EQ(i32(&buf[104]), -5000);
    EXPECT_EQ(i16(&buf[108]), 1);
    for (int i : {44, 53, 74, 83, 110, 135, 936, 946}) EXPECT_EQ(buf[i], 0) << i;
    EXPECT_EQ(UnpackKouza(buf, length), rec);
}

TEST(CreditRecordTest, RoundTripAndReservedBytes) {
    CreditRec rec{3, "ＡＢＣカード", 2, 27, 2, 31, 1, 0};
    CreditBuf buf;
    buf.fill(0xEE);
    PackCredit(rec, buf);
    EXPECT_EQ(i16(&buf[0]), 3);
    EXPECT_EQ(i16(&buf[22]), 2);
    EXPECT_EQ(i16(&buf[24]), 27);
    EXPECT_EQ(i16(&buf[26]), 2);
    EXPECT_EQ(i16(&buf[28]), 31);
    EXPECT_EQ(i16(&buf[30]), 1);
    for (int i = 34; i < 60; ++i) EXPECT_EQ(buf[i], 0) << i;
    EXPECT_EQ(UnpackCredit(buf), rec);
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
    SetCredit2Vars(t);
    uint8_t rec[kCredit2RecLen];
    ChgCredit2Rec(rec, 0);
    EXPECT_EQ(i16(rec + 0), 4);
    EXPECT_EQ(i32(rec + 2), 300000);
    EXPECT_EQ(i16(rec + 6), 1500);
    EXPECT_EQ(i16(rec + 8), 1);   // fee included
    EXPECT_EQ(i16(rec + 10), 1);  // method
    EXPECT_EQ(i32(rec + 12), 5000);
    EXPECT_EQ(i32(rec + 28), 5);
    EXPECT_EQ(i32(rec + 32), 6);
    EXPECT_EQ(i32(rec + 48), 10);
    EXPECT_EQ(i16(rec + 52), 300);  // percentage
    EXPECT_EQ(i16(rec + 54), 1);    // fee paid later
    for (int i = 56; i < kCredit2RecLen; ++i) EXPECT_EQ(rec[i], 0);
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
