// The budget file: opening an absent file, creation on the first insert, and
// the key order its readers rely on.
#include <gtest/gtest.h>

#include "aggregation/basYosanFile.h"
#include "data/basFile.h"
#include "data/basFileCreate.h"
#include "tests/data/LedgerFixture.h"
#include "tests/support/RecordRoundTrip.h"

namespace {

// Exercises the budget file through the shared data layer, from its absent state to records read
// back in key order, and then the packing of a single record on its own. The file tests depend on
// global state: each read or write reports in gBtrStat and leaves its record in gYosanBlk, and
// gFileState tells whether the file is absent or open. The record tests need no ledger.
class YosanFileTest : public datatest::LedgerTest {};

TEST_F(YosanFileTest, AbsentUntilTheFirstBudgetIsSavedThenReadInKeyOrder) {
    aggregation::OpenYosan();
    EXPECT_EQ(data::gFileState[data::kFileYosan], data::kStateAbsent);
    EXPECT_EQ(data::gYosanBlk.DataLen, 12u);
    aggregation::OpenYosan();  // no retry while marked absent
    EXPECT_EQ(data::gFileState[data::kFileYosan], data::kStateAbsent);

    // The rows are out of key order on purpose, so reading them sorted cannot come from the order
    // of insertion.
    struct Row {
        int16_t month, kind, code1, code2;
    } rows[] = {{5, 1, 3, 0}, {4, 1, 3, 2}, {4, 1, 3, 0}, {4, 0, 3, 0}, {4, 1, 2, 0}};
    for (const Row& r : rows) {
        data::YosanLine line;
        line.kind = r.kind;
        line.code1 = r.code1;
        line.code2 = r.code2;
        // The amount spells out the key, month, code1, code2: month 4 with codes 3 and 2 gives
        // 432.
        line.amount = r.month * 100 + r.code1 * 10 + r.code2;
        data::WriteYosan(r.month, line);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // The first write created the file and moved its state from absent to open.
    EXPECT_EQ(data::gFileState[data::kFileYosan], data::kStateOpen);
    EXPECT_TRUE(exists(ledgerFile("Yosan02.dat")));

    // The key starts at month 4, kind 1, code1 3. The kind 0 row and the row with code1 2 sort
    // before it and must not appear.
    aggregation::SetYosanKey0(4, 1, 3, 0, 0);
    data::ReadGeYosan();
    std::vector<int32_t> amounts;
    // The loop ends when the status turns nonzero, which happens past the last record.
    while (data::gBtrStat == 0) {
        aggregation::YosanBuf buf{};
        std::copy(data::gYosanBlk.Rec.begin(), data::gYosanBlk.Rec.end(), buf.begin());
        amounts.push_back(aggregation::UnpackYosanRec(buf).amount);
        data::ReadNxtYosan();
    }
    // The 費目's own record first, then its 内訳, then the next month.
    EXPECT_EQ(amounts, (std::vector<int32_t>{430, 432, 530}));

    int16_t fileNo = data::kFileYosan;
    data::CreateFileByNo(fileNo);  // the file exists: left alone
    EXPECT_EQ(data::gBtrExist, -1);
    EXPECT_EQ(data::gFileState[data::kFileYosan], data::kStateOpen);
}

TEST(YosanRecTest, PacksEveryFieldAtItsPlace) {
    // The members follow the record's byte order: month, kind, code3, code2, code1, amount. Note
    // that code3 comes before code1.
    aggregation::YosanRec rec{3, 1, -2, 0x0102, 0x0304, -5};
    aggregation::YosanBuf buf{};
    aggregation::PackYosanRec(rec, buf);
    // Numbers are stored low byte first, so 0x0102 becomes 2, 1 and -2 becomes FE FF. One byte
    // each for month and kind, two for each code and four for the amount make 12.
    EXPECT_EQ(buf, (aggregation::YosanBuf{3, 1, 0xFE, 0xFF, 2, 1, 4, 3, 0xFB, 0xFF, 0xFF, 0xFF}));
    const aggregation::YosanRec back = aggregation::UnpackYosanRec(buf);
    EXPECT_EQ(back.code3, -2);
    EXPECT_EQ(back.code1, 0x0304);
    EXPECT_EQ(back.amount, -5);
}

TEST(YosanRecTest, EveryFieldComesBackFromItsRecord) {
    lgxtest::ExpectRoundTrip(lgxtest::RecordLayout<aggregation::YosanRec>{
        "yosan",
        aggregation::YosanRec{11, 3, 0x0102, 0x0203, 0x0304, -0x01020304},
        [](const aggregation::YosanRec& rec) {
            aggregation::YosanBuf buf{};
            aggregation::PackYosanRec(rec, buf);
            return aggregation::UnpackYosanRec(buf);
        },
        {LGX_FIELD(month), LGX_FIELD(kind), LGX_FIELD(code3), LGX_FIELD(code2), LGX_FIELD(code1),
         LGX_FIELD(amount)}});
}

}  // namespace
