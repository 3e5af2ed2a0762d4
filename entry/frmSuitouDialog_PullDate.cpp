// The entry card's use-by date: the two read-only boxes, the month and day
// steppers, the Delete key and the calendar.
#include "entry/frmSuitouDialog.h"

#include "platform/base/Date.h"
#include "shell/basMain.h"
#include "shell/basModalShow.h"
#include "shell/frmCal.h"
#include "shell/frmMain.h"

namespace entry {

namespace {

constexpr forms::Color kWhite = 0xFFFFFF;

}  // namespace

void frmSuitouDialog::ShowPullDate(std::int32_t v) {
    std::string yearMonth, day;
    // If no texts can be made for the value, both boxes keep what they show.
    if (!PullDateTexts(v, yearMonth, day)) return;
    txtPullDate(0).setText(yearMonth);
    txtPullDate(1).setText(day);
}

void frmSuitouDialog::ProPullDate(std::int32_t pPullDate) {
    ShowPullDate(pPullDate);
    TakeCalendarDate(pPullDate);
}

void frmSuitouDialog::OpenCalendar() {
    // The calendar opens on the use-by date if one is set, otherwise on the line's own date.
    const std::int32_t start = IsPullDate(mSub.useByDate) ? mSub.useByDate : mLine.date;
    shell::ShowCal(*this, start, shell::gFrmMain);
}

void frmSuitouDialog::ResetSteppers() {
    // Positions set here start nothing: the handler only notes them.
    mResettingSteppers = true;
    scrPullDate(0).setValue(0);
    scrPullDate(1).setValue(0);
    mScrLast = {0, 0};
    mResettingSteppers = false;
}

void frmSuitouDialog::txtPullDate_Click(std::int16_t) {
    if (IsPullDate(mSub.useByDate)) return;
    // With no date yet, a click starts one by moving the month stepper, whose change event does
    // the work. If it already stands at 1, setting 1 again would be no change, so the handler is
    // called directly.
    if (scrPullDate(0).value() != 1) {
        scrPullDate(0).setValue(1);
    } else {
        scrPullDate_Change(0);
    }
}

void frmSuitouDialog::scrPullDate_Change(std::int16_t index) {
    if (mResettingSteppers) return;
    const auto i = static_cast<std::size_t>(index);
    std::int32_t next = 0;
    if (!IsPullDate(mSub.useByDate)) {
        // The first step, in either direction, only brings in the line's date; stepping starts
        // with the next one.
        ResetSteppers();
        next = mLine.date;
    } else {
        // A higher position means an earlier date: from 0 to 1 steps back, from 0 to -1 forward.
        const bool back = scrPullDate(index).value() > mScrLast[i];
        if (!StepPullDate(mSub.useByDate, index, back, next)) {
            shell::FncMsgBox("1990年より前は指定できません。", 0, "");
            return;
        }
    }
    mSub.useByDate = next;
    mPullMark = -1;
    ShowPullDate(next);
    mScrLast[i] = static_cast<std::int16_t>(scrPullDate(index).value());
}

void frmSuitouDialog::scrPullDate_GotFocus() {
    // The locked boxes are coloured as a pair to show that the steppers have the focus;
    // scrPullDate_LostFocus restores them.
    for (std::int16_t i = 0; i < 2; ++i) {
        txtPullDate(i).setSelStart(0);
        txtPullDate(i).setSelLength(0);
        txtPullDate(i).setBackColor(forms::systemColor(13));
        txtPullDate(i).setForeColor(kWhite);
    }
}

void frmSuitouDialog::scrPullDate_LostFocus() {
    for (std::int16_t i = 0; i < 2; ++i) {
        txtPullDate(i).setBackColor(kWhite);
        txtPullDate(i).setForeColor(kBlack);
    }
}

void frmSuitouDialog::scrPullDate_KeyDown(std::int16_t& keyCode) {
    if (keyCode == forms::kKeyDelete) {
        ResetSteppers();
        ClearPullDate();
        ShowPullDate(-1);
    }
    // Every key is consumed, so the keyboard cannot move the stepper itself.
    keyCode = 0;
}

}  // namespace entry
