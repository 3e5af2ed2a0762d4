/*
 * Offers the months of the open fiscal year in a drop-down list and keeps the position picked, not
 * the month itself. Loading rebuilds the list from the fiscal year's start values. OK stores the
 * position and only hides the window, so the index can be read once the modal show ends, while
 * ｷｬﾝｾﾙ and the close box store -1.
 */
#include "postings/frmKyuyoCopy.h"

#include "data/basKakeiInfo.h"
#include "platform/base/Bytes.h"
#include "shell/basModalShow.h"
#include "shell/basNendoList.h"

namespace postings {

frmKyuyoCopy& theKyuyoCopy() {
    static frmKyuyoCopy window;
    return window;
}

frmKyuyoCopy::frmKyuyoCopy() : Form("frmKyuyoCopy") {
    setCaption("給与明細の内容をコピー");
    setBorderStyle(3);
    setClientSize(3030, 2145);
    lbl.add(0).setCaption("コピー元としたい給与明細の月を指定してください");
    lbl(0).move(225, 90, 2580, 420);
    lbl(0).setWordWrap(true);
    lbl.add(1).setCaption("分");
    lbl(1).move(2160, 990, 300, 285);
    cboTuki.setStyle(2);
    cboTuki.move(690, 900, 1470, 330);
    Btn.add(0).setCaption("OK");
    Btn(0).move(225, 1620, 1140, 370);
    Btn.add(1).setCaption("ｷｬﾝｾﾙ");
    Btn(1).move(1665, 1620, 1140, 370);
    for (forms::Control* c :
         std::initializer_list<forms::Control*>{&lbl(0), &lbl(1), &cboTuki, &Btn(0), &Btn(1)})
        c->setFontName("ＭＳ ゴシック");
    Load.connect([this] { Form_Load(); });
    QueryUnload.connect([this](int16_t& c, int16_t m) { Form_QueryUnload(c, m); });
    Btn.connect(&forms::Control::Click, [this](int16_t i) { Btn_Click(i); });
}

void frmKyuyoCopy::Form_Load() {
    cboTuki.clear();
    // A year starting on day 1 touches 12 calendar months, any other start day 13: from 21 April
    // to 20 April, April comes twice, once for each year.
    const int count = data::gStartDay == 1 ? 12 : 13;
    for (int i = 0; i < count; ++i) {
        const int month = data::gStartMonth + i;
        cboTuki.addItem(month <= 12 ? shell::MonthItemText(data::gStartYear, month)
                                    : shell::MonthItemText(data::gStartYear + 1, month - 12));
        // The item data runs on past 12: with start month 4 the tenth entry reads January of the
        // next year but carries 13.
        cboTuki.setItemData(cboTuki.newIndex(), month);
    }
}

// The close box left the index of an earlier choice behind, so the first
// month of the year got copied; it is a cancel.
void frmKyuyoCopy::Form_QueryUnload(int16_t& /*cancel*/, int16_t mode) {
    if (mode == forms::kFormControlMenu) mIndex = -1;
}

void frmKyuyoCopy::Btn_Click(int16_t index) {
    if (index == 1) {
        mIndex = -1;
        unload();
        return;
    }
    if (rt::Trim(cboTuki.text()).empty() || rt::Trim(cboTuki.text()) == "-") {
        shell::FncMsgBox("コピー元の月を選んでください", 0, "");
        return;
    }
    mIndex = cboTuki.listIndex();
    hide();
}

}  // namespace postings
