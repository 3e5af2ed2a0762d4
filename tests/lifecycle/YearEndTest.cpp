// The year-end carry-over on one small ledger: what the next year's files
// hold after a run without keeping the next year's data, after a second run,
// and after runs that keep it; then the single rules at their edges.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "data/NendoSwitch.h"
#include "data/basHimokuFile.h"
#include "data/basKouzaMonth.h"
#include "lifecycle/BackupBook.h"
#include "platform/ini/Ini.h"
#include "platform/records/SyncWrites.h"
#include "platform/sys/FileSwitch.h"
#include "platform/sys/Paths.h"
#include "shell/basKakeiOpen.h"
#include "tests/lifecycle/YearEndFixture.h"
#include "tests/support/HeldFile.h"
#include "tests/support/KillSweep.h"
#include "tests/support/Ledgers.h"
#include "tests/support/QuickWrites.h"

namespace {

using namespace yearendtest;
namespace fs = std::filesystem;
using data::bunkat_rec::kDueDate;

constexpr int16_t kY = 2003, kM = 3, kD = 31;  // Monday 31 March 2003

class CarryOver : public YearEndTest {
  protected:
    // The registered ledger backed up before its year end runs; recovery:
    // the restore of that backup into the ledger.
    void backUpThenCarry(lifecycle::RecoveryRequest& recovery) {
        testsupport::RegisterLedger(1, "家族", true);
        const std::string saved = data::gDataPath + "saved";
        fs::create_directories(saved);
        const lifecycle::BackupRequest backup{1, "家族", 2002, saved};
        ASSERT_TRUE(lifecycle::MakeBackupArchive(backup));
        ASSERT_TRUE(lifecycle::CopyBackupArchive(backup));
        run(0);
        recovery = {lifecycle::BackupArchivePath(backup), "LZH", 2002, 1, false};
    }
    CarryOver() {
        addAccount(1, 100000);
        addAccount(2, 50000);
        addAccount(3, 7000, 1);
        addOpening(0, 10000);
        addCard(1, 1, false);
        addCard(2, 2, true);
        addCard(3, 2, true);
        addLine(day(2002, 5, 1), 1, 1, 3, 3000);
        addLine(day(2002, 6, 25), 1, 0, 1, 200000, 1);
        const int32_t use = day(2002, 10, 1);
        addInstalment(1, use, 5, 1, day(2003, 3, 29), 1000);   // Saturday: paid on S
        addInstalment(1, use, 5, 2, day(2003, 3, 28), 2000);   // Friday before S
        addInstalment(1, use, 5, 3, day(2003, 3, 31), 4000);   // on S
        addInstalment(1, use, 5, 4, day(2003, 2, 27), 8000);   // 32 days before S
        addInstalment(1, use, 5, 5, day(2003, 5, 10), 16000);  // in the next year
        addInstalment(1, use, 5, 6, day(2002, 6, 10), 32000);  // long paid
        addRevo(2, day(2003, 3, 10), 0, 5000);
        addRevo(2, day(2003, 4, 10), 0, 5000);
        addRevo(2, day(2003, 4, 10), 1, 50);
        addRevo(2, day(2003, 5, 10), 0, 4000);
        addRevo(3, day(2003, 4, 10), 1, 30);  // only a fee left: no carried balance
        addJidou(1, 1, 3, 1000, 0, 25, 3);
        addJidou(2, 0, 1, 250000, 1, 20, 3);
        loadTables();
    }

