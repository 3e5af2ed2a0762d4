// The ledger checker judges ledgers from their files alone: a ledger whose
// card statement corrected and added instalments, the same ledger carried
// into the next year, restored from its backup into another ledger and
// taken over as an older version's data, each made by the program's own
// jobs, is whole to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "accounts/CreMeisaiBook.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basHoliday.h"
#include "data/basKouzaMonth.h"
#include "data/basTable.h"
#include "environment/eco.h"
#include "lifecycle/BackupBook.h"
#include "lifecycle/basKurikosi.h"
#include "lifecycle/basVerUp.h"
#include "platform/sys/Paths.h"
#include "tests/lifecycle/BackupFixture.h"
#include "tests/support/LedgerCheck.h"

namespace {

using namespace lifecycletest;
namespace fs = std::filesystem;

class CheckedLedgers : public BackupTest {
  protected:
    CheckedLedgers() {
        addKakeibo(1, "家族", true);
        makeYear(1, 2002, 4, {});
        // Card 1 closes on the 15th and is debited from account 1 on the 27th
        // of the next month.
        data::OpenCredit();
        data::gCreditBlk.Rec.kouza = 1;
        data::gCreditBlk.Rec.simeDay = 15;
        data::gCreditBlk.Rec.payMonth = 2;
        data::gCreditBlk.Rec.payDay = 27;
        data::gCreditBlk.KeyNo = 0;
        data::gCreditBlk.KeyBuf.clear();
        data::putI16(data::gCreditBlk.KeyBuf.data(), 0, 1);
        data::ReadEqCredit();
        data::gCreditBlk.Rec.kouza = 1;
        data::gCreditBlk.Rec.simeDay = 15;
        data::gCreditBlk.Rec.payMonth = 2;
        data::gCreditBlk.Rec.payDay = 27;
        EXPECT_FALSE(data::UpdateCredit().failed());
        data::CloseCredit();
        data::gStartDate = rt::DateSerial(2002, 4, 1);
        data::gEndDate = rt::DateSerial(2003, 3, 31);
        data::OpenSuitou();
        data::OpenBunkatu();
        // A cash line, a bank-book expense, and two purchases on the card
        // in three instalments, the second paid off in the next year.
        storeLine(rt::DateSerial(2002, 6, 1), 1, 0, 800);
        storeLine(rt::DateSerial(2002, 6, 3), 1, 0, 2500, 1);
        storePurchase(rt::DateSerial(2002, 6, 10), 30000, 7);
        storePurchase(rt::DateSerial(2003, 2, 10), 9000, 3);
        // Opening balances: cash and account 1.
        data::OpenZandaka();
        for (const auto& [code, balance] : {std::pair<int16_t, int32_t>{0, 5000}, {1, 100000}}) {
            data::PackZan(code, balance, data::gZanBlk.Rec);
            EXPECT_FALSE(data::WriteZandaka().failed());
        }
        data::CloseZandaka();
        closeAll();
        data::CloseBunkatu();
    }
    ~CheckedLedgers() override {
        closeFiles();
        data::gCreditTbl.clear();
        data::gCreditCnt = 0;
    }

