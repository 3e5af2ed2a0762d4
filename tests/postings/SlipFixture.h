#pragma once
// A ledger folder with fiscal year 2002 open and its salary files, earners
// and slip layouts stored directly, and the ledger's salary lines read back.
#include <algorithm>
#include <string>
#include <vector>

#include <memory>
#include "categories/basHimoku.h"
#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basSuitou.h"
#include "data/basSuitouFile.h"
#include "data/basViewState.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"
#include "platform/forms/ComplexInput.h"
#include "postings/KyuyoBook.h"
#include "postings/KyuyoKingakuRec.h"
#include "postings/KyuyoNameBook.h"
#include "postings/frmKyuyo.h"
#include "shell/Notify.h"
#include "shell/basIni.h"
#include "shell/basKakeiOpen.h"
#include "shell/basString.h"
#include "shell/frmNumpad.h"
#include "tests/data/LedgerFixture.h"

namespace slipstest {

namespace k = data::kyuyo_rec;
namespace r = data::suitou_rec;

struct Line {
    int32_t date = 0;
    int16_t seqNo = 0;
    int16_t code1 = 0;
    int16_t code2 = 0;
    int16_t kouza = 0;
    int16_t source = 0;
    int32_t amount = 0;
    int16_t cashFlg = 0;
    int16_t kouzaFlg = 0;
    int16_t kyuyoFlg = 0;
    bool operator==(const Line&) const = default;
};

// The slip's screenless book, its items in reach of the tests.
class Book : public postings::KyuyoBook {
  public:
    using KyuyoBook::mItems;
};

class SlipTest : public datatest::LedgerTest {
  protected:
    explicit SlipTest(int startDay = 1) {
        data::gNendo = 2002;
        data::SetStartGlobals(2002, 4, static_cast<int16_t>(startDay));
        data::gDayMaxNo = {};
        shell::ResetNotify();
        shell::gSuitouIni = data::gKakeiboPath + "suitou.ini";
        shell::gKakeiboName = "テスト家計簿";
        categories::OpenHimoku(data::gKakeiboPath);
        data::OpenKouza();
        data::OpenSuitou();
        data::OpenBunkatu();
        data::OpenKyuyo();
        data::OpenKyuyoKingaku();
    }
    ~SlipTest() override {
        categories::CloseHimoku();
        shell::ResetNotify();
    }

