// The checker against one inconsistency at a time, planted through the record
// layer in a small ledger the program's own books made: a cash line, two card
// purchases, an automatic entry's lines and a posted salary slip. A kind
// whose counterpart on file proves it is named. A kind that ordinary use
// leaves (a posting deleted in the books, a slip stored again and not
// posted, a retyped automatic line, a statement's correction) is whole: the
// table makes the same ledger that way too and compares the files, so no
// rule could name the planting without naming the user. A folder with no
// ledger is a finding.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "accounts/CreMeisaiBook.h"
#include "bankbook/KouzaBook.h"
#include "data/RecBytes.h"
#include "data/basHoliday.h"
#include "data/basKikan.h"
#include "postings/JidouBook.h"
#include "postings/KyuyoBook.h"
#include "postings/KyuyoKingakuRec.h"
#include "postings/KyuyoNameBook.h"
#include "tests/cashbook/CashFixture.h"
#include "tests/support/LedgerCheck.h"

namespace cashtest {
namespace plantedtest {
namespace {

constexpr int16_t kCard = 1;
constexpr int16_t kAccount = 1;     // the card's debit account
constexpr int16_t kPayAccount = 2;  // the salary's deposits go here
constexpr int16_t kEarner = 1;
constexpr int16_t kFood = 1;  // expense 費目 of every purchase

class LedgerCheckPlanted : public CashTest {
  protected:
    ~LedgerCheckPlanted() override {
        data::CloseKyuyo();
        data::CloseKyuyoKingaku();
        data::CloseJidou();
    }

    // A book of the cash lines of one day, saved as the window saves.
    struct Book : cashbook::SuitouBook {
        explicit Book(int32_t date) {
            mViewMode = 0;
            LoadRange(date, date);
        }
        bool save() {
            MarkEdited();
            int16_t cancel = 0;
            return SuitoHozon(cancel) == 0 && !mSaveFailed;
        }
    };

    // The purchases: one in June paid with July's bill, one in March paid
    // with the bill of April, in the year after.
    static int32_t june() { return day(6, 10); }
    static int32_t march() { return day(3, 10); }

    static int32_t business(int32_t date) {
        return data::FncHolidayShift(static_cast<int16_t>(rt::Year(date)),
                                     static_cast<int16_t>(rt::Month(date)),
                                     static_cast<int16_t>(rt::Day(date)), 0);
    }

    static void storeAccount(int16_t code) {
        data::gKouzaBlk.Rec = data::KouzaRec{};
        data::gKouzaBlk.Rec.code = code;
        data::gKouzaBlk.KeyNo = 1;
        data::gKouzaBlk.DataLen = 147;
        ASSERT_FALSE(data::WriteKouza().failed());
    }

    // 花子, paid in cash: an income item, a deduction and a deposit into the
    // pay account, with her salary categories.
    static void storeEarner() {
        namespace k = data::kyuyo_rec;
        data::KyuyoBuf rec{};
        data::putI16(rec.data(), k::kKind, 0);
        data::putI16(rec.data(), k::kNameCode, kEarner);
        rt::StrToBytes("花子", rt::Field(rec.data() + k::kName, k::kTextLen), k::kTextLen);
        data::gKyuyoBlk.KeyNo = 0;
        ASSERT_FALSE(data::WriteKyuyo(rec).failed());
        const int16_t rows[3][2] = {{1, 0}, {2, 1}, {3, 2}};  // item, type
        for (const auto& row : rows) {
            rec = {};
            data::putI16(rec.data(), k::kKind, 1);
            data::putI16(rec.data(), k::kNameCode, kEarner);
            rec[k::kItemType] = static_cast<uint8_t>(row[1]);
            data::putI16(rec.data(), k::kCode1, 1);
            data::putI16(rec.data(), k::kItemKouza, row[1] == 2 ? kPayAccount : int16_t{0});
            data::putI16(rec.data(), k::kItemNo, row[0]);
            data::putI16(rec.data(), k::kSlipKind, 0);
            data::gKyuyoBlk.KeyNo = 0;
            ASSERT_FALSE(data::WriteKyuyo(rec).failed());
        }
        postings::SetKyuyoHimoku("花子", "花子");
    }

