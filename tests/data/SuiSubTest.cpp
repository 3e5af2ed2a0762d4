/*
 * Checks how the companion data of ledger lines (packaging, containers, use-by date, done flag) is
 * written, read back and deleted in a file beside the ledger. Each test gets its own folder and
 * works through shared globals: the path and year that name the file, the key buffer that
 * positions a read, and gBtrStat, which holds the outcome of the last call and must be looked at
 * before the next one. Lines and companions stand in two parallel lists whose slot 0 is a
 * placeholder. Most checks write both lists, count the records by walking the file, then read the
 * companions into a second list.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basSuitouFile.h"
#include "environment/Environment.h"
#include "environment/eco.h"
#include "tests/data/TempDir.h"

namespace suisubtest {
namespace {

using data::SuitouLine;
using data::SuitouSubLine;

// Dates are day counts: 37257 is 2002-01-01, and 160 days later is this one.
constexpr int32_t kDay = 37417;  // 2002-06-10

// All lines share one date, so the sequence number alone tells their records apart.
SuitouLine lineOn(int16_t seqNo, int16_t code1, int16_t rowState = 0) {
    SuitouLine line;
    line.date = kDay;
    line.seqNo = seqNo;
    line.code1 = code1;
    line.rowState = rowState;
    return line;
}

// Companion and packaging files of a fresh ledger folder; lines numbered from 1.
class Companions : public ::testing::Test {
  protected:
    // Path and year must be set before the files are opened, as the companion file's name follows
    // from them: 2002 gives SuiSub02.dat in this folder.
    void SetUp() override {
        data::gFileState.reset();
        data::gKakeiboPath = dir_.path();
        data::gNendo = 2002;
        // The kinds' names come from the environmental ledger, as at start.
        environment::RegisterEnvironment();
        environment::OpenPack();
        // Opening does not create a missing companion file; the tests below still find none on
        // disk until something is written.
        environment::OpenSuiSub();
        lines_.assign(1, SuitouLine{});
        subs_.assign(1, SuitouSubLine{});
    }
    // Runs before dir_ is destroyed, so the files are closed while their folder object still
    // exists.
    void TearDown() override {
        environment::ClosePack();
        environment::CloseSuiSub();
        data::gFileState.reset();
    }
    // WritePack takes its record from the globals set here. A failing ASSERT leaves this helper
    // but not the calling test, which runs on with the failure recorded.
    void addPackKind(int16_t code, const std::string& name) {
        environment::gPackCode = code;
        environment::gPackName = name;
        environment::gPackType = environment::kPackKind;
        environment::gPackKey.clear();
        environment::WritePack();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // Both lists grow together, so an index means the same line in each.
    void add(const SuitouLine& line, const SuitouSubLine& sub) {
        lines_.push_back(line);
        subs_.push_back(sub);
    }
    // Slot 0 is not counted: the last valid index equals the count.
    int16_t count() const { return static_cast<int16_t>(lines_.size() - 1); }
    // Starts at the lowest key and steps until a status other than 0, so a read error ends the
    // count just as the end of the file does. With 3 records, the first read and two steps
    // succeed, the third step fails, and n is 3.
    int recordCount() {
        environment::gSuiSubKey.clear();
        environment::gSuiSubKey.setStoredKeyNumber(1);
        data::SuiSubRec rec{};
        int n = 0;
        for (environment::ReadGeSuiSub(rec); data::gBtrStat == 0; environment::ReadNxtSuiSub(rec)) {
            ++n;
        }
        return n;
    }
    std::vector<SuitouLine> lines_;
    std::vector<SuitouSubLine> subs_;
    datatest::TempDir dir_;
};

TEST_F(Companions, OnlyLinesWithCategoryAndDataGetARecord) {
    addPackKind(3, "ペットボトル");
    add(lineOn(1, 5), {3, 2, "", kDay + 10, 0});
    add(lineOn(2, 5), {0, 0, "", kDay + 5, 0});  // use-by date alone
    add(lineOn(3, 0), {3, 1, "", 0, 0});         // no category
    add(lineOn(4, 5, 3), {3, 1, "", 0, 0});      // deleted row
    add(lineOn(5, 5), {0, 0, "", 0, 0});         // nothing to keep
    add(lineOn(6, 5), {9, 1, "", 0, 0});         // a kind not on file
    data::WriteEntrySuiSub(lines_, subs_, count());
    EXPECT_EQ(recordCount(), 3);

    // Starts with one stale entry, so the reader has to size the list itself: 6 lines plus slot 0
    // make 7.
    std::vector<SuitouSubLine> back{{1, 1, "stale", 1, 1}};
    data::ReadEntrySuiSub(lines_, back, count());
    ASSERT_EQ(back.size(), 7u);
    EXPECT_EQ(back[1].packCode, 3);
    EXPECT_EQ(back[1].containers, 2);
    EXPECT_EQ(back[1].packName, "ペットボトル");
    EXPECT_EQ(back[1].useByDate, kDay + 10);
    EXPECT_EQ(back[2].packCode, 0);
    EXPECT_EQ(back[2].packName, "");
    EXPECT_EQ(back[2].useByDate, kDay + 5);
    for (int i : {3, 4, 5}) {
        EXPECT_EQ(back[i].packCode, 0) << i;
        EXPECT_EQ(back[i].useByDate, 0) << i;
    }
    // An unknown kind keeps its code and gets an empty name; neither writing nor reading drops it.
    EXPECT_EQ(back[6].packCode, 9);
    EXPECT_EQ(back[6].packName, "");
}

TEST_F(Companions, RewriteUpdatesInPlaceAndKeepsTheByteAfterTheDoneFlag) {
    data::SuiSubRec old{};
    data::SubLineToSuiSubRec(kDay, 1, {3, 1, "", kDay, 0}, old);
    old[17] = 1;  // an older writer's 16-bit done flag
    environment::gSuiSubKey.setStoredKeyNumber(1);
    environment::WriteSuiSub(old);

    // Same date and number as the record on file, so it is updated: containers go from 1 to 4, the
    // done flag from 0 to 1, and the count stays 1.
    add(lineOn(1, 5), {3, 4, "", kDay + 1, 1});
    data::WriteEntrySuiSub(lines_, subs_, count());
    EXPECT_EQ(recordCount(), 1);

    // The key is the date in bytes 0 to 3 followed by the number in bytes 4 and 5, the order in
    // which the record itself begins.
    environment::gSuiSubKey.clear();
    data::putI32(environment::gSuiSubKey.data(), 0, kDay);
    data::putI16(environment::gSuiSubKey.data(), 4, 1);
    environment::gSuiSubKey.setStoredKeyNumber(1);
    data::SuiSubRec rec{};
    environment::ReadEqSuiSub(rec);
    ASSERT_EQ(data::gBtrStat, 0);
    EXPECT_EQ(data::getI32(rec.data(), 8), 4);
    EXPECT_EQ(rec[16], 1);
    // The flag is written as one byte; its neighbour must keep the value it had on file.
    EXPECT_EQ(rec[17], 1);

    // An empty companion creates no record, but it does not remove an existing one either.
    subs_[1] = SuitouSubLine{};  // the line lost its data: the record stays
    data::WriteEntrySuiSub(lines_, subs_, count());
    EXPECT_EQ(recordCount(), 1);
}

TEST_F(Companions, DeleteRemovesOnlyThatLinesRecord) {
    add(lineOn(1, 5), {0, 0, "", kDay, 0});
    add(lineOn(2, 5), {0, 0, "", kDay, 0});
    data::WriteEntrySuiSub(lines_, subs_, count());
    data::DeleteEntrySuiSub(kDay, 1);
    data::DeleteEntrySuiSub(kDay, 7);  // none: nothing happens
    EXPECT_EQ(recordCount(), 1);
    std::vector<SuitouSubLine> back;
    data::ReadEntrySuiSub(lines_, back, count());
    EXPECT_EQ(back[1].useByDate, 0);
    EXPECT_EQ(back[2].useByDate, kDay);
}

// The view may stand its lines in another order than the file's key; a year
// without the file yet has no companions at all.
TEST_F(Companions, EachLineMeetsItsOwnCompanionWhateverTheLinesOrder) {
    // Each use-by date is kDay plus the line's own number. Pairing by position with the file's key
    // order would give the first line kDay + 1 instead of kDay + 2.
    add(lineOn(2, 5), {0, 0, "", kDay + 2, 0});
    add(lineOn(1, 5), {0, 0, "", kDay + 1, 0});
    add(lineOn(3, 5), {0, 0, "", kDay + 3, 0});
    std::vector<SuitouSubLine> back{{1, 1, "stale", 1, 1}};
    data::ReadEntrySuiSub(lines_, back, count());
    ASSERT_EQ(back.size(), 4u);
    for (int i : {1, 2, 3}) EXPECT_EQ(back[i].useByDate, 0) << i;
    EXPECT_FALSE(std::filesystem::exists(dir_.path() + "SuiSub02.dat"));

    data::WriteEntrySuiSub(lines_, subs_, count());
    data::ReadEntrySuiSub(lines_, back, count());
    EXPECT_EQ(back[1].useByDate, kDay + 2);
    EXPECT_EQ(back[2].useByDate, kDay + 1);
    EXPECT_EQ(back[3].useByDate, kDay + 3);
}

// The list shrinks from 5 entries to slot 0 alone, and reading creates no file.
TEST_F(Companions, NoLinesGiveAnEmptyCompanionList) {
    std::vector<SuitouSubLine> back(5);
    data::ReadEntrySuiSub(lines_, back, 0);
    EXPECT_EQ(back.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() + "SuiSub02.dat"));
}

// The step reads into the caller's record: a record shorter than it (a file
// of another record length) leaves zeros behind the record's end, and the
// end of the file leaves the caller's record as it was.
TEST_F(Companions, StepsLeaveZerosBehindAShortRecordAndNothingAtTheEnd) {
    // The file opened by SetUp is closed first, so that OpenSuiSub below picks up the one created
    // here under the same name.
    environment::CloseSuiSub();
    constexpr uint8_t kShort = 38;
    // Describes one key part in 16 bytes, low byte first. Positions count from 1: (1, 4) covers
    // the date in bytes 0 to 3, (5, 2) the number in bytes 4 and 5.
    auto segment = [](uint8_t pos, uint8_t len, uint16_t flags) {
        std::string seg(16, '\0');
        seg[0] = static_cast<char>(pos);
        seg[2] = static_cast<char>(len);
        seg[4] = static_cast<char>(flags & 0xFF);
        seg[5] = static_cast<char>(flags >> 8);
        seg[10] = 1;  // integer
        return seg;
    };
    std::string spec(16, '\0');
    spec[0] = static_cast<char>(kShort);
    spec[3] = 4;
    spec[4] = 2;  // keys
    // Three parts for two keys: the date alone, then date and number joined, which is key number 1
    // used below.
    spec += segment(1, 4, 0x0103) + segment(1, 4, 0x0112) + segment(5, 2, 0x0102);
    btr::PosBlock pos;
    btr::KeyBuf name;
    const std::string path = dir_.path() + "SuiSub02.dat";
    name.set(path.data(), path.size());
    uint32_t specLen = static_cast<uint32_t>(spec.size());
    ASSERT_EQ(btr::BTRV(btr::kOpCreate, pos, spec.data(), specLen, name, 0, 0), btr::kOk);
    environment::OpenSuiSub();
    ASSERT_EQ(data::gBtrStat, btr::kOk);
    data::SuiSubRec rec{};
    for (int16_t seqNo : {1, 2}) {
        // Record 1 is filled with 0x10 and record 2 with 0x20; date and number then overwrite the
        // first 6 bytes.
        rec.fill(static_cast<uint8_t>(0x10 * seqNo));
        data::putI32(rec.data(), data::suisub_rec::kDate, kDay);
        data::putI16(rec.data(), data::suisub_rec::kSeqNo, seqNo);
        environment::gSuiSubKey.setStoredKeyNumber(1);
        ASSERT_FALSE(data::WriteSuiSub(rec).failed());
    }
    environment::gSuiSubKey.clear();
    environment::gSuiSubKey.setStoredKeyNumber(1);
    environment::ReadGeSuiSub(rec);
    ASSERT_EQ(data::gBtrStat, btr::kOk);
    // A filler found in neither record, so zeros behind byte 37 must have been put there by the
    // step.
    rec.fill(0xEE);
    environment::ReadNxtSuiSub(rec);
    ASSERT_EQ(data::gBtrStat, btr::kOk);
    EXPECT_EQ(data::getI16(rec.data(), data::suisub_rec::kSeqNo), 2);
    // The last stored byte, still record 2's filler: the zeros begin right after it and not
    // earlier.
    EXPECT_EQ(rec[kShort - 1], 0x20);
    for (std::size_t i = kShort; i < rec.size(); ++i) EXPECT_EQ(rec[i], 0) << i;
    rec.fill(0xEE);
    environment::ReadNxtSuiSub(rec);
    EXPECT_EQ(data::gBtrStat, btr::kEndOfFile);
    EXPECT_EQ(rec, [] {
        data::SuiSubRec r;
        r.fill(0xEE);
        return r;
    }());
}

}  // namespace
}  // namespace suisubtest
