/*
 * Runs the ledger's file routines against real files in a temporary folder, with the clock and the
 * working date fixed. The routines communicate through globals: a caller fills a file's block or
 * key, calls a read or write, and finds the result in the block and in gBtrStat. The cases
 * therefore follow a strict order of open, set key, read, check status, close, and several also
 * check the state in which a routine leaves its file. The larger ones compare a held registry and
 * a walk of the ledger with the plain calls they replace.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <utility>
#include <vector>

#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiFile.h"
#include "data/basSuitouFile.h"
#include "platform/base/Date.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/ini/Ini.h"
#include "tests/data/TempDir.h"
#include "tests/support/FixedClock.h"

namespace kakeifiletest {
namespace {

using testsupport::FixedClock;

// A ledger folder and a registry folder on a fresh temporary root, with
// today and the working date fixed.
class LedgerFiles : public ::testing::Test {
  protected:
    // File states and paths are globals that outlive a test, so they are set anew each time. The
    // fiscal year 2002 also decides the file names, such as start02.dat and suitou02.dat.
    void SetUp() override {
        data::gFileState.reset();
        data::gDataPath = dir_.path();
        data::gKakeiPath = "kakeibo/";
        data::gKakeiboPath = dir_.path() + "kakeibo/kakeibo1/";
        std::filesystem::create_directories(data::gKakeiboPath);
        data::gNendo = 2002;
        setToday(2002, 6, 10);
        rt::setClock(&clock_);
    }
    void TearDown() override {
        // The global clock points at a member of this fixture, which is destroyed after TearDown.
        // Leaving it set would give later code a dangling pointer.
        rt::setClock(nullptr);
        data::gFileState.reset();
    }
    // Sets both sources of today, the clock and the working date's globals, so that a routine gets
    // the same day whichever it uses.
    void setToday(int y, int m, int d) {
        clock_.day = rt::DateSerial(y, m, d);
        data::gYear = static_cast<int16_t>(y);
        data::gMonth = static_cast<int16_t>(m);
        data::gDay = static_cast<int16_t>(d);
    }
    // Stores one record and closes the file again, so the routine under test has to open it
    // itself.
    void writeStart(const data::StartRec& rec) {
        data::OpenStart();
        data::PackStart(rec, data::gStartBlk.Rec);
        data::WriteStart();
        data::CloseStart();
    }
    // Adds a registry record without clearing the current flag of the others; a test that wants a
    // single current ledger must pass 1 only once.
    void writeLedger(int16_t no, int16_t current, const std::string& name) {
        data::OpenKankyou();
        data::KankyouRec rec;
        rec.kakeiNo = static_cast<uint8_t>(no);
        rec.current = static_cast<uint8_t>(current);
        rec.name = name;
        data::PackKankyou(rec, data::gKankyouBlk.Rec);
        data::WriteKankyou();
        data::CloseKankyou();
    }
    FixedClock clock_;
    datatest::TempDir dir_;
};

TEST_F(LedgerFiles, MissingStartFileIsCreatedFromTheWorkingDate) {
    data::ReadStartInfo();
    EXPECT_EQ(data::gStartDate, rt::DateSerial(2002, 6, 10));
    // The fiscal year is one year less a day: from 10 June 2002 to 9 June 2003.
    EXPECT_EQ(data::gEndDate, rt::DateSerial(2003, 6, 9));
    EXPECT_EQ(data::gFileState[data::kFileStart], 0);

    // Reads the record back from the file, because the globals checked above would look right even
    // if nothing had been stored. Key 0 takes the fiscal year in its first two bytes.
    data::OpenStart();
    data::gStartBlk.KeyNo = 0;
    data::gStartBlk.KeyBuf.clear();
    data::putI16(data::gStartBlk.KeyBuf.data(), 0, 2002);
    data::ReadEqStart();
    ASSERT_EQ(data::gBtrStat, 0);
    const data::StartRec rec = data::UnpackStart(data::gStartBlk.Rec);
    data::CloseStart();
    EXPECT_EQ(rec.nendo, 2002);
    EXPECT_EQ(rec.year, 2002);
    EXPECT_EQ(rec.month, 6);
    EXPECT_EQ(rec.day, 10);
}

TEST_F(LedgerFiles, StartRecordOfTheYearSetsTheFiscalYear) {
    writeStart({2001, 2001, 4, 1});
    writeStart({2002, 2002, 4, 25});
    // 20 May 2003 lies after the fiscal year's end on 24 April 2003. The working date keeps its
    // month and day but moves into the year, to 20 May 2002.
    setToday(2003, 5, 20);
    data::ReadStartInfo();
    EXPECT_EQ(data::gStartDate, rt::DateSerial(2002, 4, 25));
    EXPECT_EQ(data::gEndDate, rt::DateSerial(2003, 4, 24));
    EXPECT_EQ(data::gDate, rt::DateSerial(2002, 5, 20));
    EXPECT_EQ(data::gKDate, data::gDate);

    // The renamed file still holds both records, so the 2001 start date shows that the record is
    // chosen by fiscal year and not by position. The states are reset so that the next read opens
    // the file under its new name.
    data::gNendo = 2001;
    data::gFileState.reset();
    std::filesystem::rename(data::gKakeiboPath + "start02.dat", data::gKakeiboPath + "start01.dat");
    data::ReadStartInfo();
    EXPECT_EQ(data::gStartDate, rt::DateSerial(2001, 4, 1));
}

TEST_F(LedgerFiles, StartFileWithoutTheYearsRecordStartsToday) {
    writeStart({2001, 2001, 4, 1});  // a stray record of another year in start02.dat
    // Today is moved off the fixture's default so that the expected start can only come from this
    // date, not from the stray record's 1 April.
    setToday(2002, 8, 15);
    data::ReadStartInfo();
    EXPECT_EQ(data::gStartDate, rt::DateSerial(2002, 8, 15));
}

TEST_F(LedgerFiles, OpeningCashBalance) {
    // 99 is a leftover that a missing file must replace with 0.
    data::gStartZan = 99;
    data::ReadGenkinZandaka();
    EXPECT_EQ(data::gStartZan, 0);

    data::OpenZandaka();
    // A balance under number 3 is not the cash balance, so the result stays 0. Only the record
    // under number 0, written below, is picked up.
    data::PackZan(3, 500, data::gZanBlk.Rec);
    data::WriteZandaka();
    data::CloseZandaka();
    data::ReadGenkinZandaka();
    EXPECT_EQ(data::gStartZan, 0);

    data::OpenZandaka();
    data::PackZan(0, 123456, data::gZanBlk.Rec);
    data::WriteZandaka();
    data::CloseZandaka();
    data::ReadGenkinZandaka();
    EXPECT_EQ(data::gStartZan, 123456);
    EXPECT_EQ(data::gFileState[data::kFileZan], 0);
}

// A list box needs a form as its parent; this one exists only to own it.
class ListHost : public forms::Form {
  public:
    ListHost() : forms::Form("frmListHost") {}
    forms::ListBox lst{*this, nullptr, "lst"};
};

TEST_F(LedgerFiles, LedgerListInNumberOrderWithTheCurrentOneSelected) {
    ListHost host;
    // An old entry shows that the list is emptied even when there is no registry to fill it from.
    host.lst.addItem("old");
    data::SetKakeiboList(host.lst);
    EXPECT_EQ(host.lst.listCount(), 0);  // no registry: an empty list

    // Written out of order, so the order 1, 2, 3 in the list must come from the routine and not
    // from the order of writing.
    writeLedger(3, 0, "三番");
    writeLedger(1, 0, "一番");
    writeLedger(2, 1, "二番");
    data::SetKakeiboList(host.lst);
    ASSERT_EQ(host.lst.listCount(), 3);
    // The name comes back at its full field width of 20 bytes. Two characters take 4 bytes in code
    // page 932, which leaves 16 blanks.
    EXPECT_EQ(host.lst.list(0), "一番" + std::string(16, ' '));
    EXPECT_EQ(host.lst.list(2), "三番" + std::string(16, ' '));
    EXPECT_EQ(host.lst.itemData(0), 1);
    EXPECT_EQ(host.lst.itemData(1), 2);
    EXPECT_EQ(host.lst.itemData(2), 3);
    // The selection is a row, not a ledger number: ledger 2 is the current one and stands in row
    // 1, counted from 0.
    EXPECT_EQ(host.lst.listIndex(), 1);
    EXPECT_EQ(data::gFileState[data::kFileKankyou], 0);
}

TEST_F(LedgerFiles, LedgerListWithoutACurrentLedgerSelectsNothing) {
    writeLedger(1, 0, "一番");
    ListHost host;
    data::SetKakeiboList(host.lst);
    EXPECT_EQ(host.lst.listCount(), 1);
    EXPECT_EQ(host.lst.listIndex(), -1);
}

TEST_F(LedgerFiles, NewLedgerNumberFollowsTheHighest) {
    EXPECT_EQ(data::FncNewKakeiNo(), 1);
    // The highest number is neither first nor last in writing order, so taking the last record
    // written would give 3 instead of 5.
    for (int16_t no : {1, 4, 2}) writeLedger(no, 0, "帳");
    EXPECT_EQ(data::FncNewKakeiNo(), 5);

    data::OpenKankyou();  // deleting ledger 2 frees no number
    // Key 1 takes the ledger number in a single byte. The read must succeed first, since the
    // delete acts on the record it found.
    data::gKankyouBlk.KeyNo = 1;
    data::gKankyouBlk.KeyBuf.clear();
    data::gKankyouBlk.KeyBuf[0] = 2;
    data::ReadEqKankyou();
    ASSERT_EQ(data::gBtrStat, 0);
    data::DeleteKankyou();
    data::CloseKankyou();
    EXPECT_EQ(data::FncNewKakeiNo(), 5);
}

// The start reads the registry in several routines that each open and close
// it; a hold makes them one opening, and its end must leave the registry as
// the routines' own closes would have.
TEST_F(LedgerFiles, AHoldKeepsTheRegistryOpenUntilItEnds) {
    writeLedger(1, 1, "一番");
    const auto state = [] { return data::gFileState[data::kFileKankyou]; };
    // A complete open, read and close, as the start-up routines do it. The status is saved before
    // the close, which puts its own in gBtrStat.
    const auto readLedger = [](int16_t no) {
        data::OpenKankyou();
        data::gKankyouBlk.KeyNo = 1;
        data::gKankyouBlk.KeyBuf.clear();
        data::gKankyouBlk.KeyBuf[0] = static_cast<uint8_t>(no);
        data::ReadEqKankyou();
        const int16_t status = data::gBtrStat;
        data::CloseKankyou();
        return status;
    };
    {
        data::KankyouHold hold;
        EXPECT_EQ(readLedger(1), 0);
        // readLedger has just closed the registry, yet it is still open: within a hold the close
        // is put off.
        EXPECT_EQ(state(), data::kStateOpen);
        writeLedger(2, 0, "二番");  // written through the opening the hold keeps
        EXPECT_EQ(readLedger(2), 0);
        {
            // Holds nest. The end of the inner one must not carry out the close that the outer one
            // is still putting off.
            data::KankyouHold inner;
            EXPECT_EQ(readLedger(1), 0);
        }
        EXPECT_EQ(state(), data::kStateOpen);  // the outer hold still lasts
        // Status 4 means that no such key was found. The close that follows sets the status to 0
        // even though it was held back, as a real close would.
        EXPECT_EQ(readLedger(3), 4);
        EXPECT_EQ(data::gBtrStat, 0);  // as the close left it
        data::gBtrStat = 4;            // a status a later routine left
    }
    // The end of the hold now carries out the close it had put off, without touching the 4 set
    // just before.
    EXPECT_EQ(state(), data::kStateClosed);
    EXPECT_EQ(data::gBtrStat, 4);  // the held-back close does not overwrite it
    EXPECT_EQ(readLedger(2), 0);

    // Opened again after a close it held back, or opened by the caller before
    // it and never closed within, the registry stays open after the hold.
    {
        data::KankyouHold hold;
        readLedger(1);
        // The last request within the hold is an open, which cancels the earlier close, so there
        // is nothing left to carry out at the end.
        data::OpenKankyou();
    }
    EXPECT_EQ(state(), data::kStateOpen);
    data::CloseKankyou();
    // Now the caller opens the registry before the hold and nothing inside closes it. The hold
    // must not close what it did not open.
    data::OpenKankyou();
    {
        data::KankyouHold hold;
        data::gKankyouBlk.KeyNo = 1;
        data::gKankyouBlk.KeyBuf.clear();
        data::gKankyouBlk.KeyBuf[0] = 1;
        data::ReadEqKankyou();
    }
    EXPECT_EQ(state(), data::kStateOpen);
    data::CloseKankyou();
    EXPECT_EQ(state(), data::kStateClosed);
}

TEST_F(LedgerFiles, RegistryRecordRoundTripsThroughTheFile) {
    data::KankyouRec rec;
    rec.kakeiNo = 4;
    rec.current = 1;
    rec.passFlg = 1;
    rec.pass = "ab";
    rec.name = "我が家の家計簿";
    rec.folder = "C:\\OLD\\KAKEI";
    data::OpenKankyou();
    data::PackKankyou(rec, data::gKankyouBlk.Rec);
    data::WriteKankyou();
    data::CloseKankyou();
    EXPECT_TRUE(std::filesystem::exists(dir_.path() + "kakeibo/kankyou.dat"));

    const std::vector<data::KankyouRec> list = data::ReadKankyouList();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kakeiNo, 4);
    EXPECT_EQ(list[0].current, 1);
    EXPECT_EQ(list[0].passFlg, 1);
    // Text fields come back padded to their field width with blanks, so a comparison with the
    // short text would fail: 4 bytes for this one, 20 for the name.
    EXPECT_EQ(list[0].pass, "ab  ");
    EXPECT_EQ(list[0].name, "我が家の家計簿" + std::string(6, ' '));
    // The tail is stored without its trailing blanks and read back padded.
    EXPECT_EQ(list[0].folder, "C:\\OLD\\KAKEI" + std::string(256 - 12, ' '));
}

TEST_F(LedgerFiles, FiscalYearShownComesFromNendoIni) {
    const std::string ini = data::gKakeiboPath + "nendo.ini";
    EXPECT_EQ(data::FncGetNendo(), "2002");  // no file: the working year
    struct Case {
        const char* value;
        const char* want;
    };
    // Only a usable year replaces the working year. Zero, text that is not a number and an empty
    // value fall back to 2002, as a missing file does.
    const Case cases[] = {{"2001", "2001"}, {"0", "2002"}, {"abc", "2002"}, {"", "2002"}};
    for (const Case& c : cases) {
        ASSERT_TRUE(ini::WriteIniStr("年度", "年度", c.value, ini));
        EXPECT_EQ(data::FncGetNendo(), c.want) << c.value;
    }
}

TEST_F(LedgerFiles, HighestSequenceNumberOfADay) {
    // Both files are opened here and stay open over the calls, because the highest number is
    // sought in the ledger and in the instalment file.
    data::OpenSuitou();
    data::OpenBunkatu();
    const int32_t day = rt::DateSerial(2002, 6, 10);
    EXPECT_EQ(data::FncGetDayMaxNo(day), 0);

    // The highest number is written in the middle, so neither the first nor the last record
    // written gives the right answer.
    for (int16_t seq : {1, 7, 3}) {
        data::SuitouLine line;
        line.date = day;
        line.seqNo = seq;
        data::WriteSuitou(line);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // A higher number on the day before must not leak into the result: the answer stays 7, not 20.
    data::SuitouLine earlier;
    earlier.date = day - 1;
    earlier.seqNo = 20;
    data::WriteSuitou(earlier);
    EXPECT_EQ(data::FncGetDayMaxNo(day), 7);

    // The instalment file's 9 now exceeds the ledger's 7. The 2 written after it must not lower
    // the result.
    for (int16_t seq : {9, 2}) {
        data::BunkatRec rec;
        rec.useDate = day;
        rec.useSeqNo = seq;
        data::PackBunkat(rec, data::gBunkatBlk.Rec);
        data::WriteBunkatu();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    EXPECT_EQ(data::FncGetDayMaxNo(day), 9);
    EXPECT_EQ(data::FncGetDayMaxNo(day + 1), 0);  // earlier days do not count
    data::CloseSuitou();
    data::CloseBunkatu();
}

// A walk of the ledger sees the records its steps one by one would, and
// leaves the block, its key and the status as they would, wherever it ends:
// at once, within one read of the file, after many, or at the file's end.
TEST_F(LedgerFiles, AWalkOfTheLedgerSeesAndLeavesWhatItsStepsWould) {
    struct Case {
        const char* name;
        int take;  // records taken before one is declined; -1: all
    } cases[] = {
        {"declines the first", 0},
        {"declines within a read", 3},
        {"declines after many reads", 250},
        {"to the end", -1},
    };
    data::OpenSuitou();
    const int32_t first = rt::DateSerial(2002, 6, 1);
    ASSERT_EQ(btr::beginTransaction(), btr::kOk);
    for (int i = 0; i < 400; ++i) {
        data::SuitouLine line;
        line.date = first + i / 40;
        line.seqNo = static_cast<int16_t>(1 + i % 40);
        line.amount = i;
        data::WriteSuitou(line);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    ASSERT_EQ(btr::endTransaction(), btr::kOk);
    auto& blk = data::gSuitouBlk;
    // The block as a walk leaves it, and the records either way of it.
    struct Ends {
        // The first fields are the block right after the walk; the last holds three further reads,
        // which reveal where the file position was left.
        std::vector<data::SuitouRec> seen;
        int16_t status = 0;
        data::SuitouRec rec{};
        uint32_t dataLen = 0;
        btr::KeyBuf key;
        std::vector<std::pair<int16_t, data::SuitouRec>> after;

        bool operator==(const Ends& o) const {
            return seen == o.seen && status == o.status && rec == o.rec && dataLen == o.dataLen &&
                   key.bytes == o.key.bytes && after == o.after;
        }
    };
    const auto from = [&] {
        blk.KeyNo = 5;
        blk.KeyBuf.clear();
        data::putI32(blk.KeyBuf.data(), 0, first + 2);
        data::ReadGeSuitou();
        ASSERT_EQ(data::gBtrStat, 0);
    };
    // The order matters. The status, record, length and key are copied before the extra reads
    // overwrite them. One step forward and two back then show the records on both sides of the
    // position.
    const auto ends = [&](Ends& e) {
        e.status = data::gBtrStat;
        e.rec = blk.Rec;
        e.dataLen = blk.DataLen;
        e.key = blk.KeyBuf;
        data::ReadNxtSuitou();
        e.after.emplace_back(data::gBtrStat, blk.Rec);
        for (int n = 0; n < 2; ++n) {
            data::ReadPrevSuitou();
            e.after.emplace_back(data::gBtrStat, blk.Rec);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ends stepped, walked;
        from();
        // The reference walk. The limit is tested after the read, so a declined record is already
        // in the block, and the walk must leave it there too. With -1 the limit never matches and
        // the loop runs until a read fails at the file's end.
        for (data::ReadNxtSuitou(); data::gBtrStat == 0; data::ReadNxtSuitou()) {
            if (static_cast<int>(stepped.seen.size()) == c.take) break;
            stepped.seen.push_back(blk.Rec);
        }
        ends(stepped);
        from();
        data::WalkNxtSuitou([&](const uint8_t* rec) {
            if (static_cast<int>(walked.seen.size()) == c.take) return false;
            // Copies the record out during the callback, because only a pointer to its bytes is
            // handed in.
            std::copy_n(rec, data::suitou_rec::kLength, walked.seen.emplace_back().begin());
            return true;
        });
        ends(walked);
        // Compared separately so that a failure shows the two counts; the comparison below only
        // says that something differs.
        EXPECT_EQ(walked.seen.size(), stepped.seen.size());
        EXPECT_TRUE(walked == stepped);
    }
    data::CloseSuitou();
}

TEST_F(LedgerFiles, LineOnATakenDateAndNumberIsRefusedQuietly) {
    data::OpenSuitou();
    data::SuitouLine line;
    line.date = rt::DateSerial(2002, 6, 10);
    line.seqNo = 1;
    line.amount = 100;
    data::WriteSuitou(line);
    EXPECT_EQ(data::gBtrStat, 0);
    EXPECT_TRUE(std::filesystem::exists(data::gKakeiboPath + "suitou02.dat"));
    // Same date and sequence number, different amount. Status 5 reports the duplicate key, and the
    // test goes on normally, so the refusal does not end the program.
    line.amount = 200;
    data::WriteSuitou(line);
    EXPECT_EQ(data::gBtrStat, 5);

    // Key 5 consists of the date in four bytes and the sequence number in the next two. Reading by
    // it shows that the first line, with 100, is the one kept.
    data::gSuitouBlk.KeyNo = 5;
    data::gSuitouBlk.KeyBuf.clear();
    data::putI32(data::gSuitouBlk.KeyBuf.data(), 0, line.date);
    data::putI16(data::gSuitouBlk.KeyBuf.data(), 4, 1);
    data::ReadEqSuitou();
    ASSERT_EQ(data::gBtrStat, 0);
    data::SuitouLine back;
    data::SuitouRecToLine(data::gSuitouBlk.Rec, back);
    EXPECT_EQ(back.amount, 100);
    data::CloseSuitou();
}

}  // namespace
}  // namespace kakeifiletest