    // The next year's May bill of card 1, as its bank book stored it.
    void storeNextYearsMayBill() {
        const data::CreditEntry card = data::gCreditTbl.at(0);
        ASSERT_EQ(card.code, 1);
        std::vector<int32_t> may;
        int16_t n = 0;
        data::GetCreditPayDateList(may, n, day(2003, 5, 1), day(2003, 5, 31), card);
        ASSERT_EQ(n, 1);
        data::NendoSwitch next(2003);
        data::OpenSuitou();
        addLine(may[0], 1, 2, data::kCreditPaymentCode, 16000, 1, 1);
    }
    void run(int16_t keep, const std::string& cash = "12345") {
        lifecycle::RunKurikosi(keep, kY, kM, kD, cash, &owner, nullptr);
    }
    // The closed year's files open, as a new process finds them after a
    // start: what a job run in a child of its own begins with.
    void openTheOldYear() {
        data::gNendo = 2002;
        openYear();
        data::OpenKouza();
        data::OpenCredit();
        accounts::OpenCredit2();
        categories::OpenHimoku(data::gKakeiboPath);
        loadTables();
    }
    // Back on the closed year, as the year switch leaves a user.
    void reopenOldYear() {
        lifecycle::SubNendoKirikae(2002, &owner, nullptr);
        ASSERT_EQ(data::gNendo, 2002);
        loadTables();
    }
    std::vector<int32_t> dueDates(const std::string& base) const {
        std::vector<int32_t> out;
        for (const std::string& r : records(base, 2003))
            out.push_back(data::getI32(bytes(r), kDueDate));
        std::sort(out.begin(), out.end());
        return out;
    }
    struct NextYear {
        std::vector<std::string> start, bunkat, zan, revo, suirev, suitou;
        bool operator==(const NextYear&) const = default;
    };
    NextYear nextYear() const {
        return {records("start", 2003), records("bunkat", 2003), records("zan", 2003),
                records("revo", 2003),  records("suirev", 2003), records("suitou", 2003)};
    }
    // A revolving purchase of card 2 on 1 March 2003 saved in the closed
    // year as a save stores one: its line, its revolving link, the card's
    // schedule built again (its payments run into the next year) and the
    // stored bills, in one transaction.
    void saveOldRevolvingPurchase() {
        ASSERT_EQ(btr::beginTransaction(), 0);
        addLine(day(2003, 3, 1), 9, 1, 3, 60000, 0, 2);
        accounts::OpenSuiRev();
        accounts::SuiRevCur = {day(2003, 3, 1), 9, 1, 3, 0, 0, 2, 60000};
        ASSERT_FALSE(accounts::WriteSuiRev().failed());
        ASSERT_FALSE(accounts::RebuildRevoScheduleFromFile(2).failed());
        const data::WriteResult refreshed = data::RefreshStoredCardBills();
        ASSERT_FALSE(refreshed.failed()) << refreshed.status;
        ASSERT_EQ(btr::endTransaction(), 0);
    }
    // The next year's revolving schedule and revolving-use records, sorted.
    std::pair<std::vector<std::string>, std::vector<std::string>> nextRevolving() const {
        auto revo = records("revo", 2003);
        auto suirev = records("suirev", 2003);
        std::sort(revo.begin(), revo.end());
        std::sort(suirev.begin(), suirev.end());
        return {revo, suirev};
    }
    // Writes into the next year's files, as a user who already works there.
    void enterNextYearPurchase() {
        data::NendoSwitch next(2003);
        data::OpenSuitou();
        data::OpenBunkatu();
        addLine(day(2003, 4, 20), 7, 1, 3, 9000, 0, 1);
        addInstalment(1, day(2003, 4, 20), 7, 1, day(2003, 5, 10), 4500);
        addInstalment(1, day(2003, 4, 20), 7, 2, day(2003, 6, 10), 4500);
    }
};

// The purchase of 1 October 2002 changed as a save of the closed year
// changes it, in one transaction with the refresh of the stored bills: its
// fifth instalment now 20,000, its third (due on the next year's first day)
// gone.
void changeTheOctoberPurchase() {
    data::OpenBunkatu();
    data::gBunkatBlk.KeyNo = 7;
    data::gBunkatBlk.KeyBuf.clear();
    std::vector<data::BunkatBuf> kept;
    ASSERT_EQ(btr::beginTransaction(), 0);
    for (data::ReadGeBunkatu(); data::gBtrStat == 0; data::ReadNxtBunkatu()) {
        data::BunkatRec r = data::UnpackBunkat(data::gBunkatBlk.Rec);
        ASSERT_FALSE(data::DeleteBunkatu().failed());
        if (r.no == 3 && r.useDate == day(2002, 10, 1)) continue;
        if (r.no == 5 && r.useDate == day(2002, 10, 1)) r.amount = 20000;
        data::BunkatBuf b{};
        data::PackBunkat(r, b);
        kept.push_back(b);
    }
    for (const data::BunkatBuf& b : kept) {
        data::gBunkatBlk.Rec = b;
        data::gBunkatBlk.KeyNo = 0;
        ASSERT_FALSE(data::WriteBunkatu().failed());
    }
    const data::WriteResult refreshed = data::RefreshStoredCardBills();
    ASSERT_FALSE(refreshed.failed()) << refreshed.status;
    ASSERT_EQ(btr::endTransaction(), 0);
}

TEST_F(CarryOver, OpensTheNextYearWithWhatFallsDueThere) {
    run(0);

    const auto start = records("start", 2003);
    ASSERT_EQ(start.size(), 1u);
    data::StartBuf sb{};
    std::copy(start[0].begin(), start[0].end(), sb.begin());
    const data::StartRec s = data::UnpackStart(sb);
    EXPECT_EQ(s.nendo, 2003);
    EXPECT_EQ(s.year, 2003);
    EXPECT_EQ(s.month, 3);
    EXPECT_EQ(s.day, 31);

    EXPECT_EQ(dueDates("bunkat"),
              (std::vector<int32_t>{day(2003, 3, 29), day(2003, 3, 31), day(2003, 5, 10)}))
        << "stored due dates are kept; the business day only decides";

    std::vector<std::pair<int16_t, int32_t>> zan;
    for (const std::string& r : records("zan", 2003))
        zan.emplace_back(data::getI16(bytes(r), 0), data::getI32(bytes(r), 2));
    const std::vector<std::pair<int16_t, int32_t>> wantZan = {
        {0, 12345},                                  // as typed
        {1, 100000 + 200000 - 32000 - 8000 - 2000},  // the Saturday instalment is paid on S
        {2, 50000 - 5000},                           // revolving payment of 10 March
        {3, 7000},                                   // closed, carried all the same
    };
    EXPECT_EQ(zan, wantZan);

    std::vector<accounts::RevoLine> revo;
    for (std::string r : records("revo", 2003)) {
        accounts::RevoLine l;
        accounts::ChgRevoRec(reinterpret_cast<uint8_t*>(r.data()), l, 1);
        revo.push_back(l);
    }
    ASSERT_EQ(revo.size(), 4u);
    int32_t card2Pay = 0;
    for (const auto& l : revo) {
        EXPECT_GE(l.PayDate, day(2003, 4, 10));
        if (l.Code == 2 && l.Kind == 0) card2Pay += l.Kingaku;
    }
    EXPECT_EQ(card2Pay, 9000);

    const auto suirev = records("suirev", 2003);
    ASSERT_EQ(suirev.size(), 1u) << "card 3 owes only a fee";
    accounts::SuiRevData carried;
    std::string r = suirev[0];
    accounts::ChgSuiRevRec(reinterpret_cast<uint8_t*>(r.data()), carried, 1);
    EXPECT_EQ(carried.Card, 2);
    EXPECT_EQ(carried.Seq, -1);
    EXPECT_EQ(carried.Code1, -1);
    EXPECT_EQ(carried.Kingaku, 9000);
    EXPECT_EQ(carried.Date, day(2003, 3, 15)) << "closing date of the 10 April payment";

    const auto lines = records("suitou", 2003);
    ASSERT_EQ(lines.size(), 24u);
    for (const std::string& l : lines) {
        EXPECT_EQ(bytes(l)[data::suitou_rec::kJidouFlg], 1);
        const int32_t date = data::getI32(bytes(l), data::suitou_rec::kDate);
        EXPECT_GE(date, day(2003, 3, 31));
        EXPECT_LE(date, day(2004, 3, 30));
    }

    EXPECT_EQ(data::gNendo, 2003);
    EXPECT_EQ(data::gStartDate, day(2003, 3, 31));
    EXPECT_EQ(ini::ReadIniInt("年度", "年度", 0, data::gKakeiboPath + "nendo.ini"), 2003);
    EXPECT_EQ(data::gStartZan, 12345);
    EXPECT_EQ(owner.changes, 1);
    EXPECT_FALSE(std::filesystem::exists(data::gKakeiboPath + "bunOld03.dat"));
    for (int16_t n : {data::kFileSuitou, data::kFileBunkat})
        EXPECT_EQ(data::gFileState[n], data::kStateOpen) << n;
    EXPECT_EQ(data::gFileState[lifecycle::kKurikosiFileNo], data::kStateClosed);
}

// A purchase of the closed year changed after the year end (by any save
// that stores instalments, which brings the stored bills along): the next
// year carries its instalments as they now are, one that went goes there
// too, and the next year's stored bill follows.
TEST_F(CarryOver, AnOldPurchaseChangedAfterTheYearEndChangesWhatTheNextYearCarries) {
    run(0);
    reopenOldYear();
    storeNextYearsMayBill();
    changeTheOctoberPurchase();
    if (HasFatalFailure()) return;

    EXPECT_EQ(dueDates("bunkat"), (std::vector<int32_t>{day(2003, 3, 29), day(2003, 5, 10)}));
    for (const std::string& r : records("bunkat", 2003)) {
        if (data::getI32(bytes(r), kDueDate) == day(2003, 5, 10)) {
            EXPECT_EQ(data::getI32(bytes(r), data::bunkat_rec::kAmount), 20000);
        }
    }
    std::vector<int32_t> bills;
    for (const std::string& l : records("suitou", 2003))
        if (data::getI16(bytes(l), data::suitou_rec::kCode1) == data::kCreditPaymentCode)
            bills.push_back(data::getI32(bytes(l), data::suitou_rec::kAmount));
    EXPECT_EQ(bills, std::vector<int32_t>{20000});
}

// A recovery puts the closed year back as it was saved; what the next year
// carried and billed from the purchase changed since follows it back.
TEST_F(CarryOver, ARecoveredOldYearIsCarriedIntoTheNextYearAgain) {
    lifecycle::RecoveryRequest r;
    ASSERT_NO_FATAL_FAILURE(backUpThenCarry(r));
    reopenOldYear();
    storeNextYearsMayBill();
    const NextYear carried = nextYear();
    changeTheOctoberPurchase();
    if (HasFatalFailure()) return;
    ASSERT_NE(nextYear(), carried);

    ASSERT_TRUE(lifecycle::RestoreBackupArchive(r));
    ASSERT_TRUE(lifecycle::FinishRecovery(r, "家族", {}).switched);
    const NextYear after = nextYear();
    EXPECT_EQ(after.bunkat, carried.bunkat);
    EXPECT_EQ(after.revo, carried.revo);
    EXPECT_EQ(after.suirev, carried.suirev);
    EXPECT_EQ(after.suitou, carried.suitou);
}

// The files a recovery reads to build its copies (the restored year's start,
// the next year's it carries into) are still held against every other
// program when the switch puts the copies in their place: none could be
// written meanwhile and its change lost. Another program is asked, as the
// lock belongs to this process and would go with any close of the file.
TEST_F(CarryOver, ARecoveryHoldsEveryFileItReplacesUntilTheSwitch) {
    lifecycle::RecoveryRequest r;
    ASSERT_NO_FATAL_FAILURE(backUpThenCarry(r));
    shell::CloseAllFiles();
    const std::string ledger = data::gKakeiboPath;
    std::vector<std::string> files;
    for (const char* name :
         {"start02.dat", "suitou02.dat", "start03.dat", "suitou03.dat", "bunkat03.dat"}) {
        const std::string path = testsupport::FileNamedIn(ledger, name);
        if (fs::exists(path)) files.push_back(path);
    }
    ASSERT_EQ(files.size(), 5u);

    const auto freeForAnother = [&files] { return testsupport::FreeForAnotherProgram(files); };
    ASSERT_EQ(freeForAnother(), 5);

    int atTheSwitch = -1;
    sys::setSyncHook([&](const std::string&) {
        if (atTheSwitch < 0) atTheSwitch = freeForAnother();
        return true;
    });
    ASSERT_TRUE(lifecycle::RestoreBackupArchive(r));
    const bool switched = lifecycle::FinishRecovery(r, "家族", {}).switched;
    sys::setSyncHook({});
    EXPECT_TRUE(switched);
    EXPECT_EQ(atTheSwitch, 0);
    EXPECT_EQ(freeForAnother(), 5) << "the hold ends with the recovery";
}

// A recovery that fails on its own, not on the fatal path (another program
// holds a next year's file it would carry into), tells it in one box once
// the ledger is back: the data root as it was before the recovery while the
// box is up, and the program's files looked for in the ledger's folder, not
// in the staged copy that is gone, so that the work goes on there.
TEST_F(CarryOver, ARecoveryThatFailsOnItsOwnTellsItWithTheLedgerPutBack) {
    lifecycle::RecoveryRequest r;
    ASSERT_NO_FATAL_FAILURE(backUpThenCarry(r));
    shell::CloseAllFiles();
    const std::string ledger = data::gKakeiboPath;
    const killtest::Tree before = killtest::tree(data::gDataPath);
    ASSERT_TRUE(lifecycle::RestoreBackupArchive(r));
    testsupport::HeldFile other(testsupport::FileNamedIn(ledger, "bunkat03.dat"));
    ASSERT_TRUE(other.held());
    bool putBackAtTheBox = false;
    driver.expectBox(1, "ほかのプログラム", [&] {
        putBackAtTheBox = killtest::tree(data::gDataPath) == before && data::gKakeiboPath == ledger;
    });
    EXPECT_FALSE(lifecycle::FinishRecovery(r, "家族", {}).switched);
    other.release();
    EXPECT_EQ(driver.pendingBoxes(), 0u);
    EXPECT_TRUE(putBackAtTheBox);
    EXPECT_EQ(data::gKakeiboPath, ledger);
    EXPECT_TRUE(killtest::tree(data::gDataPath) == before);
}

// A save of the closed year after its year end, killed at each change it
// makes: every change is a kill point, and the points are shared out among
// kOldYearSaveSlices tests so that they run side by side.
constexpr int kOldYearSaveSlices = 8;

class KilledOldYearSave : public CarryOver, public ::testing::WithParamInterface<int> {
  protected:
    killtest::Slice slice() const { return {GetParam(), kOldYearSaveSlices}; }
};

// Killed at any change of that save, both years are as they were or both
// as it leaves them.
TEST_P(KilledOldYearSave, AnOldPurchaseChangedLeavesBothYearsWholeOrAsTheyWere) {
    run(0);
    reopenOldYear();
    storeNextYearsMayBill();
    shell::CloseAllFiles();
    testsupport::TempFolder pristine("pristine");
    const std::string root = data::gDataPath;
    fs::copy(root, pristine.dir(), fs::copy_options::recursive);
    const killtest::Tally t = killtest::sweep(
        "an old purchase changed after the year end",
        [&] {
            shell::CloseAllFiles();
            fs::remove_all(root);
            fs::copy(pristine.dir(), root, fs::copy_options::recursive);
        },
        [&] {
            openTheOldYear();
            changeTheOctoberPurchase();
        },
        // What both years hold, read as the next start reads them: a
        // transaction a kill cut short is rolled back at the first open.
        [&] {
            killtest::Tree held;
            for (const int16_t year : {2002, 2003})
                for (const char* base : {"suitou", "bunkat"})
                    for (const std::string& r : records(base, year))
                        held[base + std::to_string(year)] += r;
            return held;
        },
        1, 0, slice());
    EXPECT_EQ(t.half, 0) << t.firstHalf;
    EXPECT_GT(t.old, 0);
    EXPECT_GT(t.made, 0);
}

// A revolving purchase saved in the closed year after its year end, whose
// payments run into the next year: the next year's schedule and carried
// balance are what the year end run now makes of the closed year.
TEST_F(CarryOver, AnOldRevolvingPurchaseAfterTheYearEndIsCarriedAsTheYearEndWould) {
    run(0);
    reopenOldYear();
    const auto before = nextRevolving();
    saveOldRevolvingPurchase();
    if (HasFatalFailure()) return;
    const auto saved = nextRevolving();
    EXPECT_NE(saved, before) << "the purchase changes what the next year carries";

    int32_t owed = 0;
    std::vector<int32_t> carried;
    for (std::string r : records("revo", 2002)) {
        accounts::RevoLine l;
        accounts::ChgRevoRec(reinterpret_cast<uint8_t*>(r.data()), l, 1);
        if (l.PayDate < day(2003, 3, 31)) continue;
        carried.push_back(l.PayDate);
        if (l.Code == 2 && l.Kind == 0) owed += l.Kingaku;
    }
    EXPECT_GT(owed, 9000);
    EXPECT_EQ(saved.first.size(), carried.size());
    int32_t balance = 0;
    for (std::string r : saved.second) {
        accounts::SuiRevData d;
        accounts::ChgSuiRevRec(reinterpret_cast<uint8_t*>(r.data()), d, 1);
        if (d.Card == 2 && d.Seq == -1) balance += d.Kingaku;
    }
    EXPECT_EQ(balance, owed);

    run(0);
    EXPECT_EQ(nextRevolving(), saved);
}

// The next year holds a revolving use of its own: it stays, the carried
// balance is the new one, and the schedule pays no more than both.
TEST_F(CarryOver, AnOldRevolvingPurchaseKeepsTheNextYearsOwnUse) {
    run(0);
    reopenOldYear();
    {
        data::NendoSwitch next(2003);
        accounts::OpenSuiRev();
        accounts::SuiRevCur = {day(2003, 4, 20), 3, 1, 3, 0, 0, 2, 20000};
        ASSERT_FALSE(accounts::WriteSuiRev().failed());
    }
    saveOldRevolvingPurchase();
    if (HasFatalFailure()) return;
    int32_t carried = 0, own = 0;
    for (std::string r : records("suirev", 2003)) {
        accounts::SuiRevData d;
        accounts::ChgSuiRevRec(reinterpret_cast<uint8_t*>(r.data()), d, 1);
        if (d.Card == 2 && d.Seq == -1) carried += d.Kingaku;
        if (d.Card == 2 && d.Seq == 3) own += d.Kingaku;
    }
    EXPECT_EQ(own, 20000);
    int32_t owed = 0;
    for (std::string r : records("revo", 2002)) {
        accounts::RevoLine l;
        accounts::ChgRevoRec(reinterpret_cast<uint8_t*>(r.data()), l, 1);
        if (l.PayDate >= day(2003, 3, 31) && l.Code == 2 && l.Kind == 0) owed += l.Kingaku;
    }
    EXPECT_GT(owed, 9000);
    EXPECT_EQ(carried, owed);
    int32_t paid = 0;
    for (std::string r : records("revo", 2003)) {
        accounts::RevoLine l;
        accounts::ChgRevoRec(reinterpret_cast<uint8_t*>(r.data()), l, 1);
        if (l.Code == 2 && l.Kind == 0) paid += l.Kingaku;
    }
    EXPECT_GE(paid, carried);
    EXPECT_LE(paid, carried + own);
}

// Killed at any change of that save, both years' revolving files are as they
// were or as the save leaves them.
TEST_P(KilledOldYearSave, AnOldRevolvingPurchaseLeavesBothYearsWholeOrAsTheyWere) {
    run(0);
    reopenOldYear();
    shell::CloseAllFiles();
    testsupport::TempFolder pristine("pristine");
    const std::string root = data::gDataPath;
    fs::copy(root, pristine.dir(), fs::copy_options::recursive);
    const killtest::Tally t = killtest::sweep(
        "an old revolving purchase saved after the year end",
        [&] {
            shell::CloseAllFiles();
            fs::remove_all(root);
            fs::copy(pristine.dir(), root, fs::copy_options::recursive);
        },
        [&] {
            openTheOldYear();
            saveOldRevolvingPurchase();
        },
        [&] {
            killtest::Tree held;
            for (const int16_t year : {2002, 2003})
                for (const char* base : {"suitou", "revo", "suirev"})
                    for (const std::string& r : records(base, year))
                        held[base + std::to_string(year)] += r;
            return held;
        },
        1, 0, slice());
    EXPECT_EQ(t.half, 0) << t.firstHalf;
    EXPECT_GT(t.old, 0);
    EXPECT_GT(t.made, 0);
}

INSTANTIATE_TEST_SUITE_P(CarryOver, KilledOldYearSave, ::testing::Range(0, kOldYearSaveSlices));

// The owner name a file carries, read from the file itself.
std::string ownerOf(const std::string& path) {
    sqlite3* db = nullptr;
    std::string owner = "(not read)";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT owner FROM btr_file WHERE id = 1", -1, &s, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(s) == SQLITE_ROW) {
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, 0));
            owner = bytes != nullptr
                        ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(s, 0)))
                        : std::string();
        }
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return owner;
}

