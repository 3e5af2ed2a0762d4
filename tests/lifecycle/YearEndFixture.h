/*
 * Builds the ledger that the year end tests run on and reads its yearly files back as raw records.
 * The constructor sets the date and fiscal year globals, then opens the files, which stay open for
 * the test. The add helpers fill shared global record blocks or local records and write at once.
 * The card and account tables in memory follow only when loadTables is called, so it belongs after
 * the cards and accounts are added.
 */
#pragma once
// A ledger of fiscal year 2002 (from 1 April 2002) with accounts (one
// closed), an instalment card, two revolving cards with their terms, their
// schedule lines, automatic entries and opening balances; helpers read every
// record of another year's file back in key order.
#include <string>
#include <vector>

#include "accounts/basRevo.h"
#include "accounts/basRevoFile.h"
#include "accounts/basRevoWork.h"
#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitouFile.h"
#include "data/basTable.h"
#include "environment/eco.h"
#include "lifecycle/basKurikosi.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "shell/WindowProtocol.h"
#include "tests/data/LedgerFixture.h"

namespace yearendtest {

inline int32_t day(int y, int m, int d) {
    return rt::DateSerial(y, m, d);
}

// A view that hears the switch of the fiscal year.
class OwnerView : public forms::Form, public shell::IChangeNendo, public shell::ISuitouRedraw {
  public:
    OwnerView() : Form("frmOwnerView") {}
    void ChangeNendo() override { ++changes; }
    void SuitouRedraw() override { ++redraws; }
    int changes = 0;
    int redraws = 0;
};

class YearEndTest : public datatest::LedgerTest {
  protected:
    YearEndTest() {
        // Set before openYear, which opens the files of the year held in gNendo.
        data::gNendo = 2002;
        data::gMonth = 6;
        data::gDay = 1;
        data::SetStartGlobals(2002, 4, 1);
        openYear();
        data::OpenKouza();
        data::OpenCredit();
        accounts::OpenCredit2();
        categories::OpenHimoku(data::gKakeiboPath);
        data::OpenStart();
        // Stores the same start date as the globals above, so that code reading it from the file
        // agrees with them.
        data::PackStart(data::StartRec{2002, 2002, 4, 1}, data::gStartBlk.Rec);
        data::WriteStart();
        data::CloseStart();
    }
    ~YearEndTest() override {
        environment::CloseSuiSub();
        accounts::CloseRevo();
        accounts::CloseSuiRev();
        accounts::CloseCredit2();
        categories::CloseHimoku();
        // The card table is global and outlives the test; left filled, its cards would show up in
        // the next one.
        data::gCreditTbl.clear();
        data::gCreditCnt = 0;
    }

    // Opens the files that go with the current year, apart from the account, card and category
    // files. A test that has closed everything sets gNendo and calls it again.
    static void openYear() {
        data::OpenSuitou();
        data::OpenBunkatu();
        data::OpenKyuyoKingaku();
        environment::OpenSuiSub();
        accounts::OpenRevo();
        accounts::OpenSuiRev();
    }

