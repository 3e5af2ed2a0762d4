// The year end run again over a next year the user already works in: an
// instalment purchase and a revolving purchase of the closed year run past
// its end, and the next year holds the user's own purchases on both cards.
// Whether the next year's lines are kept ([はい]) or deleted ([いいえ]), the
// ledger checker finds both years whole, and each card's next-year records
// are what the rules give: the carried instalments once, and one revolving
// schedule over the carried balance and the uses the next year keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <tuple>

#include "accounts/basRevoKikan.h"
#include "data/KouzaMonthSeam.h"
#include "data/NendoSwitch.h"
#include "data/basHimokuFile.h"
#include "data/basKouzaMonth.h"
#include "shell/basKakeiOpen.h"
#include "tests/lifecycle/YearEndFixture.h"
#include "tests/support/KillSweep.h"
#include "tests/support/LedgerCheck.h"

namespace {

using namespace yearendtest;
namespace fs = std::filesystem;

constexpr int16_t kInstalmentCard = 1;
constexpr int16_t kRevolvingCard = 2;
constexpr int32_t kOldRevolving = 60000;
constexpr int32_t kOwnRevolving = 20000;

class KeptNextYear : public YearEndTest {
  protected:
    KeptNextYear() {
        // The bills of a revolving card read its schedule, as in the program.
        data::kouza_month::RegisterRevoDebits(accounts::RevoDebitsByDay);
        addAccount(1, 100000);
        addAccount(2, 50000);
        addOpening(0, 0);
        data::HimokuRec food = data::HimokuKeyRec(1, 1, 3, 0, 0);
        EXPECT_FALSE(data::WriteHimoku(food).failed());
        addCard(kInstalmentCard, 1, false);
        addCard(kRevolvingCard, 2, true);
        loadTables();
        // 30,000 in three instalments, the last two due in the next year.
        purchase(day(2003, 1, 20), 1, kInstalmentCard, 30000, false);
        instalments(
            kInstalmentCard, day(2003, 1, 20), 1,
            {{day(2003, 3, 10), 10000}, {day(2003, 4, 10), 10000}, {day(2003, 5, 10), 10000}});
        // 60,000 by revolving, paid 10,000 a month from 10 March 2003.
        revolvingPurchase(day(2003, 2, 1), 1, kOldRevolving);
    }

    ~KeptNextYear() override { data::kouza_month::RegisterRevoDebits({}); }

    // The year end into a year starting on (2003, m, d), and the user's work
    // there; back on the closed year.
    void workInNextYear(int16_t m, int16_t d) {
        m_ = m;
        d_ = d;
        lifecycle::RunKurikosi(0, 2003, m, d, "0", &owner, nullptr);
        EXPECT_EQ(data::gNendo, 2003);
        loadTables();
        // The user's own purchases of the next year, as the cash book
        // stores them: one before the first closing day of the year.
        purchase(day(2003, 4, 20), 1, kInstalmentCard, 20000, false);
        instalments(kInstalmentCard, day(2003, 4, 20), 1,
                    {{day(2003, 6, 10), 10000}, {day(2003, 7, 10), 10000}});
        revolvingPurchase(day(2003, 4, 5), 1, kOwnRevolving);
        // A use-by date on the instalment purchase: its companion record.
        data::SuiSubRec sub{};
        data::putI32(sub.data(), data::suisub_rec::kDate, day(2003, 4, 20));
        data::putI16(sub.data(), data::suisub_rec::kSeqNo, 1);
        data::putI32(sub.data(), data::suisub_rec::kUseByDate, day(2003, 5, 1));
        data::gSuiSubKey.setStoredKeyNumber(1);
        EXPECT_FALSE(data::WriteSuiSub(sub).failed());
        // The bank book has shown April to July: each card's bills stored,
        // at what falls due on their days.
        int16_t seq = 50;
        for (const data::CreditEntry& card : data::gCreditTbl) {
            std::vector<int32_t> days;
            int16_t n = 0;
            data::GetCreditPayDateList(days, n, day(2003, 4, 1), day(2003, 7, 31), card);
            for (int16_t i = 0; i < n; ++i) {
                data::SuitouLine bill;
                bill.date = days[static_cast<std::size_t>(i)];
                bill.seqNo = ++seq;
                bill.kind = 2;
                bill.code1 = data::kCreditPaymentCode;
                bill.amount = 1;
                bill.kouzaCode = card.kouzaCode;
                bill.kouzaFlg = 1;
                bill.creditCode = card.code;
                EXPECT_FALSE(data::WriteSuitou(bill).failed());
            }
        }
        EXPECT_FALSE(data::RefreshStoredCardBills().failed());
        lifecycle::SubNendoKirikae(2002, &owner, nullptr);
        loadTables();
    }
    // The year end again; keep 0 is the user's [いいえ].
    void yearEnd(int16_t keep) {
        lifecycle::RunKurikosi(keep, 2003, m_, d_, "0", &owner, nullptr, keep == 0);
    }

