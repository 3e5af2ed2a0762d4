/*
 * Builds the ledger that the aggregation tests read by filling records and storing them through
 * the data layer's own write calls, so the code under test meets real files. A test class derives
 * from the fixture, whose constructor has the files open before any SetUp runs, and then adds its
 * content. Lines and instalments are tied together by the use date and by the sequence number that
 * addLine returns. The category lists are different: they are module globals set directly,
 * independent of the categories stored by addCategory. Every store expects a zero Btrieve status,
 * so a failed write shows up at its source and not as a wrong sum.
 */
#pragma once
// A small ledger of fiscal year 2002 (from 1 April 2002) on a temporary
// folder: helpers that store ledger lines, instalments, cards, categories,
// salary layouts and amounts, and budgets the way the views would.
#include <string>

#include "aggregation/basSyukei.h"
#include "aggregation/basYosanFile.h"
#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitouFile.h"
#include "platform/base/Date.h"
#include "postings/KyuyoKingakuRec.h"
#include "tests/data/LedgerFixture.h"

namespace enginetest {

inline int32_t day(int y, int m, int d) {
    return rt::DateSerial(y, m, d);
}

// Tests fill this by position, so the field order is part of its use. {0, 1, 0, 0, date, 150000,
// 0, 0, 1, 0, 1, 1} sets cashFlg, kyuyoFlg and source to 1; a shorter list keeps the defaults for
// the rest.
struct Line {
    int16_t kind = 1;
    int16_t code1 = 0;
    int16_t code2 = 0;
    int16_t code3 = 0;
    int32_t date = 0;
    int32_t amount = 0;
    int16_t card = 0;
    int16_t kouza = 0;
    int16_t cashFlg = 1;
    int16_t kouzaFlg = 0;
    int16_t kyuyoFlg = 0;
    int16_t source = 0;
    int16_t seqNo = 0;  // 0: the next free number of the day
};

// Also filled by position. useDate and useSeq name the purchase line, due is the nominal debit
// date before any shift to a business day.
struct Instalment {
    int16_t kind = 1;
    int16_t code1 = 0;
    int16_t code2 = 0;
    int16_t code3 = 0;
    int16_t card = 0;
    int32_t useDate = 0;
    int16_t useSeq = 0;
    int32_t due = 0;
    int32_t amount = 0;
};

class EngineTest : public datatest::LedgerTest {
  protected:
    EngineTest() {
        data::SetStartGlobals(2002, 4, 1);
        openLedgerFiles();
        aggregation::OpenYosan();
        aggregation::EraseSyukeiLists();
    }
    // Himoku.dat is open only if the test called addCategory, so closing depends on the flag.
    ~EngineTest() override {
        if (himokuOpen_) categories::CloseHimoku();
    }

    // The year's ledger files the aggregation reads: a job run in a program
    // of its own opens them again.
    static void openLedgerFiles() {
        data::OpenSuitou();
        data::OpenBunkatu();
        data::OpenCredit();
        data::OpenKyuyo();
        data::OpenKyuyoKingaku();
    }

    // Stores a line; returns its sequence number.
    int16_t addLine(const Line& l) {
        // Static, so it counts on across days and across tests in one run. Use the returned
        // number; never assume that a day's first line has number 1. An explicit seqNo leaves the
        // counter where it is.
        static int16_t nextSeq = 1;
        data::SuitouLine line;
        line.kind = l.kind;
        line.code1 = l.code1;
        line.code2 = l.code2;
        line.code3 = l.code3;
        line.date = l.date;
        line.amount = l.amount;
        line.creditCode = l.card;
        line.kouzaCode = l.kouza;
        line.cashFlg = l.cashFlg;
        line.kouzaFlg = l.kouzaFlg;
        line.kyuyoFlg = l.kyuyoFlg;
        line.sourceCode = l.source;
        line.seqNo = l.seqNo != 0 ? l.seqNo : nextSeq++;
        data::WriteSuitou(line);
        // EXPECT and not ASSERT: ASSERT returns without a value, which a function returning the
        // number cannot do.
        EXPECT_EQ(data::gBtrStat, 0);
        return line.seqNo;
    }

    void addInstalment(const Instalment& i) {
        data::BunkatRec r;
        r.kind = i.kind;
        r.code3 = i.code3;
        r.code2 = i.code2;
        r.code1 = i.code1;
        r.card = i.card;
        r.useDate = i.useDate;
        r.useSeqNo = i.useSeq;
        r.dueDate = i.due;
        r.amount = i.amount;
        // Starts at 1 in each test, because gtest builds a new fixture object per test.
        r.no = static_cast<int16_t>(++instalmentNo_);
        // WriteBunkatu takes no argument, so the record has to be packed into the global block
        // first.
        data::PackBunkat(r, data::gBunkatBlk.Rec);
        data::WriteBunkatu();
        EXPECT_EQ(data::gBtrStat, 0);
    }

