// Every save path in the two states where a read, not a write, has the last
// word: nothing to write, and nothing but deletions. Each must save (no box,
// nothing left behind) and let its window go on; a save that took the status
// of its last read for a failed write kept the user in the window.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "accounts/CreMeisaiBook.h"
#include "aggregation/basSyukeiFile.h"
#include "environment/DiaryBook.h"
#include "environment/SetteBook.h"
#include "postings/JidouBook.h"
#include "postings/KyuyoSetBook.h"
#include "postings/basJidou.h"
#include "tests/accounts/RevoValues.h"
#include "tests/bankbook/BankFixture.h"

namespace savepathstest {
namespace {

struct CashBook : cashbook::SuitouBook {
    void load(int32_t day) {
        mViewMode = 0;
        LoadRange(day, day);
    }
    // 0: the window may go on.
    int16_t save() {
        MarkEdited();
        int16_t cancel = 0;
        return SuitoHozon(cancel);
    }
};

struct SavePath {
    const char* name;
    std::function<void()> seed;         // what a former save left
    std::function<bool()> nothing;      // a save with nothing to write (none: no such state)
    std::function<bool()> deletions;    // a save of deletions only
    std::function<std::size_t()> left;  // records the deletions should have taken
};

class SavePaths : public banktest::BankTest {
  protected:
    // A card paying by revolving, with its terms and no revolving purchase.
    void revolvingCard() {
        storeCard(1, 15, 2, 27);
        accounts::OpenCredit2();
        accounts::SetCredit2Vars(accounts::testing::tierTerms());
        accounts::Credit2Key.clear();
        accounts::PutKeyI16(accounts::Credit2Key, 0, 1);
        accounts::Credit2Key.setStoredKeyNumber(0);
        accounts::WriteCredit2();
        ASSERT_EQ(data::gBtrStat, 0);
        data::gCreditTbl.assign(1, data::CreditEntry{});
        data::gCreditTbl[0].code = 1;
        data::gCreditTbl[0].revoFlg = 1;
        data::gCreditTbl[0].payDay = 27;
    }
    static bool cashSave(int32_t day, bool deleteAll) {
        CashBook book;
        book.load(day);
        for (int32_t i = 1; deleteAll && i <= book.mLineCnt; ++i)
            book.mLines[static_cast<std::size_t>(i)].rowState = data::kRowDeleted;
        for (data::CreditEntry& card : data::gCreditTbl) card.revoChanged = 1;
        return book.save() == 0 && book.mChanged == 0;
    }
    static bool bankSave(int16_t month, bool deleteAll) {
        banktest::Book book;
        book.load(month);
        for (int32_t i = 1; deleteAll && i <= book.mLineCnt; ++i)
            book.at(static_cast<int16_t>(i)).rowState = data::kRowDeleted;
        book.MarkEdited();
        return book.SuitoHozon() == 0;
    }
    static std::size_t accountLines(int32_t date) {
        std::size_t n = 0;
        for (const banktest::Stored& s : storedAll()) n += s.date == date && s.kouzaFlg == 1;
        return n;
    }
    static postings::KyuyoSetBook::SaveResult slipSetUp(int16_t earner, bool deleteAll) {
        postings::KyuyoSetBook book;
        book.SubKoumokuRead(earner, 0);
        for (int16_t type = 0; deleteAll && type < postings::kKyuyoItemTypes; ++type)
            for (int16_t i = 1; i <= book.mKoumokuCnt[static_cast<std::size_t>(type)]; ++i)
                book.koumoku(type, i).deleted = 1;
        return book.StoreKyuyoSet(earner, 0, 0);
    }
    static void putEarner(int16_t code, bool withRow) {
        data::KyuyoBuf r{};
        data::putI16(r.data(), 2, code);
        data::putText(r.data(), 6, 20, "花子");
        ASSERT_FALSE(data::WriteKyuyo(r).failed());
        if (!withRow) return;
        r = {};
        data::putI16(r.data(), 0, 1);
        data::putI16(r.data(), 2, code);
        data::putI16(r.data(), 9, 1);
        data::putI16(r.data(), 13, 1);
        ASSERT_FALSE(data::WriteKyuyo(r).failed());
    }
    static std::size_t slipRows(int16_t earner) {
        postings::KyuyoSetBook book;
        book.SubKoumokuRead(earner, 0);
        std::size_t n = 0;
        for (int16_t type = 0; type < postings::kKyuyoItemTypes; ++type)
            n += static_cast<std::size_t>(book.mKoumokuCnt[static_cast<std::size_t>(type)]);
        return n;
    }
    static std::size_t savedItems() {
        std::size_t n = 0;
        for (const aggregation::SyukeiRec& r : aggregation::ReadSavedYear()) n += r.code1 != 0;
        return n;
    }
    static bool saveYear(int16_t items) {
        std::vector<aggregation::HimokuItem> list(2);
        list[1].kind = 1;
        list[1].code1 = 3;
        return aggregation::SubSyukeiHozon(1, list, {0, 0, 0, 700}, items, items * 700);
    }
    // The statement of card 1 for the month paid on due.
    static bool statementSave(int32_t due, bool deleteAll) {
        accounts::CreMeisaiBook book;
        book.SetData(1, "BANK", due);
        book.Load(false);
        for (int line = 1; deleteAll && line <= book.lineCount(); ++line) book.DeleteLine(line);
        int32_t total = 0;
        std::vector<int32_t> perCat;
        return book.Save(false, total, perCat);
    }
    // An automatic entry that posts nothing this year.
    static void putEntry(int16_t code) {
        data::JidouRec& e = postings::gJidou();
        e = data::JidouRec{};
        e.code = code;
        e.b0 = 1;
        e.w5 = 3;
        data::SetCodeKey(data::gJidouBlk, 0, code);
        ASSERT_FALSE(data::WriteJidou().failed());
    }
    static bool deleteEntry(int16_t code) {
        postings::JidouBook book;
        std::vector<int16_t> removed;
        return book.ShowStoredEntry(code) && book.DeleteJidouEntry(code, removed);
    }
    static std::size_t entries() {
        std::size_t n = 0;
        for (data::ReadFstJidou(); data::gBtrStat == 0; data::ReadNxtJidou()) ++n;
        return n;
    }
    static std::vector<environment::SetteItem> dustItems() {
        return std::vector<environment::SetteItem>(4);
    }
};

TEST_F(SavePaths, NothingToWriteAndOnlyDeletionsSave) {
    const int32_t cashDay = day(5, 10);
    const int32_t emptyDay = day(5, 11);
    const int32_t cardDay = day(6, 10);
    const int32_t bankDay = day(7, 3);
    const int32_t diaryDay = day(8, 1);
    environment::OpenDust1();
    environment::OpenDust2();
    data::OpenKyuyo();
    data::OpenJidou();

    const SavePath paths[] = {
        {"現金出納帳", [&] { store(line(cashDay, 1, 1, 3, 100)); },
         [&] { return cashSave(emptyDay, false); }, [&] { return cashSave(cashDay, true); },
         [&] { return storedDay(cashDay).size(); }},
        {"現金出納帳（リボ払いのカード）",
         [&] {
             revolvingCard();
             store(line(cardDay, 1, 1, 3, 5000, 1));
             storeInstalment(cardDay, 1, 1, day(7, 27), 5000, 1, 1);
         },
         [&] { return cashSave(emptyDay, false); }, [&] { return cashSave(cardDay, true); },
         [&] { return storedDay(cardDay).size() + instalments(cardDay, 1).size(); }},
        {"カード明細", [&] { storeInstalment(day(6, 5), 3, 1, day(8, 27), 3000, 1, 1); },
         [&] { return statementSave(day(9, 27), false); },
         [&] { return statementSave(day(8, 27), true); },
         [&] { return instalments(day(6, 5), 3).size(); }},
        {"口座・通帳", [&] { store(account(bankDay, 1, 1, 3, 1, 800)); },
         [&] { return bankSave(5, false); }, [&] { return bankSave(4, true); },
         [&] { return accountLines(bankDay); }},
        {"自動記入", [&] { putEntry(1); }, nullptr, [&] { return deleteEntry(1); },
         [&] { return entries(); }},
        {"給与明細の設定",
         [&] {
             putEarner(1, true);
             putEarner(2, false);
         },
         [&] { return slipSetUp(2, false) == postings::KyuyoSetBook::SaveResult::Saved; },
         [&] { return slipSetUp(1, true) == postings::KyuyoSetBook::SaveResult::Saved; },
         [&] { return slipRows(1); }},
        {"環境家計簿",
         [&] {
             environment::DiaryDay stored;
             stored.small = 3;
             stored.items.push_back({"粗大ごみ", ""});
             ASSERT_TRUE(environment::WriteDiaryDay(diaryDay, stored, {}));
         },
         [&] { return environment::WriteDiaryDay(diaryDay + 1, {}, {}); },
         [&] { return environment::WriteDiaryDay(diaryDay, {}, {}); },
         [&] {
             const environment::DiaryDay d = environment::ReadDiaryDay(diaryDay, {});
             return static_cast<std::size_t>(d.small) + d.items.size();
         }},
        {"環境集計の設定",
         [&] {
             environment::SetteItem bought;
             bought.Name = "ペットボトル";
             bought.Code1 = 3;
             ASSERT_TRUE(environment::SaveSetteItems(dustItems(), {{}, bought}));
         },
         [&] { return environment::SaveSetteItems(dustItems(), {}); },
         [&] {
             std::vector<environment::SetteItem> dust, buy;
             environment::ReadSetteItems(dust, buy);
             for (environment::SetteItem& item : buy) item.State = environment::kSetteDeleted;
             return environment::SaveSetteItems(dust, buy);
         },
         [&] {
             std::vector<environment::SetteItem> dust, buy;
             environment::ReadSetteItems(dust, buy);
             return buy.empty() ? std::size_t{0} : buy.size() - 1;
         }},
        {"年集計", [&] { ASSERT_TRUE(saveYear(1)); }, [&] { return saveYear(0); },
         [&] { return saveYear(0); }, [&] { return savedItems(); }},
    };
    for (const SavePath& path : paths) {
        SCOPED_TRACE(path.name);
        path.seed();
        if (HasFatalFailure()) return;
        if (path.nothing) {
            EXPECT_TRUE(path.nothing()) << "nothing to write";
        }
        EXPECT_TRUE(path.deletions()) << "only deletions";
        EXPECT_EQ(path.left(), 0u);
        EXPECT_EQ(driver.shownBoxes().size(), 0u);
    }
    data::CloseKyuyo();
    data::CloseJidou();
    environment::CloseDust1();
    environment::CloseDust2();
}

}  // namespace
}  // namespace savepathstest
