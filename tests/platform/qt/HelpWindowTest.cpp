// The help window the program installs: ShowHelpKey's keyword opens its page,
// a link opens the next page in the same window, and 戻る goes back.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <fstream>
#include <string>

#include "platform/qt/QtBackend.h"
#include "platform/sys/Help.h"
#include "tests/platform/qt/ViewTestSupport.h"
#include "tests/support/TempFolder.h"

namespace qtui {
namespace {

using namespace qtui::testing;

// Puts the arguments into the HTML unescaped, so they must already be valid markup; keywords is
// one comma-separated list.
void writePage(const std::string& path, const std::string& keywords, const std::string& title,
               const std::string& body) {
    // The stream is a temporary, destroyed at the end of this statement, so the page is flushed
    // and closed before the function returns.
    std::ofstream(path) << "<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                        << "<meta name=\"keywords\" content=\"" << keywords << "\"><title>" << title
                        << "</title></head><body>" << body << "</body></html>";
}

// Clicks the link whose text is text, where the browser shows it.
void clickLink(QTextBrowser* browser, const QString& text) {
    // Takes the first match from the top of the document, or a null cursor if the text does not
    // occur.
    const QTextCursor found = browser->document()->find(text);
    ASSERT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor inside(browser->document());
    // A cursor sits between characters, so one step past the start lands inside the link instead
    // of on its edge: a match at 7 gives position 8.
    inside.setPosition(found.selectionStart() + 1);
    // cursorRect is in viewport coordinates, so the click has to go to the viewport, not to the
    // browser itself.
    click(browser->viewport(), browser->cursorRect(inside).center());
    pump();
}

class HelpWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        app();
        backend = std::make_unique<QtBackend>();
        // The title differs from both keywords, so a test can tell a keyword match from the title
        // shown.
        writePage(folder / "suitou.html", "出納帳,現金出納帳", "出納帳（現金）",
                  "<p>記入のしかた</p><p><a href=\"kouza.html\">口座のページ</a></p>");
        writePage(folder / "kouza.html", "口座,通帳", "口座・通帳", "<p>口座の記入</p>");
        sys::setHelpFolder(folder.dir());
    }
    void TearDown() override {
        // The help folder is set through a free function and would outlast the fixture, still
        // naming this test's temporary folder.
        sys::setHelpFolder("");
        // Read before the reset, while the backend still exists.
        EXPECT_EQ(backend->faults(), 0);
        backend.reset();
    }

    testsupport::TempFolder folder{"help"};
    std::unique_ptr<QtBackend> backend;
};

TEST_F(HelpWindowTest, AKeywordOpensItsPageWhoseLinksAndBackButtonWork) {
    // Compares addresses: the sys calls below must reach the very window this backend owns.
    EXPECT_EQ(&sys::helpViewer(), &backend->helpWindow());
    sys::showHelp("出納帳");
    pump();
    HelpWindow& help = backend->helpWindow();
    ASSERT_NE(help.window(), nullptr);
    EXPECT_TRUE(help.window()->isVisible());
    EXPECT_EQ(help.shownFile(), "suitou.html");
    EXPECT_TRUE(help.window()->windowTitle().contains("出納帳（現金）"));
    // Nothing has been visited before the first page, so there is nowhere to go back to.
    EXPECT_FALSE(help.backButton()->isEnabled());

    clickLink(help.browser(), "口座のページ");
    EXPECT_EQ(help.shownFile(), "kouza.html");
    ASSERT_TRUE(help.backButton()->isEnabled());
    click(help.backButton());
    pump();
    EXPECT_EQ(help.shownFile(), "suitou.html");

    sys::quitHelp();
    pump();
    // Quitting hides the window, and window() can still be used afterwards.
    EXPECT_FALSE(help.window()->isVisible());
}

TEST_F(HelpWindowTest, AKeywordOfNoPageShowsTheIndexToChooseFrom) {
    sys::showHelp("家計簿");
    pump();
    HelpWindow& help = backend->helpWindow();
    ASSERT_NE(help.window(), nullptr);
    EXPECT_TRUE(help.window()->isVisible());
    // An empty file name means the index is on show, not a page.
    EXPECT_EQ(help.shownFile(), "");
    EXPECT_TRUE(help.browser()->toPlainText().contains("「家計簿」"));
    clickLink(help.browser(), "口座・通帳");
    EXPECT_EQ(help.shownFile(), "kouza.html");
    click(help.backButton());
    pump();
    // Only suitou.html has this title and kouza.html never mentions it, so finding it shows that
    // the index is back.
    EXPECT_TRUE(help.browser()->toPlainText().contains("出納帳（現金）"));
}

}  // namespace
}  // namespace qtui