    static void loadCards() {
        data::OpenHimokuOfLedger();
        int16_t n = 0;
        data::ReadCreditTbl(data::gCreditTbl, n);
        data::gCreditCnt = n;
    }

    // A card purchase of 3,000 paid at once, as the cash book stores it.
    static void buy(int32_t date) {
        Book book(date);
        const int32_t i = book.AppendLine();
        data::SuitouLine& l = book.mLines[static_cast<std::size_t>(i)];
        l = line(date, 0, 1, kFood, 3000, kCard);
        book.AddCardPayment(l);
        ASSERT_TRUE(book.save());
    }

    // 花子's salary slip of a month stored (登録) with the income given and,
    // when post, posted (出納帳へ転記) on the 25th.
    static void slip(int16_t month, int32_t income, bool post) {
        postings::KyuyoBook book;
        book.SetSlipOwner(kEarner, "花子", 0, 0);
        book.ReadLayout();
        book.SetAmount(0, income);
        book.SetAmount(1, 20000);
        book.SetAmount(2, 30000);
        ASSERT_TRUE(book.KyuyoHozon(postings::kPaySalary, month, 25));
        if (post) {
            ASSERT_TRUE(book.KyuyoTenki(postings::kPaySalary, month, 25));
        }
    }

    // The ledger every case starts from, each record written by the
    // program's own code.
    void makeLedger() {
        storeHimoku(1, kFood, "食費", 1);
        storeAccount(kAccount);
        storeAccount(kPayAccount);
        storeCard(kCard, 15, 2, 27, kAccount);
        loadCards();
        data::OpenKyuyo();
        data::OpenKyuyoKingaku();
        data::OpenJidou();
        storeEarner();
        {
            Book book(day(6, 5));
            const int32_t i = book.AppendLine();
            book.mLines[static_cast<std::size_t>(i)] = line(day(6, 5), 0, 1, kFood, 800);
            ASSERT_TRUE(book.save());
        }
        buy(june());
        buy(march());
        // Entry 1: 1,500 of food in cash on the 10th of every month from June.
        postings::JidouBook entry;
        entry.mKind = 1;
        entry.mCode1 = kFood;
        postings::JidouInput in;
        in.day = 10;
        in.startMonth = 6;
        in.kouza = 0;
        in.amount = "1500";
        ASSERT_EQ(entry.SaveJidou(in, 0).outcome, postings::JidouBook::Outcome::Added);
        // May's: net pay 150,000 in cash and the deposit of 30,000.
        slip(5, 200000, true);
    }

    // The stored line of (date, sequence number), or of the n-th line of the
    // day that f picks, changed in place through the record layer.
    static void change(int32_t date, const std::function<bool(const data::SuitouLine&)>& which,
                       const std::function<void(data::SuitouLine&)>& f) {
        for (const data::SuitouLine& l : testsupport::ReadLedgerContents().lines) {
            if (l.date != date || !which(l)) continue;
            data::gSuitouBlk.KeyNo = 5;
            data::gSuitouBlk.KeyBuf.clear();
            data::putI32(data::gSuitouBlk.KeyBuf.data(), 0, l.date);
            data::putI16(data::gSuitouBlk.KeyBuf.data(), 4, l.seqNo);
            data::ReadEqSuitou();
            ASSERT_EQ(data::gBtrStat, 0);
            data::SuitouLine stored;
            data::ClearSuitouLine(stored);
            data::SuitouRecToLine(data::gSuitouBlk.Rec, stored);
            ASSERT_FALSE(data::DeleteSuitou().failed());
            if (!f) return;  // no change: taken away
            f(stored);
            store(stored);
            return;
        }
        FAIL() << "no such line on " << rt::Year(date) << "/" << rt::Month(date) << "/"
               << rt::Day(date);
    }
    static bool purchase(const data::SuitouLine& l) { return l.creditCode == kCard; }
    static bool automatic(const data::SuitouLine& l) { return l.jidouFlg == 1; }
    static bool netPay(const data::SuitouLine& l) { return l.kyuyoFlg == 1 && l.cashFlg == 1; }
    static bool posted(const data::SuitouLine& l) { return l.kyuyoFlg == 1; }
    static bool typed(const data::SuitouLine& l) { return l.jidouFlg == 0 && l.creditCode == 0; }

