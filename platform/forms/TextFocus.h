#pragma once
// Where the focus lands in a text box: its text chosen whole when the user
// tabs in, and whenever it holds a figure.
namespace forms {

class Control;
class TextBox;

// A one-line box whose text is a figure ("0", "1,500", "-3").
bool holdsNumber(const TextBox& box);

// The form calls it as the focus arrives at c, before c's GotFocus.
void focusArriving(Control& c);

// While one lives, focus moves are the user's Tab or Shift+Tab.
class TabMove {
  public:
    TabMove();
    ~TabMove();
    TabMove(const TabMove&) = delete;
    TabMove& operator=(const TabMove&) = delete;
};

}  // namespace forms