// Each file the carry-over makes carries the owner name every file of the
// ledger carries, written with the step's records.
TEST_F(CarryOver, EveryFileItMakesCarriesTheLedgersOwnerName) {
    const std::string own = ownerOf(sys::resolvePath(data::gKakeiboPath + "suitou02.dat"));
    ASSERT_FALSE(own.empty());
    ASSERT_NE(own, "(not read)");
    run(0);
    for (const char* base : {"start", "Bunkat", "Zan", "Revo", "SuiRev", "suitou"})
        EXPECT_EQ(ownerOf(sys::resolvePath(data::gKakeiboPath + data::NendoDatName(base, 2003))),
                  own)
            << base;
}

TEST_F(CarryOver, ASecondRunRebuildsTheSameYear) {
    run(0);
    const NextYear first = nextYear();
    reopenOldYear();
    run(0);
    EXPECT_TRUE(nextYear() == first);
    EXPECT_EQ(records("suitou", 2003).size(), 24u) << "postings replace those of the first run";
}

// A line the cash book pasted from a posting once kept the automatic flag
// without an entry's code; it is the user's, and a second run that posts the
// entries again leaves it where it is.
TEST_F(CarryOver, ASecondRunKeepsTheUsersCopiesOfPostedLines) {
    run(0);
    reopenOldYear();
    {
        data::NendoSwitch next(2003);
        data::OpenSuitou();
        data::SuitouLine copy;
        copy.date = day(2003, 4, 25);
        copy.seqNo = 7;
        copy.kind = 1;
        copy.code1 = 3;
        copy.amount = 1000;
        copy.cashFlg = 1;
        copy.jidouFlg = 1;
        data::WriteSuitou(copy);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    run(0);
    const auto lines = records("suitou", 2003);
    EXPECT_EQ(lines.size(), 25u) << "the entries' 24 postings and the copy";
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) {
                                return data::getI32(bytes(l), data::suitou_rec::kDate) ==
                                           day(2003, 4, 25) &&
                                       data::getI16(bytes(l), data::suitou_rec::kSeqNo) == 7;
                            }),
              1)
        << "the user's copy was taken for a posting";
}

