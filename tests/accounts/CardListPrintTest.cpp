// The card list printout as display lists: 47 cards a page, the row texts
// and the nothing-to-print message.
#include <gtest/gtest.h>

#include <variant>

#include "CreditWindowFixture.h"
#include "shell/basKakeiOpen.h"
#include "tests/support/PrintRecording.h"

namespace accounts {
namespace {

class CardListPrint : public testing::CreditWindowTest, protected testsupport::PrintRecording {
  protected:
    void SetUp() override {
        CreditWindowTest::SetUp();
        shell::gKakeiboName = "わが家の家計簿      ";
    }
    void TearDown() override {
        shell::gKakeiboName.clear();
        CreditWindowTest::TearDown();
    }
    static void putCards(int count) {
        for (int i = 1; i <= count; ++i) {
            CreditRec rec;
            rec.code = static_cast<int16_t>(i);
            rec.name = "CARD" + std::to_string(i);
            rec.kouza = i == 1 ? 9 : 1;  // card 1's account is not on file
            rec.simeDay = static_cast<int16_t>(i == 1 ? 25 : 1);
            rec.payMonth = static_cast<int16_t>(1 + i % 3);
            rec.payDay = 31;
            rec.kaiyaku = i == 2 ? 1 : 0;
            ASSERT_EQ(seam::creditInsert(rec), 0);
        }
    }
    // The texts printed in row r (mm below the 10 mm margin), left to right.
    static std::vector<std::string> row(const draw::DisplayList& page, int r) {
        const double top = 10 + 15 + 5.0 * r;
        std::vector<draw::Text> inRow;
        for (const auto& t : texts(page))
            if (t.y >= top && t.y < top + 5) inRow.push_back(t);
        std::sort(inRow.begin(), inRow.end(),
                  [](const draw::Text& a, const draw::Text& b) { return a.x < b.x; });
        std::vector<std::string> out;
        for (const auto& t : inRow)
            if (!t.text.empty()) out.push_back(t.text);
        return out;
    }
};

TEST_F(CardListPrint, FortySevenCardsFillOnePage) {
    putCards(47);
    open().PRStart(0);
    ASSERT_EQ(out.jobs().size(), 1u);
    EXPECT_EQ(out.jobs()[0].title, "クレジット一覧");  // the name of its PDF
    const auto& pages = out.jobs()[0].pages;
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_NE(find(pages[0], "クレジット一覧"), nullptr);
    EXPECT_NE(find(pages[0], "Page : 1"), nullptr);
    EXPECT_NE(find(pages[0], "わが家の家計簿"), nullptr);
    for (const char* heading : {"クレジット名", "引落口座名", "締日", "引落月", "引落日"})
        EXPECT_NE(find(pages[0], heading), nullptr) << heading;
    // A card whose account is gone prints an empty account column.
    EXPECT_EQ(row(pages[0], 2), (std::vector<std::string>{"CARD1", "25日", "翌  月", "31日"}));
    // A cancelled card prints like an active one.
    EXPECT_EQ(row(pages[0], 3),
              (std::vector<std::string>{"CARD2", "みずほ", "1日", "翌々月", "31日"}));
    EXPECT_EQ(row(pages[0], 4),
              (std::vector<std::string>{"CARD3", "みずほ", "1日", "当  月", "31日"}));
    EXPECT_EQ(row(pages[0], 48).front(), "CARD47");
}

TEST_F(CardListPrint, TheFortyEighthCardStartsPageTwo) {
    putCards(48);
    open().PRStart(0);
    ASSERT_EQ(out.jobs().size(), 1u);
    const auto& pages = out.jobs()[0].pages;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_NE(find(pages[1], "Page : 2"), nullptr);
    EXPECT_NE(find(pages[1], "クレジット一覧"), nullptr);
    EXPECT_EQ(row(pages[1], 2).front(), "CARD48");
    EXPECT_EQ(find(pages[0], "CARD48"), nullptr);
}

TEST_F(CardListPrint, NoCardNoJob) {
    SetCredit_frm& w = open();
    driver.expectBox(1, "データが登録されていませんので、印刷処理を行いませんでした。");
    w.PRStart(0);
    EXPECT_TRUE(out.jobs().empty());
}

}  // namespace
}  // namespace accounts
