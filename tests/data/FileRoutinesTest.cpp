#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstring>
#include <filesystem>

#include "LedgerFixture.h"
#include "data/basFileCreate.h"
#include "platform/records/RecordManager.h"

namespace fileroutinestest {

using namespace data;
namespace {

class FileRoutines : public datatest::LedgerTest {};

std::array<uint8_t, 20> text20(const char* s) {
    std::array<uint8_t, 20> a;
    a.fill(' ');
    std::memcpy(a.data(), s, std::strlen(s));
    return a;
}

void putKey16(btr::KeyBuf& k, int16_t v) {
    k.clear();
    k[0] = static_cast<uint8_t>(v & 0xFF);
    k[1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

TEST_F(FileRoutines, AbsentFileReadsAsEmptyAndTheFirstInsertCreatesIt) {
    OpenCredit();
    EXPECT_EQ(gBtrStat, btr::kFileNotFound);
    EXPECT_EQ(gFileState[kFileCredit], kStateAbsent);
    EXPECT_FALSE(exists(ledgerFile("Credit.dat")));

    // A keyed read answers 9 and leaves the variables alone.
    gCreditBlk.Rec.code = 77;
    putKey16(gCreditBlk.KeyBuf, 1);
    gCreditBlk.KeyNo = 0;
    ReadEqCredit();
    EXPECT_EQ(gBtrStat, btr::kEndOfFile);
    EXPECT_EQ(gCreditBlk.Rec.code, 77);

    // Opening again changes nothing, not even the status.
    gBtrStat = 123;
    OpenCredit();
    EXPECT_EQ(gBtrStat, 123);

    gCreditBlk.Rec = CreditRec{};
    gCreditBlk.Rec.code = 1;
    gCreditBlk.Rec.name = text20("VISA");
    gCreditBlk.Rec.payDay = 10;
    WriteCredit();
    EXPECT_EQ(gBtrStat, btr::kOk);
    EXPECT_EQ(gFileState[kFileCredit], kStateOpen);
    EXPECT_TRUE(exists(ledgerFile("Credit.dat")));

    gCreditBlk.Rec = CreditRec{};
    putKey16(gCreditBlk.KeyBuf, 1);
    ReadEqCredit();
    EXPECT_EQ(gBtrStat, btr::kOk);
    EXPECT_EQ(gCreditBlk.Rec.name, text20("VISA"));
    EXPECT_EQ(gCreditBlk.Rec.payDay, 10);

    // The new file carries the owner name: other owners are refused.
    btr::PosBlock other;
    EXPECT_EQ(openAs(other, ledgerFile("Credit.dat"), "xxxx"), btr::kWrongOwner);
    EXPECT_EQ(openAs(other, ledgerFile("credit.DAT"), "wirk"), btr::kOk);
}

TEST_F(FileRoutines, ClosingAnAbsentFileLetsTheNextOpenTryAgain) {
    OpenBikou();
    ASSERT_EQ(gFileState[kFileBikou], kStateAbsent);
    CloseBikou();
    EXPECT_EQ(gFileState[kFileBikou], kStateClosed);
    CreateBikouFile();
    OpenBikou();
    EXPECT_EQ(gFileState[kFileBikou], kStateOpen);
}

// Field files: which reads copy the buffer into the variables.
TEST_F(FileRoutines, CardVariablesAfterReadsAndUpdates) {
    OpenCredit();
    for (int16_t code : {1, 2}) {
        gCreditBlk.Rec = CreditRec{};
        gCreditBlk.Rec.code = code;
        gCreditBlk.Rec.kouza = static_cast<int16_t>(code * 10);
        WriteCredit();
        ASSERT_EQ(gBtrStat, 0);
    }
    // Not found: the variables hold zeros.
    putKey16(gCreditBlk.KeyBuf, 9);
    ReadEqCredit();
    EXPECT_EQ(gBtrStat, btr::kKeyNotFound);
    EXPECT_EQ(gCreditBlk.Rec.kouza, 0);

    // Next at the end clears them; last on a hit fills them.
    ReadLstCredit();
    EXPECT_EQ(gCreditBlk.Rec.code, 2);
    ReadNxtCredit();
    EXPECT_EQ(gBtrStat, btr::kEndOfFile);
    EXPECT_EQ(gCreditBlk.Rec.code, 0);

    // An update writes zeros over the bytes no field covers.
    btr::PosBlock raw;
    ASSERT_EQ(openAs(raw, ledgerFile("Credit.dat"), "wirk"), 0);
    std::array<uint8_t, 60> rec{};
    uint32_t len = 60;
    btr::KeyBuf k;
    putKey16(k, 1);
    ASSERT_EQ(btr::BTRV(btr::kOpGetEqual, raw, rec.data(), len, k, 0, 0), 0);
    std::memset(rec.data() + 34, 0x55, 26);
    ASSERT_EQ(btr::BTRV(btr::kOpUpdate, raw, rec.data(), len, k, 0, 0), 0);
    putKey16(gCreditBlk.KeyBuf, 1);
    ReadEqCredit();
    UpdateCredit();
    ASSERT_EQ(btr::BTRV(btr::kOpGetEqual, raw, rec.data(), len, k, 0, 0), 0);
    for (int i = 34; i < 60; ++i) EXPECT_EQ(rec[static_cast<std::size_t>(i)], 0) << i;
}

TEST_F(FileRoutines, CardsOnAnEmptyFileKeepTheirVariablesOnGetLast) {
    CreateCreditFile();
    OpenCredit();
    gCreditBlk.Rec.code = 5;
    ReadLstCredit();
    EXPECT_EQ(gBtrStat, btr::kEndOfFile);
    EXPECT_EQ(gCreditBlk.Rec.code, 5);
}

TEST_F(FileRoutines, AutomaticEntriesKeepVariablesOnMissAndThePairCodeOnUpdate) {
    OpenJidou();
    gJidouBlk.Rec = JidouRec{};
    gJidouBlk.Rec.code = 3;
    gJidouBlk.Rec.b0 = 255;
    gJidouBlk.Rec.pairCode = 4;
    WriteJidou();
    ASSERT_EQ(gBtrStat, 0);

    gJidouBlk.KeyNo = 0;
    putKey16(gJidouBlk.KeyBuf, 99);
    gJidouBlk.Rec.w1 = 42;
    ReadEqJidou();
    EXPECT_EQ(gBtrStat, btr::kKeyNotFound);
    EXPECT_EQ(gJidouBlk.Rec.w1, 42);

    putKey16(gJidouBlk.KeyBuf, 3);
    ReadEqJidou();
    ASSERT_EQ(gBtrStat, 0);
    EXPECT_EQ(gJidouBlk.Rec.b0, 255);
    gJidouBlk.Rec.w1 = 7;
    UpdateJidou();
    ASSERT_EQ(gBtrStat, 0);
    gJidouBlk.Rec = JidouRec{};
    ReadLstJidou();
    EXPECT_EQ(gJidouBlk.Rec.pairCode, 4);
    EXPECT_EQ(gJidouBlk.Rec.w1, 7);
}

TEST_F(FileRoutines, SalaryReadThatFindsNothingLeavesTheCallersRecord) {
    OpenKyuyo();
    KyuyoBuf rec{};
    rec[0] = 1;
    WriteKyuyo(rec);
    ASSERT_EQ(gBtrStat, 0);
    KyuyoBuf mine;
    mine.fill(0x33);
    putKey16(gKyuyoBlk.KeyBuf, 5);
    gKyuyoBlk.KeyNo = 0;
    ReadEqKyuyo(mine);
    EXPECT_EQ(gBtrStat, btr::kKeyNotFound);
    EXPECT_EQ(mine[0], 0x33);
    putKey16(gKyuyoBlk.KeyBuf, 1);
    ReadEqKyuyo(mine);
    EXPECT_EQ(gBtrStat, 0);
    EXPECT_EQ(mine, rec);
}

TEST_F(FileRoutines, BudgetWriteCreatesTheYearsFile) {
    gFileState[kFileYosan] = kStateAbsent;  // as the budget view's open leaves it
    WriteYosan(4, YosanLine{1, 7, 2, 3, 5000});
    EXPECT_EQ(gBtrStat, 0);
    EXPECT_TRUE(exists(ledgerFile("Yosan02.dat")));
    gYosanBlk.KeyNo = 0;
    gYosanBlk.KeyBuf.clear();
    ReadGeYosan();
    ASSERT_EQ(gBtrStat, 0);
    const uint8_t want[12] = {4, 1, 3, 0, 2, 0, 7, 0, 0x88, 0x13, 0, 0};
    EXPECT_EQ(std::memcmp(gYosanBlk.Rec.data(), want, 12), 0);
}

// Files whose open and create spell the name differently reach one file.
TEST_F(FileRoutines, PerYearFilesOpenWhateverTheCreatorsLetterCase) {
    CreateSuitouFile();
    std::string folder = gKakeiboPath;
    int16_t year = 2002, no = kFileBunkat;
    EXPECT_EQ(CreateBunkatuFile(gBunkatBlk.PosBlk, folder, year, no), 0);
    CreateKyuyoKingakuFile();
    EXPECT_TRUE(exists(ledgerFile("suitou02.dat")));
    EXPECT_TRUE(exists(ledgerFile("Bunkat02.dat")));
    EXPECT_TRUE(exists(ledgerFile("kyuyo02.dat")));
    OpenSuitou();
    OpenBunkatu();
    OpenKyuyoKingaku();
    EXPECT_EQ(gFileState[kFileSuitou], kStateOpen);
    EXPECT_EQ(gFileState[kFileBunkat], kStateOpen);
    EXPECT_EQ(gFileState[kFileKyuyoKingaku], kStateOpen);
}

TEST_F(FileRoutines, RegistryLivesInTheProgramsDataFolder) {
    OpenKankyou();
    EXPECT_EQ(gFileState[kFileKankyou], kStateAbsent);
    gKankyouBlk.Rec.fill(' ');
    gKankyouBlk.Rec[0] = 1;
    gKankyouBlk.Rec[1] = 1;
    WriteKankyou();
    EXPECT_EQ(gBtrStat, 0);
    EXPECT_TRUE(exists(gDataPath + "prog/kankyou.dat"));
    EXPECT_FALSE(exists(ledgerFile("kankyou.dat")));
    // Variable length: the blank tail is not stored but reads back as blanks.
    gKankyouBlk.Rec.fill(0);
    gKankyouBlk.KeyNo = 1;
    gKankyouBlk.KeyBuf.clear();
    gKankyouBlk.KeyBuf[0] = 1;
    ReadEqKankyou();
    ASSERT_EQ(gBtrStat, 0);
    EXPECT_EQ(gKankyouBlk.Rec[307], ' ');
    ReadNxtKankyou();
    EXPECT_EQ(gBtrStat, btr::kEndOfFile);
}

// Another program holding the registry while the program starts: the open
// answers 20 quietly and the start-up tries again later. Once started, the
// registry held past the wait is the fatal path's, not a closed registry
// that the caller would go on to read.
TEST_F(FileRoutines, RegistryHeldElsewhereLeavesTheStateForARetry) {
    CreateKankyouFile();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((gDataPath + "prog/kankyou.dat").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    btr::setBusyTimeoutMs(30);
    gKankyouBlk.DataLen = 0;
    SetStartingUp(true);
    OpenKankyou();
    SetStartingUp(false);
    EXPECT_EQ(gBtrStat, btr::kBusy);
    EXPECT_EQ(gFileState[kFileKankyou], kStateClosed);
    EXPECT_EQ(gKankyouBlk.DataLen, kKankyouRecLen);
    EXPECT_FALSE(FatalEnded());
    driver.expectBox(1, "kankyou.dat」をほかのプログラムが使用中です。");
    EXPECT_EQ(driver.endsProgram([] { OpenKankyou(); }), 1);
    ResetFatalEnd();
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    btr::setBusyTimeoutMs(btr::kDefaultBusyTimeoutMs);
    OpenKankyou();
    EXPECT_EQ(gFileState[kFileKankyou], kStateOpen);
}

// Another program restored the ledger, or took over or initialised the
// data, while this one had a file open: the next save says that, naming the
// file, and that what was typed is not saved, instead of sending the user to
// look for a setting that makes the file read-only.
TEST_F(FileRoutines, ASaveIntoAFileAnotherProgramReplacedSaysSo) {
    OpenKouza();
    gKouzaBlk.Rec = KouzaRec{};
    gKouzaBlk.Rec.code = 1;
    gKouzaBlk.KeyNo = 1;
    WriteKouza();
    ASSERT_EQ(gBtrStat, 0);
    const std::string path = btr::openPath(gKouzaBlk.PosBlk);
    std::filesystem::copy_file(path, path + ".restored");
    std::filesystem::rename(path + ".restored", path);
    gKouzaBlk.Rec.code = 2;
    driver.expectBox(1, "ファイル「" + path +
                            "」は、ほかのプログラム（リカバリ、データの引継ぎ、データの初期化など）"
                            "で置き換えられました。\n入力した内容は保存されていません。");
    EXPECT_EQ(driver.endsProgram([] { WriteKouza(); }), 1);
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    ResetFatalEnd();
}

TEST(TaxInclusive, RoundsHalfUpToTheYenOverTheWholeRange) {
    struct Case {
        int16_t rate;
        double amount;
        double result;
        const char* text;
    };
    const Case cases[] = {
        {5, 1000, 1050, "1050"},
        {5, 1009, 1059, "1059"},  // 1059.45
        {5, 1010, 1061, "1061"},  // 1060.5
        {8, 0, 0, "0"},
        {8, 1, 1, "1"},      // 1.08
        {10, 5, 6, "6"},     // 5.5
        {10, -5, -5, "-5"},  // -5.5: cut toward zero
        // Large amounts, where a tax part in single precision loses the yen.
        {5, 123456789, 129629628, "129629628"},   // 129629628.45
        {8, 123456789, 133333332, "133333332"},   // 133333332.12
        {10, 123456789, 135802468, "135802468"},  // 135802467.9
        {8, 50000005, 54000005, "54000005"},      // 54000005.4
        {10, 100000005, 110000006, "110000006"},  // 110000005.5
        {5, 33554431, 35232153, "35232153"},      // 35232152.55
        {3, 970873786, 999999999, "999999999"},   // 999999999.58, held at the cap
        {5, 999999999, 999999999, "999999999"},
        {0, 123456789, 123456789, "123456789"},
    };
    for (const Case& c : cases) {
        gTaxRate = c.rate;
        double amount = c.amount;
        EXPECT_EQ(FncZeikomi(amount), c.text) << c.amount;
        EXPECT_EQ(amount, c.result);
    }
    gTaxRate = 0;
}

}  // namespace
}  // namespace fileroutinestest
