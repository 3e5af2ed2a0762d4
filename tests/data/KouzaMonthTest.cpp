// The account ledger's month: two accounts, a revolving card debited from the
// first and an instalment card debited from the second.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "accounts/Seam.h"
#include "accounts/basRevoFile.h"
#include "accounts/basRevoKikan.h"
#include "categories/basHimoku.h"
#include "data/KouzaMonthSeam.h"
#include "data/basBtrv.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basKikan.h"
#include "data/basKouzaMonth.h"
#include "data/basSuitouFile.h"
#include "platform/base/Bytes.h"
#include "platform/base/Date.h"

namespace data {
namespace kouzamonthtest {
namespace {

int32_t D(int y, int m, int d) {
    return rt::DateSerial(y, m, d);
}

void writeAccountLine(int32_t date, int16_t seq, int16_t kind, int16_t code1, int16_t kouza,
                      int32_t amount, int16_t card = 0) {
    SuitouLine line;
    line.date = date;
    line.seqNo = seq;
    line.kind = kind;
    line.code1 = code1;
    line.kouzaCode = kouza;
    line.creditCode = card;
    line.amount = amount;
    line.kouzaFlg = 1;
    gSuitouBlk.KeyNo = 0;
    WriteSuitou(line);
    ASSERT_EQ(gBtrStat, 0);
}

// An instalment record of a card due on a date; useSeq keeps its unique key apart.
void writeInstalment(int16_t card, int32_t due, int32_t amount, int16_t useSeq) {
    BunkatRec rec;
    rec.kind = 1;
    rec.card = card;
    rec.useDate = due - 40;
    rec.useSeqNo = useSeq;
    rec.dueDate = due;
    rec.amount = amount;
    rec.no = 1;
    PackBunkat(rec, gBunkatBlk.Rec);
    gBunkatBlk.KeyNo = 0;
    WriteBunkatu();
    ASSERT_EQ(gBtrStat, 0);
}

void writeKouza(int16_t code, const std::string& name) {
    gKouzaBlk.Rec = KouzaRec{};
    gKouzaBlk.Rec.code = code;
    rt::StrToBytes(name, rt::Field(gKouzaBlk.Rec.name.data(), 20), 20);
    gKouzaBlk.KeyNo = 1;
    gKouzaBlk.DataLen = 147;
    WriteKouza();
    ASSERT_EQ(gBtrStat, 0);
}

void writeHimoku(int16_t level, int16_t code1, int16_t code2, const std::string& name) {
    categories::HimokuRec rec = categories::HimokuKeyRec(2, level, code1, code2, 0);
    rt::StrToBytes(name, rt::Field(rec.name.data(), 20), 20);
    categories::SetHimokuKey(0, rec);
    categories::WriteHimoku(rec);
    ASSERT_EQ(gBtrStat, 0);
}

class KouzaMonthTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* base = std::getenv("LEDGRIX_TEST_TMP");
        std::filesystem::path root = base ? base : std::filesystem::temp_directory_path();
        std::filesystem::create_directories(root);
        std::string pattern = (root / "kmXXXXXX").string();
        folder_ = ::mkdtemp(pattern.data());
        gKakeiboPath = folder_ + "/";
        gNendo = 2003;
        gFileState.reset();
        // The card register hands its revolving schedule in, as at start.
        kouza_month::RegisterRevoDebits(accounts::RevoDebitsByDay);
        accounts::OpenRevo();

        gStartDate = D(2003, 4, 1);
        KikanTable table{};
        for (int m = 0; m < 12; ++m) {
            table[m] = {static_cast<int16_t>(2003 + (m + 3) / 12),
                        static_cast<int16_t>((m + 3) % 12 + 1), D(2003, 4 + m, 1),
                        D(2003, 5 + m, 1) - 1};
        }
        gKikanTbl = table;

