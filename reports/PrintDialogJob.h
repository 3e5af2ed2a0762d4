#pragma once
// The job bracket of the aggregation print dialogs: the suite told that
// printing starts, the dialog hidden behind the progress box, the body run as
// one job of the shared print frame, and a printer that failed reported.
#include <functional>
#include <string>

#include "platform/forms/Form.h"

namespace reports {

void RunDialogPrintJob(forms::Form& dialog, const std::function<void()>& body,
                       const std::string& jobTitle);

// 「ﾌﾟﾘﾝﾀの設定」 between the two broadcasts.
void RunPrinterSetup();

}  // namespace reports
