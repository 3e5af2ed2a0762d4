/*
 * Creates data files through the numbered creator and checks what lands on disk by reopening them
 * with raw Btrieve calls, so the creators are not judged by their own reads. The cases share the
 * global file states, record blocks and status variables; a file's state is set to absent before
 * its numbered creator is asked for it. Further cases cover a file that already exists, numbers
 * that have no creator, the records a new category file starts with, the sort order of one key,
 * and the bytes of a file specification.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "LedgerFixture.h"
#include "data/basFileCreate.h"
#include "platform/base/Cp932.h"
#include "platform/records/RecordManager.h"

namespace filecreatetest {

using namespace data;
namespace {

// Some cases put the category file in a block of their own.
class FileCreate : public datatest::LedgerTest {
    datatest::KeepFileRegistrations kept_{kFileHimoku};
};

// The file numbers with a creator, and where each file lands.
struct Created {
    int16_t fileNo;
    const char* name;  // the creator's spelling
};
// The gaps at 10, 12 and 22 are deliberate: those numbers have no creator, and
// NumbersWithoutACreatorChangeNothing tests them. The spelling matters, because the existence
// check uses it as written.
const Created kFiles[] = {
    {1, "Himoku.dat"},    {2, "Kouza.dat"},     {3, "Credit.dat"},    {4, "Bikou.dat"},
    {5, "Tani.dat"},      {6, "Jidou.dat"},     {7, "Kyuyo.dat"},     {8, "Yosan02.dat"},
    {9, "suitou02.dat"},  {11, "Bunkat02.dat"}, {13, "Zan02.dat"},    {14, "start02.dat"},
    {15, "kankyou.dat"},  {16, "kyuyo02.dat"},  {17, "Pack.dat"},     {18, "Recycle.dat"},
    {19, "suisub02.dat"}, {20, "Dust102.dat"},  {21, "Dust202.dat"},  {23, "Credit2.dat"},
    {24, "Revo02.dat"},   {25, "Syukei02.dat"}, {26, "SuiRev02.dat"}, {27, "Kikan02.dat"},
};

// The category file's block, as the categories subsystem registers it.
BtrFileBlock<std::array<uint8_t, 68>> gTestHimokuBlk;

// Every file can be created, owned, filled and read through each of its keys.
TEST_F(FileCreate, EveryFileIsCreatedOwnedAndUsableThroughEachKey) {
    RegisterFile(kFileHimoku, gTestHimokuBlk);
    for (const Created& f : kFiles) {
        SCOPED_TRACE(f.name);
        const BtrFileDef* def = FileDefOf(f.fileNo);
        ASSERT_NE(def, nullptr);
        // The registry is the exception: it belongs to the program's data folder, while the other
        // files go into the current ledger's folder.
        const std::string folder = f.fileNo == kFileKankyou ? gDataPath + "prog/" : gKakeiboPath;
        // Absent is the state a failed open leaves behind, so creation starts here as it would
        // after opening a missing file.
        gFileState[f.fileNo] = kStateAbsent;
        int16_t n = f.fileNo;
        CreateFileByNo(n);
        EXPECT_EQ(gBtrExist, 0);
        ASSERT_TRUE(std::filesystem::exists(folder + f.name));

        btr::PosBlock pos;
        // The refusal comes first and on the same position block, which shows both that the new
        // file carries an owner name and that a refused open leaves the block usable.
        EXPECT_EQ(openAs(pos, folder + f.name, "nobody"), btr::kWrongOwner);
        ASSERT_EQ(openAs(pos, folder + f.name, "wirk"), btr::kOk);
        // Two records that differ in every byte, so that no unique key collides.
        std::vector<uint8_t> rec(def->recordLength);
        btr::KeyBuf key;
        for (uint8_t fill : {uint8_t{0x11}, uint8_t{0x22}}) {
            std::fill(rec.begin(), rec.end(), fill);
            // Btrieve takes the data length by reference and may write it back, so it is set
            // afresh for the insert.
            uint32_t len = def->recordLength;
            ASSERT_EQ(btr::BTRV(btr::kOpInsert, pos, rec.data(), len, key, 0, 0), btr::kOk);
        }
        // Walks the whole file once per key. A key that missed a record would end with a lower
        // count, although key 0 might still look complete.
        for (int16_t k = 0; k < static_cast<int16_t>(def->keys.size()); ++k) {
            std::vector<uint8_t> out(1024);
            uint32_t len = 1024;
            int count = 0;
            int16_t st = btr::BTRV(btr::kOpGetFirst, pos, out.data(), len, key, 0, k);
            while (st == btr::kOk) {
                ++count;
                // The previous read left the length of its record here. Without the reset, the
                // buffer offered to the next read would be only that long.
                len = 1024;
                st = btr::BTRV(btr::kOpGetNext, pos, out.data(), len, key, 0, k);
            }
            EXPECT_EQ(st, btr::kEndOfFile) << "key " << k;
            // The category file also holds its ten built-in records.
            EXPECT_EQ(count, f.fileNo == kFileHimoku ? 12 : 2) << "key " << k;
        }
        // Key numbers start at 0, so the key count itself is the first invalid number. Its refusal
        // shows that the file has no more keys than its definition lists.
        std::vector<uint8_t> out(1024);
        uint32_t len = 1024;
        EXPECT_EQ(btr::BTRV(btr::kOpGetFirst, pos, out.data(), len, key, 0,
                            static_cast<int16_t>(def->keys.size())),
                  btr::kInvalidKeyNumber);
    }
}

// The first call creates and opens the file. A record is then stored and the size noted after the
// close, so that a second creation which emptied or rebuilt the file could show up as a different
// size.
TEST_F(FileCreate, AnExistingFileIsLeftAloneAndNotOpened) {
    gFileState[kFileBikou] = kStateAbsent;
    int16_t n = kFileBikou;
    CreateFileByNo(n);
    ASSERT_EQ(gFileState[kFileBikou], kStateOpen);
    gBikouBlk.Rec.code = 1;
    WriteBikou();
    CloseBikou();
    const auto before = std::filesystem::file_size(ledgerFile("Bikou.dat"));

    // Pretends the file is missing while it is still on disk. The creator must notice it, report
    // -1 in gBtrExist, and leave both the state and the position block as they were.
    gFileState[kFileBikou] = kStateAbsent;
    CreateFileByNo(n);
    EXPECT_EQ(gBtrExist, -1);
    EXPECT_EQ(gBtrStat, btr::kFileExists);  // this creator leaves 59
    EXPECT_EQ(gFileState[kFileBikou], kStateAbsent);
    EXPECT_FALSE(gBikouBlk.PosBlk.isOpen());
    EXPECT_EQ(std::filesystem::file_size(ledgerFile("Bikou.dat")), before);

    // The first call makes the ledger file and the second meets it. Only the second result is
    // checked: the same -1, but with status 0 where the file above leaves 59.
    CreateSuitouFile();
    CreateSuitouFile();
    EXPECT_EQ(gBtrExist, -1);
    EXPECT_EQ(gBtrStat, 0);  // the ledger file's creator clears it
}

TEST_F(FileCreate, NumbersWithoutACreatorChangeNothing) {
    for (int16_t n : {10, 12, 22, 28, 30, 34, 0, -1}) {
        // The clamp keeps the index valid: -1 uses slot 0.
        gFileState[std::max<int16_t>(n, 0)] = kStateAbsent;
        // 77 is only a marker. If it is still there after the call, the call did not touch the
        // status.
        gBtrStat = 77;
        int16_t no = n;
        CreateFileByNo(no);
        EXPECT_EQ(gBtrStat, 77) << n;
    }
    EXPECT_TRUE(std::filesystem::is_empty(gKakeiboPath));
}

TEST_F(FileCreate, NewCategoryFileHoldsTheTenTransferCategories) {
    RegisterFile(kFileHimoku, gTestHimokuBlk);
    gFileState[kFileHimoku] = kStateAbsent;
    int16_t n = kFileHimoku;
    CreateFileByNo(n);
    btr::PosBlock pos;
    ASSERT_EQ(openAs(pos, ledgerFile("himoku.dat"), "wirk"), 0);
    std::array<uint8_t, 68> rec{};
    uint32_t len = 68;
    btr::KeyBuf key;
    // Key 2 returns the built-in records in ascending code order, which is what lets the running
    // counter in the loop stand for the expected code.
    int16_t st = btr::BTRV(btr::kOpGetFirst, pos, rec.data(), len, key, 0, 2);
    int code = 0;
    for (; st == btr::kOk; st = btr::BTRV(btr::kOpGetNext, pos, rec.data(), len, key, 0, 2)) {
        ++code;
        EXPECT_EQ(rec[0], 2);
        EXPECT_EQ(rec[1], 0);
        // The code is a 16-bit number with its low byte first: bytes 10 and 0 give code 10.
        EXPECT_EQ(rec[6] | (rec[7] << 8), code);
        EXPECT_EQ(rec[38], 1);
        for (int i = 28; i < 38; ++i) EXPECT_EQ(rec[static_cast<std::size_t>(i)], ' ');
        for (int i : {2, 3, 4, 5, 39, 40, 41, 42, 43, 44, 65, 66, 67})
            EXPECT_EQ(rec[static_cast<std::size_t>(i)], 0) << "byte " << i;
    }
    // Guards the loop above, whose checks would pass unseen if the first read had failed.
    EXPECT_EQ(code, 10);
    // 口座預入れ and its reading, space-padded.
    ASSERT_EQ(btr::BTRV(btr::kOpGetFirst, pos, rec.data(), len, key, 0, 2), 0);
    // Bytes 8 to 27 hold the name. Its five characters take two bytes each in code page 932, which
    // gives 10 bytes of text and 10 blanks.
    const std::string name(reinterpret_cast<char*>(rec.data() + 8), 20);
    EXPECT_EQ(name, rt::toCp932("口座預入れ") + std::string(10, ' '));
}

// The companion file's key 3 finds the first record of a packaging code on
// or after a date.
TEST_F(FileCreate, CompanionKeyThreePositionsByCodeThenDate) {
    CreateSuiSubFile();
    btr::PosBlock pos;
    ASSERT_EQ(openAs(pos, ledgerFile("SuiSub02.dat"), "wirk"), 0);
    // Only the fields this test needs are set: date at byte 0, sequence number at 4, packaging
    // code at 6. The rest stays zero, so whole records can be compared afterwards.
    auto rec = [](int32_t date, int16_t seq, int16_t pack) {
        std::array<uint8_t, 42> r{};
        std::memcpy(r.data(), &date, 4);
        std::memcpy(r.data() + 4, &seq, 2);
        std::memcpy(r.data() + 6, &pack, 2);
        return r;
    };
    btr::KeyBuf key;
    // Inserted out of order on purpose. Key 3 sorts them as (5,100), (5,200), (5,300), (6,150),
    // written as code and date.
    for (auto r : {rec(200, 1, 5), rec(100, 1, 5), rec(150, 1, 6), rec(300, 1, 5)}) {
        uint32_t len = 42;
        ASSERT_EQ(btr::BTRV(btr::kOpInsert, pos, r.data(), len, key, 0, 0), 0);
    }
    int16_t pack = 5;
    int32_t date = 150;
    // The key lists the code before the date, the reverse of their order in the record. Searching
    // from (5,150) passes (5,100) and stops at (5,200); a key led by the date would have stopped
    // at (6,150) instead.
    key.clear();
    std::memcpy(key.data(), &pack, 2);
    std::memcpy(key.data() + 2, &date, 4);
    std::array<uint8_t, 42> out{};
    uint32_t len = 42;
    ASSERT_EQ(btr::BTRV(btr::kOpGetGreaterOrEqual, pos, out.data(), len, key, 0, 3), 0);
    EXPECT_EQ(out, rec(200, 1, 5));
    ASSERT_EQ(btr::BTRV(btr::kOpGetNext, pos, out.data(), len, key, 0, 3), 0);
    EXPECT_EQ(out, rec(300, 1, 5));
}

TEST_F(FileCreate, SpecificationBytesOfTheInstalmentFile) {
    const std::string spec = BuildFileSpec(*FileDefOf(kFileBunkat));
    // A 16-byte header is followed by 16 bytes per key segment, not per key. Eight keys with 17
    // segments between them give 16 + 272 = 288 bytes.
    ASSERT_EQ(spec.size(), 16u + 16u * 17u);
    EXPECT_EQ(static_cast<uint8_t>(spec[0]), 27);
    EXPECT_EQ(static_cast<uint8_t>(spec[2]) | (static_cast<uint8_t>(spec[3]) << 8), 1024);
    EXPECT_EQ(static_cast<uint8_t>(spec[4]), 8);
    // Key 3: 10:6 bytes with type byte 1 and no integer flag, then 24:2 integer.
    const std::size_t k3 = 16 + 16 * (1 + 3 + 3);
    EXPECT_EQ(static_cast<uint8_t>(spec[k3 + 0]), 10);
    // Bit 0x10 says that another segment of the same key follows. The second segment has it clear,
    // which ends key 3.
    EXPECT_EQ(static_cast<uint8_t>(spec[k3 + 4]), 0x10);
    EXPECT_EQ(static_cast<uint8_t>(spec[k3 + 5]), 0x00);
    // Skips the header and the seven segments of keys 0 to 2, which have 1, 3 and 3. Key 3
    // therefore starts at 16 + 16 * 7 = 128, and its second segment 16 bytes later.
    EXPECT_EQ(static_cast<uint8_t>(spec[k3 + 10]), 1);
    EXPECT_EQ(static_cast<uint8_t>(spec[k3 + 16 + 4]), 0x00);
    EXPECT_EQ(static_cast<uint8_t>(spec[k3 + 16 + 5]), 0x01);
}

}  // namespace
}  // namespace filecreatetest
