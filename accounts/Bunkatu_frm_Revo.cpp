// The payment-plan window's revolving view: the card's revolving schedule,
// its terms in words, and the way to the list of the card's revolving uses.
#include "accounts/Bunkatu_frm.h"
#include "accounts/basFigures.h"

#include "accounts/frmCreditRevoList.h"
#include "platform/base/Conv.h"
#include "platform/base/Date.h"
#include "platform/base/Format.h"

namespace accounts {
namespace {

// Switches the payment-plan window to its revolving frame, lays out the list and totals grids
// again, and fills them from mBook. LoadRevo runs before the rows are sized, because the grid's
// row count comes from the payment and fee counts. Payments and fees are summed separately while
// their rows are written, and the terms then become captions. The button handler passes the same
// book's card to the list of revolving uses.
constexpr int32_t kFigureWidth = 1150;
constexpr int32_t kGridBorder = 60;

}  // namespace

void Bunkatu_frm::showRevolving() {
    frBunkatu.setVisible(false);
    frRevo.setVisible(true);
    grdList.clear();
    grdTotal.clear();
    grdList.setFixedCols(0);
    grdList.setCols(3);
    grdList.setColWidth(0, 1200);
    grdList.setColWidth(1, 1150);
    grdList.setColWidth(2, 1150);
    grdList.setRows(1);
    grdList.setFixedRows(1);
    grdList.setTextMatrix(0, 0, "引落日");
    grdList.setTextMatrix(0, 1, "元金支払額 ");
    grdList.setTextMatrix(0, 2, "手数料 ");
    grdTotal.setFixedCols(0);
    grdTotal.setFixedRows(0);
    grdTotal.setRows(1);
    grdTotal.setCols(3);
    // The totals grid is narrower than the list beside it: the label gives
    // way so both figures keep the list's width and stay whole.
    grdTotal.setColWidth(1, kFigureWidth);
    grdTotal.setColWidth(2, kFigureWidth);
    grdTotal.setColWidth(0, grdTotal.width() - 2 * kFigureWidth - kGridBorder);
    grdTotal.setTextMatrix(0, 0, "合計");

    mBook.LoadRevo();
    const int32_t rowHeight = grdList.height() / kRowsShown;
    grdList.setRows(RevoGridRows(mBook.payCount(), mBook.feeCount()));
    for (int32_t r = 0; r < grdList.rows(); ++r) grdList.setRowHeight(r, rowHeight);
    grdTotal.setRowHeight(0, rowHeight);
    int32_t principal = 0;
    int32_t fees = 0;
    // Row 0 holds the headings, so line k goes to row k and element 0 of the book's lines is not
    // read.
    for (int16_t k = 1; k <= mBook.payCount(); ++k) {
        const RevoLine& l = mBook.payLines()[static_cast<size_t>(k)];
        grdList.setTextMatrix(k, 0, rt::FormatDate(l.PayDate, "yyyy/mm/dd"));
        grdList.setTextMatrix(k, 1, rt::Format(l.Kingaku, kAmountFormat));
        principal = rt::satAdd32(principal, l.Kingaku);
    }
    for (int16_t k = 1; k <= mBook.feeCount(); ++k) {
        const RevoLine& l = mBook.feeLines()[static_cast<size_t>(k)];
        // Fee k shares row k with payment k. With 3 rows, fee 3 would fall outside the grid, so it
        // grows to 4 first.
        if (k >= grdList.rows()) grdList.setRows(k + 1);
        grdList.setTextMatrix(k, 0, rt::FormatDate(l.PayDate, "yyyy/mm/dd"));
        grdList.setTextMatrix(k, 2, rt::Format(l.Kingaku, kAmountFormat));
        fees = rt::satAdd32(fees, l.Kingaku);
    }
    grdTotal.setTextMatrix(0, 1, rt::Format(principal, kAmountFormat));
    grdTotal.setTextMatrix(0, 2, rt::Format(fees, kAmountFormat));

    const RevoTerms& t = mBook.terms();
    // Payment selects the first wording for any non-zero value, while the two fee captions test
    // for exactly 1: a 2 there would read the same as 0.
    lblPayflag1.setCaption(t.Payment != 0 ? "定率方式" : "定額方式");
    lblChargFlag1.setCaption(t.ChargInc == 1 ? "支払い額に手数料を含む"
                                             : "支払い額に手数料を含まない");
    lblChargFlag2.setCaption(t.ChargLater == 1 ? "手数料後払い" : "手数料当月払い");
    lbl(2).setVisible(true);
    cmdRevo.setVisible(true);
}

void Bunkatu_frm::cmdRevo_Click() {
    frmCreditRevoList& w = theCreditRevoList();
    // The list needs its card before the modal show, which comes last.
    w.setCode(mBook.cardCode());
    w.show(forms::kModal, this);
}

}  // namespace accounts