// Each posting takes the next number of its day after what the next year
// holds there: the user's own lines, the instalments of purchases made that
// day and the postings before it.
TEST_F(CarryOver, PostingsNumberTheirDayAfterWhatItHolds) {
    addJidou(3, 1, 3, 500, 0, 25, 3);  // a second entry on the 25th
    const int32_t posted = day(2003, 4, 25);
    const auto numbersOn = [&] {
        std::vector<int16_t> out;
        for (const std::string& l : records("suitou", 2003))
            if (data::getI32(bytes(l), data::suitou_rec::kDate) == posted)
                out.push_back(data::getI16(bytes(l), data::suitou_rec::kSeqNo));
        std::sort(out.begin(), out.end());
        return out;
    };
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::vector<int16_t> want;
    } cases[] = {
        {"a next year without a line", [] {}, {1, 2}},
        {"a line of the user's on the day",
         [&] {
             data::NendoSwitch next(2003);
             data::OpenSuitou();
             addLine(posted, 3, 1, 3, 700);
         },
         {3, 4, 5}},
        {"an instalment of a purchase on the day",
         [&] {
             data::OpenBunkatu();
             addInstalment(1, posted, 8, 1, day(2003, 5, 10), 900);
         },
         {3, 9, 10}},
    };
    for (const Case& c : cases) {
        c.arrange();
        run(0);
        EXPECT_EQ(numbersOn(), c.want) << c.what;
        reopenOldYear();
    }
}