        gKouzaTbl = {KouzaEntry{0, "普通", 1, 100000, 0}, KouzaEntry{1, "定期", 2, 50000, 0}};
        gKouzaCnt = 2;
        CreditEntry revo;
        revo.code = 1;
        revo.payHimokuCode = 11;
        revo.kouzaCode = 1;
        revo.payDay = 27;
        revo.revoFlg = 1;
        CreditEntry instalments;
        instalments.code = 2;
        instalments.payHimokuCode = 12;
        instalments.kouzaCode = 2;
        instalments.payDay = 10;
        gCreditTbl = {revo, instalments};
        gCreditCnt = 2;

        writeRevo(D(2003, 3, 27), 0, 4000);  // debited in March
        writeRevo(D(2003, 3, 27), 1, 100);
        writeRevo(D(2003, 4, 27), 0, 5000);  // a Sunday: debited Monday 28 April
        writeRevo(D(2003, 4, 27), 1, 1233);
        writeRevo(D(2003, 5, 27), 0, 5000);
        writeRevo(D(2003, 5, 27), 1, 900);

        OpenSuitou();
        OpenBunkatu();
        OpenKouza();
        writeAccountLine(D(2003, 4, 15), 1, 2, 5, 1, 20000);  // transfer out of 1
        writeAccountLine(D(2003, 4, 5), 1, 0, 1, 1, 300000);  // salary into 1
        writeAccountLine(D(2003, 4, 15), 2, 2, 6, 2, 20000);  // transfer into 2
        writeAccountLine(D(2003, 4, 20), 1, 1, 3, 2, 3000);   // expense from 2
        writeAccountLine(D(2003, 5, 2), 1, 1, 3, 2, 999);     // next period
        writeInstalment(2, D(2003, 4, 10), 8000, 1);
        writeInstalment(3, D(2003, 4, 10), 7, 2);  // another card
        writeInstalment(2, D(2003, 5, 10), 500, 3);
        writeKouza(1, "普通");
        writeKouza(2, "定期");
        // A new category file holds the built-in transfer items; card 1's
        // payment category is added under クレジット支払.
        categories::OpenHimoku(gKakeiboPath);
        writeHimoku(categories::kLevelUchiwake, 7, 11, "カード１支払");
    }

    void TearDown() override {
        categories::CloseHimoku();
        accounts::CloseRevo();
        CloseSuitou();
        CloseBunkatu();
        CloseKouza();
        gFileState.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }

    static void writeRevo(int32_t date, int16_t kind, int32_t amount) {
        accounts::RevoLine line{1, date, kind, 0, amount, 0};
        accounts::WriteRevo(line);
        ASSERT_EQ(gBtrStat, 0);
    }

