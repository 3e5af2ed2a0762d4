/*
 * Puts a ledger into a known state through the program's global record blocks, then reads back
 * what the cash book window left in the files. The CashTest constructor sets the globals and opens
 * the files before a test body runs. The storing helpers fill the shared blocks, write, and check
 * gBtrStat; the reading helpers use the same status to end their loops. Records the window is to
 * show have to be stored before WindowTest::open creates the form. A test then drives the form,
 * saves through it and compares the stored records.
 */
#pragma once
// A ledger folder with fiscal year 2002 (from 1 April) open, and helpers that
// store and read back ledger, instalment, revolving-link and companion
// records directly.
#include <memory>
#include <string>
#include <vector>

#include "accounts/basRevoFile.h"
#include "accounts/basRevoWork.h"
#include "cashbook/SuitouBook.h"
#include "cashbook/SuitouHooks.h"
#include "cashbook/frmSuitouG.h"
#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "data/basViewState.h"
#include "environment/eco.h"
#include "platform/base/Cp932.h"
#include "platform/base/Date.h"
#include "shell/Notify.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "tests/data/LedgerFixture.h"
#include "tests/support/LedgerFiles.h"

namespace cashtest {

// The window's columns by name.
using cashbook::ColOf;
using cashbook::Item;

// The compared fields of one cash record, copied out of the shared block so that they outlive the
// next read.
struct StoredLine {
    int32_t date = 0;
    int16_t seqNo = 0;
    int32_t amount = 0;
    int16_t card = 0;
    int16_t kouzaFlg = 0;
};

struct StoredInstalment {
    int16_t seqNo = 0;
    int32_t due = 0;
    int32_t amount = 0;
    int16_t no = 0;
    int16_t count = 0;
};

class CashTest : public datatest::LedgerTest {
  protected:
    // The globals outlive a single test, so values an earlier test may have changed are put back
    // here. The ini path is built from gKakeiboPath, which therefore has to be set before this
    // body runs.
    CashTest() {
        data::gNendo = 2002;
        data::SetStartGlobals(2002, 4, 1);
        data::gStartZan = 0;
        shell::gHozonMode = 0;
        shell::gSyukeiMode = 0;
        cashbook::ResetSuitouHooks();
        data::gCreditTbl.clear();
        data::gCreditCnt = 0;
        data::gSuitouHenkou = {};
        data::gDayMaxNo = {};
        // As a ledger's opening sets it: the windows keep their places there.
        shell::gSuitouIni = data::gKakeiboPath + "suitou.ini";
        testsupport::OpenCashBookFiles();
        accounts::OpenSuiRev();
    }
    // This runs before the base class destructor, so the files are closed before the base takes
    // down its own part. The category file is among them because renameHimoku opens it.
    ~CashTest() override {
        categories::CloseHimoku();
        environment::CloseSuiSub();
        environment::ClosePack();
        accounts::CloseSuiRev();
        accounts::CloseRevo();
        accounts::CloseCredit2();
    }

    // January to March belong to the following calendar year: day(6, 10) is 10 June 2002, day(2,
    // 5) is 5 February 2003.
    static int32_t day(int m, int d) { return rt::DateSerial(m < 4 ? 2003 : 2002, m, d); }

    // NewLine has to come first, as the assignments after it replace its defaults. The tests use
    // kind 1 for an expense and kind 0 for salary income.
    static data::SuitouLine line(int32_t date, int16_t seqNo, int16_t kind, int16_t code1,
                                 int32_t amount, int16_t card = 0) {
        data::SuitouLine l;
        cashbook::SuitouBook::NewLine(l);
        l.date = date;
        l.seqNo = seqNo;
        l.kind = kind;
        l.code1 = code1;
        l.amount = amount;
        l.creditCode = card;
        l.cashFlg = 1;
        return l;
    }

    // Stores a cash record as a former save left it.
    static void store(data::SuitouLine l) {
        data::gSuitouBlk.KeyNo = 5;
        data::WriteSuitou(l);
        // A failed ASSERT leaves only this helper, not the calling test. It also needs a function
        // returning void, which is why the storing helpers return nothing.
        ASSERT_EQ(data::gBtrStat, 0);
    }

