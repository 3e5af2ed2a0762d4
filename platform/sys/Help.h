#pragma once
// The help viewer service. Help pages are HTML files in the help folder, each
// naming its keywords in <meta name="keywords" content="出納帳,現金出納帳">.
// A keyword opens its page when it picks out one page (whole keyword first,
// then the start of a keyword, then any part of one); otherwise the viewer
// shows the index with the candidates, as a partial-key help look-up did.
#include <string>
#include <string_view>
#include <vector>

namespace sys {

struct HelpPage {
    std::string file;  // the file name in the help folder
    std::string title;
    std::vector<std::string> keywords;
    std::string html;
};

class HelpBook {
  public:
    // Reads every *.html of the folder; false when the folder holds none.
    bool load(std::string_view folder);
    const std::vector<HelpPage>& pages() const { return pages_; }
    // The pages the keyword picks out, by the first rule that finds any.
    std::vector<const HelpPage*> lookup(std::string_view keyword) const;

  private:
    std::vector<HelpPage> pages_;
};

// The window that shows help; the Qt backend implements it.
class IHelpViewer {
  public:
    virtual ~IHelpViewer() = default;
    virtual void showPage(const HelpPage& page) = 0;
    virtual void showIndex(std::string_view keyword, const std::vector<const HelpPage*>& pages) = 0;
    virtual void quit() = 0;
};

// The folder of the help pages: the one set, else "help" in the program
// folder.
std::string helpFolder();
void setHelpFolder(std::string folder);  // "" restores the default

void setHelpViewer(IHelpViewer* viewer);  // nullptr: help shows nowhere
IHelpViewer& helpViewer();

// Opens help at the keyword (ShowHelpKey).
void showHelp(std::string_view keyword);
// Closes the help window (HELP_QUIT); nothing when it is not open.
void quitHelp();

}  // namespace sys