    void purchase(int32_t date, int16_t seq, int16_t card, int32_t amount, bool revo) {
        data::SuitouLine line;
        line.date = date;
        line.seqNo = seq;
        line.kind = 1;
        line.code1 = 3;
        line.amount = amount;
        line.creditCode = card;
        line.cashFlg = 1;  // a card purchase is entered in the cash book
        line.revoFlg = revo ? 1 : 0;
        ASSERT_FALSE(data::WriteSuitou(line).failed());
    }
    void instalments(int16_t card, int32_t useDate, int16_t useSeq,
                     const std::vector<std::pair<int32_t, int32_t>>& dues) {
        int16_t no = 0;
        for (const auto& [due, amount] : dues) {
            data::BunkatRec r;
            r.kind = 1;
            r.code1 = 3;
            r.card = card;
            r.useDate = useDate;
            r.useSeqNo = useSeq;
            r.dueDate = due;
            r.amount = amount;
            r.no = ++no;
            r.count = static_cast<int16_t>(dues.size());
            data::PackBunkat(r, data::gBunkatBlk.Rec);
            ASSERT_FALSE(data::WriteBunkatu().failed());
        }
    }
    // The line, its revolving link and the card's schedule built again from
    // the purchase on, as the cash book's save of that one line does.
    void revolvingPurchase(int32_t date, int16_t seq, int32_t amount) {
        purchase(date, seq, kRevolvingCard, amount, true);
        data::SuitouLine line;
        line.date = date;
        line.seqNo = seq;
        line.kind = 1;
        line.code1 = 3;
        line.amount = amount;
        line.creditCode = kRevolvingCard;
        line.revoFlg = 1;
        accounts::SetSuiRevLine(line);
        ASSERT_FALSE(accounts::WriteSuiRev().failed());
        accounts::ClearRevoLineList();
        accounts::SyukeiRevoRiyou(date, date, 1, kRevolvingCard);
        accounts::SetRevoLine(line);
        accounts::Credit2Key.clear();
        accounts::PutKeyI16(accounts::Credit2Key, 0, kRevolvingCard);
        accounts::Credit2Key.setStoredKeyNumber(0);
        accounts::ReadEqCredit2();
        ASSERT_EQ(data::gBtrStat, 0);
        std::vector<accounts::RevoLine> pay, fee;
        int16_t payCount = 0, feeCount = 0;
        accounts::SetRevoStartDate(kRevolvingCard, date);
        ASSERT_TRUE(accounts::GetRevoSchedule(pay, fee, payCount, feeCount));
        accounts::SetRevoStartDate(kRevolvingCard, 0);
        ASSERT_FALSE(accounts::WriteRevoSchedule().failed());
        accounts::ClearRevoLineList();
        accounts::ClearRevoLine();
    }

    int16_t m_ = 4, d_ = 1;