    // Writes one payment of a purchase. The use date and sequence number tie it to the cash line,
    // and instalments() searches by that same pair.
    static void storeInstalment(int32_t useDate, int16_t seqNo, int16_t card, int32_t due,
                                int32_t amount, int16_t no, int16_t count) {
        data::BunkatRec rec;
        rec.kind = 1;
        rec.code1 = 3;
        rec.card = card;
        rec.useDate = useDate;
        rec.useSeqNo = seqNo;
        rec.dueDate = due;
        rec.amount = amount;
        rec.no = no;
        rec.count = count;
        data::PackBunkat(rec, data::gBunkatBlk.Rec);
        data::gBunkatBlk.KeyNo = 6;
        data::WriteBunkatu();
        ASSERT_EQ(data::gBtrStat, 0);
    }

    static void storeRevoLink(const data::SuitouLine& l) {
        accounts::SetSuiRevLine(l);
        accounts::WriteSuiRev();
        ASSERT_EQ(data::gBtrStat, 0);
    }

    // Lines and companions share an index and slot 0 stays unused, hence two elements and a last
    // index of 1. The cash line built here only supplies the key and details; a test that needs
    // the purchase itself stores it separately.
    static void storeCompanion(int32_t date, int16_t seqNo, int16_t packCode, int32_t useBy) {
        std::vector<data::SuitouLine> lines(2);
        lines[1] = line(date, seqNo, 1, 3, 100);
        std::vector<data::SuitouSubLine> subs(2);
        subs[1].packCode = packCode;
        subs[1].useByDate = useBy;
        data::WriteEntrySuiSub(lines, subs, 1);
        ASSERT_EQ(data::gBtrStat, 0);
    }

    static void storeCard(int16_t code, int16_t sime, int16_t payMonth, int16_t payDay,
                          int16_t kouza = 0) {
        data::CreditRec& c = data::gCreditBlk.Rec;
        // c refers to the shared block, so it is emptied first to keep fields of a previously
        // stored card out of this one.
        c = data::CreditRec{};
        c.code = code;
        c.kouza = kouza;
        c.simeDay = sime;
        c.payMonth = payMonth;
        c.payDay = payDay;
        data::gCreditBlk.KeyNo = 0;
        data::WriteCredit();
        ASSERT_EQ(data::gBtrStat, 0);
    }

    static void storeHimoku(int16_t kind, int16_t code1, const std::string& name, int16_t order) {
        testsupport::WriteCategory(kind, code1, name, order);
        ASSERT_EQ(data::gBtrStat, 0);
    }

    // Renames a level-0 category in place, as the category register does.
    static void renameHimoku(int16_t kind, int16_t code1, const std::string& name) {
        categories::OpenHimokuOfLedger();
        categories::HimokuRec rec;
        rec.kind = kind;
        rec.code1 = code1;
        categories::SetHimokuKey(4, rec);
        // The stored record is read before the change so that the update keeps its other fields.
        // If the category is missing, the ASSERT returns before anything is written.
        categories::ReadEqHimoku(rec);
        ASSERT_EQ(data::gBtrStat, 0);
        // The name field has a fixed width: without the blanks, a shorter name would keep the tail
        // of the old one. The new name has to fit the field when counted in CP932 bytes.
        rec.name.fill(' ');
        const std::string bytes = rt::toCp932(name);
        std::copy(bytes.begin(), bytes.end(), rec.name.begin());
        categories::UpdateHimoku(rec);
        ASSERT_EQ(data::gBtrStat, 0);
    }

    // The cash records of a day in key 7 order.
    static std::vector<StoredLine> storedDay(int32_t date) {
        std::vector<StoredLine> out;
        const auto& blk = data::gSuitouBlk;
        testsupport::ReadFirstCashLineOf(date);
        // The loop ends at the first record of another date or when a read fails, so a day without
        // records gives an empty vector.
        while (data::gBtrStat == 0 && data::getI32(blk.Rec.data(), 7) == date) {
            const uint8_t* b = blk.Rec.data();
            // In the order of StoredLine, the sequence number is at byte 15, the amount at 33, the
            // card at 11 and the account flag at 42.
            out.push_back(
                {date, data::getI16(b, 15), data::getI32(b, 33), data::getI16(b, 11), b[42]});
            data::ReadNxtSuitou();
        }
        return out;
    }

