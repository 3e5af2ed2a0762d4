// The environmental record files: absent files, creation on the first insert,
// the record layouts, and the reads that reset their fields at the end.
#include <gtest/gtest.h>

#include "data/basBtrv.h"
#include "environment/eco.h"
#include "platform/records/RecordManager.h"
#include "tests/data/LedgerFixture.h"

namespace ecofilestest {
namespace {

using namespace environment;

// Checks the record files through the globals they share: a test fills the g-fields or a key
// buffer, calls an open, read or write, then looks at data::gBtrStat and at the same globals.
// SuiSub differs in passing its record through a buffer of the caller. Because a call leaves its
// result in these globals, a status or field has to be checked before the next call replaces it.
// The fixture closes the files after each test, so that no open state or absent mark reaches the
// next one.
class EcoFilesTest : public datatest::LedgerTest {
  protected:
    // Runs before the destructor of LedgerTest, so the files are closed while the base fixture
    // still stands.
    ~EcoFilesTest() override {
        ClosePack();
        CloseRecycle();
        CloseSuiSub();
        CloseDust1();
        CloseDust2();
    }
    // The bytes are the raw key, low byte first: {4, 0} is a 16-bit 4. The key number picks the
    // index the next read runs on.
    static void setKey(btr::KeyBuf& key, int16_t keyNo, std::initializer_list<uint8_t> bytes) {
        key.clear();
        std::size_t i = 0;
        for (uint8_t b : bytes) key[i++] = b;
        key.setStoredKeyNumber(keyNo);
    }
    static void packRecord(int16_t type, int16_t code, const std::string& name, float weight) {
        gPackType = type;
        gPackCode = code;
        gPackName = name;
        gPackTani = "個";
        gPackRecycle = "";
        gPackWeight = weight;
        gPackCO2 = 0.5f;
        gPackNOx = 0.25f;
        gPackCode1 = 3;
        gPackCode2 = gPackCode3 = 0;
        WritePack();
    }
};

TEST_F(EcoFilesTest, AbsentFilesReadAsEndOfFileUntilTheFirstInsertCreatesThem) {
    struct File {
        void (*open)();
        void (*readEq)();
        int16_t fileNo;
        const char* name;
    } files[] = {
        {OpenPack, ReadEqPack, data::kFilePack, "Pack.dat"},
        {OpenRecycle, ReadEqRecycle, data::kFileRecycle, "Recycle.dat"},
        {OpenDust1, ReadEqDust1, data::kFileDust1, "Dust102.dat"},
        {OpenDust2, ReadEqDust2, data::kFileDust2, "Dust202.dat"},
    };
    for (const File& f : files) {
        f.open();
        EXPECT_EQ(data::gFileState[f.fileNo], data::kStateAbsent) << f.name;
        f.readEq();
        EXPECT_EQ(data::gBtrStat, btr::kEndOfFile) << f.name;
        EXPECT_FALSE(exists(ledgerFile(f.name))) << f.name;
    }
    OpenSuiSub();
    data::SuiSubRec sub{};
    ReadGeSuiSub(sub);
    EXPECT_EQ(data::gBtrStat, btr::kEndOfFile);

    gRecycleCode = 4;
    gRecycleName = "缶";
    WriteRecycle();
    EXPECT_EQ(data::gBtrStat, 0);
    EXPECT_EQ(data::gFileState[data::kFileRecycle], data::kStateOpen);
    // Blanked so that the name checked below can only have come from the stored record.
    gRecycleName = "";
    setKey(gRecycleKey, 0, {4, 0});
    ReadEqRecycle();
    EXPECT_EQ(data::gBtrStat, 0);
    EXPECT_EQ(gRecycleName, "缶");
    // The read has put code 4 back into the globals, so this inserts the same code again.
    WriteRecycle();  // the code is unique
    EXPECT_EQ(data::gBtrStat, btr::kDuplicateKey);

    sub[0] = 9;
    WriteSuiSub(sub);
    EXPECT_EQ(data::gBtrStat, 0);
    EXPECT_TRUE(exists(ledgerFile("suisub02.dat")) || exists(ledgerFile("SuiSub02.dat")));

    // Closing an absent file forgets the mark, so the next open looks again.
    CloseDust2();
    EXPECT_EQ(data::gFileState[data::kFileDust2], data::kStateClosed);
}

TEST_F(EcoFilesTest, PackWeightsAreStoredAsWholeGramsHalvesToEven) {
    // Weights are kept in grams: 0.0625 kg is 62.5 g and goes down to the even 62, while 0.1875 kg
    // is 187.5 g and goes up to the even 188. Both are exact in a float, so they are true halves.
    OpenPack();
    struct Case {
        float kilograms;
        float readBack;
    } cases[] = {{0.35f, 0.35f}, {0.0625f, 0.062f}, {0.1875f, 0.188f}, {0.f, 0.f}};
    int16_t code = 1;
    // Codes rise from 1 in the order of the cases, so reading on by type and code meets the
    // records in that same order.
    for (const Case& c : cases) packRecord(kPackKind, code++, "袋", c.kilograms);
    setKey(gPackKey, 4, {0, 0, 1, 0});
    ReadEqPack();
    for (const Case& c : cases) {
        ASSERT_EQ(data::gBtrStat, 0);
        EXPECT_FLOAT_EQ(gPackWeight, c.readBack);
        EXPECT_EQ(gPackTani, "個");
        EXPECT_FLOAT_EQ(gPackCO2, 0.5f);
        // Fetches the record for the next pass; after the last case it runs past the end, which
        // the checks below rely on.
        ReadNxtPack();
    }
    // Past the last record every number field reads 0.
    EXPECT_EQ(data::gBtrStat, btr::kEndOfFile);
    EXPECT_EQ(gPackCode, 0);
    EXPECT_EQ(gPackType, 0);
    EXPECT_EQ(gPackCode1, 0);
    EXPECT_EQ(gPackName, std::string(20, '\0'));  // rebuilt from zero bytes
}

TEST_F(EcoFilesTest, LessThanFindsTheLastCodeOfATypeOrZero) {
    OpenPack();
    setKey(gPackKey, 4, {3, 0, 0, 0});
    // Planted so that the 0 below shows the failed read resetting the field.
    gPackCode = 5;
    ReadLtPack();
    EXPECT_EQ(data::gBtrStat, btr::kEndOfFile);
    EXPECT_EQ(gPackCode, 0);
    packRecord(kPackPurchase, 7, "牛乳パック", 0.03f);
    packRecord(kPackPurchase, 7, "牛乳パック", 0.03f);  // no unique key: stored twice
    packRecord(kPackRawSetting, 2, "生ごみ(中)", 0.2f);
    setKey(gPackKey, 4, {3, 0, 0, 0});
    ReadLtPack();
    EXPECT_EQ(data::gBtrStat, 0);
    EXPECT_EQ(gPackType, kPackPurchase);
    EXPECT_EQ(gPackCode, 7);
    EXPECT_EQ(gPackName, "牛乳パック");
}

TEST_F(EcoFilesTest, DiaryDaysKeepOnlyTheirOtherGarbageEntries) {
    OpenDust1();
    struct Case {
        int32_t date;
        int16_t count;
    } cases[] = {{37400, 0}, {37401, 1}, {37402, 10}};
    for (const Case& c : cases) {
        gDust1Date = c.date;
        gDust1Small = 1;
        gDust1Medium = 2;
        gDust1Large = 3;
        gDust1Count = c.count;
        for (int i = 0; i < kDust1MaxItems; ++i)
            gDust1Items[i] = {"ごみ" + std::to_string(i), i < c.count ? "メモ" : "残り"};
        // The length decides how many entries are stored: with a count of 1 the record ends after
        // the first, and the other nine, marked "残り", are dropped.
        gDust1Len = static_cast<uint32_t>(kDust1FixedLen + kDust1ItemLen * c.count);
        OpenDust1();  // open (or absent) already: the length set for this record stays
        WriteDust1();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    WriteDust1();  // a second record for the day
    EXPECT_EQ(data::gBtrStat, btr::kDuplicateKey);
    for (const Case& c : cases) {
        // The date goes in low byte first: 37400 becomes 24, 146, 0, 0.
        setKey(gDust1Key, 0,
               {static_cast<uint8_t>(c.date & 0xFF), static_cast<uint8_t>((c.date >> 8) & 0xFF), 0,
                0});
        ReadEqDust1();
        ASSERT_EQ(data::gBtrStat, 0);
        EXPECT_EQ(gDust1Count, c.count);
        EXPECT_EQ(gDust1Large, 3);
        // All ten slots are checked, as the globals still hold entries from earlier calls that a
        // shorter record must blank.
        for (int i = 0; i < kDust1MaxItems; ++i) {
            EXPECT_EQ(gDust1Items[i].name, i < c.count ? "ごみ" + std::to_string(i) : "");
            EXPECT_EQ(gDust1Items[i].remark, i < c.count ? "メモ" : "");
        }
    }
}

TEST_F(EcoFilesTest, GarbagePerPackagingKindAllowsTwoRecordsForADay) {
    OpenDust2();
    for (int i = 0; i < 2; ++i) {
        gDust2Date = 37400;
        gDust2PackCode = 3;
        gDust2Recycle = 5 + i;
        gDust2Discard = -1;
        WriteDust2();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // Sorts before both records, so the read lands on the first one stored.
    setKey(gDust2Key, 3, {3, 0, 0, 0, 0, 0});
    ReadGeDust2();
    EXPECT_EQ(gDust2Recycle, 5);
    ReadNxtDust2();
    EXPECT_EQ(gDust2Recycle, 6);
    EXPECT_EQ(gDust2Discard, -1);
    // Rewrites the second record in place; the position is kept, so the next read finds the end
    // and not this record again.
    UpdateDust2();
    ReadNxtDust2();
    EXPECT_EQ(data::gBtrStat, btr::kEndOfFile);
}

}  // namespace
}  // namespace ecofilestest
