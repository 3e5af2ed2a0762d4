// Income and expense totals of the shown lines, the cash balance after them,
// and the cells and labels that show amounts.
#include <gtest/gtest.h>

#include <vector>

#include "cashbook/SuitouBook.h"
#include "data/basKakeiInfo.h"
#include "platform/base/Format.h"

namespace cashtest {
namespace totalstest {
namespace {

using cashbook::SuitouBook;
using data::SuitouLine;

struct L {
    int16_t kind;
    int16_t code1;
    int32_t amount;
    int16_t card = 0;
    int16_t rowState = 0;
};

SuitouBook bookOf(const std::vector<L>& lines) {
    SuitouBook b;
    for (const L& l : lines) {
        const int16_t i = b.AppendLine();
        SuitouLine& s = b.mLines[static_cast<std::size_t>(i)];
        s.kind = l.kind;
        s.code1 = l.code1;
        s.amount = l.amount;
        s.creditCode = l.card;
        s.rowState = l.rowState;
    }
    return b;
}

TEST(TotalsTest, WhatCountsAsIncomeAndExpense) {
    struct Case {
        const char* what;
        L line;
        int32_t in;
        int32_t out;
    };
    const Case cases[] = {
        {"income", {0, 5, 1000}, 1000, 0},
        {"expense", {1, 3, 700}, 0, 700},
        {"card purchase", {1, 3, 700, 2}, 0, 0},
        {"cash drawn on a card", {2, 10, 900, 2}, 900, 0},
        {"口座預入れ", {2, 1, 500}, 0, 500},
        {"口座引出し", {2, 2, 500}, 500, 0},
        {"資産口座預入れ", {2, 3, 400}, 0, 400},
        {"資産口座引出し", {2, 4, 400}, 400, 0},
        {"借入金", {2, 8, 300}, 300, 0},
        {"借入金返済", {2, 9, 300}, 0, 300},
        {"クレジット支払", {2, 7, 300}, 0, 0},
        {"deleted row", {1, 3, 700, 0, data::kRowDeleted}, 0, 0},
        {"negative cash income", {0, 5, -500}, -500, 0},
        {"amount typed before the category", {0, 0, 800}, 0, 0},
    };
    for (const Case& c : cases) {
        SuitouBook b = bookOf({c.line});
        int32_t in = -1;
        int32_t out = -1;
        b.Zandaka_Kei(in, out);
        EXPECT_EQ(in, c.in) << c.what;
        EXPECT_EQ(out, c.out) << c.what;
        EXPECT_EQ(cashbook::gZanOver[0] + cashbook::gZanOver[1], 0) << c.what;
    }
}

TEST(TotalsTest, BalanceAndOverflowMarks) {
    data::gStartZan = 10000;
    SuitouBook b = bookOf({{0, 5, 500}, {1, 3, 2000}});
    b.mZenIn = 3000;
    b.mZenOut = 1000;
    int32_t in = 0;
    int32_t out = 0;
    b.Zandaka_Kei(in, out);
    const int32_t balance = b.CashBalance(in, out);
    EXPECT_EQ(balance, 10500);
    EXPECT_EQ(cashbook::FormatTotalLabel(balance, cashbook::gZanOver[2] != 0), "10,500円");

    // Income that would pass the limit keeps its total and marks itself and
    // the balance; the expense figure stands.
    data::gStartZan = 0;
    b = bookOf({{0, 5, 2147483000}, {0, 5, 1000}, {1, 3, 12000}});
    b.Zandaka_Kei(in, out);
    b.CashBalance(in, out);
    EXPECT_EQ(in, 2147483000);
    EXPECT_EQ(cashbook::gZanOver[0], 1);
    EXPECT_EQ(cashbook::gZanOver[1], 0);
    EXPECT_EQ(cashbook::gZanOver[2], 1);
    EXPECT_EQ(cashbook::FormatTotalLabel(in, true), "#########円");
    EXPECT_EQ(cashbook::FormatTotalLabel(out, false), "12,000円");

    // An expense total of exactly the limit shows its figure but not the balance.
    b = bookOf({{1, 3, 2147483647}});
    b.Zandaka_Kei(in, out);
    b.CashBalance(in, out);
    EXPECT_EQ(cashbook::gZanOver[1], 0);
    EXPECT_EQ(cashbook::gZanOver[2], 1);
}

// The grouping the grid's cells use must read as the general number format
// does, at the group edges, for negatives and at both ends of the range.
TEST(TotalsTest, GroupedNumbersReadAsTheNumberFormat) {
    for (const int64_t v : {0LL, 7LL, -7LL, 999LL, 1000LL, -1000LL, 99999LL, 100000LL, 999999LL,
                            1000000LL, -1234567LL, 2147483646LL, -2147483648LL}) {
        EXPECT_EQ(cashbook::GroupedNumber(v), rt::Format(static_cast<double>(v), "###,###,##0"))
            << v;
        // The summary pane's and the totals' patterns group alike.
        for (const char* pattern : {"###,###,###,##0", "###,###,###,###,##0"})
            EXPECT_EQ(cashbook::GroupedNumber(v), rt::Format(static_cast<double>(v), pattern))
                << v << " in " << pattern;
    }
}

TEST(TotalsTest, AmountCellsAndColumns) {
    EXPECT_EQ(cashbook::FormatAmountCell(0), "");
    EXPECT_EQ(cashbook::FormatAmountCell(1234567), "1,234,567");
    EXPECT_EQ(cashbook::FormatAmountCell(2147483647), "#########");
    EXPECT_EQ(cashbook::FormatTotalLabel(0, false), "0円");
    EXPECT_EQ(cashbook::FormatTotalLabel(-500, false), "-500円");
    SuitouLine l;
    const struct {
        int16_t kind;
        int16_t code1;
        cashbook::Item item;
    } cases[] = {{0, 5, cashbook::Item::Syunyu},  {1, 5, cashbook::Item::Sisyutu},
                 {2, 1, cashbook::Item::Sisyutu}, {2, 2, cashbook::Item::Syunyu},
                 {2, 10, cashbook::Item::Syunyu}, {2, 7, cashbook::Item::Sisyutu}};
    for (const auto& c : cases) {
        l.kind = c.kind;
        l.code1 = c.code1;
        EXPECT_EQ(cashbook::AmountItemOf(l), c.item) << c.kind << "/" << c.code1;
    }
}

}  // namespace
}  // namespace totalstest
}  // namespace cashtest
