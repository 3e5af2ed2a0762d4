#pragma once
// A picture box: a container and a drawing surface (Canvas) that draws with
// its Font and ForeColor. It takes the focus only while TabStop is set. What
// it has drawn goes when its form unloads.
#include <cstdint>
#include <string>

#include "platform/forms/Canvas.h"
#include "platform/forms/Control.h"

namespace forms {

class PictureBox : public Control, public Canvas {
  public:
    PictureBox(Form& form, Control* container, std::string name, std::int16_t index = kNoIndex);
    PictureBox(Form& form, std::string name, std::int16_t index = kNoIndex)
        : PictureBox(form, nullptr, std::move(name), index) {}
    std::string_view typeName() const override { return "PictureBox"; }
    // The control's Font and ForeColor, which the drawing follows.
    using Control::font;
    using Control::foreColor;
    using Control::setFontBold;
    using Control::setFontName;
    using Control::setFontSize;
    using Control::setForeColor;

    const Picture& picture() const { return p_.picture; }
    void setPicture(Picture v);
    bool autoRedraw() const { return p_.autoRedraw; }
    void setAutoRedraw(bool v);
    // 0 none, 1 top, 2 bottom, 3 left, 4 right: an aligned box on the form
    // itself spans that edge of the client area and follows its size.
    int align() const { return p_.align; }
    void setAlign(int v);
    int borderStyle() const { return p_.borderStyle; }  // 0 none, 1 fixed single
    void setBorderStyle(int v);
    bool autoSize() const { return p_.autoSize; }
    void setAutoSize(bool v);
    // The inner size in twips: the outer size less a one-pixel border on each side.
    std::int32_t scaleWidth() const;
    std::int32_t scaleHeight() const;

    Event<> Resize;
    Event<> Paint;

    // Places an aligned box along its edge of a client area of the given size.
    void alignTo(std::int32_t clientWidth, std::int32_t clientHeight);

    bool canTakeFocus() const override { return tabStop(); }
    bool isContainer() const override { return true; }
    void saveDesign() override;
    void restoreDesign() override;

  protected:
    void sizeChanged() override;
    void appearanceChanged() override;
    void drawingChanged() override;

  private:
    struct Props {
        Picture picture;
        bool autoRedraw = false;
        int align = 0;
        int borderStyle = 1;
        bool autoSize = false;
    } p_, design_;
};

}  // namespace forms
