#pragma once
// The bitmap skin of the main window and the main views: the tool bar strip,
// the tiled background, the sidebar and the raised or sunken border of the
// tool icons. The windows own the part images as hidden image controls and
// call these routines from their load, resize and mouse handlers; each
// routine draws on the box or form it is given.
//
// Sizes are twips; tx and ty are the screen's twips per pixel.
#include <cstdint>
#include <functional>
#include <utility>

namespace forms {
class Control;
class Form;
class Image;
class PictureBox;
template <typename T>
class ControlArray;
}  // namespace forms

namespace shell {

// 0 when no icon is shown pressed; else the handle of the box on which the
// pressed icon was drawn (-1 while it is being drawn).
extern std::intptr_t gIconDownHwnd;

// Adapts the image sizes of a form to a dense screen (fewer than 15 twips per
// pixel); nothing at all on an ordinary screen. flag -1 for the main window.
void FrmDispScale(forms::Form& form, std::int16_t flag);

// Paints a tool bar strip on the box: the left piece, n buttons, the end
// piece, fillers up to the right piece.
void FrmDispToolBar(forms::PictureBox& box, const forms::Image& left, const forms::Image& button,
                    const forms::Image& end, const forms::Image& filler, const forms::Image& right,
                    std::int16_t buttons);

// Paints the background back over the border around an icon.
void FrmDispIconClear(forms::PictureBox& box, const forms::Image& icon, const forms::Image& back);
// Shows the icon pressed: moved one pixel right and down, with a sunken border.
void FrmDispIconDown(forms::PictureBox& box, forms::Image& icon);
// Ends the pressed look; nothing when no press was recorded.
void FrmDispIconUp(forms::PictureBox& box, forms::Image& icon);
// Draws the raised border around the icon.
void FrmDispIconHover(forms::PictureBox& box, const forms::Image& icon);

// The hover border of a strip of icons (icon(i) is icon i): the mouse over
// icon index moves the border there from the icon `hovered` names (-1
// none), which is cleared to the background; the mouse over the strip
// itself clears it. `hovered` follows.
void FrmDispIconMove(forms::PictureBox& box, const std::function<forms::Image&(std::int16_t)>& icon,
                     std::int16_t& hovered, std::int16_t index, const forms::Image& back);
void FrmDispIconLeave(forms::PictureBox& box,
                      const std::function<forms::Image&(std::int16_t)>& icon, std::int16_t& hovered,
                      const forms::Image& back);

// A message box takes the keys without a Deactivate, and the pointer may
// leave the strip on the box meanwhile unseen: once the box has closed,
// leave runs unless the pointer is over the box.
void LeaveStripAfterBox(forms::PictureBox& box, std::function<void()> leave);

// An option or check picture box of the views shows the skin's on or off face.
void SetOptionPicture(forms::PictureBox& pic, bool on);

// The pressed look of a set of icons on the box: sunk while a mouse button is
// down on one of them.
void ConnectIconPress(forms::PictureBox& box, forms::ControlArray<forms::Image>& images);

// A strip of icons on a box with its hover border (FrmDispIconMove) and its
// pressed look. A strip whose icons come in two sets lying on one spot (the
// on and off looks of a switch) connects both sets; the border is drawn
// around the first set's icon either way. The background is asked for when
// drawn, as a window adds its images after its members are made.
class IconStrip {
  public:
    using Back = std::function<const forms::Image&()>;
    IconStrip(forms::PictureBox& box, forms::ControlArray<forms::Image>& icons, Back back)
        : box_(box), icons_(icons), back_(std::move(back)) {}
    // Press and hover of the images, and the leaving of the icons for the box.
    void connect(forms::ControlArray<forms::Image>& images);
    void hover(std::int16_t index);
    void leave();

    // The icon with the border, -1 none.
    std::int16_t hovered = -1;

  private:
    forms::PictureBox& box_;
    forms::ControlArray<forms::Image>& icons_;
    Back back_;
    bool boxConnected_ = false;
};

// Stretches a control to the form's right edge (direction 1) or bottom edge
// (direction 2), from position and leaving margin; bordered counts the
// form's frame (and caption).
void FrmDispCtlFit(std::int16_t direction, std::int16_t bordered, const forms::Form& form,
                   forms::Control& control, std::int32_t position, std::int32_t margin);

// Left of a main-window tab icon: 0 not selected, 1 selected (two pixels
// further left); other states 0.
float FrmDispTabIconLeft(std::int16_t state);

// Tiles a background of six part images (corners, edges, inside) over a form
// or a picture box, below top; s is the tile size in pixels.
void FrmDispBackTile(forms::Form& target, std::int16_t top, const forms::Image& p1,
                     const forms::Image& p2, const forms::Image& p3, const forms::Image& p4,
                     const forms::Image& p5, const forms::Image& p6, std::int16_t s);
void FrmDispBackTile(forms::PictureBox& target, std::int16_t top, const forms::Image& p1,
                     const forms::Image& p2, const forms::Image& p3, const forms::Image& p4,
                     const forms::Image& p5, const forms::Image& p6, std::int16_t s);

// Paints the main window's sidebar: the piece repeated every 62 pixels below
// top, and the cap moved to the bottom.
void FrmDispSideBar(forms::PictureBox& box, std::int16_t top, const forms::Image& piece,
                    forms::Image& cap);

}  // namespace shell
