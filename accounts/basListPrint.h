#pragma once
// The frame the registers' list printouts share: the print dialog they open,
// and the job around their body (start, cancel or hand-over, pointer back).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/Form.h"

namespace accounts {

// Opens the common print dialog for a register's list, modal or owned by the
// register as the register was opened.
void OpenListPrintDialog(forms::Form& owner, const std::string& titleCap, int16_t printModal);

// Runs one list printout: the page set-up in Mincho, the body, then the
// cancelled job killed or the finished one handed over.
void RunListPrint(const std::function<void()>& body);

}  // namespace accounts