// A posted line of the next year that the user paid by revolving and gave a
// use-by date is re-posted by a second run: its revolving link and its
// companion go with it, or the card bill goes on charging a line that is gone.
TEST_F(CarryOver, ARerunTakesAPostedLinesRecordsWithIt) {
    run(0);
    data::SuitouLine line;
    line.date = day(2003, 4, 25);
    line.seqNo = 9;
    line.kind = 1;
    line.code1 = 3;
    line.amount = 1000;
    line.jidouFlg = 1;
    line.sourceCode = 1;
    line.creditCode = 2;
    line.revoFlg = 1;
    data::gSuitouBlk.KeyNo = 5;
    ASSERT_FALSE(data::WriteSuitou(line).failed());
    accounts::SetSuiRevLine(line);
    ASSERT_FALSE(accounts::WriteSuiRev().failed());
    data::SuiSubRec sub{};
    data::putI32(sub.data(), data::suisub_rec::kDate, line.date);
    data::putI16(sub.data(), data::suisub_rec::kSeqNo, line.seqNo);
    data::putI32(sub.data(), data::suisub_rec::kUseByDate, day(2003, 5, 1));
    data::gSuiSubKey.setStoredKeyNumber(1);
    ASSERT_FALSE(data::WriteSuiSub(sub).failed());
    ASSERT_EQ(records("suisub", 2003).size(), 1u);

    reopenOldYear();
    run(0);
    for (std::string r : records("suirev", 2003)) {
        accounts::SuiRevData link;
        accounts::ChgSuiRevRec(reinterpret_cast<uint8_t*>(r.data()), link, 1);
        EXPECT_EQ(link.Seq, -1) << "a link of " << link.Date << " #" << link.Seq
                                << " outlived its line";
    }
    EXPECT_TRUE(records("suisub", 2003).empty());
}

