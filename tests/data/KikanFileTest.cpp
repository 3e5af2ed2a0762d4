/*
 * Checks how a fiscal year's twelve periods are stored and read back. WriteKikanTable replaces the
 * records of one file and ReadKikanTable returns them as a table; both find the file through the
 * globals gKakeiboPath and gNendo, which must be set first. The later tests check that a rewrite
 * takes effect as a whole or not at all, on its own or inside a caller's transaction.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "data/basKikanFile.h"
#include "platform/base/Date.h"
#include "platform/records/RecordManager.h"
#include "tests/data/TempDir.h"
#include "tests/support/PlantedSql.h"

namespace kikanfiletest {
namespace {

using data::KikanTable;

// The table starts zeroed, so the periods follow from the date alone and not from earlier
// contents.
KikanTable tableFrom(int y, int m, int d) {
    KikanTable t{};
    data::CalcKikanTable(rt::DateSerial(y, m, d), t);
    return t;
}

class KikanFile : public ::testing::Test {
  protected:
    void SetUp() override {
        data::gFileState.reset();
        data::gKakeiboPath = dir_.path();
        data::gNendo = 2002;
    }
    void TearDown() override { data::gFileState.reset(); }
    // Opens the file itself and walks key 0 until gBtrStat is no longer zero, then closes it
    // again.
    int recordCount() {
        data::OpenKikan();
        data::gKikanBlk.KeyNo = 0;
        int n = 0;
        for (data::ReadFstKikan(); data::gBtrStat == 0; data::ReadNxtKikan()) ++n;
        data::CloseKikan();
        return n;
    }
    datatest::TempDir dir_;
};

TEST_F(KikanFile, MissingFileReadsAsAnEmptyTable) {
    // Filled beforehand, so an empty result proves that the read clears the caller's table.
    KikanTable t = tableFrom(2002, 4, 1);
    data::ReadKikanTable(t);
    EXPECT_EQ(t, KikanTable{});
    EXPECT_EQ(data::gFileState[data::kFileKikan], 0);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() + "Kikan02.dat"));
}

TEST_F(KikanFile, WriteCreatesThenReplacesTheYearsRecords) {
    const KikanTable first = tableFrom(2002, 4, 1);
    data::WriteKikanTable(first);
    EXPECT_FALSE(btr::inTransaction());
    EXPECT_TRUE(std::filesystem::exists(dir_.path() + "Kikan02.dat"));
    EXPECT_EQ(recordCount(), 12);
    KikanTable back{};
    data::ReadKikanTable(back);
    EXPECT_EQ(back, first);

    const KikanTable second = tableFrom(2002, 4, 25);
    data::WriteKikanTable(second);
    // Still 12 and not 24: the first table's records are removed before the second's go in.
    EXPECT_EQ(recordCount(), 12);
    data::ReadKikanTable(back);
    EXPECT_EQ(back, second);
    EXPECT_EQ(data::gFileState[data::kFileKikan], 0);
}

TEST_F(KikanFile, YearsAcrossALowByteWrapComeBackInPeriodOrder) {
    data::gNendo = 2047;
    // 2047 is 0x07FF and 2048 is 0x0800. Compared by low byte, 0x00 would sort before 0xFF and put
    // the last six periods ahead of the first six.
    const KikanTable t = tableFrom(2047, 7, 1);  // periods in 2047 and 2048
    data::WriteKikanTable(t);
    KikanTable back{};
    data::ReadKikanTable(back);
    EXPECT_EQ(back, t);
}

TEST_F(KikanFile, EachFiscalYearHasItsOwnFile) {
    data::WriteKikanTable(tableFrom(2002, 4, 1));
    data::gNendo = 2003;
    // The 2002 file exists, but gNendo now selects another one, so the filled table must come back
    // empty.
    KikanTable back = tableFrom(2003, 4, 1);
    data::ReadKikanTable(back);
    EXPECT_EQ(back, KikanTable{});
}

// A rewrite that fails part-way keeps the year's stored periods. The failure
// comes from a trigger put into the file behind the record layer's back,
// refusing the seventh record; the layer reports it as a refused key.
TEST_F(KikanFile, ARewriteThatFailsPartWayKeepsTheStoredPeriods) {
    const KikanTable stored = tableFrom(2002, 4, 1);
    data::WriteKikanTable(stored);
    // Planted only after the first write, which would otherwise be refused at its own seventh
    // record.
    const testsupport::PlantedSql planted(dir_.path() + "Kikan02.dat",
                                          "CREATE TRIGGER refuse AFTER INSERT ON btr_rec"
                                          " WHEN (SELECT count(*) FROM btr_rec) > 6"
                                          " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ASSERT_TRUE(planted.planted());

    data::WriteKikanTable(tableFrom(2002, 4, 25));
    EXPECT_NE(data::gBtrStat, btr::kOk);
    // A failed rewrite must also end the transaction it began.
    EXPECT_FALSE(btr::inTransaction());
    KikanTable back{};
    data::ReadKikanTable(back);
    EXPECT_EQ(back, stored);
}

// The old periods are deleted and the new ones inserted in one transaction;
// inside a caller's transaction the caller's abort takes the rewrite back.
TEST_F(KikanFile, ACallersTransactionDecidesTheRewrite) {
    const KikanTable stored = tableFrom(2002, 4, 1);
    data::WriteKikanTable(stored);
    ASSERT_EQ(btr::beginTransaction(), btr::kOk);
    data::WriteKikanTable(tableFrom(2002, 4, 25));
    // The rewrite must not commit or end a transaction it did not begin, or the abort below would
    // have nothing to take back.
    EXPECT_TRUE(btr::inTransaction());
    btr::abortTransaction();
    KikanTable back{};
    data::ReadKikanTable(back);
    EXPECT_EQ(back, stored);
}

}  // namespace
}  // namespace kikanfiletest
