/*
 * Writes accounts, balances, cards, units and categories into ledger files in a temporary folder
 * and checks what the table readers, name lookups and unit combo make of them. The add helpers
 * fill a record, call the write function and check gBtrStat; the calls under test then work from
 * what was stored. The folder path and year are globals that must be in place before the files are
 * opened, and the files are closed before the folder goes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "categories/basHimoku.h"
#include "data/basFile.h"
#include "data/basKakeiInfo.h"
#include "data/basTable.h"
#include "platform/base/Bytes.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "tests/data/TempDir.h"

namespace tablefiletest {
namespace {

// N is taken from the field itself, so the length passed on cannot disagree with the record.
// Lengths are in bytes, two for a full-width character: 銀行Ｘ takes 6 of a name's 20 bytes and reads
// back with 14 blanks behind it.
template <size_t N>
void setText(std::array<uint8_t, N>& field, const std::string& text) {
    rt::StrToBytes(text, rt::Field(field.data(), N), static_cast<int>(N));
}

// The ledger's own files on a fresh temporary ledger folder.
class TableFiles : public ::testing::Test {
  protected:
    // The open calls take no arguments, so the path and year globals are set ahead of them. The
    // reset comes first so that no file state from an earlier test carries over.
    void SetUp() override {
        data::gFileState.reset();
        data::gKakeiboPath = dir_.path();
        data::gNendo = 2002;
        data::OpenKouza();
        data::OpenCredit();
        data::OpenTani();
        data::OpenZandaka();
    }
    // gtest runs this before the fixture's destructor, so the files opened above are closed by the
    // time dir_ is destroyed.
    void TearDown() override {
        data::CloseKouza();
        data::CloseCredit();
        data::CloseTani();
        data::CloseZandaka();
        data::gFileState.reset();
    }
    // The block is global and keeps the last record, so it is reset whole before the fields are
    // filled. A failed ASSERT leaves only this helper; the calling test carries on.
    void addAccount(int16_t kind, int16_t code, const std::string& name, int16_t closed) {
        data::gKouzaBlk.Rec = data::KouzaRec{};
        data::gKouzaBlk.Rec.kind = kind;
        data::gKouzaBlk.Rec.code = code;
        data::gKouzaBlk.Rec.closed = closed;
        setText(data::gKouzaBlk.Rec.name, name);
        data::WriteKouza();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    void addBalance(int16_t code, int32_t amount) {
        data::PackZan(code, amount, data::gZanBlk.Rec);
        data::WriteZandaka();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    void addCard(int16_t code, const std::string& name, int16_t payDay, int16_t cancelled = 0) {
        data::gCreditBlk.Rec = data::CreditRec{};
        data::gCreditBlk.Rec.code = code;
        data::gCreditBlk.Rec.payDay = payDay;
        data::gCreditBlk.Rec.kaiyakuFlg = cancelled;
        setText(data::gCreditBlk.Rec.name, name);
        data::WriteCredit();
        ASSERT_EQ(data::gBtrStat, 0);
    }
    datatest::TempDir dir_;
};

// Reduces a table to its codes in list order, so one comparison checks both which accounts were
// returned and how they were sorted.
std::vector<int16_t> codesOf(const std::vector<data::KouzaEntry>& list) {
    std::vector<int16_t> codes;
    for (const auto& e : list) codes.push_back(e.code);
    return codes;
}

// Account 2 is closed and therefore comes after 3, although its code is lower. It also has no
// balance record, which must read as 0 and not drop the account.
TEST_F(TableFiles, AccountsWithOpeningBalancesOpenOnesFirst) {
    addAccount(0, 1, "銀行Ｘ", 0);
    addAccount(0, 2, "銀行Ｙ", 1);
    addAccount(1, 3, "証券Ｚ", 0);
    addBalance(1, 1000);
    addBalance(3, -50);
    addBalance(0, 777);  // cash, not an account

    std::vector<data::KouzaEntry> list;
    // Starts at a value no table can have, so a count that was never set would show.
    int16_t count = -1;
    data::ReadKouzaTbl(list, count, 0);
    EXPECT_EQ(codesOf(list), (std::vector<int16_t>{1, 3, 2}));
    EXPECT_EQ(count, 3);
    EXPECT_EQ(list[0].name, "銀行Ｘ" + std::string(14, ' '));
    EXPECT_EQ(list[0].zandaka, 1000);
    EXPECT_EQ(list[1].zandaka, -50);
    EXPECT_EQ(list[1].kind, 1);
    EXPECT_EQ(list[2].zandaka, 0);
    EXPECT_EQ(list[2].closeFlg, 1);

    // The same list is passed again without clearing, so the call has to replace its contents. The
    // last argument selects by kind: 0 gave both kinds, 1 gives only account 3, and 5 matches
    // nothing.
    data::ReadKouzaTbl(list, count, 1);
    EXPECT_EQ(codesOf(list), (std::vector<int16_t>{3}));
    data::ReadKouzaTbl(list, count, 5);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(count, 0);
}

TEST_F(TableFiles, NamesOfAccountsAndCardsOrThePlaceholder) {
    addAccount(0, 2, "銀行", 0);
    addCard(4, "ＡＢカード", 27);
    std::string name;
    // The first argument is not the account's stored kind: account 2 was written with kind 0 and
    // is found with 1.
    EXPECT_TRUE(data::FncGetKouzaName(1, 2, name));
    EXPECT_EQ(name, "銀行" + std::string(16, ' '));
    // A failed lookup overwrites the name from the call before with the placeholder, so the caller
    // never shows a stale one.
    EXPECT_FALSE(data::FncGetKouzaName(1, 9, name));
    EXPECT_EQ(name, "******              ");
    EXPECT_TRUE(data::FncGetCreditName(0, 4, name));
    EXPECT_EQ(name, "ＡＢカード" + std::string(10, ' '));
    EXPECT_FALSE(data::FncGetCreditName(0, 5, name));
    EXPECT_EQ(name, data::kNamePlaceholder);
}

TEST_F(TableFiles, CardRecordByCode) {
    addCard(4, "ＡＢカード", 27);
    data::CreditRec rec;
    // A marker to show that a failed lookup leaves the caller's record alone, unlike the name
    // lookups, which write a placeholder.
    rec.payDay = 99;
    EXPECT_FALSE(data::FncGetCredit(rec, 5));
    EXPECT_EQ(rec.payDay, 99);
    EXPECT_TRUE(data::FncGetCredit(rec, 4));
    EXPECT_EQ(rec.code, 4);
    EXPECT_EQ(rec.payDay, 27);
}

class TableFilesWithCategories : public TableFiles {
  protected:
    // The base runs first because it sets gKakeiboPath, which OpenHimoku takes; TearDown goes the
    // other way round.
    void SetUp() override {
        TableFiles::SetUp();
        categories::OpenHimoku(data::gKakeiboPath);
    }
    void TearDown() override {
        categories::CloseHimoku();
        TableFiles::TearDown();
    }
    void addCategory(int16_t kind, int16_t code1, int16_t code2, int16_t code3,
                     const std::string& name) {
        categories::HimokuRec rec;
        rec.kind = kind;
        // The level follows from the first zero code: 3/0/0 gives 0, 3/2/0 gives 1 and 3/2/5 gives
        // 2.
        rec.level = code2 == 0 ? 0 : (code3 == 0 ? 1 : 2);
        rec.code1 = code1;
        rec.code2 = code2;
        rec.code3 = code3;
        setText(rec.name, name);
        setText(rec.unit, "");
        setText(rec.yomi, "");
        categories::WriteHimoku(rec);
        ASSERT_EQ(data::gBtrStat, 0);
    }
};

TEST_F(TableFilesWithCategories, CardTableActiveCardsFirstWithTheirPaymentCategory) {
    addCategory(2, 7, 12, 0, "ＡＢカード支払");
    addCategory(2, 7, 13, 0, "ＡＢＣＤＥＦＧＨＩＪ");  // a 20-byte card name loses the suffix
    addCard(1, "Ｚ銀行カード", 10, 0);
    addCard(2, "Ｂカード", 10, 1);
    addCard(3, "ＡＢカード", 10, 0);
    addCard(4, "Ｄカード", 10, 2);  // neither active nor cancelled: dropped
    addCard(5, "ＡＢＣＤＥＦＧＨＩＪ", 10, 0);
    // Reading by name would put the ＡＢ cards ahead of card 1, so the order expected below also
    // shows that the table does not depend on the key left selected here.
    data::gCreditBlk.KeyNo = 1;  // as the category editor leaves it: name order

    std::vector<data::CreditEntry> list;
    int16_t count = -1;
    data::ReadCreditTbl(list, count);
    std::vector<int16_t> codes;
    for (const auto& e : list) codes.push_back(e.code);
    EXPECT_EQ(codes, (std::vector<int16_t>{1, 3, 5, 2}));
    EXPECT_EQ(count, 4);
    // No category is named Ｚ銀行カード支払, so card 1 stays in the table with code 0 and an empty name.
    // Where there is a match, the code returned is the category's code2, as with 12 for card 3.
    EXPECT_EQ(list[0].payHimokuCode, 0);
    EXPECT_EQ(list[0].payHimokuName, "");
    EXPECT_EQ(list[0].payDay, 10);
    EXPECT_EQ(list[1].payHimokuCode, 12);
    EXPECT_EQ(list[1].payHimokuName, "ＡＢカード支払" + std::string(6, ' '));
    EXPECT_EQ(list[1].name, "ＡＢカード" + std::string(10, ' '));
    EXPECT_EQ(list[2].payHimokuCode, 13);
    EXPECT_EQ(list[3].cancelFlg, 1);
}

TEST_F(TableFilesWithCategories, CategoryNamesByLevel) {
    addCategory(1, 3, 0, 0, "食費");
    addCategory(1, 3, 2, 0, "外食");
    addCategory(1, 3, 2, 5, "ランチ");
    struct Case {
        int16_t code1, code2, code3;
        const char* want;
        bool found;
    };
    const Case cases[] = {
        {3, 0, 0, "食費", true},    {3, 2, 0, "外食", true},    {3, 2, 5, "ランチ", true},
        {3, 0, 5, "食費", true},  // code2 0 names the 費目 whatever code3 holds
        {9, 0, 0, "******", false}, {3, 2, 6, "******", false},
    };
    for (const Case& c : cases) {
        std::string name;
        EXPECT_EQ(data::FncGetHimokuName(4, 1, c.code1, c.code2, c.code3, name), c.found);
        EXPECT_EQ(rt::Trim(name), c.want) << c.code1 << c.code2 << c.code3;
        // The placeholder is padded like a real name, so the width holds for found and missing
        // categories alike.
        EXPECT_EQ(rt::AnsiLenB(name), 20);
    }
}

// A combo box is constructed on a form, so the tests need one to own it.
class ComboHost : public forms::Form {
  public:
    ComboHost() : forms::Form("frmTaniHost") {}
    forms::ComboBox cbo{*this, nullptr, "cbo"};
};

TEST_F(TableFiles, UnitComboHasABlankTheUnitsAndTheEditorItem) {
    // Written with code 2 first, so that the expected order, 1 then 2, has to come from the code
    // and not from the order of writing.
    for (const auto& [code, text] :
         std::vector<std::pair<int16_t, std::string>>{{2, "個"}, {1, "kg"}}) {
        data::gTaniBlk.Rec.code = code;
        setText(data::gTaniBlk.Rec.text, text);
        data::WriteTani();
    }
    ComboHost host;
    data::SetTaniCombo(host.cbo);
    ASSERT_EQ(host.cbo.listCount(), 4);
    EXPECT_EQ(host.cbo.list(0), std::string(10, ' '));
    EXPECT_EQ(host.cbo.list(1), "kg        ");
    EXPECT_EQ(host.cbo.itemData(1), 1);
    EXPECT_EQ(host.cbo.list(2), "個        ");
    EXPECT_EQ(host.cbo.itemData(2), 2);
    EXPECT_EQ(host.cbo.list(3), "<<編集>>");
    EXPECT_EQ(host.cbo.itemData(3), 0);
}

// With no unit written, the leading blank and the closing editor item are still there, which makes
// two entries.
TEST_F(TableFiles, UnitComboWithoutAUnitFile) {
    ComboHost host;
    data::SetTaniCombo(host.cbo);
    ASSERT_EQ(host.cbo.listCount(), 2);
    EXPECT_EQ(host.cbo.list(1), "<<編集>>");
}

}  // namespace
}  // namespace tablefiletest