TEST_F(CarryOver, KeepingTheNextYearCarriesItsPurchasesBackOnce) {
    run(0);
    reopenOldYear();
    enterNextYearPurchase();
    const auto ledgerBefore = records("suitou", 2003);
    for (int i = 0; i < 2; ++i) {
        run(1);
        reopenOldYear();
        EXPECT_EQ(records("suitou", 2003), ledgerBefore) << "run " << i;
        EXPECT_EQ(dueDates("bunkat"),
                  (std::vector<int32_t>{day(2003, 3, 29), day(2003, 3, 31), day(2003, 5, 10),
                                        day(2003, 5, 10), day(2003, 6, 10)}))
            << "run " << i;
        EXPECT_EQ(dueDates("bunOld"), dueDates("bunkat")) << "run " << i;
        int carried = 0;
        for (std::string r : records("suirev", 2003)) {
            accounts::SuiRevData d;
            accounts::ChgSuiRevRec(reinterpret_cast<uint8_t*>(r.data()), d, 1);
            carried += d.Seq == -1 ? 1 : 0;
        }
        EXPECT_EQ(carried, 1) << "run " << i;
        EXPECT_GE(records("revo", 2003).size(), 4u) << "run " << i;
    }
}

TEST_F(CarryOver, KeepWithoutANextYearInstalmentFileMakesNoOldCopy) {
    run(1);
    EXPECT_FALSE(std::filesystem::exists(data::gKakeiboPath + "bunOld03.dat"));
    EXPECT_EQ(dueDates("bunkat").size(), 3u);
    EXPECT_TRUE(records("suitou", 2003).empty()) << "keep mode posts nothing";
}

TEST_F(CarryOver, CashBoxAndStartDateEdges) {
    struct Case {
        const char* cash;
        int16_t y, m, d;
        int32_t wantCash;
        int32_t wantStart;
        const char* what;
    } cases[] = {
        {"-", kY, kM, kD, 0, day(2003, 3, 31), "a lone minus"},
        {"  ", kY, kM, kD, 0, day(2003, 3, 31), "blank"},
        {"-500", kY, kM, kD, -500, day(2003, 3, 31), "negative cash"},
        {"1", 2003, 4, 0, 1, day(2003, 3, 31), "day 0 is the month's eve"},
        {"1", 2004, 4, 1, 1, day(2004, 4, 1), "two years on still names 2003"},
    };
    for (const Case& c : cases) {
        lifecycle::RunKurikosi(0, c.y, c.m, c.d, c.cash, &owner, nullptr);
        const auto zan = records("zan", 2003);
        ASSERT_FALSE(zan.empty()) << c.what;
        EXPECT_EQ(data::getI32(bytes(zan[0]), 2), c.wantCash) << c.what;
        EXPECT_EQ(data::gNendo, 2003) << c.what;
        EXPECT_EQ(data::gStartDate, c.wantStart) << c.what;
        reopenOldYear();
    }
}

TEST_F(CarryOver, AnOlderCopyOfTheNextYearsInstalmentsGivesWay) {
    run(0);
    reopenOldYear();
    std::filesystem::copy_file(sys::resolvePath(data::gKakeiboPath + "bunkat03.dat"),
                               data::gKakeiboPath + "bunOld03.dat");
    enterNextYearPurchase();
    run(1);
    EXPECT_EQ(dueDates("bunOld").size(), 5u) << "the next year's file, not the older copy";
}

TEST_F(CarryOver, CarriedRevolvingBalanceSaturates) {
    addRevo(2, day(2003, 6, 10), 0, 2147480000);
    run(0);
    const auto suirev = records("suirev", 2003);
    ASSERT_EQ(suirev.size(), 1u);
    EXPECT_EQ(data::getI32(bytes(suirev[0]), 33), 2147483647);
}

// A step that fails ends the carry-over there: the later steps would make a
// next year without its start record.
TEST_F(CarryOver, AStartFileThatCannotBeReplacedStopsTheCarryOver) {
    run(0);
    reopenOldYear();
    const std::string startFile = data::gKakeiboPath + "start03.dat";
    const NextYear before = nextYear();
    const int changes = owner.changes;
    ASSERT_TRUE(sys::setReadOnly(startFile, true));
    driver.expectBox(1, "start03.dat");
    run(0, "777");
    EXPECT_EQ(driver.shownBoxes().back().prompt.rfind("次年度繰越ができませんでした", 0), 0u);
    EXPECT_EQ(nextYear(), before) << "no later step ran";
    EXPECT_EQ(data::gNendo, 2002);
    EXPECT_EQ(owner.changes, changes);
    sys::setReadOnly(startFile, false);
}

// A later step that fails, after the earlier ones wrote the next year's
// files in place, ends the run with one box that says the data are as they
// were; they are while it is up, the folder put back before it, and after it.
TEST_F(CarryOver, ALaterStepThatFailsTellsItWithTheFolderPutBack) {
    run(0);
    reopenOldYear();
    const std::string ledger = data::gKakeiboPath;
    for (const char* name : {"zan03.dat", "revo03.dat"}) {
        SCOPED_TRACE(name);
        const std::string file = testsupport::FileNamedIn(ledger, name);
        const killtest::Tree before = killtest::tree(ledger);
        const int changes = owner.changes;
        ASSERT_TRUE(sys::setReadOnly(file, true));
        bool putBackAtTheBox = false;
        driver.expectBox(1, "そのまま残っています",
                         [&] { putBackAtTheBox = killtest::tree(ledger) == before; });
        run(0, "777");
        sys::setReadOnly(file, false);
        EXPECT_EQ(driver.pendingBoxes(), 0u);
        EXPECT_TRUE(putBackAtTheBox);
        EXPECT_TRUE(killtest::tree(ledger) == before);
        EXPECT_EQ(data::gNendo, 2002);
        EXPECT_EQ(owner.changes, changes);
    }
}

