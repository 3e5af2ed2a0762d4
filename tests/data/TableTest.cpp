/*
 * Checks the table helpers that work on values in memory: key filters, ordering of cards and
 * accounts, payment category names, the account combo, form centring and card pay dates. The
 * filters change the key through a reference, and 0 means the key is dropped. The combo tests
 * share the global account table and its count, which their fixture fills before and empties after
 * each test.
 */
#include <gtest/gtest.h>

#include "data/basTable.h"

namespace tabletest {
namespace {

// ChkNumKey changes its argument in place; taking the key by value here leaves the case table
// const.
int16_t filtered(int16_t key, int16_t dot, int16_t minus) {
    data::ChkNumKey(key, dot, minus);
    return key;
}

// Digits and backspace (8) pass whatever the flags say, while the point and the minus each need
// their own flag. Enter (13) and Tab (9) are dropped even with both flags on. The key is a signed
// 16-bit number, so a double-byte code turns negative: 33352 - 65536 = -32184.
TEST(NumberKeyFilters, ChkNumKey) {
    struct Case {
        int16_t key, dot, minus, want;
    };
    const Case cases[] = {
        {'5', 0, 0, '5'}, {8, 0, 0, 8},      {'.', 1, 0, '.'}, {'.', 0, 1, 0},
        {'-', 0, 1, '-'}, {'-', 1, 0, 0},    {13, 1, 1, 0},    {9, 1, 1, 0},
        {'a', 1, 1, 0},   {-32184, 1, 1, 0},  // a double-byte character (full-width digit)
    };
    for (const Case& c : cases) EXPECT_EQ(filtered(c.key, c.dot, c.minus), c.want) << c.key;
}

// The limit of 9 applies to digits, and a leading minus does not use one up: "-12345678" has nine
// characters but still takes another digit, while "123456789" does not. Backspace passes in a full
// box, or the text could not be shortened.
TEST(NumberKeyFilters, ChkNumKetaCountsTheMinusSign) {
    struct Case {
        const char* text;
        int16_t key, want;
    };
    const Case cases[] = {
        {"12345678", '9', '9'}, {"123456789", '0', 0}, {"-12345678", '9', '9'},
        {"-123456789", '0', 0}, {"123456789", 8, 8},
    };
    for (const Case& c : cases) {
        int16_t key = c.key;
        data::ChkNumKeta(c.text, key, 9);
        EXPECT_EQ(key, c.want) << c.text;
    }
}

// Half-width blanks count as empty, but a full-width blank counts as content and blocks the minus.
// Other keys pass through untouched, whatever the box holds.
TEST(NumberKeyFilters, ChkMinusKeyOnlyInAnEmptyBox) {
    for (const auto& [text, want] : std::vector<std::pair<std::string, int16_t>>{
             {"", '-'}, {"   ", '-'}, {"1", 0}, {"　", 0}}) {
        int16_t key = '-';
        data::ChkMinusKey(text, key);
        EXPECT_EQ(key, want) << "[" << text << "]";
    }
    int16_t digit = '1';
    data::ChkMinusKey("12", digit);
    EXPECT_EQ(digit, '1');
}

TEST(CardAndAccountTables, ActiveOnesFirstInReadOrder) {
    std::vector<data::CreditEntry> cards(4);
    // Flag 2 is neither active nor cancelled, so card 4 is left out; the other cards keep their
    // read order within each group.
    const int16_t flags[] = {0, 1, 0, 2};
    for (size_t i = 0; i < cards.size(); ++i) {
        cards[i].code = static_cast<int16_t>(i + 1);
        cards[i].cancelFlg = flags[i];
    }
    std::vector<int16_t> codes;
    for (const auto& c : data::ActiveCardsFirst(cards)) codes.push_back(c.code);
    EXPECT_EQ(codes, (std::vector<int16_t>{1, 3, 2}));

    std::vector<data::KouzaEntry> accounts(3);
    for (size_t i = 0; i < accounts.size(); ++i) {
        accounts[i].code = static_cast<int16_t>(i + 1);
        accounts[i].closeFlg = i == 1 ? 1 : 0;
    }
    codes.clear();
    for (const auto& a : data::OpenAccountsFirst(accounts)) codes.push_back(a.code);
    EXPECT_EQ(codes, (std::vector<int16_t>{1, 3, 2}));
}

// The name is trimmed and 支払 (4 bytes) is added only if the result fits into 20 bytes: ＡＢカード makes
// 10 + 4 = 14. The 19-letter name would need 23, so it stays as it is and does not get part of the
// suffix.
TEST(CardAndAccountTables, PaymentCategoryName) {
    EXPECT_EQ(data::PayHimokuNameOf(" ＡＢカード  "), "ＡＢカード支払");
    EXPECT_EQ(data::PayHimokuNameOf("ＡＢＣＤＥＦＧＨＩＪ"), "ＡＢＣＤＥＦＧＨＩＪ");
    EXPECT_EQ(data::PayHimokuNameOf("ABCDEFGHIJKLMNOPQRS"), "ABCDEFGHIJKLMNOPQRS");
}

}  // namespace

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace {

class ComboHost : public forms::Form {
  public:
    // The size enters the centring results below, and the starting position differs from them, so
    // a form that was not moved would show.
    ComboHost() : forms::Form("frmComboHost") { move(100, 200, 6000, 4500); }
    forms::ComboBox cbo{*this, nullptr, "cbo"};
};

class KouzaComboTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The closed account stands between the two open ones, so a combo filled in plain table
        // order would differ from the expected one.
        data::gKouzaTbl = {{0, "X", 1, 0, 0}, {1, "Y", 2, 0, 1}, {0, "Z", 3, 0, 0}};
        data::gKouzaCnt = 3;
    }
    void TearDown() override {
        data::gKouzaTbl.clear();
        data::gKouzaCnt = 0;
    }
    // Each call builds its own host, so nothing carries over between cases. The item added
    // beforehand stands for entries the caller put in, and collecting starts after it.
    std::vector<std::pair<std::string, int32_t>> filled(int16_t kind, int16_t mode) {
        ComboHost host;
        host.cbo.addItem("先頭");
        data::SetKouzaCombo(kind, host.cbo, mode);
        std::vector<std::pair<std::string, int32_t>> items;
        for (int i = 1; i < host.cbo.listCount(); ++i) {
            items.emplace_back(host.cbo.list(i), host.cbo.itemData(i));
        }
        EXPECT_EQ(host.cbo.list(0), "先頭");  // the list is not cleared
        return items;
    }
};

