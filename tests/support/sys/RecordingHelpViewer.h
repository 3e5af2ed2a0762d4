#pragma once
// A help viewer that remembers what would be on screen.
#include <string>
#include <string_view>
#include <vector>

#include "platform/sys/Help.h"

namespace sys {

class RecordingHelpViewer : public IHelpViewer {
  public:
    void showPage(const HelpPage& page) override {
        open = true;
        shownFile = page.file;
        indexKeyword.clear();
        indexFiles.clear();
    }
    void showIndex(std::string_view keyword, const std::vector<const HelpPage*>& pages) override {
        open = true;
        shownFile.clear();
        indexKeyword = keyword;
        indexFiles.clear();
        for (const auto* page : pages) indexFiles.push_back(page->file);
    }
    void quit() override {
        if (open) ++quitCount;
        open = false;
    }

    bool open = false;
    std::string shownFile;     // the page shown, "" for the index
    std::string indexKeyword;  // the keyword of the index shown
    std::vector<std::string> indexFiles;
    int quitCount = 0;
};

}  // namespace sys