TEST_F(CarryOver, SwitchingYearsMovesTheWorkingDateIntoTheYear) {
    run(0);
    reopenOldYear();
    struct Case {
        int32_t today, working, want;
        const char* what;
    } cases[] = {
        {day(2002, 2, 10), day(2002, 2, 10), day(2004, 2, 10), "before the year: a year on"},
        {day(2002, 2, 10), day(2003, 6, 10), day(2003, 6, 10), "inside the year: kept"},
    };
    for (const Case& c : cases) {
        driver.setToday(c.today);
        data::gDate = c.working;
        data::gMonth = static_cast<int16_t>(rt::Month(c.working));
        data::gDay = static_cast<int16_t>(rt::Day(c.working));
        lifecycle::SubNendoKirikae(2003, &owner, nullptr);
        EXPECT_EQ(data::gDate, c.want) << c.what;
        EXPECT_EQ(data::gKDate, c.want) << c.what;
        EXPECT_GE(data::gDate, data::gStartDate) << c.what;
        EXPECT_LE(data::gDate, data::gEndDate) << c.what;
        reopenOldYear();
    }
}

// Another program holds one of the open year's record files past the wait,
// and goes on holding it: the carry-over ends at the fatal path's one box,
// and the ledger folder holds what it held, the open year still the one
// named, so the next start opens it and not a next year half made.
class HeldCarryOver : public CarryOver, public ::testing::WithParamInterface<const char*> {};

TEST_P(HeldCarryOver, EndsAtTheOneBoxWithTheFolderAsItWas) {
    const std::string ledger = data::gKakeiboPath;
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(ledger)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto filesBefore = names();
    const auto recordsBefore = testsupport::RecordsIn(ledger);
    const std::string nendoBefore = testsupport::ReadWhole(ledger + "nendo.ini");
    testsupport::HeldFile other(testsupport::FileNamedIn(ledger, GetParam()), true);
    ASSERT_TRUE(other.held());
    driver.expectBox(1, "使用中");
    EXPECT_EQ(driver.endsProgram([&] { run(0); }), 1) << "the held file was never met";
    EXPECT_EQ(driver.shownBoxes().size(), 1u) << "one box, the fatal path's";
    other.release();
    EXPECT_EQ(names(), filesBefore);
    EXPECT_EQ(testsupport::RecordsIn(ledger), recordsBefore);
    EXPECT_EQ(testsupport::ReadWhole(ledger + "nendo.ini"), nendoBefore);
    EXPECT_EQ(owner.changes, 0) << "no switch of the year";
    data::ResetFatalEnd();
}

INSTANTIATE_TEST_SUITE_P(CarryOver, HeldCarryOver,
                         ::testing::Values("bunkat02.dat", "Revo02.dat", "suitou02.dat",
                                           "Jidou.dat"));

// The next year's files are made and the year is being switched to them
// when another program takes one of them and holds it past the wait: the
// fatal path's box tells the user that the program ends, and it ends there.
// The switch is never made final after it: the folder holds what it held,
// the open year still the one named.
TEST_F(CarryOver, AFatalErrorInsideTheSwitchEndsTheProgramBeforeTheCommit) {
    const std::string ledger = data::gKakeiboPath;
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(ledger)) out.push_back(e.path().filename());
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto filesBefore = names();
    const auto recordsBefore = testsupport::RecordsIn(ledger);
    const std::string nendoBefore = testsupport::ReadWhole(ledger + "nendo.ini");
    // The steps are done once their writes go to the disk together, right
    // before the switch: the other program takes the next year's balances then.
    std::unique_ptr<testsupport::HeldFile> other;
    const testsupport::ProgramWrites writes;
    btr::setDeferredSyncHook([&](const std::string& path) {
        if (!other && path.ends_with("03.dat")) {
            other = std::make_unique<testsupport::HeldFile>(
                testsupport::FileNamedIn(ledger, "Zan03.dat"), true);
        }
    });
    struct Unhook {
        ~Unhook() { btr::setDeferredSyncHook({}); }
    } unhook;
    bool toldInTheSwitch = false;
    driver.expectBox(1, "使用中", [&] { toldInTheSwitch = data::gNendo == 2003; });
    EXPECT_EQ(driver.endsProgram([&] { run(0); }), 1);
    ASSERT_TRUE(other && other->held()) << "the next year's balances were never held";
    EXPECT_TRUE(toldInTheSwitch) << "the box came outside the switch";
    EXPECT_EQ(driver.shownBoxes().size(), 1u) << "one box, the fatal path's";
    other->release();
    EXPECT_EQ(names(), filesBefore);
    EXPECT_EQ(testsupport::RecordsIn(ledger), recordsBefore);
    EXPECT_EQ(testsupport::ReadWhole(ledger + "nendo.ini"), nendoBefore);
    EXPECT_EQ(owner.changes, 0) << "no switch of the year";
    data::ResetFatalEnd();
}

// The disk fills at any point of the carry-over, the user carrying on after
// the full disk's box: the carry-over ends at the first write that failed,
// says so once, and leaves the folder as it was (no next year without its
// start record, nendo.ini still naming the open year). Swept over the bytes
// the disk takes until the run goes through, first into a folder with no
// next year, then over the next year that run made, keeping its lines.
class FullDiskCarryOver : public CarryOver {
  protected:
    static void SetUpTestSuite() { btrtest::installFaultVfs({}); }
    static void TearDownTestSuite() { btrtest::uninstallFaultVfs(); }

