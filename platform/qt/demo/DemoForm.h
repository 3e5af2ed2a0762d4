/*
 * Builds a form whose constructor places each visible control, gives it sample content and finally
 * numbers the tab order. The controls are members that attach themselves to the form, some of them
 * inside a frame or a picture box, so the constructor's body can reach them all through
 * controls(). The one outside input is the picture path, shared by an image and a button.
 */
#pragma once
// A window holding one control of every kind, to look at the views and to
// test them: the forms demo shows it, and the tests render and drive it.
#include <string>

#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"

namespace qtui::demo {

class DemoForm : public forms::Form {
  public:
    // picture: an image file for the picture controls ("" for none).
    explicit DemoForm(const std::string& picture = "") : Form("frmDemo") {
        setCaption("家計簿 ― 画面部品の一覧");
        setBorderStyle(3);
        setClientSize(9000, 5400);
        move(600, 600);
        place(lblName, 240, 240, 1000, 255);
        lblName.setCaption("氏名(&N)");
        place(txtName, 1260, 200, 2640, 330);
        txtName.setText("山田 太郎");
        place(lblKind, 240, 640, 1000, 255);
        lblKind.setCaption("費目");
        place(cboKind, 1260, 600, 2640, 330);
        cboKind.setStyle(2);
        for (const char* item : {"食費", "住居費", "光熱費", "交際費"}) cboKind.addItem(item);
        // The items are added first so that the index has an entry to point at; 0 is 食費.
        cboKind.setListIndex(0);
        place(cboMemo, 1260, 1000, 2640, 330);
        cboMemo.addItem("現金払い");
        cboMemo.addItem("口座振替");
        // This text is neither of the two items, so the field shows an entry that is not in its
        // list.
        cboMemo.setText("摘要を入力");
        place(lstMonths, 240, 1500, 1900, 1680);
        for (int m = 1; m <= 12; ++m) lstMonths.addItem(std::to_string(m) + "月分");
        // Counted from 0, so this picks 3月分.
        lstMonths.setListIndex(2);
        place(fraPay, 2340, 1440, 2460, 1740);
        fraPay.setCaption("支払方法");
        // Positions inside fraPay and picChart are measured from the container: 180 + 2100 = 2280
        // stays within the frame's width of 2460.
        place(optCash, 180, 300, 2100, 300);
        optCash.setCaption("現金");
        optCash.setValue(true);
        place(optCard, 180, 640, 2100, 300);
        optCard.setCaption("クレジットカード");
        place(chkReceipt, 180, 1140, 2100, 300);
        chkReceipt.setCaption("領収書あり");
        chkReceipt.setValue(forms::kChecked);
        place(picChart, 5040, 200, 3300, 2100);
        picChart.setBackColor(0x00FFFFFF);
        place(shpSun, 300, 300, 900, 900);
        shpSun.setShape(3);
        shpSun.setFillStyle(0);
        shpSun.setFillColor(0x0000C0FF);
        shpSun.setBorderColor(0x000080FF);
        // A line is given by its two end points, not by a box, so it does not go through place().
        linBase.setPoints(150, 1500, 3000, 1500);
        linBase.setBorderColor(0x00808080);
        place(imgMark, 1500, 300, 600, 600);
        imgMark.setPicture({picture});
        imgMark.setStretch(true);
        place(vsbAmount, 8520, 200, 255, 2100);
        // The range is set before the value, so 30 already lies within it.
        vsbAmount.setMin(0);
        vsbAmount.setMax(100);
        vsbAmount.setValue(30);
        place(lblTotal, 5040, 2460, 3300, 300);
        lblTotal.setCaption("合計 12,345円");
        lblTotal.setAlignment(forms::kAlignRight);
        lblTotal.setBorderStyle(1);
        lblTotal.setBackColor(0x00FFFFFF);
        place(txtNote, 5040, 2880, 3735, 1000);
        txtNote.setMultiLine(true);
        // The CR LF makes two lines, which the box can show because it is multi-line.
        txtNote.setText("備考\r\n二行目のメモ");
        place(cmdPicture, 240, 3480, 1300, 1080);
        cmdPicture.setStyle(1);
        cmdPicture.setPicture({picture});
        cmdPicture.setCaption("画像");
        place(cmdOK, 5880, 4560, 1335, 450);
        cmdOK.setCaption("OK");
        cmdOK.setDefault(true);
        // Ends at 7440 + 1335 = 8775, the same right edge as the note box and the scroll bar.
        place(cmdCancel, 7440, 4560, 1335, 450);
        cmdCancel.setCaption("キャンセル");
        cmdCancel.setCancel(true);
        tmrClock.setInterval(1000);
        // The interval is set but the timer stays off, so it does not tick until something enables
        // it.
        tmrClock.setEnabled(false);
        int tab = 0;
        // Each control gets its own number, counted from 0 in the order of controls(), whatever
        // its place on the window. A control added to the form after this loop would not be
        // numbered by it.
        for (forms::Control* c : controls()) c->setTabIndex(tab++);
    }

    // Containers are declared ahead of the controls that take their address: fraPay before its
    // options and check box, picChart before its shape, line and image. Destruction runs in
    // reverse, so the contents go before their container.
    forms::Label lblName{*this, nullptr, "lblName"};
    forms::TextBox txtName{*this, nullptr, "txtName"};
    forms::Label lblKind{*this, nullptr, "lblKind"};
    forms::ComboBox cboKind{*this, nullptr, "cboKind"};
    forms::ComboBox cboMemo{*this, nullptr, "cboMemo"};
    forms::ListBox lstMonths{*this, nullptr, "lstMonths"};
    forms::Frame fraPay{*this, nullptr, "fraPay"};
    forms::OptionButton optCash{*this, &fraPay, "optCash"};
    forms::OptionButton optCard{*this, &fraPay, "optCard"};
    forms::CheckBox chkReceipt{*this, &fraPay, "chkReceipt"};
    forms::PictureBox picChart{*this, nullptr, "picChart"};
    forms::Shape shpSun{*this, &picChart, "shpSun"};
    forms::Line linBase{*this, &picChart, "linBase"};
    forms::Image imgMark{*this, &picChart, "imgMark"};
    forms::VScrollBar vsbAmount{*this, nullptr, "vsbAmount"};
    forms::Label lblTotal{*this, nullptr, "lblTotal"};
    forms::TextBox txtNote{*this, nullptr, "txtNote"};
    forms::CommandButton cmdPicture{*this, nullptr, "cmdPicture"};
    forms::CommandButton cmdOK{*this, nullptr, "cmdOK"};
    forms::CommandButton cmdCancel{*this, nullptr, "cmdCancel"};
    forms::Timer tmrClock{*this, "tmrClock"};

  private:
    // Takes the base class, so one helper serves every control placed by a box.
    static void place(forms::Control& c, int left, int top, int width, int height) {
        c.move(left, top, width, height);
    }
};

}  // namespace qtui::demo
