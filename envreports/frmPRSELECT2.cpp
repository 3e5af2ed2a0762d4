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
#include "shell/basModalShow.h"
#include "shell/basPrint.h"
#include "shell/basPrintJob.h"
#include "shell/frmPrCancel.h"

namespace envreports {

namespace {

enum Button : std::int16_t { kStart = 0, kSetup = 1, kClose = 2 };

}  // namespace

frmPRSELECT2::frmPRSELECT2() : Form("frmPRSELECT2") {
    setCaption("印刷");
    setBorderStyle(3);
    setClientSize(5385, 3495);
    forms::Font font = this->font();
    font.name = "ＭＳ ゴシック";
    font.size = 9.75;
    setFont(font);
    lblTitle.setAlignment(forms::kAlignCenter);
    lblTitle.move(0, 330, 5505, 510);
    lblPRType.setAlignment(forms::kAlignCenter);
    lblPRType.setCaption("Ａ４用紙　縦向き　に印刷します");
    lblPRType.move(0, 960, 5505, 510);
    shell::PlacePdfFolderLine(lblPdf, 5385, 2145);
    cmdPR.add(kStart).setCaption("印刷開始");
    cmdPR(kStart).move(210, 2970, 1500, 370);
    cmdPR.add(kSetup).setCaption("ﾌﾟﾘﾝﾀの設定");
    cmdPR(kSetup).move(1950, 2970, 1500, 370);
    cmdPR.add(kClose).setCaption("閉じる");
    cmdPR(kClose).move(3690, 2970, 1500, 370);
    Load.connect([this] { Form_Load(); });
    Activate.connect([this] { Form_Activate(); });
    QueryUnload.connect([this](std::int16_t& cancel, std::int16_t) { Form_QueryUnload(cancel); });
    Unload.connect([this](std::int16_t&) { Form_Unload(); });
    cmdPR.connect(&forms::Control::Click, [this](std::int16_t i) { cmdPR_Click(i); });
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
    const auto& screen = forms::Screen();
    move((screen.width - width()) / 2, (screen.height - height()) / 2);
    SetMonths(data::gStartMonth, data::gStartDay);
    SubDispTitleCap();
    SubDispPRCap();
    shell::ShowPdfFolderLine(lblPdf);
    shell::gSubForms->Add(*this);
}

void frmPRSELECT2::Form_Activate() {
    shell::printSubFormsEnable(name(), 0);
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
    shell::gSubForms->Remove(name());
    shell::printSubFormsEnable(name(), -1);
    mOwnerForm = forms::FormRef();
}

void frmPRSELECT2::cmdPR_Click(std::int16_t index) {
    switch (index) {
        case kStart:
            SubPrint();
            break;
        case kSetup:
            shell::printBroadcast(shell::kNubMenuBusy);
            shell::PrintSetupDlg();
            shell::printBroadcast(shell::kNubMenuDone);
            shell::ShowPdfFolderLine(lblPdf);
            break;
        case kClose:
            unload();
            break;
        default:
            break;
    }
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
    if (const auto failure = printer.lastError()) {
        printer.killDoc();
        forms::Screen().mousePointer = 0;
        shell::FncMsgBox("印刷できませんでした。印刷を中止します。\n" + *failure,
                         forms::kExclamation, "");
    }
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
