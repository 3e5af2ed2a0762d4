// The entry card's rules without its window: layouts, the empty-line test,
// amounts, outside tax and the use-by steppers.
#include <gtest/gtest.h>

#include "data/basFile.h"
#include "entry/SuitouDialogBook.h"
#include "entry/basSuitouInput.h"
#include "platform/base/Date.h"

namespace {

int32_t ymd(int y, int m, int d) {
    return rt::DateSerial(y, m, d);
}

// Type 0 is the cash ledger and 1 an account. The meaning of code1 depends on the kind: code 3 is
// an asset deposit under kind 2 but an ordinary category under kind 1. The ledger matters as well,
// since a card loan (10) gives layout 2 in cash and 0 in an account, and a missing category gives
// 2 in cash but no layout in an account.
TEST(FncLayoutNo, ChoosesTheListsByLedgerKindAndCategory) {
    struct Case {
        const char* what;
        int16_t type, kind, code1, layout;
    };
    const Case cases[] = {
        {"cash, no category yet", 0, 0, 0, 2},
        {"cash, deposit", 0, 2, 1, 0},
        {"cash, withdrawal", 0, 2, 2, 0},
        {"cash, asset deposit", 0, 2, 3, 1},
        {"cash, asset withdrawal", 0, 2, 4, 1},
        {"cash, card loan", 0, 2, 10, 2},
        {"cash, loan", 0, 2, 8, 0},
        {"cash, loan repayment", 0, 2, 9, 0},
        {"cash, expense", 0, 1, 3, 2},
        {"cash, income", 0, 0, 3, 3},
        {"cash, unknown kind", 0, 5, 3, entry::kLayoutNone},
        {"account, expense", 1, 1, 3, 0},
        {"account, transfer out", 1, 2, 5, 4},
        {"account, transfer in", 1, 2, 6, 4},
        {"account, card payment", 1, 2, 7, 0},
        {"account, asset deposit", 1, 2, 3, 1},
        {"account, card loan", 1, 2, 10, 0},
        {"account, no category", 1, 2, 0, entry::kLayoutNone},
        {"account, unknown item", 1, 2, 11, entry::kLayoutNone},
        {"unknown ledger", 2, 1, 3, entry::kLayoutNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entry::FncLayoutNo(c.type, c.kind, c.code1), c.layout) << c.what;
}

// Each case sets a single field on an otherwise untouched line, so a failure points to the one
// field that is judged wrongly. Kind and code2 alone leave the line empty, and so does a remark
// made of blanks. The tests on numbers are for non-zero, not positive: an amount of -1 and a
// use-by date of -1 both count as entries.
TEST(FncLineEmpty, LooksAtEntriesButNotAtKindOrSubCategories) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, because the lambdas in the table capture nothing.
        void (*fill)(data::SuitouLine&, data::SuitouSubLine&);
        bool empty;
    };
    const Case cases[] = {
        {"nothing", [](data::SuitouLine&, data::SuitouSubLine&) {}, true},
        {"only a kind", [](data::SuitouLine& l, data::SuitouSubLine&) { l.kind = 1; }, true},
        {"only a 内訳", [](data::SuitouLine& l, data::SuitouSubLine&) { l.code2 = 4; }, true},
        {"blank texts", [](data::SuitouLine& l, data::SuitouSubLine&) { l.bikou = "   "; }, true},
        {"a remark", [](data::SuitouLine& l, data::SuitouSubLine&) { l.bikou = "メモ  "; }, false},
        {"a unit", [](data::SuitouLine& l, data::SuitouSubLine&) { l.unit = "個"; }, false},
        {"a date", [](data::SuitouLine& l, data::SuitouSubLine&) { l.date = 37000; }, false},
        {"a category", [](data::SuitouLine& l, data::SuitouSubLine&) { l.code1 = 3; }, false},
        {"an amount", [](data::SuitouLine& l, data::SuitouSubLine&) { l.amount = -1; }, false},
        {"a card", [](data::SuitouLine& l, data::SuitouSubLine&) { l.creditCode = 1; }, false},
        {"an account", [](data::SuitouLine& l, data::SuitouSubLine&) { l.kouzaCode = 1; }, false},
        {"a quantity", [](data::SuitouLine& l, data::SuitouSubLine&) { l.quantity = 2; }, false},
        {"a container count", [](data::SuitouLine&, data::SuitouSubLine& s) { s.containers = 1; },
         false},
        {"a packaging kind", [](data::SuitouLine&, data::SuitouSubLine& s) { s.packCode = 2; },
         false},
        {"a cleared use-by date",
         [](data::SuitouLine&, data::SuitouSubLine& s) { s.useByDate = -1; }, false},
    };
    for (const Case& c : cases) {
        // Made anew for every case, so a field set by one does not leak into the next.
        data::SuitouLine l;
        data::SuitouSubLine s;
        c.fill(l, s);
        EXPECT_EQ(entry::FncLineEmpty(l, s), c.empty) << c.what;
    }
}

