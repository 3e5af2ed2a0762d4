// The category window's notices as both books take them: a chosen category
// goes into the row and the cursor moves on; the summary pane is filled again
// when the window closes after a change to the income or expense categories
// of the top level, and only then.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "entry/CategoryNotices.h"

namespace {

// Logs the hooks in the order TekiyouNotify calls them, so a test can compare the whole sequence;
// shown is the pane state that SummaryShown reports.
class Book : public entry::CategoryNotices {
  public:
    bool TekiyouNotifySub(const std::string& pMessage, std::int16_t, std::int16_t, std::int16_t,
                          std::int16_t, const std::string&, std::int16_t, std::int16_t) override {
        events.push_back("row:" + pMessage);
        return true;
    }
    bool shown = true;
    std::vector<std::string> events;

  protected:
    void StepOnAfterCategory() override { events.push_back("step"); }
    bool SummaryShown() const override { return shown; }
    void FillSummaryAgain() override { events.push_back("fill"); }
};

// The defaults describe an expense category of the top level: kind 1 with code1 and code2 both 0.
// code0 stays 1 even in the second- and third-level cases, so code1 and code2 alone mark the level
// here.
void notice(Book& book, std::int16_t syori, std::int16_t kind = 1, std::int16_t code1 = 0,
            std::int16_t code2 = 0) {
    std::string name = "食費", unit;
    std::int16_t code0 = 1, pack = 0, days = 0;
    book.TekiyouNotify(syori, name, kind, code0, code1, code2, unit, pack, days);
}

TEST(CategoryNotices, AChosenCategoryGoesIntoTheRowThenTheCursorMovesOn) {
    Book book;
    notice(book, 0);
    EXPECT_EQ(book.events, (std::vector<std::string>{"row:食費", "step"}));
}

TEST(CategoryNotices, ThePaneIsFilledAgainOnceWhenTheWindowClosesAfterATopLevelChange) {
    struct Case {
        const char* what;
        bool shown;
        std::int16_t syori, kind, code1, code2;
        bool filled;
    };
    // Kind 0 is income, 1 expense and 2 a transfer. syori 1, 2, 3 and 6 count as changes, 5 does
    // not, and 4 is the window closing.
    const Case cases[] = {
        {"an expense category added", true, 1, 1, 0, 0, true},
        {"an income category changed", true, 2, 0, 0, 0, true},
        {"a category moved", true, 3, 1, 0, 0, true},
        {"a category removed", true, 6, 0, 0, 0, true},
        {"the pane hidden", false, 1, 1, 0, 0, false},
        {"a second-level category", true, 1, 1, 4, 0, false},
        {"a third-level category", true, 1, 1, 0, 2, false},
        {"a transfer category", true, 1, 2, 0, 0, false},
        {"a notice that changes nothing", true, 5, 1, 0, 0, false},
    };
    // A new Book for each case keeps a change remembered in one from reaching the next.
    for (const Case& c : cases) {
        Book book;
        book.shown = c.shown;
        notice(book, c.syori, c.kind, c.code1, c.code2);
        EXPECT_TRUE(book.events.empty()) << c.what << ": nothing before the window closes";
        notice(book, 4);
        EXPECT_EQ(book.events,
                  c.filled ? std::vector<std::string>{"fill"} : std::vector<std::string>{})
            << c.what;
        // The first close uses up the remembered change, so a second one adds no fill: the count
        // stays 1 for a filled case and 0 for the others.
        notice(book, 4);
        EXPECT_EQ(book.events.size(), c.filled ? 1u : 0u) << c.what << ": closed again";
    }
}

}  // namespace
