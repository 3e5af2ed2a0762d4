// The save both books run, with what each makes its own: the question in
// confirm mode and after a failed save, いいえ dropping or keeping the edits,
// the refusal of undated lines, and a failed write keeping the edits marked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/SaveWatch.h"
#include "shell/basKakeiOpen.h"
#include "tests/support/forms/TestFixture.h"

namespace {

class BookSaveTest : public forms::FormsTest {
  protected:
    void TearDown() override {
        shell::gHozonMode = 0;
        FormsTest::TearDown();
    }
    // A book whose parts record what the save asked of them.
    entry::BookSave book(bool dropsOnDecline) {
        entry::BookSave b;
        b.declineDropsEdits = dropsOnDecline;
        b.noDateText = "日付が記入されていないデータがあります";
        b.allDated = [this] { return dated; };
        b.write = [this] {
            steps.push_back(busy ? "write, busy" : "write");
            return writes;
        };
        b.clearEdited = [this] { steps.push_back("clear"); };
        b.setBusy = [this](bool on) { busy = on; };
        return b;
    }
    bool dated = true;
    bool writes = true;
    bool busy = false;
    std::vector<std::string> steps;
};

TEST_F(BookSaveTest, TheAnswerToTheQuestionDecides) {
    struct Case {
        const char* what;
        bool dropsOnDecline;
        int16_t answer;
        int16_t result;
        std::vector<std::string> steps;
    };
    const Case cases[] = {
        {"yes writes and clears", true, forms::kYes, 0, {"write, busy", "clear"}},
        {"cancel stays", true, forms::kCancel, 1, {}},
        {"no, cash book: the edits are dropped", true, forms::kNo, 0, {"clear"}},
        {"no, bank book: the edits stay marked", false, forms::kNo, 0, {}},
    };
    shell::gHozonMode = 1;
    for (const Case& c : cases) {
        steps.clear();
        bool failedBefore = false;
        driver.expectBox(c.answer, "変更内容を保存しますか");
        EXPECT_EQ(entry::SaveBookChanges(book(c.dropsOnDecline), failedBefore), c.result) << c.what;
        EXPECT_EQ(steps, c.steps) << c.what;
        EXPECT_FALSE(busy) << c.what;
    }
}

TEST_F(BookSaveTest, AutomaticModeAsksOnlyAfterAFailedSave) {
    bool failedBefore = false;
    writes = false;
    EXPECT_EQ(entry::SaveBookChanges(book(true), failedBefore), 1);
    EXPECT_TRUE(failedBefore);
    EXPECT_EQ(steps, (std::vector<std::string>{"write, busy"}));  // edits kept

    writes = true;
    steps.clear();
    driver.expectBox(forms::kYes, "変更内容を保存しますか");
    EXPECT_EQ(entry::SaveBookChanges(book(true), failedBefore), 0);
    EXPECT_EQ(steps, (std::vector<std::string>{"write, busy", "clear"}));
}

TEST_F(BookSaveTest, AnUndatedLineBlocksTheWrite) {
    bool failedBefore = false;
    dated = false;
    driver.expectBox(forms::kOK, "日付が記入されていないデータがあります");
    EXPECT_EQ(entry::SaveBookChanges(book(false), failedBefore), 1);
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(failedBefore);
}

}  // namespace