    static void takeAwaySlips() {
        data::OpenKyuyoKingaku();
        for (const int16_t item : {0, 1, 2, 3}) {
            postings::KyuyoKingakuRec key;
            key.payKind = postings::kPaySalary;
            key.nameCode = kEarner;
            key.month = 5;
            key.itemNo = item;
            postings::SetKyuyoKingakuKey(postings::kKyuyoKinItemKey, key);
            data::KyuyoBuf rec{};
            data::ReadEqKyuyoKingaku(rec);
            ASSERT_EQ(data::gBtrStat, 0) << "item " << item;
            ASSERT_FALSE(data::DeleteKyuyoKingaku().failed());
        }
    }
    static void takeAwayEntry() {
        data::OpenJidou();
        data::gJidouBlk.KeyNo = 0;
        data::gJidouBlk.KeyBuf.clear();
        data::putI16(data::gJidouBlk.KeyBuf.data(), 0, 1);
        data::ReadEqJidou();
        ASSERT_EQ(data::gBtrStat, 0);
        ASSERT_FALSE(data::DeleteJidou().failed());
    }

    // July's bill's statement, its instalment of the June purchase
    // corrected to amount.
    static void statement(const std::string& amount) {
        accounts::CreMeisaiBook book;
        book.SetData(kCard, "普通", business(day(7, 27)));
        book.Load(false);
        ASSERT_EQ(book.lineCount(), 1);
        book.ApplyCell(1, accounts::kMeisaiAmount, amount);
        int32_t total = 0;
        std::vector<int32_t> perCategory;
        ASSERT_TRUE(book.Save(false, total, perCategory));
    }

    // The automatic line of July retyped in the cash book.
    static void retype(int32_t amount) {
        Book book(day(7, 10));
        bool found = false;
        for (int32_t i = 1; i <= book.mLineCnt; ++i) {
            data::SuitouLine& l = book.mLines[static_cast<std::size_t>(i)];
            if (l.jidouFlg != 1) continue;
            l.amount = amount;
            l.rowState = 1;
            found = true;
        }
        ASSERT_TRUE(found);
        ASSERT_TRUE(book.save());
    }

    static void closeEverything() {
        shell::CloseAllFiles();
        closeAll();
        environment::CloseSuiSub();
        accounts::CloseSuiRev();
        accounts::CloseRevo();
        data::CloseKyuyoKingaku();
        data::CloseKyuyo();
        data::CloseJidou();
        categories::CloseHimoku();
    }
    // The purchase of June retyped in the cash book, as the amount cell
    // does it: its plan follows the new amount.
    static void retypePurchase(int32_t amount) {
        Book book(june());
        for (int32_t i = 1; i <= book.mLineCnt; ++i) {
            data::SuitouLine& l = book.mLines[static_cast<std::size_t>(i)];
            if (l.creditCode != kCard) continue;
            const cashbook::SuitouBook::LinePlan before = book.PlanOfLine(i);
            l.amount = amount;
            l.rowState = 1;
            EXPECT_EQ(book.FollowLinePlan(i, before), nullptr);
        }
        ASSERT_TRUE(book.save());
    }

    // May's posting taken away by the books' row deletion: the net pay in
    // the cash book, the deposit in the bank book.
    static void deletePosting() {
        {
            Book book(day(5, 25));
            for (int32_t i = 1; i <= book.mLineCnt; ++i) {
                data::SuitouLine& l = book.mLines[static_cast<std::size_t>(i)];
                if (l.kyuyoFlg == 1) l.rowState = data::kRowDeleted;
            }
            ASSERT_TRUE(book.save());
        }
        data::gKouzaTbl = {data::KouzaEntry{0, "普通", kAccount, 0, 0},
                           data::KouzaEntry{0, "給与", kPayAccount, 0, 0}};
        data::gKouzaCnt = 2;
        data::CalcKikanTable(data::gStartDate, data::gKikanTbl);
        bankbook::KouzaBook book;
        book.LoadKouzaMonth(2);  // May
        bool found = false;
        for (int32_t i = 1; i <= book.mLineCnt; ++i) {
            data::SuitouLine& l = book.mLines[static_cast<std::size_t>(i)];
            if (l.kyuyoFlg != 1) continue;
            l.rowState = data::kRowDeleted;
            found = true;
        }
        ASSERT_TRUE(found);
        book.MarkEdited();
        ASSERT_EQ(book.SuitoHozon(), 0);
    }