    std::string folder_;
};

TEST_F(KouzaMonthTest, MonthWithSettlementLinesAndRunningBalances) {
    std::vector<SuitouLine> lines;
    int32_t count = 0;
    int16_t added = 0;
    std::vector<KouzaTotal> totals;
    std::vector<int32_t> opening = {100000, 50000};
    ReadKouzaMonthLines(1, lines, count, totals, opening, added);
    ASSERT_EQ(count, 6);
    EXPECT_EQ(added, 1);
    struct Expect {
        int32_t date;
        int16_t kouza, card;
        int32_t amount, balance;
    };
    CalcKouzaZandaka(lines, count, totals, opening);
    const Expect expected[] = {
        {D(2003, 4, 5), 1, 0, 300000, 400000}, {D(2003, 4, 15), 1, 0, 20000, 380000},
        {D(2003, 4, 15), 2, 0, 20000, 70000},  {D(2003, 4, 20), 2, 0, 3000, 67000},
        {D(2003, 4, 28), 1, 1, 6233, 373767},  {D(2003, 4, 10), 2, 2, 8000, 59000},
    };
    for (int i = 0; i < 6; ++i) {
        const SuitouLine& line = lines[i + 1];
        EXPECT_EQ(line.date, expected[i].date) << i;
        EXPECT_EQ(line.kouzaCode, expected[i].kouza) << i;
        EXPECT_EQ(line.creditCode, expected[i].card) << i;
        EXPECT_EQ(line.amount, expected[i].amount) << i;
        EXPECT_EQ(line.zandaka, expected[i].balance) << i;
        EXPECT_EQ(line.lineState, kLineLoaded) << i;
    }
    const SuitouLine& settlement = lines[5];
    EXPECT_EQ(settlement.kind, 2);
    EXPECT_EQ(settlement.code1, 7);
    EXPECT_EQ(settlement.code2, 11);
    EXPECT_EQ(settlement.kouzaName, "普通                ");
    // Each line's category and account names, the transfer item and the card's
    // payment category alike; a category not on file shows the placeholder.
    EXPECT_EQ(settlement.himokuName, "カード１支払        ");
    EXPECT_EQ(lines[2].himokuName, "口座振替（出金）    ");
    EXPECT_EQ(lines[4].himokuName, kNamePlaceholder);
    EXPECT_EQ(lines[4].kouzaName, "定期                ");
    EXPECT_EQ(totals[0], (KouzaTotal{300000, 26233}));
    EXPECT_EQ(totals[1], (KouzaTotal{20000, 11000}));
    EXPECT_EQ(gCreditTbl[1].bunkatuDue, 8000);
    EXPECT_EQ(GetToDay(), 30);
}

TEST_F(KouzaMonthTest, EachRevolvingDebitCountsOnceOnItsOwnDebitDate) {
    struct Case {
        int32_t first, last;
        std::vector<std::pair<int32_t, int32_t>> settlements;  // (date, amount) of card 1
    };
    const Case cases[] = {
        // Two debit dates in one period: each gets its own day's payment.
        {D(2003, 4, 1), D(2003, 5, 31), {{D(2003, 4, 28), 6233}, {D(2003, 5, 27), 5900}}},
        // The nominal date 27 April lies in this period, its debit day does not.
        {D(2003, 4, 1), D(2003, 4, 27), {}},
        {D(2003, 4, 28), D(2003, 5, 27), {{D(2003, 4, 28), 6233}, {D(2003, 5, 27), 5900}}},
    };
    for (const auto& c : cases) {
        gCreditTbl[0].useFlg = 0;
        std::vector<SuitouLine> lines(1);
        int32_t count = 0;
        int16_t added = 0;
        SetHikiotosiLine(c.first, c.last, lines, count, added);
        std::vector<std::pair<int32_t, int32_t>> card1;
        for (int16_t i = 1; i <= count; ++i) {
            if (lines[i].creditCode == 1) card1.push_back({lines[i].date, lines[i].amount});
        }
        EXPECT_EQ(card1, c.settlements) << c.first << "-" << c.last;
    }
}

TEST_F(KouzaMonthTest, ARevolvingDebitOffTheCardsDebitDatesKeepsItsOwnLine) {
    // The payment day changed after the schedule was stored on the 27th.
    gCreditTbl[0].payDay = 10;
    std::vector<SuitouLine> lines(1);
    int32_t count = 0;
    int16_t added = 0;
    SetHikiotosiLine(D(2003, 4, 1), D(2003, 4, 30), lines, count, added);
    std::vector<std::pair<int32_t, int32_t>> card1;
    for (int16_t i = 1; i <= count; ++i) {
        if (lines[i].creditCode == 1) card1.push_back({lines[i].date, lines[i].amount});
    }
    EXPECT_EQ(card1, (std::vector<std::pair<int32_t, int32_t>>{{D(2003, 4, 28), 6233}}));
}

TEST_F(KouzaMonthTest, ASavedSettlementLineIsRefreshedNotDuplicated) {
    writeAccountLine(D(2003, 4, 10), 1, 2, 7, 2, 1, 2);
    std::vector<SuitouLine> lines;
    int32_t count = 0;
    int16_t added = 0;
    std::vector<KouzaTotal> totals;
    std::vector<int32_t> opening = {0, 0};
    ReadKouzaMonthLines(1, lines, count, totals, opening, added);
    int settlements = 0;
    for (int16_t i = 1; i <= count; ++i) {
        if (lines[i].creditCode == 2) {
            ++settlements;
            EXPECT_EQ(lines[i].amount, 8000);
        }
    }
    EXPECT_EQ(settlements, 1);
    EXPECT_EQ(gCreditTbl[1].useFlg, 1);
}

// Instalments of one debit date beyond the 32-bit range stop at the cap.
TEST_F(KouzaMonthTest, InstalmentsBeyondThe32BitRangeStopAtTheirCap) {
    writeInstalment(2, D(2003, 4, 10), std::numeric_limits<int32_t>::max() - 100, 4);
    std::vector<SuitouLine> lines(1);
    int32_t count = 0;
    int16_t added = 0;
    SetHikiotosiLine(D(2003, 4, 1), D(2003, 4, 30), lines, count, added);
    std::vector<int32_t> card2;
    for (int16_t i = 1; i <= count; ++i)
        if (lines[i].creditCode == 2) card2.push_back(lines[i].amount);
    EXPECT_EQ(card2, (std::vector<int32_t>{999999999}));
}

TEST(KouzaZandakaTest, AnOverflowMarksOnlyItsAccount) {
    gKouzaTbl = {KouzaEntry{0, "A", 1, 0, 0}, KouzaEntry{0, "B", 2, 0, 0}};
    std::vector<SuitouLine> lines(7);
    auto set = [&](int i, int16_t kind, int16_t kouza, int32_t amount, int32_t balance) {
        lines[i].kind = kind;
        lines[i].code1 = 5;
        lines[i].kouzaCode = kouza;
        lines[i].amount = amount;
        lines[i].zandaka = balance;
    };
    set(1, 0, 1, 1000, -1);  // balance above the 32-bit range
    set(2, 1, 1, 10, -2);    // kept as it was
    set(3, 0, 2, 10, -3);    // the other account goes on
    set(4, 0, 9, 10, -4);    // no such account
    set(5, 1, 2, 5, -5);
    lines[5].rowState = kRowDeleted;
    set(6, 0, 2, 50, -6);  // an amount typed before the category: no entry yet
    lines[6].code1 = 0;
    std::vector<KouzaTotal> totals;
    CalcKouzaZandaka(lines, 6, totals, {std::numeric_limits<int32_t>::max() - 500, 100});
    EXPECT_EQ(lines[1].zandaka, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(lines[2].zandaka, -2);
    EXPECT_EQ(lines[3].zandaka, 110);
    EXPECT_EQ(lines[4].zandaka, -4);
    EXPECT_EQ(lines[5].zandaka, -5);
    EXPECT_EQ(lines[6].zandaka, 110);
    EXPECT_EQ(gZandakaOver, (std::vector<int16_t>{1, 0}));
    EXPECT_EQ(totals[1], (KouzaTotal{10, 0}));
}

TEST(CreditPayDateTest, DebitDatesAndTheirNominalDates) {
    CreditEntry card;
    card.payDay = 31;
    std::vector<int32_t> dates;
    int16_t n = 0;
    // 31 April is the 30th; 31 May 2003 a Saturday: Monday 2 June.
    GetCreditPayDateList(dates, n, D(2003, 4, 1), D(2003, 6, 30), card);
    EXPECT_EQ(dates, (std::vector<int32_t>{D(2003, 4, 30), D(2003, 6, 2), D(2003, 6, 30)}));
    EXPECT_EQ(n, 3);
    // A December date of the year before that the shift carries into January.
    card.payDay = 31;
    GetCreditPayDateList(dates, n, D(2004, 1, 1), D(2004, 1, 31), card);
    EXPECT_EQ(dates.front(), D(2004, 1, 5));  // 31 Dec and 1-3 Jan are bank holidays, 4th Sunday

    const std::tuple<int32_t, int16_t, int32_t> base[] = {
        {D(2003, 6, 12), 10, D(2003, 6, 10)},
        {D(2003, 6, 10), 10, D(2003, 6, 10)},
        {D(2003, 4, 30), 31, D(2003, 4, 30)},
        {D(2003, 3, 2), 25, D(2003, 2, 25)},
        {D(2003, 1, 5), 31, D(2002, 12, 31)},
        // a payment day three days after the date is still this month's, four is the last's
        {D(2003, 6, 7), 10, D(2003, 6, 10)},
        {D(2003, 6, 6), 10, D(2003, 5, 10)},
    };
    for (auto [date, day, expected] : base) EXPECT_EQ(GetBasePayDate(date, day), expected) << date;
}

}  // namespace
}  // namespace kouzamonthtest
}  // namespace data
