#pragma once
// The date picker "消費期限日設定(カレンダー)": one month as a grid of day
// numbers, moved by month and year with buttons and by day and week with the
// arrow keys. The result goes to the opener's ProPullDate: the picked day
// serial, 0 for "閉じる" (no change) or -1 for "クリア" (clear the date). The
// close box sends nothing.
//
//   shell::ShowCal(*this, lineDate, mainWindow);   // the opener implements IProPullDate
#include <array>
#include <cstdint>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/PictureBox.h"
#include "shell/WindowProtocol.h"

namespace shell {

class frmCal : public forms::Form, public ISetForm {
  public:
    frmCal();

    // The window whose ProPullDate receives the result.
    void SetForm(forms::Form& frm) override;
    // Shows the month of (sYear, sMonth) with sDay highlighted; sFrom and
    // sMsgNo are not used.
    void Ntf_Date(const std::string& sFrom, std::int16_t sMsgNo, std::int16_t sYear,
                  std::int16_t sMonth, std::int16_t sDay);

    std::int16_t shownYear() const { return year_; }
    std::int16_t shownMonth() const { return month_; }
    std::int16_t selectedDay() const { return day_; }
    // Week rows of the shown month, 4 to 6.
    std::int16_t rows() const { return rows_; }
    // The day in grid cell 1-42 (row by row, Sunday first), 0 for an empty cell.
    std::int16_t dayInCell(int cell) const {
        return dayTable_.at(static_cast<std::size_t>(cell - 1));
    }
    // The top-left corner of the cell of day d, in the twips of the grid p.
    double cellLeft(std::int16_t d) const;
    double cellTop(std::int16_t d) const;

    forms::ControlArray<forms::CommandButton> btn_YEAR{*this, "btn_YEAR"};
    forms::ControlArray<forms::CommandButton> btn_MONTH{*this, "btn_MONTH"};
    forms::Label tukihi_lbl{*this, "tukihi_lbl"};
    forms::PictureBox p2{*this, "p2"};
    forms::PictureBox p{*this, "p"};
    forms::PictureBox Pic{*this, &p, "Pic"};
    forms::CommandButton cmdCancel{*this, "cmdCancel"};
    forms::CommandButton cmdClose{*this, "cmdClose"};

  private:
    void layout();
    void connectEvents();
    void Form_Load();
    void Form_Activate();
    void Form_Unload(std::int16_t& cancel);
    void Form_KeyDown(std::int16_t& keyCode, std::int16_t shift);
    void btn_MONTH_Click(std::int16_t index);
    void btn_YEAR_Click(std::int16_t index);
    void p_MouseDown(float x, float y);
    void p_MouseMove(std::int16_t button, float x, float y);
    void p_MouseUp(float x, float y);
    void Pic_Click();
    void arrowKey(std::int16_t keyCode);

    void drawMonth();
    void drawWeekdays();
    void highlightDay(std::int16_t d);
    void dayAtPoint(double x, double y);
    void showMonthCaption();
    void moveToMonth(int year, int month);
    void refuseBefore1990();
    void focusGrid();
    void sendToOwner(std::int32_t value);
    double columnWidth() const;
    double rowHeight() const;

    forms::FormRef owner_;
    std::int16_t year_ = 0;
    std::int16_t month_ = 0;
    std::int16_t day_ = 0;
    std::int16_t rows_ = 5;
    std::int16_t firstWeekday_ = 1;
    std::array<std::int16_t, 42> dayTable_{};
    std::int16_t pressFlag_ = 0;
};

// The one date picker.
frmCal& theCal();

// The opening sequence of the openers: the opener as owner of the result, the
// month of `date` with its day highlighted, the picker shown modeless with
// ownerWindow (the main window) as its owner window.
void ShowCal(forms::Form& opener, std::int32_t date, forms::Form* ownerWindow);

}  // namespace shell
