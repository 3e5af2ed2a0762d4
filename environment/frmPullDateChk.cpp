/*
 * Shows a modal list of food purchases with their use-by date, name and purchase date. Loading
 * sizes the grid and writes its headings, then DispPullDateList asks FncPullDateList for the
 * entries and the period they cover. The settings button opens the day-count dialog on top and
 * refills the list once that dialog returns. The window holds no copy of the list, so each refill
 * starts from a fresh query.
 */
#include "environment/frmPullDateChk.h"

#include <vector>

#include "environment/basPullDate.h"
#include "environment/frmPullDateChkSet.h"
#include "platform/base/Bytes.h"
#include "platform/base/Format.h"
#include "shell/basKakeiOpen.h"

namespace environment {

frmPullDateChk::frmPullDateChk() : Form("frmPullDateChk") {
    setCaption("消費・賞味期限チェック");
    lblKakeiName.move(120, 120, 5100, 255);
    lblKikan.add(0).move(120, 420, 5100, 255);
    lblKikan.add(1).setCaption("までの食品を表示しています。");
    lblKikan(1).move(120, 690, 5100, 255);
    grdPullDate.move(120, 1020, 5190, 3600);
    cmdSettei.setCaption("設定");
    cmdSettei.move(2760, 4740, 1200, 375);
    cmdClose.setCaption("閉じる");
    cmdClose.move(4110, 4740, 1200, 375);
    move(2000, 1500);
    setClientSize(5430, 5235);
    Load.connect([this] { Form_Load(); });
    cmdSettei.Click.connect([this] { cmdSettei_Click(); });
    cmdClose.Click.connect([this] { unload(); });
}

void frmPullDateChk::Form_Load() {
    grdPullDate.setCols(3);
    grdPullDate.setFixedCols(0);
    grdPullDate.setRows(1);
    grdPullDate.setFixedRows(1);
    static const char* const kHeads[] = {"消費期限日", "食品", "購入日"};
    static const int32_t kWidths[] = {1200, 2500, 1200};
    for (int32_t c = 0; c < 3; ++c) {
        grdPullDate.setTextMatrix(0, c, kHeads[c]);
        grdPullDate.setColWidth(c, kWidths[c]);
    }
    grdPullDate.setEditable(forms::kEditNone);
    DispPullDateList();
    lblKakeiName.setCaption(rt::Trim(shell::gKakeiboName));
}

void frmPullDateChk::DispPullDateList() {
    // Back to the heading row first, so that an empty result leaves no entries from the previous
    // fill.
    grdPullDate.setRows(1);
    std::vector<PullDateRec> list;
    int32_t first = 0;
    int32_t last = 0;
    const int32_t count = FncPullDateList(list, 0, first, last);
    if (count > 0) {
        // Row 0 is the heading, so entry i goes to row i + 1: 3 entries need 4 rows, and list[0]
        // lands in row 1.
        grdPullDate.setRows(count + 1);
        for (int32_t i = 0; i < count; ++i) {
            const PullDateRec& r = list[static_cast<std::size_t>(i)];
            grdPullDate.setTextMatrix(i + 1, 0, rt::FormatDate(r.useBy, "yyyy/m/d"));
            grdPullDate.setTextMatrix(i + 1, 1, r.name);
            grdPullDate.setTextMatrix(i + 1, 2, rt::FormatDate(r.bought, "yyyy/m/d"));
        }
    }
    // Stands outside the count check, so the period is shown even when nothing falls in it.
    lblKikan(0).setCaption("消費・賞味期限が" + rt::FormatDate(first, "yyyy/mm/dd") + "～" +
                           rt::FormatDate(last, "yyyy/mm/dd"));
}

void frmPullDateChk::cmdSettei_Click() {
    thePullDateChkSet().show(forms::kModal, this);
    // The list may have been unloaded while the dialog was open, and then there is no grid to
    // refill.
    if (loaded()) DispPullDateList();
}

frmPullDateChk& thePullDateChk() {
    static frmPullDateChk window;
    return window;
}

void ShowPullDateChk(forms::Form& owner) {
    thePullDateChk().show(forms::kModal, &owner);
}

}  // namespace environment
