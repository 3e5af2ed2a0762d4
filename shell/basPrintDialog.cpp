/*
 * Builds the common parts of a print dialog and wires its events. Load centres the window, fills
 * the folder line and adds the dialog to gSubForms; Activate calls printSubFormsEnable with 0, and
 * Unload removes the dialog and calls it with -1. The handlers hold references to the dialog and
 * the label, so both must outlive the connections.
 */
#include "shell/basPrintDialog.h"

#include "platform/forms/Runtime.h"
#include "platform/print/Printer.h"
#include "shell/Notify.h"
#include "shell/PrintServices.h"
#include "shell/basModalShow.h"
#include "shell/basPrint.h"

namespace shell {

namespace {

// The values index both the control array and kButtons, and set the order from left to right.
enum Button : std::int16_t { kStart = 0, kSetup = 1, kClose = 2 };

}  // namespace

void DesignPrintDialog(forms::Form& dialog, forms::Label& pdfLine,
                       forms::ControlArray<forms::CommandButton>& buttons,
                       std::int32_t clientHeight, std::int32_t buttonTop,
                       std::function<void()> start) {
    dialog.setCaption("印刷");
    dialog.setBorderStyle(3);
    dialog.setClientSize(5385, clientHeight);
    PlacePdfFolderLine(pdfLine, 5385, clientHeight - 1350);
    static const char* const kButtons[] = {"印刷開始", "ﾌﾟﾘﾝﾀの設定", "閉じる"};
    for (std::int16_t i = kStart; i <= kClose; ++i) {
        buttons.add(i).setCaption(kButtons[i]);
        // The lefts are 210, 1950 and 3690, so the last button ends at 5190, inside the width of
        // 5385.
        buttons(i).move(210 + 1740 * i, buttonTop, 1500, 370);
    }
    dialog.Load.connect([&dialog, &pdfLine] {
        const auto& screen = forms::Screen();
        dialog.move((screen.width - dialog.width()) / 2, (screen.height - dialog.height()) / 2);
        ShowPdfFolderLine(pdfLine);
        gSubForms->Add(dialog);
    });
    dialog.Activate.connect([&dialog] { printSubFormsEnable(dialog.name(), 0); });
    dialog.Unload.connect([&dialog](std::int16_t&) {
        gSubForms->Remove(dialog.name());
        printSubFormsEnable(dialog.name(), -1);
    });
    buttons.connect(&forms::Control::Click,
                    [&dialog, &pdfLine, start = std::move(start)](std::int16_t index) {
                        if (index == kStart) {
                            start();
                        } else if (index == kSetup) {
                            printBroadcast(kNubMenuBusy);
                            PrintSetupDlg();
                            printBroadcast(kNubMenuDone);
                            // The set-up may have changed the printer, and with it the folder
                            // shown.
                            ShowPdfFolderLine(pdfLine);
                        } else if (index == kClose) {
                            dialog.unload();
                        }
                    });
}

void AbandonFailedJob(const std::string& failure) {
    prn::printer().killDoc();
    // If a job ends by an exception, RunPrintJob does not reach its own pointer reset, so it is
    // done here before the message waits.
    forms::Screen().mousePointer = 0;
    FncMsgBox("印刷できませんでした。印刷を中止します。\n" + failure, forms::kExclamation, "");
}

}  // namespace shell