// Mode 0 puts in the thousands separators and mode 1 takes them out. Text that is not a number
// comes back unchanged, and an unknown mode gives no value at all, so callers have to check the
// result before using it.
TEST(FncKingakuFormat, FormatsDigitsAndLeavesOtherTexts) {
    EXPECT_EQ(entry::FncKingakuFormat("1234567", 0), "1,234,567");
    EXPECT_EQ(entry::FncKingakuFormat("1234567", 1), "1234567");
    EXPECT_EQ(entry::FncKingakuFormat("1,200", 1), "1200");
    EXPECT_EQ(entry::FncKingakuFormat("0", 0), "0");
    EXPECT_EQ(entry::FncKingakuFormat("0", 1), "0");
    EXPECT_EQ(entry::FncKingakuFormat("12abc", 1), "12abc");
    EXPECT_FALSE(entry::FncKingakuFormat("1", 2).has_value());
}

// Only a whole number is an amount: text that is none, or one beyond the
// 32-bit amount, is refused and the amount kept, never taken as 0.
TEST(SuitouDialogBook, OnlyAWholeNumberIsTakenAsTheAmount) {
    using entry::TypedWhole;
    struct Case {
        const char* typed;
        TypedWhole reading;
        int32_t amount;
        const char* shown;
    };
    // Blanks around the number are ignored, but one inside it is refused, as are misplaced
    // separators. An empty text and a lone minus read as 0, which is shown as an empty text. The
    // lowest amount is written as -2147483647 - 1 because C++ has no negative literals and
    // 2147483648 does not fit an int.
    const Case cases[] = {
        {"1200", TypedWhole::Read, 1200, "1,200"},
        {" 1,200 ", TypedWhole::Read, 1200, "1,200"},
        {"-500", TypedWhole::Read, -500, "-500"},
        {"", TypedWhole::Read, 0, ""},
        {"999999999", TypedWhole::Read, 999999999, "999,999,999"},
        {"2147483647", TypedWhole::Read, 2147483647, "2,147,483,647"},
        {"-2147483648", TypedWhole::Read, -2147483647 - 1, "-2,147,483,648"},
        {"2147483648", TypedWhole::OutOfRange, 77, "77"},
        {"99999999999999999999", TypedWhole::OutOfRange, 77, "77"},
        {"9e92020", TypedWhole::NotANumber, 77, "77"},  // 9e9 typed before 2020
        {"9e9", TypedWhole::NotANumber, 77, "77"},
        {"1e20", TypedWhole::NotANumber, 77, "77"},
        {"12abc", TypedWhole::NotANumber, 77, "77"},
        {"abc", TypedWhole::NotANumber, 77, "77"},
        {"12.5", TypedWhole::NotANumber, 77, "77"},
        {"-", TypedWhole::Read, 0, ""},
        {"--1", TypedWhole::NotANumber, 77, "77"},
        {"1-", TypedWhole::NotANumber, 77, "77"},
        {"1,,000", TypedWhole::NotANumber, 77, "77"},
        {",100", TypedWhole::NotANumber, 77, "77"},
        {"&H10", TypedWhole::NotANumber, 77, "77"},
        {"1 000", TypedWhole::NotANumber, 77, "77"},
    };
    for (const Case& c : cases) {
        entry::SuitouDialogBook b;
        // A known earlier amount: the refused cases must still hold 77 and show it, while the
        // empty text must replace it with 0.
        b.mLine.amount = 77;
        EXPECT_EQ(b.SetAmountFromText(c.typed), c.reading) << c.typed;
        EXPECT_EQ(b.mLine.amount, c.amount) << c.typed;
        EXPECT_EQ(b.AmountText(), c.shown) << c.typed;
    }
}