    void addAccount(int16_t code, int32_t opening, int16_t closed = 0) {
        // Blanks the shared block, so no field of the account written before is carried into this
        // one.
        data::gKouzaBlk.Rec = data::KouzaRec{};
        data::gKouzaBlk.Rec.code = code;
        data::gKouzaBlk.Rec.closed = closed;
        data::WriteKouza();
        // A failed write returns here, and no opening balance is stored for an account that does
        // not exist.
        ASSERT_EQ(data::gBtrStat, 0);
        addOpening(code, opening);
    }
    void addOpening(int16_t code, int32_t amount) {
        data::OpenZandaka();
        data::PackZan(code, amount, data::gZanBlk.Rec);
        data::WriteZandaka();
        ASSERT_EQ(data::gBtrStat, 0);
        data::CloseZandaka();
    }
    // revoTerms: the card pays by revolving under the test terms.
    void addCard(int16_t code, int16_t kouza, bool revo) {
        data::gCreditBlk.Rec = data::CreditRec{};
        data::gCreditBlk.Rec.code = code;
        data::gCreditBlk.Rec.kouza = kouza;
        data::gCreditBlk.Rec.payDay = 10;
        data::gCreditBlk.Rec.payMonth = 2;
        data::gCreditBlk.Rec.simeDay = 15;
        data::gCreditBlk.Rec.revoFlg = revo ? 1 : 0;
        data::WriteCredit();
        ASSERT_EQ(data::gBtrStat, 0);
        if (!revo) return;
        accounts::RevoTerms t;
        t.Code = code;
        t.Limit = 500000;
        t.Rate = 1500;
        // Upto and Pay belong together by index, with the steps in slots 1 to 3. A balance of
        // 60,000 is above 50,000 and within 100,000, so 10,000 is paid.
        t.Upto = {0, 10000, 50000, 100000, 0, 0};
        t.Pay = {0, 3000, 5000, 10000, 0, 0};
        accounts::SetCredit2Vars(t);
        // The key buffer is shared too: it is cleared and given this card's code before the write.
        accounts::Credit2Key.clear();
        accounts::PutKeyI16(accounts::Credit2Key, 0, code);
        accounts::Credit2Key.setStoredKeyNumber(0);
        accounts::WriteCredit2();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    void loadTables() {
        data::ReadCreditTbl(data::gCreditTbl, data::gCreditCnt);
        // The balance file is open just while the account table is read.
        data::OpenZandaka();
        data::ReadKouzaTbl(data::gKouzaTbl, data::gKouzaCnt, 0);
        data::CloseZandaka();
    }

    void addLine(int32_t date, int16_t seq, int16_t kind, int16_t code1, int32_t amount,
                 int16_t kouza = 0, int16_t card = 0) {
        data::SuitouLine line;
        line.date = date;
        line.seqNo = seq;
        line.kind = kind;
        line.code1 = code1;
        line.amount = amount;
        line.kouzaCode = kouza;
        line.creditCode = card;
        // A line counts as cash when it names neither account nor card. With an account kouzaFlg
        // is 1 instead; with a card alone both flags are 0.
        line.cashFlg = kouza == 0 && card == 0 ? 1 : 0;
        line.kouzaFlg = kouza != 0 ? 1 : 0;
        data::WriteSuitou(line);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    void addInstalment(int16_t card, int32_t useDate, int16_t useSeq, int16_t no, int32_t due,
                       int32_t amount) {
        data::BunkatRec r;
        r.kind = 1;
        r.code1 = 3;
        r.card = card;
        r.useDate = useDate;
        r.useSeqNo = useSeq;
        r.dueDate = due;
        r.amount = amount;
        r.no = no;
        // Fixed at three, so callers number the instalments of a purchase 1 to 3. The use date and
        // sequence number tie each one to its purchase.
        r.count = 3;
        data::PackBunkat(r, data::gBunkatBlk.Rec);
        data::WriteBunkatu();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    void addRevo(int16_t card, int32_t date, int16_t kind, int32_t amount) {
        accounts::RevoLine l;
        l.Code = card;
        l.PayDate = date;
        l.Kind = kind;
        l.Kingaku = amount;
        accounts::WriteRevo(l);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // An automatic entry posted on dayOfMonth each month from firstMonth.
    void addJidou(int16_t code, int16_t kind, int16_t code1, int32_t amount, int16_t kouza,
                  int16_t dayOfMonth, int16_t firstMonth) {
        data::OpenJidou();
        data::gJidouBlk.Rec = data::JidouRec{};
        data::JidouRec& r = data::gJidouBlk.Rec;
        r.code = code;
        r.b0 = kind;
        r.w5 = code1;
        r.d31 = amount;
        r.w7 = kouza;
        r.b39 = dayOfMonth;
        r.b40 = firstMonth;
        data::WriteJidou();
        ASSERT_EQ(data::gBtrStat, 0);
        data::CloseJidou();
    }

    // Every record of base<yy>.dat of the year, raw, in the order of key 0.
    std::vector<std::string> records(const std::string& base, int16_t nendo) const {
        std::vector<std::string> out;
        btr::PosBlock pos;
        // A file that cannot be opened gives an empty list, the same as a file without records.
        if (lifecycle::FncNendoFileOpen(base, data::gKakeiboPath, nendo, pos) != 0) return out;
        btr::KeyBuf key;
        std::string buf(1024, '\0');
        // The length goes both ways: the buffer's size in, the record's length out. It is
        // therefore set back before each further read, or a short record would limit the next.
        uint32_t len = static_cast<uint32_t>(buf.size());
        for (int16_t st = btr::BTRV(btr::kOpGetFirst, pos, buf.data(), len, key, 0, 0); st == 0;
             st = btr::BTRV(btr::kOpGetNext, pos, buf.data(), len, key, 0, 0)) {
            out.push_back(buf.substr(0, len));
            len = static_cast<uint32_t>(buf.size());
        }
        uint32_t none = 0;
        btr::BTRV(btr::kOpClose, pos, nullptr, none, key, 0, 0);
        return out;
    }
    // The pointer leads into the string itself, so it is good only while that string lives
    // unchanged.
    static const uint8_t* bytes(const std::string& rec) {
        return reinterpret_cast<const uint8_t*>(rec.data());
    }

    OwnerView owner;
};

}  // namespace yearendtest