    // An earner with its two categories, as the names window makes them.
    static void addEarner(int16_t code, const std::string& name, int16_t kouza = 0) {
        data::KyuyoBuf rec{};
        data::putI16(rec.data(), k::kKind, 0);
        data::putI16(rec.data(), k::kNameCode, code);
        data::putI16(rec.data(), k::kPayKouza, kouza);
        shell::StrToBytes(name, rt::Field(rec.data() + k::kName, k::kTextLen), k::kTextLen);
        data::gKyuyoBlk.KeyNo = 0;
        data::WriteKyuyo(rec);
        ASSERT_EQ(data::gBtrStat, 0);
        postings::SetKyuyoHimoku(name, name);
    }
    // A slip row: item type 0 income, 1 deduction, 2 bank deposit.
    static void addRow(int16_t code, int16_t slipKind, int16_t itemNo, int16_t type, int16_t code1,
                       int16_t kouza = 0) {
        data::KyuyoBuf rec{};
        data::putI16(rec.data(), k::kKind, 1);
        data::putI16(rec.data(), k::kNameCode, code);
        rec[k::kItemType] = static_cast<uint8_t>(type);
        data::putI16(rec.data(), k::kCode1, code1);
        data::putI16(rec.data(), k::kItemKouza, kouza);
        data::putI16(rec.data(), k::kItemNo, itemNo);
        data::putI16(rec.data(), k::kSlipKind, slipKind);
        data::gKyuyoBlk.KeyNo = 0;
        data::WriteKyuyo(rec);
        ASSERT_EQ(data::gBtrStat, 0);
    }
    static void addKouza(int16_t code, const std::string& name) {
        auto& blk = data::gKouzaBlk;
        blk.Rec = {};
        blk.Rec.kind = 1;
        blk.Rec.code = code;
        shell::StrToBytes(name, rt::Field(blk.Rec.name), 20);
        blk.KeyNo = 0;
        data::WriteKouza();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    // A line of the household's own on the date.
    static void addOwnLine(int32_t date, int16_t seqNo, int32_t amount) {
        data::SuitouLine l;
        l.date = date;
        l.seqNo = seqNo;
        l.kind = 1;
        l.code1 = 3;
        l.amount = amount;
        l.cashFlg = 1;
        l.unit = std::string(data::kUnitLen, ' ');
        l.bikou = std::string(data::kBikouLen, ' ');
        data::gSuitouBlk.KeyNo = 0;
        data::WriteSuitou(l);
        ASSERT_EQ(data::gBtrStat, 0);
    }

    static categories::HimokuRec category(const std::string& earner, int16_t payKind) {
        categories::HimokuRec rec;
        EXPECT_TRUE(postings::ReadKyuyoHimoku(earner, payKind, rec)) << earner;
        return rec;
    }

    // Every line of the open ledger file in (date, sequence) order.
    static std::vector<Line> ledger() {
        std::vector<Line> out;
        auto& blk = data::gSuitouBlk;
        blk.KeyNo = 0;
        blk.KeyBuf.clear();
        for (data::ReadGeSuitou(); data::gBtrStat == 0; data::ReadNxtSuitou()) {
            const auto* b = blk.Rec.data();
            out.push_back({data::getI32(b, r::kDate), data::getI16(b, r::kSeqNo),
                           data::getI16(b, r::kCode1), data::getI16(b, r::kCode2),
                           data::getI16(b, r::kKouzaCode), data::getI16(b, r::kSourceCode),
                           data::getI32(b, r::kAmount), b[r::kCashFlg], b[r::kKouzaFlg],
                           b[r::kKyuyoFlg]});
        }
        std::sort(out.begin(), out.end(), [](const Line& a, const Line& b) {
            return a.date != b.date ? a.date < b.date : a.seqNo < b.seqNo;
        });
        return out;
    }

    // The records of a month of "kyuyo<yy>.dat" in key order.
    static std::vector<postings::KyuyoKingakuRec> amounts(int16_t payKind, int16_t code,
                                                          int16_t month) {
        std::vector<postings::KyuyoKingakuRec> out;
        postings::KyuyoKingakuRec key;
        key.payKind = payKind;
        key.nameCode = code;
        key.month = month;
        postings::SetKyuyoKingakuKey(postings::kKyuyoKinMonthKey, key);
        data::KyuyoBuf buf{};
        for (data::ReadEqKyuyoKingaku(buf); data::gBtrStat == 0; data::ReadNxtKyuyoKingaku(buf)) {
            const auto rec = postings::UnpackKyuyoKingaku(buf);
            if (rec.payKind != payKind || rec.nameCode != code || rec.month != month) break;
            out.push_back(rec);
        }
        return out;
    }

    static int32_t date(int y, int m, int d) { return rt::DateSerial(y, m, d); }
};

// The slip window on a ledger with two earners; 花子 has a slip of three
// items stored for May 2002, paid on the 25th.
class SlipWindowFixture : public SlipTest {
  protected:
    SlipWindowFixture() {
        addKouza(6, "積立口座");
        addEarner(1, "花子");
        addEarner(2, "太郎");
        addRow(1, 0, 1, 0, 1);     // 給与
        addRow(1, 0, 2, 1, 9);     // a deduction without a category
        addRow(1, 0, 3, 2, 1, 6);  // 口座預入れ into 積立口座
        postings::KyuyoHozonRecords(0, 1, 5, 0, date(2002, 5, 25),
                                    {{1, 250000}, {2, 30000}, {3, 50000}});
        data::SetFrYear(2002);
        data::SetFrMonth(5);
    }
    ~SlipWindowFixture() override {
        if (view && view->loaded()) {
            if (view->HenkouFlg() == 1) driver.expectBox(7);  // unsaved amounts are dropped
            view->unload();
        }
        if (shell::theNumpad().loaded()) shell::theNumpad().unload();
    }
    postings::frmKyuyo& open(bool calculator = false) {
        shell::SetIniDentaku(calculator ? "1" : "0");
        view = std::make_unique<postings::frmKyuyo>();
        view->show(forms::kModeless);
        return *view;
    }
    // Types into the amount cell of the item's row and ends with Enter. A
    // double click starts the input on the cell that is current already.
    void enter(postings::frmKyuyo& f, int16_t grid, int32_t row, const std::string& keys) {
        forms::FlexGrid& g = f.grdKyuyo(grid);
        ASSERT_TRUE(forms::input::gridDblClick(g, row, grid == 2 ? 2 : 1));
        ASSERT_TRUE(g.isEditing());
        driver.type(g, keys);
        driver.key(g, forms::kKeyReturn);
    }
    std::vector<int32_t> shownAmounts(postings::frmKyuyo& f) {
        std::vector<int32_t> out;
        for (const auto& item : f.Items()) out.push_back(item.amount);
        return out;
    }

    std::unique_ptr<postings::frmKyuyo> view;
};

}  // namespace slipstest