    // What the planted ledger and the ordinary use are compared by: every
    // line, instalment and slip record, the lines without their sequence
    // numbers (which a second posting moves on).
    static std::vector<std::string> files() {
        const testsupport::LedgerContents c = testsupport::ReadLedgerContents();
        std::vector<std::string> out;
        for (const data::SuitouLine& l : c.lines) {
            std::ostringstream s;
            s << "line " << l.date << ' ' << l.kind << ' ' << l.code1 << '/' << l.code2 << '/'
              << l.code3 << " card " << l.creditCode << " account " << l.kouzaCode << " source "
              << l.sourceCode << " amount " << l.amount << " flags " << l.cashFlg << l.kouzaFlg
              << l.jidouFlg << l.kyuyoFlg << l.revoFlg;
            out.push_back(s.str());
        }
        for (const data::BunkatRec& r : c.instalments) {
            std::ostringstream s;
            s << "instalment " << r.useDate << ' ' << r.kind << ' ' << r.code1 << " card " << r.card
              << " due " << r.dueDate << " amount " << r.amount << ' ' << r.no << '/' << r.count;
            out.push_back(s.str());
        }
        for (const data::KyuyoBuf& b : c.slipAmounts) {
            const postings::KyuyoKingakuRec r = postings::UnpackKyuyoKingaku(b);
            std::ostringstream s;
            s << "slip " << r.payKind << ' ' << r.nameCode << ' ' << r.month << ' ' << r.itemNo
              << ' ' << r.slipKind << ' ' << r.payDate << ' ' << r.amount;
            out.push_back(s.str());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    void fresh() {
        closeEverything();
        std::filesystem::remove_all(data::gKakeiboPath);
        std::filesystem::create_directories(data::gKakeiboPath);
        data::gDayMaxNo = {};
        testsupport::OpenCashBookFiles();
        accounts::OpenSuiRev();
    }
};

TEST_F(LedgerCheckPlanted, EveryKindWithACounterpartIsNamedAndOrdinaryUseIsWhole) {
    const struct Case {
        const char* what;
        std::function<void()> plant;
        const char* named;  // nullptr: whole
        // The ordinary use that leaves the same files, when there is one.
        std::function<void()> ordinary = nullptr;
    } cases[] = {
        {"the ledger as its books made it", [] {}, nullptr},
        // Kinds a counterpart on file proves.
        {"a card purchase taken away with its instalment left",
         [] { change(june(), purchase, nullptr); }, ": instalment 1 of card 1 hangs on no line"},
        {"a card purchase made a cash line with its instalment left",
         [] { change(june(), purchase, [](data::SuitouLine& l) { l.creditCode = 0; }); },
         ": a line without a card purchase has 1 instalment record(s)"},
        {"an automatic entry taken away with its lines left", [] { takeAwayEntry(); },
         ": a line of automatic entry 1, which is not on file"},
        {"a salary slip taken away with its posting left", [] { takeAwaySlips(); },
         ": a salary posting of earner 1 has no stored slip for its month"},
        // A purchase none of whose instalments a statement can show is as
        // its plan left it.
        {"a purchase paid after the year grown tenfold with its instalment left",
         [] { change(march(), purchase, [](data::SuitouLine& l) { l.amount *= 10; }); },
         ": the instalments add up to 3000, the line says 30000"},
        // Kinds ordinary use leaves in the same files: whole, as that use is.
        {"a salary slip without its posting",
         [] {
             change(day(5, 25), posted, nullptr);  // the net pay
             change(day(5, 25), posted, nullptr);  // the deposit
         },
         nullptr, [] { deletePosting(); }},
        {"a posting unequal to its slip's net pay",
         [] { change(day(5, 25), netPay, [](data::SuitouLine& l) { l.amount = 160000; }); },
         nullptr,
         [this] {
             driver.expectBox(6, "既に転記されています。上書きしますか？");
             slip(5, 210000, true);   // posted again: net pay 160,000
             slip(5, 200000, false);  // stored back, not posted
         }},
        {"an automatic line of another amount than its entry's",
         [] { change(day(7, 10), automatic, [](data::SuitouLine& l) { l.amount = 1800; }); },
         nullptr, [] { retype(1800); }},
        {"a purchase paid in the year grown tenfold with its instalment left",
         [] { change(june(), purchase, [](data::SuitouLine& l) { l.amount *= 10; }); }, nullptr,
         [] {
             retypePurchase(30000);  // its plan follows: one instalment of 30,000
             statement("3000");      // July's bill corrected back
         }},
        // Kinds nothing on file answers to.
        {"a typed line's amount changed",
         [] { change(day(6, 5), typed, [](data::SuitouLine& l) { l.amount = 8000; }); }, nullptr},
        {"a typed line stored twice",
         [] {
             change(day(6, 5), typed, [](data::SuitouLine& l) {
                 store(l);
                 l.seqNo = static_cast<int16_t>(l.seqNo + 1);
             });
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        makeLedger();
        if (HasFatalFailure()) return;
        c.plant();
        if (HasFatalFailure()) return;
        const std::vector<std::string> found = testsupport::CheckLedger();
        if (c.named == nullptr) {
            EXPECT_TRUE(found.empty()) << testsupport::Joined(found);
        } else {
            bool seen = false;
            for (const std::string& f : found) seen = seen || f.find(c.named) != std::string::npos;
            EXPECT_TRUE(seen) << "not named: " << c.named << "\nfound:\n"
                              << testsupport::Joined(found);
        }
        if (!c.ordinary) continue;
        const std::vector<std::string> planted = files();
        fresh();
        makeLedger();
        c.ordinary();
        if (HasFatalFailure()) return;
        EXPECT_EQ(files(), planted) << "the ordinary use leaves other files than the planting";
        const std::vector<std::string> used = testsupport::CheckLedger();
        EXPECT_TRUE(used.empty()) << testsupport::Joined(used);
    }
}

// A checker handed a folder that holds no ledger judges nothing, and says so
// rather than passing.
TEST_F(LedgerCheckPlanted, AFolderWithoutALedgerIsAFinding) {
    makeLedger();
    closeEverything();
    namespace fs = std::filesystem;
    const std::string empty = data::gDataPath + "empty/";
    fs::create_directories(empty + "kakeibo");
    // The data folder of a program that keeps its ledgers in "prog": the
    // walk looks in "kakeibo" and finds none.
    const struct Case {
        const char* what;
        std::vector<std::string> found;
        std::string named;
    } cases[] = {
        {"a data root above the ledgers' folder", testsupport::CheckDataRoot(data::gDataPath),
         data::gDataPath + ": no ledger folder"},
        {"a data folder whose ledgers' folder is empty", testsupport::CheckDataRoot(empty),
         empty + ": no ledger folder"},
        {"a folder with no ledger file", testsupport::CheckLedgerFolder(empty),
         empty + ": no ledger file of any fiscal year"},
        {"a year the folder does not hold",
         testsupport::CheckLedger(testsupport::ReadLedgerContents(data::gKakeiboPath, 2005)),
         data::gKakeiboPath + ": no fiscal year 2005 on file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(c.found.size(), 1u) << testsupport::Joined(c.found);
        EXPECT_EQ(c.found[0].rfind(c.named, 0), 0u) << c.found[0];
    }
    // The ledger itself, through the folder and through a data folder that
    // holds it, is whole.
    EXPECT_TRUE(testsupport::CheckLedgerFolder(data::gKakeiboPath).empty())
        << testsupport::Joined(testsupport::CheckLedgerFolder(data::gKakeiboPath));
    fs::create_directories(empty + "kakeibo/kakeibo1");
    for (const auto& e : fs::directory_iterator(data::gKakeiboPath))
        fs::copy(e.path(), empty + "kakeibo/kakeibo1/" + e.path().filename().string());
    const auto whole = testsupport::CheckDataRoot(empty);
    EXPECT_TRUE(whole.empty()) << testsupport::Joined(whole);
}

}  // namespace
}  // namespace plantedtest
}  // namespace cashtest