TEST(SuitouDialogBook, OutsideTaxRoundsHalfUp) {
    // The rate is a global percentage that OutsideTax reads, so it has to be set before the first
    // call.
    data::gTaxRate = 5;
    EXPECT_EQ(entry::SuitouDialogBook::OutsideTax("1000"), "1050");
    EXPECT_EQ(entry::SuitouDialogBook::OutsideTax("999"), "1049");  // 1048.95
    // 1010 x 1.05 = 1060.5, the exact half, which goes up to 1061; rounding to the even number
    // would give 1060. The separator is accepted on input but does not appear in the result.
    EXPECT_EQ(entry::SuitouDialogBook::OutsideTax("1,010"), "1061");
    // With tax this would be 1,049,999,999, which has ten digits, so the amount comes back without
    // tax.
    EXPECT_EQ(entry::SuitouDialogBook::OutsideTax("999999999"), "999999999");
    EXPECT_EQ(entry::SuitouDialogBook::OutsideTax(""), "");
    EXPECT_EQ(entry::SuitouDialogBook::OutsideTax("abc"), "");
    // Text that is no number gives an empty result here, whereas FncKingakuFormat hands such text
    // back.
    EXPECT_EQ(entry::SuitouDialogBook::OutsideTax("12abc"), "");
}

// Index 0 steps the month and 1 the day. A month step shortens the day to fit the new month and
// does not remember the old one: 31 January goes to 28 February and then to 28 March. A step that
// would end before 1 January 1990 is refused.
TEST(StepPullDate, StepsByMonthAndDayAndStopsAt1990) {
    struct Case {
        const char* what;
        int32_t from;
        int16_t index;
        bool back;
        bool taken;
        int32_t to;
    };
    const Case cases[] = {
        {"month up from a 31st", ymd(2002, 1, 31), 0, false, true, ymd(2002, 2, 28)},
        {"month up again keeps the 28th", ymd(2002, 2, 28), 0, false, true, ymd(2002, 3, 28)},
        {"month up into the next year", ymd(2002, 12, 15), 0, false, true, ymd(2003, 1, 15)},
        {"month down into the year before", ymd(2002, 1, 15), 0, true, true, ymd(2001, 12, 15)},
        {"leap February", ymd(2004, 3, 31), 0, true, true, ymd(2004, 2, 29)},
        {"day down over a month end", ymd(2002, 3, 1), 1, true, true, ymd(2002, 2, 28)},
        {"day up over a year end", ymd(2002, 12, 31), 1, false, true, ymd(2003, 1, 1)},
        {"month down from January 1990", ymd(1990, 1, 15), 0, true, false, 0},
        {"day down from 1 January 1990", ymd(1990, 1, 1), 1, true, false, 0},
        {"month down to January 1990", ymd(1990, 2, 28), 0, true, true, ymd(1990, 1, 28)},
    };
    for (const Case& c : cases) {
        // Matches the 0 expected of refused steps, which return false and give no date.
        int32_t to = 0;
        EXPECT_EQ(entry::StepPullDate(c.from, c.index, c.back, to), c.taken) << c.what;
        EXPECT_EQ(to, c.to) << c.what;
    }
}

// MoveDate shifts the use-by date by as many days as the line's date moves, here 3, from the 13th
// to the 16th. The steps build on each other, as each move starts from the date the one before it
// left.
TEST(SuitouDialogBook, ADateMoveCarriesOnlyAUseByDateFromTheCategory) {
    entry::SuitouDialogBook b;
    b.mLine.date = ymd(2002, 6, 10);
    b.mSub.useByDate = ymd(2002, 6, 13);
    b.MoveDate(ymd(2002, 6, 13));
    EXPECT_EQ(b.mSub.useByDate, ymd(2002, 6, 16));

    // With the mark at -1 the line goes back three days, but the use-by date stays on the 16th.
    b.mPullMark = -1;  // set by hand
    b.MoveDate(ymd(2002, 6, 10));
    EXPECT_EQ(b.mSub.useByDate, ymd(2002, 6, 16));

    // The mark is put back to 0, so it is the cleared date itself that prevents the shift. Treated
    // as a day number, -1 would move on by two days to 1 and no longer mean cleared.
    b.mPullMark = 0;
    b.mSub.useByDate = -1;  // cleared
    b.MoveDate(ymd(2002, 6, 12));
    EXPECT_EQ(b.mSub.useByDate, -1);

    // A line without a date gives no distance to carry by.
    b.mLine.date = 0;
    // The old date is 0, so the difference would be the whole serial number of the new date and
    // would throw the use-by date far into the future. The line still takes its new date.
    b.mSub.useByDate = ymd(2002, 6, 20);
    b.MoveDate(ymd(2002, 6, 12));
    EXPECT_EQ(b.mSub.useByDate, ymd(2002, 6, 20));
    EXPECT_EQ(b.mLine.date, ymd(2002, 6, 12));
}