    static std::vector<StoredInstalment> instalments(int32_t date, int16_t seqNo) {
        std::vector<StoredInstalment> out;
        auto& blk = data::gBunkatBlk;
        blk.KeyNo = 6;
        blk.KeyBuf.clear();
        // The key is the date in four bytes followed by the sequence number at offset 4.
        data::putI32(blk.KeyBuf.data(), 0, date);
        data::putI16(blk.KeyBuf.data(), 4, seqNo);
        data::ReadEqBunkatu();
        for (; data::gBtrStat == 0; data::ReadNxtBunkatu()) {
            const data::BunkatRec r = data::UnpackBunkat(blk.Rec);
            // Reading on by key runs past this purchase into the next one, so both parts of the
            // key are compared again.
            if (r.useDate != date || r.useSeqNo != seqNo) break;
            out.push_back({seqNo, r.dueDate, r.amount, r.no, r.count});
        }
        return out;
    }

    // Walks the whole file rather than asking the key the save deletes by, so
    // that a key built wrong on both sides cannot hide a link left behind.
    static bool hasRevoLink(int16_t card, int32_t date, int16_t seqNo) {
        accounts::SuiRevKey.clear();
        accounts::SuiRevKey.setStoredKeyNumber(1);
        // With a cleared key the greater-or-equal read begins at the low end of the file, and the
        // loop goes on until a read fails.
        for (accounts::ReadGeSuiRev(); data::gBtrStat == 0; accounts::ReadNxtSuiRev()) {
            const accounts::SuiRevData& r = accounts::SuiRevCur;
            if (r.Card == card && r.Date == date && r.Seq == seqNo) return true;
        }
        return false;
    }

    // A companion whose pack code and use-by date are both 0 counts as absent, the same as no
    // record at all.
    static bool hasCompanion(int32_t date, int16_t seqNo) {
        std::vector<data::SuitouLine> lines(2);
        lines[1] = line(date, seqNo, 1, 3, 0);
        std::vector<data::SuitouSubLine> subs;
        data::ReadEntrySuiSub(lines, subs, 1);
        return subs[1].packCode != 0 || subs[1].useByDate != 0;
    }
};

// The cash book window opened on the ledger folder.
class WindowTest : public CashTest {
  protected:
    WindowTest() {
        shell::ResetNotify();
        shell::gSuitouIni = data::gKakeiboPath + "suitou.ini";
        data::gKikanTbl = data::KikanTable{};
    }
    // The form is unloaded while the files are still open, because the CashTest destructor runs
    // later. A test may have unloaded the form itself or never opened it, hence both checks.
    ~WindowTest() override {
        if (frm_ && frm_->loaded()) frm_->unload();
    }
    // Opens the window in the stored view with the working date given.
    cashbook::frmSuitouG& open(int32_t workingDate, const char* view = "0") {
        // The settings are stored before the form is created, so the window starts from them and
        // not from what an earlier test left. View "1" is the day view; the calculator is off by
        // default.
        shell::SetIniSuitouDisp(view);
        shell::SetIniGekkei("0");
        shell::SetIniInputMode("0");
        shell::SetIniDentaku("0");
        // The working date is held both whole and in parts, and the four globals have to agree.
        data::gDate = workingDate;
        data::gYear = static_cast<int16_t>(rt::Year(workingDate));
        data::gMonth = static_cast<int16_t>(rt::Month(workingDate));
        data::gDay = static_cast<int16_t>(rt::Day(workingDate));
        frm_ = std::make_unique<cashbook::frmSuitouG>();
        frm_->show();
        return *frm_;
    }
    // Owns the window; the reference returned by open() is valid until the next open() or the end
    // of the test.
    std::unique_ptr<cashbook::frmSuitouG> frm_;
};

}  // namespace cashtest
