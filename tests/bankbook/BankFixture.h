#pragma once
// A ledger of fiscal year 2002 (from 1 April) with two accounts, helpers that
// store account lines and read the ledger file back.
#include <string>
#include <vector>

#include "accounts/basRevoKikan.h"
#include "bankbook/KouzaBook.h"
#include "data/KouzaMonthSeam.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKikan.h"
#include "data/basKouzaMonth.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "tests/cashbook/CashFixture.h"

namespace banktest {

struct Stored {
    int32_t date = 0;
    int16_t seqNo = 0;
    int16_t kind = 0;
    int16_t code1 = 0;
    int16_t kouza = 0;
    int32_t amount = 0;
    int cashFlg = 0;
    int kouzaFlg = 0;

    bool operator==(const Stored&) const = default;
};

class BankTest : public cashtest::CashTest {
  protected:
    BankTest() {
        data::gKikanTbl = data::KikanTable{};
        data::CalcKikanTable(data::gStartDate, data::gKikanTbl);
        data::gKouzaTbl = {data::KouzaEntry{0, "普通", 1, 100000, 0},
                           data::KouzaEntry{0, "給与口座", 2, 50000, 0}};
        data::gKouzaCnt = 2;
        data::gZandakaOver.clear();
        // The card register hands its revolving schedule in, as at start.
        data::kouza_month::RegisterRevoDebits(accounts::RevoDebitsByDay);
        // The files a ledger made by the wizard has: accounts, categories
        // with the built-in transfer items, and the companion file.
        writeKouza(1, "普通");
        writeKouza(2, "給与口座");
        categories::OpenHimoku(data::gKakeiboPath);
        storeCompanion(day(4, 1), 99, 1, 0);
        data::DeleteEntrySuiSub(day(4, 1), 99);
    }

    static void writeKouza(int16_t code, const std::string& name) {
        data::gKouzaBlk.Rec = data::KouzaRec{};
        data::gKouzaBlk.Rec.code = code;
        rt::StrToBytes(name, rt::Field(data::gKouzaBlk.Rec.name.data(), 20), 20);
        data::gKouzaBlk.KeyNo = 1;
        data::gKouzaBlk.DataLen = 147;
        data::WriteKouza();
        ASSERT_EQ(data::gBtrStat, 0);
    }

    // An account line as a former save left it.
    static data::SuitouLine account(int32_t date, int16_t seqNo, int16_t kind, int16_t code1,
                                    int16_t kouza, int32_t amount) {
        data::SuitouLine l = line(date, seqNo, kind, code1, amount);
        l.cashFlg = 0;
        l.kouzaFlg = 1;
        l.kouzaCode = kouza;
        return l;
    }

    // Every record of the ledger file in (date, sequence) order.
    static std::vector<Stored> storedAll() {
        namespace r = data::suitou_rec;
        std::vector<Stored> out;
        auto& blk = data::gSuitouBlk;
        blk.KeyNo = 5;
        blk.KeyBuf.clear();
        data::ReadGeSuitou();
        while (data::gBtrStat == 0) {
            const uint8_t* b = blk.Rec.data();
            out.push_back({data::getI32(b, r::kDate), data::getI16(b, r::kSeqNo), b[r::kKind],
                           data::getI16(b, r::kCode1), data::getI16(b, r::kKouzaCode),
                           data::getI32(b, r::kAmount), b[r::kCashFlg], b[r::kKouzaFlg]});
            data::ReadNxtSuitou();
        }
        return out;
    }

    static const Stored* find(const std::vector<Stored>& all, int32_t date, int32_t amount) {
        for (const Stored& s : all)
            if (s.date == date && s.amount == amount) return &s;
        return nullptr;
    }
};

// The book with a few conveniences.
struct Book : bankbook::KouzaBook {
    void load(int16_t k) { LoadKouzaMonth(k); }
    data::SuitouLine& at(int16_t i) { return mLines[static_cast<std::size_t>(i)]; }
    int16_t add(const data::SuitouLine& l) {
        mLines.resize(static_cast<std::size_t>(mLineCnt) + 2);
        mSubLines.resize(static_cast<std::size_t>(mLineCnt) + 2);
        ++mLineCnt;
        mLines[static_cast<std::size_t>(mLineCnt)] = l;
        MarkEdited();
        return mLineCnt;
    }
};

}  // namespace banktest