    // The bytes after which the disk was full in the first run that went
    // through; -1 when none did.
    long sweep(int16_t keep) {
        const std::string ledger = data::gKakeiboPath;
        const auto folderNow = [&] {
            std::vector<std::string> names;
            for (const auto& e : fs::directory_iterator(ledger))
                names.push_back(e.path().filename());
            std::sort(names.begin(), names.end());
            return std::make_pair(names, testsupport::RecordsIn(ledger));
        };
        const auto before = folderNow();
        const std::string nendoBefore = testsupport::ReadWhole(ledger + "nendo.ini");
        // Which box a budget meets is not known before: each is answered as
        // the user carries on (No to ending the program), and counted below.
        driver.setFailureHandler([](const std::string& m) {
            if (m.rfind("unexpected message box", 0) != 0) ADD_FAILURE() << m;
        });
        for (long budget = 0; budget <= 4 << 20; budget += 4096) {
            SCOPED_TRACE("keep " + std::to_string(keep) + ", disk full after " +
                         std::to_string(budget) + " bytes");
            const std::size_t told = driver.shownBoxes().size();
            const int changes = owner.changes;
            btrtest::setFaultBytesBudget(budget);
            run(keep);
            btrtest::setFaultBytesBudget(-1);
            EXPECT_FALSE(data::FatalEnded());
            if (data::gNendo == 2003) {
                EXPECT_EQ(driver.shownBoxes().size(), told) << "went through, told nothing";
                return budget;
            }
            const std::vector<forms::ShownBox>& shown = driver.shownBoxes();
            if (shown.size() != told + 1) {
                ADD_FAILURE() << shown.size() - told << " box(es) instead of one";
                return -1;
            }
            EXPECT_EQ(driver.pendingBoxes(), 0u);
            const std::string& box = shown.back().prompt;
            EXPECT_TRUE(box.find("ディスクが一杯") != std::string::npos ||
                        box.find("できませんでした") != std::string::npos)
                << box;
            EXPECT_EQ(owner.changes, changes) << "no switch of the year";
            EXPECT_EQ(folderNow(), before);
            EXPECT_EQ(testsupport::ReadWhole(ledger + "nendo.ini"), nendoBefore);
            if (HasFailure()) return -1;
        }
        ADD_FAILURE() << "never went through";
        return -1;
    }
};

TEST_F(FullDiskCarryOver, EndsAtTheFirstFailedWriteWithOneBoxAndTheFolderAsItWas) {
    // The run takes far more than a page: the disk fills in every step.
    ASSERT_GT(sweep(0), 16 * 4096);
    const NextYear made = nextYear();
    ASSERT_FALSE(made.start.empty());
    reopenOldYear();
    ASSERT_GT(sweep(1), 16 * 4096);
}

// Killed at any change, the carry-over leaves the ledger as it was or with
// the next year complete and shown, after the next start. The kill points
// are shared out among kCarryOverSlices tests, so that they run side by side.
constexpr int kCarryOverSlices = 4;

class KilledCarryOver : public CarryOver, public ::testing::WithParamInterface<int> {};

TEST_P(KilledCarryOver, LeavesNoHalfMadeYear) {
    shell::CloseAllFiles();
    testsupport::TempFolder pristine("pristine");
    const std::string root = data::gDataPath;
    fs::copy(root, pristine.dir(), fs::copy_options::recursive);
    const killtest::Tally t = killtest::sweep(
        "year-end carry-over",
        [&] {
            shell::CloseAllFiles();
            fs::remove_all(root);
            fs::copy(pristine.dir(), root, fs::copy_options::recursive);
        },
        [&] {
            openTheOldYear();
            run(0);
        },
        [&] { return killtest::tree(root); }, 30, 15, {GetParam(), kCarryOverSlices});
    EXPECT_EQ(t.half, 0) << t.firstHalf;
    EXPECT_GT(t.old, 0);
    EXPECT_GT(t.made, 0);
}

INSTANTIATE_TEST_SUITE_P(CarryOver, KilledCarryOver, ::testing::Range(0, kCarryOverSlices));

// Another program takes every record file it can at a change of the
// carry-over, and keeps them past the wait: the carry-over ends at one box,
// with the ledger as it was or the next year complete, after the next start.
TEST_F(CarryOver, FilesTakenByAnotherProgramAtAnyChangeEndAtOneBoxWithNoHalfMadeYear) {
    shell::CloseAllFiles();
    testsupport::TempFolder pristine("pristine");
    const std::string root = data::gDataPath;
    fs::copy(root, pristine.dir(), fs::copy_options::recursive);
    const killtest::HeldTally t = killtest::sweepHeld(
        root,
        [&] {
            shell::CloseAllFiles();
            fs::remove_all(root);
            fs::copy(pristine.dir(), root, fs::copy_options::recursive);
        },
        [&](const killtest::EndHere& endHere) {
            return driver.endsProgramHeld(endHere, [&] {
                openTheOldYear();
                run(0);
            });
        },
        [&] { return driver.toldBoxes(); }, [&] { return killtest::tree(root); }, 30, 15);
    EXPECT_EQ(t.failure, "");
    EXPECT_GT(t.ended, 0) << "the files taken never ended the program";
}

// A carry-over again over a next year already in use changes that year's
// files in place; killed when every step has written them, before the
// switch is final, it leaves them as they were. Without and with keeping
// the next year's data.
class KilledCarryOverAgain : public CarryOver, public ::testing::WithParamInterface<int16_t> {};

TEST_P(KilledCarryOverAgain, LeavesTheNextYearInUseAsItWas) {
    run(0);
    reopenOldYear();
    enterNextYearPurchase();
    shell::CloseAllFiles();
    testsupport::TempFolder pristine("pristine");
    const std::string root = data::gDataPath;
    fs::copy(root, pristine.dir(), fs::copy_options::recursive);
    const killtest::Tally t = killtest::sweep(
        GetParam() ? "year-end carry-over keeping a next year in use"
                   : "year-end carry-over over a next year in use",
        [&] {
            shell::CloseAllFiles();
            fs::remove_all(root);
            fs::copy(pristine.dir(), root, fs::copy_options::recursive);
        },
        [&] {
            openTheOldYear();
            run(GetParam());
        },
        [&] { return killtest::tree(root); }, 1'000'000, 8);
    EXPECT_EQ(t.half, 0) << t.firstHalf;
    EXPECT_GT(t.old, 0);
    EXPECT_GT(t.made, 0);
}

INSTANTIATE_TEST_SUITE_P(CarryOver, KilledCarryOverAgain, ::testing::Values(0, 1));

}  // namespace