    static int32_t business(int32_t date) {
        return data::FncHolidayShift(static_cast<int16_t>(rt::Year(date)),
                                     static_cast<int16_t>(rt::Month(date)),
                                     static_cast<int16_t>(rt::Day(date)), 0);
    }
    static void storeLine(int32_t date, int16_t seq, int16_t card, int32_t amount,
                          int16_t kouza = 0) {
        data::SuitouLine s;
        s.date = date;
        s.seqNo = seq;
        s.kind = 1;
        s.code1 = 1;
        s.creditCode = card;
        s.kouzaCode = kouza;
        s.amount = amount;
        s.cashFlg = kouza == 0 ? 1 : 0;
        s.kouzaFlg = kouza == 0 ? 0 : 1;
        data::gSuitouBlk.KeyNo = 5;
        data::WriteSuitou(s);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // A purchase on card 1 with the plan the payment window makes: three
    // equal shares due on the 27th from firstMonth of the purchase's year.
    static void storePurchase(int32_t date, int32_t amount, int firstMonth) {
        storeLine(date, 1, 1, amount);
        for (int16_t no = 1; no <= 3; ++no) {
            data::BunkatRec r;
            r.kind = 1;
            r.code1 = 1;
            r.card = 1;
            r.useDate = date;
            r.useSeqNo = 1;
            r.dueDate = rt::DateSerial(rt::Year(date), firstMonth + no - 1, 27);
            r.amount = amount / 3;
            r.no = no;
            r.count = 3;
            data::PackBunkat(r, data::gBunkatBlk.Rec);
            data::gBunkatBlk.KeyNo = 6;
            ASSERT_FALSE(data::WriteBunkatu().failed());
        }
    }
    // The open year's files and tables, as the ledger's opening leaves them.
    static void loadTables() {
        data::gMonth = 6;
        data::gDay = 1;
        data::SetStartGlobals(data::gNendo, 4, 1);
        data::OpenSuitou();
        data::OpenBunkatu();
        data::OpenKyuyoKingaku();
        environment::OpenSuiSub();
        accounts::OpenRevo();
        accounts::OpenSuiRev();
        data::OpenKouza();
        data::OpenCredit();
        accounts::OpenCredit2();
        categories::OpenHimoku(data::gKakeiboPath);
        data::ReadCreditTbl(data::gCreditTbl, data::gCreditCnt);
        data::OpenZandaka();
        data::ReadKouzaTbl(data::gKouzaTbl, data::gKouzaCnt, 0);
        data::CloseZandaka();
    }
    // The July bill's statement: the first instalment corrected to 12,000
    // and one of 500 added for a purchase of 2 June.
    static void statement() {
        loadTables();
        accounts::CreMeisaiBook book;
        book.SetData(1, "普通預金", business(rt::DateSerial(2002, 7, 27)));
        book.Load(false);
        ASSERT_EQ(book.lineCount(), 1);
        book.ApplyCell(1, accounts::kMeisaiAmount, "12000");
        const int n = book.AppendLine();
        book.PickCategory(n, 1, 1, 0, 0);
        book.ApplyCell(n, accounts::kMeisaiYear, "2002");
        book.ApplyCell(n, accounts::kMeisaiMonth, "6");
        book.ApplyCell(n, accounts::kMeisaiDay, "2");
        book.ApplyCell(n, accounts::kMeisaiAmount, "500");
        book.ApplyCell(n, accounts::kMeisaiKai, "1");
        int32_t total = 0;
        std::vector<int32_t> perCategory;
        ASSERT_TRUE(book.Save(false, total, perCategory));
        EXPECT_EQ(total, 12500);
    }
    static void closeFiles() {
        shell::CloseAllFiles();
        closeAll();
        data::CloseBunkatu();
        data::CloseKyuyoKingaku();
        environment::CloseSuiSub();
        accounts::CloseRevo();
        accounts::CloseSuiRev();
        accounts::CloseCredit2();
    }
};

TEST_F(CheckedLedgers, AStatementsChangesCarriedRestoredAndTakenOverAreWhole) {
    data::gKakeiboPath = ledgerFolder(1);
    data::gNendo = 2002;
    statement();
    closeFiles();
    {
        SCOPED_TRACE("after the statement");
        const auto found = testsupport::CheckLedgerFolder(ledgerFolder(1));
        EXPECT_TRUE(found.empty()) << testsupport::Joined(found);
    }

    loadTables();
    lifecycle::RunKurikosi(0, 2003, 4, 1, "0", nullptr, nullptr);
    ASSERT_EQ(data::gNendo, 2003);
    closeFiles();
    {
        SCOPED_TRACE("carried into the next year");
        const auto found = testsupport::CheckLedgerFolder(ledgerFolder(1));
        EXPECT_TRUE(found.empty()) << testsupport::Joined(found);
        const testsupport::LedgerContents next =
            testsupport::ReadLedgerContents(ledgerFolder(1), 2003);
        EXPECT_EQ(next.instalments.size(), 2u) << "the two instalments due from April";
    }

    std::filesystem::create_directories(archivesFolder());
    const lifecycle::BackupRequest request{1, "家族", 2002, tmp.dir() + "/saved"};
    ASSERT_TRUE(lifecycle::MakeBackupArchive(request));
    ASSERT_TRUE(lifecycle::CopyBackupArchive(request));
    lifecycle::RecoveryRequest r{lifecycle::BackupArchivePath(request), "LZH", 2002, 4, true};
    ASSERT_TRUE(lifecycle::RestoreBackupArchive(r));
    lifecycle::FinishRecovery(r, "", [](lifecycle::RecoverySettings&) {});
    closeFiles();
    {
        SCOPED_TRACE("restored into a new ledger");
        ASSERT_TRUE(fs::exists(ledgerFolder(4)));
        const auto found = testsupport::CheckLedgerFolder(ledgerFolder(4));
        EXPECT_TRUE(found.empty()) << testsupport::Joined(found);
    }

    // The ledger as an older version's data: its folder and a registry that
    // names it, taken over by the program's take-over.
    const std::string old = tmp / "old/";
    fs::create_directories(old + "data/k1");
    for (const auto& e : fs::directory_iterator(ledgerFolder(1)))
        if (e.is_regular_file())
            fs::copy_file(e.path(), old + "data/k1/" + e.path().filename().string());
    const std::string keep = kakeiFolder() + "kankyou.dat";
    fs::rename(keep, keep + ".now");
    data::KankyouRec rec;
    rec.kakeiNo = 1;
    rec.name = "旧1";
    rec.folder = old + "data/k1";
    data::OpenKankyou();
    data::PackKankyou(rec, data::gKankyouBlk.Rec);
    data::WriteKankyou();
    data::CloseKankyou();
    fs::rename(keep, old + "kankyou.dat");
    fs::rename(keep + ".now", keep);
    driver.expectBox(forms::kYes, "今の家計簿のデータはすべて削除され");
    driver.expectBox(forms::kOK, "データの引継ぎが終了しました。");
    lifecycle::SubDataVerUp("  " + old + " ", 3);
    closeFiles();
    {
        SCOPED_TRACE("taken over");
        const auto found = testsupport::CheckDataRoot(dataRoot());
        EXPECT_TRUE(found.empty()) << testsupport::Joined(found);
        EXPECT_EQ(testsupport::ReadLedgerContents(ledgerFolder(1), 2002).instalments.size(), 7u);
    }
}

// The checker's own reading of the files: a planted change in the taken
// over copy is named, so the passes above are the checker's judgement.
TEST_F(CheckedLedgers, APlantedChangeInAnyCopyIsNamed) {
    data::gKakeiboPath = ledgerFolder(1);
    data::gNendo = 2002;
    data::OpenBunkatu();
    data::BunkatRec r;
    r.kind = 1;
    r.code1 = 1;
    r.card = 1;
    r.useDate = rt::DateSerial(2002, 6, 20);
    r.useSeqNo = 2;
    r.dueDate = rt::DateSerial(2002, 8, 27);
    r.amount = 700;
    r.no = 1;
    r.count = 1;
    data::PackBunkat(r, data::gBunkatBlk.Rec);
    data::gBunkatBlk.KeyNo = 6;
    ASSERT_FALSE(data::WriteBunkatu().failed());
    closeFiles();
    const auto found = testsupport::CheckDataRoot(dataRoot());
    ASSERT_EQ(found.size(), 1u) << testsupport::Joined(found);
    EXPECT_EQ(found[0], "kakeibo1: 2002 2002/06/20 #2: instalment 1 of card 1 hangs on no line");
}

}  // namespace
