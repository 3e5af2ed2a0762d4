#include <gtest/gtest.h>

#include "data/basTable.h"

namespace {

int16_t filtered(int16_t key, int16_t dot, int16_t minus) {
    data::ChkNumKey(key, dot, minus);
    return key;
}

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

TEST(CardAndAccountTables, PaymentCategoryName) {
    EXPECT_EQ(data::PayHimokuNameOf(" ＡＢカード  "), "ＡＢカード支払");
    EXPECT_EQ(data::PayHimokuNameOf("ＡＢＣＤＥＦＧＨＩＪ"), "ＡＢＣＤＥＦＧＨＩＪ");
    EXPECT_EQ(data::PayHimokuNameOf("ABCDEFGHIJKLMNOPQRS"), "ABCDEFGHIJKLMNOPQRS");
}

}  // namespace
