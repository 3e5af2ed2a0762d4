// An automatic entry posted as a year of ledger lines: months, business-day
// shifts, flags, sequence numbers, and dates kept inside the posted year.
#include <gtest/gtest.h>

#include "data/RecBytes.h"
#include "data/basFile.h"
#include "data/basSuitouFile.h"
#include "platform/base/Date.h"
#include "postings/basJidou.h"
#include "tests/data/LedgerFixture.h"

namespace {

// Posts one automatic entry into the ledger and checks the lines that come out. setEntry loads the
// shared record postings::gJidou(), SubJidouKinyu turns it into a year of lines from a given start
// date, and posted() reads them back from the raw record bytes. The entry must therefore be set
// before posting. The table-driven tests close, delete and reopen the ledger for each case, so
// that lines of an earlier case are not counted.
int32_t day(int y, int m, int d) {
    return rt::DateSerial(y, m, d);
}

// posted() fills this by position, so the field order must match its initialiser. The four flags
// are single bytes in the record, widened here.
struct Posted {
    int32_t date;
    int16_t seqNo, cashFlg, kouzaFlg, jidouFlg, kyuyoFlg, source;
    int32_t amount;
};

class JidouPostingTest : public datatest::LedgerTest {
  protected:
    JidouPostingTest() {
        data::OpenSuitou();
        data::OpenBunkatu();
    }

    static void setEntry(int16_t kind, int16_t code1, int16_t kouza, int16_t dayOfMonth,
                         int16_t startMonth) {
        data::JidouRec& e = postings::gJidou();
        // The record is shared, so it is reset first; otherwise fields set for an earlier case
        // would carry over.
        e = data::JidouRec{};
        e.code = 12;
        e.b0 = kind;
        e.w5 = code1;
        e.w3 = 2;
        e.w7 = kouza;
        e.d31 = 4500;
        e.d17 = 1;
        e.b39 = dayOfMonth;
        e.b40 = startMonth;
        // Two bytes of CP932 in a field of ten, which the last test sees again as the character
        // and eight blanks.
        data::putText(e.unit.data(), 0, 10, "回");
        data::putText(e.bikou.data(), 0, 30, "家賃");
    }

    // Every stored line in date order.
    static std::vector<Posted> posted() {
        std::vector<Posted> out;
        auto& blk = data::gSuitouBlk;
        blk.KeyNo = 5;
        // With an empty key the greater-or-equal read starts at the lowest key. On an empty ledger
        // the loop does not run and the result is empty.
        blk.KeyBuf.clear();
        data::ReadGeSuitou();
        while (data::gBtrStat == 0) {
            const uint8_t* r = blk.Rec.data();
            out.push_back({data::getI32(r, 7), data::getI16(r, 15), r[41], r[42], r[43], r[44],
                           data::getI16(r, 17), data::getI32(r, 33)});
            data::ReadNxtSuitou();
        }
        return out;
    }

