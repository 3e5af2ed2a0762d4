/*
 * Shows one month as a grid and hands the chosen day to the owner window through ProPullDate.
 * ShowCal reuses a single window: it loads it, sets the owner, and lets Ntf_Date draw the month
 * before showing it. drawMonth computes firstWeekday_, rows_ and dayTable_, on which the cell
 * positions and dayAtPoint depend, so it must run before any highlighting. Mouse and arrow keys
 * both select through dayAtPoint, and highlightDay keeps day_ in step with the box. sendToOwner
 * then passes a date serial, 0 from cmdClose or -1 from cmdCancel, and unloads the window.
 */
#include "shell/frmCal.h"

#include <cmath>

#include "platform/base/Date.h"
#include "shell/Notify.h"
#include "shell/basModalShow.h"

namespace shell {

namespace {

constexpr int kFirstYear = 1990;
constexpr forms::Color kBlack = 0;
constexpr forms::Color kSundayRed = 192;  // &HC0&
constexpr forms::Color kGridBack = 0x00FFF8D7;
constexpr double kStep = 100;   // how far beyond the highlight the arrow keys look
constexpr double kInside = 10;  // a point just inside the highlight box
constexpr const char* kWeekdays[] = {"日", "月", "火", "水", "木", "金", "土"};

enum Direction : std::int16_t { kBack = 0, kForward = 1 };

// Prints text with its centre at (x, y).
template <class Surface>
void printCentred(Surface& s, const std::string& text, double x, double y) {
    s.setCurrentX(x - s.textWidth(text) / 2);
    s.setCurrentY(y - s.textHeight(text) / 2);
    s.print(text);
}

int round(double twips) {
    return static_cast<int>(std::lround(twips));
}

}  // namespace

frmCal::frmCal() : Form("frmCal") {
    // layout adds the elements of the two button arrays, so it runs before connectEvents attaches
    // handlers to them.
    layout();
    connectEvents();
}

void frmCal::layout() {
    setCaption("消費期限日設定(カレンダー)");
    setBorderStyle(3);
    // Lets the form see Return and the arrow keys before the control that has the focus.
    setKeyPreview(true);
    setClientSize(3015, 3705);
    btn_YEAR.add(kBack).setCaption("<年");
    btn_YEAR(kBack).move(90, 80, 420, 375);
    btn_MONTH.add(kBack).setCaption("<月");
    btn_MONTH(kBack).move(515, 80, 420, 375);
    tukihi_lbl.setCaption("1995年12月");
    tukihi_lbl.setFontBold(true);
    tukihi_lbl.setAlignment(forms::kAlignCenter);
    tukihi_lbl.move(180, 180, 2655, 315);
    btn_MONTH.add(kForward).setCaption("月>");
    btn_MONTH(kForward).move(2115, 80, 420, 375);
    btn_YEAR.add(kForward).setCaption("年>");
    btn_YEAR(kForward).move(2520, 80, 420, 375);
    p2.setBackColor(kGridBack);
    p2.move(105, 540, 2805, 375);
    p.setBackColor(kGridBack);
    p.move(105, 900, 2805, 2205);
    Pic.setBorderStyle(0);
    Pic.setBackColor(forms::kWindowBackground);
    Pic.setForeColor(forms::kWindowText);
    cmdCancel.setCaption("クリア");
    cmdCancel.move(150, 3240, 1110, 370);
    cmdClose.setCaption("閉じる");
    cmdClose.move(1785, 3240, 1110, 370);
    // Escape closes the calendar as "閉じる" does: the line keeps its date.
    cmdClose.setCancel(true);
}

void frmCal::connectEvents() {
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    Unload.connect([this](std::int16_t& cancel) { Form_Unload(cancel); });
    KeyDown.connect([this](std::int16_t& code, std::int16_t shift) { Form_KeyDown(code, shift); });
    btn_MONTH.connect(&forms::Control::Click, [this](std::int16_t i) { btn_MONTH_Click(i); });
    btn_YEAR.connect(&forms::Control::Click, [this](std::int16_t i) { btn_YEAR_Click(i); });
    auto giveBackFocus = [this](std::int16_t, std::int16_t, std::int16_t, float, float) {
        focusGrid();
    };
    btn_MONTH.connect(&forms::Control::MouseUp, giveBackFocus);
    btn_YEAR.connect(&forms::Control::MouseUp, giveBackFocus);
    p.MouseDown.connect(
        [this](std::int16_t, std::int16_t, float x, float y) { p_MouseDown(x, y); });
    p.MouseMove.connect(
        [this](std::int16_t button, std::int16_t, float x, float y) { p_MouseMove(button, x, y); });
    p.MouseUp.connect([this](std::int16_t, std::int16_t, float x, float y) { p_MouseUp(x, y); });
    p.LostFocus.connect([this] { p.setTabStop(false); });
    Pic.Click.connect([this] { Pic_Click(); });
    cmdClose.Click.connect([this] { sendToOwner(0); });
    cmdCancel.Click.connect([this] { sendToOwner(-1); });
}

// Built on the first call and kept until the program ends; unloading the window does not destroy
// the object, so ShowCal can load it again.
frmCal& theCal() {
    static frmCal picker;
    return picker;
}

void ShowCal(forms::Form& opener, std::int32_t date, forms::Form* ownerWindow) {
    frmCal& cal = theCal();
    cal.ensureLoaded();
    cal.SetForm(opener);
    cal.Ntf_Date("", 0, static_cast<std::int16_t>(rt::Year(date)),
                 static_cast<std::int16_t>(rt::Month(date)),
                 static_cast<std::int16_t>(rt::Day(date)));
    // Over the window it serves, not in a corner of the screen: centred on
    // the owner (the main window) or on the opener.
    const forms::Form& by = ownerWindow != nullptr ? *ownerWindow : opener;
    // A calendar that is already open stays where it is. Otherwise it is centred: an owner at 1000
    // and 9000 wide puts a calendar 3000 wide at 1000 + 6000 / 2 = 4000.
    if (by.visible() && !cal.visible()) {
        cal.move(by.left() + (by.width() - cal.width()) / 2,
                 by.top() + (by.height() - cal.height()) / 2);
    }
    cal.show(forms::kModeless, ownerWindow);
}

// ---- Lifecycle -------------------------------------------------------------

void frmCal::Form_Load() {
    pressFlag_ = 0;
    gSubForms->Add(*this);
}

void frmCal::Form_Activate() {
    gSubForms->ActForm(*this);
}

void frmCal::Form_Unload(std::int16_t&) {
    hide();
    gSubForms->Remove(name());
}

void frmCal::SetForm(forms::Form& frm) {
    owner_ = forms::FormRef(frm);
}

// The first two arguments are ignored. sDay must exist in the given month, because the highlight
// is placed without checking it.
void frmCal::Ntf_Date(const std::string&, std::int16_t, std::int16_t sYear, std::int16_t sMonth,
                      std::int16_t sDay) {
    ensureLoaded();
    year_ = sYear;
    month_ = sMonth;
    day_ = sDay;
    drawMonth();
    drawWeekdays();
    highlightDay(sDay);
}

// The owner hears the result before the picker goes away.
void frmCal::sendToOwner(std::int32_t value) {
    callIf<IProPullDate>(owner_.get(), [value](IProPullDate& w) { w.ProPullDate(value); });
    unload();
}

// ---- Drawing ---------------------------------------------------------------

double frmCal::columnWidth() const {
    return p.scaleWidth() / 7.0;
}

// Needs rows_ from drawMonth. The grid height is fixed, so rows are taller in a month that has
// fewer of them.
double frmCal::rowHeight() const {
    return static_cast<double>(p.scaleHeight()) / rows_;
}

void frmCal::showMonthCaption() {
    tukihi_lbl.setCaption(std::to_string(year_) + "年" + std::to_string(month_) + "月");
}

void frmCal::drawMonth() {
    showMonthCaption();
    p.cls();
    const rt::DaySerial first = rt::DateSerial(year_, month_, 1);
    // Month 13 rolls over to January of the next year, so December needs no case of its own.
    const int days = rt::DateSerial(year_, month_ + 1, 1) - first;
    firstWeekday_ = static_cast<std::int16_t>(rt::Weekday(first));
    // Counts the weeks the month touches: 31 days from a Saturday (7) give 36 / 7 + 1 = 6 rows, 28
    // days from a Sunday (1) give 27 / 7 + 1 = 4.
    rows_ = static_cast<std::int16_t>((days + firstWeekday_ - 2) / 7 + 1);
    // Cells left at 0 are the empty ones before the 1st and after the last day; dayAtPoint relies
    // on that.
    dayTable_.fill(0);
    for (int d = 1; d <= days; ++d)
        dayTable_[static_cast<std::size_t>(firstWeekday_ + d - 2)] = static_cast<std::int16_t>(d);

    p.setForeColor(kBlack);
    p.setFontBold(false);
    const double w = p.scaleWidth();
    // Centre of the column of the 1st: for a Wednesday (4) it is 3/7 + 1/14, half the width.
    double x = (firstWeekday_ - 1) * w / 7 + w / 14;
    double y = rowHeight() / 2;
    for (int d = 1; d <= days; ++d) {
        // Saturday's centre lies at 13/14 of the width, so one more step passes the edge and
        // starts the next row.
        if (x > w) {
            x = w / 14;
            y += rowHeight();
        }
        printCentred(p, std::to_string(d), x, y);
        x += w / 7;
    }
}

void frmCal::drawWeekdays() {
    p2.cls();
    const double w = p2.scaleWidth();
    const double h = p2.scaleHeight();
    const forms::Color text = tukihi_lbl.foreColor();
    for (int i = 0; i < 7; ++i) {
        p2.setForeColor(i == 0 ? kSundayRed : text);
        printCentred(p2, kWeekdays[i], w / 14 + i * w / 7, h / 2);
    }
    p2.setDrawWidth(2);
    p2.line(0, h - 1, w, h - 1, text);
}

double frmCal::cellLeft(std::int16_t d) const {
    return (rt::Weekday(rt::DateSerial(year_, month_, d)) - 1) * columnWidth();
}

double frmCal::cellTop(std::int16_t d) const {
    // The integer division is intended, as it gives the row counted from 0: when the 1st is a
    // Saturday (7), day 2 gives 7 / 7 = 1, the second row.
    return ((firstWeekday_ + d - 2) / 7) * rowHeight();
}

void frmCal::highlightDay(std::int16_t d) {
    // arrowKey computes the same box size from the same factors; change both together, or its
    // points may miss the neighbouring cell.
    const double boxWidth = columnWidth() * 0.95 * 0.9;
    const double boxHeight = rowHeight() * 0.9;
    Pic.move(round(cellLeft(d)), round(cellTop(d)), round(boxWidth), round(boxHeight));
    Pic.cls();
    // Pic covers the number printed on the grid, so the day is printed again on the box.
    printCentred(Pic, std::to_string(d), Pic.scaleWidth() / 2.0, Pic.scaleHeight() / 2.0);
    day_ = d;
    showMonthCaption();
}

// A point outside the grid or on an empty cell changes nothing.
void frmCal::dayAtPoint(double x, double y) {
    const double w = p.scaleWidth();
    const double h = p.scaleHeight();
    if (x < 0 || x > w || y < 0 || y > h) return;
    // The right edge itself belongs to Saturday, not to the next row's Sunday.
    const int column = std::min(static_cast<int>(x / columnWidth()) + 1, 7);
    const int row = static_cast<int>(y / rowHeight());
    const int cell = row * 7 + column;
    // A point exactly on the bottom edge gives a row past the last one; with six rows that is cell
    // 43 or more, outside the table. With fewer rows it meets an empty cell instead.
    if (cell < 1 || cell > 42) return;
    const std::int16_t d = dayTable_[static_cast<std::size_t>(cell - 1)];
    if (d != 0) highlightDay(d);
}

// ---- Month and year --------------------------------------------------------

void frmCal::moveToMonth(int year, int month) {
    const rt::DaySerial first = rt::DateSerial(year, month, 1);
    year_ = static_cast<std::int16_t>(rt::Year(first));
    month_ = static_cast<std::int16_t>(rt::Month(first));
    drawMonth();
    highlightDay(1);
}

void frmCal::refuseBefore1990() {
    FncMsgBox("1990年より前は指定できません。", forms::kOKOnly, "");
}

void frmCal::btn_MONTH_Click(std::int16_t index) {
    if (index == kBack) {
        // Only the step back from January 1990 is refused here; February 1990 still goes back to
        // January.
        if (year_ == kFirstYear && month_ == 1) return refuseBefore1990();
        moveToMonth(year_, month_ - 1);
    } else {
        moveToMonth(year_, month_ + 1);
    }
}

void frmCal::btn_YEAR_Click(std::int16_t index) {
    if (index == kBack) {
        // A year back is refused from any month of 1990.
        if (year_ == kFirstYear) return refuseBefore1990();
        moveToMonth(year_ - 1, month_);
    } else {
        moveToMonth(year_ + 1, month_);
    }
}

// The grid leaves the tab order when it loses the focus; the navigation
// buttons hand it back so that the arrow keys keep working.
void frmCal::focusGrid() {
    if (!loaded() || !p.effectivelyVisible()) return;
    // Undoes what the LostFocus handler of the grid did.
    p.setTabStop(true);
    p.setFocus();
}

// ---- Keys and mouse --------------------------------------------------------

void frmCal::Form_KeyDown(std::int16_t& keyCode, std::int16_t) {
    switch (keyCode) {
        case forms::kKeyReturn:
            // Takes the highlighted day, whichever way it was reached.
            sendToOwner(rt::DateSerial(year_, month_, day_));
            break;
        case forms::kKeyLeft:
        case forms::kKeyRight:
        case forms::kKeyUp:
        case forms::kKeyDown:
            arrowKey(keyCode);
            break;
        default:
            break;
    }
}

// Each arrow looks at a point just beyond the highlight box, so that a day
// outside the shown month (an empty cell, or off the grid) changes nothing.
void frmCal::arrowKey(std::int16_t keyCode) {
    const double left = cellLeft(day_);
    const double top = cellTop(day_);
    const double boxWidth = columnWidth() * 0.95 * 0.9;
    const double boxHeight = rowHeight() * 0.9;
    const int weekday = rt::Weekday(rt::DateSerial(year_, month_, day_));
    switch (keyCode) {
        case forms::kKeyLeft:
            // Sunday has no cell to its left, so the point is put near the right edge of the row
            // above, on Saturday. In the first row it lies above the grid and dayAtPoint ignores
            // it.
            if (weekday == 1)
                dayAtPoint(p.scaleWidth() - kStep, top - rowHeight() + kInside);
            else
                dayAtPoint(left - kStep, top + kInside);
            break;
        case forms::kKeyRight:
            // The mirror case: from Saturday the point lies near the left edge of the row below,
            // on Sunday.
            if (weekday == 7)
                dayAtPoint(kStep, top + rowHeight() + kInside);
            else
                dayAtPoint(left + boxWidth + kStep, top + kInside);
            break;
        case forms::kKeyUp:
            dayAtPoint(left + kInside, top - kStep);
            break;
        default:
            dayAtPoint(left + kInside, top + boxHeight + kStep);
            break;
    }
}

void frmCal::p_MouseDown(float x, float y) {
    dayAtPoint(x, y);
    refresh();
    // Marks a press that began on the grid; p_MouseUp ignores a release without it.
    pressFlag_ = -1;
}

void frmCal::p_MouseMove(std::int16_t button, float x, float y) {
    // The button value is a bit mask, so dragging also works while other buttons are held.
    if ((button & forms::kLeftButton) == 0) return;
    dayAtPoint(x, y);
    refresh();
}

// A release over an empty cell or outside the grid picks the day highlighted last.
void frmCal::p_MouseUp(float x, float y) {
    if (pressFlag_ == 0) return;
    // Cleared before the date is sent, because sendToOwner unloads the window.
    pressFlag_ = 0;
    dayAtPoint(x, y);
    sendToOwner(rt::DateSerial(year_, month_, day_));
}

void frmCal::Pic_Click() {
    // The box lies over the grid and takes the click itself, so the click is passed on as a press
    // just inside the same cell.
    p_MouseDown(static_cast<float>(Pic.left() + kInside), static_cast<float>(Pic.top() + kInside));
}

}  // namespace shell
