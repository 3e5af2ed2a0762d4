// Lines another window posts while a book is open: the book's save leaves
// them on file, and the cash book shows them once the settings hub it opened
// them from closes.
#include <gtest/gtest.h>

#include <functional>

#include "cashbook/SuitouBook.h"
#include "postings/basJidou.h"
#include "tests/bankbook/BankFixture.h"

namespace banktest {
namespace {

// The cash book without its window; its grid shows the lines in index order.
struct CashBook : cashbook::SuitouBook {
    void load(int32_t first, int32_t last) {
        mViewMode = 0;
        LoadRange(first, last);
    }
    data::SuitouLine& at(int32_t i) { return mLines[static_cast<std::size_t>(i)]; }
    int16_t save() {
        MarkEdited();
        int16_t cancel = 0;
        return SuitoHozon(cancel);
    }
};

// Every stored line, posted or not: (date, sequence, automatic-entry flag).
struct Posted {
    int32_t date;
    int16_t seqNo;
    int16_t amount;
    bool operator==(const Posted&) const = default;
};

std::vector<Posted> automaticLines() {
    std::vector<Posted> out;
    auto& blk = data::gSuitouBlk;
    blk.KeyNo = 5;
    blk.KeyBuf.clear();
    for (data::ReadGeSuitou(); data::gBtrStat == 0; data::ReadNxtSuitou()) {
        const uint8_t* r = blk.Rec.data();
        if (r[data::suitou_rec::kJidouFlg] != 1) continue;
        out.push_back({data::getI32(r, data::suitou_rec::kDate),
                       data::getI16(r, data::suitou_rec::kSeqNo),
                       static_cast<int16_t>(data::getI32(r, data::suitou_rec::kAmount))});
    }
    return out;
}

// An automatic entry as the automatic-entry window registers and posts it:
// the tenth of every month from April, 4,500 yen.
void postAutomaticEntry(int16_t kind, int16_t code1, int16_t kouza) {
    data::JidouRec& e = postings::gJidou();
    e = data::JidouRec{};
    e.code = 12;
    e.b0 = kind;
    e.w5 = code1;
    e.w3 = 2;
    e.w7 = kouza;
    e.d31 = 4500;
    e.d17 = 1;
    e.b39 = 10;
    e.b40 = 4;
    data::putText(e.bikou.data(), 0, 30, "家賃");
    data::OpenJidou();
    data::OpenTani();
    int32_t start = data::gStartDate;
    ASSERT_FALSE(postings::SubJidouKinyu(start).failed());
}

class PostedMeanwhileTest : public BankTest {};

TEST_F(PostedMeanwhileTest, ABooksSaveKeepsWhatWasPostedWhileItWasOpen) {
    struct Case {
        const char* what;
        bool cashBook;  // else the bank book
        std::function<void()> post;
    } cases[] = {
        {"a cash automatic entry, cash book", true, [] { postAutomaticEntry(1, 3, 0); }},
        {"an account automatic entry, bank book", false, [] { postAutomaticEntry(1, 3, 1); }},
        {"a deposit from cash, cash book", true, [] { postAutomaticEntry(2, 1, 1); }},
        {"a deposit from cash, bank book", false, [] { postAutomaticEntry(2, 1, 1); }},
        {"a transfer between accounts, bank book", false, [] { postAutomaticEntry(2, 5, 2); }},
    };
    const data::KikanRec& april = data::gKikanTbl[0];
    int16_t own = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The book's own line, a day of late April of its own, loaded before
        // the posting (which lands on the tenth).
        data::SuitouLine mine = cashtest::CashTest::line(april.first + 19 + own++, 1, 1, 3, 700);
        if (!c.cashBook) {
            mine.kouzaCode = 1;
            mine.cashFlg = 0;
            mine.kouzaFlg = 1;
        }
        store(mine);
        CashBook cash;
        Book bank;
        if (c.cashBook) {
            cash.load(april.first, april.last);
        } else {
            bank.load(1);
        }
        c.post();
        const std::vector<Posted> posted = automaticLines();
        ASSERT_FALSE(posted.empty());

        // The book changes its own line and saves.
        if (c.cashBook) {
            for (int32_t i = 1; i <= cash.mLineCnt; ++i)
                if (cash.at(i).date == mine.date) cash.at(i).amount = 800;
            EXPECT_EQ(cash.save(), 0);
        } else {
            for (int32_t i = 1; i <= bank.mLineCnt; ++i)
                if (bank.at(i).date == mine.date && bank.at(i).seqNo == 1) bank.at(i).amount = 800;
            bank.MarkEdited();
            EXPECT_EQ(bank.SuitoHozon(), 0);
        }
        EXPECT_EQ(automaticLines(), posted) << "a save deleted lines its book never showed";
        // A second save, as the book's next leaving would do, keeps them too.
        if (c.cashBook) {
            EXPECT_EQ(cash.save(), 0);
        } else {
            bank.MarkEdited();
            EXPECT_EQ(bank.SuitoHozon(), 0);
        }
        EXPECT_EQ(automaticLines(), posted);
        // What the book deleted in memory still leaves the file, though.
        if (c.cashBook) {
            for (int32_t i = 1; i <= cash.mLineCnt; ++i)
                if (cash.at(i).date == mine.date) cash.at(i).rowState = data::kRowDeleted;
            EXPECT_EQ(cash.save(), 0);
        } else {
            for (int32_t i = 1; i <= bank.mLineCnt; ++i)
                if (bank.at(i).date == mine.date && bank.at(i).seqNo == 1)
                    bank.at(i).rowState = data::kRowDeleted;
            bank.MarkEdited();
            EXPECT_EQ(bank.SuitoHozon(), 0);
        }
        for (const Stored& s : storedAll()) EXPECT_NE(s.date, mine.date);
        EXPECT_EQ(automaticLines(), posted);
    }
}

}  // namespace
}  // namespace banktest
