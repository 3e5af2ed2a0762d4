/*
 * Loads the HTML pages of a folder, picks those whose keywords answer a request and passes them to
 * the installed viewer. A request runs from showHelp through HelpBook::load and lookup to one
 * viewer call. The book lives only for that call and lookup returns pointers into it, so a viewer
 * must copy what it wants to show later. The folder override and the viewer pointer are kept for
 * the whole process; nothing here deletes the viewer, so it has to outlive its use.
 */
#include "platform/sys/Help.h"

#include <fstream>
#include <sstream>

#include "platform/sys/Paths.h"

namespace sys {

namespace {

// A file that cannot be opened yields "", so its page still enters the book, without title or
// keywords.
std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string trimBlanks(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    const size_t last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Takes the first occurrence only and compares exactly, letter case included. A missing open or
// close marker gives "".
std::string between(const std::string& html, std::string_view open, std::string_view close) {
    const size_t start = html.find(open);
    if (start == std::string::npos) return {};
    const size_t from = start + open.size();
    const size_t end = html.find(close, from);
    return end == std::string::npos ? std::string() : html.substr(from, end - from);
}

std::vector<std::string> splitKeywords(const std::string& list) {
    std::vector<std::string> keywords;
    std::istringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) {
        // Blank items are dropped: "a, ,b" gives "a" and "b".
        if (std::string k = trimBlanks(item); !k.empty()) keywords.push_back(k);
    }
    return keywords;
}

HelpPage parsePage(std::string file, std::string html) {
    HelpPage page;
    page.file = std::move(file);
    // Title and keywords are cut out before html is moved into the page; afterwards the parameter
    // no longer holds the text.
    page.title = trimBlanks(between(html, "<title>", "</title>"));
    page.keywords = splitKeywords(between(html, "<meta name=\"keywords\" content=\"", "\""));
    page.html = std::move(html);
    return page;
}

enum class Rule { Whole, Start, Part };

bool keywordMatches(Rule rule, const std::string& keyword, std::string_view wanted) {
    switch (rule) {
        case Rule::Whole:
            return sameNameIgnoringCase(keyword, wanted);
        case Rule::Start:
            return matchesGlob(std::string(wanted) + "*", keyword);
        case Rule::Part:
            return matchesGlob("*" + std::string(wanted) + "*", keyword);
    }
    return false;
}

std::string& helpFolderOverride() {
    static std::string folder;
    return folder;
}

class NoHelpViewer : public IHelpViewer {
  public:
    void showPage(const HelpPage&) override {}
    void showIndex(std::string_view, const std::vector<const HelpPage*>&) override {}
    void quit() override {}
};

IHelpViewer*& installedViewer() {
    static IHelpViewer* viewer = nullptr;
    return viewer;
}

}  // namespace

bool HelpBook::load(std::string_view folder) {
    // Clearing first makes a second load replace the pages, which also invalidates pointers an
    // earlier lookup returned.
    pages_.clear();
    const std::string dir = withTrailingSlash(folder);
    for (const auto& name : listNames(dir + "*.html")) {
        pages_.push_back(parsePage(name, readWholeFile(resolvePath(dir + name))));
    }
    return !pages_.empty();
}

std::vector<const HelpPage*> HelpBook::lookup(std::string_view keyword) const {
    const std::string wanted = trimBlanks(keyword);
    // A blank keyword finds nothing, which showHelp turns into the full index.
    if (wanted.empty()) return {};
    // A looser rule runs only when the stricter ones found no page. With keywords "tax" and "tax
    // rate" on two pages, "tax" finds just the first, while "ta" finds both.
    for (Rule rule : {Rule::Whole, Rule::Start, Rule::Part}) {
        std::vector<const HelpPage*> found;
        for (const auto& page : pages_) {
            for (const auto& k : page.keywords) {
                if (keywordMatches(rule, k, wanted)) {
                    found.push_back(&page);
                    // One hit is enough; going on would list a page twice when two of its keywords
                    // match.
                    break;
                }
            }
        }
        if (!found.empty()) return found;
    }
    return {};
}

// ---- The service -----------------------------------------------------------

std::string helpFolder() {
    // The empty test comes first because withTrailingSlash turns "" into "/".
    if (!helpFolderOverride().empty()) return withTrailingSlash(helpFolderOverride());
    return programFolder() + "help/";
}

void setHelpFolder(std::string folder) {
    helpFolderOverride() = std::move(folder);
}

void setHelpViewer(IHelpViewer* viewer) {
    installedViewer() = viewer;
}

IHelpViewer& helpViewer() {
    // Until a backend installs its window there is nowhere to show help.
    static NoHelpViewer fallback;
    IHelpViewer* viewer = installedViewer();
    return viewer != nullptr ? *viewer : fallback;
}

void showHelp(std::string_view keyword) {
    // Read anew at every call: the pages are few and small, and an edited page
    // shows without a restart.
    HelpBook book;
    book.load(helpFolder());
    const auto found = book.lookup(keyword);
    if (found.size() == 1) {
        helpViewer().showPage(*found.front());
        return;
    }
    if (!found.empty()) {
        helpViewer().showIndex(keyword, found);
        return;
    }
    // With no match the viewer gets every page, still with the keyword that was asked for.
    std::vector<const HelpPage*> all;
    for (const auto& page : book.pages()) all.push_back(&page);
    helpViewer().showIndex(keyword, all);
}

void quitHelp() {
    helpViewer().quit();
}

}  // namespace sys
