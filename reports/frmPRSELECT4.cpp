/*
 * A print dialog without choices of its own: loading it sets the period text, and printing passes
 * PrintBody to runJob as the job 集計グラフ.
 */
#include "reports/frmPRSELECT4.h"

#include "reports/PrSelect3Book.h"

namespace reports {

frmPRSELECT4::frmPRSELECT4() : PrintDialog("frmPRSELECT4", 3495) {
    lblTitle.move(0, 330, 5385, 510);
    lblPRType.move(0, 960, 5385, 510);
    Load.connect([this] { mKikanText = KikanText(); });
}

void frmPRSELECT4::startPrinting() {
    runJob([this] { PrintBody(); }, "集計グラフ");
}

frmPRSELECT4& thePRSELECT4() {
    static frmPRSELECT4 dialog;
    return dialog;
}

}  // namespace reports
