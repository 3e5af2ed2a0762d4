#include "platform/sys/Help.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "tests/support/sys/RecordingHelpViewer.h"

namespace helptest {
namespace {

class SysHelp : public ::testing::Test {
  protected:
    void SetUp() override { sys::setHelpViewer(&viewer); }
    void TearDown() override {
        sys::setHelpViewer(nullptr);
        sys::setHelpFolder("");
    }
    sys::RecordingHelpViewer viewer;
};

// Every keyword the windows pass opens exactly its own page.
TEST_F(SysHelp, EveryKeywordOfTheProgramOpensItsPage) {
    sys::setHelpFolder(LEDGRIX_SOURCE_HELP_DIR);
    const std::pair<const char*, const char*> cases[] = {
        {"出納帳", "suitou.html"},    {"口座・通帳", "kouza.html"}, {"資産表", "sisan.html"},
        {"予算集計表", "yosan.html"}, {"給与明細票", "kyuyo.html"}, {"環境家計簿", "kankyo.html"},
    };
    for (const auto& [keyword, file] : cases) {
        sys::showHelp(keyword);
        EXPECT_EQ(viewer.shownFile, file) << keyword;
    }
    sys::HelpBook book;
    ASSERT_TRUE(book.load(LEDGRIX_SOURCE_HELP_DIR));
    for (const auto& page : book.pages()) {
        EXPECT_FALSE(page.title.empty()) << page.file;
        EXPECT_FALSE(page.keywords.empty()) << page.file;
    }
}

TEST_F(SysHelp, PartialKeywordsAndTheIndex) {
    systest::TempFolder tmp;
    const auto page = [&](const char* file, const char* keywords) {
        tmp.write(file, std::string("<html><head><meta name=\"keywords\" content=\"") + keywords +
                            "\"><title> T </title></head></html>");
    };
    page("a.html", "出納帳, 現金出納帳");
    page("b.html", "口座出納帳");
    page("c.html", "給与明細票");
    page("d.html", "給与設定");
    page("notes.txt", "給与");  // not a page
    sys::setHelpFolder(tmp.path());

    const std::pair<const char*, const char*> opens[] = {
        {"出納帳", "a.html"},  // a whole keyword beats a part of another
        {"出納", "a.html"},    // the start of a keyword beats a part
        {"口座", "b.html"},    // the start of a keyword
        {"明細", "c.html"},    // a part of a keyword
        {"給与明", "c.html"},
    };
    for (const auto& [keyword, file] : opens) {
        sys::showHelp(keyword);
        EXPECT_EQ(viewer.shownFile, file) << keyword;
    }
    sys::showHelp("給与");  // two pages: the index with both
    EXPECT_EQ(viewer.shownFile, "");
    EXPECT_EQ(viewer.indexKeyword, "給与");
    EXPECT_EQ(viewer.indexFiles, (std::vector<std::string>{"c.html", "d.html"}));
    sys::showHelp("存在しない");  // nothing found: the whole index
    EXPECT_EQ(viewer.indexFiles,
              (std::vector<std::string>{"a.html", "b.html", "c.html", "d.html"}));

    EXPECT_TRUE(viewer.open);
    sys::quitHelp();
    sys::quitHelp();  // closing a closed viewer is nothing
    EXPECT_FALSE(viewer.open);
    EXPECT_EQ(viewer.quitCount, 1);
}

}  // namespace
}  // namespace helptest
