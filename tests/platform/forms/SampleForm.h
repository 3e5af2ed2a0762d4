/*
 * Builds a ready-made window for the tests to show, type into and click. Each control is a member
 * that registers with the form under its own name, and the constructor body then sets the
 * design-time properties. That body connects no handlers, so a test adds its own. Other tests rely
 * on the values chosen here, such as the tab order, the starting texts and the timer that is off
 * at first.
 */
#pragma once
// A window with one control of every standard kind, laid out as a window
// class of the system would be: controls as members with their design-time
// properties, handlers connected in the constructor.
#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace forms::testing {

class SampleForm : public Form {
  public:
    explicit SampleForm(std::string name = "frmSample") : Form(std::move(name)) {
        setCaption("見本");
        move(0, 0, 6000, 4500);
        lblTitle.setCaption("表題");
        txtName.setTabIndex(0);
        txtName.setText("初期");
        txtMemo.setTabIndex(1);
        cboKind.setStyle(2);
        cboKind.setTabIndex(2);
        cboEdit.setTabIndex(3);
        lstItems.setTabIndex(4);
        cmdOK.setCaption("OK");
        // Enter in a single-line text box clicks this button, and Escape clicks cmdCancel through
        // its Cancel property.
        cmdOK.setDefault(true);
        cmdOK.setTabIndex(5);
        cmdCancel.setCaption("ｷｬﾝｾﾙ");
        cmdCancel.setCancel(true);
        cmdCancel.setTabIndex(6);
        optKind.add(0).setValue(true);
        optKind.add(1);
        // The indexes of a control array may have gaps: 99 follows 1 directly.
        optKind.add(99);
        chkFlag.setTabIndex(7);
        fraBox.setCaption("枠");
        txtInFrame.setTabIndex(8);
        picDraw.setTabStop(false);
        tmrTick.setInterval(1000);
        tmrTick.setEnabled(false);
        vsbScroll.setMin(0);
        vsbScroll.setMax(10);
        vsbScroll.setTabIndex(9);
    }

    Label lblTitle{*this, nullptr, "lblTitle"};
    TextBox txtName{*this, nullptr, "txtName"};
    TextBox txtMemo{*this, nullptr, "txtMemo"};
    ComboBox cboKind{*this, nullptr, "cboKind"};
    ComboBox cboEdit{*this, nullptr, "cboEdit"};
    ListBox lstItems{*this, nullptr, "lstItems"};
    CommandButton cmdOK{*this, nullptr, "cmdOK"};
    CommandButton cmdCancel{*this, nullptr, "cmdCancel"};
    ControlArray<OptionButton> optKind{*this, "optKind"};
    CheckBox chkFlag{*this, nullptr, "chkFlag"};
    Frame fraBox{*this, nullptr, "fraBox"};
    // Its parent is the frame, which is declared above it and so is constructed first and
    // destroyed last.
    TextBox txtInFrame{*this, &fraBox, "txtInFrame"};
    PictureBox picDraw{*this, nullptr, "picDraw"};
    Image imgIcon{*this, nullptr, "imgIcon"};
    Shape shpBox{*this, nullptr, "shpBox"};
    Line linRule{*this, nullptr, "linRule"};
    Timer tmrTick{*this, "tmrTick"};
    VScrollBar vsbScroll{*this, nullptr, "vsbScroll"};
};

}  // namespace forms::testing