    void addCard(int16_t code, int16_t kouza = 1) {
        // The block is global; resetting it keeps fields of the previous card out of this one.
        data::gCreditBlk.Rec = data::CreditRec{};
        data::gCreditBlk.Rec.code = code;
        data::gCreditBlk.Rec.kouza = kouza;
        data::WriteCredit();
        EXPECT_EQ(data::gBtrStat, 0);
    }

    // A category of Himoku.dat; the first one creates the file with its
    // built-in account items.
    void addCategory(int16_t kind, int16_t level, int16_t code1, int16_t code2, int16_t code3,
                     const std::string& name, int16_t order = 0) {
        if (!himokuOpen_) {
            categories::OpenHimoku(data::gKakeiboPath);
            himokuOpen_ = true;
        }
        categories::HimokuRec rec = categories::HimokuKeyRec(kind, level, code1, code2, code3);
        data::putText(rec.name.data(), 0, categories::kHimokuNameLen, name);
        rec.order = order;
        categories::WriteHimoku(rec);
        EXPECT_EQ(data::gBtrStat, 0);
    }

    // A layout row of "Kyuyo.dat".
    void addSlipItem(int16_t nameCode, int16_t slipKind, int16_t itemNo, int16_t itemType,
                     int16_t code1, int16_t code2 = 0, int16_t code3 = 0, int16_t kouza = 0) {
        // itemType takes a single byte at 4, which puts the 16-bit fields after it on odd offsets.
        // The codes are stored in the order 3, 2, 1.
        data::KyuyoBuf b{};
        data::putI16(b.data(), 0, 1);
        data::putI16(b.data(), 2, nameCode);
        b[4] = static_cast<uint8_t>(itemType);
        data::putI16(b.data(), 5, code3);
        data::putI16(b.data(), 7, code2);
        data::putI16(b.data(), 9, code1);
        data::putI16(b.data(), 11, kouza);
        data::putI16(b.data(), 13, itemNo);
        data::putI16(b.data(), 15, slipKind);
        data::WriteKyuyo(b);
        EXPECT_EQ(data::gBtrStat, 0);
    }

    // Header and amounts go through the same write: the header carries the slip kind, the amounts
    // carry an item number instead.
    void addSlipHeader(int16_t payKind, int16_t nameCode, int16_t month, int16_t slipKind) {
        postings::KyuyoKingakuRec r;
        r.payKind = payKind;
        r.nameCode = nameCode;
        r.month = month;
        r.slipKind = slipKind;
        writeAmountRec(r);
    }

    void addSlipAmount(int16_t payKind, int16_t nameCode, int16_t month, int16_t itemNo,
                       int32_t payDate, int32_t amount) {
        postings::KyuyoKingakuRec r;
        r.payKind = payKind;
        r.nameCode = nameCode;
        r.month = month;
        r.itemNo = itemNo;
        r.payDate = payDate;
        r.amount = amount;
        writeAmountRec(r);
    }

    void addBudget(int16_t month, int16_t kind, int16_t code1, int32_t amount, int16_t code2 = 0,
                   int16_t code3 = 0) {
        data::YosanLine line;
        line.kind = kind;
        line.code1 = code1;
        line.code2 = code2;
        line.code3 = code3;
        line.amount = amount;
        data::WriteYosan(month, line);
        EXPECT_EQ(data::gBtrStat, 0);
    }

    // The category lists of the open ledger: entries 1.. with the codes given.
    static void setCategoryLists(std::initializer_list<int16_t> income,
                                 std::initializer_list<int16_t> expense) {
        auto fill = [](std::vector<aggregation::HimokuItem>& list, int16_t& count,
                       std::initializer_list<int16_t> codes, int16_t kind) {
            // Entry 0 is a blank placeholder that the count leaves out: codes {2, 4} give three
            // entries and a count of 2, no codes give one entry and 0.
            list.assign(1, {});
            for (int16_t c : codes) {
                aggregation::HimokuItem e;
                e.code1 = c;
                e.kind = kind;
                list.push_back(e);
            }
            count = static_cast<int16_t>(codes.size());
        };
        fill(aggregation::gInHimokuTbl, aggregation::gInHimokuCnt, income, 0);
        fill(aggregation::gOutHimokuTbl, aggregation::gOutHimokuCnt, expense, 1);
    }

  private:
    void writeAmountRec(const postings::KyuyoKingakuRec& r) {
        data::KyuyoBuf b{};
        postings::PackKyuyoKingaku(r, b);
        data::WriteKyuyoKingaku(b);
        EXPECT_EQ(data::gBtrStat, 0);
    }

    bool himokuOpen_ = false;
    int instalmentNo_ = 0;
};

}  // namespace enginetest
