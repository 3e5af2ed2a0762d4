// The instalment record's bytes as the stored files hold them: every reader
// and writer goes through PackBunkat and UnpackBunkat, so the offsets are
// pinned here by value.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "data/basFile.h"

namespace bunkatrecordtest {
namespace {

TEST(BunkatRecord, FieldsLieAtTheirStoredOffsetsAndComeBackWhole) {
    data::BunkatRec rec;
    rec.kind = 1;
    rec.code3 = 2;
    rec.code2 = 3;
    rec.code1 = 0x0104;
    rec.card = 5;
    rec.useDate = 0x01020304;
    rec.useSeqNo = 6;
    rec.dueDate = 37500;
    rec.amount = -3000;
    rec.no = 2;
    rec.count = 3;
    data::BunkatBuf buf;
    buf.fill(0xEE);
    data::PackBunkat(rec, buf);
    const std::vector<std::pair<int, uint8_t>> bytes = {
        {0, 1},     {1, 2},     {2, 0},     {3, 3},     {5, 0x04}, {6, 0x01},  {7, 5},
        {9, 0x04},  {10, 0x03}, {11, 0x02}, {12, 0x01}, {13, 6},   {15, 0x7C}, {16, 0x92},
        {19, 0x48}, {20, 0xF4}, {21, 0xFF}, {22, 0xFF}, {23, 2},   {25, 3},    {26, 0},
    };
    for (const auto& [offset, value] : bytes) EXPECT_EQ(buf[offset], value) << "byte " << offset;

    const data::BunkatRec back = data::UnpackBunkat(buf);
    EXPECT_EQ(back.kind, 1);
    EXPECT_EQ(back.code1, 0x0104);
    EXPECT_EQ(back.code2, 3);
    EXPECT_EQ(back.code3, 2);
    EXPECT_EQ(back.card, 5);
    EXPECT_EQ(back.useDate, 0x01020304);
    EXPECT_EQ(back.useSeqNo, 6);
    EXPECT_EQ(back.dueDate, 37500);
    EXPECT_EQ(back.amount, -3000);
    EXPECT_EQ(back.no, 2);
    EXPECT_EQ(back.count, 3);
}

}  // namespace
}  // namespace bunkatrecordtest