// Three kinds of argument are told apart: 0 changes nothing, a day number sets the date and the
// mark, and -1 clears the date. Once the mark is -1, a later MoveDate no longer carries the use-by
// date along.
TEST(SuitouDialogBook, TheCalendarSetsClearsOrLeavesTheUseByDate) {
    entry::SuitouDialogBook b;
    b.mSub.useByDate = ymd(2002, 6, 20);
    b.TakeCalendarDate(0);
    EXPECT_EQ(b.mSub.useByDate, ymd(2002, 6, 20));
    EXPECT_EQ(b.mPullMark, 0);
    b.TakeCalendarDate(ymd(2002, 7, 1));
    EXPECT_EQ(b.mSub.useByDate, ymd(2002, 7, 1));
    EXPECT_EQ(b.mPullMark, -1);
    b.TakeCalendarDate(-1);
    EXPECT_EQ(b.mSub.useByDate, -1);
    EXPECT_EQ(b.mPullMark, -1);  // clearing keeps the mark
}

// Fills the line, the sub line and the mark before clearing, so that each reset has something to
// undo. Only the date survives, for entering several lines of the same day.
TEST(SuitouDialogBook, TheNextLineKeepsTheDateAndStartsClean) {
    entry::SuitouDialogBook b;
    b.mSuitouType = 0;
    b.mLine.date = ymd(2002, 6, 10);
    b.mLine.code1 = 3;
    b.mLine.amount = 500;
    b.mLine.creditCode = 2;
    b.mLine.bikou = "メモ";
    b.mSub.useByDate = ymd(2002, 6, 12);
    b.mPullMark = -1;
    b.ClearDialogLine();
    EXPECT_EQ(b.mLine.date, ymd(2002, 6, 10));
    EXPECT_EQ(b.mLine.lineState, 1);
    EXPECT_EQ(b.mLine.code1, 0);
    EXPECT_EQ(b.mLine.amount, 0);
    EXPECT_EQ(b.mLine.creditCode, 0);
    EXPECT_EQ(b.mLine.cashFlg, 1);
    // The cleared remark is 30 blanks and not an empty string; FncLineEmpty takes both as no
    // entry.
    EXPECT_EQ(b.mLine.bikou, std::string(30, ' '));
    EXPECT_EQ(b.mSub.useByDate, 0);
    EXPECT_EQ(b.mPullMark, 0);
    // A new SuitouLine is passed in place of b.mLine, because the date kept there would count as
    // an entry. The check is therefore about the sub line alone.
    EXPECT_TRUE(entry::FncLineEmpty(data::SuitouLine{}, b.mSub));
}

// For 0 the function returns false and the text keeps its earlier value, so the caller has to look
// at the result. Month and day are padded to two places, and the cleared pattern has blanks where
// the digits would be, which keeps both forms equally long.
TEST(PullDateTexts, ShowsDatesAndTheClearedPattern) {
    std::string ym = "keep", d = "keep";
    EXPECT_FALSE(entry::PullDateTexts(0, ym, d));
    EXPECT_EQ(ym, "keep");
    ASSERT_TRUE(entry::PullDateTexts(ymd(2002, 3, 5), ym, d));
    EXPECT_EQ(ym, "2002年 3月");
    EXPECT_EQ(d, " 5日");
    ASSERT_TRUE(entry::PullDateTexts(-1, ym, d));
    EXPECT_EQ(ym, "    年  月");
    EXPECT_EQ(d, "  日");
}

}  // namespace