    static std::vector<int32_t> dates() {
        std::vector<int32_t> d;
        for (const Posted& p : posted()) d.push_back(p.date);
        return d;
    }
};

TEST_F(JidouPostingTest, MonthsRunFromTheStartMonthToTheEndOfTheYear) {
    // The start month is placed inside the year that begins at start: from 1 April 2002, month 2
    // means February 2003 and leaves two lines. A day before the start drops out of the first
    // month, so day 10 in a year from 15 April 2002 runs from 10 May to 10 April 2003.
    struct Case {
        int32_t start;
        int16_t dayOfMonth, startMonth;
        std::size_t count;
        int32_t first, last;
    } cases[] = {
        {day(2002, 4, 1), 31, 4, 12, day(2002, 4, 30), day(2003, 3, 31)},
        {day(2002, 4, 15), 10, 4, 12, day(2002, 5, 10), day(2003, 4, 10)},
        {day(2002, 12, 20), 10, 12, 12, day(2003, 1, 10), day(2003, 12, 10)},
        {day(2003, 1, 31), 30, 1, 12, day(2003, 2, 28), day(2004, 1, 30)},
        {day(2002, 4, 1), 5, 2, 2, day(2003, 2, 5), day(2003, 3, 5)},
        {day(2002, 4, 1), 5, 5, 11, day(2002, 5, 5), day(2003, 3, 5)},
        {day(2002, 4, 1), 5, 3, 1, day(2003, 3, 5), day(2003, 3, 5)},
        // A year from 29 February ends on 28 February, which the 29th is fitted to.
        {day(2004, 2, 29), 29, 2, 13, day(2004, 2, 29), day(2005, 2, 28)},
    };
    for (const Case& c : cases) {
        closeAll();
        std::filesystem::remove(ledgerFile("suitou02.dat"));
        data::OpenSuitou();
        data::OpenBunkatu();
        setEntry(1, 3, 0, c.dayOfMonth, c.startMonth);  // cash: no shift
        int32_t start = c.start;
        postings::SubJidouKinyu(start);
        // The variable handed in must come back unchanged.
        EXPECT_EQ(start, c.start);
        const std::vector<int32_t> d = dates();
        // A wrong count stops the test here, since front() and back() need a non-empty vector.
        ASSERT_EQ(d.size(), c.count) << c.start;
        EXPECT_EQ(d.front(), c.first) << c.start;
        EXPECT_EQ(d.back(), c.last) << c.start;
        // Neighbours are compared, not the whole list, because the 13-line case has February at
        // both ends.
        for (std::size_t i = 1; i < d.size(); ++i)
            EXPECT_NE(rt::Month(d[i]), rt::Month(d[i - 1])) << "one line a month";
    }
}

TEST_F(JidouPostingTest, AccountLinesMoveToBusinessDaysInsideTheYear) {
    // Fiscal year 2001 starts on Sunday 1 April 2001 and ends on Sunday 31
    // March 2002.
    struct Case {
        int16_t kind, code1, kouza, dayOfMonth, startMonth;
        int32_t expected;  // the month's posting date
        // Account 0 gives the cash flag alone. With an account, kind 2 with code 1 or 7 sets both
        // flags, and the other rows set the account flag alone.
        int16_t cashFlg, kouzaFlg;
    } cases[] = {
        // income on an account goes back to the business day before…
        {0, 1, 5, 5, 5, day(2001, 5, 2), 0, 1},  // Sat 5 May (4th Fri: 3-6 May holidays)
        // …unless that leaves the year: then forward.
        {0, 1, 5, 1, 4, day(2001, 4, 2), 0, 1},
        // expenses and account movements go forward…
        {1, 3, 5, 5, 5, day(2001, 5, 7), 0, 1},
        {2, 1, 5, 5, 5, day(2001, 5, 7), 1, 1},
        {2, 5, 5, 5, 5, day(2001, 5, 7), 0, 1},
        {2, 6, 5, 5, 5, day(2001, 5, 7), 0, 1},
        {2, 7, 5, 5, 5, day(2001, 5, 7), 1, 1},
        // …unless that leaves the year: then back.
        {1, 3, 5, 31, 3, day(2002, 3, 29), 0, 1},
        {2, 6, 5, 31, 3, day(2002, 3, 29), 0, 1},
        // cash lines stay on their day, weekends and holidays included.
        {1, 3, 0, 5, 5, day(2001, 5, 5), 1, 0},
        {0, 3, 0, 31, 3, day(2002, 3, 31), 1, 0},
    };
    for (const Case& c : cases) {
        closeAll();
        std::filesystem::remove(ledgerFile("suitou02.dat"));
        data::OpenSuitou();
        data::OpenBunkatu();
        setEntry(c.kind, c.code1, c.kouza, c.dayOfMonth, c.startMonth);
        int32_t start = day(2001, 4, 1);
        postings::SubJidouKinyu(start);
        const std::vector<Posted> p = posted();
        ASSERT_FALSE(p.empty());
        const int32_t range = postings::FncJidouRangeEnd(start);
        for (const Posted& line : p) {
            EXPECT_GE(line.date, start);
            EXPECT_LE(line.date, range);
        }
        // The line is looked up by month because the shift changes its day; each expected date
        // stays in the month of the unshifted one.
        const auto it = std::find_if(p.begin(), p.end(), [&](const Posted& l) {
            return rt::Month(l.date) == rt::Month(c.expected);
        });
        ASSERT_NE(it, p.end());
        EXPECT_EQ(it->date, c.expected) << c.kind << "/" << c.code1 << "/" << c.kouza;
        EXPECT_EQ(it->cashFlg, c.cashFlg);
        EXPECT_EQ(it->kouzaFlg, c.kouzaFlg);
        // The first date worked out from the entry must agree with the first line really stored.
        EXPECT_EQ(postings::FncJidouFirstPostDate(postings::gJidou(), start), p.front().date);
    }
}

TEST_F(JidouPostingTest, LinesCarryTheEntryAndTheNextFreeSequenceOfTheirDay) {
    data::SuitouLine other;
    other.date = day(2002, 4, 30);
    // Number 4 is taken on 30 April, so the two postings get 5 and 6 there, while 30 May gets 1
    // and 2.
    other.seqNo = 4;
    data::WriteSuitou(other);
    setEntry(1, 3, 0, 30, 4);
    int32_t start = day(2002, 4, 1);
    postings::SubJidouKinyu(start);
    postings::SubJidouKinyu(start);  // posting twice stores every month twice
    const std::vector<Posted> p = posted();
    ASSERT_EQ(p.size(), 25u);
    EXPECT_EQ(p[1].date, day(2002, 4, 30));
    EXPECT_EQ(p[1].seqNo, 5);
    EXPECT_EQ(p[2].seqNo, 6);
    EXPECT_EQ(p[3].seqNo, 1);
    EXPECT_EQ(p[4].seqNo, 2);
    EXPECT_EQ(p[1].jidouFlg, 1);
    EXPECT_EQ(p[1].kyuyoFlg, 0);
    EXPECT_EQ(p[1].source, 12);
    EXPECT_EQ(p[1].amount, 4500);
    EXPECT_EQ(postings::gJidouFlags.jidouFlg, 1);
    EXPECT_EQ(postings::gJidouFlags.cashFlg, 1);

    data::SuitouLine line;
    postings::SetJidouLine(line);
    EXPECT_EQ(line.code2, 2);
    EXPECT_EQ(line.unit, "回" + std::string(8, ' '));
    EXPECT_EQ(line.bikou.substr(0, 6), "家賃");
    EXPECT_EQ(line.quantity, 1);
}

}  // namespace
