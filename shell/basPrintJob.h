#pragma once
// The frame every printout shares: the print dialog it opens, and the job
// around its body (start, cancel or hand-over, job name and pointer back).
#include <cstdint>
#include <functional>
#include <string>

#include "platform/forms/Form.h"

namespace shell {

// Opens the common print dialog for `target`, whose PRStart runs the job.
// printModal 1 shows it modal; otherwise modeless, owned by `owner` (the
// target itself when none is given).
void OpenPrintDialog(forms::Form& target, const std::string& titleCap, int16_t printModal,
                     forms::Form* owner = nullptr);

// Runs one printout: the page set-up in Mincho, the body, then the cancelled
// job killed or the finished one handed over. A non-empty jobTitle names this
// document's job (its PDF) and is put back afterwards.
void RunPrintJob(const std::function<void()>& body, const std::string& jobTitle = {});

}  // namespace shell