using Items = std::vector<std::pair<std::string, int32_t>>;

// Kind 3 takes both kinds. Mode 0 lists open accounts and then closed ones, mode 1 only open ones,
// and mode 2 adds nothing.
TEST_F(KouzaComboTest, KindsAndModes) {
    EXPECT_EQ(filled(3, 0), (Items{{"X", 1}, {"Z", 3}, {"Y", 2}}));
    EXPECT_EQ(filled(3, 1), (Items{{"X", 1}, {"Z", 3}}));
    EXPECT_EQ(filled(1, 0), (Items{{"Y", 2}}));
    EXPECT_EQ(filled(0, 0), (Items{{"X", 1}, {"Z", 3}}));
    EXPECT_EQ(filled(3, 2), Items{});
}

// Mode 1 halves the free height, 7020 / 2 = 3510, and mode 2 takes a third of it, 2340, which sets
// the form higher. Mode 0 leaves the position alone.
TEST(FormCenter, HalfOrThirdOfTheFreeSpace) {
    ComboHost host;
    data::SetFormCenter(host, 1);
    EXPECT_EQ(host.left(), (15360 - 6000) / 2);
    EXPECT_EQ(host.top(), (11520 - 4500) / 2);
    data::SetFormCenter(host, 2);
    EXPECT_EQ(host.top(), (11520 - 4500) / 3);
    host.move(7, 8);
    data::SetFormCenter(host, 0);
    EXPECT_EQ(host.left(), 7);
    EXPECT_EQ(host.top(), 8);
}

}  // namespace

#include "platform/base/Date.h"

namespace {

TEST(CardPayDates, FirstBusinessDayDebitInsideTheRange) {
    auto card = [](int16_t payDay) {
        data::CreditEntry e;
        e.payDay = payDay;
        // Neither a date in the range nor the 0 for "no debit", so an entry the call skipped can
        // be told from one it set.
        e.payDate = 99;
        return e;
    };
    std::vector<data::CreditEntry> cards = {card(27), card(15), card(10), card(10)};
    // The range is tested after the move to a business day: 15 June lies before the 16th, but its
    // debit on the 17th lies inside. The count of 3 leaves out the fourth card, although its pay
    // day equals the third's.
    data::SetCreditPayDate(cards, 3, rt::DateSerial(2002, 6, 16), rt::DateSerial(2002, 7, 9));
    EXPECT_EQ(cards[0].payDate, rt::DateSerial(2002, 6, 27));
    EXPECT_EQ(cards[1].payDate, rt::DateSerial(2002, 6, 17));  // Saturday 15 June moves on
    EXPECT_EQ(cards[2].payDate, 0);                            // 10 June and 10 July lie outside
    EXPECT_EQ(cards[3].payDate, 99);                           // beyond the count
}

}  // namespace
}  // namespace tabletest
