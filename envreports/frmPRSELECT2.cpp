// The print dialog of the environmental aggregation: the lock on the other
// windows, the printer set-up and the print run around the report writer.
#include "envreports/frmPRSELECT2.h"

#include <memory>

#include "data/basKakeiInfo.h"
#include "platform/base/Bytes.h"
#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "shell/CtrForms.h"
#include "shell/Notify.h"
#include "shell/PrintServices.h"
#include "shell/basIni.h"
#include "shell/basPrintDialog.h"
#include "shell/basPrintJob.h"
#include "shell/frmPrCancel.h"

namespace envreports {

frmPRSELECT2::frmPRSELECT2() : Form("frmPRSELECT2") {
    shell::DesignPrintDialog(*this, lblPdf, cmdPR, 3495, 2970, [this] { SubPrint(); });
    forms::Font font = this->font();
    font.name = "ＭＳ ゴシック";
    font.size = 9.75;
    setFont(font);
    lblTitle.setAlignment(forms::kAlignCenter);
    lblTitle.move(0, 330, 5505, 510);
    lblPRType.setAlignment(forms::kAlignCenter);
    lblPRType.setCaption("Ａ４用紙　縦向き　に印刷します");
    lblPRType.move(0, 960, 5505, 510);
    Load.connect([this] { Form_Load(); });
    QueryUnload.connect([this](std::int16_t& cancel, std::int16_t) { Form_QueryUnload(cancel); });
    Unload.connect([this](std::int16_t&) { Form_Unload(); });
}

void frmPRSELECT2::setTitleCap(std::string text) {
    mTitleCap = std::move(text);
    if (loaded()) SubDispTitleCap();
}

void frmPRSELECT2::setPRCap(std::string text) {
    mPRCap = std::move(text);
    if (loaded()) SubDispPRCap();
}

void frmPRSELECT2::SubDispTitleCap() {
    lblTitle.setCaption(rt::Trim(mTitleCap));
}

void frmPRSELECT2::SubDispPRCap() {
    lblPRType.setCaption(rt::Trim(mPRCap));
}

void frmPRSELECT2::SetForm(forms::Form& frm) {
    mOwnerForm = forms::FormRef();
    mOwnerForm = forms::FormRef(frm);
}

void frmPRSELECT2::Form_Load() {
    SetMonths(data::gStartMonth, data::gStartDay);
    SubDispTitleCap();
    SubDispPRCap();
}

// The writer yields to the message loop once per graph; a close request
// arriving there would pull the dialog from under it.
void frmPRSELECT2::Form_QueryUnload(std::int16_t& cancel) {
    if (mPrinting) cancel = 1;
}

void frmPRSELECT2::FrmUnLoad(std::int16_t& pCancel) {
    pCancel = mPrinting || !unload() ? 1 : 0;
}

void frmPRSELECT2::Form_Unload() {
    ClearTables();
    mOwnerForm = forms::FormRef();
}

// A printer that fails during the run leaves no half document and no window
// locked: the job is abandoned with a message, and the dialog's unload
// restores the windows.
void frmPRSELECT2::SubPrint() {
    if (mPrinting) return;
    mPrinting = true;
    shell::printBroadcast(shell::kNubMenuBusy);
    hide();
    shell::thePrCancel().show(forms::kModeless);
    mMax = 0;
    mMin = 0;
    prn::Printer& printer = prn::printer();
    printer.clearError();
    const IKankyoSource* owner = dynamic_cast<const IKankyoSource*>(mOwnerForm.get());
    shell::RunPrintJob(
        [this, owner] {
            mOrgX = 10;
            mOrgY = 10;
            PR_Kankyou(owner);
        },
        JobTitle());
    if (const auto failure = printer.lastError()) shell::AbandonFailedJob(*failure);
    shell::printBroadcast(shell::kNubMenuDone);
    shell::thePrCancel().unload();
    mPrinting = false;
    unload();
}

frmPRSELECT2& thePRSELECT2() {
    static std::unique_ptr<frmPRSELECT2> window;
    if (!window) window = std::make_unique<frmPRSELECT2>();
    return *window;
}

}  // namespace envreports
