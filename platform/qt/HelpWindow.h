#pragma once
// The program's help viewer: one window with the help pages in a text browser,
// their links followed inside it and a back button over the pages visited.
#include <QPointer>
#include <QString>
#include <string_view>
#include <vector>

#include "platform/sys/Help.h"

class QPushButton;
class QTextBrowser;
class QWidget;

namespace qtui {

class HelpWindow : public sys::IHelpViewer {
  public:
    HelpWindow() = default;
    ~HelpWindow() override;
    HelpWindow(const HelpWindow&) = delete;
    HelpWindow& operator=(const HelpWindow&) = delete;

    void showPage(const sys::HelpPage& page) override;
    void showIndex(std::string_view keyword,
                   const std::vector<const sys::HelpPage*>& pages) override;
    void quit() override;

    // The window and its parts, created on first use (nullptr before).
    QWidget* window() const { return window_; }
    QTextBrowser* browser() const { return browser_; }
    QPushButton* backButton() const { return back_; }
    // The file name of the page shown; "" for an index.
    QString shownFile() const;

  private:
    void ensureWindow();
    void bringUp();

    QPointer<QWidget> window_;
    QTextBrowser* browser_ = nullptr;
    QPushButton* back_ = nullptr;
};

}  // namespace qtui
