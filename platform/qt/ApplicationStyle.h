#pragma once
// The look of every Qt widget the program shows: Qt's Fusion style, except
// that the icons of a window's title bar and window menu are made the first
// time something draws or measures them. An MDI view makes its window menu,
// with four such icons and the menu icon, as it is created, though a view
// shown maximised without a frame never shows them; reading and decoding
// their pictures was a good part of showing the first view.
class QStyle;

namespace qtui {

// A new style (the caller owns it; QApplication::setStyle takes it over).
QStyle* makeApplicationStyle();

}  // namespace qtui