    std::string checked() const {
        return testsupport::Joined(testsupport::CheckLedgerFolder(data::gKakeiboPath));
    }
};

// What the next year holds of one card.
struct CardYear {
    std::vector<std::tuple<int32_t, int16_t, int16_t, int32_t>> instalments;  // use, seq, no, due
    int32_t carriedBalance = 0;
    int32_t ownUses = 0;
    int32_t scheduled = 0;  // the payment lines' sum
    bool operator==(const CardYear&) const = default;
};

CardYear nextYearOf(int16_t card) {
    const testsupport::LedgerContents next =
        testsupport::ReadLedgerContents(data::gKakeiboPath, 2003);
    CardYear out;
    for (const data::BunkatRec& r : next.instalments)
        if (r.card == card) out.instalments.emplace_back(r.useDate, r.useSeqNo, r.no, r.dueDate);
    std::sort(out.instalments.begin(), out.instalments.end());
    for (const accounts::SuiRevData& u : next.revoLinks) {
        if (u.Card != card) continue;
        (u.Seq == -1 ? out.carriedBalance : out.ownUses) += u.Kingaku;
    }
    for (const accounts::RevoLine& p : next.revoPayments)
        if (p.Code == card && p.Kind == 0) out.scheduled += p.Kingaku;
    return out;
}

std::ostream& operator<<(std::ostream& os, const CardYear& c) {
    os << "instalments";
    for (const auto& [use, seq, no, due] : c.instalments)
        os << " (" << use << "#" << seq << " no " << no << " due " << due << ")";
    return os << ", carried balance " << c.carriedBalance << ", own uses " << c.ownUses
              << ", scheduled " << c.scheduled;
}

using Instalment = std::tuple<int32_t, int16_t, int16_t, int32_t>;
const Instalment kJan2{day(2003, 1, 20), 1, 2, day(2003, 4, 10)};
const Instalment kJan3{day(2003, 1, 20), 1, 3, day(2003, 5, 10)};
const Instalment kApr1{day(2003, 4, 20), 1, 1, day(2003, 6, 10)};
const Instalment kApr2{day(2003, 4, 20), 1, 2, day(2003, 7, 10)};
constexpr int32_t kCarried = kOldRevolving - 10000;  // March's payment was the closed year's

struct Case {
    bool keep;
    int16_t card;
    CardYear want;
    const char* what;
};
const Case kCases[] = {
    {true,
     kInstalmentCard,
     {{kJan2, kJan3, kApr1, kApr2}, 0, 0, 0},
     "kept: the carried instalments and the user's, each once"},
    {true,
     kRevolvingCard,
     {{}, kCarried, kOwnRevolving, kCarried + kOwnRevolving},
     "kept: one schedule over the carried balance and the user's use"},
    {false, kInstalmentCard, {{kJan2, kJan3}, 0, 0, 0}, "deleted: the carried instalments alone"},
    {false,
     kRevolvingCard,
     {{}, kCarried, 0, kCarried},
     "deleted: the carried balance's schedule alone, no use of a deleted line"},
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

// The next year's first day: one after the card's closing day in the month
// before, whose balance the closing year carries; one on the first of the
// month, the fiscal year's first closing day being the next month's.
struct Start {
    int16_t m, d;
};
void PrintTo(const Start& s, std::ostream* os) {
    *os << "start " << s.m << "/" << s.d;
}
const Start kStarts[] = {{4, 1}, {3, 31}};

class KeptOrDeleted : public KeptNextYear,
                      public ::testing::WithParamInterface<std::tuple<Case, Start>> {};

TEST_P(KeptOrDeleted, TheNextYearsCardRecordsAreWhatTheRulesGive) {
    const auto& [c, start] = GetParam();
    SCOPED_TRACE(c.what);
    workInNextYear(start.m, start.d);
    EXPECT_EQ(checked(), "") << "the ledger as the user left it";
    const auto ownLines = records("suitou", 2003);
    const testsupport::LedgerContents next =
        testsupport::ReadLedgerContents(data::gKakeiboPath, 2003);
    EXPECT_EQ(std::count_if(next.lines.begin(), next.lines.end(), testsupport::IsCardBill), 8)
        << "the cards' bills of April to July";
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        yearEnd(c.keep ? 1 : 0);
        ASSERT_EQ(data::gNendo, 2003);
        EXPECT_EQ(checked(), "");
        EXPECT_EQ(nextYearOf(c.card), c.want);
        if (c.keep) {
            EXPECT_EQ(records("suitou", 2003), ownLines) << "the user's lines stand";
        }
        lifecycle::SubNendoKirikae(2002, &owner, nullptr);
        loadTables();
    }
}

INSTANTIATE_TEST_SUITE_P(YearEnd, KeptOrDeleted,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::ValuesIn(kStarts)));

