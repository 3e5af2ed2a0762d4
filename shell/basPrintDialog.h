#pragma once
// What every print dialog has: the caption 印刷, the PDF folder line, 印刷開始,
// ﾌﾟﾘﾝﾀの設定 and 閉じる along the foot, its place in the middle of the screen,
// the lock of the other windows while it is up, and what a printer that fails
// during the job leaves behind.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/ControlArray.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"

namespace shell {

// Lays out and wires those parts of a dialog 5385 twips wide, the buttons'
// top at buttonTop; 印刷開始 runs start. Called first in the dialog's
// constructor, so that the lock is taken before the dialog's own Load runs.
void DesignPrintDialog(forms::Form& dialog, forms::Label& pdfLine,
                       forms::ControlArray<forms::CommandButton>& buttons,
                       std::int32_t clientHeight, std::int32_t buttonTop,
                       std::function<void()> start);

// After a job the printer refused: the half-made document is dropped, the
// pointer is back and the user reads why.
void AbandonFailedJob(const std::string& failure);

}  // namespace shell
