/*
 * Paints the skin's part images onto boxes and forms, turning pixel sizes into twips with the
 * screen's twips per pixel and rounding positions to whole twips. Icon borders follow a small
 * state: hovering draws the border and records the index, and leaving or hovering elsewhere paints
 * the background back over it. Pressing and releasing shift the icon by one pixel, with
 * gIconDownHwnd linking the two. IconStrip ties this state to mouse and form events, while the
 * tool bar, tile and sidebar routines clear their target and draw it anew.
 */
#include "shell/basSkin.h"

#include <cctype>
#include <cmath>
#include <string>

#include "platform/base/Conv.h"
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "platform/forms/Runtime.h"
#include "shell/basMain.h"
#include "shell/basSkinImages.h"
#include "shell/basWinApi.h"

namespace shell {

std::intptr_t gIconDownHwnd = 0;

namespace {

constexpr draw::Color kWhite = 0xFFFFFF;
constexpr draw::Color kBlack = 0x000000;

double tx() {
    return forms::Screen().twipsPerPixelX;
}
double ty() {
    return forms::Screen().twipsPerPixelY;
}
// A coordinate held in a whole-number variable.
std::int32_t whole(double v) {
    // Ties go to the even number: 22.5 gives 22 and 23.5 gives 24.
    return static_cast<std::int32_t>(rt::roundHalfEven(v));
}

std::string lower(std::string s) {
    // The cast to unsigned char is required, as std::tolower is undefined for the negative values
    // a plain char can hold.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
bool startsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

// The rectangle one pixel inside the icon.
struct IconRect {
    std::int32_t L, T, R, B;
};
IconRect iconRect(const forms::Image& icon) {
    const std::int32_t x1 = whole(tx()), y1 = whole(ty());
    const std::int32_t x2 = whole(2 * tx()), y2 = whole(2 * ty());
    // At 15 twips per pixel an icon at left 100 and 480 wide gives L 115 and R 550. Two pixels
    // come off the right because the icon's last pixel already lies one pixel before left + width.
    return {icon.left() + x1, icon.top() + y1, icon.left() + icon.width() - x2,
            icon.top() + icon.height() - y2};
}

// One colour serves the top and left, the other the bottom and right; swapping them turns a raised
// border into a sunken one.
void drawBorder(forms::Canvas& canvas, const IconRect& r, draw::Color topLeft,
                draw::Color bottomRight) {
    canvas.line(r.L, r.T, r.R, r.T, topLeft);
    canvas.line(r.L, r.T, r.L, r.B, topLeft);
    canvas.line(r.L, r.B, r.R, r.B, bottomRight);
    canvas.line(r.R, r.T, r.R, r.B, bottomRight);
}

void paint(forms::Canvas& canvas, const forms::Image& image, double x, double y,
           std::optional<double> w = std::nullopt, std::optional<double> h = std::nullopt) {
    canvas.paintPicture(image.picture().source, x, y, w, h);
}

// Draws through the surface itself (a tile takes part of its picture); the
// caller refreshes the target afterwards.
void backTile(draw::Surface& canvas, std::int32_t W, std::int32_t H, std::int16_t top,
              const forms::Image* p[6], std::int16_t s) {
    const std::int32_t tw = whole(s * tx()), th = whole(s * ty());
    // A tile size that rounds to zero would make the divisions below divide by zero.
    if (tw <= 0 || th <= 0) return;
    const std::int32_t rows = static_cast<std::int32_t>(std::floor(static_cast<double>(H) / th));
    // This is the index of the last column, not the number of columns, since the loops include it.
    // The last column is aligned to the far edge and may overlap its neighbour: with W 1000 and tw
    // 300, cols is 3 and the tiles lie at 0, 300, 600 and 700. Rows work the same way.
    const std::int32_t cols = static_cast<std::int32_t>(std::floor(static_cast<double>(W) / tw));
    canvas.cls();
    for (std::int32_t i = 0; i <= rows; ++i) {
        for (std::int32_t j = 0; j <= cols; ++j) {
            int pic;
            std::int32_t x, y;
            // The order of the tests decides what a small target gets: when W is less than tw,
            // cols is 0 and the left piece wins over the right one; when H is less than th, the
            // top row wins over the bottom one.
            if (i == 0 && j == 0) {
                pic = 0, x = 0, y = 0;
            } else if (i == 0 && j < cols) {
                pic = 0, x = j * tw, y = 0;
            } else if (i == 0 && j == cols) {
                pic = 1, x = W - tw, y = 0;
            } else if (j == 0 && i < rows) {
                pic = 2, x = 0, y = i * th;
            } else if (j == cols && i < rows) {
                pic = 3, x = W - tw, y = i * th;
            } else if (j == 0 && i == rows) {
                pic = 4, x = 0, y = H - th;
            } else if (j < cols && i == rows) {
                pic = 4, x = j * tw, y = H - th;
            } else if (j == cols && i == rows) {
                pic = 5, x = W - tw, y = H - th;
            } else {
                // Parts 0, 2 and 4 serve the left column and also the columns between, while 1, 3
                // and 5 appear only in the right column.
                pic = 2, x = j * tw, y = i * th;
            }
            // H already excludes top, so top is added only here. The source rectangle takes one
            // tile's size from the picture's upper left corner, without scaling.
            canvas.paintPicture(p[pic]->picture().source, x, top + y, tw, th,
                                draw::Rect{0, 0, double(tw), double(th)});
        }
    }
}

}  // namespace

void FrmDispScale(forms::Form& form, std::int16_t flag) {
    if (tx() >= 15) return;
    const double c = tx() / 15.0;
    for (forms::Control* control : form.controls()) {
        if (auto* box = dynamic_cast<forms::PictureBox*>(control)) {
            if (box->picture().empty()) continue;
            box->setAutoRedraw(true);
            // At 12 twips per pixel c is 0.8, so for a box 1500 wide a part of the picture 1200
            // wide is stretched over the full width.
            box->surface().paintPicture(box->picture().source, 0, 0, box->width(), box->height(),
                                        draw::Rect{0, 0, box->width() * c, box->height() * c});
            box->setAutoRedraw(false);
            box->refresh();
            continue;
        }
        auto* image = dynamic_cast<forms::Image*>(control);
        if (!image) continue;
        const std::string name = lower(image->name());
        // These exceptions matter only for flag -1. Images whose name begins with imgsubtab1 are
        // resized under any flag, and the comparison works on lower-case names.
        const bool keepSize = name == "imgtopicsub" || startsWith(name, "imgmaintabicon") ||
                              startsWith(name, "imgtoolicon") || startsWith(name, "imgsubtoolicon");
        if ((flag == -1 && !keepSize) || startsWith(name, "imgsubtab1")) {
            image->setWidth(whole(image->width() * gPixelRate));
            image->setHeight(whole(image->height() * gPixelRate));
        }
        // Set for the images that keep their size as well, so that the picture fills whatever size
        // the control has.
        image->setStretch(true);
    }
}

void FrmDispToolBar(forms::PictureBox& box, const forms::Image& left, const forms::Image& button,
                    const forms::Image& end, const forms::Image& filler, const forms::Image& right,
                    std::int16_t buttons) {
    forms::Canvas& canvas = box;
    const std::int32_t W = box.width(), H = box.height();
    canvas.cls();
    std::int32_t x = 0;
    paint(canvas, left, x, 0, 34 * tx(), H);
    // The left piece is not scaled by gPixelRate, unlike the buttons. At 15 twips per pixel and a
    // rate of 1 the buttons start at 510, 1350 and 2190.
    x = whole(34 * tx());
    const double buttonWidth = 56 * tx() * gPixelRate;
    for (int i = 0; i < buttons; ++i) {
        paint(canvas, button, x, 0, buttonWidth, H);
        x = whole(x + buttonWidth);
    }
    paint(canvas, end, x, 0, end.width(), end.height() * gPixelRate);
    const double fillerWidth = 64 * tx() * gPixelRate;
    // Counted before x moves on by 20 pixels, and rounded to the nearest number. At a rate of 1,
    // rounding down leaves at most 32 pixels open, which the 20 pixel offset and the 21 pixels
    // kept for the right piece cover. When x is already past W the count is not positive and no
    // filler is drawn.
    const std::int32_t fillers = whole((W - x) / fillerWidth);
    x = whole(x + 20 * tx());
    for (int i = 0; i < fillers; ++i) {
        paint(canvas, filler, x, 0, fillerWidth, H);
        x = whole(x + fillerWidth);
    }
    // Painted last, so that the right piece covers a filler that runs beyond its start.
    x = whole(W - 21 * tx());
    paint(canvas, right, x, 0, right.width(), right.height() * gPixelRate);
}

void FrmDispIconClear(forms::PictureBox& box, const forms::Image& icon, const forms::Image& back) {
    forms::Canvas& canvas = box;
    const IconRect r = iconRect(icon);
    const std::int32_t x2 = whole(2 * tx()), y2 = whole(2 * ty());
    const std::int32_t w = icon.width() - 2 * x2, h = icon.height() - 2 * y2;
    // Four strips, two pixels thick, are painted instead of the whole rectangle, so the icon's
    // middle stays untouched. At 15 twips per pixel, an icon at left 0 and 480 wide has its right
    // strip from 435 to 465, which covers the border line at 450.
    paint(canvas, back, r.L, r.T, y2, h);
    paint(canvas, back, r.L, r.T, w, y2);
    paint(canvas, back, r.L + w, r.T, y2, h);
    paint(canvas, back, r.L, r.T + h, w + y2, y2);
}

void FrmDispIconDown(forms::PictureBox& box, forms::Image& icon) {
    forms::Canvas& canvas = box;
    gIconDownHwnd = -1;
    // Taken before the icon moves, so the sunken border falls exactly on the place of the hover
    // border.
    const IconRect r = iconRect(icon);
    icon.move(icon.left() + whole(tx()), icon.top() + whole(ty()));
    drawBorder(canvas, r, kBlack, kWhite);
    gIconDownHwnd = box.hWnd();
}

void FrmDispIconUp(forms::PictureBox& box, forms::Image& icon) {
    forms::Canvas& canvas = box;
    // Without this test a release with no recorded press would shift the icon one pixel up and
    // left. The test looks only for a non-zero value and does not compare the handle with this
    // box.
    if (gIconDownHwnd == 0) return;
    // The same rounded amounts as in FrmDispIconDown bring the icon back exactly; the border is
    // computed only afterwards, from the restored position.
    icon.move(icon.left() - whole(tx()), icon.top() - whole(ty()));
    drawBorder(canvas, iconRect(icon), kWhite, kBlack);
    FrmDispIconHover(box, icon);
    gIconDownHwnd = 0;
}

void FrmDispIconHover(forms::PictureBox& box, const forms::Image& icon) {
    forms::Canvas& canvas = box;
    drawBorder(canvas, iconRect(icon), kWhite, kBlack);
}

void FrmDispIconMove(forms::PictureBox& box, const std::function<forms::Image&(std::int16_t)>& icon,
                     std::int16_t& hovered, std::int16_t index, const forms::Image& back) {
    // Mouse moves keep arriving while the pointer stays on one icon; returning here avoids
    // repainting the border for them.
    if (index == hovered) return;
    // hovered is passed to icon() as an index, so it must be -1 or a valid one.
    if (hovered != -1) FrmDispIconClear(box, icon(hovered), back);
    FrmDispIconHover(box, icon(index));
    hovered = index;
}

void FrmDispIconLeave(forms::PictureBox& box,
                      const std::function<forms::Image&(std::int16_t)>& icon, std::int16_t& hovered,
                      const forms::Image& back) {
    if (hovered == -1) return;
    FrmDispIconClear(box, icon(hovered), back);
    hovered = -1;
}

void LeaveStripAfterBox(forms::PictureBox& box, std::function<void()> leave) {
    // The handler owns leave but only refers to box, so the box and whatever leave captures must
    // live as long as the connection.
    box.form().BoxClosed.connect([&box, leave = std::move(leave)] {
        if (!forms::PointerOver(box)) leave();
    });
}

void SetOptionPicture(forms::PictureBox& pic, bool on) {
    pic.setPicture(forms::Picture{SkinFolder() + (on ? "opton.png" : "optoff.png")});
}

// The handlers keep a reference to images and move the icon of that very set, even where an
// IconStrip draws its hover border around an icon of its first set.
void ConnectIconPress(forms::PictureBox& box, forms::ControlArray<forms::Image>& images) {
    images.connect(&forms::Control::MouseDown,
                   [&box, &images](std::int16_t i, std::int16_t, std::int16_t, float, float) {
                       FrmDispIconDown(box, images(i));
                   });
    images.connect(&forms::Control::MouseUp,
                   [&box, &images](std::int16_t i, std::int16_t, std::int16_t, float, float) {
                       FrmDispIconUp(box, images(i));
                   });
}

void IconStrip::connect(forms::ControlArray<forms::Image>& images) {
    // The handlers capture this, so the strip must stay at its address and outlive the
    // connections.
    images.connect(&forms::Control::MouseMove,
                   [this](std::int16_t i, std::int16_t, std::int16_t, float, float) { hover(i); });
    ConnectIconPress(box_, images);
    // A second set of images lies on the same box; connecting the box and form handlers again
    // would run leave several times for one event.
    if (boxConnected_) return;
    boxConnected_ = true;
    box_.MouseMove.connect([this](std::int16_t, std::int16_t, float, float) { leave(); });
    // A window an icon opens comes up under the pointer: the box never sees
    // it leave the icon, which would stay lit after that window has closed.
    box_.form().Deactivate.connect([this] { leave(); });
    LeaveStripAfterBox(box_, [this] { leave(); });
}

void IconStrip::hover(std::int16_t index) {
    // back_() is evaluated before FrmDispIconMove can return early, so it must be able to deliver
    // an image on any hover, even over the same icon.
    FrmDispIconMove(
        box_, [this](std::int16_t i) -> forms::Image& { return icons_(i); }, hovered, index,
        back_());
}

void IconStrip::leave() {
    FrmDispIconLeave(
        box_, [this](std::int16_t i) -> forms::Image& { return icons_(i); }, hovered, back_());
}

void FrmDispCtlFit(std::int16_t direction, std::int16_t bordered, const forms::Form& form,
                   forms::Control& control, std::int32_t position, std::int32_t margin) {
    if (direction == 1) {
        const std::int32_t frame = bordered != 0 ? GetTwipsFrameX() : 0;
        // With a form 9000 wide, a frame of 120, position 2000 and margin 100, the control becomes
        // 6780 wide.
        const std::int32_t size = form.width() - frame - position - margin;
        control.setLeft(position);
        // When no room is left the control is still moved to position but keeps its old size.
        if (size >= 1) control.setWidth(size);
    } else if (direction == 2) {
        const std::int32_t frame = bordered != 0 ? GetTwipsFrameY() + GetTwipsCaption() : 0;
        const std::int32_t size = form.height() - frame - position - margin;
        control.setTop(position);
        if (size >= 1) control.setHeight(size);
    }
}

float FrmDispTabIconLeft(std::int16_t state) {
    if (state == 0) return 360.0f;
    if (state == 1) return static_cast<float>(360 - 2 * tx());
    return 0.0f;
}

void FrmDispBackTile(forms::Form& target, std::int16_t top, const forms::Image& p1,
                     const forms::Image& p2, const forms::Image& p3, const forms::Image& p4,
                     const forms::Image& p5, const forms::Image& p6, std::int16_t s) {
    draw::Surface& canvas = target.surface();
    std::int32_t W = target.width(), H = target.height() - top;
    // The form's width and height include its frame and caption, which the tiles must not count as
    // drawing area; the picture box version uses the box's size as it is.
    if (target.borderStyle() != 0) {
        W -= GetTwipsFrameX();
        H -= GetTwipsFrameY() + GetTwipsCaption();
    }
    const forms::Image* pics[6] = {&p1, &p2, &p3, &p4, &p5, &p6};
    backTile(canvas, W, H, top, pics, s);
    target.refresh();
}

void FrmDispBackTile(forms::PictureBox& target, std::int16_t top, const forms::Image& p1,
                     const forms::Image& p2, const forms::Image& p3, const forms::Image& p4,
                     const forms::Image& p5, const forms::Image& p6, std::int16_t s) {
    draw::Surface& canvas = target.surface();
    const forms::Image* pics[6] = {&p1, &p2, &p3, &p4, &p5, &p6};
    backTile(canvas, target.width(), target.height() - top, top, pics, s);
    target.refresh();
}

void FrmDispSideBar(forms::PictureBox& box, std::int16_t top, const forms::Image& piece,
                    forms::Image& cap) {
    forms::Canvas& canvas = box;
    const std::int32_t step = whole(62 * ty());
    // The first piece lies one step below top, and the loop draws count + 1 pieces. At 15 twips
    // per pixel the step is 930: a height of 6000 with top 300 gives count 5, so six pieces start
    // from 1230 to 5880 and the last crosses the bottom edge. A box too low for any piece gives a
    // negative count, and the loop does not run.
    const std::int32_t count = static_cast<std::int32_t>(
        std::floor(static_cast<double>(box.height() - top - step) / step));
    canvas.cls();
    std::int32_t y = top + step;
    for (std::int32_t i = 0; i <= count; ++i) {
        paint(canvas, piece, 0, y, piece.width());
        y += step;
    }
    cap.move(0, whole(box.height() - 11 * ty()));
}

}  // namespace shell