// A job of the next year takes a revolving use of the card off the file and
// builds its schedule again from the files (an automatic entry or a salary
// slip the user had paid by revolving); a save of the closed year changes
// what the next year carries. Either way the next year's schedule still
// pays the carried balance and the uses it keeps, once.
class RebuiltFromFiles : public KeptNextYear, public ::testing::WithParamInterface<Start> {};

TEST_P(RebuiltFromFiles, TheNextYearsSchedulePaysTheCarriedBalanceAndTheUsesOnce) {
    workInNextYear(GetParam().m, GetParam().d);
    lifecycle::SubNendoKirikae(2003, &owner, nullptr);
    loadTables();
    ASSERT_FALSE(accounts::RebuildRevoScheduleFromFile(kRevolvingCard).failed());
    EXPECT_EQ(checked(), "");
    EXPECT_EQ(nextYearOf(kRevolvingCard).scheduled, kCarried + kOwnRevolving)
        << "built again in the next year";

    lifecycle::SubNendoKirikae(2002, &owner, nullptr);
    loadTables();
    ASSERT_EQ(btr::beginTransaction(), 0);
    revolvingPurchase(day(2003, 3, 1), 2, 30000);
    const data::WriteResult carried = data::RefreshStoredCardBills();
    ASSERT_FALSE(carried.failed()) << carried.status;
    ASSERT_EQ(btr::endTransaction(), 0);
    EXPECT_EQ(checked(), "");
    const CardYear next = nextYearOf(kRevolvingCard);
    EXPECT_GT(next.carriedBalance, kCarried);
    EXPECT_EQ(next.scheduled, next.carriedBalance + kOwnRevolving)
        << "after a save of the closed year";
}

INSTANTIATE_TEST_SUITE_P(YearEnd, RebuiltFromFiles, ::testing::ValuesIn(kStarts));

// Killed at any change of the run over that next year (the revolving
// schedule built again, the uses of the deleted lines dropped), the ledger
// is as it was or as the complete run leaves it. Every change is a kill
// point; each run's points are shared out among kKeptOrDeletedSlices tests,
// so that they run side by side.
constexpr int kKeptOrDeletedSlices = 8;

class KilledKeptOrDeleted : public KeptNextYear,
                            public ::testing::WithParamInterface<std::tuple<int16_t, int>> {};

TEST_P(KilledKeptOrDeleted, LeavesNoHalfMadeNextYear) {
    const int16_t keep = std::get<0>(GetParam());
    const int slice = std::get<1>(GetParam());
    workInNextYear(4, 1);
    shell::CloseAllFiles();
    testsupport::TempFolder pristine("pristine");
    const std::string root = data::gDataPath;
    fs::copy(root, pristine.dir(), fs::copy_options::recursive);
    const killtest::Tally t = killtest::sweep(
        keep ? "year end keeping a next year with card purchases"
             : "year end deleting a next year with card purchases",
        [&] {
            shell::CloseAllFiles();
            fs::remove_all(root);
            fs::copy(pristine.dir(), root, fs::copy_options::recursive);
        },
        [&] {
            data::gNendo = 2002;
            openYear();
            data::OpenKouza();
            data::OpenCredit();
            accounts::OpenCredit2();
            categories::OpenHimoku(data::gKakeiboPath);
            loadTables();
            yearEnd(keep);
        },
        [&] { return killtest::tree(root); }, 1, 0, {slice, kKeptOrDeletedSlices});
    EXPECT_EQ(t.half, 0) << t.firstHalf;
    EXPECT_GT(t.old, 0);
    EXPECT_GT(t.made, 0);
}

INSTANTIATE_TEST_SUITE_P(YearEnd, KilledKeptOrDeleted,
                         ::testing::Combine(::testing::Values<int16_t>(0, 1),
                                            ::testing::Range(0, kKeptOrDeletedSlices)));

}  // namespace
