// The account list printout, read from its display lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <variant>

#include "tests/accounts/KouzaFixture.h"
#include "tests/support/PrintRecording.h"

namespace kouzatest {
namespace {

class KouzaPrintTest : public KouzaTest, protected testsupport::PrintRecording {
  protected:
    // Returns the first text that matches exactly, with its position, or nullopt.
    static std::optional<draw::Text> at(const draw::DisplayList& page, const std::string& text) {
        for (const auto& t : texts(page))
            if (t.text == text) return t;
        return std::nullopt;
    }
    static bool has(const draw::DisplayList& page, const std::string& text) {
        for (const auto& t : texts(page))
            if (t.text == text) return true;
        return false;
    }
    // Texts of the page in print order that are in the wanted set.
    static std::vector<std::string> among(const draw::DisplayList& page,
                                          const std::vector<std::string>& wanted) {
        // Repeated texts are kept, so the result also shows how often a wanted text was printed.
        std::vector<std::string> found;
        for (const auto& t : texts(page))
            if (std::find(wanted.begin(), wanted.end(), t.text) != wanted.end())
                found.push_back(t.text);
        return found;
    }
    // Opens the register and prints from it. Exactly one job is expected, so a test that prints
    // twice must clear the recorder in between. The reference points into the recorder and is good
    // until that is cleared.
    const std::vector<draw::DisplayList>& print() {
        accounts::SetKouza_Frm& w = open();
        w.PRStart(0);
        EXPECT_EQ(out.jobs().size(), 1u);
        // Gives the reference something to refer to when no job was recorded, so the test fails on
        // its expectations instead of reading past an empty list.
        static const std::vector<draw::DisplayList> none;
        return out.jobs().empty() ? none : out.jobs()[0].pages;
    }
};

TEST_F(KouzaPrintTest, RowsCarryTheFieldsBalanceAndKindInKindOrder) {
    putAccount(1, 1, "定期預金");
    putAccount(0, 2, "みずほ");
    putAccount(0, 3, "ゆうちょ");
    putAccount(2, 4, "種別不明");  // no mark for a kind other than 0 and 1
    // Only codes 1 and 2 get a balance record; the other two accounts must print as 0円.
    putBalance(1, -1234);
    putBalance(2, 1234567);
    const auto& pages = print();
    ASSERT_EQ(pages.size(), 1u);
    const draw::DisplayList& page = pages[0];
    EXPECT_TRUE(has(page, "口座一覧"));
    EXPECT_TRUE(has(page, "Page : 1"));
    EXPECT_TRUE(has(page, "わが家の家計簿"));
    for (const char* heading : {"口座名", "支店名", "名義人", "口座番号", "開始残高"})
        EXPECT_TRUE(has(page, heading)) << heading;
    // Ordinary accounts first, each kind as added, whatever the codes.
    EXPECT_EQ(among(page, {"定期預金", "みずほ", "ゆうちょ", "種別不明"}),
              (std::vector<std::string>{"みずほ", "ゆうちょ", "定期預金", "種別不明"}));
    // In print order these belong to みずほ, ゆうちょ, 定期預金 and 種別不明.
    EXPECT_EQ(among(page, {"1,234,567円", "0円", "-1,234円"}),
              (std::vector<std::string>{"1,234,567円", "0円", "-1,234円", "0円"}));
    // Four accounts give only three marks, as the one of kind 2 has none.
    EXPECT_EQ(among(page, {"通", "資"}), (std::vector<std::string>{"通", "通", "資"}));
    // The first account in row 2, 2 mm right of the table's left line.
    const auto first = at(page, "みずほ");
    ASSERT_TRUE(first.has_value());
    EXPECT_DOUBLE_EQ(first->x, 12);
    // Rows are 5 mm high, so row 2 lies between 35 and 40 mm.
    EXPECT_GT(first->y, 10 + 15 + 5 * 2);
    EXPECT_LT(first->y, 10 + 15 + 5 * 3);
}

TEST_F(KouzaPrintTest, TheFortyEighthAccountStartsPageTwo) {
    for (int n : {47, 48}) {
        SCOPED_TRACE(n);
        // The first pass stores accounts 1 to 47. The second adds only number 48, since the file
        // still holds the others.
        for (int16_t code = 1; code <= n; ++code) {
            if (code > 47 || n == 47) putAccount(0, code, "口座" + std::to_string(code));
        }
        // Drops the job of the first pass, which print() would otherwise count as a second one.
        out.clear();
        const auto& pages = print();
        // The window is unloaded so that the next pass opens it afresh with the added account. The
        // pages stay valid, as they belong to the recorder.
        accounts::theSetKouzaFrm().unload();
        ASSERT_EQ(pages.size(), n == 47 ? 1u : 2u);
        EXPECT_TRUE(has(pages[0], "口座47"));
        if (n == 48) {
            EXPECT_TRUE(has(pages[1], "Page : 2"));
            EXPECT_TRUE(has(pages[1], "口座一覧"));
            EXPECT_TRUE(has(pages[1], "口座48"));
            EXPECT_FALSE(has(pages[0], "口座48"));
        }
    }
}

TEST_F(KouzaPrintTest, NoAccountPrintsNothing) {
    accounts::SetKouza_Frm& w = open();
    // Queued after opening and before printing: the message must come from PRStart, and no job may
    // be started.
    driver.expectBox(forms::kOK, "データが登録されていませんので、印刷処理を行いませんでした。");
    w.PRStart(0);
    EXPECT_TRUE(out.jobs().empty());
}

}  // namespace
}  // namespace kouzatest
